#pragma once
// "&Verificar Estoque" of the service window: the question about the last plan, the new plan
// written by the verification (picking/Verificacao.h), the shortage mark that decides
// "Confirma T&ransferência", and the plan window at the end.

namespace zq {

class frmMovZQSep;

// The step, run by the window's "&Verificar Estoque" once the band's replay passed.
void VerificaEstoqueServico(frmMovZQSep &janela);

}   // namespace zq

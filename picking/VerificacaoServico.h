#pragma once
// "&Verificar Estoque" of the service window: the question about the last plan, the new plan
// written by the verification (picking/Verificacao.h), the shortage mark that decides
// "Confirma T&ransferência", and the plan window at the end.

namespace zq {

class frmMovZQSep;

// Installs the step on the window's "&Verificar Estoque" (which replays the band first).
void InstalaVerificacao(frmMovZQSep &janela);

// The step itself, after the band's replay passed.
void VerificaEstoqueServico(frmMovZQSep &janela);

}   // namespace zq

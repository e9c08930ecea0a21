#pragma once
// "Confirma T&ransferência" of the service window: the buttons and the hint around the
// confirmation run (picking/ConfirmacaoAtendimento.h), and the window's state after it.

namespace zq {

class frmMovZQSep;

// The step, run by the window's "Confirma T&ransferência" once the band's replay passed.
void ConfirmaTransferenciaServico(frmMovZQSep &janela);

}   // namespace zq

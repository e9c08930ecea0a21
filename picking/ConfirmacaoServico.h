#pragma once
// "Confirma T&ransferência" of the service window: the buttons and the hint around the
// confirmation run (picking/ConfirmacaoAtendimento.h), and the window's state after it.

namespace zq {

class frmMovZQSep;

// Installs the step on the window's "Confirma T&ransferência" (which replays the band first).
void InstalaConfirmacao(frmMovZQSep &janela);

// The step itself, after the band's replay passed.
void ConfirmaTransferenciaServico(frmMovZQSep &janela);

}   // namespace zq

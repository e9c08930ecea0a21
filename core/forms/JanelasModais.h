#pragma once
// The one rule of the program's modal windows. A handler that opened a modal window (a picker,
// the calendar, a file chooser, the print dialogs, a grid list, a history, a message box of the
// program) goes on in its window once the modal one is closed; so while a modal window is open,
// no window below it closes (a screen reader can still press a window's "&Fim" behind it, through
// the accessibility interface) and "&Volta" does not log out. The top modal window itself, and the
// windows it opened above it, may close.
//
// The form kit keeps the rule for every window with one application-wide filter, installed as
// the application object is made: a Close event to a window below the top modal is refused (a
// top-level window, an MDI frame or a child window; popups and tips go their way). What ends a
// dialog without a Close event (QDialog::done) and "&Volta" ask ModalAcima first. The system's
// request to end the program does not pass here: it closes no window (shell/Inicio.h).

class QWidget;

namespace zq {

// Whether a modal window of the program is open above this window: the application's top modal
// window (QApplication::activeModalWidget) is neither the window nor one of its parents, or a
// message box of the program is on its way (CaixaAberta) with no modal window shown yet.
bool ModalAcima(const QWidget *janela);

// The one window that closes behind an open modal one for as long as this object lives: the end
// of the run after an error, which leaves every loop, closes its main window so.
class FechamentoForcado
{
public:
    explicit FechamentoForcado(const QWidget *janela);
    ~FechamentoForcado();
    FechamentoForcado(const FechamentoForcado &) = delete;
    FechamentoForcado &operator=(const FechamentoForcado &) = delete;

private:
    const QWidget *m_anterior;
};

}   // namespace zq

#pragma once
// The focus look of a window's controls: a field that has the focus shows its text in dark blue
// and puts its hint into the window's hint line `lblComentário`; leaving it turns the text
// black again. The window kit applies these on every focus change; windows call them only
// where they paint a control by hand.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace zq {

inline const QColor CorFoco(0x00, 0x00, 0xC0);     // &HC00000
inline const QColor CorNormal(0x00, 0x00, 0x00);
inline const QColor CorChaveAceita(0xFF, 0x00, 0x00);   // a key field's label once its check passed

// Focus look, hint (an empty hint empties the line) and the whole text selected; a text box
// whose tab index is above 0 also loses its trailing blanks.
void EntraFoco(QWidget *controle, const QString &dica);
// Focus look; the hint only when not blank; text boxes selected whole; nothing trimmed.
void EntraFocoSimples(QWidget *controle, const QString &dica);
// As EntraFocoSimples, and a masked field selected over the length of its mask.
void EntraFocoMascara(QWidget *controle, const QString &dica);
// Text back to black.
void SaiFoco(QWidget *controle);

// The hint line of the window that holds the control (nullptr when it has none).
QLabel *LinhaDica(QWidget *controle);
// Writes a text into that hint line.
void MostraDica(QWidget *controle, const QString &texto);

// A control of a window's design: a widget with a name of its own (Qt names the inner parts of
// composite widgets "qt_..." or not at all).
bool EhControle(const QWidget *w);

// The control's place in its window's tab order, counted from 0. A "TabIndex" property set in
// the form's design wins; otherwise the focusable controls before it in the focus chain.
int IndiceTabulacao(QWidget *controle);

// Text colour of a control (text and caption roles, enabled states only).
void PintaTexto(QWidget *controle, const QColor &cor);
// A caption label back to the normal button-text colour.
void PintaRotuloNormal(QLabel *rotulo);

}   // namespace zq

#pragma once
// Window rescaling. The windows were laid out for a screen of 1024 x 796 pixels (796, not 768).
// A few dialogs fit themselves to the actual screen on activation: the window and every
// control are stretched or shrunk by the ratio of the screen to the reference, font sizes by the
// mean of the two ratios. The login context's AjusteResolucao "N" switches this off.

#include <QSize>

class QWidget;

namespace zq {

inline constexpr int LarguraReferencia = 1024;
inline constexpr int AlturaReferencia = 796;

// The factors of the run: horizontal held to 4 decimals, vertical to 2. 1 until computed.
struct FatoresEscala {
    float FatorEscalaX = 1.0f;
    float FatorEscalaY = 1.0f;
};
FatoresEscala &fatoresEscala();

// True when the screen differs from the reference; then sets the factors. The first form reads
// the primary screen; the second takes the screen size given.
bool CalculaEscala();
bool CalculaEscala(QSize tela);

// Writes each control's design geometry into its tag (the dynamic property "Tag"):
// "width|height|left|top|font size" with a comma as decimal mark; "X1|X2|Y1|Y2|0" for a line,
// "width|height|left|top|0" for an image, "width|0|left|top|font size" for a combo box.
void GuardaGeometria(QWidget *janela);

// True when nothing more is to be done for the window (rescaled, or rescaling switched off);
// false when the screen is the reference, so that the window tries again on its next activation.
bool RemontaTela(QWidget *janela);
bool RemontaTela(QWidget *janela, QSize tela);

}   // namespace zq

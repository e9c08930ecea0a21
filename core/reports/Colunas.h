#pragma once
// Texts in fixed-width columns, as reports and the fixed-width export lay them out.

#include <QString>

namespace zq {

// Left-justified in `largura` characters: blanks after; a longer text keeps its first characters.
QString AlinhaEsquerda(const QString &texto, int largura);
// Right-justified in `largura` characters: blanks in front; a longer text keeps its last characters.
QString AlinhaDireita(const QString &texto, int largura);

}   // namespace zq

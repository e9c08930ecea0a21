#pragma once
// Texts in fixed-width columns, as reports and the fixed-width export lay them out.

#include <QString>

namespace zq {

// Widths count places as the code page writes them (PosicoesTexto, core/db/Conversoes.h): one a
// character, an emoji included, so that what a cell holds never changes the bytes of its line in
// a fixed layout written to a file. A cut falls between whole characters. Every cut of a text to a fixed width goes through these two, never through
// leftJustified(n, ' ', true), which counts UTF-16 units and may split an emoji.

// Left-justified in `largura` places: blanks after; a longer text keeps its first characters.
QString AlinhaEsquerda(const QString &texto, int largura);
// Right-justified in `largura` places: blanks in front; a longer text keeps its last characters
// (the fixed-width export's rule; a report prints a longer number whole: ColunasLinha).
QString AlinhaDireita(const QString &texto, int largura);

// The texts of one printed line, placed one after the other from the left as a report prints
// them: a later text covers what an earlier one left under it, except a value printed whole past
// its field. What comes after such a value drops its blanks over it and, when its first
// character would cover or touch the value, starts one blank after it; a text so moved is not
// covered either, so the rest of the line moves along as far as it must.
class ColunasLinha
{
public:
    // The column `texto` prints from (1 is the first); `texto` becomes the text as it prints.
    // With a width, the text is right-aligned in it first; a longer text (a number wider than its
    // field) stays whole, never cut to its last digits.
    int coloca(int coluna, QString &texto, int largura = 0);
    // A new line: nothing protected.
    void reinicia() { m_inicio = m_fim = 0; }

private:
    int m_inicio = 0;   // the protected columns, from m_inicio to m_fim (0: none)
    int m_fim = 0;
};

}   // namespace zq

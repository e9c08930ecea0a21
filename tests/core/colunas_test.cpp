/*
 * Checks the two column-padding helpers: AlinhaEsquerda keeps the start of a text and pads it with
 * spaces on the right up to the width, while AlinhaDireita keeps the end and pads on the left.
 * Widths count written places, not UTF-16 units, and any cut falls between whole characters.
 */
#include "core/reports/Colunas.h"

#include <gtest/gtest.h>

using namespace zq;

TEST(Colunas, LeftAndRightJustification)
{
    // Each row traces both helpers: "abcdef" at width 4 keeps its first four letters on the left,
    // "abcd", and its last four on the right, "cdef"; an empty text gives width spaces, and width
    // 0 gives an empty text.
    const struct {
        const char *texto;
        int largura;
        const char *esquerda;
        const char *direita;
    } casos[] = {
        {"abc", 5, "abc  ", "  abc"},
        {"abcdef", 4, "abcd", "cdef"},
        {"abcd", 4, "abcd", "abcd"},
        {"", 3, "   ", "   "},
        {"ação", 6, "ação  ", "  ação"},
        {"abc", 0, "", ""},
    };
    for (const auto &c : casos) {
        // Accented letters such as those of "ação" take one place each, so its four letters get
        // two spaces of padding at width 6.
        EXPECT_EQ(AlinhaEsquerda(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esquerda)) << c.texto;
        EXPECT_EQ(AlinhaDireita(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.direita)) << c.texto;
    }
}

// A width counts places as the code page writes them, one byte each: an emoji (two UTF-16 units)
// takes one, a flag (two characters) two, a lone half one; a cut falls between whole characters.
TEST(Colunas, WidthsCountPlacesAsWrittenAndCutBetweenCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString bandeira = QString::fromUtf8("\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7");
    // A lone high surrogate is kept and padded as one place, not dropped.
    const QString metade(QChar(char16_t(0xD83D)));
    const struct {
        const char *nome;
        QString texto;
        int largura;
        QString esquerda;
        QString direita;
    } casos[] = {
        {"an emoji", QStringLiteral("a") + emoji, 4, QStringLiteral("a") + emoji + QStringLiteral("  "),
         QStringLiteral("  a") + emoji},
        {"three emoji", emoji + emoji + emoji, 3, emoji + emoji + emoji, emoji + emoji + emoji},
        {"a flag", bandeira + QStringLiteral("x"), 4, bandeira + QStringLiteral("x "), QStringLiteral(" ") + bandeira + QStringLiteral("x")},
        {"a lone half", metade + QStringLiteral("b"), 3, metade + QStringLiteral("b "), QStringLiteral(" ") + metade + QStringLiteral("b")},
        {"an emoji at the cut", QStringLiteral("ab") + emoji + QStringLiteral("cd"), 3, QStringLiteral("ab") + emoji,
         emoji + QStringLiteral("cd")},
        {"an emoji past the cut", QStringLiteral("abc") + emoji, 2, QStringLiteral("ab"), QStringLiteral("c") + emoji},
        {"a flag at the cut", QStringLiteral("a") + bandeira, 2, QStringLiteral("a") + bandeira.left(2), bandeira},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(AlinhaEsquerda(c.texto, c.largura), c.esquerda) << c.nome;
        EXPECT_EQ(AlinhaDireita(c.texto, c.largura), c.direita) << c.nome;
    }
}

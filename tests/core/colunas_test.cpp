#include "core/reports/Colunas.h"

#include <gtest/gtest.h>

using namespace zq;

TEST(Colunas, LeftAndRightJustification)
{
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
        EXPECT_EQ(AlinhaEsquerda(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esquerda)) << c.texto;
        EXPECT_EQ(AlinhaDireita(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.direita)) << c.texto;
    }
}

// The boxes that name orders stay readable: twenty orders at most, then how many more.

#include "shipping/FalhasOrdem.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Builds n order numbers counting from 1, each zero-padded to ten digits, so ordens(2) gives
// "0000000001" and "0000000002" and ordens(20) joined with ", " is the longest text ListaOrdens
// returns without a suffix.
QStringList ordens(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
    return out;
}

TEST(ListaOrdens, TwentyOrdersAtMostThenHowManyMore)
{
    EXPECT_EQ(ListaOrdens({}), QString());
    EXPECT_EQ(ListaOrdens(ordens(2)), QStringLiteral("0000000001, 0000000002"));
    EXPECT_EQ(ListaOrdens(ordens(20)), ordens(20).join(QStringLiteral(", ")));
    // With 1000 orders only the first twenty are named and the rest are counted: 1000 - 20 = 980
    // after the ellipsis.
    EXPECT_EQ(ListaOrdens(ordens(1000)), ordens(20).join(QStringLiteral(", ")) + QStringLiteral(" … e mais 980"));
}

TEST(ListaOrdens, ARunStoppedAmongAThousandOrdersNamesTwentyOfEachList)
{
    const QStringList todas = ordens(2000);
    const QString texto = TextoExecucaoInterrompida(QStringLiteral("o encerramento foi interrompido"),
                                                    QStringLiteral("Ordens de Expedição encerradas"), todas.mid(0, 1000),
                                                    QStringLiteral("Ordens de Expedição não encerradas"), todas.mid(1000));
    // The text opens with the lost-connection sentence ending in the reason and a period, then one
    // line per list, each label followed by its twenty names and the count of the other 980.
    EXPECT_EQ(texto, QStringLiteral("Conexão com o banco de dados perdida, o encerramento foi interrompido.\n"
                                    "Ordens de Expedição encerradas: ")
                         + todas.mid(0, 20).join(QStringLiteral(", "))
                         + QStringLiteral(" … e mais 980.\nOrdens de Expedição não encerradas: ")
                         + todas.mid(1000, 20).join(QStringLiteral(", ")) + QStringLiteral(" … e mais 980."));
    // Two lists of 1000 each, cut to twenty names apiece, keep the whole message under 700
    // characters.
    EXPECT_LT(texto.size(), 700);
}

}   // namespace
}   // namespace zq

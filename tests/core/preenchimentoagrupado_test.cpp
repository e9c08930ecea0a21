// The grouped fill on a small record set held in memory: two levels, separators, totals with
// their Decimal sums and detail counts, and a change of the outer key closing the inner level.

#include "core/forms/PreenchimentoAgrupado.h"
#include "core/grid/Grade.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace zq;

namespace {

RegistrosEmMemoria::Linha L(const char *dep, const char *ordem, const char *qtd)
{
    return {{QStringLiteral("DEP"), QString::fromLatin1(dep)},
            {QStringLiteral("OE"), QString::fromLatin1(ordem)},
            {QStringLiteral("QTD"), QString::fromLatin1(qtd)}};
}

}   // namespace

TEST(PreenchimentoAgrupado, TwoLevelsWithSeparatorsAndTotals)
{
    Grade grade;
    SaidaConsulta saida(&grade, QFont());
    saida.inicia(3, 1);
    // Each row written is logged as "kind:text".
    QStringList log;
    auto linha = [&](const QString &tag, const QString &texto) {
        const int l = saida.novaLinha(tag);
        saida.celula(l, 0, 1, texto);
        log << tag + QLatin1Char(':') + texto;
    };
    PreenchimentoAgrupado p(saida);
    p.nivel({{QStringLiteral("DEP")},
             [&](SaidaConsulta &, const Registro &r) { linha(QStringLiteral("G0"), r.texto(QStringLiteral("DEP"))); },
             [&](SaidaConsulta &) { linha(QStringLiteral("S0"), QString()); },
             [&](SaidaConsulta &, const TotalGrupo &t) {
                 linha(QStringLiteral("T0"), t.chave.join(QLatin1Char('|')) + QLatin1Char('=')
                                                 + t.soma(QStringLiteral("QTD")).textoSQL(1, QLatin1Char('.')) + QLatin1Char('/')
                                                 + QString::number(t.detalhes));
             },
             {QStringLiteral("QTD")}});
    p.nivel({{QStringLiteral("OE")},
             [&](SaidaConsulta &, const Registro &r) { linha(QStringLiteral("G1"), r.texto(QStringLiteral("OE"))); },
             {},
             [&](SaidaConsulta &, const TotalGrupo &t) {
                 linha(QStringLiteral("T1"), t.chave.join(QLatin1Char('|')) + QLatin1Char('=')
                                                 + t.soma(QStringLiteral("QTD")).textoSQL(1, QLatin1Char('.')));
             },
             {QStringLiteral("QTD")}});
    // The same order number under two depositors: the outer change closes and reopens it.
    RegistrosEmMemoria fonte({L("D1", "10", "1.5"), L("D1", "10", "2"), L("D1", "11", "0.1"), L("D2   ", "11", "4"),
                              L("D2", "11", "0.5")});
    std::vector<int> aberturas;
    const int n = p.preenche(fonte, [&](SaidaConsulta &, const Registro &r, int abre) {
        aberturas.push_back(abre);
        linha(QStringLiteral("D"), r.texto(QStringLiteral("QTD")));
    });
    EXPECT_EQ(n, 5);
    EXPECT_EQ(aberturas, (std::vector<int>{0, 2, 1, 0, 2}));
    EXPECT_EQ(log, (QStringList{QStringLiteral("G0:D1"), QStringLiteral("G1:10"), QStringLiteral("D:1.5"), QStringLiteral("D:2"),
                                QStringLiteral("T1:10=3.5"), QStringLiteral("G1:11"), QStringLiteral("D:0.1"),
                                QStringLiteral("T1:11=0.1"), QStringLiteral("T0:D1=3.6/3"), QStringLiteral("S0:"),
                                QStringLiteral("G0:D2   "), QStringLiteral("G1:11"), QStringLiteral("D:4"), QStringLiteral("D:0.5"),
                                QStringLiteral("T1:11=4.5"), QStringLiteral("T0:D2=4.5/2")}));
    // Every row carries its kind tag.
    EXPECT_EQ(TagLinhaGrade(grade, 1), QStringLiteral("G0"));
    EXPECT_EQ(saida.linhasDados(), log.size());
}

TEST(PreenchimentoAgrupado, AnEmptyResultWritesNothing)
{
    Grade grade;
    SaidaConsulta saida(&grade, QFont());
    saida.inicia(1, 1);
    int escritas = 0;
    PreenchimentoAgrupado p(saida);
    p.nivel({{QStringLiteral("A")}, [&](SaidaConsulta &, const Registro &) { ++escritas; }, {},
             [&](SaidaConsulta &, const TotalGrupo &) { ++escritas; }, {}});
    RegistrosEmMemoria vazio({});
    EXPECT_EQ(p.preenche(vazio, {}), 0);
    EXPECT_EQ(escritas, 0);
}

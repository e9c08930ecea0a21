// The service family's grid on the grouped fill, over records held in memory: group rows, the
// service row, the inner product groups with their totals, and the blank row between first-level
// groups, in the order a control break writes them.

#include "SessaoTeste.h"

#include "core/forms/JanelaConsulta.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensEmExpedicao.h"

using namespace zq;

namespace {

class FamiliaAtendimento : public test::SessaoTeste
{
};

RegistrosEmMemoria::Linha registro(const char *dep, const char *transp, const char *servico, const char *item,
                                   const char *quantidade)
{
    return {{"CHAVETIPO", "D"},
            {"CHAVECOD", QString::fromLatin1(dep)},
            {"NOME_DEPOSITANTE", QStringLiteral("DEPOSITANTE ") + QString::fromLatin1(dep) + QStringLiteral("   ")},
            {"CHAVETIPODET", "T"},
            {"CHAVECODDET", QString::fromLatin1(transp)},
            {"UNIDADE", "01      "},
            {"ATENDIMENTO", QString::fromLatin1(servico)},
            {"DATA_EMISSAO_AT", "2024-03-01 09:30:00"},
            {"DATA_CONFIRMACAO", "2024-03-01 10:00:00"},
            {"DATA_IMPRESSAO", QVariant()},
            {"CodigoItem", QString::fromLatin1(item)},
            {"Descricao", "ITEM"},
            {"UnidMedida", "UN"},
            {"NUMERO_OE", "0000000001"},
            {"Quantidade", QString::fromLatin1(quantidade)}};
}

// The tags of the rows, each total with its text.
QStringList tags(const Grade &g)
{
    QStringList out;
    for (int l = 5; l < g.rows(); ++l) {
        const QString t = TagLinhaGrade(g, l);
        out << (t == familia::tag::Total ? t + QLatin1Char(' ') + g.textMatrix(l, 6) : t);
    }
    return out;
}

}   // namespace

TEST_F(FamiliaAtendimento, InnerTotalsCloseBeforeEveryOuterBreakAndSeparatorsStandBetweenFirstLevelGroups)
{
    Grade g;
    SaidaConsulta saida(&g, g.font());
    const familia::LeiauteFamilia &l = LeiauteOrdensEmExpedicao(ordensExpedicao::ProdutoOrdem, false);
    familia::MontaGradeFamilia(saida, l);
    RegistrosEmMemoria registros({
        registro("00001", "00001", "0000000001", "ITEM1", "1.000"),
        registro("00001", "00001", "0000000001", "ITEM1", "2.500"),
        registro("00001", "00001", "0000000001", "ITEM2", "3"),
        registro("00001", "00002", "0000000001", "ITEM1", "4"),   // another carrier, the same service
        registro("00001", "00002", "0000000002", "ITEM1", "5"),   // another service
        registro("00002", "00001", "0000000003", "ITEM1", "1500"),
    });
    CacheConsulta cache;
    EXPECT_EQ(familia::PreencheFamilia(saida, registros, l, cache), 6);
    EXPECT_EQ(tags(g), QStringList({"G1", "G2", "AT", "GP", "OE", "OE", "TT 4", "GP", "OE", "TT 3",
                                    "G2", "AT", "GP", "OE", "TT 4",
                                    "AT", "GP", "OE", "TT 5",
                                    "BR", "G1", "G2", "AT", "GP", "OE", "TT 1.500"}));
    // The group rows: the depositor's name without its trailing blanks; the service's missing
    // print date as ten blanks.
    EXPECT_EQ(g.textMatrix(5, 3), QStringLiteral("DEPOSITANTE 00001"));
    EXPECT_EQ(g.textMatrix(7, 6), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(g.textMatrix(7, 4), QStringLiteral("01/03/2024"));
    // No records: nothing but the title rows.
    RegistrosEmMemoria nenhum({});
    familia::MontaGradeFamilia(saida, l);
    EXPECT_EQ(familia::PreencheFamilia(saida, nenhum, l, cache), 0);
    EXPECT_EQ(g.rows(), 5);
}

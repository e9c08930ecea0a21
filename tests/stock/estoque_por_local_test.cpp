// The plain pieces of the stock-by-location query: the report's sort text and title, the texts
// of a stored date and quantity, and the SELECTs built from a snapshot.

#include "stock/EstoquePorLocal.h"

#include <gtest/gtest.h>

using namespace zq;

// Tests the query helpers without a database. These are the sort suffix and report title built
// from an InstantaneoConsulta snapshot, the display of a stored date and quantity, and the SELECT
// text that ConsultaEstoqueLocal builds. PrintTo lets gtest print QString values in failure
// messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

TEST(EstoquePorLocalRelatorio, TheSortTextFollowsTheFormTheOrderAndTheColumnSorted)
{
    struct Caso {
        int leiaute, ordem, coluna;
        const char *texto;
    };
    // A column of -1 means no title was clicked, so the Ordem option decides: 0 names the item and
    // 1 the location. Once a column is set it wins over the option. The two forms number their
    // columns differently: 3 is the unit of measure in the detailed form but the quantity in the
    // summed one.
    const Caso casos[] = {
        {estoqueLocal::Analitico, 0, -1, " ORDENADO POR ITEM"},
        {estoqueLocal::Analitico, 1, -1, " ORDENADO POR LOCALIZAÇÃO"},
        {estoqueLocal::Sintetico, 0, -1, " ORDENADO POR ITEM"},
        {estoqueLocal::Analitico, 1, 0, " ORDENADO POR LOCALIZAÇÃO"},
        {estoqueLocal::Analitico, 1, 1, " ORDENADO POR CÓDIGO DO ITEM"},
        {estoqueLocal::Analitico, 1, 2, " ORDENADO POR DESCRIÇÃO DO ITEM"},
        {estoqueLocal::Analitico, 0, 3, " ORDENADO POR UNIDADE DE MEDIDA"},
        {estoqueLocal::Analitico, 0, 4, " ORDENADO POR LOTE"},
        {estoqueLocal::Analitico, 0, 5, " ORDENADO POR DATA"},
        {estoqueLocal::Analitico, 0, 6, " ORDENADO POR QUANTIDADE"},
        {estoqueLocal::Sintetico, 0, 0, " ORDENADO POR CÓDIGO DO ITEM"},
        {estoqueLocal::Sintetico, 0, 1, " ORDENADO POR DESCRIÇÃO DO ITEM"},
        {estoqueLocal::Sintetico, 0, 2, " ORDENADO POR UNIDADE DE MEDIDA"},
        {estoqueLocal::Sintetico, 0, 3, " ORDENADO POR QUANTIDADE"},
    };
    for (const Caso &c : casos) {
        InstantaneoConsulta i;
        i.leiaute = c.leiaute;
        i.opcoes.insert(estoqueLocal::Ordem, c.ordem);
        i.colunaOrdenacao = c.coluna;
        EXPECT_EQ(TextoOrdenacaoEstoqueLocal(i), QString::fromUtf8(c.texto)) << c.leiaute << "/" << c.coluna;
    }
}

TEST(EstoquePorLocalRelatorio, TheTitleCarriesTheSortTextFromColumn58)
{
    InstantaneoConsulta i;
    i.leiaute = estoqueLocal::Sintetico;
    i.colunaOrdenacao = 3;
    const QString t = TituloRelatorioEstoqueLocal(i);
    // The fixed part of the title is 57 characters, trailing blank included, so the sort text
    // starts at the 58th.
    EXPECT_EQ(t.left(57), QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - SINTÉTICO "));
    EXPECT_EQ(t.mid(57), QStringLiteral(" ORDENADO POR QUANTIDADE"));
}

TEST(EstoquePorLocalTextos, DatesShowDayFirstAndQuantitiesInWholeUnits)
{
    EXPECT_EQ(TextoDataEntrada(QStringLiteral("20240131")), QStringLiteral("31/01/2024"));
    const struct {
        const char *valor, *texto;
    } casos[] = {{"1234.4", "1.234"}, {"1234.5", "1.235"}, {"0", "0"}, {"0.4", "0"}, {"1234567890", "1.234.567.890"}};
    for (const auto &c : casos)
        EXPECT_EQ(TextoQuantidadeEstoque(*Decimal::lePonto(QString::fromLatin1(c.valor))), QString::fromLatin1(c.texto))
            << c.valor;
}

TEST(EstoquePorLocalSql, AnUpperBoundStillAtItsDefaultSetsNoUpperCondition)
{
    InstantaneoConsulta i;
    i.servidor = QStringLiteral("ORACLE");
    i.textos = {{estoqueLocal::Empresa, QStringLiteral("01")},
                {estoqueLocal::Unidade, QStringLiteral("01      ")},
                {estoqueLocal::CodigoEmpresa, QStringLiteral("00001")},
                {estoqueLocal::LocalInicial, QString(10, QLatin1Char(' '))},
                {estoqueLocal::LocalFinal, estoqueLocal::LocalFinalPadrao},
                {estoqueLocal::ItemInicial, QStringLiteral("A").leftJustified(16)},
                {estoqueLocal::ItemFinal, QStringLiteral("B'X").leftJustified(16)}};
    // LocalFinal is marked as still open at its default, so no upper location condition may
    // appear. The typed item bound does stay in the SQL, with its apostrophe turned into a blank.
    i.abertos = {estoqueLocal::LocalFinal};
    const QString sql = ConsultaEstoqueLocal().principal(i);
    EXPECT_FALSE(sql.contains(QStringLiteral("AESTQ_LOCALIZACAO <="))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("ZZZZZZZZZZ")));
    EXPECT_TRUE(sql.contains(QStringLiteral("AESTQ_COD_ITEM <= 'B X             '"))) << sql.toStdString();
    // The depositor condition is the code prefixed with D and padded with blanks.
    EXPECT_TRUE(sql.contains(QStringLiteral("ALOCA_DESC_STATUS = 'D00001              '")));
    EXPECT_TRUE(sql.contains(QStringLiteral("APEST_COD_ITEM = AESTQ_COD_ITEM")));
    // With no other order set, the detailed form orders by item, entry date, location and lot.
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY AESTQ_COD_ITEM,AESTQ_DATA_ENTRADA,AESTQ_LOCALIZACAO,AESTQ_LOTE")));

    // The summed form: no planning row needed, by item.
    i.leiaute = estoqueLocal::Sintetico;
    // The same snapshot in the summed form drops the planning table and groups by item.
    const QString soma = ConsultaEstoqueLocal().principal(i);
    EXPECT_FALSE(soma.contains(QStringLiteral("ADMAPEST")));
    EXPECT_TRUE(soma.contains(QStringLiteral("SUM(AESTQ_QTD_ESTOQUE) AS QTD_ESTOQUE")));
    EXPECT_TRUE(soma.endsWith(QStringLiteral("GROUP BY AITCD_COD_ITEM, AITCD_DESCRICAO, AITCD_UNID_MEDIDA ORDER BY 1")));
}

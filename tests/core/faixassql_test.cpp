// The SQL pieces of the query windows, per server kind, and a band date as a report prints it.

#include "Impressao.h"

#include "core/db/FaixasSQL.h"
#include "core/forms/JanelaConsulta.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// One row per server kind holds the exact SQL text that each of four builders must produce from
// the fixed arguments noted beside its field; a parameterized test runs every row. Separate tests
// cover the padded text and number ranges, the ECondicao joiner and the header date. The rows pin
// the differences: "+" instead of "||" to join a type and a code on SYBASESRV and SQLSERVER, each
// server's date literal with 23:59:59 on the upper bound, and SYBASEANY grouping by the alias MES
// where the others repeat the expression.
struct PecasDoServidor {
    const char *servidor;
    const char *empresa;   // FaixaTipoCodigoSQL("T", "C", "D", "00001", "D", "99999", 5)
    const char *datas;     // LimitesDataSQL("M", "01022024", "29022024")
    const char *mes;       // DiaOuMesSQL("M", 6, "MES")
    const char *agrupa;    // AgrupaDiaOuMesSQL("M", 6, "MES")

    // Lets gtest name a failing parameter by its server instead of dumping the struct's bytes.
    friend void PrintTo(const PecasDoServidor &c, std::ostream *os) { *os << c.servidor; }
};

// Both date bounds come from the same eight-digit day strings; the upper bound takes the end of
// day so every row of 29022024 falls inside the range.
const PecasDoServidor kPecas[] = {
    {"ORACLE", "T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= TO_DATE('01022024 000000','DDMMYYYY HH24MISS') AND M <= TO_DATE('29022024 235959','DDMMYYYY HH24MISS')",
     "TO_CHAR(M, 'YYYYMM') AS MES", "TO_CHAR(M, 'YYYYMM')"},
    {"SYBASEANY", "T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= DATETIME ('2024/02/01 00:00:00') AND M <= DATETIME ('2024/02/29 23:59:59')",
     "CAST(DATEFORMAT(M, 'YYYYMM') as CHAR) AS MES", "MES"},
    {"SYBASESRV", "T+C >= 'D00001' AND T+C <= 'D99999'", "M >= '2024/02/01 00:00:00' AND M <= '2024/02/29 23:59:59'",
     "SUBSTRING(CONVERT(CHAR,M,112),1,6) AS MES", "SUBSTRING(CONVERT(CHAR,M,112),1,6)"},
    {"SQLSERVER", "T+C >= 'D00001' AND T+C <= 'D99999'", "M >= '2024/02/01 00:00:00' AND M <= '2024/02/29 23:59:59'",
     "SUBSTRING(CONVERT(CHAR,M,112),1,6) AS MES", "SUBSTRING(CONVERT(CHAR,M,112),1,6)"},
    {"SQLBASE", "T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= '2024-02-01-00.00.00' AND M <= '2024-02-29-23.59.59'", "{fn YEAR(M)}*100+{fn MONTH(M)} AS MES",
     "{fn YEAR(M)}*100+{fn MONTH(M)}"},
    {"ACCESS", "T||C >= 'D00001' AND T||C <= 'D99999'", "M >= #02/01/2024 00:00:00# AND M <= #02/29/2024 23:59:59#",
     "{fn YEAR(M)}*100+{fn MONTH(M)} AS MES", "{fn YEAR(M)}*100+{fn MONTH(M)}"},
    {"SQLITE", "T||C >= 'D00001' AND T||C <= 'D99999'", "unlikely(M >= '2024-02-01') AND unlikely(M <= '2024-02-29 23:59:59')",
     "strftime('%Y%m', M) AS MES", "strftime('%Y%m', M)"},
    {"POSTGRESQL", "T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= TIMESTAMP '2024-02-01 00:00:00' AND M <= TIMESTAMP '2024-02-29 23:59:59'", "TO_CHAR(M, 'YYYYMM') AS MES",
     "TO_CHAR(M, 'YYYYMM')"},
};

class PecasPorServidor : public ::testing::TestWithParam<PecasDoServidor>
{
};

}   // namespace

TEST_P(PecasPorServidor, RangesBoundsAndMonths)
{
    const PecasDoServidor &c = GetParam();
    // The server name itself is the kind argument each builder receives.
    const QString k = QString::fromLatin1(c.servidor);
    EXPECT_EQ(FaixaTipoCodigoSQL("T", "C", "D", "00001", "D", "99999", 5, k), QString::fromUtf8(c.empresa));
    EXPECT_EQ(LimitesDataSQL("M", "01022024", "29022024", k), QString::fromUtf8(c.datas));
    EXPECT_EQ(DiaOuMesSQL("M", 6, "MES", k), QString::fromUtf8(c.mes));
    EXPECT_EQ(AgrupaDiaOuMesSQL("M", 6, "MES", k), QString::fromUtf8(c.agrupa));
    // A bound only for a filled field.
    EXPECT_EQ(LimitesDataSQL("M", "", "", k), QString());
    // An empty start gives only the upper bound, and an empty end only the lower one.
    EXPECT_FALSE(LimitesDataSQL("M", "", "29022024", k).contains(QStringLiteral(">=")));
    EXPECT_FALSE(LimitesDataSQL("M", "01022024", "", k).contains(QStringLiteral("<=")));
}

// One instance per row of kPecas, eight servers in all.
INSTANTIATE_TEST_SUITE_P(OitoServidores, PecasPorServidor, ::testing::ValuesIn(kPecas));

TEST(FaixasSQL, TextAndNumericRangesArePaddedAndGuarded)
{
    // The quote in "A'B" becomes a blank and both ends are padded to width 4; the numbers are
    // zero-padded on the left to width 5 ("12" gives "00012").
    EXPECT_EQ(FaixaTextoSQL("COD", "A'B", "ZZ", 4), QStringLiteral("COD >= 'A B ' AND COD <= 'ZZ  '"));
    EXPECT_EQ(FaixaNumeroSQL("NUM", "12", "999", 5), QStringLiteral("NUM >= '00012' AND NUM <= '00999'"));
    // An empty condition yields nothing, so it can be appended unconditionally; a filled one gets
    // the " AND " prefix.
    EXPECT_EQ(ECondicao(QString()), QString());
    EXPECT_EQ(ECondicao(QStringLiteral("A = 1")), QStringLiteral(" AND A = 1"));
}

TEST(DataCabecalho, EightDigitsThroughTheNumericPattern)
{
    // Only the day's leading zero is dropped; an empty date gives an empty text.
    EXPECT_EQ(DataCabecalho(QStringLiteral("01022024")), QStringLiteral("1/02/2024"));
    EXPECT_EQ(DataCabecalho(QStringLiteral("15122023")), QStringLiteral("15/12/2023"));
    EXPECT_EQ(DataCabecalho(QString()), QString());
}

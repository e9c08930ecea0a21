// Ranges, date bounds, sub-selects and INSERT ... SELECT of the statement builder as SQL text,
// for every server kind.

#include "core/db/Comando.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// One server kind paired with the exact SQL text expected from the same ranges and date bounds.
// The test runs once per entry.
struct TextoDoServidor {
    const char *servidor;
    const char *faixas;   // the three ranges below, closed
    const char *datas;    // ondeLimitesData("M", "01022024", "29022024")

    // Lets gtest print the kind's name for a failing parameter.
    friend void PrintTo(const TextoDoServidor &c, std::ostream *os) { *os << c.servidor; }
};

// ondeFaixaTexto("U", "A'", "ZZ", 4), ondeFaixaCodigo("N", "12", "999", 5),
// ondeFaixaTipoCodigo("T", "C", "D", "00001", "D", "99999", 5)
const TextoDoServidor kFaixasPorServidor[] = {
    {"ORACLE", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= TO_DATE('01022024 000000','DDMMYYYY HH24MISS') AND M <= TO_DATE('29022024 235959','DDMMYYYY HH24MISS')"},
    {"SYBASEANY", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= DATETIME ('2024/02/01 00:00:00') AND M <= DATETIME ('2024/02/29 23:59:59')"},
    {"SYBASESRV", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T+C >= 'D00001' AND T+C <= 'D99999'",
     "M >= '2024/02/01 00:00:00' AND M <= '2024/02/29 23:59:59'"},
    {"SQLSERVER", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T+C >= 'D00001' AND T+C <= 'D99999'",
     "M >= '2024/02/01 00:00:00' AND M <= '2024/02/29 23:59:59'"},
    {"SQLBASE", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= '2024-02-01-00.00.00' AND M <= '2024-02-29-23.59.59'"},
    {"ACCESS", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= #02/01/2024 00:00:00# AND M <= #02/29/2024 23:59:59#"},
    {"SQLITE",
     "U >= 'A' AND U < 'ZZ!' AND RTRIM(U) <= 'ZZ' AND N >= '00012' AND N <= '00999' AND T||C >= 'D00001' AND T||C <= 'D99999'",
     "unlikely(M >= '2024-02-01') AND unlikely(M <= '2024-02-29 23:59:59')"},
    {"POSTGRESQL", "U >= 'A' AND U <= 'ZZ  ' AND N >= '00012' AND N <= '00999' AND T||C >= 'D00001' AND T||C <= 'D99999'",
     "M >= TIMESTAMP '2024-02-01 00:00:00' AND M <= TIMESTAMP '2024-02-29 23:59:59'"},
};

// Parameterized fixture with no state of its own; each instance receives one table entry.
class ComandoPorServidor : public ::testing::TestWithParam<TextoDoServidor>
{
};

// A correlated sub-select of D joined to P on K, reused for EXISTS, NOT EXISTS and the insert.
Comando sub()
{
    return Comando::selecao(QStringLiteral("*"), QStringLiteral("D")).ondeColunas(QStringLiteral("D.K"), QStringLiteral("P.K"));
}

}   // namespace

TEST_P(ComandoPorServidor, RangesBoundsSubSelectsAndInsertSelect)
{
    const TextoDoServidor &c = GetParam();
    const QString k = QString::fromLatin1(c.servidor);
    Condicoes f;
    // The start A' comes out as 'A', while the end is padded to width 4 as 'ZZ  '. Codes are
    // zero-filled to width 5. The type-and-code range joins its two columns with ||, or with + on
    // SYBASESRV and SQLSERVER.
    f.ondeFaixaTexto("U", "A'", "ZZ", 4).ondeFaixaCodigo("N", "12", "999", 5).ondeFaixaTipoCodigo("T", "C", "D", "00001", "D", "99999", 5);
    // On SQLite the text end is written as U < 'ZZ!' AND RTRIM(U) <= 'ZZ' instead of a padded
    // literal.
    EXPECT_EQ(f.sql(k), QString::fromUtf8(c.faixas));
    // The end date runs to 23:59:59 on 29 Feb; on SQLite the start is the bare date.
    EXPECT_EQ(Condicoes().ondeLimitesData("M", "01022024", "29022024").sql(k), QString::fromUtf8(c.datas));

    // Open ends and empty dates set no bound.
    Condicoes abertas;
    // An empty start, or an end of Z's filling the width with the last flag set, adds no bound,
    // and empty date limits add none either.
    abertas.ondeFaixaTexto("U", "", "ZZZZ", 4, true).ondeFaixaCodigo("N", "", "99999", 5, true)
        .ondeFaixaTipoCodigo("T", "C", "D", "", "D", "99999", 5, true).ondeLimitesData("M", "", "");
    EXPECT_FALSE(abertas.sql(k).contains(QLatin1Char('<'))) << abertas.sql(k).toStdString();
    // With one date side empty, only the other side's bound is written.
    EXPECT_FALSE(Condicoes().ondeLimitesData("M", "", "29022024").sql(k).contains(QStringLiteral(">=")));
    EXPECT_FALSE(Condicoes().ondeLimitesData("M", "01022024", "").sql(k).contains(QStringLiteral("<=")));

    // Sub-selects take the server kind of their statement.
    const Comando s = Comando::selecao("K", "P")
                          .ondeExiste(sub().ondeLimitesData("D.M", "01022024", ""))
                          .ondeNaoExiste(sub())
                          .ondeEm("K", Comando::selecao("K", "Q").onde("Q.X", Texto("a'b", 3)));
    // Each sub-select is rendered with the kind passed to the outer statement, so its date bound
    // equals one built alone for that kind. The apostrophe in a'b becomes a blank.
    EXPECT_EQ(s.sql(k), QStringLiteral("SELECT K FROM P WHERE EXISTS (SELECT * FROM D WHERE D.K = P.K AND ")
                            + Condicoes().ondeLimitesData("D.M", "01022024", "").sql(k)
                            + QStringLiteral(") AND NOT EXISTS (SELECT * FROM D WHERE D.K = P.K) AND K IN (SELECT K FROM Q WHERE Q.X = 'a b')"));
    // INSERT ... SELECT puts the column list after the table and then appends the select
    // unchanged, ORDER BY included.
    EXPECT_EQ(Comando::insercaoSelecao("T", "A, B", Comando::selecao("A, B", "P").ondeNaoExiste(sub()).resto("ORDER BY A")).sql(k),
              QStringLiteral("INSERT INTO T (A, B) SELECT A, B FROM P WHERE NOT EXISTS (SELECT * FROM D WHERE D.K = P.K) ORDER BY A"));
}

// Runs the test once for each of the eight server kinds in the table.
INSTANTIATE_TEST_SUITE_P(OitoServidores, ComandoPorServidor, ::testing::ValuesIn(kFaixasPorServidor));

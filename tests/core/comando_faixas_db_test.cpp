// Ranges, sub-selects and INSERT ... SELECT of the statement builder run on the engine; CHAR
// codes stored with and without their padding are found alike on both engines.

#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"

using namespace zq;

namespace {

// Fixture with T_FX holding five rows written by raw SQL, some codes unpadded, and T_FX2 holding
// row 03. That gives the sub-selects and the INSERT ... SELECT a row to skip.
class FaixasNoBanco : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // COD and NUM are CHAR columns, so padding matters when comparing them; DIA is a timestamp
        // for the date bounds.
        tdb->runSql(*db, QStringLiteral("CREATE TABLE T_FX (ID CHAR(2) NOT NULL PRIMARY KEY, COD CHAR(6), NUM CHAR(5), DIA TIMESTAMP);\n"
                                        "CREATE TABLE T_FX2 (ID CHAR(2) NOT NULL PRIMARY KEY, COD CHAR(6));"));
        k = tdb->serverKind();
        sessao().ServidorDados = k;
        // The raw inserts below run through banco(), which now reaches this connection via the
        // session. On SQLite their timestamps are written without the TIMESTAMP keyword.
        sessao().BancoDados = std::move(db);
        // Codes written unpadded by raw SQL (as another program may store them) and padded.
        for (const auto &[id, cod, num, dia] : std::vector<std::tuple<const char *, const char *, const char *, const char *>>{
                 {"01", "A", "00001", "2024-02-01 00:00:00"},
                 {"02", "AB    ", "00012", "2024-02-15 12:00:00"},
                 {"03", "B", "00999", "2024-02-29 23:59:59"},
                 {"04", "B X", "01000", "2024-03-01 00:00:00"},
                 {"05", "ba", "00500", "2024-01-31 23:59:59"}})
            banco().execute(QStringLiteral("INSERT INTO T_FX VALUES ('%1', '%2', '%3', TIMESTAMP '%4')")
                                .arg(QLatin1String(id), QLatin1String(cod), QLatin1String(num), QLatin1String(dia))
                                .replace(k == QStringLiteral("SQLITE") ? QStringLiteral("TIMESTAMP ") : QString(), QString()));
        // Row 03 is in both tables; the exists cases and the insert test rely on it.
        banco().execute(QStringLiteral("INSERT INTO T_FX2 VALUES ('03', 'B')"));
    }
    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }
    dao::Database &banco() { return sessao().banco(); }

    // Returns the matching IDs of the given table in ID order, trimmed of CHAR padding. An empty
    // Condicoes selects every row.
    QStringList ids(const Condicoes &c, const QString &tabela = QStringLiteral("T_FX"))
    {
        dao::Recordset rs =
            banco().openRecordset(Comando::selecao(QStringLiteral("ID"), tabela).onde(c).resto(QStringLiteral("ORDER BY ID")).sql());
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("ID")).trimmed();
        return out;
    }

    QString k;
};

// Turns Latin-1 literals into a QStringList, to keep the expected lists short.
QStringList L(std::initializer_list<const char *> l)
{
    QStringList r;
    for (const char *s : l)
        r << QString::fromLatin1(s);
    return r;
}

}   // namespace

TEST_F(FaixasNoBanco, RangesGiveTheSameRowsOnBothEngines)
{
    struct Caso {
        const char *nome;
        Condicoes c;
        QStringList esperado;
    };
    // For text range A..B: A, AB and B fall inside whether stored padded or not, while 'B X' sorts
    // above B. Numeric codes are zero-filled to width 5, so 12..999 keeps 00012, 00500 and 00999
    // and drops 00001 and 01000. The date end covers its whole day up to 23:59:59, so 29 Feb
    // 23:59:59 is in, while 31 Jan 23:59:59 and 1 Mar are out.
    const Caso casos[] = {
        {"text range, both ends padded or not", Condicoes().ondeFaixaTexto("COD", "A", "B", 6), L({"01", "02", "03"})},
        {"a start equal to the end is equality", Condicoes().ondeFaixaTexto("COD", "B", "B", 6), L({"03"})},
        {"a code with a blank inside sorts after its start", Condicoes().ondeFaixaTexto("COD", "B", "B Z", 6), L({"03", "04"})},
        {"an open end sets no bound: lower case codes stay", Condicoes().ondeFaixaTexto("COD", "", "ZZZZZZ", 6, true),
         L({"01", "02", "03", "04", "05"})},
        {"numeric code range", Condicoes().ondeFaixaCodigo("NUM", "12", "999", 5), L({"02", "03", "05"})},
        {"dates: the whole end day", Condicoes().ondeLimitesData("DIA", "01022024", "29022024"), L({"01", "02", "03"})},
        {"dates: start only", Condicoes().ondeLimitesData("DIA", "01032024", ""), L({"04"})},
        {"dates: end only", Condicoes().ondeLimitesData("DIA", "", "31012024"), L({"05"})},
        {"exists", Condicoes().ondeExiste(Comando::selecao("*", "T_FX2 X").ondeColunas("X.ID", "T_FX.ID")), L({"03"})},
        {"not exists", Condicoes().ondeNaoExiste(Comando::selecao("*", "T_FX2 X").ondeColunas("X.ID", "T_FX.ID")),
         L({"01", "02", "04", "05"})},
        {"in a sub-select", Condicoes().ondeEm("ID", Comando::selecao("ID", "T_FX2")), L({"03"})},
    };
    // Every case runs against the same rows written in SetUp, and a failure names its case.
    for (const Caso &c : casos)
        EXPECT_EQ(ids(c.c), c.esperado) << c.nome;
}

TEST_F(FaixasNoBanco, InsertSelectWritesTheSelectedRows)
{
    // Selects the rows whose NUM lies in 00500..01000 (03, 04, 05) and that are not already in
    // T_FX2. Row 03 already is, so only 04 and 05 are written.
    banco().execute(Comando::insercaoSelecao(QStringLiteral("T_FX2"), QStringLiteral("ID, COD"),
                                             Comando::selecao(QStringLiteral("ID, COD"), QStringLiteral("T_FX"))
                                                 .ondeFaixaCodigo("NUM", "500", "1000", 5)
                                                 .ondeNaoExiste(Comando::selecao("*", "T_FX2 X").ondeColunas("X.ID", "T_FX.ID")))
                        .sql());
    // T_FX2 keeps its own 03 and gains 04 and 05.
    EXPECT_EQ(ids(Condicoes(), QStringLiteral("T_FX2")), L({"03", "04", "05"}));
}

// A grouped sum keeps its decimals in every row, also when the first group's sum is whole (SQLite's
// driver types the computed column by the first row it returns).
TEST_F(FaixasNoBanco, GroupedSumsKeepTheirDecimalsAfterAWholeFirstSum)
{
    // Group sums: A is 2 + 1 = 3, a whole number; B is 3.6 + 0.5 = 4.1; C is 1.25 + 1.75 = 3.0.
    banco().execute(QStringLiteral("CREATE TABLE T_SOMA (K CHAR(1) NOT NULL, Q DECIMAL(15,3))"));
    for (const char *linha : {"('A', 2)", "('A', 1)", "('B', 3.6)", "('B', 0.5)", "('C', 1.25)", "('C', 1.75)"})
        banco().execute(QStringLiteral("INSERT INTO T_SOMA (K, Q) VALUES ") + QLatin1String(linha));
    QStringList somas;
    // SomaSQL builds the sum expression for the engine's kind, and the statement is rendered for
    // that same kind.
    for (dao::Recordset rs = banco().openRecordset(
             Comando::selecao(QStringLiteral("K, ") + SomaSQL(QStringLiteral("Q"), k) + QStringLiteral(" AS S"), QStringLiteral("T_SOMA"))
                 .resto(QStringLiteral("GROUP BY K ORDER BY K"))
                 .sql(k));
         !rs.eof(); rs.moveNext())
        somas << Decimal::deValor(rs.value(QStringLiteral("S"))).arredondado(3).formata(3);
    // Rounding to 3 places and printing with a comma makes every group comparable as text. 4,100
    // shows that B's decimals came through after A's whole sum.
    EXPECT_EQ(somas, L({"3,000", "4,100", "3,000"}));
}

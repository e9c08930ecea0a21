// The statement builder's statements run on the engine: what an insert writes reads back equal,
// an update and a delete touch the rows their conditions name, and a LIKE of literal text finds
// the '%', '_', '!' and backslash it was given and nothing else.

#include "TestDb.h"

#include "core/db/Carimbos.h"
#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

using namespace zq;

namespace {

// Fixture giving each test an empty T_CMD table on the test engine. The session holds the engine's
// kind and the connection, so statements rendered without an explicit kind follow that kind.
class ComandoNoBanco : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The column types cover every value kind written below: fixed text, free text, code,
        // decimal, integer, date and timestamp.
        tdb->runSql(*db, QStringLiteral("CREATE TABLE T_CMD (ID CHAR(2) NOT NULL PRIMARY KEY, NOME CHAR(12), OBS VARCHAR(40), "
                                        "COD CHAR(5), VALOR NUMERIC(13,2), QTD INTEGER, DIA DATE, MOMENTO TIMESTAMP);"));
        k = tdb->serverKind();
        sessao().ServidorDados = k;
        // From here on the connection is reached through the session, which banco() wraps; the
        // fixture's own db has been moved out.
        sessao().BancoDados = std::move(db);
    }
    void TearDown() override
    {
        // Clears the session, which took the connection in SetUp, before the base fixture's
        // teardown runs.
        sessao().limpa();
        DbTest::TearDown();
    }
    dao::Database &banco() { return sessao().banco(); }

    // Writes only ID and NOME, so every other column of the row stays NULL. The QTD conditions of
    // the update test rely on that.
    void insere(const QString &id, const QString &nome)
    {
        banco().execute(Comando::insercao(QStringLiteral("T_CMD"))
                            .valor(QStringLiteral("ID"), Texto(id, 2))
                            .valor(QStringLiteral("NOME"), Texto(nome, 12))
                            .sql());
    }

    // Returns the IDs matching c in ID order, trimmed so that any padding the engine adds to a
    // CHAR(2) value is dropped. An empty Condicoes selects every row.
    QStringList ids(const Condicoes &c)
    {
        const QString sql = Comando::selecao(QStringLiteral("ID"), QStringLiteral("T_CMD")).onde(c).resto(QStringLiteral("ORDER BY ID")).sql();
        dao::Recordset rs = banco().openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("ID")).trimmed();
        return out;
    }

    QString k;
};

TEST_F(ComandoNoBanco, InsertReadsBackEqual)
{
    // 29 February checks that a leap day survives the round trip.
    const QDate dia(2024, 2, 29);
    const QDateTime meiaNoite = DataHoraCampos(dia, QTime(0, 0, 0));
    const QDateTime tarde = DataHoraCampos(QDate(1999, 12, 31), QTime(23, 59, 58));
    // The same row is written under each decimal separator, as IDs 01 and 02. Both read back as
    // 1234.5, so the session's separator never changes the number written.
    for (const QString &sep : {QStringLiteral("."), QStringLiteral(",")}) {
        sessao().SeparadorDecimal = sep;
        const QString id = sep == QStringLiteral(".") ? QStringLiteral("01") : QStringLiteral("02");
        // The NOME text fills its 12 characters exactly. When read back, its apostrophe is a blank
        // while the backslash, '%' and '_' are unchanged. OBS loses its apostrophes the same way,
        // and code 42 is zero-filled to 00042.
        banco().execute(Comando::insercao(QStringLiteral("T_CMD"))
                            .valor(QStringLiteral("ID"), Texto(id, 2))
                            .valor(QStringLiteral("NOME"), Texto(QStringLiteral("D'Ávila \\ %_"), 12))
                            .valor(QStringLiteral("OBS"), TextoLivre(QStringLiteral("C:\\pasta\\'x'")))
                            .valor(QStringLiteral("COD"), Codigo(QStringLiteral("42"), 5))
                            .valor(QStringLiteral("VALOR"), Numero(QStringLiteral("1.234,5"), 13, 2))
                            .valor(QStringLiteral("QTD"), Inteiro(-3))
                            .valor(QStringLiteral("DIA"), Data(dia))
                            .valor(QStringLiteral("MOMENTO"), DataHora(id == QStringLiteral("01") ? meiaNoite : tarde))
                            .sql());
    }
    // Row 03 writes NULL explicitly and an invalid date, which is also written as NULL. QTD and
    // the other columns left out stay NULL as well.
    banco().execute(Comando::insercao(QStringLiteral("T_CMD"))
                        .valor(QStringLiteral("ID"), Texto(QStringLiteral("03"), 2))
                        .valor(QStringLiteral("NOME"), Valor::Nulo())
                        .valor(QStringLiteral("VALOR"), Valor::Nulo())
                        .valor(QStringLiteral("DIA"), Data(QDate()))
                        .sql());

    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT * FROM T_CMD ORDER BY ID"));
    // Three rows: 01 and 02 from the loop and 03 from the null insert.
    ASSERT_EQ(rs.recordCount(), 3);
    // The loop advances the cursor past rows 01 and 02, leaving it on row 03 for the null checks
    // that follow.
    for (int i = 0; i < 2; ++i, rs.moveNext()) {
        EXPECT_EQ(rs.text(QStringLiteral("NOME")), QStringLiteral("D Ávila \\ %_"));
        EXPECT_EQ(rs.text(QStringLiteral("OBS")), QStringLiteral("C:\\pasta\\ x "));
        EXPECT_EQ(rs.text(QStringLiteral("COD")), QStringLiteral("00042"));
        // Decimal::deUnidades(12345, 1) is 1234.5, the value typed as 1.234,5.
        EXPECT_EQ(Decimal::deValor(rs.value(QStringLiteral("VALOR"))), Decimal::deUnidades(12345, 1)) << i;
        EXPECT_EQ(rs.value(QStringLiteral("QTD")).toInt(), -3);
        EXPECT_EQ(rs.value(QStringLiteral("DIA")).toDate(), dia);
        // i is 0 on row 01, written at midnight on the leap day, and 1 on row 02, written at
        // 23:59:58 on 31 December 1999.
        EXPECT_EQ(rs.value(QStringLiteral("MOMENTO")).toDateTime(), i == 0 ? meiaNoite : tarde);
    }
    EXPECT_TRUE(rs.isNull(QStringLiteral("NOME")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("VALOR")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("DIA")));

    // The stamp written at midnight falls inside a range that starts and ends at midnight (on
    // SQLite, where dates are compared as text, too).
    EXPECT_EQ(ids(Condicoes()
                      .onde(QStringLiteral("MOMENTO"), Op::MaiorIgual, DataHora(meiaNoite))
                      .onde(QStringLiteral("MOMENTO"), Op::MenorIgual, DataHora(meiaNoite))),
              QStringList{QStringLiteral("01")});
    // Both rows share the leap day. Row 03's NULL date matches no equality.
    EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("DIA"), Data(dia))), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    // The look-up number is typed with a dot and still equals the stored 1234.50.
    EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("VALOR"), Numero(QStringLiteral("1234.5"), 13, 2))),
              (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    // Equality with NULL is written as IS NULL, so row 03 is found.
    EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("NOME"), Valor::Nulo())), QStringList{QStringLiteral("03")});
    // Row 03 fails on both counts, since its DIA and QTD are NULL; rows 01 and 02 hold -3.
    EXPECT_EQ(ids(Condicoes().ondeNaoNulo(QStringLiteral("DIA")).onde(QStringLiteral("QTD"), Op::Menor, Inteiro(0))),
              (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
}

TEST_F(ComandoNoBanco, UpdateAndDeleteTouchTheRowsTheirConditionsName)
{
    insere(QStringLiteral("01"), QStringLiteral("A"));
    insere(QStringLiteral("02"), QStringLiteral("B"));
    insere(QStringLiteral("03"), QStringLiteral("C"));
    // Sets QTD to 5 and OBS on rows 01 and 03 only. The apostrophes in OBS become blanks, so the
    // whole text stays one value.
    banco().execute(Comando::alteracao(QStringLiteral("T_CMD"))
                        .valor(QStringLiteral("QTD"), Inteiro(5))
                        .valor(QStringLiteral("OBS"), TextoLivre(QStringLiteral("x' OR '1'='1")))
                        .ondeEm(QStringLiteral("ID"), {Texto(QStringLiteral("01"), 2), Texto(QStringLiteral("03"), 2)})
                        .sql());
    // Row 01 is left out by the <> and row 02 by its NULL QTD, so only row 03 goes from 5 to 6.
    banco().execute(Comando::alteracao(QStringLiteral("T_CMD"))
                        .valor(QStringLiteral("QTD"), Expressao(QStringLiteral("QTD + 1")))
                        .onde(QStringLiteral("ID"), Op::Diferente, Texto(QStringLiteral("01"), 2))
                        .ondeNaoNulo(QStringLiteral("QTD"))
                        .sql());
    EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("QTD"), Inteiro(6))), QStringList{QStringLiteral("03")});
    // The look-up blanks the apostrophes the same way, so it finds both rows written above.
    EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("OBS"), TextoLivre(QStringLiteral("x' OR '1'='1")))),
              (QStringList{QStringLiteral("01"), QStringLiteral("03")}));
    // An IN over an empty list matches nothing.
    EXPECT_EQ(ids(Condicoes().ondeEm(QStringLiteral("ID"), {})), QStringList());

    // The 12-character text becomes one value, with blanks where the apostrophes were, equal to no
    // stored name. No row is deleted.
    banco().execute(Comando::exclusao(QStringLiteral("T_CMD")).onde(QStringLiteral("NOME"), Texto(QStringLiteral("B' OR 'x'<>'"), 12)).sql());
    EXPECT_EQ(ids(Condicoes()).size(), 3);
    // Row 01 (QTD 5) and row 03 (QTD 6) are deleted. Row 02's NULL QTD fails the comparison, so it
    // stays.
    banco().execute(Comando::exclusao(QStringLiteral("T_CMD")).onde(QStringLiteral("QTD"), Op::MaiorIgual, Inteiro(5)).sql());
    EXPECT_EQ(ids(Condicoes()), QStringList{QStringLiteral("02")});
}

// A typed '%' or '_' in a literal look-up finds itself only; a typed pattern keeps its wildcards.
TEST_F(ComandoNoBanco, LikeOfLiteralTextMatchesLiterally)
{
    // Pairs where a wildcard reading would match both rows and a literal one only the first: '%'
    // against 500 off, and '_' against AXB. The remaining rows hold a backslash, '!' alone and
    // doubled, a bracket and an apostrophe.
    insere(QStringLiteral("01"), QStringLiteral("50% off"));
    insere(QStringLiteral("02"), QStringLiteral("500 off"));
    insere(QStringLiteral("03"), QStringLiteral("A_B"));
    insere(QStringLiteral("04"), QStringLiteral("AXB"));
    insere(QStringLiteral("05"), QStringLiteral("C:\\dir"));
    insere(QStringLiteral("06"), QStringLiteral("x!y"));
    insere(QStringLiteral("07"), QStringLiteral("x!!y"));
    insere(QStringLiteral("08"), QStringLiteral("[ab]"));
    insere(QStringLiteral("09"), QStringLiteral("D'A"));

    // prefixo and contem go through ondeLiteral, which neutralizes the wildcards in the typed
    // text; padrao goes through ondePadrao, which keeps them.
    const auto prefixo = [&](const QString &v) { return ids(Condicoes().ondeLiteral(QStringLiteral("NOME"), Prefixo{v})); };
    const auto contem = [&](const QString &v) { return ids(Condicoes().ondeLiteral(QStringLiteral("NOME"), Contem{v})); };
    const auto padrao = [&](const QString &v) { return ids(Condicoes().ondePadrao(QStringLiteral("NOME"), Padrao{v})); };

    // Read as a wildcard, the '%' would also match 500 off.
    EXPECT_EQ(prefixo(QStringLiteral("50%")), QStringList{QStringLiteral("01")});
    EXPECT_EQ(contem(QStringLiteral("0%")), QStringList{QStringLiteral("01")});
    // A literal '_' skips AXB.
    EXPECT_EQ(contem(QStringLiteral("_")), QStringList{QStringLiteral("03")});
    EXPECT_EQ(prefixo(QStringLiteral("C:\\")), QStringList{QStringLiteral("05")});
    EXPECT_EQ(contem(QStringLiteral("\\d")), QStringList{QStringLiteral("05")});
    // '!' is the ESCAPE character of the generated LIKE, so a typed '!' is escaped too. One '!'
    // finds both rows, while two find only x!!y.
    EXPECT_EQ(contem(QStringLiteral("!")), (QStringList{QStringLiteral("06"), QStringLiteral("07")}));
    EXPECT_EQ(contem(QStringLiteral("!!")), QStringList{QStringLiteral("07")});
    // Brackets form a character class in some LIKE dialects; here '[a' is matched exactly as
    // typed.
    EXPECT_EQ(prefixo(QStringLiteral("[a")), QStringList{QStringLiteral("08")});
    EXPECT_EQ(prefixo(QStringLiteral("D'")), QStringList{QStringLiteral("09")});   // the apostrophe blanked, as stored

    // With wildcards kept, 50% also matches 500 off.
    EXPECT_EQ(padrao(QStringLiteral("50%")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    // Here '_' matches the X of AXB as well.
    EXPECT_EQ(padrao(QStringLiteral("A_B%")), (QStringList{QStringLiteral("03"), QStringLiteral("04")}));
    EXPECT_EQ(padrao(QStringLiteral("C:\\%")), QStringList{QStringLiteral("05")});   // a backslash is plain text
    EXPECT_EQ(padrao(QStringLiteral("%\\")), QStringList());                         // also at the end
}

}   // namespace

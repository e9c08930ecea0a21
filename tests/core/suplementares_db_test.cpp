// Text holding characters beyond U+FFFF (an emoji pasted from a message or a web order) is written
// whole and read back equal on both engines, and found by the filters a user types: equality,
// a LIKE prefix, a LIKE of text anywhere and a typed pattern. A cut to a column's width never
// keeps half of such a character; a half that reaches the data layer all the same is written as
// U+FFFD and never changes the shape of the statement it stands in. Outside a literal, SQLite's
// driver never receives a statement cut at such a character: it runs whole or is refused.

#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/DaoSuplementares.h"

using namespace zq;

namespace {

const QString Sorriso = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600
const QString Polegar = QString::fromUtf8("\xF0\x9F\x91\x8D");   // U+1F44D

class SuplementaresNoBanco : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QStringLiteral("CREATE TABLE T_SUP (ID CHAR(2) NOT NULL PRIMARY KEY, COD CHAR(10), "
                                        "NOME VARCHAR(40), OBS VARCHAR(200), LONGO VARCHAR(2000));"));
        sessao().ServidorDados = tdb->serverKind();
        sessao().BancoDados = std::move(db);
    }
    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }
    dao::Database &banco() { return sessao().banco(); }

    QStringList ids(const Condicoes &c)
    {
        dao::Recordset rs = banco().openRecordset(
            Comando::selecao(QStringLiteral("ID"), QStringLiteral("T_SUP")).onde(c).resto(QStringLiteral("ORDER BY ID")).sql());
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(0).trimmed();
        return out;
    }
};

struct CasoSuplementar {
    const char *id;
    QString digitado;
    QString gravado;   // what OBS holds: the apostrophes blanked, nothing cut
    QString codigo;    // COD, a CHAR(10): cut to ten units, never inside a pair, blank-padded
    QString nome;      // NOME, a VARCHAR(40) cut to forty units
};

}   // namespace

TEST_F(SuplementaresNoBanco, WrittenWholeReadBackEqualAndFoundByEveryFilter)
{
    const QString s = Sorriso, p = Polegar;
    const QString quarenta = QString(38, QLatin1Char('X')) + s;   // 40 units, 39 characters
    const CasoSuplementar casos[] = {
        {"01", "RUA DAS FLORES " + s + " FIM", "RUA DAS FLORES " + s + " FIM", "RUA DAS FL", "RUA DAS FLORES " + s + " FIM"},
        // Accents, a blanked apostrophe, two emojis; the ten units end right inside the second one.
        {"02", s + "Ávila'x" + p + " ç João", s + "Ávila x" + p + " ç João", s + "Ávila x ", s + "Ávila x" + p + " ç João"},
        {"03", "ABCDEFGHI" + s, "ABCDEFGHI" + s, "ABCDEFGHI ", "ABCDEFGHI" + s},
        {"04", s + s + p, s + s + p, s + s + p + "    ", s + s + p},
        // Forty units that end on a whole pair, then one more pair that the cut leaves out.
        {"05", quarenta + p, quarenta + p, "XXXXXXXXXX", quarenta},
    };
    for (const CasoSuplementar &c : casos)
        banco().execute(Comando::insercao(QStringLiteral("T_SUP"))
                            .valor(QStringLiteral("ID"), Texto(QString::fromLatin1(c.id), 2))
                            .valor(QStringLiteral("COD"), Texto(c.digitado, 10))
                            .valor(QStringLiteral("NOME"), TextoLivre(c.digitado, 40))
                            .valor(QStringLiteral("OBS"), TextoLivre(c.digitado))
                            .sql());

    for (const CasoSuplementar &c : casos) {
        const QString id = QString::fromLatin1(c.id);
        SCOPED_TRACE(c.id);
        dao::Recordset rs = banco().openRecordset(
            Comando::selecao(QStringLiteral("COD, NOME, OBS"), QStringLiteral("T_SUP")).onde(QStringLiteral("ID"), Texto(id, 2)).sql());
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("OBS")), c.gravado);
        EXPECT_EQ(rs.text(QStringLiteral("NOME")), c.nome);
        // PostgreSQL pads a CHAR(10) to ten characters, SQLite keeps the ten units written.
        EXPECT_EQ(rs.text(QStringLiteral("COD")).trimmed(), c.codigo.trimmed());
        EXPECT_FALSE(rs.text(QStringLiteral("COD")).back().isHighSurrogate());

        EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("OBS"), TextoLivre(c.digitado))), QStringList{id});
        EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("COD"), Texto(c.digitado, 10)).onde(QStringLiteral("ID"), Texto(id, 2))),
                  QStringList{id});
        EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("NOME"), TextoLivre(c.digitado, 40))), QStringList{id});
        EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("OBS"), Prefixo{c.digitado})), QStringList{id});
        if (tdb->engine() == test::TestEngine::Sqlite) {
            // The bytes in the file: the UTF-8 of the whole text, as every other station reads it.
            dao::Recordset hex = banco().openRecordset(
                Comando::selecao(QStringLiteral("hex(OBS)"), QStringLiteral("T_SUP")).onde(QStringLiteral("ID"), Texto(id, 2)).sql());
            EXPECT_EQ(hex.text(0).toLatin1(), c.gravado.toUtf8().toHex().toUpper());
        }
    }

    // The emojis found anywhere, a prefix that ends on one, a pattern typed with one.
    EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("OBS"), Contem{s})), (QStringList{"01", "02", "03", "04", "05"}));
    EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("OBS"), Contem{p})), (QStringList{"02", "04", "05"}));
    EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("OBS"), Contem{s + " FIM"})), QStringList{"01"});
    EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("OBS"), Prefixo{s + s})), QStringList{"04"});
    EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("NOME"), Prefixo{s})), (QStringList{"02", "04"}));
    // Forty characters in forty: more UTF-16 units than the column's width, read whole.
    const QString cheio = QString(38, QLatin1Char('X')) + s + p;
    banco().execute(Comando::alteracao(QStringLiteral("T_SUP")).valor(QStringLiteral("NOME"), TextoLivre(cheio))
                        .onde(QStringLiteral("ID"), Texto(QStringLiteral("05"), 2)).sql());
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT NOME FROM T_SUP WHERE ID = '05'")).text(0), cheio);
    EXPECT_EQ(ids(Condicoes().ondePadrao(QStringLiteral("OBS"), Padrao{"%" + s + "%" + p + "%"})), (QStringList{"02", "04", "05"}));
    EXPECT_EQ(ids(Condicoes().ondePadrao(QStringLiteral("OBS"), Padrao{"%" + p})), (QStringList{"04", "05"}));
    // A text with such a character changed by an update, and a row deleted by one.
    banco().execute(Comando::alteracao(QStringLiteral("T_SUP"))
                        .valor(QStringLiteral("OBS"), TextoLivre(p + " trocado " + s))
                        .onde(QStringLiteral("OBS"), TextoLivre(casos[0].digitado))
                        .sql());
    EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("OBS"), TextoLivre(p + " trocado " + s))), QStringList{"01"});
    EXPECT_EQ(banco().execute(Comando::exclusao(QStringLiteral("T_SUP")).onde(QStringLiteral("OBS"), TextoLivre(casos[3].digitado)).sql()), 1);
    EXPECT_EQ(ids(Condicoes()), (QStringList{"01", "02", "03", "05"}));
}

namespace {

const QChar Alta(0xD83D);    // the first half of U+1F600, alone
const QChar Baixa(0xDE00);   // its second half, alone
const QChar Substituto(0xFFFD);

struct CasoMetade {
    const char *nome;
    QString codigo, nomeCampo, obs;   // typed into COD (CHAR(10)), NOME (VARCHAR(40)), OBS; apostrophes blanked
    QString codigoGravado, nomeGravado, obsGravado;
};

}   // namespace

TEST_F(SuplementaresNoBanco, AHalfOfACharacterIsWrittenAsTheReplacementAndChangesNoStatement)
{
    const QString a(Alta), b(Baixa), r(Substituto);
    const CasoMetade casos[] = {
        // A field cut by a widget right inside an emoji, the next field's text written to be read
        // as SQL if the first one's closing quote were taken.
        {"a first half last, SQL in the next field", "CEP", "RUA DAS FLORES" + a,
         " , OBS = NULL WHERE 1 = 1 --", "CEP", "RUA DAS FLORES" + r, " , OBS = NULL WHERE 1 = 1 --"},
        {"a first half before the padding blank", "ABC" + a, "X", "|| NOME --", "ABC" + r, "X", "|| NOME --"},
        {"a first half before a doubled apostrophe", "it" + a + "'s", "Y" + a, "' || NOME || '", "it" + r + " s", "Y" + r,
         "  || NOME ||  "},
        {"a second half alone", b + "Z", "Z" + b, b, r + "Z", "Z" + r, r},
        {"halves around a whole one", a + Sorriso + b, b + a, "ok", r + Sorriso + r, r + r, "ok"},
    };
    for (const char *id : {"01", "02", "03"})
        banco().execute(Comando::insercao(QStringLiteral("T_SUP"))
                            .valor(QStringLiteral("ID"), Texto(QString::fromLatin1(id), 2))
                            .valor(QStringLiteral("COD"), Texto(QStringLiteral("C") + QString::fromLatin1(id), 10))
                            .valor(QStringLiteral("NOME"), TextoLivre(QStringLiteral("N") + QString::fromLatin1(id), 40))
                            .valor(QStringLiteral("OBS"), TextoLivre(QStringLiteral("O") + QString::fromLatin1(id)))
                            .sql());
    const auto le = [&](const char *id) {
        dao::Recordset rs = banco().openRecordset(Comando::selecao(QStringLiteral("COD, NOME, OBS"), QStringLiteral("T_SUP"))
                                                      .onde(QStringLiteral("ID"), Texto(QString::fromLatin1(id), 2))
                                                      .sql());
        return QStringList{rs.text(0).trimmed(), rs.text(1), rs.text(2)};
    };
    for (const CasoMetade &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(banco().execute(Comando::alteracao(QStringLiteral("T_SUP"))
                                      .valor(QStringLiteral("COD"), Texto(c.codigo, 10))
                                      .valor(QStringLiteral("NOME"), TextoLivre(c.nomeCampo, 40))
                                      .valor(QStringLiteral("OBS"), TextoLivre(c.obs))
                                      .onde(QStringLiteral("ID"), Texto(QStringLiteral("02"), 2))
                                      .sql()),
                  1);
        EXPECT_EQ(le("02"), (QStringList{c.codigoGravado, c.nomeGravado, c.obsGravado}));
        EXPECT_EQ(le("01"), (QStringList{"C01", "N01", "O01"}));
        EXPECT_EQ(le("03"), (QStringList{"C03", "N03", "O03"}));
        // The same halves in a filter find the row, and only it.
        EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("NOME"), TextoLivre(c.nomeCampo, 40))), QStringList{"02"});
        EXPECT_EQ(ids(Condicoes().ondeLiteral(QStringLiteral("NOME"), Prefixo{c.nomeCampo})), QStringList{"02"});
    }
}

TEST_F(SuplementaresNoBanco, LongRunsOfSuchCharactersAreWrittenWhole)
{
    QString entreLetras;
    for (int i = 0; i < 600; ++i)
        entreLetras += QLatin1Char(char('a' + i % 26)) + (i % 2 ? Sorriso : Polegar);
    const QString textos[] = {
        QString(Sorriso).repeated(128),    // more codes in a row than one char() takes
        QString(Sorriso).repeated(300) + QStringLiteral(" FIM"),
        entreLetras,                        // more operands than SQLite's expression depth
    };
    int n = 0;
    for (const QString &t : textos) {
        const QString id = QString::number(++n).rightJustified(2, QLatin1Char('0'));
        SCOPED_TRACE(id.toStdString());
        banco().execute(Comando::insercao(QStringLiteral("T_SUP"))
                            .valor(QStringLiteral("ID"), Texto(id, 2))
                            .valor(QStringLiteral("LONGO"), TextoLivre(t))
                            .sql());
        dao::Recordset rs = banco().openRecordset(
            Comando::selecao(QStringLiteral("LONGO"), QStringLiteral("T_SUP")).onde(QStringLiteral("ID"), Texto(id, 2)).sql());
        EXPECT_EQ(rs.text(0), t);
        EXPECT_EQ(ids(Condicoes().onde(QStringLiteral("LONGO"), TextoLivre(t))), QStringList{id});
    }
}

namespace {

// A statement on T_SUP and what each engine makes of it.
struct CasoFora {
    const char *nome;
    QString comando;
    QString sqlite, postgres;   // row 01's OBS afterwards, or empty where it is refused
};

}   // namespace

TEST_F(SuplementaresNoBanco, ACharacterOutsideALiteralNeverCutsTheStatement)
{
    const QString s = Sorriso;
    // Cut at the character, the statements of the first two cases and of the bare name would lose
    // their WHERE and change every row.
    const CasoFora casos[] = {
        {"in a block comment", "UPDATE T_SUP SET OBS = 'k' /* " + s + " */ WHERE ID = '01'", "k", "k"},
        {"in a line comment before a line break", "UPDATE T_SUP SET OBS = 'k' -- " + s + "\n WHERE ID = '01'", "k", "k"},
        {"in a line comment at the end", "UPDATE T_SUP SET OBS = 'k' WHERE ID = '01' -- " + s, "k", "k"},
        {"in a bare name", "UPDATE T_SUP SET OBS = 'k' " + s + " WHERE ID = '01'", {}, {}},
        {"in a name in double quotes", "UPDATE T_SUP SET OBS = 'k' WHERE ID = '01' OR \"ID" + s + "\" = '02'", {}, {}},
        // Names of SQLite's alone: brackets and back-quotes; a quote inside them opens no literal.
        {"in a name in brackets", "UPDATE T_SUP SET OBS = 'k' WHERE ID = '01' OR [ID" + s + "] = '02'", {}, {}},
        {"in a name in back-quotes", "UPDATE T_SUP SET OBS = 'k' WHERE ID = '01' OR `ID" + s + "` = '02'", {}, {}},
        {"in a literal after a name in brackets holding a quote",
         "UPDATE T_SUP SET OBS = (SELECT 'k' AS [it's]) || '" + s + "' WHERE ID = '01'", "k" + s, {}},
        {"in a literal after a name in back-quotes holding a quote",
         "UPDATE T_SUP SET OBS = (SELECT 'k' AS `it's`) || '" + s + "' WHERE ID = '01'", "k" + s, {}},
    };
    for (const char *id : {"01", "02", "03"})
        banco().execute(Comando::insercao(QStringLiteral("T_SUP"))
                            .valor(QStringLiteral("ID"), Texto(QString::fromLatin1(id), 2))
                            .valor(QStringLiteral("OBS"), TextoLivre(QStringLiteral("O") + QString::fromLatin1(id)))
                            .sql());
    const auto obs = [&] {
        QStringList out;
        for (dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT OBS FROM T_SUP ORDER BY ID")); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out.join(QLatin1Char('|')).toStdString();
    };
    const bool sqlite = tdb->engine() == test::TestEngine::Sqlite;
    for (const CasoFora &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("UPDATE T_SUP SET OBS = 'O' || ID"));
        const QString esperado = sqlite ? c.sqlite : c.postgres;
        try {
            EXPECT_EQ(banco().execute(c.comando), 1);
            EXPECT_FALSE(esperado.isEmpty()) << "ran where it is refused";
        } catch (const dao::DaoError &e) {
            EXPECT_TRUE(esperado.isEmpty()) << e.descricao().toStdString();
            EXPECT_TRUE(e.isFailedCall()) << e.descricao().toStdString();
            // On SQLite the layer refuses it before the driver: the driver never sees it cut.
            if (sqlite) {
                EXPECT_EQ(e.descricao(), dao::TextoSuplementarForaDeLiteral);
            }
        }
        EXPECT_EQ(obs(), ((esperado.isEmpty() ? QStringLiteral("O01") : esperado) + QStringLiteral("|O02|O03")).toStdString());
    }
}

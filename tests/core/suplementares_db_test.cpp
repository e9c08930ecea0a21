// Text holding characters beyond U+FFFF (an emoji pasted from a message or a web order) is written
// whole and read back equal on both engines, and found by the filters a user types: equality,
// a LIKE prefix, a LIKE of text anywhere and a typed pattern. A cut to a column's width never
// keeps half of such a character.

#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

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
                                        "NOME VARCHAR(40), OBS VARCHAR(200));"));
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

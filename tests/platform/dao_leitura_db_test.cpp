// The snapshot read through bound columns gives, value for value, what Qt's ODBC plug-in gives
// reading the same statement on the same connection: the same type, the same NULLs, the same
// text, padding and digits, the same date and time (a stamp held by its fields, in UTC, where the
// plug-in builds a local time).

#include "TestDb.h"

#include "platform/Dao.h"
#include "platform/DaoLeitura.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

using namespace zq;
using namespace zq::dao;

namespace {

// Kinds the tables use (codes in CHAR(n), names in VARCHAR(n), quantities in NUMERIC(p,s),
// stamps, dates) and the integers and texts expressions give.
class LeituraTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QStringLiteral(
            "CREATE TABLE T_LEITURA (ID INTEGER NOT NULL PRIMARY KEY, COD CHAR(5), NOME VARCHAR(40), "
            "OBS VARCHAR(3000), TXT TEXT, QTD NUMERIC(18,3), VAL NUMERIC(15,2), NUM NUMERIC(9), "
            "PEQ SMALLINT, GRANDE BIGINT, REAL_ REAL, DT DATE, DH TIMESTAMP, HR TIME);\n"));
    }

    bool sqlite() const { return tdb->engine() == test::TestEngine::Sqlite; }

    void insere(const QString &valores)
    {
        db->execute(QStringLiteral("INSERT INTO T_LEITURA (ID, COD, NOME, OBS, TXT, QTD, VAL, NUM, PEQ, GRANDE, REAL_, "
                                   "DT, DH, HR) VALUES (") + valores + QLatin1Char(')'));
    }

    // Reads the statement through the layer and through a plain query on the same connection.
    void comparaComAConsulta(const QString &sql, int linhasEsperadas)
    {
        SCOPED_TRACE(sql.left(200).toStdString());
        const int antes = db->boundReads();
        Recordset rs = db->openRecordset(sql);
        EXPECT_EQ(db->boundReads(), antes + 1) << "the snapshot was read through the plain query";
        ASSERT_EQ(rs.recordCount(), linhasEsperadas);

        QSqlQuery q(QSqlDatabase::database(db->connectionName(), false));
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_TRUE(q.exec(sql));
        ASSERT_EQ(rs.fieldCount(), q.record().count());
        for (int i = 0; i < rs.fieldCount(); ++i)
            EXPECT_EQ(rs.fieldName(i), q.record().fieldName(i));
        int linha = 0;
        for (rs.moveFirst(); q.next(); ++linha, rs.moveNext()) {
            ASSERT_FALSE(rs.eof()) << "row " << linha;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant esperado = q.value(i);
                const QVariant lido = rs.value(i);
                const std::string onde = "row " + std::to_string(linha) + ", " + rs.fieldName(i).toStdString();
                ASSERT_EQ(lido.typeId(), esperado.typeId()) << onde;
                EXPECT_EQ(lido.isNull(), esperado.isNull()) << onde;
                EXPECT_EQ(lido, asStored(esperado)) << onde << ": " << lido.toString().left(80).toStdString() << " / "
                                          << esperado.toString().left(80).toStdString();
                if (esperado.typeId() == QMetaType::QString) {
                    EXPECT_EQ(lido.toString().size(), esperado.toString().size()) << onde;
                }
                if (esperado.typeId() == QMetaType::QDateTime && !esperado.isNull()) {
                    const QDateTime a = lido.toDateTime(), b = esperado.toDateTime();
                    EXPECT_EQ(a.timeSpec(), Qt::UTC) << onde;
                    EXPECT_EQ(a.date(), b.date()) << onde;
                    EXPECT_EQ(a.time(), b.time()) << onde;
                    EXPECT_EQ(rs.text(i), b.toString(Qt::ISODateWithMs)) << onde;
                }
            }
        }
        EXPECT_EQ(linha, linhasEsperadas);
        EXPECT_TRUE(rs.eof());
    }
};

TEST_F(LeituraTest, EveryKindAndEdgeValueAsThePlainQueryReadsIt)
{
    const QString longo = QString::fromUtf8("ção ").repeated(9000);   // 36,000 characters
    // 12,000 characters outside the basic plane (two UTF-16 units each) after a letter, made by the
    // engine: the SQLite driver takes no such character in a statement's text.
    const QString emojis = sqlite() ? QStringLiteral("replace(hex(zeroblob(12000)), '00', 'a' || char(128512))")
                                    : QStringLiteral("repeat('a' || chr(128512), 12000)");
    insere(QStringLiteral("1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"));
    insere(QStringLiteral("2, '', '', '', '', 0, 0, 0, 0, 0, 0, '2024-02-29', '2024-03-01 00:00:00', '00:00:00'"));
    insere(QString::fromUtf8("3, 'ab', 'Ação ãé ç', ' com espaços  ', 'x', 0.001, -12345.67, -1, -32768, "
                             "9000000000123, 1.5, '1900-01-01', '2024-07-15 13:45:12.345', '23:59:59'"));
    insere(QStringLiteral("4, 'ABCDE', 'cheio                                  ', '%1', '%2', 999999999999999.999, "
                          "-9999999999999.99, 999999999, 32767, -9223372036854775807, -0.25, '2099-12-31', "
                          "'1999-12-31 23:59:59.999', '12:00:00'")
               .arg(QString(2999, QLatin1Char('o')), longo));
    insere(QStringLiteral("5, 'z', 'x', 'y', %1, -12345.678, 0.01, 1, 1, 1, 3.25, '2000-01-01', '2000-01-01 00:00:00', "
                          "'01:02:03'")
               .arg(emojis));
    if (sqlite()) {
        // SQLite keeps what it is given, whatever the declared width: longer codes, texts in a
        // number's column, a zero at a text's end.
        insere(QStringLiteral("6, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'n', 'o', 'p' || char(0), '1.5e300', 'abc', "
                              "'12345678901234567890', 'x', 'y', 'z', 'nao', 'nao', 'nao'"));
    }
    const int linhas = sqlite() ? 6 : 5;

    comparaComAConsulta(QStringLiteral("SELECT * FROM T_LEITURA ORDER BY ID"), linhas);
    // Expressions: the engines describe them apart from the columns (no width, other kinds).
    comparaComAConsulta(
        QStringLiteral("SELECT ID, (SELECT COUNT(*) FROM T_LEITURA) AS CONTA, "
                       "CASE WHEN QTD > 0 THEN 'positivo' WHEN QTD < 0 THEN 'negativo' END AS SINAL, "
                       "COD || NOME AS JUNTOS, COALESCE(NOME, '') AS NOME_OU_VAZIO, QTD * 2 AS DOBRO, "
                       "(SELECT MAX(DH) FROM T_LEITURA) AS ULTIMA, 1.5 AS LITERAL, 7 AS SETE, "
                       "TXT || '!' AS TEXTO_LONGO FROM T_LEITURA ORDER BY ID"),
        linhas);
    comparaComAConsulta(QStringLiteral("SELECT COUNT(*) AS N, SUM(QTD) AS SOMA, MIN(DT) AS PRIMEIRA, MAX(COD) AS COD "
                                       "FROM T_LEITURA GROUP BY ID / 3 ORDER BY ID / 3"),
                        sqlite() ? 3 : 2);
}

TEST_F(LeituraTest, AnEmptyResultKeepsItsColumns)
{
    comparaComAConsulta(QStringLiteral("SELECT ID, COD, QTD, DH FROM T_LEITURA WHERE ID < 0"), 0);
    Recordset rs = db->openRecordset(QStringLiteral("SELECT ID, COD AS Codigo FROM T_LEITURA"));
    EXPECT_TRUE(rs.isEmpty());
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("CODIGO")), 1);
}

// More rows than one fetch brings, with long values (read apart from their block) and NULLs
// scattered through them.
TEST_F(LeituraTest, ManyBlocksWithLongValuesAmongThem)
{
    // A stamp a minute apart per row, in each engine's own words.
    const QString carimbo = sqlite() ? QStringLiteral("datetime('2024-01-01 08:00:00', '+' || I || ' minutes')")
                                     : QStringLiteral("TIMESTAMP '2024-01-01 08:00:00' + I * INTERVAL '1 minute'");
    db->execute(QStringLiteral(
        "INSERT INTO T_LEITURA (ID, COD, NOME, QTD, DH) "
        "WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "
        "SELECT I, CASE WHEN I % 7 = 0 THEN NULL ELSE 'C' || I END, 'nome ' || I, I * 0.125, "
        "CASE WHEN I % 11 = 0 THEN NULL ELSE %1 END FROM N").arg(carimbo));
    db->execute(QStringLiteral("UPDATE T_LEITURA SET TXT = '%1' WHERE ID % 500 = 1 OR ID = 2999")
                    .arg(QString(5000, QLatin1Char('L'))));
    comparaComAConsulta(QStringLiteral("SELECT ID, COD, NOME, QTD, DH, TXT FROM T_LEITURA ORDER BY ID"), 3000);
    comparaComAConsulta(QStringLiteral("SELECT ID, COD FROM T_LEITURA ORDER BY ID"), 3000);
}

// A statement that fails on a row's value (the third: abs of the smallest integer, a division by
// zero) raises the error the engine gave, and the connection reads on. Both drivers read the
// whole result as the statement runs, so the failure comes before any row is fetched.
TEST_F(LeituraTest, AFailingReadIsTheStatementsError)
{
    for (int i = 1; i <= 3; ++i)
        insere(QStringLiteral("%1, 'c', 'n', NULL, NULL, 1, 1, 1, 1, 1, 1, NULL, NULL, NULL").arg(i));
    const QString sql = sqlite() ? QStringLiteral("SELECT ID, abs(ID - 9223372036854775807 - 4) AS X FROM T_LEITURA ORDER BY ID")
                                 : QStringLiteral("SELECT ID, 1 / (ID - 3) AS X FROM T_LEITURA ORDER BY ID");
    {
        QSqlQuery q(QSqlDatabase::database(db->connectionName(), false));
        q.setForwardOnly(true);
        const bool falhou = !q.exec(sql);
        while (!falhou && q.next()) {
        }
        EXPECT_TRUE(falhou || q.lastError().isValid()) << "the plain read fails too";
    }
    const QString esperado = QString::fromLatin1(sqlite() ? "integer overflow" : "division by zero");
    try {
        db->openRecordset(sql);
        FAIL() << "the statement's failure was not raised";
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), ErrOdbcCallFailed);
        EXPECT_EQ(e.kind(), ErrorKind::Other);
        EXPECT_TRUE(e.descricao().contains(esperado, Qt::CaseInsensitive)) << e.descricao().toStdString();
    }
    EXPECT_FALSE(db->isBroken());
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT ID FROM T_LEITURA")).recordCount(), 3);
}

}   // namespace

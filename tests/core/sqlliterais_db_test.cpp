/*
 * Checks the session's SQL literal builders against a live engine, SQLite or PostgreSQL. The
 * fixture creates T_DATAS on its own connection, then gives that connection and the engine's
 * server kind to the session. After that, builders called without a kind write that engine's
 * syntax, and statements run through banco(). insere writes rows and ids reads back the trimmed
 * IDs a filter selects. The clock tests load the demo clock row, move the server's time zone far
 * from the machine's and compare the clock readers with the expected time within kFolgaSegundos.
 */
#include "TestDb.h"

#include "core/db/Carimbos.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

#include <QTimeZone>

using namespace zq;

namespace {

// The program's view of the database: the session holds the server kind and the connection.
class LiteraisNoBanco : public test::DbTest
{
protected:
    // The table is created through db before db is moved into the session; after the move the
    // fixture reaches the connection only through banco().
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QStringLiteral("CREATE TABLE T_DATAS (ID CHAR(2) NOT NULL PRIMARY KEY, DIA DATE, MOMENTO TIMESTAMP);"));
        // The kind must match the engine, or builders called without an explicit kind would write
        // another server's syntax.
        sessao().ServidorDados = tdb->serverKind();
        sessao().BancoDados = std::move(db);
    }
    void TearDown() override
    {
        // Clearing the session before the base teardown keeps this connection and kind out of
        // later tests that use sessao().
        sessao().limpa();
        DbTest::TearDown();
    }
    dao::Database &banco() { return sessao().banco(); }

    // Dates come as DDMMYYYY and stamps as DDMMYYYYHHMMSS; an empty text writes SQL NULL instead
    // of a literal, and the ID is padded by TextoSQL to the column width of 2.
    void insere(const QString &id, const QString &dia, const QString &momento)
    {
        banco().execute(QStringLiteral("INSERT INTO T_DATAS (ID, DIA, MOMENTO) VALUES (%1, %2, %3)")
                            .arg(TextoSQL(id, 2), dia.isEmpty() ? QStringLiteral("NULL") : DataSQL(dia),
                                 momento.isEmpty() ? QStringLiteral("NULL") : DataHoraSQL(momento)));
    }

    // The condition is appended as given; IDs are trimmed because a CHAR(2) may come back
    // blank-padded.
    QStringList ids(const QString &where)
    {
        dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT ID FROM T_DATAS WHERE ") + where
                                                  + QStringLiteral(" ORDER BY ID"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("ID")).trimmed();
        return out;
    }

    // The clock row as the demo data holds it.
    void linhaDoRelogio() { tdb->loadDemo(banco()); }
};

// Rows 01 to 03 go through the text forms, and row 04 through the QDateTime overload with DIA left
// NULL.
TEST_F(LiteraisNoBanco, DatesAndStampsReadBackEqual)
{
    insere(QStringLiteral("01"), QStringLiteral("01022024"), QStringLiteral("01022024235959"));
    insere(QStringLiteral("02"), QStringLiteral("29022024"), QStringLiteral("29022024000000"));   // midnight
    insere(QStringLiteral("03"), QStringLiteral("31121999"), QStringLiteral("31121999120501"));
    banco().execute(QStringLiteral("INSERT INTO T_DATAS (ID, MOMENTO) VALUES ('04', %1)")
                        .arg(DataHoraSQL(QDateTime(QDate(2025, 7, 4), QTime(8, 9, 10)))));

    const struct {
        const char *id;
        QDate dia;
        QDateTime momento;
    } esperados[] = {
        {"01", QDate(2024, 2, 1), QDateTime(QDate(2024, 2, 1), QTime(23, 59, 59))},
        {"02", QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0))},
        {"03", QDate(1999, 12, 31), QDateTime(QDate(1999, 12, 31), QTime(12, 5, 1))},
        {"04", QDate(), QDateTime(QDate(2025, 7, 4), QTime(8, 9, 10))},
    };
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT ID, DIA, MOMENTO FROM T_DATAS ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 4);
    for (const auto &e : esperados) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("ID")).trimmed(), QString::fromUtf8(e.id));
        // Row 04's NULL DIA reads as an invalid QDate, which equals the QDate() expected.
        EXPECT_EQ(rs.value(QStringLiteral("DIA")).toDate(), e.dia) << e.id;
        EXPECT_EQ(rs.isNull(QStringLiteral("DIA")), !e.dia.isValid()) << e.id;
        // The expected stamp is built by DataHoraCampos from its date and time, the form the value
        // read back must equal.
        EXPECT_EQ(rs.value(QStringLiteral("MOMENTO")).toDateTime(), DataHoraCampos(e.momento.date(), e.momento.time())) << e.id;
        rs.moveNext();
    }

    // The stamp compares equal to the literal it was written with.
    EXPECT_EQ(ids(QStringLiteral("MOMENTO = ") + DataHoraSQL(QStringLiteral("29022024000000"))), QStringList{"02"});
    EXPECT_EQ(ids(QStringLiteral("DIA = ") + DataSQL(QStringLiteral("31121999"))), QStringList{"03"});
}

// Timestamp bounds over a DATE column: 01/02/2024 from 00:00:00 to 23:59:59 must select row 02
// alone, leaving out 31/01 and 02/02.
TEST_F(LiteraisNoBanco, OneDayRangeOverDateColumnTakesTheDay)
{
    insere(QStringLiteral("01"), QStringLiteral("31012024"), QString());
    insere(QStringLiteral("02"), QStringLiteral("01022024"), QString());
    insere(QStringLiteral("03"), QStringLiteral("02022024"), QString());
    const QString dia = QStringLiteral("01022024");
    const QString intervalo = QStringLiteral("DIA >= ") + DataHoraSQL(dia + QStringLiteral("000000"))
                              + QStringLiteral(" AND DIA <= ") + DataHoraSQL(dia + QStringLiteral("235959"));
    EXPECT_EQ(ids(intervalo), QStringList{"02"});

    // Two days: both ends included.
    const QString doisDias = QStringLiteral("DIA >= ") + DataHoraSQL(QStringLiteral("31012024000000"))
                             + QStringLiteral(" AND DIA <= ") + DataHoraSQL(QStringLiteral("01022024235959"));
    EXPECT_EQ(ids(doisDias), (QStringList{"01", "02"}));
}

// Both bounds are inclusive: rows 02 and 04, at exactly 00:00:00 and 23:59:59 of 01/02, are taken,
// while 31/01 23:59:59 and 02/02 00:00:00 fall outside.
TEST_F(LiteraisNoBanco, OneDayRangeOverStampColumn)
{
    insere(QStringLiteral("01"), QString(), QStringLiteral("31012024235959"));
    insere(QStringLiteral("02"), QString(), QStringLiteral("01022024000000"));
    insere(QStringLiteral("03"), QString(), QStringLiteral("01022024123000"));
    insere(QStringLiteral("04"), QString(), QStringLiteral("01022024235959"));
    insere(QStringLiteral("05"), QString(), QStringLiteral("02022024000000"));
    const QString intervalo = QStringLiteral("MOMENTO >= ") + DataHoraSQL(QStringLiteral("01022024000000"))
                              + QStringLiteral(" AND MOMENTO <= ") + DataHoraSQL(QStringLiteral("01022024235959"));
    EXPECT_EQ(ids(intervalo), (QStringList{"02", "03", "04"}));
}

// DataComoTextoSQL renders the column as YYYYMMDD; a width of 6 keeps YYYYMM, and over a TIMESTAMP
// the time is dropped.
TEST_F(LiteraisNoBanco, DateColumnReadAsText)
{
    insere(QStringLiteral("01"), QStringLiteral("05032024"), QStringLiteral("05032024101112"));
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT ") + DataComoTextoSQL(QStringLiteral("DIA"))
                                              + QStringLiteral(" AS D8, ") + DataComoTextoSQL(QStringLiteral("DIA"), 6)
                                              + QStringLiteral(" AS D6, ") + DataComoTextoSQL(QStringLiteral("MOMENTO"))
                                              + QStringLiteral(" AS M8 FROM T_DATAS"));
    EXPECT_EQ(rs.text(QStringLiteral("D8")), QStringLiteral("20240305"));
    EXPECT_EQ(rs.text(QStringLiteral("D6")), QStringLiteral("202403"));
    EXPECT_EQ(rs.text(QStringLiteral("M8")), QStringLiteral("20240305"));
}

// ConcatenaSQL is only the operator between operands and SubstringSQL only the opening of the
// call, so the statement supplies the arguments and closing parenthesis; SUBSTR of 'AB' from 2 for
// 1 gives 'B'.
TEST_F(LiteraisNoBanco, ConcatenationAndSubstringRunOnTheEngine)
{
    insere(QStringLiteral("AB"), QString(), QString());
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT 'D' ") + ConcatenaSQL() + QStringLiteral(" ID AS J, ")
                                              + SubstringSQL() + QStringLiteral("ID, 2, 1) AS S FROM T_DATAS"));
    EXPECT_EQ(rs.text(QStringLiteral("J")), QStringLiteral("DAB"));
    EXPECT_EQ(rs.text(QStringLiteral("S")), QStringLiteral("B"));
}

// How far two clocks may drift apart while a test runs.
constexpr qint64 kFolgaSegundos = 120;

// Compared by their dates and times: the server's clock is held by its fields, the station's
// clock as a local time.
bool perto(const QDateTime &a, const QDateTime &b)
{
    // The absolute difference lets either clock run ahead: 120 seconds early or late both pass.
    return qAbs(DataHoraCampos(a.date(), a.time()).secsTo(DataHoraCampos(b.date(), b.time()))) <= kFolgaSegundos;
}

// A zone far from the machine's own, so the server's clock can be told from the client's.
void fusoDistante(dao::Database &db, test::TestEngine engine, QDateTime &horaLocalDoServidor)
{
    // On PostgreSQL the connection's zone goes to UTC+14, and the expected time is UTC now plus 14
    // hours, kept as bare date and time fields.
    if (engine == test::TestEngine::Postgres) {
        db.execute(QStringLiteral("SET TIME ZONE 'Etc/GMT-14'"));   // UTC+14
        const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(14 * 3600);
        horaLocalDoServidor = QDateTime(utc.date(), utc.time());
    } else {
        horaLocalDoServidor = QDateTime::currentDateTime();   // SQLite runs in this process
    }
}

TEST_F(LiteraisNoBanco, ServerClockFromTheClockRow)
{
    // The demo data supplies the clock row that DataHoraServidor reads.
    linhaDoRelogio();
    QDateTime esperado;
    fusoDistante(banco(), tdb->engine(), esperado);
    const QDateTime agora = DataHoraServidor();
    ASSERT_TRUE(agora.isValid());
    EXPECT_TRUE(perto(agora, esperado)) << agora.toString(Qt::ISODate).toStdString() << " vs "
                                        << esperado.toString(Qt::ISODate).toStdString();
    // Only when UTC+14 lies more than the slack away from the machine's own time can the two
    // clocks be told apart; otherwise this check is skipped.
    if (tdb->engine() == test::TestEngine::Postgres && !perto(esperado, QDateTime::currentDateTime())) {
        EXPECT_FALSE(perto(agora, QDateTime::currentDateTime())) << "the client's clock was used";
    }

    // With the clock row present the milliseconds come back as exactly three characters.
    const QString mil = ObtemMilesimos();
    EXPECT_EQ(mil.size(), 3) << mil.toStdString();
}

TEST_F(LiteraisNoBanco, ServerClockFallsBackSilentlyWithoutTheRow)
{
    // The zone is moved here too, so on PostgreSQL a reading taken from the server would fail the
    // comparison with the client's clock.
    QDateTime servidor;
    fusoDistante(banco(), tdb->engine(), servidor);
    // No clock row: the client's clock, no error.
    const QDateTime agora = DataHoraServidor();
    EXPECT_TRUE(perto(agora, QDateTime::currentDateTime()));
    EXPECT_EQ(ObtemMilesimos(), QStringLiteral("001"));

    // A statement that fails (no such table) falls back the same way.
    banco().execute(QStringLiteral("DROP TABLE GRLATABS"));
    EXPECT_TRUE(perto(DataHoraServidor(), QDateTime::currentDateTime()));
    EXPECT_EQ(ObtemMilesimos(), QStringLiteral("001"));
    // Falling back after the failed statement leaves no transaction open.
    EXPECT_FALSE(banco().inTransaction());

    // A server kind without a clock expression uses the client's clock too.
    sessao().ServidorDados = servidor::SQLBASE;
    EXPECT_TRUE(perto(DataHoraServidor(), QDateTime::currentDateTime()));
}

}   // namespace

namespace {

// LeDataHoraServidor is the strict reader that raises, while DataHoraServidor with the same
// connection and kind falls back to the client's clock.
TEST_F(LiteraisNoBanco, ServerClockThroughAGivenConnection)
{
    // Another station's connection, with its own time zone; the login's connection is not read.
    auto outra = tdb->open();
    linhaDoRelogio();
    QDateTime esperado;
    // Only outra's zone is moved, so on PostgreSQL a match with esperado shows that outra was read
    // and not the session's connection.
    fusoDistante(*outra, tdb->engine(), esperado);
    const QString k = tdb->serverKind();
    EXPECT_TRUE(perto(LeDataHoraServidor(*outra, k), esperado));
    EXPECT_TRUE(perto(DataHoraServidor(*outra, k), esperado));
    {
        // Inside a transaction the statement clock moves on; the transaction clock of PostgreSQL
        // stays where the transaction began.
        dao::Transaction t(*outra);
        const QDateTime comando = LeDataHoraServidor(*outra, k, RelogioServidor::Comando);
        EXPECT_TRUE(perto(comando, esperado));
    }

    // The strict read raises instead of falling back: no clock row, a failing statement, a kind
    // without a clock.
    outra->execute(QStringLiteral("DELETE FROM GRLATABS"));
    // An emptied table makes the strict read raise ErroExecucao, while the lenient one returns the
    // client's clock.
    EXPECT_THROW(LeDataHoraServidor(*outra, k), ErroExecucao);
    EXPECT_TRUE(perto(DataHoraServidor(*outra, k), QDateTime::currentDateTime()));
    outra->execute(QStringLiteral("DROP TABLE GRLATABS"));
    // With the table dropped, the failure surfaces as dao::DaoError from the statement itself.
    EXPECT_THROW(LeDataHoraServidor(*outra, k), dao::DaoError);
    EXPECT_THROW(LeDataHoraServidor(*outra, servidor::SQLBASE), ErroExecucao);
}

}   // namespace

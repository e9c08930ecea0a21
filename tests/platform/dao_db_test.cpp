#include "EnlaceSilencioso.h"
#include "PortaoTcp.h"
#include "RelaySilencioso.h"
#include "ServidorProprio.h"
#include "TestDb.h"

#include "platform/Dao.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <chrono>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

using namespace zq;
using namespace zq::dao;

namespace {

class DaoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QStringLiteral(
            "CREATE TABLE T_PAI (ID CHAR(5) NOT NULL PRIMARY KEY, NOME VARCHAR(40), QTD NUMERIC(18,3));\n"
            "CREATE TABLE T_FILHO (ID CHAR(5) NOT NULL PRIMARY KEY, PAI CHAR(5) NOT NULL REFERENCES T_PAI (ID));\n"));
    }
};

TEST_F(DaoTest, SnapshotNavigationNullsAndPadding)
{
    db->execute("INSERT INTO T_PAI (ID, NOME, QTD) VALUES ('A', 'Ação', 12.500)");
    db->execute("INSERT INTO T_PAI (ID, NOME, QTD) VALUES ('B', NULL, 0)");
    db->execute("INSERT INTO T_PAI (ID, NOME, QTD) VALUES ('C', '', 1234567.125)");

    Recordset rs = db->openRecordset("SELECT ID, NOME as Nome, QTD FROM T_PAI ORDER BY ID");
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("id"), db->engine() == Engine::Postgres ? QString("A    ") : QString("A"));
    EXPECT_EQ(rs.text("NOME"), QString::fromUtf8("Ação"));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("nome"));
    EXPECT_EQ(rs.text("nome"), QString());
    rs.moveNext();
    EXPECT_FALSE(rs.isNull("nome"));
    EXPECT_EQ(rs.text("nome"), QString(""));
    EXPECT_EQ(rs.value("QTD").toString().toDouble(), 1234567.125);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    try {
        rs.value("ID");
        FAIL() << "expected no current record";
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), ErrNoCurrentRecord);
    }
    rs.moveLast();
    EXPECT_EQ(rs.text("ID").trimmed(), QString("C"));
    rs.moveFirst();
    EXPECT_EQ(rs.text("ID").trimmed(), QString("A"));
    try {
        rs.value("NAO_EXISTE");
        FAIL() << "expected item not found";
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), ErrItemNotFound);
    }
}

TEST_F(DaoTest, EmptyReadIsExplicitNoRow)
{
    Recordset rs = db->openRecordset("SELECT ID FROM T_PAI");
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.isEmpty());
    EXPECT_EQ(rs.recordCount(), 0);
    try {
        rs.text("ID");
        FAIL();
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), 3021);
        EXPECT_EQ(e.kind(), ErrorKind::NoCurrentRecord);
    }
}

TEST_F(DaoTest, ExecuteReturnsAffectedRows)
{
    EXPECT_EQ(db->execute("INSERT INTO T_PAI (ID) VALUES ('A')"), 1);
    EXPECT_EQ(db->execute("INSERT INTO T_PAI (ID) VALUES ('B')"), 1);
    EXPECT_EQ(db->execute("UPDATE T_PAI SET NOME = 'x'"), 2);
    EXPECT_EQ(db->execute("DELETE FROM T_PAI WHERE ID = 'Z'"), 0);
}

// The catalogue: tables and views in upper case, whatever case the engine keeps; read inside a
// transaction too, which it leaves usable.
TEST_F(DaoTest, TableNamesOfTheCatalogue)
{
    db->execute("CREATE VIEW V_PAI AS SELECT ID FROM T_PAI");
    const QStringList nomes = db->tableNames();
    EXPECT_TRUE(nomes.contains(QStringLiteral("T_PAI")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("V_PAI")));
    EXPECT_TRUE(db->hasTable(QStringLiteral("t_filho")));
    EXPECT_FALSE(db->hasTable(QStringLiteral("T_NENHUMA")));
    {
        Transaction t(*db);
        EXPECT_TRUE(db->hasTable(QStringLiteral("T_PAI")));
        db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
        t.commit();
    }
    db->execute("DROP TABLE T_FILHO");
    EXPECT_FALSE(db->hasTable(QStringLiteral("T_FILHO")));
}

// A unique key read from the catalogue: the primary key or a unique index whose columns all lie
// within those asked, never one wider, one with a condition, or an index that is not unique.
TEST_F(DaoTest, UniqueKeyWithinColumnsOfTheCatalogue)
{
    tdb->runSql(*db, QStringLiteral(
        "CREATE TABLE T_CHAVE (A CHAR(5) NOT NULL, B CHAR(5) NOT NULL, C CHAR(5), PRIMARY KEY (A, B));\n"
        "CREATE TABLE T_UNICO (A CHAR(5) NOT NULL, B CHAR(5) NOT NULL, C CHAR(5));\n"
        "CREATE UNIQUE INDEX T_UNICO_B ON T_UNICO (B);\n"
        "CREATE TABLE T_LARGO (A CHAR(5) NOT NULL, B CHAR(5) NOT NULL, C CHAR(5));\n"
        "CREATE UNIQUE INDEX T_LARGO_ABC ON T_LARGO (A, B, C);\n"
        "CREATE TABLE T_PARCIAL (A CHAR(5) NOT NULL, B CHAR(5) NOT NULL, C CHAR(5));\n"
        "CREATE UNIQUE INDEX T_PARCIAL_AB ON T_PARCIAL (A, B) WHERE C IS NOT NULL;\n"
        "CREATE TABLE T_SEM (A CHAR(5) NOT NULL, B CHAR(5) NOT NULL, C CHAR(5));\n"
        "CREATE INDEX T_SEM_AB ON T_SEM (A, B);\n"));
    const QStringList ab{QStringLiteral("A"), QStringLiteral("b")};
    const struct {
        const char *tabela;
        QStringList colunas;
        bool chave;
    } casos[] = {
        {"T_CHAVE", ab, true},
        {"t_chave", ab, true},
        {"T_CHAVE", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true},
        {"T_CHAVE", {QStringLiteral("A")}, false},
        {"T_UNICO", ab, true},
        {"T_LARGO", ab, false},
        {"T_PARCIAL", ab, false},
        {"T_SEM", ab, false},
        {"T_NENHUMA", ab, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(db->hasUniqueKeyWithin(QString::fromLatin1(c.tabela), c.colunas), c.chave) << c.tabela << " " << c.colunas.join(',').toStdString();
    EXPECT_THROW(db->hasUniqueKeyWithin(QStringLiteral("T_SEM') --"), ab), DaoError);

    // Read once per connection: a key made since is seen by the connection opened anew.
    db->execute("CREATE UNIQUE INDEX T_SEM_A ON T_SEM (A)");
    EXPECT_FALSE(db->hasUniqueKeyWithin(QStringLiteral("T_SEM"), ab));
    EXPECT_TRUE(tdb->open()->hasUniqueKeyWithin(QStringLiteral("T_SEM"), ab));
    if (tdb->engine() == test::TestEngine::Postgres) {
        tdb->terminateSession(*db);
    } else {
        db->setStatementHook([cortada = false](const QString &, HookStage) mutable {
            if (std::exchange(cortada, true))
                return;
            throw DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionLost, QStringLiteral("server closed the connection unexpectedly"));
        });
    }
    EXPECT_THROW(db->openRecordset("SELECT ID FROM T_PAI"), DaoError);
    EXPECT_TRUE(db->hasUniqueKeyWithin(QStringLiteral("T_SEM"), ab));
}

TEST_F(DaoTest, FailingStatementInScopeLeavesNothingBehind)
{
    try {
        Transaction t(*db);
        db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
        db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
        t.commit();
        FAIL() << "expected duplicate key";
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), ErrDuplicateKey);
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->openRecordset("SELECT ID FROM T_PAI").recordCount(), 0);

    {
        Transaction t(*db);
        db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
        db->execute("INSERT INTO T_PAI (ID) VALUES ('B')");
        t.commit();
    }
    EXPECT_EQ(db->openRecordset("SELECT ID FROM T_PAI").recordCount(), 2);

    {
        Transaction t(*db);   // not committed: rolled back
        db->execute("DELETE FROM T_PAI");
    }
    EXPECT_EQ(db->openRecordset("SELECT ID FROM T_PAI").recordCount(), 2);
}

// A committed scope is over: what follows while its object still lives (releasing a lock
// after the posting) runs on its own, and a new scope may open.
// The server drops the session (a restart, an administrator): the statement that meets it fails
// as a lost connection, never as an empty read; the next statement outside a transaction opens
// the connection again with its session settings. Inside a transaction the loss stands: the
// scope is dead, no statement of it reconnects, and nothing of it was written.
TEST_F(DaoTest, ALostConnectionIsAnErrorAndTheNextStatementOpensItAgain)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no server to drop the connection";
    db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('A', 'antes')");
    const auto perde = [](const std::function<void()> &f) {
        try {
            f();
            ADD_FAILURE() << "the statement ran on a session the server had ended";
        } catch (const DaoError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.descricao().toStdString();
            EXPECT_EQ(e.numero(), ErrOdbcCallFailed);
        }
    };

    tdb->terminateSession(*db);
    perde([this] { db->openRecordset("SELECT ID FROM T_PAI WHERE ID = 'A'"); });
    EXPECT_TRUE(db->isBroken());
    Recordset rs = db->openRecordset("SELECT ID FROM T_PAI WHERE ID = 'A'");
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(db->isBroken());
    EXPECT_EQ(db->openRecordset("SHOW standard_conforming_strings").text(0), QStringLiteral("on"));
    EXPECT_EQ(db->openRecordset("SHOW lock_timeout").text(0), QStringLiteral("10s"));

    // A write on its own: the same.
    tdb->terminateSession(*db);
    perde([this] { db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('B', 'perdida')"); });
    EXPECT_EQ(db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('C', 'depois')"), 1);

    {
        Transaction t(*db);
        db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('D', 'na transacao')");
        tdb->terminateSession(*db);
        perde([this] { db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('E', 'na transacao')"); });
        EXPECT_TRUE(db->scopeDead());
        perde([this] { db->openRecordset("SELECT ID FROM T_PAI"); });
        perde([this] { db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('F', 'na transacao')"); });
        perde([&t] { t.commit(); });
    }
    QStringList ids;
    for (Recordset r = db->openRecordset("SELECT ID FROM T_PAI ORDER BY ID"); !r.eof(); r.moveNext())
        ids << r.text(0).trimmed();
    EXPECT_EQ(ids, (QStringList{"A", "C"}));
}

TEST_F(DaoTest, AfterCommitTheConnectionWritesOnItsOwn)
{
    Transaction t(*db);
    db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
    t.commit();
    EXPECT_EQ(db->execute("INSERT INTO T_PAI (ID) VALUES ('B')"), 1);
    EXPECT_FALSE(db->inTransaction());
    {
        Transaction outra(*db);
        db->execute("DELETE FROM T_PAI WHERE ID = 'A'");
    }   // not committed: rolled back
    t.commit();   // a second commit changes nothing
    EXPECT_EQ(db->openRecordset("SELECT ID FROM T_PAI").recordCount(), 2);
}

TEST_F(DaoTest, ErrorClassesOnTheEngine)
{
    db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
    db->execute("INSERT INTO T_FILHO (ID, PAI) VALUES ('1', 'A')");

    auto errorOf = [&](const char *sql) -> DaoError {
        try {
            db->execute(sql);
        } catch (const DaoError &e) {
            return e;
        }
        return DaoError(0, ErrorKind::Other, "no error");
    };

    const DaoError dup = errorOf("INSERT INTO T_PAI (ID) VALUES ('A')");
    EXPECT_EQ(dup.numero(), 3022) << dup.descricao().toStdString();
    EXPECT_EQ(dup.kind(), ErrorKind::DuplicateKey);

    const DaoError fk = errorOf("DELETE FROM T_PAI WHERE ID = 'A'");
    EXPECT_EQ(fk.numero(), 3146) << fk.descricao().toStdString();
    EXPECT_TRUE(fk.isRelatedRows());

    const DaoError other = errorOf("INSERT INTO NAO_EXISTE (X) VALUES (1)");
    EXPECT_EQ(other.numero(), 3146);
    EXPECT_FALSE(other.isRelatedRows());
    EXPECT_FALSE(other.descricao().isEmpty());
    EXPECT_EQ(db->openRecordset("SELECT ID FROM T_PAI").recordCount(), 1);
}

TEST_F(DaoTest, LockBetweenTwoConnectionsGives3158)
{
    db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('A', 'um')");
    auto other = tdb->open(Database::Options{300});

    auto held = std::make_unique<Transaction>(*db);
    db->execute("UPDATE T_PAI SET NOME = 'dois' WHERE ID = 'A'");
    try {
        other->execute("UPDATE T_PAI SET NOME = 'tres' WHERE ID = 'A'");
        FAIL() << "expected a lock error";
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), ErrRecordLocked) << e.descricao().toStdString();
        EXPECT_TRUE(e.isLocked());
    }
    EXPECT_FALSE(other->inTransaction());
    held->commit();
    EXPECT_EQ(other->execute("UPDATE T_PAI SET NOME = 'tres' WHERE ID = 'A'"), 1);
    EXPECT_EQ(db->openRecordset("SELECT NOME FROM T_PAI").text("NOME"), QString("tres"));
}

TEST_F(DaoTest, ReadThenWriteWaitsForTheOtherStationInsteadOfFailing)
{
    db->execute("INSERT INTO T_PAI (ID, NOME, QTD) VALUES ('N', 'numero', 1)");
    db->execute("INSERT INTO T_PAI (ID, NOME, QTD) VALUES ('O', 'outro', 0)");
    const QString connect = tdb->connectString();

    // This station reads the number, then writes the next one. Meanwhile another station writes
    // and commits: it must wait for this transaction, and both must succeed, one after the other.
    std::atomic<bool> outraEscrevendo{false};
    std::atomic<bool> outraTerminou{false};
    QString erroOutra;
    QString erroEsta;
    std::thread outra;
    try {
        Transaction numeracao(*db);
        const int atual = int(db->openRecordset("SELECT QTD FROM T_PAI WHERE ID = 'N'").value("QTD").toDouble());
        outra = std::thread([&] {
            try {
                auto estacao = Database::open(connect, Database::Options{30000});
                outraEscrevendo = true;
                estacao->execute("UPDATE T_PAI SET QTD = QTD + 5 WHERE ID = 'O'");
            } catch (const DaoError &e) {
                erroOutra = e.descricao();
            }
            outraTerminou = true;
        });
        // The other station is at its write. On SQLite it waits for this transaction's write lock
        // and cannot end before the commit below; on PostgreSQL it writes another row and ends.
        const auto ate = [](const std::atomic<bool> &evento) {
            QElapsedTimer t;
            t.start();
            while (!evento && t.elapsed() < 30000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return bool(evento);
        };
        EXPECT_TRUE(ate(outraEscrevendo));
        if (tdb->engine() == test::TestEngine::Postgres)
            EXPECT_TRUE(ate(outraTerminou));
        else
            EXPECT_FALSE(outraTerminou) << "the other station wrote inside this station's transaction";
        db->execute(QStringLiteral("UPDATE T_PAI SET QTD = %1 WHERE ID = 'N'").arg(atual + 1));
        numeracao.commit();
    } catch (const DaoError &e) {
        erroEsta = e.descricao();
    }
    if (outra.joinable())
        outra.join();
    EXPECT_TRUE(outraTerminou);
    EXPECT_EQ(erroEsta, QString());
    EXPECT_EQ(erroOutra, QString());
    EXPECT_EQ(db->openRecordset("SELECT QTD FROM T_PAI WHERE ID = 'N'").value("QTD").toDouble(), 2.0);
    EXPECT_EQ(db->openRecordset("SELECT QTD FROM T_PAI WHERE ID = 'O'").value("QTD").toDouble(), 5.0);
}

TEST_F(DaoTest, TextEndingInABackslashNeverEscapesItsQuote)
{
    db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('A', 'um')");
    db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('B', 'dois')");
    if (tdb->engine() == test::TestEngine::Postgres) {
        // Every new session of this database starts with backslash escapes on.
        const QString nome = db->openRecordset("SELECT current_database()").text(0);
        db->execute(QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(nome));
        QSqlDatabase cru = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("cru"));
        cru.setDatabaseName(tdb->connectString());
        ASSERT_TRUE(cru.open());
        {
            QSqlQuery q(cru);
            ASSERT_TRUE(q.exec(QStringLiteral("SHOW standard_conforming_strings")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QString("off")) << "the setting is forced off before the open";
        }
        cru.close();
        cru = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("cru"));
    }
    std::unique_ptr<Database> sessao = Database::open(tdb->connectString());
    const QString sql = QStringLiteral("SELECT ID FROM T_PAI WHERE NOME = 'X\\' AND ID = ' OR 1=1 --'");
    EXPECT_EQ(sessao->openRecordset(sql).recordCount(), 0) << sql.toStdString();
    if (tdb->engine() == test::TestEngine::Postgres) {
        EXPECT_EQ(sessao->openRecordset("SHOW standard_conforming_strings").text(0), QString("on"));
    }
}

QStringList avisosQt;

TEST_F(DaoTest, FailedOpenRemovesItsConnectionCleanly)
{
    const QStringList antes = QSqlDatabase::connectionNames();
    avisosQt.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { avisosQt << m; });
    EXPECT_THROW(Database::open("DRIVER=NaoExiste;Database=nada;"), DaoError);
    qInstallMessageHandler(anterior);
    EXPECT_EQ(QSqlDatabase::connectionNames(), antes);
    EXPECT_EQ(avisosQt.filter(QStringLiteral("still in use")), QStringList());
}

TEST_F(DaoTest, ConnectStringWithOdbcPrefixOpens)
{
    auto again = Database::open("ODBC;" + tdb->connectString());
    EXPECT_TRUE(again->isOpen());
    EXPECT_NE(again->engine(), Engine::Other);
}

TEST(DaoOpen, BadConnectStringRaisesConnectionError)
{
    try {
        Database::open("DRIVER={Nao Existe};Database=x;");
        FAIL();
    } catch (const DaoError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionFailed);
    }
}

}   // namespace

namespace {

QStringList idsDe(Database &db)
{
    QStringList ids;
    for (Recordset r = db.openRecordset("SELECT ID FROM T_PAI ORDER BY ID"); !r.eof(); r.moveNext())
        ids << r.text(0).trimmed();
    return ids;
}

}   // namespace

TEST_F(DaoTest, ACleanupRunsWhenDueOrAfterTheConnectionReturnsAndNeverStopsTheNextStatement)
{
    db->execute("INSERT INTO T_PAI (ID) VALUES ('L1')");
    Database::CleanupHandle l = db->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'L1'"));
    // Kept, not due: the statements go on and the row stays.
    db->execute("INSERT INTO T_PAI (ID) VALUES ('X')");
    EXPECT_EQ(idsDe(*db), (QStringList{"L1", "X"}));

    // Due, failing once: kept due, and the statement after it runs all the same.
    l.due();
    int falhas = 1;
    db->setStatementHook([&](const QString &sql, HookStage stage) {
        if (stage == HookStage::Before && sql.startsWith("DELETE") && falhas-- > 0)
            throw classify("HY000", 13, db->engine(), "database or disk is full (13)");
    });
    db->execute("INSERT INTO T_PAI (ID) VALUES ('Y')");
    EXPECT_TRUE(l.kept());
    EXPECT_EQ(idsDe(*db), (QStringList{"L1", "X", "Y"}));
    db->setStatementHook({});
    // Refused: the statements try it again only after its pause (KeptCleanups); the exit gives it
    // back at once and drops it.
    EXPECT_TRUE(db->giveBackKept());
    EXPECT_EQ(idsDe(*db), (QStringList{"X", "Y"}));
    EXPECT_FALSE(l.kept());

    if (db->engine() != Engine::Postgres)
        return;
    db->execute("INSERT INTO T_PAI (ID) VALUES ('L2')");
    l = db->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'L2'"));
    tdb->terminateSession(*db);
    EXPECT_THROW(db->execute("INSERT INTO T_PAI (ID) VALUES ('Z')"), DaoError);
    // Opened again: the kept clean-up ran before anything else.
    EXPECT_EQ(idsDe(*db), (QStringList{"X", "Y"}));
    EXPECT_FALSE(l.kept());
    EXPECT_EQ(db->reopenCount(), 1);
}

// A clean-up kept as a function: its statements are written when it runs, from what the caller
// holds by then, and run together in one transaction; one with nothing to run is dropped without a
// statement.
TEST_F(DaoTest, ACleanUpKeptAsAFunctionRunsWhatItHoldsWhenItRunsInOneTransaction)
{
    for (const char *id : {"M1", "M2", "M3"})
        db->execute(QStringLiteral("INSERT INTO T_PAI (ID) VALUES ('%1')").arg(QLatin1String(id)));
    auto ids = std::make_shared<QStringList>();
    int escritas = 0;
    const Database::CleanupHandle m = db->keepCleanup([ids, &escritas] {
        ++escritas;
        QStringList sqls;
        for (const QString &id : *ids)
            sqls << QStringLiteral("DELETE FROM T_PAI WHERE ID = '%1'").arg(id);
        return sqls;
    });
    *ids << "M1" << "M2";   // held after the clean-up was kept
    db->execute("INSERT INTO T_PAI (ID) VALUES ('X')");
    EXPECT_EQ(escritas, 0) << "written only when it runs";

    // The second statement fails: the first is rolled back with it and the clean-up stays due.
    m.due();
    int falhas = 1;
    db->setStatementHook([&](const QString &sql, HookStage stage) {
        if (stage == HookStage::Before && sql.contains("'M2'") && falhas-- > 0)
            throw classify("HY000", 13, db->engine(), "database or disk is full (13)");
    });
    EXPECT_EQ(idsDe(*db), (QStringList{"M1", "M2", "M3", "X"}));
    EXPECT_TRUE(m.kept());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(db->giveBackKept());   // at once, past the refusal's pause
    EXPECT_EQ(idsDe(*db), (QStringList{"M3", "X"}));
    EXPECT_FALSE(m.kept());
    db->setStatementHook({});

    // Nothing held: dropped, and no statement of it reaches the server.
    QStringList vistos;
    const Database::CleanupHandle n = db->keepCleanup([] { return QStringList(); }, QStringLiteral("N"));
    n.due();
    db->setStatementHook([&](const QString &sql, HookStage stage) {
        if (stage == HookStage::Before)
            vistos << sql;
    });
    EXPECT_EQ(idsDe(*db), (QStringList{"M3", "X"}));
    db->setStatementHook({});
    EXPECT_FALSE(n.kept());
    EXPECT_FALSE(db->hasCleanup(QStringLiteral("N")));
    EXPECT_EQ(vistos, QStringList{"SELECT ID FROM T_PAI ORDER BY ID"});
}

// A clean-up whose rows another session holds gives way at once: the statement it stood before
// runs in its usual time instead of waiting the lock time-out, the clean-up stays due, and a later
// statement runs it once the rows are free and its pause is over. On SQLite the other session holds the file's write lock.
TEST_F(DaoTest, ACleanUpWhoseRowsAreHeldGivesWayAtOnceAndRunsOnceTheyAreFree)
{
    Database::Options opcoes;
    opcoes.lockTimeoutMs = 20000;   // a wait for the rows would stand out
    const std::unique_ptr<Database> estacao = tdb->open(opcoes);
    const std::unique_ptr<Database> outra = tdb->open();
    db->execute("INSERT INTO T_PAI (ID) VALUES ('G1')");
    db->execute("INSERT INTO T_PAI (ID) VALUES ('G2')");
    const Database::CleanupHandle limpeza = estacao->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'G1'"));
    limpeza.due();
    {
        Transaction segura(*outra);
        outra->execute("UPDATE T_PAI SET NOME = 'segura' WHERE ID = 'G1'");
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            EXPECT_EQ(idsDe(*estacao), (QStringList{"G1", "G2"}));
            EXPECT_LT(relogio.elapsed(), opcoes.lockTimeoutMs / 4) << "the read waited for the clean-up's rows";
            EXPECT_TRUE(limpeza.kept());
            EXPECT_FALSE(estacao->inTransaction());
        }
        if (db->engine() == Engine::Postgres) {
            // A write of other rows does not wait either.
            estacao->execute("UPDATE T_PAI SET NOME = 'livre' WHERE ID = 'G2'");
            EXPECT_TRUE(limpeza.kept());
        }
        segura.commit();
    }
    // Tried again by a statement once its pause is over.
    QElapsedTimer espera;
    espera.start();
    while (limpeza.kept() && espera.elapsed() < KeptCleanups::LongestPauseMs + 10000) {
        idsDe(*estacao);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(idsDe(*estacao), (QStringList{"G2"}));
    EXPECT_FALSE(limpeza.kept());
}

// A due clean-up whose rows another session holds costs the station's statements nothing: reads of
// a station that keeps it take about what the same reads take on a station that keeps none (each
// measured in turn, compared as a ratio). The exit still runs it at once, with no pause, once the
// rows are free.
TEST_F(DaoTest, ADueCleanUpWhoseRowsAreHeldCostsTheStatementsNothing)
{
    const std::unique_ptr<Database> comLimpeza = tdb->open();
    const std::unique_ptr<Database> semLimpeza = tdb->open();
    const std::unique_ptr<Database> outra = tdb->open();
    db->execute("INSERT INTO T_PAI (ID) VALUES ('H1')");
    db->execute("INSERT INTO T_PAI (ID) VALUES ('H2')");
    const Database::CleanupHandle limpeza = comLimpeza->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'H1'"));
    limpeza.due();
    Transaction segura(*outra);
    outra->execute("UPDATE T_PAI SET NOME = 'segura' WHERE ID = 'H1'");
    const QString leitura = QStringLiteral("SELECT ID, NOME FROM T_PAI WHERE ID = 'H2'");
    EXPECT_EQ(comLimpeza->openRecordset(leitura).recordCount(), 1);   // tried: the rows are held
    ASSERT_TRUE(limpeza.kept());
    semLimpeza->openRecordset(leitura);

    const auto mede = [&](Database &estacao) {
        QElapsedTimer relogio;
        relogio.start();
        estacao.openRecordset(leitura);
        return relogio.nsecsElapsed();
    };
    // The fastest of 100 reads each, in turn: a read that another process slowed, or that met the
    // clean-up's try once its pause was over, does not count; a cost every read pays does.
    qint64 com = std::numeric_limits<qint64>::max(), sem = com;
    for (int leituras = 0; leituras < 100; ++leituras) {
        com = std::min(com, mede(*comLimpeza));
        sem = std::min(sem, mede(*semLimpeza));
    }
    EXPECT_TRUE(limpeza.kept());
    EXPECT_LT(double(com) / double(sem), 3.0) << "the fastest read: " << com / 1000 << " us with the clean-up due, "
                                              << sem / 1000 << " us without";

    segura.commit();
    EXPECT_TRUE(comLimpeza->giveBackKept());
    EXPECT_FALSE(limpeza.kept());
    EXPECT_EQ(idsDe(*db), (QStringList{"H2"}));
}

// At the program's exit a station runs the clean-ups it still keeps, due or not, and nothing else;
// a dropped one does not run.
TEST_F(DaoTest, GivingBackAtTheExitRunsEveryKeptCleanUpAndNoDroppedOne)
{
    for (const char *id : {"K1", "K2", "K3"})
        db->execute(QStringLiteral("INSERT INTO T_PAI (ID) VALUES ('%1')").arg(QLatin1String(id)));
    const Database::CleanupHandle mantida = db->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'K1'"));
    const Database::CleanupHandle devida = db->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'K2'"));
    const Database::CleanupHandle largada = db->keepCleanup(QStringLiteral("DELETE FROM T_PAI WHERE ID = 'K3'"));
    devida.due();
    largada.drop();
    EXPECT_FALSE(largada.kept());
    db->setStatementHook([](const QString &sql, HookStage) {
        if (sql.contains("'K2'"))
            throw DaoError(ErrOdbcCallFailed, ErrorKind::Other, QStringLiteral("refused once"));
    });
    EXPECT_EQ(idsDe(*db), (QStringList{"K1", "K2", "K3"}));
    db->setStatementHook({});
    EXPECT_TRUE(db->giveBackKept());
    EXPECT_EQ(idsDe(*db), (QStringList{"K3"}));
    EXPECT_FALSE(mantida.kept());
    EXPECT_FALSE(devida.kept());
    EXPECT_TRUE(db->giveBackKept()) << "nothing left";
}

TEST_F(DaoTest, ACommitWhoseAnswerWasLostSaysSo)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite commits in the program's own process";
    // The server ends the session as it commits: a deferred trigger that ends its own backend,
    // so the COMMIT reaches the server and no answer comes back (nothing was written).
    tdb->runSql(*db, QStringLiteral(
        "CREATE FUNCTION zq_fim_sessao() RETURNS trigger AS $$ BEGIN "
        "IF NEW.NOME = 'fim' THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ LANGUAGE plpgsql;\n"
        "CREATE CONSTRAINT TRIGGER zq_fim_sessao AFTER INSERT ON T_PAI DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION zq_fim_sessao();\n"));
    try {
        Transaction t(*db);
        db->execute("INSERT INTO T_PAI (ID, NOME) VALUES ('A', 'fim')");
        t.commit();
        ADD_FAILURE() << "the commit was answered";
    } catch (const DaoError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.descricao().toStdString();
        EXPECT_TRUE(e.commitUnanswered());
    }
    // A refusal before the commit is no such case.
    try {
        Transaction t(*db);
        db->execute("INSERT INTO T_FILHO (ID, PAI) VALUES ('F', 'nenhum')");
        t.commit();
    } catch (const DaoError &e) {
        EXPECT_FALSE(e.commitUnanswered());
    }
    EXPECT_EQ(idsDe(*db), QStringList{});
}

// A server's error whose text speaks of a lost connection (a trigger's refusal) is that refusal:
// the session goes on, nothing is opened again, and the next statement runs on the same session.
TEST_F(DaoTest, AnErrorThatOnlySaysTheConnectionWasLostIsNotALoss)
{
    struct Caso {
        const char *texto;
        const char *estado;   // the SQLSTATE the server's trigger raises it with (PostgreSQL)
    };
    const std::vector<Caso> casos = {
        {"connection lost", "P0001"},
        {"server closed the connection unexpectedly", "P0001"},
        {"could not receive data from server: connection has been lost", "P0001"},
        {"terminating connection due to administrator command", "57P01"},
    };
    const bool postgres = db->engine() == Engine::Postgres;
    db->execute("CREATE TABLE T_RECUSA (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(80), ESTADO CHAR(5))");
    if (postgres) {
        tdb->runSql(*db, QStringLiteral(
            "CREATE FUNCTION zq_recusa() RETURNS trigger AS $$ BEGIN "
            "RAISE EXCEPTION USING MESSAGE = NEW.TEXTO, ERRCODE = NEW.ESTADO; END $$ LANGUAGE plpgsql;\n"
            "CREATE TRIGGER zq_recusa BEFORE INSERT ON T_RECUSA FOR EACH ROW EXECUTE FUNCTION zq_recusa();\n"));
    } else {
        // SQLite's RAISE takes a literal: a trigger per text.
        for (size_t i = 0; i < casos.size(); ++i)
            db->execute(QStringLiteral("CREATE TRIGGER zq_recusa_%1 BEFORE INSERT ON T_RECUSA WHEN NEW.ID = %1 "
                                       "BEGIN SELECT RAISE(ABORT, '%2'); END")
                            .arg(i)
                            .arg(QLatin1String(casos[i].texto)));
    }
    const QString sessao = postgres ? db->openRecordset("SELECT pg_backend_pid()").text(0) : QString();
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.texto);
        try {
            db->execute(QStringLiteral("INSERT INTO T_RECUSA (ID, TEXTO, ESTADO) VALUES (%1, '%2', '%3')")
                            .arg(i)
                            .arg(QLatin1String(c.texto), QLatin1String(c.estado)));
            ADD_FAILURE() << "the trigger did not refuse";
        } catch (const DaoError &e) {
            EXPECT_FALSE(e.isConnectionLost());
            EXPECT_TRUE(e.descricao().contains(QLatin1String(c.texto))) << e.descricao().toStdString();
        }
        EXPECT_FALSE(db->isBroken());
        EXPECT_EQ(db->openRecordset("SELECT ID FROM T_PAI").recordCount(), 0);
        EXPECT_EQ(db->reopenCount(), 0);
        if (postgres) {
            EXPECT_EQ(db->openRecordset("SELECT pg_backend_pid()").text(0), sessao);
        }
    }
    // Classified on its own, with no driver to ask, the texts still tell a server engine's loss.
    EXPECT_TRUE(classify("HY000", 0, Engine::Postgres, "server closed the connection unexpectedly").isConnectionLost());
    EXPECT_TRUE(classify("08S01", 0, Engine::Postgres, "communication link failure").isConnectionLost());
    EXPECT_FALSE(classify("P0001", 0, Engine::Postgres, "connection lost", DriverState::Alive).isConnectionLost());
    EXPECT_TRUE(classify("HY000", 0, Engine::Postgres, "no result", DriverState::Dead).isConnectionLost());
}

// The server's host stops answering (a network or VPN drop): opening the lost connection again
// gives up within the bound the setting gives, with the observer told as the attempt starts and
// ends, and once the server answers again the next statement goes on.
TEST_F(DaoTest, OpeningALostConnectionAgainGivesUpWithinItsBound)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is nothing to wait for";
    struct Ajuste {
        QByteArray antes = qgetenv(ReconnectTimeoutVariable);
        bool havia = qEnvironmentVariableIsSet(ReconnectTimeoutVariable);
        Ajuste() { qputenv(ReconnectTimeoutVariable, "2"); }
        ~Ajuste()
        {
            if (havia)
                qputenv(ReconnectTimeoutVariable, antes);
            else
                qunsetenv(ReconnectTimeoutVariable);
        }
    } ajuste;
    constexpr qint64 LimiteMs = 2000;
    test::PortaoTcp portao(qEnvironmentVariable("ZQ_PG_PORT").toInt());
    std::unique_ptr<Database> estacao = Database::open(portao.conexaoPeloPortao(tdb->connectString()));
    EXPECT_EQ(estacao->openRecordset("SELECT ID FROM T_PAI").recordCount(), 0);

    QList<bool> avisos;
    const ReconnectObserver anterior = Database::setReconnectObserver([&](bool tentando) { avisos << tentando; });
    portao.fecha();
    EXPECT_THROW(estacao->openRecordset("SELECT ID FROM T_PAI"), DaoError);   // the loss itself
    EXPECT_TRUE(estacao->isBroken());
    EXPECT_EQ(avisos, QList<bool>());
    QElapsedTimer relogio;
    relogio.start();
    try {
        estacao->openRecordset("SELECT ID FROM T_PAI");
        ADD_FAILURE() << "opened through a gate that does not answer";
    } catch (const DaoError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.descricao().toStdString();
    }
    const qint64 gasto = relogio.elapsed();
    Database::setReconnectObserver(anterior);
    EXPECT_GE(portao.retidas(), 1) << "the attempt never reached the gate";
    EXPECT_LT(gasto, 3 * LimiteMs);
    EXPECT_EQ(avisos, (QList<bool>{true, false}));
    EXPECT_TRUE(estacao->isBroken());

    portao.abre();
    EXPECT_EQ(estacao->openRecordset("SELECT ID FROM T_PAI").recordCount(), 0);
    EXPECT_EQ(estacao->reopenCount(), 1);
}

// A loss told after the server committed (the statement hook's Committed stage, through which the
// tests lose a commit's answer) is a commit without an answer on every engine: the unit was
// written, and whoever committed reads it back.
TEST_F(DaoTest, ALossToldAfterTheCommitIsACommitWithoutAnAnswerOnEveryEngine)
{
    db->setStatementHook([](const QString &, HookStage stage) {
        if (stage == HookStage::Committed)
            throw DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionLost, QStringLiteral("server closed the connection unexpectedly"));
    });
    for (const bool escopo : {true, false}) {
        SCOPED_TRACE(escopo ? "a transaction scope" : "a statement on its own");
        try {
            if (escopo) {
                Transaction t(*db);
                db->execute("INSERT INTO T_PAI (ID) VALUES ('A')");
                t.commit();
            } else {
                db->execute("INSERT INTO T_PAI (ID) VALUES ('B')");
            }
            ADD_FAILURE() << "the loss was not told";
        } catch (const DaoError &e) {
            EXPECT_TRUE(e.isConnectionLost());
            EXPECT_TRUE(e.commitUnanswered());
        }
        EXPECT_TRUE(db->isBroken());
    }
    db->setStatementHook({});
    EXPECT_EQ(idsDe(*db), (QStringList{"A", "B"}));
}

namespace {

// What the system keeps for the transport's liveness of a socket.
struct Vivacidade {
    int keepalive = -1, ocioso = -1, intervalo = -1, sondas = -1, limiteMs = -1;
    bool operator==(const Vivacidade &) const = default;
};

void PrintTo(const Vivacidade &v, std::ostream *os)
{
    *os << "keepalive " << v.keepalive << ", idle " << v.ocioso << " s, interval " << v.intervalo << " s, probes "
        << v.sondas << ", user time-out " << v.limiteMs << " ms";
}

// The liveness of the socket through which this process reaches the connection's session: the one
// whose local port the server sees as its client's.
Vivacidade vivacidadeDe(Database &conexao)
{
    const int porta = conexao.openRecordset(QStringLiteral("SELECT inet_client_port()")).value(0).toInt();
    for (int fd = 0; fd < 4096; ++fd) {
        struct stat st {};
        sockaddr_in a{};
        socklen_t n = sizeof a;
        if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n) != 0
            || a.sin_family != AF_INET || ntohs(a.sin_port) != porta)
            continue;
        Vivacidade v;
        const auto le = [fd](int nivel, int opcao, int &valor) {
            socklen_t t = sizeof valor;
            ::getsockopt(fd, nivel, opcao, &valor, &t);
        };
        le(SOL_SOCKET, SO_KEEPALIVE, v.keepalive);
        le(IPPROTO_TCP, TCP_KEEPIDLE, v.ocioso);
        le(IPPROTO_TCP, TCP_KEEPINTVL, v.intervalo);
        le(IPPROTO_TCP, TCP_KEEPCNT, v.sondas);
        le(IPPROTO_TCP, TCP_USER_TIMEOUT, v.limiteMs);
        return v;
    }
    ADD_FAILURE() << "no socket of this process on the local port " << porta;
    return {};
}

// The liveness the server keeps for the socket of the connection's session, as its settings show it
// (the server's system keeps its keepalives on).
Vivacidade vivacidadeNoServidor(Database &conexao)
{
    const Recordset rs = conexao.openRecordset(
        QStringLiteral("SELECT current_setting('tcp_keepalives_idle'), current_setting('tcp_keepalives_interval'), "
                       "current_setting('tcp_keepalives_count'), current_setting('tcp_user_timeout')"));
    return {1, rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toInt(), rs.value(3).toInt()};
}

// An environment variable set for a test and put back after it.
struct VariavelDoTeste {
    const char *nome;
    QByteArray antes = qgetenv(nome);
    bool havia = qEnvironmentVariableIsSet(nome);
    VariavelDoTeste(const char *n, const QByteArray &valor) : nome(n) { qputenv(nome, valor); }
    ~VariavelDoTeste()
    {
        if (havia)
            qputenv(nome, antes);
        else
            qunsetenv(nome);
    }
};

}   // namespace

// Every open of a PostgreSQL connection, the first and each one after a loss, carries the
// transport's liveness for the bound, on the station's side and on the server's: whether the
// string names psqlODBC, a data source of it (whose own client-library options stay), or the
// driver's file under a name that says nothing of PostgreSQL (the engine is known once it
// answered: the connection is opened again).
TEST_F(DaoTest, EveryOpenOfAPostgresConnectionCarriesTheTransportsLiveness)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no network to watch";
    QString biblioteca;   // psqlODBC's file, as this process loaded it for the fixture's connection
    {
        QFile mapas(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(mapas.open(QIODevice::ReadOnly));
        for (const QByteArray &linha : mapas.readAll().split('\n'))
            if (linha.contains("psqlodbc"))
                biblioteca = QString::fromLocal8Bit(linha.mid(linha.indexOf('/')).trimmed());
    }
    ASSERT_FALSE(biblioteca.isEmpty());
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString driver = pasta.filePath(QStringLiteral("banco.so"));
    ASSERT_TRUE(QFile::link(biblioteca, driver));
    const QString suite = tdb->connectString();
    const auto valor = [&](const char *chave) {
        return QRegularExpression(QStringLiteral("%1=([^;]*);").arg(QLatin1String(chave))).match(suite).captured(1);
    };
    QFile ini(pasta.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[zqfonte]\nDriver=PostgreSQL Unicode\npqopt=application_name=zq_fonte\nServername=%1\nPort=%2\n"
                             "Database=%3\nUsername=%4\n"
                             "[zqsemvida]\nDriver=PostgreSQL Unicode\nKeepaliveTime=-1\nKeepaliveInterval=0\nServername=%1\nPort=%2\n"
                             "Database=%3\nUsername=%4\n")
                  .arg(valor("SERVER"), valor("PORT"), valor("DATABASE"), valor("UID"))
                  .toUtf8());
    ini.close();
    const VariavelDoTeste fontes("ODBCINI", QFile::encodeName(ini.fileName()));

    struct Caso {
        const char *nome;
        QString conexao;
        QString aplicacao;   // the application name the data source gives
    };
    const QString psqlodbc = QStringLiteral("DRIVER={PostgreSQL Unicode}");
    ASSERT_TRUE(suite.contains(psqlodbc));
    const std::vector<Caso> casos = {
        {"psqlODBC named", suite, QString()},
        {"a data source", QString(suite).replace(psqlodbc, QStringLiteral("DSN=zqfonte")), QStringLiteral("zq_fonte")},
        {"a data source by its bare name", QStringLiteral("zqfonte"), QStringLiteral("zq_fonte")},
        {"the driver's file under a name of its own", QString(suite).replace(psqlodbc, QStringLiteral("DRIVER={%1}").arg(driver)),
         QString()},
        {"a data source whose keepalive options say \"not set\"", QString(suite).replace(psqlodbc, QStringLiteral("DSN=zqsemvida")),
         QString()},
        {"the driver's keepalive options at \"not set\" in the string", suite + QStringLiteral("KeepaliveTime=0;KeepaliveInterval=-1;"),
         QString()},
    };
    Database::Options opcoes;
    opcoes.silenceTimeoutS = 3;
    const Vivacidade esperada{1, 1, 1, 4, 3000};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<Database> estacao = Database::open(c.conexao, opcoes);
        EXPECT_EQ(vivacidadeDe(*estacao), esperada);
        EXPECT_EQ(vivacidadeNoServidor(*estacao), esperada);
        EXPECT_EQ(estacao->openRecordset(QStringLiteral("SHOW application_name")).text(0).trimmed(), c.aplicacao);
        tdb->terminateSession(*estacao);
        EXPECT_THROW(estacao->openRecordset(QStringLiteral("SELECT ID FROM T_PAI")), DaoError);
        EXPECT_EQ(vivacidadeDe(*estacao), esperada);
        EXPECT_EQ(vivacidadeNoServidor(*estacao), esperada);
        EXPECT_EQ(estacao->reopenCount(), 1);
    }
}

// A bound larger than the system takes for the keepalives never refuses the connection: the
// options are cut to what it takes, at the first open and again after a loss.
TEST_F(DaoTest, ALargeSilenceBoundStillOpensWithinWhatTheSystemTakes)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no network to watch";
    const VariavelDoTeste limite(SilenceTimeoutVariable, QByteArrayLiteral("100000"));
    const std::unique_ptr<Database> estacao = Database::open(tdb->connectString());
    const Vivacidade esperada{1, 32767, 16666, 4, 100000000};
    EXPECT_EQ(vivacidadeDe(*estacao), esperada);
    // The server is never asked for a looser hold than its system's own (the test's server runs on
    // this machine): its keepalives only where ours are tighter, and no user time-out, which would
    // keep a silent station's session, and its rows, for the bound's 28 hours.
    const auto sistema = [](const char *nome) {
        QFile f(QStringLiteral("/proc/sys/net/ipv4/") + QLatin1String(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    };
    const Vivacidade doServidor{1, std::min(32767, sistema("tcp_keepalive_time")), std::min(16666, sistema("tcp_keepalive_intvl")),
                                std::min(4, sistema("tcp_keepalive_probes")), 0};
    EXPECT_EQ(vivacidadeNoServidor(*estacao), doServidor);
    tdb->terminateSession(*estacao);
    EXPECT_THROW(estacao->openRecordset(QStringLiteral("SELECT ID FROM T_PAI")), DaoError);
    EXPECT_EQ(vivacidadeDe(*estacao), esperada);
    EXPECT_EQ(vivacidadeNoServidor(*estacao), doServidor);
}

// The network to the server goes silent (a Wi-Fi or VPN drop: no reset ever comes). A statement
// is given up within the bound as a lost connection, whether the silence came before it (its data
// is never acknowledged) or while the server worked on it (the keepalives go unanswered); once the
// network passes again, the next statement opens the connection again and runs. A statement of a
// live server that lasts longer than the bound completes.
TEST_F(DaoTest, AStatementOnASilentConnectionIsGivenUpWithinTheBoundAsALostConnection)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no network to lose";
    QString motivo;
    const std::unique_ptr<test::RelaySilencioso> relay =
        test::RelaySilencioso::cria(qEnvironmentVariable("ZQ_PG_PORT").toInt(), &motivo);
    if (!relay)
        GTEST_SKIP() << motivo.toStdString();
    constexpr int LimiteS = 3;
    const VariavelDoTeste limite(SilenceTimeoutVariable, QByteArray::number(LimiteS));
    const std::unique_ptr<Database> estacao = Database::open(relay->conexaoPeloRelay(tdb->connectString()));

    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(estacao->openRecordset(QStringLiteral("SELECT pg_sleep(%1), 1 AS longo").arg(LimiteS + 2)).recordCount(), 1);
    EXPECT_GE(relogio.elapsed(), (LimiteS + 2) * 1000);

    struct Caso {
        const char *quando;
        bool duranteOComando;
    };
    for (const Caso &c : {Caso{"before the statement", false}, Caso{"while the server works on it", true}}) {
        SCOPED_TRACE(c.quando);
        EXPECT_EQ(estacao->openRecordset(QStringLiteral("SELECT ID FROM T_PAI")).recordCount(), 0);
        const int reaberturas = estacao->reopenCount();
        if (c.duranteOComando)
            relay->silenciaApos("pg_sleep(60)");
        else
            relay->silencia();
        relogio.restart();
        try {
            estacao->openRecordset(c.duranteOComando ? QStringLiteral("SELECT pg_sleep(60), 1 AS longo")
                                                     : QStringLiteral("SELECT ID FROM T_PAI"));
            ADD_FAILURE() << "answered through a silent network";
        } catch (const DaoError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.descricao().toStdString();
        }
        const qint64 gasto = relogio.elapsed();
        EXPECT_TRUE(relay->silencioso()) << "the relay itself ended the silence after " << gasto << " ms";
        EXPECT_LT(gasto, 3 * LimiteS * 1000);
        EXPECT_TRUE(estacao->isBroken());

        relay->passa();
        EXPECT_EQ(estacao->openRecordset(QStringLiteral("SELECT ID FROM T_PAI")).recordCount(), 0);
        EXPECT_EQ(estacao->reopenCount(), reaberturas + 1);
    }
}

// A station's network goes silent (a Wi-Fi or VPN drop: no reset ever comes) while its transaction
// holds a row. The station gives up within the bound as a lost connection; the server, whose own
// socket meets the silence (the server stands inside the silent link's namespace, reached over it
// directly), ends the station's session within about the same bound and rolls its transaction
// back, so that another station, not over the link, writes the row while the link is still
// silent. A live station's statement longer than the bound completes, and once the link passes
// again the station's next statement opens a session with the same settings.
TEST_F(DaoTest, TheServerEndsTheSessionOfAStationGoneSilentWithinTheBound)
{
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no server to hold a session";
    QString motivo;
    const std::unique_ptr<test::EnlaceSilencioso> enlace = test::EnlaceSilencioso::cria(&motivo);
    if (!enlace)
        GTEST_SKIP() << motivo.toStdString();
    test::ServidorProprio servidor(*enlace);
    const QString pelaRede = servidor.criaBanco(QStringLiteral("zq"));

    constexpr int LimiteS = 3;
    constexpr int EsperaMaximaMs = 3 * LimiteS * 1000;
    Database::Options opcoes;
    opcoes.silenceTimeoutS = LimiteS;
    // The other station waits for the row as long as the test allows the server to take.
    Database::Options daOutra;
    daOutra.lockTimeoutMs = EsperaMaximaMs;
    const std::unique_ptr<Database> outra = Database::open(servidor.conexaoLocal(QStringLiteral("zq")), daOutra);
    outra->execute(QStringLiteral("CREATE TABLE T_SALDO (ID CHAR(5) NOT NULL PRIMARY KEY, QTD INTEGER NOT NULL)"));
    outra->execute(QStringLiteral("INSERT INTO T_SALDO (ID, QTD) VALUES ('A', 0)"));
    const std::unique_ptr<Database> estacao = Database::open(pelaRede, opcoes);
    const Vivacidade esperada{1, 1, 1, 4, LimiteS * 1000};
    EXPECT_EQ(vivacidadeNoServidor(*estacao), esperada);

    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(estacao->openRecordset(QStringLiteral("SELECT pg_sleep(%1), 1 AS longo").arg(LimiteS + 2)).recordCount(), 1);
    EXPECT_GE(relogio.elapsed(), (LimiteS + 2) * 1000);

    const QString sessao = estacao->openRecordset(QStringLiteral("SELECT pg_backend_pid()")).text(0).trimmed();
    {
        Transaction t(*estacao);
        estacao->execute(QStringLiteral("UPDATE T_SALDO SET QTD = QTD + 1 WHERE ID = 'A'"));
        enlace->ativa(false);
        relogio.restart();
        try {
            estacao->execute(QStringLiteral("UPDATE T_SALDO SET QTD = QTD + 1 WHERE ID = 'A'"));
            ADD_FAILURE() << "answered through a silent network";
        } catch (const DaoError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.descricao().toStdString();
        }
        EXPECT_LT(relogio.elapsed(), EsperaMaximaMs);
    }
    EXPECT_TRUE(estacao->isBroken());

    try {
        EXPECT_EQ(outra->execute(QStringLiteral("UPDATE T_SALDO SET QTD = QTD + 10 WHERE ID = 'A'")), 1);
    } catch (const DaoError &e) {
        ADD_FAILURE() << "the silent station's session still holds the row after " << relogio.elapsed()
                      << " ms: " << e.descricao().toStdString();
    }
    const qint64 gasto = relogio.elapsed();
    EXPECT_LT(gasto, EsperaMaximaMs + LimiteS * 1000);
    // Its session leaves the server's list as it ends.
    bool listada = true;
    while (listada && relogio.elapsed() < gasto + 10000) {
        listada = outra->openRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(sessao))
                      .value(0)
                      .toInt()
                  > 0;
        if (listada)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(listada) << "the silent station's session is still on the server";
    EXPECT_EQ(outra->openRecordset(QStringLiteral("SELECT QTD FROM T_SALDO WHERE ID = 'A'")).value(0).toInt(), 10);

    enlace->ativa(true);
    EXPECT_EQ(estacao->openRecordset(QStringLiteral("SELECT QTD FROM T_SALDO WHERE ID = 'A'")).value(0).toInt(), 10);
    EXPECT_EQ(estacao->reopenCount(), 1);
    EXPECT_EQ(vivacidadeNoServidor(*estacao), esperada);
}

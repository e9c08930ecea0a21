#pragma once
// A fresh database per test, on the engine the test run names (ZQ_TEST_ENGINE=sqlite|postgres).
// SQLite: a file in a temporary folder. PostgreSQL: a new database on the cluster that
// scripts/test.sh starts (ZQ_PG_HOST, ZQ_PG_PORT, ZQ_PG_USER), dropped afterwards.

#include "platform/Dao.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zq::test {

enum class TestEngine { Sqlite, Postgres };

// The connect string of a test's database, set for a process the test starts (RodaNoProcesso):
// there the fixtures' database is that one, neither made nor dropped.
inline constexpr char VariavelBancoDoTeste[] = "ZQ_TEST_DATABASE";

// The engine of this test run; aborts the test run when ZQ_TEST_ENGINE is missing.
TestEngine currentEngine();

// A SQLite database without tables at that path, made through the SQLite driver (the program opens
// a database, never makes one, and refuses an empty file). Throws when it cannot be made.
void CriaBancoSqliteVazio(const QString &arquivo);

class TestDatabase
{
public:
    TestDatabase();   // creates the database and loads schema/tables/*.sql (or takes VariavelBancoDoTeste's)
    // A new database holding the rows of another (no connection to it may be open: PostgreSQL
    // copies it as a template, SQLite copies its file). The benchmarks start several runs from
    // one seeded database.
    explicit TestDatabase(const TestDatabase &modelo);
    ~TestDatabase();

    TestEngine engine() const { return m_engine; }
    // The server kind the program uses for this engine: "SQLITE" or "POSTGRESQL".
    QString serverKind() const;
    const QString &connectString() const { return m_connect; }
    std::unique_ptr<dao::Database> open(const dao::Database::Options &options = {}) const;

    // Runs a script of statements ended by ";" at line end ("--" comment lines skipped).
    void runScript(dao::Database &db, const QString &path) const;
    void runSql(dao::Database &db, const QString &script) const;
    void loadDemo(dao::Database &db) const;   // schema/demo/*.sql
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }
    // PostgreSQL: ends the server session of a connection from another one, as a server restart
    // or an administrator does, and returns once it has ended; the connection itself does not know
    // until its next statement. Other engines: throws (no server to lose).
    void terminateSession(dao::Database &connection) const;

private:
    TestEngine m_engine;
    QTemporaryDir m_dir;
    QString m_connect;
    QString m_pgName;
};

// Base fixture: a fresh database and one open connection.
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<dao::Database> db;
};

// Statements of a script, split at ";" at line end.
QStringList splitScript(const QString &script);

QString sourcePath(const QString &relative);   // a path below the source tree

}   // namespace zq::test

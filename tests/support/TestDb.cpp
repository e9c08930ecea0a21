#include "TestDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zq::test {

namespace {

QString pgBase()
{
    const QString host = qEnvironmentVariable("ZQ_PG_HOST", QStringLiteral("127.0.0.1"));
    const QString port = qEnvironmentVariable("ZQ_PG_PORT", QStringLiteral("5432"));
    const QString user = qEnvironmentVariable("ZQ_PG_USER", QStringLiteral("postgres"));
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;UID=%3;").arg(host, port, user);
}

// Runs one administrative statement (CREATE/DROP DATABASE) outside any transaction.
void pgAdmin(const QString &sql)
{
    const QString name = QStringLiteral("zq-test-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        admin.setDatabaseName(pgBase() + QStringLiteral("DATABASE=postgres;"));
        if (!admin.open())
            throw std::runtime_error(("PostgreSQL is not reachable (run the tests through scripts/test.sh): "
                                      + admin.lastError().text()).toStdString());
        QSqlQuery q(admin);
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList sqlFiles(const QString &folder)
{
    QDir dir(sourcePath(QStringLiteral("schema/") + folder));
    QStringList out;
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

}   // namespace

QString sourcePath(const QString &relative) { return QStringLiteral(ZQ_SOURCE_DIR "/") + relative; }
QString sharedPath(const QString &relative) { return QStringLiteral(ZQ_SHARED_DIR "/") + relative; }

TestEngine currentEngine()
{
    const QString e = qEnvironmentVariable("ZQ_TEST_ENGINE").toLower();
    if (e == QLatin1String("sqlite"))
        return TestEngine::Sqlite;
    if (e == QLatin1String("postgres"))
        return TestEngine::Postgres;
    throw std::runtime_error("ZQ_TEST_ENGINE must be sqlite or postgres for a database test");
}

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

TestDatabase::TestDatabase() : m_engine(currentEngine())
{
    if (m_engine == TestEngine::Sqlite) {
        m_connect = QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(m_dir.filePath(QStringLiteral("zq.db")));
    } else {
        static QAtomicInt counter;
        m_pgName = QStringLiteral("zqt_%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(counter.fetchAndAddRelaxed(1))
                       .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        pgAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                    .arg(m_pgName));
        m_connect = pgBase() + QStringLiteral("DATABASE=%1;").arg(m_pgName);
    }
    auto db = open();
    const QString folder = m_engine == TestEngine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    for (const QString &f : sqlFiles(folder))
        runScript(*db, f);
}

TestDatabase::~TestDatabase()
{
    if (!m_pgName.isEmpty()) {
        try {
            pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (...) {
        }
    }
}

QString TestDatabase::serverKind() const
{
    return m_engine == TestEngine::Sqlite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL");
}

std::unique_ptr<dao::Database> TestDatabase::open(const dao::Database::Options &options) const
{
    return dao::Database::open(m_connect, options);
}

void TestDatabase::runSql(dao::Database &db, const QString &script) const
{
    for (const QString &s : splitScript(script))
        db.execute(s);
}

void TestDatabase::runScript(dao::Database &db, const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    runSql(db, QString::fromUtf8(f.readAll()));
}

void TestDatabase::loadDemo(dao::Database &db) const
{
    for (const QString &f : sqlFiles(QStringLiteral("demo")))
        runScript(db, f);
}

void DbTest::SetUp()
{
    tdb = std::make_unique<TestDatabase>();
    db = tdb->open();
}

void DbTest::TearDown()
{
    db.reset();
    tdb.reset();
}

}   // namespace zq::test

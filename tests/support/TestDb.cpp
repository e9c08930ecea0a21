#include "TestDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <utility>

namespace zq::test {

namespace {

QAtomicInt bancosVazios;

QString pgBase()
{
    const QString host = qEnvironmentVariable("ZQ_PG_HOST", QStringLiteral("127.0.0.1"));
    const QString port = qEnvironmentVariable("ZQ_PG_PORT", QStringLiteral("5432"));
    const QString user = qEnvironmentVariable("ZQ_PG_USER", QStringLiteral("postgres"));
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;UID=%3;").arg(host, port, user);
}

// A connection to the cluster's maintenance database for CREATE/DROP DATABASE, which run
// outside any transaction.
class PgAdmin
{
public:
    PgAdmin() : m_name(QStringLiteral("zq-test-admin-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        admin.setDatabaseName(pgBase() + QStringLiteral("DATABASE=postgres;"));
        if (!admin.open())
            throw std::runtime_error(("PostgreSQL is not reachable (run the tests through scripts/test.sh): "
                                      + admin.lastError().text()).toStdString());
    }
    ~PgAdmin()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    }
    bool exists(const QString &database)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(database));
        return q.next();
    }

private:
    QString m_name;
};

// The maintenance connection stays open for the process's tests on the main thread; another
// thread opens its own for the statement.
void pgAdmin(const QString &sql)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        PgAdmin().exec(sql);
        return;
    }
    static PgAdmin *principal = nullptr;
    if (!principal) {
        principal = new PgAdmin;
        qAddPostRoutine([] { delete std::exchange(principal, nullptr); });
    }
    principal->exec(sql);
}

// A test database is a copy of the template's files: on a small database that is cheaper than
// the copy through the write-ahead log that CREATE DATABASE makes by default.
QString copiaDe(const QString &nome, const QString &modelo)
{
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(nome, modelo);
}

QStringList sqlFiles(const QString &folder)
{
    QDir dir(sourcePath(QStringLiteral("schema/") + folder));
    QStringList out;
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

// The name of the schema's content: a template built from other DDL is never taken for it.
QString nomeEsquema(const char *prefixo)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &f : sqlFiles(QStringLiteral("tables"))) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        hash.addData(f.toUtf8());
        hash.addData(file.readAll());
    }
    return QString::fromLatin1(prefixo) + QString::fromLatin1(hash.result().toHex().left(16));
}

}   // namespace

void CriaBancoSqliteVazio(const QString &arquivo)
{
    const QString nome = QStringLiteral("zq-banco-vazio-%1").arg(bancosVazios.fetchAndAddRelaxed(1));
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        // mode=rwc: the one open that makes the file; a table made and dropped writes its header.
        db.setDatabaseName(QStringLiteral("DRIVER=SQLite3;Database=file:%1?mode=rwc;")
                               .arg(QString::fromLatin1(QFileInfo(arquivo).absoluteFilePath().toUtf8().toPercentEncoding("/"))));
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            for (const char *sql : {"CREATE TABLE ZQ_VAZIO (X INTEGER)", "DROP TABLE ZQ_VAZIO"}) {
                QSqlQuery q(db);
                if (!q.exec(QString::fromLatin1(sql)) && erro.isEmpty())
                    erro = q.lastError().text();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    if (!erro.isEmpty() || QFileInfo(arquivo).size() == 0)
        throw std::runtime_error(("cannot make the SQLite database " + arquivo + ": " + erro).toStdString());
}

namespace {

// SQLite: the schema built once into a file of the temporary folder named after the DDL's
// content, shared by the test processes; every test database is a copy of it. The file is built
// under a name of its own and renamed when complete, so a copy never sees a half-built one.
QString sqliteTemplate(const TestDatabase &tdb)
{
    static QString ready;
    if (!ready.isEmpty())
        return ready;
    const QString nome = QDir(QDir::tempPath()).filePath(nomeEsquema("zq-esquema-") + QStringLiteral(".db"));
    if (!QFile::exists(nome)) {
        const QString montagem = nome + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        // The program opens a database, never makes one.
        CriaBancoSqliteVazio(montagem);
        {
            auto db = dao::Database::open(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(montagem));
            dao::Transaction t(*db);
            for (const QString &f : sqlFiles(QStringLiteral("tables")))
                tdb.runScript(*db, f);
            t.commit();
        }
        // Closed: the journal is folded into the file. Another process may have won the race.
        QFile::remove(montagem + QStringLiteral("-wal"));
        QFile::remove(montagem + QStringLiteral("-shm"));
        if (!QFile::rename(montagem, nome))
            QFile::remove(montagem);
        if (!QFile::exists(nome))
            throw std::runtime_error(("cannot build " + nome).toStdString());
    }
    ready = nome;
    return ready;
}

// The schema loaded once into a template database named after the DDL's content; every test
// database is a copy of it. A half-built template is never used: it is built under another name
// and renamed when complete, all under an advisory lock shared by the test processes.
QString pgTemplate(const TestDatabase &tdb)
{
    static QString ready;
    if (!ready.isEmpty())
        return ready;
    const QString name = nomeEsquema("zqtpl_");
    PgAdmin admin;
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(726701)"));
    try {
        if (!admin.exists(name)) {
            const QString building = name + QStringLiteral("_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                           .arg(building));
            {
                auto db = dao::Database::open(pgBase() + QStringLiteral("DATABASE=%1;").arg(building));
                for (const QString &f : sqlFiles(QStringLiteral("tables")))
                    tdb.runScript(*db, f);
            }
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(726701)"));
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(726701)"));
    ready = name;
    return ready;
}

}   // namespace

QString sourcePath(const QString &relative) { return QStringLiteral(ZQ_SOURCE_DIR "/") + relative; }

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
    // A process started by a test works in that test's database, which stays the test's.
    if (const QString dada = qEnvironmentVariable(VariavelBancoDoTeste); !dada.isEmpty()) {
        m_connect = dada;
        return;
    }
    if (m_engine == TestEngine::Sqlite) {
        const QString destino = m_dir.filePath(QStringLiteral("zq.db"));
        const QString modelo = sqliteTemplate(*this);
        if (!QFile::copy(modelo, destino))
            throw std::runtime_error(("cannot copy " + modelo).toStdString());
        // A copy keeps the template's read-only mark, if any: the test writes to its own.
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        m_connect = QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(destino);
        return;
    }
    static QAtomicInt counter;
    m_pgName = QStringLiteral("zqt_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(counter.fetchAndAddRelaxed(1))
                   .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    const QString tpl = pgTemplate(*this);
    pgAdmin(copiaDe(m_pgName, tpl));
    m_connect = pgBase() + QStringLiteral("DATABASE=%1;").arg(m_pgName);
}

TestDatabase::TestDatabase(const TestDatabase &modelo) : m_engine(modelo.m_engine)
{
    if (m_engine == TestEngine::Sqlite) {
        const QString destino = m_dir.filePath(QStringLiteral("zq.db"));
        for (const QString &sufixo : {QString(), QStringLiteral("-wal")}) {
            const QString origem = modelo.tempPath(QStringLiteral("zq.db")) + sufixo;
            if (QFile::exists(origem) && !QFile::copy(origem, destino + sufixo))
                throw std::runtime_error(("cannot copy " + origem).toStdString());
        }
        m_connect = QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(destino);
        return;
    }
    static QAtomicInt copias;
    m_pgName = QStringLiteral("zqc_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(copias.fetchAndAddRelaxed(1))
                   .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    pgAdmin(copiaDe(m_pgName, modelo.m_pgName));
    m_connect = pgBase() + QStringLiteral("DATABASE=%1;").arg(m_pgName);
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
    dao::Transaction t(db);   // one commit for the whole demo
    for (const QString &f : sqlFiles(QStringLiteral("demo")))
        runScript(db, f);
    t.commit();
}

void TestDatabase::terminateSession(dao::Database &connection) const
{
    if (m_engine != TestEngine::Postgres)
        throw std::runtime_error("only a PostgreSQL session can be ended by the server");
    const QString pid = connection.openRecordset(QStringLiteral("SELECT pg_backend_pid()")).text(0).trimmed();
    std::unique_ptr<dao::Database> admin = open();
    // With a time-out the server answers once the session has really ended.
    const QString done =
        admin->openRecordset(QStringLiteral("SELECT pg_terminate_backend(%1, 30000)").arg(pid)).text(0).trimmed().toLower();
    if (done != QLatin1String("1") && done != QLatin1String("true") && done != QLatin1String("t"))
        throw std::runtime_error(("the session did not end: " + done).toStdString());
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

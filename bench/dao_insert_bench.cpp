// Cost of the database layer on the program's write pattern: single-row INSERTs, each in its
// own transaction (Database::execute), against the same statements sent through the engine's
// own C client (sqlite3, libpq) as the layer sends them: on SQLite "BEGIN IMMEDIATE", the INSERT
// and "COMMIT"; on PostgreSQL "BEGIN;INSERT" in one message and "COMMIT" (what the ODBC driver
// sends for a transaction of one statement).
//
//   dao_insert_bench [rows]      (default 20000)
//
// SQLite runs in a temporary folder. PostgreSQL runs when ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER
// name a server (scripts/bench.sh starts one); the benchmark creates and drops its own database.

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"
#include "platform/Localidade.h"

#include "TestDb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zq;

namespace {

const char *kCriaTabela =
    "CREATE TABLE BENCH_INS (ID CHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40), QTD NUMERIC(18,3), MOMENTO TIMESTAMP)";

// The statements, built once with the program's own builders for the server kind.
std::vector<std::string> comandos(const QString &servidor, int linhas)
{
    // The builders below take no server kind or separator, so both are set in the session first;
    // the decimal separator is fixed to "." here, whatever the locale.
    sessao().ServidorDados = servidor;
    sessao().SeparadorDecimal = QStringLiteral(".");
    // Each row's MOMENTO is this instant plus i seconds, so row 3 gets 08:00:03 on that date.
    const QDateTime base(QDate(2024, 2, 1), QTime(8, 0, 0));
    std::vector<std::string> out;
    // One statement per row, so the final size is known up front.
    out.reserve(size_t(linhas));
    for (int i = 1; i <= linhas; ++i) {
        // Row 3, for example, gets ID from "3" at width 10, NOME "ITEM 3" within 40, QTD from 3750
        // units at scale 3, and MOMENTO base plus 3 seconds.
        const QString sql = QStringLiteral("INSERT INTO BENCH_INS (ID, NOME, QTD, MOMENTO) VALUES (%1, %2, %3, %4)")
                                .arg(NumeroCodigoSQL(QString::number(i), 10),
                                     TextoSQL(QStringLiteral("ITEM %1").arg(i), 40),
                                     QuantidadeSQL18x3(Decimal::deUnidades(i * 1250LL, 3)),
                                     DataHoraSQL(base.addSecs(i)));
        // Converted once here, so the timed loops pay no conversion from QString.
        out.push_back(sql.toStdString());
    }
    // Runs only after every statement is built, because the builders above read the session.
    sessao().limpa();
    return out;
}

// Times one call on steady_clock, which does not move with changes to the wall clock; the result
// is in seconds.
double segundos(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void linha(const char *motor, const char *caminho, size_t n, double s)
{
    // The rate is rows divided by seconds: for example, 20000 rows in 2.5 s print as 8000
    // inserts/s.
    std::printf("%-10s %-6s %8zu %9.3f s %10.0f inserts/s\n", motor, caminho, n, s, double(n) / s);
}

// ---- Through the layer ----------------------------------------------------------------------

double pelaCamada(const QString &conexao, const std::vector<std::string> &sql)
{
    // Table creation happens outside the timed span; only the INSERTs are measured.
    auto db = dao::Database::open(conexao);
    db->execute(QString::fromLatin1(kCriaTabela));
    const double s = segundos([&] {
        for (const std::string &c : sql)
            db->execute(QString::fromStdString(c));
    });
    // The timed connection is closed before counting, so the count cannot see that connection's
    // own uncommitted work.
    db.reset();
    // Every row committed: counted from another connection.
    auto outra = dao::Database::open(conexao);
    // Throws if the count differs from the number of statements sent, so a run that lost rows
    // reports no time.
    if (outra->openRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM BENCH_INS")).value(0).toLongLong()
        != qint64(sql.size()))
        throw std::runtime_error("layer: rows missing");
    return s;
}

// ---- SQLite's own client --------------------------------------------------------------------

void sqliteExec(sqlite3 *db, const char *sql)
{
    // Stays null when sqlite3_exec gives no message; "?" then stands in the error text.
    char *erro = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string m = std::string(sql) + ": " + (erro ? erro : "?");
        // The message is copied into m before the error buffer is freed.
        sqlite3_free(erro);
        throw std::runtime_error(m);
    }
}

std::string sqlitePragma(dao::Database &db, const char *nome)
{
    return db.openRecordset(QStringLiteral("PRAGMA %1").arg(QLatin1String(nome))).text(0).toStdString();
}

double sqliteDireto(const QString &arquivo, const std::vector<std::string> &sql, const std::string &journal,
                    const std::string &sincronia)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(arquivo.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("sqlite3_open failed");
    // The same settings the layer's connection runs with.
    sqliteExec(db, ("PRAGMA journal_mode = " + journal).c_str());
    // journal and sincronia are the values read from the layer's connection, so both paths write
    // with the same durability.
    sqliteExec(db, ("PRAGMA synchronous = " + sincronia).c_str());
    sqliteExec(db, "PRAGMA foreign_keys = ON");
    sqliteExec(db, kCriaTabela);
    const double s = segundos([&] {
        for (const std::string &c : sql) {
            // IMMEDIATE takes the write lock at BEGIN rather than at the first write.
            sqliteExec(db, "BEGIN IMMEDIATE");   // the layer's BEGIN
            sqliteExec(db, c.c_str());
            sqliteExec(db, "COMMIT");
        }
    });
    // Closed only after timing, so closing is not counted.
    sqlite3_close(db);
    return s;
}

// ---- PostgreSQL's own client ----------------------------------------------------------------

struct Pg {
    // No default: an empty host makes postgres() skip the engine.
    std::string host = qEnvironmentVariable("ZQ_PG_HOST").toStdString();
    std::string port = qEnvironmentVariable("ZQ_PG_PORT", QStringLiteral("5432")).toStdString();
    std::string user = qEnvironmentVariable("ZQ_PG_USER", QStringLiteral("postgres")).toStdString();

    // A keyword=value string for PQconnectdb; with the defaults and a database "zq_bench_7_raw" it
    // reads "host=H port=5432 user=postgres dbname=zq_bench_7_raw".
    std::string libpq(const std::string &banco) const
    {
        return "host=" + host + " port=" + port + " user=" + user + " dbname=" + banco;
    }
    QString odbc(const std::string &banco) const
    {
        // The layer's form of the same target, through the ODBC driver named "PostgreSQL Unicode".
        return QString::fromStdString("DRIVER={PostgreSQL Unicode};SERVER=" + host + ";PORT=" + port + ";UID=" + user
                                      + ";DATABASE=" + banco + ";");
    }
};

PGconn *pgConecta(const std::string &conninfo)
{
    // PQconnectdb hands back a connection object even on failure, so its status is checked and the
    // object is finished before throwing.
    PGconn *c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("PostgreSQL: " + m);
    }
    // Drops server notices, such as the one DROP DATABASE IF EXISTS emits for an absent database,
    // so they do not mix with the printed results.
    PQsetNoticeProcessor(c, [](void *, const char *) {}, nullptr);   // "does not exist, skipping"
    return c;
}

void pgExec(PGconn *c, const std::string &sql)
{
    PGresult *r = PQexec(c, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    // Statements that return no rows end in COMMAND_OK; a SELECT ends in TUPLES_OK; anything else
    // throws.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // Built before PQclear, while the connection still holds the error text.
        const std::string m = sql + ": " + PQerrorMessage(c);
        PQclear(r);
        throw std::runtime_error(m);
    }
    PQclear(r);
}

double pgDireto(const Pg &pg, const std::string &banco, const std::vector<std::string> &sql)
{
    PGconn *c = pgConecta(pg.libpq(banco));
    pgExec(c, kCriaTabela);
    const double s = segundos([&] {
        for (const std::string &cmd : sql) {
            // PQexec runs both statements of the string and reports the result of the last, so a
            // failing INSERT surfaces here; the open transaction is then ended by the separate
            // COMMIT.
            pgExec(c, "BEGIN;" + cmd);   // as the layer's driver sends it: one message
            pgExec(c, "COMMIT");
        }
    });
    PQfinish(c);
    return s;
}

// ---- Runs -----------------------------------------------------------------------------------

void sqlite(int linhas)
{
    // The folder and both database files are removed when dir goes out of scope.
    QTemporaryDir dir;
    const std::vector<std::string> sql = comandos(servidor::SQLITE, linhas);

    const QString camadaArq = dir.filePath(QStringLiteral("camada.db"));
    test::CriaBancoSqliteVazio(camadaArq);   // the layer opens a database, never makes one
    // A probe connection only reads the settings the layer applies on open, so that the raw path
    // can copy them.
    auto sonda = dao::Database::open(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(camadaArq));
    const std::string journal = sqlitePragma(*sonda, "journal_mode");
    const std::string sincronia = sqlitePragma(*sonda, "synchronous");
    // Closed before any timing, so no second connection holds the file.
    sonda.reset();
    std::printf("SQLite: journal_mode=%s synchronous=%s on both paths; raw = libsqlite3 sending BEGIN IMMEDIATE, "
                "the INSERT, COMMIT (the layer's messages)\n",
                journal.c_str(), sincronia.c_str());

    // The raw path writes to its own file, so neither path inserts into a table the other has
    // filled.
    const double direto = sqliteDireto(dir.filePath(QStringLiteral("direto.db")), sql, journal, sincronia);
    const double camada = pelaCamada(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(camadaArq), sql);
    linha("SQLite", "raw", sql.size(), direto);
    linha("SQLite", "layer", sql.size(), camada);
    // Above 1 means the layer is slower: 2.4 s for the layer against 2.0 s raw prints 1.20.
    std::printf("SQLite     ratio layer/raw: %.2f\n\n", camada / direto);
}

void postgres(int linhas)
{
    const Pg pg;
    if (pg.host.empty()) {
        std::printf("PostgreSQL: skipped (ZQ_PG_HOST is not set; scripts/bench.sh starts a server)\n");
        return;
    }
    const std::vector<std::string> sql = comandos(servidor::POSTGRESQL, linhas);
    // The process id in the name keeps concurrent runs on one server from using the same
    // databases.
    const std::string base = "zq_bench_" + std::to_string(QCoreApplication::applicationPid());
    const std::string direto = base + "_raw", camada = base + "_layer";

    // The admin connection uses the "postgres" database, because a database cannot be dropped by a
    // session connected to it.
    PGconn *admin = pgConecta(pg.libpq("postgres"));
    for (const std::string &b : {direto, camada}) {
        // Clears anything left by a failed earlier run with the same name before creating it.
        pgExec(admin, "DROP DATABASE IF EXISTS " + b);
        // template0 is used because PostgreSQL accepts a different encoding or collation only when
        // copying from it.
        pgExec(admin, "CREATE DATABASE " + b + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    }
    double sDireto = 0, sCamada = 0;
    // On any failure both databases are dropped and the admin connection closed before the
    // exception goes on to main.
    try {
        sDireto = pgDireto(pg, direto, sql);
        sCamada = pelaCamada(pg.odbc(camada), sql);
    } catch (...) {
        for (const std::string &b : {direto, camada})
            pgExec(admin, "DROP DATABASE IF EXISTS " + b + " WITH (FORCE)");
        PQfinish(admin);
        throw;
    }
    for (const std::string &b : {direto, camada})
        pgExec(admin, "DROP DATABASE IF EXISTS " + b + " WITH (FORCE)");
    PQfinish(admin);

    std::printf("PostgreSQL: raw = libpq sending \"BEGIN;INSERT\" in one message and COMMIT (the layer's messages)\n");
    linha("PostgreSQL", "raw", sql.size(), sDireto);
    linha("PostgreSQL", "layer", sql.size(), sCamada);
    // Same reading as the SQLite ratio: above 1, the layer is slower.
    std::printf("PostgreSQL ratio layer/raw: %.2f\n", sCamada / sDireto);
}

}   // namespace

int main(int argc, char **argv)
{
    // Created before the layer is used; QCoreApplication also supplies the process id used in the
    // database names.
    QCoreApplication app(argc, argv);
    zq::FixaLocalidadeBiblioteca();   // numbers in the C form and text in UTF-8 for the drivers, whatever the desktop
    // A non-numeric or negative argument is raised to 1, so "abc" and "-5" both give 1 row.
    const int linhas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    std::printf("%d single-row inserts, each in its own transaction\n\n", linhas);
    // SQLite runs first; if it throws, PostgreSQL is not run and the program exits with 1.
    try {
        sqlite(linhas);
        postgres(linhas);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dao_insert_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

/*
 * Replays recorded statements through libpq or libsqlite3 and times them, and times any callable
 * on the steady clock. Alterna keeps each side's best time over rounds run in turn. Repete picks
 * the engine's replay from the test database. Both replays hand a per-engine exec callback to the
 * repete template, which keeps the transaction state (an open transaction, a pending BEGIN) in
 * flags shared by its lambdas. exec throws on a failed statement, and each replay closes its
 * connection on the normal path and on the exception path alike.
 */
#include "Repeticao.h"

#include <QRegularExpression>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace zq::bench {

double segundos(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int Rodadas()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZQ_BENCH_ROUNDS", &ok);
    // An unset, non-numeric, zero or negative ZQ_BENCH_ROUNDS gives 3; for example "0" gives 3 and
    // "5" gives 5.
    return ok && n > 0 ? n : 3;
}

Melhores Alterna(int rodadas, const std::function<double()> &camada, const std::function<double()> &direto)
{
    Melhores m;
    // At least one round always runs, so both fields are set by round 0.
    m.rodadas = std::max(1, rodadas);
    for (int r = 0; r < m.rodadas; ++r) {
        const double c = camada();
        const double d = direto();
        // Round 0 seeds the minimum, since taking the min against the initial 0 would keep 0. For
        // example, layer times of 0.9, 0.7 and 0.8 s give 0.7.
        m.camada = r == 0 ? c : std::min(m.camada, c);
        m.direto = r == 0 ? d : std::min(m.direto, d);
    }
    return m;
}

namespace {

// The transaction commands as the layer's connection sends them. SQLite: "BEGIN IMMEDIATE" and
// "COMMIT" of their own (the layer runs them as statements). PostgreSQL: the ODBC driver opens a
// transaction by sending "BEGIN;" in front of the transaction's first statement, in one message,
// and sends COMMIT (or ROLLBACK) alone; a transaction that sent no statement sends nothing.
template <typename Exec>
double repete(const std::vector<ComandoGravado> &comandos, bool postgres, Exec exec)
{
    return segundos([&] {
        bool dentro = false;
        bool inicioPendente = false;   // PostgreSQL: BEGIN goes with the next statement
        auto inicia = [&] {
            // On PostgreSQL nothing is sent yet; the BEGIN waits for the next statement.
            if (postgres)
                inicioPendente = true;
            else
                exec("BEGIN IMMEDIATE");
            dentro = true;
        };
        auto termina = [&](const char *comando) {
            // A BEGIN still pending means the transaction sent no statement, so neither COMMIT nor
            // ROLLBACK is sent. Both flags are reset either way.
            if (!inicioPendente)
                exec(comando);
            inicioPendente = false;
            dentro = false;
        };
        auto comando = [&](const ComandoGravado &c) {
            if (inicioPendente) {
                // The BEGIN and the first statement go in one PQexec message, for example
                // "BEGIN;SELECT ...".
                exec("BEGIN;" + c.sql.toStdString());
                inicioPendente = false;
            } else {
                exec(c.sql.toStdString());
            }
        };
        for (const ComandoGravado &c : comandos) {
            switch (c.tipo) {
            case ComandoGravado::Tipo::Inicio: inicia(); break;
            case ComandoGravado::Tipo::Confirmacao: termina("COMMIT"); break;
            case ComandoGravado::Tipo::Desfazimento: termina("ROLLBACK"); break;
            case ComandoGravado::Tipo::Leitura: comando(c); break;
            case ComandoGravado::Tipo::Escrita:
                // A write inside an open transaction joins it. Otherwise it gets its own BEGIN and
                // COMMIT. A read outside a transaction simply runs alone.
                if (dentro) {
                    comando(c);
                } else {   // a write of its own transaction
                    inicia();
                    comando(c);
                    termina("COMMIT");
                }
                break;
            }
        }
    });
}

}   // namespace

double RepetePostgres(const test::TestDatabase &tdb, const std::vector<ComandoGravado> &comandos)
{
    // The database name is taken from the DATABASE= field of the layer's connect string.
    const QString nome = QRegularExpression(QStringLiteral("DATABASE=([^;]+)")).match(tdb.connectString()).captured(1);
    // The port defaults to 5432 and the user to postgres when their variables are unset.
    const std::string info = "host=" + qEnvironmentVariable("ZQ_PG_HOST").toStdString() + " port="
                             + qEnvironmentVariable("ZQ_PG_PORT", QStringLiteral("5432")).toStdString() + " user="
                             + qEnvironmentVariable("ZQ_PG_USER", QStringLiteral("postgres")).toStdString() + " dbname=" + nome.toStdString();
    PGconn *c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message is copied before PQfinish, which frees the connection it belongs to.
        const std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(m);
    }
    double s = 0;
    try {
        s = repete(comandos, true, [&](const std::string &sql) {
            PGresult *r = PQexec(c, sql.c_str());   // the whole result is fetched
            const ExecStatusType st = PQresultStatus(r);
            // The result is cleared before the status check, so it is not leaked when the throw
            // follows.
            PQclear(r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
                throw std::runtime_error(sql + ": " + PQerrorMessage(c));
        });
    } catch (...) {
        PQfinish(c);
        throw;
    }
    PQfinish(c);
    return s;
}

double RepeteSqlite(const test::TestDatabase &tdb, const std::vector<ComandoGravado> &comandos)
{
    sqlite3 *db = nullptr;
    // This opens the same file the layer's connection uses, zq.db in the test database's temp
    // folder.
    if (sqlite3_open(tdb.tempPath(QStringLiteral("zq.db")).toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("sqlite3_open failed");
    // The settings the layer's connection runs with.
    std::string sincronia;
    {
        // The layer's connection is scoped so that it closes before the replay opens its own
        // transactions on the file.
        auto camada = tdb.open();
        sincronia = camada->openRecordset(QStringLiteral("PRAGMA synchronous")).text(0).toStdString();
    }
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("PRAGMA synchronous = " + sincronia).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    double s = 0;
    try {
        s = repete(comandos, false, [&](const std::string &sql) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
            // Every value of every row taken as text, as PostgreSQL's client receives its result
            // and as a program reads what it asked for.
            const int colunas = sqlite3_column_count(st);
            int rc;
            // Stepping ends at SQLITE_DONE or at an error. The statement is finalized before the
            // check, so it is freed on both paths.
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int k = 0; k < colunas; ++k)
                    sqlite3_column_text(st, k);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
        });
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return s;
}

const char *DescricaoRaw(bool postgres)
{
    return postgres ? "raw = libpq PQexec of the layer's recorded statements, as the layer's messages: BEGIN sent "
                      "with a transaction's first statement, COMMIT alone, each result read whole"
                    : "raw = libsqlite3 prepare/step/finalize of the layer's recorded statements, as the layer's "
                      "messages: BEGIN IMMEDIATE and COMMIT of their own, each result stepped to its end, every value "
                      "taken as text";
}

double Repete(const test::TestDatabase &tdb, const std::vector<ComandoGravado> &comandos)
{
    // Any engine other than Postgres is replayed on SQLite.
    return tdb.engine() == test::TestEngine::Postgres ? RepetePostgres(tdb, comandos) : RepeteSqlite(tdb, comandos);
}

}   // namespace zq::bench

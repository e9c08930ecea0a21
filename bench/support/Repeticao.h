#pragma once
// The benchmarks' yardstick: statements recorded through a station (stock/PostoEstoque.h) replayed
// through the engines' own C clients, libpq and libsqlite3, as the same messages: the same
// statements, the same transactions with the same transaction commands (a write outside one runs
// in one of its own, as the layer runs it), every read fetched to its last row.
// The database must hold the same starting data the recording started from.

#include "TestDb.h"

#include "stock/PostoEstoque.h"

#include <functional>
#include <vector>

namespace zq::bench {

// Wall-clock seconds of f().
double segundos(const std::function<void()> &f);

// The replay's seconds on the test database's engine (PostgreSQL: its database on the cluster
// named by ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER; SQLite: its file, with the layer's settings).
// A statement that fails throws std::runtime_error.
double RepetePostgres(const test::TestDatabase &tdb, const std::vector<ComandoGravado> &comandos);
double RepeteSqlite(const test::TestDatabase &tdb, const std::vector<ComandoGravado> &comandos);
double Repete(const test::TestDatabase &tdb, const std::vector<ComandoGravado> &comandos);

// What the raw side is, for the benchmarks' output.
const char *DescricaoRaw(bool postgres);

// The number of alternating rounds a layer/raw comparison runs: ZQ_BENCH_ROUNDS, 3 when unset.
int Rodadas();

// Each side's best seconds over `rodadas` rounds run in turn (layer, raw, layer, raw, ...), so
// that a passing load on the machine weighs on both sides alike and the least disturbed run of
// each is compared. Each call must start from the same data (a fresh copy of the base).
struct Melhores {
    double camada = 0, direto = 0;
    int rodadas = 0;
};
Melhores Alterna(int rodadas, const std::function<double()> &camada, const std::function<double()> &direto);

}   // namespace zq::bench

#pragma once
// The databases the benchmarks measure on: a warehouse's history seeded once per engine and
// journal size (tests/support/Historico.h), then copied for each run, so that the layer's run and
// the raw replay start from the same rows.

#include "Historico.h"
#include "TestDb.h"

#include <functional>
#include <memory>
#include <vector>

namespace zq::bench {

// The journal sizes the benchmarks run at: ZQ_BENCH_JOURNAL, a comma-separated list
// ("10000,1000000" when unset).
std::vector<long> TamanhosDiario();

// A new database with the base rows (the clock row), the transfer documents TRS / TRE, the
// document types ENT (+) and SAI (-), and a history of `linhas` journal rows: 2,000 items,
// 20 locations of depositor 00001, five years, closed orders (one per 20 journal rows) in closed
// services, and a last entry of `quantidadeReforco` for each of the first `itensReforco` items at
// the first `locaisReforco` locations. `extra` then writes what the benchmark needs besides.
// Prints the seed's time on `motor`'s line.
struct PedidoBase {
    long linhas = 10000;
    int itensReforco = 0;
    int locaisReforco = 0;
    long quantidadeReforco = 1000;
    std::function<void(const test::TestDatabase &, dao::Database &)> extra;
};
// The base is never analyzed (SQLite as the program leaves it, PostgreSQL before autovacuum).
std::unique_ptr<test::TestDatabase> BaseHistorica(const char *motor, const PedidoBase &pedido);
// ANALYZE of the whole base, for the runs measured on a database with statistics (no connection
// to it may stay open).
void AnalisaBase(const test::TestDatabase &base);

// "1,000,000"
std::string Milhares(long n);

}   // namespace zq::bench

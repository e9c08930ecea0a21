#pragma once
// The login context the benchmarks' windows run under: the test database's server kind, the demo
// user in company "01", the connection given.

#include "TestDb.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace zq::bench {

void AbreSessao(const test::TestDatabase &tdb, std::unique_ptr<dao::Database> banco);
// The login context emptied, its connection closed.
void FechaSessao();

// A query window shown, then its click on "&Consultar" timed to the consult's end state, in
// milliseconds.
double MsConsulta(QWidget &janela);

// A window benchmark's run: `mede` on SQLite, then on PostgreSQL when scripts/bench.sh started
// a server (ZQ_PG_HOST), else a line saying it was skipped. An exception ends it with its text
// after the benchmark's name on stderr; returns the program's exit status.
int MedeNosMotores(const char *nome, const std::function<void(const char *motor)> &mede);

}   // namespace zq::bench

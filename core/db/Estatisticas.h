#pragma once
// The statistics of tables a posting has just grown. PostgreSQL's planner estimates by them;
// autovacuum gathers them only a while after a table grew (never where it is off), and a table
// never analyzed is planned on default guesses. SQLite's connection gathers its own as it
// closes (dao::Database).

#include <QStringList>

namespace zq {

namespace dao {
class Database;
}

// On PostgreSQL, ANALYZE of each table named that has no statistics yet, or that changed since
// its last analysis by more than autovacuum's own threshold (50 rows and a tenth of the table).
// Other engines: nothing. Run outside a transaction; a failure leaves things as they were.
void AtualizaEstatisticas(dao::Database &banco, const QStringList &tabelas);

}   // namespace zq

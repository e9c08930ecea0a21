#pragma once
// The statistics of the tables the program reads and grows, where nobody gathered them: at login,
// before a consult, around an import and a confirmation. PostgreSQL's planner estimates by them;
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
// Other engines: nothing. Run outside a transaction; a failure leaves things as they were. The
// names are the program's own table names (an identifier, not a value): only those the catalog
// lists as tables of the database are analyzed.
void AtualizaEstatisticas(dao::Database &banco, const QStringList &tabelas);

}   // namespace zq

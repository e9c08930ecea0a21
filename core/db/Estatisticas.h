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

// The tables whose statistics the program keeps, named here only (a query definition names the
// tables it reads itself, DefinicaoConsulta::tabelasLidas).
// The stock journal, its pairings and items, and the balances: what every stock posting grows.
const QStringList &TabelasEstoque();
// The orders and their lines: what an order import grows.
const QStringList &TabelasOrdens();
// What a confirmation reads as it plans and moves: the stock tables, the locations, the orders
// and the service with its orders.
const QStringList &TabelasConfirmacao();
// Every table the program's postings grow: the stock tables and the journal's notes, the orders
// with their volumes and notes, the services and their verifications, the manifests.
const QStringList &TabelasQueCrescem();

// On PostgreSQL, ANALYZE of each table named that has no statistics yet, or that changed since
// its last analysis by more than autovacuum's own threshold (50 rows and a tenth of the table).
// Other engines: nothing. Run outside a transaction; a failure leaves things as they were. The
// names are the program's own table names (an identifier, not a value): only those the catalog
// lists as tables of the database are analyzed.
void AtualizaEstatisticas(dao::Database &banco, const QStringList &tabelas);

}   // namespace zq

#pragma once
// Stock data of the tests and benchmarks: locations with their owner, use, blocks and status;
// balances with their entry dates; the materials parameters and document types; item locks.
// Values are written padded to their column widths, through the statement builder.
//
// The invariant check compares the database with a snapshot taken before the postings: per
// item, location and lot, the balance changed by the sum of the journal rows written since; no
// balance at zero or below; every pairing row matches its exit and entry journal rows.

#include "TestDb.h"

#include "core/db/Decimal.h"

#include <QString>
#include <QStringList>
#include <map>

namespace zq::test {

class MontaEstoque
{
public:
    // Rows of the company and unit given (blank-padded to 2 and 8).
    MontaEstoque(dao::Database &db, const QString &servidor, const QString &empresa = QStringLiteral("01"),
                 const QString &unidade = QStringLiteral("01"));

    // A location of a depositor: use 'S', 'E' or 'P'; consumption block; status 'A' or 'D'.
    MontaEstoque &local(const QString &codigo, const QString &depositante, const QString &uso = QStringLiteral("S"),
                        bool bloqueado = false, const QString &status = QStringLiteral("A"));
    // The item in the item master and its engineering row of the company and unit, each written
    // when missing (the postings read both again before they write).
    MontaEstoque &item(const QString &codigo);
    // A balance row; the quantity as database text ("12.500").
    MontaEstoque &saldo(const QString &item, const QString &local, const QString &lote, const QString &quantidade,
                        const QString &dataEntrada = QStringLiteral("20240110"));
    // GRLAPADM: the exit and the entry document code of a transfer.
    MontaEstoque &parametros(const QString &saida, const QString &entrada);
    // GRLADOCU: a document type.
    MontaEstoque &documento(const QString &codigo, const QString &descricao, const QString &sinal,
                            const QString &generico = QStringLiteral("S"), const QString &estatistica = QStringLiteral(" "));

private:
    dao::Database &m_db;
    QString m_servidor;
    QString m_empresa;
    QString m_unidade;
};

// An item lock of a user under a window's program code.
void insereTrava(const TestDatabase &tdb, dao::Database &db, const char *usuario, const char *item, const char *programa);
// "user/program" of every lock, ordered.
QStringList travas(dao::Database &db);

// The balance of a row ("" when there is none), as "12.500".
QString saldo(dao::Database &db, const QString &item, const QString &local, const QString &lote = {},
              const QString &empresa = QStringLiteral("01"), const QString &unidade = QStringLiteral("01"));

// Per company, unit, item, location and lot: the balance and the journal's sum.
struct FotoEstoque {
    std::map<QString, Decimal> saldos;
    std::map<QString, Decimal> diario;
};
FotoEstoque fotografaEstoque(dao::Database &db);
// The breaches of the invariants since 'inicio'; empty when they hold.
QStringList verificaInvariantes(dao::Database &db, const FotoEstoque &inicio);

}   // namespace zq::test

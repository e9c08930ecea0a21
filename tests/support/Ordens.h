#pragma once
// Shipping orders of the tests and benchmarks: headers (ORDEMEXP) and lines (ORDEMEXPNF) with
// their master data, written through the statement builder for the server kind given.
//
//     ConstrutorOrdens ordens(*db, tdb->serverKind());
//     OrdemTeste o = OrdemTeste::nota(QStringLiteral("0000012345"));   // depositor 00012, 2 lines
//     o.linhas.push_back(LinhaTeste::de(QStringLiteral("03"), QStringLiteral("ITEM3"), QStringLiteral("4.000")));
//     ordens.grava(o);      // SUPAEMPR rows of the depositor, client and carrier, the items, the order
//
// `grava` writes the master data an order names when it is missing: the depositor ('D'), the
// client (its type and code), the carrier ('T') as SUPAEMPR rows, and each line's item as an
// ENGAITCD row with a VNDADFIT row of its net weight (none when the line's `pesoFiscal` is
// empty). The partners, items and net weights can also be written alone (`depositante`,
// `parceiro`, `item`). Rows already there are left as they are.
//
// Defaults: company "01", unit "01", depositor "00012", client "C"-"00100", carrier "00200",
// forwarding carrier "00000", address "00", issue date 10/01/2024, user "DEMO", import time
// 10/01/2024 08:00:00, status ' ' (imported), open (DATA_ENCERRA_OE NULL). The order number is
// the depositor followed by characters 6-10 of the invoice, as the import makes it.

#include "core/db/Decimal.h"
#include "platform/Dao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

namespace zq::test {

struct LinhaTeste {
    QString linha = QStringLiteral("01");   // LINHA_OE and LINHA_NFF
    QString item = QStringLiteral("ITEM1");
    QString quantidade = QStringLiteral("1.000");   // database text, 3 decimals
    QString valor = QStringLiteral("10.00");        // database text, 2 decimals
    QString pesoLiquido = QStringLiteral("5.000");  // PESO_LIQ_ITEM as the import copied it
    QString aplicacao;
    // The item's VNDADFIT net weight written with the item when it is missing; empty: no row.
    QString pesoFiscal = QStringLiteral("5.000");

    static LinhaTeste de(const QString &linha, const QString &item, const QString &quantidade,
                         const QString &valor = QStringLiteral("10.00"));
};

struct OrdemTeste {
    QString empresa = QStringLiteral("01");
    QString unidade = QStringLiteral("01");
    QString depositante = QStringLiteral("00012");
    QString notaFiscal = QStringLiteral("0000000001");   // NUMERO_NFF, 10 digits
    QString numeroOE;   // empty: depositor + characters 6-10 of the invoice
    QString tipoCliente = QStringLiteral("C");
    QString cliente = QStringLiteral("00100");
    QString transportadora = QStringLiteral("00200");
    QString redespacho = QStringLiteral("00000");
    QString endereco = QStringLiteral("00");
    QDate emissao = QDate(2024, 1, 10);
    QString matricula = QStringLiteral("DEMO");
    QDateTime importacao = QDateTime(QDate(2024, 1, 10), QTime(8, 0));
    QString localEstoque;   // blank
    QString status = QStringLiteral(" ");
    QString matriculaEncerra;
    QDateTime encerramento;   // invalid: NULL (open)
    std::vector<LinhaTeste> linhas;

    // An order of the invoice with two lines (ITEM1 x 1.000, ITEM2 x 2.000).
    static OrdemTeste nota(const QString &notaFiscal, const QString &depositante = QStringLiteral("00012"));
    // NUMERO_OE as written.
    QString numero() const;
};

class ConstrutorOrdens
{
public:
    ConstrutorOrdens(dao::Database &db, const QString &servidor);

    // SUPAEMPR rows: a depositor ('D'), any partner, a carrier ('T'). Status "AT".
    ConstrutorOrdens &depositante(const QString &codigo, const QString &nome = QStringLiteral("DEPOSITANTE TESTE"));
    ConstrutorOrdens &parceiro(const QString &tipo, const QString &codigo, const QString &nome = QStringLiteral("PARCEIRO TESTE"));
    ConstrutorOrdens &transportadora(const QString &codigo, const QString &nome = QStringLiteral("TRANSPORTADORA TESTE"));
    // An ENGAITCD row and, when 'pesoLiquido' is not empty, its VNDADFIT row.
    ConstrutorOrdens &item(const QString &codigo, const QString &pesoLiquido = QStringLiteral("5.000"));

    // The order's master data (when missing), its header and its lines.
    ConstrutorOrdens &grava(const OrdemTeste &o);
    // Only the master data the order names.
    ConstrutorOrdens &cadastros(const OrdemTeste &o);

private:
    bool existe(const QString &sql);
    dao::Database &m_db;
    QString m_servidor;
    std::set<QString> m_feitos;   // master rows known to exist
};

// Rows of the order tables, for comparisons before and after: every column as text, one line a row.
QStringList LinhasOrdens(dao::Database &db);
QStringList LinhasItensOrdens(dao::Database &db);
// Number of rows; with 'status', of the headers with that status.
int ContaOrdens(dao::Database &db);
int ContaOrdens(dao::Database &db, const QString &status);
int ContaLinhasOrdens(dao::Database &db);

}   // namespace zq::test

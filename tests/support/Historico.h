#pragma once
// Years of a warehouse's history for the plan test and the benchmarks: a movement journal
// (manual entries and exits, transfers between locations and between items) over many items and
// locations, the pairing row of every transfer, the balances the journal adds up to, and closed
// orders with their lines in closed services with their stock plans. Written in large multi-row
// inserts, many rows per transaction, through the statement builder.
//
//     test::Historico h;               // 2,000 items, 20 locations, 1,000,000 journal rows, 5 years
//     h.linhasDiario = 5000;
//     const test::ResumoHistorico r = test::SemeiaHistorico(tdb, *db, h);
//
// The items are "H" and five digits, the locations "H" and three digits (use 'S', depositor
// `depositante`); the orders take the numbers from `depositante` + "50000" up and the services
// from "0000100000" up, so the rows a test or a benchmark writes next to them do not meet them.
// GRLAPADM must already name the transfer documents (`docSaida`, `docEntrada`).

#include "TestDb.h"

#include <QDate>
#include <QString>

namespace zq::test {

struct Historico {
    QString empresa = QStringLiteral("01");
    QString unidade = QStringLiteral("01");
    QString depositante = QStringLiteral("00001");
    int itens = 2000;
    int locais = 20;
    long linhasDiario = 1000000;
    int anos = 5;
    QDate fim = QDate(2026, 11, 30);
    QString docSaida = QStringLiteral("TRS");   // GRLAPADM's transfer documents
    QString docEntrada = QStringLiteral("TRE");
    // Closed orders (each of 1 to 5 lines) in closed services of 5 orders; 0: none.
    int ordens = 0;
    // A last entry ("ENT") of `quantidadeReforco` for each of the first `itensReforco` items at
    // each of the first `locaisReforco` locations: stock for the postings that follow.
    int itensReforco = 0;
    int locaisReforco = 0;
    long quantidadeReforco = 1000;
    int linhasPorComando = 500;
    long linhasPorTransacao = 50000;
    unsigned semente = 42;
};

struct ResumoHistorico {
    long diario = 0;
    long pareamentos = 0;
    long saldos = 0;
    long ordens = 0;
    long linhasOrdem = 0;
    long atendimentos = 0;
};

QString ItemHistorico(int i);    // "H00001"
QString LocalHistorico(int l);   // "H001"

// Writes the locations, the journal, the pairing rows and the balances, then the orders and
// services.
ResumoHistorico SemeiaHistorico(const TestDatabase &tdb, dao::Database &db, const Historico &h);

}   // namespace zq::test

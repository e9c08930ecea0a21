#pragma once
// Services of the tests and benchmarks: a header in any state, its orders (ATENDIMENTODET rows
// of orders the order builder wrote, see Ordens.h) and its stock plan (VERATENDIMENTO and
// VERATENDIMENTODET rows). Values are written padded to their column widths, through the
// statement builder, for the server kind given.
//
//     test::MontaAtendimento(*db, kind, QStringLiteral("0000000001"))   // "A CONFIRMAR"
//         .ordem(QStringLiteral("OE1"))
//         .ordem(QStringLiteral("OE2"), QStringLiteral("N"))
//         .plano(QStringLiteral("ITEM1"), QStringLiteral("12.000"), QStringLiteral("1.000"))
//         .origem(QStringLiteral("ITEM1"), QStringLiteral("A01"), QStringLiteral("L1"), QStringLiteral("12.000"));

#include "TestDb.h"

#include "picking/Atendimentos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zq::test {

class MontaAtendimento
{
public:
    // Writes the header of the service 'numero' (any text, zero-filled to 10) of the depositor
    // (zero-filled to 5) in the company and unit given, in the state given: the stamps of the
    // state's steps carry 'quando' (issue date the same) and the user "DEMO"; the others stay
    // NULL with 15 blanks as their user.
    MontaAtendimento(dao::Database &db, const QString &servidor, const QString &numero,
                     atendimento::Estado estado = atendimento::Estado::AConfirmar,
                     const QString &depositante = QStringLiteral("00001"), const QString &empresa = QStringLiteral("01"),
                     const QString &unidade = QStringLiteral("01"),
                     const QDateTime &quando = QDateTime(QDate(2024, 3, 1), QTime(9, 30, 0)));

    // An order of the service: an ATENDIMENTODET row, TRANSF_EXPEDICAO 'S' or 'N'.
    MontaAtendimento &ordem(const QString &numeroOE, const QString &transfere = QStringLiteral("S"));
    // A planned item: a VERATENDIMENTO row; quantities as database text ("12.000"); the message
    // blank-padded to 80 (80 blanks when empty).
    MontaAtendimento &plano(const QString &item, const QString &quantidade, const QString &volumes,
                            const QString &mensagem = {});
    // An origin row of a planned item: a VERATENDIMENTODET row; LOCALEXP 10 blanks when empty.
    MontaAtendimento &origem(const QString &item, const QString &localOrigem, const QString &lote,
                             const QString &quantidade, const QString &localExpedicao = {});

    const atendimento::ChaveAtendimento &chave() const { return m_chave; }

private:
    dao::Database &m_db;
    QString m_servidor;
    atendimento::ChaveAtendimento m_chave;
    QDateTime m_quando;
};

// Rows of a service's key in one of the four service tables.
int linhasDoAtendimento(dao::Database &db, const QString &tabela, const atendimento::ChaveAtendimento &chave);
// The service's order numbers (trimmed), ordered.
QStringList ordensDoAtendimento(dao::Database &db, const atendimento::ChaveAtendimento &chave);
// The services, stock plans, orders, volumes and manifests the demo keeps for the order queries
// (depositor 00004, the closed orders of 00001 of the invoiced products, and the manifest headers
// left without orders) removed, for the picking and shipping tests that count every service,
// order and manifest of the demo.
void RetiraConsultasDemo(dao::Database &db, const QString &servidor);
// The service numbers of the depositor's headers, ordered.
QStringList atendimentosDoDepositante(dao::Database &db, const atendimento::ChaveDepositante &chave);

}   // namespace zq::test

#pragma once
// The orders of services in two layouts, per order or per item ("Detalhado por Produto"), under
// the two group levels of the service family, with the service's four dates:
// - "Ordens de Expedição Atendidas": every order in a service, optionally only the services still
//   to be confirmed, printed or closed;
// - "Ordens de Expedição Expedidas": the orders of closed services, by closing date and client.
// Their SELECTs and their report headers; the grid and the report lines are the family's.
// Plain functions, called by frmConZQOea, frmConZQOeb and the tests without the windows.

#include "core/forms/JanelaConsulta.h"
#include "queries/FamiliaAtendimento.h"

#include <QString>
#include <vector>

namespace zq {

namespace ordensAtendidas {

// The state boxes of "Ordens de Expedição Atendidas", as the snapshot names them: each keeps the
// services whose date of that step is still empty.
inline const QString Confirmado = QStringLiteral("chkConfirmado");   // "A Confirmar"
inline const QString Impressa = QStringLiteral("chkImpressa");       // "A Imprimir"
inline const QString Encerrado = QStringLiteral("chkEncerrado");     // "A Encerrar"

// The layouts (the snapshot's layout number).
inline constexpr int PorOrdem = 0;
inline constexpr int PorProduto = 1;

}   // namespace ordensAtendidas

// The grid layout of a snapshot of either window.
familia::LeiauteFamilia LeiauteOrdensAtendidas(const InstantaneoConsulta &i);
// The lines of a grid row in either report.
std::vector<LinhaImpressa> LinhasRelatorioOrdensAtendidas(const LinhaGrade &linha);
// The title's suffix of either report (layout and grouping words).
QString SufixoOrdensAtendidas(const InstantaneoConsulta &i);
// Either report's page-break margin.
inline constexpr int MargemOrdensAtendidas = 4;

// "Ordens de Expedição Atendidas".
class ConsultaOrdensComAtendimento : public ConsultaSql
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
};
inline const QString TituloOrdensComAtendimento = QStringLiteral("ORDENS DE EXPEDIÇÃO COM ATENDIMENTO");
inline constexpr int ColunaSufixoOrdensComAtendimento = 37;
inline constexpr int LinhasCabecalhoOrdensComAtendimento = 12;
std::vector<LinhaImpressa> CabecalhoOrdensComAtendimento(const InstantaneoConsulta &i);

// "Ordens de Expedição Expedidas".
class ConsultaOrdensExpedidas : public ConsultaSql
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
};
inline const QString TituloOrdensExpedidas = QStringLiteral("ORDENS DE EXPEDIÇÃO EXPEDIDAS");
inline constexpr int ColunaSufixoOrdensExpedidas = 34;
inline constexpr int LinhasCabecalhoOrdensExpedidas = 14;
std::vector<LinhaImpressa> CabecalhoOrdensExpedidas(const InstantaneoConsulta &i);

}   // namespace zq

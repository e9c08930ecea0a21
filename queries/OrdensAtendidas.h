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

// "Detalhado por Produto" (familia::Detalhado) gives the layout.
// The state boxes of "Ordens de Expedição Atendidas", as the snapshot names them: each keeps the
// services whose date of that step is still empty.
inline const QString Confirmado = QStringLiteral("chkConfirmado");   // "A Confirmar"
inline const QString Impressa = QStringLiteral("chkImpressa");       // "A Imprimir"
inline const QString Encerrado = QStringLiteral("chkEncerrado");     // "A Encerrar"

// The layouts (the snapshot's layout number).
inline constexpr int PorOrdem = 0;
inline constexpr int PorProduto = 1;

}   // namespace ordensAtendidas

// What either window consults and shows: the layout chosen by "Detalhado por Produto", the grid
// and its fill on the service family, the report's suffix, margin and row lines. Each window's
// definition adds its SELECT and its report header.
class ConsultaOrdensAtendidas : public familia::DefinicaoFamilia
{
public:
    int leiaute(const InstantaneoConsulta &i) const override;
    const familia::LeiauteFamilia &leiauteFamilia(const InstantaneoConsulta &i) const override;
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &) const override { return 4; }
};
// The grid layout of a snapshot of either window.
const familia::LeiauteFamilia &LeiauteOrdensAtendidas(const InstantaneoConsulta &i);

// "Ordens de Expedição Atendidas".
class ConsultaOrdensComAtendimento : public ConsultaOrdensAtendidas
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    QString tituloRelatorio(const InstantaneoConsulta &) const override
    {
        return QStringLiteral("ORDENS DE EXPEDIÇÃO COM ATENDIMENTO");
    }
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return 37; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 12; }
};

// "Ordens de Expedição Expedidas".
class ConsultaOrdensExpedidas : public ConsultaOrdensAtendidas
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    QString tituloRelatorio(const InstantaneoConsulta &) const override { return QStringLiteral("ORDENS DE EXPEDIÇÃO EXPEDIDAS"); }
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return 34; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 14; }
};

}   // namespace zq

#pragma once
// "Ordens de Expedição em Expedição": the services confirmed and not closed, with their orders
// not closed, under two group levels (depositor and carrier in either order) at four detail
// levels: per order, per product, orders with their products, products with their orders and
// a total per product. Its SELECT, its grid layouts on the service family and its report lines.
// Plain functions, called by frmConZQOex and by the tests without the window.

#include "core/forms/JanelaConsulta.h"
#include "queries/FamiliaAtendimento.h"

#include <QString>
#include <vector>

namespace zq {

namespace ordensExpedicao {

// The band's own controls, as the snapshot names them.
inline const QString Detalhe = QStringLiteral("optDetalhe");   // the detail level, 0 to 3
inline const QString Impressa = QStringLiteral("chkImpressa"); // only services not yet printed

// Detail levels (the snapshot's layout).
inline constexpr int PorOrdem = 0;          // "Atendimento/Ordem de Exp."
inline constexpr int PorProduto = 1;        // "Atendimento/Produto"
inline constexpr int OrdemProduto = 2;      // "Atendimento/Ordem de Exp./Produto"
inline constexpr int ProdutoOrdem = 3;      // "Atendimento/Produto/Ordem de Exp."

}   // namespace ordensExpedicao

// What the window consults and shows: the SELECT of the snapshot's detail level and grouping, for
// its server kind; the grid layouts on the service family; the report (its suffix at column 34:
// detail and grouping words).
class ConsultaOrdensEmExpedicao : public familia::DefinicaoFamilia
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    int leiaute(const InstantaneoConsulta &i) const override;
    const familia::LeiauteFamilia &leiauteFamilia(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &) const override { return QStringLiteral("ORDENS DE EXPEDIÇÃO EM EXPEDIÇÃO"); }
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return 34; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &i) const override;
};

// The grid layout of a detail level and a grouping (optResumo 1: the carrier first).
const familia::LeiauteFamilia &LeiauteOrdensEmExpedicao(int nivel, bool transportadoraPrimeiro);

}   // namespace zq

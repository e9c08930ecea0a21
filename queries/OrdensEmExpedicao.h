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

// The SELECT of the snapshot's detail level and grouping, for its server kind.
class ConsultaOrdensEmExpedicao : public ConsultaSql
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
};

// The grid layout of a detail level and a grouping (optResumo 1: the carrier first).
const familia::LeiauteFamilia &LeiauteOrdensEmExpedicao(int nivel, bool transportadoraPrimeiro);

// The report: title, its suffix at column 34 (detail and grouping words), the header's lines
// between the title and the closing rule, the value the line counter continues from, the
// page-break margin and the lines of one grid row.
inline const QString TituloOrdensEmExpedicao = QStringLiteral("ORDENS DE EXPEDIÇÃO EM EXPEDIÇÃO");
inline constexpr int ColunaSufixoOrdensEmExpedicao = 34;
QString SufixoOrdensEmExpedicao(const InstantaneoConsulta &i);
std::vector<LinhaImpressa> CabecalhoOrdensEmExpedicao(const InstantaneoConsulta &i);
int LinhasCabecalhoOrdensEmExpedicao(const InstantaneoConsulta &i);
int MargemOrdensEmExpedicao(const InstantaneoConsulta &i);
std::vector<LinhaImpressa> LinhasRelatorioOrdensEmExpedicao(const LinhaGrade &linha, const InstantaneoConsulta &i);

}   // namespace zq

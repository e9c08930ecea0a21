#pragma once
// "Produtos Faturados por Depositante": the quantities of the shipping orders' lines (every
// order an invoice of a depositor, in any state) summed per depositor, month of emission and
// product, or per order with a total per product. Its SELECT, its two grid layouts and its report
// lines: plain functions, called by frmConZQDpf and by the tests without the window.

#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"

#include <QString>
#include <vector>

namespace zq {

class CacheConsulta;

namespace produtosFaturados {

// The check box "Detalhado por Ordem de Expedição", as the snapshot names it; its state is the
// snapshot's layout.
inline const QString Detalhado = QStringLiteral("chkDetalhado");
inline constexpr int Resumido = 0;
inline constexpr int PorOrdem = 1;

// The kinds of grid rows, by their tags.
namespace tag {
inline const QString Depositante = QStringLiteral("DP");   // a depositor: a new page in print
inline const QString Produto = QStringLiteral("PR");       // a product with its quantity
inline const QString GrupoProduto = QStringLiteral("GP");  // a product heading its orders
inline const QString Ordem = QStringLiteral("OE");         // an order of the product
inline const QString Total = QStringLiteral("TT");         // the product's total
inline const QString Branco = QStringLiteral("BR");        // the empty row before a depositor
}   // namespace tag

}   // namespace produtosFaturados

class ConsultaProdutosFaturados : public ConsultaSql
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
};

// The grid of the snapshot's layout: its columns and title rows, and the records into it.
void MontaGradeProdutosFaturados(SaidaConsulta &saida, const InstantaneoConsulta &i);
void PreencheProdutosFaturados(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i,
                               CacheConsulta &cache);

// The report: title, the header's lines between the title and the closing rule, the value the
// line counter continues from, the page-break margin and the lines of one grid row. Every
// depositor row starts a page.
QString TituloProdutosFaturados(const InstantaneoConsulta &i);
std::vector<LinhaImpressa> CabecalhoProdutosFaturados(const InstantaneoConsulta &i);
int LinhasCabecalhoProdutosFaturados(const InstantaneoConsulta &i);
int MargemProdutosFaturados(const InstantaneoConsulta &i);
bool NovaPaginaProdutosFaturados(const LinhaGrade &linha);
std::vector<LinhaImpressa> LinhasRelatorioProdutosFaturados(const LinhaGrade &linha);

}   // namespace zq

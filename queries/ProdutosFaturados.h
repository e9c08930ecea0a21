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

// What the window consults and shows: the layout "Detalhado por Ordem de Expedição" chooses, its
// SELECT, grid and report; every depositor row starts a page.
class ConsultaProdutosFaturados : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    int leiaute(const InstantaneoConsulta &i) const override;
    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    const TabelaColunas *colunas(const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &i) const override;
    int novaPaginaAntes(const LinhaGrade &linha, const InstantaneoConsulta &i) override;
};

// The records into the grid of the snapshot's layout.
void PreencheProdutosFaturados(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i,
                               CacheConsulta &cache);

}   // namespace zq

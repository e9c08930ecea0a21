/*
 * Builds the SELECTs and report headers of two queries over services and their orders. "Atendidas"
 * keeps services by their state boxes, and "Expedidas" keeps only closed services and adds a
 * client range. Each query appends its band conditions in a fixed order and hands them to
 * selecaoAtendidas. That function adds the order lines, the item register when listing per item,
 * and the shared columns, FROM and grouping. LeiauteOrdensAtendidas picks one of four fixed
 * layouts by detail level and grouping, and the grid, the report titles and the query definition
 * all share it.
 */
#include "queries/OrdensAtendidas.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "picking/Juncoes.h"

#include <QStringList>

namespace zq {

using namespace familia;
using namespace ordensAtendidas;

namespace {

bool produtos(const InstantaneoConsulta &i) { return i.leiaute == ordensAtendidas::PorProduto; }

// The SELECT of either window on the conditions given: the columns with the closing date, the
// grouping, the order's lines and the item register per item.
QString selecaoAtendidas(const InstantaneoConsulta &i, Condicoes &c)
{
    // Fields are ordens, produtos and encerramento. Per order, the query reads the order columns
    // with their item count; per item, it reads the item columns with the summed quantity. The
    // closing date is always read.
    const ColunasServicos colunas{!produtos(i), produtos(i), true};
    JuncaoLinhasOrdem(c);
    // The item join is needed only per item, matching OrigemServicos(produtos), which adds the
    // item register to FROM only then.
    if (produtos(i))
        c.e(juncao::ItemDaLinha());
    return Comando::selecao(SelecaoServicos(colunas, TransportadoraPrimeiro(i), i.servidor), OrigemServicos(produtos(i)))
        .onde(c)
        .resto(AgrupamentoServicos(colunas, TransportadoraPrimeiro(i)))
        .sql(i.servidor);
}

}   // namespace

// ---- "Ordens de Expedição Atendidas" -----------------------------------------------------------

QString ConsultaOrdensComAtendimento::principal(const InstantaneoConsulta &i) const
{
    Condicoes c;
    FaixasAtendimento(c, i);
    c.ondeLimitesData(QStringLiteral("ATENDIMENTO.DATA_EMISSAO"), i.texto(DataAtInicial), i.texto(DataAtFinal));
    // The state boxes: each keeps the services whose date of its step is empty; several keep the
    // services that match any of them; none keeps every service, closed ones included.
    QStringList estados;
    if (i.opcao(Confirmado) == 1)
        estados << QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO IS NULL");
    if (i.opcao(ordensAtendidas::Impressa) == 1)
        estados << QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO IS NULL");
    if (i.opcao(Encerrado) == 1)
        estados << QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO IS NULL");
    // Example: with Confirmado and Encerrado ticked, this adds "( ATENDIMENTO.DATA_CONFIRMACAO IS
    // NULL OR ATENDIMENTO.DATA_ENCERRAMENTO IS NULL )" as one condition. A single box is added
    // bare, and no boxes add nothing.
    if (estados.size() == 1)
        c.ondeExpressao(estados.first());
    else if (estados.size() > 1)
        c.ondeExpressao(QStringLiteral("( ") + estados.join(QStringLiteral(" OR ")) + QStringLiteral(" )"));
    // The service-to-order joins come after the service's ranges and before the order's carrier,
    // date and number ranges.
    JuncoesAtendimentoOrdem(c);
    FaixaTransportadora(c, i);
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    FaixaOrdem(c, i);
    return selecaoAtendidas(i, c);
}

std::vector<LinhaImpressa> ConsultaOrdensComAtendimento::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    // The service's emission pair is printed at column 1 and the order's emission dates at 51.
    linhas.push_back(SelecaoDatasAtendimento(i, QStringLiteral("EMISSÃO DE ATEN."), 51));
    LinhaImpressa segunda = SelecaoUnidadeDepositanteTransportadora(i, 1, 36, 69);
    // The order range goes after the carrier range at 69, on the same line.
    segunda.push_back({105, SelecaoOrdens(i)});
    linhas.push_back(segunda);
    linhas.push_back({});
    for (LinhaImpressa &l : TitulosRelatorioServicos(LeiauteOrdensAtendidas(i)))
        linhas.push_back(std::move(l));
    return linhas;
}

// ---- "Ordens de Expedição Expedidas" -----------------------------------------------------------

QString ConsultaOrdensExpedidas::principal(const InstantaneoConsulta &i) const
{
    // Shipped: the service is closed. The orders' own closing columns are not read.
    Condicoes c;
    FaixasAtendimento(c, i);
    // ondeNaoNulo keeps closed services only, whatever the band's dates hold.
    c.ondeLimitesData(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"), i.texto(DataAtInicial), i.texto(DataAtFinal))
        .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"));
    JuncoesAtendimentoOrdem(c);
    FaixaTransportadora(c, i);
    // Only this query has the client range.
    FaixaCliente(c, i);
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    FaixaOrdem(c, i);
    return selecaoAtendidas(i, c);
}

std::vector<LinhaImpressa> ConsultaOrdensExpedidas::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back(SelecaoDatasAtendimento(i, QStringLiteral("BAIXA DE ATEN."), 50));
    linhas.push_back(SelecaoUnidadeDepositanteTransportadora(i, 1, 50, 109));
    // This query's extra line puts the client range at 1 and the order range at 50.
    linhas.push_back({{1, SelecaoClientes(i)}, {50, SelecaoOrdens(i)}});
    linhas.push_back({});
    for (LinhaImpressa &l : TitulosRelatorioServicos(LeiauteOrdensAtendidas(i)))
        linhas.push_back(std::move(l));
    return linhas;
}

// ---- both --------------------------------------------------------------------------------------

const LeiauteFamilia &LeiauteOrdensAtendidas(const InstantaneoConsulta &i)
{
    // Being static, the layouts are built once and returned by reference. Rows are indexed by
    // per-item, columns by carrier-first, and every layout includes the closing date. Example:
    // Detalhado ticked with Resumo 1 gives leiautes[1][1] = LeiauteServicos(true, true, true).
    static const LeiauteFamilia leiautes[2][2] = {{LeiauteServicos(false, false, true), LeiauteServicos(false, true, true)},
                                                  {LeiauteServicos(true, false, true), LeiauteServicos(true, true, true)}};
    return leiautes[produtos(i) ? 1 : 0][TransportadoraPrimeiro(i) ? 1 : 0];
}

int ConsultaOrdensAtendidas::leiaute(const InstantaneoConsulta &i) const
{
    // The query reads the checkbox from the snapshot, while the window reads the widget. Both must
    // map it to the same layout number, or the grid and the SELECT would disagree.
    return i.opcao(familia::Detalhado) == 1 ? ordensAtendidas::PorProduto : ordensAtendidas::PorOrdem;
}

const LeiauteFamilia &ConsultaOrdensAtendidas::leiauteFamilia(const InstantaneoConsulta &i) const
{
    return LeiauteOrdensAtendidas(i);
}

QString ConsultaOrdensAtendidas::sufixoTitulo(const InstantaneoConsulta &i) const
{
    return SufixoServicos(produtos(i), TransportadoraPrimeiro(i));
}

}   // namespace zq

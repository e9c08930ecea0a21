/*
 * Builds the "orders in expedition" query: open orders of services that are confirmed and not
 * closed, shown at four detail levels and grouped with the carrier first or second. principal
 * turns the snapshot's ranges into conditions, and the detail level picks the SELECT columns, the
 * joined tables and the trailing grouping keys. Each (level, carrier-first) pair has one grid
 * layout, built on first use and kept in a static map. The grid and the report header both read
 * that same layout. leiaute clamps the option to 0..3, so every level used to look up a layout has
 * an entry.
 */
#include "queries/OrdensEmExpedicao.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/forms/FaixaSelecao.h"
#include "picking/Juncoes.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace zq {

using namespace familia;
using namespace ordensExpedicao;

namespace {


// ---- SELECT ------------------------------------------------------------------------------------

ColunasServicos colunasDoNivel(int nivel)
{
    // The flags depend only on the level. PorOrdem (0) gives {true, false, false}, PorProduto (1)
    // gives {false, true, false}, and both mixed levels (2 and 3) give {true, true, false}.
    return {nivel != ordensExpedicao::PorProduto, nivel != ordensExpedicao::PorOrdem, false};
}

// Only the mixed levels add trailing keys, and their order sets the nesting of the rows.
// OrdemProduto sorts by order number and then item, ProdutoOrdem by item and then order number.
QString ultimasChaves(int nivel)
{
    switch (nivel) {
    case OrdemProduto: return QStringLiteral("ATENDIMENTODET.NUMERO_OE, ORDEMEXPNF.COD_ITEM");
    case ProdutoOrdem: return QStringLiteral("ORDEMEXPNF.COD_ITEM, ATENDIMENTODET.NUMERO_OE");
    // Levels 0 and 1 add no key, so AgrupamentoServicos receives an empty string.
    default: return {};
    }
}

}   // namespace

QString ConsultaOrdensEmExpedicao::principal(const InstantaneoConsulta &i) const
{
    // i.leiaute is used as given here; it is expected to hold the value leiaute() clamped.
    const int nivel = i.leiaute;
    const bool porTransportadora = TransportadoraPrimeiro(i);
    Condicoes c;
    FaixasAtendimento(c, i);
    // Services are filtered by their emission date range and must have a confirmation date.
    // NuloRaroSQL expresses the null closing date in the form chosen for the snapshot's server
    // kind.
    c.ondeLimitesData(QStringLiteral("ATENDIMENTO.DATA_EMISSAO"), i.texto(DataAtInicial), i.texto(DataAtFinal))
        .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
        .ondeExpressao(juncao::NuloRaroSQL(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"), i.servidor));
    // The "not printed" filter applies only when the checkbox reads exactly 1; any other value
    // leaves printed services in.
    if (i.opcao(ordensExpedicao::Impressa) == 1)
        c.ondeNulo(QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO"));
    JuncoesAtendimentoOrdem(c);
    // Orders with status "E" are left out; the literal is passed with its length of 1.
    c.onde(QStringLiteral("ORDEMEXP.STATUS_OE"), Op::Diferente, Texto(QStringLiteral("E"), 1));
    FaixaTransportadora(c, i);
    // This is a second, separate date range, on the order's own emission date rather than the
    // service's.
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    FaixaOrdem(c, i);
    JuncaoLinhasOrdem(c);
    // The item join is added only on levels that read product columns; PorOrdem needs no item
    // table.
    if (nivel != ordensExpedicao::PorOrdem)
        c.e(juncao::ItemDaLinha());
    // colunasDoNivel is called for both the select list and the grouping, so the two lists always
    // name the same columns.
    return Comando::selecao(SelecaoServicos(colunasDoNivel(nivel), porTransportadora, i.servidor),
                            OrigemServicos(nivel != ordensExpedicao::PorOrdem))
        .onde(c)
        .resto(AgrupamentoServicos(colunasDoNivel(nivel), porTransportadora, ultimasChaves(nivel)))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

// Levels 0 and 1 reuse the shared service layout and only add the group-2 row type. Levels 2 and 3
// build their own table on a grid of 10 or 7 by 5, with group rows, a blank row and a service row.
LeiauteFamilia montaLeiauteExpedicao(int nivel, bool porTransportadora)
{
    if (nivel == ordensExpedicao::PorOrdem || nivel == ordensExpedicao::PorProduto) {
        LeiauteFamilia l = LeiauteServicos(nivel == ordensExpedicao::PorProduto, porTransportadora, false);
        l.tabela.tipoLinha(LinhaGrupo(2, porTransportadora, true));
        return l;
    }
    LeiauteFamilia l;
    l.transportadoraPrimeiro = porTransportadora;
    TabelaColunas &t = l.tabela;
    t.grade(nivel == OrdemProduto ? 10 : 7, 5);
    TitulosServico(t, porTransportadora, false);
    t.tipoLinha(LinhaGrupo(1, porTransportadora, true))
        .tipoLinha(LinhaGrupo(2, porTransportadora, true))
        .tipoLinha(LinhaBranca())
        .tipoLinha(LinhaServico(false));

    // The order and product rows of the inner levels take the cells of the two-layout rows
    // (an order heading its products drops the count, a product line moves one column right).
    const auto celula = [](const LinhaTabela &linha, int coluna) {
        // Searches the row's cells in order and copies the first one at the given column. A
        // missing column yields a default-constructed cell, not an error.
        for (const CelulaLinha &c : linha.celulas)
            if (c.coluna == coluna)
                return c;
        return CelulaLinha{};
    };
    const LinhaTabela ordem = LinhaOrdem();
    const LinhaTabela produto = LinhaProduto();
    const ValorCelula quantidade = QuantidadeCampo(QStringLiteral("Quantidade"));
    // One report piece is shared by the Produto row of level 2 and the Ordem row of level 3: the
    // quantity at column 139, 17 wide, with its title at column 146.
    const PecaRelatorio quantidadeRelatorio{.coluna = 139, .celula = 6, .largura = 17, .titulo = QStringLiteral("QUANTIDADE"),
                                            .colunaTitulo = 146};
    if (nivel == OrdemProduto) {
        TitulosOrdem(t, 3, false);
        t.titulo(4, 2, Alinhamento::EsquerdaCentro, QStringLiteral("Produto"))
            .titulo(4, 5, Alinhamento::EsquerdaCentro, QStringLiteral("U/M"))
            .titulo(4, 6, Alinhamento::DireitaTopo, QStringLiteral("Quantidade"));
        // The order group row copies cells 1 to 8 of the shared order row. The first four are made
        // bold and measured with ComBrancos(5), so the order heading reads as a group.
        LinhaTabela o{familia::tag::GrupoOrdem, {}, ordem.relatorio};
        for (int k = 1; k <= 8; ++k) {
            CelulaLinha c = celula(ordem, k);
            if (k <= 4) {
                c.medida = ComBrancos(5);
                c.negrito = true;
            }
            o.celulas.push_back(c);
        }
        // This relies on the item count being the last report piece of LinhaOrdem.
        o.relatorio.pop_back();   // no count of items
        t.tipoLinha(std::move(o));
        // The product line takes cells 2 and 3 of the shared product row and adds its own unit and
        // quantity in columns 5 and 6.
        t.tipoLinha({familia::tag::Produto,
                     {celula(produto, 2), celula(produto, 3), {5, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("UnidMedida"))},
                      {6, Alinhamento::DireitaCentro, quantidade}},
                     {{.coluna = 25, .celula = 2, .titulo = QStringLiteral("PRODUTO")},
                      {.coluna = 42, .celula = 3},
                      {.coluna = 98, .celula = 5, .titulo = QStringLiteral("U/M")},
                      quantidadeRelatorio}});
        // On level 2 a change of NUMERO_OE opens a GrupoOrdem row. That level has no total row and
        // no summed fields.
        l.internos.push_back({{QStringLiteral("NUMERO_OE")}, familia::tag::GrupoOrdem, {}, {}});
        l.detalhe = familia::tag::Produto;
        return l;
    }
    t.titulo(3, 2, Alinhamento::EsquerdaCentro, QStringLiteral("Produto"))
        .titulo(3, 4, Alinhamento::EsquerdaCentro, QStringLiteral("U/M"))
        .titulo(4, 3, Alinhamento::EsquerdaCentro, QStringLiteral("Cliente"))
        .titulo(4, 4, Alinhamento::EsquerdaCentro, QStringLiteral("Ordem de Exp."))
        .titulo(4, 5, Alinhamento::EsquerdaCentro, QStringLiteral("Número NF"))
        .titulo(4, 6, Alinhamento::DireitaTopo, QStringLiteral("Quantidade"));
    // On level 3 the product is the group: code, description and unit in bold at columns 2 to 4.
    t.tipoLinha({familia::tag::GrupoProduto,
                 {{2, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("CodigoItem")), ComBrancos(5), true},
                  {3, Alinhamento::EsquerdaCentro, CampoAparado(QStringLiteral("Descricao")), ComBrancos(10), true},
                  {4, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("UnidMedida")), ComBrancos(5), true}},
                 {{.coluna = 17, .celula = 2, .titulo = QStringLiteral("PRODUTO")},
                  {.coluna = 34, .celula = 3},
                  {.coluna = 90, .celula = 4, .titulo = QStringLiteral("U/M")}}});
    // The total's quantity cell is measured as its text plus three characters, which leaves room
    // for the larger summed figure.
    t.tipoLinha({familia::tag::Total,
                 {{5, Alinhamento::EsquerdaCentro, Fixo(QStringLiteral("Total")), MedidaFixa(QStringLiteral("     Total")), true},
                  {6, Alinhamento::DireitaCentro, quantidade, [](const QString &v) { return v + QStringLiteral("999"); }, true}},
                 {{.coluna = 120, .celula = 5}, {.coluna = 139, .celula = 6, .largura = 17}}});
    // The order line under a product takes cells 1 to 4 of the shared order row and adds the
    // invoice number and quantity. Its client piece joins type and code from cells 1 and 2.
    t.tipoLinha({familia::tag::Ordem,
                 {celula(ordem, 1), celula(ordem, 2), celula(ordem, 3), celula(ordem, 4),
                  {5, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("NUMERO_NFF"))}, {6, Alinhamento::DireitaCentro, quantidade}},
                 {{.coluna = 34, .texto = TipoCodigoCelulas(1, 2), .titulo = QStringLiteral("CLIENTE")},
                  {.coluna = 42, .celula = 3},
                  {.coluna = 98, .celula = 4, .titulo = QStringLiteral("ORDEM EXP.")},
                  {.coluna = 109, .celula = 5, .titulo = QStringLiteral("NOTA FISCAL")},
                  quantidadeRelatorio}});
    // On level 3 a change of CodigoItem opens GrupoProduto, and closing the group writes a Total
    // row that sums Quantidade.
    l.internos.push_back({{QStringLiteral("CodigoItem")}, familia::tag::GrupoProduto, familia::tag::Total,
                          {QStringLiteral("Quantidade")}});
    l.detalhe = familia::tag::Ordem;
    return l;
}

}   // namespace

const LeiauteFamilia &LeiauteOrdensEmExpedicao(int nivel, bool transportadoraPrimeiro)
{
    // The lambda runs once, on the first call, and fills all 8 pairs of level 0..3 and the two
    // groupings. The returned references stay valid for the program's life.
    static const std::map<std::pair<int, bool>, LeiauteFamilia> leiautes = [] {
        std::map<std::pair<int, bool>, LeiauteFamilia> m;
        for (int n = ordensExpedicao::PorOrdem; n <= ProdutoOrdem; ++n)
            for (bool t : {false, true})
                m.emplace(std::make_pair(n, t), montaLeiauteExpedicao(n, t));
        return m;
    }();
    // The level is clamped before the lookup, so at() always finds a key: level 7 reads level 3's
    // layout and -1 reads level 0's.
    return leiautes.at({std::clamp(nivel, ordensExpedicao::PorOrdem, ProdutoOrdem), transportadoraPrimeiro});
}

namespace {
// The report header and the grid both go through this helper, so they read one layout object.
const LeiauteFamilia &leiauteDe(const InstantaneoConsulta &i) { return LeiauteOrdensEmExpedicao(i.leiaute, TransportadoraPrimeiro(i)); }
}   // namespace

int ConsultaOrdensEmExpedicao::leiaute(const InstantaneoConsulta &i) const
{
    // The option is clamped to the four levels, so an unexpected option value falls back to level
    // 0 or level 3.
    return std::clamp(i.opcao(Detalhe), ordensExpedicao::PorOrdem, ProdutoOrdem);
}

const LeiauteFamilia &ConsultaOrdensEmExpedicao::leiauteFamilia(const InstantaneoConsulta &i) const { return leiauteDe(i); }

// ---- report ------------------------------------------------------------------------------------

QString ConsultaOrdensEmExpedicao::sufixoTitulo(const InstantaneoConsulta &i) const
{
    static const QStringList detalhes = {
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/ORDEM DE EXPEDIÇÃO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/ORDEM DE EXPEDIÇÃO/PRODUTO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO/ORDEM DE EXPEDIÇÃO"),
    };
    // QStringList::value returns an empty string for an index out of range, so an odd level still
    // gets the grouping suffix.
    return detalhes.value(i.leiaute) + SufixoAgrupamento(TransportadoraPrimeiro(i));
}

std::vector<LinhaImpressa> ConsultaOrdensEmExpedicao::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    // The header lines are a blank line, the service date range, unit/depositor/carrier at columns
    // 51 and 109, the order range, and a blank line; the title lines follow.
    linhas.push_back(SelecaoDatasAtendimento(i, QStringLiteral("EMISSÃO DE ATEN."), 51));
    linhas.push_back(SelecaoUnidadeDepositanteTransportadora(i, 1, 51, 109));
    linhas.push_back({{1, SelecaoOrdens(i)}});
    linhas.push_back({});
    const LeiauteFamilia &l = leiauteDe(i);
    // Title lines come in row order. The mixed levels insert their group tag (order or product)
    // between the service and the detail tag.
    QStringList tags = {familia::tag::Grupo1, familia::tag::Grupo2, familia::tag::Atendimento};
    if (i.leiaute == OrdemProduto)
        tags << familia::tag::GrupoOrdem;
    else if (i.leiaute == ProdutoOrdem)
        tags << familia::tag::GrupoProduto;
    tags << l.detalhe;
    for (LinhaImpressa &t : TitulosRelatorio(l.tabela, tags))
        linhas.push_back(std::move(t));
    return linhas;
}

// Levels 2 and 3 get one more header line; these are the levels whose header adds a group tag.
int ConsultaOrdensEmExpedicao::linhasCabecalho(const InstantaneoConsulta &i) const { return i.leiaute >= OrdemProduto ? 14 : 13; }

// The margin likewise grows by one for the two mixed levels.
int ConsultaOrdensEmExpedicao::margemPagina(const InstantaneoConsulta &i) const { return i.leiaute >= OrdemProduto ? 5 : 4; }

}   // namespace zq

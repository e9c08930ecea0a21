/*
 * Lists open expedition orders that no service row refers to, one row per order or per product,
 * grouped by depositor or by carrier. principal chooses columns, joins, GROUP BY and positional
 * ORDER BY from those two flags and keeps orders without a matching ATENDIMENTODET row. The four
 * layouts are built once into a static 2×2 array, shared by the grid fill, the title lines and the
 * report. The fill writes a bold Grupo1 row at each change of ChaveTipo/ChaveCod, so the records
 * must arrive sorted by the group key. Printing keeps the last sub-group key in m_subgrupo;
 * iniciaRelatorio clears it, and linhasRelatorio must receive the rows in grid order.
 */
#include "queries/OrdensSemAtendimento.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/forms/FaixaSelecao.h"
#include "core/reports/Relatorio.h"
#include "picking/Juncoes.h"

#include <initializer_list>
#include <utility>

namespace zq {

using namespace familia;

namespace {

// Only the value 1 means per product; any other option value gives the per-order layout.
bool porProduto(const InstantaneoConsulta &i) { return i.opcao(familia::Detalhado) == 1; }

// ---- SELECT ------------------------------------------------------------------------------------

// The order's depositor under the aliases of its level (the group key, or the detail key when
// grouped by carrier).
QString colunasDepositante(bool transportadoraPrimeiro)
{
    // With the carrier first, the depositor moves to the detail-key aliases. ColunasTransportadora
    // gets the same flag, so the carrier takes the other pair of aliases.
    return transportadoraPrimeiro ? QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE AS CHAVETIPODET, ORDEMEXP.DEPOSITANTE AS CHAVECODDET")
                                  : QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE AS CHAVETIPO, ORDEMEXP.DEPOSITANTE AS CHAVECOD");
}

QString colunasSemAtendimento(bool produto, bool transportadora, const QString &servidor)
{
    // The select list starts with the unit as column 1, the depositor's type and code as 2 and 3,
    // and the depositor's name as 4. The ORDER BY numbers in grupoEOrdem rely on these positions.
    const QString inicio = QStringLiteral("ORDEMEXP.UNIDADE AS UNIDADE, ") + colunasDepositante(transportadora)
                           + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ");
    // Per product, the carrier columns come next, then the item code, which ends up at position 7.
    // The quantity is summed by SomaSQL under the alias Quantidade.
    if (produto)
        return inicio + ColunasTransportadora(transportadora)
               + QStringLiteral(", ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                                "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
               + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("Quantidade"), servidor);
    // Per order, the order number, emission date and invoice take positions 5 to 7, and the
    // carrier comes at 8 and 9. NUMITENS counts each distinct item once, however many lines repeat
    // it.
    return inicio
           + QStringLiteral("ORDEMEXP.NUMERO_OE AS NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, "
                            "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ")
           + ColunasTransportadora(transportadora)
           + QStringLiteral(", ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                            "ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO, COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS");
}

// The plain columns of the select list, then the order: group key, unit, detail key, and the
// emission date (per order) or the item (per product).
QString grupoEOrdem(bool produto, bool transportadora)
{
    // The GROUP BY repeats every plain column of the select list. A column added to the select
    // must be added here too, or the grouping no longer matches.
    if (produto)
        return QStringLiteral("GROUP BY ORDEMEXP.UNIDADE, ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, "
                              "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
                              "ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA ORDER BY ")
               + (transportadora ? QStringLiteral("5,6,1,2,3,7") : QStringLiteral("2,3,1,5,6,7"));
    return QStringLiteral("GROUP BY ORDEMEXP.UNIDADE, ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, "
                          "ORDEMEXP.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
                          "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
                          "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.END_ENTR_PEDIDO ORDER BY ")
           + (transportadora ? QStringLiteral("8,9,1,2,3,6") : QStringLiteral("2,3,1,8,9,6"));
}

}   // namespace

QString ConsultaOrdensSemAtendimento::principal(const InstantaneoConsulta &i) const
{
    // The two flags chosen here index both the SQL pieces and the layout array, so the query and
    // the grid always agree.
    const bool produto = porProduto(i);
    const bool transportadora = TransportadoraPrimeiro(i);
    // A service row of the order's company, unit, depositor and number.
    const Comando servico = Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTODET"))
                                .onde(juncao::MesmaOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ORDEMEXP")));

    // Besides the ranges and joins, the conditions end with the order's null closing date and the
    // NOT EXISTS on the service subquery. Together they keep only the open orders that no service
    // row refers to.
    Condicoes c;
    FaixasOrdemDepositante(c, i);
    FaixaTransportadora(c, i);
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    FaixaOrdem(c, i);
    JuncaoLinhasOrdem(c);
    // The depositor's name comes from SUPAEMPR, matched on the order's depositor type and code.
    c.e(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE")));
    // The item join is needed only when ENGAITCD is in the origin, which is the per-product case.
    if (produto)
        c.e(juncao::ItemDaLinha());
    // The open orders, few among the closed ones of the years: found by the index that starts
    // with the closing date.
    c.ondeExpressao(juncao::NuloRaroSQL(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"), i.servidor)).ondeNaoExiste(servico);

    // In the order the statement reads them: the order, its lines, the depositor's name, the item.
    const QString origem = QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN SUPAEMPR")
                           + (produto ? QStringLiteral(" CROSS JOIN ENGAITCD") : QString());
    // The origin is a cross join, so every link between the tables comes from the conditions.
    // Without one of the joins, the rows multiply.
    return Comando::selecao(colunasSemAtendimento(produto, transportadora, i.servidor), origem)
        .onde(c)
        .resto(grupoEOrdem(produto, transportadora))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

// The tag of a sub-group's report line (unit, detail key and name): printed before the detail
// rows of each, never a row of the grid.
const QString TagSubgrupo = QStringLiteral("SG");

QString tituloGrupos(bool transportadora)
{
    // The group title names the group level first and the detail key second, following the same
    // flag as the SQL aliases.
    return transportadora ? QStringLiteral("Transportadora/Depositante") : QStringLiteral("Depositante/Transportadora");
}

// The count of items and the summed quantity, read as the database gives them and shown whole.
ValorCelula NumeroItens()
{
    // The count arrives through the record's number accessor and is converted twice before
    // display. The query cache is not used.
    return [](const Registro &r, CacheConsulta &) { return TextoQuantidade(TextoParaMoeda(r.numero(QStringLiteral("NUMITENS")))); };
}
ValorCelula QuantidadeProduto()
{
    // The summed quantity follows the same path but goes through TextoParaNumero; this cell also
    // ignores the cache.
    return [](const Registro &r, CacheConsulta &) {
        return TextoQuantidade(TextoParaNumero(r.numero(QStringLiteral("Quantidade"))));
    };
}

LeiauteFamilia montaLeiauteSemAtendimento(bool produto, bool transportadora)
{
    // transportadoraPrimeiro is stored in the layout as well as used here, so other readers of the
    // layout see the same grouping.
    LeiauteFamilia l;
    l.transportadoraPrimeiro = transportadora;
    TabelaColunas &t = l.tabela;
    // The grid has 8 columns per product or 13 per order, with one title row; columns 0 and 3 are
    // titled in both cases.
    t.grade(produto ? 8 : 13, 1)
        .titulo(0, 0, Alinhamento::EsquerdaCentro, QStringLiteral("Unidade"))
        .titulo(0, 3, Alinhamento::EsquerdaCentro, tituloGrupos(transportadora));
    if (produto)
        t.titulo(0, 4, Alinhamento::EsquerdaCentro, QStringLiteral("Produto"))
            .titulo(0, 6, Alinhamento::EsquerdaCentro, QStringLiteral("U/M"))
            .titulo(0, 7, Alinhamento::EsquerdaCentro, QStringLiteral("Quantidade"));
    else
        t.titulo(0, 4, Alinhamento::EsquerdaCentro, QStringLiteral("Ordem de Exp."))
            .titulo(0, 5, Alinhamento::CentroCentro, QStringLiteral("Emissão"))
            .titulo(0, 6, Alinhamento::EsquerdaCentro, QStringLiteral("Número NF"))
            .titulo(0, 9, Alinhamento::EsquerdaCentro, QStringLiteral("Cliente"))
            .titulo(0, 10, Alinhamento::EsquerdaCentro, QStringLiteral("Cidade"))
            .titulo(0, 11, Alinhamento::EsquerdaCentro, QStringLiteral("UF"))
            .titulo(0, 12, Alinhamento::DireitaTopo, QStringLiteral("Nº de Itens"));
    // A single group level: the bold row for the depositor or the carrier, whichever comes first.
    t.tipoLinha(LinhaGrupo(1, transportadora, true));

    // The detail key is the carrier (its name looked up) under a depositor, the depositor (its
    // name from the record) under a carrier.
    const ValorCelula nomeDetalhe = transportadora ? CampoAparado(QStringLiteral("NOME_DEPOSITANTE"))
                                                   : NomeEmpresaCampos(ChaveTipoDet, ChaveCodDet);
    LinhaTabela detalhe;
    detalhe.tag = produto ? familia::tag::Produto : familia::tag::Ordem;
    detalhe.celulas = {{0, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("UNIDADE"))},
                       {1, Alinhamento::CentroCentro, Campo(ChaveTipoDet)},
                       {2, Alinhamento::EsquerdaCentro, Campo(ChaveCodDet)},
                       {3, Alinhamento::EsquerdaCentro, nomeDetalhe}};
    // The lookup of the detail key is registered only when the name cell needs it, which is when
    // the carrier is the detail key.
    if (!transportadora)
        detalhe.buscas.push_back({ChaveTipoDet, ChaveCodDet});
    if (produto) {
        // The per-product cells 4 to 7 hold code, description, unit and summed quantity.
        detalhe.celulas.insert(detalhe.celulas.end(), {{4, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("CodigoItem"))},
                                                       {5, Alinhamento::EsquerdaCentro, CampoAparado(QStringLiteral("Descricao"))},
                                                       {6, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("UnidMedida"))},
                                                       {7, Alinhamento::DireitaCentro, QuantidadeProduto()}});
        detalhe.relatorio = {{.coluna = 20, .celula = 4, .titulo = QStringLiteral("PRODUTO")},
                             {.coluna = 37, .celula = 5},
                             {.coluna = 93, .celula = 6, .titulo = QStringLiteral("U/M")},
                             {.coluna = 139, .celula = 7, .largura = 17, .titulo = QStringLiteral("QUANTIDADE"), .colunaTitulo = 146}};
    } else {
        // The per-order cells 4 to 12 hold number, date, invoice, client type and code, client
        // name, and the delivery city and state from the order's delivery address, then the item
        // count.
        detalhe.celulas.insert(
            detalhe.celulas.end(),
            {{4, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("NUMERO_OE"))},
             {5, Alinhamento::CentroCentro, DataCampo(QStringLiteral("DATA_EMISSAO")), MedidaFixa(QStringLiteral("99/99/9999"))},
             {6, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("NUMERO_NFF"))},
             {7, Alinhamento::CentroCentro, Campo(QStringLiteral("TIPO_CLIENTE"))},
             {8, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("CLIENTE"))},
             {9, Alinhamento::EsquerdaCentro, NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"))},
             {10, Alinhamento::EsquerdaCentro,
              CidadeEntrega(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO"))},
             {11, Alinhamento::EsquerdaCentro, UfEntrega()},
             {12, Alinhamento::DireitaCentro, NumeroItens()}});
        // The client's lookups are moved in because cells 9 to 11 read the client and its address.
        for (BuscaColunas &b : BuscasCliente())
            detalhe.buscas.push_back(std::move(b));
        // In the report the client's type and code print together through TipoCodigoCelulas(7, 8)
        // at column 45, and the name at 53.
        detalhe.relatorio = {{.coluna = 12, .celula = 4, .titulo = QStringLiteral("ORDEM EXP.")},
                             {.coluna = 23, .celula = 5, .titulo = QStringLiteral("EMISSÃO"), .colunaTitulo = 24},
                             {.coluna = 34, .celula = 6, .titulo = QStringLiteral("NOTA FISCAL"), .colunaTitulo = 33},
                             {.coluna = 45, .texto = TipoCodigoCelulas(7, 8), .titulo = QStringLiteral("CLIENTE")},
                             {.coluna = 53, .celula = 9},
                             {.coluna = 109, .celula = 10, .titulo = QStringLiteral("CIDADE")},
                             {.coluna = 140, .celula = 11, .titulo = QStringLiteral("UF")},
                             {.coluna = 143, .celula = 12, .largura = 13, .titulo = QStringLiteral("NRO. ITENS"), .colunaTitulo = 146}};
    }
    // The tag is copied into the layout before the row is moved into the table, because a
    // moved-from row cannot be relied on to keep its tag.
    l.detalhe = detalhe.tag;
    t.tipoLinha(std::move(detalhe));
    // The sub-group's line, read from the first detail row of each.
    t.tipoLinha({TagSubgrupo,
                 {},
                 {{.coluna = 3, .celula = 0, .titulo = QStringLiteral("UNIDADE")},
                  {.coluna = 12, .texto = TipoCodigoCelulas(1, 2),
                   .titulo = transportadora ? QStringLiteral("DEPOSITANTE") : QStringLiteral("TRANSPORTADORA")},
                  {.coluna = 20, .celula = 3}}});
    // The sub-group row has no grid cells and only report pieces. It reads cells 0 to 3 of
    // whichever detail row it is given.
    return l;
}

const LeiauteFamilia &leiauteSemAtendimento(const InstantaneoConsulta &i)
{
    // All four layouts are built on the first call, indexed by [per product][carrier first]. The
    // references returned stay valid for the program's life.
    static const LeiauteFamilia leiautes[2][2] = {
        {montaLeiauteSemAtendimento(false, false), montaLeiauteSemAtendimento(false, true)},
        {montaLeiauteSemAtendimento(true, false), montaLeiauteSemAtendimento(true, true)}};
    return leiautes[porProduto(i) ? 1 : 0][TransportadoraPrimeiro(i) ? 1 : 0];
}

}   // namespace

// The layout number is 1 per product and 0 per order, the same first index as the layout array.
int ConsultaOrdensSemAtendimento::leiaute(const InstantaneoConsulta &i) const { return porProduto(i) ? 1 : 0; }

const LeiauteFamilia &ConsultaOrdensSemAtendimento::leiauteFamilia(const InstantaneoConsulta &i) const
{
    return leiauteSemAtendimento(i);
}

void ConsultaOrdensSemAtendimento::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i,
                                            CacheConsulta &cache) const
{
    // The recordset is wrapped as a record source, so the window and code without a window share
    // one fill path.
    RegistrosDoRecordset registros(rs);
    PreencheSemAtendimento(saida, registros, i, cache);
}

// The fill returns the count from PreenchimentoAgrupado. It relies on the ORDER BY, which places
// the group key's columns first in either grouping.
int PreencheSemAtendimento(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i, CacheConsulta &cache)
{
    const LeiauteFamilia &l = leiauteSemAtendimento(i);
    PreenchimentoAgrupado p(saida);
    // The group level compares ChaveTipo and ChaveCod; each change writes one Grupo1 row before
    // that record's detail row.
    p.nivel({{ChaveTipo, ChaveCod}, [&](SaidaConsulta &s, const Registro &r) { l.tabela.escreve(s, familia::tag::Grupo1, r, cache); }});
    // Every record writes exactly one detail row with the layout's detail tag; the level index is
    // not used.
    return p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) { l.tabela.escreve(s, l.detalhe, r, cache); });
}

// ---- report ------------------------------------------------------------------------------------

QString ConsultaOrdensSemAtendimento::sufixoTitulo(const InstantaneoConsulta &i) const
{
    // The suffix always carries two parts: the detail (product or order), then the grouping
    // (carrier or depositor).
    return (porProduto(i) ? QStringLiteral(" - DETALHADO POR PRODUTO") : QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO"))
           + (TransportadoraPrimeiro(i) ? QStringLiteral(" - AGRUPADO POR TRANSPORTADORA")
                                        : QStringLiteral(" - AGRUPADO POR DEPOSITANTE"));
}

std::vector<LinhaImpressa> ConsultaOrdensSemAtendimento::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    // The range line puts unit, depositor and carrier at columns 42, 79 and 114, then prepends the
    // emission dates at column 1.
    LinhaImpressa selecao = SelecaoUnidadeDepositanteTransportadora(i, 42, 79, 114);
    selecao.prepend({1, TextoSelecaoDatas(QStringLiteral("EMISSÃO"), i.texto(familia::DataInicial), i.texto(familia::DataFinal),
                                          QStringLiteral("EMISSÃO : TODAS "))});
    // The header is a blank line, the ranges, the order range and a blank line. Title lines follow
    // for the group, the sub-group and the detail tag, in that order.
    std::vector<LinhaImpressa> linhas = {{}, selecao, {{1, SelecaoOrdens(i)}}, {}};
    const LeiauteFamilia &l = leiauteSemAtendimento(i);
    for (LinhaImpressa &t : TitulosRelatorio(l.tabela, {familia::tag::Grupo1, TagSubgrupo, l.detalhe}))
        linhas.push_back(std::move(t));
    return linhas;
}

// Clearing here means a new print starts with no sub-group, so its first detail row always prints
// a sub-group line.
void ConsultaOrdensSemAtendimento::iniciaRelatorio(const InstantaneoConsulta &) { m_subgrupo.clear(); }

std::vector<LinhaImpressa> ConsultaOrdensSemAtendimento::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const
{
    const TabelaColunas &t = leiauteSemAtendimento(i).tabela;
    if (linha.tag == familia::tag::Grupo1) {
        // Clearing on each group row makes the first detail row of a group print its sub-group
        // line, even when unit and key repeat the last group's.
        m_subgrupo.clear();
        return t.linhasRelatorio(linha);
    }
    std::vector<LinhaImpressa> out;
    const QStringList &c = linha.textos;
    // The key joins cells 0 to 2: unit, detail-key type and code. Missing cells count as empty, so
    // "01", "T" and "123" give "01T123".
    const QString chave = c.value(0) + c.value(1) + c.value(2);
    if (chave != m_subgrupo) {
        m_subgrupo = chave;
        out.push_back(t.linhaRelatorio(TagSubgrupo, linha));
    }
    // The detail line always prints, after any sub-group line, so each sub-group heads its rows.
    out.push_back(t.linhaRelatorio(linha.tag, linha));
    return out;
}

}   // namespace zq

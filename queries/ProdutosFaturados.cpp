/*
 * Sums the invoiced quantity of products per depositor, per month of the order's emission, per
 * product and, when detailed, per order. principal groups and sorts the SQL in the order the
 * fill's levels expect: depositor, month, item and then order. The fill nests levels on
 * PreenchimentoAgrupado. A shared label string carries the month from the level that opens a month
 * to the first product row, which prints it and empties it. Static tables serve the column titles
 * and the report, while each fill builds its own table around its own label. Every depositor row
 * starts a new printed page.
 */
#include "queries/ProdutosFaturados.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Juncoes.h"
#include "queries/FamiliaAtendimento.h"

#include <memory>
#include <utility>

namespace zq {

using namespace familia;
using namespace produtosFaturados;
namespace tagProdutos = produtosFaturados::tag;

namespace {

// This reads the snapshot's stored layout; leiaute() below is what turns the option into PorOrdem.
bool porOrdem(const InstantaneoConsulta &i) { return i.leiaute == produtosFaturados::PorOrdem; }

const QString Emissao = QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE");
// The alias under which the query returns the emission's month; the fill keys its month level on
// it.
const QString Mes = QStringLiteral("EMISSAO_OE");
const QString Quantidade = QStringLiteral("Quantidade");

}   // namespace

// ---- SELECT ------------------------------------------------------------------------------------

QString ConsultaProdutosFaturados::principal(const InstantaneoConsulta &i) const
{
    const QString &s = i.servidor;
    const bool ordens = porOrdem(i);
    // The depositor's type and code and the month take positions 1 to 3, followed by the name at 4
    // and the item code at 5. The ORDER BY numbers below rely on these positions.
    QString colunas = QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE AS CHAVETIPO, ORDEMEXP.DEPOSITANTE AS CHAVECOD, ")
                      + DiaOuMesSQL(Emissao, 6, Mes, s)
                      + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ORDEMEXPNF.COD_ITEM AS CodigoItem, "
                                       "ENGAITCD.AITCD_DESCRICAO AS Descricao, ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ");
    // Per order, the order number lands at position 8, the last sort key.
    if (ordens)
        colunas += QStringLiteral("ORDEMEXP.NUMERO_OE AS NUMERO_OE, ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, "
                                  "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, ");
    // The sum is the only aggregate, so every other selected column appears in the GROUP BY.
    colunas += SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), s) + QStringLiteral(" AS ") + Quantidade;

    Condicoes c;
    FaixasOrdemDepositante(c, i);
    // The depositor's name is matched on type and code, column to column, in the WHERE clause.
    c.ondeLimitesData(Emissao, i.texto(familia::DataInicial), i.texto(familia::DataFinal))
     .ondeColunas(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
     .ondeColunas(QStringLiteral("ORDEMEXP.DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"));
    // The order's lines and their items are joined by conditions too, since the FROM list is a
    // plain comma list.
    c.e(juncao::MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF"))).e(juncao::LinhaItem());

    QString resto = QStringLiteral("GROUP BY ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ")
                    + AgrupaDiaOuMesSQL(Emissao, 6, Mes, s)
                    + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, "
                                     "ENGAITCD.AITCD_UNID_MEDIDA");
    // ORDER BY 1, 2, 3, 5 sorts by depositor, month and item, matching the nesting of the fill's
    // levels. Per order, column 8 (order number) is added to the sort.
    resto += ordens ? QStringLiteral(", ORDEMEXP.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA"
                                     " ORDER BY 1, 2, 3, 5, 8")
                    : QStringLiteral(" ORDER BY 1, 2, 3, 5");
    // The four tables are joined only through the conditions above.
    return Comando::selecao(colunas, QStringLiteral("ORDEMEXP, ORDEMEXPNF, SUPAEMPR, ENGAITCD")).onde(c).resto(resto).sql(s);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

// The layout's table. The month's label "MM/YYYY" is shown by the first product row of a month
// within a depositor: `rotulo` holds it from the month's opening to that row.
TabelaColunas tabelaProdutos(bool ordens, const std::shared_ptr<QString> &rotulo)
{
    const auto e = Alinhamento::EsquerdaCentro, d = Alinhamento::DireitaCentro, dt = Alinhamento::DireitaTopo;
    TabelaColunas t;
    // Per order the grid gets one more column and one more title row, for the client and order
    // line.
    t.grade(ordens ? 6 : 5, ordens ? 3 : 2)
        .titulo(0, 2, e, QStringLiteral("Depositante"))
        .titulo(1, 0, Alinhamento::CentroCentro, QStringLiteral("Período"))
        .titulo(1, 1, e, QStringLiteral("Produto"))
        .titulo(1, 3, e, QStringLiteral("U/M"));
    if (ordens)
        t.titulo(2, 2, e, QStringLiteral("Cliente"))
            .titulo(2, 3, e, QStringLiteral("Ordem de Exp."))
            .titulo(2, 4, e, QStringLiteral("Número NF"))
            .titulo(2, 5, dt, QStringLiteral("Quantidade"));
    else
        t.titulo(1, 4, dt, QStringLiteral("Quantidade"));
    // std::exchange returns the label and leaves it empty, so only the first product row after a
    // month opens shows "MM/YYYY". Later rows of that month show an empty cell.
    const ValorCelula mes = [rotulo](const Registro &, CacheConsulta &) { return std::exchange(*rotulo, QString()); };
    // Measures a cell as its text plus three characters, leaving room for larger sums.
    const auto comNoves = [](const QString &v) { return v + QStringLiteral("999"); };
    // The quantity sits in grid column 5 per order and in column 4 per product. In the report it
    // prints at 139, 17 wide, with its title at 146.
    const PecaRelatorio quantidade{.coluna = 139, .celula = ordens ? 5 : 4, .largura = 17, .titulo = QStringLiteral("QUANTIDADE"),
                                   .colunaTitulo = 146};
    // In the report the depositor's code prints with a "D-" prefix at column 1 and its name at
    // column 9.
    t.tipoLinha({tagProdutos::Depositante,
                 {{1, e, CampoAparado(QStringLiteral("CHAVECOD")), ComBrancos(5), true},
                  {2, e, CampoAparado(QStringLiteral("NOME_DEPOSITANTE")), ComBrancos(10), true}},
                 {{.coluna = 1, .texto = [](const QStringList &c) { return QStringLiteral("D-") + c.value(1); },
                   .titulo = QStringLiteral("DEPOSITANTE")},
                  {.coluna = 9, .celula = 2}}});
    // The product's cells; without the orders its quantity too, and only the label bold.
    LinhaTabela produto{ordens ? tagProdutos::GrupoProduto : tagProdutos::Produto,
                        {{0, Alinhamento::CentroCentro, mes, ComBrancos(5), true},
                         {1, e, CampoAparado(QStringLiteral("CodigoItem")), ComBrancos(5), ordens},
                         {2, e, CampoAparado(QStringLiteral("Descricao")), ComBrancos(10), ordens},
                         {3, e, CampoAparado(QStringLiteral("UnidMedida")), ComBrancos(5), ordens}},
                        {{.coluna = 9, .celula = 0, .titulo = QStringLiteral("MÊS")},
                         {.coluna = 17, .celula = 1, .titulo = QStringLiteral("PRODUTO")},
                         {.coluna = 34, .celula = 2},
                         {.coluna = 90, .celula = 3, .titulo = QStringLiteral("U/M")}}};
    // Without orders the product row itself carries the quantity and is the detail row. With
    // orders the quantity goes to the order rows and the total.
    if (!ordens) {
        produto.celulas.push_back({4, d, QuantidadeCampo(Quantidade), comNoves, false});
        produto.relatorio.push_back(quantidade);
    }
    t.tipoLinha(std::move(produto));
    // The order line shows the client's code with a "C-" prefix in the report, followed by the
    // client name, order, invoice and quantity.
    t.tipoLinha({tagProdutos::Ordem,
                 {{1, e, CampoAparado(QStringLiteral("CLIENTE"))},
                  {2, e, NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"))},
                  {3, e, CampoAparado(QStringLiteral("NUMERO_OE"))},
                  {4, e, CampoAparado(QStringLiteral("NUMERO_NFF"))},
                  {5, d, QuantidadeCampo(Quantidade)}},
                 {{.coluna = 34, .texto = [](const QStringList &c) { return QStringLiteral("C-") + c.value(1); },
                   .titulo = QStringLiteral("CLIENTE")},
                  {.coluna = 42, .celula = 2},
                  {.coluna = 98, .celula = 3, .titulo = QStringLiteral("ORDEM EXP.")},
                  {.coluna = 109, .celula = 4, .titulo = QStringLiteral("NOTA FISCAL")},
                  quantidade}});
    // The total row is written by the product level's close with the summed quantity, and only the
    // per-order fill produces it.
    t.tipoLinha({tagProdutos::Total,
                 {{4, e, Fixo(QStringLiteral("Total")), ComBrancos(5), true}, {5, d, QuantidadeCampo(Quantidade), comNoves, true}},
                 {{.coluna = 119, .celula = 4}, {.coluna = 139, .celula = 5, .largura = 17}}});
    // The empty row before a depositor: an empty line.
    t.tipoLinha({tagProdutos::Branco, {}, {}});
    return t;
}

const TabelaColunas &tabelaProdutos(const InstantaneoConsulta &i)
{
    // These tables are only read for titles and the report. Their labels stay empty, since no fill
    // writes into them.
    static const TabelaColunas tabelas[2] = {tabelaProdutos(false, std::make_shared<QString>()),
                                             tabelaProdutos(true, std::make_shared<QString>())};
    return tabelas[porOrdem(i) ? 1 : 0];
}

}   // namespace

int ConsultaProdutosFaturados::leiaute(const InstantaneoConsulta &i) const
{
    // Detail option 1 chooses per order; any other value gives the summary.
    return i.opcao(produtosFaturados::Detalhado) == 1 ? produtosFaturados::PorOrdem : Resumido;
}

void ConsultaProdutosFaturados::preparaLeitura(InstantaneoConsulta &i) const
{
    // Before reading, the logged company is stored in the snapshot's texts under familia::Empresa.
    i.textos.insert(familia::Empresa, sessao().EmpresaLogada);
}

QStringList ConsultaProdutosFaturados::tabelasLidas() const
{
    // The tables listed are exactly the four in the SELECT's FROM list.
    return {QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF"), QStringLiteral("ENGAITCD"),
            QStringLiteral("SUPAEMPR")};
}

// The pointer refers into the static tables, so it stays valid after the call.
const TabelaColunas *ConsultaProdutosFaturados::colunas(const InstantaneoConsulta &i) const { return &tabelaProdutos(i); }

void ConsultaProdutosFaturados::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i,
                                         CacheConsulta &cache) const
{
    RegistrosDoRecordset registros(rs);
    PreencheProdutosFaturados(saida, registros, i, cache);
}

void PreencheProdutosFaturados(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i,
                               CacheConsulta &cache)
{
    const bool ordens = porOrdem(i);
    auto rotulo = std::make_shared<QString>();
    // Each fill builds its own table around a fresh label, so the month cell reads the same string
    // that abreMes writes.
    const TabelaColunas t = tabelaProdutos(ordens, rotulo);
    const auto abreMes = [rotulo](SaidaConsulta &, const Registro &r) {
        // The month arrives as "YYYYMM" and is rearranged into "MM/YYYY", with the year from the
        // first four characters and the month from the next two.
        const QString m = r.texto(Mes).trimmed();
        *rotulo = m.mid(4, 2) + QLatin1Char('/') + m.left(4);
    };
    // The writers capture t and cache by reference. They are valid only while this call runs,
    // which covers the whole of p.preenche.
    const auto escritor = [&cache, &t](const QString &tag) {
        return [&cache, &t, tag](SaidaConsulta &s, const Registro &r) { t.escreve(s, tag, r, cache); };
    };
    const QString produto = ordens ? tagProdutos::GrupoProduto : tagProdutos::Produto;

    PreenchimentoAgrupado p(saida);
    // The first level is the depositor: it writes the Depositante row, and its third callback adds
    // a Branco row.
    p.nivel({{QStringLiteral("CHAVETIPO"), QStringLiteral("CHAVECOD")}, escritor(tagProdutos::Depositante),
             [](SaidaConsulta &s) { s.novaLinha(tagProdutos::Branco); }});
    // The month level writes no row; it only sets the label that the next product row consumes.
    p.nivel({{Mes}, abreMes});
    // Only per order does the product become a group level. Its close writes the Total row,
    // summing Quantidade over the product's order rows.
    if (ordens)
        p.nivel({{QStringLiteral("CodigoItem")}, escritor(produto), {},
                 [&](SaidaConsulta &s, const TotalGrupo &total) { t.escreve(s, tagProdutos::Total, RegistroTotal(total), cache); },
                 {Quantidade}});
    // Each record writes one detail row: an Ordem row per order, or else the product row with its
    // quantity.
    p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) { t.escreve(s, ordens ? tagProdutos::Ordem : produto, r, cache); });
}

// ---- report ------------------------------------------------------------------------------------

QString ConsultaProdutosFaturados::tituloRelatorio(const InstantaneoConsulta &i) const
{
    // The title's suffix follows the stored layout, like the query and the tables.
    return QStringLiteral("PRODUTOS FATURADOS POR DEPOSITANTE")
           + (porOrdem(i) ? QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO") : QString());
}

std::vector<LinhaImpressa> ConsultaProdutosFaturados::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    const QString ate = QStringLiteral(" ATÉ ");
    // The range line prints the emission dates at column 1, the unit range at 60 and the depositor
    // range at 100.
    std::vector<LinhaImpressa> linhas = {
        {},
        {{1, TextoSelecaoDatas(QStringLiteral("EMISSÃO DE ORDEM DE EXP."), i.texto(familia::DataInicial), i.texto(familia::DataFinal),
                               QStringLiteral("EMISSÃO DE ORDEM DE EXP.: TODAS "))},
         {60, QStringLiteral("UNIDADE DE: ") + i.texto(familia::UnidadeInicial) + ate + i.texto(familia::UnidadeFinal)},
         {100, QStringLiteral("DEPOSITANTE DE: ") + i.texto(CodigoEmpresaInicial) + ate + i.texto(CodigoEmpresaFinal)}},
        {},
    };
    const TabelaColunas &t = tabelaProdutos(i);
    // Title lines follow the nesting: depositor first, then the product, then, per order, the
    // order line.
    linhas.push_back(t.titulosRelatorio(tagProdutos::Depositante));
    if (porOrdem(i)) {
        linhas.push_back(t.titulosRelatorio(tagProdutos::GrupoProduto));
        linhas.push_back(t.titulosRelatorio(tagProdutos::Ordem));
    } else {
        linhas.push_back(t.titulosRelatorio(tagProdutos::Produto));
    }
    return linhas;
}

// The per-order layout has one more title line, so its header is one line longer.
int ConsultaProdutosFaturados::linhasCabecalho(const InstantaneoConsulta &i) const { return porOrdem(i) ? 11 : 10; }

int ConsultaProdutosFaturados::margemPagina(const InstantaneoConsulta &i) const { return porOrdem(i) ? 2 : 1; }

// Every depositor row starts a page.
int ConsultaProdutosFaturados::novaPaginaAntes(const LinhaGrade &linha, const InstantaneoConsulta &)
{
    // A depositor row asks for a page break that continues the page numbering; every other row
    // asks for none.
    return linha.tag == tagProdutos::Depositante ? SegueNumeracao : 0;
}

}   // namespace zq

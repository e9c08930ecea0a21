/*
 * Builds the SQL and the grid for the stock-plan rows (VERATENDIMENTO) whose service in
 * ATENDIMENTO is confirmed and not closed. principal sums quantity and volumes per item, unit and
 * the DiaOuMesSQL expression of DATA_VER. origens reads the same selection's detail rows
 * (VERATENDIMENTODET) with their origin location, batch, shipping location and quantity. preenche
 * reads those origins once, keyed by unit, item and that expression, then PreencheTransferencias
 * walks the main records by product (by day first when Resumo is PorData), writing a detail row
 * and its origins under each. One column table, built on first use, serves the grid, the filling
 * and the report header.
 */
#include "queries/TransferenciasExpedicao.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "picking/Juncoes.h"
#include "queries/FamiliaAtendimento.h"

namespace zq {

using namespace familia;
using namespace transferencias;
namespace tagTransferencias = transferencias::tag;

namespace {

// A service confirmed and not closed, joined to the rows of `tabela` by the service's key.
Condicoes servicoConfirmadoAberto(const QString &tabela)
{
    Condicoes c = juncao::MesmoServico(QStringLiteral("ATENDIMENTO"), tabela);
    // Both tests are on ATENDIMENTO's columns, so the caller must have ATENDIMENTO in its FROM
    // list, or use this inside a subquery over ATENDIMENTO.
    c.ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO")).ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"));
    return c;
}

}   // namespace

QString transferencias::ListaProdutosTransferidos(const QString &empresa)
{
    // DISTINCT keeps an item once, however many detail rows of open services carry it; ENGAITCD
    // supplies its description, and "ORDER BY 1" sorts the list by code.
    return Comando::selecao(QStringLiteral("DISTINCT VERATENDIMENTODET.COD_ITEM AS Codigo, AITCD_DESCRICAO AS Nome"),
                            QStringLiteral("ATENDIMENTO, VERATENDIMENTODET, ENGAITCD"))
        .onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(empresa, 2))
        .onde(servicoConfirmadoAberto(QStringLiteral("VERATENDIMENTODET")))
        .ondeColunas(QStringLiteral("VERATENDIMENTODET.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

// ---- SELECT ------------------------------------------------------------------------------------

namespace {

// principal and origens both select, group and order by this column through the same helpers, so
// their values under the Transferencia alias match and the side read's keys find the main rows.
const QString DataVer = QStringLiteral("VERATENDIMENTO.DATA_VER");
// Alias of the day column in both SELECTs, one of the three side-read keys, and the field the
// grid's day cells read. Changing it in one place breaks the lookups.
const QString Transferencia = QStringLiteral("Transferencia");

// The band's selection on the plan rows.
Condicoes selecaoTransferencias(const InstantaneoConsulta &i)
{
    // Shared by principal and origens, so both read the same plan rows and every main line can
    // find its own origins: company (width 2), unit range, product range (width LarguraProduto)
    // and limits on DATA_VER.
    Condicoes c;
    c.onde(QStringLiteral("VERATENDIMENTO.EMPRESA"), Texto(i.texto(familia::Empresa), 2))
        .ondeFaixaTexto(QStringLiteral("VERATENDIMENTO.UNIDADE"), i.texto(familia::UnidadeInicial),
                        i.texto(familia::UnidadeFinal), familia::LarguraUnidade)
        .ondeFaixaTexto(QStringLiteral("VERATENDIMENTO.COD_ITEM"), i.texto(ProdutoInicial), i.texto(ProdutoFinal),
                        LarguraProduto, i.aberto(ProdutoFinal))
        .ondeLimitesData(DataVer, i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    return c;
}

// The service test of the plan rows: EXISTS their service, confirmed and not closed.
Comando servicoDoPlano()
{
    // The join to VERATENDIMENTO correlates this subquery with the outer plan row. Used through
    // ondeExiste, a plan row passes once whatever the number of matching services, so the sums are
    // not multiplied the way a plain join could multiply them.
    return Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTO"))
        .onde(servicoConfirmadoAberto(QStringLiteral("VERATENDIMENTO")));
}

}   // namespace

QString ConsultaTransferencias::principal(const InstantaneoConsulta &i) const
{
    const QString &s = i.servidor;
    // Column positions matter to the ORDER BY below: 1 item, 2 description, 3 unit of measure, 4
    // unit, 5 the day expression, then the two sums.
    const QString colunas =
        QStringLiteral("VERATENDIMENTO.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                       "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, VERATENDIMENTO.UNIDADE AS Unidade, ")
        + DiaOuMesSQL(DataVer, 8, Transferencia, s) + QStringLiteral(", ")
        + SomaSQL(QStringLiteral("VERATENDIMENTO.QUANTIDADE"), s) + QStringLiteral(" AS Quantidade, ")
        + SomaSQL(QStringLiteral("VERATENDIMENTO.VOLUMES"), s) + QStringLiteral(" AS Volumes");
    Condicoes c = selecaoTransferencias(i);
    c.ondeColunas(QStringLiteral("VERATENDIMENTO.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"))
        .ondeExiste(servicoDoPlano());
    // Every column that is not a sum is grouped, the day through AgrupaDiaOuMesSQL with the same
    // arguments as the selected DiaOuMesSQL, so each result row is one item, unit and day.
    const QString grupo = QStringLiteral("GROUP BY VERATENDIMENTO.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, "
                                         "ENGAITCD.AITCD_UNID_MEDIDA, VERATENDIMENTO.UNIDADE, ")
                          + AgrupaDiaOuMesSQL(DataVer, 8, Transferencia, s);
    // PorData sorts by day (5), item (1), unit (4); otherwise by item, unit, day. The order
    // follows the grouping levels PreencheTransferencias declares, day before product only for
    // PorData, so each level's rows arrive together.
    const QString ordem = i.opcao(Resumo) == PorData ? QStringLiteral(" ORDER BY 5, 1, 4") : QStringLiteral(" ORDER BY 1, 4, 5");
    return Comando::selecao(colunas, QStringLiteral("ENGAITCD, VERATENDIMENTO")).onde(c).resto(grupo + ordem).sql(s);
}

QString ConsultaTransferencias::origens(const InstantaneoConsulta &i) const
{
    const QString &s = i.servidor;
    // The aliases Unidade, CodigoItem and Transferencia are the side read's keys and must match
    // those of principal.
    const QString colunas = QStringLiteral("VERATENDIMENTO.UNIDADE AS Unidade, VERATENDIMENTO.COD_ITEM AS CodigoItem, ")
                            + DiaOuMesSQL(DataVer, 8, Transferencia, s)
                            + QStringLiteral(", VERATENDIMENTODET.LOCALORIGEM AS LocalOrigem, VERATENDIMENTODET.LOTE AS Lote, "
                                             "VERATENDIMENTODET.LOCALEXP AS LocalExp, "
                                             "VERATENDIMENTODET.QTD_LOCAL_LOTE AS Qtd_local_lote");
    // Same band selection and same EXISTS test as principal, so the origins read are exactly those
    // of the lines principal returns.
    Condicoes c = selecaoTransferencias(i);
    // A plan row's origins: the same service and item.
    c.e(juncao::MesmoServico(QStringLiteral("VERATENDIMENTO"), QStringLiteral("VERATENDIMENTODET")))
        .ondeColunas(QStringLiteral("VERATENDIMENTO.COD_ITEM"), QStringLiteral("VERATENDIMENTODET.COD_ITEM"))
        .ondeExiste(servicoDoPlano());
    // Within a line's key by origin location; batch and depositor only make the order certain.
    return Comando::selecao(colunas, QStringLiteral("VERATENDIMENTO, VERATENDIMENTODET"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY VERATENDIMENTO.UNIDADE, VERATENDIMENTO.COD_ITEM, ")
               + AgrupaDiaOuMesSQL(DataVer, 8, Transferencia, s)
               + QStringLiteral(", VERATENDIMENTODET.LOCALORIGEM, VERATENDIMENTODET.LOTE, VERATENDIMENTODET.DEPOSITANTE"))
        .sql(s);
}

QStringList ChavesOrigensTransferencias()
{
    // Key order matches the tuple PreencheTransferencias builds for its lookup: unit, item, day.
    return {QStringLiteral("Unidade"), QStringLiteral("CodigoItem"), Transferencia};
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

// "YYYYMMDD" as "DD/MM/YYYY".
QString dia(const QString &aaaammdd)
{
    const QString d = aaaammdd.trimmed();
    // Pieces are taken by position after trimming: characters 6–7 as day, 4–5 as month, 0–3 as
    // year. A shorter value gives shorter pieces, and an empty one gives "//".
    return d.mid(6, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.left(4);
}

ValorCelula diaCampo(const QString &alias)
{
    // The alias is captured by value because the reader outlives this call. The cache argument is
    // unused.
    return [alias](const Registro &r, CacheConsulta &) { return dia(r.texto(alias)); };
}

TabelaColunas montaTabelaTransferencias()
{
    // Nine columns under two title rows. Row 0 holds the product headings and row 1 the line and
    // origin headings, which the report header takes from the Produto and Detalhe row kinds.
    const auto e = Alinhamento::EsquerdaCentro, d = Alinhamento::DireitaCentro, dt = Alinhamento::DireitaTopo;
    TabelaColunas t;
    t.grade(9, 2)
        .titulo(0, 0, e, QStringLiteral("Produto"))
        .titulo(0, 2, e, QStringLiteral("U/M"))
        .titulo(1, 1, e, QStringLiteral("Unidade"))
        .titulo(1, 2, Alinhamento::CentroCentro, QStringLiteral("Transferência"))
        .titulo(1, 3, dt, QStringLiteral("Quantidade"))
        .titulo(1, 4, dt, QStringLiteral("Volumes"))
        .titulo(1, 5, e, QStringLiteral("Local Origem"))
        .titulo(1, 6, e, QStringLiteral("Lote"))
        .titulo(1, 7, e, QStringLiteral("Local Exp."))
        .titulo(1, 8, dt, QStringLiteral("Quantidade"));
    // A day and a product print their cells at the product's columns.
    const std::vector<PecaRelatorio> produto = {{.coluna = 1, .celula = 0, .titulo = QStringLiteral("PRODUTO")},
                                                {.coluna = 18, .celula = 1},
                                                {.coluna = 74, .celula = 2, .titulo = QStringLiteral("U/M")}};
    // The day row has one cell, 0, shown as DD/MM/YYYY. It takes the product's report pieces, so
    // its text prints where the product's code does.
    t.tipoLinha({tagTransferencias::Data,
                 {{0, e, diaCampo(Transferencia), [](const QString &v) { return v + QStringLiteral("99"); }, true}},
                 produto});
    // Code, description and unit of measure, trimmed, in cells 0 to 2, matching the three product
    // pieces.
    t.tipoLinha({tagTransferencias::Produto,
                 {{0, e, CampoAparado(QStringLiteral("CodigoItem")), ComBrancos(5), true},
                  {1, e, CampoAparado(QStringLiteral("Descricao")), ComBrancos(10), true},
                  {2, e, CampoAparado(QStringLiteral("UnidMedida")), ComBrancos(5), true}},
                 produto});
    // No cells and no report pieces: only the separator PreencheTransferencias adds before a
    // product.
    t.tipoLinha({tagTransferencias::Branco, {}, {}});
    // A line and its further origins print what they hold.
    const std::vector<PecaRelatorio> linha = {
        {.coluna = 18, .celula = 1, .titulo = QStringLiteral("UNIDADE"), .omiteVazia = true},
        {.coluna = 50, .celula = 2, .titulo = QStringLiteral("TRANSFERÊNCIA"), .colunaTitulo = 48, .omiteVazia = true},
        {.coluna = 63, .celula = 3, .largura = 17, .titulo = QStringLiteral("QUANTIDADE"), .omiteVazia = true},
        {.coluna = 82, .celula = 4, .largura = 13, .titulo = QStringLiteral("VOLUMES"), .omiteVazia = true},
        {.coluna = 97, .celula = 5, .titulo = QStringLiteral("LOCAL ORIGEM"), .colunaTitulo = 96, .omiteVazia = true},
        {.coluna = 109, .celula = 6, .titulo = QStringLiteral("LOTE"), .omiteVazia = true},
        {.coluna = 126, .celula = 7, .titulo = QStringLiteral("LOCAL EXP."), .omiteVazia = true},
        {.coluna = 139, .celula = 8, .largura = 17, .titulo = QStringLiteral("QUANTIDADE"), .omiteVazia = true}};
    // A detail row fills cells 1 to 4. Cells 5 to 8 of the same row receive its first origin
    // through escreveEm. Detail and origin rows share the linha pieces, all marked omiteVazia,
    // since each kind leaves the other's cells empty.
    t.tipoLinha({tagTransferencias::Detalhe,
                 {{1, e, CampoAparado(QStringLiteral("Unidade"))},
                  {2, Alinhamento::CentroCentro, diaCampo(Transferencia), MedidaFixa(QStringLiteral("99/99/9999"))},
                  {3, d, QuantidadeCampo(QStringLiteral("Quantidade"))},
                  {4, d, QuantidadeCampo(QStringLiteral("Volumes"))}},
                 linha});
    // An origin's location, batch, shipping location and quantity in columns 5 to 8 (of the
    // line's row for its first origin).
    t.tipoLinha({tagTransferencias::Origem,
                 {{5, e, CampoAparado(QStringLiteral("LocalOrigem"))},
                  {6, e, CampoAparado(QStringLiteral("Lote"))},
                  {7, e, CampoAparado(QStringLiteral("LocalExp"))},
                  {8, d, QuantidadeCampo(QStringLiteral("Qtd_local_lote"))}},
                 linha});
    return t;
}

const TabelaColunas &tabelaTransferencias()
{
    // A function-local static is built once, on first call, and its initialisation is thread-safe
    // in C++11. Its address, returned by colunas, stays valid for the life of the program.
    static const TabelaColunas t = montaTabelaTransferencias();
    return t;
}

}   // namespace

void PreencheTransferencias(SaidaConsulta &saida, FonteRegistros &registros, const LeituraLateral &origens,
                            const InstantaneoConsulta &i, CacheConsulta &cache)
{
    const TabelaColunas &t = tabelaTransferencias();
    // Makes one row writer per tag. t and cache are captured by reference, valid because p lives
    // only within this call. The tag is captured by value.
    const auto escritor = [&t, &cache](const QString &tag) {
        return [&t, &cache, tag](SaidaConsulta &s, const Registro &r) { t.escreve(s, tag, r, cache); };
    };
    // The order of the nivel calls sets the nesting. With PorData the day level comes first and
    // each day then breaks by product; otherwise the product is the only level.
    PreenchimentoAgrupado p(saida);
    if (i.opcao(Resumo) == PorData)
        p.nivel({{Transferencia}, escritor(tagTransferencias::Data)});
    // An empty row before every product but the first of the result, a new day's first too.
    p.nivel({{QStringLiteral("CodigoItem")}, escritor(tagTransferencias::Produto),
             [](SaidaConsulta &s) { s.novaLinha(tagTransferencias::Branco); }});
    // For each main record: write the detail row and keep its index l, then fetch the origins
    // matching its unit, item and day. The first goes into row l; each further one gets a new
    // Origem row. With no origins only the detail row is written, its cells 5 to 8 empty.
    p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) {
        const int l = t.escreve(s, tagTransferencias::Detalhe, r, cache);
        const std::vector<const Registro *> lotes =
            origens.todas({r.texto(QStringLiteral("Unidade")), r.texto(QStringLiteral("CodigoItem")), r.texto(Transferencia)});
        for (size_t k = 0; k < lotes.size(); ++k)
            t.escreveEm(s, k == 0 ? l : s.novaLinha(tagTransferencias::Origem), tagTransferencias::Origem, *lotes[k], cache);
    });
}

// ---- the definition ------------------------------------------------------------------------------

void ConsultaTransferencias::preparaLeitura(InstantaneoConsulta &i) const { i.textos.insert(familia::Empresa, sessao().EmpresaLogada); }

// ENGAITCD is read by principal only, and VERATENDIMENTODET by origens and the product list.
QStringList ConsultaTransferencias::tabelasLidas() const
{
    return {QStringLiteral("ATENDIMENTO"), QStringLiteral("VERATENDIMENTO"), QStringLiteral("VERATENDIMENTODET"),
            QStringLiteral("ENGAITCD")};
}

// The table does not depend on the snapshot.
const TabelaColunas *ConsultaTransferencias::colunas(const InstantaneoConsulta &) const { return &tabelaTransferencias(); }

void ConsultaTransferencias::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i,
                                      CacheConsulta &cache) const
{
    // The origins of every line, read once for the consult.
    LeituraLateral lidas;
    // Read before any record is filled, from the same snapshot i, so its selection matches the
    // main recordset's. Keyed by ChavesOrigensTransferencias.
    lidas.le(sessao().banco(), origens(i), ChavesOrigensTransferencias());
    // Wrapping the recordset lets PreencheTransferencias take any FonteRegistros, not just a
    // database recordset.
    RegistrosDoRecordset registros(rs);
    PreencheTransferencias(saida, registros, lidas, i, cache);
}

std::vector<LinhaImpressa> ConsultaTransferencias::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    // Five lines: blank, the selection (dates at column 1, products at 48, units at 101), blank,
    // then the product and detail title rows of the grid table.
    const QString ate = QStringLiteral(" ATÉ ");
    return {
        {},
        {{1, TextoSelecaoDatas(QStringLiteral("TRANSFERÊNCIA"), i.texto(familia::DataInicial), i.texto(familia::DataFinal),
                               QStringLiteral("TRANSFERÊNCIA: TODAS "))},
         {48, QStringLiteral("PRODUTO DE: ") + i.texto(ProdutoInicial) + ate + i.texto(ProdutoFinal)},
         {101, QStringLiteral("UNIDADE DE: ") + i.texto(familia::UnidadeInicial) + ate + i.texto(familia::UnidadeFinal)}},
        {},
        tabelaTransferencias().titulosRelatorio(tagTransferencias::Produto),
        tabelaTransferencias().titulosRelatorio(tagTransferencias::Detalhe),
    };
}

}   // namespace zq

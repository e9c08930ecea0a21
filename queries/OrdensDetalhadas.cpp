/*
 * Builds the SQL, the grid and the report of the detailed orders consult. The main SELECT is a
 * UNION ALL of two halves that share the band's selection, the joins and the state conditions:
 * order lines whose item has a VNDADFIT weight row, then those without, with weight zero. preenche
 * first runs one side read of packed quantities keyed by unit, order and item. It then wraps the
 * recordset in RegistrosComVolumes, so each item row also gets its line weight and volumes, and
 * writes carrier and order breaks with a closing row per order. One static column table feeds the
 * grid, the lookups, the report header and the report lines, so their columns stay aligned.
 */
#include "queries/OrdensDetalhadas.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/FaixasSQL.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/FaixaSelecao.h"
#include "picking/Juncoes.h"
#include "queries/FamiliaAtendimento.h"

#include <initializer_list>

namespace zq {

using namespace ordensDetalhadas;

// ---- the band's pick lists -----------------------------------------------------------------

namespace {

// The depositor's order numbers, or their invoice numbers.
QString listaDoDepositante(bool notas, const QString &empresa, const QString &tipo, const QString &depositante)
{
    // Only the code column differs between the two lists. Both filter on company, depositor type
    // and depositor with the same widths (2, 1, 5) that the main SELECT uses, and ORDER BY 2 sorts
    // on the emission date aliased as Nome.
    const QString colunas = notas ? QStringLiteral("ORDEMEXP.NUMERO_NFF AS Codigo, ORDEMEXP.DATA_EMISSAO_OE AS Nome")
                                  : QStringLiteral("ORDEMEXP.NUMERO_OE AS Codigo, ORDEMEXP.DATA_EMISSAO_OE AS Nome");
    return Comando::selecao(colunas, QStringLiteral("ORDEMEXP"))
        .onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), Texto(tipo, 1))
        .onde(QStringLiteral("ORDEMEXP.DEPOSITANTE"), Texto(depositante, 5))
        .resto(QStringLiteral("ORDER BY 2 DESC"))
        .sql();
}

}   // namespace

QString ordensDetalhadas::ListaOrdensDepositante(const QString &empresa, const QString &tipo, const QString &depositante)
{
    return listaDoDepositante(false, empresa, tipo, depositante);
}

QString ordensDetalhadas::ListaNotasDepositante(const QString &empresa, const QString &tipo, const QString &depositante)
{
    return listaDoDepositante(true, empresa, tipo, depositante);
}

// ---- SELECT ------------------------------------------------------------------------------------

namespace {

// The selection both halves carry: the depositor, the unit, order, emission and invoice ranges.
void selecaoDetalhadas(Condicoes &c, const InstantaneoConsulta &i)
{
    // Both halves of principal get this same selection. The volumes read repeats the company,
    // unit, depositor and order filters but not the emission or invoice ranges; it is only looked
    // up by key, so extra groups there are never shown.
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(i.texto(ordensDetalhadas::Empresa), 2))
        .onde(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), Texto(i.texto(TipoEmpresa), 1))
        .onde(QStringLiteral("ORDEMEXP.DEPOSITANTE"), Texto(i.texto(CodigoEmpresa), 5))
        .ondeFaixaTexto(familia::ColunaFaixaUnidade(QStringLiteral("ORDEMEXP.UNIDADE"), i.servidor),
                        i.texto(ordensDetalhadas::UnidadeInicial), i.texto(ordensDetalhadas::UnidadeFinal),
                        ordensDetalhadas::LarguraUnidade)
        .ondeFaixa(QStringLiteral("ORDEMEXP.NUMERO_OE"), Texto(i.texto(OrdemInicial), LarguraNumero),
                   Texto(i.texto(OrdemFinal), LarguraNumero))
        .ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(ordensDetalhadas::DataInicial),
                         i.texto(ordensDetalhadas::DataFinal))
        .ondeFaixa(QStringLiteral("ORDEMEXP.NUMERO_NFF"), Texto(i.texto(NotaInicial), LarguraNumero),
                   Texto(i.texto(NotaFinal), LarguraNumero));
}

// The order's lines, their items and the order's client, each read from the row before.
void juncoes(Condicoes &c)
{
    // The FROM lists in principal are plain cross joins, so these conditions are what relate the
    // order's lines, items and client to each order. Without them every order would pair with
    // every line.
    c.e(juncao::LinhasDaOrdem())
        .e(juncao::ItemDaLinha())
        .e(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA")));
}

// A sub-select of `tabela` tied to the order by its key.
Comando daOrdem(const QString &tabela, const QString &origem)
{
    // Used inside EXISTS / NOT EXISTS, so the sub-select is correlated with the outer query's
    // ORDEMEXP row through the order key.
    return Comando::selecao(QStringLiteral("*"), origem).onde(juncao::MesmaOrdem(tabela, QStringLiteral("ORDEMEXP")));
}

// The order's service with its header.
Comando emAtendimento()
{
    // The detail table ties the service to the order and the header carries the dates. The caller
    // adds the confirmation and closing date tests on ATENDIMENTO.
    return daOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTODET, ATENDIMENTO"))
        .onde(juncao::MesmoServico(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTO")));
}

// The ticked states, each a condition on the order; several are joined by OR.
void estados(Condicoes &c, const InstantaneoConsulta &i)
{
    // Each ticked box adds one alternative. With none ticked, c is left as it was and no state
    // filter applies.
    std::vector<Condicoes> alternativas;
    if (i.opcao(SemAtendimento) == 1)
        alternativas.emplace_back().ondeNaoExiste(daOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTODET")));
    if (i.opcao(ATransferir) == 1)
        alternativas.emplace_back().ondeExiste(emAtendimento().ondeNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO")));
    if (i.opcao(EmExpedicao) == 1)
        alternativas.emplace_back().ondeExiste(emAtendimento()
                                                   .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
                                                   .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO")));
    // "Expedidas" tests the order's own status 'E' rather than the service dates. The grid's
    // "Encerrada" cell reads the same flag.
    if (i.opcao(Expedidas) == 1)
        alternativas.emplace_back().onde(QStringLiteral("ORDEMEXP.STATUS_OE"), Texto(QStringLiteral("E"), 1));
    if (i.opcao(SemVolumes) == 1)
        alternativas.emplace_back().ondeNaoExiste(daOrdem(QStringLiteral("ORDEMEXPVOL"), QStringLiteral("ORDEMEXPVOL")));
    // A single alternative is ANDed in directly, as a Condicoes.
    if (alternativas.size() == 1) {
        c.e(alternativas.front());
    } else if (alternativas.size() > 1) {
        // Several alternatives are rendered to SQL for the current engine and wrapped in
        // parentheses, so the OR does not bind with the surrounding ANDs. For example, ATransferir
        // plus SemVolumes gives "( EXISTS(...) OR NOT EXISTS(...) )".
        QStringList partes;
        for (const Condicoes &a : alternativas)
            partes << a.sql(i.servidor);
        c.ondeExpressao(QStringLiteral("( ") + partes.join(QStringLiteral(" OR ")) + QStringLiteral(" )"));
    }
}

// Lists every non-aggregate column of colunasItens, so QUANTIDADE_OE is summed per order and item.
// Several lines of the same item in one order therefore come out as one row. The first half
// appends the weight column because it selects it too.
const QString AgrupaOrdem = QStringLiteral(
    "GROUP BY ORDEMEXP.UNIDADE, ORDEMEXP.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
    "ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.STATUS_OE, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
    "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA");

// `peso` is spliced in as a SQL expression for column 14. Both halves must produce the same
// columns in the same positions, since UNION ALL matches by position and the final ORDER BY uses
// column numbers.
QString colunasItens(const QString &peso, const QString &servidor)
{
    return QStringLiteral("ORDEMEXP.UNIDADE AS UNIDADE, ORDEMEXP.NUMERO_OE AS NUMERO_OE, ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, "
                          "ORDEMEXP.TIPO_TRANS AS TIPO_TRANS, ORDEMEXP.TRANSPORTADORA AS TRANSPORTADORA, "
                          "ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO_OE, ORDEMEXP.STATUS_OE AS STATUS_OE, "
                          "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                          "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXPNF.COD_ITEM AS COD_ITEM, "
                          "ENGAITCD.AITCD_DESCRICAO AS DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA AS UNID_MED, ")
           + peso + QStringLiteral(" AS PESO_BRUTO, ")
           + familia::SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("QUANTIDADE_OE"), servidor);
}

}   // namespace

// Two condition sets are built because the halves differ only in how VNDADFIT is treated. Each
// line falls in exactly one half, depending on whether its item has a VNDADFIT row.
QString ConsultaOrdensDetalhadas::principal(const InstantaneoConsulta &i) const
{
    const QString &k = i.servidor;
    Condicoes comPeso;
    selecaoDetalhadas(comPeso, i);
    juncoes(comPeso);
    // Ties VNDADFIT to the line's item; the first half keeps only lines whose item has a weight
    // row.
    comPeso.e(juncao::ColunaDe(QStringLiteral("VNDADFIT.ADFIT_COD_ITEM"), QStringLiteral("ORDEMEXPNF.COD_ITEM")));
    estados(comPeso, i);

    Condicoes semPeso;
    selecaoDetalhadas(semPeso, i);
    juncoes(semPeso);
    // The complement of the first half: lines whose item has no VNDADFIT row at all.
    semPeso.ondeNaoExiste(Comando::selecao(QStringLiteral("*"), QStringLiteral("VNDADFIT"))
                              .ondeColunas(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("VNDADFIT.ADFIT_COD_ITEM")));
    estados(semPeso, i);

    // On SQLite the weight of the second half is a real zero, so that the column reads as a
    // number with decimals whichever half the first row comes from.
    const QString zero = k == servidor::SQLITE ? QStringLiteral("0.0") : QStringLiteral("0");
    // Weight from VNDADFIT; the weight is added to the GROUP BY because it is a selected
    // non-aggregate column.
    const QString primeira = Comando::selecao(colunasItens(QStringLiteral("VNDADFIT.ADFIT_PESO_BRUTO"), k),
                                              QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD CROSS JOIN VNDADFIT CROSS JOIN SUPAEMPR"))
                                 .onde(comPeso)
                                 .resto(AgrupaOrdem + QStringLiteral(", VNDADFIT.ADFIT_PESO_BRUTO"))
                                 .sql(k);
    // Weight is the literal zero chosen above, and VNDADFIT is absent from the FROM.
    const QString segunda = Comando::selecao(colunasItens(zero, k), QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD CROSS JOIN SUPAEMPR"))
                                .onde(semPeso)
                                .resto(AgrupaOrdem)
                                .sql(k);
    // By unit, carrier and order; within an order by item, so that the lines keep one order on
    // every engine.
    return primeira + QStringLiteral(" UNION ALL ") + segunda + QStringLiteral(" ORDER BY 1,4,5,2,11");
}

// Groups on the same three columns that RegistrosComVolumes looks up and that preenche gives as
// the side read's key. Changing one of the three requires changing the other two.
QString VolumesOrdensDetalhadas(const InstantaneoConsulta &i)
{
    Condicoes c;
    c.onde(QStringLiteral("ORDEMEXPVOL.EMPRESA"), Texto(i.texto(ordensDetalhadas::Empresa), 2))
        .ondeFaixaTexto(familia::ColunaFaixaUnidade(QStringLiteral("ORDEMEXPVOL.UNIDADE"), i.servidor),
                        i.texto(ordensDetalhadas::UnidadeInicial),
                        i.texto(ordensDetalhadas::UnidadeFinal), ordensDetalhadas::LarguraUnidade)
        .onde(QStringLiteral("ORDEMEXPVOL.TIPO_DEPOSITANTE"), Texto(i.texto(TipoEmpresa), 1))
        .onde(QStringLiteral("ORDEMEXPVOL.DEPOSITANTE"), Texto(i.texto(CodigoEmpresa), 5))
        .ondeFaixa(QStringLiteral("ORDEMEXPVOL.NUMERO_OE"), Texto(i.texto(OrdemInicial), LarguraNumero),
                   Texto(i.texto(OrdemFinal), LarguraNumero));
    return Comando::selecao(QStringLiteral("ORDEMEXPVOL.UNIDADE AS UNIDADE, ORDEMEXPVOL.NUMERO_OE AS NUMERO_OE, "
                                           "ORDEMEXPVOL.COD_ITEM AS COD_ITEM, ")
                                + familia::SomaSQL(QStringLiteral("ORDEMEXPVOL.QTD_VOLUME_OE"), QStringLiteral("QTD_VOLUMES"),
                                                   i.servidor),
                            QStringLiteral("ORDEMEXPVOL"))
        .onde(c)
        .resto(QStringLiteral("GROUP BY ORDEMEXPVOL.UNIDADE, ORDEMEXPVOL.NUMERO_OE, ORDEMEXPVOL.COD_ITEM"))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

// Number masks applied by numero(): weights with three decimals, quantities and counts as whole
// numbers.
const QString FormatoPeso = QStringLiteral("##,###,##0.000");
const QString FormatoQuantidade = QStringLiteral("##,###,##0");
// The columns the fill adds to each record.
const QString PesoLinha = QStringLiteral("PESO_LINHA");
const QString Volumes = QStringLiteral("VOLUMES");

// The records of the main SELECT with the line's weight (quantity times unit weight) and its
// packed quantity from the side read.
class RegistrosComVolumes : public FonteRegistros
{
public:
    // Holds references only: the recordset source and the side read must outlive it.
    // PreencheOrdensDetalhadas keeps both alive for the whole fill.
    RegistrosComVolumes(FonteRegistros &base, const LeituraLateral &volumes) : m_base(base), m_volumes(volumes) {}

    QVariant valor(const QString &coluna) const override
    {
        // Line weight is quantity times unit weight, for example 12 × 1.250 = 15.000. Rows from
        // the second half have PESO_BRUTO 0, so their line weight is 0.
        if (coluna == PesoLinha)
            return (m_base.numero(QStringLiteral("QUANTIDADE_OE")) * m_base.numero(QStringLiteral("PESO_BRUTO"))).paraTexto();
        if (coluna == Volumes) {
            // Looks up the current record's unit, order and item in the side read.
            const Registro *v = m_volumes.busca({m_base.texto(QStringLiteral("UNIDADE")), m_base.texto(QStringLiteral("NUMERO_OE")),
                                                 m_base.texto(QStringLiteral("COD_ITEM"))});
            // With no packed volumes for that key, the cell shows 0 instead of staying empty.
            return v ? v->numero(QStringLiteral("QTD_VOLUMES")).paraTexto() : QStringLiteral("0");
        }
        return m_base.valor(coluna);
    }
    QString texto(const QString &coluna) const override
    {
        // The two computed columns have no base column, so their text goes through valor. Every
        // other column passes to the base unchanged.
        if (coluna == PesoLinha || coluna == Volumes)
            return valor(coluna).toString();
        return m_base.texto(coluna);
    }
    // Iteration is the base's own: the wrapper adds columns, never rows.
    bool fim() const override { return m_base.fim(); }
    void proximo() override { m_base.proximo(); }

private:
    FonteRegistros &m_base;
    const LeituraLateral &m_volumes;
};

// A cell that reads `coluna` as a number and formats it with the mask. It works for the computed
// PESO_LINHA and VOLUMES as well as SELECT columns.
ValorCelula numero(const QString &coluna, const QString &formato)
{
    return [coluna, formato](const Registro &r, CacheConsulta &) { return r.numero(coluna).formata(formato); };
}

// Singular for 0 and 1, plural above 1. For example, 3 gives "3 ITENS NA ORDEM DE EXP." and 1
// gives "1 ITEM NA ORDEM DE EXP.".
QString textoItens(int n)
{
    return Decimal(n).formata(FormatoQuantidade)
           + (n > 1 ? QStringLiteral(" ITENS NA ORDEM DE EXP.") : QStringLiteral(" ITEM NA ORDEM DE EXP."));
}

// "D-00012 NAME": a partner's type, code and name cells as the report prints them.
QString empresaImpressa(const QStringList &t) { return t.value(1) + QLatin1Char('-') + t.value(2) + QLatin1Char(' ') + t.value(3); }

// Grid cells are numbered 0–8 across the three title rows. Report pieces place a cell's text at a
// print column, and empresaImpressa joins cells 1–3 of the row into one printed text.
TabelaColunas montaTabelaDetalhadas()
{
    using namespace familia;
    const auto e = Alinhamento::EsquerdaCentro, c = Alinhamento::CentroCentro, d = Alinhamento::DireitaCentro,
               dt = Alinhamento::DireitaTopo;
    TabelaColunas t;
    t.grade(ColunasOrdensDetalhadas, TitulosOrdensDetalhadas)
        .titulo(0, 0, e, QStringLiteral("Unidade"))
        .titulo(0, 3, e, QStringLiteral("Transportadora"))
        .titulo(1, 3, e, QStringLiteral("Cliente"))
        .titulo(1, 4, e, QStringLiteral("Ordem de Exp."))
        .titulo(1, 5, e, QStringLiteral("Número NF"))
        .titulo(1, 6, c, QStringLiteral("Emissão"))
        .titulo(1, 7, c, QStringLiteral("Encerrada"))
        .titulo(2, 2, e, QStringLiteral("Produto"))
        .titulo(2, 4, c, QStringLiteral("U/M"))
        .titulo(2, 5, dt, QStringLiteral("Peso Bruto Unit."))
        .titulo(2, 6, dt, QStringLiteral("Quantidade"))
        .titulo(2, 7, dt, QStringLiteral("Volumes"))
        .titulo(2, 8, dt, QStringLiteral("Peso Bruto"));
    // Carrier row: unit, then the carrier's type, code and name in cells 1–3, which
    // empresaImpressa prints at column 10.
    LinhaTabela transportadora{ordensDetalhadas::tag::Transportadora,
                               {{0, e, Campo(QStringLiteral("UNIDADE")), ComBrancos(5)},
                                {1, c, Campo(QStringLiteral("TIPO_TRANS")), ComBrancos(5), true},
                                {2, e, Campo(QStringLiteral("TRANSPORTADORA")), ComBrancos(5), true},
                                {3, e, NomeEmpresaCampos(QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")),
                                 ComBrancos(10), true}},
                               {{.coluna = 1, .celula = 0, .titulo = QStringLiteral("UNIDADE")},
                                {.coluna = 10, .texto = empresaImpressa, .titulo = QStringLiteral("TRANSPORTADORA")}}};
    transportadora.brancasAntes = 1;
    // Declares the carrier's type/code pair as a lookup; buscas() returns the table's lookups.
    transportadora.buscas = {{QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")}};
    t.tipoLinha(std::move(transportadora));
    const MedidaCelula dezBrancos = ComBrancos(10);
    // Order row: the client's type, code and name occupy cells 1–3 like the carrier's, so the same
    // empresaImpressa prints the client at column 10.
    t.tipoLinha({ordensDetalhadas::tag::Ordem,
                 {{1, c, Campo(QStringLiteral("TIPO_CLIENTE")), ComBrancos(5), true},
                  {2, e, Campo(QStringLiteral("CLIENTE")), ComBrancos(5), true},
                  {3, e, CampoAparado(QStringLiteral("NOME_CLIENTE")), dezBrancos, true},
                  {4, e, Campo(QStringLiteral("NUMERO_OE")), dezBrancos, true},
                  {5, e, Campo(QStringLiteral("NUMERO_NFF")), dezBrancos, true},
                  {6, c, DataCampo(QStringLiteral("DATA_EMISSAO_OE")), MedidaFixa(QString(10, QLatin1Char(' ')) + QStringLiteral("99/99/9999")),
                   true},
                  {7, c,
                   [](const Registro &r, CacheConsulta &) {
                       // "S" only when the order's status is 'E', the same status the "Expedidas"
                       // box filters on; any other status shows "N".
                       return r.texto(QStringLiteral("STATUS_OE")) == QLatin1String("E") ? QStringLiteral("S") : QStringLiteral("N");
                   },
                   MedidaFixa(QString(10, QLatin1Char(' ')) + QStringLiteral("W")), true}},
                 {{.coluna = 10, .texto = empresaImpressa, .titulo = QStringLiteral("CLIENTE")},
                  {.coluna = 74, .celula = 4, .titulo = QStringLiteral("ORDEM EXP.")},
                  {.coluna = 85, .celula = 5, .titulo = QStringLiteral("NOTA FISCAL")},
                  {.coluna = 96, .celula = 6, .titulo = QStringLiteral("EMISSÃO"), .colunaTitulo = 97},
                  {.coluna = 111, .celula = 7, .titulo = QStringLiteral("ENCERRADA"), .colunaTitulo = 107}}});
    // Shared by the item and the total rows. The total's item count therefore prints at the
    // description's column 35 and its weight under "PESO BRUTO" at column 141.
    const std::vector<PecaRelatorio> item = {
        {.coluna = 18, .celula = 2, .titulo = QStringLiteral("PRODUTO")},
        {.coluna = 35, .celula = 3},
        {.coluna = 91, .celula = 4, .titulo = QStringLiteral("U/M")},
        {.coluna = 98, .celula = 5, .largura = 15, .titulo = QStringLiteral("PESO BRUTO UNIT."), .colunaTitulo = 97},
        {.coluna = 115, .celula = 6, .largura = 11, .titulo = QStringLiteral("QUANTIDADE"), .colunaTitulo = 116},
        {.coluna = 128, .celula = 7, .largura = 11, .titulo = QStringLiteral("VOLUMES"), .colunaTitulo = 132},
        {.coluna = 141, .celula = 8, .largura = 15, .titulo = QStringLiteral("PESO BRUTO"), .colunaTitulo = 146}};
    // Cells 7 and 8 read VOLUMES and PESO_LINHA, which exist only through RegistrosComVolumes.
    // This row must be written from that wrapped source.
    t.tipoLinha({ordensDetalhadas::tag::Item,
                 {{2, e, Campo(QStringLiteral("COD_ITEM"))},
                  {3, e, CampoAparado(QStringLiteral("DESCRICAO"))},
                  {4, c, Campo(QStringLiteral("UNID_MED"))},
                  {5, d, numero(QStringLiteral("PESO_BRUTO"), FormatoPeso)},
                  {6, d, numero(QStringLiteral("QUANTIDADE_OE"), FormatoQuantidade)},
                  {7, d, numero(Volumes, FormatoQuantidade)},
                  {8, d, numero(PesoLinha, FormatoPeso)}},
                 item});
    // The order's closing row: its count of items, sized on the plural text whatever the count,
    // with 10 blanks; its weight.
    t.tipoLinha({ordensDetalhadas::tag::Total,
                 {{3, e, [](const Registro &r, CacheConsulta &) { return textoItens(r.valor(RegistroTotal::Detalhes).toInt()); },
                   [](const QString &itens) {
                       // For example, a count of 1 is measured as ten blanks plus "1 ITENS NA
                       // ORDEM DE EXP.", so the column is wide enough for any count.
                       return QString(10, QLatin1Char(' ')) + QString(itens).replace(QStringLiteral(" ITEM NA "), QStringLiteral(" ITENS NA "));
                   },
                   true},
                  {8, dt, numero(PesoLinha, FormatoPeso), [](const QString &peso) { return peso + QStringLiteral("999"); }, true}},
                 item});
    return t;
}

// Built once on first use (a function-local static) and then shared read-only by every caller in
// this file.
const TabelaColunas &tabelaDetalhadas()
{
    static const TabelaColunas t = montaTabelaDetalhadas();
    return t;
}

}   // namespace

void MontaGradeOrdensDetalhadas(SaidaConsulta &saida) { tabelaDetalhadas().monta(saida); }

// The wrapper must sit between the recordset and the fill, so that the item and total rows find
// the computed columns.
int PreencheOrdensDetalhadas(SaidaConsulta &saida, FonteRegistros &registros, const LeituraLateral &volumes, CacheConsulta &cache)
{
    RegistrosComVolumes fonte(registros, volumes);
    const TabelaColunas &t = tabelaDetalhadas();
    PreenchimentoAgrupado p(saida);
    // An order belongs to one carrier: a carrier break always closes the order before it. The
    // order is told by its unit and number (a number is unique only within a unit).
    NivelGrupo transportadora;
    // Including UNIDADE means the same carrier in two units opens two carrier groups.
    transportadora.chaves = {QStringLiteral("UNIDADE"), QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")};
    transportadora.linhaGrupo = [&](SaidaConsulta &s, const Registro &r) { t.escreve(s, ordensDetalhadas::tag::Transportadora, r, cache); };
    NivelGrupo ordem;
    ordem.chaves = {QStringLiteral("UNIDADE"), QStringLiteral("NUMERO_OE")};
    ordem.linhaGrupo = [&](SaidaConsulta &s, const Registro &r) { t.escreve(s, ordensDetalhadas::tag::Ordem, r, cache); };
    // RegistroTotal exposes the group's record count as Detalhes and its sums. The Total row reads
    // these for "N ITENS" and the order weight.
    ordem.linhaTotal = [&](SaidaConsulta &s, const TotalGrupo &total) {
        t.escreve(s, ordensDetalhadas::tag::Total, RegistroTotal(total), cache);
    };
    // Only the order level sums; the carrier level has no closing row and no sums.
    ordem.somas = {PesoLinha};
    p.nivel(std::move(transportadora)).nivel(std::move(ordem));
    // Every record writes one item row, after any break rows the levels write; the record index is
    // unused.
    return p.preenche(fonte, [&](SaidaConsulta &s, const Registro &r, int) { t.escreve(s, ordensDetalhadas::tag::Item, r, cache); });
}

// ---- report ------------------------------------------------------------------------------------

QString ConsultaOrdensDetalhadas::sufixoTitulo(const InstantaneoConsulta &i) const
{
    // The array order fixes the order of the suffix texts. For example, ATransferir plus
    // SemVolumes gives " - A TRANSFERIR - SEM VOLUMES", and no box ticked gives an empty suffix.
    static const std::pair<const QString *, const char *> estados[] = {
        {&SemAtendimento, " - SEM ATENDIMENTO"}, {&ATransferir, " - A TRANSFERIR"}, {&EmExpedicao, " - EM EXPEDIÇÃO"},
        {&Expedidas, " - EXPEDIDAS"},            {&SemVolumes, " - SEM VOLUMES"},
    };
    QString s;
    for (const auto &[caixa, texto] : estados)
        if (i.opcao(*caixa) == 1)
            s += QString::fromUtf8(texto);
    return s;
}

std::vector<LinhaImpressa> ConsultaOrdensDetalhadas::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    // Prints the band fields as typed. For example, units "0001" and "ZZZZZZZZ" print as "UNIDADE
    // DE: 0001 ATÉ ZZZZZZZZ".
    const auto faixa = [&i](const char *rotulo, const QString &de, const QString &ate) {
        return QString::fromUtf8(rotulo) + i.texto(de) + QStringLiteral(" ATÉ ") + i.texto(ate);
    };
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back({{1, QStringLiteral("DEPOSITANTE: ") + i.texto(CodigoEmpresa) + QLatin1Char(' ') + i.texto(NomeEmpresa)}});
    // Four selections side by side on one line, at print columns 1, 37, 77 and 123.
    linhas.push_back({{1, faixa("UNIDADE DE: ", ordensDetalhadas::UnidadeInicial, ordensDetalhadas::UnidadeFinal)},
                      {37, TextoSelecaoDatas(QStringLiteral("EMISSÃO"), i.texto(ordensDetalhadas::DataInicial),
                                             i.texto(ordensDetalhadas::DataFinal), QStringLiteral("EMISSÃO : TODAS "))},
                      {77, faixa("ORDEM DE EXP. DE: ", OrdemInicial, OrdemFinal)},
                      {123, faixa("NF. DE: ", NotaInicial, NotaFinal)}});
    linhas.push_back({});
    // The title lines come from the same pieces as the row lines, so titles sit over their values.
    // Total has no title line of its own because it reuses the item pieces.
    for (const QString &tag : {ordensDetalhadas::tag::Transportadora, ordensDetalhadas::tag::Ordem, ordensDetalhadas::tag::Item})
        linhas.push_back(tabelaDetalhadas().titulosRelatorio(tag));
    return linhas;
}

std::vector<LinhaImpressa> LinhasRelatorioOrdensDetalhadas(const LinhaGrade &linha) { return tabelaDetalhadas().linhasRelatorio(linha); }

// ---- the definition ------------------------------------------------------------------------------

void ConsultaOrdensDetalhadas::preparaLeitura(InstantaneoConsulta &i) const
{
    // Must run before the SELECT and the volumes read, since both filter on this company.
    i.textos.insert(ordensDetalhadas::Empresa, sessao().EmpresaLogada);
}

QStringList ConsultaOrdensDetalhadas::tabelasLidas() const
{
    return {QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF"), QStringLiteral("ORDEMEXPVOL"),
            QStringLiteral("ATENDIMENTO"), QStringLiteral("ATENDIMENTODET"), QStringLiteral("ENGAITCD"),
            QStringLiteral("SUPAEMPR")};
}

void ConsultaOrdensDetalhadas::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) const { MontaGradeOrdensDetalhadas(saida); }

// Same lookups for every section: the table's, i.e. the carrier pair.
std::vector<BuscaColunas> ConsultaOrdensDetalhadas::buscas(const InstantaneoConsulta &, int) const { return tabelaDetalhadas().buscas(); }

void ConsultaOrdensDetalhadas::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i,
                                        CacheConsulta &cache) const
{
    // The packed quantities of the whole consult in one read, looked up by the fill.
    LeituraLateral volumes;
    // Runs before the fill so that every item row can be looked up; the key list must match the
    // lookup in RegistrosComVolumes.
    volumes.le(sessao().banco(), VolumesOrdensDetalhadas(i),
               {QStringLiteral("UNIDADE"), QStringLiteral("NUMERO_OE"), QStringLiteral("COD_ITEM")});
    // Adapts the recordset to the FonteRegistros interface that the wrapper and the fill take.
    RegistrosDoRecordset registros(rs);
    PreencheOrdensDetalhadas(saida, registros, volumes, cache);
}

FimGrade ConsultaOrdensDetalhadas::fimGrade(const InstantaneoConsulta &i) const
{
    // An empty result leaves a blank row; the focus stays where it is, the current row the first.
    FimGrade f = DefinicaoConsulta::fimGrade(i);
    f.textoVazia.clear();
    f.foco = false;
    f.linhaAtual = 1;
    return f;
}

std::vector<LinhaImpressa> ConsultaOrdensDetalhadas::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    // Each grid row's report lines come from the table piece set of its tag.
    return LinhasRelatorioOrdensDetalhadas(linha);
}

}   // namespace zq

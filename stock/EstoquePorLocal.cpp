/*
 * Builds the stock-by-location query's SQL, its two column tables and its report lines. The window
 * first runs preparaLeitura to put the login company into the snapshot, and leiaute picks the
 * layout from the "Consulta" option. principal, the column table and the titles then branch on
 * that layout. Every SELECT shares the range conditions of selecao and the owner condition of
 * localDoDepositante. Each layout's column table is built once and reused by both the grid and the
 * report.
 */
#include "stock/EstoquePorLocal.h"

#include "core/db/Comando.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/ColunasConsulta.h"
#include "core/grid/Grade.h"
#include "stock/ClassesLocais.h"
#include "stock/GradesEstoque.h"
#include "stock/Localizacoes.h"
#include "platform/Dao.h"

namespace zq {

using namespace estoqueLocal;

namespace {


const QString FormatoQuantidadeEstoqueLocal = QStringLiteral("#,###,###,##0");

// The conditions every statement of the query shares: the stock rows of the company and unit
// within the ranges, at a location of the depositor.
Condicoes selecao(const InstantaneoConsulta &i)
{
    // The width pads each typed end (10 for a location, 16 for an item). The last argument reports
    // whether the upper end is still at its open default of all 'Z', in which case no upper
    // condition is set.
    Condicoes c;
    c.onde(QStringLiteral("AESTQ_EMPRESA"), Texto(i.texto(Empresa), 2))
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(i.texto(Unidade), 8))
        .ondeFaixaTexto(QStringLiteral("AESTQ_LOCALIZACAO"), i.texto(LocalInicial), i.texto(LocalFinal), LarguraLocal,
                        i.aberto(LocalFinal))
        .ondeFaixaTexto(QStringLiteral("AESTQ_COD_ITEM"), i.texto(ItemInicial), i.texto(ItemFinal), LarguraItem,
                        i.aberto(ItemFinal));
    return c;
}

// The stock row's location belongs to the depositor.
Condicoes localDoDepositante(const InstantaneoConsulta &i)
{
    Condicoes c;
    // JuncaoLocalEstoque ties the stock row to its GRLALOCA row. The owner text of the depositor
    // code, compared at 20 characters, keeps only that depositor's locations.
    c.e(JuncaoLocalEstoque()).onde(QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(i.texto(CodigoEmpresa)), 20));
    return c;
}

}   // namespace

// ---- SELECTs -----------------------------------------------------------------------------------

QString ConsultaEstoqueLocal::principal(const InstantaneoConsulta &i) const
{
    // Summed layout: one row per item, with the quantities summed by SomaSQL for the snapshot's
    // server. "ORDER BY 1" means it is always in item-code order, whatever the Ordem option says.
    if (i.leiaute == Sintetico) {
        Condicoes c = selecao(i);
        // ADMAPEST is not joined here, so an item with stock but no ADMAPEST row still appears in
        // the summed layout.
        c.ondeExpressao(QStringLiteral("AITCD_COD_ITEM = AESTQ_COD_ITEM")).e(localDoDepositante(i));
        return Comando::selecao(QStringLiteral("AITCD_COD_ITEM, AITCD_DESCRICAO, AITCD_UNID_MEDIDA, ")
                                    + SomaSQL(QStringLiteral("AESTQ_QTD_ESTOQUE"), i.servidor) + QStringLiteral(" AS QTD_ESTOQUE"),
                                QStringLiteral("ADMAESTQ,ENGAITCD,GRLALOCA"))
            .onde(c)
            .resto(QStringLiteral("GROUP BY AITCD_COD_ITEM, AITCD_DESCRICAO, AITCD_UNID_MEDIDA ORDER BY 1"))
            .sql(i.servidor);
    }
    // Detailed layout: ADMAPEST is joined on company, unit and item, so a balance whose item has
    // no ADMAPEST row is left out.
    Condicoes c = selecao(i);
    c.ondeExpressao(QStringLiteral("APEST_EMPRESA = AESTQ_EMPRESA"))
        .ondeExpressao(QStringLiteral("APEST_UNIDADE = AESTQ_UNIDADE"))
        .ondeExpressao(QStringLiteral("APEST_COD_ITEM = AESTQ_COD_ITEM"))
        .ondeExpressao(QStringLiteral("AITCD_COD_ITEM = APEST_COD_ITEM"))
        .e(localDoDepositante(i));
    // Ordem 0 sorts by item, then entry date, location and lot; any other value sorts by location,
    // item and lot.
    const bool porItem = i.opcao(Ordem) == 0;
    return Comando::selecao(QStringLiteral("AESTQ_LOCALIZACAO AS LOCAL, AESTQ_COD_ITEM AS COD_ITEM, AESTQ_LOTE AS LOTE, "
                                           "AESTQ_DATA_ENTRADA AS DATA_ENTRADA, AESTQ_QTD_ESTOQUE AS QTD_ESTOQUE, "
                                           "AITCD_DESCRICAO AS DESCRICAO, AITCD_UNID_MEDIDA AS UNID_MEDIDA"),
                            QStringLiteral("ADMAESTQ, ADMAPEST, ENGAITCD, GRLALOCA"))
        .onde(c)
        .resto(porItem ? QStringLiteral("ORDER BY AESTQ_COD_ITEM,AESTQ_DATA_ENTRADA,AESTQ_LOCALIZACAO,AESTQ_LOTE")
                       : QStringLiteral("ORDER BY AESTQ_LOCALIZACAO,AESTQ_COD_ITEM,AESTQ_LOTE"))
        .sql(i.servidor);
}

// Lists every location of the company and unit whose owner text matches the depositor, whether or
// not it holds stock.
QString ListaLocaisDepositante(const QString &empresa, const QString &unidade, const QString &depositante)
{
    return Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO AS CODIGO, ALOCA_DESCRICAO AS NOME"), QStringLiteral("GRLALOCA"))
        .onde(QStringLiteral("ALOCA_EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ALOCA_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(depositante), 20))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaItensDepositante(const QString &empresa, const QString &unidade, const QString &depositante)
{
    // A correlated EXISTS: JuncaoLocalEstoque relates the outer stock row to its location.
    // DISTINCT collapses the many stock rows of one item into a single pick-list line.
    const Comando existe = Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO"), QStringLiteral("GRLALOCA"))
                               .onde(JuncaoLocalEstoque())
                               .onde(QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(depositante), 20));
    return Comando::selecao(QStringLiteral("DISTINCT AESTQ_COD_ITEM AS CODIGO, AITCD_DESCRICAO AS NOME"),
                            QStringLiteral("ADMAESTQ, ENGAITCD"))
        .onde(QStringLiteral("AESTQ_EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(unidade, 8))
        .ondeExpressao(QStringLiteral("AESTQ_COD_ITEM = AITCD_COD_ITEM"))
        .ondeExiste(existe)
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

// ---- grid --------------------------------------------------------------------------------------

QString TextoQuantidadeEstoque(const Decimal &quantidade) { return quantidade.formata(FormatoQuantidadeEstoqueLocal); }

// Takes characters 7–8, 5–6 and 1–4 of the stored text. A shorter text yields shorter pieces, and
// an empty one yields "//".
QString TextoDataEntrada(const QString &armazenada)
{
    return armazenada.mid(6, 2) + QLatin1Char('/') + armazenada.mid(4, 2) + QLatin1Char('/') + armazenada.left(4);
}

namespace {

// The columns of both layouts: grid titles, alignments, values, sort rules and hidden keys, the
// sort text's names and the report's columns.
TabelaColunas montaColunas(int leiaute)
{
    // The summed SELECT returns the raw AITCD_ names, while the detailed one uses aliases, so each
    // column picks its field name by layout. The detailed layout adds Localização before the item
    // code, which pushes the item's report position from 1 to 13.
    const bool sintetico = leiaute == Sintetico;
    const auto texto = [](const char *coluna) {
        // Descriptions are shown without trailing blanks; the code columns show the field as
        // stored.
        return [c = QString::fromLatin1(coluna)](const Registro &r) { return SemBrancosFinais(r.texto(c)); };
    };
    const auto quantidade = [](const Registro &r) { return TextoQuantidadeEstoque(r.numero(QStringLiteral("QTD_ESTOQUE"))); };
    // The hidden key is the plain numeric text, so numeric sorting never has to parse the
    // formatted text with its separators.
    const auto chaveQuantidade = [](const Registro &r) { return r.numero(QStringLiteral("QTD_ESTOQUE")).paraTexto(); };
    TabelaColunas t;
    if (!sintetico)
        t.coluna({{QStringLiteral("Localização")}, Alinhamento::EsquerdaCentro, QStringLiteral("LOCAL"), {}, {}, OrdemTextoExatoDesc,
                  OrdemTextoExatoAsc, QStringLiteral("LOCALIZAÇÃO"), 1, 0, QStringLiteral("LOCALIZAÇÃO")});
    t.coluna({{QStringLiteral("Código Item")}, Alinhamento::EsquerdaCentro, sintetico ? QStringLiteral("AITCD_COD_ITEM") : QStringLiteral("COD_ITEM"),
              {}, {}, OrdemTextoExatoDesc, OrdemTextoExatoAsc, QStringLiteral("CÓDIGO DO ITEM"), sintetico ? 1 : 13, 0,
              QStringLiteral("CÓDIGO DO ITEM")});
    t.coluna({{QString()}, Alinhamento::EsquerdaCentro, {}, texto(sintetico ? "AITCD_DESCRICAO" : "DESCRICAO"), {}, OrdemTextoExatoDesc,
              OrdemTextoExatoAsc, QStringLiteral("DESCRIÇÃO DO ITEM"), sintetico ? 18 : 30, 0, QStringLiteral("DESCRIÇÃO")});
    ColunaConsulta medida{{QStringLiteral("U/M")}, Alinhamento::CentroCentro,
                          sintetico ? QStringLiteral("AITCD_UNID_MEDIDA") : QStringLiteral("UNID_MEDIDA"), {}, {},
                          OrdemTextoExatoDesc, OrdemTextoExatoAsc, QStringLiteral("UNIDADE DE MEDIDA"), sintetico ? 74 : 86, 0,
                          QStringLiteral("U/M")};
    // Only the summed layout left-aligns the U/M title; its values stay centred.
    if (sintetico)
        medida.alinhamentoTitulo = Alinhamento::EsquerdaCentro;
    t.coluna(medida);
    if (!sintetico) {
        t.coluna({{QStringLiteral("Lote")}, Alinhamento::EsquerdaCentro, QStringLiteral("LOTE"), {}, {}, OrdemTextoExatoDesc, OrdemTextoExatoAsc,
                  QStringLiteral("LOTE"), 92, 0, QStringLiteral("LOTE")});
        // The cell shows the day-first date, but the hidden key keeps the stored year-first text.
        // Sorting that key as a number therefore gives chronological order.
        t.coluna({{QStringLiteral("Entrada")}, Alinhamento::CentroCentro, {},
                  [](const Registro &r) { return TextoDataEntrada(r.texto(QStringLiteral("DATA_ENTRADA"))); },
                  [](const Registro &r) { return r.texto(QStringLiteral("DATA_ENTRADA")); }, OrdemNumericaAsc,
                  OrdemNumericaDesc, QStringLiteral("DATA"), 109, 0, QStringLiteral("ENTRADA"), 110});
    }
    // The quantity right-aligned in 17 characters from column 139 (ending at 155).
    t.coluna({{QStringLiteral("Quantidade")}, Alinhamento::DireitaCentro, {}, quantidade, chaveQuantidade, OrdemNumericaAsc, OrdemNumericaDesc,
              QStringLiteral("QUANTIDADE"), 139, 17, QStringLiteral("QUANTIDADE")});
    return t;
}

}   // namespace

// Both tables are built once, on the first call. Any layout value other than Sintetico gets the
// detailed table.
const TabelaColunas &ColunasEstoqueLocal(int leiaute)
{
    static const TabelaColunas analitico = montaColunas(Analitico);
    static const TabelaColunas sintetico = montaColunas(Sintetico);
    return leiaute == Sintetico ? sintetico : analitico;
}

// ---- report ------------------------------------------------------------------------------------

QString TextoOrdenacaoEstoqueLocal(const InstantaneoConsulta &i)
{
    // A negative colunaOrdenacao means no title was clicked. The sort text then follows the Ordem
    // option, except in the summed layout, which is always by item.
    const bool sintetico = i.leiaute == Sintetico;
    const int c = i.colunaOrdenacao;
    if (c < 0) {
        if (!sintetico && i.opcao(Ordem) != 0)
            return QStringLiteral(" ORDENADO POR LOCALIZAÇÃO");
        return QStringLiteral(" ORDENADO POR ITEM");
    }
    // A clicked column uses its own sort name, so a click on Quantidade gives " ORDENADO POR
    // QUANTIDADE"; a column with no sort name gives no text.
    const QString texto = ColunasEstoqueLocal(i.leiaute).nomeOrdenacao(c);
    return texto.isEmpty() ? QString() : QStringLiteral(" ORDENADO POR ") + texto;
}

QString TituloBaseEstoqueLocal(const InstantaneoConsulta &i)
{
    return i.leiaute == Sintetico ? QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - SINTÉTICO")
                                  : QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - ANALITICO");
}

QString TituloRelatorioEstoqueLocal(const InstantaneoConsulta &i)
{
    // TituloComSufixo places the sort text at column 58 of the title line.
    return TituloComSufixo(TituloBaseEstoqueLocal(i), TextoOrdenacaoEstoqueLocal(i), ColunaOrdenacaoTituloEstoqueLocal);
}

std::vector<LinhaImpressa> CabecalhoRelatorioEstoqueLocal(const InstantaneoConsulta &i)
{
    // The lines are: a blank line, the depositor's code and name at column 1, the location and
    // item ranges at columns 14 and 58 as held in the snapshot, another blank line, and the column
    // titles.
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back({{1, QStringLiteral("DEPOSITANTE: ") + i.texto(CodigoEmpresa) + QLatin1Char(' ') + i.texto(NomeEmpresa)}});
    linhas.push_back({{14, QStringLiteral("LOCALIZAÇÃO DE: ") + i.texto(LocalInicial) + QStringLiteral(" ATÉ ")
                               + i.texto(LocalFinal)},
                      {58, QStringLiteral("CÓDIGO DO ITEM DE: ") + i.texto(ItemInicial) + QStringLiteral(" ATÉ ")
                               + i.texto(ItemFinal)}});
    linhas.push_back({});
    linhas.push_back(ColunasEstoqueLocal(i.leiaute).titulosRelatorio());
    return linhas;
}

// ---- the definition ------------------------------------------------------------------------------

int ConsultaEstoqueLocal::leiaute(const InstantaneoConsulta &i) const
{
    // Option value 1 gives the summed layout; any other value gives the detailed one.
    return i.opcao(estoqueLocal::Consulta) == 1 ? estoqueLocal::Sintetico : estoqueLocal::Analitico;
}

// Must run before principal, because selecao reads the company from the snapshot's texts. It
// replaces any company already there.
void ConsultaEstoqueLocal::preparaLeitura(InstantaneoConsulta &i) const { i.textos.insert(estoqueLocal::Empresa, sessao().EmpresaLogada); }

QStringList ConsultaEstoqueLocal::tabelasLidas() const
{
    return {QStringLiteral("ADMAESTQ"), QStringLiteral("ADMAPEST"), QStringLiteral("ENGAITCD")};
}

const TabelaColunas *ConsultaEstoqueLocal::colunas(const InstantaneoConsulta &i) const { return &ColunasEstoqueLocal(i.leiaute); }

QString ConsultaEstoqueLocal::tituloRelatorio(const InstantaneoConsulta &i) const { return TituloBaseEstoqueLocal(i); }

QString ConsultaEstoqueLocal::sufixoTitulo(const InstantaneoConsulta &i) const { return TextoOrdenacaoEstoqueLocal(i); }

std::vector<LinhaImpressa> ConsultaEstoqueLocal::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoRelatorioEstoqueLocal(i);
}

}   // namespace zq

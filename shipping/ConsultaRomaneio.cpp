/*
 * Builds the SQL, the grid and the report of the load-manifest order query as free functions, and
 * plugs them into ConsultaRomaneioCarga's DefinicaoConsulta overrides. principal selects the
 * orders through an EXISTS on a manifest subquery. Preenche groups the rows by depositor and
 * carrier and wraps each order in OrdemComTotais, which makes three extra reads per order. The
 * report then walks the filled grid row by row in imprimeLinha, which keeps the current and the
 * next group in members that iniciaRelatorio resets. One column table, built once and shared,
 * drives both the grid cells and the report lines, so a change there moves both.
 */
#include "shipping/ConsultaRomaneio.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"
#include "core/reports/Colunas.h"
#include "core/reports/Relatorio.h"
#include "picking/GradesJanela.h"
#include "picking/Juncoes.h"
#include "platform/Arquivos.h"
#include "platform/Erro.h"
#include "shipping/FormatosNumero.h"
#include "shipping/PastaImpressao.h"
#include "shipping/RelatorioRomaneio.h"
#include "shipping/Romaneios.h"
#include "stock/PostoEstoque.h"

#include <QRegularExpression>

#include <algorithm>

namespace zq::consultaRomaneio {

// ---- the band ----------------------------------------------------------------------------------

QString ListaRomaneios(const QString &empresa, const QString &unidade, const QString &servidor)
{
    // Joins each manifest to its carrier's register row by type and code, so a manifest whose
    // carrier has no SUPAEMPR row drops out of the list; open means a null closing date.
    return Comando::selecao(QStringLiteral("ROMANEIO.ROMANEIO AS CODIGO, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME"),
                            QStringLiteral("ROMANEIO, SUPAEMPR"))
        .onde(QStringLiteral("ROMANEIO.EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ROMANEIO.UNIDADE"), Texto(unidade, LarguraUnidade))
        .ondeColunas(QStringLiteral("ROMANEIO.TIPO_TRANS"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ROMANEIO.TRANSPORTADORA"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"))
        .ondeNulo(QStringLiteral("ROMANEIO.DATA_ENCERRAMENTO"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql(servidor);
}

// ---- the SELECTs -------------------------------------------------------------------------------

QString ConsultaRomaneioCarga::principal(const InstantaneoConsulta &i) const
{
    // A manifest of the range naming the order.
    Comando manifesto = Comando::selecao(QStringLiteral("*"), QStringLiteral("ROMANEIO, ROMANEIODET"));
    // This subquery refers to ORDEMEXP without listing it, so it only has meaning as the outer
    // SELECT's ondeExiste. It ties to the outer order by company and unit, and through the detail
    // rows to that very order.
    manifesto.ondeColunas(QStringLiteral("ROMANEIO.EMPRESA"), QStringLiteral("ORDEMEXP.EMPRESA"))
        .ondeColunas(QStringLiteral("ROMANEIO.UNIDADE"), QStringLiteral("ORDEMEXP.UNIDADE"))
        .ondeFaixaCodigo(QStringLiteral("ROMANEIO.ROMANEIO"), i.texto(RomaneioInicial), i.texto(RomaneioFinal), LarguraRomaneio)
        .ondeLimitesData(QStringLiteral("ROMANEIO.DATA_EMISSAO"), i.texto(DataInicial), i.texto(DataFinal))
        .onde(juncao::MesmoRomaneio(QStringLiteral("ROMANEIODET"), QStringLiteral("ROMANEIO")))
        .onde(juncao::OrdemNoRomaneio());

    // The depositor and carrier ranges are each given as a type and a code at both ends; the
    // client's name comes from joining SUPAEMPR on the order's client type and code.
    Condicoes c;
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(i.texto(Empresa), 2))
        .onde(QStringLiteral("ORDEMEXP.UNIDADE"), Texto(i.texto(Unidade), LarguraUnidade))
        .ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo)
        .ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_TRANS"), QStringLiteral("ORDEMEXP.TRANSPORTADORA"),
                             i.texto(TipoTranspInicial), i.texto(CodigoTranspInicial), i.texto(TipoTranspFinal),
                             i.texto(CodigoTranspFinal), LarguraCodigo)
        .ondeColunas(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ORDEMEXP.COD_EMPRESA"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"))
        .ondeExiste(manifesto);
    // EXISTS rather than a join keeps each order to one row however many manifest rows name it.
    // The first four ORDER BY columns are Preenche's group keys in the same order, so each group's
    // orders arrive together; keep the two in step.
    return Comando::selecao(
               QStringLiteral("ORDEMEXP.TIPO_TRANS AS TIPO_TRANS, ORDEMEXP.TRANSPORTADORA AS TRANSPORTADORA, "
                              "ORDEMEXP.TIPO_DEPOSITANTE AS TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE AS DEPOSITANTE, "
                              "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ORDEMEXP.NUMERO_OE AS NUMERO_OE, "
                              "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                              "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO, "
                              "ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO_OE"),
               QStringLiteral("ORDEMEXP, SUPAEMPR"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ORDEMEXP.TIPO_TRANS, "
                              "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.NUMERO_NFF"))
        .sql(i.servidor);
}

// Matches the order on company, unit, depositor type, depositor code and order number, which is
// the same key the grid row carries.
QString SqlValorNota(const QString &empresa, const QString &unidade, const QString &tipoDepositante,
                     const QString &depositante, const QString &ordem, const QString &servidor)
{
    // With no GROUP BY the aggregate still yields one row, whose sum is null when no invoice line
    // matches.
    return Comando::selecao(SomaSQL(QStringLiteral("ORDEMEXPNF.VALOR_LINHA_NFF"), servidor) + QStringLiteral(" AS VALOR_NOTA"),
                            QStringLiteral("ORDEMEXPNF"))
        .onde(QStringLiteral("ORDEMEXPNF.EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ORDEMEXPNF.UNIDADE"), Texto(unidade, LarguraUnidade))
        .onde(QStringLiteral("ORDEMEXPNF.TIPO_DEPOSITANTE"), Texto(tipoDepositante, 1))
        .onde(QStringLiteral("ORDEMEXPNF.DEPOSITANTE"), Codigo(depositante, LarguraCodigo))
        .onde(QStringLiteral("ORDEMEXPNF.NUMERO_OE"), Texto(ordem, 10))
        .sql(servidor);
}

// Both an empty result and a null sum give a default-constructed Decimal; otherwise the sum's text
// is parsed by TextoParaNumero.
Decimal LeValorNota(const PostoEstoque &posto, const QString &unidade, const QString &tipoDepositante,
                    const QString &depositante, const QString &ordem)
{
    const dao::Recordset rs =
        posto.consulta(SqlValorNota(posto.empresa(), unidade, tipoDepositante, depositante, ordem, posto.servidor()));
    if (rs.eof() || rs.isNull(QStringLiteral("VALOR_NOTA")))
        return Decimal();
    return TextoParaNumero(rs.text(QStringLiteral("VALOR_NOTA")));
}

// ---- the grid ----------------------------------------------------------------------------------

namespace {

// Grid masks: two decimals for money, three for weight and cubage.
const QString FormatoValor = QStringLiteral("##,###,##0.00");
const QString FormatoPeso = QStringLiteral("##,###,##0.000");

// The values an order row shows beside its record: the invoice value and the volume totals read
// through the station, the delivery address through the cache.
class OrdemComTotais : public Registro
{
public:
    // Makes three reads for every order row (the delivery address, the volume totals and the
    // invoice sum), so the cost of a fill grows with the number of orders.
    OrdemComTotais(const Registro &r, const PostoEstoque &posto, CacheConsulta &cache, const QString &unidade) : m_r(r)
    {
        const QString tipoDepositante = r.texto(QStringLiteral("TIPO_DEPOSITANTE"));
        const QString depositante = r.texto(QStringLiteral("DEPOSITANTE"));
        const QString ordem = r.texto(QStringLiteral("NUMERO_OE"));
        // The cache call's result is taken from the session's EnderecoEntrega on the next line,
        // not from a return value, so keep the two lines together.
        cache.enderecoEntrega(r.texto(QStringLiteral("TIPO_CLIENTE")), r.texto(QStringLiteral("CLIENTE")),
                              r.texto(QStringLiteral("END_ENTR_PEDIDO")));
        const EnderecoEntregaT endereco = sessao().EnderecoEntrega;
        // The totals are keyed by session company, query unit and depositor code only; the
        // depositor type goes into the invoice read but not into this key.
        const romaneio::TotaisOrdem t =
            romaneio::LeTotaisOrdem(posto, romaneio::ChaveDepositante(posto.empresa(), unidade, depositante), ordem);
        // The values are stored already formatted as text; these names shadow any record column of
        // the same name.
        m_extras = {{QStringLiteral("UF"), endereco.UF},
                    {QStringLiteral("CIDADE"), endereco.Cidade},
                    {QStringLiteral("VALOR"), LeValorNota(posto, unidade, tipoDepositante, depositante, ordem).formata(FormatoValor)},
                    {QStringLiteral("QUANTIDADE"), t.quantidade.formata(FormatoInteiro)},
                    {QStringLiteral("VOLUMES"), t.volumes.formata(FormatoInteiro)},
                    {QStringLiteral("PESO"), t.pesoBruto.formata(FormatoPeso)},
                    {QStringLiteral("CUBAGEM"), t.cubagem.formata(FormatoPeso)}};
    }
    // A column that is not among the extras falls back to the wrapped record.
    QVariant valor(const QString &coluna) const override
    {
        const auto e = m_extras.find(coluna);
        return e != m_extras.end() ? QVariant(*e) : m_r.valor(coluna);
    }

private:
    // A reference: the wrapper must not outlive its record. Preenche builds it as a temporary
    // inside the row callback, while the record is still alive.
    const Registro &m_r;
    QMap<QString, QString> m_extras;
};

// A group row: type, code and name (the register's name, without trailing blanks), bold, sized
// with 5 blanks before type and code, 10 before the name.
LinhaTabela linhaGrupo(const QString &tagLinha, const QString &tipo, const QString &codigo)
{
    // Cells 0 and 1 show the columns named by tipo and codigo; cell 2 looks up the register name
    // from the row's own type and code. All three are bold.
    return {tagLinha,
            {{0, Alinhamento::CentroCentro, Campo(tipo), ComBrancos(5), true},
             {1, Alinhamento::EsquerdaCentro, Campo(codigo), ComBrancos(5), true},
             {2, Alinhamento::EsquerdaCentro,
              [tipo, codigo](const Registro &r, CacheConsulta &cache) {
                  // Captures the column names by value because this row type lives on in the
                  // static table long after linhaGrupo returns.
                  return SemBrancosFinais(cache.nomeEmpresa(r.texto(tipo), r.texto(codigo), QStringLiteral("R")));
              },
              ComBrancos(10), true}},
            {}};
}

// Title rows 0 and 1 put "Depositante" and "Transportadora" over column 2, where the group rows
// show their names; title row 2 heads the order columns.
TabelaColunas montaTabelaRomaneio()
{
    const auto e = Alinhamento::EsquerdaCentro, d = Alinhamento::DireitaCentro;
    TabelaColunas t;
    t.grade(Colunas, LinhasTitulo)
        .titulo(0, 2, e, QStringLiteral("Depositante"))
        .titulo(1, 2, e, QStringLiteral("Transportadora"))
        .titulo(2, 2, e, QStringLiteral("Número NF"))
        .titulo(2, 5, e, QStringLiteral("Cliente"))
        .titulo(2, 6, e, QStringLiteral("UF"))
        .titulo(2, 7, e, QStringLiteral("Cidade"))
        .titulo(2, 8, d, QStringLiteral("Valor NFF"))
        .titulo(2, 9, d, QStringLiteral("Quantidade"))
        .titulo(2, 10, d, QStringLiteral("Volumes"))
        .titulo(2, 11, d, QStringLiteral("Peso Bruto"))
        .titulo(2, 12, d, QStringLiteral("Cubagem"));
    // The blank row type has no cells and no report lines, so imprimeLinha skips it.
    t.tipoLinha({tag::Branco, {}, {}});
    t.tipoLinha(linhaGrupo(tag::Depositante, QStringLiteral("TIPO_DEPOSITANTE"), QStringLiteral("DEPOSITANTE")));
    t.tipoLinha(linhaGrupo(tag::Transportadora, QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")));
    // An order: its values right-aligned ending at 91, 105, 119, 137 and 155 under their titles;
    // UF and city; a rule for handwritten notes; an empty line.
    LinhaTabela ordem{tag::Ordem,
                      {{2, e, Campo(QStringLiteral("NUMERO_NFF"))},
                       {3, Alinhamento::CentroCentro, Campo(QStringLiteral("TIPO_CLIENTE"))},
                       {4, e, Campo(QStringLiteral("CLIENTE"))},
                       // The name does not widen its column: the column is sized for 50 blanks.
                       {5, e, CampoAparado(QStringLiteral("NOME_CLIENTE")), {}, false, true},
                       {6, e, Campo(QStringLiteral("UF"))},
                       {7, e, Campo(QStringLiteral("CIDADE"))},
                       {8, d, Campo(QStringLiteral("VALOR"))},
                       {9, d, Campo(QStringLiteral("QUANTIDADE"))},
                       {10, d, Campo(QStringLiteral("VOLUMES"))},
                       {11, d, Campo(QStringLiteral("PESO"))},
                       {12, d, Campo(QStringLiteral("CUBAGEM"))}},
                      {{.coluna = 1, .celula = 2, .titulo = QStringLiteral("NRO.NFF")},
                       {.coluna = 12,
                        .texto = [](const QStringList &c) {
                            // Type (trimmed), a hyphen, code, a blank and name: type "C " with
                            // code "00012" and name "NOME" gives "C-00012 NOME".
                            return c.value(3).trimmed() + QLatin1Char('-') + c.value(4) + QLatin1Char(' ') + c.value(5);
                        },
                        .titulo = QStringLiteral("CLIENTE")},
                       {.coluna = 76, .celula = 8, .largura = 16, .titulo = QStringLiteral("VALOR NA NFF.")},
                       {.coluna = 93, .celula = 9, .largura = 13, .titulo = QStringLiteral("QTD. EM PROD.")},
                       {.coluna = 107, .celula = 10, .largura = 13, .titulo = QStringLiteral("VOLUMES")},
                       {.coluna = 121, .celula = 11, .largura = 17, .titulo = QStringLiteral("PESO BRUTO")},
                       {.coluna = 139, .celula = 12, .largura = 17, .titulo = QStringLiteral("CUBAGEM")}},
                      {{{.coluna = 20, .celula = 6, .titulo = QStringLiteral("UF")},
                        {.coluna = 23, .celula = 7, .titulo = QStringLiteral("CIDADE")}},
                       {{.coluna = 12, .texto = [](const QStringList &) { return QString(144, QLatin1Char('_')); },
                         .titulo = QStringLiteral("OBSERVAÇÕES")}}}};
    // The blank line after the three text lines makes the four lines of LinhasOrdem, which
    // imprimeLinha reserves before each order.
    ordem.brancasDepois = 1;
    // Each value ends at coluna + largura − 1: 76 + 16 − 1 = 91 for the invoice value and 139 + 17
    // − 1 = 155 for cubage; the notes rule also ends at 12 + 144 − 1 = 155.
    t.tipoLinha(std::move(ordem));
    return t;
}

// Built on first use and shared by the grid and the report for the rest of the run; C++
// initialises the static only once, even when the first calls are concurrent.
const TabelaColunas &tabelaRomaneio()
{
    static const TabelaColunas t = montaTabelaRomaneio();
    return t;
}

}   // namespace

void MontaGrade(SaidaConsulta &saida) { tabelaRomaneio().monta(saida); }

int Preenche(SaidaConsulta &saida, FonteRegistros &registros, const PostoEstoque &posto, CacheConsulta &cache,
             const QString &unidade)
{
    // The client column is as wide as 50 blanks, whatever the names.
    Grade &g = *saida.grade();
    // Only ever widens column 5, to fit 50 blanks in the grid's font. The name cell is marked not
    // to widen its column, so this is the only sizing that column gets.
    g.setColWidth(5, std::max(g.colWidth(5), LarguraCelula(saida.fonte(), QString(50, QLatin1Char(' ')))));

    const TabelaColunas &t = tabelaRomaneio();
    PreenchimentoAgrupado p(saida);
    // Each distinct combination of the four keys is one group, and the group row writes all three
    // rows, so a new carrier under the same depositor repeats the blank row and the depositor row.
    NivelGrupo grupo;
    grupo.chaves = {QStringLiteral("TIPO_DEPOSITANTE"), QStringLiteral("DEPOSITANTE"), QStringLiteral("TIPO_TRANS"),
                    QStringLiteral("TRANSPORTADORA")};
    // The ordering of these writes is what imprimeLinha relies on: a depositor row is always
    // followed by its carrier row.
    grupo.linhaGrupo = [&](SaidaConsulta &s, const Registro &r) {
        s.novaLinha(tag::Branco);
        t.escreve(s, tag::Depositante, r, cache);
        t.escreve(s, tag::Transportadora, r, cache);
    };
    p.nivel(std::move(grupo));
    // The callback ignores its third argument; each OrdemComTotais lives only for the one write.
    return p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) {
        t.escreve(s, tag::Ordem, OrdemComTotais(r, posto, cache, unidade), cache);
    });
}

// ---- the report --------------------------------------------------------------------------------

std::vector<LinhaImpressa> CabecalhoRelatorio(const GrupoRelatorio &g)
{
    // Both labels are 16 characters wide, so the two codes line up; each line is code then name,
    // taken from the group rows' cells 1 and 2.
    std::vector<LinhaImpressa> linhas = {
        {},
        {{1, QStringLiteral("DEPOSITANTE   : ") + g.depositante + QLatin1Char(' ') + g.nomeDepositante}},
        {{1, QStringLiteral("TRANSPORTADORA: ") + g.transportadora + QLatin1Char(' ') + g.nomeTransportadora}},
        {},
    };
    // The title lines run the page's width.
    for (const LinhaImpressa &l : tabelaRomaneio().titulosRelatorioLinhas(tag::Ordem))
        linhas.push_back(LinhaCorrida(l, Relatorio::ColunasPadrao));
    return linhas;
}

std::vector<LinhaImpressa> LinhasOrdemRelatorio(const LinhaGrade &linha) { return tabelaRomaneio().linhasRelatorio(linha); }

QStringList LinhasRodape(const PastaImpressao &pasta)
{
    QString texto;
    // Only the four file-access errors are swallowed; any other ErroExecucao is rethrown and ends
    // the report.
    try {
        texto = pasta.leTexto(ArquivoRodape);
    } catch (const ErroExecucao &e) {
        // No trailer when the file is not there or cannot be read; the report goes on.
        switch (e.numero()) {
        case ErroNomeArquivo:
        case ErroArquivoNaoEncontrado:
        case ErroAcessoArquivo:
        case ErroCaminhoNaoEncontrado: return {};
        default: throw;
        }
    }
    // Whole lines, ended by CR LF, LF or CR; the end of the last line ends no further line.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// ---- the definition ------------------------------------------------------------------------------

void ConsultaRomaneioCarga::preparaLeitura(InstantaneoConsulta &i) const { i.textos.insert(Empresa, sessao().EmpresaLogada); }

// The tables that principal, ListaRomaneios and SqlValorNota name.
QStringList ConsultaRomaneioCarga::tabelasLidas() const
{
    return {QStringLiteral("ROMANEIO"), QStringLiteral("ROMANEIODET"), QStringLiteral("ORDEMEXP"),
            QStringLiteral("ORDEMEXPNF"), QStringLiteral("SUPAEMPR")};
}

void ConsultaRomaneioCarga::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) const { MontaGrade(saida); }

void ConsultaRomaneioCarga::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i,
                                     CacheConsulta &cache) const
{
    // Adapts the recordset into a record source for Preenche. The unit comes from the snapshot and
    // the station from the session.
    RegistrosDoRecordset registros(rs);
    Preenche(saida, registros, PostoEstoque::daSessao(), cache, i.texto(Unidade));
}

// Keeps the base class's end of grid but clears the text it would show for an empty result.
FimGrade ConsultaRomaneioCarga::fimGrade(const InstantaneoConsulta &i) const
{
    FimGrade f = DefinicaoConsulta::fimGrade(i);
    f.textoVazia.clear();
    return f;
}

QString ConsultaRomaneioCarga::tituloRelatorio(const InstantaneoConsulta &) const { return romaneio::TituloRomaneio; }

std::vector<LinhaImpressa> ConsultaRomaneioCarga::cabecalhoRelatorio(const InstantaneoConsulta &) const
{
    return CabecalhoRelatorio(m_grupo);
}

// Has to run before each printing, because the group members carry state from row to row within
// one report.
void ConsultaRomaneioCarga::iniciaRelatorio(const InstantaneoConsulta &)
{
    m_grupo = {};
    m_proximo = {};
    m_grupos = 0;
}

bool ConsultaRomaneioCarga::imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i)
{
    // Prints each line's pieces at their columns, then ends the line.
    const auto imprime = [&rel](const std::vector<LinhaImpressa> &linhas) {
        for (const LinhaImpressa &l : linhas) {
            for (const TrechoImpresso &t : l)
                rel.imprime(t.coluna, t.texto);
            rel.fimLinha();
        }
    };
    // A depositor row only records the next group's depositor; the page begins on the carrier row,
    // which the grid always writes right after it.
    if (linha.tag == tag::Depositante) {
        // Cells 1 and 2 hold the code and the name; the type in cell 0 does not reach the header.
        m_proximo.depositante = linha.textos.value(1);
        m_proximo.nomeDepositante = linha.textos.value(2);
    } else if (linha.tag == tag::Transportadora) {
        // The trailer closes the group before (its pages, header and numbering), then the new
        // group begins a page numbered 1.
        if (m_grupos > 0)
            for (const LinhaImpressa &l : linhasFinais(i)) {
                // The first carrier row prints no trailer because m_grupos is still 0. Later ones
                // print the previous group's trailer one line at a time, asking room for each line
                // while m_grupo still names that group.
                rel.quebra(1);
                imprime({l});
            }
        m_proximo.transportadora = linha.textos.value(1);
        m_proximo.nomeTransportadora = linha.textos.value(2);
        // m_grupo changes only after the old trailer has printed, because cabecalhoRelatorio reads
        // m_grupo for every page header.
        m_grupo = m_proximo;
        ++m_grupos;
        // Page numbering restarts at 1 for each group.
        rel.iniciaPagina(1);
    } else if (linha.tag == tag::Ordem) {
        // Asks room for all four lines of the order so they stay together on one page.
        rel.quebra(LinhasOrdem);
        imprime(LinhasOrdemRelatorio(linha));
    }
    // The empty rows before the groups print nothing.
    return true;
}

// Reads the trailer file again on every call and prints each of its lines at column 1.
std::vector<LinhaImpressa> ConsultaRomaneioCarga::linhasFinais(const InstantaneoConsulta &) const
{
    std::vector<LinhaImpressa> linhas;
    for (const QString &l : LinhasRodape(PastaImpressao::daSessao()))
        linhas.push_back({{1, l}});
    return linhas;
}

}   // namespace zq::consultaRomaneio

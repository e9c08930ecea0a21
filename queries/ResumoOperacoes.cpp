/*
 * Builds the "Resumo de Operações" consult. It turns the snapshot's two "DDMMYYYY" date fields
 * into month columns and writes one grouped SELECT per section: received orders by import date,
 * closed orders by closing date. Each record's count is added to its code's row and to the
 * section's totals. TabelaResumo is rebuilt from the snapshot by every caller, so the columns, the
 * rows and the separator agree as long as the period is the same. montaGrade clears m_encontrou,
 * preenche and preencheSecao set it when a section writes its total row, and encontrou reports it.
 * The report wraps each row into a 65-character label and 15-character slots, six to a line.
 */
#include "queries/ResumoOperacoes.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/FaixaSelecao.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/lookups/CacheConsulta.h"
#include "core/reports/Colunas.h"
#include "core/reports/Relatorio.h"
#include "queries/FamiliaAtendimento.h"

namespace zq::resumoOperacoes {

using namespace familia;

namespace {

// The aliases of the section SELECT.
const QString Param = QStringLiteral("PARAM");
// The month as the SELECT returns it; each record's value, trimmed, is matched against the
// MesPeriodo keys ("YYYYMM").
const QString MesAno = QStringLiteral("MESANO");
// The count's alias is the same in both sections, closed orders included.
const QString Contagem = QStringLiteral("OERECEBIDAS");


// An empty or malformed field gives an invalid QDate, and MesesDoPeriodo then yields no months.
QDate dataDoCampo(const QString &digitos) { return QDate::fromString(digitos, QStringLiteral("ddMMyyyy")); }

QString colunaData(int secao)
{
    // Only Encerradas picks the closing column; any other section number, Recebidas included,
    // counts by import date.
    return secao == Encerradas ? QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE") : QStringLiteral("ORDEMEXP.DATA_IMPORTA_OE");
}

// The record's names of a row's values: the label, then the counts by month, the total and the
// average.
const QString RotuloResumo = QStringLiteral("ROTULO");
// Keys start at 1 and match the grid columns: with 3 months, V1..V3 are the months, V4 the total
// and V5 the average.
QString valorResumo(int k) { return QStringLiteral("V%1").arg(k); }

}   // namespace

// ---- the period ------------------------------------------------------------------------------

QString MesLegivel(const QString &chave)
{
    // A text that is not six digits is returned unchanged; "200503" becomes "03/2005".
    bool numero = false;
    chave.toInt(&numero);
    if (chave.size() != 6 || !numero)
        return chave;
    return chave.mid(4, 2) + QLatin1Char('/') + chave.left(4);
}

int MesesTocados(const QDate &inicio, const QDate &fim)
{
    // Days are ignored: 15/11/2004 to 02/03/2005 gives (2005-2004)x12 + 3 - 11 + 1 = 5 (November
    // to March).
    return (fim.year() - inicio.year()) * 12 + fim.month() - inicio.month() + 1;
}

std::vector<MesPeriodo> MesesDoPeriodo(const QDate &inicio, const QDate &fim)
{
    std::vector<MesPeriodo> meses;
    // Either date invalid gives no months and so no month columns.
    if (!inicio.isValid() || !fim.isValid())
        return meses;
    // Only the months count: from the first day of the initial month, a day past the end of a
    // month can never shift a column.
    const QDate ultimo(fim.year(), fim.month(), 1);
    // Starting on day 1 keeps addMonths on day 1, so no month is skipped; a start after the end
    // yields no months.
    for (QDate d(inicio.year(), inicio.month(), 1); d <= ultimo; d = d.addMonths(1))
        meses.push_back({d.toString(QStringLiteral("yyyyMM")), NomeMes(d) + QLatin1Char('/') + QString::number(d.year())});
    return meses;
}

std::vector<MesPeriodo> MesesDoPeriodo(const InstantaneoConsulta &i)
{
    return MesesDoPeriodo(dataDoCampo(i.texto(familia::DataInicial)), dataDoCampo(i.texto(familia::DataFinal)));
}

// ---- SELECT ------------------------------------------------------------------------------------

QString ConsultaResumoOperacoes::secao(const InstantaneoConsulta &i, int secao)
{
    const QString &servidor = i.servidor;
    const QString data = colunaData(secao);
    // The row key is the carrier or the depositor, as the snapshot's grouping chooses; the same
    // expression is used in GROUP BY so it matches the selected column.
    const QString codigo = TransportadoraPrimeiro(i) ? QStringLiteral("ORDEMEXP.TRANSPORTADORA") : QStringLiteral("ORDEMEXP.DEPOSITANTE");
    Condicoes c;
    FaixasOrdemDepositante(c, i);
    FaixaTransportadora(c, i);
    c.ondeLimitesData(data, i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    const QString colunas = codigo + QStringLiteral(" AS ") + Param + QStringLiteral(", ")
                            + DiaOuMesSQL(data, 6, MesAno, servidor) + QStringLiteral(", COUNT(*) AS ") + Contagem;
    // Ordering by code, then month, keeps each code's records together, so each code closes its
    // group on PARAM once.
    return Comando::selecao(colunas, QStringLiteral("ORDEMEXP"))
        .onde(c)
        .resto(QStringLiteral("GROUP BY ") + codigo + QStringLiteral(", ") + AgrupaDiaOuMesSQL(data, 6, MesAno, servidor)
               + QStringLiteral(" ORDER BY 1, 2"))
        .sql(servidor);
}

// ---- grid --------------------------------------------------------------------------------------

TabelaColunas TabelaResumo(const InstantaneoConsulta &i)
{
    const auto e = Alinhamento::EsquerdaCentro, d = Alinhamento::DireitaCentro;
    const std::vector<MesPeriodo> meses = MesesDoPeriodo(i);
    const int n = int(meses.size());
    TabelaColunas t;
    // One column for the code, one per month, then "Total" and "Média": n + 3 columns, e.g. 6 for
    // a three-month period.
    t.grade(n + 3, 1);
    // Column 0 is never narrower than this text.
    t.titulo(0, 0, e, TransportadoraPrimeiro(i) ? QStringLiteral("Transportadora") : QStringLiteral("Depositante"),
             QStringLiteral("Custos Produtos Vendidos"));
    for (int k = 0; k < n; ++k)
        t.titulo(0, k + 1, d, meses[size_t(k)].titulo);
    t.titulo(0, n + 1, d, QStringLiteral("Total")).titulo(0, n + 2, d, QStringLiteral("Média"));

    // A code's row; the section's total row in bold, its cells widening their columns to sizing
    // texts; the empty rows with every cell empty.
    LinhaTabela grupo{tag::Grupo, {{0, e, Campo(RotuloResumo)}}, {}};
    LinhaTabela total{tag::Total, {{0, e, Campo(RotuloResumo), ComBrancos(10), true}}, {}};
    LinhaTabela vazia{tag::Separador, {{0, e}}, {}};
    // A bold total cell is measured as its value plus three digits, so the column fits larger
    // totals.
    const MedidaCelula folga = [](const QString &valor) { return valor + QStringLiteral("999"); };
    for (int k = 1; k <= n + 2; ++k) {
        grupo.celulas.push_back({k, d, Campo(valorResumo(k))});
        total.celulas.push_back({k, d, Campo(valorResumo(k)), folga, true});
        vazia.celulas.push_back({k, d});
    }
    // The empty row is copied, not moved, because it is reused below under the tag SecaoVazia with
    // the same empty cells.
    t.tipoLinha(std::move(grupo)).tipoLinha(std::move(total)).tipoLinha(vazia);
    vazia.tag = tag::SecaoVazia;
    t.tipoLinha(std::move(vazia));
    return t;
}

void MontaGradeResumo(SaidaConsulta &saida, const InstantaneoConsulta &i) { TabelaResumo(i).monta(saida); }

namespace {

// A code's or the section's row: the label, the counts by month, the total and the average over
// every month of the period (halves away from zero).
void escreveContagens(SaidaConsulta &saida, const TabelaColunas &tabela, const QString &tag, const QString &rotulo,
                      const std::vector<Decimal> &contas, const Decimal &total, CacheConsulta &cache)
{
    const int n = int(contas.size());
    RegistrosEmMemoria::Linha valores{{RotuloResumo, rotulo}};
    int k = 0;
    for (const Decimal &c : contas)
        valores.insert(valorResumo(++k), TextoQuantidade(c));
    valores.insert(valorResumo(++k), TextoQuantidade(total));
    // The average divides by every month of the period, including months without orders: 14 orders
    // over 4 months gives 3.5, written as 4.
    valores.insert(valorResumo(++k), TextoQuantidade(total.dividido(Decimal(n), 0)));
    RegistrosEmMemoria registro({std::move(valores)});
    tabela.escreve(saida, tag, registro, cache);
}

}   // namespace

bool PreencheSecaoResumo(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i, int secao,
                         CacheConsulta &cache)
{
    const std::vector<MesPeriodo> meses = MesesDoPeriodo(i);
    const size_t n = meses.size();
    const TabelaColunas tabela = TabelaResumo(i);
    const QString tipo = TransportadoraPrimeiro(i) ? QStringLiteral("T") : QStringLiteral("D");
    std::vector<Decimal> contasLinha(n), contasSecao(n);
    Decimal totalLinha, totalSecao;

    PreenchimentoAgrupado p(saida);
    NivelGrupo codigo;
    // The rows are grouped by PARAM; contasLinha and totalLinha belong to the open group.
    codigo.chaves = {Param};
    // A code's row is written when its group closes, with every month read.
    codigo.linhaTotal = [&](SaidaConsulta &s, const TotalGrupo &t) {
        const QString chave = t.chave.value(0);
        // The label is the code, a dash and the company name without trailing blanks; "T" or "D"
        // picks carriers or depositors in the cache, following the grouping.
        escreveContagens(s, tabela, tag::Grupo, chave + QLatin1Char('-') + SemBrancosFinais(cache.nomeEmpresa(tipo, chave)),
                         contasLinha, totalLinha, cache);
        // Cleared after the row is written, so the next code starts from zero; the section's sums
        // are never cleared.
        contasLinha.assign(n, Decimal());
        totalLinha = Decimal();
    };
    p.nivel(codigo);
    const int lidos = p.preenche(registros, [&](SaidaConsulta &, const Registro &r, int) {
        const QString mes = r.texto(MesAno).trimmed();
        // A linear search for the record's month column; k == n means no column matched.
        size_t k = 0;
        while (k < n && meses[k].chave != mes)
            ++k;
        // Within the bounds of the SELECT every month has its column; a count under no month
        // would reach the totals unseen: the consult stops with a warning.
        if (k == n)
            throw ConsultaInterrompida(TextoMesForaDoPeriodo.arg(MesLegivel(mes)));
        const Decimal conta = TextoParaNumero(r.texto(Contagem));
        contasLinha[k] += conta;
        totalLinha += conta;
        contasSecao[k] += conta;
        totalSecao += conta;
    });
    // No records: one SecaoVazia row is built from a single empty record. Returning false leaves
    // m_encontrou as it was.
    if (lidos == 0) {
        tabela.escreve(saida, tag::SecaoVazia, RegistrosEmMemoria(std::vector<RegistrosEmMemoria::Linha>(1)), cache);
        return false;
    }
    escreveContagens(saida, tabela, tag::Total, secao == Encerradas ? RotuloEncerradas : RotuloRecebidas, contasSecao,
                     totalSecao, cache);
    return true;
}

void SeparadorResumo(SaidaConsulta &saida, const InstantaneoConsulta &i, CacheConsulta &cache)
{
    // TabelaResumo is rebuilt from the snapshot so the separator has exactly the columns the
    // sections use.
    TabelaResumo(i).escreve(saida, tag::Separador, RegistrosEmMemoria(std::vector<RegistrosEmMemoria::Linha>(1)), cache);
}

// ---- the report --------------------------------------------------------------------------------

QString ConsultaResumoOperacoes::tituloRelatorio(const InstantaneoConsulta &i) const
{
    return TransportadoraPrimeiro(i) ? QStringLiteral("RESUMO DE OPERAÇÕES POR TRANSPORTADORA")
                                     : QStringLiteral("RESUMO DE OPERAÇÕES POR DEPOSITANTE");
}

QStringList LinhasEmbrulhadas(const QString &rotulo, const QStringList &valores)
{
    const QString brancos(LarguraRotulo, QLatin1Char(' '));
    QStringList linhas;
    QString linha = AlinhaEsquerda(rotulo, LarguraRotulo);
    int naLinha = 0;
    for (const QString &v : valores) {
        // A value wider than its slot prints whole, a blank before it; the slots after it on the
        // line move along.
        linha += v.size() < LarguraValor ? v.rightJustified(LarguraValor, QLatin1Char(' ')) : QLatin1Char(' ') + v;
        // Eight values give a first line of 65 + 6x15 characters and a second line of 65 blanks
        // plus two slots.
        if (++naLinha == 6) {
            linhas << linha;
            linha = brancos;
            naLinha = 0;
        }
    }
    // With exactly six values the line reset after the sixth value holds only blanks and is not
    // kept.
    if (!linha.trimmed().isEmpty())
        linhas << linha;
    return linhas;
}

namespace {

QStringList titulosColunas(const InstantaneoConsulta &i)
{
    QStringList titulos;
    for (const MesPeriodo &m : MesesDoPeriodo(i))
        titulos << m.titulo.trimmed().toUpper();
    titulos << QStringLiteral("TOTAL") << QStringLiteral("MÉDIA");
    // An empty label puts the month titles in the same slots as the values of the rows below them.
    return LinhasEmbrulhadas(QString(), titulos);
}

}   // namespace

std::vector<LinhaImpressa> ConsultaResumoOperacoes::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    const QString selecao = TextoSelecaoDatas(QStringLiteral("PERÍODO"), i.texto(familia::DataInicial),
                                              i.texto(familia::DataFinal), QString())
                            + QStringLiteral("     UNIDADE DE: ") + i.texto(familia::UnidadeInicial) + QStringLiteral(" ATÉ ")
                            + i.texto(familia::UnidadeFinal) + QStringLiteral("     DEPOSITANTE DE: ") + i.texto(CodigoEmpresaInicial)
                            + QStringLiteral(" ATÉ ") + i.texto(CodigoEmpresaFinal) + QStringLiteral("     TRANSPORTADORA DE: ")
                            + i.texto(CodigoTranspInicial) + QStringLiteral(" ATÉ ") + i.texto(CodigoTranspFinal);
    // A blank line, the selection line and a blank line, then the wrapped column titles.
    std::vector<LinhaImpressa> linhas = {{}, {{1, selecao}}, {}};
    for (const QString &t : titulosColunas(i))
        linhas.push_back({{1, t}});
    return linhas;
}

// Recomputed from the same wrapping, so 10 months (12 titles, 2 lines) give 8.
int ConsultaResumoOperacoes::linhasCabecalho(const InstantaneoConsulta &i) const { return 6 + int(titulosColunas(i).size()); }

QStringList LinhasRelatorioResumo(const LinhaGrade &linha)
{
    // The separator and an empty section's row: blank in the code and the first month.
    if (linha.textos.value(0).trimmed().isEmpty() && linha.textos.value(1).trimmed().isEmpty())
        return {};
    // Every cell after the label, months, total and average, is a value of the wrapped lines.
    return LinhasEmbrulhadas(linha.textos.value(0), linha.textos.mid(1));
}

void ImprimeLinhaResumo(Relatorio &rel, const LinhaGrade &linha)
{
    const QStringList linhas = LinhasRelatorioResumo(linha);
    if (linhas.isEmpty())
        return;
    rel.quebra(2);
    for (const QString &l : linhas) {
        rel.quebra(1);
        rel.linha(1, l);
    }
    rel.quebra(1);
    // Each printed row ends with a blank line.
    rel.linhaVazia();
}

// ---- the definition ------------------------------------------------------------------------------

void ConsultaResumoOperacoes::preparaLeitura(InstantaneoConsulta &i) const { i.textos.insert(familia::Empresa, sessao().EmpresaLogada); }

QStringList ConsultaResumoOperacoes::tabelasLidas() const
{
    return {QStringLiteral("ORDEMEXP")};
}

void ConsultaResumoOperacoes::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const
{
    // The flag is mutable and outlives a consult, so it is cleared before the sections are filled;
    // montaGrade has to run before them.
    m_encontrou = false;
    MontaGradeResumo(saida, i);
}

void ConsultaResumoOperacoes::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i,
                                       CacheConsulta &cache) const
{
    RegistrosDoRecordset registros(rs);
    // The call comes before "||" so the section is always filled, even once m_encontrou is already
    // true.
    m_encontrou = PreencheSecaoResumo(saida, registros, i, Recebidas, cache) || m_encontrou;
}

void ConsultaResumoOperacoes::preencheSecao(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, int secao,
                                            CacheConsulta &cache) const
{
    // The separator comes before the section, so each section filled here has an empty row above
    // it.
    SeparadorResumo(saida, i, cache);
    RegistrosDoRecordset registros(rs);
    m_encontrou = PreencheSecaoResumo(saida, registros, i, secao, cache) || m_encontrou;
}

bool ConsultaResumoOperacoes::encontrou(const SaidaConsulta &, const InstantaneoConsulta &) const { return m_encontrou; }

FimGrade ConsultaResumoOperacoes::fimGrade(const InstantaneoConsulta &i) const
{
    FimGrade f = DefinicaoConsulta::fimGrade(i);
    f.linhasFixas = 1;
    f.colunasFixas = 1;
    f.linhaAtual = 2;
    f.colunaAtual = 1;
    return f;
}

bool ConsultaResumoOperacoes::imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &)
{
    ImprimeLinhaResumo(rel, linha);
    return true;
}

}   // namespace zq::resumoOperacoes

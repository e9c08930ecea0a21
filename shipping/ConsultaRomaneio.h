#pragma once
// "Consulta Romaneio de Ordens de Expedição": the shipping orders that stand on load manifests of
// one unit, selected by manifest number, manifest emission date, depositor and carrier, grouped
// by depositor and carrier, with each order's invoice value, quantity, volumes, gross weight and
// cubage; printed as the report "ROMANEIO DE CARGA", one depositor and carrier per page run, each
// run closed by the lines of the print folder's "ROMANEIT.TXT". Its SELECT, its grid and its
// report lines: plain functions that frmConZQOeRom and the tests call. It only reads.
//
// Grid (13 columns, 3 title rows): per depositor and carrier an empty row, the depositor row and
// the carrier row (type, code and name in columns 0 to 2, bold), then a row per order:
//   2 invoice, 3 and 4 client type and code, 5 client name, 6 UF, 7 city, 8 invoice value,
//   9 quantity, 10 volumes, 11 gross weight, 12 cubage.
// Report (155 columns): per order, the invoice at 1, the client "type-code name" at 12, the
// values right-aligned ending at 91, 105, 119, 137 and 155; UF at 20 and city at 23; 144
// underscores from 12 for handwritten notes; an empty line.

#include "core/db/Decimal.h"
#include "core/forms/JanelaConsulta.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zq {

class CacheConsulta;
class FonteRegistros;
class PastaImpressao;
class PostoEstoque;

namespace consultaRomaneio {

// --- the band -----------------------------------------------------------------------------------

// The fields as the snapshot names them.
inline const QString Unidade = QStringLiteral("txtUnidade");
inline const QString RomaneioInicial = QStringLiteral("txtRomaneioInicial");
inline const QString RomaneioFinal = QStringLiteral("txtRomaneioFinal");
inline const QString DataInicial = QStringLiteral("txtInicial");
inline const QString DataFinal = QStringLiteral("txtFinal");
inline const QString TipoEmpresaInicial = QStringLiteral("txtTipoEmpresaInicial");
inline const QString TipoEmpresaFinal = QStringLiteral("txtTipoEmpresaFinal");
inline const QString CodigoEmpresaInicial = QStringLiteral("txtCódigoEmpresaInicial");
inline const QString CodigoEmpresaFinal = QStringLiteral("txtCódigoEmpresaFinal");
inline const QString TipoTranspInicial = QStringLiteral("txtTipoTranspInicial");
inline const QString TipoTranspFinal = QStringLiteral("txtTipoTranspFinal");
inline const QString CodigoTranspInicial = QStringLiteral("txtCódigoTranspInicial");
inline const QString CodigoTranspFinal = QStringLiteral("txtCódigoTranspFinal");
// The login company, which the window adds to the snapshot.
inline const QString Empresa = QStringLiteral("empresa");

inline constexpr int LarguraUnidade = 8;
inline constexpr int LarguraRomaneio = 10;
inline constexpr int LarguraCodigo = 5;
inline const QString RomaneioFinalPadrao = QStringLiteral("9999999999");
inline const QString CodigoInicialPadrao = QStringLiteral("00000");
inline const QString CodigoFinalPadrao = QStringLiteral("99999");

inline const QString TextoRomaneioInicialMaior =
    QStringLiteral("O número do Romaneio inicial deverá ser menor ou igual ao final. Verifique e corrija");
inline const QString TextoTipoDepositanteMaior =
    QStringLiteral("Tipo de Depositante inicial deve ser menor ou igual a final. Verifique e corrija");
inline const QString TextoCodigoDepositanteMaior =
    QStringLiteral("Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija");
inline const QString TextoTipoTransportadoraMaior =
    QStringLiteral("Tipo de transportadora inicial deve ser menor ou igual a final. Verifique e corrija");
inline const QString TextoCodigoTransportadoraMaior =
    QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija");

// The manifest pick list (CODIGO and NOME): the unit's manifests not closed, with the carrier's
// name, by number.
inline const QString TituloListaRomaneios = QStringLiteral("Selecione um Nº de Romaneio");
QString ListaRomaneios(const QString &empresa, const QString &unidade, const QString &servidor);

// --- the SELECTs --------------------------------------------------------------------------------

// The group a page belongs to: the depositor's and the carrier's code and name.
struct GrupoRelatorio {
    QString depositante, nomeDepositante;
    QString transportadora, nomeTransportadora;
};

// What the window consults and shows. The orders of the company and unit in both company ranges
// that stand on a manifest of the number range and the emission dates given (each bound only
// when given), once each whatever the number of their manifest rows, by depositor, carrier and
// invoice; the grid; the report, each depositor and carrier on pages of their own numbered from
// 1, closed by the trailer.
class ConsultaRomaneioCarga : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;
    // An empty result leaves a blank row.
    FimGrade fimGrade(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 12; }
    void iniciaRelatorio(const InstantaneoConsulta &i) override;
    bool imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i) override;
    std::vector<LinhaImpressa> linhasFinais(const InstantaneoConsulta &i) const override;

private:
    // The report's group: the one whose pages are printing, and the depositor of the next.
    GrupoRelatorio m_grupo;
    GrupoRelatorio m_proximo;
    int m_grupos = 0;
};

// The invoice value of an order: the sum of its invoice lines (no line or a null sum: 0).
QString SqlValorNota(const QString &empresa, const QString &unidade, const QString &tipoDepositante,
                     const QString &depositante, const QString &ordem, const QString &servidor);
Decimal LeValorNota(const PostoEstoque &posto, const QString &unidade, const QString &tipoDepositante,
                    const QString &depositante, const QString &ordem);

// --- the grid -----------------------------------------------------------------------------------

inline constexpr int Colunas = 13;
inline constexpr int LinhasTitulo = 3;

// The kinds of rows, by the tag each row carries.
namespace tag {
inline const QString Branco = QStringLiteral("BR");          // the empty row before a group
inline const QString Depositante = QStringLiteral("DP");
inline const QString Transportadora = QStringLiteral("TR");
inline const QString Ordem = QStringLiteral("OE");
}   // namespace tag

// The grid anew: its columns and three title rows.
void MontaGrade(SaidaConsulta &saida);
// The records of the main SELECT into the grid, the groups' rows before their first order;
// each order's invoice value and volume totals read through the station, names and delivery
// addresses through the cache. Returns the count of orders.
int Preenche(SaidaConsulta &saida, FonteRegistros &registros, const PostoEstoque &posto, CacheConsulta &cache,
             const QString &unidade);

// --- the report ---------------------------------------------------------------------------------

// The header's lines between the frame's top and its closing rule: an empty line, the depositor,
// the carrier, an empty line and the three column-title lines (155 characters each).
std::vector<LinhaImpressa> CabecalhoRelatorio(const GrupoRelatorio &g);
// The four lines of an order row (the grid's texts).
inline constexpr int LinhasOrdem = 4;
std::vector<LinhaImpressa> LinhasOrdemRelatorio(const LinhaGrade &linha);

// The trailer of every group: the lines of the print folder's "ROMANEIT.TXT", whole, read from
// the code page. A file that is missing or cannot be read (errors 52, 53, 75, 76) gives none.
inline const QString ArquivoRodape = QStringLiteral("ROMANEIT.TXT");
QStringList LinhasRodape(const PastaImpressao &pasta);

}   // namespace consultaRomaneio
}   // namespace zq

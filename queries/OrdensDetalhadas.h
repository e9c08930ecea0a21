#pragma once
// "Consulta Ordens de Expedição detalhadas": one depositor's orders line by line, by unit and
// carrier, each order with its client, invoice, emission and closed flag, one row per item with
// its unit gross weight, quantity, packed quantity and line weight, and a closing row per order
// with its item count and weight; optionally only the orders in the states ticked. Its SELECT,
// the side read of the packed quantities, the grid and the report lines. Plain functions,
// called by frmConZQOeDet and by the tests without the window.

#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"

#include <QString>
#include <vector>

namespace zq {

class CacheConsulta;

namespace ordensDetalhadas {

// The band's fields as the snapshot names them.
inline const QString TipoEmpresa = QStringLiteral("txtTipoEmpresa");
inline const QString CodigoEmpresa = QStringLiteral("txtCódigoEmpresa");
inline const QString UnidadeInicial = QStringLiteral("txtUnidadeInicial");
inline const QString UnidadeFinal = QStringLiteral("txtUnidadeFinal");
inline const QString DataInicial = QStringLiteral("txtInicial");
inline const QString DataFinal = QStringLiteral("txtFinal");
inline const QString OrdemInicial = QStringLiteral("txtOrdemExpInicial");
inline const QString OrdemFinal = QStringLiteral("txtOrdemExpFinal");
inline const QString NotaInicial = QStringLiteral("txtNotaFiscalInicial");
inline const QString NotaFinal = QStringLiteral("txtNotaFiscalFinal");
// The state boxes, in the order their conditions and report texts go.
inline const QString SemAtendimento = QStringLiteral("chkSemAtendimento");
inline const QString ATransferir = QStringLiteral("chkATransferir");
inline const QString EmExpedicao = QStringLiteral("chkEmExpedicao");
inline const QString Expedidas = QStringLiteral("chkExpedidas");
inline const QString SemVolumes = QStringLiteral("chkSemVolumes");
// What the window adds to the snapshot: the login company and the depositor's name shown.
inline const QString Empresa = QStringLiteral("empresa");
inline const QString NomeEmpresa = QStringLiteral("lblNomeEmpresa");

inline constexpr int LarguraUnidade = 8;
inline constexpr int LarguraNumero = 10;
inline const QString UnidadeFinalPadrao = QStringLiteral("ZZZZZZZZ");
inline const QString NumeroFinalPadrao = QStringLiteral("9999999999");

// The pick lists of F2 on the order and invoice fields: the depositor's orders (their number or
// their invoice) with the emission date as the name, newest first.
inline const QString TituloListaOrdens = QStringLiteral("Selecione um Nº de Ordem de Expedição");
inline const QString TituloListaNotas = QStringLiteral("Selecione um Nº de Nota Fiscal");
QString ListaOrdensDepositante(const QString &empresa, const QString &tipo, const QString &depositante);
QString ListaNotasDepositante(const QString &empresa, const QString &tipo, const QString &depositante);

// The kinds of grid rows, by their tags.
namespace tag {
inline const QString Transportadora = QStringLiteral("TR");
inline const QString Ordem = QStringLiteral("OE");
inline const QString Item = QStringLiteral("IT");
inline const QString Total = QStringLiteral("TT");
}   // namespace tag

}   // namespace ordensDetalhadas

inline const QString TituloOrdensDetalhadas = QStringLiteral("ORDENS DE EXPEDIÇÃO DETALHADAS POR DEPOSITANTE");

// What the window consults and shows. The main SELECT: the order lines whose item has a weight
// row, then those without (weight 0), each half with the band's selection and the state
// condition, by unit, carrier and order. The report: its suffix at column 47 (the ticked states).
// The depositor's name shown beside its code comes from the window (NomeEmpresa).
class ConsultaOrdensDetalhadas : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    std::vector<BuscaColunas> buscas(const InstantaneoConsulta &i, int secao) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;
    FimGrade fimGrade(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &) const override { return TituloOrdensDetalhadas; }
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return 47; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 12; }
    int margemPagina(const InstantaneoConsulta &) const override { return 4; }
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;
};

// The side read of the packed quantities: per unit, order and item of the consult's depositor and
// ranges, the sum of its volumes' quantities (QTD_VOLUMES).
QString VolumesOrdensDetalhadas(const InstantaneoConsulta &i);

// The grid: 9 columns and 3 title rows; then the rows of the main SELECT with the carrier and
// order breaks, the packed quantities looked up in `volumes`. Returns the count of records.
inline constexpr int ColunasOrdensDetalhadas = 9;
inline constexpr int TitulosOrdensDetalhadas = 3;
void MontaGradeOrdensDetalhadas(SaidaConsulta &saida);
int PreencheOrdensDetalhadas(SaidaConsulta &saida, FonteRegistros &registros, const LeituraLateral &volumes,
                             CacheConsulta &cache);

// The lines of one grid row in the report.
std::vector<LinhaImpressa> LinhasRelatorioOrdensDetalhadas(const LinhaGrade &linha);

}   // namespace zq

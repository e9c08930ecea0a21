#pragma once
// The stock-by-location query: one depositor's balances at its own locations, one line per
// balance ("Analitico") or one per item with the summed quantity ("Sintético"). Its SELECTs,
// the fill of its two grid layouts with their sort rules, its pick lists and the lines of its
// report. Plain functions, called by frmConZQEst and by the tests without the window.

#include "core/db/Decimal.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/JanelaConsulta.h"

#include <QString>
#include <vector>

namespace zq {

namespace estoqueLocal {

// The band's controls as the snapshot names them, and what the window adds to it.
inline const QString TipoEmpresa = QStringLiteral("txtTipoEmpresa");
inline const QString CodigoEmpresa = QStringLiteral("txtCódigoEmpresa");
inline const QString LocalInicial = QStringLiteral("txtLocalizacaoIni");
inline const QString LocalFinal = QStringLiteral("txtLocalizacaoFin");
inline const QString ItemInicial = QStringLiteral("txtCodigoItemIni");
inline const QString ItemFinal = QStringLiteral("txtCodigoItemFin");
inline const QString Consulta = QStringLiteral("optConsulta");   // 0 Analitico, 1 Sintético
inline const QString Ordem = QStringLiteral("optData");          // 0 Item, 1 Localização
inline const QString NomeEmpresa = QStringLiteral("lblNomeEmpresa");
inline const QString Empresa = QStringLiteral("empresa");        // the login company
inline const QString Unidade = QStringLiteral("unidade");        // the window's base unit

inline constexpr int LarguraLocal = 10;
inline constexpr int LarguraItem = 16;
// The open upper bounds of the band.
inline const QString LocalFinalPadrao = QString(LarguraLocal, QLatin1Char('Z'));
inline const QString ItemFinalPadrao = QString(LarguraItem, QLatin1Char('Z'));

// The report's sort text stands at this column of the title; the header's height.
inline constexpr int ColunaOrdenacaoTituloEstoqueLocal = 58;
inline constexpr int LinhasCabecalhoEstoqueLocal = 10;

// Layouts (the snapshot's leiaute).
inline constexpr int Analitico = 0;
inline constexpr int Sintetico = 1;

// The columns of the detailed grid; the hidden keys of "Entrada" and "Quantidade" follow.
namespace analitico {
inline constexpr int Local = 0, Item = 1, Descricao = 2, Medida = 3, Lote = 4, Entrada = 5, Quantidade = 6,
                     ChaveEntrada = 7, ChaveQuantidade = 8, Colunas = 9;
}
// The columns of the summed grid.
namespace sintetico {
inline constexpr int Item = 0, Descricao = 1, Medida = 2, Quantidade = 3, ChaveQuantidade = 4, Colunas = 5;
}

}   // namespace estoqueLocal

// The detailed SELECT (joined to ADMAPEST: an item without its row for the company and unit is
// left out) and the summed one (by item, always in item order). An end of a range still at its
// open default sets no upper condition.
// What the window consults and shows: the layout "Consulta" chooses, its column table, the
// report with its sort text at column 58. The depositor's name shown and the base unit come from
// the window (NomeEmpresa, Unidade).
class ConsultaEstoqueLocal : public DefinicaoConsulta
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    int leiaute(const InstantaneoConsulta &i) const override;
    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    const TabelaColunas *colunas(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return estoqueLocal::ColunaOrdenacaoTituloEstoqueLocal; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return estoqueLocal::LinhasCabecalhoEstoqueLocal; }
};

// The pick lists of the band (Codigo and Nome, by code) for the owner text of a depositor code.
inline const QString TituloListaLocais = QStringLiteral("Selecione uma Localização");
inline const QString TituloListaItens = QStringLiteral("Selecione um Item em Estoque");
QString ListaLocaisDepositante(const QString &empresa, const QString &unidade, const QString &depositante);
// The items with a stock row, of any quantity, at one of the depositor's locations.
QString ListaItensDepositante(const QString &empresa, const QString &unidade, const QString &depositante);

// The column table of a layout: the grid's titles, values, sort rules and hidden keys (a click on
// a title sorts text columns on their text, case-sensitive, descending while the window's flag is
// clear; "Entrada" and "Quantidade" as numbers on their hidden keys, ascending while it is clear),
// the report's columns and column-title line.
const TabelaColunas &ColunasEstoqueLocal(int leiaute);

// Texts of a stored value as the grid shows it.
QString TextoQuantidadeEstoque(const Decimal &quantidade);   // "#,###,###,##0"
QString TextoDataEntrada(const QString &armazenada);        // "YYYYMMDD" -> "DD/MM/YYYY"

// The report: the title line with its sort text at column 58, the lines between the title and
// the closing rule and the header's height (a grid row prints as the column table's line).
QString TituloRelatorioEstoqueLocal(const InstantaneoConsulta &i);
QString TituloBaseEstoqueLocal(const InstantaneoConsulta &i);
QString TextoOrdenacaoEstoqueLocal(const InstantaneoConsulta &i);
std::vector<LinhaImpressa> CabecalhoRelatorioEstoqueLocal(const InstantaneoConsulta &i);

}   // namespace zq

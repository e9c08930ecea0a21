#pragma once
// The service family of the order queries: the windows that list services with their orders and
// products under two group levels, the service's depositor and the order's carrier in either
// order ("Depositante/Transportadora" or "Transportadora/Depositante"). What they share lives
// here once:
//
// - the band's fields by name, their widths, the pick lists of their F2 and the conditions their
//   ranges make, declared on a window at once (DeclaraFaixa);
// - the SELECT list, FROM, GROUP BY and ORDER BY of the services with their orders or items;
// - the grid and its report: the title cells and the kinds of rows with their tags, cells, bold
//   cells, sizing texts and report lines are each window's column table (LeiauteFamilia); the
//   fill writes them on the grouped fill, with the first- and second-level group rows, the
//   service row, the window's inner levels (an order or a product heading its lines, a product's
//   total) and the detail rows; the report prints every row by its kind;
// - the two layouts (per order, per item) of the windows that have only those.
//
// Plain functions and data: the windows and the tests call them without widgets.

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zq {

class CacheConsulta;

namespace familia {

// --- the band ----------------------------------------------------------------------------------

// The fields as the snapshot names them.
inline const QString DataAtInicial = QStringLiteral("txtDataAtInicial");
inline const QString DataAtFinal = QStringLiteral("txtDataAtFinal");
inline const QString DataInicial = QStringLiteral("txtInicial");
inline const QString DataFinal = QStringLiteral("txtFinal");
inline const QString AtendimentoInicial = QStringLiteral("txtAtendimentoInicial");
inline const QString AtendimentoFinal = QStringLiteral("txtAtendimentoFinal");
inline const QString UnidadeInicial = QStringLiteral("txtUnidadeInicial");
inline const QString UnidadeFinal = QStringLiteral("txtUnidadeFinal");
inline const QString TipoEmpresaInicial = QStringLiteral("txtTipoEmpresaInicial");
inline const QString TipoEmpresaFinal = QStringLiteral("txtTipoEmpresaFinal");
inline const QString CodigoEmpresaInicial = QStringLiteral("txtCódigoEmpresaInicial");
inline const QString CodigoEmpresaFinal = QStringLiteral("txtCódigoEmpresaFinal");
inline const QString TipoTranspInicial = QStringLiteral("txtTipoTranspInicial");
inline const QString TipoTranspFinal = QStringLiteral("txtTipoTranspFinal");
inline const QString CodigoTranspInicial = QStringLiteral("txtCódigoTranspInicial");
inline const QString CodigoTranspFinal = QStringLiteral("txtCódigoTranspFinal");
inline const QString OrdemExpInicial = QStringLiteral("txtOrdemExpInicial");
inline const QString OrdemExpFinal = QStringLiteral("txtOrdemExpFinal");
// The client range of the windows that have one.
inline const QString TipoClienteInicial = QStringLiteral("txtTipoClienteInicial");
inline const QString TipoClienteFinal = QStringLiteral("txtTipoClienteFinal");
inline const QString CodigoClienteInicial = QStringLiteral("txtCódigoClienteInicial");
inline const QString CodigoClienteFinal = QStringLiteral("txtCódigoClienteFinal");
// "Detalhado por Produto": one grid row per item of a service instead of one per order.
inline const QString Detalhado = QStringLiteral("chkDetalhado");
// "Agrupado por": 0 "Depositante/Transportadora", 1 "Transportadora/Depositante".
inline const QString Resumo = QStringLiteral("optResumo");
// The band groups by carrier first ("Agrupado por" 1).
inline bool TransportadoraPrimeiro(const InstantaneoConsulta &i) { return i.opcao(Resumo) == 1; }
// The login company, which the window adds to the snapshot.
inline const QString Empresa = QStringLiteral("empresa");

inline constexpr int LarguraAtendimento = 10;
inline constexpr int LarguraUnidade = 8;
inline constexpr int LarguraCodigo = 5;
inline constexpr int LarguraOrdem = 10;
inline const QString AtendimentoFinalPadrao = QStringLiteral("9999999999");
inline const QString UnidadeFinalPadrao = QStringLiteral("ZZZZZZZZ");
inline const QString CodigoInicialPadrao = QStringLiteral("00000");
inline const QString CodigoFinalPadrao = QStringLiteral("99999");
inline const QString OrdemFinalPadrao = QStringLiteral("9999999999");

// The band's fields of a window of the family, in the order of the Enter chain. The client
// pair is optional (between the carriers and the orders when present).
struct CamposFamilia {
    QWidget *dataAtInicial = nullptr, *dataAtFinal = nullptr;
    QWidget *dataInicial = nullptr, *dataFinal = nullptr;
    QWidget *atendimentoInicial = nullptr, *atendimentoFinal = nullptr;
    QWidget *unidadeInicial = nullptr, *unidadeFinal = nullptr;
    QWidget *tipoEmpresaInicial = nullptr, *tipoEmpresaFinal = nullptr;
    QWidget *codigoEmpresaInicial = nullptr, *codigoEmpresaFinal = nullptr;
    QWidget *tipoTranspInicial = nullptr, *tipoTranspFinal = nullptr;
    QWidget *codigoTranspInicial = nullptr, *codigoTranspFinal = nullptr;
    QWidget *tipoClienteInicial = nullptr, *tipoClienteFinal = nullptr;
    QWidget *codigoClienteInicial = nullptr, *codigoClienteFinal = nullptr;
    QWidget *ordemExpInicial = nullptr, *ordemExpFinal = nullptr;
};
// Declares the fields on the window's band: kinds, widths, defaults, the pick lists and pickers
// of F2, the two date pairs and the ranges with their messages, in the family's order.
void DeclaraFaixa(JanelaConsulta &janela, const CamposFamilia &campos);
// The fields of a Designer form that names them as the family does.
template <class Ui>
CamposFamilia CamposDaFaixa(Ui &ui)
{
    CamposFamilia c;
    c.dataAtInicial = ui.txtDataAtInicial;
    c.dataAtFinal = ui.txtDataAtFinal;
    c.dataInicial = ui.txtInicial;
    c.dataFinal = ui.txtFinal;
    c.atendimentoInicial = ui.txtAtendimentoInicial;
    c.atendimentoFinal = ui.txtAtendimentoFinal;
    c.unidadeInicial = ui.txtUnidadeInicial;
    c.unidadeFinal = ui.txtUnidadeFinal;
    c.tipoEmpresaInicial = ui.txtTipoEmpresaInicial;
    c.tipoEmpresaFinal = ui.txtTipoEmpresaFinal;
    c.codigoEmpresaInicial = ui.txtCódigoEmpresaInicial;
    c.codigoEmpresaFinal = ui.txtCódigoEmpresaFinal;
    c.tipoTranspInicial = ui.txtTipoTranspInicial;
    c.tipoTranspFinal = ui.txtTipoTranspFinal;
    c.codigoTranspInicial = ui.txtCódigoTranspInicial;
    c.codigoTranspFinal = ui.txtCódigoTranspFinal;
    if constexpr (requires { ui.txtCódigoClienteInicial; }) {
        c.tipoClienteInicial = ui.txtTipoClienteInicial;
        c.tipoClienteFinal = ui.txtTipoClienteFinal;
        c.codigoClienteInicial = ui.txtCódigoClienteInicial;
        c.codigoClienteFinal = ui.txtCódigoClienteFinal;
    }
    c.ordemExpInicial = ui.txtOrdemExpInicial;
    c.ordemExpFinal = ui.txtOrdemExpFinal;
    return c;
}

// The pick lists of the band (Codigo and Nome) for the login company.
inline const QString TituloListaAtendimentos = QStringLiteral("Selecione um Atendimento");
inline const QString TituloListaUnidades = QStringLiteral("Selecione uma Unidade");
inline const QString TituloListaOrdens = QStringLiteral("Selecione um Nº de Ordem de Expedição");
// Every service number of the company with its depositor's name, the highest number first.
QString ListaAtendimentos(const QString &empresa);
// The company's units, the name blank.
QString ListaUnidades(const QString &empresa);
// The company's orders that belong to a service, with their emission date as the name, newest
// first.
QString ListaOrdensComAtendimento(const QString &empresa);
// The company's orders that belong to no service, alike. A service row is matched by company,
// depositor and number, whatever its unit; closed orders stay in the list.
QString ListaOrdensSemAtendimento(const QString &empresa);

// The band fields every order query has, declared on the window after its own date (and service)
// fields, in the order of the Enter chain: units, depositor types and codes, carrier types and
// codes, order numbers, with their F2 (the unit list, the company picker, the order list that
// `listaOrdens` writes for the login company); then their ranges with the order queries'
// messages, checked in that order.
struct CamposOrdens {
    QWidget *unidadeInicial, *unidadeFinal;
    QWidget *tipoEmpresaInicial, *tipoEmpresaFinal, *codigoEmpresaInicial, *codigoEmpresaFinal;
    QWidget *tipoTranspInicial, *tipoTranspFinal, *codigoTranspInicial, *codigoTranspFinal;
    QWidget *ordemInicial, *ordemFinal;
};
void DeclaraCamposOrdens(JanelaConsulta &janela, const CamposOrdens &campos, QString (*listaOrdens)(const QString &empresa));

// The unit, depositor and carrier ranges of a band (the type fields hidden, "D" and "T").
struct CamposUnidadeParceiros {
    QWidget *unidadeInicial, *unidadeFinal;
    QWidget *tipoEmpresaInicial, *tipoEmpresaFinal, *codigoEmpresaInicial, *codigoEmpresaFinal;
    QWidget *tipoTranspInicial, *tipoTranspFinal, *codigoTranspInicial, *codigoTranspFinal;
};
// Declares them on the window's band in that order, with their defaults, their pickers (the
// company's units; the partner picker with depositors or carriers ticked) and their three ranges
// with their messages, compared in that order.
void DeclaraFaixasUnidadeParceiros(JanelaConsulta &janela, const CamposUnidadeParceiros &c);

// The unit column of a band's unit range as the range is written: on SQLite an expression
// ("+coluna"), so that its planner never searches an index by the range of the company's few units
// (all of them by default) when a later column of another index narrows the rows.
QString ColunaFaixaUnidade(const QString &coluna, const QString &servidor);

// The conditions of the band's ranges, each appended in the order the windows write them:
// the service's company, unit range, number range and depositor range (type and code joined);
void FaixasAtendimento(Condicoes &c, const InstantaneoConsulta &i);
// the depositor's partner row, the service's orders and their headers;
void JuncoesAtendimentoOrdem(Condicoes &c);
// the order's company, unit range and depositor range (type and code joined);
void FaixasOrdemDepositante(Condicoes &c, const InstantaneoConsulta &i);
// the order's carrier range (type and code joined);
void FaixaTransportadora(Condicoes &c, const InstantaneoConsulta &i);
// the order's client range (type and code joined);
void FaixaCliente(Condicoes &c, const InstantaneoConsulta &i);
// the order number range;
void FaixaOrdem(Condicoes &c, const InstantaneoConsulta &i);
// the order's lines.
void JuncaoLinhasOrdem(Condicoes &c);

// The aliases of the two group keys in the SELECTs: the first level's type and code, the
// second level's. Which columns stand behind them follows the grouping.
inline const QString ChaveTipo = QStringLiteral("CHAVETIPO");
inline const QString ChaveCod = QStringLiteral("CHAVECOD");
inline const QString ChaveTipoDet = QStringLiteral("CHAVETIPODET");
inline const QString ChaveCodDet = QStringLiteral("CHAVECODDET");
// "ATENDIMENTO.TIPO_DEPOSITANTE AS CHAVETIPO, ATENDIMENTO.DEPOSITANTE AS CHAVECOD" and the like:
// the depositor's and the carrier's key columns under the aliases of their level.
QString ColunasDepositante(bool transportadoraPrimeiro);
QString ColunasTransportadora(bool transportadoraPrimeiro);

// The SELECT list of a consult over services and their orders: the unit, the two group keys,
// the depositor's name, the service and its dates (the closing date when asked), then the
// order's columns (`ordens`) and the item's columns with their summed quantity (`produtos`); an
// order without its items counts them (NUMITENS).
struct ColunasServicos {
    bool ordens = true;
    bool produtos = false;
    bool encerramento = false;
};
QString SelecaoServicos(const ColunasServicos &c, bool transportadoraPrimeiro, const QString &servidor);
// Its FROM: the service, its orders and their lines, the depositor's partner row, and the item
// register when items are read.
QString OrigemServicos(bool produtos);
// Its GROUP BY and ORDER BY: by the group keys, unit and service, then the order's emission
// date (orders alone), the item (items alone) or the inner keys given.
QString AgrupamentoServicos(const ColunasServicos &c, bool transportadoraPrimeiro, const QString &ultimasChaves = {});

// The sum of a quantity column under an alias. On SQLite the sum is TOTAL(), always a real
// number: the ODBC driver types a computed column by its first row, so a first sum without
// decimals would make every later one read as a whole number (3.6 as 3).
QString SomaSQL(const QString &coluna, const QString &alias, const QString &servidor);

// --- the grid and its report ---------------------------------------------------------------------

// The kinds of rows, by the tag each row carries.
namespace tag {
inline const QString Grupo1 = QStringLiteral("G1");        // first-level group (depositor or carrier)
inline const QString Grupo2 = QStringLiteral("G2");        // second-level group
inline const QString Atendimento = QStringLiteral("AT");   // service
inline const QString GrupoOrdem = QStringLiteral("GO");    // an order heading its products
inline const QString GrupoProduto = QStringLiteral("GP");  // a product heading its orders
inline const QString Ordem = QStringLiteral("OE");         // an order line
inline const QString Produto = QStringLiteral("PR");       // a product line
inline const QString Total = QStringLiteral("TT");         // a product's total
inline const QString Branco = QStringLiteral("BR");        // the blank row between first-level groups
}   // namespace tag

// A level under the service: a row heading each group of its key (an order, a product) and,
// optionally, a total row closing it with the sums of the named columns (the total row's cells
// read the sums under the columns' names).
struct NivelInterno {
    QStringList chaves;
    QString grupo;   // the tag of its group row
    QString total;   // the tag of its total row (empty: none)
    QStringList somas;
};

// One grid layout of a window of the family: its column table (the title cells and every kind of
// row with its cells and report line) and its grouping.
struct LeiauteFamilia {
    TabelaColunas tabela;
    // The grouping: the carrier first ("Transportadora/Depositante").
    bool transportadoraPrimeiro = false;
    std::vector<NivelInterno> internos;
    QString detalhe;   // the tag of the detail rows
};

// The grid anew with the layout's columns and title rows.
void MontaGradeFamilia(SaidaConsulta &saida, const LeiauteFamilia &leiaute);
// The records, ordered by the first- and second-level keys, unit and service number (and the
// inner keys), into the grid: a blank row before each first-level group but the first, the
// group rows, the service row, the inner group rows, the detail rows and the totals. Returns
// the count of records.
int PreencheFamilia(SaidaConsulta &saida, FonteRegistros &registros, const LeiauteFamilia &leiaute, CacheConsulta &cache);

// A query of the family: the login company read before the SELECTs, the grid and its rows by the
// snapshot's layout, a report row by the layout's column table. A query whose rows go another
// way overrides preenche.
class DefinicaoFamilia : public DefinicaoConsulta
{
public:
    virtual const LeiauteFamilia &leiauteFamilia(const InstantaneoConsulta &i) const = 0;

    void preparaLeitura(InstantaneoConsulta &i) const override;
    QStringList tabelasLidas() const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    std::vector<BuscaColunas> buscas(const InstantaneoConsulta &i, int secao) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;
};

// Cell values.
// A date column as "DD/MM/YYYY"; a null date as 10 blanks.
ValorCelula DataCampo(const QString &alias);
// A number column as "##,###,##0".
ValorCelula QuantidadeCampo(const QString &alias);
// The company name of a type and code column pair, without trailing blanks ("" when missing).
ValorCelula NomeEmpresaCampos(const QString &tipo, const QString &codigo);
// The delivery city of the order's client and address, and the state of the same look-up: the
// state cell must follow the city cell in the row.
ValorCelula CidadeEntrega(const QString &tipo, const QString &codigo, const QString &endereco);
ValorCelula UfEntrega();
// The look-ups of the client's name and delivery address cells (TIPO_CLIENTE, CLIENTE,
// END_ENTR_PEDIDO), declared by the rows that show them.
std::vector<BuscaColunas> BuscasCliente();

// "##,###,##0"; a date read from the database as "DD/MM/YYYY" or 10 blanks.
QString TextoQuantidade(const Decimal &valor);
QString TextoDataGrade(const QVariant &valor);

// The kinds of rows of the layouts, with their report lines and the titles these carry:
// the group rows of a level (1 or 2): type (centre), code and name (left), all bold, the name the
// depositor's NOME_DEPOSITANTE or the carrier's by look-up; printed "D-00012" and the name (first
// level at 1 and 9, second at 9 and 17) under the group word; and the blank row (an empty line);
LinhaTabela LinhaGrupo(int nivel, bool transportadoraPrimeiro, bool dimensiona);
LinhaTabela LinhaBranca();
// the service row: unit, number and dates in columns 0 and 3 to 6 (the closing date in 7 when
// asked), bold and sized; printed from 17 under "UNIDADE" ... ("ENCERRADO" at 70);
LinhaTabela LinhaServico(bool encerramento);
// the order row of the per-order layout: client, order, emission, invoice, city, state, number of
// items in columns 1 to 9; printed from 17 under "CLIENTE" ... "Nº ITENS";
LinhaTabela LinhaOrdem();
// the item row of the per-product layout: item, description, unit of measure, quantity in
// columns 2 to 5; printed from 17 under "PRODUTO" ... "QUANTIDADE".
LinhaTabela LinhaProduto();
// The title cells of rows 0 to 2 (the group words, "Unidade", "Atendimento" and the service's
// dates, "Encerrado" when asked) and the order's titles on a title row: "Cliente" to "UF" in
// columns 3 to 8, "Nº de Itens" in 9 when asked.
void TitulosServico(TabelaColunas &t, bool transportadoraPrimeiro, bool encerramento);
void TitulosOrdem(TabelaColunas &t, int linha, bool itens);
// The layout of the windows of two layouts, per order (10 columns) and per item (8 with the
// closing date), 4 title rows; only the first-level group row sized with its blanks.
LeiauteFamilia LeiauteServicos(bool produtos, bool transportadoraPrimeiro, bool encerramento);

// --- the report --------------------------------------------------------------------------------

// The column-title lines of the kinds of rows given, in their order, after the group titles.
std::vector<LinhaImpressa> TitulosRelatorio(const TabelaColunas &t, const QStringList &tags);
// The selection line of the unit, depositor and carrier ranges at the columns given.
LinhaImpressa SelecaoUnidadeDepositanteTransportadora(const InstantaneoConsulta &i, int colunaUnidade,
                                                      int colunaDepositante, int colunaTransportadora);
// The first selection line of the family's reports: the service's date pair at 1 (its words, e.g.
// "EMISSÃO DE ATEN."), the order's emission dates at the column given, the service range at 109.
LinhaImpressa SelecaoDatasAtendimento(const InstantaneoConsulta &i, const QString &datasAtendimento, int colunaOrdens);
// "ATENDIMENTO DE: ... ATÉ ...", "ORDEM DE EXPEDIÇÃO DE: ... ATÉ ...", "CLIENTE DE: ... ATÉ ...".
QString SelecaoAtendimentos(const InstantaneoConsulta &i);
QString SelecaoOrdens(const InstantaneoConsulta &i);
QString SelecaoClientes(const InstantaneoConsulta &i);
// The grouping words of a title's suffix: " - AGRUPADO POR DEPOSITANTE/TRANSPORTADORA" or the
// other way.
QString SufixoAgrupamento(bool transportadoraPrimeiro);
// The suffix of the windows of two layouts: " - DETALHADO POR PRODUTO" or " - DETALHADO POR ORDEM
// DE EXPEDIÇÃO", then the grouping words.
QString SufixoServicos(bool produtos, bool transportadoraPrimeiro);
// The header's title lines of the windows of two layouts: the group words, the service's and the
// order's or the item's.
std::vector<LinhaImpressa> TitulosRelatorioServicos(const LeiauteFamilia &l);

}   // namespace familia
}   // namespace zq

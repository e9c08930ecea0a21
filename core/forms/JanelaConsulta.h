#pragma once
// The frame of the query windows: a selection band of ranges and options, a result grid
// `grdconsulta` filled by "&Consultar", a landscape report printed from it by "&Imprimir", the
// hand-off of the grid to the export window by "&Gera Arq.", "&Limpar" and "&Fim".
//
// A query window is a JanelaConsulta with a Designer form holding the frame's controls by their
// names (grdconsulta, cmdConsultar, cmdImprimir, cmdLimpar, cmdFim, lblComentário, and
// cmdGeraArq when the window exports). Its constructor declares the rest and then calls
// preparaConsulta():
//
//     campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
//     campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
//     campoFaixa(ui.txtCódigoInicial, TipoCampoFaixa::Texto, 5).lista(titulo, sql);
//     campoFaixa(ui.txtCódigoFinal, TipoCampoFaixa::Texto, 5, QStringLiteral("ZZZZZ"));
//     parFaixa(ui.txtInicial, ui.txtFinal);
//     parFaixa(ui.txtCódigoInicial, ui.txtCódigoFinal, QStringLiteral("Código inicial ..."));
//     grupoOpcoes(QStringLiteral("optResumo"), {ui.optResumo_0, ui.optResumo_1});
//     defineConsulta(std::make_unique<MinhaConsulta>());
//     preparaConsulta(QStringLiteral("Título da janela"), opcoes);
//
// and overrides the fill (montaGrade, preenche, concluiGrade) and the report lines
// (cabecalhoRelatorio, linhasRelatorio), which call plain functions of the window's unit.
//
// Each consult first takes a snapshot of the band (texts as padded, options, layout); the
// report and the export read that snapshot and the grid, never the band as it stands later.
// Every grid row carries a kind tag in a hidden last column, so a sort carries it along and the
// report tells total rows from detail rows by it.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QPushButton;

namespace zq {

class CampoMascara;
class Relatorio;
class TabelaColunas;
namespace dao {
class Recordset;
}

// The SQL of a query window, outside its class: tests build it from a snapshot alone.
class ConsultaSql
{
public:
    virtual ~ConsultaSql() = default;
    // The existence check (a SELECT DISTINCT of one column over the same selection); empty when
    // the window has none.
    virtual QString existencia(const InstantaneoConsulta &) const { return {}; }
    // The main SELECT.
    virtual QString principal(const InstantaneoConsulta &i) const = 0;
    // A consult of several sections: one SELECT each, filled in turn (JanelaConsulta::
    // preencheSecao). Default: the main SELECT alone.
    virtual QStringList secoes(const InstantaneoConsulta &i) const { return {principal(i)}; }
};

// Writing the result grid: each cell widens its column to its right-trimmed text with a blank
// either side (never narrower), takes its alignment code and its text; each row carries a kind
// tag in the hidden last column. Growing past the grid's capacity throws ErroExecucao 7 and
// keeps the rows written so far.
class SaidaConsulta
{
public:
    SaidaConsulta(Grade *grade, const QFont &fonte);

    // The grid anew: `colunas` visible columns plus the tag column, `linhasTitulo` rows, every
    // width 0 until a cell widens it.
    void inicia(int colunas, int linhasTitulo = 1);
    // A new row at the end with its kind tag; returns its number.
    int novaLinha(const QString &tag = {});
    void celula(int linha, int coluna, int alinhamento, const QString &texto);
    void negrito(int linha, int coluna, bool sim = true);
    void sublinhado(int linha, int coluna, bool sim = true);

    Grade *grade() const { return m_grade; }
    // The font the cells are measured with.
    const QFont &fonte() const { return m_fonte; }
    int colunas() const { return m_colunas; }
    int linhasTitulo() const { return m_linhasTitulo; }
    int linhasDados() const;

private:
    Grade *m_grade;
    QFont m_fonte;
    int m_colunas = 0;
    int m_linhasTitulo = 1;
};

// A report title carrying a text from a column of its own (1 is the first): the title padded up
// to it (never cut).
QString TituloComSufixo(const QString &titulo, const QString &sufixo, int coluna);

// The kind tag of a grid row (empty for a grid without the tag column).
QString TagLinhaGrade(const Grade &grade, int linha);

// A data row of the grid as the report reads it.
struct LinhaGrade {
    QStringList textos;   // the visible columns
    QString tag;
};
// The data rows of the grid (from its title rows on), in their order on screen.
std::vector<LinhaGrade> LinhasDaGrade(const Grade &grade, int linhasTitulo);

// One printed line: texts at columns (1 is the first column).
struct TrechoImpresso {
    int coluna = 1;
    QString texto;
};
using LinhaImpressa = QList<TrechoImpresso>;

// The line a report ends with when its consult was cut by the grid's capacity.
inline const QString TextoRelatorioCortado = QStringLiteral(
    "Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros");

// Raised by a window's fill when what it read cannot be shown as asked: the consult stops, its
// text is shown as a warning, and the window stays as before the consult, ready for another.
class ConsultaInterrompida : public std::exception
{
public:
    explicit ConsultaInterrompida(QString texto) : m_texto(std::move(texto)), m_what(m_texto.toUtf8()) {}
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_texto;
    QByteArray m_what;
};

class JanelaConsulta : public JanelaFilha
{
    Q_OBJECT

public:
    // Where the query windows differ from one another.
    struct Opcoes {
        // Caption: the title with the company's short name, or its first 15 characters.
        EmpresaNaLegenda empresaNaLegenda = EmpresaNaLegenda::Nome15;
        // A band field that gets the focus while "&Consultar" is off passes it to the window.
        bool passaFocoSemConsultar = false;
        // Leaving a text field blanks its apostrophes.
        bool tiraAspasAoSair = false;
        // The row of an empty result: "Sem movimento", or a blank row when false.
        bool semMovimento = true;
        // The grid is shown (and focused) at the end only when it has more rows than this.
        int linhasParaMostrar = 1;
        // The grid is shown (empty) from the opening on; "&Limpar" hides it like any result.
        bool gradeNaAbertura = false;
        // Running out of grid room is reported like any other error (the window's rows can never
        // reach the capacity) instead of keeping the rows read so far.
        bool capacidadeEncerra = false;
        // The end of a consult leaves the focus where it is instead of on the grid.
        bool mantemFocoAoFim = false;
        // The end state of the grid: fixed rows (-1: the title rows), fixed columns, current cell.
        int linhasFixasAoFim = -1;
        int colunasFixasAoFim = 0;
        int linhaAtualAoFim = -1;   // -1: the first data row
        int colunaAtualAoFim = 0;
        // The last band field's Enter goes to "&Consultar" or, when that is off, to "&Fim"
        // (enterFinalParaFim) or to the control named in enterFinalSenao (which wins); with
        // neither, to "&Consultar" alone.
        bool enterFinalParaFim = false;
        QPointer<QWidget> enterFinalSenao;
        // "&Limpar" and "&Fim" stay enabled while a consult runs (the busy window still ignores
        // their clicks until it ends).
        bool limparFimNaConsulta = false;
        // The focus after printing: "&Fim" unless a control is named.
        QPointer<QWidget> focoAposImpressao;
        // The menu entry is disabled too while the export window is loaded.
        bool exportaDesabilitaEntrada = false;
        // Print: lines kept free at the page end before a row (the page-break margin).
        int margemPagina = 1;
        // "&Consultar" is on after the opening and after "&Limpar"; when false it stays off
        // until the window enables it (after its own field checks).
        bool consultarNaAbertura = true;
        // A refused band check hides the result (EscondeResultado).
        bool recusaEscondeGrade = false;
    };

    // --- band declaration (the order of declaration is the Enter chain): the frame's selection
    // band (FaixaSelecao), declared through these.
    using CampoFaixa = FaixaSelecao::CampoFaixa;
    CampoFaixa campoFaixa(QWidget *controle, TipoCampoFaixa tipo, int largura = 0, const QString &padrao = {})
    {
        return m_faixa.campo(controle, tipo, largura, padrao);
    }
    // A range: the start may not be greater than the end, compared as text (a type field joined
    // in front of its code when given). A failure shows `mensagem` and puts the focus on `foco`
    // (the end field when none). For two date fields the end field's Enter check compares them,
    // with the frame's own message.
    void parFaixa(QWidget *inicio, QWidget *fim, const QString &mensagem = {}, QWidget *foco = nullptr,
                  QWidget *tipoInicio = nullptr, QWidget *tipoFim = nullptr)
    {
        m_faixa.par(inicio, fim, mensagem, foco, tipoInicio, tipoFim);
    }
    // An option array (option 0 is the default) and a check box (unchecked unless told): a click
    // with a result on screen consults again at once; before that it moves to "&Consultar".
    // Enter on them acts as that click; it does not change a check box.
    void grupoOpcoes(const QString &nome, const QList<QAbstractButton *> &opcoes) { m_faixa.grupoOpcoes(nome, opcoes); }
    void caixaMarcacao(QAbstractButton *caixa, bool marcadaPorPadrao = false) { m_faixa.caixaMarcacao(caixa, marcadaPorPadrao); }
    FaixaSelecao &faixa() { return m_faixa; }
    void defineConsulta(std::unique_ptr<ConsultaSql> consulta) { m_consulta = std::move(consulta); }

    // Ends the declaration: registers the band's fields, keys and buttons with the kit, writes
    // the defaults, sets the caption and the state after opening.
    void preparaConsulta(const QString &titulo, const Opcoes &opcoes);

    // --- the frame's procedures
    // The quiet check of the whole band: pads the code fields, replays the date checks, compares
    // the ranges, then the window's checks. True when everything passed.
    bool ValidaSelecao();
    // "&Consultar", "&Imprimir" and "&Gera Arq." (those the window has) off.
    void DesabilitaBotoes();
    // The result leaves the screen (the band no longer says what it shows): the grid hidden and
    // disabled, and "&Imprimir" and "&Gera Arq." off with it, so that nothing prints or exports a
    // result the user no longer sees. "&Consultar" keeps its state.
    void EscondeResultado();
    // The buttons' actions, as their clicks run them.
    void consulta();
    void imprime();
    void geraArquivo();
    void limpa();

    Grade *grade() const { return m_grade; }
    // The snapshot of the last consult (empty before the first).
    const InstantaneoConsulta &instantaneo() const { return m_instantaneo; }
    // A consult or a print is running.
    bool ocupada() const { return m_ocupada; }
    // The look-ups kept for the running consult.
    CacheConsulta &cache() { return m_cache; }

protected:
    explicit JanelaConsulta(QWidget *parent = nullptr);

    // The layout number the options give (kept in the snapshot).
    virtual int leiaute() const { return 0; }
    // Reads the consult needs before its SELECTs (the user's restriction ...), written into the
    // snapshot; runs under the consult's error handling, before the existence check.
    virtual void preparaLeitura(InstantaneoConsulta &i) { Q_UNUSED(i); }
    // The column table of the snapshot's layout (nullptr: the window writes its grid and its
    // report lines by hand). With one, the frame writes the title rows, the sort rules, the
    // detail rows and the report's lines of them.
    virtual const TabelaColunas *colunas(const InstantaneoConsulta &i) const { Q_UNUSED(i); return nullptr; }
    // The grid before the rows: columns and title rows (saida.inicia and the titles). Default:
    // the column table's.
    virtual void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i);
    // The rows of the main SELECT into the grid. Default: a row per record by the column table.
    virtual void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i);
    // The rows of section `secao` (ConsultaSql::secoes); the first section goes to preenche.
    virtual void preencheSecao(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, int secao)
    {
        Q_UNUSED(secao);
        preenche(saida, rs, i);
    }
    // Whether the consult found anything (printing and the export come on): by default, whether
    // the grid holds data rows. A window that shows fixed rows for an empty result says so here.
    virtual bool encontrou(const SaidaConsulta &saida, const InstantaneoConsulta &i) const;
    // After the fill (also after a cut by the grid's capacity): stretched columns, counters.
    virtual void concluiGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) { Q_UNUSED(saida); Q_UNUSED(i); }
    // "&Limpar" and a new consult: the window's own outputs (total labels ...) emptied.
    virtual void limpaResultados() {}
    // "&Limpar" only: what the window's field checks showed (a name beside a code) emptied.
    virtual void limpaSelecao() {}

    // The report: its title (line 2 of the page header), the lines between the header's top and
    // its closing rule (selection lines and column titles), the value the line counter
    // continues from, and the lines of one grid row (default: the column table's line).
    virtual QString tituloRelatorio(const InstantaneoConsulta &i) const = 0;
    virtual std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const = 0;
    virtual int linhasCabecalho(const InstantaneoConsulta &i) const = 0;
    virtual std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const;

    // --- report hooks; the defaults print as above.
    // A text the title carries from a column of its own (the sort text ...): the title is padded
    // up to it. Empty: none.
    virtual QString sufixoTitulo(const InstantaneoConsulta &i) const { Q_UNUSED(i); return {}; }
    virtual int colunaSufixoTitulo(const InstantaneoConsulta &i) const { Q_UNUSED(i); return 0; }
    // Lines kept free at the page end before a row (the page-break margin); default the option's.
    virtual int margemPagina(const InstantaneoConsulta &i) const;
    // Checked before the print dialog: false refuses the print (the window shows its message).
    virtual bool checaImpressao(const InstantaneoConsulta &i) { Q_UNUSED(i); return true; }
    // A print starts: the window's report state (group keys, page numbers) back to its start.
    virtual void iniciaRelatorio(const InstantaneoConsulta &i) { Q_UNUSED(i); }
    // Whether the row starts a new page (a new group ...): 0 no; SegueNumeracao a new page numbered
    // on; n > 0 a new page numbered n (1: each group's pages numbered from 1).
    static constexpr int SegueNumeracao = -1;
    virtual int novaPaginaAntes(const LinhaGrade &linha, const InstantaneoConsulta &i)
    {
        Q_UNUSED(linha); Q_UNUSED(i);
        return 0;
    }
    // The window prints the row itself, with the report in hand (its own breaks, lines that carry
    // their own margin); false: the frame prints linhasRelatorio with its margin.
    virtual bool imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i)
    {
        Q_UNUSED(rel); Q_UNUSED(linha); Q_UNUSED(i);
        return false;
    }
    // Lines after the last row, before the line of a cut consult.
    virtual std::vector<LinhaImpressa> linhasFinais(const InstantaneoConsulta &i) const { Q_UNUSED(i); return {}; }

    const Opcoes &opcoesConsulta() const { return m_opcoes; }

private:
    void cliqueOpcao();
    InstantaneoConsulta tiraInstantaneo() const;
    void habilita(const QString &nome, bool sim);

    FaixaSelecao m_faixa{*this};
    std::unique_ptr<ConsultaSql> m_consulta;
    Opcoes m_opcoes;
    QString m_titulo;
    Grade *m_grade = nullptr;
    DirecaoOrdenacao m_direcao;
    InstantaneoConsulta m_instantaneo;
    CacheConsulta m_cache;
    int m_linhasTitulo = 1;
    bool m_ocupada = false;
};

}   // namespace zq

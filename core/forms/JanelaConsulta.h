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
// What the window consults, its grid and its report are its definition (DefinicaoConsulta, in the
// window's unit): the SELECTs, the layout the options give, the column table or the fill, the
// grid's end state and the report's hooks. The window itself keeps its band, its field checks and
// its own outputs (concluiGrade, limpaResultados, limpaSelecao, checaImpressao).
//
// Each consult first takes a snapshot of the band (texts as padded, options, layout); the
// report and the export read that snapshot and the grid, never the band as it stands later.
// Every grid row carries a kind tag in a hidden last column, so a sort carries it along and the
// report tells total rows from detail rows by it.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/forms/PreenchimentoGrade.h"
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

// Writing the result grid: each cell widens its column to its right-trimmed text with a blank
// either side (never narrower), takes its alignment code and its text; each row carries a kind
// tag in the hidden last column. Growing past the grid's capacity throws ErroExecucao 7 and
// keeps the rows written so far.
//
// The movement windows' grids measure their cells as written: the sizing text instead of the
// text when there is one, trailing blanks and all (MedidaCelulas::ComoEscrita).
enum class MedidaCelulas { SemBrancosFinais, ComoEscrita };

class SaidaConsulta
{
public:
    SaidaConsulta(Grade *grade, const QFont &fonte, MedidaCelulas medida = MedidaCelulas::SemBrancosFinais);

    // The grid anew: `colunas` visible columns plus the tag column, `linhasTitulo` rows, every
    // width 0 until a cell widens it.
    void inicia(int colunas, int linhasTitulo = 1);
    // A new row at the end with its kind tag; returns its number.
    int novaLinha(const QString &tag = {});
    // A cell: its column widened to its text or, when given, to a sizing text (the value with
    // blanks in front, a mask), never narrower; its alignment and its text.
    void celula(int linha, int coluna, Alinhamento alinhamento, const QString &texto, const QString &medida = {});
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
    MedidaCelulas m_medida;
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

// What a query window consults and shows, outside its class: its SELECTs, its grid and its
// report, from the snapshot of the band alone (tests use it without the window). The window
// declares its band and hands its definition over (JanelaConsulta::defineConsulta).
class DefinicaoConsulta
{
public:
    virtual ~DefinicaoConsulta() = default;

    // --- the SELECTs
    // The existence check (a SELECT DISTINCT of one column over the same selection); empty when
    // the window has none.
    virtual QString existencia(const InstantaneoConsulta &) const { return {}; }
    // The main SELECT.
    virtual QString principal(const InstantaneoConsulta &i) const = 0;
    // A consult of several sections: one SELECT each, filled in turn (preencheSecao). Default:
    // the main SELECT alone.
    virtual QStringList secoes(const InstantaneoConsulta &i) const { return {principal(i)}; }

    // --- the snapshot
    // The layout number the band's options give (kept in the snapshot).
    virtual int leiaute(const InstantaneoConsulta &i) const { Q_UNUSED(i); return 0; }
    // Reads the consult needs before its SELECTs (the login company, the user's restriction ...),
    // written into the snapshot; runs under the consult's error handling, before the existence
    // check.
    virtual void preparaLeitura(InstantaneoConsulta &i) const { Q_UNUSED(i); }
    // The growing tables the SELECTs read. On PostgreSQL the consult first gathers the statistics
    // of those that have none yet or grew well past their last analysis (AtualizaEstatisticas): a
    // table loaded a while ago has none until autovacuum comes round, and the planner's guesses
    // without them turn a read of a few rows into minutes.
    virtual QStringList tabelasLidas() const { return {}; }

    // --- the grid
    // The column table of the snapshot's layout. The defaults below write the grid's title rows
    // and a row per record by it, and print a row by it.
    virtual const TabelaColunas *colunas(const InstantaneoConsulta &i) const { Q_UNUSED(i); return nullptr; }
    // The grid before the rows: columns and title rows.
    virtual void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const;
    // The look-ups of company names and delivery addresses the fill makes of the records of a
    // section, read for all its records before it (CacheConsulta::antecipa): by default those
    // the column table declares.
    virtual std::vector<BuscaColunas> buscas(const InstantaneoConsulta &i, int secao) const;
    // The rows of the main SELECT into the grid.
    virtual void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const;
    // The rows of section `secao` (secoes); the first section goes to preenche.
    virtual void preencheSecao(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, int secao,
                               CacheConsulta &cache) const
    {
        Q_UNUSED(secao);
        preenche(saida, rs, i, cache);
    }
    // Whether the consult found anything (printing and the export come on): by default, whether
    // the grid holds data rows. A consult that shows fixed rows for an empty result says so here.
    virtual bool encontrou(const SaidaConsulta &saida, const InstantaneoConsulta &i) const;
    // The grid's end state: shown (fixed, current cell, focused) with more rows than
    // linhasParaMostrar; an empty result's row says textoVazia (empty: a blank row).
    virtual FimGrade fimGrade(const InstantaneoConsulta &i) const;

    // --- the report
    // Its title (line 2 of the page header), the lines between the header's top and its closing
    // rule (selection lines and column titles), the value the line counter continues from.
    virtual QString tituloRelatorio(const InstantaneoConsulta &i) const = 0;
    virtual std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const = 0;
    virtual int linhasCabecalho(const InstantaneoConsulta &i) const = 0;
    // A text the title carries from a column of its own (the sort text ...): the title is padded
    // up to it. Empty: none.
    virtual QString sufixoTitulo(const InstantaneoConsulta &i) const { Q_UNUSED(i); return {}; }
    virtual int colunaSufixoTitulo(const InstantaneoConsulta &i) const { Q_UNUSED(i); return 0; }
    // Lines kept free at the page end before a row (the page-break margin).
    virtual int margemPagina(const InstantaneoConsulta &i) const { Q_UNUSED(i); return 1; }
    // A print starts: the report's state (group keys, page numbers) back to its start.
    virtual void iniciaRelatorio(const InstantaneoConsulta &i) { Q_UNUSED(i); }
    // Whether the row starts a new page (a new group ...): 0 no; SegueNumeracao a new page numbered
    // on; n > 0 a new page numbered n (1: each group's pages numbered from 1).
    static constexpr int SegueNumeracao = -1;
    virtual int novaPaginaAntes(const LinhaGrade &linha, const InstantaneoConsulta &i)
    {
        Q_UNUSED(linha); Q_UNUSED(i);
        return 0;
    }
    // The definition prints the row itself, with the report in hand (its own breaks, lines that
    // carry their own margin); false: the frame prints linhasRelatorio with the margin.
    virtual bool imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i)
    {
        Q_UNUSED(rel); Q_UNUSED(linha); Q_UNUSED(i);
        return false;
    }
    // The lines of one grid row (default: the column table's).
    virtual std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const;
    // Lines after the last row, before the line of a cut consult.
    virtual std::vector<LinhaImpressa> linhasFinais(const InstantaneoConsulta &i) const { Q_UNUSED(i); return {}; }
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
        // The grid is shown (empty) from the opening on; "&Limpar" hides it like any result.
        bool gradeNaAbertura = false;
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
    // The window's definition, and what the window adds to each snapshot besides the band (a name
    // its checks showed beside a code ...).
    void defineConsulta(std::unique_ptr<DefinicaoConsulta> consulta, std::function<void(InstantaneoConsulta &)> daJanela = {})
    {
        m_consulta = std::move(consulta);
        m_daJanela = std::move(daJanela);
    }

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
    // result the user no longer sees. "&Consultar" keeps its state. The frame does so itself
    // when any band field's text changes after a consult (typed, picked or written).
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

    // After the fill (also after a cut by the grid's capacity): the window's own outputs
    // (counters, stretched columns).
    virtual void concluiGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) { Q_UNUSED(saida); Q_UNUSED(i); }
    // "&Limpar" and a new consult: the window's own outputs (total labels ...) emptied.
    virtual void limpaResultados() {}
    // "&Limpar" only: what the window's field checks showed (a name beside a code) emptied.
    virtual void limpaSelecao() {}
    // Checked before the print dialog: false refuses the print (the window shows its message).
    virtual bool checaImpressao(const InstantaneoConsulta &i) { Q_UNUSED(i); return true; }

    const Opcoes &opcoesConsulta() const { return m_opcoes; }

private:
    void cliqueOpcao();
    InstantaneoConsulta tiraInstantaneo() const;
    void habilita(const QString &nome, bool sim);

    FaixaSelecao m_faixa{*this};
    std::unique_ptr<DefinicaoConsulta> m_consulta;
    std::function<void(InstantaneoConsulta &)> m_daJanela;
    Opcoes m_opcoes;
    QString m_titulo;
    Grade *m_grade = nullptr;
    DirecaoOrdenacao m_direcao;
    InstantaneoConsulta m_instantaneo;
    CacheConsulta m_cache;
    int m_linhasTitulo = 1;
    bool m_ocupada = false;
    bool m_comResultado = false;   // the last consult's result is on screen
};

}   // namespace zq

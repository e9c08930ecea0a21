/*
 * Query windows and their output. JanelaConsulta checks the band of selection fields and freezes
 * it, with the server and the window's extras, into an InstantaneoConsulta. It hands that snapshot
 * to the DefinicaoConsulta held in m_consulta, which lays out the grid, supplies the SQL sections
 * and fills rows through SaidaConsulta. SaidaConsulta writes cells into the Grade, widens columns
 * to fit and keeps a per-row tag in a hidden last column; LinhasDaGrade reads rows back so that
 * printing follows the grid as shown. preparaConsulta must run before any button works. m_ocupada
 * blocks reentry during a consult or print, and m_comResultado with the stored snapshot lets a
 * later band edit hide a stale result.
 */
#include "core/forms/JanelaConsulta.h"

#include "core/db/Conversoes.h"
#include "core/db/Estatisticas.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmCalendar.h"
#include "core/dialogs/frmGridAll.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "core/forms/CampoMascara.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Erros.h"
#include "core/forms/Menu.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace zq {

namespace {
// The treatment of a printing action: a cancelled job ends quietly.
TratamentoErro TratamentoImpressao()
{
    TratamentoErro t;
    t.impressao = true;
    return t;
}
}   // namespace

namespace {

// The box shown when the existence read finds no row or a NULL first value.
const QString TextoSemInformacao = QStringLiteral("Não existe informação para os parâmetros informados.");

// The treatment of the consult's reads: a query window writes nothing, so an error shows its box
// and the window stays, ready for another consult; it never ends the program.
TratamentoErro TratamentoLeitura()
{
    TratamentoErro t;
    t.encerra = false;
    return t;
}

// Clears the flag when the consult or print ends, whatever way it ends.
struct Ocupacao {
    // Holds a reference, so each guard is only a local inside the consult or the print, never
    // outliving the window's flag.
    bool &flag;
    // The flag turns true on construction, so clicks that arrive while the guard lives are ignored
    // by the busy checks; the destructor clears it even after a throw or an early return.
    explicit Ocupacao(bool &f) : flag(f) { flag = true; }
    ~Ocupacao() { flag = false; }
};

}   // namespace

// ---- SaidaConsulta -------------------------------------------------------------------------

SaidaConsulta::SaidaConsulta(Grade *grade, const QFont &fonte, MedidaCelulas medida)
    : m_grade(grade), m_fonte(fonte), m_medida(medida)
{
}

// Resets the grid to its title rows, clears it and adds one column for the tag. With colunas 5 the
// grid has 6 columns and the tag lives in index 5. Widths start at 0 so celula can grow each
// column to its widest text.
void SaidaConsulta::inicia(int colunas, int linhasTitulo)
{
    m_colunas = colunas;
    m_linhasTitulo = linhasTitulo;
    m_grade->setRows(linhasTitulo);
    m_grade->clear();
    m_grade->setCols(colunas + 1);   // the kind tag lives in the hidden last column
    for (int c = 0; c <= colunas; ++c)
        m_grade->setColWidth(c, 0);
}

int SaidaConsulta::novaLinha(const QString &tag)
{
    // The new row takes the old count as its index: with 2 title rows, the first data row is row
    // 2.
    m_grade->setRows(m_grade->rows() + 1);
    const int linha = m_grade->rows() - 1;
    // An empty tag leaves the tag cell untouched.
    if (!tag.isEmpty())
        m_grade->setTextMatrix(linha, m_colunas, tag);
    return linha;
}

// Widths only grow. ComoEscrita measures the sizing text when given, else the cell text, exactly
// as written; otherwise the larger of the two is taken with trailing blanks dropped, so "12,50   "
// is measured as "12,50".
void SaidaConsulta::celula(int linha, int coluna, Alinhamento alinhamento, const QString &texto, const QString &medida)
{
    // Trailing blanks are not measured: a sizing text's blanks go in front.
    const int necessaria =
        m_medida == MedidaCelulas::ComoEscrita
            ? LarguraCelula(m_fonte, medida.isEmpty() ? texto : medida)
            : std::max(LarguraCelula(m_fonte, SemBrancosFinais(texto, BrancosFinais::TodoEspaco)),
                       medida.isEmpty() ? 0 : LarguraCelula(m_fonte, SemBrancosFinais(medida, BrancosFinais::TodoEspaco)));
    if (m_grade->colWidth(coluna) < necessaria)
        m_grade->setColWidth(coluna, necessaria);
    m_grade->setCellAlignment(linha, coluna, alinhamento);
    m_grade->setTextMatrix(linha, coluna, texto);
}

void SaidaConsulta::celula(int linha, int coluna, int alinhamento, const QString &texto)
{
    celula(linha, coluna, Alinhamento(alinhamento), texto);
}

void SaidaConsulta::negrito(int linha, int coluna, bool sim) { m_grade->setCellFontBold(linha, coluna, sim); }

void SaidaConsulta::sublinhado(int linha, int coluna, bool sim) { m_grade->setCellFontUnderline(linha, coluna, sim); }

// Clamped at 0 for a grid holding fewer rows than the title count.
int SaidaConsulta::linhasDados() const { return std::max(0, m_grade->rows() - m_linhasTitulo); }

QString TagLinhaGrade(const Grade &grade, int linha)
{
    // A grid with fewer than 2 columns has no tag column; a row outside the grid also gives an
    // empty tag.
    if (grade.cols() < 2 || linha < 0 || linha >= grade.rows())
        return {};
    return grade.textMatrix(linha, grade.cols() - 1);
}

std::vector<LinhaGrade> LinhasDaGrade(const Grade &grade, int linhasTitulo)
{
    std::vector<LinhaGrade> linhas;
    // The tag column is left out of the texts: a grid of 6 columns gives 5 texts plus the tag.
    const int visiveis = std::max(0, grade.cols() - 1);
    for (int l = linhasTitulo; l < grade.rows(); ++l) {
        LinhaGrade x;
        x.textos.reserve(visiveis);
        for (int c = 0; c < visiveis; ++c)
            x.textos.append(grade.textMatrix(l, c));
        x.tag = TagLinhaGrade(grade, l);
        linhas.push_back(std::move(x));
    }
    return linhas;
}

// ---- declaration -----------------------------------------------------------------------------

JanelaConsulta::JanelaConsulta(QWidget *parent) : JanelaFilha(parent) {}

void JanelaConsulta::preparaConsulta(const QString &titulo, const Opcoes &opcoes)
{
    m_opcoes = opcoes;
    m_titulo = titulo;
    // The grid is found by object name; without it the window cannot be set up and the error is
    // thrown to the caller.
    m_grade = janela()->findChild<Grade *>(QStringLiteral("grdconsulta"));
    if (!m_grade)
        throw ErroExecucao(ErroControleInexistente, QStringLiteral("grdconsulta"));
    m_grade->setDirecaoOrdenacao(&m_direcao);
    // A title click records the sort column in the stored snapshot, and only once the grid has
    // fixed rows.
    connect(m_grade, &Grade::cliqueTitulo, this, [this](int, int coluna) {
        if (m_grade->fixedRows() > 0)
            m_instantaneo.colunaOrdenacao = coluna;
    });

    QWidget *consultar = controle(QStringLiteral("cmdConsultar"));
    QWidget *fim = controle(QStringLiteral("cmdFim"));

    // The band: its Enter chain ends on "&Consultar" (or, while that is off, on the control the
    // window names, "&Fim" when asked).
    FaixaSelecao::Registro registro;
    registro.aposUltimo = {consultar};
    if (m_opcoes.enterFinalSenao)
        registro.aposUltimo.append(m_opcoes.enterFinalSenao.data());
    else if (m_opcoes.enterFinalParaFim)
        registro.aposUltimo.append(fim);
    registro.tiraAspasAoSair = m_opcoes.tiraAspasAoSair;
    if (m_opcoes.passaFocoSemConsultar)
        registro.aoEntrar = [this, consultar] {
            if (consultar && !consultar->isEnabled())
                janela()->setFocus(Qt::OtherFocusReason);
        };
    registro.aoClicar = [this] { cliqueOpcao(); };
    // A band field changed after a consult: the result no longer answers the band. The text is
    // compared as the band's check would leave it, so that the program's own touches (the
    // trailing blanks the focus look takes off, a date's century) hide nothing.
    registro.aoMudar = [this](QWidget *campo) {
        if (m_comResultado && m_faixa.valorAjustado(campo) != m_instantaneo.texto(campo->objectName()))
            EscondeResultado();
    };
    m_faixa.registra(registro);

    // Controls found by name that are missing or not buttons are skipped; each click calls the
    // member action directly.
    auto liga = [this](const char *nome, void (JanelaConsulta::*acao)()) {
        if (auto *b = qobject_cast<QAbstractButton *>(controle(QString::fromLatin1(nome))))
            connect(b, &QAbstractButton::clicked, this, [this, acao] { (this->*acao)(); });
    };
    liga("cmdConsultar", &JanelaConsulta::consulta);
    liga("cmdImprimir", &JanelaConsulta::imprime);
    liga("cmdGeraArq", &JanelaConsulta::geraArquivo);
    liga("cmdLimpar", &JanelaConsulta::limpa);
    if (auto *b = qobject_cast<QAbstractButton *>(fim))
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (!m_ocupada)
                fecha();
        });

    defineLegenda(m_titulo, m_opcoes.empresaNaLegenda);

    // The state after opening.
    m_faixa.padroes();
    // The opening state: the output buttons off, and the grid and "&Consultar" as the options ask.
    DesabilitaBotoes();
    m_grade->setEnabled(m_opcoes.gradeNaAbertura);
    m_grade->setVisible(m_opcoes.gradeNaAbertura);
    habilita(QStringLiteral("cmdConsultar"), m_opcoes.consultarNaAbertura);
    if (QWidget *primeiro = m_faixa.primeiroCampo())
        primeiro->setFocus(Qt::OtherFocusReason);
}

// ---- fields ----------------------------------------------------------------------------------

bool JanelaConsulta::ValidaSelecao() { return m_faixa.valida(); }

// ---- buttons and options -----------------------------------------------------------------------

void JanelaConsulta::habilita(const QString &nome, bool sim)
{
    if (QWidget *w = controle(nome))
        w->setEnabled(sim);
}

void JanelaConsulta::DesabilitaBotoes()
{
    habilita(QStringLiteral("cmdConsultar"), false);
    habilita(QStringLiteral("cmdImprimir"), false);
    habilita(QStringLiteral("cmdGeraArq"), false);
}

void JanelaConsulta::EscondeResultado()
{
    m_comResultado = false;
    m_grade->setEnabled(false);
    m_grade->hide();
    habilita(QStringLiteral("cmdImprimir"), false);
    habilita(QStringLiteral("cmdGeraArq"), false);
}

void JanelaConsulta::cliqueOpcao()
{
    // Acts only interactively and when idle. When "&Imprimir" is on, a result exists, so the
    // consult runs again at once; otherwise the focus goes to "&Consultar".
    if (modo() != ModoValidacao::Interativo || m_ocupada)
        return;
    QWidget *imprimir = controle(QStringLiteral("cmdImprimir"));
    QWidget *consultar = controle(QStringLiteral("cmdConsultar"));
    if (imprimir && imprimir->isEnabled())
        consulta();
    else if (consultar && consultar->isEnabled())
        consultar->setFocus(Qt::OtherFocusReason);
}

InstantaneoConsulta JanelaConsulta::tiraInstantaneo() const
{
    InstantaneoConsulta i;
    // Filled in this order because the definition picks the layout from the completed snapshot,
    // extras from m_daJanela included.
    i.servidor = sessao().ServidorDados;
    m_faixa.preenche(i);
    if (m_daJanela)
        m_daJanela(i);
    // Without a definition the layout is 0.
    i.leiaute = m_consulta ? m_consulta->leiaute(i) : 0;
    return i;
}

// ---- consult ---------------------------------------------------------------------------------

void JanelaConsulta::consulta()
{
    if (m_ocupada || !m_consulta)
        return;
    if (!ValidaSelecao()) {
        if (m_opcoes.recusaEscondeGrade)
            EscondeResultado();
        return;
    }
    // Taken before the grid is cleared; it replaces m_instantaneo only when the consult gets as
    // far as a result.
    InstantaneoConsulta inst = tiraInstantaneo();
    Ocupacao ocupacao(m_ocupada);
    m_comResultado = false;

    limpaResultados();
    DesabilitaBotoes();
    // Unless the option keeps them on, "&Limpar" and "&Fim" are also off for the whole consult.
    if (!m_opcoes.limparFimNaConsulta) {
        habilita(QStringLiteral("cmdLimpar"), false);
        habilita(QStringLiteral("cmdFim"), false);
    }
    Ampulheta ampulheta;
    m_grade->setEnabled(false);
    m_grade->hide();
    // Repainted so the hidden grid and the disabled buttons show before the long reads start.
    repaint();
    // Emptied so lookups kept from the previous consult are not reused.
    m_cache.limpa();

    // Turns "&Consultar", "&Limpar" and "&Fim" back on; "&Imprimir" and "&Gera Arq" stay as the
    // outcome set them.
    auto reabre = [this] {
        habilita(QStringLiteral("cmdConsultar"), true);
        habilita(QStringLiteral("cmdLimpar"), true);
        habilita(QStringLiteral("cmdFim"), true);
    };

    SaidaConsulta saida(m_grade, janela()->font());
    // Read before the try, so the handlers below can use its capacity text.
    const FimGrade fim = m_consulta->fimGrade(inst);
    try {
        m_consulta->preparaLeitura(inst);
        AtualizaEstatisticas(sessao().banco(), m_consulta->tabelasLidas());
        const QString existe = m_consulta->existencia(inst);
        if (!existe.isEmpty()) {
            const dao::Recordset rs = sessao().banco().openRecordset(existe);
            // No row, or a NULL first value, means nothing to show: the grid stays hidden and
            // m_comResultado false, and the band's first field gets the box.
            if (rs.eof() || rs.value(0).isNull()) {
                reabre();
                janela()->setFocus(Qt::OtherFocusReason);
                falha(TextoSemInformacao, m_faixa.primeiroCampo());
                return;
            }
        }
        m_consulta->montaGrade(saida, inst);
        m_linhasTitulo = saida.linhasTitulo();
        const QStringList secoes = m_consulta->secoes(inst);
        // Section 0 is filled by preenche and every later one by preencheSecao with its index; the
        // cache fetches each section's lookups before its rows are written.
        for (int k = 0; k < secoes.size(); ++k) {
            dao::Recordset rs = sessao().banco().openRecordset(secoes[k]);
            m_cache.antecipa(rs, m_consulta->buscas(inst, k));
            if (k == 0)
                m_consulta->preenche(saida, rs, inst, m_cache);
            else
                m_consulta->preencheSecao(saida, rs, inst, k, m_cache);
        }
        // Otherwise, with no data row, a single row carries the empty text. With the default
        // fimGrade that is TextoSemMovimento, and the grid still counts as a result.
        if (m_consulta->encontrou(saida, inst)) {
            habilita(QStringLiteral("cmdImprimir"), true);
            habilita(QStringLiteral("cmdGeraArq"), true);
        } else if (saida.linhasDados() == 0) {
            const int linha = saida.novaLinha();
            if (!fim.textoVazia.isEmpty())
                saida.celula(linha, 0, Alinhamento::EsquerdaCentro, fim.textoVazia);
        }
    } catch (const ConsultaInterrompida &e) {
        Aviso(e.texto());
        reabre();
        return;
    } catch (const ErroExecucao &e) {
        // Only running out of memory with a capacity text keeps the rows read so far; every other
        // error goes through TrataErro and leaves no result.
        if (e.numero() != ErroSemMemoria || fim.textoCapacidade.isEmpty()) {
            if (TrataErro(e, TratamentoLeitura()) == Reacao::Fatal)
                return;
            reabre();
            return;
        }
        // The grid is out of room: the rows read so far stay, and the report says it is cut.
        inst.cortada = true;
        habilita(QStringLiteral("cmdImprimir"), true);
        habilita(QStringLiteral("cmdGeraArq"), true);
        mensagens().mostra({TipoCaixa::Simples, fim.textoCapacidade, {}});
    } catch (const std::exception &e) {
        if (TrataErro(e, TratamentoLeitura()) == Reacao::Fatal)
            return;
        reabre();
        return;
    }

    // Stored only here, so later band-change checks and imprime use the values of the last consult
    // that finished.
    m_instantaneo = inst;
    m_comResultado = true;
    concluiGrade(saida, inst);

    Grade *g = m_grade;
    // The grid is set up only when its rows exceed linhasParaMostrar, or the title rows when that
    // is negative. With the default 1, one title row plus the empty-text row gives 2 and the grid
    // is shown.
    if (g->rows() > (fim.linhasParaMostrar >= 0 ? fim.linhasParaMostrar : saida.linhasTitulo())) {
        if (fim.fixa) {
            // Negative values fall back to the number of title rows.
            g->setFixedRows(fim.linhasFixas >= 0 ? fim.linhasFixas : saida.linhasTitulo());
            g->setFixedCols(fim.colunasFixas);
            g->setRow(fim.linhaAtual >= 0 ? fim.linhaAtual : saida.linhasTitulo());
            g->setCol(fim.colunaAtual);
        }
        if (fim.mostra) {
            g->setEnabled(true);
            g->show();
        }
        if (fim.foco)
            g->setFocus(Qt::OtherFocusReason);
    }
    ampulheta.restaura();
    repaint();
    reabre();
}

// ---- print -----------------------------------------------------------------------------------

void JanelaConsulta::imprime()
{
    if (m_ocupada || !m_consulta)
        return;
    // Prints the stored snapshot of the last consult, not the band as it now stands.
    const InstantaneoConsulta inst = m_instantaneo;
    DefinicaoConsulta &d = *m_consulta;
    if (!checaImpressao(inst))
        return;
    // Rows are read back from the grid, so the printout follows the order the user left it in.
    const std::vector<LinhaGrade> linhas = LinhasDaGrade(*m_grade, m_linhasTitulo);
    // The header's menu caption comes from this form's menu entry; without an entry it is empty.
    const EntradaMenu *entrada = EntradaMenuPorFormulario(nome());
    const QString legendaMenu = entrada ? entrada->legenda : QString();
    {
        Ocupacao ocupacao(m_ocupada);
        try {
            Relatorio rel;
            // A report that does not open returns before any button is touched, so the buttons
            // stay as they were.
            if (!rel.abre(OrientacaoPaisagem))
                return;
            repaint();
            janela()->setFocus(Qt::OtherFocusReason);
            Ampulheta ampulheta;
            DesabilitaBotoes();
            d.iniciaRelatorio(inst);
            const int margem = d.margemPagina(inst);
            auto imprimeLinhaImpressa = [&rel](const LinhaImpressa &l) {
                for (const TrechoImpresso &t : l)
                    rel.imprime(t.coluna, t.texto);
                rel.fimLinha();
            };
            QString titulo = d.tituloRelatorio(inst);
            if (const QString sufixo = d.sufixoTitulo(inst); !sufixo.isEmpty())
                titulo = TituloComSufixo(titulo, sufixo, d.colunaSufixoTitulo(inst));
            // The header is handed over as a function that captures locals by reference, all of
            // which live until encerra. It returns the definition's header line count.
            rel.defineCabecalho([&] {
                rel.cabecalhoPadrao(legendaMenu, titulo);
                for (const LinhaImpressa &l : d.cabecalhoRelatorio(inst))
                    imprimeLinhaImpressa(l);
                rel.regua();
                return d.linhasCabecalho(inst);
            });
            for (const LinhaGrade &linha : linhas) {
                // A nonzero answer starts a new page before the row; a negative one is passed as
                // page 0.
                if (const int pagina = d.novaPaginaAntes(linha, inst); pagina != 0)
                    rel.iniciaPagina(std::max(pagina, 0));
                // True means the definition printed the row itself, so the default lines are
                // skipped.
                if (d.imprimeLinha(rel, linha, inst))
                    continue;
                rel.quebra(margem);
                for (const LinhaImpressa &l : d.linhasRelatorio(linha, inst))
                    imprimeLinhaImpressa(l);
            }
            for (const LinhaImpressa &l : d.linhasFinais(inst)) {
                rel.quebra(margem);
                imprimeLinhaImpressa(l);
            }
            if (inst.cortada) {
                rel.quebra(margem);
                rel.linha(1, TextoRelatorioCortado);
            }
            rel.encerra();
        } catch (const std::exception &e) {
            // A fatal error returns with the buttons still off; any other reaction falls through
            // and turns them back on.
            if (TrataErro(e, TratamentoImpressao()) == Reacao::Fatal)
                return;
        }
    }
    habilita(QStringLiteral("cmdConsultar"), true);
    habilita(QStringLiteral("cmdImprimir"), true);
    habilita(QStringLiteral("cmdGeraArq"), true);
    habilita(QStringLiteral("cmdLimpar"), true);
    habilita(QStringLiteral("cmdFim"), true);
    // Without a target from the options the focus goes to "&Fim".
    QWidget *foco = m_opcoes.focoAposImpressao ? m_opcoes.focoAposImpressao.data() : controle(QStringLiteral("cmdFim"));
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// ---- the definition's defaults ---------------------------------------------------------------

void DefinicaoConsulta::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const
{
    // Without a column table the grid is left as inicia made it.
    if (const TabelaColunas *t = colunas(i))
        t->monta(saida);
}

std::vector<BuscaColunas> DefinicaoConsulta::buscas(const InstantaneoConsulta &i, int) const
{
    const TabelaColunas *t = colunas(i);
    return t ? t->buscas() : std::vector<BuscaColunas>{};
}

void DefinicaoConsulta::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &) const
{
    if (const TabelaColunas *t = colunas(i))
        t->preenche(saida, rs);
}

// A result counts as found once it holds at least one data row.
bool DefinicaoConsulta::encontrou(const SaidaConsulta &saida, const InstantaneoConsulta &) const { return saida.linhasDados() > 0; }

FimGrade DefinicaoConsulta::fimGrade(const InstantaneoConsulta &) const
{
    FimGrade f;
    f.textoCapacidade = TextoCapacidadeConsulta;
    f.textoVazia = TextoSemMovimento;
    f.linhasParaMostrar = 1;
    // By default the grid is fixed, shown and focused once it holds more than one row.
    f.fixa = f.mostra = f.foco = true;
    return f;
}

std::vector<LinhaImpressa> DefinicaoConsulta::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const
{
    if (const TabelaColunas *t = colunas(i))
        return t->linhasRelatorio(linha);
    return {};
}

QString TituloComSufixo(const QString &titulo, const QString &sufixo, int coluna)
{
    // Pads the title to coluna - 1 characters so the suffix starts at column coluna, counted from
    // 1: "Vendas", "Pág", 10 gives "Vendas   Pág". A longer title is not cut; the suffix simply
    // follows it.
    return titulo.leftJustified(std::max(0, coluna - 1), QLatin1Char(' ')) + sufixo;
}

// ---- export, clear ---------------------------------------------------------------------------

void JanelaConsulta::geraArquivo()
{
    if (m_ocupada)
        return;
    // The menu entry is held through QPointer, so an action destroyed during the export is not
    // touched.
    QPointer<QAction> entrada = m_opcoes.exportaDesabilitaEntrada ? entradaMenu() : nullptr;
    // The window stays disabled through the export and is enabled again on both the error path and
    // the normal one.
    janela()->setEnabled(false);
    if (entrada)
        entrada->setEnabled(false);
    try {
        frmTabExpGrid::exporta(m_grade);
    } catch (const std::exception &e) {
        janela()->setEnabled(true);
        if (entrada)
            entrada->setEnabled(true);
        TrataErro(e);
        return;
    }
    janela()->setEnabled(true);
    if (entrada)
        entrada->setEnabled(true);
}

void JanelaConsulta::limpa()
{
    if (m_ocupada)
        return;
    // The grid shown at the opening (gradeNaAbertura) goes away too: "&Limpar" hides every result.
    m_comResultado = false;
    m_grade->setEnabled(false);
    m_grade->hide();
    DesabilitaBotoes();
    m_faixa.padroes();
    limpaResultados();
    limpaSelecao();
    // "&Consultar" returns to its opening state, as after preparaConsulta.
    habilita(QStringLiteral("cmdConsultar"), m_opcoes.consultarNaAbertura);
    if (QWidget *primeiro = m_faixa.primeiroCampo())
        primeiro->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

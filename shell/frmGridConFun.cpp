/*
 * Query window for the program's menu functions, plus the jump from a result row into the main
 * window's menu. Construction picks the grant and catalogue tables for this program's code, feeds
 * the catalogue to the pick list and hands both tables to ConsultaFuncoes. A double click on a row
 * finds the main window's action with that row's name. If the user may use it, the row pops its
 * submenu up at the cursor or triggers the action.
 */
#include "shell/frmGridConFun.h"

#include "core/db/Sessao.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Menu.h"
#include "shell/mdiMain.h"

#include "ui_frmGridConFun.h"
#include "zq_version.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace zq {

namespace {

// The main window of the program: the one this window lives in, else the open one.
mdiMain *janelaPrincipal(QWidget *w)
{
    // First the main window that contains this one; failing that, any top-level main window; null
    // when there is none.
    if (auto *m = qobject_cast<mdiMain *>(w->window()))
        return m;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<mdiMain *>(t))
            return m;
    return nullptr;
}

}   // namespace

frmGridConFun::frmGridConFun(QWidget *parent) : JanelaConsulta(parent), ui(std::make_unique<::Ui::frmGridConFun>())
{
    ui->setupUi(this);
    remontaNaAtivacao();

    // The grant and catalogue tables of this program's module; names as designed for a code
    // the table does not know.
    const std::optional<TabelasFuncoes> tabelas = TabelasDoAplicativo(QStringLiteral(ZQ_APPLICATION_CODE));
    // The fixed names are used when the lookup finds nothing for this code.
    m_tabelas = tabelas.value_or(TabelasFuncoes{QStringLiteral("ARQMATR"), QStringLiteral("ARQMENU")});

    campoFaixa(ui->txtFuncaoInicial, TipoCampoFaixa::Livre)
        .lista(QStringLiteral("Selecione uma Função"),
               QStringLiteral("SELECT DISTINCT DESCRICAO AS CODIGO, MODULO AS NOME FROM ") + m_tabelas.catalogo
                   + QStringLiteral(" ORDER BY 1 "));
    caixaMarcacao(ui->chkTodos, true);
    defineConsulta(std::make_unique<ConsultaFuncoes>(m_tabelas));

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome;
    o.passaFocoSemConsultar = true;
    o.tiraAspasAoSair = true;
    o.enterFinalParaFim = true;
    preparaConsulta(QStringLiteral("Consulta Funções"), o);
    // Without the module's tables, the caption built by preparaConsulta is replaced with the plain
    // title.
    if (!tabelas)
        setWindowTitle(QStringLiteral("Consulta Funções"));

    connect(grade(), &Grade::duploCliqueLinha, this, [this](int linha, int) { abreMenuDaLinha(linha); });
}

frmGridConFun::~frmGridConFun() = default;

void frmGridConFun::ativada()
{
    // The checkbox is repainted on activation only when the session's resolution adjustment is
    // "S".
    if (sessao().AjusteResolucao == QLatin1String("S"))
        ui->chkTodos->update();
}

void frmGridConFun::abreMenuDaLinha(int linha)
{
    Grade *g = grade();
    // Header rows and row numbers outside the grid are ignored.
    if (linha < g->fixedRows() || linha >= g->rows())
        return;
    // Column 3 holds the entry name; a row without one does nothing.
    const QString nome = g->textMatrix(linha, 3).trimmed();
    if (nome.isEmpty())
        return;
    try {
        // An underlined first cell marks a menu option; any other row only shows the hint to pick
        // one.
        if (!g->cellFontUnderline(linha, 0)) {
            mensagens().mostra({TipoCaixa::Simples, TextoSelecioneOpcaoMenu, {}});
            return;
        }
        // The main window's entry of that name, compared in capitals.
        const EntradaMenu *entrada = nullptr;
        // Both names are trimmed and upper-cased before the comparison, and the first match wins.
        for (const EntradaMenu &e : EntradasMenu())
            if (e.nome.trimmed().toUpper() == nome.toUpper()) {
                entrada = &e;
                break;
            }
        mdiMain *principal = janelaPrincipal(this);
        // An unknown name, or no main window, is reported as another module's option, naming the
        // module from column 1.
        QAction *acao = entrada && principal ? principal->acao(entrada->nome) : nullptr;
        if (!acao) {
            mensagens().mostra({TipoCaixa::Simples, TextoOpcaoDeOutroModulo + g->textMatrix(linha, 1).trimmed(), {}});
            return;
        }
        // A disabled or hidden action is treated as one the user has no permission for.
        if (!acao->isEnabled() || !acao->isVisible()) {
            mensagens().mostra({TipoCaixa::Simples, TextoSemPermissaoOpcao, {}});
            return;
        }
        // A menu group pops its submenu at the mouse; a plain entry runs as if it had been chosen
        // from the menu.
        if (QMenu *menu = principal->submenu(entrada->nome))
            menu->popup(QCursor::pos());
        else
            acao->trigger();
    } catch (const std::exception &e) {
        // A failure here closes this window only.
        MostraErro(e);
        fecha();
    }
}

}   // namespace zq

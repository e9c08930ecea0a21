#include "shell/mdiMain.h"

#include "ui_mdiMain.h"

#include "core/forms/Ajuda.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Guarda.h"
#include "core/forms/Janela.h"
#include "core/forms/JanelasModais.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Menu.h"
#include "core/db/Sessao.h"
#include "core/dialogs/TelaOptImp.h"
#include "platform/Aplicacao.h"
#include "platform/Arquivos.h"
#include "platform/Localidade.h"
#include "platform/Processos.h"
#include "shell/FabricaJanelas.h"
#include "shell/PermissoesMenu.h"
#include "shell/RegistroConexao.h"
#include "shell/RetornoModulo.h"

#include "zq_version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace zq {

namespace {

// "1.0 Rev.0": major, ".", minor, " Rev." and the revision, without a blank after "Rev.".
QString versaoLegenda()
{
    return QStringLiteral("%1.%2 Rev.%3").arg(ZQ_VERSION_MAJOR).arg(ZQ_VERSION_MINOR).arg(ZQ_VERSION_REVISION);
}

}   // namespace

mdiMain::mdiMain(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<::Ui::mdiMain>())
{
    Ampulheta ampulheta;
    ui->setupUi(this);
    RegistraJanelasPrograma();
    setWindowTitle(tituloAplicacao() + QLatin1Char(' ') + versaoLegenda());
    montaMenu();
    m_telaOptImp = new TelaOptImp(this);
    m_telaOptImp->setObjectName(QStringLiteral("TelaOptImp"));
    // The whole screen also where no window manager honours the maximised state (a bare X or
    // VNC screen): the maximised geometry is set as the normal one too.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &mdiMain::janelaMudou);
}

mdiMain::~mdiMain()
{
    // The focus moves while the children go, after this object's members: no call back here.
    disconnect(qApp, nullptr, this, nullptr);
}

QMdiArea *mdiMain::area() const { return ui->areaJanelas; }

QAction *mdiMain::acao(const QString &nome) const { return m_acoes.value(nome); }

QMenu *mdiMain::submenu(const QString &nome) const { return m_menus.value(nome); }

void mdiMain::montaMenu()
{
    QMenuBar *barra = ui->menuPrincipal;
    for (const EntradaMenu &e : EntradasMenu()) {
        QMenu *pai = m_menus.value(e.pai);
        QAction *a = nullptr;
        if (e.tipo == TipoEntradaMenu::Grupo) {
            auto *m = new QMenu(e.legenda, pai ? static_cast<QWidget *>(pai) : barra);
            m->setObjectName(e.nome);
            m_menus.insert(e.nome, m);
            a = pai ? pai->addMenu(m) : barra->addMenu(m);
        } else if (e.separador()) {
            a = pai ? pai->addSeparator() : barra->addSeparator();
        } else {
            a = new QAction(e.legenda, this);
            if (pai)
                pai->addAction(a);
            else
                barra->addAction(a);
            a->setCheckable(e.tipo == TipoEntradaMenu::Janela);
            const QString nome = e.nome;
            conecta(a, this, [this, nome]() { aciona(nome); });
        }
        a->setObjectName(e.nome);
        if (e.temCodigo())
            a->setProperty(PropriedadeCodigoFuncao, e.codigo);   // the entry's help-context number
        m_acoes.insert(e.nome, a);
    }
    connect(m_menus.value(QStringLiteral("mnuJan")), &QMenu::aboutToShow, this, &mdiMain::listaJanelas);
}

void mdiMain::aciona(const QString &nome)
{
    if (m_aguardaLogin)
        return;
    if (nome == QLatin1String("mnuCalculadora"))
        calculadora();
    else if (nome == QLatin1String("mnuJanCas"))
        cascata();
    else if (nome == QLatin1String("mnuAjudaAjuda"))
        MostraAjuda(CodigoAjudaGeral);
    else if (nome == QLatin1String("mnuVolta"))
        volta();
    else if (nome == QLatin1String("mnuSai"))
        close();
    else
        abreJanela(nome);
}

QWidget *mdiMain::abreJanela(const QString &nomeEntrada)
{
    const EntradaMenu *e = EntradaMenuPorNome(nomeEntrada);
    QAction *a = acao(nomeEntrada);
    if (m_aguardaLogin || !e || !a || e->formulario.isEmpty())
        return nullptr;

    QMdiSubWindow *sub = m_abertas.value(nomeEntrada);
    if (sub && !sub->isVisible())
        sub = nullptr;   // closed, on its way out
    if (!sub && (sub = abertaComo(e->formulario))) {
        // Opened by another window (a register's sub-dialog): the entry takes it over.
        if (auto *filha = qobject_cast<JanelaFilha *>(sub->widget()))
            filha->defineEntradaMenu(a, e->temCodigo() ? QString::number(e->codigo) : QString());
        m_abertas.insert(nomeEntrada, sub);
    }
    if (!sub) {
        const FabricaJanela fabrica = fabricaJanela(e->formulario);
        std::unique_ptr<QWidget> janela(fabrica ? fabrica() : nullptr);
        if (auto *dialogo = qobject_cast<QDialog *>(janela.get()); dialogo && e->tipo == TipoEntradaMenu::Dialogo) {
            dialogo->setParent(this, dialogo->windowFlags() | Qt::Dialog);
            dialogo->exec();
            return nullptr;
        }
        auto *filha = qobject_cast<JanelaFilha *>(janela.get());
        if (!filha || e->tipo != TipoEntradaMenu::Janela) {
            a->setChecked(false);
            return nullptr;
        }
        janela.release();
        // The window unticks its entry when it closes and opens its F1 help by the entry's code.
        filha->defineEntradaMenu(a, e->temCodigo() ? QString::number(e->codigo) : QString());
        sub = filha->mostraEm(area());
        m_abertas.insert(nomeEntrada, sub);
    }

    a->setChecked(true);
    sub->widget()->show();
    sub->show();
    area()->setActiveSubWindow(sub);
    if (sessao().OrganizaTelas == QLatin1String("S"))
        cascata();
    else
        sub->move(0, 0);
    return sub->widget();
}

QMdiSubWindow *mdiMain::abertaComo(const QString &formulario) const
{
    for (QMdiSubWindow *sub : area()->subWindowList())
        if (sub->isVisible() && sub->widget() && sub->widget()->objectName().compare(formulario, Qt::CaseInsensitive) == 0)
            return sub;
    return nullptr;
}

// Cascade: each child one title bar below and to the right of the one under it, the active one
// in front; the windows keep their sizes.
void mdiMain::cascata()
{
    int passo = 0;
    for (QMdiSubWindow *sub : area()->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isVisible() || sub->isMinimized())
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        const int deslocamento = passo * sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        sub->move(deslocamento, deslocamento);
        ++passo;
    }
}

void mdiMain::listaJanelas()
{
    QMenu *jan = submenu(QStringLiteral("mnuJan"));
    for (QAction *a : std::as_const(m_listaJanelas)) {
        jan->removeAction(a);
        delete a;
    }
    m_listaJanelas.clear();
    const QList<QMdiSubWindow *> filhas = area()->subWindowList();
    if (filhas.isEmpty())
        return;
    m_listaJanelas.append(jan->addSeparator());
    int n = 0;
    for (QMdiSubWindow *sub : filhas) {
        ++n;
        QAction *a = jan->addAction(QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == area()->activeSubWindow());
        const QPointer<QMdiSubWindow> alvo(sub);
        connect(a, &QAction::triggered, this, [this, alvo]() {
            if (alvo)
                area()->setActiveSubWindow(alvo);
        });
        m_listaJanelas.append(a);
    }
}

void mdiMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_ativa && !m_encerrada)
        Ativacao();
}

// A real activation is the main window becoming the focus window when the program had lost the
// focus while the main window had it, or after another window of the program that is not a
// dialog of the main window (the login) had it. The children, the dialogs, the pickers and the
// message boxes come and go without one, also when the focus passes through no window at all as
// one of them closes.
void mdiMain::janelaMudou(QWindow *agora)
{
    if (m_encerrada)
        return;
    const QPointer<QWindow> antes = m_ultimoFoco;
    if (!agora) {
        if (antes && antes == windowHandle())
            m_ativa = false;   // the program lost the focus to another one
        return;
    }
    m_ultimoFoco = agora;
    if (agora == windowHandle()) {
        if (!m_ativa && isVisible())
            Ativacao();
        return;
    }
    if (!propria(agora))
        m_ativa = false;
}

bool mdiMain::propria(QWindow *w) const
{
    QWidget *janela = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->windowHandle() == w)
            janela = t;
    if (!janela)
        return true;   // no widget of the program's own: nothing to decide on
    if (janela->isModal() || janela->windowType() == Qt::Popup || janela->windowType() == Qt::ToolTip)
        return true;
    for (const QWidget *p = janela->parentWidget(); p; p = p->parentWidget())
        if (p == this)
            return true;
    return false;
}

void mdiMain::Ativacao()
{
    if (m_emAtivacao || m_aguardaLogin)
        return;
    m_emAtivacao = true;
    m_ativa = true;
    const auto fim = qScopeGuard([this]() { m_emAtivacao = false; });
    const Sessao &s = sessao();

    // 1. The station in the connection register.
    QString ip;
    try {
        ip = ObtemIPEstacao();
    } catch (const std::exception &e) {
        MostraErro(e, ContextoIPEstacao);
        EncerraPorErro();
        return;
    }
    try {
        RegistraConexao(ip);
        m_registrada = true;
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }

    try {
        // 2. The program's regional settings.
        DefineLocalidadePrograma();
        // 3. Caption.
        setWindowTitle(tituloAplicacao() + QStringLiteral(" - Versão ") + versaoLegenda() + QStringLiteral(" - ")
                       + s.NomeEmpresaLogada);
        // 4. The print dialog: the main window's own is the one printing windows use (printers
        //    and a PDF file; printing a selection is left out of its design).
        registraTelaOptImp(m_telaOptImp);
    } catch (const std::exception &e) {
        TratamentoErro t;
        t.contexto = ContextoAtivacao;
        t.encerra = false;
        if (TrataErro(e, t) != Reacao::Ignorado)
            return;
    }

    // 5, 6 and 8. The gating, under the hourglass.
    {
        Ampulheta ampulheta;
        habilitaMenu();
    }
    if (m_encerrada)
        return;

    // 7. "&Volta".
    acao(QStringLiteral("mnuVolta"))->setEnabled(!s.ModuloChamador.trimmed().isEmpty());
    emit ativada();
}

void mdiMain::habilitaMenu()
{
    for (const EntradaMenu &e : EntradasMenu()) {
        if (EntradaControlada(e)) {
            QAction *a = acao(e.nome);
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    QAction *janela = acao(QStringLiteral("mnuJan"));
    janela->setVisible(true);
    janela->setEnabled(true);

    const Sessao &s = sessao();
    QSet<QString> concedidas;
    if (s.UsuarioRestrito) {
        try {
            concedidas = FuncoesConcedidas();
        } catch (const std::exception &e) {
            TratamentoErro t;
            t.contexto = ContextoPermissaoFuncoes;
            t.encerra = false;
            if (TrataErro(e, t) != Reacao::Ignorado) {
                // The active window closes: the active child, or the main window itself.
                if (QMdiSubWindow *ativa = area()->activeSubWindow())
                    ativa->close();
                else
                    EncerraPorErro();
                return;
            }
        }
    }
    for (const QString &nome : EntradasPermitidas(s.UsuarioRestrito, concedidas)) {
        QAction *a = acao(nome);
        a->setVisible(true);
        a->setEnabled(true);
    }
}

void mdiMain::calculadora()
{
    if (!processos().inicia(ProgramaCalculadora, {}))
        MostraErro(ErroExecucao(ErroArquivoNaoEncontrado, QStringLiteral("File not found")), ContextoCalculadora);
}

void mdiMain::SetParam()
{
    Sessao &s = sessao();
    if (s.BancoDados) {
        s.BancoDados->close();
        s.BancoDados.reset();
    }
    m_parametroRetorno = StringRetorno(s);
}

bool mdiMain::fechaFilhas()
{
    area()->closeAllSubWindows();
    return area()->subWindowList().isEmpty();
}

void mdiMain::volta()
{
    if (ModalAcima(this))
        return;   // a child's handler goes on behind its open modal window
    Sessao &s = sessao();
    if (IniciadoPorOutroModulo(s)) {
        encerra();   // children, rollback, locks and the register row, while the connection is open
        SetParam();
        const QString pasta = pastaPrograma();
        const QString programa = localizaArquivo(pasta, ProgramaRetorno);
        if (programa.isEmpty())
            MostraErro(ErroExecucao(ErroArquivoNaoEncontrado, QStringLiteral("File not found")), ContextoProgramaRetorno);
        else if (!processos().inicia(programa, {m_parametroRetorno}, pasta))
            MostraErro(ErroExecucao(ErroArquivoNaoEncontrado, QStringLiteral("File not found: ") + programa));
        m_parametroRetorno.clear();
        close();
        return;
    }

    // After an interactive login: the next user or company must not work in windows opened,
    // gated and keyed for this one.
    if (!fechaFilhas())
        return;
    // What this station's runs still hold, and the register row, go as at the exit: a lost
    // connection is opened again for them, once, within the reconnection's bound.
    LiberaRecursos();
    if (m_registrada && s.BancoDados) {
        try {
            if (s.BancoDados->runAtExit([] { RemoveConexao(); }))
                m_registrada = false;
        } catch (const std::exception &e) {
            if (TrataErro(e) == Reacao::Fatal)
                return;
        }
    }
    // Nothing of this user's session is left to click: the window goes until the next login.
    m_aguardaLogin = true;
    m_ativa = false;
    emit mostraLogin();
    hide();
}

void mdiMain::mostraAposLogin()
{
    m_aguardaLogin = false;
    m_ativa = false;
    show();
    raise();
    activateWindow();
    if (!m_ativa)
        Ativacao();
}

void mdiMain::encerra()
{
    if (m_encerrada)
        return;
    m_encerrada = true;
    fechaFilhas();
    devolveRecursos(true);
}

void mdiMain::devolveRecursos(bool mostraFalha)
{
    // What was left open is rolled back first, so the removal of the row stands on its own.
    LiberaRecursos();
    Sessao &s = sessao();
    // A connection lost (also one a failed reconnection left closed, or a session the server
    // ended that only the removal finds out) is opened again for the row within the
    // reconnection's bound; when that was tried in vain, not again, so that the program ends
    // within the bound and the row goes at the user's next login, without a box.
    if (m_registrada && s.BancoDados) {
        try {
            if (s.BancoDados->runAtExit([] { RemoveConexao(); }))
                m_registrada = false;
        } catch (const std::exception &e) {
            m_registrada = false;
            if (mostraFalha)
                MostraErro(e);   // the program is ending anyway
        }
    }
}

void mdiMain::devolveAoTermino()
{
    m_encerrada = true;
    devolveRecursos(false);
}

void mdiMain::fechaPorErro()
{
    const FechamentoForcado fim(this);   // the run's end leaves the open modal windows' loops
    close();
}

void mdiMain::closeEvent(QCloseEvent *event)
{
    encerra();
    event->accept();
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

}   // namespace zq

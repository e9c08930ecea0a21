/*
 * Drives the MDI main window mdiMain against a test session, a test database and scripted message
 * boxes and process starts. Every test builds the window through mostra(), which registers the
 * test forms after construction, spies on the ativada signal and waits until the window is active.
 * The fixture holds state that the window's callbacks update: the count of closed children and the
 * count of finished "Sobre" dialogs. The tests cover the menu tree, gating by the user's grants,
 * registration in InfoConex on activation, opening and cascading children, the "&Volta" and
 * "&Sair" paths, the string handed back to a calling module, and the fatal paths. TearDown
 * destroys the window before it clears the factories and the station addresses.
 */
#include "core/dialogs/TelaOptImp.h"
#include "ImpressaoTexto.h"
#include "PortaoTcp.h"
#include "ScriptedMessages.h"
#include "ScriptedStarter.h"
#include "SessaoTeste.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Janela.h"
#include "core/forms/Menu.h"
#include "platform/Estacao.h"
#include "shell/FabricaJanelas.h"
#include "shell/RetornoModulo.h"
#include "shell/mdiMain.h"
#include "stock/Bloqueios.h"
#include "stock/PostoEstoque.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <clocale>
#include <optional>

using namespace zq;

namespace {

// Packs the four octets with a in the highest byte, then converts the value to big-endian, so the
// octets sit in memory in the order they are written.
quint32 ip(int a, int b, int c, int d) { return qToBigEndian(quint32((a << 24) | (b << 16) | (c << 8) | d)); }

// A child window that counts its closings.
class JanelaTeste : public JanelaFilha
{
public:
    // The fixed 320x200 size lets the opening and cascading tests check that the MDI area does not
    // resize the widget inside its frame.
    explicit JanelaTeste(const QString &nome, int *fechadas) : m_fechadas(fechadas)
    {
        setObjectName(nome);
        setWindowTitle(nome);
        resize(320, 200);
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // The base class decides whether the close is accepted, so it runs first and the counter
        // only looks at its verdict.
        JanelaFilha::closeEvent(e);
        // A window closed through both its frame and its own close() would get two accepted
        // events; m_contada makes sure it is counted once.
        if (e->isAccepted() && !m_contada) {
            m_contada = true;
            ++*m_fechadas;
        }
    }

private:
    // Points at the fixture's counter. The fixture outlives every window, because TearDown resets
    // the main window before the fixture's members are destroyed.
    int *m_fechadas;
    bool m_contada = false;
};

// These form names get test factories in registraDuplas. frmSobre gets a dialog; each of the
// others gets a JanelaTeste. TearDown unregisters every name listed here.
const QStringList FormulariosTeste = {QStringLiteral("frmTabZQFun"), QStringLiteral("frmTabZQImp"),
                                      QStringLiteral("frmConZQEst"), QStringLiteral("frmSobre")};

// Fixture shared by all the main-window tests. It sets the station's addresses, builds and
// activates the window, and reads back the InfoConex rows and the grants through the session's
// database.
class MdiMainTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        defineEnderecosEstacao(QList<quint32>{ip(192, 168, 1, 20), ip(127, 0, 0, 1), ip(10, 0, 0, 5)});
    }

    // Stand-ins for the forms of the test; the main window registers the program's own windows
    // when it is built, so they are registered again after that.
    void registraDuplas()
    {
        for (const QString &f : FormulariosTeste) {
            // frmSobre is built as a modal QDialog rather than a child window, so
            // EntriesWithoutAWindowOpenNothing can check that "Sobre" opens no subwindow.
            if (f == QLatin1String("frmSobre"))
                registraJanela(f, [this]() {
                    auto *d = new QDialog;
                    d->setObjectName(QStringLiteral("frmSobre"));
                    // finished is emitted once per accepted or rejected dialog, so sobreMostrado
                    // counts each time it is shown and closed.
                    QObject::connect(d, &QDialog::finished, [this]() { ++sobreMostrado; });
                    // Queued, so the accept runs from the event loop after the caller has started
                    // showing the dialog, not before it is shown.
                    QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
                    return d;
                });
            else
                registraJanela(f, [this, f]() { return new JanelaTeste(f, &fechadas); });
        }
    }

    void TearDown() override
    {
        // The window goes first, so its closing still finds the test factories and station
        // addresses in place.
        janela.reset();
        for (const QString &f : FormulariosTeste)
            registraJanela(f, {});
        defineEnderecosEstacao(std::nullopt);
        SessaoTeste::TearDown();
    }

    // The main window, shown as the start and the login show it.
    mdiMain &mostra()
    {
        // Assigning replaces any earlier window, so tests that loop over cases get a fresh window
        // each time; the previous one is destroyed here.
        janela = std::make_unique<mdiMain>();
        registraDuplas();
        // The spy is created before show(), so the activation that showing causes is counted. The
        // tests expect a count of 1 right after mostra().
        ativacoes = std::make_unique<QSignalSpy>(janela.get(), &mdiMain::ativada);
        janela->show();
        janela->activateWindow();
        // An EXPECT rather than an ASSERT, because the helper must still return the reference when
        // the wait fails.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return *janela;
    }

    // Returns null for a name that has no action, so callers that chain ->trigger() rely on the
    // name existing in the menu registry.
    QAction *acao(const char *nome) { return janela->acao(QString::fromLatin1(nome)); }

    // A real activation: another window of the program had the focus (as the login has), then
    // the main window gets it back.
    bool reativa()
    {
        // outra is a separate top-level window of the same application. Taking the focus from it
        // is what the main window treats as a real activation, unlike switches between its own
        // children or dialogs.
        outra.show();
        outra.activateWindow();
        if (!QTest::qWaitForWindowActive(&outra))
            return false;
        janela->activateWindow();
        QCoreApplication::processEvents();
        // When the activation makes the main window hide itself, as on the fatal path with no
        // child left, there is nothing left to wait for and it counts as success.
        return !janela->isVisible() || QTest::qWaitForWindowActive(janela.get());
    }

    bool mostrada(const QString &nome)
    {
        QAction *a = janela->acao(nome);
        // An entry counts as shown only when its action exists and is both visible and enabled; an
        // unknown name gives false.
        return a && a->isVisible() && a->isEnabled();
    }

    QSet<QString> controladasMostradas()
    {
        QSet<QString> out;
        // Only the entries that EntradaControlada selects are gathered. The result is a set, so
        // the tests compare membership and not menu order.
        for (const EntradaMenu &e : EntradasMenu())
            if (EntradaControlada(e) && mostrada(e.nome))
                out.insert(e.nome);
        return out;
    }

    // "user|application|station" of every InfoConex row.
    QStringList registro()
    {
        QStringList out;
        // Ordering by CodigoMatricula puts "DEMO" before "OUTRO" in ClosingRemovesTheRow...'s
        // list.
        dao::Recordset rs =
            banco().openRecordset("SELECT CodigoMatricula, Aplicacao, Conexao FROM InfoConex ORDER BY CodigoMatricula");
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("CodigoMatricula").trimmed() + '|' + rs.text("Aplicacao").trimmed() + '|'
                       + rs.text("Conexao").trimmed();
        return out;
    }

    void concede(const char *usuario, std::initializer_list<const char *> funcoes)
    {
        // One AUTORIZAMATRZ row per function code, always for company "01". The user is padded to
        // 15 characters and the code to 8, as the columns store them. An empty list inserts
        // nothing.
        for (const char *f : funcoes)
            banco().execute(QStringLiteral("INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('01', '%1', '%2')")
                                .arg(QString::fromLatin1(usuario).leftJustified(15), QString::fromLatin1(f).leftJustified(8)));
    }

    // The tests read back the boxes the window shows through shown and texts(), and check their
    // types and texts.
    test::ScriptedMessages msgs;
    std::unique_ptr<mdiMain> janela;
    std::unique_ptr<QSignalSpy> ativacoes;
    QWidget outra;
    // Counts accepted closings of JanelaTeste windows, each counted at most once per window.
    int fechadas = 0;
    // Counts finished "Sobre" dialogs.
    int sobreMostrado = 0;
};

}   // namespace

TEST_F(MdiMainTest, MenuTreeAsTheRegistryListsIt)
{
    mostra();
    EXPECT_EQ(janela->objectName(), QStringLiteral("mdiMain"));
    EXPECT_TRUE(janela->windowState() & Qt::WindowMaximized);
    // Every registry entry must have an action with the same objectName. Separators are checked
    // only for being separators; the other entries are checked for caption, checkability, function
    // code and submenu.
    for (const EntradaMenu &e : EntradasMenu()) {
        QAction *a = janela->acao(e.nome);
        ASSERT_NE(a, nullptr) << e.nome.toStdString();
        EXPECT_EQ(a->objectName(), e.nome);
        if (e.separador()) {
            EXPECT_TRUE(a->isSeparator()) << e.nome.toStdString();
            continue;
        }
        EXPECT_EQ(a->text(), e.legenda) << e.nome.toStdString();
        // Only entries of type Janela are checkable, because their tick shows whether that child
        // window is open.
        EXPECT_EQ(a->isCheckable(), e.tipo == TipoEntradaMenu::Janela) << e.nome.toStdString();
        EXPECT_EQ(a->property(PropriedadeCodigoFuncao).toInt(), e.codigo) << e.nome.toStdString();
        // A submenu exists exactly for the Grupo entries.
        EXPECT_EQ(janela->submenu(e.nome) != nullptr, e.tipo == TipoEntradaMenu::Grupo);
        // Each entry sits in its group's submenu, in menu order.
        if (!e.pai.isEmpty()) {
            EXPECT_TRUE(janela->submenu(e.pai)->actions().contains(a)) << e.nome.toStdString();
        }
    }
    QStringList utilitarios;
    // Takes every action of the utilities submenu, separators included, in order, so both the
    // membership and the position of the entries are fixed.
    for (QAction *a : janela->submenu(QStringLiteral("mnuTabZQUtl"))->actions())
        utilitarios << a->objectName();
    EXPECT_EQ(utilitarios, QStringList({"mnuTabZQFun", "mnuTabZQPer", "mnuTabZQPerEmp", "mnuTabZQConPer",
                                        "mnuConTabCon", "MNU11"}));
}

TEST_F(MdiMainTest, ActivationRegistersSetsLocaleAndCaptionAndGates)
{
    // The C runtime's locale is captured before the window exists, so the check below shows that
    // showing the window left it as it was.
    const std::string runtime = std::setlocale(LC_ALL, nullptr);
    // A module name padded to 8 characters; any non-blank caller enables "&Volta".
    sessao().ModuloChamador = QStringLiteral("ZYMK    ");
    mostra();
    EXPECT_EQ(ativacoes->count(), 1);
    // Activation wrote one row: the user, the application "ZYM/ZQ" and the station address
    // 10.0.0.5.
    EXPECT_EQ(registro(), QStringList({"DEMO|ZYM/ZQ|10.0.0.5"}));
    EXPECT_TRUE(janela->windowTitle().endsWith(QStringLiteral(" - ARMAZENS GERAIS TESTE LTDA")))
        << janela->windowTitle().toStdString();
    EXPECT_TRUE(janela->windowTitle().contains(QStringLiteral(" - Versão ")));
    EXPECT_TRUE(janela->windowTitle().contains(QStringLiteral(" Rev.")));
    // The locale is the program's own; the C runtime is untouched.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().groupSeparator(), QStringLiteral("."));
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), runtime);
    // Qt's locale uses a comma, while the C runtime's decimal point stays ".", so C formatting and
    // parsing are unaffected.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
    EXPECT_TRUE(acao("mnuVolta")->isEnabled());
    // The printing windows use the main window's print dialog.
    ASSERT_NE(janela->dialogoImpressao(), nullptr);
    // telaOptImp() must hand out the very dialog the main window owns, not a copy.
    EXPECT_EQ(&telaOptImp(), static_cast<DialogoImpressao *>(janela->dialogoImpressao()));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(MdiMainTest, VoltaOnlyWithACallingModule)
{
    const struct {
        const char *modulo;
        bool habilitada;
    } casos[] = {{"ZYMK    ", true}, {"ChamadaModulo", true}, {"        ", false}, {"", false}};
    for (const auto &c : casos) {
        sessao().ModuloChamador = QString::fromLatin1(c.modulo);
        mostra();
        EXPECT_EQ(acao("mnuVolta")->isEnabled(), c.habilitada) << c.modulo;
        EXPECT_TRUE(acao("mnuVolta")->isVisible());
        // Closed before the next case so that the next mostra() replaces a finished window.
        janela->close();
    }
}

TEST_F(MdiMainTest, GatingByTheUsersGrants)
{
    struct Caso {
        const char *descricao;
        bool restrito;
        std::initializer_list<const char *> concedidas;
        QSet<QString> esperadas;
    };
    QSet<QString> todas;
    // An unrestricted user sees every controlled entry whatever the grants, so the first case
    // expects all of them.
    for (const EntradaMenu &e : EntradasMenu())
        if (EntradaControlada(e))
            todas.insert(e.nome);
    const Caso casos[] = {
        {"no grants sees all", false, {}, todas},
        {"111 without 11", true, {"1", "111"}, {"mnuTabZQ"}},
        {"111 without 1", true, {"11", "111"}, {}},
        {"1 and 12", true, {"1", "12"}, {"mnuTabZQ", "mnuTabZQImp"}},
        {"a subgroup skips its entries", true, {"2", "21", "271", "3", "31", "311"},
         {"mnuMovZQ", "mnuMovZQImp", "mnuConZQ", "mnuConZQOe", "mnuConZQOeDet"}},
    };
    // Entries outside the controlled set never depend on grants; each must be shown in every case.
    const QStringList nuncaOcultas = {"mnuCalculadora", "mnuJan", "mnuJanCas", "mnuTabAmb", "mnuAjuda", "mnuAjudaAjuda",
                                      "mnuAjudaSobre", "mnuGridConFun", "mnuSai"};
    int n = 0;
    for (const Caso &c : casos) {
        // A new user per case keeps the grants of earlier cases from adding up in AUTORIZAMATRZ.
        const QString usuario = QStringLiteral("USUARIO%1").arg(++n);
        sessao().MatriculaUsuario = usuario.leftJustified(15);
        sessao().UsuarioRestrito = c.restrito;
        concede(qPrintable(usuario), c.concedidas);
        mostra();
        EXPECT_EQ(controladasMostradas(), c.esperadas) << c.descricao;
        for (const QString &nome : nuncaOcultas)
            EXPECT_TRUE(mostrada(nome)) << c.descricao << " " << nome.toStdString();
        // The separators inside the groups are left to the menus.
        EXPECT_TRUE(acao("mnutempcon")->isVisible());
        janela->close();
    }
}

TEST_F(MdiMainTest, GrantChangesTakeEffectAtTheNextRealActivationOnly)
{
    sessao().UsuarioRestrito = true;
    concede("DEMO", {"3", "34"});
    mostra();
    // Codes 3 and 34 give exactly the query group and its stock entry.
    EXPECT_EQ(controladasMostradas(), QSet<QString>({"mnuConZQ", "mnuConZQEst"}));
    EXPECT_EQ(ativacoes->count(), 1);

    // Granted after the first activation. It must not show until the next real activation rereads
    // the grants.
    concede("DEMO", {"35"});
    // Children and their switches, a modal dialog and a message box are no activation.
    QWidget *a = janela->abreJanela(QStringLiteral("mnuConZQEst"));
    QWidget *b = janela->abreJanela(QStringLiteral("mnuTabZQFun"));
    ASSERT_TRUE(a && b);
    // Switching the active subwindow and typing into a child must not count as activations.
    janela->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
    QTest::keyClick(a, Qt::Key_A);
    {
        // A modal dialog owned by the main window. Closing it returns the focus to the main
        // window, which also must not reread the grants.
        QDialog dialogo(janela.get());
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
        dialogo.close();
    }
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    EXPECT_EQ(ativacoes->count(), 1);
    EXPECT_FALSE(mostrada(QStringLiteral("mnuConZQDpf")));

    // Another window of the program had the focus (as the login has): a real activation.
    ASSERT_TRUE(reativa());
    EXPECT_EQ(ativacoes->count(), 2);
    EXPECT_TRUE(mostrada(QStringLiteral("mnuConZQDpf")));
}

TEST_F(MdiMainTest, OpeningWindowsCascadedOrAtTheCorner)
{
    // "S" cascades all children when one opens; "N" places each new child at the corner and leaves
    // the others alone.
    for (const char *organiza : {"S", "N"}) {
        sessao().OrganizaTelas = QString::fromLatin1(organiza);
        mostra();
        QAction *fun = acao("mnuTabZQFun");
        QAction *imp = acao("mnuTabZQImp");
        fun->trigger();
        ASSERT_EQ(janela->area()->subWindowList().size(), 1) << organiza;
        QMdiSubWindow *primeira = janela->area()->subWindowList().at(0);
        EXPECT_TRUE(fun->isChecked());
        EXPECT_EQ(primeira->widget()->objectName(), QStringLiteral("frmTabZQFun"));
        // Moving the first child away from the corner lets the "N" case show that opening another
        // child leaves it where it is, while "S" moves it back to (0, 0).
        primeira->move(150, 90);

        imp->trigger();
        ASSERT_EQ(janela->area()->subWindowList().size(), 2);
        QMdiSubWindow *segunda = janela->area()->activeSubWindow();
        EXPECT_EQ(segunda->widget()->objectName(), QStringLiteral("frmTabZQImp"));
        EXPECT_TRUE(imp->isChecked());
        EXPECT_EQ(segunda->widget()->size(), QSize(320, 200)) << "the window keeps its size";
        if (QByteArray(organiza) == "S") {
            // Cascaded: the first at the corner, the next one below and to the right of it.
            EXPECT_EQ(primeira->pos(), QPoint(0, 0));
            EXPECT_GT(segunda->pos().x(), 0);
            EXPECT_GT(segunda->pos().y(), 0);
        } else {
            EXPECT_EQ(segunda->pos(), QPoint(0, 0));
            EXPECT_EQ(primeira->pos(), QPoint(150, 90)) << "the others stay where they are";
        }

        // The entry of an open window shows and ticks it again: no second copy.
        fun->trigger();
        EXPECT_EQ(janela->area()->subWindowList().size(), 2);
        EXPECT_TRUE(fun->isChecked());
        EXPECT_EQ(janela->area()->activeSubWindow(), primeira);

        // Closing unticks, whether the frame or the window itself closes.
        const int antes = fechadas;
        primeira->close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(fun->isChecked());
        segunda->widget()->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(fechadas, antes + 2);
        EXPECT_FALSE(imp->isChecked());
        EXPECT_TRUE(janela->area()->subWindowList().isEmpty());
        janela->close();
    }
}

TEST_F(MdiMainTest, EntriesWithoutAWindowOpenNothing)
{
    mostra();
    // Entries whose forms have no factory (removed here: the next main window registers them again).
    registraJanela(QStringLiteral("frmConZQDpf"), {});
    registraJanela(QStringLiteral("frmConZQGer"), {});
    QAction *semJanela = acao("mnuConZQDpf");
    semJanela->trigger();
    // The entry does not stay ticked when no window opened.
    EXPECT_FALSE(semJanela->isChecked());
    EXPECT_TRUE(janela->area()->subWindowList().isEmpty());
    // An entry whose window is not registered opens nothing either.
    EXPECT_EQ(janela->abreJanela(QStringLiteral("mnuConZQGer")), nullptr);
    // A group entry has no window of its own, so asking to open it gives null and shows no
    // message.
    EXPECT_EQ(janela->abreJanela(QStringLiteral("mnuTabZQ")), nullptr);
    EXPECT_TRUE(msgs.shown.isEmpty());
    // "Sobre" is a modal dialog, not a child window.
    acao("mnuAjudaSobre")->trigger();
    EXPECT_EQ(sobreMostrado, 1);
    EXPECT_TRUE(janela->area()->subWindowList().isEmpty());
}

TEST_F(MdiMainTest, WindowMenuListsTheOpenChildrenAndCascades)
{
    // With "N", both children open at the same corner position, so cascading has something to
    // change.
    sessao().OrganizaTelas = QStringLiteral("N");
    mostra();
    QWidget *fun = janela->abreJanela(QStringLiteral("mnuTabZQFun"));
    QWidget *est = janela->abreJanela(QStringLiteral("mnuConZQEst"));
    ASSERT_TRUE(fun && est);
    EXPECT_EQ(fun->parentWidget()->pos(), est->parentWidget()->pos());
    acao("mnuJanCas")->trigger();
    EXPECT_EQ(fun->parentWidget()->pos(), QPoint(0, 0));
    // Cascading puts the other child at the corner and the active one in front, a title bar lower,
    // without resizing it.
    EXPECT_GT(est->parentWidget()->pos().y(), 0) << "the active one in front, one title bar lower";
    EXPECT_EQ(est->size(), QSize(320, 200));

    QMenu *jan = janela->submenu(QStringLiteral("mnuJan"));
    // The window list is rebuilt on aboutToShow, so the signal is emitted by hand to fill it
    // without opening the menu.
    emit jan->aboutToShow();
    QStringList textos;
    for (QAction *a : jan->actions())
        if (!a->isSeparator())
            textos << a->text();
    // After the fixed entries come the open children, numbered from &1 in the order they were
    // opened.
    EXPECT_EQ(textos, QStringList({"&Cascata", "Parâmetros de Telas", "&1 frmTabZQFun", "&2 frmConZQEst"}));
    jan->actions().at(3)->trigger();   // "&1 frmTabZQFun", after the separator
    EXPECT_EQ(janela->area()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmTabZQFun"));
}

TEST_F(MdiMainTest, VoltaAfterALoginClosesTheChildrenAndShowsTheLogin)
{
    // With the login as the caller, "&Volta" logs out inside this process instead of starting
    // another program.
    sessao().ModuloChamador = ModuloLogin;
    mostra();
    janela->abreJanela(QStringLiteral("mnuTabZQFun"));
    janela->abreJanela(QStringLiteral("mnuConZQEst"));
    QSignalSpy login(janela.get(), &mdiMain::mostraLogin);

    // A stand-in for the login window: it shows itself again when asked.
    QWidget telaLogin;
    // The lambda is bound to telaLogin's lifetime, so the connection goes away with it at the end
    // of the test.
    QObject::connect(janela.get(), &mdiMain::mostraLogin, &telaLogin, [&]() {
        telaLogin.show();
        telaLogin.activateWindow();
    });
    acao("mnuVolta")->trigger();
    EXPECT_EQ(login.count(), 1);
    // The children close through their own close events; fechadas counts each accepted closing
    // once.
    EXPECT_EQ(fechadas, 2) << "every child closed through its own closing";
    EXPECT_TRUE(janela->area()->subWindowList().isEmpty());
    EXPECT_FALSE(acao("mnuTabZQFun")->isChecked());
    EXPECT_FALSE(janela->isVisible()) << "nothing of the last user's session is left behind the login";
    EXPECT_TRUE(registro().isEmpty()) << "nobody works in the module while the login shows";
    ASSERT_TRUE(QTest::qWaitForWindowActive(&telaLogin));

    // Brought back without a login (a click on a screen without a window manager): it activates
    // nothing, opens nothing and registers nobody.
    janela->show();
    janela->activateWindow();
    (void)QTest::qWaitForWindowActive(janela.get());
    // While no user is logged in, triggering entries must open nothing.
    acao("mnuTabZQFun")->trigger();
    acao("mnuConZQEst")->trigger();
    QCoreApplication::processEvents();
    // Showing and activating the window without a login is not counted as an activation.
    EXPECT_EQ(ativacoes->count(), 1);
    EXPECT_TRUE(janela->area()->subWindowList().isEmpty());
    EXPECT_TRUE(registro().isEmpty());
    telaLogin.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&telaLogin));

    // A new login with another user and company.
    Sessao &s = sessao();
    s.MatriculaUsuario = QStringLiteral("OUTRO          ");
    s.NomeEmpresaLogada = QStringLiteral("OUTRA EMPRESA");
    s.UsuarioRestrito = true;
    concede("OUTRO", {"1", "12"});
    telaLogin.hide();
    // mostraAposLogin shows the window again for the new session. Its activation reregisters the
    // station, retitles the window with the new company and rereads the grants of the new user.
    janela->mostraAposLogin();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    EXPECT_EQ(ativacoes->count(), 2);
    EXPECT_EQ(registro(), QStringList({"OUTRO|ZYM/ZQ|10.0.0.5"}));
    EXPECT_TRUE(janela->windowTitle().endsWith(QStringLiteral(" - OUTRA EMPRESA")));
    // The new user's grants 1 and 12 give exactly the same two entries as the "1 and 12" case of
    // the gating test.
    EXPECT_EQ(controladasMostradas(), QSet<QString>({"mnuTabZQ", "mnuTabZQImp"}));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// "&Volta" pressed while a picker is open above the main window (a screen reader reaches the
// menu behind it; the print dialog and every modal window of the kit are alike): the user stays
// logged in, the child windows stay open and the picker's handler goes on; once it is closed,
// "&Volta" logs out.
TEST_F(MdiMainTest, VoltaDoesNotLogOutBehindAPicker)
{
    sessao().ModuloChamador = ModuloLogin;
    mostra();
    auto *filha = qobject_cast<JanelaFilha *>(janela->abreJanela(QStringLiteral("mnuTabZQFun")));
    ASSERT_NE(filha, nullptr);
    QSignalSpy login(janela.get(), &mdiMain::mostraLogin);

    // A modal picker whose parent is the child window; fechaComEsc lets Escape close it.
    Dialogo seletor(filha);
    auto *campo = new QLineEdit(&seletor);
    seletor.fechaComEsc();
    bool apertada = false;
    // A zero-delay timer fires inside exec()'s event loop, so the trigger happens while the picker
    // is the active modal widget.
    QTimer::singleShot(0, &seletor, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &seletor);
        acao("mnuVolta")->trigger();
        apertada = true;
        // Escape closes the picker, which ends exec() and returns control to the test.
        QTest::keyClick(campo, Qt::Key_Escape);
    });
    seletor.exec();
    ASSERT_TRUE(apertada);
    EXPECT_EQ(login.count(), 0);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(fechadas, 0);
    EXPECT_EQ(janela->area()->subWindowList().size(), 1);
    EXPECT_EQ(registro(), QStringList({"DEMO|ZYM/ZQ|10.0.0.5"}));

    // With no modal widget left, the same trigger logs out: login is emitted, the child closes and
    // the register row goes.
    acao("mnuVolta")->trigger();
    EXPECT_EQ(login.count(), 1);
    EXPECT_EQ(fechadas, 1);
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// The closing gives back what this station's runs still hold (here a run's lock row, kept on the
// connection), and never the user's lock rows of other stations or other programs.
TEST_F(MdiMainTest, ClosingRemovesTheRowRollsBackAndGivesBackOnlyTheStationsOwnLocks)
{
    // Three lock rows for the same user under different programs, and one register row of another
    // user at another station.
    tdb->runSql(banco(),
                "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
                "VALUES ('ENGAITCD', 'ITEM-1', 'DEMO           ', 'ZYMZQES');\n"
                "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
                "VALUES ('ENGAITCD', 'ITEM-2', 'DEMO           ', 'ZYMKEST');\n"
                "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
                "VALUES ('ENGAITCD', 'ITEM-3', 'DEMO           ', 'ZYMZQBAX');\n"
                "INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao) VALUES ('OUTRO          ', 'ZYM/ZQ         ', '10.9.9.9');\n");
    // ITEM-3 is this station's run's; the others are the user's on other stations and programs.
    const dao::Database::CleanupHandle propria =
        banco().keepCleanup(QStringLiteral("DELETE FROM GRLALOCK WHERE ALOCK_CHAVE_ARQ = 'ITEM-3'"));
    mostra();
    janela->abreJanela(QStringLiteral("mnuTabZQFun"));
    EXPECT_EQ(registro(), QStringList({"DEMO|ZYM/ZQ|10.0.0.5", "OUTRO|ZYM/ZQ|10.9.9.9"}));

    // An open transaction with an uncommitted insert. The exit must roll it back, so the insert is
    // gone and no transaction remains.
    dao::Transaction pendente(banco());
    banco().execute("INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('09', 'PENDENTE  ', '1')");
    acao("mnuSai")->trigger();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(fechadas, 1);
    EXPECT_FALSE(banco().inTransaction());
    EXPECT_EQ(registro(), QStringList({"OUTRO|ZYM/ZQ|10.9.9.9"}));
    EXPECT_TRUE(banco().openRecordset("SELECT NUMERO FROM DOCNUMERO WHERE CODIGOEMP = '09'").eof());
    QStringList travas;
    for (dao::Recordset rs = banco().openRecordset("SELECT ALOCK_PROGRAMA FROM GRLALOCK ORDER BY ALOCK_CHAVE_ARQ"); !rs.eof(); rs.moveNext())
        travas << rs.text("ALOCK_PROGRAMA").trimmed();
    EXPECT_EQ(travas, (QStringList{"ZYMZQES", "ZYMKEST"}));
    EXPECT_FALSE(propria.kept());
    // A second closing does nothing more.
    tdb->runSql(banco(), "INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao) VALUES ('DEMO           ', 'ZYM/ZQ         ', '10.0.0.5');\n");
    janela->close();
    EXPECT_EQ(registro().size(), 2);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// A run holds an item's lock, the server's host stops answering under it (the release fails with
// the loss), and a read in the meantime meets a reconnection that fails, which leaves the
// connection closed. "&Sair": with the server back, the connection opens again within the
// reconnection's bound and the lock row and the register row go, so that another station locks the
// item; with the server still away, the program ends within the bound, and both rows stay for the
// user's next login.
TEST_F(MdiMainTest, TheExitAfterAFailedReconnectionGivesBackTheRunsLocksAndTheRegisterRow)
{
    // The reconnection paths need a server that can be cut off, which only the PostgreSQL engine
    // of the test database provides.
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no server to wait for";
    // Sets the reconnection bound through the environment and puts the previous value back, or
    // unsets it, when the scope ends, including an early return from a failed assertion.
    struct Ajuste {
        QByteArray antes = qgetenv(dao::ReconnectTimeoutVariable);
        bool havia = qEnvironmentVariableIsSet(dao::ReconnectTimeoutVariable);
        Ajuste() { qputenv(dao::ReconnectTimeoutVariable, "2"); }
        ~Ajuste()
        {
            if (havia)
                qputenv(dao::ReconnectTimeoutVariable, antes);
            else
                qunsetenv(dao::ReconnectTimeoutVariable);
        }
    } ajuste;
    constexpr qint64 LimiteMs = 2000;
    // A separate connection that does not go through the gate, so the rows can be read while the
    // station's connection is cut.
    const std::unique_ptr<dao::Database> leitura = tdb->open();
    const auto linhas = [&](const char *sql) {
        QStringList out;
        for (dao::Recordset rs = leitura->openRecordset(QString::fromLatin1(sql)); !rs.eof(); rs.moveNext())
            out << rs.text(0).trimmed();
        return out;
    };
    // The fixture's connection is set aside so that every case builds its own connection through
    // the gate. It is restored after the loop.
    std::unique_ptr<dao::Database> doFixture = std::move(sessao().BancoDados);
    struct Caso {
        const char *nome;
        bool servidorVolta;
    };
    for (const Caso &caso : {Caso{"the server back", true}, Caso{"the server still away", false}}) {
        SCOPED_TRACE(caso.nome);
        leitura->execute("DELETE FROM GRLALOCK");
        leitura->execute("DELETE FROM InfoConex");
        // The station's connection goes through this gate, so fecha() cuts it and abre() lets it
        // through again.
        test::PortaoTcp portao(qEnvironmentVariable("ZQ_PG_PORT").toInt());
        sessao().BancoDados = dao::Database::open(portao.conexaoPeloPortao(tdb->connectString()), dao::Database::Options{3000});
        mostra();
        ASSERT_EQ(registro(), QStringList({"DEMO|ZYM/ZQ|10.0.0.5"}));
        {
            const PostoEstoque posto(banco(), QStringLiteral("01"), sessao().MatriculaUsuario, tdb->serverKind());
            ConjuntoBloqueios travas(posto, programa::EntradaSaida);
            // The lock row is written through the station's connection before the gate closes.
            ASSERT_TRUE(travas.bloqueia({QStringLiteral("ITEM-A")}));
            portao.fecha();
            // The release fails because the connection is lost, so the lock row stays on the
            // server.
            EXPECT_THROW(travas.libera(), dao::DaoError);
        }
        // The read's reconnection attempt also fails and leaves the connection closed, which is
        // the state "&Sair" has to start from.
        EXPECT_THROW(banco().openRecordset("SELECT 1"), dao::DaoError);   // its reconnection fails
        EXPECT_FALSE(banco().isOpen());
        EXPECT_EQ(linhas("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK"), QStringList{"ITEM-A"});
        if (caso.servidorVolta)
            portao.abre();

        QElapsedTimer relogio;
        relogio.start();
        acao("mnuSai")->trigger();
        // With a 2000 ms bound, the exit must finish within 6000 ms whether or not the server
        // comes back.
        EXPECT_LT(relogio.elapsed(), 3 * LimiteMs) << "the exit waited past the reconnection's bound";
        EXPECT_FALSE(janela->isVisible());
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
        const QStringList travas = linhas("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK");
        const QStringList registros = linhas("SELECT CodigoMatricula FROM InfoConex");
        if (caso.servidorVolta) {
            EXPECT_EQ(travas, QStringList());
            EXPECT_EQ(registros, QStringList());
            // Another user at another station can now lock the same item, which shows that the row
            // was really given back.
            const PostoEstoque outra(*leitura, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind());
            ConjuntoBloqueios travasOutra(outra, programa::EntradaSaida);
            EXPECT_TRUE(travasOutra.bloqueia({QStringLiteral("ITEM-A")}));
            travasOutra.libera();
        } else {
            // With the server still away, nothing could be removed, and both rows stay for the
            // user's next login.
            EXPECT_EQ(travas, QStringList{"ITEM-A"});
            EXPECT_EQ(registros, QStringList{"DEMO"});
        }
        // The window is destroyed before its connection, so each case starts with neither.
        janela.reset();
        sessao().BancoDados.reset();
    }
    sessao().BancoDados = std::move(doFixture);
}

// The server ended the station's session (an administrator's pg_terminate_backend) and no
// statement met it since: the first statement of the exit finds the loss (the register row's
// removal, or the give-back of a run's lock before it). The system's request to end and "&Sair"
// open the connection again, once, within the reconnection's bound, and remove both rows;
// "&Sair" shows no box of the driver's.
TEST_F(MdiMainTest, TheExitThatFirstMeetsASessionTheServerEndedRemovesTheRegisterRow)
{
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: no server ends its session";
    const std::unique_ptr<dao::Database> leitura = tdb->open();
    const auto registros = [&] {
        QStringList out;
        for (dao::Recordset rs = leitura->openRecordset(QStringLiteral("SELECT CodigoMatricula FROM InfoConex")); !rs.eof();
             rs.moveNext())
            out << rs.text(0).trimmed();
        return out;
    };
    std::unique_ptr<dao::Database> doFixture = std::move(sessao().BancoDados);
    struct Caso {
        const char *nome;
        bool pedidoDoSistema;   // else "&Sair"
        bool trava;             // a run holds an item's lock row
    };
    const Caso casos[] = {
        {"the system's request", true, false},
        {"&Sair", false, false},
        {"the system's request, a run's lock", true, true},
        {"&Sair, a run's lock", false, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        msgs.clear();
        leitura->execute(QStringLiteral("DELETE FROM InfoConex"));
        // A fresh connection per case, so reopenCount starts from zero each time.
        sessao().BancoDados = tdb->open();
        mostra();
        ASSERT_EQ(registros(), QStringList{"DEMO"});
        std::optional<PostoEstoque> posto;
        std::optional<ConjuntoBloqueios> travas;
        if (caso.trava) {
            posto.emplace(banco(), QStringLiteral("01"), sessao().MatriculaUsuario, tdb->serverKind());
            travas.emplace(*posto, programa::EntradaSaida);
            ASSERT_TRUE(travas->bloqueia({QStringLiteral("ITEM-A")}));
        }
        // The server process id of the station's connection; ending that process ends its session.
        const QString sessaoEstacao = banco().openRecordset(QStringLiteral("SELECT pg_backend_pid()")).text(0).trimmed();
        leitura->openRecordset(QStringLiteral("SELECT pg_terminate_backend(") + sessaoEstacao + QStringLiteral(")"));
        // pg_terminate_backend returns before the process is gone, so the test waits until
        // pg_stat_activity no longer lists it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return leitura->openRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ") + sessaoEstacao)
                       .text(0)
                       .trimmed()
                   == QLatin1String("0");
        })) << "the server still keeps the session";

        // devolveAoTermino is the path of the system's request to end; the other path is the
        // "&Sair" entry.
        if (caso.pedidoDoSistema)
            janela->devolveAoTermino();
        else
            acao("mnuSai")->trigger();
        EXPECT_EQ(registros(), QStringList()) << "the register row";
        EXPECT_TRUE(leitura->openRecordset(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK")).eof()) << "the run's lock row";
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
        ASSERT_TRUE(sessao().BancoDados);
        // Exactly one reopen, whether the first statement to meet the loss was the lock give-back
        // or the register row's removal.
        EXPECT_EQ(sessao().BancoDados->reopenCount(), 1) << "opened again once";
        // The locks go before the window and the connection they were taken through.
        travas.reset();
        janela.reset();
        sessao().BancoDados.reset();
    }
    sessao().BancoDados = std::move(doFixture);
}

TEST_F(MdiMainTest, VoltaAfterAStartByAnotherModuleHandsBackToTheCaller)
{
    QTemporaryDir pasta;
    QFile chamador(QDir(pasta.path()).filePath(QStringLiteral("zymzq.exe")));   // found whatever its case
    ASSERT_TRUE(chamador.open(QIODevice::WriteOnly));
    chamador.close();
    // The program lookup and the help file are found under this folder.
    qputenv("ZQLOG_HOME", pasta.path().toLocal8Bit());
    // Records each start request instead of starting a process.
    test::ScriptedStarter inicios;
    tdb->runSql(banco(), "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
                         "VALUES ('ENGAITCD', 'ITEM-1', 'DEMO           ', 'ZYMZQTL');\n");
    Sessao &s = sessao();
    s.ModuloChamador = QStringLiteral("ZYMK    ");
    s.ArquivoConexao = QStringLiteral("ZQ.INI              ");
    s.SeparadorDecimal = QStringLiteral(",");
    // Captured before the window exists, to compare with the first field of the handed-back
    // string.
    const QString conexao = s.StringConexao;
    mostra();
    janela->abreJanela(QStringLiteral("mnuTabZQFun"));
    ASSERT_EQ(registro().size(), 1);

    acao("mnuVolta")->trigger();
    qunsetenv("ZQLOG_HOME");

    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_EQ(inicios.started.size(), 1);
    EXPECT_EQ(inicios.started[0].programa, chamador.fileName());
    // The whole string is a single argument, so no shell splits or quotes it.
    ASSERT_EQ(inicios.started[0].argumentos.size(), 1) << "the string is the one argument, no shell in between";
    const QString r = inicios.started[0].argumentos[0];
    ASSERT_EQ(r.size(), TamanhoStringRetorno);
    // Fixed-width fields: connection 0-59, ini file 60-74, company 75-76, user 77-91, server kind
    // 92-106, decimal separator 107, calling module 108-115. For example, company starts at 60 +
    // 15 = 75.
    EXPECT_EQ(r.mid(0, 60), conexao.leftJustified(60, QLatin1Char(' '), true));
    EXPECT_EQ(r.mid(60, 15), QStringLiteral("ZQ.INI         "));
    EXPECT_EQ(r.mid(75, 2), QStringLiteral("01"));
    EXPECT_EQ(r.mid(77, 15), QStringLiteral("DEMO           "));
    EXPECT_EQ(r.mid(92, 15), tdb->serverKind().leftJustified(15));
    EXPECT_EQ(r.mid(107, 1), QStringLiteral(","));
    EXPECT_EQ(r.mid(108, 8), QStringLiteral("ZYMK    "));
    // The string is cleared once the caller has been started.
    EXPECT_TRUE(janela->parametroRetorno().isEmpty()) << "held only until the caller has been started";

    // The run ends: child closed, connection closed, row gone; the user's lock row left by no run
    // of this station stays for the next login.
    EXPECT_EQ(fechadas, 1);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(sessao().BancoDados);
    auto outra = tdb->open();
    EXPECT_TRUE(outra->openRecordset("SELECT CodigoMatricula FROM InfoConex").eof());
    EXPECT_EQ(outra->openRecordset("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK").recordCount(), 1);
}

TEST_F(MdiMainTest, VoltaWhenTheCallerCannotBeStarted)
{
    struct Caso {
        const char *descricao;
        bool instalado;
        bool inicia;
        QString contexto;
    };
    const Caso casos[] = {
        {"missing", false, true, QStringLiteral("  ") + ContextoProgramaRetorno + QStringLiteral(" \r")},
        {"refused", true, false, QString()},
    };
    for (const Caso &c : casos) {
        QTemporaryDir pasta;
        if (c.instalado) {
            QFile f(QDir(pasta.path()).filePath(ProgramaRetorno));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        qputenv("ZQLOG_HOME", pasta.path().toLocal8Bit());
        test::ScriptedStarter inicios;
        inicios.succeeds = c.inicia;
        // The previous case ended the program and released the connection, so a new one is opened
        // for this case.
        if (!sessao().BancoDados)
            sessao().BancoDados = tdb->open();
        sessao().ModuloChamador = QStringLiteral("ZYMK    ");
        msgs.clear();
        mostra();
        acao("mnuVolta")->trigger();
        qunsetenv("ZQLOG_HOME");

        ASSERT_EQ(msgs.shown.size(), 1) << c.descricao;
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
        // Both failures report error 53 in a standard error box.
        EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  53\r")));
        if (c.contexto.isEmpty()) {
            EXPECT_EQ(msgs.shown[0].texto.count(QLatin1Char('\r')), 4) << c.descricao;
        } else {
            EXPECT_TRUE(msgs.shown[0].texto.endsWith(c.contexto)) << c.descricao;
        }
        // The start is attempted only when the file is found in the folder.
        EXPECT_EQ(inicios.started.size(), c.instalado ? 1 : 0);
        // The program ends all the same.
        EXPECT_FALSE(janela->isVisible()) << c.descricao;
        EXPECT_FALSE(sessao().BancoDados);
        // Even after the failure, the register row is removed by the time the program ends.
        EXPECT_TRUE(tdb->open()->openRecordset("SELECT CodigoMatricula FROM InfoConex").eof());
    }
}

TEST_F(MdiMainTest, CalculatorAndGeneralHelp)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkdir(QStringLiteral("HELP"));
    QFile ajuda(QDir(pasta.path()).filePath(QStringLiteral("HELP/ZymZQ.PDF")));
    ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
    ajuda.close();
    qputenv("ZQLOG_HOME", pasta.path().toLocal8Bit());
    test::ScriptedStarter inicios;
    mostra();

    acao("mnuCalculadora")->trigger();
    acao("mnuAjudaAjuda")->trigger();
    ASSERT_EQ(inicios.started.size(), 2);
    // The calculator starts with no arguments; help opens the PDF found under HELP in the folder.
    EXPECT_EQ(inicios.started[0].programa, ProgramaCalculadora);
    EXPECT_TRUE(inicios.started[0].argumentos.isEmpty());
    EXPECT_EQ(inicios.started[1].argumentos, QStringList{ajuda.fileName()});
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A failed start shows one installation error box, and the main window stays open.
    inicios.succeeds = false;
    acao("mnuCalculadora")->trigger();
    qunsetenv("ZQLOG_HOME");
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].texto.endsWith(QStringLiteral("  Erro na Instalação do Aplicativo \r")));
    EXPECT_TRUE(janela->isVisible()) << "the program goes on";
}

TEST_F(MdiMainTest, DemoUsersSeeTheirMenus)
{
    // With the demo data, unrestricted DEMO sees all 35 controlled entries, and the user RESTRITO
    // sees only the stock query and its group.
    tdb->loadDemo(banco());
    sessao().MatriculaUsuario = QStringLiteral("DEMO           ");
    sessao().UsuarioRestrito = false;
    mostra();
    EXPECT_EQ(controladasMostradas().size(), 35);
    janela->close();

    sessao().MatriculaUsuario = QStringLiteral("RESTRITO       ");
    sessao().UsuarioRestrito = true;
    mostra();
    EXPECT_EQ(controladasMostradas(), QSet<QString>({"mnuConZQ", "mnuConZQEst"}));
    EXPECT_EQ(registro(), QStringList({"RESTRITO|ZYM/ZQ|10.0.0.5"}));
}

namespace {

// The fatal path ends the run by closing the main window, as the start installs it.
class MdiMainFalhaTest : public MdiMainTest
{
protected:
    void SetUp() override
    {
        MdiMainTest::SetUp();
        // The end-of-program hook counts its calls and closes the main window, if there is one, as
        // the program's start does.
        defineFimPrograma([this]() {
            ++fins;
            if (janela)
                janela->close();
        });
    }
    void TearDown() override
    {
        // The hook is cleared before the base TearDown destroys the window.
        defineFimPrograma({});
        MdiMainTest::TearDown();
    }
    int fins = 0;
};

}   // namespace

TEST_F(MdiMainFalhaTest, RegisterThatCannotBeWrittenEndsTheProgram)
{
    banco().execute("DROP TABLE InfoConex");
    // Built directly rather than through mostra(), because the window closes itself and never
    // becomes active.
    janela = std::make_unique<mdiMain>();
    janela->show();
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    // The register error shows four '\r' in its text and so no context line.
    EXPECT_EQ(msgs.shown[0].texto.count(QLatin1Char('\r')), 4) << "no context line";
    EXPECT_EQ(fins, 1);
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(MdiMainFalhaTest, GrantsThatCannotBeReadCloseTheActiveWindow)
{
    sessao().UsuarioRestrito = true;
    concede("DEMO", {"1", "11", "111"});
    mostra();
    janela->abreJanela(QStringLiteral("mnuTabZQFun"));
    // Dropping the grants table makes the next reread of the grants fail.
    banco().execute("DROP TABLE AUTORIZAMATRZ");

    // The next real activation: the active child closes, the main window stays.
    ASSERT_TRUE(reativa());
    // The failed reread shows one box, closes only the active child and leaves the controlled
    // entries hidden.
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].texto.endsWith(QStringLiteral("  Erro verificando permissão de acesso para funções \r")))
        << msgs.texts().join('|').toStdString();
    EXPECT_EQ(fechadas, 1);
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(mostrada(QStringLiteral("mnuTabZQ")));

    // Without a child the main window itself closes, which ends the program.
    ASSERT_TRUE(reativa());
    // With no child left, the next failure closes the main window itself, and the hook reports the
    // end of the program once.
    EXPECT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(fins, 1);
    EXPECT_FALSE(janela->isVisible());
}

// The login window driven as a user drives it: the connection list, the Enter chain, the full
// check, the attempt count, the password change and the hand-over to the main window.

#include "Digitacao.h"
#include "AcessoTeste.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "shell/ArquivoConexao.h"
#include "core/forms/AtivacaoJanelas.h"
#include "core/forms/Escala.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Foco.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"
#include "platform/ListasArquivos.h"
#include "shell/CargaSessao.h"
#include "shell/Identificacao.h"
#include "shell/Inicio.h"
#include "shell/MDIMainLog.h"
#include "shell/Senha.h"
#include "shell/TrocaSenha.h"
#include "shell/frmAltSen.h"
#include "shell/frmConfiguracao.h"
#include "shell/mdiMain.h"

#include "zq_version.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zq;
using namespace zq::login;
using zq::test::digita;
using zq::test::foca;

namespace {

// Tests drive the login window through real key presses and check its message boxes, the session
// and the database. The LoginTest fixture loads two companies, the users DEMO and EXPIRA, and one
// lock for DEMO. Each test writes connection files into a temporary folder and starts a Programa
// alone, which shows the MDIMainLog login. Helpers then type the user code, the password and the
// company choice. ScriptedMessages records every box the program asks for, so a test can compare
// texts, types and titles. Started programs are owned by the fixture, so window pointers stay
// valid until TearDown.
QString hoje() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

class LoginTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Clearing the session before any rows are inserted means that no user, company or
        // connection from an earlier test is still present.
        sessao().limpa();
        // These company rows feed both users' company lists: DEMO may pick "01" and "02", EXPIRA
        // only "01".
        test::insereEmpresas(*tdb, *db);
        // ABC12345 under the default key
        test::insereUsuario(*tdb, *db, "DEMO", "'QPTJ6NNG'", qPrintable(QLatin1Char('\'') + hoje() + QLatin1Char('\'')), "S",
                            {"01", "02"});
        // EXPIRA has the same stored password as DEMO, but its renewal value makes the password
        // check report TextoSenhaExpirou (see
        // ExpiredPasswordIsChangedInTheDialogAndTheLoginGoesOn).
        test::insereUsuario(*tdb, *db, "EXPIRA", "'QPTJ6NNG'", "'00000000'", "S", {"01"});
        // A stale lock for DEMO. A successful login must remove it
        // (TypedLoginReachesTheMainWindow), and a run that ends on failed checks must leave it as
        // "DEMO/ZYMZQTL" (ThirdFailedCheckEndsTheRunWithTheBox).
        test::insereTrava(*tdb, *db, "DEMO", "ITEM-1", "ZYMZQTL");
    }

    void TearDown() override
    {
        // The programs and their windows are destroyed first, while the session and the database
        // they use still exist. Only then is the session emptied and the database torn down.
        programas.clear();
        sessao().limpa();
        DbTest::TearDown();
    }

    void escreveConexao(const QString &nome, const QString &conexao)
    {
        // The file goes into 'pasta', the folder that iniciaSozinho hands to Main as the place to
        // look for connection files.
        test::escreveConexao(*tdb, pasta.path(), nome, conexao);
    }

    FimInicio iniciaSozinho()
    {
        // Each start makes a new Programa and appends it. Earlier programs stay alive until the
        // vector is cleared, so pointers to their windows stay valid.
        programas.push_back(std::make_unique<Programa>());
        // Main gets an empty first argument, the connection folder and the lock folder. Its
        // FimInicio result tells where the start stopped: Identificacao (the login is waiting) or
        // Encerrado (the run is over).
        return programas.back()->Main({{}, pasta.path(), pastaTrava.path()});
    }
    // Precondition: iniciaSozinho has been called at least once, because this is the program it
    // started last.
    Programa &programa() { return *programas.back(); }

    // Starts alone with the one connection file of the test database and waits for the login.
    MDIMainLog *abreLogin()
    {
        // With only one connection file, the login opens it by itself, so the name field is usable
        // without picking from the list.
        escreveConexao(QStringLiteral("ZQ.INI"), tdb->connectString());
        // On failure, all recorded box texts are joined with '|' so the reason for the unexpected
        // result appears in the test output.
        EXPECT_EQ(iniciaSozinho(), FimInicio::Identificacao) << msgs.texts().join('|').toStdString();
        MDIMainLog *login = programa().janelaLogin();
        EXPECT_NE(login, nullptr);
        // Key clicks go to the focused widget of the active window, so the login must really be
        // active before anything is typed.
        login->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        return login;
    }

    template <class T = QWidget> T *ctl(QWidget *janela, const char *nome)
    {
        // findChild searches recursively by objectName, so it also finds QActions and widgets
        // nested in layouts.
        T *w = janela->findChild<T *>(QString::fromUtf8(nome));
        // EXPECT rather than ASSERT: a missing control is reported with its name, and the null
        // pointer is returned to the caller.
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // User code, Enter, password, Enter, Enter in the company box (on the first company, or on the
    // one 'seguintes' key presses further down the list).
    void identifica(MDIMainLog *login, const QString &nome, const QString &senha, int seguintes = 0)
    {
        auto *txtNome = ctl<QLineEdit>(login, "txtNome");
        digita(txtNome, nome);
        QTest::keyClick(txtNome, Qt::Key_Return);
        auto *txtSenha = ctl<QLineEdit>(login, "txtSenha");
        // Enter on the user code must move the keyboard to the password. The ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(QApplication::focusWidget(), txtSenha);
        digita(txtSenha, senha);
        QTest::keyClick(txtSenha, Qt::Key_Return);
        auto *cbo = ctl<QComboBox>(login, "cboEmpresa");
        // After a failed check the focus may be back on txtNome rather than on the combo. Forcing
        // the focus here makes the final Enter still reach the company box.
        if (QApplication::focusWidget() != cbo)
            foca(cbo);
        // Each key press moves one company further down the list, whatever the key. With seguintes
        // = 1 on the list "01","02", the choice becomes "02".
        for (int i = 0; i < seguintes; ++i)
            QTest::keyClick(cbo, Qt::Key_X);
        // Enter on the company box runs the full check and, if it succeeds, hands over to the main
        // window.
        QTest::keyClick(cbo, Qt::Key_Return);
    }

    // Each entry joins the user and the lock's last value, as in "DEMO/ZYMZQTL" from SetUp.
    QStringList travas() { return test::travas(*db); }

    // The connection folder searched by Main. It is deleted with the fixture.
    QTemporaryDir pasta;
    // The lock folder passed to Main as its third argument.
    QTemporaryDir pastaTrava;
    // Records each box the program asks for (texto, tipo, titulo). clear() forgets earlier boxes
    // so that later checks see only new ones.
    test::ScriptedMessages msgs;
    // Owns every program started in the test. TearDown empties it before the session is cleared.
    std::vector<std::unique_ptr<Programa>> programas;
};

TEST_F(LoginTest, NoConnectionFileEndsTheRun)
{
    // An empty connection folder ends the start at once, without a login to interact with.
    EXPECT_EQ(iniciaSozinho(), FimInicio::Encerrado);
    EXPECT_TRUE(programa().encerrado());
    EXPECT_NE(programa().codigoSaida(), 0);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Não existem opções de Conexão. Contacte o Suporte do Aplicativo"));
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Critico);
    // Either no login window exists or it is hidden; both count as "no login shown".
    EXPECT_FALSE(programa().janelaLogin() && programa().janelaLogin()->isVisible());
}

TEST_F(LoginTest, SeveralFilesAreListedAndTheChosenOneOpens)
{
    // Three files with mixed-case names. A.INI holds a placeholder connect string, so a list of
    // several files is shown and nothing opens on its own.
    escreveConexao(QStringLiteral("b.ini"), tdb->connectString());
    escreveConexao(QStringLiteral("A.INI"), QStringLiteral("ZYMZQ"));
    escreveConexao(QStringLiteral("c.Ini"), tdb->connectString());
    ASSERT_EQ(iniciaSozinho(), FimInicio::Identificacao);
    MDIMainLog *login = programa().janelaLogin();
    login->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    EXPECT_EQ(login->objectName(), QStringLiteral("MDIMainLog"));
    // Before the check, the title reads "<product> - Versão <version>". After a successful
    // password the separator changes (see TypedLoginReachesTheMainWindow).
    EXPECT_EQ(login->windowTitle(), Produto + QStringLiteral(" - Versão ") + TextoVersao());

    auto *lista = ctl<ListaArquivos>(login, "flConexao");
    // The list is sorted without regard to case: "A.INI" comes before "b.ini", which comes before
    // "c.Ini".
    EXPECT_EQ(lista->arquivos(), (QStringList{"A.INI", "b.ini", "c.Ini"}));
    EXPECT_FALSE(sessao().BancoDados) << "nothing opens before a choice";
    EXPECT_FALSE(ctl(login, "txtNome")->isEnabled());

    foca(lista);
    // A letter key jumps to the file whose name starts with it, ignoring case: C gives "c.Ini",
    // and Shift+B gives "b.ini".
    QTest::keyClick(lista, Qt::Key_C);
    EXPECT_EQ(lista->arquivo(), QStringLiteral("c.Ini"));
    QTest::keyClick(lista, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(lista->arquivo(), QStringLiteral("b.ini"));
    QTest::keyClick(lista, Qt::Key_Z);
    EXPECT_EQ(lista->arquivo(), QStringLiteral("c.Ini")) << "nothing from Z: the last file";
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Enter opens the selected file. The list is then disabled, the identification fields are
    // enabled, and the label turns CorChaveAceita.
    QTest::keyClick(lista, Qt::Key_Return);
    ASSERT_TRUE(sessao().BancoDados) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(sessao().ArquivoConexao, QStringLiteral("c.Ini"));
    EXPECT_FALSE(lista->isEnabled());
    for (const char *campo : {"txtNome", "txtSenha", "cmdAlterarSenha", "cboEmpresa"})
        EXPECT_TRUE(ctl(login, campo)->isEnabled()) << campo;
    EXPECT_FALSE(ctl<QAction>(login, "mnuConfigurar")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ctl(login, "txtNome"));
    EXPECT_EQ(ctl(login, "lblConexao")->palette().color(QPalette::WindowText), CorChaveAceita);
}

TEST_F(LoginTest, PlaceholderFileEnablesOnlyTheEditor)
{
    // The placeholder counts even with surrounding spaces. No box is shown, and only "&Configurar"
    // and "&Sair" stay usable.
    escreveConexao(QStringLiteral("NOVO.INI"), QStringLiteral(" ZYMZQ "));
    ASSERT_EQ(iniciaSozinho(), FimInicio::Identificacao);
    MDIMainLog *login = programa().janelaLogin();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_FALSE(sessao().BancoDados);
    EXPECT_TRUE(ctl<QAction>(login, "mnuConfigurar")->isEnabled());
    EXPECT_TRUE(ctl<QAction>(login, "mnuSair")->isEnabled());
    for (const char *campo : {"flConexao", "txtNome", "txtSenha", "cmdAlterarSenha", "cboEmpresa"})
        EXPECT_FALSE(ctl(login, campo)->isEnabled()) << campo;

    // "&Configurar" shows the editor modally over the login.
    QString aberto;
    // trigger() blocks while the modal editor runs, so a timer polls every 10 ms. It records the
    // dialog's name and its parent's name, stops itself, and closes the dialog with fecha so that
    // trigger returns.
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&aberto, &vigia] {
        if (auto *d = qobject_cast<frmConfiguracao *>(QApplication::activeModalWidget())) {
            aberto = d->objectName() + QLatin1Char('|') + d->parentWidget()->objectName();
            vigia.stop();
            d->fecha();
        }
    });
    vigia.start();
    ctl<QAction>(login, "mnuConfigurar")->trigger();
    // The object name carries the "ç", and the parent is the login window.
    EXPECT_EQ(aberto, QStringLiteral("frmConfiguração|MDIMainLog"));
}

TEST_F(LoginTest, FileWithoutConnectStringIsRefusedAndTheListStaysOpen)
{
    // Only the server kind is written. The missing connect string makes the file "Arquivo
    // inválido", reported in a simple box.
    ValoresConexao v;
    v.servidor = tdb->serverKind();
    GravaArquivoConexao(QDir(pasta.path()).filePath(QStringLiteral("SEM.INI")), v);
    ASSERT_EQ(iniciaSozinho(), FimInicio::Identificacao);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Arquivo inválido")});
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    MDIMainLog *login = programa().janelaLogin();
    EXPECT_TRUE(ctl(login, "flConexao")->isEnabled());
    EXPECT_FALSE(ctl(login, "txtNome")->isEnabled());

    // Focus on the list again does not open the only file again.
    msgs.clear();
    login->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    foca(ctl(login, "flConexao"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // "&Sair" ends the run.
    ctl<QAction>(login, "mnuSair")->trigger();
    EXPECT_TRUE(programa().encerrado());
    // Leaving through "&Sair" is a normal end, so the exit code is 0. Failed runs end with a
    // nonzero code.
    EXPECT_EQ(programa().codigoSaida(), 0);
    EXPECT_FALSE(login->isVisible());
}

// A database the connection file names but that cannot be opened (on SQLite an empty file, which
// the driver would make an empty database of, and a database with a folder or a dangling link in
// its -wal's or -shm's place, which the login's first write would fail on; on PostgreSQL psqlODBC's
// ANSI entry) is told at the login in the error box, naming what to mend and the login as its
// program, though the window system has not activated the login yet; the login stays: another
// file may be picked, or "&Sair" ends.
TEST_F(LoginTest, ADatabaseThatCannotBeOpenedIsToldAndTheLoginStays)
{
    // Each case has its own database path inside the connection folder, so the cases do not
    // disturb one another.
    const QDir p(pasta.path());
    struct Caso {
        const char *nome;
        QString conexao;
        QString texto;
        QString vazio;   // a file that must stay empty
        QString ausente;   // a path that must stay free
    };
    std::vector<Caso> casos;
    if (tdb->engine() == test::TestEngine::Sqlite) {
        const QString vazio = p.filePath(QStringLiteral("vazio.db"));
        // Opening write-only creates the zero-byte file that the driver must not turn into a
        // database. The check at 297 confirms it stays at size 0.
        ASSERT_TRUE(QFile(vazio).open(QIODevice::WriteOnly));
        casos.push_back({"an empty file", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(vazio),
                         dao::TextoArquivoNaoEBanco.arg(vazio), vazio, {}});
        // A folder of the -wal's name, a link of the -shm's to nowhere: in the journal's way.
        const QString comPasta = p.filePath(QStringLiteral("pasta.db"));
        // A real, valid database, so that the only obstacle is the folder named like its -wal
        // file.
        ASSERT_NO_FATAL_FAILURE(test::CriaBancoSqliteVazio(comPasta));
        ASSERT_TRUE(p.mkdir(QStringLiteral("pasta.db-wal")));
        casos.push_back({"a folder as -wal", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(comPasta),
                         dao::TextoDiarioObstruido.arg(comPasta + QStringLiteral("-wal")), {}, {}});
        const QString comLink = p.filePath(QStringLiteral("link.db"));
        const QString ausente = p.filePath(QStringLiteral("ausente"));
        ASSERT_NO_FATAL_FAILURE(test::CriaBancoSqliteVazio(comLink));
        // QFile::link(target, linkName): the -shm path becomes a link to 'ausente', which does not
        // exist. Following the link must not create it (see the check at 300).
        ASSERT_TRUE(QFile::link(ausente, comLink + QStringLiteral("-shm")));
        casos.push_back({"a dangling link as -shm", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(comLink),
                         dao::TextoDiarioObstruido.arg(comLink + QStringLiteral("-shm")), {}, ausente});
    } else {
        QString conexao = tdb->connectString();
        // Only the driver entry changes. The ASSERT_NE proves that the test connect string really
        // named the Unicode entry, so the case is not testing a working connection.
        conexao.replace(QStringLiteral("PostgreSQL Unicode"), QStringLiteral("PostgreSQL ANSI"));
        ASSERT_NE(conexao, tdb->connectString());
        casos.push_back({"psqlODBC's ANSI entry", conexao, dao::TextoDriverPostgresAnsi, {}, {}});
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        telas().NomeTelaAtiva.clear();   // no window activated yet, as at a start
        escreveConexao(QStringLiteral("ZQ.INI"), c.conexao);
        ASSERT_EQ(iniciaSozinho(), FimInicio::Identificacao) << msgs.texts().join('|').toStdString();
        ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
        // Compared as std::string so that a failure prints both texts whole. The parts are
        // separated by '\r', and the program is named MDIMainLog even though no window is active.
        EXPECT_EQ(msgs.shown[0].texto.toStdString(),
                  (QStringLiteral("Error #  3151\r    ODBC--connection failed. ") + c.texto
                   + QStringLiteral("\r    (Origem : DAO.Database)\r  (Programa : MDIMainLog)\r"))
                      .toStdString());
        // The refused database leaves no connection in the session, and the list stays open for
        // another file.
        EXPECT_FALSE(sessao().BancoDados);
        MDIMainLog *login = programa().janelaLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_FALSE(programa().encerrado());
        EXPECT_TRUE(login->isVisible());
        EXPECT_TRUE(ctl(login, "flConexao")->isEnabled());
        EXPECT_FALSE(ctl(login, "txtNome")->isEnabled());
        if (!c.vazio.isEmpty()) {
            EXPECT_EQ(QFileInfo(c.vazio).size(), 0) << "the empty file stays empty";
        }
        if (!c.ausente.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.ausente)) << "nothing made where the link points";
        }

        // "&Sair" still works after the error and ends the run normally, with exit code 0.
        ctl<QAction>(login, "mnuSair")->trigger();
        EXPECT_TRUE(programa().encerrado());
        EXPECT_EQ(programa().codigoSaida(), 0);
        EXPECT_FALSE(login->isVisible());
        programas.clear();   // the next case starts a program of its own, alone
    }
}

TEST_F(LoginTest, TypedLoginReachesTheMainWindow)
{
    MDIMainLog *login = abreLogin();
    auto *txtNome = ctl<QLineEdit>(login, "txtNome");
    auto *txtSenha = ctl<QLineEdit>(login, "txtSenha");
    auto *cbo = ctl<QComboBox>(login, "cboEmpresa");
    EXPECT_EQ(txtSenha->echoMode(), QLineEdit::Password);
    // The user code takes at most 15 characters, and the password at most 8.
    EXPECT_EQ(txtNome->maxLength(), 15);
    EXPECT_EQ(txtSenha->maxLength(), 8);

    digita(txtNome, QStringLiteral("DEMO"));
    QTest::keyClick(txtNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), txtSenha);
    // An accepted user code turns its label CorChaveAceita, and the hint below switches to the
    // password.
    EXPECT_EQ(ctl(login, "lblNome")->palette().color(QPalette::WindowText), CorChaveAceita);
    EXPECT_EQ(ctl<QLabel>(login, "lblComentário")->text(), QStringLiteral("Informe a sua senha (até 8 caracteres)"));

    digita(txtSenha, QStringLiteral("abc12345"));
    QTest::keyClick(txtSenha, Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    // The password is upper-cased during the check, so "abc12345" is accepted as "ABC12345".
    EXPECT_EQ(txtSenha->text(), QStringLiteral("ABC12345"));
    // A correct password fills the company box with the user's companies, selects the first, and
    // moves the keyboard there.
    ASSERT_EQ(cbo->count(), 2);
    EXPECT_EQ(cbo->itemText(0), QStringLiteral("01"));
    EXPECT_EQ(cbo->itemText(1), QStringLiteral("02"));
    EXPECT_EQ(cbo->currentText(), QStringLiteral("01"));
    EXPECT_EQ(QApplication::focusWidget(), cbo);
    EXPECT_EQ(login->windowTitle(), Produto + QLatin1Char(' ') + TextoVersao());
    // The password check also sets the session's calling module.
    EXPECT_EQ(sessao().ModuloChamador, QStringLiteral("ChamadaModulo"));

    // Keys pick the next company of the list; the company is only chosen from it.
    QTest::keyClick(cbo, Qt::Key_7);
    // The box is not editable: "7" moves one step down to "02". On the last item a further key
    // leaves "02" selected and adds nothing.
    EXPECT_EQ(cbo->currentText(), QStringLiteral("02"));
    QTest::keyClick(cbo, Qt::Key_7);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("02"));
    EXPECT_EQ(cbo->count(), 2);

    QTest::keyClick(cbo, Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_NE(programa().janelaPrincipal(), nullptr);
    EXPECT_TRUE(programa().janelaPrincipal()->isVisible());
    EXPECT_FALSE(login->isVisible()) << "the login hides while the main window runs";
    // The company label shows the chosen company's name from the company rows.
    EXPECT_EQ(ctl<QLabel>(login, "lblNomeEmpresa")->text().trimmed(), QStringLiteral("FILIAL NORTE"));
    EXPECT_EQ(sessao().MatriculaUsuario.trimmed(), QStringLiteral("DEMO"));
    EXPECT_EQ(sessao().EmpresaLogada, QStringLiteral("02"));
    EXPECT_EQ(sessao().NomeAbrevEmpresaLogada, QStringLiteral("NORTE"));
    // The hand-over releases the stale lock that SetUp gave DEMO.
    EXPECT_TRUE(travas().isEmpty()) << "the user's stale locks are gone";
    // Logging into company "02" leaves a DOCNUMERO row for that company.
    EXPECT_FALSE(db->openRecordset(QStringLiteral("SELECT NUMERO FROM DOCNUMERO WHERE CODIGOEMP = '02'")).eof());
    EXPECT_FALSE(programa().encerrado());
}

TEST_F(LoginTest, VoltaShowsTheLoginAgainForANewCheck)
{
    MDIMainLog *login = abreLogin();
    // No extra key presses, so the first company, "01", is chosen.
    identifica(login, QStringLiteral("DEMO"), QStringLiteral("ABC12345"));
    auto *principal = qobject_cast<mdiMain *>(programa().janelaPrincipal());
    ASSERT_NE(principal, nullptr) << msgs.texts().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
    EXPECT_EQ(sessao().EmpresaLogada, QStringLiteral("01"));
    QAction *volta = principal->acao(QStringLiteral("mnuVolta"));
    ASSERT_NE(volta, nullptr);
    EXPECT_TRUE(volta->isEnabled()) << "an interactive login may go back to the login";

    volta->trigger();
    ASSERT_TRUE(login->isVisible());
    EXPECT_FALSE(programa().encerrado());
    // "&Volta" keeps the open connection, so the list stays disabled and no file is picked again.
    EXPECT_TRUE(sessao().BancoDados && sessao().BancoDados->isOpen()) << "the same connection";
    EXPECT_EQ(ctl<QLineEdit>(login, "txtNome")->text().trimmed(), QStringLiteral("DEMO")) << "the fields as they were";
    EXPECT_FALSE(ctl(login, "flConexao")->isEnabled());

    // A new check with the other company replaces the context and brings the main window back.
    login->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    // One key press picks "02". A successful check then replaces the session's company and shows
    // the existing main window again instead of making a new one.
    identifica(login, QStringLiteral("DEMO"), QStringLiteral("ABC12345"), 1);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(programa().janelaPrincipal(), principal) << "the same main window";
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(sessao().EmpresaLogada, QStringLiteral("02"));
    EXPECT_EQ(sessao().NomeAbrevEmpresaLogada, QStringLiteral("NORTE"));
}

// "&Volta" shows the login as the user left it but for the password: the user code and the company
// stay, the password is empty and has the keyboard. A bare Enter, there or on the company, does not
// log the previous user back in; the password typed again does, with the company kept.
TEST_F(LoginTest, VoltaKeepsUserAndCompanyAndClearsThePassword)
{
    MDIMainLog *login = abreLogin();
    identifica(login, QStringLiteral("DEMO"), QStringLiteral("ABC12345"), 1);
    auto *principal = qobject_cast<mdiMain *>(programa().janelaPrincipal());
    ASSERT_NE(principal, nullptr) << msgs.texts().join('|').toStdString();
    ASSERT_EQ(sessao().EmpresaLogada, QStringLiteral("02"));
    auto *txtNome = ctl<QLineEdit>(login, "txtNome");
    auto *txtSenha = ctl<QLineEdit>(login, "txtSenha");
    auto *cbo = ctl<QComboBox>(login, "cboEmpresa");

    // The ASSERTs inside this lambda leave only the lambda on failure. The test then goes on to
    // its later checks.
    const auto volta = [&] {
        principal->acao(QStringLiteral("mnuVolta"))->trigger();
        ASSERT_TRUE(login->isVisible());
        login->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(login));
        EXPECT_EQ(txtNome->text().trimmed(), QStringLiteral("DEMO"));
        EXPECT_EQ(cbo->currentText(), QStringLiteral("02"));
        EXPECT_TRUE(txtSenha->text().isEmpty());
        // The focus moves to the password after the window becomes active, so the test waits for
        // it rather than checking once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == txtSenha; }));
    };
    volta();
    // The password typed again: the companies are read again, the one chosen before stays chosen.
    digita(txtSenha, QStringLiteral("ABC12345"));
    QTest::keyClick(txtSenha, Qt::Key_Return);
    // The company box is refilled after the password, and the earlier choice "02" is selected
    // again instead of the first item.
    ASSERT_EQ(QApplication::focusWidget(), cbo);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("02"));
    QTest::keyClick(cbo, Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(sessao().EmpresaLogada, QStringLiteral("02"));

    // A bare Enter on the company, as the window was left: no login.
    volta();
    foca(cbo);
    // Only a password typed again leads to a login. Enter on the kept company with an empty
    // password does not bring the main window back.
    QTest::keyClick(cbo, Qt::Key_Return);
    EXPECT_FALSE(principal->isVisible()) << "no login without the password";
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(programa().encerrado());
}

// The program's windows take the keyboard themselves, as on a screen without a window manager:
// the login with its first field and hint, the main window after the hand-over, and the window
// under a dialog once the dialog goes (nothing else gives the focus back there).
TEST_F(LoginTest, WindowsTakeTheKeyboardWithoutAWindowManager)
{
    // From here on the program activates its own windows. The test never calls activateWindow and
    // only waits for the result.
    AtivaJanelasSozinho();
    escreveConexao(QStringLiteral("ZQ.INI"), tdb->connectString());
    ASSERT_EQ(iniciaSozinho(), FimInicio::Identificacao) << msgs.texts().join('|').toStdString();
    MDIMainLog *login = programa().janelaLogin();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    auto *txtNome = ctl<QLineEdit>(login, "txtNome");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == txtNome; }));
    // With the keyboard on the user code, the hint names the code and its 15-character limit.
    EXPECT_EQ(ctl<QLabel>(login, "lblComentário")->text(), QStringLiteral("Informe o seu nome/matrícula (até 15 caracteres)"));

    identifica(login, QStringLiteral("DEMO"), QStringLiteral("ABC12345"));
    auto *principal = qobject_cast<mdiMain *>(programa().janelaPrincipal());
    ASSERT_NE(principal, nullptr) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == principal; }));   // its menu keys answer

    // A dialog of the main window comes and goes: the keyboard is back on the main window.
    QDialog dialogo(principal);
    // A zero-delay timer runs inside exec()'s event loop. It waits for the dialog to become active
    // and then rejects it, which ends exec.
    QTimer::singleShot(0, &dialogo, [&dialogo] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        dialogo.reject();
    });
    dialogo.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == principal; }));

    // "&Volta": the login takes the keyboard again.
    principal->acao(QStringLiteral("mnuVolta"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == login; }));
    // The keyboard is inside the login, not only on its frame.
    EXPECT_EQ(QApplication::focusWidget()->window(), login);
}

TEST_F(LoginTest, ThirdFailedCheckEndsTheRunWithTheBox)
{
    MDIMainLog *login = abreLogin();
    for (int i = 0; i < 2; ++i) {
        // Wrong passwords "ERRADA0" and "ERRADA1". After each one the name, the password and the
        // company list are cleared, and the focus goes back to the user code.
        identifica(login, QStringLiteral("DEMO"), QStringLiteral("ERRADA%1").arg(i));
        EXPECT_FALSE(programa().encerrado());
        EXPECT_TRUE(ctl<QLineEdit>(login, "txtNome")->text().isEmpty());
        EXPECT_TRUE(ctl<QLineEdit>(login, "txtSenha")->text().isEmpty());
        EXPECT_EQ(ctl<QComboBox>(login, "cboEmpresa")->count(), 0);
        EXPECT_EQ(QApplication::focusWidget(), ctl(login, "txtNome"));
    }
    identifica(login, QStringLiteral("DEMO"), QStringLiteral("ERRADA3"));
    // The third refusal shows one more TextoSenhaInvalida, then the critical "tentativas excedido"
    // box titled "Sinto muito!!!". The run then ends with a nonzero code.
    EXPECT_EQ(msgs.texts(), (QStringList{TextoSenhaInvalida, TextoSenhaInvalida, TextoSenhaInvalida,
                                         QStringLiteral("Usuário não autorizado, número de tentativas excedido.")}));
    EXPECT_EQ(msgs.shown.last().titulo, QStringLiteral("Sinto muito!!!"));
    EXPECT_EQ(msgs.shown.last().tipo, TipoCaixa::Critico);
    EXPECT_TRUE(programa().encerrado());
    EXPECT_NE(programa().codigoSaida(), 0);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(programa().janelaPrincipal(), nullptr);
    // No login took place, so the stale lock from SetUp is still there.
    EXPECT_EQ(travas(), QStringList{QStringLiteral("DEMO/ZYMZQTL")}) << "nothing is released without a login";
}

TEST_F(LoginTest, ExpiredPasswordIsChangedInTheDialogAndTheLoginGoesOn)
{
    MDIMainLog *login = abreLogin();
    identifica(login, QStringLiteral("EXPIRA"), QStringLiteral("ABC12345"));
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaExpirou});
    EXPECT_EQ(ctl<QLineEdit>(login, "txtNome")->text().trimmed(), QStringLiteral("EXPIRA")) << "the user code stays";

    // The password goes into "Senha Atual" of the change.
    auto *txtSenha = ctl<QLineEdit>(login, "txtSenha");
    // Typed in lower case, the password appears upper-cased in the dialog's "Senha Atual" box.
    digita(txtSenha, QStringLiteral("abc12345"));
    auto *alterar = ctl<QPushButton>(login, "cmdAlterarSenha");
    alterar->click();
    frmAltSen *troca = login->trocaSenha();
    ASSERT_NE(troca, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(troca));
    EXPECT_EQ(troca->objectName(), QStringLiteral("frmAltSen"));
    EXPECT_EQ(troca->windowTitle(), QStringLiteral("Alterar Senha"));
    // The dialog is not modal, but the login disables its own inputs while it is open.
    EXPECT_FALSE(troca->isModal());
    EXPECT_FALSE(alterar->isEnabled());
    EXPECT_FALSE(txtSenha->isEnabled()) << "the login takes no input meanwhile";

    auto *anterior = ctl<QLineEdit>(troca, "txtSenhaAnterior");
    auto *nova = ctl<QLineEdit>(troca, "txtSenhaAtual");
    auto *confirma = ctl<QPushButton>(troca, "cmdConfirma");
    EXPECT_EQ(anterior->text(), QStringLiteral("ABC12345"));
    EXPECT_FALSE(nova->isEnabled());
    EXPECT_FALSE(confirma->isEnabled());

    foca(anterior);
    // Enter on the current password checks it. Only a match enables the new-password box and moves
    // the keyboard there.
    QTest::keyClick(anterior, Qt::Key_Return);
    ASSERT_TRUE(nova->isEnabled()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), nova);

    // A rule broken: its message, "&Confirma" stays off.
    msgs.clear();
    // "abcdefgh" contains no digit, so it breaks a rule: the box reports TextoSenhaSemDigito and
    // keeps the focus for a retry.
    QTest::keyClicks(nova, QStringLiteral("abcdefgh"));
    QTest::keyClick(nova, Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaSemDigito});
    EXPECT_FALSE(confirma->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), nova);

    // The eye shows the new password.
    EXPECT_EQ(nova->echoMode(), QLineEdit::Password);
    ctl<QToolButton>(troca, "cmdVerSN")->click();
    EXPECT_EQ(nova->echoMode(), QLineEdit::Normal);

    msgs.clear();
    // "nova2025" passes the rules, so no box appears and the keyboard moves on to "&Confirma".
    digita(nova, QStringLiteral("nova2025"));
    QTest::keyClick(nova, Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_TRUE(confirma->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), confirma);
    // The dialog may be deleted when it closes, so a QPointer is watched: the wait ends when the
    // pointer is null or the dialog is hidden.
    QPointer<frmAltSen> vigia(troca);
    confirma->click();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&vigia] { return !vigia || !vigia->isVisible(); }));

    dao::Recordset rs = db->openRecordset(
        QStringLiteral("SELECT AMATR_SENHA, AMATR_RENOVA FROM GRLAMATR WHERE AMATR_MATRICULA = 'EXPIRA         '"));
    EXPECT_EQ(rs.text("AMATR_SENHA"), QStringLiteral("43CT6ULG"));
    // The renewal date becomes the server's current date in yyyyMMdd form.
    EXPECT_EQ(rs.text("AMATR_RENOVA"), DataHoraServidor().date().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(alterar->isEnabled());
    EXPECT_TRUE(txtSenha->isEnabled());
    // The new password reaches the login upper-cased, so a plain Enter on it goes on to the
    // company box.
    EXPECT_EQ(txtSenha->text(), QStringLiteral("NOVA2025")) << "\"&Fim\" hands the new password to the login";

    login->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    foca(txtSenha);
    QTest::keyClick(txtSenha, Qt::Key_Return);
    auto *cbo = ctl<QComboBox>(login, "cboEmpresa");
    ASSERT_EQ(QApplication::focusWidget(), cbo) << msgs.texts().join('|').toStdString();
    QTest::keyClick(cbo, Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_NE(programa().janelaPrincipal(), nullptr);
    EXPECT_TRUE(programa().janelaPrincipal()->isVisible());
    EXPECT_EQ(sessao().MatriculaUsuario.trimmed(), QStringLiteral("EXPIRA"));
}

TEST_F(LoginTest, WrongCurrentPasswordCountsAsAFailedAttempt)
{
    MDIMainLog *login = abreLogin();
    identifica(login, QStringLiteral("NINGUEM"), QStringLiteral("ABC12345"));
    // An unknown user and an empty user code each count as a failed check, leaving two of the
    // three allowed.
    identifica(login, QStringLiteral(""), QStringLiteral("ABC12345"));
    EXPECT_EQ(login->identificacao().falhas(), 2) << msgs.texts().join('|').toStdString();

    digita(ctl<QLineEdit>(login, "txtNome"), QStringLiteral("DEMO"));
    digita(ctl<QLineEdit>(login, "txtSenha"), QStringLiteral("ZZZ99999"));
    ctl<QPushButton>(login, "cmdAlterarSenha")->click();
    frmAltSen *troca = login->trocaSenha();
    ASSERT_NE(troca, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(troca));
    msgs.clear();
    auto *anterior = ctl<QLineEdit>(troca, "txtSenhaAnterior");
    foca(anterior);
    QTest::keyClick(anterior, Qt::Key_Return);
    // A current password that does not match in the change dialog is the third failure. It shows
    // the mismatch box, then TextoTentativasExcedidas, and ends the run.
    EXPECT_EQ(msgs.texts(), (QStringList{TextoSenhaAtualNaoConfere, TextoTentativasExcedidas}));
    EXPECT_TRUE(programa().encerrado());
    EXPECT_NE(programa().codigoSaida(), 0);
    EXPECT_FALSE(login->isVisible());
}

// Quotes, backslashes and "%" typed into the login and the password change, with PostgreSQL's
// sessions starting with backslash escapes on: nobody logs in, no statement breaks.
TEST_F(LoginTest, QuotesBackslashesAndPercentTypedInTheFieldsLogNobodyIn)
{
    if (tdb->engine() == test::TestEngine::Postgres) {
        const QString nome = db->openRecordset(QStringLiteral("SELECT current_database()")).text(0);
        // A database-level setting applies to new sessions. It is set before abreLogin so the
        // program's own connection starts with backslash escapes on.
        db->execute(QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(nome));
    }
    MDIMainLog *login = abreLogin();
    identifica(login, QStringLiteral("A' OR '1'='1"), QStringLiteral("ABC12345"));
    // Fourteen letters plus a backslash fill the 15-character user code, so the backslash is the
    // last character before the closing quote.
    identifica(login, QStringLiteral("ABCDEFGHIJKLMN\\"), QStringLiteral("X\\"));
    EXPECT_EQ(programa().janelaPrincipal(), nullptr);

    // The password change reads the typed user and password the same way.
    digita(ctl<QLineEdit>(login, "txtNome"), QStringLiteral("DEMO' OR 'A'='A"));
    digita(ctl<QLineEdit>(login, "txtSenha"), QStringLiteral("%'\\' OR"));
    ctl<QPushButton>(login, "cmdAlterarSenha")->click();
    // The dialog may not open for a user code that does not match, so it is driven only if it
    // appeared.
    if (frmAltSen *troca = login->trocaSenha()) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(troca));
        auto *anterior = ctl<QLineEdit>(troca, "txtSenhaAnterior");
        foca(anterior);
        QTest::keyClick(anterior, Qt::Key_Return);
    }
    EXPECT_GE(msgs.shown.size(), 2) << "every attempt was refused with a warning";
    for (const auto &m : msgs.shown)
        EXPECT_NE(m.tipo, TipoCaixa::ErroPadrao) << m.texto.toStdString();
    EXPECT_EQ(programa().janelaPrincipal(), nullptr);
    // DEMO's stored password is unchanged: nothing typed here reached an update.
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT AMATR_SENHA FROM GRLAMATR WHERE AMATR_MATRICULA = 'DEMO           '")).text(0).trimmed(),
              QStringLiteral("QPTJ6NNG"));
}

TEST_F(LoginTest, FimWithoutAChangeHandsBackWhatTheNewPasswordBoxHolds)
{
    MDIMainLog *login = abreLogin();
    digita(ctl<QLineEdit>(login, "txtNome"), QStringLiteral("DEMO"));
    digita(ctl<QLineEdit>(login, "txtSenha"), QStringLiteral("ABC12345"));
    ctl<QPushButton>(login, "cmdAlterarSenha")->click();
    frmAltSen *troca = login->trocaSenha();
    ASSERT_NE(troca, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(troca));

    // The first activation fits the dialog to the screen; later ones leave it alone.
    const QSize desenho(400, 260);
    // The design size is scaled only when CalculaEscala is true. For example, factors of 1.5 give
    // 600x390, with each side rounded by lround.
    const QSize esperado = CalculaEscala() ? QSize(int(std::lround(desenho.width() * fatoresEscala().FatorEscalaX)),
                                                   int(std::lround(desenho.height() * fatoresEscala().FatorEscalaY)))
                                           : desenho;
    EXPECT_TRUE(QTest::qWaitFor([&] { return troca->size() == esperado; })) << troca->width() << "x" << troca->height();
    // A second activation sent by hand must not resize the dialog again.
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(troca, &ativa);
    EXPECT_EQ(troca->size(), esperado);

    // "&Fim" without a change hands back the new-password box's content, which is empty here. The
    // login's password box is cleared and its change button enabled again.
    ctl<QPushButton>(troca, "cmdFim")->click();
    EXPECT_EQ(ctl<QLineEdit>(login, "txtSenha")->text(), QString());
    EXPECT_TRUE(ctl(login, "cmdAlterarSenha")->isEnabled());
    // Closing without a change leaves the stored password as it was.
    EXPECT_FALSE(db->openRecordset(QStringLiteral(
        "SELECT AMATR_SENHA FROM GRLAMATR WHERE AMATR_MATRICULA = 'DEMO           ' AND AMATR_SENHA = 'QPTJ6NNG'")).eof());
}

class DemoLoginJanelaTest : public LoginTest
{
protected:
    void SetUp() override
    {
        // Calls DbTest::SetUp directly, skipping LoginTest's rows, so only the demo data loaded
        // below is present. TearDown is inherited.
        test::DbTest::SetUp();
        sessao().limpa();
        tdb->loadDemo(*db);
    }
};

// An Enter in the empty password is refused; the box then holds the password padded to its
// length, selected, so that the password typed next replaces it and its Enter goes on.
TEST_F(DemoLoginJanelaTest, AnEarlyEnterInThePasswordDoesNotBlockThePasswordTypedNext)
{
    MDIMainLog *login = abreLogin();
    auto *txtNome = ctl<QLineEdit>(login, "txtNome");
    auto *txtSenha = ctl<QLineEdit>(login, "txtSenha");
    auto *cbo = ctl<QComboBox>(login, "cboEmpresa");
    QTest::keyClicks(txtNome, QStringLiteral("RESTRITO"));
    QTest::keyClick(txtNome, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), txtSenha);
    // Enter on the empty password shows TextoSenhaNaoCadastrada once and keeps the keyboard in the
    // password box.
    QTest::keyClick(txtSenha, Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaNaoCadastrada});
    ASSERT_EQ(QApplication::focusWidget(), txtSenha);

    // The typed text replaces the selected padded content instead of being appended to it.
    QTest::keyClicks(txtSenha, QStringLiteral("REST1234"));
    QTest::keyClick(txtSenha, Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaNaoCadastrada}) << "no second box";
    EXPECT_EQ(txtSenha->text(), QStringLiteral("REST1234"));
    ASSERT_EQ(QApplication::focusWidget(), cbo);
    QTest::keyClick(cbo, Qt::Key_Return);
    // The only box is still the one from the early Enter. The login goes through with "REST1234".
    EXPECT_EQ(msgs.shown.size(), 1) << msgs.texts().join('|').toStdString();
    ASSERT_NE(programa().janelaPrincipal(), nullptr);
    EXPECT_TRUE(programa().janelaPrincipal()->isVisible());
    EXPECT_EQ(sessao().MatriculaUsuario.trimmed(), QStringLiteral("RESTRITO"));
}

// The demo's user and password, as the README names them.
TEST_F(DemoLoginJanelaTest, DemoUserReachesTheMainWindowAndThreeWrongPasswordsEndTheRun)
{
    MDIMainLog *login = abreLogin();
    // A correct login with the demo data picks the first company, "01".
    identifica(login, QStringLiteral("DEMO"), QStringLiteral("DEMO1234"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_NE(programa().janelaPrincipal(), nullptr);
    EXPECT_TRUE(programa().janelaPrincipal()->isVisible());
    EXPECT_EQ(sessao().EmpresaLogada, QStringLiteral("01"));
    // The first program is destroyed and the session cleared, so the second start begins alone.
    // abreLogin rewrites the same ZQ.INI.
    programas.clear();
    sessao().limpa();

    login = abreLogin();
    // Three wrong checks in a row reach the attempt limit, so the last box is the "tentativas
    // excedido" one and the run ends.
    for (int i = 0; i < 3; ++i)
        identifica(login, QStringLiteral("DEMO"), QStringLiteral("DEMO9999"));
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("Usuário não autorizado, número de tentativas excedido."));
    EXPECT_EQ(msgs.shown.last().titulo, QStringLiteral("Sinto muito!!!"));
    EXPECT_TRUE(programa().encerrado());
}

}   // namespace

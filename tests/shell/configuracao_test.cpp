// The connection-file editor driven as a user drives it, and the login list's letter keys.

#include "Digitacao.h"
#include "DiscoCheio.h"
#include "ProcessoFilho.h"
#include "ScriptedMessages.h"

#include "shell/ArquivoConexao.h"
#include "core/forms/Erros.h"
#include "platform/Arquivos.h"
#include "platform/ListasArquivos.h"
#include "shell/ConfiguracaoConexao.h"
#include "shell/MDIMainLog.h"
#include "shell/frmConfiguracao.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// Keys match without regard to case, and a key with no name of its own moves on through the
// following characters. For 'E' nothing starts with E through W, so x.ini at index 4 answers; '['
// reaches 'a' first, so A.INI at index 0 answers.
TEST(IndiceArquivoPorTecla, LetterSelectsTheFirstNameFromThatLetterOn)
{
    // The names are in alphabetical order ignoring case, which the expected indices rely on: index
    // 4 is both x.ini and the last name.
    const QStringList arquivos{"A.INI", "b.ini", "c.Ini", "Dados.ini", "x.ini"};
    struct Caso {
        char tecla;
        int indice;
    };
    const Caso casos[] = {
        {'c', 2}, {'C', 2}, {'a', 0}, {'B', 1},
        {'E', 4},    // nothing from E: the next letters are tried, X answers
        {'y', 4},    // nothing from y to z: the last name
        {'Y', 4},
        {'[', 0},    // the signs between Z and a go on to a, b ...
        {'z', 4},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(IndiceArquivoPorTecla(arquivos, c.tecla), c.indice) << c.tecla;
    // Digit names come before every letter, so from 'c' nothing is found up to 'z' and the last
    // index, 1, is the answer.
    EXPECT_EQ(IndiceArquivoPorTecla({"1.ini", "2.ini"}, 'c'), 1) << "no file from C to Z: the last one";
    // An empty list has no last name, hence -1.
    EXPECT_EQ(IndiceArquivoPorTecla({}, 'c'), -1);
}

// Each test gets a fresh temporary folder holding ZQ.INI, a copy named SEGUNDO.ini in the
// subfolder outra, and an empty nota.txt, with the editor opened on that folder; message boxes are
// recorded in msgs.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The subfolder lets FolderListLeadsTheFileList enter a folder and load a file from there.
        QDir(pasta.path()).mkdir(QStringLiteral("outra"));
        ValoresConexao v;
        v.servidor = QStringLiteral("ORACLE");
        v.conexao = QStringLiteral("DRIVER=SQLite3;Database=/tmp/x.db;PWD=segredo;");
        v.separador = QStringLiteral(",");
        v.rotinas = QStringLiteral("ROTINA1");
        GravaArquivoConexao(arquivo(), v);
        GravaArquivoConexao(QDir(pasta.path()).filePath(QStringLiteral("outra/SEGUNDO.ini")), v);
        // A file that is not .ini: the file list must leave it out, and the leftover-file checks
        // count it beside ZQ.INI.
        QFile nota(QDir(pasta.path()).filePath(QStringLiteral("nota.txt")));
        ASSERT_TRUE(nota.open(QIODevice::WriteOnly));

        // The editor starts on the temporary folder, so its folder, file and volume lists all
        // point there.
        editor = std::make_unique<frmConfiguracao>(pasta.path());
        editor->show();
        // The focus assertions in the tests only mean something once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }

    QString arquivo() const { return QDir(pasta.path()).filePath(QStringLiteral("ZQ.INI")); }

    // Finds a child by object name; a missing control is reported with its name, and the test goes
    // on with the null result.
    template <class T> T *ctl(const char *nome)
    {
        T *w = editor->findChild<T *>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QLineEdit *caixa(const char *nome) { return ctl<QLineEdit>(nome); }

    // Selects the named file in the file list and emits the double-click signal, which is how the
    // editor is told to load a file.
    void carrega(const QString &nome)
    {
        auto *lista = ctl<ListaArquivos>("FileLocal");
        ASSERT_TRUE(lista->seleciona(nome));
        emit lista->itemDoubleClicked(lista->currentItem());
    }

    QTemporaryDir pasta;
    test::ScriptedMessages msgs;
    // Declared after pasta and msgs, so it is destroyed first, while the folder and the message
    // recorder still exist.
    std::unique_ptr<frmConfiguracao> editor;
};

TEST_F(EditorTest, LoadsAFileShowsItsValuesAndWritesThemBack)
{
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmConfiguração"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Configurações"));
    EXPECT_TRUE(editor->isModal());
    auto *altera = ctl<QPushButton>("cmdAltera");
    EXPECT_FALSE(altera->isEnabled()) << "nothing loaded yet";
    EXPECT_EQ(ctl<ListaPastas>("DirLocal")->pasta(), QDir(pasta.path()).absolutePath());
    EXPECT_EQ(ctl<ListaArquivos>("FileLocal")->arquivos(), QStringList{"ZQ.INI"});
    EXPECT_EQ(ctl<ListaVolumes>("DriveLocal")->volume(), ListaVolumes::raiz(pasta.path()));

    carrega(QStringLiteral("ZQ.INI"));
    EXPECT_EQ(editor->arquivoAtual(), arquivo());
    EXPECT_EQ(caixa("txtServidor")->text(), QStringLiteral("ORACLE"));
    EXPECT_EQ(caixa("txtConexão")->text(), QStringLiteral("DRIVER=SQLite3;Database=/tmp/x.db;PWD=segredo;"));
    EXPECT_EQ(caixa("txtIndicativo")->text(), QStringLiteral(","));
    EXPECT_EQ(caixa("txtRotEsp")->text(), QStringLiteral("ROTINA1"));
    EXPECT_TRUE(altera->isEnabled());
    // A successful load puts the focus on "&Altera", ready for a write.
    EXPECT_EQ(QApplication::focusWidget(), altera);

    // The connect string, with its password, shows only on demand.
    QLineEdit *conexao = caixa("txtConexão");
    // The connection box starts masked, and each click on cmdVerConexão toggles the mask.
    EXPECT_EQ(conexao->echoMode(), QLineEdit::Password);
    ctl<QToolButton>("cmdVerConexão")->click();
    EXPECT_EQ(conexao->echoMode(), QLineEdit::Normal);
    ctl<QToolButton>("cmdVerConexão")->click();
    EXPECT_EQ(conexao->echoMode(), QLineEdit::Password);

    // Enter moves on only from a box that holds something.
    QLineEdit *servidor = caixa("txtServidor");
    foca(servidor);
    servidor->clear();
    QTest::keyClick(servidor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), servidor);
    QTest::keyClicks(servidor, QStringLiteral("SQLSERVER"));
    QTest::keyClick(servidor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), conexao);
    QTest::keyClick(conexao, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), caixa("txtIndicativo"));
    QTest::keyClick(caixa("txtIndicativo"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), caixa("txtRotEsp"));
    // The routines box is the exception: Return moves on even when it is empty, since an empty
    // routine is a valid value.
    caixa("txtRotEsp")->clear();
    QTest::keyClick(caixa("txtRotEsp"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), altera);

    altera->click();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_FALSE(altera->isEnabled()) << "a new load comes before the next write";
    EXPECT_EQ(QApplication::focusWidget(), ctl<QPushButton>("cmdFim"));
    // A missing key would read back as "?", so the empty-routine check proves that the key is
    // present and empty.
    const ValoresConexao lido = LeValoresConexao(arquivo());
    EXPECT_EQ(lido.servidor.value_or("?"), QStringLiteral("SQLSERVER"));
    EXPECT_EQ(lido.conexao.value_or("?"), QStringLiteral("DRIVER=SQLite3;Database=/tmp/x.db;PWD=segredo;"));
    EXPECT_EQ(lido.separador.value_or("?"), QStringLiteral(","));
    EXPECT_EQ(lido.rotinas.value_or("?"), QString()) << "an empty routine reads back empty";
    // Masking out the owner and user read/write bits must leave nothing, so neither group nor
    // others have any permission on the file.
    EXPECT_EQ(QFile(arquivo()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions()) << "owner-only";
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("segredo")) << "values are stored scrambled";
}

TEST_F(EditorTest, BlankBoxesAndFailedWritesKeepTheOldFile)
{
    // The file's bytes are saved first; every refusal below must leave them exactly as they were.
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    carrega(QStringLiteral("ZQ.INI"));
    auto *altera = ctl<QPushButton>("cmdAltera");

    // The expected message is held by reference to the shared text constant, so the check follows
    // any change to its wording.
    struct Caso {
        const char *caixa;
        const QString &mensagem;
    };
    // The routines box is absent here, because an empty routine is accepted.
    const Caso casos[] = {
        {"txtServidor", TextoInformeServidor},
        {"txtConexão", TextoInformeConexao},
        {"txtIndicativo", TextoInformeSeparador},
    };
    for (const Caso &c : casos) {
        msgs.clear();
        const QString guardado = caixa(c.caixa)->text();
        // Two spaces count as blank, so the check trims the text before testing it for emptiness.
        caixa(c.caixa)->setText(QStringLiteral("  "));
        altera->click();
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem}) << c.caixa;
        EXPECT_EQ(QApplication::focusWidget(), caixa(c.caixa)) << c.caixa;
        EXPECT_TRUE(altera->isEnabled());
        // Restoring the box keeps each case's failure confined to its own box.
        caixa(c.caixa)->setText(guardado);
    }

    // A comma for a server whose SQL needs a point: said plainly, on the separator.
    for (const char *k : {"SQLITE", "POSTGRESQL"}) {
        msgs.clear();
        caixa("txtServidor")->setText(QString::fromUtf8(k));
        caixa("txtIndicativo")->setText(QStringLiteral(","));
        altera->click();
        EXPECT_EQ(msgs.texts(), QStringList{TextoSeparadorPonto}) << k;
        EXPECT_EQ(QApplication::focusWidget(), caixa("txtIndicativo")) << k;
        EXPECT_TRUE(altera->isEnabled());
    }
    // After all five refusals, the file still matches the saved bytes.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

// A character the file's code page (Windows-1252) lacks, typed into any box, or a pasted line
// break, is refused before anything is written: the box named by its label, the character shown
// with its code, the focus on the box with the character selected, the file on disk byte for byte
// as it was and "&Altera" on for another try. A character the code page holds beyond Latin-1
// ("€") is written.
TEST_F(EditorTest, ACharacterTheFileCannotHoldIsRefusedNamingTheBox)
{
    // Each case types antes, then inserts caractere, then types depois, so the refused character
    // sits inside the text and the selection check can show that it alone was picked.
    struct Caso {
        const char *caixa;
        const char *rotulo;
        QString antes, caractere, depois;
        QString nomeado;   // how the refusal names the character; empty: the value is written
        bool colado = false;   // the character pasted, not typed
    };
    // The line-break case is pasted because Return in a box moves the focus instead of inserting.
    // The euro case, with nomeado empty, is the one that must be written.
    const Caso casos[] = {
        {"txtRotEsp", "lblRotEsp", QStringLiteral("ROT"), QString::fromUtf8("\xF0\x9F\x98\x80"), QString(),
         QString::fromUtf8("\"\xF0\x9F\x98\x80\" (U+1F600)")},
        {"txtConexão", "lblConexão", QStringLiteral("DSN=zq;PWD="), QStringLiteral("\u03B1"), QStringLiteral("beta;"),
         QStringLiteral("\"\u03B1\" (U+03B1)")},
        {"txtServidor", "lblServidor", QStringLiteral("ORACLE "), QStringLiteral("\u6F22"), QStringLiteral("9"),
         QStringLiteral("\"\u6F22\" (U+6F22)")},
        {"txtConexão", "lblConexão", QStringLiteral("DSN=zq;"), QStringLiteral("\n"), QStringLiteral("PWD=x;"),
         QStringLiteral("U+000A"), true},
        {"txtRotEsp", "lblRotEsp", QStringLiteral("ROT"), QStringLiteral("\u20AC"), QStringLiteral("1"), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caixa + (" " + c.caractere.toStdString()));
        msgs.clear();
        // Reloading per case puts the file's values back in the boxes and turns "&Altera" on again
        // before the snapshot is taken.
        carrega(QStringLiteral("ZQ.INI"));
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        QLineEdit *campo = caixa(c.caixa);
        digita(campo, c.antes);
        if (c.colado) {
            QGuiApplication::clipboard()->setText(c.caractere);
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
        } else {
            test::teclaTexto(campo, c.caractere);
        }
        QTest::keyClicks(campo, c.depois);
        const QString valor = c.antes + c.caractere + c.depois;
        // Guards that the box took the character; otherwise the refusal checks would test nothing.
        ASSERT_EQ(campo->text(), valor);
        auto *altera = ctl<QPushButton>("cmdAltera");
        QTest::mouseClick(altera, Qt::LeftButton);
        // An empty nomeado marks the accepted case: no message, "&Altera" off after the write, and
        // the value read back whole.
        if (c.nomeado.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
            EXPECT_FALSE(altera->isEnabled()) << "written";
            EXPECT_EQ(LeValoresConexao(arquivo()).rotinas.value_or("?"), valor);
            continue;
        }
        // The label is read from the window, so the expected text uses whatever the label says.
        const QString rotulo = ctl<QLabel>(c.rotulo)->text();
        EXPECT_EQ(msgs.texts(), QStringList{TextoCaractereForaDoArquivo.arg(rotulo, c.nomeado)});
        EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples) << "as the editor's other refusals";
        EXPECT_EQ(QApplication::focusWidget(), campo);
        EXPECT_EQ(campo->selectedText(), c.caractere);
        EXPECT_TRUE(altera->isEnabled());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes) << "the file as it was";
        // QDir::Files leaves out the subfolder, and QDir::Name sorts case-sensitively, so "ZQ.INI"
        // comes before "nota.txt". Any extra name would be a leftover temporary.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("ZQ.INI"), QStringLiteral("nota.txt")}))
            << "no temporary left";
    }
}

// The variable that tells the process run by the test below that it is that process.
constexpr const char *VariavelDiscoCheio = "ZQ_TESTE_EDITOR_DISCO_CHEIO";

// "&Altera" on a full disk (a process of its own whose files may not pass 16 bytes) warns as every
// failed save does, naming the file and the reason; the old file stays and "&Altera" stays on.
TEST(EditorDiscoCheio, AFailedWriteIsWarnedAboutAndKeepsTheOldFile)
{
    // Inside the child process this test would start itself again, so it skips there.
    if (qEnvironmentVariableIsSet(VariavelDiscoCheio))
        GTEST_SKIP() << "the process started by this test";
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The child inherits the whole environment plus the marker variable.
    ambiente.insert(QString::fromLatin1(VariavelDiscoCheio), QStringLiteral("1"));
    // Runs only EditorTest.AWriteOnAFullDisk in a separate process, so the disk limit stays out of
    // this process's other tests.
    const test::ProcessoFilho filho = test::RodaNoProcesso(QStringLiteral("EditorTest.AWriteOnAFullDisk"), ambiente, 120000);
    // The child's output is printed on failure to show which of its checks failed.
    EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
}

TEST_F(EditorTest, AWriteOnAFullDisk)
{
    // Outside the child there is no disk limit, so the test has nothing to check.
    if (!qEnvironmentVariableIsSet(VariavelDiscoCheio))
        GTEST_SKIP() << "run by EditorDiscoCheio.AFailedWriteIsWarnedAboutAndKeepsTheOldFile, in a process of its own";
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    carrega(QStringLiteral("ZQ.INI"));
    auto *altera = ctl<QPushButton>("cmdAltera");
    caixa("txtRotEsp")->setText(QStringLiteral("ROTINA2"));
    // From here on this process cannot write a file past 16 bytes, so the write of the edited
    // values fails.
    ASSERT_TRUE(test::EncheDisco(16));
    altera->click();
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    // The warning is built from the file path and the too-large reason.
    EXPECT_EQ(msgs.shown[0].texto, TextoFalhaGravacaoArquivo.arg(arquivo(), TextoArquivoGrandeDemais));
    EXPECT_TRUE(altera->isEnabled()) << "another try";
    EXPECT_TRUE(editor->isVisible());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{QStringLiteral("ZQ.INI"), QStringLiteral("nota.txt")}))
        << "no temporary left";
}

TEST_F(EditorTest, QuotesBackslashesAndPercentTypedInTheBoxesComeBackAsTyped)
{
    carrega(QStringLiteral("ZQ.INI"));
    // Apostrophe, backslash and percent are the characters that quoting, escaping or argument
    // substitution could alter on the way to the file and back.
    const QString servidor = QStringLiteral("ORACLE'\\%");
    const QString conexao = QStringLiteral("DSN=zq;UID=a'b;PWD=\\x%_\\;");
    const QString rotinas = QStringLiteral("R'%\\");
    digita(caixa("txtServidor"), servidor);
    digita(caixa("txtConexão"), conexao);
    digita(caixa("txtRotEsp"), rotinas);
    ctl<QPushButton>("cmdAltera")->click();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    const ValoresConexao lido = LeValoresConexao(arquivo());
    EXPECT_EQ(lido.servidor.value_or("?"), servidor);
    EXPECT_EQ(lido.conexao.value_or("?"), conexao);
    // The separator box was not touched and keeps the comma from SetUp.
    EXPECT_EQ(lido.separador.value_or("?"), QStringLiteral(","));
    EXPECT_EQ(lido.rotinas.value_or("?"), rotinas);
}

TEST_F(EditorTest, FolderListLeadsTheFileList)
{
    auto *pastas = ctl<ListaPastas>("DirLocal");
    QListWidgetItem *outra = nullptr;
    // Folder entries are compared trimmed, as an item's text may carry padding around the name.
    for (int i = 0; i < pastas->count(); ++i)
        if (pastas->item(i)->text().trimmed() == QStringLiteral("outra"))
            outra = pastas->item(i);
    ASSERT_NE(outra, nullptr);
    // Double-clicking the entry enters the folder and refills the file list.
    emit pastas->itemDoubleClicked(outra);
    EXPECT_EQ(ctl<ListaArquivos>("FileLocal")->arquivos(), QStringList{"SEGUNDO.ini"});
    carrega(QStringLiteral("SEGUNDO.ini"));
    EXPECT_EQ(editor->arquivoAtual(), QDir(pasta.path()).filePath(QStringLiteral("outra/SEGUNDO.ini")));

    // A folder that went away: the box names it and the file list stays empty.
    const QString sumida = QDir(pasta.path()).filePath(QStringLiteral("sumida"));
    // The folder is created, listed by definePasta, then removed, so the list shows an entry for a
    // folder that no longer exists.
    QDir().mkpath(sumida);
    pastas->definePasta(pasta.path());
    QDir(sumida).removeRecursively();
    msgs.clear();
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < pastas->count(); ++i)
        if (pastas->item(i)->text().trimmed() == QStringLiteral("sumida"))
            item = pastas->item(i);
    ASSERT_NE(item, nullptr);
    emit pastas->itemDoubleClicked(item);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    // Only the start of the message and the path are checked; the rest of the error text is not
    // pinned down.
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("Dispositivo não esta pronto: ") + sumida));
    // The list stays on the temporary folder and takes the focus back.
    EXPECT_EQ(pastas->pasta(), QDir(pasta.path()).absolutePath());
    EXPECT_EQ(QApplication::focusWidget(), pastas);
}

}   // namespace

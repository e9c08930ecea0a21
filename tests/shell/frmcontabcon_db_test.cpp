/*
 * Drives the active-connections window frmConTabCon against a test database. The fixture sets the
 * session's company to ARMAZEM and adds the users ANA and BETO, and tests add InfoConex rows,
 * either directly or through RegistraConexao, before opening the window and working its buttons. A
 * query fills the grid grouped by user, newest first, and sets the connection and user counters.
 * Range checks, printing through a recorded print dialog, CSV export through frmTabExpGrid in an
 * MDI area, and "&Limpar" are each judged by the window's state afterwards. The fixture owns the
 * window through w and deletes it in TearDown.
 */
#include "AcessoTeste.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "SessaoTeste.h"

#include "core/grid/Grade.h"
#include "platform/Estacao.h"
#include "shell/FabricaJanelas.h"
#include "shell/RegistroConexao.h"
#include "shell/frmConTabCon.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zq;
using test::digita;
using test::foca;


namespace {

// Fifteen Z's: the default upper bound of both ranges, and what the printed selection line shows
// for it.
const QString Zs(15, QLatin1Char('Z'));

class ConTabConTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        sessao().NomeAbrevEmpresaLogada = QStringLiteral("ARMAZEM");
        // Only these two are users; a connection for any other matrícula yields no listed row, as
        // FANTASMA shows.
        test::insereUsuario(*tdb, banco(), "ANA", "'X'", "NULL", "S", {});
        test::insereUsuario(*tdb, banco(), "BETO", "'X'", "NULL", "S", {});
    }
    void TearDown() override
    {
        // Calling delete on a null w does nothing, so tests that never open the window need no
        // cleanup.
        delete w;
        SessaoTeste::TearDown();
    }

    // Inserts one InfoConex row. User, application and address are padded to 15 characters, the
    // width the window pads matrículas to, and the date is passed as text.
    void conexao(const char *usuario, const char *aplicacao, const char *ip, const char *quando)
    {
        tdb->runSql(banco(), QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                                            "VALUES ('%1', '%2', '%3', '%4');")
                                 .arg(QString::fromLatin1(usuario).leftJustified(15), QString::fromLatin1(aplicacao).leftJustified(15),
                                      QString::fromLatin1(ip).leftJustified(15), QString::fromLatin1(quando)));
    }

    frmConTabCon &abre()
    {
        w = new frmConTabCon;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    // The window's controls by their names.
    struct Controles {
        QLineEdit *txtMatriculaInicial, *txtMatriculaFinal, *txtFuncaoInicial, *txtFuncaoFinal;
        QLabel *lblTotalConexao, *lblTotalUsuario;
        QPushButton *cmdConsultar, *cmdImprimir, *cmdGeraArq, *cmdLimpar, *cmdFim;
    };
    // Looks every control up by name on each call, so a missing one comes back null.
    Controles ui()
    {
        auto *j = w;
        auto l = [j](const char *n) { return j->findChild<QLineEdit *>(QString::fromLatin1(n)); };
        auto r = [j](const char *n) { return j->findChild<QLabel *>(QString::fromLatin1(n)); };
        auto b = [j](const char *n) { return j->findChild<QPushButton *>(QString::fromLatin1(n)); };
        return {l("txtMatriculaInicial"), l("txtMatriculaFinal"), l("txtFuncaoInicial"), l("txtFuncaoFinal"),
                r("lblTotalConexao"),     r("lblTotalUsuario"),   b("cmdConsultar"),     b("cmdImprimir"),
                b("cmdGeraArq"),          b("cmdLimpar"),         b("cmdFim")};
    }
    Grade &g() { return *w->grade(); }
    void clica(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Waits until x has the focus or qWaitFor's timeout ends, and reports which happened.
    bool temFoco(QWidget *x) { return QTest::qWaitFor([x] { return QApplication::focusWidget() == x; }); }

    // The grid's data rows, visible columns joined by "|", right-trimmed.
    QStringList linhas()
    {
        QStringList out;
        // Starts after the fixed header rows and reads only the first five columns, leaving out
        // any column beyond them.
        for (int l = g().fixedRows(); l < g().rows(); ++l) {
            QStringList c;
            for (int k = 0; k < 5; ++k)
                c << g().textMatrix(l, k).trimmed();
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }

    test::ScriptedMessages msgs;
    frmConTabCon *w = nullptr;
};

}   // namespace

TEST_F(ConTabConTest, OpensWithItsDefaultsCaptionAndButtons)
{
    abre();
    // The title carries the session user and the company; what follows the last dash varies, so
    // only the start is compared.
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Consulta Conexões Ativas - DEMO (ARMAZEM) - ")))
        << w->windowTitle().toStdString();
    EXPECT_EQ(ui().txtMatriculaInicial->text(), QString());
    EXPECT_EQ(ui().txtMatriculaFinal->text(), Zs);
    EXPECT_EQ(ui().txtFuncaoInicial->text(), QString());
    EXPECT_EQ(ui().txtFuncaoFinal->text(), Zs);
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    EXPECT_FALSE(ui().cmdGeraArq->isEnabled());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_FALSE(g().isVisible());
    EXPECT_TRUE(temFoco(ui().txtMatriculaInicial));
    // Enter moves along the band and ends on "&Consultar".
    for (QWidget *proximo : {static_cast<QWidget *>(ui().txtMatriculaFinal), static_cast<QWidget *>(ui().txtFuncaoInicial),
                             static_cast<QWidget *>(ui().txtFuncaoFinal), static_cast<QWidget *>(ui().cmdConsultar)}) {
        // Return is sent to whatever has the focus, so each step starts where the previous one
        // left off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(temFoco(proximo)) << proximo->objectName().toStdString();
    }
    // The window is registered for its menu entry.
    RegistraJanelasPrograma();
    // The factory must exist after registration, and calling it gives a new frmConTabCon owned by
    // the unique_ptr.
    ASSERT_TRUE(fabricaJanela(QStringLiteral("frmConTabCon")));
    std::unique_ptr<QWidget> outra(fabricaJanela(QStringLiteral("frmConTabCon"))());
    EXPECT_NE(qobject_cast<frmConTabCon *>(outra.get()), nullptr);
}

TEST_F(ConTabConTest, ListsByUserNewestFirstWithCountersAndStretchedName)
{
    conexao("ANA", "ZYM/ZQ", "10.0.0.1", "2024-02-01 08:00:00");
    conexao("ANA", "ZYM/ZX", "10.0.0.1", "2024-02-01 09:30:00");
    conexao("BETO", "ZYM/ZQ", "10.0.0.2", "2024-02-02 10:00:00");
    abre();
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // ANA's 09:30 row comes before her 08:00 row, and her second row leaves matrícula and name
    // blank. Dates show as day/month/year hours:minutes.
    EXPECT_EQ(linhas(), QStringList({"ANA|ANA|ZYM/ZX|10.0.0.1|01/02/2024 09:30", "||ZYM/ZQ|10.0.0.1|01/02/2024 08:00",
                                     "BETO|BETO|ZYM/ZQ|10.0.0.2|02/02/2024 10:00"}));
    EXPECT_EQ(g().textMatrix(0, 0), QStringLiteral("Matrícula"));
    EXPECT_EQ(g().textMatrix(0, 3), QStringLiteral("IP de Conexão"));
    EXPECT_EQ(g().cellAlignment(1, 4), 4);
    // Three rows but only two distinct users give the counts 3 and 2.
    EXPECT_EQ(ui().lblTotalConexao->text(), QStringLiteral("3"));
    EXPECT_EQ(ui().lblTotalUsuario->text(), QStringLiteral("2"));
    // Narrow data: the name column takes what the others leave of 14495 twips.
    int soma = 0;
    for (int c = 0; c < 5; ++c)
        soma += g().colWidth(c);
    // The five widths add up to LarguraGradeConexoes, and with short data the leftover goes to the
    // name column, making it wider than the matrícula.
    EXPECT_EQ(soma, LarguraGradeConexoes);
    EXPECT_GT(g().colWidth(1), g().colWidth(0));
    EXPECT_TRUE(g().isVisible());
    EXPECT_EQ(g().fixedRows(), 1);
    // After a query, the current row is the first data row and the grid holds the focus.
    EXPECT_EQ(g().row(), 1);
    EXPECT_TRUE(temFoco(&g()));
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(ui().cmdGeraArq->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());

    // One user with two application codes: 2 connections, 1 user.
    digita(ui().txtMatriculaInicial, QStringLiteral("ANA"));
    digita(ui().txtMatriculaFinal, QStringLiteral("ANA"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_EQ(ui().lblTotalConexao->text(), QStringLiteral("2"));
    EXPECT_EQ(ui().lblTotalUsuario->text(), QStringLiteral("1"));
    // The query pads the entered matrícula to 15 characters in its box.
    EXPECT_EQ(ui().txtMatriculaInicial->text(), QStringLiteral("ANA").leftJustified(15));
}

TEST_F(ConTabConTest, AUserMissingFromTheUsersGivesSemMovimento)
{
    conexao("FANTASMA", "ZYM/ZQ", "10.0.0.9", "2024-02-01 08:00:00");
    abre();
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // A connection whose user is not found leaves a single Sem movimento row and zero counters,
    // with print and export off.
    EXPECT_EQ(linhas(), QStringList({"Sem movimento||||"}));
    EXPECT_EQ(ui().lblTotalConexao->text(), QStringLiteral("0"));
    EXPECT_EQ(ui().lblTotalUsuario->text(), QStringLiteral("0"));
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    EXPECT_FALSE(ui().cmdGeraArq->isEnabled());
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
}

TEST_F(ConTabConTest, RangeMessagesInOrderApostropheAndNothingInRange)
{
    conexao("ANA", "ZYM/ZQ", "10.0.0.1", "2024-02-01 08:00:00");
    abre();
    digita(ui().txtMatriculaInicial, QStringLiteral("B"));
    digita(ui().txtMatriculaFinal, QStringLiteral("A"));
    digita(ui().txtFuncaoInicial, QStringLiteral("Z"));
    digita(ui().txtFuncaoFinal, QStringLiteral("A"));
    // Both ranges are reversed, yet only the matrícula one is reported: the checks stop at the
    // first failure.
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija."));
    EXPECT_TRUE(temFoco(ui().txtMatriculaFinal));
    EXPECT_FALSE(g().isVisible());

    // With the matrícula range fixed, the application range is reported next and the focus goes to
    // its final box.
    digita(ui().txtMatriculaFinal, QStringLiteral("C"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Aplicativo inicial deverá ser menor ou igual a final. Verifique e corrija."));
    EXPECT_TRUE(temFoco(ui().txtFuncaoFinal));

    // An apostrophe leaves the field as a blank and never reaches the SQL as one.
    digita(ui().txtFuncaoFinal, QStringLiteral("Z"));
    digita(ui().txtMatriculaInicial, QStringLiteral("B'A"));
    foca(ui().txtMatriculaFinal);
    EXPECT_EQ(ui().txtMatriculaInicial->text(), QStringLiteral("B A"));
    // setText skips the leave-field handling, so the apostrophe is still in the box at query time.
    // The box still ends as "B" padded to 15, the same text that a blank in place of the
    // apostrophe gives.
    ui().txtMatriculaInicial->setText(QStringLiteral("B'"));   // written without leaving the field
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 3);
    // The range B to C holds no connection, since ANA sorts before B, so the no-information
    // message appears and the grid stays hidden.
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Não existe informação para os parâmetros informados."));
    EXPECT_EQ(ui().txtMatriculaInicial->text(), QStringLiteral("B").leftJustified(15));
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
    EXPECT_TRUE(temFoco(ui().txtMatriculaInicial));
}

TEST_F(ConTabConTest, ReportPrintsTheSnapshotAndTheCodeOnTheFirstRowOfAUser)
{
    conexao("ANA", "ZYM/ZQ", "10.0.0.1", "2024-02-01 08:00:00");
    conexao("ANA", "ZYM/ZX", "10.0.0.1", "2024-02-01 09:30:00");
    abre();
    clica(ui().cmdConsultar);
    // Pages reach the test through the dialog's recorder as lists of text lines.
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList p = paginas[0];
    // Empty lines print nothing: the header's selection line, column titles and rule, then the rows.
    ASSERT_EQ(p.size(), 8);
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("---")));
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("ZQ -1.1.5- ARMAZENS GERAIS TESTE LTDA")));
    // Fixed columns: the page label starts at column 138, and the page number fills five columns
    // from 150, right-aligned.
    EXPECT_EQ(p[1].mid(138, 8), QStringLiteral("PÁGINA :"));
    EXPECT_EQ(p[1].mid(150, 5), QStringLiteral("    1"));
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("RELAÇÃO DE CONEXÕES ATIVAS POR MATRÍCULA")));
    EXPECT_EQ(p[2].mid(132, 6), QStringLiteral("DATA :"));
    // The matrícula half of the selection line is padded to 52 columns before the application half
    // begins.
    EXPECT_EQ(p[3], (QStringLiteral("MATRÍCULA DE:                 ATÉ ") + Zs).leftJustified(52)
                        + QStringLiteral("APLICATIVO DE:                 ATÉ ") + Zs);
    EXPECT_EQ(p[4].left(129).trimmed(), QStringLiteral("MATRÍCULA       NOME").leftJustified(97)
                                            + QStringLiteral("APLICATIVO      IP DA CONEXÃO"));
    EXPECT_TRUE(p[5].startsWith(QStringLiteral("---")));
    // A user's first row carries the code and the name, with the application from column 97 and
    // the date from 129.
    EXPECT_EQ(p[6].left(20).trimmed(), QStringLiteral("ANA             ANA"));
    EXPECT_EQ(p[6].mid(97, 6), QStringLiteral("ZYM/ZX"));
    EXPECT_EQ(p[6].mid(129), QStringLiteral("01/02/2024 09:30"));
    // The user's second row leaves the first 97 columns blank, and its address stands at column
    // 113.
    EXPECT_EQ(p[7].left(97).trimmed(), QString());
    EXPECT_EQ(p[7].mid(113, 8), QStringLiteral("10.0.0.1"));
    // After printing: the buttons back and the focus on the first field.
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
    EXPECT_TRUE(temFoco(ui().txtMatriculaInicial));

    // A cancelled dialog prints nothing.
    dialogo.cancel = true;
    clica(ui().cmdImprimir);
    // One document comes from the earlier print and none from the cancelled one.
    EXPECT_EQ(dialogo.recorder->documentos.size(), 1);
}

TEST_F(ConTabConTest, ExportWritesACsvOfTheGridsColumns)
{
    conexao("ANA", "ZYM/ZQ", "10.0.0.1", "2024-02-01 08:00:00");
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("CONEXOES.CSV"));
    // The file chooser is replaced by one that returns caminho, so no dialog opens.
    defineEscolhaArquivoExportacao([caminho](QWidget *) { return std::optional<QString>(caminho); });
    QMdiArea area;
    area.resize(1200, 800);
    w = new frmConTabCon;
    // The QPointer goes null if the window is deleted along with its MDI subwindow, so the final
    // delete only touches a live window.
    QPointer<frmConTabCon> guarda = w;
    w->mostraEm(&area);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    clica(ui().cmdConsultar);
    clica(ui().cmdGeraArq);
    EXPECT_TRUE(w->isEnabled());
    // The export runs as a second subwindow beside the query window.
    ASSERT_EQ(area.subWindowList().size(), 2);
    auto *exp = qobject_cast<frmTabExpGrid *>(area.subWindowList().last()->widget());
    ASSERT_NE(exp, nullptr);
    // Double-clicking the file box asks the replaced chooser for the path.
    QTest::mouseDClick(exp->findChild<QLineEdit *>(QStringLiteral("txtArqLog")), Qt::LeftButton);
    auto *delimitar = exp->findChild<QCheckBox *>(QStringLiteral("chkDelimitar"));
    QTest::mouseClick(delimitar, Qt::LeftButton, {}, QPoint(8, delimitar->height() / 2));
    auto *delimitador = exp->findChild<QLineEdit *>(QStringLiteral("txtDelimitador"));
    foca(delimitador);
    QTest::keyClicks(delimitador, QStringLiteral(";"));
    QTest::keyClick(delimitador, Qt::Key_Return);
    QTest::mouseClick(exp->findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is decoded as Latin-1 and split on CRLF, skipping empty pieces, so a trailing line
    // end adds no line.
    const QStringList arquivo = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(arquivo.size(), 3);
    // The first line declares the delimiter for spreadsheet readers.
    EXPECT_EQ(arquivo[0], QStringLiteral("sep=;"));
    // Five columns each (the kind tag stays out), a ";" after every cell.
    EXPECT_EQ(arquivo[1].split(QLatin1Char(';')).size(), 6) << arquivo[1].toStdString();
    const QStringList dados = arquivo[2].split(QLatin1Char(';'));
    ASSERT_EQ(dados.size(), 6);
    EXPECT_EQ(dados[0].trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(dados[3].trimmed(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(dados[4].trimmed(), QStringLiteral("01/02/2024 08:00"));
    // Clears the replaced chooser so later tests do not get caminho.
    defineEscolhaArquivoExportacao({});
    delete guarda.data();
    // w is cleared so that TearDown does not delete the window a second time.
    w = nullptr;
}

TEST_F(ConTabConTest, TwoStationsRegisteredByTheMainWindowAreBothListed)
{
    sessao().MatriculaUsuario = QStringLiteral("ANA").leftJustified(15);
    // Each call registers a connection for the matrícula in the session at that moment, with the
    // given address.
    RegistraConexao(QStringLiteral("10.1.1.1"));
    sessao().MatriculaUsuario = QStringLiteral("BETO").leftJustified(15);
    RegistraConexao(QStringLiteral("10.2.2.2"));
    // The session user goes back to DEMO before the window opens.
    sessao().MatriculaUsuario = QStringLiteral("DEMO").leftJustified(15);
    abre();
    clica(ui().cmdConsultar);
    // One header row plus one row per station.
    ASSERT_EQ(g().rows(), 3);
    EXPECT_EQ(g().textMatrix(1, 0).trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(g().textMatrix(1, 3).trimmed(), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(g().textMatrix(2, 0).trimmed(), QStringLiteral("BETO"));
    EXPECT_EQ(g().textMatrix(2, 3).trimmed(), QStringLiteral("10.2.2.2"));
    EXPECT_EQ(ui().lblTotalUsuario->text(), QStringLiteral("2"));

    // "&Limpar": the defaults, the totals emptied, the grid hidden.
    digita(ui().txtMatriculaInicial, QStringLiteral("ANA"));
    clica(ui().cmdLimpar);
    EXPECT_EQ(ui().txtMatriculaInicial->text(), QString());
    EXPECT_EQ(ui().lblTotalConexao->text(), QString());
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(temFoco(ui().txtMatriculaInicial));
}

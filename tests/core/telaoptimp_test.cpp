// The print dialog, driven as a user would: copies, orientation, print, preview, cancel.

#include "core/dialogs/TelaOptImp.h"
#include "core/reports/Relatorio.h"
#include "platform/Arquivos.h"
#include "platform/Erro.h"
#include "DiscoCheio.h"
#include "ProcessoFilho.h"
#include "ScriptedMessages.h"
#include "TextoPdf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zq;
using zq::test::textoPdf;

namespace {

// A click on a radio button's label, where a user clicks it.
void clicaOpcao(QRadioButton *opcao) { QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(8, opcao->height() / 2)); }

// The variable that hands the process run by a test its folder.
constexpr const char *VariavelPastaFilho = "ZQ_TESTE_PREVIA_PASTA";

// Runs `acao` once the dialog is up (it is modal).
void quandoAberto(TelaOptImp &tela, std::function<void()> acao)
{
    // A zero-delay timer fires only once the modal dialog's own event loop is running, so `acao`
    // runs while the dialog is up. It is captured by value because quandoAberto has returned by
    // then. A failed ASSERT here leaves only this lambda, not the test.
    QTimer::singleShot(0, &tela, [&tela, acao] {
        ASSERT_TRUE(tela.isVisible());
        acao();
    });
}

}   // namespace

TEST(TelaOptImp, CopiesOrientationAndPreview)
{
    TelaOptImp tela;
    auto *copias = tela.findChild<QSpinBox *>(QStringLiteral("txtCopias"));
    auto *retrato = tela.findChild<QRadioButton *>(QStringLiteral("optRetrato"));
    auto *paisagem = tela.findChild<QRadioButton *>(QStringLiteral("optPaisagem"));
    auto *visualizar = tela.findChild<QPushButton *>(QStringLiteral("cmdVisualizar"));
    ASSERT_TRUE(copias && retrato && paisagem && visualizar);

    // The action is queued before mostraImpressao, which shows the dialog modally and returns only
    // after the queued clicks have closed it.
    quandoAberto(tela, [&] {
        // Selecting the spin box text first makes the typed "3" replace the current value; without
        // it the text would become, say, "13" from a starting 1.
        copias->selectAll();
        QTest::keyClicks(copias, QStringLiteral("3"));
        clicaOpcao(paisagem);
        QTest::mouseClick(visualizar, Qt::LeftButton);
    });
    ASSERT_TRUE(tela.mostraImpressao());
    EXPECT_EQ(tela.copias(), 3);
    EXPECT_EQ(tela.orientacao(), OrientacaoPaisagem);
    // Pressing the preview button leaves a preview destination in visualizacao() while destino()
    // still holds the printer destination.
    EXPECT_NE(dynamic_cast<DestinoVisualizacao *>(tela.visualizacao().get()), nullptr);
    EXPECT_NE(dynamic_cast<DestinoImpressora *>(tela.destino().get()), nullptr);

    // The choice stays for the next job; the copies come back to 1 when a job ends.
    tela.defineCopias(1);
    // Only the orientation is clicked this time, so the copies read back are the 1 set by
    // defineCopias just above.
    quandoAberto(tela, [&] {
        clicaOpcao(retrato);
        QTest::mouseClick(visualizar, Qt::LeftButton);
    });
    ASSERT_TRUE(tela.mostraImpressao());
    EXPECT_EQ(tela.copias(), 1);
    EXPECT_EQ(tela.orientacao(), OrientacaoRetrato);
}

TEST(TelaOptImp, CancelAndEscapePrintNothing)
{
    TelaOptImp tela;
    auto *cancelar = tela.findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
    ASSERT_TRUE(cancelar);
    quandoAberto(tela, [&] { QTest::mouseClick(cancelar, Qt::LeftButton); });
    EXPECT_FALSE(tela.mostraImpressao());
    // Escape closes the dialog the same way the cancel button does, and neither returns true.
    quandoAberto(tela, [&] { QTest::keyClick(&tela, Qt::Key_Escape); });
    EXPECT_FALSE(tela.mostraImpressao());
    // A cancelled dialog leaves no preview destination behind.
    EXPECT_EQ(tela.visualizacao(), nullptr);
}

TEST(TelaOptImp, PrintersAndThenAPdfFile)
{
    TelaOptImp tela;
    auto *imprimir = tela.findChild<QPushButton *>(QStringLiteral("cmdImprimir"));
    auto *lista = tela.findChild<QComboBox *>(QStringLiteral("cboImpressora"));
    ASSERT_TRUE(imprimir && lista);
    const QStringList impressoras = QPrinterInfo::availablePrinterNames();
    EXPECT_TRUE(imprimir->isEnabled());
    // The combo lists each installed printer and then one last entry for the PDF file. With two
    // printers it holds three items and index 2 is DestinoArquivoPdf.
    ASSERT_EQ(lista->count(), impressoras.size() + 1);
    EXPECT_EQ(lista->itemText(lista->count() - 1), DestinoArquivoPdf);
    EXPECT_EQ(tela.arquivoPdfEscolhido(), impressoras.isEmpty()) << "without a printer the file is what is left";
    // Nothing in the dialog prints a selection.
    EXPECT_EQ(tela.findChildren<QAbstractButton *>().size(), 5);
}

// A report printed through the dialog's "Arquivo PDF": the name is asked (".pdf" added), and the
// file holds the report's text; no name keeps the dialog open.
TEST(TelaOptImp, ReportToAPdfFileThroughTheDialog)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    int perguntas = 0;
    std::optional<QString> resposta;
    // The hook stands in for the file-name prompt. It counts each prompt and returns whatever
    // `resposta` holds then, so an empty optional is a user who gave no name.
    defineEscolhaArquivoPdf([&](QWidget *) {
        ++perguntas;
        return resposta;
    });
    // The guard clears the hook and the printer destination even when an ASSERT leaves the test
    // early, so later tests start without them.
    const auto fim = qScopeGuard([] {
        defineEscolhaArquivoPdf({});
        impressora().defineDestino(nullptr);
    });
    zq::test::ScriptedMessages msgs;
    TelaOptImp tela;
    // Registering the dialog makes the report's abre show this instance, which is where the second
    // queued action below finds it.
    registraTelaOptImp(&tela);
    auto *lista = tela.findChild<QComboBox *>(QStringLiteral("cboImpressora"));
    auto *imprimir = tela.findChild<QPushButton *>(QStringLiteral("cmdImprimir"));
    auto *cancelar = tela.findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
    auto *paisagem = tela.findChild<QRadioButton *>(QStringLiteral("optPaisagem"));
    ASSERT_TRUE(lista && imprimir && cancelar && paisagem);

    // The user gives no name: nothing printed, the dialog still there.
    quandoAberto(tela, [&] {
        lista->setCurrentIndex(lista->findText(DestinoArquivoPdf));
        QTest::mouseClick(imprimir, Qt::LeftButton);
        // Printing to the PDF entry with no name given must not close the dialog, so cancel is
        // still needed to end this round.
        EXPECT_TRUE(tela.isVisible());
        QTest::mouseClick(cancelar, Qt::LeftButton);
    });
    EXPECT_FALSE(tela.mostraImpressao());
    EXPECT_EQ(perguntas, 1);

    // The name has no extension; the file checked later is "relatorio.pdf", so the dialog adds
    // ".pdf".
    resposta = pasta.filePath(QStringLiteral("relatorio"));
    // No mostraImpressao follows. rel.abre is what shows the registered dialog, and this queued
    // action picks the PDF entry, landscape and print there.
    quandoAberto(tela, [&] {
        lista->setCurrentIndex(lista->findText(DestinoArquivoPdf));
        clicaOpcao(paisagem);
        QTest::mouseClick(imprimir, Qt::LeftButton);
    });
    Relatorio rel;
    ASSERT_TRUE(rel.abre(OrientacaoPaisagem));
    rel.imprime(1, QStringLiteral("RELATORIO DE TESTE"));
    rel.fimLinha();
    rel.imprime(10, QStringLiteral("SEGUNDA LINHA 123"));
    rel.fimLinha();
    rel.encerra();
    // The second prompt comes from the landscape round, one prompt per print to the file entry.
    EXPECT_EQ(perguntas, 2);
    // An empty list means no message box appeared. On failure the shown texts are printed joined
    // by "|".
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();

    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(QFile::exists(arquivo));
    const QString texto = textoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELATORIO DE TESTE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("SEGUNDA LINHA 123"))) << texto.toStdString();
}

TEST(TelaOptImp, TheProgramReachesTheRegisteredDialog)
{
    TelaOptImp propria;
    registraTelaOptImp(&propria);
    // Once a dialog is registered, telaOptImp() returns that very instance, compared through its
    // DialogoImpressao base.
    EXPECT_EQ(&telaOptImp(), static_cast<DialogoImpressao *>(&propria));
    registraTelaOptImp(nullptr);
    // Registering nullptr makes telaOptImp() fall back to some other dialog.
    EXPECT_NE(&telaOptImp(), static_cast<DialogoImpressao *>(&propria));
}

TEST(DestinoVisualizacao, SavesThePreviewAsAPdfFile)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    DocumentoImpressao doc;
    doc.fonte = FonteRelatorio();
    // One page holding a single text item.
    doc.paginas.append(PaginaImpressa{{ItemPagina{false, 1.0, QStringLiteral("VISTA PREVIA 42")}}});
    QTimer::singleShot(0, [] {
        auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        auto *salvar = dialogo->findChild<QAction *>(QStringLiteral("actSalvarPdf"));
        ASSERT_NE(salvar, nullptr);
        salvar->trigger();
        dialogo->reject();
    });
    DestinoVisualizacao previa;
    previa.perguntaArquivoPdf = [&pasta](QWidget *) { return std::optional<QString>(pasta.filePath(QStringLiteral("vista.pdf"))); };
    // entrega is not wrapped in EXPECT_THROW here. A saved file counts as delivered, so rejecting
    // the preview after the save must not throw.
    previa.entrega(doc);
    EXPECT_TRUE(textoPdf(pasta.filePath(QStringLiteral("vista.pdf"))).contains(QStringLiteral("VISTA PREVIA 42")));
}

TEST(DestinoVisualizacao, ShowsEveryPageOfTheDocument)
{
    DocumentoImpressao doc;
    doc.fonte = FonteRelatorio();
    for (int p = 0; p < 3; ++p)
        doc.paginas.append(PaginaImpressa{{ItemPagina{true, 1.0, {}}, ItemPagina{false, 1.1, QStringLiteral("PÁGINA %1").arg(p + 1)}}});
    // The -1 start makes the check of 3 fail if the timer lambda never ran.
    int paginas = -1;
    QTimer::singleShot(0, [&paginas] {
        auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        auto *previa = dialogo->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(previa, nullptr);
        // updatePreview forces the pages to be laid out now, so pageCount counts all three rather
        // than what has been drawn so far.
        previa->updatePreview();
        paginas = previa->pageCount();
        dialogo->reject();
    });
    DestinoVisualizacao previa;
    // The preview is rejected without printing or saving, which entrega reports as an
    // ErroExecucao.
    EXPECT_THROW(previa.entrega(doc), ErroExecucao);   // closed without printing
    EXPECT_EQ(paginas, 3);
}

TEST(DestinoVisualizacao, APreviewClosedWithoutPrintingIsACancelledPrint)
{
    DocumentoImpressao doc;
    doc.fonte = FonteRelatorio();
    doc.paginas.append(PaginaImpressa{{ItemPagina{false, 1.0, QStringLiteral("NADA IMPRESSO")}}});
    // fecha queues the closing of whatever preview entrega opens next: accept stands for a print,
    // reject for closing it.
    const auto fecha = [](bool imprimiu) {
        QTimer::singleShot(0, [imprimiu] {
            auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            // The preview's print button accepts the dialog after printing.
            imprimiu ? dialogo->accept() : dialogo->reject();
        });
    };
    DestinoVisualizacao previa;
    fecha(false);
    try {
        previa.entrega(doc);
        // Reached only when entrega did not throw.
        ADD_FAILURE() << "a closed preview passed as printed";
    } catch (const ErroExecucao &e) {
        // The error number tells a cancelled print apart from other ErroExecucao failures.
        EXPECT_EQ(e.numero(), ErroImpressaoCancelada);
    }
    fecha(true);
    // An accepted preview counts as printed and raises nothing.
    EXPECT_NO_THROW(previa.entrega(doc));
}

// The preview's "Salvar como PDF" on a full disk (a process of its own whose files may not pass
// 512 bytes) warns as every failed save does, naming the file and the reason; the old file stays
// and the preview stays open for another try.
TEST(DestinoVisualizacao, ASaveOnAFullDiskIsWarnedAboutAndThePreviewStays)
{
    // The test runs in two roles. Without the variable it is the parent: it starts itself as a
    // child process with the variable naming a fresh temporary folder, waits up to 120000 ms and
    // passes only if the child passed. With the variable set it is the child, which fills the disk
    // without touching the parent's process.
    const QString dada = qEnvironmentVariable(VariavelPastaFilho);
    if (dada.isEmpty()) {
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariavelPastaFilho), pasta.path());
        const test::ProcessoFilho filho = test::RodaNoProcesso(
            QStringLiteral("DestinoVisualizacao.ASaveOnAFullDiskIsWarnedAboutAndThePreviewStays"), ambiente, 120000);
        EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
        return;
    }
    const QString arquivo = QDir(dada).filePath(QStringLiteral("vista.pdf"));
    {
        // Earlier contents "velho" are written first, so the end of the test can show that the
        // failed save left the old file as it was.
        QFile velho(arquivo);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
    }
    defineEscolhaArquivoPdf([&](QWidget *) { return std::optional<QString>(arquivo); });
    const auto fim = qScopeGuard([] { defineEscolhaArquivoPdf({}); });
    zq::test::ScriptedMessages msgs;

    // The preview as the print dialog hands it over.
    TelaOptImp tela;
    auto *visualizar = tela.findChild<QPushButton *>(QStringLiteral("cmdVisualizar"));
    ASSERT_TRUE(visualizar);
    // The preview is taken from the print dialog's own preview button, so the save runs through
    // the destination the program really uses.
    quandoAberto(tela, [&] { QTest::mouseClick(visualizar, Qt::LeftButton); });
    ASSERT_TRUE(tela.mostraImpressao());
    const std::shared_ptr<DestinoImpressao> previa = tela.visualizacao();
    ASSERT_NE(previa, nullptr);

    DocumentoImpressao doc;
    doc.fonte = FonteRelatorio();
    doc.paginas.append(PaginaImpressa{{ItemPagina{false, 1.0, QStringLiteral("VISTA PREVIA 42")}}});
    bool abertaDepois = false;
    QTimer::singleShot(0, [&] {
        auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        auto *salvar = dialogo->findChild<QAction *>(QStringLiteral("actSalvarPdf"));
        ASSERT_NE(salvar, nullptr);
        // The size limit is set only inside this child, just before the save, so nothing written
        // before it is affected.
        ASSERT_TRUE(test::EncheDisco(512));
        salvar->trigger();
        // This is read right after trigger returns: the save, its warning and any closing have all
        // finished by then, and the preview must still be the active modal window.
        abertaDepois = dialogo->isVisible() && QApplication::activeModalWidget() == dialogo;
        dialogo->reject();
    });
    EXPECT_THROW(previa->entrega(doc), ErroExecucao);   // closed without a file saved or a print
    EXPECT_TRUE(abertaDepois);
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    // The warning fills TextoFalhaGravacaoArquivo with the file name and the too-large reason.
    EXPECT_EQ(msgs.shown[0].texto, TextoFalhaGravacaoArquivo.arg(arquivo, TextoArquivoGrandeDemais));
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), QByteArray("velho"));
    // Hidden entries are listed too, so a leftover temporary or partial file from the failed save
    // would also fail this check.
    EXPECT_EQ(QDir(dada).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("vista.pdf")});
}

// The print dialog, driven as a user would: copies, orientation, print, preview, cancel.

#include "core/dialogs/TelaOptImp.h"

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

namespace {

// A click on a radio button's label, where a user clicks it.
void clicaOpcao(QRadioButton *opcao) { QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(8, opcao->height() / 2)); }

// Runs `acao` once the dialog is up (it is modal).
void quandoAberto(TelaOptImp &tela, std::function<void()> acao)
{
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

    quandoAberto(tela, [&] {
        copias->selectAll();
        QTest::keyClicks(copias, QStringLiteral("3"));
        clicaOpcao(paisagem);
        QTest::mouseClick(visualizar, Qt::LeftButton);
    });
    ASSERT_TRUE(tela.mostraImpressao());
    EXPECT_EQ(tela.copias(), 3);
    EXPECT_EQ(tela.orientacao(), OrientacaoPaisagem);
    EXPECT_NE(dynamic_cast<DestinoVisualizacao *>(tela.visualizacao().get()), nullptr);
    EXPECT_NE(dynamic_cast<DestinoImpressora *>(tela.destino().get()), nullptr);

    // The choice stays for the next job; the copies come back to 1 when a job ends.
    tela.defineCopias(1);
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
    quandoAberto(tela, [&] { QTest::keyClick(&tela, Qt::Key_Escape); });
    EXPECT_FALSE(tela.mostraImpressao());
    EXPECT_EQ(tela.visualizacao(), nullptr);
}

TEST(TelaOptImp, PrintingNeedsAnInstalledPrinter)
{
    TelaOptImp tela;
    auto *imprimir = tela.findChild<QPushButton *>(QStringLiteral("cmdImprimir"));
    ASSERT_TRUE(imprimir);
    EXPECT_EQ(imprimir->isEnabled(), !QPrinterInfo::availablePrinterNames().isEmpty());
    // Nothing in the dialog prints to a file or prints a selection.
    EXPECT_EQ(tela.findChildren<QAbstractButton *>().size(), 5);
}

TEST(TelaOptImp, TheProgramReachesTheRegisteredDialog)
{
    TelaOptImp propria;
    registraTelaOptImp(&propria);
    EXPECT_EQ(&telaOptImp(), static_cast<DialogoImpressao *>(&propria));
    registraTelaOptImp(nullptr);
    EXPECT_NE(&telaOptImp(), static_cast<DialogoImpressao *>(&propria));
}

TEST(DestinoVisualizacao, ShowsEveryPageOfTheDocument)
{
    DocumentoImpressao doc;
    doc.fonte = FonteRelatorio();
    for (int p = 0; p < 3; ++p)
        doc.paginas.append(PaginaImpressa{{ItemPagina{true, 1.0, {}}, ItemPagina{false, 1.1, QStringLiteral("PÁGINA %1").arg(p + 1)}}});
    int paginas = -1;
    QTimer::singleShot(0, [&paginas] {
        auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        auto *previa = dialogo->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(previa, nullptr);
        previa->updatePreview();
        paginas = previa->pageCount();
        dialogo->reject();
    });
    DestinoVisualizacao previa;
    previa.entrega(doc);
    EXPECT_EQ(paginas, 3);
}

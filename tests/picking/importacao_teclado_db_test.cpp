// The order import by keyboard alone: the folder opened with Enter in the folder list, the file
// chosen with Enter or the space bar in the file list, "&Processar Arquivo Texto" reached by Tab.

#include "JanelaImportacaoTeste.h"

using namespace zq;

namespace {

class ImportacaoTeclado : public test::JanelaImportacaoTeste
{
protected:
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    bool focoEm(QWidget *w)
    {
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; });
    }
};

}   // namespace

TEST_F(ImportacaoTeclado, EnterOrSpaceOnAFileChoosesItAndTabReachesTheProcessing)
{
    for (const Qt::Key escolha : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(escolha == Qt::Key_Return ? "Enter" : "space");
        const QString nota = escolha == Qt::Key_Return ? QStringLiteral("0000081001") : QStringLiteral("0000081002");
        const QString sub = escolha == Qt::Key_Return ? QStringLiteral("ordens1") : QStringLiteral("ordens2");
        ASSERT_TRUE(QDir(pasta.path()).mkdir(sub));
        boa(QStringLiteral("NF.TXT"), {nota}, 1, caminho(sub));
        if (escolha == Qt::Key_Space) {
            QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
            msgs.clear();
        }
        informa();
        abrePasta(pasta.path());

        // The folder list: the subfolder is its last entry; Enter opens it and the files follow.
        test::foca(ui().Dir1);
        tecla(Qt::Key_End);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(focoEm(ui().File1));
        ASSERT_EQ(ui().File1->arquivos(), QStringList{QStringLiteral("NF.TXT")});
        // Shift+Tab goes back to the folder list, on the folder just opened; Tab to the files again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(focoEm(ui().Dir1));
        ASSERT_NE(ui().Dir1->currentItem(), nullptr);
        EXPECT_EQ(ui().Dir1->currentItem()->text().trimmed(), sub);
        tecla(Qt::Key_Tab);
        ASSERT_TRUE(focoEm(ui().File1));
        if (escolha == Qt::Key_Return) {
            EXPECT_FALSE(ui().cmdProcessar->isEnabled());   // no file chosen yet
        }

        tecla(Qt::Key_Home);
        tecla(escolha);
        EXPECT_TRUE(ui().cmdProcessar->isEnabled());
        tecla(Qt::Key_Tab);
        ASSERT_TRUE(focoEm(ui().cmdProcessar));
        msgs.answers.append(Resposta::Sim);
        tecla(Qt::Key_Return);

        EXPECT_TRUE(QFile::exists(QDir(caminho(sub)).filePath(QStringLiteral("NF.OKK"))));
        EXPECT_TRUE(status(nota).has_value());
        EXPECT_EQ(fins, 0);
    }
}

// Enter on the folder already open (the one the list starts on, or one just opened) moves on to
// its file list as for any other folder, reading the folder again.
TEST_F(ImportacaoTeclado, EnterOnTheOpenFolderMovesOnToItsFiles)
{
    boa(QStringLiteral("NF1.TXT"), {QStringLiteral("0000081001")});
    informa();
    abrePasta(pasta.path());
    test::foca(ui().Dir1);
    ASSERT_NE(ui().Dir1->currentItem(), nullptr);
    EXPECT_EQ(ui().Dir1->currentItem()->text().trimmed(), QDir(pasta.path()).dirName());
    // A file written after the folder was opened shows once the folder is opened again.
    boa(QStringLiteral("NF2.TXT"), {QStringLiteral("0000081002")});
    tecla(Qt::Key_Return);
    ASSERT_TRUE(focoEm(ui().File1));
    EXPECT_EQ(ui().File1->arquivos(), (QStringList{QStringLiteral("NF1.TXT"), QStringLiteral("NF2.TXT")}));
    EXPECT_EQ(ui().Dir1->pasta(), QDir(pasta.path()).absolutePath());
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

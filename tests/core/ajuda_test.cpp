// F1: the help document of the window's function code, opened with the desktop's opener.

#include "ScriptedMessages.h"
#include "ScriptedStarter.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Ajuda.h"
#include "core/forms/Janela.h"
#include "core/db/Sessao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

namespace {

class Ajuda : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        qputenv("ZQLOG_HOME", pasta.path().toUtf8());
    }
    void TearDown() override { qunsetenv("ZQLOG_HOME"); }

    void cria(const QString &relativo)
    {
        QDir(pasta.path()).mkpath(QFileInfo(relativo).path());
        QFile f(pasta.filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir pasta;
    test::ScriptedStarter starter;
    test::ScriptedMessages msgs;
};

TEST_F(Ajuda, TheDocumentOfACode)
{
    EXPECT_EQ(DocumentoAjuda(QStringLiteral("16")), QString());   // no folder
    QDir(pasta.path()).mkdir(QStringLiteral("Help"));
    EXPECT_EQ(DocumentoAjuda(QStringLiteral("16")), QString());   // an empty folder

    cria(QStringLiteral("Help/16.pdf"));
    cria(QStringLiteral("Help/16.Doc"));
    cria(QStringLiteral("Help/ZymZQ.CHM"));
    cria(QStringLiteral("Help/161.TXT"));
    EXPECT_EQ(DocumentoAjuda(QStringLiteral("16")), pasta.filePath(QStringLiteral("Help/16.Doc")));   // .DOC first
    EXPECT_EQ(DocumentoAjuda(QStringLiteral(" 16     ")), pasta.filePath(QStringLiteral("Help/16.Doc")));
    EXPECT_EQ(DocumentoAjuda(QStringLiteral("zymzq")), pasta.filePath(QStringLiteral("Help/ZymZQ.CHM")));
    EXPECT_EQ(DocumentoAjuda(QStringLiteral("1")), QString());
    EXPECT_EQ(DocumentoAjuda(QStringLiteral("        ")), QString());
}

// A window of function code 16 with one field.
struct JanelaDezesseis : JanelaFilha {
    JanelaDezesseis()
    {
        setObjectName(QStringLiteral("frmTabZQItem"));
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtCódigo"));
        defineEntradaMenu(nullptr, QStringLiteral("16"));
        show();
        activateWindow();
        campo->setFocus();
    }
    QLineEdit *campo;
};

TEST_F(Ajuda, F1OpensTheDocumentOfTheWindowsFunction)
{
    JanelaDezesseis janela;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == janela.campo; }));

    QTest::keyClick(janela.campo, Qt::Key_F1);   // no document yet: nothing happens
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty());

    cria(QStringLiteral("HELP/16.PDF"));
    cria(QStringLiteral("HELP/16.DOC"));
    QTest::keyClick(janela.campo, Qt::Key_F1);
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0].programa, QStringLiteral("xdg-open"));
    EXPECT_EQ(starter.started[0].argumentos, QStringList{pasta.filePath(QStringLiteral("HELP/16.DOC"))});
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Ajuda, AFailedStartShowsTheStandardErrorBox)
{
    telas().NomeTelaAtiva = QStringLiteral("frmTabZQItem");
    cria(QStringLiteral("HELP/16.TXT"));
    starter.succeeds = false;
    MostraAjuda(QStringLiteral("16"));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("  (Programa : frmTabZQItem)\r")));
    EXPECT_TRUE(msgs.shown[0].texto.endsWith(QStringLiteral("  Erro na Instalação do Aplicativo \r")));
}

TEST_F(Ajuda, F1PassesThroughAWindowWithoutFunctionCode)
{
    JanelaDezesseis janela;
    janela.defineEntradaMenu(nullptr, QString());
    cria(QStringLiteral("HELP/16.DOC"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == janela.campo; }));
    QTest::keyClick(janela.campo, Qt::Key_F1);
    EXPECT_TRUE(starter.started.isEmpty());
}

}   // namespace

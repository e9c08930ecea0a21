#include "platform/Erro.h"
#include "platform/ListasArquivos.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

namespace {

void criaVazio(const QString &caminho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
}

class ListasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir d(dir.path());
        for (const char *n : {"b.ini", "A.INI", "c.Ini", "nota.txt", "ini", "zz.ini.bak"})
            criaVazio(d.filePath(QString::fromLatin1(n)));
        d.mkdir(QStringLiteral("sub"));
        d.mkdir(QStringLiteral("Outra"));
        d.mkdir(QStringLiteral("pasta.ini"));
        criaVazio(d.filePath(QStringLiteral("sub/D.ini")));
    }
    QTemporaryDir dir;
};

TEST_F(ListasTest, FilesMatchThePatternWithoutRegardToCase)
{
    EXPECT_EQ(ArquivosDaPasta(dir.path(), QStringLiteral("*.INI")), (QStringList{"A.INI", "b.ini", "c.Ini"}));
    EXPECT_EQ(ArquivosDaPasta(dir.path(), QStringLiteral("*.ini")), (QStringList{"A.INI", "b.ini", "c.Ini"}));
    EXPECT_EQ(ArquivosDaPasta(dir.filePath(QStringLiteral("sub")), QStringLiteral("*.ini")), QStringList{"D.ini"});
    try {
        ArquivosDaPasta(dir.filePath(QStringLiteral("naoha")), QStringLiteral("*.ini"));
        FAIL() << "a missing folder is an error";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 76);
    }
}

TEST_F(ListasTest, FileListSelectsAndGivesThePath)
{
    ListaArquivos lista;
    lista.definePadrao(QStringLiteral("*.ini"));
    lista.definePasta(dir.path());
    EXPECT_EQ(lista.arquivos(), (QStringList{"A.INI", "b.ini", "c.Ini"}));
    EXPECT_TRUE(lista.arquivo().isEmpty());
    EXPECT_TRUE(lista.seleciona(QStringLiteral("B.INI")));
    EXPECT_EQ(lista.arquivo(), QStringLiteral("b.ini"));
    EXPECT_EQ(lista.caminho(), QDir(dir.path()).filePath(QStringLiteral("b.ini")));
    EXPECT_FALSE(lista.seleciona(QStringLiteral("nota.txt")));

    // A new file shows after a refresh; the selection stays.
    criaVazio(QDir(dir.path()).filePath(QStringLiteral("0.ini")));
    lista.atualiza();
    EXPECT_EQ(lista.arquivos(), (QStringList{"0.ini", "A.INI", "b.ini", "c.Ini"}));
    EXPECT_EQ(lista.arquivo(), QStringLiteral("b.ini"));
}

TEST_F(ListasTest, FolderListShowsThePathAndOpensAFolderOnDoubleClick)
{
    ListaPastas lista;
    QSignalSpy mudou(&lista, &ListaPastas::pastaMudou);
    lista.definePasta(dir.path());
    const QString base = QDir(dir.path()).absolutePath();
    EXPECT_EQ(lista.pasta(), base);
    ASSERT_EQ(mudou.count(), 1);

    // The chain from the root down to the open folder, then its subfolders in name order.
    QStringList textos;
    for (int i = 0; i < lista.count(); ++i)
        textos << lista.item(i)->text().trimmed();
    const int profundidade = int(base.count(QLatin1Char('/')));
    ASSERT_EQ(textos.size(), profundidade + 1 + 3);
    EXPECT_EQ(textos.first(), QStringLiteral("/"));
    EXPECT_EQ(textos.mid(profundidade + 1), (QStringList{"Outra", "pasta.ini", "sub"}));
    EXPECT_EQ(lista.currentRow(), profundidade) << "the open folder is the current entry";

    // Double click on a subfolder opens it.
    QListWidgetItem *sub = lista.item(lista.count() - 1);
    lista.scrollToItem(sub);
    emit lista.itemDoubleClicked(sub);
    EXPECT_EQ(lista.pasta(), base + QStringLiteral("/sub"));
    EXPECT_EQ(mudou.count(), 2);

    // Enter on the parent entry goes back up.
    lista.setCurrentRow(profundidade);
    QTest::keyClick(&lista, Qt::Key_Return);
    EXPECT_EQ(lista.pasta(), base);

    // A folder that cannot be read leaves the list as it was.
    try {
        lista.definePasta(base + QStringLiteral("/naoha"));
        FAIL() << "a missing folder is an error";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 76);
    }
    EXPECT_EQ(lista.pasta(), base);
}

TEST_F(ListasTest, VolumeListHoldsTheVolumeOfAPath)
{
    ListaVolumes volumes;
    EXPECT_GT(volumes.count(), 0);
    QSignalSpy mudou(&volumes, &ListaVolumes::volumeMudou);
    volumes.defineVolume(dir.path());
    EXPECT_EQ(volumes.volume(), QStorageInfo(dir.path()).rootPath());
    EXPECT_EQ(ListaVolumes::raiz(dir.path()), volumes.volume());
    volumes.defineVolume(dir.path());
    EXPECT_LE(mudou.count(), 1) << "the same volume again changes nothing";
}

}   // namespace

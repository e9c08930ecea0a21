#include "platform/Aplicacao.h"
#include "platform/Arquivos.h"
#include "platform/Erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zq;

namespace {

void cria(const QString &caminho, const QByteArray &conteudo = "x")
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}   // namespace

TEST(PastaPrograma, ExecutableFolderOrZqlogHome)
{
    const QByteArray antes = qgetenv("ZQLOG_HOME");
    qunsetenv("ZQLOG_HOME");
    EXPECT_EQ(pastaPrograma(), QCoreApplication::applicationDirPath());
    qputenv("ZQLOG_HOME", "");
    EXPECT_EQ(pastaPrograma(), QCoreApplication::applicationDirPath());
    QTemporaryDir dir;
    qputenv("ZQLOG_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(pastaPrograma(), QDir(dir.path()).absolutePath());
    qputenv("ZQLOG_HOME", "demo");
    EXPECT_EQ(pastaPrograma(), QDir::current().absoluteFilePath(QStringLiteral("demo"))) << "a relative folder is made absolute";
    if (antes.isNull())
        qunsetenv("ZQLOG_HOME");
    else
        qputenv("ZQLOG_HOME", antes);
}

TEST(PastaPrograma, ConnectionFilesAndNamesWithoutRegardToCase)
{
    QTemporaryDir dir;
    for (const char *n : {"b.ini", "A.INI", "c.Ini", "leia.txt", "INI", "x.ini.bak"})
        cria(dir.filePath(QLatin1String(n)));
    QDir(dir.path()).mkdir(QStringLiteral("PASTA.INI"));
    EXPECT_EQ(arquivosConexao(dir.path()), (QStringList{"A.INI", "b.ini", "c.Ini"}));

    EXPECT_EQ(localizaArquivo(dir.path(), QStringLiteral("a.ini")), dir.filePath(QStringLiteral("A.INI")));
    EXPECT_EQ(localizaArquivo(dir.path(), QStringLiteral("B.INI")), dir.filePath(QStringLiteral("b.ini")));
    EXPECT_EQ(localizaArquivo(dir.path(), QStringLiteral("c.Ini")), dir.filePath(QStringLiteral("c.Ini")));
    EXPECT_EQ(localizaArquivo(dir.path(), QStringLiteral("d.ini")), QString());
    EXPECT_EQ(localizaArquivo(dir.path(), QString()), QString());
}

TEST(Arquivos, WholeOwnerOnlyReplacement)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("saida.txt"));
    cria(caminho, "antigo");
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    GravaArquivo(caminho, "novo");
    EXPECT_EQ(conteudo(caminho), QByteArray("novo"));
    EXPECT_EQ(QFile::permissions(caminho) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("saida.txt")});

    try {
        GravaArquivo(dir.filePath(QStringLiteral("nao/existe.txt")), "x");
        FAIL();
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 75);
    }
    EXPECT_EQ(conteudo(caminho), QByteArray("novo"));
}

TEST(Arquivos, ReadingWhatIsNotThere)
{
    QTemporaryDir dir;
    for (const QString &c : {dir.filePath(QStringLiteral("nada.ini")), dir.path(), QString()}) {
        try {
            LeArquivo(c);
            FAIL() << c.toStdString();
        } catch (const ErroExecucao &e) {
            EXPECT_EQ(e.numero(), 53);
        }
    }
}

/*
 * Tests the zqconexao tool, run as a separate process from the test binary's folder with the file,
 * server kind and separator as arguments and the connect string on standard input. A good run must
 * write a file that LeValoresConexao reads back unchanged and that group and others cannot read.
 * Bad arguments or input must end with a nonzero code and a message, create no file and never
 * print the secret. A write stopped by a file size limit must name the file and reason, keep the
 * old content and leave no other file in the folder.
 */
#include "shell/ArquivoConexao.h"
#include "platform/Arquivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

using namespace zq;

namespace {

struct Execucao {
    int codigo = -1;
    QByteArray saida;
};

// Runs the tool built beside the tests; 'antes' runs in its process before it starts.
Execucao roda(const QStringList &args, const QByteArray &entrada, const std::function<void()> &antes = {})
{
    QProcess p;
    // Standard output and error come back together, so the empty-output and no-secret checks cover
    // both streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (antes)
        p.setChildProcessModifier(antes);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zqconexao"), args);
    EXPECT_TRUE(p.waitForStarted());
    p.write(entrada);
    // Closing the channel gives the tool end of input; without it a tool still reading standard
    // input would block until waitForFinished times out.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished());
    return {p.exitCode(), p.readAll()};
}

}   // namespace

TEST(FerramentaConexao, WritesAFileTheProgramReads)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ZQDEMO.INI"));
    // A comma, a space and quotes inside the value show on read-back that they survive writing
    // unaltered; the trailing newline given on input is not kept.
    const QByteArray conexao = "DRIVER=SQLite3;Database=/dados/zq, \"demo\".db;";
    const Execucao r = roda({arquivo, QStringLiteral("SQLITE"), QStringLiteral(".")}, conexao + "\n");
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.isEmpty());

    const ValoresConexao v = LeValoresConexao(arquivo);
    EXPECT_EQ(v.servidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(v.conexao, QString::fromUtf8(conexao));
    EXPECT_EQ(v.separador, QStringLiteral("."));
    EXPECT_EQ(v.rotinas, QString(""));
    // Masking the group and other read bits must leave no permission.
    EXPECT_EQ(QFile::permissions(arquivo) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(FerramentaConexao, RefusesBadArgumentsWithoutWritingOrEchoingTheSecret)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("X.INI"));
    const QByteArray segredo = "DSN=zq;PWD=segredo123;";
    struct Caso {
        const char *nome;
        QStringList args;
        QByteArray entrada;
    };
    const Caso casos[] = {
        {"missing argument", {arquivo, QStringLiteral("SQLITE")}, segredo},
        {"bad separator", {arquivo, QStringLiteral("SQLITE"), QStringLiteral(";")}, segredo},
        {"comma for SQLITE", {arquivo, QStringLiteral("SQLITE"), QStringLiteral(",")}, segredo},
        {"comma for POSTGRESQL", {arquivo, QStringLiteral("POSTGRESQL"), QStringLiteral(",")}, segredo},
        {"blank server kind", {arquivo, QStringLiteral(" "), QStringLiteral(".")}, segredo},
        {"no connect string", {arquivo, QStringLiteral("SQLITE"), QStringLiteral(".")}, QByteArray()},
        {"character outside the code page", {arquivo, QStringLiteral("SQLITE"), QStringLiteral(".")},
         segredo + "\xE2\x82\xBD"},   // the rouble sign
        {"folder that does not exist", {dir.filePath(QStringLiteral("nao/ha/X.INI")), QStringLiteral("SQLITE"), QStringLiteral(".")}, segredo},
    };
    // Every case must fail, explain itself, keep the secret out of the output and create no file.
    for (const Caso &c : casos) {
        const Execucao r = roda(c.args, c.entrada);
        EXPECT_NE(r.codigo, 0) << c.nome;
        EXPECT_FALSE(r.saida.isEmpty()) << c.nome;
        EXPECT_FALSE(r.saida.contains("segredo123")) << c.nome;
        EXPECT_FALSE(QFile::exists(arquivo)) << c.nome;
    }
}

// On a full disk (the tool's files may not pass 16 bytes) the tool says which file and why, in the
// words every failed save uses, and the old file stays.
TEST(FerramentaConexao, AFailedWriteNamesTheFileAndTheReason)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ZQ.INI"));
    {
        QFile velho(arquivo);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
    }
    const Execucao r = roda({arquivo, QStringLiteral("SQLITE"), QStringLiteral(".")}, "DSN=zq;PWD=segredo123;\n", [] {
        // Only what may run between fork and exec.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the 16-byte limit fails with an error instead of
        // killing the process, so the tool can report it.
        const struct rlimit limite {16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(QString::fromUtf8(r.saida).trimmed(),
              QStringLiteral("zqconexao: ") + TextoFalhaGravacaoArquivo.arg(arquivo, TextoArquivoGrandeDemais));
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), QByteArray("velho"));
    // Only the target remains: any temporary or partial file must be gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZQ.INI")});
}

// A save is whole or leaves the old file byte for byte, and a failed save says why: the files the
// program writes (an export, the connection file, a PDF) on a disk that takes no more bytes, over
// a file the user may not write, over a folder; the rights a saved file gets.

#include "ProcessoFilho.h"

#include "platform/Arquivos.h"
#include "platform/Erro.h"
#include "platform/Impressora.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <vector>

using namespace zq;

namespace {

// The variable that hands the process run by a test its folder.
constexpr const char *VariavelPastaFilho = "ZQ_TESTE_GRAVACAO_PASTA";

// The old file every failed save must leave as it was (18 bytes).
const QByteArray ConteudoAntigo("antigo\r\nconteudo\r\n");

void criaArquivoAntigo(const QString &caminho, mode_t modo = 0644)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(ConteudoAntigo), ConteudoAntigo.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), modo), 0);
}

QByteArray bytesDe(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<ilegível>");
    return f.readAll();
}

// Every entry of the folder, hidden ones included.
QStringList entradasDa(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modoDe(const QString &caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 0777;
}

// A document of a few pages (a PDF of several KB).
DocumentoImpressao documentoDePaginas(int paginas)
{
    DocumentoImpressao d;
    for (int p = 0; p < paginas; ++p) {
        d.paginas.append(PaginaImpressa{});
        for (int l = 0; l < 40; ++l)
            d.paginas.last().itens.append(ItemPagina{false, double(l), QStringLiteral("LISTA DE SEPARAÇÃO %1 LINHA %2").arg(p).arg(l)});
    }
    return d;
}

// One save of a file the program writes, over 'caminho'.
struct Gravacao {
    const char *nome;
    std::function<void(const QString &caminho)> grava;
};

const std::vector<Gravacao> &gravacoes()
{
    static const std::vector<Gravacao> g = {
        // Held whole in the buffer of Qt's save file, which flushed it only at its commit.
        {"export of 9235 bytes", [](const QString &c) { GravaArquivo(c, QByteArray(9235, 'x'), PermissoesArquivoUsuario()); }},
        {"export of 70000 bytes", [](const QString &c) { GravaArquivo(c, QByteArray(70000, 'x'), PermissoesArquivoUsuario()); }},
        {"connection file", [](const QString &c) { GravaArquivo(c, QByteArray(5000, 'c')); }},
        {"PDF", [](const QString &c) { DestinoPdf(c).entrega(documentoDePaginas(3)); }},
    };
    return g;
}

// Runs the cases of 'filtro' in a process of their own, handed a folder of the test's.
void rodaNoFilho(const QString &filtro, const QString &pasta)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariavelPastaFilho), pasta);
    const test::ProcessoFilho filho = test::RodaNoProcesso(filtro, ambiente, 120000);
    EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
}

// The cases that only the process started by a test runs.
class GravacaoNoProcesso : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pasta = qEnvironmentVariable(VariavelPastaFilho);
        if (pasta.isEmpty())
            GTEST_SKIP() << "run by the GravacaoInteira case of the same name, in a process of its own";
    }
    QString pasta;
};

}   // namespace

// A disk that takes no more bytes, without root: the process may write files of 4096 bytes at
// most (RLIMIT_FSIZE, its signal ignored), and a write past it fails as on a full disk.
TEST(GravacaoInteira, ASaveThatFailsLeavesTheOldFileAndTellsWhy)
{
    if (qEnvironmentVariableIsSet(VariavelPastaFilho))
        GTEST_SKIP() << "the process started by this test";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    rodaNoFilho(QStringLiteral("GravacaoNoProcesso.SaveOnAFullDisk"), pasta.path());
}

TEST_F(GravacaoNoProcesso, SaveOnAFullDisk)
{
    ASSERT_NE(std::signal(SIGXFSZ, SIG_IGN), SIG_ERR);
    const struct rlimit limite {4096, 4096};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    for (const Gravacao &g : gravacoes()) {
        SCOPED_TRACE(g.nome);
        const QDir dir(pasta);
        const QString alvo = dir.filePath(QStringLiteral("SAIDA.ARQ"));
        criaArquivoAntigo(alvo);
        try {
            g.grava(alvo);
            ADD_FAILURE() << "the save did not fail";
        } catch (const ErroArquivo &e) {
            EXPECT_EQ(e.numero(), ErroAcessoArquivo);
            EXPECT_EQ(e.arquivo(), alvo);
            EXPECT_EQ(e.motivo(), TextoArquivoGrandeDemais);
            EXPECT_EQ(e.aviso(), TextoFalhaGravacaoArquivo.arg(alvo, TextoArquivoGrandeDemais));
        }
        EXPECT_EQ(bytesDe(alvo), ConteudoAntigo);
        EXPECT_EQ(entradasDa(pasta), QStringList{QStringLiteral("SAIDA.ARQ")}) << "no temporary left";
    }
}

// A file the user may not write is refused, not replaced; root writes anything, so the process
// of this case takes the id of "nobody" (65534) when it runs as root.
TEST(GravacaoInteira, AFileTheUserMayNotWriteIsRefused)
{
    if (qEnvironmentVariableIsSet(VariavelPastaFilho))
        GTEST_SKIP() << "the process started by this test";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    criaArquivoAntigo(QDir(pasta.path()).filePath(QStringLiteral("SAIDA.ARQ")), 0444);
    rodaNoFilho(QStringLiteral("GravacaoNoProcesso.SaveOverAReadOnlyFile"), pasta.path());
}

TEST_F(GravacaoNoProcesso, SaveOverAReadOnlyFile)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgid(65534), 0);
        ASSERT_EQ(::setuid(65534), 0);
    }
    const QString alvo = QDir(pasta).filePath(QStringLiteral("SAIDA.ARQ"));
    for (const Gravacao &g : gravacoes()) {
        SCOPED_TRACE(g.nome);
        try {
            g.grava(alvo);
            ADD_FAILURE() << "the save did not fail";
        } catch (const ErroArquivo &e) {
            EXPECT_EQ(e.motivo(), QStringLiteral("sem permissão de acesso"));
        }
        EXPECT_EQ(bytesDe(alvo), ConteudoAntigo);
        EXPECT_EQ(modoDe(alvo), mode_t(0444));
        EXPECT_EQ(entradasDa(pasta), QStringList{QStringLiteral("SAIDA.ARQ")}) << "no temporary left";
    }
}

// The rights of a saved file: an existing file's own are kept when it is replaced (a user file),
// a new file gets those asked; the connection file is the owner's alone whatever it replaces.
TEST(GravacaoInteira, ASavedFileKeepsTheRightsOfTheFileItReplaces)
{
    const auto usuario = [](const QString &c) { GravaArquivo(c, "novo\r\n", PermissoesArquivoUsuario()); };
    const auto conexao = [](const QString &c) { GravaArquivo(c, "[ZQ]\r\n"); };
    const auto pdf = [](const QString &c) { DestinoPdf(c).entrega(documentoDePaginas(1)); };
    struct Caso {
        const char *nome;
        std::function<void(const QString &)> grava;
        int antigo;   // the old file's mode, -1 for none
        mode_t mascara;
        mode_t esperado;
    };
    const Caso casos[] = {
        {"export over 0600", usuario, 0600, 022, 0600},
        {"export over 0640", usuario, 0640, 077, 0640},
        {"PDF over 0600", pdf, 0600, 022, 0600},
        {"new export, mask 022", usuario, -1, 022, 0644},
        {"new export, mask 027", usuario, -1, 027, 0640},
        {"new PDF, mask 077", pdf, -1, 077, 0600},
        {"new connection file", conexao, -1, 022, 0600},
        {"connection file over 0644", conexao, 0644, 022, 0600},
    };
    const mode_t mascaraAntes = ::umask(022);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString alvo = QDir(pasta.path()).filePath(QStringLiteral("SAIDA.ARQ"));
        if (c.antigo >= 0)
            criaArquivoAntigo(alvo, mode_t(c.antigo));
        ::umask(c.mascara);
        c.grava(alvo);
        ::umask(022);
        EXPECT_NE(bytesDe(alvo), ConteudoAntigo);
        EXPECT_EQ(modoDe(alvo), c.esperado);
        EXPECT_EQ(entradasDa(pasta.path()), QStringList{QStringLiteral("SAIDA.ARQ")});
    }
    ::umask(mascaraAntes);
}

// A folder is no file to save over: refused in the program's words, the folder untouched.
TEST(GravacaoInteira, AFolderAsTargetIsRefusedInPortuguese)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = QDir(pasta.path()).filePath(QStringLiteral("RELATORIOS"));
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("RELATORIOS")));
    for (const Gravacao &g : gravacoes()) {
        SCOPED_TRACE(g.nome);
        try {
            g.grava(alvo);
            ADD_FAILURE() << "the save did not fail";
        } catch (const ErroArquivo &e) {
            EXPECT_EQ(e.motivo(), TextoNomeDePasta);
        }
        EXPECT_EQ(entradasDa(pasta.path()), QStringList{QStringLiteral("RELATORIOS")});
        EXPECT_TRUE(entradasDa(alvo).isEmpty());
    }
}

// A name as long as the system allows (250 characters) is saved: the temporary beside it has a
// short name of its own.
TEST(GravacaoInteira, ALongNameIsSaved)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString nome = QString(246, QLatin1Char('n')) + QStringLiteral(".ARQ");
    ASSERT_EQ(nome.size(), 250);
    const QString alvo = QDir(pasta.path()).filePath(nome);
    for (const Gravacao &g : gravacoes()) {
        SCOPED_TRACE(g.nome);
        criaArquivoAntigo(alvo);
        g.grava(alvo);
        const QByteArray salvo = bytesDe(alvo);
        EXPECT_NE(salvo, ConteudoAntigo);
        if (salvo.startsWith("%PDF")) {
            EXPECT_TRUE(PdfInteiro(salvo));
        }
        EXPECT_EQ(entradasDa(pasta.path()), QStringList{nome});
    }
}

// A PDF cut short anywhere is not whole: the end marker, the offset of the cross-reference section.
TEST(GravacaoInteira, APdfCutShortIsNotWhole)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = QDir(pasta.path()).filePath(QStringLiteral("lista.pdf"));
    DestinoPdf(alvo).entrega(documentoDePaginas(2));
    const QByteArray pdf = bytesDe(alvo);
    ASSERT_TRUE(PdfInteiro(pdf));
    const qsizetype xref = pdf.lastIndexOf("\nxref") + 1;
    ASSERT_GT(xref, 0);
    const QByteArray deslocado = pdf.left(pdf.lastIndexOf("startxref")) + "startxref\n" + QByteArray::number(pdf.size() + 10) + "\n%%EOF\n";
    const struct {
        const char *nome;
        QByteArray pdf;
    } cortados[] = {
        {"4096 bytes", pdf.left(4096)},
        {"no end marker", pdf.left(pdf.size() - 7)},
        {"before the cross-reference section", pdf.left(xref)},
        {"an offset past the file", deslocado},
        {"empty", QByteArray()},
    };
    for (const auto &c : cortados)
        EXPECT_FALSE(PdfInteiro(c.pdf)) << c.nome;
}

#include "ScriptedMessages.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/reports/ExportaGrade.h"
#include "platform/Arquivos.h"
#include "platform/Impressora.h"
#include "shipping/PastaImpressao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <sys/stat.h>

using namespace zq;

namespace {

// Every file in and below a folder.
QStringList arquivosEm(const QString &pasta)
{
    QStringList out;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(pasta).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Each of the program's file writers on a folder it cannot write (a path below a plain file, as a
// share that went away leaves it, or a folder removed meanwhile; tests run as root, whom no rights
// bit stops): the error names the file and the system's reason, the windows' guard shows it as a
// warning and the program goes on, and no file, whole, partial or temporary, is left behind.
TEST(GravacaoArquivos, UnwritableFolderWarnsNamingTheFileAndLeavesNothing)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QDir r(raiz.path());
    {
        QFile comum(r.filePath(QStringLiteral("comum")));
        ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
        comum.write("x");
        QFile ordem(r.filePath(QStringLiteral("ORDEM01.TXT")));
        ASSERT_TRUE(ordem.open(QIODevice::WriteOnly));
        ordem.write("linha\r\n");
    }
    const QString sobArquivo = r.filePath(QStringLiteral("comum/saida"));
    const QString removida = r.filePath(QStringLiteral("removida"));
    ASSERT_TRUE(r.mkdir(QStringLiteral("removida")));
    ASSERT_TRUE(QDir(removida).removeRecursively());
    const QStringList antes = arquivosEm(raiz.path());

    DocumentoImpressao documento;
    documento.paginas.append(PaginaImpressa{});
    documento.paginas.last().itens.append(ItemPagina{false, 0.0, QStringLiteral("LISTA DE SEPARAÇÃO")});

    // The reason in the program's words, whatever language the system's messages are in.
    const QString naoPasta = MotivoFalhaArquivo(ENOTDIR);
    const QString naoExiste = MotivoFalhaArquivo(ENOENT);
    EXPECT_EQ(naoExiste, QStringLiteral("o arquivo ou a pasta não existe"));
    EXPECT_EQ(MotivoFalhaArquivo(EACCES), QStringLiteral("sem permissão de acesso"));
    EXPECT_EQ(MotivoFalhaArquivo(ENOSPC), QStringLiteral("disco cheio"));
    struct Caso {
        const char *nome;
        QString arquivo;   // the file the message names
        QString motivo;
        std::function<void()> grava;
    };
    const Caso casos[] = {
        {"export or connection file", sobArquivo + QStringLiteral("/CONSULTA.TXT"), naoPasta,
         [&] { GravaArquivo(sobArquivo + QStringLiteral("/CONSULTA.TXT"), QByteArray(70000, 'x')); }},
        {"connection file, folder removed", removida + QStringLiteral("/ZQ.INI"), naoExiste,
         [&] { GravaArquivo(removida + QStringLiteral("/ZQ.INI"), QByteArray("[ZQ]\r\n")); }},
        {"order file renamed", r.filePath(QStringLiteral("ORDEM01.TXT")), naoPasta,
         [&] { RenomeiaArquivo(r.filePath(QStringLiteral("ORDEM01.TXT")), sobArquivo + QStringLiteral("/ORDEM01.OKK")); }},
        {"label file", sobArquivo + QStringLiteral("/ET15031407.TXT"), naoPasta,
         [&] { PastaImpressao(sobArquivo).criaNovo(QStringLiteral("ET15031407"), QStringLiteral(".TXT")); }},
        {"label file, folder removed", removida + QStringLiteral("/ET15031407.TXT"), naoExiste,
         [&] { PastaImpressao(removida).criaNovo(QStringLiteral("ET15031407"), QStringLiteral(".TXT")); }},
        {"PDF", sobArquivo + QStringLiteral("/lista.pdf"), naoPasta,
         [&] { DestinoPdf(sobArquivo + QStringLiteral("/lista.pdf")).entrega(documento); }},
        {"PDF, folder removed", removida + QStringLiteral("/lista.pdf"), naoExiste,
         [&] { DestinoPdf(removida + QStringLiteral("/lista.pdf")).entrega(documento); }},
    };
    int fins = 0;
    defineFimPrograma([&fins] { ++fins; });
    test::ScriptedMessages msgs;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        try {
            c.grava();
            ADD_FAILURE() << "the write did not fail";
            continue;
        } catch (const ErroArquivo &e) {
            EXPECT_EQ(e.arquivo(), c.arquivo);
            EXPECT_EQ(e.motivo(), c.motivo);
            EXPECT_EQ(TrataErro(e), Reacao::Avisado);
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
            EXPECT_EQ(msgs.shown[0].texto, e.aviso());
            EXPECT_TRUE(msgs.shown[0].texto.contains(c.arquivo)) << msgs.shown[0].texto.toStdString();
            EXPECT_TRUE(msgs.shown[0].texto.contains(e.motivo())) << msgs.shown[0].texto.toStdString();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "not a file error: " << e.what();
        }
        EXPECT_EQ(arquivosEm(raiz.path()), antes) << "nothing written, nothing renamed";
    }
    EXPECT_EQ(fins, 0) << "no file error ends the program";
    defineFimPrograma({});
}

// A PDF written whole replaces the old file only then; its temporary goes.
TEST(GravacaoArquivos, PdfReplacesTheOldFileWholeAndLeavesNoTemporary)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString pdf = QDir(raiz.path()).filePath(QStringLiteral("lista.pdf"));
    {
        QFile velho(pdf);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
    }
    DocumentoImpressao documento;
    documento.paginas.append(PaginaImpressa{});
    documento.paginas.last().itens.append(ItemPagina{false, 0.0, QStringLiteral("LISTA")});
    DestinoPdf(pdf).entrega(documento);
    EXPECT_EQ(arquivosEm(raiz.path()), QStringList{QStringLiteral("lista.pdf")});
    QFile novo(pdf);
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(novo.readAll().startsWith("%PDF"));
}

// A new file the user saves (an export, a PDF) gets the rights the user's file creation mask
// allows, as any program's saved file does; the connection file stays the owner's alone.
TEST(GravacaoArquivos, ASavedFileHasTheRightsOfTheUsersMask)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QDir r(raiz.path());
    DocumentoImpressao documento;
    documento.paginas.append(PaginaImpressa{});
    documento.paginas.last().itens.append(ItemPagina{false, 0.0, QStringLiteral("LISTA")});
    using P = QFileDevice;
    const auto permissoes = [](const QString &caminho) {
        return QFile::permissions(caminho) & (P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther);
    };
    const mode_t antes = ::umask(022);
    for (const auto &[mascara, salvo] : {std::pair{mode_t(022), P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther},
                                         std::pair{mode_t(077), P::ReadOwner | P::WriteOwner}}) {
        SCOPED_TRACE(int(mascara));
        ::umask(mascara);
        // New files: a file replaced keeps its own rights (tests/platform/gravacao_inteira_test.cpp).
        for (const char *nome : {"consulta.txt", "lista.pdf", "ZQ.INI"})
            QFile::remove(r.filePath(QLatin1String(nome)));
        QString erro;
        ASSERT_TRUE(GravaArquivoTexto(r.filePath(QStringLiteral("consulta.txt")), {QStringLiteral("a")}, &erro)) << erro.toStdString();
        DestinoPdf(r.filePath(QStringLiteral("lista.pdf"))).entrega(documento);
        GravaArquivo(r.filePath(QStringLiteral("ZQ.INI")), "[ZQ]\r\n");
        EXPECT_EQ(permissoes(r.filePath(QStringLiteral("consulta.txt"))), salvo);
        EXPECT_EQ(permissoes(r.filePath(QStringLiteral("lista.pdf"))), salvo);
        EXPECT_EQ(permissoes(r.filePath(QStringLiteral("ZQ.INI"))), P::ReadOwner | P::WriteOwner);
    }
    ::umask(antes);
}

}   // namespace

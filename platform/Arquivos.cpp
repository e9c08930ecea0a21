#include "platform/Arquivos.h"

#include "platform/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace zq {

void GravaArquivo(const QString &caminho, const QByteArray &dados)
{
    QSaveFile f(caminho);
    auto falha = [&]() {
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw ErroExecucao(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(caminho, motivo),
                           QStringLiteral("ZQ"));
    };
    if (!f.open(QIODevice::WriteOnly))
        falha();
    // The temporary file gets the rights before any byte is in it.
    if (f.handle() < 0 || ::fchmod(f.handle(), S_IRUSR | S_IWUSR) != 0)
        falha();
    if (f.write(dados) != dados.size())
        falha();
    if (!f.commit())
        throw ErroExecucao(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(caminho, f.errorString()),
                           QStringLiteral("ZQ"));
}

QByteArray LeArquivo(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || !info.isFile())
        throw ErroExecucao(ErroArquivoNaoEncontrado, QStringLiteral("File not found: %1").arg(caminho), QStringLiteral("ZQ"));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroExecucao(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1").arg(caminho), QStringLiteral("ZQ"));
    return f.readAll();
}

void RenomeiaArquivo(const QString &de, const QString &para)
{
    if (!QFileInfo(de).isFile())
        throw ErroExecucao(ErroArquivoNaoEncontrado, QStringLiteral("File not found: %1").arg(de), QStringLiteral("ZQ"));
    if (QFileInfo::exists(para))
        throw ErroExecucao(ErroArquivoExistente, QStringLiteral("File already exists: %1").arg(para), QStringLiteral("ZQ"));
    // QFile::rename refuses to replace an existing file, also when one appears meanwhile.
    QFile f(de);
    if (!f.rename(para)) {
        if (QFileInfo::exists(para))
            throw ErroExecucao(ErroArquivoExistente, QStringLiteral("File already exists: %1").arg(para), QStringLiteral("ZQ"));
        throw ErroExecucao(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(de, f.errorString()),
                           QStringLiteral("ZQ"));
    }
}

}   // namespace zq

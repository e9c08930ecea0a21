#include "platform/Arquivos.h"

#include "platform/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace zq {

ErroArquivo::ErroArquivo(int numero, QString descricao, QString arquivo, QString motivo, Operacao operacao)
    : ErroExecucao(numero, std::move(descricao), QStringLiteral("ZQ")), m_arquivo(std::move(arquivo)),
      m_motivo(std::move(motivo)), m_operacao(operacao)
{
}

QString ErroArquivo::aviso() const
{
    const QString &texto = m_operacao == Operacao::Leitura       ? TextoFalhaLeituraArquivo
                           : m_operacao == Operacao::Renomeacao ? TextoFalhaRenomeacaoArquivo
                                                                : TextoFalhaGravacaoArquivo;
    return texto.arg(m_arquivo, m_motivo);
}

void GravaArquivo(const QString &caminho, const QByteArray &dados)
{
    QSaveFile f(caminho);
    auto falha = [&]() {
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(caminho, motivo), caminho,
                          motivo);
    };
    if (!f.open(QIODevice::WriteOnly))
        falha();
    // The temporary file gets the rights before any byte is in it.
    if (f.handle() < 0 || ::fchmod(f.handle(), S_IRUSR | S_IWUSR) != 0)
        falha();
    if (f.write(dados) != dados.size())
        falha();
    if (!f.commit()) {
        const QString motivo = f.errorString();
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(caminho, motivo), caminho,
                          motivo);
    }
}

QByteArray LeArquivo(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || !info.isFile())
        throw ErroArquivo(ErroArquivoNaoEncontrado, QStringLiteral("File not found: %1").arg(caminho), caminho,
                          QStringLiteral("arquivo não encontrado"), ErroArquivo::Operacao::Leitura);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1").arg(caminho), caminho, f.errorString(),
                          ErroArquivo::Operacao::Leitura);
    QByteArray dados = f.readAll();
    // A read that failed half-way is no file's contents.
    if (f.error() != QFileDevice::NoError)
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1").arg(caminho), caminho, f.errorString(),
                          ErroArquivo::Operacao::Leitura);
    return dados;
}

void RenomeiaArquivo(const QString &de, const QString &para)
{
    using Op = ErroArquivo::Operacao;
    if (!QFileInfo(de).isFile())
        throw ErroArquivo(ErroArquivoNaoEncontrado, QStringLiteral("File not found: %1").arg(de), de,
                          QStringLiteral("arquivo não encontrado"), Op::Renomeacao);
    if (QFileInfo::exists(para))
        throw ErroArquivo(ErroArquivoExistente, QStringLiteral("File already exists: %1").arg(para), de,
                          QStringLiteral("já existe ") + para, Op::Renomeacao);
    // QFile::rename refuses to replace an existing file, also when one appears meanwhile.
    QFile f(de);
    if (!f.rename(para)) {
        if (QFileInfo::exists(para))
            throw ErroArquivo(ErroArquivoExistente, QStringLiteral("File already exists: %1").arg(para), de,
                              QStringLiteral("já existe ") + para, Op::Renomeacao);
        const QString motivo = f.errorString();
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(de, motivo), de, motivo,
                          Op::Renomeacao);
    }
}

}   // namespace zq

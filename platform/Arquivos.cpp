#include "platform/Arquivos.h"

#include "platform/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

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

namespace {

// Each of Qt's rights and the system's bit for it.
constexpr std::pair<QFileDevice::Permission, mode_t> BitsPermissao[] = {
    {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
    {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
    {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};

mode_t modoDe(QFileDevice::Permissions p)
{
    mode_t modo = 0;
    for (const auto &[permissao, bit] : BitsPermissao)
        if (p.testFlag(permissao))
            modo |= bit;
    return modo;
}

}   // namespace

QString MotivoFalhaArquivo(int numeroSistema, const QString &textoSistema)
{
    switch (numeroSistema) {
    case 0:
        return textoSistema.isEmpty() ? QStringLiteral("erro desconhecido") : textoSistema;
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("um nome do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o nome é de uma pasta");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de acesso");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disco cheio");
    case EEXIST:
        return QStringLiteral("o arquivo já existe");
    case ENAMETOOLONG:
        return QStringLiteral("nome longo demais");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso");
    case EXDEV:
        return QStringLiteral("a origem e o destino estão em discos diferentes");
    default:
        return QString::fromLocal8Bit(std::strerror(numeroSistema));
    }
}

QString MotivoFalhaArquivo(const QFileDevice &arquivo)
{
    const int numero = errno;   // before anything else runs
    return MotivoFalhaArquivo(numero, arquivo.errorString());
}

QFileDevice::Permissions PermissoesArquivoUsuario()
{
    // The mask as the system tells it (Linux 4.7 on), without changing it: umask() would change
    // the mask of every thread for a moment.
    mode_t mascara = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &linha : status.readAll().split('\n'))
            if (linha.startsWith("Umask:")) {
                bool ok = false;
                const int lida = linha.mid(6).trimmed().toInt(&ok, 8);
                if (ok)
                    mascara = mode_t(lida);
            }
    // Read and write as the mask leaves them; a saved file is no program.
    QFileDevice::Permissions p;
    for (const auto &[permissao, bit] : BitsPermissao)
        if (!(bit & (S_IXUSR | S_IXGRP | S_IXOTH)) && !(mascara & bit))
            p |= permissao;
    return p;
}

void GravaArquivo(const QString &caminho, const QByteArray &dados)
{
    GravaArquivo(caminho, dados, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void GravaArquivo(const QString &caminho, const QByteArray &dados, QFileDevice::Permissions permissoes)
{
    QSaveFile f(caminho);
    const auto erro = [&](const QString &motivo) {
        return ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(caminho, motivo), caminho,
                           motivo);
    };
    auto falha = [&]() {
        const QString motivo = MotivoFalhaArquivo(f);
        f.cancelWriting();
        throw erro(motivo);
    };
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        falha();
    // The temporary file gets the rights before any byte is in it.
    if (f.handle() < 0 || ::fchmod(f.handle(), modoDe(permissoes)) != 0)
        falha();
    if (f.write(dados) != dados.size())
        falha();
    if (!f.commit())
        throw erro(MotivoFalhaArquivo(f));
}

QByteArray LeArquivo(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || !info.isFile())
        throw ErroArquivo(ErroArquivoNaoEncontrado, QStringLiteral("File not found: %1").arg(caminho), caminho,
                          QStringLiteral("arquivo não encontrado"), ErroArquivo::Operacao::Leitura);
    QFile f(caminho);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1").arg(caminho), caminho,
                          MotivoFalhaArquivo(f), ErroArquivo::Operacao::Leitura);
    errno = 0;
    QByteArray dados = f.readAll();
    // A read that failed half-way is no file's contents.
    if (f.error() != QFileDevice::NoError)
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1").arg(caminho), caminho,
                          MotivoFalhaArquivo(f), ErroArquivo::Operacao::Leitura);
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
    errno = 0;
    if (!f.rename(para)) {
        const QString motivo = MotivoFalhaArquivo(f);
        if (QFileInfo::exists(para))
            throw ErroArquivo(ErroArquivoExistente, QStringLiteral("File already exists: %1").arg(para), de,
                              QStringLiteral("já existe ") + para, Op::Renomeacao);
        throw ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(de, motivo), de, motivo,
                          Op::Renomeacao);
    }
}

}   // namespace zq

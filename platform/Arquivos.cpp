#include "platform/Arquivos.h"

#include "platform/Erro.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
        return TextoNomeDePasta;
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de acesso");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disco cheio");
    case EFBIG:
        return TextoArquivoGrandeDemais;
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

namespace {

// The error of a save that failed, with the system's reason.
ErroArquivo erroGravacao(const QString &caminho, int numeroSistema)
{
    const QString motivo = MotivoFalhaArquivo(numeroSistema);
    return ErroArquivo(ErroAcessoArquivo, QStringLiteral("Path/File access error: %1 (%2)").arg(caminho, motivo), caminho,
                       motivo);
}

// A temporary file being written beside its target: removed unless it took the target's name.
class TemporarioAoLado
{
public:
    TemporarioAoLado(const TemporarioAoLado &) = delete;
    TemporarioAoLado &operator=(const TemporarioAoLado &) = delete;
    // Creates it, exclusively, in 'pasta' under a short name of its own: the target's name may
    // already be as long as the system allows. erroCriacao() tells whether it was made.
    explicit TemporarioAoLado(const QByteArray &pasta) : m_nome(pasta + "/.zq.XXXXXX")
    {
        m_fd = ::mkostemp(m_nome.data(), O_CLOEXEC);
        m_erroCriacao = m_fd < 0 ? errno : 0;
    }
    ~TemporarioAoLado()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_erroCriacao == 0 && !m_renomeado)
            ::unlink(m_nome.constData());
    }
    int erroCriacao() const { return m_erroCriacao; }

    // Each step returns 0 when done, else the system's error number read right after the call.
    int poeModo(mode_t modo) { return ::fchmod(m_fd, modo) == 0 ? 0 : errno; }
    int escreve(const QByteArray &dados)
    {
        const char *p = dados.constData();
        qsizetype resta = dados.size();
        while (resta > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(resta));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                return EIO;
            p += n;
            resta -= n;
        }
        return 0;
    }
    int descarregaEFecha()
    {
        int r;
        do
            r = ::fsync(m_fd);
        while (r != 0 && errno == EINTR);
        if (r != 0)
            return errno;
        const int fd = std::exchange(m_fd, -1);
        // Linux closes the descriptor also when close() is interrupted, and the bytes are already
        // on the disk: only another error is a failure.
        if (::close(fd) != 0 && errno != EINTR)
            return errno;
        return 0;
    }
    int renomeiaPara(const QByteArray &alvo)
    {
        if (::rename(m_nome.constData(), alvo.constData()) != 0)
            return errno;
        m_renomeado = true;
        return 0;
    }

private:
    QByteArray m_nome;
    int m_fd = -1;
    int m_erroCriacao = 0;
    bool m_renomeado = false;
};

// Saves 'dados' over 'caminho': a temporary file beside it, every write, the flush to the disk
// and the close checked, then renamed over it. 'modoNovo' is the mode of a new file;
// 'mantemModo' keeps an existing file's own mode instead.
void gravaInteiro(const QString &caminho, const QByteArray &dados, mode_t modoNovo, bool mantemModo)
{
    if (caminho.isEmpty())
        throw erroGravacao(caminho, ENOENT);
    // A link is followed: the file it names is the one saved.
    QString destino = caminho;
    const QFileInfo info(caminho);
    if (info.isSymLink() && info.exists())
        destino = info.canonicalFilePath();
    const QByteArray alvo = QFile::encodeName(destino);
    mode_t modo = modoNovo;
    struct stat st {};
    if (::stat(alvo.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw erroGravacao(caminho, EISDIR);
        // The file is replaced, not written: its own rights decide whether the user may.
        if (::faccessat(AT_FDCWD, alvo.constData(), W_OK, AT_EACCESS) != 0)
            throw erroGravacao(caminho, errno);
        if (mantemModo)
            modo = st.st_mode & 0777;
    } else if (errno != ENOENT) {
        throw erroGravacao(caminho, errno);
    }
    const int barra = alvo.lastIndexOf('/');
    const QByteArray pasta = barra < 0 ? QByteArray(".") : barra == 0 ? QByteArray("/") : alvo.left(barra);

    TemporarioAoLado temporario(pasta);
    int e = temporario.erroCriacao();
    if (e == 0)
        e = temporario.poeModo(modo);   // the rights before any byte is in it
    if (e == 0)
        e = temporario.escreve(dados);
    if (e == 0)
        e = temporario.descarregaEFecha();
    if (e == 0)
        e = temporario.renomeiaPara(alvo);
    if (e != 0)
        throw erroGravacao(caminho, e);
    // The new name on the disk as well; the file is whole and in place already, so a folder that
    // cannot be flushed changes nothing the user could correct.
    const int dir = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}   // namespace

void GravaArquivo(const QString &caminho, const QByteArray &dados)
{
    // A file holding a secret (the connection file) is the owner's alone, also when it replaces
    // one with wider rights.
    gravaInteiro(caminho, dados, S_IRUSR | S_IWUSR, false);
}

void GravaArquivo(const QString &caminho, const QByteArray &dados, QFileDevice::Permissions permissoes)
{
    gravaInteiro(caminho, dados, modoDe(permissoes), true);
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

/*
 * Finds, reads and creates the text files of one print folder. PastaImpressao resolves names in
 * the folder without regard to letter case; it reads a file whole and decodes it from the Windows
 * code page. It can also create a new file under the first free numbered name and hand it to
 * ArquivoTexto. ArquivoTexto owns the QFile and writes each line in the code page with CR LF. It
 * then closes the file with fecha, or closes and removes it with descarta. Write failures become
 * ErroArquivo with the file's path and the reason taken from the QFile.
 */
#include "shipping/PastaImpressao.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "platform/Aplicacao.h"
#include "platform/Arquivos.h"
#include "platform/Cp1252.h"
#include "platform/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace zq {

namespace {

// Beyond this many names taken the folder is not a print folder any more.
constexpr int MaximoSufixos = 9999;

ErroArquivo erroEscrita(const QString &caminho, const QString &motivo)
{
    // Every write failure of this file goes through here, with the access error code and a message
    // that carries both the path and the reason.
    return ErroArquivo(ErroAcessoArquivo, QStringLiteral("Erro de acesso ao arquivo %1: %2").arg(caminho, motivo), caminho, motivo);
}

}   // namespace

// ---- ArquivoTexto --------------------------------------------------------------------------------

ArquivoTexto::ArquivoTexto(std::unique_ptr<QFile> arquivo, QString caminho)
    : m_arquivo(std::move(arquivo)), m_caminho(std::move(caminho))
{
}

ArquivoTexto::ArquivoTexto(ArquivoTexto &&) noexcept = default;
ArquivoTexto &ArquivoTexto::operator=(ArquivoTexto &&) noexcept = default;

ArquivoTexto::~ArquivoTexto()
{
    // A moved-from object holds no QFile, so aberto() guards the close.
    if (aberto())
        m_arquivo->close();
}

bool ArquivoTexto::aberto() const { return m_arquivo && m_arquivo->isOpen(); }

void ArquivoTexto::escreveLinha(const QString &linha)
{
    if (!aberto())
        throw erroEscrita(m_caminho, QStringLiteral("arquivo fechado"));
    // Characters the code page lacks are replaced rather than refused, and CR LF is added here, so
    // callers pass lines without an ending.
    const QByteArray bytes = paraCp1252Substituindo(linha) + QByteArrayLiteral("\r\n");
    // errno is cleared so that a value left by an earlier call is not read as the cause of this
    // write; a short write counts as a failure.
    errno = 0;
    if (m_arquivo->write(bytes) != bytes.size())
        throw erroEscrita(m_caminho, MotivoFalhaArquivo(*m_arquivo));
}

void ArquivoTexto::descarta()
{
    // Nothing to remove after a move.
    if (!m_arquivo)
        return;
    if (m_arquivo->isOpen())
        m_arquivo->close();
    // The file is closed first, and then removed even when fecha already closed it.
    m_arquivo->remove();
}

void ArquivoTexto::fecha()
{
    if (!aberto())
        return;
    errno = 0;
    // The flush comes before the close so that a failure to write the buffered bytes can be
    // reported. The reason is read before close() changes the file's state, and the error is
    // thrown only after the close, so the file is closed either way.
    const bool ok = m_arquivo->flush();
    const QString motivo = ok ? QString() : MotivoFalhaArquivo(*m_arquivo);
    m_arquivo->close();
    if (!ok)
        throw erroEscrita(m_caminho, motivo);
}

// ---- PastaImpressao ------------------------------------------------------------------------------

PastaImpressao::PastaImpressao(QString pasta) : m_pasta(std::move(pasta)) {}

PastaImpressao PastaImpressao::daSessao() { return PastaImpressao(sessao().DiretorioAnexos); }

bool PastaImpressao::valida() const
{
    // A blank name, a path that does not exist and a path to a plain file are all invalid.
    return !m_pasta.trimmed().isEmpty() && ExisteCaminho(m_pasta) && QFileInfo(m_pasta).isDir();
}

QString PastaImpressao::localiza(const QString &nome) const
{
    const QString caminho = localizaArquivo(m_pasta, nome);
    // A match that is a folder counts as no file.
    return !caminho.isEmpty() && QFileInfo(caminho).isFile() ? caminho : QString();
}

QString PastaImpressao::caminho(const QString &nome) const
{
    // Adds the separator only when the folder text lacks one, so "C:/imp/" and "C:/imp" both give
    // "C:/imp/X.TXT".
    return m_pasta.endsWith(QLatin1Char('/')) ? m_pasta + nome : m_pasta + QLatin1Char('/') + nome;
}

QString PastaImpressao::leTexto(const QString &nome) const
{
    const QString achado = localiza(nome);
    if (achado.isEmpty())
        throw ErroArquivo(ErroArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + caminho(nome), caminho(nome),
                          QStringLiteral("arquivo não encontrado"), ErroArquivo::Operacao::Leitura);
    // The whole file is read and decoded from the code page.
    return deCp1252(LeArquivo(achado));
}

ArquivoTexto PastaImpressao::criaNovo(const QString &base, const QString &extensao) const
{
    for (int n = 1; n <= MaximoSufixos; ++n) {
        // Example: base "ET1" and ".TXT" try "ET1.TXT", then "ET1_2.TXT", "ET1_3.TXT", up to
        // "ET1_9999.TXT".
        const QString nome = n == 1 ? base + extensao : base + QStringLiteral("_%1").arg(n) + extensao;
        // A name taken in another letter case is taken: on Windows it is the same file.
        if (!localizaArquivo(m_pasta, nome).isEmpty())
            continue;
        const QString alvo = caminho(nome);
        auto arquivo = std::make_unique<QFile>(alvo);
        errno = 0;
        // NewOnly fails when the name exists, so a file made between the lookup and the open is
        // never truncated.
        if (arquivo->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return ArquivoTexto(std::move(arquivo), alvo);
        const QString motivo = MotivoFalhaArquivo(*arquivo);
        // Created meanwhile by another station: the next name.
        if (QFileInfo::exists(alvo))
            continue;
        // A failure that leaves no file at that name is a real error and stops the search.
        throw erroEscrita(alvo, motivo);
    }
    // All 9,999 names were taken.
    throw erroEscrita(caminho(base + extensao), QStringLiteral("nomes esgotados"));
}

}   // namespace zq

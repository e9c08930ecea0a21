#pragma once
// Files the program writes: whole or not at all. The bytes go to a temporary file beside the
// target, under a short name of its own; every write, the flush to the disk and the close are
// checked, and only then it replaces the target; a failed save keeps the old file byte for byte.

#include "platform/Erro.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace zq {

enum NumeroErroArquivo : int {
    ErroNomeArquivo = 52,        // bad file name or number
    ErroArquivoNaoEncontrado = 53,
    ErroArquivoExistente = 58,   // file already exists
    ErroAcessoArquivo = 75,      // path/file access error
    ErroCaminhoNaoEncontrado = 76,
};

// A file the program could not write, read or rename: the run-time error (its number and the
// description the error box shows) with the file and the system's reason, and the short warning
// the windows show for it instead of ending the program.
class ErroArquivo : public ErroExecucao
{
public:
    enum class Operacao { Gravacao, Leitura, Renomeacao };

    ErroArquivo(int numero, QString descricao, QString arquivo, QString motivo, Operacao operacao = Operacao::Gravacao);

    const QString &arquivo() const { return m_arquivo; }
    const QString &motivo() const { return m_motivo; }
    Operacao operacao() const { return m_operacao; }
    // "Não foi possível gravar o arquivo <file>: <reason>. Verifique e corrija"
    QString aviso() const;

private:
    QString m_arquivo;
    QString m_motivo;
    Operacao m_operacao;
};

inline const QString TextoFalhaGravacaoArquivo = QStringLiteral("Não foi possível gravar o arquivo %1: %2. Verifique e corrija");
inline const QString TextoFalhaLeituraArquivo = QStringLiteral("Não foi possível ler o arquivo %1: %2. Verifique e corrija");
inline const QString TextoFalhaRenomeacaoArquivo = QStringLiteral("Não foi possível renomear o arquivo %1: %2. Verifique e corrija");

// The reason of a write past the size of file the process may write (its RLIMIT_FSIZE, or the file
// system's largest file).
inline const QString TextoArquivoGrandeDemais = QStringLiteral("o arquivo passa do tamanho que o programa pode gravar");

// The reason of a save whose target is a folder.
inline const QString TextoNomeDePasta = QStringLiteral("o nome é de uma pasta");

// The reason a file operation failed, from the system's error number (errno, read at once after
// the failed call): the program's own words for the common ones (a file or folder that does not
// exist, no permission, a full disk, ...), else the system's text; 'textoSistema' (the file
// object's own) when the number tells nothing (0).
QString MotivoFalhaArquivo(int numeroSistema, const QString &textoSistema = {});
// The same for a file object's failed call, called at once after it (set errno to 0 before the
// call: a call Qt refuses without the system leaves it so, and the file object's text serves).
QString MotivoFalhaArquivo(const QFileDevice &arquivo);

// The rights of a file the user saves (an export, a PDF): read and write as the user's file
// creation mask allows (0644 under the usual mask 022).
QFileDevice::Permissions PermissoesArquivoUsuario();

// Writes 'dados' to 'caminho' with read and write rights for the owner alone, also over a file
// that had wider ones (the connection file holds a password).
// Throws ErroArquivo 75 with the system's reason when the file cannot be written (the target is a
// folder, an existing file the user may not write, a full disk, ...); the old file, if any, stays
// byte for byte, and no temporary file is left.
void GravaArquivo(const QString &caminho, const QByteArray &dados);
// The same for a file the user saves (an export, a PDF): a new file gets 'permissoes'
// (PermissoesArquivoUsuario), an existing one keeps its own rights.
void GravaArquivo(const QString &caminho, const QByteArray &dados, QFileDevice::Permissions permissoes);

// Reads a whole file. Throws ErroArquivo 53 when it does not exist (or is not a plain file),
// 75 when it cannot be opened or read to its end.
QByteArray LeArquivo(const QString &caminho);

// Renames a file; never replaces one. Throws ErroArquivo 58 when a file of the new name exists,
// 53 when the file does not exist, 75 when the rename fails otherwise.
void RenomeiaArquivo(const QString &de, const QString &para);

}   // namespace zq

#pragma once
// Files the program writes: whole, owner-only, and never half-written. The bytes go to a
// temporary file beside the target, which then replaces it; a failed write keeps the old file.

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

// Writes 'dados' to 'caminho' with read and write rights for the owner alone.
// Throws ErroArquivo 75 when the file cannot be written; the old file, if any, stays, and no
// temporary file is left.
void GravaArquivo(const QString &caminho, const QByteArray &dados);
// The same with other rights (a file the user saves: PermissoesArquivoUsuario).
void GravaArquivo(const QString &caminho, const QByteArray &dados, QFileDevice::Permissions permissoes);

// Reads a whole file. Throws ErroArquivo 53 when it does not exist (or is not a plain file),
// 75 when it cannot be opened or read to its end.
QByteArray LeArquivo(const QString &caminho);

// Renames a file; never replaces one. Throws ErroArquivo 58 when a file of the new name exists,
// 53 when the file does not exist, 75 when the rename fails otherwise.
void RenomeiaArquivo(const QString &de, const QString &para);

}   // namespace zq

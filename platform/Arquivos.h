#pragma once
// Files the program writes: whole, owner-only, and never half-written. The bytes go to a
// temporary file beside the target, which then replaces it; a failed write keeps the old file.

#include <QByteArray>
#include <QString>

namespace zq {

enum NumeroErroArquivo : int {
    ErroNomeArquivo = 52,        // bad file name or number
    ErroArquivoNaoEncontrado = 53,
    ErroArquivoExistente = 58,   // file already exists
    ErroAcessoArquivo = 75,      // path/file access error
    ErroCaminhoNaoEncontrado = 76,
};

// Writes 'dados' to 'caminho' with read and write rights for the owner alone.
// Throws ErroExecucao (75) when the file cannot be written; the old file, if any, stays.
void GravaArquivo(const QString &caminho, const QByteArray &dados);

// Reads a whole file. Throws ErroExecucao 53 when it does not exist (or is not a plain file),
// 75 when it cannot be read.
QByteArray LeArquivo(const QString &caminho);

// Renames a file; never replaces one. Throws ErroExecucao 58 when a file of the new name exists,
// 53 when the file does not exist, 75 when the rename fails otherwise.
void RenomeiaArquivo(const QString &de, const QString &para);

}   // namespace zq

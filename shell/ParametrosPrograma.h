#pragma once
// The program's parameter tables apart from their windows: the print folder (PARAMZQIMP, one
// row for the whole database, LOCALANEXO 80) and the window arrangement per user (PARAMZQAMB,
// USUARIO 15, AMBTELAS "S" cascade or "N" top-left corner).
//
// The print folder is where the label printing finds its template and its batch and writes its
// label files, on every station: a folder is accepted only when it exists as a folder and fits
// the column, so it is never stored cut or as a pattern.

#include <QString>
#include <optional>

namespace zq {

inline const QString TextoDiretorioInvalido = QStringLiteral("Diretorio inválido");
inline const QString TextoParametroExcluirAssociados =
    QStringLiteral("Registro não pode ser excluído, há registros associados a ele");

// The width of PARAMZQIMP.LOCALANEXO.
inline constexpr int LarguraLocalAnexo = 80;

// True when the text (trailing blanks aside) names an existing folder that fits LOCALANEXO: not
// blank, at most 80 characters, not a file, no "*" or "?".
bool DiretorioValido(const QString &texto);

// The folder of the first PARAMZQIMP row, doubled backslashes made single, trailing blanks
// removed; nullopt when the table is empty. Throws dao::DaoError.
std::optional<QString> LeDiretorioAnexos();

// The statements of the print folder for a server kind: the text blank-filled and cut to 80,
// its backslashes doubled inside the literal on SYBASEANY (where the backslash escapes).
QString InsercaoDiretorioAnexos(const QString &pasta, const QString &servidor);
QString AlteracaoDiretorioAnexos(const QString &pasta, const QString &servidor);   // every row
QString ExclusaoDiretorioAnexos();                                                  // every row

// The user's AMBTELAS; nullopt when the user has no row. Throws dao::DaoError.
std::optional<QString> LeAmbienteTelas(const QString &usuario);
QString InsercaoAmbienteTelas(const QString &usuario, const QString &ambTelas);
QString AlteracaoAmbienteTelas(const QString &usuario, const QString &ambTelas);

}   // namespace zq

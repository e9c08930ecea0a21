#pragma once
// The hand-back to the calling module: the 116-character string that carries the connection and
// the login context to "ZYMZQ.EXE" of the program's folder, by column:
//   1-60 connect string, 61-75 connection file, 76-77 company (zero-filled), 78-92 user,
//   93-107 server kind, 108 decimal separator, 109-116 calling module.

#include <QString>

namespace zq {

struct Sessao;

inline const QString ProgramaRetorno = QStringLiteral("ZYMZQ.EXE");
inline const QString ContextoProgramaRetorno =
    QStringLiteral("Função não está instalada corretamente, verifique e corrija antes de tentar novamente");

// The calling module's code after an interactive login.
inline const QString ModuloLogin = QStringLiteral("ChamadaModulo");

inline constexpr int TamanhoStringRetorno = 116;

// The hand-back string of a login context.
QString StringRetorno(const Sessao &s);

// True when the program was started by another module (not through the login window).
bool IniciadoPorOutroModulo(const Sessao &s);

}   // namespace zq

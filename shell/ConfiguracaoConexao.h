#pragma once
// The connection-file editor apart from its window: the checks of its boxes before a write.

#include <QString>

namespace zq {

inline const QString TextoInformeServidor = QStringLiteral("Informe o Nome Comercial do Banco de Dados.");
inline const QString TextoInformeConexao = QStringLiteral("Informe o string de conexão para o Banco de Dados");
inline const QString TextoInformeSeparador = QStringLiteral("Informe o símbolo de separação decimal do Banco de Dados.");

// The box whose check failed.
enum class CampoConexao { Nenhum, Servidor, Conexao, Separador };

// The server kind, the connect string and the separator must not be blank; the first that is
// shows its message (an OK box without icon and title). The specific routine may be empty.
// SQLITE and POSTGRESQL take "." only (TextoSeparadorPonto, on the separator).
CampoConexao ValidaCampos(const QString &servidor, const QString &conexao, const QString &separador);

}   // namespace zq

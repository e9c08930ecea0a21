#pragma once
// The connection-file editor apart from its window: the checks of its boxes before a write.

#include <QString>

namespace zq {

inline const QString TextoInformeServidor = QStringLiteral("Informe o Nome Comercial do Banco de Dados.");
inline const QString TextoInformeConexao = QStringLiteral("Informe o string de conexão para o Banco de Dados");
inline const QString TextoInformeSeparador = QStringLiteral("Informe o símbolo de separação decimal do Banco de Dados.");

// A value the connection file cannot hold: a character beyond its code page (Windows-1252: an
// emoji, a Greek or CJK letter) or a line break, which would end the value's line. %1 is the box's
// label, %2 the character: shown in quotes and by its code (which tells an invisible or combining
// one apart), a control character by its code alone.
inline const QString TextoCaractereForaDoArquivo =
    QStringLiteral("O campo \"%1\" contém um caractere que o arquivo de conexão não aceita: %2. "
                   "Use somente caracteres do Windows-1252 (Europa Ocidental), sem quebra de linha.");

// The first character of a value that the connection file cannot hold (one its code page lacks, a
// lone half of a pair included, or a line break).
struct CaractereRecusado {
    qsizetype posicao = -1;   // in UTF-16 units; -1: the file holds every character
    qsizetype tamanho = 0;    // 2 for a character beyond U+FFFF
    explicit operator bool() const { return posicao >= 0; }
};
CaractereRecusado CaractereForaDoArquivo(const QString &valor);

// TextoCaractereForaDoArquivo for the box labelled 'campo' and the character 'recusado' of 'valor'.
QString TextoRecusaCaractere(const QString &campo, const QString &valor, const CaractereRecusado &recusado);

// The box whose check failed.
enum class CampoConexao { Nenhum, Servidor, Conexao, Separador };

// The server kind, the connect string and the separator must not be blank; the first that is
// shows its message (an OK box without icon and title). The specific routine may be empty.
// SQLITE and POSTGRESQL take "." only (TextoSeparadorPonto, on the separator).
CampoConexao ValidaCampos(const QString &servidor, const QString &conexao, const QString &separador);

}   // namespace zq

#pragma once
// Connection files: "*.INI" files of the program's folder, in the Windows ANSI code page, one
// line per key: the key, "=" and the value, each value scrambled by CodificaConfiguracao.
// Lines end with CR LF; a reader takes them in any order, the last of a repeated key wins,
// and lines with another key or without "=" are skipped. The reader takes whole lines, so a
// value may hold commas, quotes and leading blanks.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zq {

namespace chave {
inline const QString ServidorDados = QStringLiteral("Servidor de Dados SQL");
inline const QString StringConexao = QStringLiteral("String de Conexão");
inline const QString SeparadorDecimal = QStringLiteral("Separador Decimal");
inline const QString RotinasEspecificas = QStringLiteral("Rotinas Específicas");
}   // namespace chave

// The connect string of a file that is not configured yet (compared after trimming).
inline const QString ConexaoNaoConfigurada = QStringLiteral("ZYMZQ");

inline constexpr int ModoCodifica = 1;     // any other mode unscrambles
inline constexpr int ModoDecodifica = 2;

// The value scrambler: mode 1 scrambles, any other unscrambles. The result is blank-padded or
// cut to 'tamanho'. Trailing blanks of the text are kept as blanks; characters outside the
// base set (accents, controls) pass unchanged; scrambling then unscrambling with the same
// length gives the text back.
QString CodificaConfiguracao(const QString &texto, int tamanho, int modo);

// SQLITE and POSTGRESQL read numbers written into SQL with "." only: their files keep "." as
// the decimal separator. The other kinds take "." or ",".
inline const QString TextoSeparadorPonto =
    QStringLiteral("O separador decimal do SQLITE e do POSTGRESQL é o ponto (\".\").");
bool SeparadorAceito(const QString &servidor, const QString &separador);

// The values of one file, in clear; a key the file does not hold stays unset.
struct ValoresConexao {
    std::optional<QString> servidor;     // "Servidor de Dados SQL"
    std::optional<QString> conexao;      // "String de Conexão"
    std::optional<QString> separador;    // "Separador Decimal"
    std::optional<QString> rotinas;      // "Rotinas Específicas": read and written, no effect
    bool semLinhas = true;               // the file held no line at all
};

// Reads the bytes of a connection file.
ValoresConexao InterpretaConexao(const QByteArray &conteudo);

// The bytes of a connection file: the four keys in order, each value scrambled, CR LF after
// every line. An unset value is written empty. Throws ErroExecucao (5) when a value holds a
// line break or a character the code page cannot hold, or when the separator is one the server
// kind does not take (SeparadorAceito).
QByteArray MontaConexao(const ValoresConexao &valores);

// Reads the connection file at 'caminho' into the login context (ServidorDados, StringConexao,
// SeparadorDecimal); a key missing from the file leaves its variable as it was. A file with no
// line shows "Arquivo inválido" and returns false. Throws ErroExecucao (53, 75) when the file
// cannot be read.
bool LeArquivoConexao(const QString &caminho);

// Reads a file without touching the login context (the editor shows the values).
ValoresConexao LeValoresConexao(const QString &caminho);

// Writes a connection file, owner-only, through a temporary file: a failure keeps the old file.
void GravaArquivoConexao(const QString &caminho, const ValoresConexao &valores);

}   // namespace zq

/*
 * Checks the connection editor's values before they are written. CaractereForaDoArquivo finds the
 * first character the file cannot hold, and TextoRecusaCaractere builds the message naming it.
 * ValidaCampos tests for blank boxes in a fixed order, then the separator, and shows the message
 * of the first box that fails.
 */
#include "shell/ConfiguracaoConexao.h"

#include "core/forms/Mensagens.h"
#include "platform/Cp1252.h"
#include "platform/DaoSuplementares.h"
#include "shell/ArquivoConexao.h"

namespace zq {

CaractereRecusado CaractereForaDoArquivo(const QString &valor)
{
    for (qsizetype i = 0; i < valor.size();) {
        // Steps by whole characters, so a surrogate pair is tested as one character, with n equal
        // to 2.
        const qsizetype n = dao::unitsOfCharacterAt(valor, i);
        const QChar c = valor[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || !cabeEmCp1252(valor.mid(i, n)))
            return {i, n};
        i += n;
    }
    return {};
}

QString TextoRecusaCaractere(const QString &campo, const QString &valor, const CaractereRecusado &recusado)
{
    const QString caractere = valor.mid(recusado.posicao, recusado.tamanho);
    // A pair is joined into one code point; the name is padded to at least four hex digits and
    // upper-cased, so code 0x41 gives "U+0041".
    const char32_t codigo = recusado.tamanho == 2 ? QChar::surrogateToUcs4(caractere[0], caractere[1]) : caractere[0].unicode();
    const QString nome = QStringLiteral("U+%1").arg(uint(codigo), 4, 16, QLatin1Char('0')).toUpper();
    // C0 and C1 control characters are invisible, so the message names them by code alone.
    const bool controle = codigo < 0x20 || (codigo >= 0x7F && codigo < 0xA0);
    return TextoCaractereForaDoArquivo.arg(campo, controle ? nome : QStringLiteral("\"%1\" (%2)").arg(caractere, nome));
}

CampoConexao ValidaCampos(const QString &servidor, const QString &conexao, const QString &separador)
{
    // The array's order decides which blank box is reported when several are blank.
    const std::pair<const QString &, CampoConexao> casos[] = {
        {servidor, CampoConexao::Servidor},
        {conexao, CampoConexao::Conexao},
        {separador, CampoConexao::Separador},
    };
    for (const auto &[texto, campo] : casos) {
        if (!texto.trimmed().isEmpty())
            continue;
        Informa(campo == CampoConexao::Servidor  ? TextoInformeServidor
                : campo == CampoConexao::Conexao ? TextoInformeConexao
                                                 : TextoInformeSeparador);
        return campo;
    }
    // The separator rule runs only once all three boxes are filled.
    if (!SeparadorAceito(servidor, separador)) {
        Informa(TextoSeparadorPonto);
        return CampoConexao::Separador;
    }
    return CampoConexao::Nenhum;
}

}   // namespace zq

#include "shell/Senha.h"

#include "core/reports/Colunas.h"
#include "core/db/Conversoes.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"

namespace zq {

namespace {

// The key the suite's passwords are stored under unless the setting names another.
const QString ChavePadrao = QStringLiteral("QORTEVUM");

constexpr int PosicoesSenha = 8;

// Upper case one character for one: a character outside plain ASCII never becomes one of the
// alphabet's letters (the dotless i stays what it is).
QChar maiuscula(QChar c)
{
    const QChar m = c.toUpper();
    return c.unicode() >= 0x80 && m.unicode() < 0x80 ? c : m;
}

// One position through the square table of an alphabet: row r, column c (both from 1) hold the
// character at ((r - 1) + (c - 1)) mod n + 1.
QChar codificaPosicao(QChar entrada, QChar chave, bool codifica, const QString &alfabeto)
{
    if (entrada == QLatin1Char(' '))
        return QLatin1Char(' ');
    const qsizetype n = alfabeto.size();
    const qsizetype r = chave == QLatin1Char(' ') ? -1 : alfabeto.indexOf(chave);
    if (r < 0)
        return QLatin1Char(' ');
    if (codifica) {
        const qsizetype c = alfabeto.indexOf(maiuscula(entrada));
        if (c < 0)
            return QLatin1Char(' ');
        return alfabeto[(r + c) % n];
    }
    // The row whose cell in the key's column holds the character exactly.
    const qsizetype c = alfabeto.indexOf(entrada);
    if (c < 0)
        return QLatin1Char(' ');
    return alfabeto[((c - r) % n + n) % n];
}

}   // namespace

bool ChaveSenhaValida(const QString &chave)
{
    if (chave.size() != PosicoesSenha)
        return false;
    for (const QChar c : chave)
        if (!AlfabetoLetras.contains(c))
            return false;
    return true;
}

QString ChaveSenha()
{
    const QString definida = qEnvironmentVariable(VariavelChaveSenha).trimmed().toUpper();
    return ChaveSenhaValida(definida) ? definida : ChavePadrao;
}

QString CodificaSenha(const QString &texto, const QString &modo, const QString &servidor, const QString &chave)
{
    const bool codifica = modo == ModoCodificaSenha;
    const QString entrada = AlinhaEsquerda(texto, PosicoesSenha);
    const QString k = AlinhaEsquerda(chave.left(texto.trimmed().size()), PosicoesSenha);
    const bool primeiraLetra = servidor == ServidorSenhaLetra;
    QString out(PosicoesSenha, QLatin1Char(' '));
    for (int i = 0; i < PosicoesSenha; ++i)
        out[i] = codificaPosicao(entrada[i], k[i], codifica, i == 0 && primeiraLetra ? AlfabetoLetras : AlfabetoSenha);
    return out;
}

QString CodificaSenha(const QString &texto, const QString &modo)
{
    return CodificaSenha(texto, modo, sessao().ServidorDados, ChaveSenha());
}

QString NormalizaSenha(const QString &texto)
{
    QString out = texto.left(PosicoesSenha).leftJustified(PosicoesSenha, QLatin1Char(' '));
    for (QChar &c : out)
        c = maiuscula(c);
    return out;
}

std::optional<QString> RecusaSenha(const QString &senha, const QString &servidor)
{
    if (senha.trimmed().isEmpty())
        return TextoSenhaNaoCadastrada;
    const QString util = SemBrancosFinais(senha);
    const bool primeiraLetra = servidor == ServidorSenhaLetra;
    for (qsizetype i = 0; i < util.size(); ++i) {
        const QString &alfabeto = i == 0 && primeiraLetra ? AlfabetoLetras : AlfabetoSenha;
        if (!alfabeto.contains(maiuscula(util[i])))
            return TextoVerifiqueSenha;
    }
    return std::nullopt;
}

bool ValidaSenha(const QString &senha)
{
    const std::optional<QString> recusa = RecusaSenha(senha, sessao().ServidorDados);
    if (!recusa)
        return false;
    Aviso(*recusa);
    return true;
}

bool SenhaExpirada(const QString &renova, const QDate &hoje)
{
    if (renova == QLatin1String("00000000"))
        return true;
    const QDate data = QDate::fromString(renova.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!data.isValid() || renova.trimmed().size() != 8)
        return true;
    // QDate::addMonths keeps the day, or takes the month's last day when the month is shorter.
    return hoje > data.addMonths(3);
}

}   // namespace zq

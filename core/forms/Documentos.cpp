/*
 * Checks the check digits of CPF, CNPJ and nine-digit state registrations, and cuts CPF and CNPJ
 * fields into their display forms. Each check first copies the needed characters into an int array
 * with leDigitos, which refuses short texts and non-digits, then computes each check digit with
 * digitoModulo11 and compares it with the typed one. The second digit's pass adds the computed
 * first digit with weight 2 through the extra sum. Other states' registrations go to the platform
 * check, and ConfereInscricao turns its code into a box.
 */
#include "core/forms/Documentos.h"

#include "core/forms/Mensagens.h"
#include "platform/InscricaoEstadual.h"

#include <initializer_list>

namespace zq {

namespace {

// The digits of positions primeira.. (1-based) read for a check: false when the text is too
// short or holds anything but a digit there.
bool leDigitos(const QString &texto, int primeira, int quantos, int *saida)
{
    // Too short: a CNPJ read from position 2 needs 1 + 14 = 15 characters.
    if (texto.size() < primeira - 1 + quantos)
        return false;
    for (int i = 0; i < quantos; ++i) {
        const QChar c = texto.at(primeira - 1 + i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // The digit's value, from its character code: '7' gives 7.
        saida[i] = c.unicode() - '0';
    }
    return true;
}

// Sum of the digits times the weights; remainder of 11; 0 or 1 give 0, any other r gives 11 - r.
int digitoModulo11(const int *digitos, std::initializer_list<int> pesos, int extra = 0)
{
    int soma = extra;
    int i = 0;
    for (int w : pesos)
        soma += digitos[i++] * w;
    const int r = soma % 11;
    // With a sum of 210, r is 1 and the digit is 0; with a sum of 200, r is 2 and the digit is 9.
    return r < 2 ? 0 : 11 - r;
}

}   // namespace

bool ValidaCPF(const QString &cpf)
{
    int d[11];
    if (!leDigitos(cpf, 1, 11, d))
        return false;
    const int primeiro = digitoModulo11(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The nine weights stop before d[9], so the first check digit enters with weight 2 as the
    // computed value, not as the typed one.
    const int segundo = digitoModulo11(d, {11, 10, 9, 8, 7, 6, 5, 4, 3}, 2 * primeiro);
    return d[9] == primeiro && d[10] == segundo;
}

bool ValidaCNPJ(const QString &cnpj)
{
    int d[14];
    // Starts at position 2, so the field's first character is never read.
    if (!leDigitos(cnpj, 2, 14, d))
        return false;
    const int primeiro = digitoModulo11(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int segundo = digitoModulo11(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3}, 2 * primeiro);
    return d[12] == primeiro && d[13] == segundo;
}

QString FormataCPF(const QString &cpf) { return cpf.mid(0, 9) + QLatin1Char('-') + cpf.mid(9, 2); }

QString FormataCNPJ(const QString &cnpj)
{
    // Indexes from 1, skipping the field's leading character.
    return cnpj.mid(1, 2) + QLatin1Char('.') + cnpj.mid(3, 3) + QLatin1Char('.') + cnpj.mid(6, 3) + QLatin1Char('/')
           + cnpj.mid(9, 4) + QLatin1Char('-') + cnpj.mid(13, 2);
}

QString FormataCNPJCurto(const QString &cnpj)
{
    return cnpj.mid(1, 8) + QLatin1Char('/') + cnpj.mid(9, 4) + QLatin1Char('-') + cnpj.mid(13, 2);
}

int ConsisteInscricao(const QString &inscricao, const QString &uf) { return ConsisteInscricaoEstadual(inscricao, uf); }

bool ConfereInscricao(const QString &inscricao, const QString &uf)
{
    const int codigo = ConsisteInscricao(inscricao, uf);
    if (codigo == InscricaoValida)
        return true;
    // Any code but valid and invalid gets the plain box with its number.
    if (codigo == InscricaoInvalida)
        Aviso(QStringLiteral("Inscrição Estadual inválida para ") + uf + QLatin1Char('.'));
    else
        Informa(QStringLiteral("Error code is :") + QString::number(codigo));
    return false;
}

bool ValidaInscricao9(const QString &inscricao)
{
    int d[9];
    if (inscricao.size() != 9 || !leDigitos(inscricao, 1, 9, d))
        return false;
    // The second digit weighs d[7], the typed first digit; && checks that digit first.
    return d[7] == digitoModulo11(d, {8, 7, 6, 5, 4, 3, 2}) && d[8] == digitoModulo11(d, {9, 8, 7, 6, 5, 4, 3, 2});
}

}   // namespace zq

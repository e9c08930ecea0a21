#pragma once
// Brazilian documents: the check digits and display forms of CPF and CNPJ, and the state
// registration ("Inscrição Estadual") checks. A CNPJ field is 15 characters, "0" followed by the
// 14 digits; the checks and display forms read characters 2 to 15 and ignore the first.

#include <QString>

namespace zq {

// True when both check digits of the 11-digit CPF are right. A text too short or with a
// non-digit (a half-typed masked field) among the 11 positions is simply not valid.
bool ValidaCPF(const QString &cpf);
// True when both check digits of the CNPJ field (characters 2-15) are right; same rule for
// short texts and non-digits.
bool ValidaCNPJ(const QString &cnpj);

QString FormataCPF(const QString &cpf);          // "111444777-35"
QString FormataCNPJ(const QString &cnpj);        // "11.222.333/0001-81"
QString FormataCNPJCurto(const QString &cnpj);   // "11222333/0001-81"

// The state-registration check for a UF: 0 valid, 1 invalid, another value when it cannot decide.
int ConsisteInscricao(const QString &inscricao, const QString &uf);

// ConsisteInscricao with the registers' refusal boxes: on 1 the warning "Inscrição Estadual
// inválida para " + UF + "."; on any other code but 0 a plain box "Error code is :" + the code.
// True only for 0; the caller moves the focus back to its field on false.
bool ConfereInscricao(const QString &inscricao, const QString &uf);

// True when a nine-digit registration's two modulus-11 check digits are right; any other length
// or a non-digit gives false.
bool ValidaInscricao9(const QString &inscricao);

}   // namespace zq

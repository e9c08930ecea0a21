#pragma once
// The password change apart from its window: the check of the current password against
// GRLAMATR, the rules of a new password and the update of the password and its renewal date.
// Every message is an OK box without title; the warnings carry the exclamation icon.

#include "core/forms/Erros.h"

#include <QString>

namespace zq {

inline const QString TextoMatriculaNaoCadastrada = QStringLiteral("Matrícula não cadastrada, verifique e corrija.");
inline const QString TextoSenhaAtualNaoConfere = QStringLiteral("Senha atual não confere");
inline const QString TextoSenhaOitoPosicoes = QStringLiteral("A senha deverá ser de 8 posições.");
inline const QString TextoSenhaSemLetra = QStringLiteral("A senha deverá pelo menos um caráter alfabético.");
inline const QString TextoSenhaSemDigito = QStringLiteral("A senha deverá pelo menos um caráter numérico.");
inline const QString TextoSenhaPrimeiraLetra = QStringLiteral("A primeira posição deverá ser alfabética e maiúscula.");
inline const QString TextoSenhaForaDoAlfabeto = QStringLiteral(
    "Senha inválida, favor informe a senha de oito(8) posições usando (ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890)");
inline const QString TextoSenhaIgualAtual = QStringLiteral("A nova senha deverá ser diferente a atual, verifique e corrija");

// A password box's text as the change holds it: apostrophes made blanks, first eight
// characters, blank-padded to 8, upper case.
QString NormalizaSenhaDigitada(const QString &texto);

enum class SenhaAtual { Confere, NaoCadastrada, NaoConfere };

// Enter in "Senha Atual": normalises the text in place and compares it, scrambled, with the
// stored password of the user (the code blank-padded to 15). A missing user warns "Matrícula
// não cadastrada, verifique e corrija."; a different password, a blank stored one or a typed one
// outside the alphabet warns "Senha atual não confere". Throws dao::DaoError.
SenhaAtual ConfereSenhaAtual(const QString &matricula, QString &senha);

enum class NovaSenha { Aceita, Tamanho, SemLetra, SemDigito, PrimeiraNaoLetra, ForaDoAlfabeto, IgualAtual };

// Enter in "Nova Senha": normalises the text in place and shows the message of the first rule it
// breaks: eight positions, a letter, a digit, with server kind "XXXXXX" a letter first, the
// alphabet (ValidaSenha's warning, then the rule's), and unlike the current password (the new
// text is then emptied). 'atual' is the current password box's text.
NovaSenha ConfereNovaSenha(QString &nova, const QString &atual, const QString &servidor);

// Stores the new password scrambled and the server's date as renewal date for the user, in a
// transaction of its own. A locked row warns; any other failure shows the standard error box;
// neither ends the run.
StatusGravacao GravaNovaSenha(const QString &matricula, const QString &nova);

}   // namespace zq

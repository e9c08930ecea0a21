#pragma once
// Passwords of the suite's users (GRLAMATR.AMATR_SENHA): the scrambler shared with the rest of
// the suite, the rules a typed password must follow and the three-month renewal.
//
// The scrambler works over the password alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890" and a
// key text of eight letters. The key is a setting: the environment variable ZQ_CHAVE_SENHA when
// it holds eight letters A-Z, else the suite's default key. Passwords stored under one key are
// read back only with the same key. The key is never logged nor shown.

#include <QDate>
#include <QString>
#include <optional>

namespace zq {

inline const QString AlfabetoSenha = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
inline const QString AlfabetoLetras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The server kind that only changes the password rules: the first position is a letter.
inline const QString ServidorSenhaLetra = QStringLiteral("XXXXXX");

inline const QString ModoCodificaSenha = QStringLiteral("1");   // any other mode unscrambles
inline const QString ModoDecodificaSenha = QStringLiteral("2");

inline const QString TextoSenhaNaoCadastrada = QStringLiteral("Senha não cadastrada. Favor cadastrar a sua senha.");
inline const QString TextoVerifiqueSenha = QStringLiteral("Verifique a senha digitada.");

// The variable that names the key text.
inline constexpr const char *VariavelChaveSenha = "ZQ_CHAVE_SENHA";

// The key text in use: ZQ_CHAVE_SENHA when it is eight letters A-Z (upper-cased), else the
// default key.
QString ChaveSenha();
// Whether a text may serve as key: exactly eight letters A-Z.
bool ChaveSenhaValida(const QString &chave);

// The scrambler: eight positions in, eight out. Mode "1" scrambles (letters found without
// regard to case), any other mode unscrambles. A blank gives a blank, and so does a character
// outside the alphabet or a position whose key character is cut away: the key is cut to the
// length of the text without its leading and trailing blanks. With server kind "XXXXXX" the
// first position goes through the 26 letters alone.
QString CodificaSenha(const QString &texto, const QString &modo, const QString &servidor, const QString &chave);
// The same with the login context's server kind and the key setting.
QString CodificaSenha(const QString &texto, const QString &modo);

// A typed password as the windows hold it: its first eight characters, blank-padded to 8, in
// upper case.
QString NormalizaSenha(const QString &texto);

// The rule a typed password breaks, as its warning text; nothing when it may be used.
// Empty after trimming: "Senha não cadastrada. ..."; a character outside the alphabet (the
// first not a letter, with server kind "XXXXXX"): "Verifique a senha digitada.".
std::optional<QString> RecusaSenha(const QString &senha, const QString &servidor);

// True when the password is refused, after its warning; false when it may be used. Reads the
// login context's server kind.
bool ValidaSenha(const QString &senha);

// Whether the password whose renewal date is 'renova' ("YYYYMMDD") must be changed on 'hoje':
// "00000000", a text that is no date, or a day after the renewal plus three calendar months
// (clamped to the end of a shorter month).
bool SenhaExpirada(const QString &renova, const QDate &hoje);

}   // namespace zq

/*
 * Checks the current password against the stored one, validates a new one and writes it with a
 * renewal date, with no window involved. Each entry first normalises the typed text through
 * NormalizaSenhaDigitada and hands that form back through its by-reference argument, so the caller
 * can show what was actually compared. The two checks show their own messages and return an enum
 * naming the outcome. GravaNovaSenha scrambles with the same CodificaSenha mode the
 * current-password check uses, so a later check of the same text can match.
 */
#include "shell/TrocaSenha.h"

#include "core/forms/Mensagens.h"
#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "shell/Senha.h"

namespace zq {

namespace {

// True at the first character from A to Z. Lower-case and accented letters do not count, and empty
// text gives false.
bool temLetra(const QString &texto)
{
    for (const QChar c : texto)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return true;
    return false;
}

// Only the ASCII digits 0 to 9 count, and empty text gives false.
bool temDigito(const QString &texto)
{
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// Rule breaks use this plain information box; the alphabet and current-password failures use Aviso
// instead.
void mensagem(const QString &texto) { Informa(texto); }

}   // namespace

QString NormalizaSenhaDigitada(const QString &texto) { return NormalizaSenha(TiraAspas(texto)); }

SenhaAtual ConfereSenhaAtual(const QString &matricula, QString &senha)
{
    // The caller's text is replaced by its normalised form before anything is compared.
    senha = NormalizaSenhaDigitada(senha);
    // Only the password column is read, and only the first row returned is compared.
    dao::Recordset rs = sessao().banco().openRecordset(Comando::selecao(QStringLiteral("AMATR_SENHA"), QStringLiteral("GRLAMATR"))
                                                           .onde(QStringLiteral("AMATR_MATRICULA"), Texto(matricula, 15))
                                                           .sql());
    if (rs.eof()) {
        Aviso(TextoMatriculaNaoCadastrada);
        return SenhaAtual::NaoCadastrada;
    }
    // The typed password is scrambled and compared, as the login does; a character outside the
    // alphabet would scramble to a blank and is never taken for one.
    const QString guardada = rs.text("AMATR_SENHA").trimmed();
    // The scramble is cut to 8 and trimmed, so trailing blanks on either side cannot by themselves
    // cause a mismatch.
    const QString digitada = CodificaSenha(senha, ModoCodificaSenha).left(8).trimmed();
    // All four conditions end in the same warning, so the user is not told which one failed. An
    // empty stored password never matches, even against an empty typed one.
    if (guardada.isEmpty() || senha.trimmed().isEmpty() || RecusaSenha(senha, sessao().ServidorDados)
        || digitada != guardada) {
        Aviso(TextoSenhaAtualNaoConfere);
        return SenhaAtual::NaoConfere;
    }
    return SenhaAtual::Confere;
}

NovaSenha ConfereNovaSenha(QString &nova, const QString &atual, const QString &servidor)
{
    nova = NormalizaSenhaDigitada(nova);
    // Length is counted after trimming, so padding blanks do not count. If "AB12" is padded to
    // "AB12    ", it trims back to 4 and fails here.
    if (nova.trimmed().size() < 8) {
        mensagem(TextoSenhaOitoPosicoes);
        return NovaSenha::Tamanho;
    }
    // The rules are checked in this order, and only the first broken one is reported.
    if (!temLetra(nova)) {
        mensagem(TextoSenhaSemLetra);
        return NovaSenha::SemLetra;
    }
    if (!temDigito(nova)) {
        mensagem(TextoSenhaSemDigito);
        return NovaSenha::SemDigito;
    }
    // nova[0] exists because the length check guarantees at least 8 characters. A letter first is
    // required only for the server kind ServidorSenhaLetra.
    if (servidor == ServidorSenhaLetra && !(nova[0] >= QLatin1Char('A') && nova[0] <= QLatin1Char('Z'))) {
        mensagem(TextoSenhaPrimeiraLetra);
        return NovaSenha::PrimeiraNaoLetra;
    }
    // Two warnings are shown: RecusaSenha's own reason, then the general alphabet rule.
    if (const std::optional<QString> recusa = RecusaSenha(nova, servidor)) {
        Aviso(*recusa);
        Aviso(TextoSenhaForaDoAlfabeto);
        return NovaSenha::ForaDoAlfabeto;
    }
    // The current box's text is normalised the same way before the comparison. The new text is
    // emptied so that the caller's box is cleared for retyping.
    if (nova == NormalizaSenhaDigitada(atual)) {
        mensagem(TextoSenhaIgualAtual);
        nova.clear();
        return NovaSenha::IgualAtual;
    }
    return NovaSenha::Aceita;
}

StatusGravacao GravaNovaSenha(const QString &matricula, const QString &nova)
{
    // The full scramble is stored here, while the check compares only its first 8 characters after
    // trimming.
    const QString guardada = CodificaSenha(NormalizaSenhaDigitada(nova), ModoCodificaSenha);
    // The renewal date comes from the server's clock, not the workstation's, as an 8-character
    // yyyyMMdd text.
    const QString renova = DataHoraServidor().date().toString(QStringLiteral("yyyyMMdd"));
    TratamentoErro t;
    // With this set, a failed write does not end the program; Grava reports the failure and
    // returns its status.
    t.encerra = false;
    return Grava(Comando::alteracao(QStringLiteral("GRLAMATR"))
                     .valor(QStringLiteral("AMATR_SENHA"), Texto(guardada, 8))
                     .valor(QStringLiteral("AMATR_RENOVA"), Texto(renova, 8))
                     .onde(QStringLiteral("AMATR_MATRICULA"), Texto(matricula, 15))
                     .sql(),
                 t);
}

}   // namespace zq

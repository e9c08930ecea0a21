/*
 * Checks the band's unit, partner type and depositor code; each check returns the code to write
 * back into the field along with a refusal text. ConfereUnidade pads the unit and looks it up in
 * the login company. ConfereDepositante first checks the code's form, then zero-pads it and reads
 * its SUPAEMPR row through LeituraEmpresa and the session's database.
 */
#include "stock/Depositantes.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/lookups/Consultas.h"

namespace zq {

namespace {

// True only for a non-empty text of ASCII digits, so blanks, signs and separators all fail.
bool SoAlgarismos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}   // namespace

ConferenciaUnidade ConfereUnidade(const QString &unidade)
{
    ConferenciaUnidade c;
    c.codigo = unidade;
    if (unidade.trimmed().isEmpty()) {
        c.recusa = TextoUnidadeBranco;
        return c;
    }
    // The padded code is what gets looked up and written back, so "A1" and "A1      " match the
    // same unit.
    c.codigo = PreencheTexto(unidade, 8);
    if (!ExisteUnidade(sessao().EmpresaLogada, c.codigo))
        c.recusa = TextoUnidadeNaoCadastrada;
    return c;
}

QString ConfereTipoDepositante(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t.isEmpty())
        return TextoTipoDepositanteBranco;
    if (t != QLatin1String("D"))
        return TextoTipoDepositanteInvalido;
    return {};
}

QString LeituraEmpresa(const QString &tipo, const QString &codigo)
{
    return Comando::selecao(QStringLiteral("AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_STATUS"),
                            QStringLiteral("SUPAEMPR"))
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, 1))
        .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, 5))
        .sql();
}

ConferenciaDepositante ConfereDepositante(const QString &tipo, const QString &codigo)
{
    ConferenciaDepositante c;
    c.codigo = codigo;
    const QString limpo = codigo.trimmed();
    // Only the form is checked here: "0" passes and is looked up as "00000".
    if (!SoAlgarismos(limpo)) {
        c.recusa = TextoDepositanteInvalido;
        return c;
    }
    // Padding happens after trimming, so " 12 " becomes "00012".
    c.codigo = PreencheNumero(limpo, 5);
    const dao::Recordset rs = sessao().banco().openRecordset(LeituraEmpresa(tipo, c.codigo));
    if (rs.isEmpty()) {
        c.recusa = TextoDepositanteNaoCadastrado;
        return c;
    }
    c.razaoSocial = rs.text(QStringLiteral("AEMPR_RAZAO_SOCIAL"));
    // An inactive depositor is still accepted; the window only warns.
    c.inativo = StatusInativo(rs.text(QStringLiteral("AEMPR_STATUS")));
    return c;
}

}   // namespace zq

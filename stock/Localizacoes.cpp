/*
 * Builds the owner text stored in a location's status field, and the SQL condition that joins a
 * location to its owner's company row by the type letter and five-character code held inside that
 * text.
 */
#include "stock/Localizacoes.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

namespace zq {

QString TextoDonoLocal(const QString &depositante)
{
    return (QStringLiteral("D") + PreencheNumero(depositante.trimmed(), 5)).leftJustified(20, QLatin1Char(' '));
}

QString JuncaoDonoLocalSQL(const QString &servidor, const QString &prefixoLocal, const QString &prefixoEmpresa)
{
    // SubstringSQL picks the server's substring function, so the same join works on each server
    // kind.
    const QString sub = SubstringSQL(servidor);
    const QString status = prefixoLocal + QStringLiteral("ALOCA_DESC_STATUS");
    // The prefixes are table qualifiers written by the calling code.
    Condicoes c;
    c.ondeColunas(sub + status + QStringLiteral(",1,1)"), prefixoEmpresa + QStringLiteral("AEMPR_TIPO"))
        .ondeColunas(sub + status + QStringLiteral(",2,5)"), prefixoEmpresa + QStringLiteral("AEMPR_CODIGO"));
    return c.sql(servidor);
}

QString JuncaoDonoLocalSQL() { return JuncaoDonoLocalSQL(sessao().ServidorDados); }

}   // namespace zq

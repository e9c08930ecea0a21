/*
 * Builds the WHERE conditions that define each location class and the join of locations to their
 * stock rows. Both are returned as Condicoes for the caller to merge into its own statement, with
 * optional prefixes to qualify columns of aliased tables.
 */
#include "stock/ClassesLocais.h"

#include "stock/Localizacoes.h"

namespace zq {

Condicoes CondicoesClasseLocal(ClasseLocal classe, const QString &empresa, const QString &unidade,
                               const QString &depositante, const QString &prefixo)
{
    Condicoes c;
    c.onde(prefixo + QStringLiteral("ALOCA_EMPRESA"), Texto(empresa, 2))
        .onde(prefixo + QStringLiteral("ALOCA_UNIDADE"), Texto(unidade, 8))
        .onde(prefixo + QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(depositante), 20));
    // The depositor class stops at the owner, so its blocked and inactive locations are counted
    // too.
    if (classe == ClasseLocal::Depositante)
        return c;
    c.onde(prefixo + QStringLiteral("ALOCA_BLOQUEADO"), Texto(QStringLiteral("N"), 1))
        .onde(prefixo + QStringLiteral("ALOCA_STATUS"), Texto(local::Ativa, 1));
    // Storage is the complement of shipping: "<>" on the use letter takes general, production and
    // any other letter.
    if (classe == ClasseLocal::ExpedicaoUtilizavel)
        c.onde(prefixo + QStringLiteral("ALOCA_GENERICO"), Texto(local::UsoExpedicao, 1));
    else
        c.onde(prefixo + QStringLiteral("ALOCA_GENERICO"), Op::Diferente, Texto(local::UsoExpedicao, 1));
    return c;
}

Condicoes JuncaoLocalEstoque(const QString &prefixoLocal, const QString &prefixoEstoque)
{
    // The prefixes are table qualifiers written by the calling code.
    Condicoes c;
    // Compares column to column, e.g. L.ALOCA_EMPRESA = E.AESTQ_EMPRESA, for each of the three key
    // parts.
    for (const char *coluna : {"EMPRESA", "UNIDADE", "LOCALIZACAO"})
        c.ondeColunas(prefixoLocal + QStringLiteral("ALOCA_") + QLatin1String(coluna),
                      prefixoEstoque + QStringLiteral("AESTQ_") + QLatin1String(coluna));
    return c;
}

}   // namespace zq

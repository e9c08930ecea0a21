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
    if (classe == ClasseLocal::Depositante)
        return c;
    c.onde(prefixo + QStringLiteral("ALOCA_BLOQUEADO"), Texto(QStringLiteral("N"), 1))
        .onde(prefixo + QStringLiteral("ALOCA_STATUS"), Texto(local::Ativa, 1));
    if (classe == ClasseLocal::ExpedicaoUtilizavel)
        c.onde(prefixo + QStringLiteral("ALOCA_GENERICO"), Texto(local::UsoExpedicao, 1));
    else
        c.onde(prefixo + QStringLiteral("ALOCA_GENERICO"), Op::Diferente, Texto(local::UsoExpedicao, 1));
    return c;
}

QString JuncaoLocalEstoqueSQL(const QString &prefixoLocal, const QString &prefixoEstoque)
{
    // The prefixes are table qualifiers written by the calling code, never values.
    const QString &l = prefixoLocal;
    const QString &e = prefixoEstoque;
    return l + QStringLiteral("ALOCA_EMPRESA = ") + e + QStringLiteral("AESTQ_EMPRESA AND ")   // sql-check: safe
           + l + QStringLiteral("ALOCA_UNIDADE = ") + e + QStringLiteral("AESTQ_UNIDADE AND ")   // sql-check: safe
           + l + QStringLiteral("ALOCA_LOCALIZACAO = ") + e + QStringLiteral("AESTQ_LOCALIZACAO");   // sql-check: safe
}

}   // namespace zq

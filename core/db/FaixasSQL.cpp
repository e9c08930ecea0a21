/*
 * Builds the range, date-bound, sum and day-or-month fragments that the query windows append to
 * their statements. The plain text and numeric ranges are joined here by faixa from two literals
 * that are already quoted and padded. The type-and-code range and the date bounds are handed to a
 * fresh Condicoes, which renders them with sql for the given server kind. The day and month forms
 * both rest on DataComoTextoSQL, so the select list and the GROUP BY use the same expression,
 * except on SYBASEANY, which groups by the alias.
 */
#include "core/db/FaixasSQL.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"

namespace zq {

namespace {
QString faixa(const QString &coluna, const QString &de, const QString &ate)
{
    // Both bounds are inclusive, and the same comparison serves text and numeric codes because
    // each bound arrives quoted. For example, CODIGO with '001' and '010' gives CODIGO >= '001'
    // AND CODIGO <= '010'.
    return coluna + QStringLiteral(" >= ") + de + QStringLiteral(" AND ") + coluna + QStringLiteral(" <= ") + ate;
}
}   // namespace

QString FaixaTextoSQL(const QString &coluna, const QString &inicio, const QString &fim, int largura)
{
    return faixa(coluna, TextoSQL(inicio, largura), TextoSQL(fim, largura));
}

QString FaixaNumeroSQL(const QString &coluna, const QString &inicio, const QString &fim, int largura)
{
    return faixa(coluna, NumeroCodigoSQL(inicio, largura), NumeroCodigoSQL(fim, largura));
}

QString FaixaTipoCodigoSQL(const QString &colunaTipo, const QString &colunaCodigo, const QString &tipoInicio,
                           const QString &codigoInicio, const QString &tipoFim, const QString &codigoFim,
                           int largura, const QString &servidor)
{
    return Condicoes()
        .ondeFaixaTipoCodigo(colunaTipo, colunaCodigo, tipoInicio, codigoInicio, tipoFim, codigoFim, largura)
        .sql(servidor);
}

QString LimitesDataSQL(const QString &coluna, const QString &inicio, const QString &fim, const QString &servidor)
{
    return Condicoes().ondeLimitesData(coluna, inicio, fim).sql(servidor);
}

QString SomaSQL(const QString &expressao, const QString &servidor)
{
    const QString soma = QStringLiteral("SUM(") + expressao + QLatin1Char(')');
    // Only SQLITE gets the REAL cast; every other kind, an unknown one included, gets the bare
    // SUM(...).
    return servidor == servidor::SQLITE ? QStringLiteral("CAST(") + soma + QStringLiteral(" AS REAL)") : soma;
}

QString DiaOuMesSQL(const QString &coluna, int tamanho, const QString &alias, const QString &servidor)
{
    return DataComoTextoSQL(coluna, tamanho, servidor) + QStringLiteral(" AS ") + alias;
}

QString AgrupaDiaOuMesSQL(const QString &coluna, int tamanho, const QString &alias, const QString &servidor)
{
    // On SYBASEANY the GROUP BY names the alias that DiaOuMesSQL selected; every other kind
    // repeats the column expression.
    if (servidor == servidor::SYBASEANY)
        return alias;
    return DataComoTextoSQL(coluna, tamanho, servidor);
}

QString ECondicao(const QString &condicao)
{
    // An empty condition gives an empty string, so callers can append the result without testing
    // it first.
    return condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao;
}

}   // namespace zq

#include "core/db/FaixasSQL.h"

#include "core/db/SqlLiterais.h"

namespace zq {

namespace {
QString faixa(const QString &coluna, const QString &de, const QString &ate)
{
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
    const QString juncao = colunaTipo + ConcatenaSQL(servidor) + colunaCodigo;
    return faixa(juncao, TextoSQL(PreencheTexto(tipoInicio, 1) + PreencheTexto(codigoInicio, largura), largura + 1),
                 TextoSQL(PreencheTexto(tipoFim, 1) + PreencheTexto(codigoFim, largura), largura + 1));
}

QString LimitesDataSQL(const QString &coluna, const QString &inicio, const QString &fim, const QString &servidor)
{
    QString sql;
    if (!inicio.trimmed().isEmpty())
        sql = coluna + QStringLiteral(" >= ") + DataHoraSQL(inicio.trimmed() + QStringLiteral("000000"), servidor);
    if (!fim.trimmed().isEmpty()) {
        if (!sql.isEmpty())
            sql += QStringLiteral(" AND ");
        sql += coluna + QStringLiteral(" <= ") + DataHoraSQL(fim.trimmed() + QStringLiteral("235959"), servidor);
    }
    return sql;
}

QString DiaOuMesSQL(const QString &coluna, int tamanho, const QString &alias, const QString &servidor)
{
    return DataComoTextoSQL(coluna, tamanho, servidor) + QStringLiteral(" AS ") + alias;
}

QString AgrupaDiaOuMesSQL(const QString &coluna, int tamanho, const QString &alias, const QString &servidor)
{
    if (servidor == servidor::SYBASEANY)
        return alias;
    return DataComoTextoSQL(coluna, tamanho, servidor);
}

QString ECondicao(const QString &condicao)
{
    return condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao;
}

}   // namespace zq

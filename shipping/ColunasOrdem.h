#pragma once
// What the shipping units' SQL on the order tables shares: the order's key columns, a column
// named with its table, and whether a table has rows on conditions.

#include "core/db/Comando.h"
#include "stock/PostoEstoque.h"

#include <QString>

namespace zq {

// The five key columns of a shipping order.
inline const char *const ColunasOrdem[] = {"EMPRESA", "UNIDADE", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"};

// "TABELA.NOME", or the name alone without a table.
inline QString coluna(const QString &tabela, const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    return tabela.isEmpty() ? n : tabela + QLatin1Char('.') + n;
}

// Some row of 'origem' meets the conditions.
inline bool existe(const PostoEstoque &posto, const QString &origem, const Condicoes &c)
{
    return !posto.consulta(Comando::selecao(QStringLiteral("1 AS ACHOU"), origem).onde(c).sql(posto.servidor())).eof();
}

}   // namespace zq

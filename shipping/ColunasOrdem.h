#pragma once
// What the shipping units' SQL on the order tables shares: a column named with its table, whether
// a table has rows on conditions, and the take of an order by a writer of its rows. (The joins of
// the order tables by their keys are juncao::'s, picking/Juncoes.h.)

#include "core/db/Comando.h"
#include "picking/Atendimentos.h"
#include "stock/PostoEstoque.h"

#include <QString>

namespace zq {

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

// How the take of an order ended.
enum class TomadaOrdem {
    Tomada,      // open, and held until the transaction ends
    Encerrada,   // closed: nothing of it may change
    Ausente,     // no such order
};

// Takes the order inside the station's open transaction (atendimento::SeguraOrdem) and, when it
// is not taken, tells a closed order from a missing one. A closing of the order holds its row
// until it commits, so the writer that waits for it finds the order closed.
inline TomadaOrdem TomaOrdem(const PostoEstoque &posto, const atendimento::ChaveDepositante &chave, const QString &ordem)
{
    if (atendimento::SeguraOrdem(posto, chave, ordem))
        return TomadaOrdem::Tomada;
    Condicoes c = chave.condicoes();
    c.onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10));
    return existe(posto, QStringLiteral("ORDEMEXP"), c) ? TomadaOrdem::Encerrada : TomadaOrdem::Ausente;
}

}   // namespace zq

#pragma once
// The joins that the service, volume, manifest and order reads repeat, as conditions of the
// statement builder: each names the tables by their own names (or the qualifiers given), so a
// SELECT lists them in its source and appends the joins it needs.
//
//     Comando::selecao(colunas, QStringLiteral("ATENDIMENTO, ATENDIMENTODET, ORDEMEXP, ORDEMEXPNF"))
//         .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
//         .onde(juncao::ServicoOrdens())
//         .onde(juncao::OrdemLinhas())

#include "core/db/Comando.h"
#include "stock/ClassesLocais.h"

#include <QString>
#include <QStringList>

namespace zq::juncao {

// "a.C = b.C" for each column C of the list.
Condicoes Chaves(const QString &tabelaA, const QString &tabelaB, const QStringList &colunas);

// A service's order rows to their header (ATENDIMENTODET to ATENDIMENTO) and the orders to those
// rows (ORDEMEXP to ATENDIMENTODET).
Condicoes ServicoOrdens();
// The lines of an order: ORDEMEXPNF to ORDEMEXP.
Condicoes OrdemLinhas();
// The lines of a service's order rows straight, without the order header: ORDEMEXPNF to
// ATENDIMENTODET.
Condicoes DetalheLinhas();
// A line to its item master row: ORDEMEXPNF.COD_ITEM to ENGAITCD.
Condicoes LinhaItem();
// The volumes of an order: ORDEMEXPVOL to ORDEMEXP.
Condicoes OrdemVolumes();
// A partner's names: the company table (its qualifier) by the type and code columns given.
Condicoes NomeParceiro(const QString &colunaTipo, const QString &colunaCodigo,
                       const QString &empresa = QStringLiteral("SUPAEMPR"));

// The same joins for a statement that reads its tables one way, each reached from the one before
// by its key: a service, its order rows, the orders, their lines, the item and the partner's
// name. Such a statement names its tables in that order joined by CROSS JOIN (SQLite keeps that
// order as written), and each join is written "coluna = origem" with, on SQLite, the origin as
// an expression ("+origem"): its planner, statistics or none, then reaches the table by the key
// and never through a range of the selection carried over from the origin's column (which reads
// the range's rows again for every row of the origin). The plan then holds on a database whose
// statistics were never gathered.
//
//     Comando::selecao(colunas, QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN SUPAEMPR"))
//         .onde(faixas)
//         .onde(juncao::LinhasDaOrdem())
//         .onde(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE")))
//
// "coluna = origem", `coluna`'s table read from `origem`'s row.
Condicoes ColunaDe(const QString &coluna, const QString &origem);
// "tabela.C = origem.C" for each column C, `tabela` read from `origem`.
Condicoes ChavesDesde(const QString &tabela, const QString &origem, const QStringList &colunas);
// ATENDIMENTODET from ATENDIMENTO, ORDEMEXP from ATENDIMENTODET.
Condicoes OrdensDoServico();
// ORDEMEXPNF from ORDEMEXP.
Condicoes LinhasDaOrdem();
// ENGAITCD from ORDEMEXPNF.
Condicoes ItemDaLinha();
// The partner's names (the company table, or the qualifier given) from the row holding its type
// and code columns.
Condicoes NomeParceiroDe(const QString &colunaTipo, const QString &colunaCodigo,
                         const QString &empresa = QStringLiteral("SUPAEMPR"));

// "coluna IS NULL" where few rows are NULL (the open orders or services among the closed ones of
// the years): on SQLite marked unlikely, so that without statistics its planner still takes the
// index that starts with the column (or ends with it after the key's equalities) over a wider one.
QString NuloRaroSQL(const QString &coluna, const QString &servidor);

// A location to the stock rows it holds (the stock engine's own join).
inline Condicoes LocalEstoque(const QString &prefixoLocal = {}, const QString &prefixoEstoque = {})
{
    return JuncaoLocalEstoque(prefixoLocal, prefixoEstoque);
}

}   // namespace zq::juncao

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
// A location to the stock rows it holds (the stock engine's own join).
inline Condicoes LocalEstoque(const QString &prefixoLocal = {}, const QString &prefixoEstoque = {})
{
    return JuncaoLocalEstoque(prefixoLocal, prefixoEstoque);
}

}   // namespace zq::juncao

#pragma once
// The joins of the order, service, line, volume and manifest tables, as conditions of the
// statement builder. Each key's columns are named here once, and every join of those tables is
// built from them: a key column left out of one copy would multiply the rows silently. A
// statement names the tables in its source and appends the joins it needs.
//
//     Comando::selecao(colunas, QStringLiteral("ATENDIMENTO, ATENDIMENTODET, ORDEMEXP, ORDEMEXPNF"))
//         .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
//         .onde(juncao::ServicoOrdens())
//         .onde(juncao::OrdemLinhas())
//
// Each join comes in two forms that write the same equalities:
// - undirected ("a.C = b.C"): the planner picks the order in which it reads the tables. For
//   tables listed with "," or INNER JOIN, and for the sub-selects of EXISTS and IN, which are
//   tied to the row outside;
// - directed ("tabela.C = origem.C", the origin an expression "+origem.C" on SQLite): for a
//   statement that reads its tables one way and names them in that order joined by CROSS JOIN
//   (SQLite keeps that order as written). SQLite's planner then reaches each table by its key
//   from the row before and never through a range of the selection carried over from the
//   origin's column (which reads the range's rows again for every row of the origin), so the
//   plan holds on a database whose statistics were never gathered.
// Going from one form to the other changes SQLite's plans: a statement keeps the form its plan
// was checked with (tests/picking/planos_db_test.cpp).
//
//     Comando::selecao(colunas, QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN SUPAEMPR"))
//         .onde(faixas)
//         .onde(juncao::LinhasDaOrdem())
//         .onde(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE")))

#include "core/db/Comando.h"
#include "stock/ClassesLocais.h"

#include <QString>
#include <QStringList>

namespace zq::juncao {

// ---- The keys ------------------------------------------------------------------------------------

// An order: EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE. Its header ORDEMEXP,
// lines ORDEMEXPNF, volumes ORDEMEXPVOL, volume links ORDEMEXPVOLVV and notes ORDEMEXPOBS, and
// the rows that name it in a service (ATENDIMENTODET) or a manifest (ROMANEIODET).
const QStringList &ColunasOrdem();
// A service: EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE. Its header
// ATENDIMENTO, its order rows ATENDIMENTODET and its plan VERATENDIMENTO, VERATENDIMENTODET.
const QStringList &ColunasServico();
// A load manifest: EMPRESA, UNIDADE, ROMANEIO, TIPO_TRANS, TRANSPORTADORA. Its header ROMANEIO
// and its order rows ROMANEIODET.
const QStringList &ColunasRomaneio();
// An order with its carrier, as a manifest row names it: EMPRESA, UNIDADE, TIPO_TRANS,
// TRANSPORTADORA, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE.
const QStringList &ColunasOrdemTransportadora();

// ---- Undirected: "a.C = b.C" ------------------------------------------------------------------

// "a.C = b.C" for each column C of the list.
Condicoes Chaves(const QString &tabelaA, const QString &tabelaB, const QStringList &colunas);
// The same order, service or manifest in two tables (or their qualifiers).
Condicoes MesmaOrdem(const QString &tabelaA, const QString &tabelaB);
Condicoes MesmoServico(const QString &tabelaA, const QString &tabelaB);
Condicoes MesmoRomaneio(const QString &tabelaA, const QString &tabelaB);
// The same order number of the company and depositor, in whatever unit: the order pick lists of
// the order queries tell an order in a service so.
Condicoes MesmoNumeroOrdem(const QString &tabelaA, const QString &tabelaB);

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
// An order's manifest row: ROMANEIODET to ORDEMEXP by the order and its carrier.
Condicoes OrdemNoRomaneio();
// A partner's names: the company table (its qualifier) by the type and code columns given.
Condicoes NomeParceiro(const QString &colunaTipo, const QString &colunaCodigo,
                       const QString &empresa = QStringLiteral("SUPAEMPR"));

// ---- Directed: "tabela.C = origem.C", tabela read from origem's row ---------------------------

// "coluna = origem", `coluna`'s table read from `origem`'s row.
Condicoes ColunaDe(const QString &coluna, const QString &origem);
// "tabela.C = origem.C" for each column C of the list.
Condicoes ChavesDesde(const QString &tabela, const QString &origem, const QStringList &colunas);
// The order, or the service, of `tabela` read from `origem`'s.
Condicoes OrdemDesde(const QString &tabela, const QString &origem);
Condicoes ServicoDesde(const QString &tabela, const QString &origem);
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

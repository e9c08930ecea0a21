/*
 * Builds the join conditions of the order, service, line, volume and manifest tables from four
 * fixed key lists. Each list is built once on first use and returned by reference. Chaves turns a
 * list into one equality per column, and each named join picks a list and a pair of tables;
 * ServicoOrdens and OrdensDoServico chain two joins with .e. The directed forms go through
 * ColunaDe, whose right side is rendered per server: on SQLite the origin column gets a '+'
 * prefix, and elsewhere it is written as is.
 */
#include "picking/Juncoes.h"

#include "core/db/SqlLiterais.h"

namespace zq::juncao {

const QStringList &ColunasOrdem()
{
    // The order of the names sets the order of the equalities written, and
    // ColunasOrdemTransportadora relies on it when it inserts at positions 2 and 3.
    static const QStringList c = {QStringLiteral("EMPRESA"), QStringLiteral("UNIDADE"), QStringLiteral("TIPO_DEPOSITANTE"),
                                  QStringLiteral("DEPOSITANTE"), QStringLiteral("NUMERO_OE")};
    return c;
}

const QStringList &ColunasServico()
{
    static const QStringList c = {QStringLiteral("EMPRESA"), QStringLiteral("UNIDADE"), QStringLiteral("ATENDIMENTO"),
                                  QStringLiteral("TIPO_DEPOSITANTE"), QStringLiteral("DEPOSITANTE")};
    return c;
}

const QStringList &ColunasRomaneio()
{
    static const QStringList c = {QStringLiteral("EMPRESA"), QStringLiteral("UNIDADE"), QStringLiteral("ROMANEIO"),
                                  QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")};
    return c;
}

const QStringList &ColunasOrdemTransportadora()
{
    // Built once from a copy of ColunasOrdem. Inserting at 2 and then at 3 puts the carrier after
    // EMPRESA, UNIDADE, giving EMPRESA, UNIDADE, TIPO_TRANS, TRANSPORTADORA, TIPO_DEPOSITANTE,
    // DEPOSITANTE, NUMERO_OE.
    static const QStringList c = [] {
        QStringList r = ColunasOrdem();
        r.insert(2, QStringLiteral("TIPO_TRANS"));
        r.insert(3, QStringLiteral("TRANSPORTADORA"));
        return r;
    }();
    return c;
}

// ---- Undirected --------------------------------------------------------------------------------

Condicoes Chaves(const QString &tabelaA, const QString &tabelaB, const QStringList &colunas)
{
    // With an empty column list the result carries no equality at all.
    Condicoes c;
    for (const QString &coluna : colunas)
        c.ondeColunas(tabelaA + QLatin1Char('.') + coluna, tabelaB + QLatin1Char('.') + coluna);
    return c;
}

Condicoes MesmaOrdem(const QString &tabelaA, const QString &tabelaB) { return Chaves(tabelaA, tabelaB, ColunasOrdem()); }

Condicoes MesmoServico(const QString &tabelaA, const QString &tabelaB) { return Chaves(tabelaA, tabelaB, ColunasServico()); }

Condicoes MesmoRomaneio(const QString &tabelaA, const QString &tabelaB) { return Chaves(tabelaA, tabelaB, ColunasRomaneio()); }

Condicoes MesmoNumeroOrdem(const QString &tabelaA, const QString &tabelaB)
{
    QStringList colunas = ColunasOrdem();
    // Only the local copy loses UNIDADE, leaving EMPRESA, TIPO_DEPOSITANTE, DEPOSITANTE,
    // NUMERO_OE, so orders with the same number in different units also match.
    colunas.removeOne(QStringLiteral("UNIDADE"));
    return Chaves(tabelaA, tabelaB, colunas);
}

Condicoes ServicoOrdens()
{
    // Both joins go onto the same conditions: five service-key equalities and then five order-key
    // ones, ten in all.
    return MesmoServico(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTO"))
        .e(MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ATENDIMENTODET")));
}

Condicoes OrdemLinhas() { return MesmaOrdem(QStringLiteral("ORDEMEXPNF"), QStringLiteral("ORDEMEXP")); }

Condicoes DetalheLinhas() { return MesmaOrdem(QStringLiteral("ORDEMEXPNF"), QStringLiteral("ATENDIMENTODET")); }

Condicoes LinhaItem()
{
    Condicoes c;
    // The item master names its code column differently, so no key list applies and the join is a
    // single equality.
    c.ondeColunas(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"));
    return c;
}

Condicoes OrdemVolumes() { return MesmaOrdem(QStringLiteral("ORDEMEXPVOL"), QStringLiteral("ORDEMEXP")); }

Condicoes OrdemNoRomaneio()
{
    // Seven equalities, the order key plus the carrier's two columns, because a manifest row names
    // the order together with its carrier.
    return Chaves(QStringLiteral("ROMANEIODET"), QStringLiteral("ORDEMEXP"), ColunasOrdemTransportadora());
}

Condicoes NomeParceiro(const QString &colunaTipo, const QString &colunaCodigo, const QString &empresa)
{
    Condicoes c;
    // The partner is found by two columns of the company table, its type and its code, each
    // compared with the column the caller gives.
    c.ondeColunas(empresa + QStringLiteral(".AEMPR_TIPO"), colunaTipo).ondeColunas(empresa + QStringLiteral(".AEMPR_CODIGO"), colunaCodigo);
    return c;
}

// ---- Directed ----------------------------------------------------------------------------------

Condicoes ColunaDe(const QString &coluna, const QString &origem)
{
    Condicoes c;
    // The right side is a value rendered per server k. On SQLite a '+' turns the origin column
    // into an expression such as "+ORDEMEXP.NUMERO_OE", so SQLite cannot drive the lookup from an
    // index on that column; other servers get the column as is.
    c.onde(coluna, Valor([origem](const QString &k) { return k == servidor::SQLITE ? QLatin1Char('+') + origem : origem; }));
    return c;
}

Condicoes ChavesDesde(const QString &tabela, const QString &origem, const QStringList &colunas)
{
    Condicoes c;
    for (const QString &coluna : colunas)
        c.e(ColunaDe(tabela + QLatin1Char('.') + coluna, origem + QLatin1Char('.') + coluna));
    return c;
}

Condicoes OrdemDesde(const QString &tabela, const QString &origem) { return ChavesDesde(tabela, origem, ColunasOrdem()); }

Condicoes ServicoDesde(const QString &tabela, const QString &origem) { return ChavesDesde(tabela, origem, ColunasServico()); }

Condicoes OrdensDoServico()
{
    return ServicoDesde(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTO"))
        .e(OrdemDesde(QStringLiteral("ORDEMEXP"), QStringLiteral("ATENDIMENTODET")));
}

Condicoes LinhasDaOrdem() { return OrdemDesde(QStringLiteral("ORDEMEXPNF"), QStringLiteral("ORDEMEXP")); }

Condicoes ItemDaLinha() { return ColunaDe(QStringLiteral("ENGAITCD.AITCD_COD_ITEM"), QStringLiteral("ORDEMEXPNF.COD_ITEM")); }

Condicoes NomeParceiroDe(const QString &colunaTipo, const QString &colunaCodigo, const QString &empresa)
{
    return ColunaDe(empresa + QStringLiteral(".AEMPR_TIPO"), colunaTipo)
        .e(ColunaDe(empresa + QStringLiteral(".AEMPR_CODIGO"), colunaCodigo));
}

QString NuloRaroSQL(const QString &coluna, const QString &k)
{
    const QString nulo = coluna + QStringLiteral(" IS NULL");
    // unlikely() is SQLite's hint that the test is rarely true; other servers get the bare IS
    // NULL.
    return k == servidor::SQLITE ? QStringLiteral("unlikely(") + nulo + QLatin1Char(')') : nulo;
}

}   // namespace zq::juncao

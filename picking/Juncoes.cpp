#include "picking/Juncoes.h"

#include "core/db/SqlLiterais.h"

namespace zq::juncao {

namespace {
const QStringList ChaveDepositante = {QStringLiteral("EMPRESA"), QStringLiteral("UNIDADE"), QStringLiteral("TIPO_DEPOSITANTE"),
                                      QStringLiteral("DEPOSITANTE")};
QStringList com(const QString &coluna) { return ChaveDepositante + QStringList{coluna}; }
}   // namespace

Condicoes Chaves(const QString &tabelaA, const QString &tabelaB, const QStringList &colunas)
{
    Condicoes c;
    for (const QString &coluna : colunas)
        c.ondeColunas(tabelaA + QLatin1Char('.') + coluna, tabelaB + QLatin1Char('.') + coluna);
    return c;
}

Condicoes ServicoOrdens()
{
    Condicoes c = Chaves(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTO"),
                         {QStringLiteral("EMPRESA"), QStringLiteral("UNIDADE"), QStringLiteral("ATENDIMENTO"),
                          QStringLiteral("TIPO_DEPOSITANTE"), QStringLiteral("DEPOSITANTE")});
    return c.e(Chaves(QStringLiteral("ORDEMEXP"), QStringLiteral("ATENDIMENTODET"), com(QStringLiteral("NUMERO_OE"))));
}

Condicoes OrdemLinhas() { return Chaves(QStringLiteral("ORDEMEXPNF"), QStringLiteral("ORDEMEXP"), com(QStringLiteral("NUMERO_OE"))); }

Condicoes DetalheLinhas()
{
    return Chaves(QStringLiteral("ORDEMEXPNF"), QStringLiteral("ATENDIMENTODET"), com(QStringLiteral("NUMERO_OE")));
}

Condicoes LinhaItem()
{
    Condicoes c;
    c.ondeColunas(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"));
    return c;
}

Condicoes OrdemVolumes() { return Chaves(QStringLiteral("ORDEMEXPVOL"), QStringLiteral("ORDEMEXP"), com(QStringLiteral("NUMERO_OE"))); }

Condicoes NomeParceiro(const QString &colunaTipo, const QString &colunaCodigo, const QString &empresa)
{
    Condicoes c;
    c.ondeColunas(empresa + QStringLiteral(".AEMPR_TIPO"), colunaTipo).ondeColunas(empresa + QStringLiteral(".AEMPR_CODIGO"), colunaCodigo);
    return c;
}

Condicoes ColunaDe(const QString &coluna, const QString &origem)
{
    Condicoes c;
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

Condicoes OrdensDoServico()
{
    Condicoes c = ChavesDesde(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTO"),
                              {QStringLiteral("EMPRESA"), QStringLiteral("UNIDADE"), QStringLiteral("ATENDIMENTO"),
                               QStringLiteral("TIPO_DEPOSITANTE"), QStringLiteral("DEPOSITANTE")});
    return c.e(ChavesDesde(QStringLiteral("ORDEMEXP"), QStringLiteral("ATENDIMENTODET"), com(QStringLiteral("NUMERO_OE"))));
}

Condicoes LinhasDaOrdem()
{
    return ChavesDesde(QStringLiteral("ORDEMEXPNF"), QStringLiteral("ORDEMEXP"), com(QStringLiteral("NUMERO_OE")));
}

Condicoes ItemDaLinha() { return ColunaDe(QStringLiteral("ENGAITCD.AITCD_COD_ITEM"), QStringLiteral("ORDEMEXPNF.COD_ITEM")); }

Condicoes NomeParceiroDe(const QString &colunaTipo, const QString &colunaCodigo, const QString &empresa)
{
    return ColunaDe(empresa + QStringLiteral(".AEMPR_TIPO"), colunaTipo)
        .e(ColunaDe(empresa + QStringLiteral(".AEMPR_CODIGO"), colunaCodigo));
}

QString NuloRaroSQL(const QString &coluna, const QString &k)
{
    const QString nulo = coluna + QStringLiteral(" IS NULL");
    return k == servidor::SQLITE ? QStringLiteral("unlikely(") + nulo + QLatin1Char(')') : nulo;
}

}   // namespace zq::juncao

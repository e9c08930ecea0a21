#include "picking/Juncoes.h"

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

}   // namespace zq::juncao

/*
 * Declares the filter band shared by a family of queries over service records (ATENDIMENTO) and
 * shipping orders (ORDEMEXP), builds the SQL pieces those queries join into one statement, and
 * lays out the grid and the printed report that show the result. The Declara functions register
 * fields and range pairs on a JanelaConsulta. The Faixa and Juncao functions add WHERE conditions
 * from an InstantaneoConsulta snapshot, and SelecaoServicos, OrigemServicos and
 * AgrupamentoServicos supply the column list, the FROM and the GROUP BY/ORDER BY. The select
 * aliases must match the field names the row types read: UNIDADE, ATENDIMENTO, NOME_DEPOSITANTE,
 * NUMITENS, CodigoItem and so on. DefinicaoFamilia gets one LeiauteFamilia from the snapshot, and
 * PreencheFamilia writes records through nested grouping levels. The login context from sessao()
 * is shared state: it gives the company, and it carries the delivery address from the city cell to
 * the UF cell.
 */
#include "queries/FamiliaAtendimento.h"

#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Juncoes.h"

namespace zq::familia {

// ---- the band ----------------------------------------------------------------------------------

namespace {

// The order pair: the pick list of F2 given, its range message, compared last.
void DeclaraFaixaOrdens(JanelaConsulta &j, QWidget *inicial, QWidget *final,
                        QString (*listaOrdens)(const QString &empresa))
{
    // The lambda reads sessao().EmpresaLogada each time the selector opens, not when the field is
    // declared, so the pick list follows the company logged in at that moment. The initial and
    // final fields share this one selector.
    const auto ordens = [listaOrdens] { AbreListaEscolha(TituloListaOrdens, listaOrdens(sessao().EmpresaLogada)); };
    j.campoFaixa(inicial, TipoCampoFaixa::Numero, LarguraOrdem).seletor(ordens);
    // Only the final field gets a default value (OrdemFinalPadrao); the initial one is left blank.
    j.campoFaixa(final, TipoCampoFaixa::Numero, LarguraOrdem, OrdemFinalPadrao).seletor(ordens);
    j.parFaixa(inicial, final, QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija"),
               inicial);
}

}   // namespace

// The declaration order is the order the band keeps: dates, service numbers, unit and partners,
// the optional client band, then the order pair. The forms for this family all pass their order
// fields to DeclaraFaixaOrdens together with ListaOrdensComAtendimento.
void DeclaraFaixa(JanelaConsulta &j, const CamposFamilia &c)
{
    // Both service fields open the same pick list of the logged company's service numbers, which
    // ListaAtendimentos builds.
    const auto atendimentos = [] { AbreListaEscolha(TituloListaAtendimentos, ListaAtendimentos(sessao().EmpresaLogada)); };
    const auto clientes = [] { AbreBuscaCDT(2); };
    const QString cl = QStringLiteral("C");

    // The date pairs check on their end fields; the ranges after every date, in this order.
    j.campoFaixa(c.dataAtInicial, TipoCampoFaixa::Data);
    j.campoFaixa(c.dataAtFinal, TipoCampoFaixa::Data);
    j.campoFaixa(c.dataInicial, TipoCampoFaixa::Data);
    j.campoFaixa(c.dataFinal, TipoCampoFaixa::Data);
    j.parFaixa(c.dataAtInicial, c.dataAtFinal);
    j.parFaixa(c.dataInicial, c.dataFinal);
    // The number fields take LarguraAtendimento as their width. The same width is passed to
    // ondeFaixaCodigo in FaixasAtendimento, so the band and the condition treat the value alike.
    j.campoFaixa(c.atendimentoInicial, TipoCampoFaixa::Numero, LarguraAtendimento).seletor(atendimentos);
    j.campoFaixa(c.atendimentoFinal, TipoCampoFaixa::Numero, LarguraAtendimento, AtendimentoFinalPadrao).seletor(atendimentos);
    j.parFaixa(c.atendimentoInicial, c.atendimentoFinal,
               QStringLiteral("O número do Atendimento inicial deverá ser menor ou igual ao final. Verifique e corrija"),
               c.atendimentoFinal);
    DeclaraFaixasUnidadeParceiros(j, {c.unidadeInicial, c.unidadeFinal, c.tipoEmpresaInicial, c.tipoEmpresaFinal,
                                      c.codigoEmpresaInicial, c.codigoEmpresaFinal, c.tipoTranspInicial, c.tipoTranspFinal,
                                      c.codigoTranspInicial, c.codigoTranspFinal});
    // The client band is declared only when the form supplies the client code field. All four
    // client fields are then declared, so a form that has the code fields must also have both type
    // fields.
    if (c.codigoClienteInicial) {
        // The type fields are one character wide and get "C" as their value, as the depositor and
        // carrier types get "D" and "T".
        j.campoFaixa(c.tipoClienteInicial, TipoCampoFaixa::Tipo, 1, cl);
        j.campoFaixa(c.tipoClienteFinal, TipoCampoFaixa::Tipo, 1, cl);
        j.campoFaixa(c.codigoClienteInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(clientes);
        j.campoFaixa(c.codigoClienteFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(clientes);
        // The client pair passes both type fields along with the codes, as the depositor and
        // carrier pairs do. The initial code field is named after the message, where the service
        // and unit pairs name the final field.
        j.parFaixa(c.codigoClienteInicial, c.codigoClienteFinal,
                   QStringLiteral("Código de Cliente inicial deve ser menor ou igual a final. Verifique e corrija"),
                   c.codigoClienteInicial, c.tipoClienteInicial, c.tipoClienteFinal);
    }
    DeclaraFaixaOrdens(j, c.ordemExpInicial, c.ordemExpFinal, ListaOrdensComAtendimento);
}

// Builds the pick-list statement: distinct service numbers as Codigo, with the depositor's company
// name as Nome. The company is matched on ATENDIMENTO.TIPO_DEPOSITANTE and DEPOSITANTE against
// SUPAEMPR. Results are sorted by number descending and then by name, so the newest numbers come
// first.
QString ListaAtendimentos(const QString &empresa)
{
    return Comando::selecao(QStringLiteral("DISTINCT ATENDIMENTO.ATENDIMENTO AS Codigo, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS Nome"),
                            QStringLiteral("ATENDIMENTO, SUPAEMPR"))
        .onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(empresa, 2))
        .ondeColunas(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ATENDIMENTO.DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"))
        .resto(QStringLiteral("ORDER BY 1 DESC, 2"))
        .sql();
}

// The pick list expects a Codigo and a Nome column, so units get a blank literal as their name.
// DISTINCT removes the repeated units the view may hold.
QString ListaUnidades(const QString &empresa)
{
    return Comando::selecao(QStringLiteral("DISTINCT UNIDADE AS Codigo, ' ' AS Nome"), QStringLiteral("VIEWEMPUNIDS"))
        .onde(QStringLiteral("EMPRESA"), Texto(empresa, 2))
        .resto(QStringLiteral("ORDER BY UNIDADE"))
        .sql();
}

namespace {
// The company's orders with (or without) a service row of the same company, depositor and number
// (in whatever unit).
QString listaOrdens(const QString &empresa, bool comAtendimento)
{
    // This is a correlated subquery that references ORDEMEXP from the outer statement, so it only
    // has meaning inside lista's EXISTS or NOT EXISTS below.
    const Comando servico = Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTODET"))
                                .onde(juncao::MesmoNumeroOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ORDEMEXP")));
    Comando lista = Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE AS Codigo, ORDEMEXP.DATA_EMISSAO_OE AS Nome"),
                                     QStringLiteral("ORDEMEXP"));
    // The company filter applies to both variants. Only the EXISTS or NOT EXISTS test differs
    // between them.
    lista.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(empresa, 2));
    if (comAtendimento)
        lista.ondeExiste(servico);
    else
        lista.ondeNaoExiste(servico);
    // The sort is by emission date (column 2) descending, so the latest orders head the list.
    return lista.resto(QStringLiteral("ORDER BY 2 DESC")).sql();
}
}   // namespace

// Both wrappers have the plain function-pointer signature that DeclaraFaixaOrdens and
// DeclaraCamposOrdens take, because a bool argument cannot be bound into a raw function pointer.
QString ListaOrdensComAtendimento(const QString &empresa) { return listaOrdens(empresa, true); }

QString ListaOrdensSemAtendimento(const QString &empresa) { return listaOrdens(empresa, false); }

// This is for forms without dates, service numbers or client: the unit and partner band, then the
// order pair whose F2 list the caller picks (with or without a service row).
void DeclaraCamposOrdens(JanelaConsulta &janela, const CamposOrdens &c, QString (*listaOrdens)(const QString &empresa))
{
    DeclaraFaixasUnidadeParceiros(janela, {c.unidadeInicial, c.unidadeFinal, c.tipoEmpresaInicial, c.tipoEmpresaFinal,
                                           c.codigoEmpresaInicial, c.codigoEmpresaFinal, c.tipoTranspInicial,
                                           c.tipoTranspFinal, c.codigoTranspInicial, c.codigoTranspFinal});
    DeclaraFaixaOrdens(janela, c.ordemInicial, c.ordemFinal, listaOrdens);
}

// The unit fields take Texto width; the codes take LarguraCodigo with CodigoInicialPadrao and
// CodigoFinalPadrao as defaults. All four depositor fields, type and code alike, open the same
// search, and likewise for the carrier. The three range pairs are declared only after every field
// they name.
void DeclaraFaixasUnidadeParceiros(JanelaConsulta &janela, const CamposUnidadeParceiros &c)
{
    const auto unidades = [] { AbreListaEscolha(TituloListaUnidades, ListaUnidades(sessao().EmpresaLogada)); };
    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto transportadoras = [] { AbreBuscaCDT(3); };
    // These are the fixed type values for depositor ("D") and carrier ("T"), each in a
    // one-character Tipo field.
    const QString d = QStringLiteral("D"), t = QStringLiteral("T");
    janela.campoFaixa(c.unidadeInicial, TipoCampoFaixa::Texto, LarguraUnidade).seletor(unidades);
    janela.campoFaixa(c.unidadeFinal, TipoCampoFaixa::Texto, LarguraUnidade, UnidadeFinalPadrao).seletor(unidades);
    janela.campoFaixa(c.tipoEmpresaInicial, TipoCampoFaixa::Tipo, 1, d).seletor(depositantes);
    janela.campoFaixa(c.tipoEmpresaFinal, TipoCampoFaixa::Tipo, 1, d).seletor(depositantes);
    janela.campoFaixa(c.codigoEmpresaInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(depositantes);
    janela.campoFaixa(c.codigoEmpresaFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(depositantes);
    janela.campoFaixa(c.tipoTranspInicial, TipoCampoFaixa::Tipo, 1, t).seletor(transportadoras);
    janela.campoFaixa(c.tipoTranspFinal, TipoCampoFaixa::Tipo, 1, t).seletor(transportadoras);
    janela.campoFaixa(c.codigoTranspInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(transportadoras);
    janela.campoFaixa(c.codigoTranspFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(transportadoras);
    janela.parFaixa(c.unidadeInicial, c.unidadeFinal,
                    QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
                    c.unidadeFinal);
    janela.parFaixa(c.codigoEmpresaInicial, c.codigoEmpresaFinal,
                    QStringLiteral("Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.codigoEmpresaInicial, c.tipoEmpresaInicial, c.tipoEmpresaFinal);
    janela.parFaixa(c.codigoTranspInicial, c.codigoTranspFinal,
                    QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.codigoTranspInicial, c.tipoTranspInicial, c.tipoTranspFinal);
}

QString ColunaFaixaUnidade(const QString &coluna, const QString &k)
{
    // Example: with k equal to servidor::SQLITE, "ATENDIMENTO.UNIDADE" becomes
    // "+ATENDIMENTO.UNIDADE". For any other server the column name is returned unchanged.
    return k == servidor::SQLITE ? QLatin1Char('+') + coluna : coluna;
}

// Every column here is on ATENDIMENTO: the company, the unit range, the service number range and
// the depositor type and code range. The value i.texto(Empresa) exists only because preparaLeitura
// stored it in the snapshot.
void FaixasAtendimento(Condicoes &c, const InstantaneoConsulta &i)
{
    c.onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(i.texto(Empresa), 2))
        .ondeFaixaTexto(ColunaFaixaUnidade(QStringLiteral("ATENDIMENTO.UNIDADE"), i.servidor), i.texto(UnidadeInicial),
                        i.texto(UnidadeFinal), LarguraUnidade)
        .ondeFaixaCodigo(QStringLiteral("ATENDIMENTO.ATENDIMENTO"), i.texto(AtendimentoInicial), i.texto(AtendimentoFinal),
                         LarguraAtendimento)
        .ondeFaixaTipoCodigo(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("ATENDIMENTO.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo);
}

void JuncoesAtendimentoOrdem(Condicoes &c)
{
    // Adds the join conditions for the CROSS JOINs of OrigemServicos: SUPAEMPR matched to the
    // service's depositor, and the service's orders.
    c.e(juncao::NomeParceiroDe(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("ATENDIMENTO.DEPOSITANTE")))
        .e(juncao::OrdensDoServico());
}

// This mirrors FaixasAtendimento for queries whose base is ORDEMEXP. It has no service number
// range.
void FaixasOrdemDepositante(Condicoes &c, const InstantaneoConsulta &i)
{
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(i.texto(Empresa), 2))
        .ondeFaixaTexto(ColunaFaixaUnidade(QStringLiteral("ORDEMEXP.UNIDADE"), i.servidor), i.texto(UnidadeInicial),
                        i.texto(UnidadeFinal), LarguraUnidade)
        .ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo);
}

// The carrier range, a type and code pair, is on ORDEMEXP.TIPO_TRANS and ORDEMEXP.TRANSPORTADORA.
void FaixaTransportadora(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_TRANS"), QStringLiteral("ORDEMEXP.TRANSPORTADORA"),
                          i.texto(TipoTranspInicial), i.texto(CodigoTranspInicial), i.texto(TipoTranspFinal),
                          i.texto(CodigoTranspFinal), LarguraCodigo);
}

void FaixaCliente(Condicoes &c, const InstantaneoConsulta &i)
{
    // The client is stored on the order as TIPO_EMPRESA and COD_EMPRESA, which SelecaoServicos
    // selects as TIPO_CLIENTE and CLIENTE.
    c.ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA"),
                          i.texto(TipoClienteInicial), i.texto(CodigoClienteInicial), i.texto(TipoClienteFinal),
                          i.texto(CodigoClienteFinal), LarguraCodigo);
}

void FaixaOrdem(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaCodigo(QStringLiteral("ORDEMEXP.NUMERO_OE"), i.texto(OrdemExpInicial), i.texto(OrdemExpFinal), LarguraOrdem);
}

// Adds the join of the order's item lines (ORDEMEXPNF), which the item count and the product
// columns need.
void JuncaoLinhasOrdem(Condicoes &c) { c.e(juncao::LinhasDaOrdem()); }

// The depositor takes the first-level key aliases (CHAVETIPO and CHAVECOD) unless the carrier
// comes first. In that case it takes the second-level ones (…DET). ColunasTransportadora gives the
// other pair, so each pair of aliases is used exactly once.
QString ColunasDepositante(bool transportadoraPrimeiro)
{
    return transportadoraPrimeiro
               ? QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE AS CHAVETIPODET, ATENDIMENTO.DEPOSITANTE AS CHAVECODDET")
               : QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE AS CHAVETIPO, ATENDIMENTO.DEPOSITANTE AS CHAVECOD");
}

QString ColunasTransportadora(bool transportadoraPrimeiro)
{
    return transportadoraPrimeiro ? QStringLiteral("ORDEMEXP.TIPO_TRANS AS CHAVETIPO, ORDEMEXP.TRANSPORTADORA AS CHAVECOD")
                                  : QStringLiteral("ORDEMEXP.TIPO_TRANS AS CHAVETIPODET, ORDEMEXP.TRANSPORTADORA AS CHAVECODDET");
}

// The server-specific sum expression comes from zq::SomaSQL; this overload only appends " AS " and
// the alias.
QString SomaSQL(const QString &coluna, const QString &alias, const QString &servidor)
{
    return zq::SomaSQL(coluna, servidor) + QStringLiteral(" AS ") + alias;
}

// Column order depends on the flags. Without k.ordens, the carrier keys follow the depositor name.
// With it, they sit among the order columns. Example with ordens true and produtos false: unit,
// depositor keys, depositor name, service number and dates, order number, date, invoice, carrier
// keys, client, address, then COUNT(DISTINCT item) as NUMITENS.
QString SelecaoServicos(const ColunasServicos &k, bool transportadoraPrimeiro, const QString &servidor)
{
    QString c = QStringLiteral("ATENDIMENTO.UNIDADE AS UNIDADE, ") + ColunasDepositante(transportadoraPrimeiro)
                + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ");
    // Here the carrier keys are on ORDEMEXP even though no order columns are listed, so the
    // statement still joins ORDEMEXP through OrigemServicos.
    if (!k.ordens)
        c += ColunasTransportadora(transportadoraPrimeiro) + QStringLiteral(", ");
    c += QStringLiteral("ATENDIMENTO.ATENDIMENTO AS ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO AS DATA_EMISSAO_AT, "
                        "ATENDIMENTO.DATA_IMPRESSAO AS DATA_IMPRESSAO, ATENDIMENTO.DATA_CONFIRMACAO AS DATA_CONFIRMACAO");
    if (k.encerramento)
        c += QStringLiteral(", ATENDIMENTO.DATA_ENCERRAMENTO AS DATA_ENCERRAMENTO");
    if (k.ordens)
        c += QStringLiteral(", ATENDIMENTODET.NUMERO_OE AS NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, "
                            "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ")
             + ColunasTransportadora(transportadoraPrimeiro)
             + QStringLiteral(", ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                              "ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO");
    // Without products, each group carries a count of distinct item codes. With products, it
    // carries the item columns and a summed quantity, and AgrupamentoServicos must then list the
    // item columns.
    if (!k.produtos)
        c += QStringLiteral(", COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS");
    else
        c += QStringLiteral(", ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                            "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
             + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("Quantidade"), servidor);
    return c;
}

QString OrigemServicos(bool produtos)
{
    // In the order the statement reads them (juncao::OrdensDoServico, LinhasDaOrdem).
    const QString origem = QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF "
                                          "CROSS JOIN SUPAEMPR");
    // ENGAITCD is joined only for the product layout, where its description and unit of measure
    // are selected. Both lists start with the same five tables.
    return produtos ? origem + QStringLiteral(" CROSS JOIN ENGAITCD") : origem;
}

// The GROUP BY repeats the columns the selection lists without aggregation. The ORDER BY follows
// the keys PreencheFamilia groups on: the first pair, the second pair, then UNIDADE and
// ATENDIMENTO.
QString AgrupamentoServicos(const ColunasServicos &k, bool transportadoraPrimeiro, const QString &ultimasChaves)
{
    // The grouping uses the source column ATENDIMENTO.DATA_EMISSAO, not its alias DATA_EMISSAO_AT.
    // The closing date enters only with k.encerramento, matching the selection.
    const QString datas = QStringLiteral("ATENDIMENTO.ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO, ATENDIMENTO.DATA_IMPRESSAO, "
                                         "ATENDIMENTO.DATA_CONFIRMACAO, ")
                          + (k.encerramento ? QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO, ") : QString());
    const QString depositante = QStringLiteral("ATENDIMENTO.UNIDADE, ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                               "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ");
    const QString produto = QStringLiteral("ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA");
    QString agrupa;
    if (k.ordens) {
        agrupa = depositante + datas
                 + QStringLiteral("ATENDIMENTODET.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
                                  "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
                                  "ORDEMEXP.END_ENTR_PEDIDO");
        if (k.produtos)
            agrupa += QStringLiteral(", ") + produto;
    } else {
        // Without order columns, the grouping always ends with the product columns from ENGAITCD.
        agrupa = depositante + QStringLiteral("ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ") + datas + produto;
    }

    // Example: with transportadoraPrimeiro true and ultimasChaves empty, without products, the
    // sort is TIPO_TRANS, TRANSPORTADORA, TIPO_DEPOSITANTE, DEPOSITANTE, UNIDADE, ATENDIMENTO,
    // DATA_EMISSAO_OE.
    QString ordem = transportadoraPrimeiro ? QStringLiteral("ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
                                                            "ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE")
                                           : QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                                            "ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA");
    ordem += QStringLiteral(", ATENDIMENTO.UNIDADE, ATENDIMENTO.ATENDIMENTO, ");
    // A non-empty ultimasChaves replaces the final sort key. It is appended as given, so it must
    // be a ready column list.
    if (!ultimasChaves.isEmpty())
        ordem += ultimasChaves;
    else
        ordem += k.produtos ? QStringLiteral("ORDEMEXPNF.COD_ITEM") : QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE");
    // The result starts with "GROUP BY", so it belongs after the WHERE clause of the statement.
    return QStringLiteral("GROUP BY ") + agrupa + QStringLiteral(" ORDER BY ") + ordem;
}

// ---- the grid ----------------------------------------------------------------------------------

void MontaGradeFamilia(SaidaConsulta &saida, const LeiauteFamilia &leiaute) { leiaute.tabela.monta(saida); }

// Stores the logged company under Empresa when the snapshot is taken. Every condition builder and
// every list reads i.texto(Empresa) from there.
void DefinicaoFamilia::preparaLeitura(InstantaneoConsulta &i) const { i.textos.insert(Empresa, sessao().EmpresaLogada); }

QStringList DefinicaoFamilia::tabelasLidas() const
{
    // These are the six tables that OrigemServicos can name, ENGAITCD included.
    return {QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF"), QStringLiteral("ATENDIMENTO"),
            QStringLiteral("ATENDIMENTODET"), QStringLiteral("ENGAITCD"), QStringLiteral("SUPAEMPR")};
}

void DefinicaoFamilia::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const
{
    // The grid, the searches, the fill and the report lines all take their layout from
    // leiauteFamilia for the same snapshot, so they agree on tags and cells.
    MontaGradeFamilia(saida, leiauteFamilia(i));
}

std::vector<BuscaColunas> DefinicaoFamilia::buscas(const InstantaneoConsulta &i, int) const
{
    // The int argument is not used; the searches depend only on the layout.
    return leiauteFamilia(i).tabela.buscas();
}

void DefinicaoFamilia::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const
{
    // Wraps the recordset as a FonteRegistros, the interface PreencheFamilia reads.
    RegistrosDoRecordset registros(rs);
    PreencheFamilia(saida, registros, leiauteFamilia(i), cache);
}

std::vector<LinhaImpressa> DefinicaoFamilia::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const
{
    return leiauteFamilia(i).tabela.linhasRelatorio(linha);
}

// The first three levels are always present: the first key pair, the second key pair, then unit
// and service number. The layout's inner levels follow them. Each record ends in one row tagged
// leiaute.detalhe. The lambdas capture cache and t by reference, which holds because p and its
// levels live only for this call.
int PreencheFamilia(SaidaConsulta &saida, FonteRegistros &registros, const LeiauteFamilia &leiaute, CacheConsulta &cache)
{
    const TabelaColunas &t = leiaute.tabela;
    // Turns a row tag into a writer that formats a record with the table's row type for that tag.
    const auto escritor = [&cache, &t](const QString &tag) {
        return [&cache, &t, tag](SaidaConsulta &s, const Registro &r) { t.escreve(s, tag, r, cache); };
    };
    PreenchimentoAgrupado p(saida);
    NivelGrupo primeiro{{ChaveTipo, ChaveCod}, escritor(tag::Grupo1)};
    // Only the first level has a separator. It writes a row tagged Branco, the row type
    // LinhaBranca declares with no cells.
    primeiro.separador = [](SaidaConsulta &s) { s.novaLinha(tag::Branco); };
    p.nivel(std::move(primeiro));
    p.nivel({{ChaveTipoDet, ChaveCodDet}, escritor(tag::Grupo2)});
    p.nivel({{QStringLiteral("UNIDADE"), QStringLiteral("ATENDIMENTO")}, escritor(tag::Atendimento)});
    for (const NivelInterno &n : leiaute.internos) {
        NivelGrupo nivel{n.chaves, escritor(n.grupo)};
        // An inner level gets a total row and its sums only when it names a total tag. Otherwise
        // it just heads its group.
        if (!n.total.isEmpty()) {
            // RegistroTotal presents the group totals as a Registro, so total rows go through the
            // same t.escreve path as records.
            nivel.linhaTotal = [&cache, &t, tag = n.total](SaidaConsulta &s, const TotalGrupo &total) {
                t.escreve(s, tag, RegistroTotal(total), cache);
            };
            nivel.somas = n.somas;
        }
        p.nivel(std::move(nivel));
    }
    // The return value is whatever p.preenche reports. The int passed to the detail writer is
    // ignored.
    return p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) { t.escreve(s, leiaute.detalhe, r, cache); });
}

ValorCelula DataCampo(const QString &alias)
{
    // A null or unreadable date gives 10 blanks instead of a date (see TextoDataGrade).
    return [alias](const Registro &r, CacheConsulta &) { return TextoDataGrade(r.valor(alias)); };
}

ValorCelula QuantidadeCampo(const QString &alias)
{
    return [alias](const Registro &r, CacheConsulta &) { return TextoQuantidade(r.numero(alias)); };
}

ValorCelula NomeEmpresaCampos(const QString &tipo, const QString &codigo)
{
    return [tipo, codigo](const Registro &r, CacheConsulta &cache) {
        // The name comes from the cache by type and code, with trailing blanks removed.
        return SemBrancosFinais(cache.nomeEmpresa(r.texto(tipo), r.texto(codigo)));
    };
}

ValorCelula CidadeEntrega(const QString &tipo, const QString &codigo, const QString &endereco)
{
    return [tipo, codigo, endereco](const Registro &r, CacheConsulta &cache) {
        // The look-up leaves the address (or empty fields) in the login context for the state cell.
        cache.enderecoEntrega(r.texto(tipo), r.texto(codigo), r.texto(endereco));
        // The city returned is the value the look-up just left in sessao(). An address that is not
        // found yields the empty fields the look-up leaves.
        return sessao().EnderecoEntrega.Cidade;
    };
}

ValorCelula UfEntrega()
{
    // This cell reads the state from the login context, so it shows this record's state only if
    // the city cell's look-up already ran for the same record. Keep cell 7 ahead of cell 8 in
    // LinhaOrdem.
    return [](const Registro &, CacheConsulta &) { return sessao().EnderecoEntrega.UF; };
}

std::vector<BuscaColunas> BuscasCliente()
{
    const QString tipo = QStringLiteral("TIPO_CLIENTE"), codigo = QStringLiteral("CLIENTE");
    // These are the two column sets that the client name cell (type, code) and the delivery city
    // cell (type, code, address) look up with.
    return {{tipo, codigo}, {tipo, codigo, QStringLiteral("END_ENTR_PEDIDO")}};
}

// The same mask formats both the NUMITENS count and the summed product quantity.
QString TextoQuantidade(const Decimal &valor) { return valor.formata(QStringLiteral("##,###,##0")); }

QString TextoDataGrade(const QVariant &valor)
{
    const QDate d = DataLida(valor);
    // The 10 blanks match the 10 characters of a dd/mm/yyyy date, as in DataMedida, so empty dates
    // keep the column width.
    return d.isValid() ? TextoDataBarras(d) : QString(10, QLatin1Char(' '));
}

void TitulosServico(TabelaColunas &t, bool transportadoraPrimeiro, bool encerramento)
{
    const QString depositante = QStringLiteral("Depositante");
    const QString transportadora = QStringLiteral("Transportadora");
    // Title rows 0 and 1 swap labels with transportadoraPrimeiro, like the key aliases and
    // LinhaGrupo. Row 2 holds the service columns.
    t.titulo(0, 3, Alinhamento::EsquerdaCentro, transportadoraPrimeiro ? transportadora : depositante)
        .titulo(1, 3, Alinhamento::EsquerdaCentro, transportadoraPrimeiro ? depositante : transportadora)
        .titulo(2, 0, Alinhamento::EsquerdaCentro, QStringLiteral("Unidade"))
        .titulo(2, 3, Alinhamento::EsquerdaCentro, QStringLiteral("Atendimento"))
        .titulo(2, 4, Alinhamento::CentroCentro, QStringLiteral("Emissão"))
        .titulo(2, 5, Alinhamento::CentroCentro, QStringLiteral("Confirmação"))
        .titulo(2, 6, Alinhamento::CentroCentro, QStringLiteral("Impressão"));
    // The closing-date title uses column 7, the same column where TitulosOrdem puts "Cidade" on
    // the next row.
    if (encerramento)
        t.titulo(2, 7, Alinhamento::CentroCentro, QStringLiteral("Encerrado"));
}

void TitulosOrdem(TabelaColunas &t, int linha, bool itens)
{
    // The caller picks the title row. LeiauteServicos uses row 3, under the service titles.
    t.titulo(linha, 3, Alinhamento::EsquerdaCentro, QStringLiteral("Cliente"))
        .titulo(linha, 4, Alinhamento::EsquerdaCentro, QStringLiteral("Ordem de Exp."))
        .titulo(linha, 5, Alinhamento::CentroCentro, QStringLiteral("Emissão"))
        .titulo(linha, 6, Alinhamento::EsquerdaCentro, QStringLiteral("Número NF"))
        .titulo(linha, 7, Alinhamento::EsquerdaCentro, QStringLiteral("Cidade"))
        .titulo(linha, 8, Alinhamento::EsquerdaCentro, QStringLiteral("UF"));
    if (itens)
        t.titulo(linha, 9, Alinhamento::DireitaTopo, QStringLiteral("Nº de Itens"));
}

namespace {
// This string is used as a width sample: ten characters, the length of a date with slashes.
const QString DataMedida = QStringLiteral("99/99/9999");
}

LinhaTabela LinhaServico(bool encerramento)
{
    // The service dates are sized two characters wider than a bare date ("99/99/9999" plus "99").
    const MedidaCelula data = MedidaFixa(DataMedida + QStringLiteral("99"));
    // Print columns are 17 and 26, then 11 apart: 37, 48, 59, and 70 for the closing date. The
    // emission title is printed one column right of its value and the confirmation title one
    // column left.
    LinhaTabela l{tag::Atendimento,
                  {{0, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("UNIDADE")), ComBrancos(5), true},
                   {3, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("ATENDIMENTO")), ComBrancos(5), true},
                   {4, Alinhamento::CentroCentro, DataCampo(QStringLiteral("DATA_EMISSAO_AT")), data, true},
                   {5, Alinhamento::CentroCentro, DataCampo(QStringLiteral("DATA_CONFIRMACAO")), data, true},
                   {6, Alinhamento::CentroCentro, DataCampo(QStringLiteral("DATA_IMPRESSAO")), data, true}},
                  {{.coluna = 17, .celula = 0, .titulo = QStringLiteral("UNIDADE")},
                   {.coluna = 26, .celula = 3, .titulo = QStringLiteral("ATENDIMENTO")},
                   {.coluna = 37, .celula = 4, .titulo = QStringLiteral("EMISSÃO"), .colunaTitulo = 38},
                   {.coluna = 48, .celula = 5, .titulo = QStringLiteral("CONFIRMAÇÃO"), .colunaTitulo = 47},
                   {.coluna = 59, .celula = 6, .titulo = QStringLiteral("IMPRESSÃO")}}};
    // The closing date adds both the grid cell 7 and its printed column. Both exist only when the
    // selection has DATA_ENCERRAMENTO.
    if (encerramento) {
        l.celulas.push_back({7, Alinhamento::CentroCentro, DataCampo(QStringLiteral("DATA_ENCERRAMENTO")), data, true});
        l.relatorio.push_back({.coluna = 70, .celula = 7, .titulo = QStringLiteral("ENCERRADO")});
    }
    return l;
}

LinhaTabela LinhaOrdem()
{
    // Cells 1 and 2 print together at column 17 through TipoCodigoCelulas, with the name at 25.
    // The item count is printed 7 wide at column 149 under a title at 148.
    LinhaTabela l{tag::Ordem,
            {{1, Alinhamento::CentroCentro, Campo(QStringLiteral("TIPO_CLIENTE"))},
             {2, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("CLIENTE"))},
             {3, Alinhamento::EsquerdaCentro, NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"))},
             {4, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("NUMERO_OE"))},
             {5, Alinhamento::CentroCentro, DataCampo(QStringLiteral("DATA_EMISSAO")), MedidaFixa(DataMedida)},
             {6, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("NUMERO_NFF"))},
             {7, Alinhamento::EsquerdaCentro,
              CidadeEntrega(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO"))},
             {8, Alinhamento::EsquerdaCentro, UfEntrega()},
             {9, Alinhamento::DireitaCentro, QuantidadeCampo(QStringLiteral("NUMITENS"))}},
            {{.coluna = 17, .texto = TipoCodigoCelulas(1, 2), .titulo = QStringLiteral("CLIENTE")},
             {.coluna = 25, .celula = 3},
             {.coluna = 81, .celula = 4, .titulo = QStringLiteral("ORDEM EXP.")},
             {.coluna = 92, .celula = 5, .titulo = QStringLiteral("EMISSÃO"), .colunaTitulo = 93},
             {.coluna = 103, .celula = 6, .titulo = QStringLiteral("NOTA FISCAL"), .colunaTitulo = 102},
             {.coluna = 114, .celula = 7, .titulo = QStringLiteral("CIDADE")},
             {.coluna = 145, .celula = 8, .titulo = QStringLiteral("UF")},
             {.coluna = 149, .celula = 9, .largura = 7, .titulo = QStringLiteral("Nº ITENS"), .colunaTitulo = 148}}};
    // These searches cover the name and address look-ups of cells 3 and 7.
    l.buscas = BuscasCliente();
    return l;
}

LinhaTabela LinhaProduto()
{
    // The quantity is printed 17 wide at column 139, with its title at 146. Cell 3 prints with no
    // title of its own.
    return {tag::Produto,
            {{2, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("CodigoItem"))},
             {3, Alinhamento::EsquerdaCentro, CampoAparado(QStringLiteral("Descricao"))},
             {4, Alinhamento::EsquerdaCentro, Campo(QStringLiteral("UnidMedida"))},
             {5, Alinhamento::DireitaCentro, QuantidadeCampo(QStringLiteral("Quantidade"))}},
            {{.coluna = 17, .celula = 2, .titulo = QStringLiteral("PRODUTO")},
             {.coluna = 34, .celula = 3},
             {.coluna = 90, .celula = 4, .titulo = QStringLiteral("U/M")},
             {.coluna = 139, .celula = 5, .largura = 17, .titulo = QStringLiteral("QUANTIDADE"), .colunaTitulo = 146}}};
}

LeiauteFamilia LeiauteServicos(bool produtos, bool transportadoraPrimeiro, bool encerramento)
{
    LeiauteFamilia l;
    l.transportadoraPrimeiro = transportadoraPrimeiro;
    TabelaColunas &t = l.tabela;
    // The column count is one past the highest cell used. With products the cells reach 6, or 7
    // with the closing date. With orders they reach 9, the item count. The titles fill rows 0 to
    // 3.
    t.grade(produtos ? (encerramento ? 8 : 7) : 10, 4);
    TitulosServico(t, transportadoraPrimeiro, encerramento);
    if (produtos)
        t.titulo(3, 2, Alinhamento::EsquerdaCentro, QStringLiteral("Produto"))
            .titulo(3, 4, Alinhamento::EsquerdaCentro, QStringLiteral("U/M"))
            .titulo(3, 5, Alinhamento::DireitaTopo, QStringLiteral("Quantidade"));
    else
        TitulosOrdem(t, 3, true);
    // The row types cover every tag PreencheFamilia writes: Grupo1, Grupo2, Branco, Atendimento
    // and the detail tag. Only the first group level sizes its cells.
    t.tipoLinha(LinhaGrupo(1, transportadoraPrimeiro, true))
        .tipoLinha(LinhaGrupo(2, transportadoraPrimeiro, false))
        .tipoLinha(LinhaBranca())
        .tipoLinha(LinhaServico(encerramento))
        .tipoLinha(produtos ? LinhaProduto() : LinhaOrdem());
    // PreencheFamilia writes each record with this tag, and TitulosRelatorioServicos prints its
    // titles last.
    l.detalhe = produtos ? tag::Produto : tag::Ordem;
    return l;
}

LinhaTabela LinhaGrupo(int nivel, bool transportadoraPrimeiro, bool dimensiona)
{
    const QString tipo = nivel == 1 ? ChaveTipo : ChaveTipoDet;
    const QString codigo = nivel == 1 ? ChaveCod : ChaveCodDet;
    // The depositor's name comes with the record; the carrier's is looked up.
    const bool transportadora = (nivel == 1) == transportadoraPrimeiro;
    ValorCelula nome = transportadora ? NomeEmpresaCampos(tipo, codigo) : CampoAparado(QStringLiteral("NOME_DEPOSITANTE"));
    // Level 1 prints at column 1 and level 2 at column 9. The name prints 8 columns further right
    // in each case.
    const int coluna = nivel == 1 ? 1 : 9;
    LinhaTabela l;
    l.tag = nivel == 1 ? tag::Grupo1 : tag::Grupo2;
    l.celulas = {
        {1, Alinhamento::CentroCentro, Campo(tipo), dimensiona ? ComBrancos(5) : MedidaCelula(), true},
        {2, Alinhamento::EsquerdaCentro, Campo(codigo), dimensiona ? ComBrancos(5) : MedidaCelula(), true},
        {3, Alinhamento::EsquerdaCentro, std::move(nome), dimensiona ? ComBrancos(10) : MedidaCelula(), true},
    };
    // Only the carrier's name needs a cache look-up, so only carrier rows declare searches.
    if (transportadora)
        l.buscas = {{tipo, codigo}};
    l.relatorio = {{.coluna = coluna, .texto = TipoCodigoCelulas(1, 2),
                    .titulo = transportadora ? QStringLiteral("TRANSPORTADORA") : QStringLiteral("DEPOSITANTE")},
                   {.coluna = coluna + 8, .celula = 3}};
    return l;
}

// This row has no cells and prints nothing; it only marks the separation between first-level
// groups.
LinhaTabela LinhaBranca() { return {tag::Branco, {}, {}}; }

// ---- the report --------------------------------------------------------------------------------

std::vector<LinhaImpressa> TitulosRelatorio(const TabelaColunas &t, const QStringList &tags)
{
    // Produces one title line per tag, in the order of the tags given.
    std::vector<LinhaImpressa> linhas;
    for (const QString &tag : tags)
        linhas.push_back(t.titulosRelatorio(tag));
    return linhas;
}

LinhaImpressa SelecaoUnidadeDepositanteTransportadora(const InstantaneoConsulta &i, int colunaUnidade,
                                                      int colunaDepositante, int colunaTransportadora)
{
    const QString ate = QStringLiteral(" ATÉ ");
    // The three ranges show codes only, not types, each taken from the snapshot as typed, joined
    // by " ATÉ ".
    return {{colunaUnidade, QStringLiteral("UNIDADE DE: ") + i.texto(UnidadeInicial) + ate + i.texto(UnidadeFinal)},
            {colunaDepositante,
             QStringLiteral("DEPOSITANTE DE: ") + i.texto(CodigoEmpresaInicial) + ate + i.texto(CodigoEmpresaFinal)},
            {colunaTransportadora,
             QStringLiteral("TRANSPORTADORA DE: ") + i.texto(CodigoTranspInicial) + ate + i.texto(CodigoTranspFinal)}};
}

LinhaImpressa SelecaoDatasAtendimento(const InstantaneoConsulta &i, const QString &datasAtendimento, int colunaOrdens)
{
    // The pieces go at column 1, the caller's column and column 109. Each date text receives its
    // label, both dates, and a label followed by ": TODAS " as its last argument.
    return {{1, TextoSelecaoDatas(datasAtendimento, i.texto(DataAtInicial), i.texto(DataAtFinal),
                                  datasAtendimento + QStringLiteral(": TODAS "))},
            {colunaOrdens, TextoSelecaoDatas(QStringLiteral("EMISSÃO DE ORDEM DE EXP."), i.texto(DataInicial), i.texto(DataFinal),
                                             QStringLiteral("EMISSÃO DE ORDEM DE EXP.: TODAS "))},
            {109, SelecaoAtendimentos(i)}};
}

QString SelecaoAtendimentos(const InstantaneoConsulta &i)
{
    // Example: 1 and 999 print as "ATENDIMENTO DE: 1 ATÉ 999". Empty fields are joined as they
    // are.
    return QStringLiteral("ATENDIMENTO DE: ") + i.texto(AtendimentoInicial) + QStringLiteral(" ATÉ ") + i.texto(AtendimentoFinal);
}

QString SelecaoOrdens(const InstantaneoConsulta &i)
{
    return QStringLiteral("ORDEM DE EXPEDIÇÃO DE: ") + i.texto(OrdemExpInicial) + QStringLiteral(" ATÉ ")
           + i.texto(OrdemExpFinal);
}

QString SelecaoClientes(const InstantaneoConsulta &i)
{
    return QStringLiteral("CLIENTE DE: ") + i.texto(CodigoClienteInicial) + QStringLiteral(" ATÉ ")
           + i.texto(CodigoClienteFinal);
}

QString SufixoAgrupamento(bool transportadoraPrimeiro)
{
    // The suffix follows the same flag that decides which key pair forms the first grouping level.
    return transportadoraPrimeiro ? QStringLiteral(" - AGRUPADO POR TRANSPORTADORA/DEPOSITANTE")
                                  : QStringLiteral(" - AGRUPADO POR DEPOSITANTE/TRANSPORTADORA");
}

QString SufixoServicos(bool produtos, bool transportadoraPrimeiro)
{
    // Example: with products true and transportadoraPrimeiro false, the suffix is " - DETALHADO
    // POR PRODUTO - AGRUPADO POR DEPOSITANTE/TRANSPORTADORA".
    return (produtos ? QStringLiteral(" - DETALHADO POR PRODUTO") : QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO"))
           + SufixoAgrupamento(transportadoraPrimeiro);
}

std::vector<LinhaImpressa> TitulosRelatorioServicos(const LeiauteFamilia &l)
{
    // The tags follow the nesting that PreencheFamilia writes: both group levels, the service,
    // then the detail row.
    return TitulosRelatorio(l.tabela, {tag::Grupo1, tag::Grupo2, tag::Atendimento, l.detalhe});
}

}   // namespace zq::familia

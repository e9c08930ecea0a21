/*
 * Reads and writes load manifests: the next number, the state shown by the header's stamps, the
 * totals of each order from its volume rows, the candidate and pick-list queries, and the loads of
 * a manifest's orders for the windows' grids. One admission rule (admissao) serves the candidates'
 * query, the order pick list and the guarded insert, so an order the window offers is tested
 * again, by the same rule, in the statement that adds it. Each change runs in a TransacaoEstoque
 * of the given station and is confirmed only on its success path; every other way out leaves it
 * unconfirmed and rolled back. Loads clear the lookup cache first and take delivery addresses
 * through the login context's EnderecoEntrega.
 */
#include "shipping/Romaneios.h"

#include "core/db/Carimbos.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "picking/Juncoes.h"
#include "shipping/ColunasOrdem.h"
#include "shipping/FalhasOrdem.h"
#include "shipping/ReleituraOrdem.h"

namespace zq::romaneio {

namespace {

// One order of the manifest's company and unit, columns of 'tabela'.
Condicoes ordemDoRomaneio(const ChaveRomaneio &r, const OrdemChave &o, const QString &tabela = {})
{
    // Company and unit come from the manifest, and depositor and number from the order;
    // insereOrdem adds these to the admission rule so that its SELECT yields the one ORDEMEXP row
    // of that order.
    Condicoes c;
    c.onde(coluna(tabela, "EMPRESA"), Texto(r.empresa, 2))
        .onde(coluna(tabela, "UNIDADE"), Texto(r.unidade, 8))
        .onde(coluna(tabela, "TIPO_DEPOSITANTE"), Texto(o.tipoDepositante, 1))
        .onde(coluna(tabela, "DEPOSITANTE"), Codigo(o.depositante, 5))
        .onde(coluna(tabela, "NUMERO_OE"), Texto(o.ordem, 10));
    return c;
}

// The order's row on a manifest of its carrier, whatever the number.
Comando emRomaneio()
{
    // OrdemNoRomaneio ties the subquery to the outer order row, so under NOT EXISTS it drops an
    // order already on a manifest.
    return Comando::selecao(QStringLiteral("1"), QStringLiteral("ROMANEIODET")).onde(juncao::OrdemNoRomaneio());
}

// The order's row in a confirmed service that is not closed.
Comando emAtendimentoConfirmado()
{
    // Used under EXISTS, so an order that is in several services passes when any one of them
    // qualifies.
    return Comando::selecao(QStringLiteral("1"), QStringLiteral("ATENDIMENTO, ATENDIMENTODET"))
        .onde(juncao::MesmoServico(QStringLiteral("ATENDIMENTO"), QStringLiteral("ATENDIMENTODET")))
        .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
        .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"))
        .onde(juncao::MesmaOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ORDEMEXP")));
}

// The admission rule of an order of ORDEMEXP for the carrier: open, in a confirmed service not
// closed, with lines, its client known, on no manifest. The client and line tests are left to
// the joins of the candidates' SELECT; the insert tests them here.
Condicoes admissao(const ChaveRomaneio &r, const QString &servidor, bool comJuncoes)
{
    // The manifest's company, unit and carrier are fixed in the rule. The manifest number plays no
    // part, since an order may go on only one manifest at all.
    Condicoes c;
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(r.empresa, 2))
        .onde(QStringLiteral("ORDEMEXP.UNIDADE"), Texto(r.unidade, 8))
        .onde(QStringLiteral("ORDEMEXP.TIPO_TRANS"), Texto(r.tipoTransportadora, 1))
        .onde(QStringLiteral("ORDEMEXP.TRANSPORTADORA"), Codigo(r.transportadora, 5))
        .ondeExpressao(juncao::NuloRaroSQL(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"), servidor))
        .ondeExiste(emAtendimentoConfirmado())
        .ondeNaoExiste(emRomaneio());
    if (comJuncoes) {
        // With comJuncoes true the client and line tests become EXISTS subqueries, because the
        // insert's SELECT reads ORDEMEXP alone and has no joined tables to test them by.
        const Condicoes cliente =
            juncao::NomeParceiro(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA"));
        c.ondeExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ORDEMEXPNF")).onde(juncao::OrdemLinhas()))
            .ondeExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("SUPAEMPR")).onde(cliente));
    }
    return c;
}

// Gives the sort keys of the rows: quantity and volumes with 0 decimals, weight and cubage with 3.
QString decimais(const Decimal &d, int n) { return d.formata(n, false); }

QDateTime dataHora(const dao::Recordset &rs, const QString &nome)
{
    return CarimboLido(rs.value(nome));
}

}   // namespace

Condicoes ChaveRomaneio::condicoes(const QString &tabela) const
{
    Condicoes c;
    // Numbers go as Codigo and texts as Texto, each at its column width. 'tabela' qualifies the
    // columns when the query names several tables, as CancelaRomaneio's ROMANEIODET subquery does.
    c.onde(coluna(tabela, "EMPRESA"), Texto(empresa, 2))
        .onde(coluna(tabela, "UNIDADE"), Texto(unidade, 8))
        .onde(coluna(tabela, "ROMANEIO"), Codigo(numero, 10))
        .onde(coluna(tabela, "TIPO_TRANS"), Texto(tipoTransportadora, 1))
        .onde(coluna(tabela, "TRANSPORTADORA"), Codigo(transportadora, 5));
    return c;
}

// ---- Numbering ---------------------------------------------------------------------------------

QString ObtemProxRomaneio(const PostoEstoque &posto, const QString &pEmpresa, const QString &pUnidade,
                          const QString &pTipoTransportadora, const QString &pCodigoTransportadora, const QString &pTipo)
{
    static const QString Zeros = QStringLiteral("0000000000");
    try {
        // Only "EFE" and "ATU" sort the numbers descending, so that the first row read is the
        // highest one.
        Comando sel = Comando::selecao(QStringLiteral("DISTINCT ROMANEIO"), QStringLiteral("ROMANEIO"));
        sel.onde(QStringLiteral("EMPRESA"), Texto(pEmpresa, 2))
            .onde(QStringLiteral("UNIDADE"), Texto(pUnidade, 8))
            .onde(QStringLiteral("TIPO_TRANS"), Texto(pTipoTransportadora, 1))
            .onde(QStringLiteral("TRANSPORTADORA"), Texto(pCodigoTransportadora, 5));
        if (pTipo == QLatin1String("EFE") || pTipo == QLatin1String("ATU"))
            sel.resto(QStringLiteral("ORDER BY ROMANEIO DESC"));
        const dao::Recordset rs = posto.consulta(sel.sql(posto.servidor()));
        long long valor = 0;
        if (!rs.eof()) {
            // A fixed-width column comes back blank-padded from some servers: the length is that
            // of the number written.
            const QString lido = SemBrancosFinais(rs.text(QStringLiteral("ROMANEIO")));
            // When the number read is not 10 long once trailing blanks are cut, the result is
            // "0000000000", whatever pTipo is.
            if (lido.size() != 10)
                return Zeros;
            valor = TextoParaNumero(lido).formata(0, false).toLongLong();
        }
        // Example: if the highest is "0000000041", "EFE" gives "0000000041" and "ATU" gives
        // "0000000042". With no manifest yet, "ATU" gives "0000000001" and "EFE" gives
        // "0000000000".
        if (pTipo == QLatin1String("ATU"))
            ++valor;
        return (Zeros + QString::number(valor)).right(10);
    } catch (const std::exception &e) {
        MostraErro(e, QStringLiteral("Erro obtendo novo número de romaneio para transportadora: ") + pTipoTransportadora
                          + QLatin1Char('-') + pCodigoTransportadora);
        return {};
    }
}

// ---- States ------------------------------------------------------------------------------------

SituacaoLista Situacao(const DatasRomaneio &d)
{
    // Example: printed with no confirmation gives A CONFIRMAR/ENCERRAR, and so does printed and
    // confirmed but not closed. All three stamps give ForaDaLista, and so does a confirmation
    // without a print stamp.
    const bool impresso = !d.impressao.isNull(), confirmado = !d.confirmacao.isNull(), encerrado = !d.encerramento.isNull();
    if (!impresso && !confirmado && !encerrado)
        return SituacaoLista::AImprimir;
    if (impresso && (!confirmado || !encerrado))
        return SituacaoLista::AConfirmarEncerrar;
    return SituacaoLista::ForaDaLista;
}

QString TextoSituacao(SituacaoLista s)
{
    switch (s) {
    case SituacaoLista::AImprimir: return QStringLiteral("A IMPRIMIR");
    case SituacaoLista::AConfirmarEncerrar: return QStringLiteral("A CONFIRMAR/ENCERRAR");
    // ForaDaLista has no label, so the result is empty.
    case SituacaoLista::ForaDaLista: break;
    }
    return {};
}

// ---- Totals ------------------------------------------------------------------------------------

namespace {

// Adds the rows of the volume read to the totals.
void somaTotais(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem, TotaisOrdem &t)
{
    // One row per item and unit volume of the order. The join to ENGAITCD brings the item's unit
    // volume, and SomaSQL writes the sums for the server kind.
    Condicoes c = chave.condicoes(QStringLiteral("ORDEMEXPVOL"));
    c.onde(QStringLiteral("ORDEMEXPVOL.NUMERO_OE"), Texto(ordem, 10));
    const QString sql =
        Comando::selecao(QStringLiteral("ORDEMEXPVOL.COD_ITEM AS COD_ITEM, ENGAITCD.AITCD_VOLUME AS VOLUME, ")
                             + SomaSQL(QStringLiteral("ORDEMEXPVOL.QTD_VOLUME_OE"), posto.servidor())
                             + QStringLiteral(" AS QTDNOSVOL, ")
                             + SomaSQL(QStringLiteral("ORDEMEXPVOL.PESO_BRT_ITEM * ORDEMEXPVOL.QTD_VOLUME_OE"), posto.servidor())
                             + QStringLiteral(" AS PESOBRUTO, COUNT(*) AS NUMVOLUMES"),
                         QStringLiteral("ORDEMEXPVOL INNER JOIN ENGAITCD ON ENGAITCD.AITCD_COD_ITEM = ORDEMEXPVOL.COD_ITEM"))
            .onde(c)
            .resto(QStringLiteral("GROUP BY ORDEMEXPVOL.COD_ITEM, ENGAITCD.AITCD_VOLUME ORDER BY 1"))
            .sql(posto.servidor());
    // NUMVOLUMES counts the item's volume rows, and PESOBRUTO has already multiplied weight by
    // quantity in SQL; each row adds to the running totals.
    for (dao::Recordset rs = posto.consulta(sql); !rs.eof(); rs.moveNext()) {
        const Decimal qtd = TextoParaNumero(rs.text(QStringLiteral("QTDNOSVOL")));
        t.quantidade += qtd;
        t.volumes += TextoParaNumero(rs.text(QStringLiteral("NUMVOLUMES")));
        t.pesoBruto += TextoParaNumero(rs.text(QStringLiteral("PESOBRUTO")));
        const Decimal volume = TextoParaNumero(rs.text(QStringLiteral("VOLUME")));
        // Example: a unit volume of 0.5 with 4 units in volumes adds 2 to the cubage; an item
        // whose volume is zero or negative adds nothing.
        if (volume.sinal() > 0)
            t.cubagem += volume * qtd;
    }
}

}   // namespace

TotaisOrdem LeTotaisOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem)
{
    // Database errors reach the caller.
    TotaisOrdem t;
    somaTotais(posto, chave, ordem, t);
    return t;
}

TotaisOrdem ObtemTotaisOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem)
{
    TotaisOrdem t;
    // An error is shown and the totals keep whatever rows were added before it. The grid loads
    // call this once per order, so one failing order does not stop the load.
    try {
        somaTotais(posto, chave, ordem, t);
    } catch (const std::exception &e) {
        MostraErro(e, QStringLiteral("Erro obtendo volumes da ordem de expedição: ") + ordem + QStringLiteral(" da empresa: ")
                          + chave.tipoDepositante() + QLatin1Char('-') + chave.depositante());
    }
    return t;
}

// ---- Rows --------------------------------------------------------------------------------------

QString OrdemRomaneio::chaveEmissao() const
{
    // Year, month and day as 8 digits make text order equal to date order; a missing date gives
    // "00000000", which sorts before any real one.
    return emissao.isValid() ? emissao.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}
QString OrdemRomaneio::chaveData(const QDateTime &d)
{
    // Same rule for a stamp; the time of day is dropped.
    return d.date().isValid() ? d.date().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}
QString OrdemRomaneio::chaveQuantidade() const { return decimais(totais.quantidade, 0); }
QString OrdemRomaneio::chaveVolumes() const { return decimais(totais.volumes, 0); }
QString OrdemRomaneio::chavePeso() const { return decimais(totais.pesoBruto, 3); }
QString OrdemRomaneio::chaveCubagem() const { return decimais(totais.cubagem, 3); }

namespace {

// The columns both grids read of an order, its client, depositor and address.
void leOrdem(const PostoEstoque &posto, const dao::Recordset &rs, CacheConsulta &cache, OrdemRomaneio &o)
{
    // Columns are read by name, so both loading SELECTs must alias TIPO_CLIENTE, CLIENTE and
    // NOME_CLIENTE alike.
    o.ordem = rs.text(QStringLiteral("NUMERO_OE"));
    o.notaFiscal = rs.text(QStringLiteral("NUMERO_NFF"));
    o.tipoDepositante = rs.text(QStringLiteral("TIPO_DEPOSITANTE"));
    o.depositante = rs.text(QStringLiteral("DEPOSITANTE"));
    o.tipoCliente = rs.text(QStringLiteral("TIPO_CLIENTE"));
    o.cliente = rs.text(QStringLiteral("CLIENTE"));
    o.nomeCliente = SemBrancosFinais(rs.text(QStringLiteral("NOME_CLIENTE")));
    o.emissao = DataLida(rs.value(QStringLiteral("DATA_EMISSAO_OE")));
    o.nomeDepositante = SemBrancosFinais(cache.nomeEmpresa(o.tipoDepositante, o.depositante, QStringLiteral("R")));
    (void)posto;
}

void leEndereco(CacheConsulta &cache, const dao::Recordset &rs, OrdemRomaneio &o)
{
    const EnderecoEntregaT vazio;
    // The lookup takes the client's type and code and the order's delivery address. When it
    // returns false, the login context's address is reset to an empty one, so the fields below
    // never carry over an earlier order's address.
    if (!cache.enderecoEntrega(o.tipoCliente, o.cliente, rs.text(QStringLiteral("END_ENTR_PEDIDO"))))
        sessao().EnderecoEntrega = vazio;
    const EnderecoEntregaT &e = sessao().EnderecoEntrega;
    // UF is padded to 2 and city to 30, the form in which CarregaOrdensPendentes compares them
    // with the filter's bounds.
    o.uf = e.UF.leftJustified(2, QLatin1Char(' '));
    o.cidade = e.Cidade.leftJustified(30, QLatin1Char(' '));
    o.bairro = e.Bairro;
}

// Text comparison by character code.
bool entre(const QString &valor, const QString &de, const QString &ate)
{
    // Both ends are included. The comparison is by UTF-16 code and case-sensitive, so "sp" falls
    // above "ZZ".
    return QString::compare(valor, de, Qt::CaseSensitive) >= 0 && QString::compare(valor, ate, Qt::CaseSensitive) <= 0;
}

}   // namespace

QString SqlCandidatas(const FiltroCandidatas &f, const QString &servidor)
{
    // The rule without its EXISTS subqueries, because this query reaches lines and client by its
    // own joins.
    Condicoes c = admissao(f.romaneio, servidor, false);
    // Each date bound is optional. The start is taken at 00:00:00 and the end at 23:59:59, so both
    // end days count whole.
    if (f.emissaoInicial.isValid())
        c.onde(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), Op::MaiorIgual, DataHora(DataHoraCampos(f.emissaoInicial, QTime(0, 0, 0))));
    if (f.emissaoFinal.isValid())
        c.onde(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), Op::MenorIgual, DataHora(DataHoraCampos(f.emissaoFinal, QTime(23, 59, 59))));
    // The order range is always applied, compared as 10-character text.
    c.onde(QStringLiteral("ORDEMEXP.NUMERO_OE"), Op::MaiorIgual, Texto(f.ordemInicial, 10))
        .onde(QStringLiteral("ORDEMEXP.NUMERO_OE"), Op::MenorIgual, Texto(f.ordemFinal, 10))
        .e(juncao::LinhasDaOrdem())
        .e(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA")));
    // LinhasDaOrdem and NomeParceiroDe narrow the cross join, and GROUP BY turns an order's lines
    // into one row with NUMITENS, its count of distinct items. An order without lines or a known
    // client yields no row. ORDER BY 6, 1 sorts by depositor, then by order number.
    return Comando::selecao(
               QStringLiteral("ORDEMEXP.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, ORDEMEXP.DATA_EMISSAO_OE, "
                              "ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, "
                              "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                              "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXP.END_ENTR_PEDIDO, "
                              "COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS"),
               QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN SUPAEMPR"))
        .onde(c)
        .resto(QStringLiteral("GROUP BY ORDEMEXP.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, "
                              "ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
                              "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.END_ENTR_PEDIDO ORDER BY 6, 1"))
        .sql(servidor);
}

// ---- Pick lists --------------------------------------------------------------------------------

QString SqlListaRomaneios(const ChaveRomaneio &chave, const QString &servidor)
{
    // Both lists filter on the carrier and differ only in the stamps, the same split as Situacao:
    // no stamp at all, or printed with confirmation or closing still missing.
    const auto lista = [&](SituacaoLista situacao) {
        Condicoes c;
        c.onde(QStringLiteral("ROMANEIO.EMPRESA"), Texto(chave.empresa, 2))
            .onde(QStringLiteral("ROMANEIO.UNIDADE"), Texto(chave.unidade, 8))
            .onde(QStringLiteral("ROMANEIO.TIPO_TRANS"), Texto(chave.tipoTransportadora, 1))
            .onde(QStringLiteral("ROMANEIO.TRANSPORTADORA"), Codigo(chave.transportadora, 5));
        if (situacao == SituacaoLista::AImprimir) {
            c.ondeNulo(QStringLiteral("ROMANEIO.DATA_IMPRESSAO"))
                .ondeNulo(QStringLiteral("ROMANEIO.DATA_CONFIRMACAO"))
                .ondeNulo(QStringLiteral("ROMANEIO.DATA_ENCERRAMENTO"));
        } else {
            c.ondeNaoNulo(QStringLiteral("ROMANEIO.DATA_IMPRESSAO"))
                .ondeExpressao(QStringLiteral("(ROMANEIO.DATA_CONFIRMACAO IS NULL OR ROMANEIO.DATA_ENCERRAMENTO IS NULL)"));
        }
        // The situation's label is selected as a literal NOME of its own length.
        return Comando::selecao(QStringLiteral("DISTINCT ROMANEIO.ROMANEIO AS CODIGO, ")
                                    + TextoSQL(TextoSituacao(situacao), int(TextoSituacao(situacao).size()))
                                    + QStringLiteral(" AS NOME"),
                                QStringLiteral("ROMANEIO"))
            .onde(c)
            .sql(servidor);
    };
    // The two halves exclude each other on DATA_IMPRESSAO, so a number appears once; ORDER BY 1
    // sorts the union by number.
    return lista(SituacaoLista::AImprimir) + QStringLiteral(" UNION ALL ")
           + lista(SituacaoLista::AConfirmarEncerrar) + QStringLiteral(" ORDER BY 1");
}

QString SqlListaOrdensRomaneio(const ChaveRomaneio &chave, const QString &servidor)
{
    // Orders the admission rule accepts for this carrier, with the emission date as NOME.
    return Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE AS CODIGO, ORDEMEXP.DATA_EMISSAO_OE AS NOME"),
                            QStringLiteral("ORDEMEXP"))
        .onde(admissao(chave, servidor, false))   // sql-check: safe: admissao takes the server kind, no value
        .resto(QStringLiteral("ORDER BY 1"))
        .sql(servidor);
}

Candidatas CarregaOrdensPendentes(const PostoEstoque &posto, const FiltroCandidatas &f, CacheConsulta &cache)
{
    // Names and addresses are looked up again on each load.
    cache.limpa();
    Candidatas r;
    for (dao::Recordset rs = posto.consulta(SqlCandidatas(f, posto.servidor())); !rs.eof(); rs.moveNext()) {
        // This is set for any row read, before the UF and city filter, so that a query that found
        // nothing can be told from one whose orders the filter all dropped.
        r.bancoDeuLinhas = true;
        OrdemRomaneio o;
        o.tipoCliente = rs.text(QStringLiteral("TIPO_CLIENTE"));
        o.cliente = rs.text(QStringLiteral("CLIENTE"));
        // The address is read first. UF and city are filtered here, in the program, so an order
        // outside the range skips the other reads and its totals query.
        leEndereco(cache, rs, o);
        if (!entre(o.uf, f.ufInicial, f.ufFinal) || !entre(o.cidade, f.cidadeInicial, f.cidadeFinal))
            continue;
        leOrdem(posto, rs, cache, o);
        o.totais = ObtemTotaisOrdem(posto, ChaveDepositante(f.romaneio.empresa, f.romaneio.unidade, o.depositante), o.ordem);
        r.ordens.push_back(std::move(o));
    }
    return r;
}

OrdensDoRomaneio CarregaRomaneio(const PostoEstoque &posto, const ChaveRomaneio &chave, CacheConsulta &cache)
{
    cache.limpa();
    const QString k = posto.servidor();
    // The joins run header, detail, order, lines and client; ORDER BY 1, 2 sorts by manifest, then
    // by order.
    Condicoes c = chave.condicoes(QStringLiteral("ROMANEIO"));
    c.e(juncao::MesmoRomaneio(QStringLiteral("ROMANEIODET"), QStringLiteral("ROMANEIO")))
        .e(juncao::MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ROMANEIODET")))
        .e(juncao::LinhasDaOrdem())
        .e(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA")));
    const QString sql =
        Comando::selecao(QStringLiteral("ROMANEIO.ROMANEIO, ROMANEIODET.NUMERO_OE, ORDEMEXP.NUMERO_NFF, "
                                        "ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ORDEMEXP.DATA_EMISSAO_OE, "
                                        "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                                        "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXP.END_ENTR_PEDIDO, "
                                        "ROMANEIO.DATA_IMPRESSAO, ROMANEIO.DATA_CONFIRMACAO, ROMANEIO.DATA_ENCERRAMENTO, "
                                        "ROMANEIODET.DATA_CONFIRMACAO AS DATA_CONFIRMACAO_DET, "
                                        "COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS"),
                         QStringLiteral("ROMANEIO, ROMANEIODET, ORDEMEXP, ORDEMEXPNF, SUPAEMPR"))
            .onde(c)
            .resto(QStringLiteral("GROUP BY ROMANEIO.ROMANEIO, ROMANEIODET.NUMERO_OE, ORDEMEXP.NUMERO_NFF, "
                                  "ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ORDEMEXP.DATA_EMISSAO_OE, "
                                  "ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, SUPAEMPR.AEMPR_RAZAO_SOCIAL, "
                                  "ORDEMEXP.END_ENTR_PEDIDO, ROMANEIO.DATA_IMPRESSAO, ROMANEIO.DATA_CONFIRMACAO, "
                                  "ROMANEIO.DATA_ENCERRAMENTO, ROMANEIODET.DATA_CONFIRMACAO ORDER BY 1, 2"))
            .sql(k);
    OrdensDoRomaneio r;
    for (dao::Recordset rs = posto.consulta(sql); !rs.eof(); rs.moveNext()) {
        OrdemRomaneio o;
        o.romaneio = rs.text(QStringLiteral("ROMANEIO"));
        leOrdem(posto, rs, cache, o);
        leEndereco(cache, rs, o);
        o.totais = ObtemTotaisOrdem(posto, ChaveDepositante(chave.empresa, chave.unidade, o.depositante), o.ordem);
        // The print and closing stamps come from the header and are the same for every row; the
        // confirmation comes from the order's own detail row.
        o.impresso = dataHora(rs, QStringLiteral("DATA_IMPRESSAO"));
        o.confirmado = dataHora(rs, QStringLiteral("DATA_CONFIRMACAO_DET"));
        o.encerrado = dataHora(rs, QStringLiteral("DATA_ENCERRAMENTO"));
        // The manifest's totals add each order's. r.confirmado and r.encerrado become true as soon
        // as any order has that stamp.
        r.totais.quantidade += o.totais.quantidade;
        r.totais.volumes += o.totais.volumes;
        r.totais.pesoBruto += o.totais.pesoBruto;
        r.totais.cubagem += o.totais.cubagem;
        r.confirmado = r.confirmado || !o.confirmado.isNull();
        r.encerrado = r.encerrado || !o.encerrado.isNull();
        r.ordens.push_back(std::move(o));
    }
    return r;
}

// ---- Operations --------------------------------------------------------------------------------

namespace {

// Thrown inside an order's try when the header belongs to another station, so that the order's
// transaction is left unconfirmed.
struct OutraEstacaoErro {};

// The emission takes this station's matricula and the server's time. The print, confirmation and
// closing matriculas start as 15 blanks, with their dates left empty.
void insereCabecalho(const PostoEstoque &posto, const ChaveRomaneio &r, const QDateTime &agora)
{
    const QString brancos(15, QLatin1Char(' '));
    posto.executa(Comando::insercao(QStringLiteral("ROMANEIO"))
                      .valor(QStringLiteral("EMPRESA"), Texto(r.empresa, 2))
                      .valor(QStringLiteral("UNIDADE"), Texto(r.unidade, 8))
                      .valor(QStringLiteral("ROMANEIO"), Codigo(r.numero, 10))
                      .valor(QStringLiteral("TIPO_TRANS"), Texto(r.tipoTransportadora, 1))
                      .valor(QStringLiteral("TRANSPORTADORA"), Codigo(r.transportadora, 5))
                      .valor(QStringLiteral("MATR_EMISSAO"), Texto(posto.matricula(), 15))
                      .valor(QStringLiteral("DATA_EMISSAO"), DataHora(agora))
                      .valor(QStringLiteral("MATR_IMPRESSAO"), Texto(brancos, 15))
                      .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(brancos, 15))
                      .valor(QStringLiteral("MATR_ENCERRAMENTO"), Texto(brancos, 15))
                      .sql(posto.servidor()));
}

// The order's row, inserted only while the admission rule holds: 1 when it was, 0 when not.
long insereOrdem(const PostoEstoque &posto, const ChaveRomaneio &r, const OrdemChave &o, const QDateTime &agora)
{
    // The values are SQL literals for server kind k, selected from ORDEMEXP under the admission
    // rule and the order's key. The INSERT ... SELECT therefore writes the row only if the order
    // still qualifies when the statement runs, and executa returns 1 or 0.
    const QString k = posto.servidor();
    const QStringList valores = {
        Texto(r.empresa, 2).sql(k), Texto(r.unidade, 8).sql(k), Codigo(r.numero, 10).sql(k),
        Texto(r.tipoTransportadora, 1).sql(k), Codigo(r.transportadora, 5).sql(k), Texto(o.tipoDepositante, 1).sql(k),
        Codigo(o.depositante, 5).sql(k), Texto(o.ordem, 10).sql(k), Texto(posto.matricula(), 15).sql(k),
        DataHora(agora).sql(k), Texto(QString(15, QLatin1Char(' ')), 15).sql(k)};
    Condicoes c = admissao(r, k, true);
    c.e(ordemDoRomaneio(r, o, QStringLiteral("ORDEMEXP")));
    const Comando linha = Comando::selecao(valores.join(QStringLiteral(", ")), QStringLiteral("ORDEMEXP")).onde(c);
    return posto.executa(Comando::insercaoSelecao(QStringLiteral("ROMANEIODET"),
                                                  QStringLiteral("EMPRESA, UNIDADE, ROMANEIO, TIPO_TRANS, TRANSPORTADORA, "
                                                                 "TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, MATR_ASSOCIACAO_AT, "
                                                                 "DATA_ASSOCIACAO_AT, MATR_CONFIRMACAO"),
                                                  linha)
                             .sql(k));
}

QDateTime relogio(const PostoEstoque &posto)
{
    // The server's clock, read before each order's transaction opens.
    return LeDataHoraServidor(posto.banco(), posto.servidor(), RelogioServidor::Comando);
}

}   // namespace

ResultadoAdicao AdicionaOrdens(const PostoEstoque &posto, const ChaveRomaneio &chave, const std::vector<OrdemChave> &ordens,
                               bool encontrado)
{
    ResultadoAdicao r;
    // True when the caller found the header or once this run has confirmed an order. Until then an
    // existing header or a duplicate key on it means another station opened this number.
    bool aberto = encontrado;   // the header is ours to join
    for (size_t i = 0; i < ordens.size(); ++i) {
        const OrdemChave &o = ordens[i];
        try {
            // Each order has its own transaction. Leaving the try without confirma rolls back that
            // order only; orders confirmed before it stay.
            const QDateTime agora = relogio(posto);
            TransacaoEstoque transacao(posto);
            // An order SeguraOrdem does not secure is refused with nothing written.
            if (!atendimento::SeguraOrdem(posto, ChaveDepositante(chave.empresa, chave.unidade, o.depositante), o.ordem)) {
                r.recusadas << o.ordem;
                continue;
            }
            const bool existeCabecalho = existe(posto, QStringLiteral("ROMANEIO"), chave.condicoes());
            if (!existeCabecalho) {
                insereCabecalho(posto, chave, agora);
            } else if (!aberto) {
                throw OutraEstacaoErro{};
            }
            // Example: an order put on another manifest meanwhile inserts 0 rows and is refused,
            // and a header inserted in this transaction goes with it.
            if (insereOrdem(posto, chave, o, agora) != 1) {
                r.recusadas << o.ordem;   // rolled back, with the header inserted for it
                continue;
            }
            posto.passo(PassoPostagem::AntesConfirmacao, o.ordem);
            transacao.confirma();
            aberto = true;
            r.incluidas << o.ordem;
        } catch (const OutraEstacaoErro &) {
            r.outraEstacao = true;
        } catch (const dao::DaoError &e) {
            if (ConexaoPerdida(e)) {
                r.conexaoPerdida = true;
                // Example: with orders A, B and C, the connection goes during B's commit. If the
                // read-back finds B on the manifest (or cannot tell), only C is interrupted, and B
                // goes to incluidas (or desconhecidas). If B is found missing, B and C are
                // interrupted.
                size_t seguinte = i;
                // The order whose commit got no answer, read back as the connection opens again.
                if (e.commitUnanswered()
                    && ContaOrdemRelida([&] { return OrdemIncluida(posto, chave, o); }, o.ordem, r.incluidas, r.desconhecidas))
                    ++seguinte;
                for (size_t j = seguinte; j < ordens.size(); ++j)
                    r.interrompidas << ordens[j].ordem;
                break;
            }
            // A duplicate key before the header is ours is taken as another station inserting the
            // same header at the same moment.
            if (e.isDuplicateKey() && !aberto) {
                r.outraEstacao = true;
            } else if (e.isLocked()) {
                r.bloqueado = true;
            } else if (FalhaDeChamada(e)) {
                // Rolled back, with the header inserted for it; the next order goes on.
                if (r.falhas.isEmpty())
                    r.motivoFalha = e.descricao();
                r.falhas << o.ordem;
                continue;
            } else {
                // Any other database error leaves the run with the current order rolled back.
                throw;
            }
        }
        if (r.outraEstacao) {
            // A new number is proposed with "ATU" and the run stops. If that read fails, the text
            // is empty, since ObtemProxRomaneio shows the error.
            r.proximo = ObtemProxRomaneio(posto, chave.empresa, chave.unidade, chave.tipoTransportadora, chave.transportadora,
                                          QStringLiteral("ATU"));
            break;
        }
        // A lock stops the run, with the locked order rolled back and orders before it kept.
        if (r.bloqueado)
            break;
    }
    return r;
}

bool OrdemIncluida(const PostoEstoque &posto, const ChaveRomaneio &chave, const OrdemChave &ordem)
{
    Condicoes c = chave.condicoes();
    c.onde(QStringLiteral("TIPO_DEPOSITANTE"), Texto(ordem.tipoDepositante, 1))
        .onde(QStringLiteral("DEPOSITANTE"), Codigo(ordem.depositante, 5))
        .onde(QStringLiteral("NUMERO_OE"), Texto(ordem.ordem, 10));
    // AdicionaOrdens uses this to read back an order whose commit got no answer.
    return existe(posto, QStringLiteral("ROMANEIODET"), c);
}

DesfechoRetirada RetiraOrdem(const PostoEstoque &posto, const ChaveRomaneio &chave, const OrdemChave &ordem)
{
    const QString k = posto.servidor();
    try {
        TransacaoEstoque transacao(posto);
        // The order is taken first; an order closed meanwhile leaves the manifest untouched.
        if (TomaOrdem(posto, ChaveDepositante(chave.empresa, chave.unidade, ordem.depositante), ordem.ordem)
            == TomadaOrdem::Encerrada)
            return DesfechoRetirada::Encerrada;
        Condicoes daOrdem = chave.condicoes();
        daOrdem.onde(QStringLiteral("TIPO_DEPOSITANTE"), Texto(ordem.tipoDepositante, 1))
            .onde(QStringLiteral("DEPOSITANTE"), Codigo(ordem.depositante, 5))
            .onde(QStringLiteral("NUMERO_OE"), Texto(ordem.ordem, 10));
        const dao::Recordset det =
            posto.consulta(Comando::selecao(QStringLiteral("DATA_CONFIRMACAO"), QStringLiteral("ROMANEIODET")).onde(daOrdem).sql(k));
        if (det.eof())
            return DesfechoRetirada::Ausente;
        const bool ordemConfirmada = !det.isNull(QStringLiteral("DATA_CONFIRMACAO"));
        // A delete that matches no row means another station removed it between the read and here.
        if (posto.executa(Comando::exclusao(QStringLiteral("ROMANEIODET")).onde(daOrdem).sql(k)) != 1)
            return DesfechoRetirada::Ausente;
        const dao::Recordset n = posto.consulta(
            Comando::selecao(QStringLiteral("COUNT(*) AS NUMORDENS"), QStringLiteral("ROMANEIODET")).onde(chave.condicoes()).sql(k));
        if (TextoParaNumero(n.text(QStringLiteral("NUMORDENS"))).sinal() == 0) {
            const dao::Recordset cab = posto.consulta(
                Comando::selecao(QStringLiteral("DATA_CONFIRMACAO, DATA_ENCERRAMENTO"), QStringLiteral("ROMANEIO"))
                    .onde(chave.condicoes())
                    .sql(k));
            const bool fechado = !cab.eof() && (!cab.isNull(QStringLiteral("DATA_CONFIRMACAO"))
                                                || !cab.isNull(QStringLiteral("DATA_ENCERRAMENTO")));
            // The last order leaves only when the header has neither confirmation nor closing and
            // the order itself was not confirmed. Otherwise the return leaves the transaction
            // unconfirmed, so the order stays.
            if (fechado || ordemConfirmada)
                return DesfechoRetirada::UltimaConfirmada;
            // The header is deleted in the same transaction as the last order, so an empty, open
            // manifest never remains.
            posto.executa(Comando::exclusao(QStringLiteral("ROMANEIO")).onde(chave.condicoes()).sql(k));
        }
        transacao.confirma();
        return DesfechoRetirada::Retirada;
    } catch (const dao::DaoError &e) {
        // Any other error propagates after the rollback.
        if (e.isLocked())
            return DesfechoRetirada::Bloqueado;
        throw;
    }
}

DesfechoCancelamento CancelaRomaneio(const PostoEstoque &posto, const ChaveRomaneio &chave)
{
    const QString k = posto.servidor();
    try {
        TransacaoEstoque transacao(posto);
        // The orders first, in key order, as a closing takes them: one closed meanwhile keeps
        // the whole manifest.
        std::vector<OrdemChave> ordens;
        for (dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE"),
                                                                 QStringLiteral("ROMANEIODET"))
                                                    .onde(chave.condicoes())
                                                    .resto(QStringLiteral("ORDER BY 1, 2, 3"))
                                                    .sql(k));
             !rs.eof(); rs.moveNext())
            ordens.push_back({rs.text(0), rs.text(1), rs.text(2)});
        for (const OrdemChave &o : ordens)
            if (TomaOrdem(posto, ChaveDepositante(chave.empresa, chave.unidade, o.depositante), o.ordem) == TomadaOrdem::Encerrada)
                return DesfechoCancelamento::Encerrada;
        // Then the header: a print stamp of another station either waits for this delete or
        // has stamped the row, which then is not deleted.
        Condicoes c = chave.condicoes();
        // The header goes only with no stamps and no confirmed order; a count other than 1 refuses
        // the cancel.
        c.ondeNulo(QStringLiteral("DATA_CONFIRMACAO"))
            .ondeNulo(QStringLiteral("DATA_IMPRESSAO"))
            .ondeNulo(QStringLiteral("DATA_ENCERRAMENTO"));
        Condicoes confirmadas = chave.condicoes(QStringLiteral("ROMANEIODET"));
        confirmadas.ondeNaoNulo(QStringLiteral("ROMANEIODET.DATA_CONFIRMACAO"));
        c.ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ROMANEIODET")).onde(confirmadas));
        if (posto.executa(Comando::exclusao(QStringLiteral("ROMANEIO")).onde(c).sql(k)) != 1)
            return DesfechoCancelamento::Recusado;
        // Only the orders taken go: an order put on since (by a station that found the header
        // before this delete) leaves the manifest as it was.
        if (posto.executa(Comando::exclusao(QStringLiteral("ROMANEIODET")).onde(chave.condicoes()).sql(k)) != long(ordens.size()))
            return DesfechoCancelamento::Recusado;
        // Reached only when the detail delete matched exactly the orders taken. Example: with 3
        // taken and 4 deleted, the cancel is refused and everything is rolled back.
        posto.passo(PassoPostagem::AntesConfirmacao, chave.numero);
        transacao.confirma();
        return DesfechoCancelamento::Cancelado;
    } catch (const dao::DaoError &e) {
        if (e.isLocked())
            return DesfechoCancelamento::Bloqueado;
        throw;
    }
}

bool CarimbaImpressao(const PostoEstoque &posto, const ChaveRomaneio &chave)
{
    const QDateTime agora = relogio(posto);
    TransacaoEstoque transacao(posto);
    const long n = posto.executa(Comando::alteracao(QStringLiteral("ROMANEIO"))
                                     .valor(QStringLiteral("MATR_IMPRESSAO"), Texto(posto.matricula(), 15))
                                     .valor(QStringLiteral("DATA_IMPRESSAO"), DataHora(agora))
                                     .onde(chave.condicoes())
                                     .sql(posto.servidor()));
    // When the key matches no header, nothing is confirmed and false is returned. Lock errors
    // reach the caller.
    if (n != 1)
        return false;
    transacao.confirma();
    return true;
}

QString TextoOutraEstacao(const QString &numero, const QString &proximo)
{
    // The proposed number is the one AdicionaOrdens read with "ATU".
    return QStringLiteral("Romaneio ") + numero + QStringLiteral(" foi aberto em outra estação. Novo número proposto: ") + proximo;
}

QString TextoRecusadas(const QStringList &ordens)
{
    return QStringLiteral("Ordens de Expedição não disponíveis para o romaneio: ") + ListaOrdens(ordens);
}

QString TextoFalhas(const QStringList &ordens, const QString &motivo)
{
    // The reason is that of the first failure, from AdicionaOrdens.
    return QStringLiteral("Ordens de Expedição não incluídas no Romaneio por falha do banco de dados: ")
           + ListaOrdens(ordens) + QStringLiteral(" (") + motivo.trimmed() + QLatin1Char(')');
}

QString TextoAdicaoInterrompida(const QStringList &incluidas, const QStringList &naoIncluidas, const QStringList &desconhecidas)
{
    // The seven-argument form adds, after the usual message, a line for orders of unknown state
    // when there are any.
    return TextoExecucaoInterrompida(QStringLiteral("a inclusão no Romaneio foi interrompida"),
                                     QStringLiteral("Ordens de Expedição incluídas"), incluidas,
                                     QStringLiteral("Ordens de Expedição não incluídas"), naoIncluidas,
                                     TextoOrdensSituacaoDesconhecida, desconhecidas);
}

}   // namespace zq::romaneio

#include "queries/OrdensSemAtendimento.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/forms/FaixaSelecao.h"
#include "core/reports/Relatorio.h"
#include "picking/Juncoes.h"

#include <initializer_list>
#include <utility>

namespace zq {

using namespace familia;

namespace {

bool porProduto(const InstantaneoConsulta &i) { return i.opcao(familia::Detalhado) == 1; }

// ---- SELECT ------------------------------------------------------------------------------------

// The order's depositor under the aliases of its level (the group key, or the detail key when
// grouped by carrier).
QString colunasDepositante(bool transportadoraPrimeiro)
{
    return transportadoraPrimeiro ? QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE AS CHAVETIPODET, ORDEMEXP.DEPOSITANTE AS CHAVECODDET")
                                  : QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE AS CHAVETIPO, ORDEMEXP.DEPOSITANTE AS CHAVECOD");
}

QString colunasSemAtendimento(bool produto, bool transportadora, const QString &servidor)
{
    const QString inicio = QStringLiteral("ORDEMEXP.UNIDADE AS UNIDADE, ") + colunasDepositante(transportadora)
                           + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ");
    if (produto)
        return inicio + ColunasTransportadora(transportadora)
               + QStringLiteral(", ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                                "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
               + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("Quantidade"), servidor);
    return inicio
           + QStringLiteral("ORDEMEXP.NUMERO_OE AS NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, "
                            "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ")
           + ColunasTransportadora(transportadora)
           + QStringLiteral(", ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                            "ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO, COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS");
}

// The plain columns of the select list, then the order: group key, unit, detail key, and the
// emission date (per order) or the item (per product).
QString grupoEOrdem(bool produto, bool transportadora)
{
    if (produto)
        return QStringLiteral("GROUP BY ORDEMEXP.UNIDADE, ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, "
                              "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
                              "ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA ORDER BY ")
               + (transportadora ? QStringLiteral("5,6,1,2,3,7") : QStringLiteral("2,3,1,5,6,7"));
    return QStringLiteral("GROUP BY ORDEMEXP.UNIDADE, ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, "
                          "ORDEMEXP.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
                          "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
                          "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.END_ENTR_PEDIDO ORDER BY ")
           + (transportadora ? QStringLiteral("8,9,1,2,3,6") : QStringLiteral("2,3,1,8,9,6"));
}

}   // namespace

QString ConsultaOrdensSemAtendimento::principal(const InstantaneoConsulta &i) const
{
    const bool produto = porProduto(i);
    const bool transportadora = TransportadoraPrimeiro(i);
    // A service row of the order's company, unit, depositor and number.
    Comando servico = Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTODET"));
    for (const char *k : {"EMPRESA", "UNIDADE", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"})
        servico.ondeColunas(QStringLiteral("ATENDIMENTODET.") + QLatin1String(k), QStringLiteral("ORDEMEXP.") + QLatin1String(k));

    Condicoes c;
    FaixasOrdemDepositante(c, i);
    FaixaTransportadora(c, i);
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    FaixaOrdem(c, i);
    JuncaoLinhasOrdem(c);
    c.e(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE")));
    if (produto)
        c.e(juncao::ItemDaLinha());
    // The open orders, few among the closed ones of the years: found by the index that starts
    // with the closing date.
    c.ondeExpressao(juncao::NuloRaroSQL(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"), i.servidor)).ondeNaoExiste(servico);

    // In the order the statement reads them: the order, its lines, the depositor's name, the item.
    const QString origem = QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN SUPAEMPR")
                           + (produto ? QStringLiteral(" CROSS JOIN ENGAITCD") : QString());
    return Comando::selecao(colunasSemAtendimento(produto, transportadora, i.servidor), origem)
        .onde(c)
        .resto(grupoEOrdem(produto, transportadora))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

QString tituloGrupos(bool transportadora)
{
    return transportadora ? QStringLiteral("Transportadora/Depositante") : QStringLiteral("Depositante/Transportadora");
}

// The count of items and the summed quantity, read as the database gives them and shown whole.
ValorCelula NumeroItens()
{
    return [](const Registro &r, CacheConsulta &) { return TextoQuantidade(TextoParaMoeda(r.numero(QStringLiteral("NUMITENS")))); };
}
ValorCelula QuantidadeProduto()
{
    return [](const Registro &r, CacheConsulta &) {
        return TextoQuantidade(TextoParaNumero(r.numero(QStringLiteral("Quantidade"))));
    };
}

LeiauteFamilia montaLeiauteSemAtendimento(bool produto, bool transportadora)
{
    LeiauteFamilia l;
    l.transportadoraPrimeiro = transportadora;
    l.colunas = produto ? 8 : 13;
    l.linhasTitulo = 1;
    l.titulos = {{0, 0, Esquerda, QStringLiteral("Unidade")}, {0, 3, Esquerda, tituloGrupos(transportadora)}};
    if (produto)
        l.titulos.insert(l.titulos.end(), {{0, 4, Esquerda, QStringLiteral("Produto")},
                                            {0, 6, Esquerda, QStringLiteral("U/M")},
                                            {0, 7, Esquerda, QStringLiteral("Quantidade")}});
    else
        l.titulos.insert(l.titulos.end(), {{0, 4, Esquerda, QStringLiteral("Ordem de Exp.")},
                                            {0, 5, Centro, QStringLiteral("Emissão")},
                                            {0, 6, Esquerda, QStringLiteral("Número NF")},
                                            {0, 9, Esquerda, QStringLiteral("Cliente")},
                                            {0, 10, Esquerda, QStringLiteral("Cidade")},
                                            {0, 11, Esquerda, QStringLiteral("UF")},
                                            {0, 12, DireitaTopo, QStringLiteral("Nº de Itens")}});

    // The detail key is the carrier (its name looked up) under a depositor, the depositor (its
    // name from the record) under a carrier.
    const ValorCelula nomeDetalhe = transportadora ? CampoAparado(QStringLiteral("NOME_DEPOSITANTE"))
                                                   : NomeEmpresaCampos(ChaveTipoDet, ChaveCodDet);
    l.detalhe.tag = produto ? familia::tag::Produto : familia::tag::Ordem;
    l.detalhe.celulas = {{0, Esquerda, Campo(QStringLiteral("UNIDADE"))},
                         {1, Centro, Campo(ChaveTipoDet)},
                         {2, Esquerda, Campo(ChaveCodDet)},
                         {3, Esquerda, nomeDetalhe}};
    if (produto)
        l.detalhe.celulas.insert(l.detalhe.celulas.end(), {{4, Esquerda, Campo(QStringLiteral("CodigoItem"))},
                                                            {5, Esquerda, CampoAparado(QStringLiteral("Descricao"))},
                                                            {6, Esquerda, Campo(QStringLiteral("UnidMedida"))},
                                                            {7, Direita, QuantidadeProduto()}});
    else
        l.detalhe.celulas.insert(
            l.detalhe.celulas.end(),
            {{4, Esquerda, Campo(QStringLiteral("NUMERO_OE"))},
             {5, Centro, DataCampo(QStringLiteral("DATA_EMISSAO")), MedidaFixa(QStringLiteral("99/99/9999"))},
             {6, Esquerda, Campo(QStringLiteral("NUMERO_NFF"))},
             {7, Centro, Campo(QStringLiteral("TIPO_CLIENTE"))},
             {8, Esquerda, Campo(QStringLiteral("CLIENTE"))},
             {9, Esquerda, NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"))},
             {10, Esquerda,
              CidadeEntrega(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO"))},
             {11, Esquerda, UfEntrega()},
             {12, Direita, NumeroItens()}});
    return l;
}

const LeiauteFamilia &leiaute(bool produto, bool transportadora)
{
    static const LeiauteFamilia leiautes[2][2] = {
        {montaLeiauteSemAtendimento(false, false), montaLeiauteSemAtendimento(false, true)},
        {montaLeiauteSemAtendimento(true, false), montaLeiauteSemAtendimento(true, true)}};
    return leiautes[produto ? 1 : 0][transportadora ? 1 : 0];
}

}   // namespace

void MontaGradeSemAtendimento(SaidaConsulta &saida, bool porProduto, bool porTransportadora)
{
    MontaGradeFamilia(saida, leiaute(porProduto, porTransportadora));
}

int PreencheSemAtendimento(SaidaConsulta &saida, FonteRegistros &registros, bool porProduto, bool porTransportadora,
                           CacheConsulta &cache)
{
    const LeiauteFamilia &l = leiaute(porProduto, porTransportadora);
    const LinhaFamilia grupo = LinhaGrupo(1, porTransportadora, true);
    PreenchimentoAgrupado p(saida);
    p.nivel({{ChaveTipo, ChaveCod}, [&](SaidaConsulta &s, const Registro &r) { grupo.escreve(s, r, cache); }});
    return p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) { l.detalhe.escreve(s, r, cache); });
}

// ---- report ------------------------------------------------------------------------------------

QString SufixoSemAtendimento(const InstantaneoConsulta &i)
{
    return (porProduto(i) ? QStringLiteral(" - DETALHADO POR PRODUTO") : QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO"))
           + (TransportadoraPrimeiro(i) ? QStringLiteral(" - AGRUPADO POR TRANSPORTADORA")
                                        : QStringLiteral(" - AGRUPADO POR DEPOSITANTE"));
}

std::vector<LinhaImpressa> CabecalhoSemAtendimento(const InstantaneoConsulta &i)
{
    const int largura = Relatorio::ColunasPadrao;
    const bool transportadora = TransportadoraPrimeiro(i);
    LinhaImpressa selecao = SelecaoUnidadeDepositanteTransportadora(i, 42, 79, 114);
    selecao.prepend({1, TextoSelecaoDatas(QStringLiteral("EMISSÃO"), i.texto(familia::DataInicial), i.texto(familia::DataFinal),
                                          QStringLiteral("EMISSÃO : TODAS "))});
    // The column titles, each word at its column (1 is the first).
    const auto colocadas = [](std::initializer_list<std::pair<int, QString>> palavras) {
        QString l(largura, QLatin1Char(' '));
        for (const auto &[coluna, palavra] : palavras)
            l.replace(coluna - 1, palavra.size(), palavra);
        return l;
    };
    const QString colunas =
        porProduto(i) ? colocadas({{20, QStringLiteral("PRODUTO")}, {93, QStringLiteral("U/M")}, {146, QStringLiteral("QUANTIDADE")}})
                      : colocadas({{12, QStringLiteral("ORDEM EXP.")}, {24, QStringLiteral("EMISSÃO")},
                                   {33, QStringLiteral("NOTA FISCAL")}, {45, QStringLiteral("CLIENTE")},
                                   {109, QStringLiteral("CIDADE")}, {140, QStringLiteral("UF")},
                                   {146, QStringLiteral("NRO. ITENS")}});
    return {
        {},
        selecao,
        {{1, SelecaoOrdens(i)}},
        {},
        {{1, transportadora ? QStringLiteral("TRANSPORTADORA") : QStringLiteral("DEPOSITANTE")}},
        {{1, (transportadora ? QStringLiteral("  UNIDADE  DEPOSITANTE") : QStringLiteral("  UNIDADE  TRANSPORTADORA"))
                 .leftJustified(largura)}},
        {{1, colunas}},
    };
}

std::vector<LinhaImpressa> LinhasRelatorioSemAtendimento(const LinhaGrade &linha, const InstantaneoConsulta &i,
                                                         QString &subgrupo)
{
    std::vector<LinhaImpressa> out;
    if (LinhaRelatorioGrupo(linha, out)) {
        subgrupo.clear();
        return out;
    }
    const QStringList &t = linha.textos;
    const auto c = [&t](int k) { return t.value(k); };
    // A number right-aligned in its width; a longer one keeps its last characters.
    const auto direita = [](const QString &s, int n) { return (QString(n, QLatin1Char(' ')) + s).right(n); };
    const QString chave = c(0) + c(1) + c(2);
    if (chave != subgrupo) {
        subgrupo = chave;
        out.push_back({{3, c(0)}, {12, TipoCodigo(c(1), c(2))}, {20, c(3)}});
    }
    if (porProduto(i))
        out.push_back({{20, c(4)}, {37, c(5)}, {93, c(6)}, {139, direita(c(7), 17)}});
    else
        out.push_back({{12, c(4)}, {23, c(5)}, {34, c(6)}, {45, TipoCodigo(c(7), c(8))}, {53, c(9)}, {109, c(10)},
                       {140, c(11)}, {143, direita(c(12), 13)}});
    return out;
}

}   // namespace zq

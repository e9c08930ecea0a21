#include "queries/OrdensEmExpedicao.h"

#include "core/db/Comando.h"
#include "core/forms/FaixaSelecao.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace zq {

using namespace familia;
using namespace ordensExpedicao;

namespace {

bool transportadoraPrimeiro(const InstantaneoConsulta &i) { return i.opcao(Resumo) == 1; }

// ---- SELECT ------------------------------------------------------------------------------------

QString colunas(int nivel, bool porTransportadora, const QString &servidor)
{
    QString c = QStringLiteral("ATENDIMENTO.UNIDADE AS UNIDADE, ") + ColunasDepositante(porTransportadora)
                + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ");
    if (nivel == PorProduto)
        c += ColunasTransportadora(porTransportadora) + QStringLiteral(", ");
    c += QStringLiteral("ATENDIMENTO.ATENDIMENTO AS ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO AS DATA_EMISSAO_AT, "
                        "ATENDIMENTO.DATA_IMPRESSAO AS DATA_IMPRESSAO, ATENDIMENTO.DATA_CONFIRMACAO AS DATA_CONFIRMACAO");
    if (nivel != PorProduto)
        c += QStringLiteral(", ATENDIMENTODET.NUMERO_OE AS NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, "
                            "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ")
             + ColunasTransportadora(porTransportadora)
             + QStringLiteral(", ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                              "ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO");
    if (nivel == PorOrdem)
        c += QStringLiteral(", COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS");
    else
        c += QStringLiteral(", ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                            "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
             + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("Quantidade"), servidor);
    return c;
}

const QString AgrupaPorOrdem = QStringLiteral(
    "ATENDIMENTO.UNIDADE, ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, SUPAEMPR.AEMPR_RAZAO_SOCIAL, "
    "ATENDIMENTO.ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO, ATENDIMENTO.DATA_IMPRESSAO, ATENDIMENTO.DATA_CONFIRMACAO, "
    "ATENDIMENTODET.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
    "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, ORDEMEXP.END_ENTR_PEDIDO");
const QString AgrupaProduto = QStringLiteral("ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA");

QString grupoEOrdem(int nivel, bool porTransportadora)
{
    QString agrupa;
    if (nivel == PorOrdem)
        agrupa = AgrupaPorOrdem;
    else if (nivel == PorProduto)
        agrupa = QStringLiteral("ATENDIMENTO.UNIDADE, ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
                                "ATENDIMENTO.ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO, ATENDIMENTO.DATA_IMPRESSAO, "
                                "ATENDIMENTO.DATA_CONFIRMACAO, ")
                 + AgrupaProduto;
    else
        agrupa = AgrupaPorOrdem + QStringLiteral(", ") + AgrupaProduto;

    QString ordem = porTransportadora ? QStringLiteral("ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
                                                       "ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE")
                                      : QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                                       "ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA");
    ordem += QStringLiteral(", ATENDIMENTO.UNIDADE, ATENDIMENTO.ATENDIMENTO, ");
    switch (nivel) {
    case PorOrdem: ordem += QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"); break;
    case PorProduto: ordem += QStringLiteral("ORDEMEXPNF.COD_ITEM"); break;
    case OrdemProduto: ordem += QStringLiteral("ATENDIMENTODET.NUMERO_OE, ORDEMEXPNF.COD_ITEM"); break;
    default: ordem += QStringLiteral("ORDEMEXPNF.COD_ITEM, ATENDIMENTODET.NUMERO_OE"); break;
    }
    return QStringLiteral("GROUP BY ") + agrupa + QStringLiteral(" ORDER BY ") + ordem;
}

}   // namespace

QString ConsultaOrdensEmExpedicao::principal(const InstantaneoConsulta &i) const
{
    const int nivel = i.leiaute;
    const bool porTransportadora = transportadoraPrimeiro(i);
    Condicoes c;
    FaixasAtendimento(c, i);
    c.ondeLimitesData(QStringLiteral("ATENDIMENTO.DATA_EMISSAO"), i.texto(DataAtInicial), i.texto(DataAtFinal))
        .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
        .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"));
    if (i.opcao(Impressa) == 1)
        c.ondeNulo(QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO"));
    JuncoesAtendimentoOrdem(c);
    c.onde(QStringLiteral("ORDEMEXP.STATUS_OE"), Op::Diferente, Texto(QStringLiteral("E"), 1));
    FaixaTransportadora(c, i);
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(DataInicial), i.texto(DataFinal));
    FaixaOrdem(c, i);
    JuncaoLinhasOrdem(c);
    if (nivel != PorOrdem)
        c.ondeColunas(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"));
    const QString origem = nivel == PorOrdem
                               ? QStringLiteral("ATENDIMENTO, ATENDIMENTODET, ORDEMEXP, ORDEMEXPNF, SUPAEMPR")
                               : QStringLiteral("ATENDIMENTO, ATENDIMENTODET, ENGAITCD, ORDEMEXP, ORDEMEXPNF, SUPAEMPR");
    return Comando::selecao(colunas(nivel, porTransportadora, i.servidor), origem)
        .onde(c)
        .resto(grupoEOrdem(nivel, porTransportadora))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

const QString DataMedida = QStringLiteral("99/99/9999");

LeiauteFamilia montaLeiaute(int nivel, bool porTransportadora)
{
    LeiauteFamilia l;
    l.transportadoraPrimeiro = porTransportadora;
    const bool comOrdens = nivel == PorOrdem || nivel == OrdemProduto;
    l.colunas = comOrdens ? 10 : 7;
    l.linhasTitulo = nivel >= OrdemProduto ? 5 : 4;

    // Title rows.
    const QString depositante = QStringLiteral("Depositante");
    const QString transportadora = QStringLiteral("Transportadora");
    l.titulos = {
        {0, 3, Esquerda, porTransportadora ? transportadora : depositante},
        {1, 3, Esquerda, porTransportadora ? depositante : transportadora},
        {2, 0, Esquerda, QStringLiteral("Unidade")},
        {2, 3, Esquerda, QStringLiteral("Atendimento")},
        {2, 4, Centro, QStringLiteral("Emissão")},
        {2, 5, Centro, QStringLiteral("Confirmação")},
        {2, 6, Centro, QStringLiteral("Impressão")},
    };
    const auto tituloOrdem = [&l](bool itens) {
        l.titulos.insert(l.titulos.end(), {{3, 3, Esquerda, QStringLiteral("Cliente")},
                                            {3, 4, Esquerda, QStringLiteral("Ordem de Exp.")},
                                            {3, 5, Centro, QStringLiteral("Emissão")},
                                            {3, 6, Esquerda, QStringLiteral("Número NF")},
                                            {3, 7, Esquerda, QStringLiteral("Cidade")},
                                            {3, 8, Esquerda, QStringLiteral("UF")}});
        if (itens)
            l.titulos.push_back({3, 9, DireitaTopo, QStringLiteral("Nº de Itens")});
    };
    switch (nivel) {
    case PorOrdem: tituloOrdem(true); break;
    case PorProduto:
        l.titulos.insert(l.titulos.end(), {{3, 2, Esquerda, QStringLiteral("Produto")},
                                            {3, 4, Esquerda, QStringLiteral("U/M")},
                                            {3, 5, DireitaTopo, QStringLiteral("Quantidade")}});
        break;
    case OrdemProduto:
        tituloOrdem(false);
        l.titulos.insert(l.titulos.end(), {{4, 2, Esquerda, QStringLiteral("Produto")},
                                            {4, 5, Esquerda, QStringLiteral("U/M")},
                                            {4, 6, DireitaTopo, QStringLiteral("Quantidade")}});
        break;
    default:
        l.titulos.insert(l.titulos.end(), {{3, 2, Esquerda, QStringLiteral("Produto")},
                                            {3, 4, Esquerda, QStringLiteral("U/M")},
                                            {4, 3, Esquerda, QStringLiteral("Cliente")},
                                            {4, 4, Esquerda, QStringLiteral("Ordem de Exp.")},
                                            {4, 5, Esquerda, QStringLiteral("Número NF")},
                                            {4, 6, DireitaTopo, QStringLiteral("Quantidade")}});
        break;
    }

    // The service row.
    const MedidaCelula dataServico = MedidaFixa(DataMedida + QStringLiteral("99"));
    l.atendimento = {tag::Atendimento,
                     {{0, Esquerda, Campo(QStringLiteral("UNIDADE")), ComBrancos(5), true},
                      {3, Esquerda, Campo(QStringLiteral("ATENDIMENTO")), ComBrancos(5), true},
                      {4, Centro, DataCampo(QStringLiteral("DATA_EMISSAO_AT")), dataServico, true},
                      {5, Centro, DataCampo(QStringLiteral("DATA_CONFIRMACAO")), dataServico, true},
                      {6, Centro, DataCampo(QStringLiteral("DATA_IMPRESSAO")), dataServico, true}}};

    const ValorCelula tipoCliente = Campo(QStringLiteral("TIPO_CLIENTE"));
    const ValorCelula cliente = Campo(QStringLiteral("CLIENTE"));
    const ValorCelula nomeCliente = NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"));
    const ValorCelula cidade =
        CidadeEntrega(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO"));
    const ValorCelula quantidade = QuantidadeCampo(QStringLiteral("Quantidade"));
    const ValorCelula item = Campo(QStringLiteral("CodigoItem"));
    const ValorCelula descricao = CampoAparado(QStringLiteral("Descricao"));
    const ValorCelula medida = Campo(QStringLiteral("UnidMedida"));

    switch (nivel) {
    case PorOrdem:
        l.detalhe = {tag::Ordem,
                     {{1, Centro, tipoCliente},
                      {2, Esquerda, cliente},
                      {3, Esquerda, nomeCliente},
                      {4, Esquerda, Campo(QStringLiteral("NUMERO_OE"))},
                      {5, Centro, DataCampo(QStringLiteral("DATA_EMISSAO")), MedidaFixa(DataMedida)},
                      {6, Esquerda, Campo(QStringLiteral("NUMERO_NFF"))},
                      {7, Esquerda, cidade},
                      {8, Esquerda, UfEntrega()},
                      {9, Direita, QuantidadeCampo(QStringLiteral("NUMITENS"))}}};
        break;
    case PorProduto:
        l.detalhe = {tag::Produto,
                     {{2, Esquerda, item}, {3, Esquerda, descricao}, {4, Esquerda, medida}, {5, Direita, quantidade}}};
        break;
    case OrdemProduto: {
        NivelInterno ordem;
        ordem.chaves = {QStringLiteral("NUMERO_OE")};
        ordem.grupo = {tag::GrupoOrdem,
                       {{1, Centro, tipoCliente, ComBrancos(5), true},
                        {2, Esquerda, cliente, ComBrancos(5), true},
                        {3, Esquerda, nomeCliente, ComBrancos(5), true},
                        {4, Esquerda, Campo(QStringLiteral("NUMERO_OE")), ComBrancos(5), true},
                        {5, Centro, DataCampo(QStringLiteral("DATA_EMISSAO")), MedidaFixa(DataMedida)},
                        {6, Esquerda, Campo(QStringLiteral("NUMERO_NFF"))},
                        {7, Esquerda, cidade},
                        {8, Esquerda, UfEntrega()}}};
        l.internos.push_back(std::move(ordem));
        l.detalhe = {tag::Produto,
                     {{2, Esquerda, item}, {3, Esquerda, descricao}, {5, Esquerda, medida}, {6, Direita, quantidade}}};
        break;
    }
    default: {
        NivelInterno produto;
        produto.chaves = {QStringLiteral("CodigoItem")};
        produto.grupo = {tag::GrupoProduto,
                         {{2, Esquerda, item, ComBrancos(5), true},
                          {3, Esquerda, descricao, ComBrancos(10), true},
                          {4, Esquerda, medida, ComBrancos(5), true}}};
        produto.somas = {QStringLiteral("Quantidade")};
        produto.total = [](SaidaConsulta &s, const TotalGrupo &t) {
            const int linha = s.novaLinha(tag::Total);
            const QString total = TextoQuantidade(t.soma(QStringLiteral("Quantidade")));
            s.celula(linha, 5, Esquerda, QStringLiteral("     Total"));
            s.grade()->setTextMatrix(linha, 5, QStringLiteral("Total"));
            s.celula(linha, 6, Direita, total + QStringLiteral("999"));
            s.grade()->setTextMatrix(linha, 6, total);
            s.negrito(linha, 5);
            s.negrito(linha, 6);
        };
        l.internos.push_back(std::move(produto));
        l.detalhe = {tag::Ordem,
                     {{1, Centro, tipoCliente},
                      {2, Esquerda, cliente},
                      {3, Esquerda, nomeCliente},
                      {4, Esquerda, Campo(QStringLiteral("NUMERO_OE"))},
                      {5, Esquerda, Campo(QStringLiteral("NUMERO_NFF"))},
                      {6, Direita, quantidade}}};
        break;
    }
    }
    return l;
}

}   // namespace

const LeiauteFamilia &LeiauteOrdensEmExpedicao(int nivel, bool transportadoraPrimeiro)
{
    static const std::map<std::pair<int, bool>, LeiauteFamilia> leiautes = [] {
        std::map<std::pair<int, bool>, LeiauteFamilia> m;
        for (int n = PorOrdem; n <= ProdutoOrdem; ++n)
            for (bool t : {false, true})
                m.emplace(std::make_pair(n, t), montaLeiaute(n, t));
        return m;
    }();
    return leiautes.at({std::clamp(nivel, PorOrdem, ProdutoOrdem), transportadoraPrimeiro});
}

// ---- report ------------------------------------------------------------------------------------

namespace {

// A title line: each word from its column (1 is the first), blank-padded to the length given.
QString Colocadas(std::initializer_list<std::pair<int, const char *>> palavras, int comprimento)
{
    QString linha(comprimento, QLatin1Char(' '));
    for (const auto &[coluna, palavra] : palavras) {
        const QString p = QString::fromUtf8(palavra);
        linha.replace(coluna - 1, p.size(), p);
    }
    return linha;
}

}   // namespace

QString SufixoOrdensEmExpedicao(const InstantaneoConsulta &i)
{
    static const QStringList detalhes = {
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/ORDEM DE EXPEDIÇÃO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/ORDEM DE EXPEDIÇÃO/PRODUTO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO/ORDEM DE EXPEDIÇÃO"),
    };
    return detalhes.value(i.leiaute)
           + (transportadoraPrimeiro(i) ? QStringLiteral(" - AGRUPADO POR TRANSPORTADORA/DEPOSITANTE")
                                        : QStringLiteral(" - AGRUPADO POR DEPOSITANTE/TRANSPORTADORA"));
}

std::vector<LinhaImpressa> CabecalhoOrdensEmExpedicao(const InstantaneoConsulta &i)
{
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back({{1, TextoSelecaoDatas(QStringLiteral("EMISSÃO DE ATEN."), i.texto(DataAtInicial), i.texto(DataAtFinal),
                                            QStringLiteral("EMISSÃO DE ATEN.: TODAS "))},
                      {51, TextoSelecaoDatas(QStringLiteral("EMISSÃO DE ORDEM DE EXP."), i.texto(DataInicial),
                                             i.texto(DataFinal), QStringLiteral("EMISSÃO DE ORDEM DE EXP.: TODAS "))},
                      {109, SelecaoAtendimentos(i)}});
    linhas.push_back(SelecaoUnidadeDepositanteTransportadora(i, 1, 51, 109));
    linhas.push_back({{1, SelecaoOrdens(i)}});
    linhas.push_back({});
    for (LinhaImpressa &l : TitulosGrupos(transportadoraPrimeiro(i)))
        linhas.push_back(std::move(l));
    linhas.push_back({{1, Colocadas({{17, "UNIDADE"}, {26, "ATENDIMENTO"}, {38, "EMISSÃO"}, {47, "CONFIRMAÇÃO"},
                                     {59, "IMPRESSÃO"}}, 67)}});
    const auto ordem = [](int comprimento) {
        return Colocadas({{17, "CLIENTE"}, {81, "ORDEM EXP."}, {93, "EMISSÃO"}, {102, "NOTA FISCAL"}, {114, "CIDADE"}, {145, "UF"}},
                         comprimento);
    };
    switch (i.leiaute) {
    case PorOrdem: linhas.push_back({{1, ordem(147) + QStringLiteral("Nº ITENS")}}); break;
    case PorProduto: linhas.push_back({{1, Colocadas({{17, "PRODUTO"}, {90, "U/M"}, {146, "QUANTIDADE"}}, 155)}}); break;
    case OrdemProduto:
        linhas.push_back({{1, ordem(147)}});
        linhas.push_back({{1, Colocadas({{25, "PRODUTO"}, {98, "U/M"}, {146, "QUANTIDADE"}}, 155)}});
        break;
    default:
        linhas.push_back({{1, Colocadas({{17, "PRODUTO"}, {90, "U/M"}}, 155)}});
        linhas.push_back({{1, Colocadas({{34, "CLIENTE"}, {98, "ORDEM EXP."}, {109, "NOTA FISCAL"}, {146, "QUANTIDADE"}}, 155)}});
        break;
    }
    return linhas;
}

int LinhasCabecalhoOrdensEmExpedicao(const InstantaneoConsulta &i) { return i.leiaute >= OrdemProduto ? 14 : 13; }

int MargemOrdensEmExpedicao(const InstantaneoConsulta &i) { return i.leiaute >= OrdemProduto ? 5 : 4; }

std::vector<LinhaImpressa> LinhasRelatorioOrdensEmExpedicao(const LinhaGrade &linha, const InstantaneoConsulta &i)
{
    std::vector<LinhaImpressa> out;
    if (LinhaRelatorioGrupo(linha, out))
        return out;
    const QStringList &t = linha.textos;
    const auto c = [&t](int k) { return t.value(k); };
    const auto direita = [](const QString &s, int n) { return s.trimmed().rightJustified(n, QLatin1Char(' ')); };
    const QString &k = linha.tag;
    const int nivel = i.leiaute;
    if (k == tag::Atendimento) {
        out.push_back({{17, c(0)}, {26, c(3)}, {37, c(4)}, {48, c(5)}, {59, c(6)}});
    } else if (k == tag::GrupoOrdem) {
        out.push_back({{17, TipoCodigo(c(1), c(2))}, {25, c(3)}, {81, c(4)}, {92, c(5)}, {103, c(6)}, {114, c(7)}, {145, c(8)}});
    } else if (k == tag::GrupoProduto) {
        out.push_back({{17, c(2)}, {34, c(3)}, {90, c(4)}});
    } else if (k == tag::Total) {
        out.push_back({{120, QStringLiteral("Total")}, {139, direita(c(6), 17)}});
    } else if (k == tag::Ordem && nivel == PorOrdem) {
        out.push_back({{17, TipoCodigo(c(1), c(2))}, {25, c(3)}, {81, c(4)}, {92, c(5)}, {103, c(6)}, {114, c(7)},
                       {145, c(8)}, {149, direita(c(9), 7)}});
    } else if (k == tag::Ordem) {
        out.push_back({{34, TipoCodigo(c(1), c(2))}, {42, c(3)}, {98, c(4)}, {109, c(5)}, {139, direita(c(6), 17)}});
    } else if (k == tag::Produto && nivel == PorProduto) {
        out.push_back({{17, c(2)}, {34, c(3)}, {90, c(4)}, {139, direita(c(5), 17)}});
    } else if (k == tag::Produto) {
        out.push_back({{25, c(2)}, {42, c(3)}, {98, c(5)}, {139, direita(c(6), 17)}});
    }
    return out;
}

}   // namespace zq

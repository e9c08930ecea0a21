#include "queries/OrdensEmExpedicao.h"

#include "core/db/Comando.h"
#include "core/forms/FaixaSelecao.h"
#include "picking/Juncoes.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace zq {

using namespace familia;
using namespace ordensExpedicao;

namespace {


// ---- SELECT ------------------------------------------------------------------------------------

ColunasServicos colunasDoNivel(int nivel)
{
    return {nivel != ordensExpedicao::PorProduto, nivel != ordensExpedicao::PorOrdem, false};
}

QString ultimasChaves(int nivel)
{
    switch (nivel) {
    case OrdemProduto: return QStringLiteral("ATENDIMENTODET.NUMERO_OE, ORDEMEXPNF.COD_ITEM");
    case ProdutoOrdem: return QStringLiteral("ORDEMEXPNF.COD_ITEM, ATENDIMENTODET.NUMERO_OE");
    default: return {};
    }
}

}   // namespace

QString ConsultaOrdensEmExpedicao::principal(const InstantaneoConsulta &i) const
{
    const int nivel = i.leiaute;
    const bool porTransportadora = TransportadoraPrimeiro(i);
    Condicoes c;
    FaixasAtendimento(c, i);
    c.ondeLimitesData(QStringLiteral("ATENDIMENTO.DATA_EMISSAO"), i.texto(DataAtInicial), i.texto(DataAtFinal))
        .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
        .ondeExpressao(juncao::NuloRaroSQL(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"), i.servidor));
    if (i.opcao(ordensExpedicao::Impressa) == 1)
        c.ondeNulo(QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO"));
    JuncoesAtendimentoOrdem(c);
    c.onde(QStringLiteral("ORDEMEXP.STATUS_OE"), Op::Diferente, Texto(QStringLiteral("E"), 1));
    FaixaTransportadora(c, i);
    c.ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    FaixaOrdem(c, i);
    JuncaoLinhasOrdem(c);
    if (nivel != ordensExpedicao::PorOrdem)
        c.e(juncao::ItemDaLinha());
    return Comando::selecao(SelecaoServicos(colunasDoNivel(nivel), porTransportadora, i.servidor),
                            OrigemServicos(nivel != ordensExpedicao::PorOrdem))
        .onde(c)
        .resto(AgrupamentoServicos(colunasDoNivel(nivel), porTransportadora, ultimasChaves(nivel)))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

LeiauteFamilia montaLeiauteExpedicao(int nivel, bool porTransportadora)
{
    if (nivel == ordensExpedicao::PorOrdem || nivel == ordensExpedicao::PorProduto) {
        LeiauteFamilia l = LeiauteServicos(nivel == ordensExpedicao::PorProduto, porTransportadora, false);
        l.dimensionaSegundoGrupo = true;
        return l;
    }
    LeiauteFamilia l;
    l.transportadoraPrimeiro = porTransportadora;
    l.colunas = nivel == OrdemProduto ? 10 : 7;
    l.linhasTitulo = 5;
    l.titulos = TitulosServico(porTransportadora, false);
    if (nivel == OrdemProduto) {
        const std::vector<TituloFamilia> ordem = TitulosOrdem(3, false);
        l.titulos.insert(l.titulos.end(), ordem.begin(), ordem.end());
        l.titulos.insert(l.titulos.end(), {{4, 2, Esquerda, QStringLiteral("Produto")},
                                            {4, 5, Esquerda, QStringLiteral("U/M")},
                                            {4, 6, DireitaTopo, QStringLiteral("Quantidade")}});
    } else
        l.titulos.insert(l.titulos.end(), {{3, 2, Esquerda, QStringLiteral("Produto")},
                                            {3, 4, Esquerda, QStringLiteral("U/M")},
                                            {4, 3, Esquerda, QStringLiteral("Cliente")},
                                            {4, 4, Esquerda, QStringLiteral("Ordem de Exp.")},
                                            {4, 5, Esquerda, QStringLiteral("Número NF")},
                                            {4, 6, DireitaTopo, QStringLiteral("Quantidade")}});
    l.atendimento = LinhaServico(false);

    // The order and product rows of the inner levels take the cells of the two-layout rows
    // (an order heading its products drops the count, a product line moves one column right).
    const auto celula = [](const LinhaFamilia &linha, int coluna) {
        for (const CelulaFamilia &c : linha.celulas)
            if (c.coluna == coluna)
                return c;
        return CelulaFamilia{};
    };
    const LinhaFamilia ordem = LinhaOrdem();
    const LinhaFamilia produto = LinhaProduto();
    const ValorCelula quantidade = QuantidadeCampo(QStringLiteral("Quantidade"));
    if (nivel == OrdemProduto) {
        NivelInterno o;
        o.chaves = {QStringLiteral("NUMERO_OE")};
        o.grupo = {familia::tag::GrupoOrdem, {}};
        for (int k = 1; k <= 8; ++k) {
            CelulaFamilia c = celula(ordem, k);
            if (k <= 4) {
                c.medida = ComBrancos(5);
                c.negrito = true;
            }
            o.grupo.celulas.push_back(c);
        }
        l.internos.push_back(std::move(o));
        l.detalhe = {familia::tag::Produto,
                     {celula(produto, 2), celula(produto, 3), {5, Esquerda, Campo(QStringLiteral("UnidMedida"))},
                      {6, Direita, quantidade}}};
        return l;
    }
    NivelInterno p;
    p.chaves = {QStringLiteral("CodigoItem")};
    p.grupo = {familia::tag::GrupoProduto,
               {{2, Esquerda, Campo(QStringLiteral("CodigoItem")), ComBrancos(5), true},
                {3, Esquerda, CampoAparado(QStringLiteral("Descricao")), ComBrancos(10), true},
                {4, Esquerda, Campo(QStringLiteral("UnidMedida")), ComBrancos(5), true}}};
    p.somas = {QStringLiteral("Quantidade")};
    p.total = [](SaidaConsulta &s, const TotalGrupo &t) {
        const int linha = s.novaLinha(familia::tag::Total);
        const QString total = TextoQuantidade(t.soma(QStringLiteral("Quantidade")));
        s.celula(linha, 5, Esquerda, QStringLiteral("     Total"));
        s.grade()->setTextMatrix(linha, 5, QStringLiteral("Total"));
        s.celula(linha, 6, Direita, total + QStringLiteral("999"));
        s.grade()->setTextMatrix(linha, 6, total);
        s.negrito(linha, 5);
        s.negrito(linha, 6);
    };
    l.internos.push_back(std::move(p));
    l.detalhe = {familia::tag::Ordem,
                 {celula(ordem, 1), celula(ordem, 2), celula(ordem, 3), celula(ordem, 4),
                  {5, Esquerda, Campo(QStringLiteral("NUMERO_NFF"))}, {6, Direita, quantidade}}};
    return l;
}

}   // namespace

const LeiauteFamilia &LeiauteOrdensEmExpedicao(int nivel, bool transportadoraPrimeiro)
{
    static const std::map<std::pair<int, bool>, LeiauteFamilia> leiautes = [] {
        std::map<std::pair<int, bool>, LeiauteFamilia> m;
        for (int n = ordensExpedicao::PorOrdem; n <= ProdutoOrdem; ++n)
            for (bool t : {false, true})
                m.emplace(std::make_pair(n, t), montaLeiauteExpedicao(n, t));
        return m;
    }();
    return leiautes.at({std::clamp(nivel, ordensExpedicao::PorOrdem, ProdutoOrdem), transportadoraPrimeiro});
}

// ---- report ------------------------------------------------------------------------------------

QString SufixoOrdensEmExpedicao(const InstantaneoConsulta &i)
{
    static const QStringList detalhes = {
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/ORDEM DE EXPEDIÇÃO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/ORDEM DE EXPEDIÇÃO/PRODUTO"),
        QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO/ORDEM DE EXPEDIÇÃO"),
    };
    return detalhes.value(i.leiaute) + SufixoAgrupamento(TransportadoraPrimeiro(i));
}

std::vector<LinhaImpressa> CabecalhoOrdensEmExpedicao(const InstantaneoConsulta &i)
{
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back(SelecaoDatasAtendimento(i, QStringLiteral("EMISSÃO DE ATEN."), 51));
    linhas.push_back(SelecaoUnidadeDepositanteTransportadora(i, 1, 51, 109));
    linhas.push_back({{1, SelecaoOrdens(i)}});
    linhas.push_back({});
    if (i.leiaute == ordensExpedicao::PorOrdem || i.leiaute == ordensExpedicao::PorProduto) {
        for (LinhaImpressa &l : TitulosRelatorioServicos(i.leiaute == ordensExpedicao::PorProduto, TransportadoraPrimeiro(i), false))
            linhas.push_back(std::move(l));
        return linhas;
    }
    std::vector<LinhaImpressa> titulos = TitulosRelatorioServicos(false, TransportadoraPrimeiro(i), false);
    titulos.pop_back();   // the order's titles without the count, or the product's first
    for (LinhaImpressa &l : titulos)
        linhas.push_back(std::move(l));
    if (i.leiaute == OrdemProduto) {
        linhas.push_back({{1, Colocadas({{17, "CLIENTE"}, {81, "ORDEM EXP."}, {93, "EMISSÃO"}, {102, "NOTA FISCAL"},
                                         {114, "CIDADE"}, {145, "UF"}}, 147)}});
        linhas.push_back({{1, Colocadas({{25, "PRODUTO"}, {98, "U/M"}, {146, "QUANTIDADE"}}, 155)}});
    } else {
        linhas.push_back({{1, Colocadas({{17, "PRODUTO"}, {90, "U/M"}}, 155)}});
        linhas.push_back({{1, Colocadas({{34, "CLIENTE"}, {98, "ORDEM EXP."}, {109, "NOTA FISCAL"}, {146, "QUANTIDADE"}}, 155)}});
    }
    return linhas;
}

int LinhasCabecalhoOrdensEmExpedicao(const InstantaneoConsulta &i) { return i.leiaute >= OrdemProduto ? 14 : 13; }

int MargemOrdensEmExpedicao(const InstantaneoConsulta &i) { return i.leiaute >= OrdemProduto ? 5 : 4; }

std::vector<LinhaImpressa> LinhasRelatorioOrdensEmExpedicao(const LinhaGrade &linha, const InstantaneoConsulta &i)
{
    const int nivel = i.leiaute;
    if (nivel == ordensExpedicao::PorOrdem || nivel == ordensExpedicao::PorProduto)
        return LinhasRelatorioServicos(linha, false);
    std::vector<LinhaImpressa> out;
    const QString &k = linha.tag;
    if (LinhaRelatorioGrupo(linha, out))
        return out;
    if (k == familia::tag::Atendimento)
        return LinhasRelatorioServicos(linha, false);
    const QStringList &t = linha.textos;
    const auto c = [&t](int n) { return t.value(n); };
    const auto direita = [](const QString &s, int n) { return s.trimmed().rightJustified(n, QLatin1Char(' ')); };
    if (k == familia::tag::GrupoOrdem) {
        out.push_back({{17, TipoCodigo(c(1), c(2))}, {25, c(3)}, {81, c(4)}, {92, c(5)}, {103, c(6)}, {114, c(7)}, {145, c(8)}});
    } else if (k == familia::tag::GrupoProduto) {
        out.push_back({{17, c(2)}, {34, c(3)}, {90, c(4)}});
    } else if (k == familia::tag::Total) {
        out.push_back({{120, QStringLiteral("Total")}, {139, direita(c(6), 17)}});
    } else if (k == familia::tag::Ordem) {
        out.push_back({{34, TipoCodigo(c(1), c(2))}, {42, c(3)}, {98, c(4)}, {109, c(5)}, {139, direita(c(6), 17)}});
    } else if (k == familia::tag::Produto) {
        out.push_back({{25, c(2)}, {42, c(3)}, {98, c(5)}, {139, direita(c(6), 17)}});
    }
    return out;
}

}   // namespace zq

#include "queries/ProdutosFaturados.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/lookups/CacheConsulta.h"
#include "queries/FamiliaAtendimento.h"

#include <memory>
#include <utility>

namespace zq {

using namespace familia;
using namespace produtosFaturados;
namespace tagProdutos = produtosFaturados::tag;

namespace {

bool porOrdem(const InstantaneoConsulta &i) { return i.leiaute == produtosFaturados::PorOrdem; }

const QString Emissao = QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE");
const QString Mes = QStringLiteral("EMISSAO_OE");
const QString Quantidade = QStringLiteral("Quantidade");

}   // namespace

// ---- SELECT ------------------------------------------------------------------------------------

QString ConsultaProdutosFaturados::principal(const InstantaneoConsulta &i) const
{
    const QString &s = i.servidor;
    const bool ordens = porOrdem(i);
    QString colunas = QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE AS CHAVETIPO, ORDEMEXP.DEPOSITANTE AS CHAVECOD, ")
                      + DiaOuMesSQL(Emissao, 6, Mes, s)
                      + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ORDEMEXPNF.COD_ITEM AS CodigoItem, "
                                       "ENGAITCD.AITCD_DESCRICAO AS Descricao, ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ");
    if (ordens)
        colunas += QStringLiteral("ORDEMEXP.NUMERO_OE AS NUMERO_OE, ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, "
                                  "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, ");
    colunas += SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), s) + QStringLiteral(" AS ") + Quantidade;

    Condicoes c;
    FaixasOrdemDepositante(c, i);
    c.ondeLimitesData(Emissao, i.texto(familia::DataInicial), i.texto(familia::DataFinal))
     .ondeColunas(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
     .ondeColunas(QStringLiteral("ORDEMEXP.DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"));
    for (const char *coluna : {"EMPRESA", "UNIDADE", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"})
        c.ondeColunas(QStringLiteral("ORDEMEXP.") + QLatin1String(coluna), QStringLiteral("ORDEMEXPNF.") + QLatin1String(coluna));
    c.ondeColunas(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"));

    QString resto = QStringLiteral("GROUP BY ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ")
                    + AgrupaDiaOuMesSQL(Emissao, 6, Mes, s)
                    + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, "
                                     "ENGAITCD.AITCD_UNID_MEDIDA");
    resto += ordens ? QStringLiteral(", ORDEMEXP.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA"
                                     " ORDER BY 1, 2, 3, 5, 8")
                    : QStringLiteral(" ORDER BY 1, 2, 3, 5");
    return Comando::selecao(colunas, QStringLiteral("ORDEMEXP, ORDEMEXPNF, SUPAEMPR, ENGAITCD")).onde(c).resto(resto).sql(s);
}

// ---- grid --------------------------------------------------------------------------------------

void MontaGradeProdutosFaturados(SaidaConsulta &saida, const InstantaneoConsulta &i)
{
    const bool ordens = porOrdem(i);
    saida.inicia(ordens ? 6 : 5, ordens ? 3 : 2);
    saida.celula(0, 2, Esquerda, QStringLiteral("Depositante"));
    saida.celula(1, 0, Centro, QStringLiteral("Período"));
    saida.celula(1, 1, Esquerda, QStringLiteral("Produto"));
    saida.celula(1, 3, Esquerda, QStringLiteral("U/M"));
    if (!ordens) {
        saida.celula(1, 4, DireitaTopo, QStringLiteral("Quantidade"));
        return;
    }
    saida.celula(2, 2, Esquerda, QStringLiteral("Cliente"));
    saida.celula(2, 3, Esquerda, QStringLiteral("Ordem de Exp."));
    saida.celula(2, 4, Esquerda, QStringLiteral("Número NF"));
    saida.celula(2, 5, DireitaTopo, QStringLiteral("Quantidade"));
}

void PreencheProdutosFaturados(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i,
                               CacheConsulta &cache)
{
    const bool ordens = porOrdem(i);
    // The month's label "MM/YYYY", shown by the first product row of a month within a depositor.
    auto rotulo = std::make_shared<QString>();
    const ValorCelula mes = [rotulo](const Registro &, CacheConsulta &) { return std::exchange(*rotulo, QString()); };
    const auto abreMes = [rotulo](SaidaConsulta &, const Registro &r) {
        const QString m = r.texto(Mes).trimmed();
        *rotulo = m.mid(4, 2) + QLatin1Char('/') + m.left(4);
    };
    const auto escritor = [&cache](const LinhaFamilia &l) {
        return [l, &cache](SaidaConsulta &s, const Registro &r) { l.escreve(s, r, cache); };
    };
    const LinhaFamilia depositante{
        tagProdutos::Depositante,
        {{1, Esquerda, CampoAparado(QStringLiteral("CHAVECOD")), ComBrancos(5), true},
         {2, Esquerda, CampoAparado(QStringLiteral("NOME_DEPOSITANTE")), ComBrancos(10), true}}};
    // The product's cells; without the orders its quantity too, and only the label bold.
    std::vector<CelulaFamilia> produto = {
        {0, Centro, mes, ComBrancos(5), true},
        {1, Esquerda, CampoAparado(QStringLiteral("CodigoItem")), ComBrancos(5), ordens},
        {2, Esquerda, CampoAparado(QStringLiteral("Descricao")), ComBrancos(10), ordens},
        {3, Esquerda, CampoAparado(QStringLiteral("UnidMedida")), ComBrancos(5), ordens},
    };
    const auto comNoves = [](const QString &v) { return v + QStringLiteral("999"); };
    if (!ordens)
        produto.push_back({4, Direita, QuantidadeCampo(Quantidade), comNoves, false});
    const LinhaFamilia linhaProduto{ordens ? tagProdutos::GrupoProduto : tagProdutos::Produto, produto};
    const LinhaFamilia ordem{
        tagProdutos::Ordem,
        {{1, Esquerda, CampoAparado(QStringLiteral("CLIENTE")), {}, false},
         {2, Esquerda, NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE")), {}, false},
         {3, Esquerda, CampoAparado(QStringLiteral("NUMERO_OE")), {}, false},
         {4, Esquerda, CampoAparado(QStringLiteral("NUMERO_NFF")), {}, false},
         {5, Direita, QuantidadeCampo(Quantidade), {}, false}}};
    const int colunas = saida.colunas();
    const auto branco = [colunas](SaidaConsulta &s) {
        const int l = s.novaLinha(tagProdutos::Branco);
        for (int k = 0; k < colunas; ++k)
            s.grade()->setTextMatrix(l, k, QString());
    };
    const auto total = [comNoves](SaidaConsulta &s, const TotalGrupo &t) {
        const int l = s.novaLinha(tagProdutos::Total);
        const QString valor = TextoQuantidade(t.soma(Quantidade));
        s.celula(l, 4, Esquerda, ComBrancos(5)(QStringLiteral("Total")));
        s.grade()->setTextMatrix(l, 4, QStringLiteral("Total"));
        s.celula(l, 5, Direita, comNoves(valor));
        s.grade()->setTextMatrix(l, 5, valor);
        s.negrito(l, 4);
        s.negrito(l, 5);
    };

    PreenchimentoAgrupado p(saida);
    p.nivel({{QStringLiteral("CHAVETIPO"), QStringLiteral("CHAVECOD")}, escritor(depositante), branco});
    p.nivel({{Mes}, abreMes});
    if (ordens)
        p.nivel({{QStringLiteral("CodigoItem")}, escritor(linhaProduto), {}, total, {Quantidade}});
    p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) { (ordens ? ordem : linhaProduto).escreve(s, r, cache); });
}

// ---- report ------------------------------------------------------------------------------------

QString TituloProdutosFaturados(const InstantaneoConsulta &i)
{
    return QStringLiteral("PRODUTOS FATURADOS POR DEPOSITANTE")
           + (porOrdem(i) ? QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO") : QString());
}

std::vector<LinhaImpressa> CabecalhoProdutosFaturados(const InstantaneoConsulta &i)
{
    const QString ate = QStringLiteral(" ATÉ ");
    std::vector<LinhaImpressa> linhas = {
        {},
        {{1, TextoSelecaoDatas(QStringLiteral("EMISSÃO DE ORDEM DE EXP."), i.texto(familia::DataInicial), i.texto(familia::DataFinal),
                               QStringLiteral("EMISSÃO DE ORDEM DE EXP.: TODAS "))},
         {60, QStringLiteral("UNIDADE DE: ") + i.texto(familia::UnidadeInicial) + ate + i.texto(familia::UnidadeFinal)},
         {100, QStringLiteral("DEPOSITANTE DE: ") + i.texto(CodigoEmpresaInicial) + ate + i.texto(CodigoEmpresaFinal)}},
        {},
        {{1, QStringLiteral("DEPOSITANTE")}},
    };
    if (porOrdem(i)) {
        linhas.push_back({{9, QStringLiteral("MÊS")}, {17, QStringLiteral("PRODUTO")}, {90, QStringLiteral("U/M")}});
        linhas.push_back({{34, QStringLiteral("CLIENTE")},
                          {98, QStringLiteral("ORDEM EXP.")},
                          {109, QStringLiteral("NOTA FISCAL")},
                          {146, QStringLiteral("QUANTIDADE")}});
    } else {
        linhas.push_back({{9, QStringLiteral("MÊS")},
                          {17, QStringLiteral("PRODUTO")},
                          {90, QStringLiteral("U/M")},
                          {146, QStringLiteral("QUANTIDADE")}});
    }
    return linhas;
}

int LinhasCabecalhoProdutosFaturados(const InstantaneoConsulta &i) { return porOrdem(i) ? 11 : 10; }

int MargemProdutosFaturados(const InstantaneoConsulta &i) { return porOrdem(i) ? 2 : 1; }

bool NovaPaginaProdutosFaturados(const LinhaGrade &linha) { return linha.tag == tagProdutos::Depositante; }

std::vector<LinhaImpressa> LinhasRelatorioProdutosFaturados(const LinhaGrade &linha)
{
    const QStringList &t = linha.textos;
    const auto c = [&t](int k) { return t.value(k); };
    const auto direita = [](const QString &s) { return s.trimmed().rightJustified(17, QLatin1Char(' ')); };
    const QString &k = linha.tag;
    if (k == tagProdutos::Depositante)
        return {{{1, QStringLiteral("D-") + c(1)}, {9, c(2)}}};
    if (k == tagProdutos::Produto)
        return {{{9, c(0)}, {17, c(1)}, {34, c(2)}, {90, c(3)}, {139, direita(c(4))}}};
    if (k == tagProdutos::GrupoProduto)
        return {{{9, c(0)}, {17, c(1)}, {34, c(2)}, {90, c(3)}}};
    if (k == tagProdutos::Total)
        return {{{119, c(4)}, {139, direita(c(5))}}};
    if (k == tagProdutos::Ordem)
        return {{{34, QStringLiteral("C-") + c(1)}, {42, c(2)}, {98, c(3)}, {109, c(4)}, {139, direita(c(5))}}};
    return {{}};   // the empty row before a depositor: an empty line
}

}   // namespace zq

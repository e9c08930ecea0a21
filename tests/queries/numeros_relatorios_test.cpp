// Every number column of the query and movement reports with the widest value its column holds
// (a NUMERIC(18,3) at its widest, shown with three decimals; for the counts, a count of the
// largest INTEGER), all of a line's numbers at once: each prints whole, with a blank on each
// side, never cut to its last digits nor covered by the column after it.

#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/forms/ColunasConsulta.h"
#include "core/reports/Relatorio.h"
#include "picking/ListaSeparacao.h"
#include "picking/PlanoVerificacao.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"
#include "queries/OrdensDetalhadas.h"
#include "queries/OrdensEmExpedicao.h"
#include "queries/OrdensSemAtendimento.h"
#include "queries/ProdutosFaturados.h"
#include "queries/ResumoOperacoes.h"
#include "queries/TransferenciasExpedicao.h"
#include "shipping/ConsultaRomaneio.h"
#include "shipping/GradesRomaneio.h"
#include "shipping/RelatorioRomaneio.h"
#include "stock/EstoquePorLocal.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace zq;

namespace {

// The widest text of a NUMERIC(18,3) as a grid shows it with three decimals.
const QString Largo = QStringLiteral("999.999.999.999.999,999");
// The widest count: the largest INTEGER.
const QString ContagemLarga = QStringLiteral("2.147.483.647");
const Decimal MaiorNumero = *Decimal::lePonto(QStringLiteral("999999999999999.999"));

// The times `valor` stands whole on the lines, between blanks or the line's ends; -1 when a part
// of it stands anywhere (a number cut, covered or run into another text).
int Inteiros(const QStringList &linhas, const QString &valor)
{
    int n = 0;
    for (const QString &l : linhas)
        for (const QString &palavra : l.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (palavra == valor)
                ++n;
            else if (palavra.contains(valor) || (palavra.size() >= 4 && valor.contains(palavra)))
                return -1;
        }
    return n;
}

// A kind of report line: the texts of its grid row and the lines the report makes of them.
struct Caso {
    QString nome;
    QString tag;
    std::function<std::vector<LinhaImpressa>(const LinhaGrade &)> linhas;
    std::vector<int> numeros;   // the cells that hold numbers
    QString valor = Largo;
};

// The kinds of rows of a column table and their number cells: the pieces (and flat columns) the
// report right-aligns in a width.
void CasosDaTabela(std::vector<Caso> &casos, const QString &nome, const TabelaColunas &t, const QStringList &tags)
{
    const auto linhas = [&t](const LinhaGrade &l) { return t.linhasRelatorio(l); };
    for (const QString &tag : tags) {
        const LinhaTabela *k = t.tipo(tag);
        if (!k)
            continue;
        Caso c{nome + QLatin1Char('/') + tag, tag, linhas, {}};
        std::vector<std::vector<PecaRelatorio>> todas{k->relatorio};
        todas.insert(todas.end(), k->seguintes.begin(), k->seguintes.end());
        for (const std::vector<PecaRelatorio> &pecas : todas)
            for (const PecaRelatorio &p : pecas)
                if (p.largura > 0 && p.celula >= 0)
                    c.numeros.push_back(p.celula);
        if (!c.numeros.empty())
            casos.push_back(std::move(c));
    }
    // A flat table: its columns.
    if (!tags.isEmpty())
        return;
    Caso plana{nome, QString(), linhas, {}};
    for (int i = 0; i < t.visiveis(); ++i)
        if (t[i].colunaRelatorio > 0 && t[i].larguraRelatorio > 0)
            plana.numeros.push_back(i);
    if (!plana.numeros.empty())
        casos.push_back(std::move(plana));
}

const QStringList TagsFamilia = {familia::tag::Grupo1,      familia::tag::Grupo2, familia::tag::Atendimento,
                                 familia::tag::GrupoOrdem,  familia::tag::GrupoProduto, familia::tag::Ordem,
                                 familia::tag::Produto,     familia::tag::Total};

std::vector<Caso> CasosConsultas()
{
    std::vector<Caso> casos;
    InstantaneoConsulta i;
    for (int detalhado : {0, 1}) {
        i.opcoes[familia::Detalhado] = detalhado;
        CasosDaTabela(casos, QStringLiteral("3.1.2"), ConsultaOrdensSemAtendimento().leiauteFamilia(i).tabela, TagsFamilia);
        CasosDaTabela(casos, QStringLiteral("3.1.3"), ConsultaOrdensComAtendimento().leiauteFamilia(i).tabela, TagsFamilia);
        CasosDaTabela(casos, QStringLiteral("3.1.5"), ConsultaOrdensExpedidas().leiauteFamilia(i).tabela, TagsFamilia);
    }
    for (int nivel : {ordensExpedicao::PorOrdem, ordensExpedicao::PorProduto, ordensExpedicao::OrdemProduto,
                      ordensExpedicao::ProdutoOrdem}) {
        i.opcoes[ordensExpedicao::Detalhe] = nivel;
        i.leiaute = ConsultaOrdensEmExpedicao().leiaute(i);
        CasosDaTabela(casos, QStringLiteral("3.1.4"), ConsultaOrdensEmExpedicao().leiauteFamilia(i).tabela, TagsFamilia);
    }
    const InstantaneoConsulta padrao;
    CasosDaTabela(casos, QStringLiteral("3.2"), *ConsultaTransferencias().colunas(padrao),
                  {transferencias::tag::Data, transferencias::tag::Produto, transferencias::tag::Detalhe,
                   transferencias::tag::Origem});
    for (int leiaute : {0, produtosFaturados::PorOrdem}) {
        InstantaneoConsulta p;
        p.leiaute = leiaute;
        CasosDaTabela(casos, QStringLiteral("3.5"), *ConsultaProdutosFaturados().colunas(p),
                      {produtosFaturados::tag::Depositante, produtosFaturados::tag::Produto,
                       produtosFaturados::tag::GrupoProduto, produtosFaturados::tag::Ordem, produtosFaturados::tag::Total});
    }
    CasosDaTabela(casos, QStringLiteral("3.4 analítico"), ColunasEstoqueLocal(estoqueLocal::Analitico), {});
    CasosDaTabela(casos, QStringLiteral("3.4 sintético"), ColunasEstoqueLocal(estoqueLocal::Sintetico), {});
    CasosDaTabela(casos, QStringLiteral("2.2 plano"), separacao::TabelaPlano(), {});
    CasosDaTabela(casos, QStringLiteral("2.5 romaneio"), romaneio::TabelaOrdensRomaneio(), {romaneio::LinhaNoRomaneio});
    // The tables the definitions keep to themselves: their lines as the frame asks for them.
    casos.push_back({QStringLiteral("3.1.1/item"), ordensDetalhadas::tag::Item,
                     [](const LinhaGrade &l) { return ConsultaOrdensDetalhadas().linhasRelatorio(l, InstantaneoConsulta()); },
                     {5, 6, 7, 8}});
    casos.push_back({QStringLiteral("3.3/ordem"), consultaRomaneio::tag::Ordem,
                     [](const LinhaGrade &l) { return consultaRomaneio::LinhasOrdemRelatorio(l); },
                     {8, 9, 10, 11, 12}});
    return casos;
}

class NumerosRelatorios : public ::testing::Test
{
protected:
    void SetUp() override { dialogo.recorder->defineLinhas(85, 60); }
    void TearDown() override { sessao().limpa(); }

    // What `imprime` prints on a report's page, as the recorder keeps it.
    QStringList pagina(const std::function<void(Relatorio &)> &imprime)
    {
        Relatorio rel;
        EXPECT_TRUE(rel.abre(OrientacaoPaisagem));
        imprime(rel);
        rel.encerra();
        const QList<QStringList> paginas = dialogo.recorder->paginas();
        return paginas.isEmpty() ? QStringList() : paginas.first();
    }

    test::ScriptedMessages msgs;
    test::ScriptedPrintDialog dialogo;
};

}   // namespace

TEST_F(NumerosRelatorios, EveryNumberColumnOfTheQueryReportsPrintsItsWidestValueWhole)
{
    const std::vector<Caso> casos = CasosConsultas();
    ASSERT_GE(casos.size(), 10u);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        QStringList celulas(30, QStringLiteral("X"));
        for (int n : c.numeros)
            celulas[n] = c.valor;
        const std::vector<LinhaImpressa> linhas = c.linhas(LinhaGrade{celulas, c.tag});
        // As the frame prints a row: each piece at its column, then the line's end.
        const QStringList impressas = pagina([&](Relatorio &rel) {
            for (const LinhaImpressa &l : linhas) {
                for (const TrechoImpresso &t : l)
                    rel.imprime(t.coluna, t.texto);
                rel.fimLinha();
            }
        });
        // A cell may print twice (a total under its column and in a closing line): every time whole.
        const std::set<int> celulasNumero(c.numeros.begin(), c.numeros.end());
        EXPECT_GE(Inteiros(impressas, c.valor), int(celulasNumero.size())) << impressas.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(NumerosRelatorios, TheMovementReportsPrintTheirWidestNumbersWhole)
{
    sessao().NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA");
    // The picking list: an item and its origin, then the volume total.
    separacao::ItemPlano item;
    item.codigo = QStringLiteral("P1");
    item.descricao = QStringLiteral("DESCRICAO");
    item.unidMedida = QStringLiteral("UN");
    item.quantidade = MaiorNumero;
    item.volumes = MaiorNumero;
    item.origens = {{QStringLiteral("A01"), QStringLiteral("L1"), MaiorNumero}};
    const QStringList lista = pagina([&](Relatorio &rel) {
        separacao::ListaSeparacao l(rel, {QStringLiteral("2.2-. Separação de Materiais"), QStringLiteral("01"),
                                          QStringLiteral("00001"), QStringLiteral("X"), QStringLiteral("1")});
        l.imprimeItem(item);
        l.imprimeTotal();
    });
    const QString quantidade = MaiorNumero.formata(separacao::MascaraQuantidade);
    const QString volumes = MaiorNumero.formata(separacao::MascaraVolumes);
    EXPECT_EQ(Inteiros(lista, quantidade), 2) << lista.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Inteiros(lista, volumes), 2) << lista.join(QLatin1Char('\n')).toStdString();

    // The manifest: an order's lines and the totals.
    romaneio::ImpressaoRomaneio d{QStringLiteral("2.5-. Romaneio de Carga"), QStringLiteral("01"), QStringLiteral("00001"),
                                  QStringLiteral("X"), QStringLiteral("1"), {}, Largo, Largo, Largo};
    QStringList ordem(romaneio::ColunasRomaneio, QStringLiteral("X"));
    for (int n : {9, 10, 11, 12})
        ordem[n] = Largo;
    d.ordens.push_back(ordem);
    const QStringList manifesto = pagina([&](Relatorio &rel) { romaneio::ImprimeRomaneio(rel, d, {}); });
    EXPECT_EQ(Inteiros(manifesto, Largo), 7) << manifesto.join(QLatin1Char('\n')).toStdString();

    // The period summary: a row of counts, one of them the widest.
    const QStringList resumo = resumoOperacoes::LinhasEmbrulhadas(
        QStringLiteral("D-00001 DEPOSITANTE"), {QStringLiteral("1"), ContagemLarga + QStringLiteral(",00"), QStringLiteral("3")});
    EXPECT_EQ(Inteiros(resumo, ContagemLarga + QStringLiteral(",00")), 1) << resumo.join(QLatin1Char('\n')).toStdString();
}

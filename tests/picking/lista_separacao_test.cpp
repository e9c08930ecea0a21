// The picking list's page on the recorder: its header, the item and origin lines at their
// columns, the volume total, and where the page breaks fall.

#include "ColunasImpressas.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Sessao.h"
#include "core/reports/Relatorio.h"
#include "picking/ListaSeparacao.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::separacao;

namespace {

// A line of the page (texts at their columns).
QString Colunas(std::initializer_list<std::pair<int, const char *>> partes)
{
    QString s;
    // Each pass sets the line built so far at column 1 and the next text at its own column, so a
    // line of any number of parts is built from the two-part form, one part at a time.
    for (const auto &[coluna, texto] : partes)
        s = test::Colunas({{1, s}, {coluna, QString::fromUtf8(texto)}});
    return s;
}

// Quantities and volumes are given with a dot as the decimal point, as "30.000". The description
// "DESCRICAO " plus the code is what LinhaSimples and the expected lines repeat.
ItemPlano Item(const char *codigo, const char *quantidade, const char *volumes, std::vector<OrigemPlano> origens = {})
{
    ItemPlano i;
    i.codigo = QString::fromLatin1(codigo);
    i.descricao = QStringLiteral("DESCRICAO ") + i.codigo;
    i.unidMedida = QStringLiteral("UN");
    i.quantidade = *Decimal::lePonto(QString::fromLatin1(quantidade));
    i.volumes = *Decimal::lePonto(QString::fromLatin1(volumes));
    i.origens = std::move(origens);
    return i;
}

OrigemPlano Origem(const char *local, const char *lote, const char *quantidade)
{
    return {QString::fromLatin1(local), QString::fromLatin1(lote), *Decimal::lePonto(QString::fromLatin1(quantidade))};
}

// The item line of an item "Pn" of quantity 1 and 1 volume with its one origin.
QString LinhaSimples(int n)
{
    // Zero-padded to two digits: n = 1 gives "P01", so the codes of the nine items sort and print
    // in one width.
    const QByteArray codigo = QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1();
    const QByteArray descricao = "DESCRICAO " + codigo;
    // Numbers end on a fixed column: "1,000" at 90 and "30,000" at 89 both end at 94, as does
    // "1.234,500" at 86. The origin's "1,000" at 132 and "12,500" at 131 both end at 136.
    return Colunas({{1, codigo.constData()}, {18, descricao.constData()}, {74, "UN"}, {90, "1,000"}, {107, "1"},
                    {110, "A01"}, {132, "1,000"}, {139, "L1"}});
}

QString LinhaOrigem(int n)
{
    const QByteArray local = QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1();
    // A continuation line of an item's origins has nothing before column 110.
    return Colunas({{110, local.constData()}, {132, "1,000"}, {139, "L1"}});
}

const CabecalhoPlano Cabecalho{QStringLiteral("2.2-. Separação de Materiais"), QStringLiteral("01      "),
                               QStringLiteral("00001"), QStringLiteral("DISTRIBUIDORA PAULISTA"),
                               QStringLiteral("0000000007")};

class ListaSeparacaoPagina : public ::testing::Test
{
protected:
    // The company name set here is what the header's second line must start with after the report
    // prefix.
    void SetUp() override { sessao().NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA"); }
    // Clears the session so the company name does not reach other tests.
    void TearDown() override { sessao().limpa(); }

    // The list of the items on a landscape page of 'linhas' lines; the recorder's pages.
    QList<QStringList> imprime(const std::vector<ItemPlano> &itens, double linhas = 60)
    {
        // The page depth is 'linhas': the page-break cases use 20 so that a short list overflows,
        // the others 60.
        dialogo.recorder->defineLinhas(85, linhas);
        Relatorio rel;
        EXPECT_TRUE(rel.abre(OrientacaoPaisagem));
        ListaSeparacao lista(rel, Cabecalho);
        for (const ItemPlano &i : itens)
            lista.imprimeItem(i);
        // The total is printed after every item and before encerra, which closes the report so the
        // recorder's pages are complete.
        lista.imprimeTotal();
        rel.encerra();
        return dialogo.recorder->paginas();
    }

    test::ScriptedMessages msgs;
    // The scripted dialog supplies the recorder that the report's pages are written to and read
    // back from.
    test::ScriptedPrintDialog dialogo;
};

}   // namespace

TEST_F(ListaSeparacaoPagina, TheHeaderTakesNineLines)
{
    dialogo.recorder->defineLinhas(85, 60);
    Relatorio rel;
    ASSERT_TRUE(rel.abre(OrientacaoPaisagem));
    ListaSeparacao lista(rel, Cabecalho);
    // Nine lines are counted, though only six reach the page; the two empty lines and one more
    // line print nothing.
    EXPECT_EQ(lista.ImprimeCabecalho(), 9);
    rel.encerra();

    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList &p = paginas[0];
    ASSERT_EQ(p.size(), 6);   // the empty lines leave nothing on the page
    EXPECT_EQ(p[0], QString(155, QLatin1Char('-')));
    EXPECT_TRUE(p[1].startsWith(PrefixoRelatorio(Cabecalho.legendaMenu) + QStringLiteral("ARMAZENS GERAIS TESTE LTDA")))
        << p[1].toStdString();
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("SEPARAÇÃO DE MATERIAIS "))) << p[2].toStdString();
    EXPECT_EQ(p[3], Colunas({{1, "UNIDADE: 01"}, {21, "DEPOSITANTE: 00001 DISTRIBUIDORA PAULISTA"},
                             {100, "ATENDIMENTO: 0000000007"}}));
    // The titles are exactly as wide as the 155-dash rules; on the page their trailing spaces are
    // gone, hence trimmed().
    EXPECT_EQ(TitulosListaSeparacao.size(), 155);
    EXPECT_EQ(p[4], TitulosListaSeparacao.trimmed());
    EXPECT_EQ(p[5], QString(155, QLatin1Char('-')));
    // The lines of the header: the rule's line, two frame lines, an empty line, the selection,
    // an empty line and the titles.
    const QList<ItemPagina> itens = dialogo.recorder->itens(0);
    // Items 1 to 4 are the two frame lines, the selection and the titles. With one empty line
    // after the frames and one after the selection, the titles fall 5 lines below the first frame
    // line.
    EXPECT_DOUBLE_EQ(itens[4].linha - itens[1].linha, 5.0);
}

TEST_F(ListaSeparacaoPagina, LinesAndPageBreaks)
{
    // On a 20-line page these nine lines fill the page, so the total must start the second page.
    std::vector<ItemPlano> umaPagina;   // nine items: one line more than the total leaves room for
    QStringList paginaCheia;
    for (int n = 1; n <= 9; ++n) {
        umaPagina.push_back(Item(QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                 "1.000", "1.000", {Origem("A01", "L1", "1.000")}));
        paginaCheia << LinhaSimples(n);
    }
    std::vector<OrigemPlano> dozeOrigens;
    QStringList origensPagina1, origensPagina2;
    for (int n = 1; n <= 12; ++n) {
        dozeOrigens.push_back({QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("L1"),
                               *Decimal::lePonto(QStringLiteral("1.000"))});
        (n <= 10 ? origensPagina1 : origensPagina2) << LinhaOrigem(n);
    }
    // The first origin shares the item's own line, so page 1's first expected line is the full
    // item line: twelve origins of 1 each give "12,000" at column 89.
    origensPagina1[0] = Colunas({{1, "GRANDE"}, {18, "DESCRICAO GRANDE"}, {74, "UN"}, {89, "12,000"}, {107, "1"},
                                 {110, "R01"}, {132, "1,000"}, {139, "L1"}});

    struct Caso {
        const char *nome;
        std::vector<ItemPlano> itens;
        double linhas;
        // The expected pages start after the six printed header lines, which are checked apart.
        QList<QStringList> esperado;   // each page without its six header items
    };
    // In the volumes case the item lines print 1 and 1, but the total prints 3, from 1.40 + 1.40 =
    // 2.80.
    const Caso casos[] = {
        {"an item with three origins: one full line and two origin lines",
         {Item("AD-ARROZ5KG", "30.000", "3.000",
               {Origem("A-01-01", "L2023-1120", "12.500"), Origem("A-01-02", "L2023-1120", "7.500"),
                Origem("B-02-01", "L2024-0105", "10.000")})},
         60,
         {{Colunas({{1, "AD-ARROZ5KG"}, {18, "DESCRICAO AD-ARROZ5KG"}, {74, "UN"}, {89, "30,000"}, {107, "3"},
                    {110, "A-01-01"}, {131, "12,500"}, {139, "L2023-1120"}}),
           Colunas({{110, "A-01-02"}, {132, "7,500"}, {139, "L2023-1120"}}),
           Colunas({{110, "B-02-01"}, {131, "10,000"}, {139, "L2024-0105"}}),
           Colunas({{74, "TOTAL DE VOLUMES:"}, {107, "3"}})}}},
        {"an item without origins has nothing from column 110 on",
         {Item("AD-SEMPLANO", "1234.5", "10.000")},
         60,
         {{Colunas({{1, "AD-SEMPLANO"}, {18, "DESCRICAO AD-SEMPLANO"}, {74, "UN"}, {86, "1.234,500"}, {106, "10"}}),
           Colunas({{74, "TOTAL DE VOLUMES:"}, {106, "10"}})}}},
        {"volumes of 1.40 and 1.40 print as 1 and 1, their total as 3",
         {Item("A", "14.000", "1.400"), Item("B", "14.000", "1.400")},
         60,
         {{Colunas({{1, "A"}, {18, "DESCRICAO A"}, {74, "UN"}, {89, "14,000"}, {107, "1"}}),
           Colunas({{1, "B"}, {18, "DESCRICAO B"}, {74, "UN"}, {89, "14,000"}, {107, "1"}}),
           Colunas({{74, "TOTAL DE VOLUMES:"}, {107, "3"}})}}},
        {"a list one line longer than the page moves the total to a new page",
         umaPagina,
         20,
         {paginaCheia, {Colunas({{74, "TOTAL DE VOLUMES:"}, {107, "9"}})}}},
        {"origins running over the page break go on under a new header",
         {Item("GRANDE", "12.000", "1.000", dozeOrigens)},
         20,
         {origensPagina1, origensPagina2 + QStringList{Colunas({{74, "TOTAL DE VOLUMES:"}, {107, "1"}})}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<QStringList> paginas = imprime(c.itens, c.linhas);
        // Checked first so that esperado[p] is never read past its end.
        ASSERT_EQ(paginas.size(), c.esperado.size());
        for (qsizetype p = 0; p < paginas.size(); ++p) {
            ASSERT_GE(paginas[p].size(), 6);
            // Every page, an overflow page too, must repeat the column titles on its fifth line.
            EXPECT_EQ(paginas[p][4], TitulosListaSeparacao.trimmed()) << "page " << p + 1 << " has its header";
            EXPECT_EQ(paginas[p].mid(6), c.esperado[p]) << "page " << p + 1;
        }
    }
}

TEST_F(ListaSeparacaoPagina, TheTotalFollowsAnEmptyLine)
{
    imprime({Item("A", "1.000", "2.000", {Origem("A01", "L1", "1.000")})});
    const QList<ItemPagina> itens = dialogo.recorder->itens(0);
    // Six header items, the item line and the total line make eight.
    ASSERT_EQ(itens.size(), 8);
    // A gap of 2.0 between the item line and the total is the one empty line between them.
    EXPECT_DOUBLE_EQ(itens[7].linha - itens[6].linha, 2.0);
}

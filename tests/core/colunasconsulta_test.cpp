// The column table of a query grid: two layouts of one fixture giving their title rows, hidden
// sort keys and report lines, and a sort by a title click that carries each row's kind tag.

#include "core/forms/ColunasConsulta.h"

#include <QFont>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// Layout 0: code, name and a weight sorted on its hidden key, two title rows. Layout 1: the name
// alone, one title row.
TabelaColunas tabela(int leiaute)
{
    // Each coluna call adds one visible column. As the tests below bear out, its fields run in
    // this order: title rows from top to bottom, alignment, the record field shown as is, a text
    // function, a hidden-key function, the two sort orders, the sort name, the report column, the
    // report width and the report title.
    TabelaColunas t;
    // Layout 1 gives one title row and two grid columns, the name and the tag. It has no hidden
    // key because its only column has no key function.
    if (leiaute == 1) {
        t.coluna({{QStringLiteral("Nome")}, Alinhamento::EsquerdaCentro, QStringLiteral("NOME"), {}, {}, OrdemTextoExatoAsc, OrdemTextoExatoDesc,
                  QStringLiteral("NOME"), 5, 0, QStringLiteral("NOME")});
        return t;
    }
    // No text function, so the grid shows the COD field itself (A, B, C in the click test). Its
    // two titles make the table two title rows tall.
    t.coluna({{QStringLiteral("Código"), QStringLiteral("Item")}, Alinhamento::EsquerdaCentro, QStringLiteral("COD"), {}, {}, OrdemTextoExatoAsc,
              OrdemTextoExatoDesc, QStringLiteral("CÓDIGO"), 1, 0, QStringLiteral("CÓDIGO")});
    // The empty string leaves the top title row blank over this column. The text function
    // upper-cases the name, so beta shows as BETA. There is no key function, so no hidden column
    // is added.
    t.coluna({{QString(), QStringLiteral("Nome")}, Alinhamento::EsquerdaCentro, {}, [](const Registro &r) { return r.texto(QStringLiteral("NOME")).toUpper(); },
              {}, OrdemNenhuma, OrdemNenhuma, {}, 10, 0, QStringLiteral("NOME")});
    // This is the only column with a key function. The shown text carries the Brazilian marks
    // (1234 shows as 1.234,0), while the hidden key holds the plain text 1234, which the numeric
    // orders sort on. Report width 8 right-aligns both the value and the title PESO.
    t.coluna({{QString(), QStringLiteral("Peso")}, Alinhamento::DireitaCentro, {},
              [](const Registro &r) { return r.numero(QStringLiteral("PESO")).formata(QStringLiteral("#,##0.0")); },
              [](const Registro &r) { return r.numero(QStringLiteral("PESO")).paraTexto(); }, OrdemNumericaAsc, OrdemNumericaDesc,
              QStringLiteral("PESO"), 30, 8, QStringLiteral("PESO")});
    return t;
}

// Three records in an order no column sorts them in: codes B, A, C and weights 10.5, 9, 1234.
// Taken as text, the weights would order 10.5, 1234, 9, which differs from their numeric order.
RegistrosEmMemoria dados()
{
    return RegistrosEmMemoria({{{QStringLiteral("COD"), QStringLiteral("B")}, {QStringLiteral("NOME"), QStringLiteral("beta")},
                                {QStringLiteral("PESO"), QStringLiteral("10.5")}},
                               {{QStringLiteral("COD"), QStringLiteral("A")}, {QStringLiteral("NOME"), QStringLiteral("alfa")},
                                {QStringLiteral("PESO"), QStringLiteral("9")}},
                               {{QStringLiteral("COD"), QStringLiteral("C")}, {QStringLiteral("NOME"), QStringLiteral("gama")},
                                {QStringLiteral("PESO"), QStringLiteral("1234")}}});
}

}   // namespace

TEST(TabelaColunas, TitleRowsKeysAndReportLinesOfTwoLayouts)
{
    Grade grade;
    SaidaConsulta saida(&grade, QFont());
    const TabelaColunas t0 = tabela(0);
    t0.monta(saida);
    EXPECT_EQ(saida.linhasTitulo(), 2);
    EXPECT_EQ(grade.cols(), 3 + 1 + 1);   // visible, the weight's key, the tag
    EXPECT_EQ(grade.textMatrix(0, 0), QStringLiteral("Código"));
    EXPECT_EQ(grade.textMatrix(1, 0), QStringLiteral("Item"));
    EXPECT_EQ(grade.textMatrix(1, 2), QStringLiteral("Peso"));
    RegistrosEmMemoria r = dados();
    for (; !r.fim(); r.proximo())
        t0.linha(saida, r, QStringLiteral("D"));
    // Data rows start after the two title rows, so row 2 holds the first record, beta,
    // upper-cased.
    EXPECT_EQ(grade.textMatrix(2, 1), QStringLiteral("BETA"));
    // Row 4 is the third record, gama, whose weight 1234 shows formatted while its hidden key
    // keeps the bare digits.
    EXPECT_EQ(grade.textMatrix(4, 2), QStringLiteral("1.234,0"));
    EXPECT_EQ(grade.textMatrix(4, t0.colunaChave(2)), QStringLiteral("1234"));
    EXPECT_EQ(grade.colWidth(t0.colunaChave(2)), 0) << "a hidden key stays hidden";

    // LinhasDaGrade skips the title rows, so index 2 is the gama row.
    const std::vector<LinhaGrade> linhas = LinhasDaGrade(grade, saida.linhasTitulo());
    ASSERT_EQ(linhas.size(), 3u);
    const LinhaImpressa l = t0.linhaRelatorio(linhas[2]);
    ASSERT_EQ(l.size(), 3);
    // Report positions come from the column table, not from the grid's columns. A width of 0
    // leaves the name unpadded as GAMA.
    EXPECT_EQ(l[0].coluna, 1);
    EXPECT_EQ(l[1].texto, QStringLiteral("GAMA"));
    EXPECT_EQ(l[2].coluna, 30);
    EXPECT_EQ(l[2].texto, QStringLiteral(" 1.234,0"));   // right-aligned in 8
    const LinhaImpressa titulos = t0.titulosRelatorio();
    ASSERT_EQ(titulos.size(), 3);
    EXPECT_EQ(titulos[2].texto, QStringLiteral("    PESO"));
    EXPECT_EQ(t0.nomeOrdenacao(2), QStringLiteral("PESO"));
    // Index 3 lies past the three visible columns and gives an empty name.
    EXPECT_EQ(t0.nomeOrdenacao(3), QString());

    const TabelaColunas t1 = tabela(1);
    // Building the same output again for layout 1 replaces the columns and title rows of layout 0.
    t1.monta(saida);
    EXPECT_EQ(saida.linhasTitulo(), 1);
    EXPECT_EQ(grade.cols(), 2);
    EXPECT_EQ(grade.textMatrix(0, 0), QStringLiteral("Nome"));
    // -1 marks a column that has no hidden key.
    EXPECT_EQ(t1.colunaChave(0), -1);
}

TEST(TabelaColunas, ATitleClickSortsOnTheKeyCarryingTheRowTags)
{
    // A real shown window is needed so that the mouse click has a placed widget to land on.
    QWidget janela;
    auto *grade = new Grade(&janela);
    grade->setObjectName(QStringLiteral("grdconsulta"));
    (new QVBoxLayout(&janela))->addWidget(grade);
    janela.resize(500, 300);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    SaidaConsulta saida(grade, janela.font());
    const TabelaColunas t = tabela(0);
    t.monta(saida);
    RegistrosEmMemoria r = dados();
    // Tags follow record order: B gets T0, A gets T1 and C gets T2.
    for (int k = 0; !r.fim(); r.proximo(), ++k)
        t.linha(saida, r, QStringLiteral("T%1").arg(k));
    // Fixing both title rows makes them headers; clicking the lower one, Peso, is what sorts.
    grade->setFixedRows(2);
    QPoint p;
    // localCelula returns the widget under the title cell at row 1, column 2, and puts the point
    // to click inside it in p.
    QWidget *w = grade->localCelula(1, 2, &p);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QStringList codigos, tags;
    for (int l = 2; l < grade->rows(); ++l) {
        codigos << grade->textMatrix(l, 0);
        tags << TagLinhaGrade(*grade, l);
    }
    // By weight as a number (9, 10.5, 1234), not by its text.
    EXPECT_EQ(codigos, (QStringList{"A", "B", "C"}));
    // The tags moved with their rows: A still carries T1, B carries T0 and C carries T2.
    EXPECT_EQ(tags, (QStringList{"T1", "T0", "T2"}));
}

// The result grid on its own: shape, cells, capacity, sorting, the selected block and the
// fixed rows and columns that stay in view.

#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "core/db/Sessao.h"
#include "platform/Erro.h"
#include "CapacidadeGrade.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// A grid with one title row and the given data rows (texts separated by tabs).
void preenche(Grade &g, const QString &titulos, const QStringList &linhas)
{
    // The title row goes in through addItem, so its tab-separated texts fill row 0. The fixed row
    // is set only after the rows are added, because setRows(0) leaves no room for a fixed row
    // (fixed rows never exceed rows, see FixedRowsAndColumnsStayWithinTheGrid).
    const QStringList t = titulos.split(u'\t');
    g.setCols(int(t.size()));
    g.setRows(0);
    g.addItem(titulos);
    for (const QString &l : linhas)
        g.addItem(l);
    g.setFixedRows(1);
}

// Reads column c from the first non-fixed row down, so title rows are skipped and the list follows
// the current row order, which is what the sort tests compare.
QStringList coluna(const Grade &g, int c)
{
    QStringList out;
    for (int l = g.fixedRows(); l < g.rows(); ++l)
        out << g.textMatrix(l, c);
    return out;
}

// Returns the number carried by the ErroExecucao that f throws, or 0 if f returns normally. Other
// exception types are not caught and reach the test framework.
int numeroDoErro(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroExecucao &e) {
        return e.numero();
    }
    return 0;
}

}   // namespace

TEST(Grade, NewGridHasTwoRowsTwoColumnsAndOneFixedRow)
{
    Grade g;
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 0);
    EXPECT_EQ(g.colWidth(0), Grade::LarguraPadrao);
    // 9 is the alignment a column gets from a format string with no prefix (see
    // FormatStringWritesTitlesAlignmentsAndWidths), so a new cell starts with that default.
    EXPECT_EQ(g.cellAlignment(1, 1), 9);
}

TEST(Grade, CellsKeepTheirTextsWhenTheGridGrowsAndShrinks)
{
    Grade g;
    g.setTextMatrix(1, 1, QStringLiteral("b"));
    // Growing to 5x4 keeps the old text at (1,1) and gives the new cells, such as (4,3), empty
    // text. Shrinking back to 2x2 keeps (1,1).
    g.setRows(5);
    g.setCols(4);
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(g.textMatrix(4, 3), QString());
    g.setRows(2);
    g.setCols(2);
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("b"));
}

TEST(Grade, AccessOutsideTheGridIsARunTimeError)
{
    Grade g;
    // The default grid is 2x2, so row 2 and column 2 are one past the end. In the last call the
    // cell (1,1) exists, so the error comes from the alignment value 10.
    EXPECT_EQ(numeroDoErro([&] { g.textMatrix(2, 0); }), ErroIndiceInvalido);
    EXPECT_EQ(numeroDoErro([&] { g.setTextMatrix(0, 2, QStringLiteral("x")); }), ErroIndiceInvalido);
    EXPECT_EQ(numeroDoErro([&] { g.setRow(-1); }), ErroIndiceInvalido);
    EXPECT_EQ(numeroDoErro([&] { g.setColWidth(5, 100); }), ErroIndiceInvalido);
    EXPECT_EQ(numeroDoErro([&] { g.setCellAlignment(1, 1, 10); }), ErroIndiceInvalido);
}

TEST(Grade, FixedRowsAndColumnsStayWithinTheGrid)
{
    Grade g;
    g.setRows(6);
    g.setCols(4);
    // Five fixed rows of six and two fixed columns of four are accepted. Only shrinking the grid
    // below them lowers them.
    g.setFixedRows(5);
    g.setFixedCols(2);
    EXPECT_EQ(g.fixedRows(), 5);
    EXPECT_EQ(g.fixedCols(), 2);
    // Emptying the grid to its title row, as a new fill does, leaves no more fixed rows than rows.
    g.setRows(1);
    EXPECT_EQ(g.fixedRows(), 1);
    g.setCols(1);
    EXPECT_EQ(g.fixedCols(), 1);
}

TEST(Grade, AddItemSplitsOnTabsAndInsertsWhereAsked)
{
    Grade g;
    g.setCols(3);
    g.setRows(1);
    // The grid has three columns, so the fourth field "extra" is dropped. The single-field row "z"
    // inserted at index 1 gets empty texts in its other columns and pushes the "a" row down to row
    // 2. Removing row 1 brings "a" back up.
    g.addItem(QStringLiteral("a\tb\tc\textra"));
    g.addItem(QStringLiteral("z"), 1);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("z"));
    EXPECT_EQ(g.textMatrix(1, 1), QString());
    EXPECT_EQ(g.textMatrix(2, 2), QStringLiteral("c"));
    g.removeItem(1);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("a"));
}

TEST(Grade, ClearEmptiesCellsButKeepsShapeAndWidths)
{
    Grade g;
    // Width 0 hides column 1. The hidden width, unlike the text, bold flag and alignment set
    // below, survives clear().
    g.setColWidth(1, 0);
    g.setTextMatrix(1, 0, QStringLiteral("x"));
    g.setCellFontBold(1, 0, true);
    g.setCellAlignment(1, 0, 4);
    g.clear();
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), QString());
    EXPECT_FALSE(g.cellFontBold(1, 0));
    EXPECT_EQ(g.cellAlignment(1, 0), 9);
    EXPECT_EQ(g.colWidth(1), 0);
}

TEST(Grade, CellAlignmentFallsBackToTheColumns)
{
    Grade g;
    g.setColAlignment(0, 4);
    g.setCellAlignment(1, 1, 7);
    // Cell (1,0) has no alignment of its own, so it reports its column's 4. Cell (1,1) reports its
    // own 7.
    EXPECT_EQ(g.cellAlignment(1, 0), 4);
    EXPECT_EQ(g.cellAlignment(1, 1), 7);
    // The current-cell forms act on row()/col().
    g.setRow(0);
    g.setCol(1);
    g.setCellAlignment(0);
    g.setCellFontBold(true);
    g.setText(QStringLiteral("t"));
    EXPECT_EQ(g.cellAlignment(0, 1), 0);
    EXPECT_TRUE(g.cellFontBold(0, 1));
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("t"));
}

TEST(Grade, FormatStringWritesTitlesAlignmentsAndWidths)
{
    Grade g;
    // Each '|'-separated field is a column title. A leading '<', '^' or '>' gives alignment 1, 4
    // or 7 and is dropped from the title. No prefix gives 9. The column width is the measured
    // width of the title in the grid's font.
    g.setFormatString(QStringLiteral("<Código|^Status|>Valor|Tipo"));
    ASSERT_EQ(g.cols(), 4);
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("Código"));
    EXPECT_EQ(g.textMatrix(0, 3), QStringLiteral("Tipo"));
    EXPECT_EQ(g.colAlignment(0), 1);
    EXPECT_EQ(g.colAlignment(1), 4);
    EXPECT_EQ(g.colAlignment(2), 7);
    EXPECT_EQ(g.colAlignment(3), 9);
    EXPECT_EQ(g.colWidth(1), LarguraCelula(g.font(), QStringLiteral("Status")));
}

TEST(Grade, FillingPastTheCapacityRaisesError7AndKeepsTheRowsLoaded)
{
    // The limit is 30 cells and the grid has 3 columns, so at most 10 rows. From 1 row, iterations
    // i=0..8 reach 10 rows, so 9 rows are loaded and row 9 holds "8". At i=9, setRows(11) would
    // need 33 cells and throws before the counter is incremented, and the grid keeps its 10 rows.
    test::CapacidadeGrade capacidade(3 * 10);   // ten rows of three columns
    Grade g;
    g.setCols(3);
    g.setRows(1);
    int carregadas = 0;
    int erro = 0;
    try {
        for (int i = 0; i < 50; ++i) {
            g.setRows(g.rows() + 1);
            g.setTextMatrix(g.rows() - 1, 0, QString::number(i));
            ++carregadas;
        }
    } catch (const ErroExecucao &e) {
        erro = e.numero();
    }
    EXPECT_EQ(erro, ErroSemMemoria);
    EXPECT_EQ(g.rows(), 10);
    EXPECT_EQ(carregadas, 9);
    EXPECT_EQ(g.textMatrix(9, 0), QStringLiteral("8"));
    // Adding rows and widening the grid meet the same limit.
    EXPECT_EQ(numeroDoErro([&] { g.addItem(QStringLiteral("x")); }), ErroSemMemoria);
    EXPECT_EQ(numeroDoErro([&] { g.setCols(4); }), ErroSemMemoria);
    EXPECT_EQ(g.rows(), 10);
    EXPECT_EQ(g.cols(), 3);
}

// Pairs one sort order with the texts expected in column 0 after the sort.
struct CasoOrdem {
    OrdemGrade ordem;
    QStringList esperado;
};

TEST(Grade, SortOrdersRowsBelowTheFixedOnes)
{
    const QStringList dados = {QStringLiteral("b"), QStringLiteral("10"), QStringLiteral("B"),
                               QStringLiteral("9"), QStringLiteral("a"), QStringLiteral("1.234,5")};
    // In the generic order, numbers come first by value, with "1.234,5" read as 1234.5. Texts
    // follow, ignoring case, and "b" stays before "B" as in the input. The text orders compare
    // characters, so "1.234,5" < "10" < "9".
    const CasoOrdem casos[] = {
        {OrdemGenericaAsc, {"9", "10", "1.234,5", "a", "b", "B"}},
        {OrdemGenericaDesc, {"b", "B", "a", "1.234,5", "10", "9"}},
        // Texts that are no numbers count as 0; equal keys keep their order.
        {OrdemNumericaAsc, {"b", "B", "a", "9", "10", "1.234,5"}},
        {OrdemNumericaDesc, {"1.234,5", "10", "9", "b", "B", "a"}},
        {OrdemTextoAsc, {"1.234,5", "10", "9", "a", "b", "B"}},
        {OrdemTextoDesc, {"b", "B", "a", "9", "10", "1.234,5"}},
        // Case-sensitive: capitals come before small letters.
        {OrdemTextoExatoAsc, {"1.234,5", "10", "9", "B", "a", "b"}},
        {OrdemTextoExatoDesc, {"b", "a", "B", "9", "10", "1.234,5"}},
    };
    // Each order gets a fresh grid. Column 1 holds each row's original index, so the loop below
    // can check that value and index moved together.
    for (const CasoOrdem &caso : casos) {
        Grade g;
        QStringList linhas;
        for (int i = 0; i < dados.size(); ++i)
            linhas << dados[i] + u'\t' + QString::number(i);
        preenche(g, QStringLiteral("Valor\tPosição"), linhas);
        g.ordena(0, caso.ordem);
        EXPECT_EQ(coluna(g, 0), caso.esperado) << "order " << int(caso.ordem);
        EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("Valor"));
        // Rows move whole.
        for (int l = 1; l < g.rows(); ++l)
            EXPECT_EQ(dados[g.textMatrix(l, 1).toInt()], g.textMatrix(l, 0));
    }
}

// Dates as the grid shows them, day first, sort in time order in the generic order (the pick
// lists' date columns), after numbers and before other texts.
TEST(Grade, GenericSortOrdersDatesByTime)
{
    Grade g;
    // "10/12/2023" is read day first, as 10 December 2023. It sorts before "02/01/2024" although
    // its text is larger, and a date alone comes before the same date with a time.
    preenche(g, QStringLiteral("Data"),
             {QStringLiteral("02/01/2024"), QStringLiteral("texto"), QStringLiteral("10/12/2023"),
              QStringLiteral("01/02/2024 08:00:00"), QStringLiteral("01/02/2024"), QStringLiteral("5")});
    g.ordena(0, OrdemGenericaAsc);
    EXPECT_EQ(coluna(g, 0), QStringList({"5", "10/12/2023", "02/01/2024", "01/02/2024", "01/02/2024 08:00:00", "texto"}));
    g.ordena(0, OrdemGenericaDesc);
    EXPECT_EQ(coluna(g, 0), QStringList({"texto", "01/02/2024 08:00:00", "01/02/2024", "02/01/2024", "10/12/2023", "5"}));
}

TEST(Grade, TitleClickSortsByTheColumnsRuleAndFlipsTheWindowsFlag)
{
    // Both grids point at one DirecaoOrdenacao. A title click in either grid picks the order by
    // the shared flag and then flips it.
    DirecaoOrdenacao direcao;
    Grade a, b;
    a.setDirecaoOrdenacao(&direcao);
    b.setDirecaoOrdenacao(&direcao);
    // Column 0 text (descending while the flag is off), column 1 a weight sorted on the hidden
    // key in column 2 (ascending while off), column 3 without a rule.
    for (Grade *g : {&a, &b}) {
        preenche(*g, QStringLiteral("Item\tPeso\t\tObs"),
                 {QStringLiteral("b\t10,000\t10\tx"), QStringLiteral("c\t9,500\t9.5\ty"),
                  QStringLiteral("a\t100,000\t100\tz")});
        g->setColWidth(2, 0);
        g->defineOrdenacao(0, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
        // Column 1 shows "10,000"-style texts but is sorted on column 2. With the flag off, the
        // first order (numeric ascending) is used, and with it on, the second.
        g->defineOrdenacao(1, OrdemNumericaAsc, OrdemNumericaDesc, 2);
        g->resize(400, 200);
        g->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    // Argument 1 of cliqueTitulo carries the clicked column.
    QSignalSpy titulos(&a, &Grade::cliqueTitulo);

    // localCelula returns the widget that shows the cell and fills p with a point inside it, so
    // the click lands on the right part of the grid.
    auto clicaTitulo = [](Grade &g, int coluna) {
        QPoint p;
        QWidget *w = g.localCelula(0, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    };

    // Flag off, so column 0 uses OrdemTextoExatoDesc, which gives c, b, a. The flag is then on.
    clicaTitulo(a, 0);
    EXPECT_EQ(coluna(a, 0), (QStringList{"c", "b", "a"}));
    EXPECT_TRUE(direcao.ligada());
    ASSERT_EQ(titulos.count(), 1);
    EXPECT_EQ(titulos.at(0).at(1).toInt(), 0);

    // The other grid of the window sees the flag on: its number column sorts descending.
    clicaTitulo(b, 1);
    EXPECT_EQ(coluna(b, 1), (QStringList{"100,000", "10,000", "9,500"}));
    EXPECT_EQ(b.col(), 2);   // the hidden key became the current column
    EXPECT_FALSE(direcao.ligada());

    // Flag off again, so grid a sorts column 1 ascending on the same keys.
    clicaTitulo(a, 1);
    EXPECT_EQ(coluna(a, 1), (QStringList{"9,500", "10,000", "100,000"}));

    // A column without a rule neither sorts nor flips the flag.
    const bool antes = direcao.ligada();
    const QStringList ordemAntes = coluna(a, 0);
    clicaTitulo(a, 3);
    EXPECT_EQ(coluna(a, 0), ordemAntes);
    EXPECT_EQ(direcao.ligada(), antes);
}

TEST(Grade, CopiedBlockSkipsHiddenColumnsAndEndsEveryCellWithATab)
{
    Grade g;
    preenche(g, QStringLiteral("A\tB\tC\tD"),
             {QStringLiteral("a1\tb1\tc1\td1"), QStringLiteral("a2\tb2\tc2\td2"),
              QStringLiteral("a3\tb3\tc3\td3")});
    // Column 2 is hidden, so no copy below includes the "c" cells.
    g.setColWidth(2, 0);

    struct Caso {
        int row, col, rowSel, colSel;
        QString esperado;
    };
    // Each case gives the current cell and the other corner of the block. Every copied cell is
    // followed by a tab and every row by "\r". In the last case the block's only column is hidden,
    // so the row gives just "\r".
    const Caso casos[] = {
        {1, 1, 2, 3, QStringLiteral("b1\td1\t\rb2\td2\t\r")},
        // The same block selected from its other corner.
        {2, 3, 1, 1, QStringLiteral("b1\td1\t\rb2\td2\t\r")},
        {3, 0, 3, 0, QStringLiteral("a3\t\r")},
        {0, 2, 0, 2, QStringLiteral("\r")},
    };
    for (const Caso &c : casos) {
        g.setRow(c.row);
        g.setCol(c.col);
        g.setRowSel(c.rowSel);
        g.setColSel(c.colSel);
        EXPECT_EQ(TextoSelecaoGrade(g), c.esperado);
    }

    // With a fixed column the rows are copied from column 0.
    g.setFixedCols(1);
    // setRow and setCol collapse the block to row 2. The fixed column makes the copy start at
    // column 0, so a2, b2 and d2 are copied, and c2 is skipped because it is hidden.
    g.setRow(2);
    g.setCol(3);
    EXPECT_EQ(TextoSelecaoGrade(g), QStringLiteral("a2\tb2\td2\t\r"));

    CopiaGrade(g);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a2\tb2\td2\t\r"));
}

TEST(Grade, SettingRowOrColCollapsesTheBlock)
{
    Grade g;
    g.setRows(5);
    g.setCols(5);
    g.setRow(1);
    // setCol(1) collapses only colSel, so rowSel keeps 3. setRow(2) then collapses rowSel.
    g.setRowSel(3);
    g.setCol(1);
    EXPECT_EQ(g.rowSel(), 3);
    EXPECT_EQ(g.colSel(), 1);
    g.setRow(2);
    EXPECT_EQ(g.rowSel(), 2);
}

TEST(Grade, FixedRowsAndColumnsStayInViewWhileScrolling)
{
    Grade g;
    // 500 rows by 30 columns, so both scroll bars have room to move.
    g.setCols(30);
    g.setRows(500);
    g.setFixedRows(3);
    g.setFixedCols(2);
    for (int l = 0; l < g.rows(); ++l)
        for (int c = 0; c < g.cols(); ++c)
            g.setTextMatrix(l, c, QStringLiteral("%1/%2").arg(l).arg(c));
    g.resize(500, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    QPoint titulo, canto;
    // (2,1) lies in the corner of fixed rows and fixed columns, and (0,2) in the title band. The
    // band is as tall as the three fixed rows.
    QWidget *faixa = g.localCelula(2, 1, &canto);
    QWidget *cabecalho = g.localCelula(0, 2, &titulo);
    ASSERT_NE(faixa, nullptr);
    ASSERT_NE(cabecalho, nullptr);
    EXPECT_EQ(cabecalho->height(), 3 * g.alturaLinha());

    // After scrolling to the bottom, both cells are still found in the same widgets at the same
    // points.
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    QPoint depois;
    EXPECT_EQ(g.localCelula(2, 1, &depois), faixa);
    EXPECT_EQ(depois, canto);
    EXPECT_EQ(g.localCelula(0, 2, &depois), cabecalho);
    EXPECT_EQ(depois, titulo);

    // A data row far down shows its fixed columns in the side band.
    QPoint lado;
    // Row 450 is a data row. Its fixed column 0 is drawn in a band apart from the scrolling
    // viewport.
    QWidget *banda = g.localCelula(450, 0, &lado);
    ASSERT_NE(banda, nullptr);
    EXPECT_NE(banda, g.viewport());
    EXPECT_TRUE(banda->rect().contains(lado));

    // Painting every part with bold, coloured and aligned cells.
    g.setCellFontBold(0, 0, true);
    g.setCellForeColor(4, 3, Qt::red);
    g.setCellAlignment(5, 5, 7);
    EXPECT_FALSE(g.grab().isNull());
}

TEST(Grade, MouseClicksMoveTheCurrentCellAndReportDataRows)
{
    Grade g;
    preenche(g, QStringLiteral("A\tB\tC"),
             {QStringLiteral("a1\tb1\tc1"), QStringLiteral("a2\tb2\tc2"), QStringLiteral("a3\tb3\tc3")});
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // cliqueLinha and duploCliqueLinha carry the data row as argument 0.
    QSignalSpy cliques(&g, &Grade::cliqueLinha);
    QSignalSpy duplos(&g, &Grade::duploCliqueLinha);

    QPoint p;
    QWidget *w = g.localCelula(2, 1, &p);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
    ASSERT_EQ(cliques.count(), 1);
    EXPECT_EQ(cliques.at(0).at(0).toInt(), 2);

    // Shift-click extends the block from the current cell.
    w = g.localCelula(3, 2, &p);
    // With Shift held, the current cell stays at (2,1) and the clicked cell becomes the block's
    // other corner, so the copy holds b2, c2, b3 and c3.
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, p);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.rowSel(), 3);
    EXPECT_EQ(g.colSel(), 2);
    EXPECT_EQ(TextoSelecaoGrade(g), QStringLiteral("b2\tc2\t\rb3\tc3\t\r"));

    w = g.localCelula(1, 0, &p);
    // The count is checked with ASSERT_GE and the last signal is read, because a double click may
    // report more than once.
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    ASSERT_GE(duplos.count(), 1);
    EXPECT_EQ(duplos.last().at(0).toInt(), 1);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.mouseRow(), 1);

    // A click on a title is no data-row click.
    const int antes = int(cliques.count());
    w = g.localCelula(0, 0, &p);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    EXPECT_EQ(cliques.count(), antes);
}

TEST(Grade, TheViewFollowsChangesMadeBetweenEventLoopRuns)
{
    Grade g;
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // processEvents lets pending changes reach the model before counting. The model holds only the
    // non-fixed rows and columns.
    auto confere = [&](const char *quando) {
        QCoreApplication::processEvents();
        EXPECT_EQ(g.model()->rowCount(), g.rows() - g.fixedRows()) << quando;
        EXPECT_EQ(g.model()->columnCount(), g.cols() - g.fixedCols()) << quando;
        EXPECT_FALSE(g.grab().isNull()) << quando;
    };
    g.setCols(5);
    g.setRows(1);
    for (int i = 0; i < 40; ++i)
        g.addItem(QStringLiteral("%1\tb\tc\td\te").arg(i));
    confere("after adding rows");
    g.setFixedRows(3);
    g.setFixedCols(2);
    confere("after fixing rows and columns");
    g.setRows(10);
    confere("after shrinking");
    // With 2 fixed columns, 3 columns leave 1 model column. Hiding it with width 0 does not remove
    // it from the count.
    g.setCols(3);
    g.setColWidth(2, 0);
    confere("after dropping and hiding columns");
    g.setRows(3);
    confere("with no data row");
    // With no rows or columns, the fixed counts drop to 0, so the model must report 0 by 0.
    g.setRows(0);
    g.setCols(0);
    confere("empty");
}

TEST(Grade, HiddenColumnsAreNotShown)
{
    Grade g;
    preenche(g, QStringLiteral("A\tB\tC"), {QStringLiteral("a\tb\tc")});
    g.setColWidth(1, 0);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QPoint p;
    // A hidden column has no place on screen, so localCelula returns nullptr. Giving it a width
    // shows it again.
    EXPECT_EQ(g.localCelula(1, 1, &p), nullptr);
    EXPECT_NE(g.localCelula(1, 2, &p), nullptr);
    g.setColWidth(1, 300);
    EXPECT_NE(g.localCelula(1, 1, &p), nullptr);
}

TEST(Grade, UnderlineMarkStaysWithItsCellAndIsDrawn)
{
    Grade g;
    preenche(g, QStringLiteral("Código\tDescrição"),
             {QStringLiteral("2\tMovimento"), QStringLiteral("1\tTabelas"), QStringLiteral("11\tItens")});
    g.setCellFontUnderline(1, 1, true);
    g.setColWidth(1, 2400);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    // Painted differently from the same text without the mark.
    QPoint centro;
    QWidget *area = g.localCelula(1, 1, &centro);
    ASSERT_NE(area, nullptr);
    // atualiza() is called before each grab so that the image shows the current mark.
    g.atualiza();
    const QImage com = area->grab().toImage();
    g.setCellFontUnderline(1, 1, false);
    g.atualiza();
    const QImage sem = area->grab().toImage();
    EXPECT_NE(com, sem);
    g.setCellFontUnderline(1, 1, true);

    // The mark goes with its row when the grid is sorted; clear() removes it.
    g.ordena(0, OrdemTextoExatoAsc);
    EXPECT_EQ(coluna(g, 1), (QStringList{QStringLiteral("Tabelas"), QStringLiteral("Itens"), QStringLiteral("Movimento")}));
    EXPECT_FALSE(g.cellFontUnderline(1, 1));
    EXPECT_TRUE(g.cellFontUnderline(3, 1));
    EXPECT_FALSE(g.cellFontBold(3, 1));
    g.setRow(3);
    g.setCol(1);
    EXPECT_TRUE(g.cellFontUnderline());
    g.setCellFontUnderline(false);
    EXPECT_FALSE(g.cellFontUnderline(3, 1));
    g.setCellFontUnderline(2, 1, true);
    g.clear();
    EXPECT_FALSE(g.cellFontUnderline(2, 1));
    // The grid has 4 rows, so row 9 is out of range.
    EXPECT_EQ(numeroDoErro([&] { g.setCellFontUnderline(9, 0, true); }), int(ErroIndiceInvalido));
}

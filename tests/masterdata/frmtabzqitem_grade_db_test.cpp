// "&Consulta Itens" of the item register on the demo database: which items are listed, the
// cells, sorting by a title click, the double click and a grid out of room.

#include "CapacidadeGrade.h"
#include "ItemTeste.h"
#include "JanelaItemTeste.h"

#include "core/grid/GradeCelulas.h"

using namespace zq;
using zq::test::foca;

namespace {

// Fixture that reads the consultation grid back as text and drives it with real mouse clicks at
// cell positions, so sorting and double clicks pass through the grid's own event handling.
class ItemGrade : public test::JanelaItemTeste
{
protected:
    // grdconsulta is dereferenced without a check, so every helper below assumes the window has
    // already built the grid.
    Grade &grade() { return *ui().grdconsulta; }
    // Returns column c of every data row, trimmed. Row 0 holds the titles and is skipped, so a
    // grid with one blank row gives a single empty string.
    QStringList coluna(int c)
    {
        QStringList out;
        for (int l = 1; l < grade().rows(); ++l)
            out << grade().textMatrix(l, c).trimmed();
        return out;
    }
    // Every row as one text of its 26 cells, in grid order.
    QStringList linhas()
    {
        // Cells are joined untrimmed with '|', so padding stays part of each row's text, and
        // splitting on '|' gives the cells back as stored. A row of 26 empty cells becomes 25
        // bars.
        QStringList out;
        for (int l = 1; l < grade().rows(); ++l) {
            QStringList celulas;
            for (int c = 0; c < grade().cols(); ++c)
                celulas << grade().textMatrix(l, c);
            out << celulas.join(QLatin1Char('|'));
        }
        return out;
    }
    // Clicks the title cell of column c at the point localCelula reports. The ASSERT_NE returns
    // only from this helper, so a missing cell fails the test while the caller's later checks
    // still run.
    void clicaTitulo(int c)
    {
        QPoint p;
        QWidget *w = grade().localCelula(0, c, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    // Double-clicks the data cell at (linha, c) the same way. linha counts from 1 because row 0 is
    // the title row.
    void duploClique(int linha, int c)
    {
        QPoint p;
        QWidget *w = grade().localCelula(linha, c, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
};

// Each of the three deletes removes a different table's row from a different demo item, so only
// items that still have every row are expected in the list.
TEST_F(ItemGrade, ListsTheItemsThatHaveAllFiveRows)
{
    // Codes in the SQL literals are space-padded to 16 characters: 'AD-FEIJAO1KG' is 12 characters
    // plus 4 blanks.
    banco().execute(QStringLiteral("DELETE FROM ENGAITDT WHERE AITDT_COD_ITEM = 'AD-FEIJAO1KG    '"));
    banco().execute(QStringLiteral("DELETE FROM VNDAVITM WHERE AVITM_COD_ITEM = 'AD-OLEO900      '"));
    banco().execute(QStringLiteral("DELETE FROM VNDADFIT WHERE ADFIT_COD_ITEM = 'EL-LIQUIDIF     '"));
    // Rows of another company do not make an item of this one.
    test::InsereItem(banco(), test::ItemExemplo(QStringLiteral("XX-OUTRA")), {QStringLiteral("02"), QStringLiteral("01")});
    clica(ui().cmdConsulta);

    // LB-ESPONJA has no stock-planning row in the demo.
    EXPECT_EQ(coluna(0), (QStringList{QStringLiteral("AD-ARROZ5KG"), QStringLiteral("EL-VENTILAD"), QStringLiteral("LB-DETERG500"),
                                      QStringLiteral("LB-SABAOPO1KG")}));
    // One fixed title row and one fixed code column, with the cursor starting on the first data
    // cell at row 1, column 1.
    Grade &g = grade();
    EXPECT_TRUE(g.isVisible());
    EXPECT_TRUE(g.isEnabled());
    EXPECT_EQ(g.cols(), frmTabZQItem::ColunasGrade);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("Código do Item"));
    EXPECT_EQ(g.textMatrix(0, 18), QStringLiteral("Descrição"));
    EXPECT_TRUE(g.textMatrix(0, 19).isEmpty());
    // Columns 0 to 18 are visible. Columns 19 to 25 have no title and width 0, and hold the values
    // used as sort keys.
    for (int c = 0; c < 19; ++c)
        EXPECT_GT(g.colWidth(c), 0) << c;
    for (int c = 19; c < 26; ++c)
        EXPECT_EQ(g.colWidth(c), 0) << c;
    // The title cell and the data cells of one column can carry different alignments, as columns 8
    // and 7 show.
    EXPECT_EQ(g.cellAlignment(0, 8), 6);
    EXPECT_EQ(g.cellAlignment(1, 8), 7);
    EXPECT_EQ(g.cellAlignment(0, 7), 4);
    EXPECT_EQ(g.cellAlignment(1, 7), 1);
    EXPECT_EQ(g.cellAlignment(1, 5), 4);

    // The cells of AD-ARROZ5KG: numbers formatted, hidden keys plain, the description trimmed.
    const QStringList arroz = linhas().first().split(QLatin1Char('|'));
    // Text cells keep their database padding (the code is 16 wide, column 4 is 10 wide). Only the
    // description in column 18 comes back trimmed.
    EXPECT_EQ(arroz.mid(0, 8), (QStringList{QStringLiteral("AD-ARROZ5KG     "), QStringLiteral("                "),
                                            QStringLiteral("7891000100011   "), QStringLiteral("ARZ5            "),
                                            QStringLiteral("ALIM      "), QStringLiteral("N"), QStringLiteral("AT"),
                                            QStringLiteral("UN  ")}));
    // Column 12 is not checked; columns 8 to 11 hold formatted numbers with a decimal comma.
    EXPECT_EQ(arroz.mid(8, 4), (QStringList{QStringLiteral("5,000"), QStringLiteral("0,006"), QStringLiteral("0,250"),
                                            QStringLiteral("40")}));
    EXPECT_EQ(arroz.mid(13, 6), (QStringList{QStringLiteral("MERCEARIA "), QStringLiteral("FD  "), QStringLiteral("6"),
                                             QStringLiteral("5,000"), QStringLiteral("5,050"),
                                             QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG")}));
    // The hidden cells repeat columns 8 to 11 and 15 to 17 in order, so 19 matches 8 and 23
    // matches 15, as the last sort check relies on.
    EXPECT_EQ(arroz.mid(19), (QStringList{QStringLiteral("5,000"), QStringLiteral("0,006"), QStringLiteral("0,250"),
                                          QStringLiteral("40"), QStringLiteral("6"), QStringLiteral("5,000"),
                                          QStringLiteral("5,050")}));

    // The writes do not refresh the grid.
    procura(QStringLiteral("AD-ARROZ5KG"));
    // Deletes AD-ARROZ5KG through the window with the grid still filled from the earlier
    // consultation.
    clica(ui().cmdExcluir);
    // The deleted code is still the first listed, because only cmdConsulta fills the grid.
    EXPECT_EQ(coluna(0).first(), QStringLiteral("AD-ARROZ5KG"));
}

// AD-PESADO gets a weight of 12 and a lower-case description so both sort rules can be seen on one
// extra row.
TEST_F(ItemGrade, TitleClicksSortNumbersByTheirKeysAndTextsCaseSensitively)
{
    itens::RegistroItem pesado = test::ItemExemplo(QStringLiteral("AD-PESADO"));
    pesado.peso = Decimal(12);
    pesado.descricao = QStringLiteral("acucar cristal");   // lower case sorts after every capital
    test::InsereItem(banco(), pesado);
    clica(ui().cmdConsulta);
    // Whole rows are kept before any sort, so later checks can prove a sort moves rows as units.
    const QStringList antes = linhas();

    clicaTitulo(8);   // "Peso": ascending by the hidden key, not by the text ("12,000" < "5,000")
    EXPECT_EQ(coluna(8), (QStringList{QStringLiteral("0,500"), QStringLiteral("0,900"), QStringLiteral("1,000"), QStringLiteral("1,000"),
                                      QStringLiteral("3,200"), QStringLiteral("4,500"), QStringLiteral("5,000"), QStringLiteral("12,000")}));
    QStringList depois = linhas();
    // Comparing as sets ignores order but catches any cell separated from its own row.
    EXPECT_EQ(QSet<QString>(depois.begin(), depois.end()), QSet<QString>(antes.begin(), antes.end()));   // rows whole
    // Positions 2 and 3 hold the two items weighing 1,000, still in their pre-click order.
    EXPECT_EQ(coluna(0).mid(2, 2), (QStringList{QStringLiteral("AD-FEIJAO1KG"), QStringLiteral("LB-SABAOPO1KG")}));   // ties kept

    clicaTitulo(8);   // the second click descending
    EXPECT_EQ(coluna(8).first(), QStringLiteral("12,000"));
    EXPECT_EQ(coluna(8).last(), QStringLiteral("0,500"));

    clicaTitulo(18);   // "Descrição" with the flag off again: descending, case-sensitive
    EXPECT_EQ(coluna(18).first(), QStringLiteral("acucar cristal"));
    EXPECT_EQ(coluna(18)[1], QStringLiteral("VENTILADOR DE MESA 40 CM"));
    EXPECT_EQ(coluna(18).last(), QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    depois = linhas();
    EXPECT_EQ(QSet<QString>(depois.begin(), depois.end()), QSet<QString>(antes.begin(), antes.end()));

    clicaTitulo(15);   // "Qtd. (Embalagem)" by its key 23, flag on: descending
    // After a sort by a title, the cursor lands on the hidden key column 23 rather than on the
    // clicked column 15.
    EXPECT_EQ(grade().col(), 23);
}

TEST_F(ItemGrade, ADoubleClickLoadsTheItemOrOffersInsertForOneDeletedSinceTheFill)
{
    clica(ui().cmdConsulta);
    // Any cell of a row selects its item; column 3 is used here and column 0 later.
    duploClique(1, 3);
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("AD-ARROZ5KG     "));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    EXPECT_EQ(ui().lblDescComcCode->text().trimmed(), QStringLiteral("ALIMENTOS"));
    // "-AE" is the same state procura gives for a stored item in the write tests.
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);

    // Removing all five rows of AD-FEIJAO1KG after the fill leaves its grid row naming an item
    // that no longer exists.
    for (const char *t : {"DELETE FROM VNDADFIT WHERE ADFIT_COD_ITEM = 'AD-FEIJAO1KG    '",
                          "DELETE FROM VNDAVITM WHERE AVITM_COD_ITEM = 'AD-FEIJAO1KG    '",
                          "DELETE FROM ADMAPEST WHERE APEST_COD_ITEM = 'AD-FEIJAO1KG    '",
                          "DELETE FROM ENGAITDT WHERE AITDT_COD_ITEM = 'AD-FEIJAO1KG    '",
                          "DELETE FROM ENGAITCD WHERE AITCD_COD_ITEM = 'AD-FEIJAO1KG    '"})
        banco().execute(QString::fromLatin1(t));
    // Row 2 is AD-FEIJAO1KG because the list is in code order, as the out-of-room test also shows.
    duploClique(2, 0);
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("AD-FEIJAO1KG    "));
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
    EXPECT_TRUE(ui().txtComcCode->text().isEmpty());
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    // The missing item opens insert mode, "I--", without any message box.
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(ItemGrade, NoItemLeavesOneEmptyRowThatADoubleClickIgnores)
{
    // Emptying VNDADFIT for every item leaves no item with all its rows.
    banco().execute(QStringLiteral("DELETE FROM VNDADFIT"));
    clica(ui().cmdConsulta);
    // Two rows: the title row plus one blank data row.
    EXPECT_EQ(grade().rows(), 2);
    EXPECT_EQ(linhas(), QStringList{QString(25, QLatin1Char('|'))});
    EXPECT_EQ(grade().textMatrix(0, 0), QStringLiteral("Código do Item"));
    // Focus is put on the empty code field first, so its unchanged text shows that the double
    // click did nothing.
    foca(ui().txtCódigoItem);
    duploClique(1, 0);
    EXPECT_TRUE(ui().txtCódigoItem->text().isEmpty());
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
}

TEST_F(ItemGrade, AGridOutOfRoomKeepsTheRowsLoadedAndSaysSo)
{
    // Limits the grid to cells for three rows of ColunasGrade columns. The title row takes one of
    // them, which leaves the two items listed below.
    test::CapacidadeGrade capacidade(frmTabZQItem::ColunasGrade * 3);
    clica(ui().cmdConsulta);
    ASSERT_EQ(msgs.shown.size(), 1);
    // A single simple box with the partial-capacity text is expected, with the rows loaded so far
    // kept.
    EXPECT_EQ(msgs.shown.first().texto, TextoCapacidadeParcial);
    EXPECT_EQ(msgs.shown.first().tipo, TipoCaixa::Simples);
    EXPECT_EQ(coluna(0), (QStringList{QStringLiteral("AD-ARROZ5KG"), QStringLiteral("AD-FEIJAO1KG")}));
    EXPECT_TRUE(grade().isVisible());
    EXPECT_EQ(grade().fixedRows(), 1);
    EXPECT_EQ(fins, 0);
}

}   // namespace

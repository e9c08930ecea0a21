// The pick list opened by F2 from a calling window and driven with the keyboard and the mouse:
// what it shows, how it sorts, and what reaches the calling field after a pick or a cancel.

#include "ChamadorTeste.h"
#include "CapacidadeGrade.h"
#include "FusoHorario.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Encerramento.h"
#include "core/grid/GradeCelulas.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmGridAll.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>

#include <ctime>

using namespace zq;
using zq::test::frmConZQChamador;

namespace {

// Codes padded to their column's width, one description missing.
const char *const kLinhasTabelas = R"SQL(
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV) VALUES ('UNMD', 'UN             ', 'UNIDADE', 'UN');
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV) VALUES ('UNMD', 'KG             ', 'QUILOGRAMA', 'KG');
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV) VALUES ('UNMD', 'CX             ', NULL, NULL);
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV) VALUES ('PESO', 'T              ', 'TONELADA MÉTRICA DE MIL QUILOGRAMAS, CARGA A GRANEL EM VAGÃO', 'T');
)SQL";

// The rows come in descending order, giving UN, KG, CX. The aliases are in mixed case, yet the
// headers read Código and Descricão in the first test.
const QString kUnidades = QStringLiteral(
    "SELECT ATABS_CODIGO_ALFA as codigo, ATABS_DESCRICAO AS NOME FROM GRLATABS WHERE ATABS_TABELA = 'UNMD' "
    "ORDER BY ATABS_CODIGO_ALFA DESC");

// Codes are read with their trailing spaces up to 15 characters, so expected values are padded the
// same way.
QString pad(const char *codigo) { return QString::fromLatin1(codigo).leftJustified(15); }

class ListaEscolha : public test::DbTest
{
protected:
    // The rows are inserted while the fixture still holds 'db', before the connection is moved
    // into the session. The end-of-program hook only counts calls, so a test can show that the
    // program goes on.
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QString::fromUtf8(kLinhasTabelas));
        sessao().limpa();
        sessao().ServidorDados = tdb->serverKind();
        sessao().BancoDados = std::move(db);
        defineFimPrograma([this] { ++fins; });

        janela = new frmConZQChamador;
        janela->sql = kUnidades;
        area = test::MostraChamador(janela, janela->txtUnidade);
    }

    // Teardown runs in the reverse order of SetUp. The calling window closes while the session
    // still has its database.
    void TearDown() override
    {
        area.reset();
        defineFimPrograma({});
        sessao().limpa();
        DbTest::TearDown();
    }

    // F2 on the code field; 'passo' runs in the open list once it has been filled (or its fill
    // has failed).
    void escolheCom(const std::function<void(frmGridAll &)> &passo)
    {
        test::PressionaF2<frmGridAll>(*area, janela->txtUnidade, [&](frmGridAll &lista) {
            // A failed fill shows a box and may never clear the pending flag, so the wait also
            // stops once a message has been shown.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !lista.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
            passo(lista);
        });
    }

    // localCelula returns the widget and point to click. A missing cell fails the test, and
    // callers then skip the click instead of using a null widget.
    static QWidget *celula(frmGridAll &lista, int linha, int coluna, QPoint *p)
    {
        QWidget *w = lista.ui.grdconsulta->localCelula(linha, coluna, p);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void duploClique(frmGridAll &lista, int linha, int coluna)
    {
        QPoint p;
        if (QWidget *w = celula(lista, linha, coluna, &p))
            QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
    static void clique(frmGridAll &lista, int linha, int coluna)
    {
        QPoint p;
        if (QWidget *w = celula(lista, linha, coluna, &p))
            QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    // Starts at row 1 to skip the fixed header row.
    static QStringList coluna(frmGridAll &lista, int c)
    {
        QStringList out;
        const Grade &g = *lista.ui.grdconsulta;
        for (int l = 1; l < g.rows(); ++l)
            out << g.textMatrix(l, c);
        return out;
    }

    test::ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
    frmConZQChamador *janela = nullptr;
    // Counts the calls to the end-of-program hook.
    int fins = 0;
};

TEST_F(ListaEscolha, ShowsTheCallersTitleAndRowsWithCodesAsReadAndBlankForMissingNames)
{
    escolheCom([&](frmGridAll &lista) {
        const Grade &g = *lista.ui.grdconsulta;
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Unidades de Medida"));
        EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("Código"));
        EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("Descricão"));
        EXPECT_EQ(coluna(lista, 0), (QStringList{pad("UN"), pad("KG"), pad("CX")}));
        // CX has a NULL description, which shows as a single space rather than an empty cell.
        EXPECT_EQ(coluna(lista, 1), (QStringList{"UNIDADE", "QUILOGRAMA", " "}));
        EXPECT_EQ(g.fixedRows(), 1);
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), 0);
        EXPECT_EQ(QApplication::focusWidget(), lista.ui.grdconsulta);
        // Two short columns are widened together to 6500 twips.
        EXPECT_EQ(g.colWidth(0) + g.colWidth(1), 6500);
        EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmConZQChamador"));   // the list records nothing
        QTest::keyClick(lista.ui.grdconsulta, Qt::Key_Escape);
    });
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(ListaEscolha, AWideDescriptionKeepsItsWidth)
{
    janela->sql = QStringLiteral("SELECT ATABS_CODIGO_ALFA AS CODIGO, ATABS_DESCRICAO as Nome FROM GRLATABS "
                                 "WHERE ATABS_TABELA = 'PESO'");
    escolheCom([&](frmGridAll &lista) {
        const Grade &g = *lista.ui.grdconsulta;
        const QString nome = g.textMatrix(1, 1);
        // Guards the premise: the description must be wider than 6500 on its own. It then keeps
        // its measured width instead of being fitted into 6500.
        ASSERT_GT(LarguraCelula(lista.font(), nome), 6500);
        EXPECT_EQ(g.colWidth(1), LarguraCelula(lista.font(), nome));
        EXPECT_EQ(g.textMatrix(1, 0), pad("T"));
        lista.ui.cmdFim->click();
    });
}

TEST_F(ListaEscolha, ADoubleClickWritesTheCodeAndTheFieldChecksItOnceAfterTheListClosed)
{
    QPointer<frmGridAll> aberta;
    escolheCom([&](frmGridAll &lista) {
        aberta = &lista;
        // Row 2 is KG in the descending order, even though the click lands on the description
        // column.
        duploClique(lista, 2, 1);   // the code is picked from any column of the row
        EXPECT_FALSE(lista.isVisible());
        EXPECT_TRUE(janela->vistosUnidade.isEmpty());   // not while the list is open
    });
    EXPECT_TRUE(janela->escolheu);
    EXPECT_EQ(janela->txtUnidade->text(), pad("KG"));
    ASSERT_EQ(janela->vistosUnidade.size(), 1);
    EXPECT_EQ(janela->vistosUnidade[0].texto, pad("KG"));
    EXPECT_FALSE(janela->vistosUnidade[0].comDialogoAberto);
    EXPECT_EQ(QApplication::focusWidget(), janela->txtNome);   // the check passed and moved on
    // The QPointer is null, so the list that closed was destroyed rather than kept for the next
    // F2.
    EXPECT_TRUE(aberta.isNull());                             // loaded anew for every F2
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(ListaEscolha, APickTheFieldRefusesIsTreatedLikeATypedValue)
{
    janela->recusadas = {QStringLiteral("CX")};
    // Row 3 is CX, which the window refuses. The field then reacts as it would to a typed CX: a
    // message, the field marked invalid, and the focus kept on it.
    escolheCom([&](frmGridAll &lista) { duploClique(lista, 3, 0); });
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Unidade não cadastrada")});
    EXPECT_EQ(janela->vistosUnidade.size(), 1);
    EXPECT_TRUE(janela->invalido(janela->txtUnidade));
    EXPECT_EQ(QApplication::focusWidget(), janela->txtUnidade);
}

TEST_F(ListaEscolha, CancelEscAndEnterCloseWithoutWritingOrSendingAnything)
{
    struct Caso {
        const char *nome;
        std::function<void(frmGridAll &)> fecha;
    };
    const QList<Caso> casos = {
        {"&Cancelar", [](frmGridAll &l) { QTest::mouseClick(l.ui.cmdFim, Qt::LeftButton); }},
        {"Esc", [](frmGridAll &l) { QTest::keyClick(l.ui.grdconsulta, Qt::Key_Escape); }},
        {"Enter on the list", [](frmGridAll &l) { QTest::keyClick(l.ui.grdconsulta, Qt::Key_Return); }},
        {"Enter on the button", [](frmGridAll &l) {
             l.ui.cmdFim->setFocus();
             QTest::keyClick(l.ui.cmdFim, Qt::Key_Enter, Qt::KeypadModifier);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with the field holding XX and having the focus, so any write or focus
        // move would show.
        janela->txtUnidade->setText(QStringLiteral("XX"));
        janela->txtUnidade->setFocus();
        escolheCom([&](frmGridAll &lista) {
            c.fecha(lista);
            EXPECT_FALSE(lista.isVisible());
        });
        EXPECT_FALSE(janela->escolheu);
        EXPECT_EQ(janela->txtUnidade->text(), QStringLiteral("XX"));
        EXPECT_TRUE(janela->vistosUnidade.isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), janela->txtUnidade);
    }
}

TEST_F(ListaEscolha, AnEmptyResultShowsOneEmptyRowThatCannotBePicked)
{
    janela->sql = QStringLiteral("SELECT ATABS_CODIGO_ALFA as Codigo, ATABS_DESCRICAO as Nome FROM GRLATABS "
                                 "WHERE ATABS_TABELA = 'NADA'");
    escolheCom([&](frmGridAll &lista) {
        const Grade &g = *lista.ui.grdconsulta;
        // The header plus one empty row. Double-clicking either one picks nothing and leaves the
        // list open.
        ASSERT_EQ(g.rows(), 2);
        EXPECT_EQ(g.textMatrix(1, 0), QString());
        EXPECT_EQ(g.textMatrix(1, 1), QString());
        duploClique(lista, 1, 0);
        EXPECT_TRUE(lista.isVisible());
        duploClique(lista, 0, 0);   // nor the header
        EXPECT_TRUE(lista.isVisible());
        QTest::keyClick(lista.ui.grdconsulta, Qt::Key_Escape);
    });
    EXPECT_TRUE(janela->vistosUnidade.isEmpty());
}

TEST_F(ListaEscolha, HeaderClicksSortWithOneFlagForBothColumns)
{
    escolheCom([&](frmGridAll &lista) {
        // The flag is off at first, so this sorts ascending, and the space of the NULL description
        // comes first. Each header click flips the single flag, whichever column is clicked.
        clique(lista, 0, 1);   // flag off: ascending
        EXPECT_EQ(coluna(lista, 1), (QStringList{" ", "QUILOGRAMA", "UNIDADE"}));
        clique(lista, 0, 0);   // flag on: descending, whichever column
        EXPECT_EQ(coluna(lista, 0), (QStringList{pad("UN"), pad("KG"), pad("CX")}));
        clique(lista, 0, 0);
        EXPECT_EQ(coluna(lista, 0), (QStringList{pad("CX"), pad("KG"), pad("UN")}));
        clique(lista, 2, 1);   // a data row does not sort
        EXPECT_EQ(coluna(lista, 0), (QStringList{pad("CX"), pad("KG"), pad("UN")}));
        duploClique(lista, 1, 0);
    });
    // The pick comes from the row shown after sorting, not from the query's order.
    EXPECT_EQ(janela->txtUnidade->text(), pad("CX"));   // the row that is there after sorting
}

// Dates read DD/MM/YYYY and sort by date in every time zone: in Sao Paulo the day daylight saving
// began in 2018 had no midnight, and still shows and sorts between the days around it.
TEST_F(ListaEscolha, DatesShowAndSortByDateInAZoneWhereTheirMidnightDidNotExist)
{
    // The test is skipped where the zone cannot be set.
    if (!test::NoFusoHorario(QStringLiteral("America/Sao_Paulo")))
        return;
    std::tm meiaNoite{};
    meiaNoite.tm_year = 2018 - 1900;
    // tm_mon counts from 0, so 10 is November. With tm_isdst at −1, mktime normalises the missing
    // midnight to a later hour.
    meiaNoite.tm_mon = 10;
    meiaNoite.tm_mday = 4;
    meiaNoite.tm_isdst = -1;
    std::mktime(&meiaNoite);
    ASSERT_NE(meiaNoite.tm_hour, 0) << "the zone is in effect: 04/11/2018 00:00 did not exist there";

    for (const char *l : {"'0000000003', '2018-11-05'", "'0000000001', '2018-11-03'", "'0000000002', '2018-11-04'",
                          "'0000000004', '2018-10-30'"})
        sessao().banco().execute(QStringLiteral("INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, "
                                                "NUMERO_OE, DATA_EMISSAO_OE) VALUES ('01', '01      ', 'D', '00001', %1)")
                                     .arg(QString::fromLatin1(l)));
    // Ordered by code, the dates come as 03, 04, 05/11 and then 30/10. Sorted as text, 30/10 would
    // stay last in ascending order, so it coming first proves a date sort.
    janela->sql = QStringLiteral("SELECT NUMERO_OE AS Codigo, DATA_EMISSAO_OE AS Nome FROM ORDEMEXP ORDER BY NUMERO_OE");
    escolheCom([&](frmGridAll &lista) {
        EXPECT_EQ(coluna(lista, 1), (QStringList{"03/11/2018", "04/11/2018", "05/11/2018", "30/10/2018"}));
        clique(lista, 0, 1);   // ascending
        EXPECT_EQ(coluna(lista, 1), (QStringList{"30/10/2018", "03/11/2018", "04/11/2018", "05/11/2018"}));
        clique(lista, 0, 1);   // descending
        EXPECT_EQ(coluna(lista, 1), (QStringList{"05/11/2018", "04/11/2018", "03/11/2018", "30/10/2018"}));
        lista.ui.cmdFim->click();
    });
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(ListaEscolha, F2CopiesTheSelectedBlockAndKeepsTheListOpen)
{
    escolheCom([&](frmGridAll &lista) {
        Grade &g = *lista.ui.grdconsulta;
        // Selects rows 1..2 and columns 0..1. The copy puts a tab after each cell and ends each
        // row with \r.
        g.setRow(1);
        g.setCol(0);
        g.setRowSel(2);
        g.setColSel(1);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&g, Qt::Key_F2);
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  pad("UN") + QStringLiteral("\tUNIDADE\t\r") + pad("KG") + QStringLiteral("\tQUILOGRAMA\t\r"));
        EXPECT_TRUE(lista.isVisible());
        // F2 on the Cancel button neither copies nor closes the list.
        QTest::keyClick(lista.ui.cmdFim, Qt::Key_F2);   // swallowed elsewhere too
        EXPECT_TRUE(lista.isVisible());
        lista.ui.cmdFim->click();
    });
    EXPECT_TRUE(janela->vistosUnidade.isEmpty());
}

TEST_F(ListaEscolha, AListOutOfRoomSaysSoAndKeepsTheRowsLoadedUsable)
{
    // A cap of 6 cells fits the header and two rows of two columns, so CX is never loaded.
    test::CapacidadeGrade capacidade(3 * 2);   // the header and two rows
    escolheCom([&](frmGridAll &lista) {
        ASSERT_EQ(msgs.texts(), QStringList{TextoCapacidadeParcial});
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
        EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
        EXPECT_EQ(coluna(lista, 0), (QStringList{pad("UN"), pad("KG")}));
        EXPECT_EQ(lista.ui.grdconsulta->fixedRows(), 1);
        duploClique(lista, 1, 0);
    });
    EXPECT_EQ(janela->txtUnidade->text(), pad("UN"));
    EXPECT_EQ(janela->vistosUnidade.size(), 1);
    // Running out of room neither ends the program nor blocks picking the rows that did load.
    EXPECT_EQ(fins, 0);
}

TEST_F(ListaEscolha, ASelectTheServerRefusesShowsTheErrorBoxAndTheListStaysOpen)
{
    // Set so that the error text names the active program at its end.
    telas().NomeTelaAtiva = QStringLiteral("frmConZQChamador");
    janela->sql = QStringLiteral("SELECT CODIGO as Codigo, NOME as Nome FROM TABELA_QUE_NAO_EXISTE");
    escolheCom([&](frmGridAll &lista) {
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
        // The box text starts with the error number padded to its width and ends with the active
        // program's name.
        EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r")));
        EXPECT_TRUE(msgs.shown[0].texto.endsWith(QStringLiteral("  (Programa : frmConZQChamador)\r")));
        EXPECT_TRUE(lista.isVisible());
        lista.ui.cmdFim->click();
    });
    EXPECT_EQ(fins, 0);   // the program goes on
    EXPECT_TRUE(janela->vistosUnidade.isEmpty());
}

TEST_F(ListaEscolha, ASelectWithoutTheCodeColumnShowsTheErrorBox)
{
    // The select has no Codigo column, so the list cannot take codes from it and shows the
    // standard error box instead.
    janela->sql = QStringLiteral("SELECT ATABS_TABELA as Tabela, ATABS_DESCRICAO as Nome FROM GRLATABS");
    escolheCom([&](frmGridAll &lista) {
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3265\r")));
        QTest::keyClick(lista.ui.cmdFim, Qt::Key_Escape);
    });
    EXPECT_EQ(fins, 0);
}

}   // namespace

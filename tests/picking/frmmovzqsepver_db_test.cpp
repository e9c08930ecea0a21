// The verification plan window: the plan of a service in its grid (red item cells and shortage
// rows, origins on rows of their own, the empty plan), the hand-back with "VoltarVer", and the
// printed plan on the recorder.

#include "Atendimentos.h"
#include "CapacidadeGrade.h"
#include "Digitacao.h"
#include "FusoHorario.h"
#include "JanelaSobTeste.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Sessao.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "picking/PlanoVerificacao.h"
#include "picking/Verificacao.h"
#include "picking/frmMovZQSepVer.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace zq;

namespace {

// The service window as the plan window meets it: a hidden PChave, "&Limpar" and the refresh
// after a return.
class Servico : public JanelaFilha
{
public:
    // Only object names, visibility and a button are set up, with no behaviour behind them, so the
    // tests can observe the plan window's effect on this widget through isEnabled and retornos
    // alone.
    Servico()
    {
        setObjectName(QStringLiteral("frmMovZQSep"));
        resize(600, 400);
        pchave = new QLineEdit(this);
        pchave->setObjectName(QStringLiteral("PChave"));
        pchave->hide();
        limpar = new QPushButton(QStringLiteral("&Limpar"), this);
        limpar->setObjectName(QStringLiteral("cmdLimpar"));
    }
    QLineEdit *pchave;
    QPushButton *limpar;
    // Each word passed to retornoFilha, in arrival order; closing the plan window must leave
    // exactly one entry, "VoltarVer".
    QStringList retornos;

protected:
    // Records the word instead of refreshing anything, so the hand-back itself is what the test
    // checks.
    void retornoFilha(const QString &palavra) override { retornos.append(palavra); }
};

class PlanoJanelaTest : public test::JanelaSobTeste<frmMovZQSepVer>
{
protected:
    // The queries' demo plans aside: the tests read every plan row.
    void preparaDados() override { test::RetiraConsultasDemo(banco(), tdb->serverKind()); }
    // The area is shown and active before the service widget gets its menu entry and is placed in
    // it, and the wait for activation comes before any test opens the plan window over it.
    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        mostraArea(QSize(1100, 750));
        servico = new Servico;
        // The menu entry is handed over so that ClosingHandsControlBackWithVoltarVer can see it
        // disabled while the plan window is open and enabled again after it closes.
        servico->defineEntradaMenu(&entrada, QStringLiteral("22"));
        servico->mostraEm(area.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }

    // One plan row; the origins as "local/lote/quantidade".
    void item(const char *codigo, const char *quantidade, const char *volumes, const QString &mensagem,
              const QStringList &origens, const char *quando = "2024-03-05 14:30:00")
    {
        // Key values padded to the column widths the rows are stored with: unidade "01" to 8
        // characters, the item code to 16, so "AD-ARROZ5KG" (11 characters) gains 5 blanks. The
        // service number 0000000007 matches abre's default.
        const QString chave = QStringLiteral("'01', '01      ', '0000000007', 'D', '00001', '%1'")
                                  .arg(QString::fromLatin1(codigo).leftJustified(16));
        // Quantity and volumes go in unquoted as numeric literals. An empty mensagem becomes 80
        // blanks. The multi-argument arg fills %1 to %5 in one pass, so text already substituted
        // is not scanned again.
        banco().execute(QStringLiteral("INSERT INTO VERATENDIMENTO (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE,"
                                       " DEPOSITANTE, COD_ITEM, QUANTIDADE, VOLUMES, MATR_VER, DATA_VER, MENSAGEM)"
                                       " VALUES (%1, %2, %3, 'ANA            ', '%4', '%5')")
                            .arg(chave, QString::fromLatin1(quantidade), QString::fromLatin1(volumes), QString::fromLatin1(quando),
                                 mensagem.leftJustified(80)));
        // Each origin "local/lote/quantidade" becomes one detail row. An empty lot, as in
        // "EXP-01//10", is written as 15 blanks, and LOCALEXP is always blank here.
        for (const QString &o : origens) {
            const QStringList p = o.split(QLatin1Char('/'));
            banco().execute(QStringLiteral("INSERT INTO VERATENDIMENTODET (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE,"
                                           " DEPOSITANTE, COD_ITEM, LOCALORIGEM, LOCALEXP, LOTE, QTD_LOCAL_LOTE)"
                                           " VALUES (%1, '%2', '          ', '%3', %4)")
                                .arg(chave, p[0].leftJustified(10), p[1].leftJustified(15), p[2]));
        }
    }

    // The unidade is passed padded to 8 characters, as it is stored; the tests read the grid only
    // once it has become visible.
    void abre(const QString &depositante = QStringLiteral("00001"),
              const QString &nome = QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"),
              const QString &numero = QStringLiteral("0000000007"))
    {
        janela = frmMovZQSepVer::abre(*servico, {QStringLiteral("01      "), QStringLiteral("D"), depositante, nome, numero});
        ASSERT_TRUE(QTest::qWaitFor([this] { return g().isVisible(); }));
    }

    Grade &g() { return *janela->ui.grdconsulta; }
    // The cells of a row as they stand, blanks kept.
    QStringList linha(int r)
    {
        QStringList l;
        for (int c = 0; c < g().cols(); ++c)
            l << g().textMatrix(r, c);
        return l;
    }
    // The sum of all column widths. With rows present it must reach LarguraGradePlano; for the
    // empty plan it must equal it exactly.
    int largura()
    {
        int soma = 0;
        for (int c = 0; c < g().cols(); ++c)
            soma += g().colWidth(c);
        return soma;
    }
    // Red means the cell's foreground colour is exactly frmMovZQSepVer::CorFalta.
    bool vermelha(int r, int c) { return g().cellForeColor(r, c) == frmMovZQSepVer::CorFalta; }

    QAction entrada{QStringLiteral("2.2-. Separação de Materiais")};
    Servico *servico = nullptr;   // owned by the area
};

// The first page's lines with the blank lines between them (the recorder keeps only the texts
// and their line numbers).
QStringList comBrancos(const GravadorImpressao &gravador)
{
    QStringList linhas;
    // -1 marks the first item, so no blank lines are put before it.
    double anterior = -1;
    bool regua = false;
    for (const ItemPagina &i : gravador.itens(0)) {
        // Text after a rule goes on a tenth of a line below it.
        const double passo = regua ? i.linha - anterior + 0.9 : i.linha - anterior;
        if (anterior >= 0)
            for (int n = qRound(passo); n > 1; --n)
                linhas << QString();
        // A rule is rendered as 155 dashes, the end of the last column: the quantity of the
        // location starts at 140 and is 15 wide.
        linhas << (i.regua ? QString(155, QLatin1Char('-')) : i.texto);
        anterior = i.linha;
        regua = i.regua;
    }
    return linhas;
}

// The shortage text for 2 missing units; it serves both as a stored message and as the expected
// cell and line text.
const QString Falta2 = QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 2,000");

}   // namespace

TEST_F(PlanoJanelaTest, ShowsItemsOriginsAndShortagesInRed)
{
    // Origins are inserted out of order (A-01-02 before A-01-01, EXP-01 first for beans), so the
    // order seen in the grid comes from the window itself.
    item("AD-ARROZ5KG", "12", "2", Falta2, {"A-01-02/L2023-1120/6", "A-01-01/L2024-0117/4"});
    item("AD-FEIJAO1KG", "30", "3", {}, {"EXP-01//10", "A-01-02//10", "A-01-01//10"});
    item("AD-OLEO900", "7.5", "7.5", {}, {});
    abre();

    EXPECT_EQ(janela->ui.txtEmissão->valor(), QStringLiteral("05032024"));
    EXPECT_EQ(janela->ui.lblMatricula->text().trimmed(), QStringLiteral("ANA"));
    // Titles, then rice with two origins and a shortage row, beans with three origins, and oil on
    // one row: 1 + 3 + 3 + 1.
    ASSERT_EQ(g().rows(), 1 + 3 + 3 + 1);
    EXPECT_EQ(linha(0), separacao::TitulosPlano());
    // Origins by location and lot; the short item's text on its own red row after them.
    EXPECT_EQ(linha(1), QStringList({"AD-ARROZ5KG", "ARROZ AGULHINHA TIPO 1 PACOTE 5 KG", "UN", "12,000", "2",
                                     "A-01-01", "L2024-0117", "4,000"}));
    EXPECT_EQ(linha(2), QStringList({"", "", "", "", "", "A-01-02", "L2023-1120", "6,000"}));
    EXPECT_EQ(linha(3), QStringList({"", Falta2, "", "", "", "", "", ""}));
    EXPECT_EQ(linha(4), QStringList({"AD-FEIJAO1KG", "FEIJAO CARIOCA TIPO 1 PACOTE 1 KG", "UN", "30,000", "3",
                                     "A-01-01", "", "10,000"}));
    EXPECT_EQ(linha(5), QStringList({"", "", "", "", "", "A-01-02", "", "10,000"}));
    EXPECT_EQ(linha(6), QStringList({"", "", "", "", "", "EXP-01", "", "10,000"}));
    // Without package size the quantity again, without decimals; no origin.
    EXPECT_EQ(linha(7), QStringList({"AD-OLEO900", "OLEO DE SOJA GARRAFA 900 ML", "LT", "7,500", "8", "", "", ""}));

    // Only the short item's first five cells turn red, not its origin columns; its shortage row is
    // red in the description column, and an item without a shortage stays uncoloured.
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(vermelha(1, c)) << c;
    EXPECT_FALSE(vermelha(1, 5));
    EXPECT_FALSE(vermelha(2, 5));
    EXPECT_TRUE(vermelha(3, 1));
    EXPECT_FALSE(vermelha(4, 0));

    EXPECT_GE(largura(), separacao::LarguraGradePlano);
    EXPECT_EQ(g().fixedRows(), 1);
    // After loading, the current row is the first data row and the grid holds the focus.
    EXPECT_EQ(g().row(), 1);
    EXPECT_TRUE(g().hasFocus());
}

// A plan made in the hour the station's zone skipped (São Paulo, 04/11/2018 00:00 to 00:59 did not
// exist there, while the server's clock went through it) shows its date.
TEST_F(PlanoJanelaTest, APlanMadeInTheSkippedHourShowsItsDate)
{
    // Where that zone cannot be set, the test returns without checking anything.
    if (!test::NoFusoHorario(QStringLiteral("America/Sao_Paulo")))
        return;
    // 00:31 on that day falls inside the hour the zone skipped.
    item("AD-OLEO900", "7.5", "7.5", {}, {}, "2018-11-04 00:31:00");
    abre();
    // valor holds the bare digits ddMMyyyy; text shows the same date with slashes.
    EXPECT_EQ(janela->ui.txtEmissão->valor(), QStringLiteral("04112018"));
    EXPECT_EQ(janela->ui.txtEmissão->text(), QStringLiteral("04/11/2018"));
}

TEST_F(PlanoJanelaTest, AnEmptyPlanShowsOneEmptyRowAndPrintsTheHeaderAndOneEmptyLine)
{
    abre();
    // Titles plus a single row whose eight cells are empty.
    ASSERT_EQ(g().rows(), 2);
    EXPECT_EQ(linha(1), QStringList(8, QString()));
    EXPECT_EQ(janela->ui.txtEmissão->valor(), QString());
    EXPECT_EQ(janela->ui.lblMatricula->text(), QString());
    // The description column takes what the others leave of the grid's width.
    EXPECT_EQ(largura(), separacao::LarguraGradePlano);

    test::ScriptedPrintDialog dialogo;
    QTest::mouseClick(janela->ui.cmdImprimir, Qt::LeftButton);
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    // The header and its closing rule; the empty line leaves no text on the page.
    const QStringList p = dialogo.recorder->paginas().value(0);
    // Six lines are printed; only the last four are checked: the report title, the selection, the
    // column titles and the rule.
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p[2].left(39), separacao::TituloRelatorioPlano);
    EXPECT_TRUE(p[3].startsWith(QStringLiteral("UNIDADE: 01")));
    EXPECT_TRUE(p[4].startsWith(QStringLiteral("PRODUTO")));
    EXPECT_TRUE(p[5].startsWith(QLatin1Char('-')));
}

TEST_F(PlanoJanelaTest, PrintsTheGridLineForLineWithABlankLineBeforeEachProduct)
{
    item("AD-ARROZ5KG", "12", "2", Falta2, {"A-01-02/L2023-1120/6", "A-01-01/L2024-0117/4"});
    item("AD-FEIJAO1KG", "1234.5", "3", {}, {"A-01-02//1234.5"});
    abre();

    test::ScriptedPrintDialog dialogo;
    QTest::mouseClick(janela->ui.cmdImprimir, Qt::LeftButton);
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    const QStringList p = comBrancos(*dialogo.recorder);
    // p includes the reconstructed blank lines, so the selection line sits two above the titles
    // and the body starts two below them, after the rule.
    const int titulos = p.indexOf(QRegularExpression(QStringLiteral("^PRODUTO +U/M +QTDE\\. A TRANSFERIR.*")));
    ASSERT_GE(titulos, 0);
    // These offsets match the body fields below: U/M at 73, the quantity right-aligned in 79 to
    // 93, volumes in 96 to 106, location at 109, lot at 121, and the location quantity in 140 to
    // 154.
    EXPECT_EQ(p[titulos].indexOf(QStringLiteral("U/M")), 73);
    EXPECT_EQ(p[titulos].indexOf(QStringLiteral("VOLUMES")), 100);
    EXPECT_EQ(p[titulos].indexOf(QStringLiteral("QTDE. LOCALIZAÇÃO")), 138);
    const QString selecao = p[titulos - 2];
    EXPECT_TRUE(selecao.startsWith(QStringLiteral("UNIDADE: 01")));
    EXPECT_EQ(selecao.indexOf(QStringLiteral("DEPOSITANTE: 00001 DISTRIBUIDORA PAULISTA")), 20);
    EXPECT_EQ(selecao.indexOf(QStringLiteral("ATENDIMENTO: 0000000007")), 99);

    const QStringList corpo = p.mid(titulos + 2);   // after the rule
    // Blank, rice, its second origin, its shortage text, blank, beans: a blank line only before
    // each product.
    ASSERT_EQ(corpo.size(), 6);
    EXPECT_EQ(corpo[0].trimmed(), QString());
    const QString arroz = corpo[1];
    EXPECT_TRUE(arroz.startsWith(QStringLiteral("AD-ARROZ5KG")));
    EXPECT_EQ(arroz.mid(17, 34), QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    EXPECT_EQ(arroz.mid(73, 2), QStringLiteral("UN"));
    EXPECT_EQ(arroz.mid(79, 15), QStringLiteral("12,000").rightJustified(15));
    EXPECT_EQ(arroz.mid(96, 11), QStringLiteral("2").rightJustified(11));
    EXPECT_EQ(arroz.mid(109, 7), QStringLiteral("A-01-01"));
    EXPECT_EQ(arroz.mid(121, 10), QStringLiteral("L2024-0117"));
    EXPECT_EQ(arroz.mid(140, 15), QStringLiteral("4,000").rightJustified(15));
    // The further origin and the shortage text follow without a blank line.
    EXPECT_EQ(corpo[2].mid(109, 7), QStringLiteral("A-01-02"));
    EXPECT_EQ(corpo[2].left(100).trimmed(), QString());
    EXPECT_EQ(corpo[3].mid(17).trimmed(), Falta2);
    EXPECT_EQ(corpo[4].trimmed(), QString());
    EXPECT_TRUE(corpo[5].startsWith(QStringLiteral("AD-FEIJAO1KG")));
    // 1234.5 is printed with a dot for thousands and a comma for decimals, right-aligned in 15
    // characters.
    EXPECT_EQ(corpo[5].mid(79, 15), QStringLiteral("1.234,500").rightJustified(15));
}

TEST_F(PlanoJanelaTest, AGridOutOfRoomKeepsTheRowsItHolds)
{
    item("AD-ARROZ5KG", "12", "2", {}, {"A-01-01/L2024-0117/12"});
    item("AD-FEIJAO1KG", "30", "3", {}, {"A-01-02//30"});
    item("AD-OLEO900", "20", "1", {}, {"A-01-02/OL-2312/20"});
    // 8 columns times 3 rows is 24 cells, so the third item does not fit.
    test::CapacidadeGrade capacidade(8 * 3);   // the titles and two rows
    abre();
    EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeParcial});
    EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples);
    // The grid keeps the titles and the first two items, shows one simple message and stays
    // usable.
    ASSERT_EQ(g().rows(), 3);
    EXPECT_EQ(linha(2)[0], QStringLiteral("AD-FEIJAO1KG"));
    EXPECT_TRUE(g().isEnabled());
}

TEST_F(PlanoJanelaTest, ClosingHandsControlBackWithVoltarVer)
{
    abre();
    // Opening the plan disables both the service window and its menu entry until the return.
    EXPECT_FALSE(servico->isEnabled());
    EXPECT_FALSE(entrada.isEnabled());
    // The QPointer becomes null once the sub-window is deleted, which is what the wait below
    // relies on.
    QPointer<QMdiSubWindow> moldura = janela->moldura();
    QTest::mouseClick(janela->ui.cmdFim, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    EXPECT_TRUE(servico->isEnabled());
    EXPECT_TRUE(entrada.isEnabled());
    EXPECT_EQ(servico->retornos, QStringList{QStringLiteral("VoltarVer")});
}

TEST_F(PlanoJanelaTest, TheDemoStockLeavesTheFanTwoUnitsShort)
{
    // The demo's orders of MINEIRA ELETRO: 140 fans against 138 in its usable storage locations
    // (a general one and a production one); none in its shipping location.
    test::ConstrutorOrdens ordens(banco(), sessao().ServidorDados);
    // Two notes of 70 fans each for depositor 00002, 140 in all against 138 in stock.
    for (const char *nota : {"0000071001", "0000071002"}) {
        test::OrdemTeste o = test::OrdemTeste::nota(QString::fromLatin1(nota), QStringLiteral("00002"));
        o.cliente = QStringLiteral("00001");
        o.transportadora = QStringLiteral("00001");
        o.linhas = {test::LinhaTeste::de(QStringLiteral("01"), QStringLiteral("EL-VENTILAD"), QStringLiteral("70.000"))};
        ordens.grava(o);
    }
    test::MontaAtendimento servicoDemo(banco(), sessao().ServidorDados, QStringLiteral("1"), atendimento::Estado::AConfirmar,
                                       QStringLiteral("00002"));
    servicoDemo.ordem(QStringLiteral("0000271001")).ordem(QStringLiteral("0000271002"));

    // The verification is run directly, without the window; it must write the plan and flag the
    // shortage.
    const separacao::ResultadoVerificacao r = separacao::VerificaEstoque(PostoEstoque::daSessao(), servicoDemo.chave());
    ASSERT_TRUE(r.gravada);
    EXPECT_TRUE(r.falta);
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT COD_ITEM, QUANTIDADE, VOLUMES, MENSAGEM FROM VERATENDIMENTO"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0).trimmed(), QStringLiteral("EL-VENTILAD"));
    EXPECT_EQ(Decimal::deValor(rs.value(1)), Decimal(140));
    // 140 - 138 = 2 missing; the message is stored padded to 80 characters.
    EXPECT_EQ(rs.text(3), QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 2,000").leftJustified(80));

    abre(QStringLiteral("00002"), QStringLiteral("MINEIRA ELETRO"), QStringLiteral("0000000001"));
    // Titles, the two origins (120 + 18 = 138) and the shortage row.
    ASSERT_EQ(g().rows(), 4);
    EXPECT_EQ(linha(1), QStringList({"EL-VENTILAD", "VENTILADOR DE MESA 40 CM", "UN", "140,000", "140", "B-01-01", "",
                                     "120,000"}));
    EXPECT_EQ(linha(2).mid(5), QStringList({"B-02-01", "", "18,000"}));   // the newer entry after the older
    EXPECT_EQ(linha(3)[1], QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 2,000"));

    test::ScriptedPrintDialog dialogo;
    QTest::mouseClick(janela->ui.cmdImprimir, Qt::LeftButton);
    const QStringList p = comBrancos(*dialogo.recorder);
    ASSERT_GE(p.size(), 4);
    EXPECT_EQ(p[2].left(39), separacao::TituloRelatorioPlano);
    // The last three printed lines are the item, its second origin and the shortage text, with no
    // blank line between them.
    EXPECT_TRUE(p[p.size() - 3].startsWith(QStringLiteral("EL-VENTILAD      VENTILADOR")));
    EXPECT_EQ(p.last().mid(17).trimmed(), QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 2,000"));
}

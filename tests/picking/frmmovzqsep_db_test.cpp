// The service window and its order child window on the demo database, driven by typing, Enter,
// clicks and double clicks as a user does; boxes read through the scripted messages; a second
// connection plays another station.

#include "ArquivoOrdens.h"
#include "CapacidadeGrade.h"
#include "ImpressaoTexto.h"
#include "JanelaSeparacaoTeste.h"

#include "core/db/Comando.h"
#include "core/forms/Foco.h"
#include "core/forms/Formulario.h"
#include "core/grid/GradeCelulas.h"
#include "picking/ImportacaoOrdens.h"
#include "shell/mdiMain.h"
#include "stock/Depositantes.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

const QString Oe1 = QStringLiteral("0000100101");
const QString Oe2 = QStringLiteral("0000100102");
const QString Oe3 = QStringLiteral("0000100103");

// Each test starts from the three orders written here. The helpers below report the window's
// enabled buttons and the row counts of the two service tables, so tests can compare them before
// and after an action.
class Separacao : public test::JanelaSeparacaoTeste
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs before any order is written, so each ordem() call below
        // works on what the base has prepared.
        JanelaSeparacaoTeste::SetUp();
        // Three open orders of depositor 00001: two items (one twice), one item, three items to
        // the client's Niterói address.
        ordem(Oe1, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12.000"}, {"AD-FEIJAO1KG", "6.000"}, {"AD-ARROZ5KG", "6.000"}});
        // Oe2 is the only order dated 5 March. Because a one-day band on 1 March keeps only Oe1,
        // the date-limit test depends on these dates.
        ordem(Oe2, "2", "2", QDate(2024, 3, 5), {{"AD-OLEO900", "24.000"}});
        // Oe3 is the earliest order (20 February) and has three distinct items against Oe1's two.
        // The date sort and the item-count sort depend on both facts.
        ordem(Oe3, "1", "1", QDate(2024, 2, 20), {{"LB-DETERG500", "1.000"}, {"LB-ESPONJA", "2.000"}, {"LB-SABAOPO1KG", "3.000"}},
              "01");
    }

    // Names come out in the fixed order of the list below, not in focus or creation order. An
    // expected list must name the buttons in this same sequence or the comparison fails.
    QStringList botoesHabilitados()
    {
        QStringList out;
        for (QPushButton *b : {ui().cmdCancela, ui().cmdVerificar, ui().cmdConfirmar, ui().cmdImprimir,
                               ui().cmdConsultar, ui().cmdTodos, ui().cmdLimpar, ui().cmdFim})
            if (b->isEnabled())
                out << b->objectName();
        return out;
    }
    // Both counts cover every row in their table, including rows that a second connection wrote.
    // Expected values must therefore include services created by other stations.
    long detalhes() { return conta("SELECT COUNT(*) FROM ATENDIMENTODET"); }
    long cabecalhos() { return conta("SELECT COUNT(*) FROM ATENDIMENTO"); }

    // The order window opened by a double click on the service grid's row of the order.
    frmMovZQSepDet *abreDetalhe(const QString &numero)
    {
        // linhaDe looks for the number in column 1. Row 0 is the title row, so a found order
        // always has a row above 0. When the number is missing, the helper returns nullptr and the
        // caller's ASSERT_NE stops the test.
        const int linha = linhaDe(servico(), 1, numero);
        EXPECT_GT(linha, 0);
        if (linha <= 0)
            return nullptr;
        duploClique(servico(), linha, 1);
        frmMovZQSepDet *det = nullptr;
        // The child window appears only after events are processed, so the active subwindow is
        // polled until it holds an frmMovZQSepDet. det is captured by reference and keeps the last
        // value seen.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            det = area->activeSubWindow() ? qobject_cast<frmMovZQSepDet *>(area->activeSubWindow()->widget()) : nullptr;
            return det != nullptr;
        }));
        return det;
    }
    // The child closed and the service window refreshed.
    void esperaRetorno()
    {
        // A failed ASSERT here returns only from this helper, and the calling test goes on. The
        // state it waits for is the service window enabled again with focus on "&Consultar".
        ASSERT_TRUE(QTest::qWaitFor([&] { return janela->isEnabled() && foco() == ui().cmdConsultar; }));
    }
};

// --- the typical use ----------------------------------------------------------------------------

TEST_F(Separacao, UnitDepositorAndEnterOnTheProposedNumberFillBothGrids)
{
    abre();
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Separação de Materiais - DEMO (ARMAZENS) - ")));
    // Before a unit is accepted, only "&Limpar" and "&Fim" may be enabled.
    EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdLimpar", "cmdFim"}));
    EXPECT_FALSE(pendentes().isVisible());

    confirma(ui().txtUnidade, QStringLiteral("01"));
    // The accepted unit is padded with spaces to eight characters: "01" becomes "01      ".
    EXPECT_EQ(ui().txtUnidade->text(), QStringLiteral("01      "));
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    // The depositor is zero-padded to five digits, so "1" becomes "00001". Accepting it fills the
    // name and proposes the next service number. With no service in this data, that number is
    // 0000000001.
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00001"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    EXPECT_EQ(ui().txtAtendimento->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(foco(), ui().txtAtendimento);
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
    // Enter on the proposed number runs the consult. Focus then moves to the first date field, and
    // both grids are filled.
    enter();

    EXPECT_EQ(foco(), ui().txtInicial);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(pendentes().isVisible());
    EXPECT_EQ(pendentes().cols(), 14);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe2, Oe3}));
    const int l1 = linhaDe(pendentes(), 0, Oe1);
    const int l3 = linhaDe(pendentes(), 0, Oe3);
    EXPECT_EQ(pendentes().textMatrix(l1, 1), QStringLiteral("01/03/2024"));
    EXPECT_EQ(pendentes().textMatrix(l1, 5), QStringLiteral("TRANSPORTADORA RODOBRAS LTDA"));
    EXPECT_EQ(pendentes().textMatrix(l1, 8), QStringLiteral("SUPERMERCADOS BOA COMPRA LTDA"));
    EXPECT_EQ(pendentes().textMatrix(l1, 9).trimmed(), QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(pendentes().textMatrix(l3, 9).trimmed(), QStringLiteral("NITERÓI"));
    // Oe1 has three lines, but the rice appears twice, so the grid counts 2 distinct items.
    EXPECT_EQ(pendentes().textMatrix(l1, 11), QStringLiteral("2"));   // distinct items
    // Column 12 holds the order date as yyyymmdd, a sort key hidden by zero width along with
    // column 13.
    EXPECT_EQ(pendentes().textMatrix(l1, 12), QStringLiteral("20240301"));
    EXPECT_EQ(pendentes().colWidth(12), 0);
    EXPECT_EQ(pendentes().colWidth(13), 0);
    EXPECT_GT(pendentes().colWidth(1), 0);
    EXPECT_EQ(pendentes().textMatrix(0, 11), QStringLiteral("Nº de Itens"));
    EXPECT_EQ(pendentes().cellAlignment(0, 11), 6);

    // A new number: the service grid holds one blank row and enables nothing.
    ASSERT_TRUE(servico().isVisible());
    EXPECT_EQ(servico().cols(), 20);
    // A number with no service yet shows the title row plus one blank row, and the step buttons
    // stay off.
    EXPECT_EQ(servico().rows(), 2);
    EXPECT_TRUE(servico().textMatrix(1, 0).trimmed().isEmpty());
    EXPECT_EQ(servico().fixedCols(), 2);
    EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdConsultar", "cmdTodos", "cmdLimpar", "cmdFim"}));
}

// The first added order creates the ATENDIMENTO header and one detail row. Each later order adds
// only a detail row, so the header count stays at 1.
TEST_F(Separacao, ADoubleClickAddsTheOrderAndCreatesTheHeaderOnce)
{
    abre();
    seleciona();
    duploClique(pendentes(), linhaDe(pendentes(), 0, Oe1));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cabecalhos(), 1);
    EXPECT_EQ(detalhes(), 1);
    // An added order leaves the pending grid and appears in the service grid's column 1.
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe2, Oe3}));
    EXPECT_EQ(coluna(servico(), 1), QStringList{Oe1});
    EXPECT_EQ(servico().textMatrix(1, 0), QStringLiteral("0000000001"));
    // Column 15 shows the transfer flag. Its 'S' matches TRANSF_EXPEDICAO in the table, as the
    // count after the second add confirms.
    EXPECT_EQ(servico().textMatrix(1, 15), QStringLiteral("S"));
    // Once the service holds an order, cancel, verify and confirm become available, but print does
    // not.
    EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdCancela", "cmdVerificar", "cmdConfirmar", "cmdConsultar", "cmdTodos",
                                                "cmdLimpar", "cmdFim"}));

    duploClique(pendentes(), linhaDe(pendentes(), 0, Oe3));
    EXPECT_EQ(cabecalhos(), 1);
    EXPECT_EQ(detalhes(), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTODET WHERE ATENDIMENTO = '0000000001' AND TRANSF_EXPEDICAO = 'S'"), 2);
    EXPECT_EQ(coluna(servico(), 1), (QStringList{Oe1, Oe3}));
}

TEST_F(Separacao, TheMenuEntryOpensItWithItsFunctionCode)
{
    // This test builds its own main window and uses that window's area, not the fixture's window.
    mdiMain principal;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QAction *entrada = principal.acao(QStringLiteral("mnuMovZQSep"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal.area()->activeSubWindow(), nullptr);
    auto *sep = qobject_cast<frmMovZQSep *>(principal.area()->activeSubWindow()->widget());
    ASSERT_NE(sep, nullptr);
    EXPECT_TRUE(entrada->isChecked());
    // The window opened from the menu carries function code "22". Its subwindow lacks the
    // system-menu hint, so only the window's own buttons can close it.
    EXPECT_EQ(sep->codigoFuncao(), QStringLiteral("22"));
    EXPECT_FALSE(principal.area()->activeSubWindow()->windowFlags() & Qt::WindowSystemMenuHint);
    sep->ui.cmdFim->click();
    // Closing through "&Fim" removes the subwindow and unchecks the menu entry again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.area()->subWindowList().isEmpty(); }));
    EXPECT_FALSE(entrada->isChecked());
}

// --- the field checks and the replay ------------------------------------------------------------

TEST_F(Separacao, FieldChecksAndTheReplayRefuseWithTheirMessages)
{
    abre();
    // Each case pairs an action with the single message box it must raise. After the box, the
    // pending grid must still be hidden.
    struct Caso {
        const char *nome;
        std::function<void()> faz;
        QString mensagem;
    };
    // Clearing the window and the recorded boxes between cases means each case sees only its own
    // messages and starts from the first field.
    const auto limpa = [&] {
        ui().cmdLimpar->click();
        msgs.clear();
    };
    // Accepts unit 01 and depositor 1, which leaves focus on the proposed service number.
    const auto ateNumero = [&] {
        confirma(ui().txtUnidade, QStringLiteral("01"));
        confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    };
    // The cases below that type with digita and then press "&Consultar" get no Enter-time check.
    // Their message must come from the replay of the field checks that the consult runs.
    const auto consultar = [&] { ui().cmdConsultar->click(); };
    const std::vector<Caso> casos = {
        {"blank unit", [&] { confirma(ui().txtUnidade, QStringLiteral("  ")); }, TextoUnidadeBranco},
        {"unknown unit", [&] { confirma(ui().txtUnidade, QStringLiteral("99")); }, TextoUnidadeNaoCadastrada},
        {"text as depositor",
         [&] {
             confirma(ui().txtUnidade, QStringLiteral("01"));
             confirma(ui().txtCódigoEmpresa, QStringLiteral("ab"));
         },
         TextoDepositanteInvalido},
        {"unknown depositor",
         [&] {
             confirma(ui().txtUnidade, QStringLiteral("01"));
             confirma(ui().txtCódigoEmpresa, QStringLiteral("99"));
         },
         TextoDepositanteNaoCadastrado},
        {"zero as number", [&] { ateNumero(); confirma(ui().txtAtendimento, QStringLiteral("0")); },
         QStringLiteral("Nº de Atendimento inválido. Verifique e corrija")},
        {"text as number", [&] { ateNumero(); confirma(ui().txtAtendimento, QStringLiteral("12a")); },
         QStringLiteral("Nº de Atendimento inválido. Verifique e corrija")},
        {"no such date", [&] { confirma(ui().txtInicial, QStringLiteral("310224")); },
         QStringLiteral("Data inválida, formato incorreto")},
        {"final before first",
         [&] {
             // "040324" gets its century on Enter and becomes 04032024, which falls a day before
             // the first date 05032024.
             confirma(ui().txtInicial, QStringLiteral("05032024"));
             confirma(ui().txtFinal, QStringLiteral("040324"));
         },
         QStringLiteral("Data Final deve ser maior ou igual a data inicial")},
        {"carriers reversed",
         [&] {
             ateNumero();
             digita(ui().txtCódigoTranspInicial, QStringLiteral("2"));
             digita(ui().txtCódigoTranspFinal, QStringLiteral("1"));
             consultar();
         },
         QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final.")},
        {"orders reversed",
         [&] {
             ateNumero();
             digita(ui().txtOrdemExpInicial, QStringLiteral("200"));
             digita(ui().txtOrdemExpFinal, QStringLiteral("100"));
             consultar();
         },
         QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final.")},
        {"replayed final date",
         [&] {
             ateNumero();
             digita(ui().txtInicial, QStringLiteral("05032024"));
             digita(ui().txtFinal, QStringLiteral("04032024"));
             consultar();
         },
         QStringLiteral("Data Final deve ser maior ou igual a data inicial")},
    };
    // SCOPED_TRACE names the failing case in the output. Every case must show exactly one box with
    // exactly its text.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        c.faz();
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_FALSE(pendentes().isVisible());
    }

    // The replay pads the ranges: an empty first order number becomes ten zeros.
    limpa();
    // Only the final carrier is typed, as "2", and the replay pads it to "00002". The empty first
    // order number becomes ten zeros, and all three orders are still listed.
    ateNumero();
    digita(ui().txtCódigoTranspFinal, QStringLiteral("2"));
    consultar();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QStringLiteral("0000000000"));
    EXPECT_EQ(ui().txtCódigoTranspFinal->text(), QStringLiteral("00002"));
    EXPECT_EQ(coluna(pendentes(), 0).size(), 3);

    // An inactive depositor is warned about and accepted.
    limpa();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    // Depositor 3 is inactive. It raises one warning, yet the number is still proposed and focus
    // moves on, as for an active depositor.
    confirma(ui().txtCódigoEmpresa, QStringLiteral("3"));
    EXPECT_EQ(msgs.texts(), QStringList{TextoDepositanteInativo});
    EXPECT_EQ(ui().txtAtendimento->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(foco(), ui().txtAtendimento);
    // Dates get their century on Enter and on leaving.
    confirma(ui().txtInicial, QStringLiteral("010324"));
    EXPECT_EQ(ui().txtInicial->valor(), QStringLiteral("01032024"));
    digita(ui().txtFinal, QStringLiteral("020324"));
    foca(ui().txtUnidade);
    EXPECT_EQ(ui().txtFinal->valor(), QStringLiteral("02032024"));
}

TEST_F(Separacao, DatesLimitThePendingOrders)
{
    abre();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    // A band of one day, 1 March 2024, keeps only Oe1. After the click, focus rests on
    // "&Consultar".
    digita(ui().txtInicial, QStringLiteral("01032024"));
    digita(ui().txtFinal, QStringLiteral("01032024"));
    ui().cmdConsultar->click();
    EXPECT_EQ(coluna(pendentes(), 0), QStringList{Oe1});
    EXPECT_EQ(foco(), ui().cmdConsultar);
}

TEST_F(Separacao, KeyLabelsTurnRedOnceChecked)
{
    abre();
    // A key label counts as accepted when its text colour equals CorChaveAceita.
    const auto vermelho = [](QLabel *l) { return l->palette().color(QPalette::WindowText) == CorChaveAceita; };
    confirma(ui().txtUnidade, QStringLiteral("01"));
    EXPECT_TRUE(vermelho(ui().lblUnidade));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    EXPECT_TRUE(vermelho(ui().lblCódigoEmpresa));
    enter();
    EXPECT_TRUE(vermelho(ui().lblAtendimento));
    // A change of the unit takes the labels after it back.
    digita(ui().txtUnidade, QStringLiteral("02"));
    EXPECT_FALSE(vermelho(ui().lblCódigoEmpresa));
    EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdLimpar", "cmdFim"}));
}

// --- sorting ------------------------------------------------------------------------------------

TEST_F(Separacao, TitleClicksSortBothGridsWithOneSharedToggle)
{
    // Service 1 already holds Oe2, so the pending grid lists only Oe1 and Oe3.
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    ASSERT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));

    // Text: descending first, then ascending.
    clica(pendentes(), 0, 0);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe3, Oe1}));
    clica(pendentes(), 0, 0);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));

    // A click on the other grid's title flips the same toggle: the next text sort descends again
    // only because the service grid's sort took the ascending turn.
    clica(servico(), 0, 1);   // toggle was off: descending; now on
    clica(pendentes(), 0, 0); // on: ascending
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));

    // The date sorts on its hidden key: ascending while the toggle is off.
    clica(pendentes(), 0, 1);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe3, Oe1}));
    EXPECT_EQ(pendentes().col(), 12);
    clica(pendentes(), 0, 1);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));
    // The item count likewise (2 and 3 items).
    clica(pendentes(), 0, 11);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));
    clica(pendentes(), 0, 11);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe3, Oe1}));
}

// --- adding all, skipped orders -----------------------------------------------------------------

TEST_F(Separacao, AllTakesEveryPendingOrderAlsoThoseTheGridCouldNotHold)
{
    // Adds orders 0000100104 to 0000100109, dated 4 to 9 March, for nine pending orders in all.
    for (int i = 4; i <= 9; ++i)
        ordem(QStringLiteral("000010010%1").arg(i), "1", "1", QDate(2024, 3, i), {{"AD-ARROZ5KG", "6.000"}});
    abre();
    {
        // Room for the titles and three rows of 14 columns.
        test::CapacidadeGrade capacidade(4 * 14);
        seleciona();
    }
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, TextoCapacidadeConsulta);
    EXPECT_EQ(coluna(pendentes(), 0).size(), 3);
    EXPECT_EQ(janela->pendentes().size(), 9u);
    EXPECT_TRUE(ui().cmdTodos->isEnabled());
    msgs.clear();

    // All nine orders, including the six the grid never showed, go into one service under one
    // header. The pending grid is then left with a blank first row.
    ui().cmdTodos->click();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cabecalhos(), 1);
    EXPECT_EQ(detalhes(), 9);
    EXPECT_EQ(coluna(servico(), 1).size(), 9);
    EXPECT_TRUE(pendentes().textMatrix(1, 0).trimmed().isEmpty());
    EXPECT_FALSE(ui().cmdTodos->isEnabled());

    // Nothing left to add: the warning, the focus on the unit.
    ui().cmdTodos->setEnabled(true);
    ui().cmdTodos->click();
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemOrdensSelecionar});
    EXPECT_EQ(foco(), ui().txtUnidade);
}

TEST_F(Separacao, AnOrderAnotherStationTookIsReportedAsSkipped)
{
    abre();
    seleciona();
    // Another station puts the order into its own service after our list was read.
    outra = tdb->open();
    servico(QStringLiteral("7"), atendimento::Estado::AConfirmar, {Oe2}, outra.get());

    duploClique(pendentes(), linhaDe(pendentes(), 0, Oe2));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    // The box reports the skipped orders, ending with their count, here "1".
    EXPECT_EQ(msgs.shown[0].texto, TextoOrdensIgnoradas + QStringLiteral("1"));
    // Only the other station's row holds Oe2. Since nothing was added, no header for service
    // 0000000001 was created either.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTODET WHERE NUMERO_OE = '0000100102'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE ATENDIMENTO = '0000000001'"), 0);
    // Both grids follow.
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));
}

TEST_F(Separacao, AddingToAConfirmedServiceIsRefused)
{
    // A service in state AImprimir counts as confirmed. Only print, consult, clear and end are
    // enabled, and a double-click add is refused without writing a row.
    servico(QStringLiteral("1"), atendimento::Estado::AImprimir, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    EXPECT_TRUE(janela->confirmado());
    EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdImprimir", "cmdConsultar", "cmdLimpar", "cmdFim"}));
    duploClique(pendentes(), linhaDe(pendentes(), 0, Oe1));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, TextoAtendimentoConfirmado);
    EXPECT_EQ(detalhes(), 1);
}

// --- the number edit and the cancel -------------------------------------------------------------

TEST_F(Separacao, ANumberEditDisablesTheCancelAndTheSteps)
{
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdCancela->isEnabled());
    // Typing a different number, without Enter, disables every step for the service still shown
    // and leaves only "&Consultar" to reach the new one.
    digita(ui().txtAtendimento, QStringLiteral("2"));
    EXPECT_FALSE(ui().cmdCancela->isEnabled());
    EXPECT_FALSE(ui().cmdVerificar->isEnabled());
    EXPECT_FALSE(ui().cmdConfirmar->isEnabled());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
}

TEST_F(Separacao, TheCancelRemovesTheServiceShownAndRefusesAConfirmedOne)
{
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    servico(QStringLiteral("2"), atendimento::Estado::AConfirmar, {Oe3});
    abre();
    seleciona(QStringLiteral("1"));
    // Another station confirms it meanwhile: every row stays.
    outra = tdb->open();
    // The other station confirms service 1 by setting DATA_CONFIRMACAO. This window still shows it
    // as unconfirmed, so the refusal can only come from the check made at cancel time.
    outra->execute(QStringLiteral("UPDATE ATENDIMENTO SET DATA_CONFIRMACAO = DATA_EMISSAO WHERE ATENDIMENTO = '0000000001'"));
    ui().cmdCancela->click();
    EXPECT_EQ(msgs.texts(), QStringList{TextoCancelamentoRecusado});
    // After the refusal, both headers and both detail rows remain, and the cancel stays off for
    // this service.
    EXPECT_EQ(cabecalhos(), 2);
    EXPECT_EQ(detalhes(), 2);
    EXPECT_EQ(coluna(servico(), 1), QStringList{Oe2});
    EXPECT_FALSE(ui().cmdCancela->isEnabled());
    msgs.clear();

    // Service 2 unconfirmed: header and orders go; its order is pending again.
    confirma(ui().txtAtendimento, QStringLiteral("2"));
    ASSERT_TRUE(ui().cmdCancela->isEnabled());
    ui().cmdCancela->click();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE ATENDIMENTO = '0000000002'"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTODET WHERE ATENDIMENTO = '0000000002'"), 0);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));
    EXPECT_TRUE(servico().textMatrix(1, 0).trimmed().isEmpty());
}

// The server goes away as an add or the cancel opens its transaction, and stays away until the
// test lets it back: the action's box is the one box (the grids are not read again meanwhile),
// nothing was written, and once the server is back "&Consultar" opens the connection again.
TEST_F(Separacao, AServerGoneInAnAddOrTheCancelIsToldOnce)
{
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    // A lost-connection error in the form the data layer raises. The hook below throws it.
    const dao::DaoError perda(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                              QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("ODBC"),
                              QStringLiteral("08S01"));
    struct Caso {
        const char *acao;
        std::function<void()> faz;
    };
    const Caso casos[] = {
        {"a double click on a pending order", [&] { duploClique(pendentes(), linhaDe(pendentes(), 0, Oe1)); }},
        {"Seleciona Todos", [&] { ui().cmdTodos->click(); }},
        {"Cancela", [&] { ui().cmdCancela->click(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acao);
        msgs.clear();
        // Cut before a BEGIN reaches the server: no transaction of the window is left open on it.
        bool fora = false;
        banco().setStatementHook([&](const QString &sql, dao::HookStage) {
            fora = fora || sql.startsWith(QStringLiteral("BEGIN"));
            if (fora)
                throw perda;
        });
        c.faz();
        // The hook is removed before the checks so that "&Consultar" below reaches the database
        // again.
        banco().setStatementHook({});
        // If no BEGIN was seen, the action never reached its transaction and the case would test
        // nothing, so the test stops here.
        ASSERT_TRUE(fora);
        ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
        // The single box must carry the error's description. No second box from a grid refresh may
        // follow.
        EXPECT_TRUE(msgs.texts().front().contains(perda.descricao())) << msgs.texts().front().toStdString();
        EXPECT_EQ(fins, 0);
        for (QPushButton *b : {ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

        msgs.clear();
        // The consult reopens the connection. With no box shown, the grids and tables prove
        // nothing was written, and each case starts from the same state.
        ui().cmdConsultar->click();
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe3}));
        EXPECT_EQ(coluna(servico(), 1), QStringList{Oe2});
        EXPECT_EQ(cabecalhos(), 1);
        EXPECT_EQ(detalhes(), 1);
        EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdCancela", "cmdVerificar", "cmdConfirmar", "cmdConsultar", "cmdTodos",
                                                    "cmdLimpar", "cmdFim"}));
    }
}

// --- the order window ---------------------------------------------------------------------------

TEST_F(Separacao, TheOrderWindowChangesTheTransferAndTheServiceWindowFollows)
{
    // Service 1 holds Oe1 and Oe2, so the order window can change Oe1 without emptying the
    // service.
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe1, Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    frmMovZQSepDet *det = abreDetalhe(Oe1);
    ASSERT_NE(det, nullptr);
    // While the order window is open, the service window stays disabled. esperaRetorno waits for
    // it to come back.
    EXPECT_FALSE(janela->isEnabled());
    EXPECT_EQ(det->ui.txtOrdemExp->text(), Oe1);
    EXPECT_EQ(det->ui.txtUnidade->text(), QStringLiteral("01      "));
    EXPECT_EQ(det->ui.txtCódigoEmpresa->text(), QStringLiteral("00001"));
    EXPECT_TRUE(det->ui.chkTransfMat->isChecked());
    EXPECT_TRUE(det->ui.cmdAlterar->isEnabled());
    EXPECT_TRUE(det->ui.cmdExcluir->isEnabled());
    // The focus on "&Limpar" filled the grid: the rice summed on one row.
    const Grade &itens = *det->ui.grdconsulta;
    ASSERT_TRUE(QTest::qWaitFor([&] { return itens.isVisible(); }))
        << (foco() ? foco()->objectName().toStdString() : std::string("none"));
    EXPECT_EQ(coluna(itens, 0), (QStringList{"AD-ARROZ5KG", "AD-FEIJAO1KG"}));
    // Oe1's two rice lines, 12.000 and 6.000, are summed into one row and shown with a decimal
    // comma as 18,000.
    EXPECT_EQ(itens.textMatrix(1, 3), QStringLiteral("18,000"));
    EXPECT_EQ(det->ui.txtEmissão->valor(), QStringLiteral("01032024"));
    EXPECT_EQ(det->ui.lblMatricula->text().trimmed(), QStringLiteral("IMPORTA"));
    int largura = 0;
    for (int c = 0; c < 4; ++c)
        largura += itens.colWidth(c);
    EXPECT_GE(largura, 8285);

    // Unchecking the transfer and pressing "&Alterar" writes 'N' to the detail row. The service
    // grid's column 15 shows it after the return.
    det->ui.chkTransfMat->setChecked(false);
    det->ui.cmdAlterar->click();
    esperaRetorno();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTODET WHERE NUMERO_OE = '0000100101' AND TRANSF_EXPEDICAO = 'N'"), 1);
    EXPECT_EQ(servico().textMatrix(linhaDe(servico(), 1, Oe1), 15), QStringLiteral("N"));
    EXPECT_TRUE(ui().PChave->text().isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Separacao, RemovingTheOnlyOrderRemovesTheService)
{
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    frmMovZQSepDet *det = abreDetalhe(Oe2);
    ASSERT_NE(det, nullptr);
    det->ui.cmdExcluir->click();
    esperaRetorno();
    // Removing a service's last order also removes its header, and all three orders are pending
    // again.
    EXPECT_EQ(cabecalhos(), 0);
    EXPECT_EQ(detalhes(), 0);
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{Oe1, Oe2, Oe3}));
    EXPECT_TRUE(servico().textMatrix(1, 0).trimmed().isEmpty());
}

TEST_F(Separacao, AConfirmedServiceOpensItsOrderReadOnlyAndVoltarStillHandsBack)
{
    // In state AEncerrar the order window opens without change or delete. "&Fim" still returns to
    // the service window, which then enables print.
    servico(QStringLiteral("1"), atendimento::Estado::AEncerrar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    frmMovZQSepDet *det = abreDetalhe(Oe2);
    ASSERT_NE(det, nullptr);
    EXPECT_FALSE(det->ui.cmdAlterar->isEnabled());
    EXPECT_FALSE(det->ui.cmdExcluir->isEnabled());
    det->ui.cmdFim->click();
    esperaRetorno();
    EXPECT_EQ(detalhes(), 1);
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
}

TEST_F(Separacao, AChangeRefusedBecauseTheServiceWasConfirmedMeanwhileClosesTheWindow)
{
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    frmMovZQSepDet *det = abreDetalhe(Oe2);
    ASSERT_NE(det, nullptr);
    outra = tdb->open();
    // With no WHERE clause, every service is confirmed from the other connection while the order
    // window is open on Oe2.
    outra->execute(QStringLiteral("UPDATE ATENDIMENTO SET DATA_CONFIRMACAO = DATA_EMISSAO"));
    det->ui.cmdExcluir->click();
    // The refused delete shows one box and closes the order window. The detail row remains, and
    // the service window comes back with print enabled.
    esperaRetorno();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, TextoAtendimentoConfirmado);
    EXPECT_EQ(detalhes(), 1);
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
}

TEST_F(Separacao, ADoubleClickOnTheEmptyServiceGridWarns)
{
    abre();
    seleciona();
    // Row 1 of a service with no order is blank. Double-clicking it warns and moves focus back to
    // the unit.
    duploClique(servico(), 1, 1);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemOrdensConsultar});
    EXPECT_EQ(foco(), ui().txtUnidade);
}

// --- pick lists, the step hooks, clearing -------------------------------------------------------

TEST_F(Separacao, TheNumberListOffersTheUnclosedServicesWithTheirState)
{
    // A fourth order gives the closed service 4 its own order.
    ordem(QStringLiteral("0000100104"), "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "6.000"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe1});
    servico(QStringLiteral("2"), atendimento::Estado::AImprimir, {Oe2});
    servico(QStringLiteral("3"), atendimento::Estado::AEncerrar, {Oe3});
    servico(QStringLiteral("4"), atendimento::Estado::Encerrado, {QStringLiteral("0000100104")});
    abre();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    QStringList linhas;
    bool lida = false;
    // The timer is queued before F2 opens the modal list, so it runs inside the list's event loop.
    // It waits for the fill, reads number and state from each data row, then rejects the list.
    QTimer::singleShot(0, [&] {
        lida = true;
        auto *lista = qobject_cast<frmGridAll *>(QApplication::activeModalWidget());
        if (!lista) {
            ADD_FAILURE() << "no pick list";
            return;
        }
        if (!QTest::qWaitFor([&] { return !lista->preenchimentoPendente(); }))
            ADD_FAILURE() << "the list did not fill";
        const Grade &g = *lista->ui.grdconsulta;
        for (int l = 1; l < g.rows(); ++l)
            linhas << g.textMatrix(l, 0).trimmed() + QLatin1Char('/') + g.textMatrix(l, 1).trimmed();
        lista->reject();
    });
    foca(ui().txtAtendimento);
    QTest::keyClick(ui().txtAtendimento, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lida; }));
    // Service 4 is Encerrado and is left out. The other three appear with their state text.
    EXPECT_EQ(linhas, (QStringList{"0000000001/A CONFIRMAR", "0000000002/A IMPRIMIR", "0000000003/A ENCERRAR"}));
}

// The buttons a fill of the service grid leaves, by the state of the service shown.
TEST_F(Separacao, TheServiceGridEnablesTheStepsItsStateAllows)
{
    struct Caso {
        atendimento::Estado estado;
        bool verificar, confirmar, imprimir, cancelar;
    };
    // One case for each state, in the order in which services 1 to 4 are created below. Each
    // service gets its own order.
    const Caso casos[] = {
        {atendimento::Estado::AConfirmar, true, true, false, true},
        {atendimento::Estado::AImprimir, false, false, true, false},
        {atendimento::Estado::AEncerrar, false, false, true, false},
        {atendimento::Estado::Encerrado, false, false, false, false},
    };
    const QString ordens[] = {Oe1, Oe2, Oe3, QStringLiteral("0000100104")};
    ordem(ordens[3], "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "6.000"}});
    for (int i = 0; i < 4; ++i)
        servico(QString::number(i + 1), casos[i].estado, {ordens[i]});
    abre();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        // Each selection refills the service grid, so the buttons checked are those left by the
        // state of that one service.
        seleciona(QString::number(i + 1));
        EXPECT_EQ(ui().cmdVerificar->isEnabled(), casos[i].verificar);
        EXPECT_EQ(ui().cmdConfirmar->isEnabled(), casos[i].confirmar);
        EXPECT_EQ(ui().cmdImprimir->isEnabled(), casos[i].imprimir);
        EXPECT_EQ(ui().cmdCancela->isEnabled(), casos[i].cancelar);
    }
}

TEST_F(Separacao, TheStepButtonsReplayTheBandBeforeTheirStep)
{
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe2});
    abre();
    seleciona(QStringLiteral("1"));
    // A band that does not pass stops before the step: no plan window holds the service window.
    ui().txtFinal->defineValor(QStringLiteral("31022024"));
    ui().cmdVerificar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data inválida, formato incorreto")});
    EXPECT_TRUE(janela->isEnabled());
    // Once it passes, the verification runs and its plan window opens.
    msgs.clear();
    // An empty final date passes the replay. The verification then runs, and its plan window
    // disables the service window.
    ui().txtFinal->defineValor(QString());
    ui().cmdVerificar->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_FALSE(janela->isEnabled());
}

TEST_F(Separacao, ClearingPutsTheFieldsBackAndHidesTheGrids)
{
    abre();
    seleciona();
    ui().cmdLimpar->click();
    // The unit is emptied; the focus it then gets brings the default unit.
    EXPECT_EQ(ui().txtUnidade->text(), QStringLiteral("01      "));
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_TRUE(ui().txtCódigoEmpresa->text().isEmpty());
    EXPECT_TRUE(ui().lblNomeEmpresa->text().isEmpty());
    EXPECT_TRUE(ui().txtAtendimento->text().isEmpty());
    // The ranges return to their full defaults: carriers 00000 to 99999, with the final order
    // number set to ten nines.
    EXPECT_EQ(ui().txtCódigoTranspInicial->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().txtCódigoTranspFinal->text(), QStringLiteral("99999"));
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), QStringLiteral("9999999999"));
    EXPECT_FALSE(pendentes().isVisible());
    EXPECT_FALSE(servico().isVisible());
    EXPECT_EQ(botoesHabilitados(), (QStringList{"cmdLimpar", "cmdFim"}));
    EXPECT_EQ(foco(), ui().txtUnidade);
}

}   // namespace

// --- from the import to a service ---------------------------------------------------------------

namespace {

// The demo data alone, orders coming from an order file.
class SeparacaoImportada : public test::JanelaSeparacaoTeste
{
};

TEST_F(SeparacaoImportada, AfterAnImportTwoOrdersMakeAServiceAndTheOrderWindowTakesOneOut)
{
    // A three-invoice file of the demo depositor 00001, imported as the import window does.
    test::ArquivoOrdens arquivo;
    // Each invoice becomes one order of depositor 00001, with one item of quantity 12.000 and its
    // own client.
    const struct {
        const char *nota;
        const char *cliente;
        const char *item;
    } notas[] = {{"0000070001", "00001", "AD-ARROZ5KG"}, {"0000070002", "00002", "AD-FEIJAO1KG"},
                 {"0000070003", "00003", "AD-OLEO900"}};
    for (const auto &n : notas) {
        test::OrdemTeste o;
        o.depositante = QStringLiteral("00001");
        o.notaFiscal = QString::fromLatin1(n.nota);
        o.cliente = QString::fromLatin1(n.cliente);
        o.transportadora = QStringLiteral("00001");
        o.linhas.push_back(test::LinhaTeste::de(QStringLiteral("01"), QString::fromLatin1(n.item), QStringLiteral("12.000")));
        arquivo.ordem(o);
    }
    // The file is written to a folder under the database's temporary path. The import reads the
    // whole folder.
    const QString pasta = tdb->tempPath(QStringLiteral("ordens"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    arquivo.grava(pasta + QStringLiteral("/NF70001.TXT"));
    ImportacaoOrdens importacao(PostoEstoque::daSessao(), QStringLiteral("01"), QStringLiteral("00001"));
    QStringList textos;
    importacao.saida = [&](const Ocorrencia &o) { textos << o.texto; };
    // certos counts the files imported without error. On failure, the import's messages are shown.
    ASSERT_EQ(importacao.executa(pasta).certos, 1) << textos.join(QLatin1Char('|')).toStdString();

    abre();
    seleciona();
    // The imported orders are listed under numbers 0000170001 to 0000170003, following invoices
    // 0000070001 to 0000070003.
    ASSERT_EQ(coluna(pendentes(), 0), (QStringList{"0000170001", "0000170002", "0000170003"}));
    duploClique(pendentes(), linhaDe(pendentes(), 0, QStringLiteral("0000170001")));
    duploClique(pendentes(), linhaDe(pendentes(), 0, QStringLiteral("0000170003")));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE ATENDIMENTO = '0000000001' AND DEPOSITANTE = '00001'"), 1);
    // Both added orders belong to one service of depositor 00001, and both are marked for
    // transfer.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTODET WHERE ATENDIMENTO = '0000000001' AND TRANSF_EXPEDICAO = 'S'"), 2);
    EXPECT_EQ(coluna(servico(), 1), (QStringList{"0000170001", "0000170003"}));

    // The order window's "&Excluir" leaves one.
    duploClique(servico(), linhaDe(servico(), 1, QStringLiteral("0000170003")), 1);
    frmMovZQSepDet *det = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        det = area->activeSubWindow() ? qobject_cast<frmMovZQSepDet *>(area->activeSubWindow()->widget()) : nullptr;
        return det != nullptr;
    }));
    det->ui.cmdExcluir->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela->isEnabled() && foco() == ui().cmdConsultar; }));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTODET WHERE ATENDIMENTO = '0000000001'"), 1);
    EXPECT_EQ(coluna(servico(), 1), QStringList{"0000170001"});
    // After the delete, 0000170003 is pending again next to 0000170002, and the service keeps one
    // detail row.
    EXPECT_EQ(coluna(pendentes(), 0), (QStringList{"0000170002", "0000170003"}));
}

}   // namespace

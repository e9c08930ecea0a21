/*
 * Runs the function-catalogue query window against a seeded test database. Each fixture test opens
 * the window, types a search text, clicks its buttons by object name and reads back the grid, the
 * captured message boxes and the recorded print pages. linhas() reduces every data row to its
 * first column plus a "_" for underlined cells, and that marker is how the tests tell group rows
 * from plain entries. Two plain tests call the SQL builders directly: the code cut per server
 * kind, the tables per application code and the description filter.
 */
#include "AcessoTeste.h"
#include "Digitacao.h"
#include "ImpressaoTexto.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "SessaoTeste.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Menu.h"
#include "core/grid/Grade.h"
#include "shell/CatalogoFuncoes.h"
#include "shell/ConsultaFuncoes.h"
#include "shell/FabricaJanelas.h"
#include "shell/frmGridConFun.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace zq;

using test::digita;
using test::foca;

namespace {

// Fixture shared by the window tests. SetUp runs in a fixed order: base session, then companies,
// then the user, then the menu catalogue load. A failed catalogue load aborts SetUp through
// ASSERT_TRUE.
class ConFunTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        test::insereEmpresas(*tdb, banco());
        test::insereUsuario(*tdb, banco(), "ANA", "'X'", "NULL", "S", {"01"});
        ASSERT_TRUE(CarregaCatalogoMenu());
    }
    // Deletes the window before the base teardown runs, so the window is destroyed while the base
    // session still exists. Deleting a null w is harmless when a test never opened one.
    void TearDown() override
    {
        delete w;
        SessaoTeste::TearDown();
    }

    // Adds a grant for company '01'. The user is padded to 15 characters and the function code to
    // 8, so "34" is stored as "34" followed by six blanks, the same width the catalogue's codes
    // use.
    void concede(const char *usuario, const char *funcao)
    {
        tdb->runSql(banco(), QStringLiteral("INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO, DESCRICAO) "
                                            "VALUES ('01', '%1', '%2', 'X');")
                                 .arg(QString::fromLatin1(usuario).leftJustified(15), QString::fromLatin1(funcao).leftJustified(8)));
    }
    // Writes a catalogue row directly. Only the code is padded; the description keeps its "&" so
    // the tests can check that the window strips it.
    void catalogo(const char *funcao, const char *descricao, const char *nome, const char *modulo)
    {
        tdb->runSql(banco(), QStringLiteral("INSERT INTO ZYMZQMENUSEL (FUNCAO, DESCRICAO, NOME, MODULO) VALUES ('%1', '%2', '%3', '%4');")
                                 .arg(QString::fromLatin1(funcao).leftJustified(8), QString::fromUtf8(descricao),
                                      QString::fromLatin1(nome), QString::fromLatin1(modulo)));
    }

    // Stores the new window in w so TearDown frees it. It waits for activation because the focus
    // checks that follow only hold once the window is active.
    frmGridConFun &abre()
    {
        w = new frmGridConFun;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    QLineEdit *texto() { return w->findChild<QLineEdit *>(QStringLiteral("txtFuncaoInicial")); }
    QCheckBox *todos() { return w->findChild<QCheckBox *>(QStringLiteral("chkTodos")); }
    QPushButton *botao(const char *nome) { return w->findChild<QPushButton *>(QString::fromLatin1(nome)); }
    Grade &g() { return *w->grade(); }
    void clica(const char *nome) { QTest::mouseClick(botao(nome), Qt::LeftButton); }
    // Clicks near the left edge at mid-height, where the check indicator sits, instead of the
    // widget centre that QTest would use by default.
    void marca(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }
    // Polls with qWaitFor's default timeout, because focus can move through queued events after a
    // click or key press.
    bool temFoco(QWidget *x) { return QTest::qWaitFor([x] { return QApplication::focusWidget() == x; }); }
    // Follows the same path a user takes: types into the search field, then presses Consultar.
    void consulta(const QString &t)
    {
        digita(texto(), t);
        clica("cmdConsultar");
    }

    // Column 0 of the data rows, with "_" after an underlined cell.
    QStringList linhas()
    {
        QStringList out;
        // Starts at row 1, skipping row 0, so index i of the result is grid row i + 1.
        for (int l = 1; l < g().rows(); ++l)
            out << g().textMatrix(l, 0) + (g().cellFontUnderline(l, 0) ? QStringLiteral("_") : QString());
        return out;
    }
    // A failed ASSERT_NE returns only from this helper, and the calling test goes on running.
    void duploClique(int linha)
    {
        QPoint centro;
        QWidget *celula = g().localCelula(linha, 0, &centro);
        ASSERT_NE(celula, nullptr);
        QTest::mouseDClick(celula, Qt::LeftButton, {}, centro);
    }

    // Collects the message boxes the window raises; the tests read shown and lastText instead of
    // closing dialogs.
    test::ScriptedMessages msgs;
    frmGridConFun *w = nullptr;
};

}   // namespace

// An empty text with the box checked returns every catalogued entry. Its rows must match the count
// of menu entries that have a code and a name beginning with "mnu".
TEST_F(ConFunTest, EmptyTextListsTheWholeCatalogueWithAndWithoutTheBox)
{
    abre();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Consulta Funções - DEMO (ARMAZENS GERAIS TESTE LTDA) - ")))
        << w->windowTitle().toStdString();
    EXPECT_TRUE(todos()->isChecked());
    EXPECT_FALSE(botao("cmdImprimir")->isEnabled());
    EXPECT_TRUE(temFoco(texto()));
    // Enter in the search field only moves focus to Consultar; the query runs on the click below.
    QTest::keyClick(texto(), Qt::Key_Return);
    EXPECT_TRUE(temFoco(botao("cmdConsultar")));

    int catalogados = 0;
    for (const EntradaMenu &e : EntradasMenu())
        catalogados += e.temCodigo() && e.nome.startsWith(QLatin1String("mnu"), Qt::CaseInsensitive);
    clica("cmdConsultar");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QStringList comCaixa = linhas();
    EXPECT_EQ(comCaixa.size(), catalogados);
    // Code order; one dash per code character; groups underlined without their "&".
    EXPECT_EQ(comCaixa.value(0), QStringLiteral("-1-. Tabelas_"));
    EXPECT_EQ(comCaixa.value(1), QStringLiteral("--1.1-. Utilitários_"));
    EXPECT_EQ(comCaixa.value(2), QStringLiteral("---1.1.1-. Funções"));
    EXPECT_TRUE(comCaixa.contains(QStringLiteral("---1.1.4-. Consulta Permissões a Funções")));
    EXPECT_EQ(g().textMatrix(3, 1).trimmed(), ModuloCatalogo().trimmed());
    EXPECT_EQ(g().textMatrix(3, 2), QStringLiteral("111"));
    EXPECT_EQ(g().textMatrix(3, 3), QStringLiteral("mnuTabZQFun"));
    EXPECT_EQ(g().colWidth(0), LarguraDescricaoFuncao);
    EXPECT_EQ(g().colWidth(1), LarguraModuloFuncao);
    EXPECT_EQ(g().colWidth(2), 0);
    EXPECT_EQ(g().colWidth(3), 0);
    EXPECT_TRUE(g().isVisible());
    EXPECT_TRUE(temFoco(&g()));
    EXPECT_TRUE(botao("cmdImprimir")->isEnabled());

    // The box cleared while the list is shown runs the query again: the same rows from the
    // entry part alone.
    marca(todos());
    EXPECT_FALSE(todos()->isChecked());
    EXPECT_EQ(linhas(), comCaixa);
    // The window's options snapshot records that the last query ran without the box.
    EXPECT_EQ(w->instantaneo().opcao(campoFuncoes::Todos), 0);

    // "&Limpar" marks the box again without running anything.
    clica("cmdLimpar");
    EXPECT_TRUE(todos()->isChecked());
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(botao("cmdImprimir")->isEnabled());
    // Limpar checks the box again, but the snapshot still shows 0 because Limpar runs no query.
    EXPECT_EQ(w->instantaneo().opcao(campoFuncoes::Todos), 0);
    EXPECT_TRUE(temFoco(texto()));

    // Registers the program's window factories; the window class must be creatable by its name.
    RegistraJanelasPrograma();
    ASSERT_TRUE(fabricaJanela(QStringLiteral("frmGridConFun")));
}

// Runs each search without the box. A plain text is trimmed and matched anywhere. A text
// containing % or _ is used as typed, so "Estoque%" matches nothing: every description begins with
// its code.
TEST_F(ConFunTest, ATextIsFoundAnywhereAPatternAsTyped)
{
    abre();
    marca(todos());
    ASSERT_FALSE(todos()->isChecked());
    struct Caso {
        const char *texto;
        QStringList esperado;   // empty: the no-information message
    };
    const QString estoque = QStringLiteral("--3.4-. Estoque por Depositante");
    const QString entradaSaida = QStringLiteral("---2.7.3-. Entrada/Saída de Material do Estoque");
    const Caso casos[] = {
        {"Estoque", {entradaSaida, estoque}},
        {"  Estoque ", {entradaSaida, estoque}},
        {"%Estoque%", {entradaSaida, estoque}},
        {"2._._-. %", {QStringLiteral("---2.7.1-. Transferência de Localização"),
                       QStringLiteral("---2.7.2-. Transferência entre Itens"), entradaSaida}},
        {"Estoque%", {}},
        {"3._-. %", {QStringLiteral("--3.1-. Ordens de Expedição_"), QStringLiteral("--3.2-. Transferências para Expedição"), QStringLiteral("--3.3-. Romaneio de Carga"),
                     estoque, QStringLiteral("--3.5-. Produtos Faturados por Depositante")}},
        {"50%", {}},
    };
    for (const Caso &c : casos) {
        // Clears the captured messages before each case, so the size check counts only this case's
        // message.
        msgs.shown.clear();
        consulta(QString::fromUtf8(c.texto));
        if (c.esperado.isEmpty()) {
            ASSERT_EQ(msgs.shown.size(), 1) << c.texto;
            EXPECT_EQ(msgs.lastText(), QStringLiteral("Não existe informação para os parâmetros informados."));
            EXPECT_FALSE(g().isVisible());
            EXPECT_TRUE(temFoco(texto()));
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty()) << c.texto << ": " << msgs.lastText().toStdString();
            EXPECT_EQ(linhas(), c.esperado) << c.texto;
        }
    }

    // With the box: the groups one and two levels above a matching entry come too.
    marca(todos());
    consulta(QStringLiteral("Estoque"));
    // Group 2.7 and group 2 come with entry 2.7.3, and group 3 comes with entry 3.4. Rows stay in
    // code order.
    EXPECT_EQ(linhas(), QStringList({"-2-. Movimento_", "--2.7-. Movimentação de Material_", entradaSaida, "-3-. Consultas_", estoque}));

    // An apostrophe becomes a blank when the field is left.
    digita(texto(), QStringLiteral("Esto'que"));
    foca(todos());
    EXPECT_EQ(texto()->text(), QStringLiteral("Esto que"));
}

// Each case replaces the user's grants and opens a new window. Only granted entries show, together
// with the granted groups above a match.
TEST_F(ConFunTest, ARestrictedUserSeesGrantedEntriesAndTheirGroups)
{
    struct Caso {
        QStringList concessoes;
        const char *texto;
        QStringList esperado;
    };
    const Caso casos[] = {
        // The demo's restricted user.
        {{"3", "34"}, "", {"-3-. Consultas_", "--3.4-. Estoque por Depositante"}},
        // 35 matches but is not granted; group 2 is granted but leads to nothing that matches.
        {{"2", "3", "31", "311", "34"},
         "Depositante",
         {"-3-. Consultas_", "--3.1-. Ordens de Expedição_", "---3.1.1-. Detalhada por Depositante",
          "--3.4-. Estoque por Depositante"}},
        // Two levels up, the group in between not granted.
        {{"3", "311"}, "Detalhada", {"-3-. Consultas_", "---3.1.1-. Detalhada por Depositante"}},
    };
    // Makes the inserted user the session user, padded to 15 characters like the grant rows. The
    // restricted-option check below shows the window took the restricted path.
    sessao().MatriculaUsuario = QStringLiteral("ANA").leftJustified(15);
    for (const Caso &c : casos) {
        // Empties every grant so that each case sees only its own list.
        tdb->runSql(banco(), QStringLiteral("DELETE FROM AUTORIZAMATRZ;"));
        for (const QString &f : c.concessoes)
            concede("ANA", f.toLatin1().constData());
        // The first pass deletes a null pointer; later passes drop the previous case's window
        // before opening a fresh one.
        delete w;
        abre();
        consulta(QString::fromUtf8(c.texto));
        EXPECT_TRUE(msgs.shown.isEmpty()) << c.texto << ": " << msgs.lastText().toStdString();
        EXPECT_EQ(linhas(), c.esperado) << c.texto;
        EXPECT_EQ(w->instantaneo().opcao(campoFuncoes::Restrito), 1);
    }
    // Nothing granted matches: the message.
    consulta(QStringLiteral("Cadastro"));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Não existe informação para os parâmetros informados."));
}

// A double click gives a different result for each kind of row: a plain entry, a gated group, a
// group of another module and a group of this program.
TEST_F(ConFunTest, DoubleClickPopsUpTheMainWindowsGroupOrSaysWhy)
{
    // Adds a group whose module differs from the program's, to reach the other-module message.
    catalogo("9", "9-. &Outro Sistema", "mnuOutroSistema", "ZYM/ZX");
    // Builds a main window so the double click has menus and actions to act on.
    mdiMain principal;
    abre();
    consulta(QString());
    const QStringList l = linhas();
    // Maps a row text to its grid row, which is the list index plus 1 because row 0 is skipped. A
    // missing text gives -1 + 1 = 0.
    auto linhaDe = [&l](const QString &t) { return int(l.indexOf(t)) + 1; };

    // An entry that is not a group.
    duploClique(linhaDe(QStringLiteral("---1.1.1-. Funções")));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.lastText(), TextoSelecioneOpcaoMenu);

    // A group the gating took away.
    principal.acao(QStringLiteral("mnuMovZQ"))->setVisible(false);
    principal.acao(QStringLiteral("mnuMovZQ"))->setEnabled(false);
    duploClique(linhaDe(QStringLiteral("-2-. Movimento_")));
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.lastText(), TextoSemPermissaoOpcao);

    // A group of another module.
    duploClique(linhaDe(QStringLiteral("-9-. Outro Sistema_")));
    ASSERT_EQ(msgs.shown.size(), 3);
    EXPECT_EQ(msgs.lastText(), TextoOpcaoDeOutroModulo + QStringLiteral("ZYM/ZX"));

    // A group of the program: the main window's own submenu pops up.
    QMenu *consultas = principal.submenu(QStringLiteral("mnuConZQ"));
    ASSERT_NE(consultas, nullptr);
    duploClique(linhaDe(QStringLiteral("-3-. Consultas_")));
    // The count stays at 3: opening the program's own group shows no message.
    EXPECT_EQ(msgs.shown.size(), 3);
    EXPECT_TRUE(QTest::qWaitFor([consultas] { return consultas->isVisible(); }));
    // Hides the popup so it does not outlive the test.
    consultas->hide();
}

// Codes "8" and "9" are one character long. The group lookup cuts characters off the end of a
// code, and CutOfTheCodePerServerKind shows that a code of 2 characters or fewer gets a length of
// 0 instead of a negative one.
TEST_F(ConFunTest, AHandRowWithAOneCharacterCodeBreaksNoQuery)
{
    catalogo("9", "9-. Manual", "mnuManual", "ZQ");
    catalogo("8", "8-. &Grupo Manual", "mnuGrupoManual", "ZQ");
    abre();
    consulta(QStringLiteral("Manual"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(linhas(), QStringList({"-8-. Grupo Manual_", "-9-. Manual"}));
    // The same as a restricted user.
    concede("DEMO", "8");
    concede("DEMO", "9");
    consulta(QStringLiteral("Manual"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(linhas(), QStringList({"-8-. Grupo Manual_", "-9-. Manual"}));
}

// Prints the "Estoque" result with the box checked. The page has the title, the search text and
// the column headings, and group rows are marked with "* ".
TEST_F(ConFunTest, ReportMarksGroupsAndNamesTheBox)
{
    abre();
    consulta(QStringLiteral("Estoque"));
    // Created after the query and before Imprimir, so its recorder captures this print's pages as
    // text lines.
    test::ScriptedPrintDialog dialogo;
    clica("cmdImprimir");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList p = paginas[0];
    ASSERT_EQ(p.size(), 11) << p.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("ZQ -")))
        << p[1].toStdString();
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("RELAÇÃO DE FUNÇÕES MOSTRANDO MENUS INDEPENDENTE DA PESQUISA")));
    EXPECT_EQ(p[3], QStringLiteral("DESCRIÇÃO DA FUNÇÃO: Estoque"));
    EXPECT_EQ(p[4].left(9), QStringLiteral("DESCRIÇÃO"));
    // The module heading starts at character 101 of the heading line; the module values on the
    // data rows use the same offset.
    EXPECT_EQ(p[4].mid(101, 6), QStringLiteral("MÓDULO"));
    EXPECT_TRUE(p[5].startsWith(QStringLiteral("---")));
    EXPECT_EQ(p[6].left(16), QStringLiteral("* -2-. Movimento"));
    EXPECT_EQ(p[6].mid(101).trimmed(), ModuloCatalogo().trimmed());
    EXPECT_TRUE(p[8].startsWith(QStringLiteral("  ---2.7.3-. Entrada/Saída de Material do Estoque  "))) << p[8].toStdString();
    // After printing, focus moves to the Fim button.
    EXPECT_TRUE(temFoco(botao("cmdFim")));

    // Without the box the title says nothing more.
    marca(todos());
    clica("cmdImprimir");
    EXPECT_EQ(dialogo.recorder->paginas().value(0).value(2).trimmed().left(19), QStringLiteral("RELAÇÃO DE FUNÇÕES "));
    EXPECT_FALSE(dialogo.recorder->paginas().value(0).value(2).contains(QStringLiteral("MOSTRANDO")));
}

// CorteFuncaoSQL(2, server) builds an expression for the code minus its last 2 characters. For
// example, "311" has trimmed length 3, which is more than 2, so it gives SUBSTR(code, 1, 1), that
// is "3". A code of length 2 or less gives length 0. Only the SQL Server and Sybase server kinds
// use different function names.
TEST(ConsultaFuncoes, CutOfTheCodePerServerKind)
{
    const QString sub = QStringLiteral("SUBSTR(MENUSEL1.FUNCAO, 1, CASE WHEN LENGTH(TRIM(MENUSEL1.FUNCAO)) > 2 THEN "
                                       "LENGTH(TRIM(MENUSEL1.FUNCAO)) - 2 ELSE 0 END)");
    const struct {
        QString servidor;
        QString esperado;
    } casos[] = {
        {servidor::SQLSERVER, QStringLiteral("SUBSTRING(MENUSEL1.FUNCAO, 1, CASE WHEN LEN(RTRIM(MENUSEL1.FUNCAO)) > 2 THEN "
                                             "LEN(RTRIM(MENUSEL1.FUNCAO)) - 2 ELSE 0 END)")},
        {servidor::SYBASESRV, QStringLiteral("SUBSTRING(MENUSEL1.FUNCAO, 1, CASE WHEN CHAR_LENGTH(RTRIM(MENUSEL1.FUNCAO)) > 2 "
                                             "THEN CHAR_LENGTH(RTRIM(MENUSEL1.FUNCAO)) - 2 ELSE 0 END)")},
        {servidor::ORACLE, sub},
        {servidor::SYBASEANY, sub},
        {servidor::SQLBASE, sub},
        {servidor::ACCESS, sub},
        {servidor::SQLITE, sub},
        {servidor::POSTGRESQL, sub},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CorteFuncaoSQL(2, c.servidor), c.esperado) << c.servidor.toStdString();
}

TEST(ConsultaFuncoes, TablesByApplicationCodeAndTheSearchFilter)
{
    // A known application code gives its grant table and its catalogue table; an unknown one gives
    // an empty optional.
    ASSERT_TRUE(TabelasDoAplicativo(QStringLiteral("ZYM/ZQ")).has_value());
    EXPECT_EQ(TabelasDoAplicativo(QStringLiteral("ZYM/ZQ"))->concessoes, QStringLiteral("AUTORIZAMATRZ"));
    EXPECT_EQ(TabelasDoAplicativo(QStringLiteral("ZYM/ZQ"))->catalogo, QStringLiteral("ZYMZQMENUSEL"));
    EXPECT_FALSE(TabelasDoAplicativo(QStringLiteral("ZYM/ZX")).has_value());
    // A text without wildcards, trimmed, anywhere; an apostrophe never closes the literal.
    EXPECT_EQ(FiltroDescricaoSQL(QStringLiteral("M"), QStringLiteral(" a'b "), servidor::SQLITE),
              QStringLiteral("M.DESCRICAO LIKE '%a b%' ESCAPE '!'"));
    EXPECT_EQ(FiltroDescricaoSQL(QStringLiteral("M"), QStringLiteral("a_b% "), servidor::SQLITE),
              QStringLiteral("M.DESCRICAO LIKE 'a_b% '"));
}

// The demo's restricted user with an empty text: its granted group and entry.
TEST_F(ConFunTest, DemoRestrictedUserSeesItsTwoFunctions)
{
    // Empties the catalogue and the tables the fixture filled before loading the demo data. The
    // catalogue is then reloaded so the in-memory menu matches the new rows.
    tdb->runSql(banco(), QStringLiteral("DELETE FROM ZYMZQMENUSEL;\nDELETE FROM PERMISSAOZ;\nDELETE FROM GRLAMATR;\n"
                                        "DELETE FROM UNIDADE;\nDELETE FROM EMPRESA;\n"));
    tdb->loadDemo(banco());
    ASSERT_TRUE(CarregaCatalogoMenu());
    // Switches the session to the demo's restricted user, padded to 15 characters.
    sessao().MatriculaUsuario = QStringLiteral("RESTRITO").leftJustified(15);
    abre();
    clica("cmdConsultar");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(linhas(), QStringList({"-3-. Consultas_", "--3.4-. Estoque por Depositante"}));
}

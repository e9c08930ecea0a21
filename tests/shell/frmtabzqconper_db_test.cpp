/*
 * Runs the function-permissions query window against a seeded test database that has two users.
 * concede writes grant rows with a fixed update stamp, so the expected rows can include it. Tests
 * fill the range fields, press Consultar and read the grid through linhas(), which joins each
 * row's tag and seven trimmed columns. They also check the message boxes and the printed pages,
 * including where page breaks fall. The grid groups grants by user and then by company, each
 * company ending in a total row.
 */
#include "AcessoTeste.h"
#include "Digitacao.h"
#include "ImpressaoTexto.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "SessaoTeste.h"

#include "core/grid/Grade.h"
#include "shell/CatalogoFuncoes.h"
#include "shell/ConsultaPermissoes.h"
#include "shell/FabricaJanelas.h"
#include "shell/frmTabZQConPer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zq;

using test::digita;
using test::foca;

namespace {

// SetUp inserts both users with no grants, so each test adds exactly the grants it checks.
class ConPerTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        test::insereEmpresas(*tdb, banco());
        test::insereUsuario(*tdb, banco(), "ANA", "'X'", "NULL", "S", {});
        test::insereUsuario(*tdb, banco(), "BETO", "'X'", "NULL", "S", {});
        ASSERT_TRUE(CarregaCatalogoMenu());
    }
    // Frees the window before the base teardown, while the base session still exists.
    void TearDown() override
    {
        delete w;
        SessaoTeste::TearDown();
    }

    // The company code goes in as given, the user is padded to 15 characters, the function code to
    // 8, and the observation defaults to empty. Both update columns get the same fixed values in
    // every row.
    void concede(const char *empresa, const char *usuario, const char *funcao, const char *observacao = "")
    {
        tdb->runSql(banco(), QStringLiteral("INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO, DESCRICAO, DATAATUAL, "
                                            "MATRATUAL) VALUES ('%1', '%2', '%3', '%4', '2024-01-02 08:00:00', 'DEMO');")
                                 .arg(QString::fromLatin1(empresa), QString::fromLatin1(usuario).leftJustified(15),
                                      QString::fromLatin1(funcao).leftJustified(8), QString::fromLatin1(observacao)));
    }

    // Waits for activation, since every focus check depends on the window being active.
    frmTabZQConPer &abre()
    {
        w = new frmTabZQConPer;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    QLineEdit *campo(const char *nome) { return w->findChild<QLineEdit *>(QString::fromLatin1(nome)); }
    QPushButton *botao(const char *nome) { return w->findChild<QPushButton *>(QString::fromLatin1(nome)); }
    Grade &g() { return *w->grade(); }
    void clica(const char *nome) { QTest::mouseClick(botao(nome), Qt::LeftButton); }
    bool temFoco(QWidget *x) { return QTest::qWaitFor([x] { return QApplication::focusWidget() == x; }); }

    // The grid's data rows: kind, then the seven columns trimmed, joined by "|".
    QStringList linhas()
    {
        QStringList out;
        for (int l = 1; l < g().rows(); ++l) {
            // The first field is the row kind that TagLinhaGrade reports for grid row l.
            QStringList c{TagLinhaGrade(g(), l)};
            for (int k = 0; k < 7; ++k)
                c << g().textMatrix(l, k).trimmed();
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }

    test::ScriptedMessages msgs;
    frmTabZQConPer *w = nullptr;
};

}   // namespace

// Checks the default ranges: companies 00 to 99, users from empty to 15 Z's, and functions from
// empty to 8 Z's. The maximum field lengths match the padding widths.
TEST_F(ConPerTest, OpensWithTheDefaultRangesAndEnterMovesWithoutChecks)
{
    abre();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Consulta Autorizações a Funções - DEMO (ARMAZENS GERAIS) - ")))
        << w->windowTitle().toStdString();
    EXPECT_EQ(campo("txtEmpresaInicial")->text(), QStringLiteral("00"));
    EXPECT_EQ(campo("txtEmpresaFinal")->text(), QStringLiteral("99"));
    EXPECT_EQ(campo("txtMatriculaInicial")->text(), QString());
    EXPECT_EQ(campo("txtMatriculaFinal")->text(), QString(15, QLatin1Char('Z')));
    EXPECT_EQ(campo("txtFuncaoInicial")->text(), QString());
    EXPECT_EQ(campo("txtFuncaoFinal")->text(), QString(8, QLatin1Char('Z')));
    EXPECT_EQ(campo("txtMatriculaFinal")->maxLength(), 15);
    EXPECT_EQ(campo("txtFuncaoFinal")->maxLength(), 8);
    EXPECT_FALSE(botao("cmdImprimir")->isEnabled());
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("cmdGeraArq")), nullptr);
    EXPECT_FALSE(g().isVisible());
    EXPECT_TRUE(temFoco(campo("txtEmpresaInicial")));
    // A wrong range typed is not checked by Enter.
    digita(campo("txtEmpresaInicial"), QStringLiteral("99"));
    for (const char *proximo : {"txtEmpresaFinal", "txtMatriculaInicial", "txtMatriculaFinal", "txtFuncaoInicial",
                                "txtFuncaoFinal", "cmdConsultar"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(temFoco(w->findChild<QWidget *>(QString::fromLatin1(proximo)))) << proximo;
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
    // Apostrophes: blanked on leaving a user or function field, kept in a company field until the
    // consult pads it.
    digita(campo("txtMatriculaInicial"), QStringLiteral("A'B"));
    foca(campo("txtMatriculaFinal"));
    EXPECT_EQ(campo("txtMatriculaInicial")->text(), QStringLiteral("A B"));
    digita(campo("txtEmpresaInicial"), QStringLiteral("'"));
    foca(campo("txtEmpresaFinal"));
    EXPECT_EQ(campo("txtEmpresaInicial")->text(), QStringLiteral("'"));

    // A second factory call builds another, separate window, owned here by the unique_ptr.
    RegistraJanelasPrograma();
    ASSERT_TRUE(fabricaJanela(QStringLiteral("frmTabZQConPer")));
    std::unique_ptr<QWidget> outra(fabricaJanela(QStringLiteral("frmTabZQConPer"))());
    EXPECT_NE(qobject_cast<frmTabZQConPer *>(outra.get()), nullptr);
}

// Every range starts out inverted. Each Consultar reports only the first bad range, checked in the
// order company, user, function, and moves focus to that range's final field. Fixing one range
// reveals the next.
TEST_F(ConPerTest, RangeMessagesCompanyFirstEachWithItsFocus)
{
    concede("01", "ANA", "3");
    abre();
    digita(campo("txtEmpresaInicial"), QStringLiteral("02"));
    digita(campo("txtEmpresaFinal"), QStringLiteral("01"));
    digita(campo("txtMatriculaInicial"), QStringLiteral("B"));
    digita(campo("txtMatriculaFinal"), QStringLiteral("A"));
    digita(campo("txtFuncaoInicial"), QStringLiteral("9"));
    digita(campo("txtFuncaoFinal"), QStringLiteral("1"));
    struct Caso {
        const char *corrige;
        const char *valor;
        const char *mensagem;
        const char *foco;
    };
    const Caso casos[] = {
        {nullptr, nullptr, "O Código da Empresa inicial deverá ser menor ou igual a final. Verifique e corrija.", "txtEmpresaFinal"},
        {"txtEmpresaFinal", "99", "Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija.", "txtMatriculaFinal"},
        {"txtMatriculaFinal", "Z", "Função inicial deverá ser menor ou igual a final. Verifique e corrija.", "txtFuncaoFinal"},
    };
    // n counts all messages so far, since shown is never cleared between cases.
    int n = 0;
    for (const Caso &c : casos) {
        // The first case fixes nothing.
        if (c.corrige)
            digita(campo(c.corrige), QString::fromLatin1(c.valor));
        clica("cmdConsultar");
        ASSERT_EQ(msgs.shown.size(), ++n);
        EXPECT_EQ(msgs.shown.last().tipo, TipoCaixa::Aviso);
        EXPECT_EQ(msgs.lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(temFoco(campo(c.foco))) << c.foco;
        EXPECT_FALSE(g().isVisible());
    }
    // The fields show what was padded.
    EXPECT_EQ(campo("txtMatriculaInicial")->text(), QStringLiteral("B").leftJustified(15));
    EXPECT_EQ(campo("txtFuncaoInicial")->text(), QStringLiteral("9").leftJustified(8));

    // Nothing in the ranges: the existence check's message.
    digita(campo("txtFuncaoFinal"), QStringLiteral("9Z"));
    clica("cmdConsultar");
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Não existe informação para os parâmetros informados."));
    EXPECT_FALSE(botao("cmdImprimir")->isEnabled());
    EXPECT_TRUE(botao("cmdConsultar")->isEnabled());
    // After the no-data message, focus returns to the first field and printing stays disabled.
    EXPECT_TRUE(temFoco(campo("txtEmpresaInicial")));
}

// Codes are sorted as text, so "11" < "1105" < "111" because '0' sorts before '1'. The
// uncatalogued "1105" stays in place with empty description and module columns. The total counts
// every grant of the company: 3 for company 01. A blank row separates the two users.
TEST_F(ConPerTest, GroupsByUserAndCompanyWithTotalsAndUncataloguedCodesInOrder)
{
    const QString modulo = ModuloCatalogo().trimmed();
    concede("01", "ANA", "111");
    concede("01", "ANA", "11");
    concede("01", "ANA", "1105");   // no such code in the catalogue
    concede("02", "ANA", "34", "LIBERADO PELA GERENCIA");
    concede("01", "BETO", "3");
    abre();
    clica("cmdConsultar");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString d = QStringLiteral("|02/01/2024|DEMO");
    EXPECT_EQ(linhas(), QStringList({
                            "U|ANA||ANA||||",
                            "E|01||ARMAZEM||||",
                            "G||11|1.1-. Utilitários|" + modulo + "|" + d,
                            "F||1105|||" + d,
                            "F||111|1.1.1-. Funções|" + modulo + "|" + d,
                            "T|||Nº de Funções: 3||||",
                            "E|02||NORTE||||",
                            "F||34|3.4-. Estoque por Depositante|" + modulo + "|LIBERADO PELA GERENCIA" + d,
                            "T|||Nº de Funções: 1||||",
                            "B|||||||",
                            "U|BETO||BETO||||",
                            "E|01||ARMAZEM||||",
                            "G||3|3-. Consultas|" + modulo + "|" + d,
                            "T|||Nº de Funções: 1||||",
                        }))
        << linhas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g().textMatrix(0, 2), QStringLiteral("Nome/Descrição"));
    EXPECT_EQ(g().textMatrix(0, 5), QStringLiteral("Data Atual."));
    // Row 3 is the group row: only its description column is underlined. Row 5 is a plain entry,
    // "111".
    EXPECT_TRUE(g().cellFontUnderline(3, 2));
    EXPECT_FALSE(g().cellFontUnderline(3, 3));
    EXPECT_FALSE(g().cellFontUnderline(5, 2));
    EXPECT_EQ(g().cellAlignment(3, 5), 4);
    EXPECT_EQ(g().cellAlignment(3, 1), 1);
    EXPECT_TRUE(g().isVisible());
    EXPECT_EQ(g().fixedRows(), 1);
    EXPECT_EQ(g().row(), 1);
    EXPECT_TRUE(temFoco(&g()));
    EXPECT_TRUE(botao("cmdImprimir")->isEnabled());
    // Widths follow the data: the description column is wider than the function column.
    EXPECT_GT(g().colWidth(2), g().colWidth(1));
}

// A grant whose user is not in the user table leaves a single "Sem movimento" row. The grid stays
// hidden but printing is enabled, and that row is printed last.
TEST_F(ConPerTest, GrantsOnlyOfAnUnknownUserLeaveAHiddenSemMovimentoThatPrints)
{
    concede("01", "FANTASMA", "3");
    abre();
    clica("cmdConsultar");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(linhas(), QStringList({"S|Sem movimento||||||"}));
    EXPECT_FALSE(g().isVisible());
    EXPECT_TRUE(botao("cmdImprimir")->isEnabled());
    test::ScriptedPrintDialog dialogo;
    clica("cmdImprimir");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].last().startsWith(QStringLiteral("Sem movimento"))) << paginas[0].last().toStdString();
    EXPECT_TRUE(temFoco(botao("cmdFim")));
}

// Thousands are grouped with '.', so 1234 gives "1.234".
TEST(ConsultaPermissoes, TotalTextGroupsThousands)
{
    EXPECT_EQ(TextoNumeroFuncoes(1), QStringLiteral("Nº de Funções: 1"));
    EXPECT_EQ(TextoNumeroFuncoes(1234), QStringLiteral("Nº de Funções: 1.234"));
}

// Prints one company with a group that has an observation and one entry. The header, the fixed
// column offsets, the group marker and the observation line are checked first, then where page
// breaks fall.
TEST_F(ConPerTest, ReportHeaderGroupMarksObservationLinesAndThePageBreak)
{
    concede("01", "ANA", "11", "GRUPO LIBERADO");
    concede("01", "ANA", "111");
    abre();
    clica("cmdConsultar");
    test::ScriptedPrintDialog dialogo;
    clica("cmdImprimir");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList p = paginas[0];
    ASSERT_GE(p.size(), 13) << p.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("---")));
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("ZQ -1.1.4- ARMAZENS GERAIS TESTE LTDA")));
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("RELAÇÃO DE AUTORIZAÇÕES POR MATRÍCULA/EMPRESA")));
    // The range line is built from fixed widths: 24 characters for the company part and 52 for the
    // user part.
    EXPECT_EQ(p[3], QStringLiteral("EMPRESA DE: 00 ATÉ 99").leftJustified(24)
                        + (QStringLiteral("MATRÍCULA DE:                 ATÉ ") + QString(15, QLatin1Char('Z'))).leftJustified(52)
                        + QStringLiteral("FUNÇÃO DE:          ATÉ ZZZZZZZZ"));
    const QString titulos = p[4];
    EXPECT_EQ(titulos.mid(0, 13), QStringLiteral("MATR./EMPRESA"));
    EXPECT_EQ(titulos.mid(16, 6), QStringLiteral("FUNÇÃO"));
    EXPECT_EQ(titulos.mid(25, 9), QStringLiteral("DESCRIÇÃO"));
    EXPECT_EQ(titulos.mid(91, 6), QStringLiteral("MÓDULO"));
    EXPECT_EQ(titulos.mid(128, 11), QStringLiteral("DATA ATUAL."));
    EXPECT_EQ(titulos.mid(140, 12), QStringLiteral("MATR. ATUAL."));
    EXPECT_EQ(p[5].trimmed(), QStringLiteral("OBSERVAÇÃO"));
    EXPECT_EQ(p[5].indexOf(QStringLiteral("OBSERVAÇÃO")), 25);
    EXPECT_TRUE(p[6].startsWith(QStringLiteral("---")));
    EXPECT_EQ(p[7].left(20).trimmed(), QStringLiteral("ANA             ANA"));
    EXPECT_EQ(p[8].left(2), QStringLiteral("01"));
    EXPECT_EQ(p[8].mid(16).trimmed(), QStringLiteral("ARMAZEM"));
    // The group: "* " before its description; its observation on a line of its own.
    EXPECT_EQ(p[9].mid(16, 9).trimmed(), QStringLiteral("11"));
    EXPECT_EQ(p[9].mid(25, 20), QStringLiteral("* 1.1-. Utilitários "));
    EXPECT_EQ(p[9].mid(129, 10), QStringLiteral("02/01/2024"));
    EXPECT_EQ(p[9].mid(140).trimmed(), QStringLiteral("DEMO"));
    EXPECT_EQ(p[10].trimmed(), QStringLiteral("GRUPO LIBERADO"));
    EXPECT_EQ(p[10].indexOf(QStringLiteral("GRUPO")), 25);
    EXPECT_EQ(p[11].mid(25, 17), QStringLiteral("1.1.1-. Funções  "));
    EXPECT_EQ(p[12].mid(25).trimmed(), QStringLiteral("Nº de Funções: 2"));

    // The page break: before a row, when the counter plus 2 reaches the lines per page. The
    // header counts 10; user 11, company 12, the group with its observation 14, the entry 15.
    struct Quebra {
        int linhasPagina;
        const char *primeiraDaSegunda;   // nullptr: one page
    };
    // With 16 lines per page, the counter is 14 before the entry and 14 + 2 = 16, so the entry
    // opens page two. With 17, the counter is 15 before the total and 15 + 2 = 17, so the total
    // opens page two. With 18 nothing reaches the limit, and everything fits on one page.
    const Quebra quebras[] = {{16, "1.1.1-. Funções"}, {17, "Nº de Funções: 2"}, {18, nullptr}};
    for (const Quebra &q : quebras) {
        dialogo.recorder->defineLinhas(85, q.linhasPagina);
        clica("cmdImprimir");
        paginas = dialogo.recorder->paginas();
        ASSERT_EQ(paginas.size(), q.primeiraDaSegunda ? 2 : 1) << q.linhasPagina;
        if (q.primeiraDaSegunda) {
            // The second page starts with the header again (7 lines) and then the row.
            ASSERT_GE(paginas[1].size(), 8);
            EXPECT_TRUE(paginas[1][2].startsWith(QStringLiteral("RELAÇÃO DE AUTORIZAÇÕES")));
            EXPECT_EQ(paginas[1][7].mid(25, 65).trimmed(), QString::fromUtf8(q.primeiraDaSegunda)) << q.linhasPagina;
        }
    }
}

// The demo database after the about box's load: the restricted user's two grants.
TEST_F(ConPerTest, DemoDataPrintsTheRestrictedUsersGrants)
{
    // Empties the catalogue and the tables the fixture filled before loading the demo. The
    // catalogue is then reloaded to match the demo rows.
    tdb->runSql(banco(), QStringLiteral("DELETE FROM ZYMZQMENUSEL;\nDELETE FROM PERMISSAOZ;\nDELETE FROM GRLAMATR;\n"
                                        "DELETE FROM UNIDADE;\nDELETE FROM EMPRESA;\n"));
    tdb->loadDemo(banco());
    ASSERT_TRUE(CarregaCatalogoMenu());
    abre();
    clica("cmdConsultar");
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    test::ScriptedPrintDialog dialogo;
    clica("cmdImprimir");
    const QStringList p = dialogo.recorder->paginas().value(0);
    ASSERT_GE(p.size(), 12) << p.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("RELAÇÃO DE AUTORIZAÇÕES POR MATRÍCULA/EMPRESA")));
    // Compares only the first 40 characters of the user line: the login followed by the user's
    // name.
    EXPECT_EQ(p[7].left(40).trimmed(), QStringLiteral("RESTRITO        USUARIO COM ACESSO RESTRITO").left(40).trimmed());
    EXPECT_EQ(p[9].mid(16, 9).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(p[9].mid(25, 16), QStringLiteral("* 3-. Consultas "));
    EXPECT_EQ(p[10].trimmed(), QStringLiteral("Consultas"));   // the grant's observation
    EXPECT_EQ(p[11].mid(16, 9).trimmed(), QStringLiteral("34"));
    // value(13) gives an empty string if the page is shorter, so a missing total fails the
    // comparison instead of indexing out of range.
    const QString total = p.value(13);
    EXPECT_EQ(total.mid(25, 65).trimmed(), QStringLiteral("Nº de Funções: 2")) << p.join(QLatin1Char('\n')).toStdString();
}

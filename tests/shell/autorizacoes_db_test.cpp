// The grant register, the copy of grants and the company-access register, typed and clicked,
// with a second connection as another station.

#include "AcessoTeste.h"
#include "ControlesJanela.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "JanelaSobTeste.h"
#include "SessaoTeste.h"
#include "ChamadorTeste.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Menu.h"
#include "shell/Autorizacoes.h"
#include "shell/CargaSessao.h"
#include "shell/PermissoesMenu.h"
#include "shell/frmTabZQPer.h"
#include "shell/frmTabZQPerCop.h"
#include "shell/frmTabZQPerEmp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace zq;
using test::de;
using namespace zq::autorizacao;
using zq::test::digita;
using zq::test::foca;

namespace {

// The windows' controls, found by their names.
struct TelaPer {
    // Each control is looked up with `de`, so a missing name records a test failure naming the
    // control and leaves that pointer null instead of ending the test.
    explicit TelaPer(QWidget *j)
        : txtMatricula(de<QLineEdit>(j, "txtMatricula")), txtFunção(de<QLineEdit>(j, "txtFunção")),
          txtDescrição(de<QLineEdit>(j, "txtDescrição")), lblNomeUsuario(de<QLabel>(j, "lblNomeUsuario")),
          cmdIncluir(de<QPushButton>(j, "cmdIncluir")), cmdAlterar(de<QPushButton>(j, "cmdAlterar")),
          cmdExcluir(de<QPushButton>(j, "cmdExcluir")), cmdExcluirT(de<QPushButton>(j, "cmdExcluirT")),
          cmdCopia(de<QPushButton>(j, "cmdCopia")), grdconsulta(de<Grade>(j, "grdconsulta"))
    {
    }
    // These point into the widget tree of the window passed to the constructor, so they are valid
    // only while that window is open.
    QLineEdit *txtMatricula, *txtFunção, *txtDescrição;
    QLabel *lblNomeUsuario;
    QPushButton *cmdIncluir, *cmdAlterar, *cmdExcluir, *cmdExcluirT, *cmdCopia;
    Grade *grdconsulta;
};

// Controls of the grant-copy window, looked up the same way as in TelaPer.
struct TelaCop {
    explicit TelaCop(QWidget *j)
        : txtCódigo(de<QLineEdit>(j, "txtCódigo")), txtNome(de<QLineEdit>(j, "txtNome")),
          txtMatriculaInicial(de<QLineEdit>(j, "txtMatriculaInicial")),
          txtMatriculaFinal(de<QLineEdit>(j, "txtMatriculaFinal")), chkSubstituir(de<QCheckBox>(j, "chkSubstituir")),
          cmdIncluir(de<QPushButton>(j, "cmdIncluir")), cmdLimpar(de<QPushButton>(j, "cmdLimpar")),
          cmdFim(de<QPushButton>(j, "cmdFim"))
    {
    }
    QLineEdit *txtCódigo, *txtNome, *txtMatriculaInicial, *txtMatriculaFinal;
    QCheckBox *chkSubstituir;
    QPushButton *cmdIncluir, *cmdLimpar, *cmdFim;
};

// Controls of the company-access window. It has its own txtMatricula, which `abre` relies on when
// it waits for the first focus.
struct TelaEmp {
    explicit TelaEmp(QWidget *j)
        : txtMatricula(de<QLineEdit>(j, "txtMatricula")), txtCódigoEmpresa(de<QLineEdit>(j, "txtCódigoEmpresa")),
          lblDescrição(de<QLabel>(j, "lblDescrição")), cmdIncluir(de<QPushButton>(j, "cmdIncluir")),
          cmdAlterar(de<QPushButton>(j, "cmdAlterar")), cmdExcluir(de<QPushButton>(j, "cmdExcluir")),
          grdconsulta(de<Grade>(j, "grdconsulta"))
    {
    }
    QLineEdit *txtMatricula, *txtCódigoEmpresa;
    QLabel *lblDescrição;
    QPushButton *cmdIncluir, *cmdAlterar, *cmdExcluir;
    Grade *grdconsulta;
};

// Pads a user code with spaces to the 15 characters the tables store, as insereUsuario does, e.g.
// "AB" becomes "AB" followed by 13 spaces. Longer text is kept whole, not cut.
QString q15(const char *t) { return QString::fromLatin1(t).leftJustified(15, QLatin1Char(' ')); }
// Pads a function code to 8 characters, e.g. "16" becomes "16      ", the form matched in the raw
// UPDATE and DELETE statements below.
QString q8(const char *t) { return QString::fromLatin1(t).leftJustified(8, QLatin1Char(' ')); }

// Fixture for the two register windows and the copy window. Every row it seeds or checks goes
// through the other station's connection, so the window's own station only sees committed data.
class AcessosTest : public test::JanelaSobTeste<frmTabZQPer>
{
protected:
    AcessosTest() : JanelaSobTeste(false) {}

    // Seeds two companies, five active users with access to company 01 and two inactive users with
    // no company access. Passing "NULL" for password and renewal writes SQL NULL, because
    // insereUsuario splices those two values in without quotes.
    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        // Runs before the seeding, which all goes through outra().
        separaEstacoes();
        test::insereEmpresas(*tdb, outra());
        // Active users: AB is checked by hand, ORIGEM is the copy source, ALVO1 and ALVO2 are copy
        // targets, and DEMO falls inside the copy range.
        for (const char *u : {"DEMO", "AB", "ORIGEM", "ALVO1", "ALVO2"})
            test::insereUsuario(*tdb, outra(), u, "NULL", "NULL", "S", {QStringLiteral("01")});
        // Inactive users: INATIVO must be refused by the code check, and ALVO3 lies inside the
        // copy range to show that inactive users are skipped.
        for (const char *u : {"INATIVO", "ALVO3"})
            test::insereUsuario(*tdb, outra(), u, "NULL", "NULL", "N", {});
    }

    // Shows a window in a new 1100 x 800 MDI area and returns once the area is active and the
    // focus is on the window's txtMatricula. Typing done right after this call therefore lands in
    // a known field.
    template <class J>
    J *abre(J *janela)
    {
        // Assigning to the unique_ptr destroys any area a previous call made, so a test can open
        // the grant register and then the company register in turn.
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 800);
        janela->mostraEm(area.get());
        area->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // `template` is needed here because the type of `janela` depends on J.
        QWidget *matricula = janela->template findChild<QLineEdit *>(QStringLiteral("txtMatricula"));
        // A timeout is only recorded as a failure; the window is returned either way.
        EXPECT_TRUE(QTest::qWaitFor([matricula] { return QApplication::focusWidget() == matricula; }));
        return janela;
    }
    // Keeps the pointer in `per` for manutencao, the signal connections and closing.
    frmTabZQPer *abrePer() { return per = abre(new frmTabZQPer); }
    frmTabZQPerEmp *abreEmp() { return emp = abre(new frmTabZQPerEmp); }

    // Types the text and then presses Enter. The Enter is what makes the windows check and
    // normalise the field, as the case tables below show.
    void tecla(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    // True only when the focus is on `w` itself, not on one of its children, within QTest's
    // default wait.
    bool focoEm(QWidget *w) { return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }); }
    // Summarises the maintenance buttons as three letters, each a dash when disabled. For example,
    // only Incluir enabled gives "I--", and Alterar plus Excluir gives "-AE".
    static QString manutencao(QWidget *j)
    {
        const auto liga = [j](const char *n) {
            return j->findChild<QPushButton *>(QString::fromLatin1(n))->isEnabled();
        };
        return QString(liga("cmdIncluir") ? "I" : "-") + (liga("cmdAlterar") ? "A" : "-") + (liga("cmdExcluir") ? "E" : "-");
    }
    // Reads rows from fixedRows() up to rows(), so the title row is left out. An empty grid still
    // has one blank data row, which the tests expect as QStringList{QString()}.
    static QStringList coluna(const Grade *g, int c)
    {
        QStringList out;
        for (int l = g->fixedRows(); l < g->rows(); ++l)
            out << g->textMatrix(l, c);
        return out;
    }
    // Row 0 is the title row, so this clicks the centre of column c's title, which is what
    // re-sorts the grid.
    static void clicaTitulo(Grade *g, int c)
    {
        QPoint centro;
        QWidget *w = g->localCelula(0, c, &centro);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, centro);
    }

    // A grant written by the other station.
    void concede(const char *usuario, const char *funcao, const char *obs = "", const char *data = "2020-01-01")
    {
        // Writes the grant as another station would, with author "OUTRO" padded to 15 and the
        // observation padded to 30. With the default date, concessoes reports it as
        // "OUTRO|20200101". Every argument is spliced into the SQL, so test values contain no
        // quote.
        outra().execute(QStringLiteral("INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO, DESCRICAO, DATAATUAL, MATRATUAL) "
                                       "VALUES ('01', '%1', '%2', '%3', '%4', 'OUTRO          ')")
                            .arg(q15(usuario), q8(funcao), QString::fromLatin1(obs).leftJustified(30), QString::fromLatin1(data)));
    }
    void cataloga(const char *funcao, const char *descricao)
    {
        // Adds a menu-catalogue entry with module 'ZQ'. The grid's module column shows this value,
        // and a function without an entry shows an empty module.
        outra().execute(QStringLiteral("INSERT INTO ZYMZQMENUSEL (FUNCAO, DESCRICAO, NOME, MODULO) VALUES ('%1', '%2', 'mnu', 'ZQ')")
                            .arg(q8(funcao), QString::fromUtf8(descricao)));
    }
    // "function|observation|author|date" of a user's grants in company 01, by function.
    QStringList concessoes(const char *usuario)
    {
        // Fields are trimmed, so padding never affects the comparisons. The date is read back
        // through DataLida as yyyyMMdd.
        QStringList out;
        // FUNCAO is compared as text, so "1", "16", "999" and "1", "16", "3" come out in exactly
        // those orders.
        dao::Recordset rs = outra().openRecordset(
            QStringLiteral("SELECT FUNCAO, DESCRICAO, MATRATUAL, DATAATUAL FROM AUTORIZAMATRZ WHERE CODIGOEMP = '01' "
                           "AND MATRICULA = '%1' ORDER BY FUNCAO")
                .arg(q15(usuario)));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("FUNCAO").trimmed() + '|' + rs.text("DESCRICAO").trimmed() + '|' + rs.text("MATRATUAL").trimmed()
                       + '|' + DataLida(rs.value("DATAATUAL")).toString(QStringLiteral("yyyyMMdd"));
        return out;
    }
    // The stamp a grant gets when it is written now, in the same format concessoes uses.
    static QString hoje() { return DataConcessao().toString(QStringLiteral("yyyyMMdd")); }

    dao::Database &outra() { return outraEstacao(); }

    // Null until abrePer or abreEmp has been called.
    frmTabZQPer *per = nullptr;
    frmTabZQPerEmp *emp = nullptr;
};

}   // namespace

// --- the grant register --------------------------------------------------------------------------

TEST_F(AcessosTest, UserCheckNormalisesTheCodeAndRefusesInactiveOrUnknownUsers)
{
    // Opening the register also checks that the focus starts in the user-code field.
    TelaPer ui(abrePer());
    EXPECT_TRUE(per->windowTitle().startsWith(QStringLiteral("Cadastro de Autorizações - DEMO (ARMAZENS GERAIS) - ")));
    // Each case lists the typed code, the field text after Enter, the name label and the expected
    // message. The box type is only checked when there is a message. The code is upper-cased and
    // padded, e.g. "ab" becomes "AB" plus 13 spaces. A quote turns into a space, so "a'b" is kept
    // as "A B" and then found unknown. A blank code stays as typed.
    const struct {
        const char *digitado;
        const char *guardado;
        const char *nome;
        QString mensagem;
        TipoCaixa tipo;
    } casos[] = {
        {"ab", "AB             ", "AB", {}, TipoCaixa::Aviso},
        {"inativo", "INATIVO        ", "INATIVO", TextoUsuarioSemPermissao, TipoCaixa::Simples},
        {"xyz", "XYZ            ", "", TextoUsuarioSemPermissao, TipoCaixa::Simples},
        {"a'b", "A B            ", "", TextoUsuarioSemPermissao, TipoCaixa::Simples},
        {"   ", "   ", "", TextoMatriculaEmBranco, TipoCaixa::Aviso},
    };
    for (const auto &c : casos) {
        // Cleared for each case, so a case only sees the boxes its own Enter raised.
        msgs.clear();
        // Each case starts with the focus outside the code field, whatever the previous case left.
        foca(ui.txtDescrição);
        tecla(ui.txtMatricula, QString::fromLatin1(c.digitado));
        EXPECT_EQ(ui.txtMatricula->text(), QString::fromLatin1(c.guardado)) << c.digitado;
        EXPECT_EQ(ui.lblNomeUsuario->text(), QString::fromLatin1(c.nome)) << c.digitado;
        // An accepted code raises no box and moves the focus to the function. A refused code
        // raises exactly one box and keeps the focus on the code.
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << c.digitado;
            EXPECT_TRUE(focoEm(ui.txtFunção)) << c.digitado;
        } else {
            ASSERT_EQ(msgs.texts(), QStringList{c.mensagem}) << c.digitado;
            EXPECT_EQ(msgs.shown[0].tipo, c.tipo) << c.digitado;
            EXPECT_TRUE(focoEm(ui.txtMatricula)) << c.digitado;
        }
    }
    EXPECT_EQ(fins, 0);
}

TEST_F(AcessosTest, GrantInsertedChangedAndDeletedWithoutQuestionsAndShownInTheGrid)
{
    // Catalogues function 1 as a group whose text contains "&", and function 16 as an item.
    // Function 999 has no catalogue entry.
    cataloga("1", "1-. &Tabelas");
    cataloga("16", "1.6-. Cadastro de Itens");
    TelaPer ui(abrePer());
    tecla(ui.txtMatricula, QStringLiteral("ab"));
    // For each code, the function check leaves only Incluir enabled and moves to the observation.
    // Enter there moves to Incluir, and the click sends the focus back to the user code. The quote
    // in "Obs'16" is stored as a space, giving "Obs 16".
    for (const char *f : {"16", "1", "999"}) {
        tecla(ui.txtFunção, QString::fromLatin1(f));
        EXPECT_EQ(manutencao(per), QStringLiteral("I--")) << f;
        EXPECT_TRUE(focoEm(ui.txtDescrição)) << f;
        digita(ui.txtDescrição, QStringLiteral("Obs'") + QString::fromLatin1(f));
        enter();
        EXPECT_TRUE(focoEm(ui.cmdIncluir)) << f;
        clica(ui.cmdIncluir);
        EXPECT_TRUE(focoEm(ui.txtMatricula)) << f;
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    const QString h = hoje();
    // The grants are listed by function as text, each stamped with the operator DEMO and today's
    // date.
    EXPECT_EQ(concessoes("AB"), (QStringList{"1|Obs 1|DEMO|" + h, "16|Obs 16|DEMO|" + h, "999|Obs 999|DEMO|" + h}));

    // A grant of a code the catalogue lacks is listed with empty description and module; a
    // group's description is underlined without its "&".
    Grade *g = ui.grdconsulta;
    // Column 0 is the padded function, 1 the catalogue text without its "&", 2 the observation, 3
    // the date as dd/MM/yyyy, 4 the author and 5 the module. Column 6 holds the yyyyMMdd sort key.
    EXPECT_EQ(coluna(g, 0), (QStringList{q8("1"), q8("16"), q8("999")}));
    EXPECT_EQ(coluna(g, 1), (QStringList{"1-. Tabelas", "1.6-. Cadastro de Itens", ""}));
    EXPECT_EQ(coluna(g, 5), (QStringList{"ZQ", "ZQ", ""}));
    EXPECT_EQ(coluna(g, 2), (QStringList{"Obs 1", "Obs 16", "Obs 999"}));
    EXPECT_EQ(coluna(g, 4), (QStringList{"DEMO", "DEMO", "DEMO"}));
    EXPECT_EQ(coluna(g, 3).value(0), DataConcessao().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(coluna(g, 6).value(0), h);
    // The sort-key column is kept at zero width, hidden from view.
    EXPECT_EQ(g->colWidth(6), 0);
    // Grid row 1 holds group 1, which is underlined, and row 2 holds item 16, which is not.
    EXPECT_TRUE(g->cellFontUnderline(1, 1));
    EXPECT_FALSE(g->cellFontUnderline(2, 1));
    int soma = 0;
    for (int c = 0; c < 6; ++c)
        soma += g->colWidth(c);
    EXPECT_EQ(soma, 14395);
    // Once the user has grants listed, copy and delete-all are enabled.
    EXPECT_TRUE(ui.cmdCopia->isEnabled());
    EXPECT_TRUE(ui.cmdExcluirT->isEnabled());

    // The look-up of a grant shows it; "&Alterar" stamps observation, date and author again.
    outra().execute("UPDATE AUTORIZAMATRZ SET MATRATUAL = 'OUTRO', DATAATUAL = '2020-01-01' WHERE FUNCAO = '16      '");
    // Typing an existing function switches the buttons to "-AE" and loads its observation. Alterar
    // then writes the new observation and stamps DEMO and today over the OUTRO and 2020 values set
    // just before.
    foca(ui.txtFunção);
    tecla(ui.txtFunção, QStringLiteral("16"));
    EXPECT_EQ(manutencao(per), QStringLiteral("-AE"));
    EXPECT_EQ(ui.txtDescrição->text(), QStringLiteral("Obs 16"));
    digita(ui.txtDescrição, QStringLiteral("Nova"));
    clica(ui.cmdAlterar);
    // Entry 1 of the function-ordered list is grant 16.
    EXPECT_EQ(concessoes("AB").value(1), "16|Nova|DEMO|" + h);

    // A double click on a row looks that grant up; "&Excluir" deletes it at once.
    QPoint centro;
    // Row 3 is the third data row under the title, grant 999, which the double click loads into
    // the fields.
    QWidget *celula = g->localCelula(3, 1, &centro);
    ASSERT_NE(celula, nullptr);
    QTest::mouseDClick(celula, Qt::LeftButton, {}, centro);
    EXPECT_EQ(ui.txtFunção->text(), q8("999"));
    EXPECT_EQ(manutencao(per), QStringLiteral("-AE"));
    // The delete happens without asking, and the grid drops the row right away.
    clica(ui.cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(concessoes("AB").size(), 2);
    EXPECT_EQ(coluna(g, 0), (QStringList{q8("1"), q8("16")}));
    EXPECT_EQ(fins, 0);
}

TEST_F(AcessosTest, GridFollowsEachKeystrokeButNotThePickItself)
{
    // AB needs one grant, so that the grid has a row to show when the code matches.
    concede("AB", "1", "Um");
    TelaPer ui(abrePer());
    struct Recarga {
        QString texto;
        bool comLista;
    };
    QList<Recarga> recargas;
    // Records every refill of the grid, together with the field's text at that moment and whether
    // a modal widget was open.
    QObject::connect(per, &frmTabZQPer::gradePreenchida, [&] {
        recargas.append({ui.txtMatricula->text(), QApplication::activeModalWidget() != nullptr});
    });

    // keyClicks sends "A" and then "B", one refill for each keystroke.
    QTest::keyClicks(ui.txtMatricula, QStringLiteral("AB"));
    ASSERT_EQ(recargas.size(), 2);
    EXPECT_EQ(recargas[0].texto, QStringLiteral("A"));
    EXPECT_EQ(recargas[1].texto, QStringLiteral("AB"));
    EXPECT_EQ(coluna(ui.grdconsulta, 0), QStringList{q8("1")});
    EXPECT_TRUE(ui.cmdExcluirT->isEnabled());
    // The backspace leaves "A", which matches no user. The refill leaves one blank row and
    // disables delete-all.
    QTest::keyClick(ui.txtMatricula, Qt::Key_Backspace);
    ASSERT_EQ(recargas.size(), 3);
    EXPECT_EQ(coluna(ui.grdconsulta, 0), QStringList{QString()});   // "A" matches no user
    EXPECT_FALSE(ui.cmdExcluirT->isEnabled());

    // F2: the pick writes the code without a reload; the Enter that follows checks the user, and
    // the grid shows the picked user's grants once.
    recargas.clear();
    // The pick list shows only the five active users in code order, so INATIVO and ALVO3 are
    // absent. Grid row 1 is AB.
    test::PressionaF2<frmGridAll>(*area, ui.txtMatricula, [&](frmGridAll &lista) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lista.preenchimentoPendente(); }));
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Selecione uma Matrícula"));
        EXPECT_EQ(coluna(lista.ui.grdconsulta, 0), (QStringList{q15("AB"), q15("ALVO1"), q15("ALVO2"), q15("DEMO"), q15("ORIGEM")}));
        QPoint p;
        QWidget *w = lista.ui.grdconsulta->localCelula(1, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(ui.txtMatricula->text(), q15("AB"));
    EXPECT_TRUE(focoEm(ui.txtFunção));
    // Exactly one refill happened, and none while the list was open. So the pick wrote the code
    // without reloading, and the Enter after it did the reload.
    ASSERT_EQ(recargas.size(), 1);
    EXPECT_FALSE(recargas[0].comLista);
    EXPECT_EQ(coluna(ui.grdconsulta, 0), QStringList{q8("1")});
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(AcessosTest, TitlesSortTextDescendingFirstAndTheDateByItsHiddenKey)
{
    // Dates are chosen so that function order, date order and observation order all differ. The
    // observations mix upper and lower case.
    concede("AB", "1", "a", "2024-03-05");
    concede("AB", "2", "B", "2023-12-31");
    concede("AB", "3", "c", "2024-01-15");
    TelaPer ui(abrePer());
    tecla(ui.txtMatricula, QStringLiteral("AB"));
    Grade *g = ui.grdconsulta;
    EXPECT_EQ(coluna(g, 3), (QStringList{"05/03/2024", "31/12/2023", "15/01/2024"}));
    // Sorted by the hidden key, oldest first: 2023-12-31 (function 2), then 2024-01-15 (function
    // 3), then 2024-03-05 (function 1). The second click reverses this.
    clicaTitulo(g, 3);   // the date, oldest first
    EXPECT_EQ(coluna(g, 0), (QStringList{q8("2"), q8("3"), q8("1")}));
    clicaTitulo(g, 3);
    EXPECT_EQ(coluna(g, 0), (QStringList{q8("1"), q8("3"), q8("2")}));
    // The first click on a text column sorts it descending, comparing character codes, so the
    // upper-case "B" comes after both lower-case letters. The second click makes it ascending.
    clicaTitulo(g, 2);   // text, case-sensitive, descending with the toggle off
    EXPECT_EQ(coluna(g, 2), (QStringList{"c", "a", "B"}));
    clicaTitulo(g, 2);
    EXPECT_EQ(coluna(g, 2), (QStringList{"B", "a", "c"}));
}

TEST_F(AcessosTest, DeleteAllAsksAndDeletesOnlyTheShownUsersGrants)
{
    concede("AB", "1");
    concede("AB", "2");
    concede("ALVO1", "1");
    TelaPer ui(abrePer());
    tecla(ui.txtMatricula, QStringLiteral("ab"));
    // Answering No deletes nothing and returns the focus to the user code.
    msgs.answers = {Resposta::Nao};
    clica(ui.cmdExcluirT);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Confirmacao);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Todas as permissões da matrícula serão excluídas.\n\rConfirma a exclusão? "));
    EXPECT_EQ(concessoes("AB").size(), 2);
    EXPECT_TRUE(focoEm(ui.txtMatricula));

    // Yes deletes only the shown user's grants, and ALVO1 keeps its own. The grid empties and copy
    // is disabled along with delete-all. Each click raised one confirmation and no other box, so
    // two boxes were shown in all.
    msgs.answers = {Resposta::Sim};
    clica(ui.cmdExcluirT);
    EXPECT_TRUE(concessoes("AB").isEmpty());
    EXPECT_EQ(concessoes("ALVO1").size(), 1);
    EXPECT_TRUE(focoEm(ui.txtMatricula));
    EXPECT_EQ(coluna(ui.grdconsulta, 0), QStringList{QString()});
    EXPECT_FALSE(ui.cmdExcluirT->isEnabled());
    EXPECT_FALSE(ui.cmdCopia->isEnabled());
    EXPECT_EQ(msgs.shown.size(), 2);
}

// --- the copy of grants ------------------------------------------------------------------------------

namespace {

class CopiaTest : public AcessosTest
{
protected:
    // The register on the source, and the copy window opened from it.
    TelaCop abreCopia()
    {
        // Opens the register on ORIGEM and clicks copy. The copy window becomes the active
        // subwindow of the same area, where it is picked up.
        TelaPer ui(abrePer());
        tecla(ui.txtMatricula, QStringLiteral("origem"));
        EXPECT_TRUE(ui.cmdCopia->isEnabled());
        clica(ui.cmdCopia);
        cop = qobject_cast<frmTabZQPerCop *>(area->activeSubWindow()->widget());
        EXPECT_NE(cop, nullptr);
        return TelaCop(cop);
    }
    // Looks the controls up again on every call. It sets both bounds and the replace flag before
    // clicking Incluir.
    void copia(const char *inicial, const char *final, bool substitui)
    {
        TelaCop c(cop);
        digita(c.txtMatriculaInicial, QString::fromLatin1(inicial));
        digita(c.txtMatriculaFinal, QString::fromLatin1(final));
        c.chkSubstituir->setChecked(substitui);
        clica(c.cmdIncluir);
    }
    frmTabZQPerCop *cop = nullptr;
};

}   // namespace

TEST_F(CopiaTest, AddsWhatTargetsLackAndReplacesWithExactlyTheSource)
{
    // ORIGEM has functions 1 and 16. ALVO1 has its own 16 with a different observation, and a 3
    // that ORIGEM lacks.
    concede("ORIGEM", "1", "Um");
    concede("ORIGEM", "16", "Dezesseis");
    concede("ALVO1", "16", "Minha");
    concede("ALVO1", "3", "Tres");
    TelaCop c = abreCopia();
    EXPECT_EQ(cop->windowTitle(), QStringLiteral("Copiar Autorizações"));
    // The copy window takes the source's code, padded, and its name from the register. The final
    // bound starts as fifteen Z's.
    EXPECT_EQ(c.txtCódigo->text(), q15("ORIGEM"));
    EXPECT_EQ(c.txtNome->text(), QStringLiteral("ORIGEM"));
    EXPECT_EQ(c.txtMatriculaFinal->text(), QStringLiteral("ZZZZZZZZZZZZZZZ"));
    // The register stays disabled while the copy window is open. It is enabled again once Fim is
    // clicked.
    EXPECT_FALSE(per->isEnabled());
    int recargas = 0;
    QObject::connect(per, &frmTabZQPer::gradePreenchida, [&] { ++recargas; });

    // The range covers the source (never a target), an inactive user (skipped) and DEMO.
    const QString h = hoje();
    // The range runs from ALVO1 to ORIGEM, which covers ALVO1, ALVO2, ALVO3, DEMO, INATIVO and
    // ORIGEM. Without replace, each active target gains only the functions it lacks, stamped DEMO
    // and today. ALVO1's own 16 and 3 are kept. The second pass adds nothing further, and the
    // source itself is never changed.
    for (int vez = 0; vez < 2; ++vez) {
        copia("ALVO1", "ORIGEM", false);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(concessoes("ALVO1"), (QStringList{"1|Um|DEMO|" + h, "16|Minha|OUTRO|20200101", "3|Tres|OUTRO|20200101"}))
            << vez;
        EXPECT_EQ(concessoes("ALVO2"), (QStringList{"1|Um|DEMO|" + h, "16|Dezesseis|DEMO|" + h})) << vez;
        EXPECT_EQ(concessoes("DEMO").size(), 2) << vez;
        EXPECT_TRUE(concessoes("ALVO3").isEmpty()) << vez;
        EXPECT_EQ(concessoes("ORIGEM"), (QStringList{"1|Um|OUTRO|20200101", "16|Dezesseis|OUTRO|20200101"})) << vez;
        EXPECT_TRUE(focoEm(c.cmdFim));
    }

    // With replace, each target ends with exactly the source's grants. ALVO1's 3 and its own 16
    // are removed.
    copia("ALVO1", "ALVO2", true);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    for (const char *alvo : {"ALVO1", "ALVO2"})
        EXPECT_EQ(concessoes(alvo), (QStringList{"1|Um|DEMO|" + h, "16|Dezesseis|DEMO|" + h})) << alvo;

    // The range is checked as typed; a range without an active user changes nothing.
    copia("Z", "A", false);
    EXPECT_EQ(msgs.texts(), QStringList{TextoIntervaloInvertido});
    EXPECT_TRUE(focoEm(c.txtMatriculaFinal));
    msgs.clear();
    // The range "x" to "y" holds no active user, so nothing is written and the "no targets"
    // message is shown. The bound is padded but not upper-cased.
    copia("x", "y", true);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemDestinos});
    EXPECT_EQ(c.txtMatriculaFinal->text(), q15("y"));   // the bounds keep their case
    EXPECT_EQ(concessoes("ALVO1").size(), 2);

    // Clearing empties the initial bound, restores the fifteen Z's and unticks replace.
    clica(c.cmdLimpar);
    EXPECT_TRUE(c.txtMatriculaInicial->text().isEmpty());
    EXPECT_EQ(c.txtMatriculaFinal->text(), QStringLiteral("ZZZZZZZZZZZZZZZ"));
    EXPECT_FALSE(c.chkSubstituir->isChecked());
    // The copy left the register's grid untouched: it was not refilled once during the whole test.
    clica(c.cmdFim);
    EXPECT_TRUE(QTest::qWaitFor([this] { return per->isEnabled(); }));
    EXPECT_EQ(recargas, 0);   // the register still shows the source, unchanged
    EXPECT_EQ(fins, 0);
}

TEST_F(CopiaTest, ReplaceFromASourceWithoutGrantsIsRefusedBeforeAnyWrite)
{
    // The source has one grant when the window opens. The other station deletes it before the copy
    // runs.
    concede("ORIGEM", "1", "Um");
    concede("ALVO1", "3", "Tres");
    abreCopia();
    outra().execute("DELETE FROM AUTORIZAMATRZ WHERE MATRICULA = 'ORIGEM         '");   // another station
    copia("ALVO1", "ALVO2", true);
    // The replace is refused with a message before any target is touched. ALVO1 keeps its 3, and
    // ALVO2 stays empty.
    EXPECT_EQ(msgs.texts(), QStringList{TextoOrigemSemConcessoes});
    EXPECT_EQ(concessoes("ALVO1"), QStringList{"3|Tres|OUTRO|20200101"});
    EXPECT_TRUE(concessoes("ALVO2").isEmpty());
    EXPECT_EQ(fins, 0);
}

TEST_F(CopiaTest, ALockedTargetIsRolledBackWholeAndTheLaterTargetsSkipped)
{
    // ALVO1 is the first target in the range and ALVO2 the later one. Each already holds grants
    // the replace would remove.
    concede("ORIGEM", "1", "Um");
    concede("ALVO1", "3", "Tres");
    concede("ALVO1", "4", "Quatro");
    concede("ALVO2", "5", "Cinco");
    abreCopia();
    {
        // Station B changes the first target's grant and has not committed yet.
        dao::Transaction b(outra());
        // This uncommitted update holds ALVO1's function-4 row while the copy runs inside the same
        // block.
        outra().execute("UPDATE AUTORIZAMATRZ SET DESCRICAO = 'B' WHERE MATRICULA = 'ALVO1          ' AND FUNCAO = '4       '");
        copia("ALVO1", "ALVO2", true);
    }
    // The lock raises one message. ALVO1 keeps both grants as they were, B's change included, and
    // ALVO2 keeps its 5 even though nothing locked it. Incluir stays enabled, so the copy can be
    // run again.
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    EXPECT_EQ(concessoes("ALVO1"), (QStringList{"3|Tres|OUTRO|20200101", "4|Quatro|OUTRO|20200101"}));
    EXPECT_EQ(concessoes("ALVO2"), QStringList{"5|Cinco|OUTRO|20200101"});
    EXPECT_TRUE(TelaCop(cop).cmdIncluir->isEnabled());
    EXPECT_EQ(fins, 0);
}

// --- the company-access register ---------------------------------------------------------------------

TEST_F(AcessosTest, CompanyCodeCutAndBlankFilledToTwo)
{
    // Adds company "1 " (with a trailing blank) and company "12", each with a unit, beside the
    // seeded 01 and 02.
    tdb->runSql(outra(), "INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV) VALUES ('1 ', 'EMPRESA UM', 'UM');\n"
                         "INSERT INTO UNIDADE (CODIGOEMP, CODIGO) VALUES ('1 ', '01      ');\n"
                         "INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV) VALUES ('12', 'EMPRESA DOZE', 'DOZE');\n"
                         "INSERT INTO UNIDADE (CODIGOEMP, CODIGO) VALUES ('12', '01      ');\n");
    TelaEmp ui(abreEmp());
    EXPECT_TRUE(emp->windowTitle().startsWith(QStringLiteral("Permissão de Acesso a Empresas - DEMO (")));
    tecla(ui.txtMatricula, QStringLiteral("ab"));
    EXPECT_TRUE(focoEm(ui.txtCódigoEmpresa));
    // The typed company code is cut or padded to two characters: "1" becomes "1 " and "123"
    // becomes "12". Unknown and blank codes each raise their own message and leave all three
    // maintenance buttons disabled.
    const struct {
        const char *digitado;
        const char *guardado;
        const char *nome;
        QString mensagem;
    } casos[] = {
        {"1", "1 ", "UM", {}},
        {"123", "12", "DOZE", {}},
        {"9", "9 ", "", autorizacao::TextoEmpresaNaoCadastrada},
        {" ", " ", "", autorizacao::TextoEmpresaInvalida},
    };
    for (const auto &c : casos) {
        msgs.clear();
        tecla(ui.txtCódigoEmpresa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(ui.txtCódigoEmpresa->text(), QString::fromLatin1(c.guardado)) << c.digitado;
        EXPECT_EQ(ui.lblDescrição->text(), QString::fromLatin1(c.nome)) << c.digitado;
        // On an accepted code the focus moves to Incluir, so it is put back on the code field
        // before the next case.
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << c.digitado;
            EXPECT_EQ(manutencao(emp), QStringLiteral("I--")) << c.digitado;
            EXPECT_TRUE(focoEm(ui.cmdIncluir)) << c.digitado;
            foca(ui.txtCódigoEmpresa);
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem}) << c.digitado;
            EXPECT_EQ(manutencao(emp), QStringLiteral("---")) << c.digitado;
            EXPECT_TRUE(focoEm(ui.txtCódigoEmpresa)) << c.digitado;
        }
    }
}

TEST_F(AcessosTest, CompanyAccessListedOncePerCompanyRestampedDeletedAndInserted)
{
    // Company 02 gets a second unit. AB's seeded access to 01 is re-authored OUTRO with no date,
    // and AB gains a dated access to 02.
    tdb->runSql(outra(), "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('02', '02      ', 'SEGUNDA');\n"
                         "UPDATE PERMISSAOZ SET MATRATUAL = 'OUTRO' WHERE MATRICULA = 'AB             ';\n"
                         "INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA, DATAATUAL, MATRATUAL) "
                         "VALUES ('02', 'AB             ', '2024-05-06', 'OUTRO');\n");
    TelaEmp ui(abreEmp());
    tecla(ui.txtMatricula, QStringLiteral("ab"));

    // Company 02 has two units and is listed once; the row without a date shows none.
    Grade *g = ui.grdconsulta;
    // The grid has one row per company even though 02 has two units. The short name keeps its
    // leading blanks but not its trailing ones.
    EXPECT_EQ(coluna(g, 0), (QStringList{"01", "02"}));
    EXPECT_EQ(coluna(g, 1), (QStringList{"  ARMAZEM", "NORTE"}));
    EXPECT_EQ(coluna(g, 2), (QStringList{"OUTRO", "OUTRO"}));
    // The row with no date shows ten blanks and sorts by the key "00000000".
    EXPECT_EQ(coluna(g, 3), (QStringList{QString(10, ' '), "06/05/2024"}));
    EXPECT_EQ(coluna(g, 4), (QStringList{"00000000", "20240506"}));
    EXPECT_EQ(g->colWidth(4), 0);
    EXPECT_EQ(g->colWidth(0) + g->colWidth(1) + g->colWidth(2) + g->colWidth(3), 8335);
    // The first click on the date sorts newest first, with the dateless 01 last. The second click
    // reverses it, returning to 01, 02.
    clicaTitulo(g, 3);   // newest first, the missing date last
    EXPECT_EQ(coluna(g, 0), (QStringList{"02", "01"}));
    clicaTitulo(g, 3);
    EXPECT_EQ(coluna(g, 0), (QStringList{"01", "02"}));

    // The re-stamp changes only date and author.
    QPoint centro;
    // Grid row 1 is company 01 again after the two clicks, and the double click loads it.
    QWidget *celula = g->localCelula(1, 0, &centro);
    ASSERT_NE(celula, nullptr);
    QTest::mouseDClick(celula, Qt::LeftButton, {}, centro);
    EXPECT_EQ(ui.txtCódigoEmpresa->text(), QStringLiteral("01"));
    EXPECT_EQ(ui.lblDescrição->text(), QStringLiteral("  ARMAZEM"));
    EXPECT_EQ(manutencao(emp), QStringLiteral("-AE"));
    // Alterar re-stamps only the loaded pair with DEMO and today. Company 02 keeps its 2024-05-06
    // date.
    clica(ui.cmdAlterar);
    dao::Recordset rs = outra().openRecordset(
        "SELECT CODIGOEMP, MATRATUAL, DATAATUAL FROM PERMISSAOZ WHERE MATRICULA = 'AB             ' ORDER BY CODIGOEMP");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("CODIGOEMP"), QStringLiteral("01"));
    EXPECT_EQ(rs.text("MATRATUAL").trimmed(), QStringLiteral("DEMO"));
    EXPECT_EQ(DataLida(rs.value("DATAATUAL")).toString("yyyyMMdd"), hoje());
    rs.moveNext();
    EXPECT_EQ(DataLida(rs.value("DATAATUAL")).toString("yyyyMMdd"), QStringLiteral("20240506"));
    EXPECT_EQ(coluna(g, 2), (QStringList{"DEMO", "OUTRO"}));

    // "&Excluir" and "&Incluir" of one pair, without questions; the grid follows.
    foca(ui.txtCódigoEmpresa);
    // An existing pair gives "-AE". Excluir deletes it without asking and sends the focus back to
    // the code.
    tecla(ui.txtCódigoEmpresa, QStringLiteral("02"));
    EXPECT_EQ(manutencao(emp), QStringLiteral("-AE"));
    clica(ui.cmdExcluir);
    EXPECT_EQ(coluna(g, 0), QStringList{"01"});
    EXPECT_TRUE(focoEm(ui.txtCódigoEmpresa));
    // "2" is padded to "2 ", which is not "02", so the company is not found.
    tecla(ui.txtCódigoEmpresa, QStringLiteral("2"));   // "2 ": no such company
    EXPECT_EQ(msgs.texts(), QStringList{autorizacao::TextoEmpresaNaoCadastrada});
    msgs.clear();
    // The deleted pair is now new, so only Incluir is enabled. Both rows end up stamped today: 01
    // by the earlier Alterar and 02 by this insert.
    tecla(ui.txtCódigoEmpresa, QStringLiteral("02"));
    EXPECT_EQ(manutencao(emp), QStringLiteral("I--"));
    clica(ui.cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(coluna(g, 0), (QStringList{"01", "02"}));
    EXPECT_EQ(coluna(g, 4), (QStringList{hoje(), hoje()}));
    EXPECT_EQ(fins, 0);
}

TEST_F(AcessosTest, TwoStationsInsertingTheSameGrantOrAccessPair)
{
    // The window checks the function while no grant exists. The other station inserts the same
    // grant before Incluir is clicked.
    TelaPer ui(abrePer());
    tecla(ui.txtMatricula, QStringLiteral("ab"));
    tecla(ui.txtFunção, QStringLiteral("16"));
    EXPECT_EQ(manutencao(per), QStringLiteral("I--"));
    digita(ui.txtDescrição, QStringLiteral("Daqui"));
    concede("AB", "16", "De la");
    clica(ui.cmdIncluir);
    // The insert is refused as a duplicate, and the other station's row stays as it wrote it.
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroDuplicado});
    EXPECT_EQ(concessoes("AB"), QStringList{"16|De la|OUTRO|20200101"});
    // Closed before the company window is opened in a new area.
    per->fecha();

    msgs.clear();
    TelaEmp e(abreEmp());
    tecla(e.txtMatricula, QStringLiteral("ab"));
    tecla(e.txtCódigoEmpresa, QStringLiteral("02"));
    EXPECT_EQ(manutencao(emp), QStringLiteral("I--"));
    // The same race as above, this time on the company-access pair.
    outra().execute("INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA, MATRATUAL) VALUES ('02', 'AB             ', 'OUTRO')");
    clica(e.cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroDuplicado});
    // Only AB holds access to 02, so one row means the window wrote nothing.
    dao::Recordset rs = outra().openRecordset("SELECT MATRATUAL FROM PERMISSAOZ WHERE CODIGOEMP = '02'");
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("MATRATUAL").trimmed(), QStringLiteral("OUTRO"));
    EXPECT_EQ(fins, 0);
}

// --- on the demo data ---------------------------------------------------------------------------------

namespace {
// Works on the demo data through the session fixture, with its own area and scripted messages.
class DemoAcessosTest : public test::SessaoTeste
{
protected:
    // The area, with the window shown in it, is released before the base fixture tears down.
    void TearDown() override
    {
        area.reset();
        SessaoTeste::TearDown();
    }
    // The gated entries RESTRITO sees at its next login to company 01.
    QSet<QString> menuDeRestrito()
    {
        // Puts RESTRITO in the session, reloads it with CarregaSessao, and works out the entries
        // allowed by the restricted flag and the granted functions. Only the user code is put back
        // afterwards.
        Sessao &s = sessao();
        const QString operador = s.MatriculaUsuario;
        s.MatriculaUsuario = QStringLiteral("RESTRITO       ");
        EXPECT_TRUE(CarregaSessao());
        const QSet<QString> out = EntradasPermitidas(s.UsuarioRestrito, FuncoesConcedidas());
        s.MatriculaUsuario = operador;
        return out;
    }
    test::ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
};
}   // namespace

TEST_F(DemoAcessosTest, DemoGrantsRestritoTwoTablesAndDeletingAllOpensTheWholeMenu)
{
    // The demo is loaded through this station's connection, and the window is built directly
    // instead of through `abre`.
    tdb->loadDemo(banco());
    area = std::make_unique<QMdiArea>();
    area->resize(1100, 800);
    auto *janela = new frmTabZQPer;
    janela->mostraEm(area.get());
    area->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    TelaPer ui(janela);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui.txtMatricula; }));
    // Typed with a plain Enter, so the code check runs before the functions are entered.
    digita(ui.txtMatricula, QStringLiteral("restrito"));
    QTest::keyClick(ui.txtMatricula, Qt::Key_Return);
    // Grants group 1 and item 16 to RESTRITO with no observation.
    for (const char *f : {"1", "16"}) {
        digita(ui.txtFunção, QString::fromLatin1(f));
        QTest::keyClick(ui.txtFunção, Qt::Key_Return);
        QTest::mouseClick(ui.cmdIncluir, Qt::LeftButton);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();

    // Among the gated table entries, RESTRITO sees exactly the two matching its two grants.
    QSet<QString> tabelas;
    for (const QString &n : menuDeRestrito())
        if (n.startsWith(QLatin1String("mnuTab")))
            tabelas.insert(n);
    EXPECT_EQ(tabelas, (QSet<QString>{"mnuTabZQ", "mnuTabZQItem"}));

    // After delete-all, RESTRITO gets the same entries as a user not flagged restricted and
    // holding no grants.
    msgs.answers = {Resposta::Sim};
    QTest::mouseClick(ui.cmdExcluirT, Qt::LeftButton);
    EXPECT_EQ(menuDeRestrito(), EntradasPermitidas(false, {}));
}

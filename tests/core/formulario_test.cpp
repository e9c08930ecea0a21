// The form kit driven as a user drives a window: typing, Enter, F-keys, clicks, pickers.

#include "Digitacao.h"
#include "RegistroTeste.h"
#include "ScriptedMessages.h"

#include "core/forms/CampoMascara.h"
#include "core/forms/Encerramento.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Foco.h"
#include "core/forms/Mensagens.h"
#include "core/grid/Grade.h"
#include "core/db/Sessao.h"
#include "platform/Dao.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zq;
using zq::test::frmTabZQTeste;
using zq::test::ScriptedMessages;
using zq::test::digita;
using zq::test::foca;

namespace {

// Counts the key presses that reach a widget itself.
class ContaTeclas : public QObject
{
public:
    // Drives the frmTabZQTeste window inside an MDI area with real keys, clicks and modal dialogs,
    // and checks what the form kit does. It covers Enter running a field's check and moving on,
    // the quiet replay of every check before an action, focus colours and the hint line, pickers
    // and the single delayed Enter after a pick, F2 on a grid, access keys, the busy pointer, and
    // activation and closing. The fixture's ScriptedMessages records each box and supplies
    // scripted answers so nothing blocks. ContaTeclas filters a widget's events to prove which
    // keys reached it. The window's own records (modosCodigo, acoes, entradasCodigo, tabela) show
    // which checks and actions ran.
    explicit ContaTeclas(QWidget *w) { w->installEventFilter(this); }
    // Returns false, so it only observes and the widget still receives every event.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            teclas.append(static_cast<QKeyEvent *>(e)->key());
        return false;
    }
    QList<int> teclas;
};

class FormKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        janela = new frmTabZQTeste;
        // This seed row is what makes code 7 a successful look-up and 12 a new record.
        janela->tabela.insert(QStringLiteral("00007"), QStringLiteral("Sete"));
        janela->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // Every test starts with the focus in the code field, the first in tab order.
        foca(ui().txtCódigo);
    }

    void TearDown() override { area.reset(); }

    Ui::frmTabZQTeste &ui() { return janela->ui; }

    // Without an argument the key goes to whatever holds the focus now, so successive calls follow
    // the focus as the kit moves it.
    void enter(QWidget *w = nullptr) { QTest::keyClick(w ? w : QApplication::focusWidget(), Qt::Key_Return); }

    // Types and confirms the four fields as a user would.
    void preenche(const QString &codigo, const QString &descricao, const QString &quantidade, const QString &data)
    {
        digita(ui().txtCódigo, codigo);
        enter();
        digita(ui().txtDescrição, descricao);
        enter();
        digita(ui().txtQuantidade, quantidade);
        enter();
        foca(ui().txtData);
        QTest::keyClicks(ui().txtData, data);
        enter();
    }

    QColor corTexto(QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Text); }
    QColor corRotulo(QLabel *l) { return l->palette().color(QPalette::Active, QPalette::WindowText); }
    // The application palette's button text colour is what these tests treat as a label's normal
    // colour.
    QColor corNormalRotulo() { return QApplication::palette().color(QPalette::Active, QPalette::ButtonText); }

    // As a fixture member it exists before SetUp, so boxes from the whole test are recorded.
    ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
    frmTabZQTeste *janela = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Enter

TEST_F(FormKit, EnterRunsTheFieldCheckAndMovesTheFocusOn)
{
    // "7" is padded to "00007" and found, so the description is filled, the label takes the
    // accepted colour, Incluir is disabled and Alterar enabled. The check ran once in interactive
    // mode, and the Return never reached the field.
    ContaTeclas chegou(ui().txtCódigo);
    digita(ui().txtCódigo, QStringLiteral("7"));
    enter();

    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00007"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Sete"));   // the look-up found the row
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
    EXPECT_EQ(corRotulo(ui().lblCódigo), CorChaveAceita);
    EXPECT_FALSE(ui().cmdIncluir->isEnabled());
    EXPECT_TRUE(ui().cmdAlterar->isEnabled());
    EXPECT_EQ(janela->modosCodigo, QList<ModoValidacao>{ModoValidacao::Interativo});
    EXPECT_FALSE(chegou.teclas.contains(Qt::Key_Return));   // swallowed
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(FormKit, AHandlerThatThrowsShowsTheErrorBoxAndTheWindowGoesOn)
{
    int fins = 0;
    // A counter stands in for ending the program, so any handler failure that tried to end it
    // would show in fins.
    defineFimPrograma([&fins] { ++fins; });
    TratamentoErro t;
    t.encerra = false;   // as a pick list or a viewer: the box, and the program goes on
    janela->defineTratamento(t);
    const auto falhaLeitura = [] {
        throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::Other, QStringLiteral("leitura falhou"));
    };
    // The same throwing function backs a check, entry, exit, Enter, picker, an F5 key and a
    // button, so each handler kind is exercised once.
    janela->campo(ui().txtDescrição).checa([&](ModoValidacao) -> bool { falhaLeitura(); return true; });
    janela->campo(ui().txtQuantidade).aoEntrar(falhaLeitura).aoSair(falhaLeitura).aoEnter(falhaLeitura)
        .seletor(falhaLeitura);
    janela->tecla(Qt::Key_F5, falhaLeitura);
    janela->conecta(ui().cmdExcluir, falhaLeitura);
    ui().cmdExcluir->setEnabled(true);

    struct Caso {
        const char *nome;
        std::function<void()> faz;
    };
    const Caso casos[] = {
        {"check", [&] { foca(ui().txtDescrição); digita(ui().txtDescrição, QStringLiteral("x")); enter(); }},
        {"entry", [&] { ui().txtQuantidade->setFocus(Qt::TabFocusReason); }},
        {"Enter", [&] { enter(ui().txtQuantidade); }},
        {"picker", [&] { QTest::keyClick(ui().txtQuantidade, Qt::Key_F2); }},
        {"key", [&] { QTest::keyClick(ui().txtQuantidade, Qt::Key_F5); }},
        {"exit", [&] { ui().txtData->setFocus(Qt::TabFocusReason); }},
        {"button", [&] { QTest::mouseClick(ui().cmdExcluir, Qt::LeftButton); }},
    };
    // Each kind must give exactly one standard error box, and the window must stay visible.
    for (const Caso &c : casos) {
        msgs.clear();
        c.faz();
        ASSERT_EQ(msgs.shown.size(), 1) << c.nome;
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao) << c.nome;
        EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r"))) << c.nome;
        EXPECT_TRUE(janela->isVisible()) << c.nome;
    }
    // A check that threw counts as failed, so the field is marked invalid.
    EXPECT_TRUE(janela->invalido(ui().txtDescrição)) << "a check that threw has failed";
    EXPECT_EQ(fins, 0);
    // Restores an empty end function so later tests are not affected.
    defineFimPrograma({});
}

TEST_F(FormKit, KeypadEnterIsReturn)
{
    digita(ui().txtCódigo, QStringLiteral("12"));
    // Keypad Enter acts as Return: the check pads "12" to "00012" and moves the focus on.
    QTest::keyClick(ui().txtCódigo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00012"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
}

TEST_F(FormKit, AFailingCheckShowsAWarningKeepsTheFocusAndMarksTheField)
{
    // A code of blanks is refused with an untitled warning. The focus stays, the field is marked
    // invalid and the label keeps its normal colour. A valid code afterwards clears the mark.
    digita(ui().txtCódigo, QStringLiteral("   "));
    enter();

    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Código inválido, não pode estar em branco"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
    EXPECT_TRUE(janela->invalido(ui().txtCódigo));
    EXPECT_EQ(corRotulo(ui().lblCódigo), corNormalRotulo());

    digita(ui().txtCódigo, QStringLiteral("3"));
    enter();
    EXPECT_FALSE(janela->invalido(ui().txtCódigo));
}

// After a refusal the field keeps the focus with what the check left there selected: the keys
// typed next replace it, even where that text fills the field (a code of blanks as long as the
// field, a masked date), and the next Enter checks what was typed.
TEST_F(FormKit, WhatIsTypedAfterARefusalReplacesWhatTheFieldHeld)
{
    struct Caso {
        QLineEdit *campo;
        QString recusado;
        QString digitado;
        QString depois;
    };
    const Caso casos[] = {
        {ui().txtCódigo, QStringLiteral("     "), QStringLiteral("7"), QStringLiteral("00007")},
        {ui().txtData, QStringLiteral("31022024"), QStringLiteral("29022024"), QStringLiteral("29022024")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        msgs.clear();
        digita(c.campo, c.recusado);
        enter();
        ASSERT_EQ(msgs.shown.size(), 1);
        ASSERT_EQ(QApplication::focusWidget(), c.campo);
        QTest::keyClicks(c.campo, c.digitado);
        enter();
        // Still one box means the second Enter passed.
        EXPECT_EQ(msgs.shown.size(), 1) << msgs.texts().join('|').toStdString();
        EXPECT_FALSE(janela->invalido(c.campo));
        const auto *mascara = qobject_cast<CampoMascara *>(c.campo);
        // A masked field is compared by its digits (valor), any other by its text.
        EXPECT_EQ(mascara ? mascara->valor() : c.campo->text(), c.depois);
    }
}

TEST_F(FormKit, DateChecksReadTheDigitsOfTheMaskedField)
{
    struct Caso {
        const char *digitado;
        bool passa;
    };
    // An empty date passes, 29022024 is a valid leap day, 31022024 is not a date and "0102" is
    // incomplete.
    for (const Caso &c : {Caso{"", true}, Caso{"29022024", true}, Caso{"31022024", false}, Caso{"0102", false}}) {
        SCOPED_TRACE(c.digitado);
        msgs.clear();
        ui().txtData->defineValor({});
        foca(ui().txtData);
        // The mask is selected before typing so the keys overwrite it from the start.
        ui().txtData->selecionaMascara();
        QTest::keyClicks(ui().txtData, QString::fromLatin1(c.digitado));
        enter();
        EXPECT_EQ(janela->invalido(ui().txtData), !c.passa);
        EXPECT_EQ(msgs.lastText(), c.passa ? QString() : QStringLiteral("Data inválida, formato incorreto"));
        // On success the focus goes to the first enabled of "&Incluir", "&Alterar", "&Fim".
        EXPECT_EQ(QApplication::focusWidget(), c.passa ? static_cast<QWidget *>(ui().cmdFim) : ui().txtData);
    }
}

TEST_F(FormKit, EnterOnAButtonClicksIt)
{
    // Code 12 is new, so after the empty date the focus lands on the enabled "&Incluir", and Enter
    // clicks it.
    preenche(QStringLiteral("12"), QStringLiteral("Doze"), QStringLiteral("24"), QString());
    ASSERT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
    enter();
    EXPECT_EQ(janela->acoes, QStringList{QStringLiteral("incluir")});
}

// ---------------------------------------------------------------------------------------------
// Quiet replay

TEST_F(FormKit, TheActionRunsOnlyWhenEveryCheckPassesQuietly)
{
    preenche(QStringLiteral("12"), QStringLiteral("Doze"), QStringLiteral("24"), QStringLiteral("01022024"));
    // Cleared so that only the modes of the replay triggered by the click remain.
    janela->modosCodigo.clear();
    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);

    EXPECT_EQ(janela->acoes, QStringList{QStringLiteral("incluir")});
    EXPECT_EQ(janela->tabela.value(QStringLiteral("00012")), QStringLiteral("Doze"));
    // The replay ran the code check once in silent mode, showed nothing, and only then did the
    // action write 00012.
    EXPECT_EQ(janela->modosCodigo, QList<ModoValidacao>{ModoValidacao::Silencioso});
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(FormKit, APassingReplayMovesNoFocus)
{
    preenche(QStringLiteral("12"), QStringLiteral("Doze"), QStringLiteral("24"), QString());
    foca(ui().cmdLimpar);
    // Both the default and the closing mode pass without moving the focus; the last recorded mode
    // shows the mode reached the code check.
    EXPECT_TRUE(janela->consisteCampos());
    EXPECT_EQ(QApplication::focusWidget(), ui().cmdLimpar);
    EXPECT_TRUE(janela->consisteCampos(ModoValidacao::Encerramento));
    EXPECT_EQ(QApplication::focusWidget(), ui().cmdLimpar);
    EXPECT_EQ(janela->modosCodigo.last(), ModoValidacao::Encerramento);
}

TEST_F(FormKit, TheFirstFailingFieldStopsTheActionAndTakesTheFocus)
{
    preenche(QStringLiteral("12"), QStringLiteral("Doze"), QStringLiteral("24"), QString());
    // Both fields are changed after their checks passed. The replay stops at the first failure, so
    // the description takes the focus and the box, and the quantity "x" is never checked.
    ui().txtDescrição->clear();   // changed by the program after its check passed
    ui().txtQuantidade->setText(QStringLiteral("x"));
    msgs.clear();
    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);

    EXPECT_TRUE(janela->acoes.isEmpty());
    EXPECT_FALSE(janela->tabela.contains(QStringLiteral("00012")));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Descrição inválida, não pode estar em branco")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
    EXPECT_TRUE(janela->invalido(ui().txtDescrição));
    EXPECT_FALSE(janela->invalido(ui().txtQuantidade));   // never reached
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
}

TEST_F(FormKit, AQuestionOfACheckIsAskedAgainByTheReplay)
{
    // A quantity of 13 makes its check ask a question: Sim accepts it while typing. The replay
    // asks the same question again, and Nao refuses it, so the action does not run and the field
    // becomes invalid and takes the focus.
    msgs.answers = {Resposta::Sim, Resposta::Nao};
    preenche(QStringLiteral("12"), QStringLiteral("Doze"), QStringLiteral("13"), QString());
    EXPECT_FALSE(janela->invalido(ui().txtQuantidade));

    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);

    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
    EXPECT_EQ(msgs.shown[1].texto, msgs.shown[0].texto);
    EXPECT_TRUE(janela->acoes.isEmpty());
    EXPECT_TRUE(janela->invalido(ui().txtQuantidade));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtQuantidade);
}

// ---------------------------------------------------------------------------------------------
// Focus look, hints, key labels

TEST_F(FormKit, FocusLookHintAndSelection)
{
    // On entry the field takes the focus colour and its hint, and the whole text is selected.
    ui().txtDescrição->setText(QStringLiteral("Caixa   "));
    foca(ui().txtDescrição);
    EXPECT_EQ(corTexto(ui().txtDescrição), CorFoco);
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("Descrição do registro"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Caixa"));   // tab index 1: trailing blanks go
    EXPECT_EQ(ui().txtDescrição->selectedText(), QStringLiteral("Caixa"));

    foca(ui().cmdLimpar);
    EXPECT_EQ(corTexto(ui().txtDescrição), CorNormal);
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("Cancelar a operação em andamento"));
    foca(ui().txtData);
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("Data do registro. F2 - Calendário"));
    // All ten characters of "##/##/####" are selected, separators included.
    EXPECT_EQ(ui().txtData->selectedText().size(), 10);   // the whole mask

    // The code field has tab index 0, so its trailing blanks are kept and selected with the rest.
    ui().txtCódigo->setText(QStringLiteral("12   "));
    foca(ui().txtCódigo);
    EXPECT_EQ(IndiceTabulacao(ui().txtCódigo), 0);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("12   "));   // tab index 0 keeps them
    EXPECT_EQ(ui().txtCódigo->selectedText(), QStringLiteral("12   "));
}

TEST_F(FormKit, TheSimplerFocusLooksWriteOnlyAHintThatIsNotBlank)
{
    // A blank hint leaves the earlier hint line as it was. The field still takes the focus colour,
    // and its text is selected untrimmed.
    janela->dica(QStringLiteral("antes"));
    ui().txtDescrição->setText(QStringLiteral("Caixa  "));
    EntraFocoSimples(ui().txtDescrição, QStringLiteral("   "));
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("antes"));
    EXPECT_EQ(corTexto(ui().txtDescrição), CorFoco);
    EXPECT_EQ(ui().txtDescrição->selectedText(), QStringLiteral("Caixa  "));   // nothing trimmed

    // On the masked field EntraFocoSimples selects nothing, while EntraFocoMascara selects the
    // whole mask, blanks included, and writes its hint.
    ui().txtData->defineValor(QStringLiteral("0102"));
    ui().txtData->deselect();
    EntraFocoSimples(ui().txtData, QString());
    EXPECT_FALSE(ui().txtData->hasSelectedText());
    EntraFocoMascara(ui().txtData, QStringLiteral("Data"));
    EXPECT_EQ(ui().txtData->selectedText(), QStringLiteral("01/02/    "));
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("Data"));

    EntraFoco(ui().txtQuantidade, QString());   // an empty hint empties the line
    EXPECT_EQ(janela->linhaDica()->text(), QString());
    SaiFoco(ui().txtQuantidade);
    EXPECT_EQ(corTexto(ui().txtQuantidade), CorNormal);
}

TEST_F(FormKit, LeavingAButtonEmptiesTheHintLine)
{
    // Moving from a button to a field shows the field's own hint in place of the button's.
    foca(ui().cmdFim);
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("Terminar a execução do programa"));
    foca(ui().txtQuantidade);
    EXPECT_EQ(janela->linhaDica()->text(), QStringLiteral("Quantidade em unidades"));
}

TEST_F(FormKit, KeyLabelTurnsRedAndBackOnChangeOrFocus)
{
    // An accepted code colours its label. A programmatic setText runs the change handler and
    // restores the normal colour.
    digita(ui().txtCódigo, QStringLiteral("12"));
    enter();
    ASSERT_EQ(corRotulo(ui().lblCódigo), CorChaveAceita);
    ui().txtCódigo->setText(QStringLiteral("13"));   // set by the program: the change handler runs
    EXPECT_EQ(corRotulo(ui().lblCódigo), corNormalRotulo());

    // Under SoFoco a change keeps the colour, and only entering the field again restores it.
    janela->regraRotulos(RegraRotulos::SoFoco);
    digita(ui().txtCódigo, QStringLiteral("12"));
    enter();
    ui().txtCódigo->setText(QStringLiteral("13"));
    EXPECT_EQ(corRotulo(ui().lblCódigo), CorChaveAceita);
    foca(ui().txtCódigo);
    EXPECT_EQ(corRotulo(ui().lblCódigo), corNormalRotulo());

    // A label repainted on purpose is still reset by clicking "&Limpar".
    janela->pintaRotulo(ui().txtCódigo);
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    EXPECT_EQ(corRotulo(ui().lblCódigo), corNormalRotulo());
}

// ---------------------------------------------------------------------------------------------
// Pickers and the Enter after a pick

// Opens a real modal dialog as a picker does; 'escolhe' runs once the dialog has the focus.
void mostraSeletor(const std::function<void(QDialog &)> &escolhe, QWidget *dono = nullptr)
{
    // The line edit is the dialog's only focusable child, so it takes the focus. The zero-delay
    // timer fires inside exec's modal loop, waits for that focus and then runs escolhe, which must
    // accept or reject to end exec.
    QDialog d(dono);
    d.setObjectName(QStringLiteral("frmGridAll"));
    auto *lista = new QLineEdit(&d);
    lista->setObjectName(QStringLiteral("grdconsulta"));
    QTimer::singleShot(0, &d, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == lista; }));
        escolhe(d);
    });
    d.exec();
}

TEST_F(FormKit, APickWritesTheFieldAndItsEnterArrivesOnceAfterThePickerClosed)
{
    // -1 marks "not reached". The value read after the picker returns is the number of code checks
    // run so far.
    int enterNoHandler = -1;
    janela->picker = [&] {
        // While the picker is open, the kit reports the window and field the pick is for.
        EXPECT_EQ(Formulario::alvoEscolha(), janela);
        EXPECT_EQ(Formulario::campoEscolha(), ui().txtCódigo);
        mostraSeletor([](QDialog &d) {
            // The picked "7" is written to the code field; the check and its padding wait for the
            // delayed Enter.
            Formulario::entregaEscolha(QStringLiteral("7"));
            EnviaTecla();   // a second request during the same pick adds nothing
            d.accept();
        });
        enterNoHandler = janela->modosCodigo.size();
    };
    // Saved so the test can show that returning from the picker is not counted as a new entry.
    const int entradas = janela->entradasCodigo;
    foca(ui().txtCódigo);
    QTest::keyClick(ui().txtCódigo, Qt::Key_F2);

    EXPECT_EQ(enterNoHandler, 0);              // not while the picker was open nor in the handler
    EXPECT_TRUE(janela->modosCodigo.isEmpty());   // nor before the event loop runs again
    // The window system gives the focus back to the calling window.
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui().txtDescrição; }));
    // By the time the focus reaches the description, the delayed Enter has run. The extra pass
    // gives any second Enter a chance to arrive, and modosCodigo would show it.
    QCoreApplication::processEvents();

    EXPECT_EQ(janela->modosCodigo, QList<ModoValidacao>{ModoValidacao::Interativo});
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00007"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Sete"));
    EXPECT_EQ(janela->entradasCodigo, entradas);   // coming back from the picker is no new entry
}

TEST_F(FormKit, ACancelledPickWritesNothingAndSendsNoEnter)
{
    ui().txtCódigo->setText(QStringLiteral("3"));
    // Rejecting writes nothing, so "3" stays, no check runs and no entry is counted.
    janela->picker = [] { mostraSeletor([](QDialog &d) { d.reject(); }); };
    foca(ui().txtCódigo);
    const int entradas = janela->entradasCodigo;
    QTest::keyClick(ui().txtCódigo, Qt::Key_F2);
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui().txtCódigo; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("3"));
    EXPECT_TRUE(janela->modosCodigo.isEmpty());
    EXPECT_EQ(janela->entradasCodigo, entradas);   // the focus came back: no new entry

    foca(ui().txtDescrição);   // a real return to the field is a new entry
    foca(ui().txtCódigo);
    EXPECT_EQ(janela->entradasCodigo, entradas + 1);
}

TEST_F(FormKit, F2CopiesAGridAndIsSwallowedEverywhere)
{
    Grade &g = *ui().grdconsulta;
    // A 3x3 grid with cells "a0" to "c2". Column 1 is hidden by width 0, and the selection runs
    // from row 1 column 2 to row 2 column 0, corners given in reverse.
    g.setRows(3);
    g.setCols(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            g.setColWidth(c, 900);
            g.setTextMatrix(r, c, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
        }
    g.setColWidth(1, 0);   // a hidden column is left out
    g.setRow(1);
    g.setCol(2);
    g.setRowSel(2);
    g.setColSel(0);
    // The clipboard is preset so an untouched F2 leaves "antes" there.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    ContaTeclas naGrade(&g);
    ContaTeclas naQuantidade(ui().txtQuantidade);

    foca(&g);
    QTest::keyClick(&g, Qt::Key_F2);
    // Rows 1 and 2 with columns a and c only; each cell is followed by a tab and each row by a
    // carriage return.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a1\tc1\t\ra2\tc2\t\r"));

    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    foca(ui().txtQuantidade);   // no picker for this field
    QTest::keyClick(ui().txtQuantidade, Qt::Key_F2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
    // F2 reached neither the grid nor the field: the kit took it in both.
    EXPECT_TRUE(naGrade.teclas.isEmpty());
    EXPECT_TRUE(naQuantidade.teclas.isEmpty());
}

TEST_F(FormKit, EnviaTeclaOutsideAPickReachesTheFocusedFieldOnce)
{
    digita(ui().txtCódigo, QStringLiteral("12"));
    // Two requests before the event loop runs queue a single Enter. Nothing is checked until
    // processEvents, and a later pass adds no second check.
    EnviaTecla();
    EnviaTecla();
    EXPECT_TRUE(janela->modosCodigo.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->modosCodigo, QList<ModoValidacao>{ModoValidacao::Interativo});
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->modosCodigo.size(), 1);
}

TEST_F(FormKit, EnviaTeclaFromAnOpenDialogWaitsUntilItHasClosed)
{
    digita(ui().txtCódigo, QStringLiteral("12"));
    int durante = -1;
    // Requests made while a modal dialog is open are not delivered inside it, even after
    // processEvents. One check runs after the dialog closes and the area is active again.
    mostraSeletor([&](QDialog &d) {
        EnviaTecla();
        EnviaTecla();
        QCoreApplication::processEvents();
        durante = janela->modosCodigo.size();
        d.accept();
    }, area.get());
    EXPECT_EQ(durante, 0);
    area->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela->modosCodigo.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->modosCodigo, QList<ModoValidacao>{ModoValidacao::Interativo});
}

TEST_F(FormKit, AModeHeldByTheProgramIsSeenByItsHandlers)
{
    QList<ModoValidacao> vistos;
    // Inside emModo the window reports the held mode, even after a check run with its own
    // interactive mode. After the lambda the window is back to interactive.
    janela->emModo(ModoValidacao::Silencioso, [&] {
        vistos << janela->modo();
        janela->valida(ui().txtCódigo, ModoValidacao::Interativo);   // a check inside keeps its own mode
        vistos << janela->modo();
    });
    vistos << janela->modo();
    EXPECT_EQ(vistos, (QList<ModoValidacao>{ModoValidacao::Silencioso, ModoValidacao::Silencioso, ModoValidacao::Interativo}));
}

TEST(Ampulheta, ThePointerComesBackWhateverWayTheOperationEnds)
{
    try {
        // The wait pointer is set on construction. restaura removes it and retoma brings it back;
        // the throw then unwinds the object, and the test expects no override left after the
        // catch.
        Ampulheta a;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        a.restaura();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        a.retoma();
        throw std::runtime_error("falha");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A box opened while the hourglass shows: the normal pointer while it is open, the hourglass
// again after, with no call of the window's.
TEST(Ampulheta, AMessageBoxShowsTheNormalPointerAndGivesTheBusyOneBack)
{
    // With no scripted messages installed here, Informa opens a real modal box. The zero-delay
    // timer runs in its loop, reads the pointer shape and closes it.
    defineMensagens(nullptr);
    Ampulheta a;
    Qt::CursorShape aberta = Qt::WaitCursor;
    QTimer::singleShot(0, [&] {
        QWidget *caixa = QApplication::activeModalWidget();
        ASSERT_NE(caixa, nullptr);
        aberta = QApplication::overrideCursor()->shape();
        caixa->close();
    });
    Informa(QStringLiteral("Teste"));
    EXPECT_EQ(aberta, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// ---------------------------------------------------------------------------------------------
// Access keys

// Alt and a letter, with the focus in the code field: a button wins over a label of its letter,
// the first label over a later one; a disabled button of the letter takes the key and does
// nothing, though an enabled button has the same letter; a group box and a tab page give the
// focus to their first control, the page shown first; a disabled group box swallows its letter.
TEST_F(FormKit, AccessKeysReachOneControlEachAndADisabledHolderSwallowsItsLetter)
{
    QWidget *w = janela;
    // Names, places and shows a control and returns it with its own type.
    const auto novo = [](auto *controle, const char *nome, QRect onde) {
        controle->setObjectName(QString::fromLatin1(nome));
        controle->setGeometry(onde);
        controle->show();
        return controle;
    };
    // "&Descrição" and "Quanti&dade" both hold D, so the first label must win. Each buddy is where
    // the focus goes.
    ui().lblCódigo->setText(QStringLiteral("Código (&L)"));
    ui().lblCódigo->setBuddy(ui().txtCódigo);
    ui().lblDescrição->setText(QStringLiteral("&Descrição"));
    ui().lblDescrição->setBuddy(ui().txtDescrição);
    ui().lblQuantidade->setText(QStringLiteral("Quanti&dade"));
    ui().lblQuantidade->setBuddy(ui().txtQuantidade);
    auto *todos = novo(new QPushButton(QStringLiteral("&Excluir Todos"), w), "cmdExcluirTodos", {600, 10, 120, 26});
    QObject::connect(todos, &QPushButton::clicked, janela, [this] { janela->acoes << QStringLiteral("excluir todos"); });
    auto *grupo = novo(new QGroupBox(QStringLiteral("&Grupo"), w), "fraGrupo", {600, 40, 200, 60});
    auto *noGrupo = novo(new QLineEdit(grupo), "txtNoGrupo", {10, 25, 100, 22});
    auto *inerte = novo(new QGroupBox(QStringLiteral("&Xis"), w), "fraXis", {600, 110, 200, 60});
    novo(new QLineEdit(inerte), "txtNoXis", {10, 25, 100, 22});
    inerte->setEnabled(false);
    auto *abas = novo(new QTabWidget(w), "tabAbas", {600, 180, 250, 100});
    auto *pagina1 = new QWidget;
    auto *naPagina1 = novo(new QLineEdit(pagina1), "txtPagina1", {5, 5, 100, 22});
    auto *pagina2 = new QWidget;
    auto *naPagina2 = novo(new QLineEdit(pagina2), "txtPagina2", {5, 5, 100, 22});
    abas->addTab(pagina1, QStringLiteral("Página &1"));
    abas->addTab(pagina2, QStringLiteral("Página &2"));
    // The disabled Excluir is a precondition for the Alt+E row.
    ASSERT_FALSE(ui().cmdExcluir->isEnabled());

    const struct {
        Qt::Key letra;
        QWidget *dono;
        QWidget *foco;   // where the focus is afterwards
        QStringList acoes;
    } casos[] = {
        {Qt::Key_L, ui().cmdLimpar, ui().txtCódigo, {}},         // "&Limpar" focuses the code again
        {Qt::Key_D, ui().lblDescrição, ui().txtDescrição, {}},
        {Qt::Key_E, ui().cmdExcluir, ui().txtCódigo, {}},        // not "&Excluir Todos"
        {Qt::Key_G, grupo, noGrupo, {}},
        {Qt::Key_X, inerte, ui().txtCódigo, {}},
        {Qt::Key_2, pagina2, naPagina2, {}},
        {Qt::Key_1, pagina1, naPagina1, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QKeySequence(c.letra).toString().toStdString());
        foca(ui().txtCódigo);
        janela->acoes.clear();
        // The owner of each letter is resolved first, then the real key is sent.
        EXPECT_EQ(janela->donoAcesso(c.letra), c.dono);
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.foco);
        EXPECT_EQ(janela->acoes, c.acoes);
    }
    // Alt+1, the last row, left page 1 shown.
    EXPECT_EQ(abas->currentWidget(), pagina1);
    // A letter no control holds is left to the menu bar.
    EXPECT_EQ(janela->donoAcesso(Qt::Key_Q), nullptr);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Activation and closing

TEST_F(FormKit, ActivationRecordsTheActiveWindowAndClosingUnticksTheMenuEntry)
{
    // Activation in SetUp recorded the window's name, title and pointer as the active screen.
    EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmTabZQTeste"));
    EXPECT_EQ(telas().TituloTelaAtiva, QStringLiteral("Cadastro de Teste"));
    EXPECT_EQ(telas().TelaAtiva, janela);

    QAction entrada(QStringLiteral("1.9-. Teste"));
    entrada.setCheckable(true);
    entrada.setChecked(true);
    // The window is given a checked menu entry. Clicking "&Fim" closes its frame, and the QPointer
    // turns null once the frame is destroyed, after which the entry must be unticked.
    janela->defineEntradaMenu(&entrada, QStringLiteral("19"));
    QPointer<QMdiSubWindow> moldura = janela->moldura();
    QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    EXPECT_FALSE(entrada.isChecked());
}

}   // namespace

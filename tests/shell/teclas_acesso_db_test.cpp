// The access keys of the active child window win over the menu bar's, typed as Alt and a letter
// where the focus is: a button of the window is pressed, a label's field takes the focus, a
// disabled button of the letter swallows it; only a letter no control of the window holds opens
// the menu bar. And the company-access window's own messages.

#include "JanelaPrincipalTeste.h"
#include "ScriptedStarter.h"

#include "core/grid/Grade.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

template <class T>
T *controleDe(QWidget *j, const char *nome)
{
    T *w = j ? j->findChild<T *>(QString::fromUtf8(nome)) : nullptr;
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

class TeclasAcesso : public test::JanelaPrincipalTeste
{
protected:
    // The login deletes the user's stale item locks.
    void preparaDados() override { LiberaBloqueios(); }
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    static void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    static bool focoEm(QWidget *w)
    {
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; });
    }
    // The main window is still there for the user: no "&Volta", no end.
    void continuaLogado()
    {
        EXPECT_TRUE(principal->isVisible());
        EXPECT_EQ(voltas->count(), 0);
        EXPECT_EQ(fins, 0);
        EXPECT_FALSE(menuAberto());
    }

    test::ScriptedStarter programas;
};

}   // namespace

TEST_F(TeclasAcesso, AltVInTheServiceWindowVerifiesTheStockAndTheUserStaysLoggedIn)
{
    servicoDemo();
    mostra();
    QWidget *sep = abre("mnuMovZQSep");
    ASSERT_NE(sep, nullptr);
    mostraServico(sep);
    auto *verificar = controleDe<QPushButton>(sep, "cmdVerificar");
    ASSERT_EQ(verificar->text(), QStringLiteral("&Verificar Estoque"));

    alt(Qt::Key_V);
    // The stock was verified: the plan is written and its window is shown over the service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return aberta("frmMovZQSepVer") != nullptr; }));
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM VERATENDIMENTO")).value(0).toInt(), 1);
    continuaLogado();
    EXPECT_NE(aberta("frmMovZQSep"), nullptr);
}

TEST_F(TeclasAcesso, AltCConfirmsInTheStockEntryWindowInsteadOfOpeningTheQueriesMenu)
{
    mostra();
    QWidget *trn = abre("mnuMovZQTrn");
    ASSERT_NE(trn, nullptr);
    auto *confirmaBotao = controleDe<QPushButton>(trn, "cmdIncluir");
    ASSERT_EQ(confirmaBotao->text(), QStringLiteral("&Confirma"));
    confirma(controleDe<QLineEdit>(trn, "txtCodigoItem"), QStringLiteral("AD-ARROZ5KG"));
    confirma(controleDe<QLineEdit>(trn, "txtDocumento"), QStringLiteral("SAI"));
    confirma(controleDe<QLineEdit>(trn, "txtNúmero"), QStringLiteral("1"));
    confirma(controleDe<QLineEdit>(trn, "txtLocalização"), QStringLiteral("A-01-01"));
    confirma(controleDe<QLineEdit>(trn, "txtLote"), QStringLiteral("L2024-0117"));
    confirma(controleDe<QLineEdit>(trn, "txtQuantidade"), QStringLiteral("12"));
    confirma(controleDe<QLineEdit>(trn, "txtAplicacao"), QStringLiteral("SAI-EXPEDICAO"));
    auto *observacao = controleDe<QLineEdit>(trn, "txtDescrição");
    ASSERT_TRUE(focoEm(observacao));
    QTest::keyClicks(observacao, QStringLiteral("AMOSTRA"));
    ASSERT_TRUE(confirmaBotao->isEnabled());

    alt(Qt::Key_C);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS")).value(0).toInt(), 1);
    continuaLogado();
}

TEST_F(TeclasAcesso, AltCCopiesTheGrantsAndTheCopyWindowOpensOnTheFirstUser)
{
    mostra();
    QWidget *per = abre("mnuTabZQPer");
    ASSERT_NE(per, nullptr);
    confirma(controleDe<QLineEdit>(per, "txtMatricula"), QStringLiteral("RESTRITO"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controleDe<QPushButton>(per, "cmdCopia")->isEnabled(); }));
    foca(controleDe<QLineEdit>(per, "txtMatricula"));

    alt(Qt::Key_C);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aberta("frmTabZQPerCop") != nullptr; }));
    QWidget *cop = aberta("frmTabZQPerCop");
    EXPECT_TRUE(focoEm(controleDe<QLineEdit>(cop, "txtMatriculaInicial")));
    continuaLogado();

    // What the user types now goes into the first user of the range.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ALVO"));
    EXPECT_EQ(controleDe<QLineEdit>(cop, "txtMatriculaInicial")->text().trimmed(), QStringLiteral("ALVO"));
}

TEST_F(TeclasAcesso, ALabelsKeyFocusesItsFieldADisabledButtonSwallowsItsKeyOthersOpenTheMenu)
{
    mostra();
    QWidget *emp = abre("mnuTabZQPerEmp");
    ASSERT_NE(emp, nullptr);
    auto *matricula = controleDe<QLineEdit>(emp, "txtMatricula");
    auto *empresa = controleDe<QLineEdit>(emp, "txtCódigoEmpresa");
    ASSERT_TRUE(focoEm(matricula));

    // "Em&presa": its field takes the focus.
    alt(Qt::Key_P);
    EXPECT_TRUE(focoEm(empresa));
    continuaLogado();

    // "&Alterar" is disabled until a grant is shown: Alt+A neither changes anything nor starts
    // the menu's "C&alculadora".
    ASSERT_FALSE(controleDe<QPushButton>(emp, "cmdAlterar")->isEnabled());
    alt(Qt::Key_A);
    EXPECT_TRUE(programas.started.isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty());
    continuaLogado();

    // No control of the window has "J": the menu bar's "&Janela" opens.
    alt(Qt::Key_J);
    ASSERT_TRUE(QTest::qWaitFor([] { return menuAberto(); }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    EXPECT_EQ(menu, principal->submenu(QStringLiteral("mnuJan")));
    menu->close();
}

// "&Excluir" is off while a field has the focus; it still holds Alt+E, so "&Excluir Todas",
// whose question has Yes as its default, is never pressed by it: Alt+E and Enter delete nothing.
TEST_F(TeclasAcesso, AltEWithTheFocusInAFieldOfTheGrantWindowDeletesNothing)
{
    mostra();
    QWidget *per = abre("mnuTabZQPer");
    ASSERT_NE(per, nullptr);
    confirma(controleDe<QLineEdit>(per, "txtMatricula"), QStringLiteral("RESTRITO"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controleDe<QPushButton>(per, "cmdExcluirT")->isEnabled(); }));
    auto *funcao = controleDe<QLineEdit>(per, "txtFunção");
    ASSERT_TRUE(focoEm(funcao));
    ASSERT_FALSE(controleDe<QPushButton>(per, "cmdExcluir")->isEnabled());
    const auto concessoes = [this] {
        return banco()
            .openRecordset(QStringLiteral("SELECT COUNT(*) FROM AUTORIZAMATRZ WHERE MATRICULA = 'RESTRITO       '"))
            .value(0)
            .toInt();
    };
    ASSERT_EQ(concessoes(), 2);

    alt(Qt::Key_E);
    EXPECT_EQ(QApplication::focusWidget(), funcao);
    enter();
    QCoreApplication::processEvents();
    EXPECT_EQ(concessoes(), 2);
    for (const Caixa &c : std::as_const(msgs.shown))
        EXPECT_NE(c.tipo, TipoCaixa::Confirmacao) << c.texto.toStdString();
    continuaLogado();
}

// In the partner register the labels' letters give way to the buttons': Alt+L clears the
// window, Alt+F closes it.
TEST_F(TeclasAcesso, AltLClearsThePartnerWindowAndAltFClosesIt)
{
    mostra();
    QWidget *dtc = abre("mnuTabZQDtc");
    ASSERT_NE(dtc, nullptr);
    auto *tipo = controleDe<QComboBox>(dtc, "txtTipoEmpresa");
    foca(tipo);
    tipo->setEditText(QStringLiteral("C"));
    enter();
    confirma(controleDe<QLineEdit>(dtc, "txtCódigoEmpresa"), QStringLiteral("1"));
    auto *nome = controleDe<QLineEdit>(dtc, "txtRazaoSocial");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nome->text().trimmed().isEmpty(); }));
    foca(nome);

    alt(Qt::Key_L);
    EXPECT_TRUE(nome->text().trimmed().isEmpty());
    EXPECT_NE(aberta("frmTabZQDtc"), nullptr);
    continuaLogado();

    alt(Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return aberta("frmTabZQDtc") == nullptr; }));
    continuaLogado();
}

TEST_F(TeclasAcesso, TheCompanyAccessWindowShowsItsOwnMessages)
{
    mostra();
    QWidget *emp = abre("mnuTabZQPerEmp");
    ASSERT_NE(emp, nullptr);
    confirma(controleDe<QLineEdit>(emp, "txtMatricula"), QStringLiteral("DEMO"));
    auto *empresa = controleDe<QLineEdit>(emp, "txtCódigoEmpresa");
    ASSERT_TRUE(focoEm(empresa));
    const struct {
        const char *digitado;
        const char *mensagem;
    } casos[] = {
        {" ", "Código de Empresa inválido. Corrija e tente novamente."},
        {"77", "Empresa não cadastrada, verifique e corrija"},
    };
    for (const auto &c : casos) {
        msgs.clear();
        confirma(empresa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.digitado;
    }
}

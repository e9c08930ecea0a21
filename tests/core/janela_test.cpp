// The window bases: child windows and their hand-back, dialogs and their keys, captions.

#include "ScriptedMessages.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Botoes.h"
#include "core/forms/Janela.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// A parent window as the service window is: a hidden PChave, "&Limpar", and a refresh that
// must run once per return.
class Pai : public JanelaFilha
{
public:
    Pai()
    {
        setObjectName(QStringLiteral("frmMovZQSep"));
        resize(400, 300);
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtUnidade"));
        pchave = new QLineEdit(this);
        pchave->setObjectName(QStringLiteral("PChave"));
        pchave->hide();
        limpar = new QPushButton(QStringLiteral("&Limpar"), this);
        limpar->setObjectName(QStringLiteral("cmdLimpar"));
        limpar->move(0, 40);
    }

    QLineEdit *campo;
    QLineEdit *pchave;
    QPushButton *limpar;
    QStringList retornos;

protected:
    void retornoFilha(const QString &palavra) override { retornos.append(palavra); }
};

class Janelas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        area.resize(1000, 700);
        pai = new Pai;
        pai->defineEntradaMenu(&entrada, QStringLiteral("25"));
        pai->mostraEm(&area)->move(40, 30);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    JanelaFilha *novaFilha()
    {
        auto *f = new JanelaFilha;
        f->setObjectName(QStringLiteral("frmMovZQSepDet"));
        f->resize(300, 200);
        return f;
    }

    QMdiArea area;
    QAction entrada{QStringLiteral("2.5-. Atendimento")};
    Pai *pai = nullptr;
};

TEST_F(Janelas, AChildHandsControlBackThroughPChave)
{
    JanelaFilha *filha = novaFilha();
    filha->definePalavraRetorno(QStringLiteral("VoltarVer"));
    pai->abreFilha(filha, Devolucao::PChave);

    EXPECT_FALSE(pai->isEnabled());
    EXPECT_FALSE(entrada.isEnabled());
    // 200 twips right and 300 below the parent's corner.
    EXPECT_EQ(filha->moldura()->pos(), pai->moldura()->pos() + QPoint(13, 20));

    QPointer<QMdiSubWindow> moldura = filha->moldura();
    filha->fecha();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));

    EXPECT_TRUE(pai->isEnabled());
    EXPECT_TRUE(entrada.isEnabled());
    EXPECT_EQ(pai->retornos, QStringList{QStringLiteral("VoltarVer")});   // one refresh
    EXPECT_TRUE(pai->pchave->text().isEmpty());
    EXPECT_EQ(area.activeSubWindow(), pai->moldura());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pai->limpar; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(pai->retornos.size(), 1);
}

TEST_F(Janelas, TheSimplerChildOnlyDisablesAndEnablesItsParent)
{
    JanelaFilha *filha = novaFilha();
    pai->abreFilha(filha, Devolucao::Simples);
    EXPECT_FALSE(pai->isEnabled());
    EXPECT_TRUE(entrada.isEnabled());
    EXPECT_EQ(filha->moldura()->pos(), pai->moldura()->pos() + QPoint(13, 20));

    QPointer<QMdiSubWindow> moldura = filha->moldura();
    filha->close();   // closed by itself, not through its frame
    ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    EXPECT_TRUE(pai->isEnabled());
    EXPECT_TRUE(pai->retornos.isEmpty());
}

TEST_F(Janelas, CaptionOfTheFamilies)
{
    sessao().MatriculaUsuario = QStringLiteral("JOAO           ");
    sessao().NomeAbrevEmpresaLogada = QStringLiteral("ZQ LOG");
    sessao().NomeEmpresaLogada = QStringLiteral("  ZQ Logística Armazéns Gerais");
    const QRegularExpression data(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d:\\d\\d)?$"));

    pai->defineLegenda(QStringLiteral("Encerramento de Atendimento"), EmpresaNaLegenda::Abreviada);
    const QString abreviada = QStringLiteral("Encerramento de Atendimento - JOAO (ZQ LOG) - ");
    ASSERT_TRUE(pai->windowTitle().startsWith(abreviada));
    EXPECT_TRUE(data.match(pai->windowTitle().mid(abreviada.size())).hasMatch());

    const QString nome15 = Legenda(QStringLiteral("Consulta"), EmpresaNaLegenda::Nome15);
    EXPECT_TRUE(nome15.startsWith(QStringLiteral("Consulta - JOAO (ZQ Logística Ar) - ")));

    EXPECT_EQ(TextoDataHora(QDateTime(QDate(2024, 2, 1), QTime(0, 0))), QStringLiteral("01/02/2024"));
    EXPECT_EQ(TextoDataHora(QDateTime(QDate(2024, 2, 1), QTime(9, 5, 7))), QStringLiteral("01/02/2024 09:05:07"));
    EXPECT_EQ(Pixels(200), 13);
    EXPECT_EQ(Pixels(300), 20);
}

TEST_F(Janelas, F3OnlyWhereTheWindowAsksForIt)
{
    int abertos = 0;
    pai->campo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pai->campo; }));
    QTest::keyClick(pai->campo, Qt::Key_F3);
    EXPECT_EQ(abertos, 0);

    pai->seletor({QStringLiteral("TXTUNIDADE")}, [&] { ++abertos; }, Qt::Key_F3);
    QTest::keyClick(pai->campo, Qt::Key_F3);
    QTest::keyClick(pai->campo, Qt::Key_F2);   // F3's picker is not F2's
    EXPECT_EQ(abertos, 1);
}

// ---------------------------------------------------------------------------------------------

class DialogoCep : public Dialogo
{
public:
    DialogoCep()
    {
        setObjectName(QStringLiteral("frmBuscaCEP"));
        setWindowTitle(QStringLiteral("Consulta CEP"));
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtCEP"));
    }
    QLineEdit *campo;
};

TEST(Dialogos, EscClosesOnlyTheDialogsThatAskForIt)
{
    DialogoCep semEsc;
    semEsc.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&semEsc));
    QTest::keyClick(semEsc.campo, Qt::Key_Escape);
    EXPECT_TRUE(semEsc.isVisible());
    semEsc.hide();

    DialogoCep comEsc;
    comEsc.fechaComEsc();
    comEsc.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&comEsc));
    QTest::keyClick(comEsc.campo, Qt::Key_Escape);
    EXPECT_FALSE(comEsc.isVisible());
    EXPECT_EQ(comEsc.result(), QDialog::Rejected);
}

TEST(Dialogos, ActivationIsRecordedOnlyWhenTheDialogAsks)
{
    sessao().limpa();
    QWidget chamador;
    telas().NomeTelaAtiva = QStringLiteral("frmTabZQFun");
    telas().TelaAtiva = &chamador;
    {
        DialogoCep lista;
        lista.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
        EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmTabZQFun"));
        EXPECT_EQ(telas().TelaAtiva, &chamador);
    }
    DialogoCep cep;
    cep.registraAtivacao(true);
    cep.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cep));
    EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmBuscaCEP"));
    EXPECT_EQ(telas().TituloTelaAtiva, QStringLiteral("Consulta CEP"));
    EXPECT_EQ(telas().TelaAtiva, &cep);
    cep.hide();   // the names stay; the grids' active window is the one before again
    EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmBuscaCEP"));
    EXPECT_EQ(telas().TelaAtiva, &chamador);
}

TEST(Dialogos, WindowKeysComeBeforeTheControls)
{
    DialogoCep c;
    int escs = 0;
    c.tecla(Qt::Key_Escape, [&] { ++escs; });
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    QTest::keyClick(c.campo, Qt::Key_Escape);
    EXPECT_EQ(escs, 1);
    EXPECT_TRUE(c.isVisible());
}

// ---------------------------------------------------------------------------------------------
// A window's handler goes on in the window once its message box is closed. A screen reader can
// press the window's "&Fim" behind the open box (the accessibility interface reaches a button that
// the box's modality keeps from the keyboard and the mouse): the window refuses to close then, and
// its handler ends in it once the box is closed; the next "&Fim" closes it.

namespace {

// The buttons of a window with a box: "&Ok" shows a box and then writes into the window.
template <class Base>
struct ComCaixa : Base {
    ComCaixa()
    {
        this->resize(300, 120);
        ok = new QPushButton(QStringLiteral("&Ok"), this);
        fim = new QPushButton(QStringLiteral("&Fim"), this);
        fim->move(0, 40);
        QObject::connect(ok, &QPushButton::clicked, this, [this] {
            Aviso(QStringLiteral("Não existe Ordem de Expedição na faixa informada com atendimento. Verifique e corrija"));
            ok->setText(QStringLiteral("&Outra"));   // the handler goes on in its window
        });
        QObject::connect(fim, &QPushButton::clicked, this, [this] { this->fecha(); });
    }
    QPushButton *ok;
    QPushButton *fim;
};

// A picker as the kit's are: a modal dialog over its window, closed by Escape.
struct Seletor : Dialogo {
    explicit Seletor(QWidget *pai) : Dialogo(pai)
    {
        setWindowTitle(QStringLiteral("Consulta para Selecionar CEP"));
        resize(240, 80);
        campo = new QLineEdit(this);
        fechaComEsc();
    }
    QLineEdit *campo;
};

// The buttons of a window with a picker: "&Ok" opens the picker (exec) and then writes into the
// window.
template <class Base>
struct ComSeletor : Base {
    ComSeletor()
    {
        this->resize(300, 120);
        ok = new QPushButton(QStringLiteral("&Ok"), this);
        fim = new QPushButton(QStringLiteral("&Fim"), this);
        fim->move(0, 40);
        QObject::connect(ok, &QPushButton::clicked, this, [this] {
            Seletor seletor(this);
            seletor.exec();
            ok->setText(QStringLiteral("&Outra"));   // the handler goes on in its window
        });
        QObject::connect(fim, &QPushButton::clicked, this, [this] { this->fecha(); });
    }
    QPushButton *ok;
    QPushButton *fim;
};

// Presses "&Ok"; while its modal window (a Modal) is open, presses "&Fim" as a screen reader does
// and then the key that closes the modal window, on its focus. Returns once it is closed.
template <class Modal>
void FimAtrasDoModal(QPushButton *ok, QPushButton *fim, Qt::Key tecla)
{
    bool apertado = false;
    QTimer::singleShot(0, fim, [&apertado, fim, tecla] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(dynamic_cast<Modal *>(modal));
        // After the window's own handler of "&Fim": the key on the modal window, once the events
        // of that press (a window's deferred deletion among them) are through.
        QObject::connect(fim, &QPushButton::clicked, modal, [&apertado, modal, tecla] {
            apertado = true;
            QTimer::singleShot(0, modal, [modal, tecla] {
                QWidget *foco = modal->focusWidget();
                QTest::keyClick(foco ? foco : modal, tecla);
            });
        });
        QAccessibleInterface *acesso = QAccessible::queryAccessibleInterface(fim);
        ASSERT_TRUE(acesso && acesso->actionInterface());
        acesso->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    ok->click();
    EXPECT_TRUE(apertado);
}

// Presses "&Ok"; while its box is open, presses "&Fim" as a screen reader does and then Enter on
// the box. Returns once the box is closed.
void FimAtrasDaCaixa(QPushButton *ok, QPushButton *fim) { FimAtrasDoModal<QMessageBox>(ok, fim, Qt::Key_Return); }

}   // namespace

TEST_F(Janelas, NoWindowClosesBehindItsOwnMessageBox)
{
    defineMensagens(nullptr);   // Qt's own boxes
    {
        SCOPED_TRACE("a child window");
        auto *j = new ComCaixa<JanelaFilha>;
        const QPointer<JanelaFilha> janela(j);
        const QPointer<QMdiSubWindow> moldura(j->mostraEm(&area));
        area.setActiveSubWindow(moldura);
        FimAtrasDaCaixa(j->ok, j->fim);
        ASSERT_TRUE(janela);
        ASSERT_TRUE(moldura);
        EXPECT_TRUE(moldura->isVisible());
        EXPECT_EQ(j->ok->text(), QStringLiteral("&Outra"));
        QTest::mouseClick(j->fim, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return moldura.isNull() && janela.isNull(); }));
    }
    {
        SCOPED_TRACE("a dialog");
        ComCaixa<Dialogo> d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        FimAtrasDaCaixa(d.ok, d.fim);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ok->text(), QStringLiteral("&Outra"));
        QTest::mouseClick(d.fim, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

// The same with a picker (a modal dialog exec'd by the window's handler) in the box's place: the
// window stays until Escape closed the picker and its handler ended in it.
TEST_F(Janelas, NoWindowClosesBehindItsOwnPicker)
{
    {
        SCOPED_TRACE("a child window");
        auto *j = new ComSeletor<JanelaFilha>;
        const QPointer<JanelaFilha> janela(j);
        const QPointer<QMdiSubWindow> moldura(j->mostraEm(&area));
        area.setActiveSubWindow(moldura);
        FimAtrasDoModal<Seletor>(j->ok, j->fim, Qt::Key_Escape);
        ASSERT_TRUE(janela);
        ASSERT_TRUE(moldura);
        EXPECT_TRUE(moldura->isVisible());
        EXPECT_EQ(j->ok->text(), QStringLiteral("&Outra"));
        QTest::mouseClick(j->fim, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return moldura.isNull() && janela.isNull(); }));
    }
    {
        SCOPED_TRACE("a dialog");
        ComSeletor<Dialogo> d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        FimAtrasDoModal<Seletor>(d.ok, d.fim, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ok->text(), QStringLiteral("&Outra"));
        QTest::mouseClick(d.fim, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        SCOPED_TRACE("a window of its own, closed by its frame's button (a Close event)");
        ComSeletor<JanelaFilha> j;
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        bool fechouAtras = true;
        QTimer::singleShot(0, &j, [&] {
            auto *seletor = dynamic_cast<Seletor *>(QApplication::activeModalWidget());
            ASSERT_TRUE(seletor);
            fechouAtras = j.close();
            QTest::keyClick(seletor->campo, Qt::Key_Escape);
        });
        j.ok->click();
        EXPECT_FALSE(fechouAtras);
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(j.ok->text(), QStringLiteral("&Outra"));
        EXPECT_TRUE(j.close()) << "the top modal window itself and the windows with none above close";
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ConjuntosDeBotoes, SwitchTheirButtonsByName)
{
    QWidget janela;
    janela.setObjectName(QStringLiteral("frmTabZQFun"));
    QMap<QString, QPushButton *> b;
    for (const char *n : {"cmdIncluir", "cmdAlterar", "cmdExcluir", "cmdLimpar", "cmdFim", "cmdAnterior", "cmdPróximo",
                          "cmdConsultar", "cmdImprimir"}) {
        b[QString::fromUtf8(n)] = new QPushButton(&janela);
        b[QString::fromUtf8(n)]->setObjectName(QString::fromUtf8(n));
    }
    auto ligados = [&] {
        QStringList out;
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            if (it.value()->isEnabled())
                out << it.key();
        return out;
    };

    DesabilitaManutencao(&janela);
    EXPECT_FALSE(ligados().contains(QStringLiteral("cmdIncluir")));
    EXPECT_FALSE(ligados().contains(QStringLiteral("cmdExcluir")));

    DesabilitaNavegacao(&janela, QStringLiteral("S"));
    HabilitaNavegacao(&janela, QStringLiteral("N"));   // the arrows stay as they were
    EXPECT_TRUE(b[QStringLiteral("cmdLimpar")]->isEnabled());
    EXPECT_TRUE(b[QStringLiteral("cmdFim")]->isEnabled());
    EXPECT_FALSE(b[QStringLiteral("cmdAnterior")]->isEnabled());
    EXPECT_FALSE(b[QStringLiteral("cmdPróximo")]->isEnabled());
    HabilitaNavegacao(&janela, QStringLiteral("S"));
    EXPECT_TRUE(b[QStringLiteral("cmdPróximo")]->isEnabled());

    // A window without "&Gera Arq." cannot take the query set.
    try {
        DesabilitaConsulta(&janela);
        ADD_FAILURE() << "no error";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), ErroControleInexistente);
        EXPECT_TRUE(e.descricao().contains(QStringLiteral("cmdGeraArq")));
    }
    EXPECT_TRUE(b[QStringLiteral("cmdConsultar")]->isEnabled());
}

}   // namespace

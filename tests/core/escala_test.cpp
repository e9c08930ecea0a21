// Rescaling of the few dialogs that fit themselves to the screen.

#include "core/forms/Escala.h"
#include "core/forms/Janela.h"
#include "core/db/Sessao.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

namespace {

TEST(Escala, FactorsOfTheScreen)
{
    struct Caso {
        QSize tela;
        bool difere;
        float x, y;
    };
    for (const Caso &c : {Caso{{1024, 768}, true, 1.0f, 0.96f}, Caso{{1280, 1024}, true, 1.25f, 1.29f},
                          Caso{{800, 600}, true, 0.7813f, 0.75f}, Caso{{1366, 768}, true, 1.334f, 0.96f}}) {
        SCOPED_TRACE(c.tela.width());
        EXPECT_EQ(CalculaEscala(c.tela), c.difere);
        EXPECT_FLOAT_EQ(fatoresEscala().FatorEscalaX, c.x);
        EXPECT_FLOAT_EQ(fatoresEscala().FatorEscalaY, c.y);
    }
    // The reference screen leaves the factors as they were.
    EXPECT_FALSE(CalculaEscala({1024, 796}));
    // The factors are shared state kept between calls, so the reference screen leaves X at 1.334
    // from the last case in the loop.
    EXPECT_FLOAT_EQ(fatoresEscala().FatorEscalaX, 1.334f);
}

// A dialog laid out at the reference size, with one control of each kind.
struct Desenho {
    // Sets AjusteResolucao to "S" so that RemontaTela acts. Each control gets a known geometry at
    // the reference size, and the edit box and group box get an 8.25-point font.
    Desenho()
    {
        sessao().AjusteResolucao = QStringLiteral("S");
        janela.setObjectName(QStringLiteral("frmAltSen"));
        janela.resize(400, 300);
        QFont f = janela.font();
        f.setPointSizeF(8.25);
        texto = new QLineEdit(&janela);
        texto->setObjectName(QStringLiteral("txtSenha"));
        texto->setGeometry(10, 20, 100, 25);
        texto->setFont(f);
        combo = new QComboBox(&janela);
        combo->setObjectName(QStringLiteral("cboEmpresa"));
        combo->setGeometry(10, 50, 120, 24);
        linha = new QFrame(&janela);
        linha->setObjectName(QStringLiteral("Line1"));
        linha->setFrameShape(QFrame::HLine);
        linha->setGeometry(0, 100, 300, 3);
        imagem = new QLabel(&janela);
        imagem->setObjectName(QStringLiteral("imgLogo"));
        QPixmap p(16, 16);
        p.fill(Qt::black);
        imagem->setPixmap(p);
        imagem->setGeometry(300, 10, 50, 50);
        moldura = new QGroupBox(&janela);
        moldura->setObjectName(QStringLiteral("Frame1"));
        moldura->setGeometry(10, 120, 300, 150);
        moldura->setFont(f);
        grade = new QTableWidget(moldura);
        grade->setObjectName(QStringLiteral("grdconsulta"));
        grade->setGeometry(5, 25, 250, 100);
        QFont g = grade->font();
        g.setPointSizeF(8);
        grade->setFont(g);
    }

    QWidget janela;
    QLineEdit *texto;
    QComboBox *combo;
    QFrame *linha;
    QLabel *imagem;
    QGroupBox *moldura;
    QTableWidget *grade;
};

// Each Tag reads width|height|left|top|font. The line is kept as its ends instead: 0 to 300
// across, 100 to 103 down. A control whose font was left alone stores 0.
TEST(Escala, GeometryTags)
{
    Desenho d;
    GuardaGeometria(&d.janela);
    EXPECT_EQ(d.texto->property("Tag").toString(), QStringLiteral("100|25|10|20|8,25"));
    // Only the first four fields are compared. The combo's stored height is 0.
    EXPECT_EQ(d.combo->property("Tag").toString().section(QLatin1Char('|'), 0, 3), QStringLiteral("120|0|10|50"));
    EXPECT_EQ(d.linha->property("Tag").toString(), QStringLiteral("0|300|100|103|0"));
    EXPECT_EQ(d.imagem->property("Tag").toString(), QStringLiteral("50|50|300|10|0"));
}

// On 1024x768 X is 1.0 and Y is 0.96, so only heights and tops move.
TEST(Escala, A1024x768ScreenShrinksHeightsAndFonts)
{
    Desenho d;
    const int alturaCombo = d.combo->height();
    ASSERT_TRUE(RemontaTela(&d.janela, {1024, 768}));

    // 300 * 0.96 = 288.
    EXPECT_EQ(d.janela.size(), QSize(400, 288));
    // The top is 20 * 0.96 = 19.2, giving 19, and the height is 25 * 0.96 = 24.
    EXPECT_EQ(d.texto->geometry(), QRect(10, 19, 100, 24));
    EXPECT_NEAR(d.texto->font().pointSizeF(), 8.085, 1e-5);   // from the full 8.25
    // The combo's height stays whatever the style gave it.
    EXPECT_EQ(d.combo->geometry(), QRect(10, 48, 120, alturaCombo));
    EXPECT_EQ(d.linha->geometry(), QRect(0, 96, 300, 3));
    // The top is 120 * 0.96 = 115.2, giving 115, and the height is 150 * 0.96 = 144. The child
    // grid scales within it.
    EXPECT_EQ(d.moldura->geometry(), QRect(10, 115, 300, 144));
    EXPECT_EQ(d.grade->geometry(), QRect(5, 24, 250, 96));
    EXPECT_DOUBLE_EQ(d.grade->font().pointSizeF(), 8.0);   // grids keep their font
    // After rescaling, every Tag that GuardaGeometria would have set is left empty.
    for (QWidget *w : {static_cast<QWidget *>(d.texto), static_cast<QWidget *>(d.combo), static_cast<QWidget *>(d.linha),
                       static_cast<QWidget *>(d.imagem), static_cast<QWidget *>(d.grade)})
        EXPECT_TRUE(w->property("Tag").toString().isEmpty()) << qPrintable(w->objectName());
}

// Factors 1.25 and 1.29 give 400 * 1.25 = 500 and 300 * 1.29 = 387.
TEST(Escala, A1280x1024ScreenStretchesBothWays)
{
    Desenho d;
    ASSERT_TRUE(RemontaTela(&d.janela, {1280, 1024}));
    EXPECT_EQ(d.janela.size(), QSize(500, 387));
    EXPECT_EQ(d.texto->geometry(), QRect(13, 26, 125, 32));
    // Halves round up: 62.5 gives 63 and 64.5 gives 65.
    EXPECT_EQ(d.imagem->geometry(), QRect(375, 13, 63, 65));
}

TEST(Escala, NothingChangesOnTheReferenceScreenOrWhenSwitchedOff)
{
    Desenho d;
    // False on the reference screen means nothing was done, so a later call tries again.
    EXPECT_FALSE(RemontaTela(&d.janela, {1024, 796}));   // tries again next time
    // With "N", RemontaTela reports the work as done, yet it changes nothing and sets no Tag.
    sessao().AjusteResolucao = QStringLiteral("N");
    EXPECT_TRUE(RemontaTela(&d.janela, {1024, 768}));    // does not try again
    EXPECT_EQ(d.janela.size(), QSize(400, 300));
    EXPECT_EQ(d.texto->geometry(), QRect(10, 20, 100, 25));
    EXPECT_TRUE(d.texto->property("Tag").isNull());
}

// The expected size depends on the machine's primary screen. It stays 400x300 when that screen is
// the reference.
TEST(Escala, ADialogFitsItselfOnItsFirstActivation)
{
    sessao().AjusteResolucao = QStringLiteral("S");
    Dialogo dlg;
    dlg.setObjectName(QStringLiteral("frmBuscaCC"));
    dlg.resize(400, 300);
    dlg.remontaNaAtivacao();
    const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QSize esperado(400, 300);
    if (CalculaEscala(tela))
        esperado = QSize(qRound(400 * fatoresEscala().FatorEscalaX), qRound(300 * fatoresEscala().FatorEscalaY));
    EXPECT_EQ(dlg.size(), esperado);
}

}   // namespace

// The child is fitted when its subwindow first becomes active, and the frame must keep the same
// margin around it.
TEST(Escala, AnMdiChildFitsItselfAndItsFrameFollows)
{
    sessao().AjusteResolucao = QStringLiteral("S");
    QMdiArea area;
    area.resize(1000, 700);
    auto *janela = new JanelaFilha;
    janela->setObjectName(QStringLiteral("frmGridConFun"));
    janela->resize(600, 400);
    janela->remontaNaAtivacao();
    QMdiSubWindow *moldura = janela->mostraEm(&area);
    // The margin between the frame and the child is measured before showing, while the child still
    // has its unscaled size.
    const QSize margem = moldura->size() - janela->size();
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // The window being active is not enough: the fit happens only once this subwindow is the
    // active one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.activeSubWindow() == moldura; }));

    QSize esperado(600, 400);
    if (CalculaEscala(QGuiApplication::primaryScreen()->geometry().size()))
        esperado = QSize(qRound(600 * fatoresEscala().FatorEscalaX), qRound(400 * fatoresEscala().FatorEscalaY));
    EXPECT_EQ(janela->size(), esperado);
    EXPECT_EQ(moldura->size(), esperado + margem);
}

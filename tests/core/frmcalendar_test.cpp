// The date picker: its month layout and moves as plain rules, then the window driven with keys and
// the mouse from a calling window's masked date field, with the server's date fixed by the test.

#include "ChamadorTeste.h"
#include "ScriptedMessages.h"

#include "core/dialogs/QuadroMes.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmCalendar.h"

#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QScreen>

using namespace zq;
using zq::test::frmConZQChamador;
using zq::test::NoProximoDialogo;

namespace {

const QDate kHoje(2024, 2, 14);   // the server's date in these tests

// The four cases agree with CelulaDia = DeslocamentoMes + day − 1, counting cells from 0 and rows
// of seven from Sunday. For example, 20/09/2024 gives 0 + 20 − 1 = 19, which is row 2, column 5 (a
// Friday). 30/06/2024 gives 6 + 30 − 1 = 35, the first cell of row 5.
TEST(MesDoCalendario, TheFirstDayFallsInItsWeekdaysColumn)
{
    struct Caso {
        QDate data;
        int deslocamento;
        int celula;
    };
    for (const Caso &c : {Caso{QDate(2024, 9, 20), 0, 19},     // September 2024 begins on a Sunday
                          Caso{QDate(2024, 6, 1), 6, 6},       // June 2024 on a Saturday
                          Caso{QDate(2024, 6, 30), 6, 35},     // its 30th is in the sixth row
                          Caso{QDate(2023, 2, 28), 3, 30}}) {   // February 2023 on a Wednesday
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DeslocamentoMes(c.data), c.deslocamento);
        EXPECT_EQ(CelulaDia(c.data), c.celula);
    }
}

// Left and Right move one day, and Up and Down move seven days, each crossing month and year ends.
// PageUp and PageDown move one month and keep the day, clamped to the month's length: 31/01
// becomes 29/02 in 2024 but 28/02 in 2023. Any other key gives an invalid QDate.
TEST(MesDoCalendario, KeysMoveByCalendarRulesAcrossMonthAndYearEnds)
{
    struct Caso {
        QDate de;
        int tecla;
        QDate para;
    };
    const QList<Caso> casos = {
        {QDate(2023, 2, 28), Qt::Key_Down, QDate(2023, 3, 7)},
        {QDate(2024, 1, 31), Qt::Key_PageDown, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), Qt::Key_PageDown, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), Qt::Key_PageUp, QDate(2024, 2, 29)},
        {QDate(2024, 1, 15), Qt::Key_PageUp, QDate(2023, 12, 15)},
        {QDate(2023, 12, 15), Qt::Key_PageDown, QDate(2024, 1, 15)},
        {QDate(2023, 12, 31), Qt::Key_Right, QDate(2024, 1, 1)},
        {QDate(2024, 1, 1), Qt::Key_Left, QDate(2023, 12, 31)},
        {QDate(2024, 1, 3), Qt::Key_Up, QDate(2023, 12, 27)},
        {QDate(2023, 12, 29), Qt::Key_Down, QDate(2024, 1, 5)},
        {QDate(2024, 1, 3), Qt::Key_A, QDate()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.de.toString(Qt::ISODate).toStdString() + " key " + std::to_string(c.tecla));
        EXPECT_EQ(MoveCalendario(c.de, c.tecla), c.para);
    }
}

// On an 800×600 screen with a 160×140 calendar, a field at y 100..121 gets the calendar at y 123.
// A field at y 500 has no room below, so the calendar opens above it at 359, and 359 + 140 = 499.
// At x 700 the calendar is pulled back to 800 − 160 = 640, and a field starting at x −30 is
// clamped to 0.
TEST(MesDoCalendario, OpensBelowTheFieldOrAboveItAndAlwaysOnTheScreen)
{
    const QRect tela(0, 0, 800, 600);
    const QSize tamanho(160, 140);
    struct Caso {
        const char *nome;
        QRect campo;
        QPoint posicao;
    };
    for (const Caso &c : {Caso{"room below", QRect(100, 100, 80, 22), QPoint(100, 123)},
                          Caso{"near the bottom", QRect(100, 500, 80, 22), QPoint(100, 359)},
                          Caso{"near the right edge", QRect(700, 100, 80, 22), QPoint(640, 123)},
                          Caso{"partly off the left edge", QRect(-30, 100, 80, 22), QPoint(0, 123)}}) {
        SCOPED_TRACE(c.nome);
        const QPoint p = PosicaoJunto(c.campo, tamanho, tela);
        EXPECT_EQ(p, c.posicao);
        EXPECT_TRUE(tela.contains(QRect(p, tamanho)));
    }
}

// ---------------------------------------------------------------------------------------------

class Calendario : public ::testing::Test
{
protected:
    // The server's date is fixed, so the bold day and the date an empty field opens at do not
    // depend on when the test runs.
    void SetUp() override
    {
        sessao().limpa();
        DefineHojeCalendario([] { return kHoje; });
        janela = new frmConZQChamador;
        area = test::MostraChamador(janela, janela->txtData);
    }

    // The calling window goes first, then the fixed date is dropped, so no later test sees
    // 14/02/2024.
    void TearDown() override
    {
        area.reset();
        DefineHojeCalendario({});
    }

    // F2 on the date field holding 'digitos'; 'passo' runs in the open calendar.
    void abreCom(const QString &digitos, const std::function<void(frmCalendar &)> &passo)
    {
        // The field takes only digits, as typed, and shows them through its mask. PressionaF2 runs
        // 'passo' while the calendar is open and returns after it has closed.
        janela->txtData->defineValor(digitos);
        test::PressionaF2<frmCalendar>(*area, janela->txtData, passo);
    }

    // Keys go to the month grid, which holds the focus while the calendar is open.
    static void tecla(frmCalendar &c, int t) { QTest::keyClick(c.ui.picMonth, Qt::Key(t)); }

    test::ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
    frmConZQChamador *janela = nullptr;
};

// 31/01 plus PageDown clamps to 29/02. Down gives 07/03, and Left gives 06/03. Nothing reaches the
// field until Return closes the calendar.
TEST_F(Calendario, OpensAtTheFieldsDateNextToItAndEnterWritesTheChosenDay)
{
    abreCom(QStringLiteral("31012024"), [&](frmCalendar &c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Calendário"));
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 1, 31));
        EXPECT_EQ(c.ui.lblMonth->text(), QStringLiteral("janeiro 2024"));
        EXPECT_EQ(QApplication::focusWidget(), c.ui.picMonth);
        // Below the field, on the screen.
        const QRect campo(janela->txtData->mapToGlobal(QPoint(0, 0)), janela->txtData->size());
        EXPECT_GT(c.frameGeometry().top(), campo.bottom());
        EXPECT_EQ(c.frameGeometry().left(), campo.left());
        EXPECT_TRUE(c.screen()->availableGeometry().contains(c.frameGeometry()));

        tecla(c, Qt::Key_PageDown);
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 2, 29));
        EXPECT_EQ(c.ui.lblMonth->text(), QStringLiteral("fevereiro 2024"));
        tecla(c, Qt::Key_Down);
        tecla(c, Qt::Key_Left);
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 3, 6));
        EXPECT_TRUE(janela->vistosData.isEmpty());
        tecla(c, Qt::Key_Return);
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_TRUE(janela->escolheu);
    EXPECT_EQ(janela->txtData->text(), QStringLiteral("06/03/2024"));
    // The field checks the date once, after the calendar has closed, and moves on.
    ASSERT_EQ(janela->vistosData.size(), 1);
    EXPECT_EQ(janela->vistosData[0].texto, QStringLiteral("06032024"));
    EXPECT_FALSE(janela->vistosData[0].comDialogoAberto);
    EXPECT_EQ(QApplication::focusWidget(), janela->cmdFim);
}

// PageUp moves the calendar to 15/12/2023, but Esc discards the move. The field keeps 15/01/2024
// and is still checked once with its own digits.
TEST_F(Calendario, EscLeavesTheFieldAsItWasButTheFieldStillGetsItsEnter)
{
    abreCom(QStringLiteral("15012024"), [&](frmCalendar &c) {
        tecla(c, Qt::Key_PageUp);
        tecla(c, Qt::Key_Escape);
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_FALSE(janela->escolheu);
    EXPECT_EQ(janela->txtData->text(), QStringLiteral("15/01/2024"));
    ASSERT_EQ(janela->vistosData.size(), 1);
    EXPECT_EQ(janela->vistosData[0].texto, QStringLiteral("15012024"));
    EXPECT_FALSE(janela->vistosData[0].comDialogoAberto);
}

// Right from 31/12/2024 gives 01/01/2025. Return and keypad Enter both accept and write that date
// back into 'data'. Escape returns false and leaves 'data' untouched.
TEST_F(Calendario, GetDateAnswersWhetherADayWasAcceptedAndTakesATitle)
{
    struct Caso {
        int tecla;
        bool aceito;
        QDate depois;
    };
    for (const Caso &k : {Caso{Qt::Key_Return, true, QDate(2025, 1, 1)}, Caso{Qt::Key_Enter, true, QDate(2025, 1, 1)},
                          Caso{Qt::Key_Escape, false, QDate(2024, 12, 31)}}) {
        SCOPED_TRACE(k.tecla);
        frmCalendar c;
        // Registered before the call, since GetDate returns only after the calendar has closed.
        NoProximoDialogo<frmCalendar>([&](frmCalendar &aberto) {
            EXPECT_EQ(aberto.windowTitle(), QStringLiteral("Vencimento"));
            tecla(aberto, Qt::Key_Right);
            tecla(aberto, k.tecla);
        });
        QDate data(2024, 12, 31);
        EXPECT_EQ(c.GetDate(data, QStringLiteral("Vencimento")), k.aceito);
        EXPECT_EQ(data, k.depois);
    }
}

// Six digits take a century: 24 becomes 2024 and 95 becomes 1995. An impossible day such as 31/02,
// or an incomplete date, leaves the completed text in the field and opens nothing.
TEST_F(Calendario, TheFieldIsCompletedBeforeTheCalendarOpens)
{
    struct Caso {
        const char *digitado;
        QDate abre;   // invalid: the calendar does not open
        const char *campoAntes;
    };
    const QList<Caso> casos = {
        {"", kHoje, "14/02/2024"},                    // empty: the server's date
        {"010224", QDate(2024, 2, 1), "01/02/2024"},  // six digits: the century
        {"010295", QDate(1995, 2, 1), "01/02/1995"},
        {"31022024", QDate(), "31/02/2024"},          // no such day
        {"0102", QDate(), "01/02/    "},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.digitado);
        // The same window serves every case, so earlier checks are cleared. The focus is put back
        // here because the previous case may have moved it to cmdFim.
        janela->vistosData.clear();
        janela->txtData->setFocus();
        QDate aberto;
        QString campoAntes;
        bool abriu = false;
        if (k.abre.isValid()) {
            abreCom(QString::fromLatin1(k.digitado), [&](frmCalendar &c) {
                abriu = true;
                aberto = c.dataCalendario();
                campoAntes = janela->txtData->displayText();
                tecla(c, Qt::Key_Escape);
            });
        } else {
            janela->txtData->defineValor(QString::fromLatin1(k.digitado));
            // If a dialog opens anyway, this rejects it and records that it opened, so the case
            // fails instead of hanging.
            QTimer::singleShot(0, qApp, [&] {
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    abriu = true;
                    d->reject();
                }
            });
            QTest::keyClick(janela->txtData, Qt::Key_F2);
            // Read right after F2, before the queued timer has had a chance to run.
            campoAntes = janela->txtData->displayText();
            // Lets the zero-delay timer run and handles anything F2 left queued.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(abriu, k.abre.isValid());
        EXPECT_EQ(aberto, k.abre);
        EXPECT_EQ(campoAntes, QString::fromLatin1(k.campoAntes));
        // Only an opened calendar sends the Enter, whose check passes and moves on; otherwise the
        // focus stays on the field.
        EXPECT_EQ(janela->vistosData.size(), k.abre.isValid() ? 1 : 0);
        EXPECT_EQ(QApplication::focusWidget(),
                  k.abre.isValid() ? static_cast<QWidget *>(janela->cmdFim) : janela->txtData);
    }
}

// Opening on 01/02 keeps day 1 in every month, so no clamping interferes. Only February 2024 holds
// the server's 14th, so March and February 2025 bold no day.
TEST_F(Calendario, TodayIsBoldOnlyInTheServersMonth)
{
    abreCom(QStringLiteral("01022024"), [&](frmCalendar &c) {
        EXPECT_EQ(c.ui.picMonth->diaNegrito(), 14);
        tecla(c, Qt::Key_PageDown);
        EXPECT_EQ(c.ui.picMonth->diaNegrito(), 0);
        tecla(c, Qt::Key_PageUp);
        EXPECT_EQ(c.ui.picMonth->diaNegrito(), 14);
        for (int i = 0; i < 12; ++i)
            tecla(c, Qt::Key_PageDown);   // the same month a year later
        EXPECT_EQ(c.dataCalendario(), QDate(2025, 2, 1));
        EXPECT_EQ(c.ui.picMonth->diaNegrito(), 0);
        tecla(c, Qt::Key_Escape);
    });
}

TEST_F(Calendario, TheMouseMovesToADayAndADoubleClickAcceptsIt)
{
    abreCom(QStringLiteral("10062024"), [&](frmCalendar &c) {
        QuadroMes &mes = *c.ui.picMonth;
        // June 2024 begins on a Saturday: the first six cells are empty.
        QTest::mouseClick(&mes, Qt::LeftButton, {}, QPoint(mes.larguraDia() / 2, mes.alturaDia() / 2));
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 6, 10));
        // The right button also selects a day, unlike the arrow labels below.
        QTest::mouseClick(&mes, Qt::RightButton, {}, mes.centroDia(27));
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 6, 27));
        QTest::mouseClick(c.ui.lblPrev, Qt::LeftButton);
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 5, 27));
        QTest::mouseClick(c.ui.lblNext, Qt::RightButton);   // only the left button
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 5, 27));
        QTest::mouseClick(c.ui.lblNext, Qt::LeftButton);
        QTest::mouseClick(c.ui.lblNext, Qt::LeftButton);
        EXPECT_EQ(c.dataCalendario(), QDate(2024, 7, 27));
        // The double-click picks 04/07 in the July now shown and closes the calendar as Return
        // would.
        QTest::mouseDClick(&mes, Qt::LeftButton, {}, mes.centroDia(4));
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_EQ(janela->txtData->text(), QStringLiteral("04/07/2024"));
    EXPECT_EQ(janela->vistosData.size(), 1);
}

TEST_F(Calendario, TheCurrentDayHasASunkenFrameThatFollowsItWithinTheMonth)
{
    abreCom(QStringLiteral("10042024"), [&](frmCalendar &c) {
        QuadroMes &mes = *c.ui.picMonth;
        const QPalette pal = mes.palette();
        // Integer division of the day's centre by the cell size gives the cell's left and top
        // pixel. The function then samples the left, top, right (esq + width) and bottom (cima +
        // height) edges at their midpoints.
        auto bordas = [&](int dia) {
            const QImage img = mes.grab().toImage();
            const QPoint centro = mes.centroDia(dia);
            const int esq = (centro.x() / mes.larguraDia()) * mes.larguraDia();
            const int cima = (centro.y() / mes.alturaDia()) * mes.alturaDia();
            return QList<QRgb>{img.pixel(esq, centro.y()), img.pixel(centro.x(), cima),
                               img.pixel(esq + mes.larguraDia(), centro.y()),
                               img.pixel(centro.x(), cima + mes.alturaDia())};
        };
        const QRgb sombra = pal.color(QPalette::Dark).rgb(), luz = pal.color(QPalette::Light).rgb();
        const QRgb face = pal.color(QPalette::Button).rgb();
        // If the two colours were equal, the sunken frame could not be told from a raised one.
        ASSERT_NE(sombra, luz);
        // A sunken look means dark on the left and top and light on the right and bottom.
        EXPECT_EQ(bordas(10), (QList<QRgb>{sombra, sombra, luz, luz}));
        tecla(c, Qt::Key_Right);
        EXPECT_EQ(bordas(11), (QList<QRgb>{sombra, sombra, luz, luz}));
        const QList<QRgb> antes = bordas(10);
        // Only the top and bottom of day 10 are checked. Its right sample, at esq + width, is day
        // 11's left edge and is now dark.
        EXPECT_EQ(antes[1], face);   // the old frame is gone
        EXPECT_EQ(antes[3], face);
        tecla(c, Qt::Key_Escape);
    });
}

}   // namespace

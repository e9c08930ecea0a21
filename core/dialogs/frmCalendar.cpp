/*
 * Implements the date picker and the date field's F2. The calendar dialog resolves the control it
 * opens next to, sits beside it on its screen, and maps keys, day presses, double clicks and the
 * "<<" / ">>" labels onto MudaData and termina. GetDate runs it modally and hands back the day
 * only when accepted. AbreCalendario completes the field's digits first and opens the calendar
 * only on a valid date. Today's date comes from one replaceable clock shared by all of these.
 */
#include "core/dialogs/frmCalendar.h"

#include "core/forms/CampoMascara.h"
#include "core/db/Conversoes.h"
#include "core/forms/Formulario.h"
#include "core/db/SqlLiterais.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

namespace zq {

namespace {

std::function<QDate()> &relogio()
{
    // Empty until DefineHojeCalendario sets it; while empty, HojeCalendario asks the server.
    static std::function<QDate()> r;
    return r;
}

// The control the calendar opens next to: the one given, else the field that is picking, else
// the focused control.
QWidget *ancora(QWidget *controle)
{
    if (!controle)
        controle = Formulario::campoEscolha();
    if (!controle)
        controle = QApplication::focusWidget();
    return controle;
}

const QList<int> TeclasMovimento = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left,
                                     Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down};

}   // namespace

QDate HojeCalendario() { return relogio() ? relogio()() : DataHoraServidor().date(); }

void DefineHojeCalendario(std::function<QDate()> r) { relogio() = std::move(r); }

// The anchor is resolved before the private constructor runs, because the base Dialogo is built
// from the anchor's window in that constructor's initialiser list.
frmCalendar::frmCalendar(QWidget *controle) : frmCalendar(ancora(controle), 0) {}

frmCalendar::frmCalendar(QWidget *controle, int)
    : Dialogo(controle ? controle->window() : nullptr)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // Freezes the size the form was designed at.
    setFixedSize(size());

    ui.picMonth->defineHoje(HojeCalendario());
    ui.picMonth->setFocus();
    connect(ui.picMonth, &QuadroMes::diaPressionado, this, [this](const QDate &d) { MudaData(d); });
    connect(ui.picMonth, &QuadroMes::duploClique, this, [this] { termina(true); });
    ui.lblPrev->installEventFilter(this);
    ui.lblNext->installEventFilter(this);

    tecla(Qt::Key_Return, [this] { termina(true); });
    tecla(Qt::Key_Enter, [this] { termina(true); });
    tecla(Qt::Key_Escape, [this] { termina(false); });
    for (int t : TeclasMovimento)
        tecla(t, [this, t] { MudaData(MoveCalendario(dataCalendario(), t)); });

    // Next to the field, on the screen.
    if (controle) {
        QScreen *tela = controle->screen();
        const QRect campo(controle->mapToGlobal(QPoint(0, 0)), controle->size());
        // The title bar is added to the height so the whole window, frame included, fits where
        // PosicaoJunto places it.
        const QSize tamanho(width(), height() + style()->pixelMetric(QStyle::PM_TitleBarHeight));
        if (tela)
            move(PosicaoJunto(campo, tamanho, tela->availableGeometry()));
    }
}

bool frmCalendar::GetDate(QDate &UserDate, const QString &Title)
{
    // Reset on every call, so a dialog shown again starts unaccepted.
    m_aceito = false;
    MudaData(UserDate.isValid() ? UserDate : HojeCalendario());
    if (!Title.isEmpty())
        setWindowTitle(Title);
    exec();
    if (m_aceito)
        UserDate = dataCalendario();
    return m_aceito;
}

void frmCalendar::MudaData(const QDate &nova)
{
    if (!nova.isValid())
        return;
    ui.picMonth->defineData(nova);
    // The month caption always reads in Brazilian Portuguese, e.g. "março 2024", whatever the
    // system locale.
    ui.lblMonth->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(nova, QStringLiteral("MMMM yyyy")));
}

void frmCalendar::termina(bool aceito)
{
    if (aceito)
        m_aceito = true;
    // EnviaTecla runs before done on both accept and cancel. A cancel after an accept leaves
    // m_aceito true.
    EnviaTecla();
    done(m_aceito ? Accepted : Rejected);
}

bool frmCalendar::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui.lblPrev || o == ui.lblNext) {
        const bool pressao = e->type() == QEvent::MouseButtonPress
                             && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton;
        // A double click moves two months: its first press and the double-click event each move
        // one.
        if (pressao || e->type() == QEvent::MouseButtonDblClick) {
            MudaData(dataCalendario().addMonths(o == ui.lblPrev ? -1 : 1));
            return true;
        }
    }
    return Dialogo::eventFilter(o, e);
}

bool AbreCalendario(CampoMascara *campo)
{
    if (!campo)
        return false;
    QString digitos = campo->valor();
    // An empty field takes today as "ddMMyyyy" digits.
    if (digitos.isEmpty())
        digitos = HojeCalendario().toString(QStringLiteral("ddMMyyyy"));
    AjustaSeculo(digitos);
    // The completed digits go back into the field before they are checked, so the field shows them
    // even when they form no date.
    campo->defineValor(digitos);

    bool escolheu = false;
    QDate data = QDate::fromString(digitos, QStringLiteral("ddMMyyyy"));
    // Digits such as "31022024" parse as invalid, so no calendar opens and only the focus returns.
    if (data.isValid()) {
        frmCalendar calendario(campo);
        if (calendario.GetDate(data)) {
            campo->defineValor(TextoDataBarras(data));
            escolheu = true;
        }
    }
    campo->setFocus(Qt::OtherFocusReason);
    return escolheu;
}

}   // namespace zq

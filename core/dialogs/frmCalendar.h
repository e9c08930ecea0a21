#pragma once
// The date picker: a small month calendar, modal, next to the date field that opened it. It starts
// at the field's date; the keys (Page Up / Page Down a month, Left / Right a day, Up / Down a
// week) and the mouse (a press on a day, "<<" and ">>" a month) move it; Enter or a double click
// accepts the day, Esc leaves it. Either way an Enter reaches the calling field once the picker
// has closed, so that the field checks itself.
//
// A window's date field opens it in one line:
//
//     campo(ui.txtDataInicial).checa(...).seletor([this] { AbreCalendario(ui.txtDataInicial); });

#include "core/forms/Janela.h"
#include "core/dialogs/QuadroMes.h"
#include "ui_frmCalendar.h"

#include <QDate>
#include <functional>

namespace zq {

class CampoMascara;

class frmCalendar : public Dialogo
{
    Q_OBJECT

public:
    // Opens next to 'controle' (by default the field that is picking, else the focused control).
    // Reads the server's date once, for today's mark.
    explicit frmCalendar(QWidget *controle = nullptr);

    // Shows the calendar modally at UserDate (the caption becomes Title when one is given). True
    // when the user accepted a day, which is then written into UserDate; false leaves it as it was.
    bool GetDate(QDate &UserDate, const QString &Title = QString());

    QDate dataCalendario() const { return ui.picMonth->data(); }
    bool aceito() const { return m_aceito; }

    ::Ui::frmCalendar ui;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    frmCalendar(QWidget *controle, int);
    void MudaData(const QDate &nova);
    void termina(bool aceito);

    bool m_aceito = false;
};

// The date field's F2: an empty field first gets the server's date, a six-digit date its century
// (AjustaSeculo); only a valid date opens the calendar, whose accepted day is written back as
// "dd/MM/yyyy". The focus goes back to the field in every case. True when a day was accepted.
bool AbreCalendario(CampoMascara *campo);

// The server's date as the date picker and its callers read it (DataHoraServidor). Tests may set
// a clock of their own; an empty function gives the server's back.
QDate HojeCalendario();
void DefineHojeCalendario(std::function<QDate()> relogio);

}   // namespace zq

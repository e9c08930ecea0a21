#pragma once
// The change audit of one partner company (AUDAEMPR), newest first: when, what changed, the
// value before and after, the company and the user. The partner register sets TituloConsulta
// and SQLConsulta and shows it modally; it fills once when shown, fits itself to the screen
// and writes nothing.

#include "core/dialogs/DialogoBusca.h"
#include "ui_frmGridLogSUP.h"

namespace zq {

class frmGridLogSUP : public DialogoBusca
{
    Q_OBJECT

public:
    explicit frmGridLogSUP(QWidget *parent = nullptr);

    ::Ui::frmGridLogSUP ui;

protected:
    QString consulta() override;
    void ajustaLarguras() override;
};

}   // namespace zq

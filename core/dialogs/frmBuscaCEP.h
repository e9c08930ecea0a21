#pragma once
// The postal-code picker: rows of CEP filtered by code, street, district, city and state. The
// picked code goes into the caller's postal-code field (its start or end field in a range), which
// fills its address through the Enter that follows.

#include "core/dialogs/DialogoBusca.h"
#include "ui_frmBuscaCEP.h"

namespace zq {

class frmBuscaCEP : public DialogoBusca
{
    Q_OBJECT

public:
    explicit frmBuscaCEP(QWidget *parent = nullptr);

    ::Ui::frmBuscaCEP ui;

protected:
    QString consulta() override;
    void ajustaLarguras() override;
    void devolve(int linha) override;
};

// Opens the postal-code picker over the window that is picking. True when a code was picked.
bool AbreBuscaCEP();

}   // namespace zq

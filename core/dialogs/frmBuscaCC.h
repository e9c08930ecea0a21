#pragma once
// The ledger-account picker: the accounts of the logged company's chart named by the calling
// window's field `txtCódigoPlano`, filtered by account code, reduced code and description in one
// of three orderings. The pick goes into the calling field, which checks itself through the Enter
// that follows.

#include "core/dialogs/DialogoBusca.h"
#include "ui_frmBuscaCC.h"

namespace zq {

class frmBuscaCC : public DialogoBusca
{
    Q_OBJECT

public:
    explicit frmBuscaCC(QWidget *parent = nullptr);

    ::Ui::frmBuscaCC ui;

protected:
    QString consulta() override;
    void devolve(int linha) override;
    void ativada() override;
};

// Opens the ledger-account picker over the window that is picking. True when an account was
// picked.
bool AbreBuscaCC();

}   // namespace zq

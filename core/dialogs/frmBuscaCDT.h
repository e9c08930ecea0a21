#pragma once
// The partner picker: depositors, customers and carriers of SUPAEMPR, filtered by type, status,
// code, names and documents. The calling window ticks the type box of its field before showing
// it (or none); the pick writes the partner's code and type into the caller's fields named by the
// caller's kind and its focused field's name, and that field then checks itself through the
// Enter that follows.

#include "core/dialogs/DialogoBusca.h"
#include "ui_frmBuscaCDT.h"

namespace zq {

class frmBuscaCDT : public DialogoBusca
{
    Q_OBJECT

public:
    explicit frmBuscaCDT(QWidget *parent = nullptr);

    ::Ui::frmBuscaCDT ui;

protected:
    QString consulta() override;
    void devolve(int linha) override;
};

// Opens the partner picker over the window that is picking, with type box 1 (depositors),
// 2 (customers) or 3 (carriers) ticked, or none for 0. True when a partner was picked.
bool AbreBuscaCDT(int tipo);

}   // namespace zq

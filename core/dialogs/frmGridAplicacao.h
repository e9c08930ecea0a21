#pragma once
// The application picker: the applications of the logged company and the base unit that permit
// entries, exits or both, with their owning partner. The calling window ticks the permission
// boxes before showing it; the picked code goes into the calling field, which checks itself
// through the Enter that follows. The window is the form "frmGridAplicação".

#include "core/dialogs/DialogoBusca.h"
#include "ui_frmGridAplicacao.h"

namespace zq {

class frmGridAplicacao : public DialogoBusca
{
    Q_OBJECT

public:
    explicit frmGridAplicacao(QWidget *parent = nullptr);

    ::Ui::frmGridAplicacao ui;

protected:
    QString consulta() override;
    void devolve(int linha) override;
};

// Opens the application picker over the window that is picking, with "Lanc. de Entrada" and/or
// "Lanc. de Saída" ticked. True when an application was picked.
bool AbreGridAplicacao(bool entrada, bool saida);

}   // namespace zq

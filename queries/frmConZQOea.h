#pragma once
// "Ordens de Expedição Atendidas": the orders in a service, by depositor and carrier, per order
// or per item, with the service's four dates; the state boxes keep the services still to be
// confirmed, printed or closed. Printed as a landscape report from the grid and handed to the
// export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOea.h"

namespace zq {

class frmConZQOea : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOea(QWidget *parent = nullptr);

    ::Ui::frmConZQOea ui;
};

}   // namespace zq

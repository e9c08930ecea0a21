#pragma once
// "Ordens de Expedição Expedidas": the orders of closed services, by depositor and carrier, per
// order or per item, selected by the service's closing date, the order's client and the other
// ranges of the family. Printed as a landscape report from the grid and handed to the export
// window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOeb.h"

namespace zq {

class frmConZQOeb : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOeb(QWidget *parent = nullptr);

    ::Ui::frmConZQOeb ui;
};

}   // namespace zq

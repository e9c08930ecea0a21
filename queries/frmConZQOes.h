#pragma once
// "Ordens de Expedição sem Atendimento": the open orders in no service, per order or per
// product, grouped by depositor or by carrier; printed as a landscape report from the grid and
// handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOes.h"

namespace zq {

class frmConZQOes : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOes(QWidget *parent = nullptr);

    ::Ui::frmConZQOes ui;
};

}   // namespace zq

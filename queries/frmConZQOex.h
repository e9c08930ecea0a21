#pragma once
// "Ordens de Expedição em Expedição": the services confirmed and not closed, with their open
// orders and products, by depositor and carrier, at the detail level chosen; printed as a
// landscape report from the grid and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOex.h"

namespace zq {

class frmConZQOex : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOex(QWidget *parent = nullptr);

    ::Ui::frmConZQOex ui;
};

}   // namespace zq

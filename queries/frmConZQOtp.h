#pragma once
// "Transferências para Expedição por Produto": what the confirmed, open services moved into the
// shipping area, per product, unit and transfer day, with the origin locations and batches; by
// product or by day. Printed as a landscape report from the grid and handed to the export
// window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOtp.h"

namespace zq {

class frmConZQOtp : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOtp(QWidget *parent = nullptr);

    ::Ui::frmConZQOtp ui;
};

}   // namespace zq

#pragma once
// "Resumo de Operações": month by month, the shipping orders received and closed in a period, one
// row per depositor or carrier with its total and average; printed as a landscape report from the
// grid and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQGer.h"

namespace zq {

class frmConZQGer : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQGer(QWidget *parent = nullptr);

    ::Ui::frmConZQGer ui;

private:
    // The window's check of the date pair: the calendar months it touches.
    bool checaPeriodo();
};

}   // namespace zq

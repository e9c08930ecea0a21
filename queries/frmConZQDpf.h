#pragma once
// "Produtos Faturados por Depositante": the ordered quantities per depositor, month of emission
// and product, or per order with a total per product; printed with every depositor on a page of
// its own and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQDpf.h"

namespace zq {

class frmConZQDpf : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQDpf(QWidget *parent = nullptr);

    ::Ui::frmConZQDpf ui;
};

}   // namespace zq

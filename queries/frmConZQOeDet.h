#pragma once
// "Consulta Ordens de Expedição detalhadas": one depositor's shipping orders line by line, by
// unit and carrier, with the weights and the quantities already packed into volumes, optionally
// restricted to the states ticked; printed as a landscape report from the grid and handed to the
// export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOeDet.h"

namespace zq {

class frmConZQOeDet : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOeDet(QWidget *parent = nullptr);

    ::Ui::frmConZQOeDet ui;

protected:
    void limpaSelecao() override;

private:
    bool checaTipo();
    bool checaDepositante();
    void depositanteMudou();
};

}   // namespace zq

#pragma once
// "Consulta Autorizações a Funções": the function grants of a range of companies, users and
// function codes, by user and company with the number of functions of each group; printed as a
// landscape report. It reads and never writes.

#include "core/forms/JanelaConsulta.h"

#include <memory>

namespace Ui {
class frmTabZQConPer;
}

namespace zq {

class frmTabZQConPer : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmTabZQConPer(QWidget *parent = nullptr);
    ~frmTabZQConPer() override;

private:
    std::unique_ptr<::Ui::frmTabZQConPer> ui;
};

}   // namespace zq

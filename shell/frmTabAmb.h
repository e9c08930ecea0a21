#pragma once
// "Parâmetros de Telas": whether the main window cascades its child windows after opening one
// ("S") or places the new one at the top-left corner ("N"), per user (PARAMZQAMB). A user without
// a row gets one with "S" when the window opens.

#include "core/forms/Janela.h"

#include <memory>

namespace Ui {
class frmTabAmb;
}

namespace zq {

class frmTabAmb : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmTabAmb(QWidget *parent = nullptr);
    ~frmTabAmb() override;

    Ui::frmTabAmb &tela() const { return *ui; }

private:
    void carrega();
    void altera();

    std::unique_ptr<Ui::frmTabAmb> ui;
};

}   // namespace zq

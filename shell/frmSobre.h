#pragma once
// The about box: product name and version, the caption and name of the function window that
// was active before it, and "Incluir/Atualizar &Funções", which loads the function catalogue
// from the menu (CarregaCatalogoMenu). Modal; "&OK" and Esc close it.

#include "core/forms/Janela.h"

#include <memory>

namespace Ui {
class frmSobre;
}

namespace zq {

class frmSobre : public Dialogo
{
    Q_OBJECT

public:
    explicit frmSobre(QWidget *parent = nullptr);
    ~frmSobre() override;

    Ui::frmSobre &tela() const { return *ui; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void carga();
    void centraliza();
    void alargaParaLegenda();

    std::unique_ptr<Ui::frmSobre> ui;
};

}   // namespace zq

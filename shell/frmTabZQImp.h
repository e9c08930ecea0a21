#pragma once
// "1.2-. Param. Impressão": the print folder of the whole database (PARAMZQIMP), where the
// program finds its label template, its print batch and the load-manifest trailer. The folder
// must exist; "&Incluir", "&Alterar" and "&Excluir" write without a question and set the
// login context's DiretorioAnexos once their write is committed.

#include "core/forms/Janela.h"

#include <memory>

namespace Ui {
class frmTabZQImp;
}

namespace zq {

class frmTabZQImp : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmTabZQImp(QWidget *parent = nullptr);
    ~frmTabZQImp() override;

    Ui::frmTabZQImp &tela() const { return *ui; }

private:
    // Reads the row into the box and sets the buttons by whether it exists. False when an
    // unexpected error ended the program.
    bool carrega();
    void limpa();
    bool checaPasta(ModoValidacao modo);
    enum class Operacao { Inclusao, Alteracao, Exclusao };
    void grava(Operacao op);

    std::unique_ptr<Ui::frmTabZQImp> ui;
};

}   // namespace zq

#pragma once
// "Detalhe da Ordem de Expedição": one order of a service, opened from the service window's grid
// of the service's orders. Shows the order's items with their summed quantities; "&Alterar"
// stores whether the order's material goes into the shipping area at the confirmation,
// "&Excluir" takes the order out of its service (the service goes with its last order). Every
// close hands control back to the service window with "Voltar".

#include "core/forms/Janela.h"
#include "picking/Atendimentos.h"
#include "ui_frmMovZQSepDet.h"

#include <functional>

namespace zq {

class frmMovZQSepDet : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQSepDet(QWidget *parent = nullptr);

    Ui::frmMovZQSepDet ui;

    // What the service window hands over of an order of the service its grid shows.
    struct Ordem {
        QString unidade;
        QString tipoDepositante;
        QString depositante;
        QString nomeDepositante;
        QString ordem;
        bool transfereMaterial = false;
        bool alteravel = false;   // the service neither confirmed nor closed: "&Alterar" and "&Excluir" on
    };
    // Loads the window with the order and shows it beside the service window, which is disabled
    // with its menu entry until this one closes.
    static frmMovZQSepDet *abre(JanelaFilha &servico, const Ordem &dados);

    // The order's items into the grid (one empty row when there is none); the issue date and
    // the importing user into their fields.
    void CarregaItens();

private:
    // The order's depositor part of the key, by the key rules of the services.
    atendimento::ChaveDepositante chaveDepositante() const;
    void altera();
    void exclui();
    void executa(const std::function<atendimento::Desfecho()> &operacao);
};

}   // namespace zq

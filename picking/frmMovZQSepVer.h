#pragma once
// "Detalhe da Ordem de Expedição", the verification plan of a service: per item the quantity to
// bring into the shipping area and its volumes, the storage locations and lots to take it from,
// and the shortage text of an item the storage stock cannot cover, in red. The verification of
// the service window opens it; it only reads, prints the plan, and hands control back with
// "VoltarVer" whenever it closes.

#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "ui_frmMovZQSepVer.h"

namespace zq {

class frmMovZQSepVer : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQSepVer(QWidget *parent = nullptr);

    ::Ui::frmMovZQSepVer ui;

    // What the verification hands over.
    struct Servico {
        QString unidade;
        QString tipoDepositante;
        QString depositante;
        QString nomeDepositante;
        QString atendimento;
    };
    // Loads the window with the service, shows it beside the service window (which is disabled
    // with its menu entry until this one closes) and puts the focus on "&Limpar", whose entry
    // fills the grid.
    static frmMovZQSepVer *abre(JanelaFilha &servico, const Servico &dados);

    // The grid fill from the stored plan.
    void CarregaVerificacao();
    // "&Imprimir": the grid line for line.
    void imprime();

    static inline const QColor CorFalta = QColor(255, 0, 0);
};

}   // namespace zq

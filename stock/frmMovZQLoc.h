#pragma once
// "Transferência de Material por Item": moves a quantity of one item and lot from one storage
// location to another of the same company and unit. The user names the item, takes the origin
// and lot from the item's stock (typed, picked with F2 or double-clicked in the grid), gives the
// quantity and the destination, and "&Transfere" posts the transfer under the item's lock.

#include "core/db/Decimal.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "stock/GradeEstoqueLocais.h"
#include "stock/ParteOrigem.h"
#include "ui_frmMovZQLoc.h"

#include <functional>

namespace zq {

class frmMovZQLoc : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQLoc(QWidget *parent = nullptr);

    Ui::frmMovZQLoc ui;

    // The unit of every statement, read once when the window loads.
    const QString &unidade() const { return m_origem.unidade; }
    // The item's units per package (1 until an item is accepted).
    const Decimal &embalagem() const { return m_origem.embalagem; }
    // The chosen lot's stock as a whole number.
    const Decimal &estoqueLote() const { return m_origem.estoqueLote; }
    // The whole number the last quantity check accepted: what "&Transfere" moves.
    const Decimal &quantidade() const { return m_origem.quantidade; }

private:
    bool checaDestino(ModoValidacao modo);

    void carregaGrade();
    void escolheLinha(int linha);
    void transfere();
    void limpa();
    void desabilitaTransfere();

    estoque::RotulosTotais totais() const;

    estoque::ParteOrigem m_origem{*this};   // item, origin, lot and quantity
    DirecaoOrdenacao m_direcao;
};

}   // namespace zq

#pragma once
// "Transferência de Material por Item": moves a quantity of one item and lot from one storage
// location to another of the same company and unit. The user names the item, takes the origin
// and lot from the item's stock (typed, picked with F2 or double-clicked in the grid), gives the
// quantity and the destination, and "&Transfere" posts the transfer under the item's lock.

#include "core/db/Decimal.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "stock/GradeEstoqueLocais.h"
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
    const QString &unidade() const { return m_unidade; }
    // The item's units per package (1 until an item is accepted).
    const Decimal &embalagem() const { return m_embalagem; }
    // The chosen lot's stock as a whole number.
    const Decimal &estoqueLote() const { return m_estoqueLote; }
    // The whole number the last quantity check accepted: what "&Transfere" moves.
    const Decimal &quantidade() const { return m_quantidade; }

private:
    bool checaItem(ModoValidacao modo);
    bool checaOrigem(ModoValidacao modo);
    bool checaLote(ModoValidacao modo);
    bool checaQuantidade(ModoValidacao modo);
    bool checaDestino(ModoValidacao modo);

    void carregaGrade();
    void escolheLinha(int linha);
    void transfere();
    void limpa();
    void desabilitaTransfere();

    // Runs a database action; an error shows its box (the program ends on an unexpected one)
    // and the action counts as failed.
    bool guarda(const std::function<bool()> &acao);

    estoque::RotulosTotais totais() const;

    QString m_unidade;
    Decimal m_embalagem = Decimal(1);
    Decimal m_estoqueLote;
    Decimal m_quantidade;
    DirecaoOrdenacao m_direcao;
};

}   // namespace zq

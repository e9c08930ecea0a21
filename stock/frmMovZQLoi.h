#pragma once
// "Transferência de Material entre Itens": moves a quantity of one item's lot at one location into
// another item, at a destination location of the same company and unit, under the same lot. The
// origin part is the one of the transfer between locations (item, origin, lot and quantity, with
// the item's stock in `grdconsulta`); the destination item shows its own stock in `grdconsultaT`.
// "&Transfere" posts the transfer under the locks of both items.

#include "core/db/Decimal.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "stock/GradeEstoqueLocais.h"
#include "stock/ParteOrigem.h"
#include "ui_frmMovZQLoi.h"

#include <functional>

namespace zq {

class frmMovZQLoi : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQLoi(QWidget *parent = nullptr);

    Ui::frmMovZQLoi ui;

    // The unit of every statement, read once when the window loads.
    const QString &unidade() const { return m_origem.unidade; }
    // The units per package of the origin and of the destination item (1 until each is accepted).
    const Decimal &embalagem() const { return m_origem.embalagem; }
    const Decimal &embalagemDestino() const { return m_embalagemDestino; }
    // The chosen lot's stock as a whole number.
    const Decimal &estoqueLote() const { return m_origem.estoqueLote; }
    // The whole number the last quantity check accepted: what "&Transfere" moves.
    const Decimal &quantidade() const { return m_origem.quantidade; }

private:
    bool checaItemDestino(ModoValidacao modo);
    bool checaDestino(ModoValidacao modo);

    void carregaLocalizacoes();
    void carregaLocalizacoesDestino();
    void escolheLinha(int linha);
    void escolheLinhaDestino(int linha);
    void transfere();
    void limpa();
    void desabilitaTransfere();

    estoque::RotulosTotais totais() const;
    estoque::RotulosTotais totaisDestino() const;

    estoque::ParteOrigem m_origem{*this};   // item, origin, lot and quantity
    Decimal m_embalagemDestino = Decimal(1);
    DirecaoOrdenacao m_direcao;   // one for both grids
};

}   // namespace zq

#pragma once
// "Detalhe do Volume da Ordem de Expedição": one volume of a shipping order, opened from the
// volume list of `frmMovZQOeVol`, which fills its fields. "&Alterar" stores a new quantity,
// kept within the item's quantity on the order; "&Excluir" deletes the volume unless it is tied
// to a shipping volume; "&Voltar" tells when the item's volumes no longer add up to the order's
// quantity and hands control back (only the shortfall lets it close; an excess keeps it open).

#include "core/db/Decimal.h"
#include "core/forms/Janela.h"
#include "shipping/Volumes.h"
#include "ui_frmMovZQOeVolDet.h"

#include <optional>

namespace zq {

inline const QString TextoQuantidadeInvalida = QStringLiteral("Quantidade inválida, verifique e corrija");
inline const QString TextoVolumeVinculado =
    QStringLiteral("Volume da Ordem de Expedição esta associado a volume de Expedição. Verifique e corrija.");
// The volume's number no longer holds its item: another station regenerated or deleted it.
inline const QString TextoVolumeNaoEncontrado =
    QStringLiteral("Volume não encontrado, foi regerado por outro usuário. Verifique e corrija.");

class frmMovZQOeVolDet : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQOeVolDet(QWidget *parent = nullptr);

    Ui::frmMovZQOeVolDet ui;

    // What the volume list hands over of a volume: its service key, its order and the row's texts
    // as the list shows them (the issue date "DD/MM/YYYY").
    struct Volume {
        QString unidade;
        QString tipoDepositante;
        QString depositante;
        QString nomeDepositante;
        QString ordem;
        QString volume;
        QString produto;
        QString descricao;
        QString unidadeMedida;
        QString pesoBruto;
        QString quantidade;
        QString emissao;
        QString matricula;
    };
    // Loads the window with the volume and shows it beside the volume list, which is disabled
    // with its menu entry until this one closes.
    static frmMovZQOeVolDet *abre(JanelaFilha &lista, const Volume &v);

    // The quiet replay of the quantity check; true when it passed.
    bool ConsisteCampos();

private:
    bool checaQuantidade(ModoValidacao modo);
    volumes::ChaveVolume chaveVolume() const;
    void altera();
    void exclui();
    void volta();
};

}   // namespace zq

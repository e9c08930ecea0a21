#pragma once
// "Gera volumes da Ordem de Expedição": the volumes of a range of a depositor's open shipping
// orders that are in a service. The band chooses the unit, the depositor and the range of
// orders; "&Gera volumes" rewrites the volumes of the range by the items' package sizes
// (shipping/Volumes.h) and `grdconsultaT` lists them. A double click on a volume opens it in
// `frmMovZQOeVolDet`, whose return reruns the range check and so reloads the list.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "shipping/Volumes.h"
#include "ui_frmMovZQOeVol.h"

namespace zq {

class SaidaConsulta;

inline const QString TextoSemVolumes = QStringLiteral("Não há volumes para a Ordem de Expedição.");
inline const QString TextoVolumesVinculados =
    QStringLiteral("Existem Ordens de Expedição com volumes associados a volume de Expedição. Verifique e corrija.");
inline const QString TextoRegerarVolumes =
    QStringLiteral("Volumes já foram gerados para Ordens de Expedição na faixa informada \n\rDeseja regerar?.\n\r");
inline const QString TextoGerandoVolumes = QStringLiteral("Gerando volumes...");
inline const QString TextoSemOrdensTratar = QStringLiteral("Não existem Ordens de Expedição a tratar, verifique e corrija.");
inline const QString TextoOrdensFaixaInvalidas = QStringLiteral("Nº de Ordens de Expedição inválidos. Verifique e corrija");
inline const QString TextoOrdemInicialMaior =
    QStringLiteral("Nº de Ordem de Expedição inicial maior que Ordem de Expedição final. Verifique e corrija");
inline const QString TextoFaixaSemOrdens = QStringLiteral(
    "Não existe Ordem de Expedição na faixa informada a ser tratada, se encerrada não permite alterações. Verifique e corrija");
inline const QString TextoFaixaSemAtendimento =
    QStringLiteral("Não existe Ordem de Expedição na faixa informada com atendimento. Verifique e corrija");
inline const QString TextoVolumesAssociados = QStringLiteral("Não pode ser tratado, há registros associados a ele.");
// After a run that left orders as they were.
inline const QString TextoOrdensNaoAlteradas = QStringLiteral("Ordens de Expedição não alteradas: ");
inline const QString TextoItensSemLocalizacao =
    QStringLiteral("Atenção, itens sem localização padrão ficaram sem volumes: ");
// "Ordem de Expedição " + number + this.
inline const QString TextoExcedeVolumes = QStringLiteral(" excede 99999 volumes. Verifique as embalagens.");

class frmMovZQOeVol : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQOeVol(QWidget *parent = nullptr);

    Ui::frmMovZQOeVol ui;

    // The quiet replay of the band (unit, type, depositor, then the range check); true when all
    // passed.
    bool ConsisteCampos();
    // The range check (ConsisteFaixaOrdens): pads the order fields, checks them and loads the list;
    // "&Gera volumes" is enabled when the range holds open orders in a service.
    bool ConsisteFaixaOrdens(ModoValidacao modo);
    // The volume list of the band's range.
    void CarregaVolumes();

protected:
    void retornoFilha(const QString &palavra) override;

private:
    void abreEscolhaOrdem();

    // The grid fill.
    void preencheVolume(SaidaConsulta &saida, int linha, const volumes::VolumeLista &v);

    volumes::FaixaOrdens faixa() const;
    void mudouSelecao();
    void gera();
    void mostraResultado(const volumes::ResultadoGeracao &r);
    void abreVolume(int linha);
    void semVolumes();
    void limpa();

    // The range of orders.
    FaixaSelecao m_faixa{*this};
};

}   // namespace zq

#pragma once
// "Gera etiquetas do Atendimento": the volumes of the orders of one service of a depositor,
// grouped by carrier and order, and one label per volume. The band chooses the unit, the
// depositor, the service and a range of its orders; "&Consultar" lists the volumes in
// `grdconsultaT`; "&Gera Etiquetas" fills the print folder's template once per volume into a new
// label file and starts the print batch with it (shipping/Etiquetas.h). Nothing is written to the
// database.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "shipping/Etiquetas.h"
#include "shipping/PastaImpressao.h"
#include "ui_frmConZQOeVol.h"

#include <optional>

namespace zq {

class SaidaConsulta;

inline const QString TextoSemVolumesImprimir = QStringLiteral("Não existem volumes a imprimir, verifique e corrija.");
inline const QString TextoOrientacaoImpressao = QStringLiteral("Verifique o arquivo de orientação da impressão.");
// The same for a template that exists but cannot be read, followed by why (%1: the file failure's
// warning, naming the file and the system's reason).
inline const QString TextoOrientacaoIlegivel = TextoOrientacaoImpressao + QStringLiteral("\n%1");
inline const QString TextoEtiquetasGeradas = QStringLiteral("Etiquetas geradas para os volumes selecionados.");
// The second error box of a label run that failed before its batch started.
inline const QString ContextoInstalacao = QStringLiteral("Erro na Instalação do Aplicativo");

class frmConZQOeVol : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmConZQOeVol(QWidget *parent = nullptr);

    Ui::frmConZQOeVol ui;

    // The quiet replay of the band: the order fields padded, then the unit, type, depositor and
    // service checks, then the order range. True when everything passed.
    bool ConsisteCampos();
    // "&Consultar": the volume list.
    void consulta();
    // "&Gera Etiquetas": the label run.
    void geraEtiquetas();

private:
    bool checaAtendimento(ModoValidacao modo);
    void abreEscolhaAtendimento();
    void abreEscolhaOrdem();

    atendimento::ChaveDepositante chaveDepositante() const;
    std::optional<etiquetas::SelecaoEtiquetas> selecao() const;
    void mudouChave();
    void mudouAtendimento();
    void escondeLista();
    void preencheLista(SaidaConsulta &saida, bool &esgotada);
    void limpa();

    FaixaSelecao m_faixa{*this};
};

}   // namespace zq

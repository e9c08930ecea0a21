#pragma once
// "Encerramento de Atendimento": the closing of a service's shipped orders. The band chooses the
// unit, the depositor, the service and the range of its orders; the service check fills
// `grdconsultaT` with every order of the service and enables "&Encerrar" when closable orders
// remain in the range, or when every order of the confirmed service is closed and the service is
// not (its closing failed after its last order); "&Encerrar" runs the closing (shipping/EncerramentoAtendimento.h) and
// replays the service check, which tells the outcome. A double click on an order opens its notes.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"
#include "shipping/EncerramentoAtendimento.h"
#include "shipping/FalhasOrdem.h"
#include "ui_frmMovZQBxa.h"

#include <optional>

namespace zq {

class SaidaConsulta;

inline const QString TextoTipoSoDepositante = QStringLiteral("Tipo da Empresa inválido, deve ser D - Depositante ");
inline const QString TextoAtendimentoNaoCadastrado = QStringLiteral("Atendimento não cadastrado. Verifique e corrija");
inline const QString TextoAtendimentoEncerrado = QStringLiteral("Atendimento encerrado.");
inline const QString TextoAtendimentoAConfirmar = QStringLiteral("Atendimento a confirmar. Verifique e corrija");
inline const QString TextoSemProdutoBaixar =
    QStringLiteral("Não existe produto a baixar na faixa de seleção de Ordens de Expedição. Verifique e corrija");
inline const QString TextoOrdensFaixaEncerradas = QStringLiteral("Ordens de Expedição na faixa informada foram encerradas.");
inline const QString TextoOrdensSemRomaneio =
    QStringLiteral("Ordens de Expedição sem Romaneio na faixa de seleção. Verifique e corrija");
inline const QString TextoOrdensSemRomaneioFaixa = QStringLiteral("Ordens de Expedição sem Romaneio na faixa informada.");
// After a closing: the orders it left open for want of a manifest, named as the closing's other
// messages name theirs ("...: " and the numbers joined by ", "); the text alone when none is known.
inline QString TextoOrdensDeixadasSemRomaneio(const QStringList &ordens)
{
    if (ordens.isEmpty())
        return TextoOrdensSemRomaneioFaixa;
    return TextoOrdensSemRomaneioFaixa.chopped(1) + QStringLiteral(": ") + ListaOrdens(ordens);
}
inline const QString TextoSemOrdensExpedicao = QStringLiteral("Não há Ordens de Expedição.");

class frmMovZQBxa : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQBxa(QWidget *parent = nullptr);

    Ui::frmMovZQBxa ui;

    // The quiet replay before a closing: the range padded, the unit, type, depositor and service
    // checks, then the range compared. True when all passed.
    bool ConsisteCampos();
    // The grid: every order of the service in the fields.
    void CarregaOrdensAtendimento();

protected:
    void retornoFilha(const QString &palavra) override;

private:
    bool checaAtendimento(ModoValidacao modo);
    void abreEscolhaAtendimento();
    void abreEscolhaOrdem();

    atendimento::ChaveDepositante chaveDepositante() const;
    std::optional<atendimento::ChaveAtendimento> chaveAtendimento() const;
    void preencheOrdem(SaidaConsulta &saida, int linha, const encerramento::OrdemServico &o);

    void mudouSelecao();
    void encerra();
    void abreOrdem(int linha);
    // The notes window of the order on that grid row (opened from the double click).
    void abreObservacoes(int linha);
    void limpa();

    FaixaSelecao m_faixa{*this};
    DirecaoOrdenacao m_direcao;
    CacheConsulta m_cache;
    // The service's focus reads no orders: the connection was lost by the closing just done.
    bool m_semLeitura = false;
};

}   // namespace zq

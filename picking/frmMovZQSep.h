#pragma once
// "Separação de Materiais": a service of one depositor composed from that depositor's open
// shipping orders. The upper band chooses the unit, the depositor, the service number and the
// ranges of the pending orders; `grdconsulta` lists the pending orders, `grdconsultaT` the orders
// of the service in the number field. A double click on a pending order adds it to the service,
// "Seleciona &Todos" adds every pending order of the last query, a double click on an order of the
// service opens it in `frmMovZQSepDet`; "Cancela &Atendimento" removes a service not yet
// confirmed. The three steps that follow (stock verification, transfer with confirmation and the
// picking list) run from their buttons, each in a unit of its own (picking/VerificacaoServico.h,
// picking/ConfirmacaoServico.h, picking/ImpressaoServico.h) through the members below.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Atendimentos.h"
#include "picking/ListaSeparacao.h"
#include "ui_frmMovZQSep.h"

#include <functional>
#include <optional>
#include <vector>

namespace zq {

class Relatorio;

inline const QString TextoAtendimentoConfirmado = QStringLiteral("Atendimento já foi confirmado, não permite alteração.");
inline const QString TextoCancelamentoRecusado =
    QStringLiteral("Atendimento já foi confirmado não será possível o cancelamento.");
inline const QString TextoSemOrdensSelecionar = QStringLiteral("Não há Ordens de Expedição para selecionar.");
inline const QString TextoSemOrdensConsultar =
    QStringLiteral("Não há Ordens de Expedição para consultar ou excluir do Atendimento.");
// Orders another station put into a service or closed between the list and the add.
inline const QString TextoOrdensIgnoradas = QStringLiteral(
    "Há Ordens de Expedição já associadas a outro Atendimento ou encerradas que não foram incluídas: ");

class frmMovZQSep : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQSep(QWidget *parent = nullptr);

    Ui::frmMovZQSep ui;

    // The step buttons ("&Verificar Estoque", "Confirma T&ransferência", "&Imprimir Separação")
    // first replay the band's checks (ConsisteCampos) and, when they pass, run their step.
    // The picking list reads an item's origins through this reader; the plan's rows when empty.
    separacao::LeitorOrigens leitorOrigens;

    // The stock verification's shortage mark: after the return from the plan window ("VoltarVer")
    // "Confirma T&ransferência" is enabled when it is clear.
    bool faltaVerificacao = false;
    // The picking list's job while it prints: closing the window then ends it with the
    // interruption line (Relatorio::interrompe).
    Relatorio *impressaoEmCurso = nullptr;

    // The quiet replay of the band before an action; true when everything passed.
    bool ConsisteCampos();
    // The query of "&Consultar": the band's replay, then both grids filled anew. False when the
    // replay stopped at a field.
    bool consulta();
    // The two grid fills.
    void CarregaOrdensPendentes();
    void CarregaOrdensAtendimento();
    void DesabilitaBotoes();

    // What the steps do to the window. While a step runs every button is off; after it the query,
    // "&Limpar" and "&Fim" come back (fimPasso: with the focus on "&Fim").
    void inicioAcao();
    void fimAcao();
    void fimPasso();
    // "Confirma T&ransferência" on or off (a plan with a shortage keeps it off).
    void habilitaConfirmacao(bool habilita);
    // "&Imprimir Separação" on or off.
    void habilitaImpressao(bool habilita);
    // A service just confirmed: held as confirmed (also when the grid could not be read again),
    // the steps before the list, the cancel and the add of all orders off, the picking list on.
    void servicoConfirmado();
    // The service of the fields in the plan window ("VoltarVer" on its closing).
    void abrePlano();
    // The picking list's header of the service in the fields.
    separacao::CabecalhoPlano cabecalhoPlano() const;

    // The service flags of the last fill of the service grid.
    bool confirmado() const { return m_confirmado; }
    bool impresso() const { return m_impresso; }
    bool encerrado() const { return m_encerrado; }
    // The key of the fields, built by their rules (the unit padded, the number and the depositor
    // zero-filled); nullopt while one of them does not pass its rule.
    std::optional<atendimento::ChaveAtendimento> chaveCampos() const;
    // The rows of the last pending query, all of them, also those the grid could not hold.
    const std::vector<atendimento::OrdemPendente> &pendentes() const { return m_pendentes; }

protected:
    void retornoFilha(const QString &palavra) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool checaAtendimento(ModoValidacao modo);

    void limpaEstado();
    void mudouChave();
    void mudouNumero();
    void abreEscolhaAtendimento();
    void abreEscolhaOrdem();

    void adicionaOrdem(int linha);
    void adicionaTodas();
    bool inclui(const atendimento::ChaveAtendimento &chave, const QStringList &ordens);
    void cancela();
    void abreOrdem(int linha);
    void limpa();
    atendimento::ChaveDepositante chaveDepositante() const;
    atendimento::FiltroPendentes filtroPendentes() const;
    void habilitaEstado(bool temLinhas);

    // The selection of the pending orders: dates, carriers and orders.
    FaixaSelecao m_faixa{*this};
    DirecaoOrdenacao m_direcao;
    CacheConsulta m_cache;
    std::vector<atendimento::OrdemPendente> m_pendentes;
    // The service the grid showed at its last fill: what the cancel acts on.
    std::optional<atendimento::ChaveAtendimento> m_chaveGrade;
    bool m_confirmado = false;
    bool m_impresso = false;
    bool m_encerrado = false;
};

}   // namespace zq

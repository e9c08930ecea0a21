#pragma once
// "Romaneio de Carga": the load manifests of a carrier (shipping/Romaneios.h). The key band
// chooses the unit, the carrier and the manifest number; the selection band the issue dates, the
// delivery UF and city and the order numbers of the candidates. `grdconsulta` lists the orders the
// carrier may still take, `grdconsultaT` the orders of the manifest with its totals. A double
// click moves a candidate onto the manifest or an order off it; "Seleciona &Todos" puts every
// listed candidate on it; "C&ancelar" deletes a manifest neither printed nor confirmed;
// "&Imprimir" prints it (shipping/RelatorioRomaneio.h) and stamps it as printed.
//
// Every action works on the manifest of the last query: its unit, carrier and number as their
// checks left them, and whether it was found. After a change of one of them the actions wait for
// the next query.

#include "core/forms/FaixaSelecao.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"
#include "shipping/AcoesRomaneio.h"
#include "shipping/RelatorioRomaneio.h"
#include "shipping/Romaneios.h"
#include "ui_frmMovZQRom.h"

#include <functional>
#include <optional>
#include <vector>

namespace zq {

class Relatorio;
class SaidaConsulta;
class TabelaColunas;

namespace romaneio {

inline const QString TextoTipoTransportadoraInvalido = QStringLiteral("Tipo da Empresa inválido, deve ser T-Transportadora ");
inline const QString TextoTransportadoraInvalida = QStringLiteral("Código de Transportadora inválido. Deve ser > 0 e < 99999");
inline const QString TextoTransportadoraNaoCadastrada = QStringLiteral("Transportadora não cadastrada. Verifique e corrija");
// A warning only: an inactive carrier is accepted.
inline const QString TextoTransportadoraInativa = QStringLiteral("Atenção, Transportadora Inativa.");
inline const QString TextoRomaneioInvalido = QStringLiteral("Nº de Romaneio inválido. Verifique e corrija");
inline const QString TextoUFInicialMaior =
    QStringLiteral("O Código da UF inicial deverá ser menor ou igual a final. Verifique e corrija");
inline const QString TextoMunicipioInicialMaior =
    QStringLiteral("O Código do Município inicial deverá ser menor ou igual a final. Verifique e corrija");
inline const QString TextoSemOrdensSelecionar = QStringLiteral("Não há Ordens de Expedição para selecionar.");
inline const QString TextoSemOrdensExcluir = QStringLiteral("Não há Ordens de Expedição para excluir do Romaneio.");
// A double click after a change of the unit, carrier or number, before the next query.
inline const QString TextoParametrosAlterados = QStringLiteral("Parâmetros alterados. Consulte novamente.");

}   // namespace romaneio

class frmMovZQRom : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQRom(QWidget *parent = nullptr);

    Ui::frmMovZQRom ui;

    // The quiet replay before an action (the selection band padded, the key fields' checks, the
    // dates and ranges); true when everything passed.
    bool ConsisteCampos();
    // "&Consultar": the replay, then both grids filled for the fields. False when the replay
    // stopped at a field.
    bool consulta();
    // The two fills, for the manifest of the last query.
    void CarregaOrdensPendentes();
    void CarregaRomaneio();
    // The four action buttons off.
    void DesabilitaAcoes();
    // "&Imprimir": the manifest as the window shows it printed in landscape through the print
    // dialog; once the job has ended, the print stamp and the lower grid filled again.
    // 'aposOrdem' runs after each order's block (a test stops the job there).
    void imprime(const std::function<void(size_t)> &aposOrdem = {});
    // What the report prints: the fields, the lower grid's rows and the total labels.
    romaneio::ImpressaoRomaneio dadosImpressao() const;
    // A printing is under way.
    bool imprimindo() const { return m_impressao != nullptr; }

    // The manifest of the last query (nullopt before one), and what its last fill showed.
    const std::optional<romaneio::FiltroCandidatas> &consultaAtual() const { return m_consulta; }
    bool encontrado() const { return m_encontrado; }
    bool confirmado() const { return m_confirmado; }
    bool encerrado() const { return m_encerrado; }
    // The unit, carrier or number changed since the last query.
    bool alterado() const { return m_alterado; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    bool checaRomaneio(ModoValidacao modo);

    void aplica(romaneio::EventoAcoes evento, const romaneio::SituacaoRomaneio &s = {});
    void mudouChave(romaneio::EventoAcoes evento);
    void inicioAcao();
    void fimAcao();
    bool podeAlterar();
    romaneio::ChaveRomaneio chaveCampos() const;
    romaneio::FiltroCandidatas filtroCampos() const;

    void abreEscolhaRomaneio();
    void abreEscolhaOrdem();
    void abreEscolhaEndereco(const QString &titulo, const char *coluna);

    void escreveOrdem(SaidaConsulta &saida, const TabelaColunas &tabela, const QString &tipo, int linha,
                      const romaneio::OrdemRomaneio &o);
    bool grava(const std::function<QStringList()> &escrita);
    bool adiciona(const std::vector<romaneio::OrdemChave> &ordens);
    void adicionaOrdem(int linha);
    void adicionaTodas();
    void retiraOrdem(int linha);
    void cancela();
    void limpa();

    FaixaSelecao m_faixa{*this};
    DirecaoOrdenacao m_direcao;
    CacheConsulta m_cache;
    std::optional<romaneio::FiltroCandidatas> m_consulta;
    bool m_encontrado = false;
    bool m_alterado = false;
    bool m_confirmado = false;
    bool m_encerrado = false;
    // The printing flag: the job while the manifest prints; closing the window then ends it with
    // the interruption line.
    Relatorio *m_impressao = nullptr;
};

}   // namespace zq

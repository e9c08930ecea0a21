/*
 * Runs the load-manifest window, where a key band names one manifest and a range band narrows the
 * orders that can go on it. consulta replays the fields, stores the filter in m_consulta and fills
 * both grids from it: pending candidates above, the manifest's orders and totals below. Adding,
 * taking off and cancelling go through podeAlterar, which requires a stored query and no key edit
 * since. They then write through grava and refill both grids. Button states come from
 * ProximasAcoes, fed with the four action buttons' current states and an event. inicioAcao and
 * fimAcao bracket each action and also switch "&Limpar" and "&Fim".
 */
#include "shipping/frmMovZQRom.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/CampoMascara.h"
#include "core/forms/Erros.h"
#include "core/forms/ImpressaoCarimbada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Menu.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "core/reports/Relatorio.h"
#include "shipping/FormatosNumero.h"
#include "shipping/GradesRomaneio.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/PostoEstoque.h"

#include <QCloseEvent>

#include <utility>

namespace zq {

using namespace romaneio;

namespace {

// Thousands groups with three decimals, used for the gross weight and cubage totals.
const QString FormatoDecimal = QStringLiteral("##,###,##0.000");

// Reads a masked field as eight digits of day, month and year; text that does not parse gives an
// invalid QDate.
QDate DataCampo(const CampoMascara &c)
{
    return QDate::fromString(c.valor().trimmed(), QStringLiteral("ddMMyyyy"));
}

}   // namespace

// The order matters: the grids start hidden and disabled, and the key fields are registered before
// the textChanged connections that mark a key change.
frmMovZQRom::frmMovZQRom(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        // A run's failed database call (a full disk) is a message and the window goes on.
        TratamentoErro t = tratamento();
        t.segueFalhaDeChamada = true;
        defineTratamento(t);
    }
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Romaneio de Carga"), EmpresaNaLegenda::Abreviada);
    }
    // The first state of the four action buttons, derived from their enabled states in the form.
    aplica(EventoAcoes::Abertura);
    for (Grade *g : {ui.grdconsulta, ui.grdconsultaT}) {
        g->setVisible(false);
        g->setEnabled(false);
        // Both grids share one sort direction object.
        g->setDirecaoOrdenacao(&m_direcao);
    }

    TabelaCandidatas().defineOrdenacao(*ui.grdconsulta);
    TabelaOrdensRomaneio().defineOrdenacao(*ui.grdconsultaT);

    // The key of the manifest: the unit and the carrier, whose acceptance proposes its next number
    // on every Enter, over a number typed before.
    static const PapelEmpresa transportadora{QStringLiteral("T"), TextoTipoTransportadoraInvalido,
                                             TextoTransportadoraInvalida, TextoTransportadoraNaoCadastrada,
                                             TextoTransportadoraInativa, 3};
    // Wires the unit, carrier type and carrier code as the key, with ui.lblNomeEmpresa for the
    // name. In silent mode, as in the quiet replay, the callback does not propose a number, so a
    // replay never replaces the number being queried.
    RegistraCamposDepositante(*this,
                              {ui.txtUnidade, nullptr, ui.txtTipoTransp, ui.txtCódigoTransp, nullptr, ui.lblNomeEmpresa,
                               &transportadora,
                               [this](ModoValidacao modo) {
                                   aplica(EventoAcoes::TransportadoraAceita);
                                   if (!emSilencio(modo)) {
                                       const ChaveRomaneio k = chaveCampos();
                                       ui.txtRomaneio->setText(ObtemProxRomaneio(PostoEstoque::daSessao(), k.empresa, k.unidade,
                                                                                 k.tipoTransportadora, k.transportadora,
                                                                                 QStringLiteral("ATU")));
                                   }
                               }},
                              ui.txtRomaneio);
    // The number's check pads it and may run the query; its picker lists the manifests of the key
    // now typed.
    campo(ui.txtRomaneio)
        .checa([this](ModoValidacao m) { return checaRomaneio(m); })
        .seletor([this] { abreEscolhaRomaneio(); });

    // The selection of the candidates. A default end bounds its range like any end.
    m_faixa.campo(ui.txtInicial, TipoCampoFaixa::Data);
    m_faixa.campo(ui.txtFinal, TipoCampoFaixa::Data);
    m_faixa.parDatas(ui.txtInicial, ui.txtFinal);
    m_faixa.campo(ui.txtUFInicial, TipoCampoFaixa::Texto, 2).seletor([this] {
        abreEscolhaEndereco(QStringLiteral("Selecione uma UF"), "AEMPR_ESTADO");
    });
    // "ZZ" is the highest two-letter code, so this end takes in every UF at or after the start.
    m_faixa.campo(ui.txtUFFinal, TipoCampoFaixa::Texto, 2, QStringLiteral("ZZ")).seletor([this] {
        abreEscolhaEndereco(QStringLiteral("Selecione uma UF"), "AEMPR_ESTADO");
    });
    m_faixa.par(ui.txtUFInicial, ui.txtUFFinal, TextoUFInicialMaior, ui.txtUFFinal);
    m_faixa.campo(ui.txtMunicipioInicial, TipoCampoFaixa::Texto, 30).seletor([this] {
        abreEscolhaEndereco(QStringLiteral("Selecione um Município"), "AEMPR_CIDADE");
    });
    // Thirty 'Z's, the highest text the 30-character city field holds.
    m_faixa.campo(ui.txtMunicipioFinal, TipoCampoFaixa::Texto, 30, QString(30, QLatin1Char('Z'))).seletor([this] {
        abreEscolhaEndereco(QStringLiteral("Selecione um Município"), "AEMPR_CIDADE");
    });
    m_faixa.par(ui.txtMunicipioInicial, ui.txtMunicipioFinal, TextoMunicipioInicialMaior, ui.txtMunicipioFinal);
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    // Ten nines, the largest value of the 10-digit order field.
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    // The order pair names its start field, where the UF and city pairs name their end field.
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal, TextoOrdemInicialMaiorFinal, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdConsultar, ui.txtUnidade}});
    campo(ui.txtInicial).foco(EstiloFoco::Mascara);
    campo(ui.txtFinal).foco(EstiloFoco::Mascara);

    // Any edit of the unit, carrier type or code counts as a key change, and so does an edit of
    // the number. That includes the number's own padding and any setText from the code.
    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoTransp, ui.txtCódigoTransp})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouChave(EventoAcoes::MudouChave); });
    connect(ui.txtRomaneio, &QLineEdit::textChanged, this, [this] { mudouChave(EventoAcoes::MudouNumero); });

    connect(ui.grdconsulta, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { adicionaOrdem(linha); });
    });
    connect(ui.grdconsultaT, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { retiraOrdem(linha); });
    });
    // A click on the lower grid's title asks for row 0. That row passes retiraOrdem's checks only
    // when the grid has no fixed row; otherwise it ends in TextoSemOrdensExcluir.
    connect(ui.grdconsultaT, &Grade::duploCliqueTitulo, this, [this](int, int) { protege([&] { retiraOrdem(0); }); });
    conecta(ui.cmdConsultar, [this] { consulta(); });
    conecta(ui.cmdTodos, [this] { adicionaTodas(); });
    conecta(ui.cmdCancela, [this] { cancela(); });
    conecta(ui.cmdImprimir, [this] { imprime(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- buttons and state --------------------------------------------------------------------------

void frmMovZQRom::aplica(EventoAcoes evento, const SituacaoRomaneio &s)
{
    // The outcome depends on the buttons' present states as well as on the event; "&Limpar" and
    // "&Fim" are not part of it, and callers set them.
    const Acoes atual{ui.cmdConsultar->isEnabled(), ui.cmdTodos->isEnabled(), ui.cmdImprimir->isEnabled(),
                      ui.cmdCancela->isEnabled()};
    const Acoes a = ProximasAcoes(atual, evento, s);
    ui.cmdConsultar->setEnabled(a.consultar);
    ui.cmdTodos->setEnabled(a.todos);
    ui.cmdImprimir->setEnabled(a.imprimir);
    ui.cmdCancela->setEnabled(a.cancelar);
}

void frmMovZQRom::DesabilitaAcoes()
{
    aplica(EventoAcoes::InicioAcao);
}

// A change of the unit, carrier or number: the manifest shown is no longer the one the fields
// name.
void frmMovZQRom::mudouChave(EventoAcoes evento)
{
    aplica(evento);
    // Clearing these lets a later fill decide them again. m_alterado makes podeAlterar refuse
    // every write until consulta clears it.
    m_confirmado = m_encerrado = false;
    m_alterado = true;
}

// All six buttons go off. Only fimAcao, the early exits that restore them by hand, and printing
// turn "&Limpar" and "&Fim" back on.
void frmMovZQRom::inicioAcao()
{
    DesabilitaAcoes();
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
}

void frmMovZQRom::fimAcao()
{
    aplica(EventoAcoes::FimAcao);
    ui.cmdLimpar->setEnabled(true);
    ui.cmdFim->setEnabled(true);
}

// --- the key's checks ---------------------------------------------------------------------------

bool frmMovZQRom::checaRomaneio(ModoValidacao modo)
{
    // Rejects empty text, any non-digit, and all zeros.
    const QString texto = TiraAspas(ui.txtRomaneio->text()).trimmed();
    if (texto.isEmpty() || SoDigitos(texto) != texto || texto.count(QLatin1Char('0')) == texto.size())
        return falha(TextoRomaneioInvalido);
    // Left-pads to ten digits and keeps the last ten: "123" becomes "0000000123", and
    // "12345678901" becomes "2345678901".
    const QString numero = (QString(10, QLatin1Char('0')) + texto).right(10);
    // Writing only when the text differs avoids a textChanged, and so a key change, for a number
    // already padded.
    if (ui.txtRomaneio->text() != numero)
        ui.txtRomaneio->setText(numero);
    // The quiet replay stops after padding: no query and no focus move.
    if (emSilencio(modo))
        return true;
    if (ui.cmdConsultar->isEnabled()) {
        // The query replays the fields; where it stops, the focus stays.
        vaiPara(consulta() ? static_cast<QWidget *>(ui.txtInicial) : nullptr);
    } else {
        // With "&Consultar" off, focus goes back to the unit field.
        vaiPara(ui.txtUnidade);
    }
    return true;
}

bool frmMovZQRom::ConsisteCampos()
{
    // Padding the range defaults first lets confere compare filled ends. The range is checked only
    // when the four key fields pass.
    m_faixa.ajusta();
    return consisteCampos({ui.txtUnidade, ui.txtTipoTransp, ui.txtCódigoTransp, ui.txtRomaneio}) && m_faixa.confere();
}

ChaveRomaneio frmMovZQRom::chaveCampos() const
{
    // The session's company plus the four fields as typed; the number is as its check padded it.
    return ChaveRomaneio{sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtRomaneio->text(), ui.txtTipoTransp->text(),
                         ui.txtCódigoTransp->text()};
}

// The key and the selection as the replay left them.
FiltroCandidatas frmMovZQRom::filtroCampos() const
{
    FiltroCandidatas f;
    f.romaneio = chaveCampos();
    f.emissaoInicial = DataCampo(*ui.txtInicial);
    f.emissaoFinal = DataCampo(*ui.txtFinal);
    f.ufInicial = ui.txtUFInicial->text();
    f.ufFinal = ui.txtUFFinal->text();
    f.cidadeInicial = ui.txtMunicipioInicial->text();
    f.cidadeFinal = ui.txtMunicipioFinal->text();
    f.ordemInicial = ui.txtOrdemExpInicial->text();
    f.ordemFinal = ui.txtOrdemExpFinal->text();
    return f;
}

// --- pick lists ---------------------------------------------------------------------------------

void frmMovZQRom::abreEscolhaRomaneio()
{
    // Both pick lists use the key now in the fields, not the one of the last query.
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Romaneio"), SqlListaRomaneios(chaveCampos(), sessao().ServidorDados));
}

void frmMovZQRom::abreEscolhaOrdem()
{
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     SqlListaOrdensRomaneio(chaveCampos(), sessao().ServidorDados));
}

void frmMovZQRom::abreEscolhaEndereco(const QString &titulo, const char *coluna)
{
    // The distinct values of one SUPAEMPR column, each with a blank name, sorted by the first
    // column.
    const QString sql = Comando::selecao(QStringLiteral("DISTINCT ") + QString::fromLatin1(coluna)
                                             + QStringLiteral(" AS CODIGO, ' ' AS NOME"),
                                         QStringLiteral("SUPAEMPR"))
                            .resto(QStringLiteral("ORDER BY 1"))
                            .sql();
    AbreListaEscolha(titulo, sql);
}

// --- the query and the fills --------------------------------------------------------------------

bool frmMovZQRom::consulta()
{
    // A failed replay leaves m_consulta as the previous query left it.
    if (!ConsisteCampos())
        return false;
    m_consulta = filtroCampos();
    // The replay's padding of the number can set m_alterado through textChanged, so it is cleared
    // only after the replay.
    m_alterado = false;
    Ampulheta ampulheta;
    inicioAcao();
    // Candidates first, then the manifest: each fill sends its own event, and fimAcao's FimAcao
    // comes last.
    CarregaOrdensPendentes();
    CarregaRomaneio();
    fimAcao();
    ui.cmdConsultar->setFocus(Qt::OtherFocusReason);
    return true;
}

// An order's row of either grid, as its table declares it.
void frmMovZQRom::escreveOrdem(SaidaConsulta &saida, const TabelaColunas &tabela, const QString &tipo, int linha,
                               const OrdemRomaneio &o)
{
    // Wraps one order as an in-memory record set, so the table's own writer fills the row, with
    // m_cache for its lookups.
    RegistrosEmMemoria registro({RegistroOrdem(o)});
    tabela.escreveEm(saida, linha, tipo, registro, m_cache);
}

void frmMovZQRom::CarregaOrdensPendentes()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    const TabelaColunas &tabela = TabelaCandidatas();
    IniciaGrade(g, *this, 1, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);
    // Before any query the grid shows its titles only.
    if (!m_consulta)
        return;

    bool lidas = false;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.fixa = fim.mostra = true;
    if (!PreencheGrade(g, [&] {
        const Candidatas c = romaneio::CarregaOrdensPendentes(PostoEstoque::daSessao(), *m_consulta, m_cache);
        lidas = c.bancoDeuLinhas;
        // Nothing read: one empty row. Rows the address range left out all: only the titles.
        if (!lidas)
            g.setRows(2);
        int linha = 0;
        for (const OrdemRomaneio &o : c.ordens) {
            // Row 0 holds the titles, so order n goes to row n: the first order sets 2 rows and is
            // written at row 1.
            g.setRows(linha + 2);
            ++linha;
            escreveOrdem(saida, tabela, LinhaCandidata, linha, o);
        }
        }, fim))
        return;
    // Sent when the database returned rows, even when the address range then kept none.
    if (lidas)
        aplica(EventoAcoes::CandidatasLidas);
}

void frmMovZQRom::CarregaRomaneio()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsultaT;
    const TabelaColunas &tabela = TabelaOrdensRomaneio();
    IniciaGrade(g, *this, 2, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    for (QLabel *l : {ui.lblTotalVolumes, ui.lblTotalPeso, ui.lblTotalCubagem})
        l->clear();
    // Reset before the fill, so a fill that stops early leaves the manifest neither confirmed nor
    // ended.
    m_confirmado = m_encerrado = false;
    tabela.escreveTitulos(saida);
    if (!m_consulta)
        return;

    OrdensDoRomaneio r;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    fim.colunasFixas = 2;
    fim.colunaAtual = 4;
    if (!PreencheGrade(g, [&] {
        // Reads the key stored at the last query, not the fields as they are now.
        r = romaneio::CarregaRomaneio(PostoEstoque::daSessao(), m_consulta->romaneio, m_cache);
        int linha = 0;
        for (const OrdemRomaneio &o : r.ordens) {
            g.setRows(linha + 2);
            ++linha;
            escreveOrdem(saida, tabela, LinhaNoRomaneio, linha, o);
        }
        }, fim))
        return;
    // These flags and the button event are set only after a fill that ran to its end.
    m_confirmado = r.confirmado;
    m_encerrado = r.encerrado;
    m_encontrado = !r.ordens.empty();
    aplica(EventoAcoes::RomaneioPreenchido, SituacaoRomaneio{!r.ordens.empty(), r.confirmado, r.encerrado});
    ui.lblTotalVolumes->setText(r.totais.volumes.formata(FormatoInteiro));
    ui.lblTotalPeso->setText(r.totais.pesoBruto.formata(FormatoDecimal));
    ui.lblTotalCubagem->setText(r.totais.cubagem.formata(FormatoDecimal));
}

// --- adding, taking off and cancelling ----------------------------------------------------------

// Whether the grids may write: only for the manifest of the last query, with the fields as that
// query left them.
bool frmMovZQRom::podeAlterar()
{
    // Writes need a stored query and no key edit since; otherwise the user is told to query again.
    if (m_consulta && !m_alterado)
        return true;
    Aviso(TextoParametrosAlterados);
    return false;
}

// A write on the manifest, then the warnings it returns. An error goes to the error box, which
// ends the program: false then.
bool frmMovZQRom::grava(const std::function<QStringList()> &escrita)
{
    try {
        const QStringList avisos = escrita();
        for (const QString &a : avisos)
            Aviso(a);
    } catch (const std::exception &e) {
        // A non-fatal error still returns true, so the caller refills the grids and shows what was
        // written.
        if (TrataErro(e, tratamento()) == Reacao::Fatal)
            return false;
    }
    return true;
}

// The add of one order or of all. False when the program is ending, or when the connection was
// lost: the grids then stay as they are, with "&Limpar" and "&Fim" on.
bool frmMovZQRom::adiciona(const std::vector<OrdemChave> &ordens)
{
    bool semConexao = false;
    const bool segue = grava([&] {
        // m_encontrado tells the add whether the last fill found the manifest.
        const ResultadoAdicao r = AdicionaOrdens(PostoEstoque::daSessao(), m_consulta->romaneio, ordens, m_encontrado);
        QStringList avisos;
        if (r.conexaoPerdida) {
            semConexao = true;
            // A lost connection gives one message listing the orders included and those not
            // included (refused, failed or interrupted), with the unknown ones. Every other
            // warning is dropped.
            QStringList naoIncluidas = r.recusadas;
            naoIncluidas << r.falhas << r.interrompidas;
            return QStringList{TextoAdicaoInterrompida(r.incluidas, naoIncluidas, r.desconhecidas)};
        }
        if (!r.falhas.isEmpty())
            avisos << TextoFalhas(r.falhas, r.motivoFalha);
        if (r.bloqueado)
            avisos << TextoRegistroBloqueado;
        if (!r.recusadas.isEmpty())
            avisos << TextoRecusadas(r.recusadas);
        if (r.outraEstacao) {
            avisos << TextoOutraEstacao(m_consulta->romaneio.numero, r.proximo);
            // The window moves to the number proposed, as a query of it would.
            if (!r.proximo.isEmpty()) {
                // setText emits textChanged at once, which runs mudouChave and sets m_alterado. It
                // is therefore cleared after the setText, with the stored key moved to the same
                // number, so the next write passes podeAlterar.
                ui.txtRomaneio->setText(r.proximo);
                m_consulta->romaneio.numero = r.proximo;
                m_alterado = false;
            }
        }
        return avisos;
    });
    // The grids and "&Limpar"/"&Fim" come back on, but the four action buttons stay as inicioAcao
    // left them. False makes the caller skip the refill and fimAcao.
    if (segue && semConexao) {
        ui.grdconsulta->setEnabled(true);
        ui.grdconsultaT->setEnabled(true);
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
        return false;
    }
    return segue;
}

void frmMovZQRom::adicionaOrdem(int linha)
{
    Grade &g = *ui.grdconsulta;
    // Ignores clicks on fixed rows, out of range, or on a row with no order number.
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, ColunaOrdemCandidata).trimmed().isEmpty())
        return;
    if (!podeAlterar())
        return;
    // A confirmed or ended manifest takes no more orders.
    if (m_confirmado || m_encerrado) {
        Informa(TextoJaConfirmado);
        return;
    }
    const OrdemChave ordem{g.textMatrix(linha, ColunaTipoDepositante), g.textMatrix(linha, ColunaDepositante),
                           g.textMatrix(linha, ColunaOrdemCandidata)};
    Ampulheta ampulheta;
    g.setEnabled(false);
    inicioAcao();
    // On false the grid stays disabled and nothing is refilled.
    if (!adiciona({ordem}))
        return;
    g.setEnabled(true);
    CarregaOrdensPendentes();
    CarregaRomaneio();
    fimAcao();
}

void frmMovZQRom::adicionaTodas()
{
    // The whole replay runs first, as the button applies to every listed candidate.
    if (!ConsisteCampos())
        return;
    if (!podeAlterar())
        return;
    if (m_confirmado || m_encerrado) {
        Informa(TextoJaConfirmado);
        return;
    }
    Ampulheta ampulheta;
    ui.grdconsulta->setEnabled(false);
    ui.grdconsultaT->setEnabled(false);
    inicioAcao();
    // The rows in the grid's order, as sorted.
    const Grade &g = *ui.grdconsulta;
    std::vector<OrdemChave> ordens;
    // Starts below the title row and skips rows without an order number.
    for (int l = 1; l < g.rows(); ++l)
        if (!g.textMatrix(l, ColunaOrdemCandidata).trimmed().isEmpty())
            ordens.push_back(OrdemChave{g.textMatrix(l, ColunaTipoDepositante), g.textMatrix(l, ColunaDepositante),
                                        g.textMatrix(l, ColunaOrdemCandidata)});
    // Nothing to add: the grids and "&Limpar"/"&Fim" come back on, while the four action buttons
    // stay off until the next query.
    if (ordens.empty()) {
        Aviso(TextoSemOrdensSelecionar);
        ui.grdconsulta->setEnabled(true);
        ui.grdconsultaT->setEnabled(true);
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
        ui.txtUnidade->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!adiciona(ordens))
        return;
    ui.grdconsulta->setEnabled(true);
    ui.grdconsultaT->setEnabled(true);
    CarregaOrdensPendentes();
    CarregaRomaneio();
    fimAcao();
}

void frmMovZQRom::retiraOrdem(int linha)
{
    const Grade &g = *ui.grdconsultaT;
    // An empty or out-of-range row reports that there is nothing to take off and sends focus to
    // the unit field.
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, ColunaRomaneio).trimmed().isEmpty()) {
        falha(TextoSemOrdensExcluir, ui.txtUnidade);
        return;
    }
    if (!podeAlterar())
        return;
    // The order number is read from the lower grid's own column, not the candidates' column.
    const OrdemChave ordem{g.textMatrix(linha, ColunaTipoDepositante), g.textMatrix(linha, ColunaDepositante),
                           g.textMatrix(linha, ColunaOrdemNoRomaneio)};
    Ampulheta ampulheta;
    const bool segue = grava([&] {
        switch (RetiraOrdem(PostoEstoque::daSessao(), m_consulta->romaneio, ordem)) {
        case DesfechoRetirada::Bloqueado: return QStringList{TextoRegistroBloqueado};
        case DesfechoRetirada::UltimaConfirmada: return QStringList{TextoUltimaConfirmada};
        case DesfechoRetirada::Encerrada: return QStringList{TextoRetiraEncerrada};
        case DesfechoRetirada::Retirada:
        // An order already off the manifest counts like one taken off: no warning, and both grids
        // are refilled.
        case DesfechoRetirada::Ausente: break;
        }
        return QStringList();
    });
    if (!segue)
        return;
    // No inicioAcao here; the buttons follow the RomaneioPreenchido event of the refill.
    CarregaOrdensPendentes();
    CarregaRomaneio();
}

void frmMovZQRom::cancela()
{
    if (!podeAlterar())
        return;
    Ampulheta ampulheta;
    inicioAcao();
    const bool segue = grava([&] {
        switch (CancelaRomaneio(PostoEstoque::daSessao(), m_consulta->romaneio)) {
        case DesfechoCancelamento::Recusado: return QStringList{TextoNaoCancela};
        case DesfechoCancelamento::Bloqueado: return QStringList{TextoRegistroBloqueado};
        case DesfechoCancelamento::Encerrada: return QStringList{TextoCancelaEncerrada};
        // Every non-fatal outcome, warned or not, ends in a refill, so the grids show what the
        // database now holds.
        case DesfechoCancelamento::Cancelado: break;
        }
        return QStringList();
    });
    if (!segue)
        return;
    CarregaOrdensPendentes();
    CarregaRomaneio();
    fimAcao();
}

// --- printing -----------------------------------------------------------------------------------

ImpressaoRomaneio frmMovZQRom::dadosImpressao() const
{
    ImpressaoRomaneio d;
    const EntradaMenu *entrada = EntradaMenuPorNome(QStringLiteral("mnuMovZQRom"));
    // The menu entry's caption titles the report; it is empty when no entry has that name.
    d.legendaMenu = entrada ? entrada->legenda : QString();
    d.unidade = ui.txtUnidade->text();
    d.transportadora = ui.txtCódigoTransp->text();
    d.nomeTransportadora = ui.lblNomeEmpresa->text();
    d.numero = ui.txtRomaneio->text();
    const Grade &g = *ui.grdconsultaT;
    // Every column of every row below the title goes into the report, as the grid shows it.
    for (int l = 1; l < g.rows(); ++l) {
        QStringList celulas;
        for (int c = 0; c < g.cols(); ++c)
            celulas << g.textMatrix(l, c);
        d.ordens.push_back(celulas);
    }
    d.totalVolumes = ui.lblTotalVolumes->text();
    d.totalPeso = ui.lblTotalPeso->text();
    d.totalCubagem = ui.lblTotalCubagem->text();
    return d;
}

void frmMovZQRom::imprime(const std::function<void(size_t)> &aposOrdem)
{
    // Without a query, or after a key edit, nothing is printed and nothing is shown.
    if (!m_consulta || m_alterado)
        return;
    const ImpressaoRomaneio dados = dadosImpressao();
    // Copied now, so the stamp goes to the queried manifest whatever the fields hold by then.
    const ChaveRomaneio chave = m_consulta->romaneio;

    ImpressaoCarimbada impressao;
    impressao.janela = this;
    // Through m_impressao, closeEvent can reach the job while it runs.
    impressao.emCurso = &m_impressao;
    impressao.inicio = [this] {
        dica(TextoImprimindoRomaneio);
        inicioAcao();
    };
    impressao.imprime = [&dados, &aposOrdem](Relatorio &relatorio) { ImprimeRomaneio(relatorio, dados, aposOrdem); };
    // An emptied manifest has no header left to stamp, which is no error.
    impressao.carimba = [&chave] { CarimbaImpressao(PostoEstoque::daSessao(), chave); };
    impressao.tratamentoCarimbo = tratamento();
    // A job that did not end (a preview closed without printing) is not stamped; the manifest is
    // read again either way.
    const DesfechoImpressao d = ImprimeECarimba(impressao, OrientacaoPaisagem);
    // In these two outcomes the window is neither refilled nor given its buttons back.
    if (d == DesfechoImpressao::NaoAberta || d == DesfechoImpressao::Encerrada)
        return;
    CarregaRomaneio();
    dica({});
    aplica(EventoAcoes::FimImpressao);
    ui.cmdLimpar->setEnabled(true);
    ui.cmdFim->setEnabled(true);
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovZQRom::closeEvent(QCloseEvent *e)
{
    // The pointer is cleared before the interruption, so imprimindo() is already false while it
    // runs.
    if (Relatorio *r = std::exchange(m_impressao, nullptr))
        protege([r] { r->interrompe(); });
    JanelaFilha::closeEvent(e);
}

// --- clearing -----------------------------------------------------------------------------------

void frmMovZQRom::limpa()
{
    // Back to the state at opening: grids hidden, key and ranges reset, and "T" as the carrier
    // type.
    aplica(EventoAcoes::Abertura);
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    for (Grade *g : {ui.grdconsulta, ui.grdconsultaT}) {
        g->setEnabled(false);
        g->setVisible(false);
    }
    ui.txtUnidade->clear();
    ui.txtTipoTransp->setText(QStringLiteral("T"));
    ui.txtCódigoTransp->clear();
    ui.lblNomeEmpresa->clear();
    ui.txtRomaneio->clear();
    m_faixa.padroes();
    for (QLabel *l : {ui.lblTotalVolumes, ui.lblTotalPeso, ui.lblTotalCubagem})
        l->clear();
    m_consulta.reset();
    // Set after the fields are cleared, since clearing a field that held text emits textChanged,
    // which sets m_alterado.
    m_encontrado = m_alterado = m_confirmado = m_encerrado = false;
    restauraRotulos();
    ui.cmdLimpar->setEnabled(true);
    ui.cmdFim->setEnabled(true);
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

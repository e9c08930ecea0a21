#include "picking/frmMovZQSep.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmCalendar.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/CampoMascara.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Menu.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "core/reports/Relatorio.h"
#include "picking/ConfirmacaoServico.h"
#include "picking/GradesJanela.h"
#include "picking/ImpressaoServico.h"
#include "picking/VerificacaoServico.h"
#include "picking/frmMovZQSepDet.h"
#include "picking/frmMovZQSepVer.h"
#include "platform/Dao.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/PostoEstoque.h"

#include <QCloseEvent>

#include <utility>

namespace zq {

namespace {

const QString FormatoItens = QStringLiteral("##,###,##0");
const QString MedidaData = QStringLiteral("99/99/9999");

QString DataGrade(const QDate &d) { return d.isValid() ? TextoDataBarras(d) : QString(10, QLatin1Char(' ')); }
QString DataGrade(const QDateTime &d) { return DataGrade(d.date()); }
QString ChaveData(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"); }
QString ChaveData(const QDateTime &d) { return ChaveData(d.date()); }

// The connection itself failed (lost, or not opened again): its box was shown, and no read answers
// until the user's next action opens the connection again.
bool ConexaoCaiuSeparacao(const std::exception &erro)
{
    const auto *d = dynamic_cast<const dao::DaoError *>(&erro);
    return d && d->isConnectionGone();
}

// The columns of the pending orders' grid: the order, its issue, the invoice, the carrier's
// type, code and name, the client's type, code and name, the city, the UF, the item count;
// hidden: the and the count's sort keys.
namespace colunaPendente {
constexpr int Ordem = 0, Emissao = 1, Itens = 11, ChaveEmissao = 12, ChaveItens = 13, Total = 14;
}   // namespace colunaPendente

// The columns of the service's orders: the service, the order, the columns of a pending order
// from the invoice to the item count, the confirmation, print and closing dates, the material
// transfer mark; hidden: the count's and the dates' sort keys.
namespace colunaServico {
constexpr int Atendimento = 0, Ordem = 1, Itens = 11, Confirmacao = 12, Impressao = 13, Encerramento = 14,
              Transferencia = 15, ChaveItens = 16, Total = 20;
}   // namespace colunaServico

// The record's names of an order's values.
namespace valorOrdem {
const QString Atendimento = QStringLiteral("ATENDIMENTO");
const QString Ordem = QStringLiteral("NUMERO_OE");
const QString Emissao = QStringLiteral("DATA_EMISSAO_OE");
const QString NotaFiscal = QStringLiteral("NUMERO_NFF");
const QString TipoTransportadora = QStringLiteral("TIPO_TRANS");
const QString Transportadora = QStringLiteral("TRANSPORTADORA");
const QString NomeTransportadora = QStringLiteral("NOME_TRANSP");
const QString TipoCliente = QStringLiteral("TIPO_CLIENTE");
const QString Cliente = QStringLiteral("CLIENTE");
const QString NomeCliente = QStringLiteral("NOME_CLIENTE");
const QString Cidade = QStringLiteral("CIDADE");
const QString UF = QStringLiteral("UF");
const QString Itens = QStringLiteral("ITENS");
const QString Confirmacao = QStringLiteral("DATA_CONFIRMACAO");
const QString Impressao = QStringLiteral("DATA_IMPRESSAO");
const QString Encerramento = QStringLiteral("DATA_ENCERRAMENTO");
const QString Transferencia = QStringLiteral("TRANSF_EXPEDICAO");
const QString ChaveEmissao = QStringLiteral("#DATA_EMISSAO_OE");
const QString ChaveItens = QStringLiteral("#ITENS");
const QString ChaveConfirmacao = QStringLiteral("#DATA_CONFIRMACAO");
const QString ChaveImpressao = QStringLiteral("#DATA_IMPRESSAO");
const QString ChaveEncerramento = QStringLiteral("#DATA_ENCERRAMENTO");
}   // namespace valorOrdem

constexpr auto Esquerda = Alinhamento::EsquerdaCentro, Centro = Alinhamento::CentroCentro;

// Columns 2 to 11, alike in both grids: invoice, carrier, client, city, UF and item count (the
// city's title differs).
void colunasOrdem(TabelaColunas &t, std::vector<CelulaLinha> &celulas, const QString &tituloCidade)
{
    using namespace valorOrdem;
    const struct {
        QString titulo;
        Alinhamento alinhamento;
        const QString &valor;
    } colunas[] = {
        {QStringLiteral("Número NF"), Esquerda, NotaFiscal}, {QString(), Centro, TipoTransportadora},
        {QString(), Esquerda, Transportadora},               {QStringLiteral("Transportadora"), Esquerda, NomeTransportadora},
        {QString(), Centro, TipoCliente},                    {QString(), Esquerda, Cliente},
        {QStringLiteral("Cliente"), Esquerda, NomeCliente},  {tituloCidade, Esquerda, Cidade},
        {QStringLiteral("UF"), Esquerda, UF},
    };
    int coluna = 2;
    for (const auto &c : colunas) {
        t.titulo(0, coluna, c.alinhamento, c.titulo);
        celulas.push_back({coluna, c.alinhamento, Campo(c.valor)});
        ++coluna;
    }
    t.titulo(0, coluna, Alinhamento::DireitaTopo, QStringLiteral("Nº de Itens"));
    celulas.push_back({coluna, Alinhamento::DireitaCentro, Campo(Itens)});
}

// A sort key the grid keeps without widening its column.
CelulaLinha chaveOculta(int coluna, const QString &valor) { return {.coluna = coluna, .valor = Campo(valor), .semAlargar = true}; }

TabelaColunas montaPendentes()
{
    namespace c = colunaPendente;
    using namespace valorOrdem;
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Ordem, Esquerda, QStringLiteral("Ordem de Exp."))
        .titulo(0, c::Emissao, Centro, QStringLiteral("Emissão"));
    std::vector<CelulaLinha> celulas{{c::Ordem, Esquerda, Campo(Ordem)},
                                     {c::Emissao, Centro, Campo(Emissao), MedidaFixa(MedidaData)}};
    colunasOrdem(t, celulas, QStringLiteral("Municipio"));
    celulas.push_back(chaveOculta(c::ChaveEmissao, ChaveEmissao));
    celulas.push_back(chaveOculta(c::ChaveItens, ChaveItens));
    t.tipoLinha({QStringLiteral("OP"), std::move(celulas), {}});
    // Text columns on their text, the issue and the count on their hidden keys.
    t.ordena(c::Ordem, c::Ordem, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(2, 10, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(c::Emissao, c::Emissao, OrdemNumericaAsc, OrdemNumericaDesc, c::ChaveEmissao)
        .ordena(c::Itens, c::Itens, OrdemNumericaAsc, OrdemNumericaDesc, c::ChaveItens);
    return t;
}

TabelaColunas montaServico()
{
    namespace c = colunaServico;
    using namespace valorOrdem;
    const MedidaCelula data = MedidaFixa(MedidaData);
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Atendimento, Esquerda, QStringLiteral("Atendimento"))
        .titulo(0, c::Ordem, Esquerda, QStringLiteral("Ordem de Exp."));
    std::vector<CelulaLinha> celulas{{c::Atendimento, Esquerda, Campo(Atendimento)}, {c::Ordem, Esquerda, Campo(Ordem)}};
    colunasOrdem(t, celulas, QStringLiteral("Cidade"));
    t.titulo(0, c::Confirmacao, Centro, QStringLiteral("Confirmado"))
        .titulo(0, c::Impressao, Centro, QStringLiteral("Impresso"))
        .titulo(0, c::Encerramento, Centro, QStringLiteral("Encerrado"))
        .titulo(0, c::Transferencia, Centro, QStringLiteral("Transf. Mat."));
    const QString *const datas[] = {&Confirmacao, &Impressao, &Encerramento};
    const QString *const chaves[] = {&ChaveConfirmacao, &ChaveImpressao, &ChaveEncerramento};
    for (int k = 0; k < 3; ++k)
        celulas.push_back({c::Confirmacao + k, Centro, Campo(*datas[k]), data});
    celulas.push_back({c::Transferencia, Centro, Campo(Transferencia), MedidaFixa(QStringLiteral("X"))});
    celulas.push_back(chaveOculta(c::ChaveItens, ChaveItens));
    for (int k = 0; k < 3; ++k)
        celulas.push_back(chaveOculta(c::ChaveItens + 1 + k, *chaves[k]));
    t.tipoLinha({QStringLiteral("OA"), std::move(celulas), {}});
    // Text columns on their text; the count and the dates on their hidden keys.
    t.ordena(c::Atendimento, 10, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(c::Transferencia, c::Transferencia, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    for (int k = c::Itens; k <= c::Encerramento; ++k)
        t.ordena(k, k, OrdemNumericaAsc, OrdemNumericaDesc, k + c::ChaveItens - c::Itens);
    return t;
}

const TabelaColunas &tabelaPendentes()
{
    static const TabelaColunas t = montaPendentes();
    return t;
}

const TabelaColunas &tabelaServico()
{
    static const TabelaColunas t = montaServico();
    return t;
}

// The values an order shows in columns 2 to 11 of both grids.
template<typename T>
RegistrosEmMemoria::Linha valoresOrdem(const T &o)
{
    using namespace valorOrdem;
    return {{Ordem, o.numero},
            {NotaFiscal, o.numeroNF},
            {TipoTransportadora, o.tipoTransportadora},
            {Transportadora, o.transportadora},
            {NomeTransportadora, o.nomeTransportadora},
            {TipoCliente, o.tipoCliente},
            {Cliente, o.cliente},
            {NomeCliente, o.nomeCliente},
            {Cidade, o.cidade},
            {UF, o.uf},
            {Itens, Decimal(o.itens).formata(FormatoItens)},
            {ChaveItens, QString::number(o.itens)}};
}

}   // namespace

frmMovZQSep::frmMovZQSep(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Separação de Materiais"), EmpresaNaLegenda::Abreviada);
        // Read for its warning when the unit parameter is missing; the window works in the unit
        // typed in its field.
        ObtemUnidadeBase();
    }
    DesabilitaBotoes();
    for (Grade *g : {ui.grdconsulta, ui.grdconsultaT}) {
        g->setVisible(false);
        g->setEnabled(false);
        g->setDirecaoOrdenacao(&m_direcao);
    }
    limpaEstado();

    // Sorting: text columns on their text, dates and counts on their hidden keys.
    tabelaPendentes().defineOrdenacao(*ui.grdconsulta);
    tabelaServico().defineOrdenacao(*ui.grdconsultaT);

    // The band. An accepted depositor enables the query and proposes its next service number.
    const auto transportadoras = [] { AbreBuscaCDT(3); };
    RegistraCamposDepositante(*this,
                              {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                               ui.lblNomeEmpresa, nullptr,
                               [this](ModoValidacao modo) {
                                   ui.cmdConsultar->setEnabled(true);
                                   if (!emSilencio(modo))
                                       ui.txtAtendimento->setText(atendimento::ProximoAtendimento(chaveDepositante()));
                               }},
                              ui.txtAtendimento);
    campo(ui.txtAtendimento)
        .checa([this](ModoValidacao m) { return checaAtendimento(m); })
        .rotulo(ui.lblAtendimento)
        .seletor([this] { abreEscolhaAtendimento(); });
    // The selection of the pending orders: the dates, the carriers and the orders.
    m_faixa.campo(ui.txtInicial, TipoCampoFaixa::Data);
    m_faixa.campo(ui.txtFinal, TipoCampoFaixa::Data);
    m_faixa.parDatas(ui.txtInicial, ui.txtFinal);
    m_faixa.campo(ui.txtTipoTranspInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    m_faixa.campo(ui.txtTipoTranspFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    m_faixa.campo(ui.txtCódigoTranspInicial, TipoCampoFaixa::Numero, 5, QStringLiteral("00000")).seletor(transportadoras);
    m_faixa.campo(ui.txtCódigoTranspFinal, TipoCampoFaixa::Numero, 5, QStringLiteral("99999")).seletor(transportadoras);
    // The carrier types are hidden: their refusal goes to the first carrier code.
    m_faixa.par(ui.txtTipoTranspInicial, ui.txtTipoTranspFinal,
                QStringLiteral("Tipo de transportadora inicial deve ser menor ou igual a final."), ui.txtCódigoTranspInicial);
    m_faixa.par(ui.txtCódigoTranspInicial, ui.txtCódigoTranspFinal,
                QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final."), ui.txtCódigoTranspInicial,
                ui.txtTipoTranspInicial, ui.txtTipoTranspFinal);
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal,
                TextoOrdemInicialMaiorFinal, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdConsultar, ui.txtUnidade}});
    campo(ui.txtInicial).foco(EstiloFoco::Mascara);
    campo(ui.txtFinal).foco(EstiloFoco::Mascara);
    // The three step buttons have no hint: they leave the hint line as it is.
    for (QWidget *b : {static_cast<QWidget *>(ui.cmdCancela), static_cast<QWidget *>(ui.cmdVerificar),
                       static_cast<QWidget *>(ui.cmdConfirmar)})
        campo(b).foco(EstiloFoco::Nenhum);

    // A change of the key leaves the service behind: its buttons and its remembered state.
    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouChave(); });
    connect(ui.txtAtendimento, &QLineEdit::textChanged, this, [this] { mudouNumero(); });

    connect(ui.grdconsulta, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { adicionaOrdem(linha); });
    });
    connect(ui.grdconsultaT, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { abreOrdem(linha); });
    });
    conecta(ui.cmdConsultar, [this] { consulta(); });
    conecta(ui.cmdTodos, [this] { adicionaTodas(); });
    conecta(ui.cmdCancela, [this] { cancela(); });
    conecta(ui.cmdVerificar, [this] {
        if (ConsisteCampos())
            VerificaEstoqueServico(*this);
    });
    conecta(ui.cmdConfirmar, [this] {
        if (ConsisteCampos())
            ConfirmaTransferenciaServico(*this);
    });
    conecta(ui.cmdImprimir, [this] {
        if (ConsisteCampos())
            ImprimeSeparacaoServico(*this, leitorOrigens);
    });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- state and buttons --------------------------------------------------------------------------

void frmMovZQSep::limpaEstado()
{
    m_confirmado = false;
    m_impresso = false;
    m_encerrado = false;
}

void frmMovZQSep::DesabilitaBotoes()
{
    for (QPushButton *b : {ui.cmdConsultar, ui.cmdTodos, ui.cmdImprimir, ui.cmdCancela, ui.cmdVerificar, ui.cmdConfirmar})
        b->setEnabled(false);
}

void frmMovZQSep::mudouChave()
{
    DesabilitaBotoes();
    limpaEstado();
}

// A number edit: the service shown is no longer the one in the field, so neither the steps nor
// the cancel may act on it.
void frmMovZQSep::mudouNumero()
{
    for (QPushButton *b : {ui.cmdImprimir, ui.cmdVerificar, ui.cmdConfirmar, ui.cmdCancela})
        b->setEnabled(false);
    limpaEstado();
}

void frmMovZQSep::inicioAcao()
{
    DesabilitaBotoes();
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
}

void frmMovZQSep::fimAcao()
{
    ui.cmdConsultar->setEnabled(true);
    ui.cmdLimpar->setEnabled(true);
    ui.cmdFim->setEnabled(true);
}

void frmMovZQSep::fimPasso()
{
    fimAcao();
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovZQSep::habilitaConfirmacao(bool habilita) { ui.cmdConfirmar->setEnabled(habilita); }

void frmMovZQSep::habilitaImpressao(bool habilita) { ui.cmdImprimir->setEnabled(habilita); }

void frmMovZQSep::servicoConfirmado()
{
    m_confirmado = true;
    for (QPushButton *b : {ui.cmdConfirmar, ui.cmdVerificar, ui.cmdCancela, ui.cmdTodos})
        b->setEnabled(false);
    ui.cmdImprimir->setEnabled(true);
}

void frmMovZQSep::abrePlano()
{
    frmMovZQSepVer::abre(*this, {ui.txtUnidade->text(), ui.txtTipoEmpresa->text(), ui.txtCódigoEmpresa->text(),
                                 ui.lblNomeEmpresa->text(), ui.txtAtendimento->text()});
}

separacao::CabecalhoPlano frmMovZQSep::cabecalhoPlano() const
{
    const EntradaMenu *entrada = EntradaMenuPorNome(QStringLiteral("mnuMovZQSep"));
    return {entrada ? entrada->legenda : QString(), ui.txtUnidade->text(), ui.txtCódigoEmpresa->text(),
            ui.lblNomeEmpresa->text(), ui.txtAtendimento->text()};
}

// The buttons after a fill of the service grid, by the state it showed.
void frmMovZQSep::habilitaEstado(bool temLinhas)
{
    if (!temLinhas)
        return;
    if (!m_confirmado && !m_encerrado) {
        ui.cmdVerificar->setEnabled(true);
        ui.cmdCancela->setEnabled(true);
        ui.cmdConfirmar->setEnabled(true);
    } else {
        // A closed service is never printed again; a confirmed, open one may be.
        ui.cmdImprimir->setEnabled(!m_encerrado);
        ui.cmdCancela->setEnabled(false);
        ui.cmdTodos->setEnabled(false);
    }
}

// --- the band's checks --------------------------------------------------------------------------

bool frmMovZQSep::checaAtendimento(ModoValidacao modo)
{
    const std::optional<QString> numero = atendimento::NumeroAtendimentoDigitado(ui.txtAtendimento->text());
    if (!numero)
        return falha(TextoAtendimentoInvalido);
    if (ui.txtAtendimento->text() != *numero)
        ui.txtAtendimento->setText(*numero);
    if (emSilencio(modo))
        return true;
    if (ui.cmdConsultar->isEnabled()) {
        // The query replays the band; where it stops, the focus stays.
        vaiPara(consulta() ? static_cast<QWidget *>(ui.txtInicial) : nullptr);
    } else {
        vaiPara(ui.txtUnidade);
    }
    return true;
}

bool frmMovZQSep::ConsisteCampos()
{
    // The band's padding first, then the service's key fields, then the band's dates and ranges.
    m_faixa.ajusta();
    return consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtAtendimento}) && m_faixa.confere();
}

std::optional<atendimento::ChaveAtendimento> frmMovZQSep::chaveCampos() const
{
    return atendimento::ChaveAtendimento::de(chaveDepositante(), ui.txtAtendimento->text());
}

atendimento::ChaveDepositante frmMovZQSep::chaveDepositante() const
{
    return atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
}

// The selection as the band holds it after its replay.
atendimento::FiltroPendentes frmMovZQSep::filtroPendentes() const
{
    atendimento::FiltroPendentes f{chaveDepositante()};
    f.tipoTranspInicial = ui.txtTipoTranspInicial->text();
    f.transpInicial = ui.txtCódigoTranspInicial->text();
    f.tipoTranspFinal = ui.txtTipoTranspFinal->text();
    f.transpFinal = ui.txtCódigoTranspFinal->text();
    f.dataInicial = ui.txtInicial->valor().trimmed();
    f.dataFinal = ui.txtFinal->valor().trimmed();
    f.ordemInicial = ui.txtOrdemExpInicial->text();
    f.ordemFinal = ui.txtOrdemExpFinal->text();
    return f;
}

// --- pick lists ---------------------------------------------------------------------------------

void frmMovZQSep::abreEscolhaAtendimento()
{
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Atendimento"),
                     atendimento::SqlListaAtendimentos(chaveDepositante(), sessao().ServidorDados));
}

void frmMovZQSep::abreEscolhaOrdem()
{
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     atendimento::SqlListaOrdens(chaveDepositante(), sessao().ServidorDados));
}

// --- the query and the fills --------------------------------------------------------------------

bool frmMovZQSep::consulta()
{
    if (!ConsisteCampos())
        return false;
    Ampulheta ampulheta;
    inicioAcao();
    CarregaOrdensPendentes();
    CarregaOrdensAtendimento();
    fimAcao();
    ui.cmdConsultar->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmMovZQSep::CarregaOrdensPendentes()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    const TabelaColunas &tabela = tabelaPendentes();
    IniciaGrade(g, *this, 1, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);
    m_pendentes.clear();
    m_cache.limpa();

    int linha = 0;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    if (!PreencheGrade(g, [&] {
        using namespace valorOrdem;
        m_pendentes = atendimento::OrdensPendentes(PostoEstoque::daSessao(), filtroPendentes(), m_cache);
        for (const atendimento::OrdemPendente &o : m_pendentes) {
            g.setRows(linha + 2);
            ++linha;
            RegistrosEmMemoria::Linha valores = valoresOrdem(o);
            valores.insert(Emissao, DataGrade(o.emissao));
            valores.insert(ChaveEmissao, ChaveData(o.emissao));
            RegistrosEmMemoria registro({std::move(valores)});
            tabela.escreveEm(saida, linha, QStringLiteral("OP"), registro, m_cache);
        }
        }, fim))
        return;
    if (!m_pendentes.empty())
        ui.cmdTodos->setEnabled(true);
}

void frmMovZQSep::CarregaOrdensAtendimento()
{
    Ampulheta ampulheta;
    limpaEstado();
    m_chaveGrade.reset();
    m_cache.limpa();
    Grade &g = *ui.grdconsultaT;
    const TabelaColunas &tabela = tabelaServico();
    IniciaGrade(g, *this, 2, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);

    int linha = 0;
    bool temLinhas = false;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    fim.colunasFixas = 2;
    fim.colunaAtual = 4;
    if (!PreencheGrade(g, [&] {
        const std::optional<atendimento::ChaveAtendimento> chave = chaveCampos();
        if (chave) {
            using namespace valorOrdem;
            m_chaveGrade = chave;
            const std::vector<atendimento::OrdemAtendimento> ordens = atendimento::OrdensAtendimento(PostoEstoque::daSessao(), *chave, m_cache);
            for (const atendimento::OrdemAtendimento &o : ordens) {
                temLinhas = true;
                m_confirmado = m_confirmado || o.datas.confirmado();
                m_impresso = m_impresso || o.datas.impresso();
                m_encerrado = m_encerrado || o.datas.encerrado();
                g.setRows(linha + 2);
                ++linha;
                RegistrosEmMemoria::Linha valores = valoresOrdem(o);
                valores.insert(Atendimento, o.atendimento);
                valores.insert(Confirmacao, DataGrade(o.datas.confirmacao));
                valores.insert(Impressao, DataGrade(o.datas.impressao));
                valores.insert(Encerramento, DataGrade(o.datas.encerramento));
                valores.insert(Transferencia, o.transfExpedicao);
                valores.insert(ChaveConfirmacao, ChaveData(o.datas.confirmacao));
                valores.insert(ChaveImpressao, ChaveData(o.datas.impressao));
                valores.insert(ChaveEncerramento, ChaveData(o.datas.encerramento));
                RegistrosEmMemoria registro({std::move(valores)});
                tabela.escreveEm(saida, linha, QStringLiteral("OA"), registro, m_cache);
            }
        }
        }, fim))
        return;
    habilitaEstado(temLinhas);
}

// --- adding and cancelling ----------------------------------------------------------------------

// The add of one order or of all: a refusal because the service was confirmed or closed
// meanwhile, the orders another station took or closed meanwhile. A locked record is warned about
// and the window goes on; any other error ends the program. False when the program is ending, or
// when the connection was lost: its box told it once, and the grids stay as they were with
// "&Consultar", "&Limpar" and "&Fim" on.
bool frmMovZQSep::inclui(const atendimento::ChaveAtendimento &chave, const QStringList &ordens)
{
    try {
        const atendimento::ResultadoInclusao r = atendimento::IncluiOrdens(PostoEstoque::daSessao(), chave, ordens);
        if (r.desfecho == atendimento::Desfecho::Recusado)
            Informa(TextoAtendimentoConfirmado);
        else if (!r.ignoradas.isEmpty())
            Informa(TextoOrdensIgnoradas + QString::number(r.ignoradas.size()));
    } catch (const std::exception &e) {
        if (TrataErro(e, tratamento()) == Reacao::Fatal)
            return false;
        if (ConexaoCaiuSeparacao(e)) {
            ui.grdconsulta->setEnabled(true);
            ui.grdconsultaT->setEnabled(true);
            fimAcao();
            return false;
        }
    }
    return true;
}

void frmMovZQSep::adicionaOrdem(int linha)
{
    Grade &g = *ui.grdconsulta;
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, colunaPendente::Ordem).trimmed().isEmpty())
        return;
    if (m_confirmado || m_encerrado) {
        Informa(TextoAtendimentoConfirmado);
        return;
    }
    // The key the fields' rules give; a field that fails shows its own message.
    if (!consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtAtendimento}))
        return;
    const std::optional<atendimento::ChaveAtendimento> chave = chaveCampos();
    if (!chave)
        return;
    const QString numero = g.textMatrix(linha, colunaPendente::Ordem);
    Ampulheta ampulheta;
    g.setEnabled(false);
    inicioAcao();
    if (!inclui(*chave, {numero}))
        return;
    g.setEnabled(true);
    CarregaOrdensPendentes();
    CarregaOrdensAtendimento();
    fimAcao();
}

void frmMovZQSep::adicionaTodas()
{
    if (!ConsisteCampos())
        return;
    if (m_confirmado || m_encerrado) {
        Informa(TextoAtendimentoConfirmado);
        return;
    }
    const std::optional<atendimento::ChaveAtendimento> chave = chaveCampos();
    if (!chave)
        return;
    Ampulheta ampulheta;
    ui.grdconsulta->setEnabled(false);
    ui.grdconsultaT->setEnabled(false);
    inicioAcao();
    if (m_pendentes.empty()) {
        Aviso(TextoSemOrdensSelecionar);
        ui.grdconsulta->setEnabled(true);
        ui.grdconsultaT->setEnabled(true);
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
        ui.txtUnidade->setFocus(Qt::OtherFocusReason);
        return;
    }
    QStringList numeros;
    for (const atendimento::OrdemPendente &o : m_pendentes)
        numeros << o.numero;
    if (!inclui(*chave, numeros))
        return;
    ui.grdconsulta->setEnabled(true);
    ui.grdconsultaT->setEnabled(true);
    CarregaOrdensPendentes();
    CarregaOrdensAtendimento();
    fimAcao();
}

void frmMovZQSep::cancela()
{
    Ampulheta ampulheta;
    inicioAcao();
    // The service the grid shows, never a number typed since.
    if (m_chaveGrade) {
        try {
            if (atendimento::CancelaAtendimento(PostoEstoque::daSessao(), *m_chaveGrade) == atendimento::Desfecho::Recusado)
                Aviso(TextoCancelamentoRecusado);
        } catch (const std::exception &e) {
            if (TrataErro(e, tratamento()) == Reacao::Fatal)
                return;
            if (ConexaoCaiuSeparacao(e)) {
                // Its box told the loss once: the grids stay as they were.
                fimAcao();
                return;
            }
        }
    }
    CarregaOrdensPendentes();
    CarregaOrdensAtendimento();
    fimAcao();
}

// --- the order window ---------------------------------------------------------------------------

void frmMovZQSep::abreOrdem(int linha)
{
    const Grade &g = *ui.grdconsultaT;
    namespace c = colunaServico;
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, c::Atendimento).trimmed().isEmpty()
        || !m_chaveGrade) {
        falha(TextoSemOrdensConsultar, ui.txtUnidade);
        return;
    }
    // The service the grid shows, whatever the fields hold meanwhile.
    frmMovZQSepDet::abre(*this, {m_chaveGrade->unidade(), m_chaveGrade->tipoDepositante(), m_chaveGrade->depositante(),
                                 ui.lblNomeEmpresa->text(), g.textMatrix(linha, c::Ordem),
                                 g.textMatrix(linha, c::Transferencia) == QLatin1String("S"), !m_confirmado && !m_encerrado});
}

void frmMovZQSep::retornoFilha(const QString &palavra)
{
    if (palavra != QLatin1String("Voltar") && palavra != QLatin1String("VoltarVer"))
        return;
    consulta();
    // After the plan window the shortage mark decides: the refresh enables the confirmation of
    // an unconfirmed service, a plan with a shortage text keeps it off.
    if (palavra == QLatin1String("VoltarVer") && faltaVerificacao)
        ui.cmdConfirmar->setEnabled(false);
}

// --- clearing and closing -----------------------------------------------------------------------

void frmMovZQSep::limpa()
{
    inicioAcao();
    for (Grade *g : {ui.grdconsulta, ui.grdconsultaT}) {
        g->setVisible(false);
        g->setEnabled(false);
    }
    ui.txtUnidade->clear();
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->clear();
    ui.lblNomeEmpresa->clear();
    ui.txtAtendimento->clear();
    m_faixa.padroes();
    limpaEstado();
    m_chaveGrade.reset();
    m_pendentes.clear();
    restauraRotulos();
    ui.cmdLimpar->setEnabled(true);
    ui.cmdFim->setEnabled(true);
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

void frmMovZQSep::closeEvent(QCloseEvent *e)
{
    if (Relatorio *r = std::exchange(impressaoEmCurso, nullptr))
        protege([r] { r->interrompe(); });
    JanelaFilha::closeEvent(e);
}

}   // namespace zq

#include "shipping/frmMovZQBxa.h"
#include "shipping/frmMovZQOeb.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "picking/GradesJanela.h"
#include "shipping/FalhasOrdem.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

constexpr int NumeroGrade = 2;
// The cell the window reads back: the order's number.
constexpr int ColunaOrdemServico = 0;

// The record's names of an order's values.
namespace valorServico {
const QString Ordem = QStringLiteral("NUMERO_OE");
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
const QString Encerrada = QStringLiteral("ENCERRADA");
const QString Romaneio = QStringLiteral("ROMANEIO");
const QString ChaveItens = QStringLiteral("#ITENS");
}   // namespace valorServico

// The service's orders: order, invoice, carrier type, code and name, client type, code and name,
// city, UF, the count of items (sorted on its hidden key at 13), closed or not, the manifest.
TabelaColunas montaOrdensServico()
{
    const auto e = Alinhamento::EsquerdaCentro, c = Alinhamento::CentroCentro;
    using namespace valorServico;
    TabelaColunas t;
    t.grade(14, 1);
    const struct {
        const char *titulo;
        Alinhamento alinhamento;
        const QString &valor;
    } colunas[] = {
        {"Ordem de Exp.", e, Ordem}, {"Número NF", e, NotaFiscal}, {"", c, TipoTransportadora},
        {"", e, Transportadora},     {"Transportadora", e, NomeTransportadora}, {"", c, TipoCliente},
        {"", e, Cliente},            {"Cliente", e, NomeCliente}, {"Cidade", e, Cidade},
        {"UF", e, UF},               {"Nº de Itens", Alinhamento::DireitaTopo, Itens},
        {"Encerrada", c, Encerrada}, {"Romaneio", c, Romaneio},
    };
    std::vector<CelulaLinha> celulas;
    for (int k = 0; k < int(std::size(colunas)); ++k) {
        t.titulo(0, k, colunas[k].alinhamento, QString::fromUtf8(colunas[k].titulo));
        celulas.push_back({k, colunas[k].alinhamento, Campo(colunas[k].valor)});
    }
    // The values' own alignments and sizing texts where they differ from the titles'.
    celulas[10].alinhamento = Alinhamento::DireitaCentro;
    celulas[11].medida = MedidaFixa(QStringLiteral("w"));
    celulas[12].medida = MedidaFixa(QStringLiteral(" 9999999999 "));
    celulas.push_back({.coluna = 13, .valor = Campo(ChaveItens), .semAlargar = true});
    t.tipoLinha({QStringLiteral("OS"), std::move(celulas), {}});
    t.ordena(0, 9, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(11, 12, OrdemTextoExatoDesc, OrdemTextoExatoAsc)
        .ordena(10, 10, OrdemNumericaAsc, OrdemNumericaDesc, 13);
    return t;
}

const TabelaColunas &tabelaOrdensServico()
{
    static const TabelaColunas t = montaOrdensServico();
    return t;
}

}   // namespace

frmMovZQBxa::frmMovZQBxa(QWidget *parent) : JanelaFilha(parent)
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
        defineLegenda(QStringLiteral("Encerramento de Atendimento"), EmpresaNaLegenda::Abreviada);
        // Read for its warning when the unit parameter is missing; the window works in the unit
        // typed in its field.
        ObtemUnidadeBase();
    }
    ui.cmdCalcular->setEnabled(false);
    Grade &g = *ui.grdconsultaT;
    g.setVisible(false);
    g.setEnabled(false);
    g.setDirecaoOrdenacao(&m_direcao);
    // Text columns by their text, case-sensitive; the item count by its hidden key.
    tabelaOrdensServico().defineOrdenacao(g);

    // A type other than "D" is refused in this window's words.
    static const PapelEmpresa depositante = [] {
        PapelEmpresa p = PapelDepositante();
        p.tipoInvalido = TextoTipoSoDepositante;
        return p;
    }();
    RegistraCamposDepositante(*this,
                              {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                               ui.lblNomeEmpresa, &depositante},
                              ui.txtAtendimento);
    campo(ui.txtAtendimento)
        .checa([this](ModoValidacao m) { return checaAtendimento(m); })
        .rotulo(ui.lblAtendimento)
        .aoEntrar([this] {
            if (!m_semLeitura)
                CarregaOrdensAtendimento();
        })
        .seletor([this] { abreEscolhaAtendimento(); });
    // The range: typed freely, padded and compared when "&Encerrar" is pressed.
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal, TextoOrdemInicialMaiorFinal, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdCalcular, ui.txtAtendimento}});
    // "&Limpar" taking the focus after the notes window empties the word it left.
    campo(ui.cmdLimpar).aoEntrar([this] {
        if (ui.PChave->text() == QLatin1String("Voltar") || ui.PChave->text() == QLatin1String("VoltarVer"))
            ui.PChave->clear();
    });

    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtAtendimento})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouSelecao(); });

    connect(ui.grdconsultaT, &Grade::duploCliqueLinha, this, [this](int linha, int) { protege([&] { abreOrdem(linha); }); });
    connect(ui.grdconsultaT, &Grade::duploCliqueTitulo, this, [this](int, int) {
        protege([&] { falha(TextoSemOrdensExpedicao, ui.txtUnidade); });
    });
    conecta(ui.cmdCalcular, [this] { encerra(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- the band -----------------------------------------------------------------------------------

bool frmMovZQBxa::checaAtendimento(ModoValidacao modo)
{
    ui.lblDescAtendimento->clear();
    const std::optional<QString> numero = atendimento::NumeroAtendimentoDigitado(ui.txtAtendimento->text());
    if (!numero)
        return falha(TextoAtendimentoInvalido);
    if (ui.txtAtendimento->text() != *numero)
        ui.txtAtendimento->setText(*numero);
    const std::optional<atendimento::ChaveAtendimento> chave = chaveAtendimento();
    if (!chave)
        return falha(TextoAtendimentoInvalido);
    const PostoEstoque posto = PostoEstoque::daSessao();
    const std::optional<encerramento::CabecalhoServico> cabecalho = encerramento::LeCabecalho(posto, *chave);
    if (!cabecalho) {
        CarregaOrdensAtendimento();
        return falha(TextoAtendimentoNaoCadastrado);
    }
    ui.lblDescAtendimento->setText(encerramento::DescricaoAtendimento(*cabecalho));
    if (cabecalho->datas.encerrado()) {
        CarregaOrdensAtendimento();
        return falha(TextoAtendimentoEncerrado);
    }
    if (!cabecalho->datas.confirmado()) {
        CarregaOrdensAtendimento();
        return falha(TextoAtendimentoAConfirmar);
    }
    // The range as typed until "&Encerrar" pads it.
    const encerramento::Selecao selecao{*chave, ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()};
    const encerramento::SituacaoFaixa s = encerramento::ConfereFaixa(posto, selecao);
    CarregaOrdensAtendimento();
    const bool aposEncerramento = modo == ModoValidacao::Encerramento;
    if (s == encerramento::SituacaoFaixa::SemOrdensAbertas)
        return falha(aposEncerramento ? TextoOrdensFaixaEncerradas : TextoSemProdutoBaixar);
    if (s == encerramento::SituacaoFaixa::SemRomaneio)
        return falha(aposEncerramento ? TextoOrdensDeixadasSemRomaneio(encerramento::OrdensSemRomaneio(posto, selecao))
                                      : TextoOrdensSemRomaneio);
    // Closable orders, or every order closed and the service's own closing left to do (its
    // update failed after its last order): "&Encerrar" does what is left.
    ui.cmdCalcular->setEnabled(true);
    if (!emSilencio(modo))
        vaiPara(ui.cmdCalcular);
    return true;
}

bool frmMovZQBxa::ConsisteCampos()
{
    // The range is compared before the service check reads the orders in it: a range typed
    // backwards is told as such, not as a range without orders.
    m_faixa.ajusta();
    return consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa}) && m_faixa.confere()
           && consisteCampos({ui.txtAtendimento});
}

atendimento::ChaveDepositante frmMovZQBxa::chaveDepositante() const
{
    return atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
}

std::optional<atendimento::ChaveAtendimento> frmMovZQBxa::chaveAtendimento() const
{
    return atendimento::ChaveAtendimento::de(chaveDepositante(), ui.txtAtendimento->text());
}

// A change of the key leaves the closing behind until the service check passes again.
void frmMovZQBxa::mudouSelecao() { ui.cmdCalcular->setEnabled(false); }

void frmMovZQBxa::abreEscolhaAtendimento()
{
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Atendimento"),
                     encerramento::SqlListaAtendimentos(chaveDepositante(), sessao().ServidorDados));
}

void frmMovZQBxa::abreEscolhaOrdem()
{
    // The orders of the service in the field; a number that is no service lists none.
    const atendimento::ChaveAtendimento chave =
        chaveAtendimento().value_or(*atendimento::ChaveAtendimento::de(chaveDepositante(), QStringLiteral("9999999999")));
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     encerramento::SqlListaOrdens(chave, sessao().ServidorDados));
}

// --- the grid -----------------------------------------------------------------------------------

void frmMovZQBxa::preencheOrdem(SaidaConsulta &saida, int linha, const encerramento::OrdemServico &o)
{
    using namespace valorServico;
    QString cidade, uf;
    if (m_cache.enderecoEntrega(o.tipoCliente, o.cliente, o.enderecoEntrega)) {
        cidade = SemBrancosFinais(sessao().EnderecoEntrega.Cidade);
        uf = sessao().EnderecoEntrega.UF;
    }
    RegistrosEmMemoria registro({{{Ordem, o.numero},
                                  {NotaFiscal, o.numeroNF},
                                  {TipoTransportadora, o.tipoTransportadora},
                                  {Transportadora, o.transportadora},
                                  {NomeTransportadora, SemBrancosFinais(m_cache.nomeEmpresa(o.tipoTransportadora, o.transportadora,
                                                                                            QStringLiteral("R")))},
                                  {TipoCliente, o.tipoCliente},
                                  {Cliente, o.cliente},
                                  {NomeCliente, o.nomeCliente},
                                  {Cidade, cidade},
                                  {UF, uf},
                                  {Itens, Decimal(o.itens).formata(QStringLiteral("##,###,##0"))},
                                  {Encerrada, o.status == QLatin1String("E") ? QStringLiteral("S") : QStringLiteral("N")},
                                  {Romaneio, o.romaneio},
                                  {ChaveItens, Decimal(o.itens).formata(QStringLiteral("#######0"))}}});
    tabelaOrdensServico().escreveEm(saida, linha, QStringLiteral("OS"), registro, m_cache);
}

void frmMovZQBxa::CarregaOrdensAtendimento()
{
    Ampulheta ampulheta;
    m_cache.limpa();
    Grade &g = *ui.grdconsultaT;
    const TabelaColunas &tabela = tabelaOrdensServico();
    IniciaGrade(g, *this, NumeroGrade, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);

    int linha = 0;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    fim.colunasFixas = 1;
    fim.colunaAtual = 4;
    PreencheGrade(g, [&] {
        const std::optional<atendimento::ChaveAtendimento> chave = chaveAtendimento();
        if (!chave)
            return;
        for (const encerramento::OrdemServico &o : encerramento::OrdensServico(PostoEstoque::daSessao(), *chave)) {
            g.setRows(linha + 2);
            ++linha;
            preencheOrdem(saida, linha, o);
        }
    }, fim);
}

// --- the closing --------------------------------------------------------------------------------

void frmMovZQBxa::encerra()
{
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    const auto fim = [this] {
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
    };
    if (!ConsisteCampos()) {
        fim();
        return;
    }
    const std::optional<atendimento::ChaveAtendimento> chave = chaveAtendimento();
    if (!chave) {
        fim();
        return;
    }
    ui.cmdCalcular->setEnabled(false);
    dica(encerramento::TextoEncerrando);
    encerramento::ResultadoEncerramento r;
    encerramento::EncerramentoAtendimento run(
        PostoEstoque::daSessao(), encerramento::Selecao{*chave, ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()});
    {
        Ampulheta ampulheta;
        r = run.executa();
    }
    if (r == encerramento::ResultadoEncerramento::Erro)
        return;   // the program is ending
    dica({});
    if (r == encerramento::ResultadoEncerramento::ConexaoPerdida) {
        // Nothing can be read again: the window stays as it is, "&Encerrar" off.
        fim();
        return;
    }
    if (run.conexaoPerdida()) {
        // The run was done and only its release met the lost connection: nothing can be read
        // until the user's next action opens the connection again, so the outcome is told from
        // the run where the service check would have told it (the run's own messages named the
        // orders it left open), and the grid stays as it was.
        m_semLeitura = true;
        if (run.servicoEncerrado())
            falha(TextoAtendimentoEncerrado, ui.txtAtendimento);
        else if (r == encerramento::ResultadoEncerramento::Executado && run.abertas().isEmpty() && !run.encerradas().isEmpty())
            falha(encerramento::TextoOrdensEncerradas + QStringLiteral(": ") + ListaOrdens(run.encerradas()) + QLatin1Char('.'),
                  ui.txtAtendimento);
        m_semLeitura = false;
        fim();
        return;
    }
    // The service check tells the outcome and enables "&Encerrar" again when orders remain.
    valida(ui.txtAtendimento, ModoValidacao::Encerramento);
    fim();
}

// --- the notes window ---------------------------------------------------------------------------

void frmMovZQBxa::abreOrdem(int linha)
{
    const Grade &g = *ui.grdconsultaT;
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, ColunaOrdemServico).trimmed().isEmpty()) {
        falha(TextoSemOrdensExpedicao, ui.txtUnidade);
        return;
    }
    abreObservacoes(linha);
}

void frmMovZQBxa::abreObservacoes(int linha)
{
    // The notes open as a child window; this window waits for its return.
    frmMovZQOeb::abre(*this, {ui.txtUnidade->text(), ui.txtTipoEmpresa->text(), ui.txtCódigoEmpresa->text(),
                              ui.lblNomeEmpresa->text(), ui.txtAtendimento->text(),
                              ui.grdconsultaT->textMatrix(linha, ColunaOrdemServico).trimmed()});
}

void frmMovZQBxa::retornoFilha(const QString &)
{
    // The notes change nothing the grid shows.
}

// --- clearing -----------------------------------------------------------------------------------

void frmMovZQBxa::limpa()
{
    Ampulheta ampulheta;
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
    ui.cmdCalcular->setEnabled(false);
    ui.txtUnidade->clear();
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->clear();
    ui.lblNomeEmpresa->clear();
    ui.txtAtendimento->clear();
    ui.lblDescAtendimento->clear();
    m_faixa.padroes();
    restauraRotulos();
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

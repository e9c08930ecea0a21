#include "picking/frmMovZQSep.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmCalendar.h"
#include "core/dialogs/frmGridAll.h"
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
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/PostoEstoque.h"

#include <QCloseEvent>

#include <utility>

namespace zq {

namespace {

const QString FormatoItens = QStringLiteral("##,###,##0");
const QString MedidaData = QStringLiteral("99/99/9999");

QString DataGrade(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, QLatin1Char(' ')); }
QString DataGrade(const QDateTime &d) { return DataGrade(d.date()); }
QString ChaveData(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"); }
QString ChaveData(const QDateTime &d) { return ChaveData(d.date()); }

struct Titulo {
    const char *texto;
    Alinhamento alinhamento;
};

// Row 0 of a grid of the window: the titles with their alignments.
template<size_t N>
void montaTitulos(int numeroGrade, QWidget &janela, Grade &g, const Titulo (&titulos)[N])
{
    for (size_t c = 0; c < N; ++c) {
        const QString texto = QString::fromUtf8(titulos[c].texto);
        AjustaCelulaForm(numeroGrade, janela, 0, int(c), titulos[c].alinhamento, texto);
        g.setText(texto);
    }
}

// Columns 2 to 11, alike in the pending orders and the service's orders: invoice, carrier,
// customer, city, state and item count (the names come without their trailing blanks).
template<typename Celula, typename Ordem>
void celulasOrdem(const Celula &celula, int linha, const Ordem &o)
{
    celula(linha, 2, Alinhamento::EsquerdaCentro, o.numeroNF);
    celula(linha, 3, Alinhamento::CentroCentro, o.tipoTransportadora);
    celula(linha, 4, Alinhamento::EsquerdaCentro, o.transportadora);
    celula(linha, 5, Alinhamento::EsquerdaCentro, o.nomeTransportadora);
    celula(linha, 6, Alinhamento::CentroCentro, o.tipoCliente);
    celula(linha, 7, Alinhamento::EsquerdaCentro, o.cliente);
    celula(linha, 8, Alinhamento::EsquerdaCentro, o.nomeCliente);
    celula(linha, 9, Alinhamento::EsquerdaCentro, o.cidade);
    celula(linha, 10, Alinhamento::EsquerdaCentro, o.uf);
    celula(linha, 11, Alinhamento::DireitaCentro, Decimal(o.itens).formata(FormatoItens));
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
    Grade &p = *ui.grdconsulta;
    p.defineOrdenacaoColunas(0, 0, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    p.defineOrdenacaoColunas(2, 10, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    p.defineOrdenacao(1, OrdemNumericaAsc, OrdemNumericaDesc, 12);
    p.defineOrdenacao(11, OrdemNumericaAsc, OrdemNumericaDesc, 13);
    Grade &t = *ui.grdconsultaT;
    t.defineOrdenacaoColunas(0, 10, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    t.defineOrdenacaoColunas(15, 15, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    for (int c = 11; c <= 14; ++c)
        t.defineOrdenacao(c, OrdemNumericaAsc, OrdemNumericaDesc, c + 5);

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

void frmMovZQSep::montaTitulosPendentes(Grade &g)
{
    static const Titulo titulos[] = {
        {"Ordem de Exp.", Alinhamento::EsquerdaCentro}, {"Emissão", Alinhamento::CentroCentro},
        {"Número NF", Alinhamento::EsquerdaCentro}, {"", Alinhamento::CentroCentro},
        {"", Alinhamento::EsquerdaCentro}, {"Transportadora", Alinhamento::EsquerdaCentro},
        {"", Alinhamento::CentroCentro}, {"", Alinhamento::EsquerdaCentro},
        {"Cliente", Alinhamento::EsquerdaCentro}, {"Municipio", Alinhamento::EsquerdaCentro},
        {"UF", Alinhamento::EsquerdaCentro}, {"Nº de Itens", Alinhamento::DireitaTopo},
    };
    montaTitulos(1, *this, g, titulos);
}

void frmMovZQSep::montaTitulosAtendimento(Grade &g)
{
    static const Titulo titulos[] = {
        {"Atendimento", Alinhamento::EsquerdaCentro}, {"Ordem de Exp.", Alinhamento::EsquerdaCentro},
        {"Número NF", Alinhamento::EsquerdaCentro}, {"", Alinhamento::CentroCentro},
        {"", Alinhamento::EsquerdaCentro}, {"Transportadora", Alinhamento::EsquerdaCentro},
        {"", Alinhamento::CentroCentro}, {"", Alinhamento::EsquerdaCentro},
        {"Cliente", Alinhamento::EsquerdaCentro}, {"Cidade", Alinhamento::EsquerdaCentro},
        {"UF", Alinhamento::EsquerdaCentro}, {"Nº de Itens", Alinhamento::DireitaTopo},
        {"Confirmado", Alinhamento::CentroCentro}, {"Impresso", Alinhamento::CentroCentro},
        {"Encerrado", Alinhamento::CentroCentro}, {"Transf. Mat.", Alinhamento::CentroCentro},
    };
    montaTitulos(2, *this, g, titulos);
}

void frmMovZQSep::CarregaOrdensPendentes()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    IniciaGrade(g, *this, 1, 14);
    montaTitulosPendentes(g);
    m_pendentes.clear();
    m_cache.limpa();

    const auto celula = [&](int linha, int coluna, Alinhamento alinhamento, const QString &texto) {
        AjustaCelulaForm(1, *this, linha, coluna, alinhamento, texto);
        g.setText(texto);
    };
    int linha = 0;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    if (!PreencheGrade(g, [&] {
        m_pendentes = atendimento::OrdensPendentes(PostoEstoque::daSessao(), filtroPendentes(), m_cache);
        for (const atendimento::OrdemPendente &o : m_pendentes) {
            g.setRows(linha + 2);
            ++linha;
            celula(linha, 0, Alinhamento::EsquerdaCentro, o.numero);
            AjustaCelulaForm(1, *this, linha, 1, Alinhamento::CentroCentro, MedidaData);
            g.setText(DataGrade(o.emissao));
            celulasOrdem(celula, linha, o);
            g.setTextMatrix(linha, 12, ChaveData(o.emissao));
            g.setTextMatrix(linha, 13, QString::number(o.itens));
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
    IniciaGrade(g, *this, 2, 20);
    montaTitulosAtendimento(g);

    const auto celula = [&](int linha, int coluna, Alinhamento alinhamento, const QString &texto) {
        AjustaCelulaForm(2, *this, linha, coluna, alinhamento, texto);
        g.setText(texto);
    };
    const auto data = [&](int linha, int coluna, const QDateTime &d) {
        AjustaCelulaForm(2, *this, linha, coluna, Alinhamento::CentroCentro, MedidaData);
        g.setText(DataGrade(d));
    };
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
            m_chaveGrade = chave;
            const std::vector<atendimento::OrdemAtendimento> ordens = atendimento::OrdensAtendimento(PostoEstoque::daSessao(), *chave, m_cache);
            for (const atendimento::OrdemAtendimento &o : ordens) {
                temLinhas = true;
                m_confirmado = m_confirmado || o.datas.confirmado();
                m_impresso = m_impresso || o.datas.impresso();
                m_encerrado = m_encerrado || o.datas.encerrado();
                g.setRows(linha + 2);
                ++linha;
                celula(linha, 0, Alinhamento::EsquerdaCentro, o.atendimento);
                celula(linha, 1, Alinhamento::EsquerdaCentro, o.numero);
                celulasOrdem(celula, linha, o);
                data(linha, 12, o.datas.confirmacao);
                data(linha, 13, o.datas.impressao);
                data(linha, 14, o.datas.encerramento);
                AjustaCelulaForm(2, *this, linha, 15, Alinhamento::CentroCentro, QStringLiteral("X"));
                g.setText(o.transfExpedicao);
                g.setTextMatrix(linha, 16, QString::number(o.itens));
                g.setTextMatrix(linha, 17, ChaveData(o.datas.confirmacao));
                g.setTextMatrix(linha, 18, ChaveData(o.datas.impressao));
                g.setTextMatrix(linha, 19, ChaveData(o.datas.encerramento));
            }
        }
        }, fim))
        return;
    habilitaEstado(temLinhas);
}

// --- adding and cancelling ----------------------------------------------------------------------

// The add of one order or of all: a refusal because the service was confirmed or closed
// meanwhile, the orders another station took or closed meanwhile. A locked record is warned about
// and the window goes on; any other error ends the program. False when the program is ending.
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
    }
    return true;
}

void frmMovZQSep::adicionaOrdem(int linha)
{
    Grade &g = *ui.grdconsulta;
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, 0).trimmed().isEmpty())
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
    const QString numero = g.textMatrix(linha, 0);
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
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, 0).trimmed().isEmpty() || !m_chaveGrade) {
        falha(TextoSemOrdensConsultar, ui.txtUnidade);
        return;
    }
    // The service the grid shows, whatever the fields hold meanwhile.
    frmMovZQSepDet::abre(*this, {m_chaveGrade->unidade(), m_chaveGrade->tipoDepositante(), m_chaveGrade->depositante(),
                                 ui.lblNomeEmpresa->text(), g.textMatrix(linha, 1),
                                 g.textMatrix(linha, 15) == QLatin1String("S"), !m_confirmado && !m_encerrado});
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

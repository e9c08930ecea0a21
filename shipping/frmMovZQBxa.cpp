#include "shipping/frmMovZQBxa.h"
#include "shipping/frmMovZQOeb.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "picking/GradesJanela.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

constexpr int ColunasOrdens = 14;
constexpr int ColunaItens = 13;  // hidden: the item count's sort key
constexpr int NumeroGrade = 2;

}   // namespace

frmMovZQBxa::frmMovZQBxa(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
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
    g.defineOrdenacaoColunas(0, 9, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    g.defineOrdenacaoColunas(11, 12, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    g.defineOrdenacao(10, OrdemNumericaAsc, OrdemNumericaDesc, ColunaItens);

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
        .aoEntrar([this] { CarregaOrdensAtendimento(); })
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

void frmMovZQBxa::montaTitulos(Grade &g)
{
    struct Titulo {
        const char *texto;
        int alinhamento;
    };
    static const Titulo titulos[] = {
        {"Ordem de Exp.", Esquerda}, {"Número NF", Esquerda},     {"", Centro},       {"", Esquerda},
        {"Transportadora", Esquerda}, {"", Centro},               {"", Esquerda},     {"Cliente", Esquerda},
        {"Cidade", Esquerda},         {"UF", Esquerda},            {"Nº de Itens", DireitaTopo},
        {"Encerrada", Centro},        {"Romaneio", Centro},
    };
    for (size_t c = 0; c < std::size(titulos); ++c) {
        const QString texto = QString::fromUtf8(titulos[c].texto);
        AjustaCelulaForm(NumeroGrade, *this, 0, int(c), titulos[c].alinhamento, texto);
        g.setText(texto);
    }
}

void frmMovZQBxa::preencheOrdem(Grade &g, int linha, const encerramento::OrdemServico &o)
{
    const auto celula = [&](int coluna, int alinhamento, const QString &texto, const QString &medida = {}) {
        AjustaCelulaForm(NumeroGrade, *this, linha, coluna, alinhamento, medida.isNull() ? texto : medida);
        g.setText(texto);
    };
    QString cidade, uf;
    if (m_cache.enderecoEntrega(o.tipoCliente, o.cliente, o.enderecoEntrega)) {
        cidade = SemBrancosFinais(sessao().EnderecoEntrega.Cidade);
        uf = sessao().EnderecoEntrega.UF;
    }
    celula(0, Esquerda, o.numero);
    celula(1, Esquerda, o.numeroNF);
    celula(2, Centro, o.tipoTransportadora);
    celula(3, Esquerda, o.transportadora);
    celula(4, Esquerda, SemBrancosFinais(m_cache.nomeEmpresa(o.tipoTransportadora, o.transportadora, QStringLiteral("R"))));
    celula(5, Centro, o.tipoCliente);
    celula(6, Esquerda, o.cliente);
    celula(7, Esquerda, o.nomeCliente);
    celula(8, Esquerda, cidade);
    celula(9, Esquerda, uf);
    celula(10, Direita, Decimal(o.itens).formata(QStringLiteral("##,###,##0")));
    celula(11, Centro, o.status == QLatin1String("E") ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("w"));
    celula(12, Centro, o.romaneio, QStringLiteral(" 9999999999 "));
    g.setTextMatrix(linha, ColunaItens, Decimal(o.itens).formata(QStringLiteral("#######0")));
}

void frmMovZQBxa::CarregaOrdensAtendimento()
{
    Ampulheta ampulheta;
    m_cache.limpa();
    Grade &g = *ui.grdconsultaT;
    IniciaGrade(g, *this, NumeroGrade, ColunasOrdens);
    montaTitulos(g);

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
            preencheOrdem(g, linha, o);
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
    {
        Ampulheta ampulheta;
        encerramento::EncerramentoAtendimento run(
            PostoEstoque::daSessao(),
            encerramento::Selecao{*chave, ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()});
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
    // The service check tells the outcome and enables "&Encerrar" again when orders remain.
    valida(ui.txtAtendimento, ModoValidacao::Encerramento);
    fim();
}

// --- the notes window ---------------------------------------------------------------------------

void frmMovZQBxa::abreOrdem(int linha)
{
    const Grade &g = *ui.grdconsultaT;
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, 0).trimmed().isEmpty()) {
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
                              ui.grdconsultaT->textMatrix(linha, 0).trimmed()});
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

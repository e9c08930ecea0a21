#include "shipping/frmConZQOeVol.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "picking/GradesJanela.h"
#include "shipping/PastaImpressao.h"
#include "stock/CamposDepositante.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

constexpr int ColunasEtiquetas = 8;
constexpr int LinhasTituloEtiquetas = 3;

const QString FormatoNumero = QStringLiteral("##,###,##0.000");

}   // namespace

frmConZQOeVol::frmConZQOeVol(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Gera etiquetas do Atendimento"), EmpresaNaLegenda::Abreviada);
    }
    ui.cmdCalcular->setEnabled(false);
    ui.cmdConsultar->setEnabled(false);
    escondeLista();

    RegistraCamposDepositante(*this, {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                                      ui.lblNomeEmpresa},
                              ui.txtAtendimento);
    campo(ui.txtAtendimento)
        .checa([this](ModoValidacao m) { return checaAtendimento(m); })
        .rotulo(ui.lblAtendimento)
        .seletor([this] { abreEscolhaAtendimento(); });
    // The range of the service's orders: neither end is checked on Enter; the range is compared
    // by the replay before an action.
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal, TextoOrdemInicialMaiorFinal, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdConsultar, ui.txtUnidade}});

    // A change of the key leaves the list and both actions behind; a change of the service the
    // list and the labels.
    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouChave(); });
    connect(ui.txtAtendimento, &QLineEdit::textChanged, this, [this] { mudouAtendimento(); });

    conecta(ui.cmdConsultar, [this] { consulta(); });
    conecta(ui.cmdCalcular, [this] { geraEtiquetas(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- the band -----------------------------------------------------------------------------------

bool frmConZQOeVol::checaAtendimento(ModoValidacao modo)
{
    const std::optional<QString> numero = atendimento::NumeroAtendimentoDigitado(TiraAspas(ui.txtAtendimento->text()));
    if (!numero)
        return falha(TextoAtendimentoInvalido);
    if (ui.txtAtendimento->text() != *numero)
        ui.txtAtendimento->setText(*numero);
    if (!emSilencio(modo)) {
        ui.cmdConsultar->setEnabled(true);
        vaiPara(ui.txtOrdemExpInicial);
    }
    return true;
}

bool frmConZQOeVol::ConsisteCampos()
{
    m_faixa.ajusta();
    return consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtAtendimento}) && m_faixa.confere();
}

atendimento::ChaveDepositante frmConZQOeVol::chaveDepositante() const
{
    return atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
}

std::optional<etiquetas::SelecaoEtiquetas> frmConZQOeVol::selecao() const
{
    const std::optional<atendimento::ChaveAtendimento> servico =
        atendimento::ChaveAtendimento::de(chaveDepositante(), ui.txtAtendimento->text());
    if (!servico)
        return std::nullopt;
    return etiquetas::SelecaoEtiquetas{*servico, ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()};
}

void frmConZQOeVol::escondeLista()
{
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
}

void frmConZQOeVol::mudouChave()
{
    ui.cmdConsultar->setEnabled(false);
    ui.cmdCalcular->setEnabled(false);
    escondeLista();
}

void frmConZQOeVol::mudouAtendimento()
{
    ui.cmdCalcular->setEnabled(false);
    escondeLista();
}

void frmConZQOeVol::abreEscolhaAtendimento()
{
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Atendimento"),
                     etiquetas::SqlListaAtendimentos(chaveDepositante(), sessao().ServidorDados));
}

void frmConZQOeVol::abreEscolhaOrdem()
{
    // The service as typed; a number the rule refuses lists nothing.
    const std::optional<atendimento::ChaveAtendimento> servico =
        atendimento::ChaveAtendimento::de(chaveDepositante(), ui.txtAtendimento->text());
    const atendimento::ChaveAtendimento chave =
        servico ? *servico : *atendimento::ChaveAtendimento::de(chaveDepositante(), QStringLiteral("9999999999"));
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     etiquetas::SqlListaOrdens(chave, sessao().ServidorDados));
}

// --- the list -----------------------------------------------------------------------------------

void frmConZQOeVol::montaTitulos(Grade &g)
{
    struct Titulo {
        int linha, coluna;
        const char *texto;
        int alinhamento;
    };
    static const Titulo titulos[] = {
        {0, 0, "Unidade", Esquerda},          {0, 3, "Transportadora", Esquerda}, {1, 3, "Cliente", Esquerda},
        {1, 4, "Ordem de Exp.", Esquerda},    {1, 5, "Número NF", Esquerda},      {2, 2, "Produto", Esquerda},
        {2, 4, "U/M", Centro},                {2, 5, "Peso Bruto Unit.", Direita}, {2, 6, "Quantidade", Direita},
        {2, 7, "Peso Bruto", Direita},
    };
    for (const Titulo &t : titulos) {
        const QString texto = QString::fromUtf8(t.texto);
        AjustaCelulaForm(2, *this, t.linha, t.coluna, t.alinhamento, texto);
        g.setText(texto);
    }
}

void frmConZQOeVol::preencheLista(Grade &g, bool &esgotada)
{
    const std::optional<etiquetas::SelecaoEtiquetas> s = selecao();
    if (!s)
        return;
    int linha = LinhasTituloEtiquetas - 1;
    // A cell: its column widened to the text and the blanks that count with it, then the text.
    const auto celula = [&](int coluna, int alinhamento, const QString &texto, int brancos = 0, bool negrito = false) {
        AjustaCelulaForm(2, *this, linha, coluna, alinhamento, texto + QString(brancos, QLatin1Char(' ')));
        g.setText(texto);
        if (negrito)
            g.setCellFontBold(true);
    };
    const auto novaLinha = [&] {
        g.setRows(linha + 2);
        ++linha;
    };
    try {
        const etiquetas::VolumeEtiqueta *anterior = nullptr;
        const std::vector<etiquetas::VolumeEtiqueta> volumes =
            etiquetas::Selecao(PostoEstoque::daSessao(), *s, etiquetas::OrdemSelecao::Lista);
        for (const etiquetas::VolumeEtiqueta &v : volumes) {
            if (!anterior || v.tipoTransportadora != anterior->tipoTransportadora || v.transportadora != anterior->transportadora) {
                novaLinha();
                celula(0, Esquerda, v.unidade, 5);
                celula(1, Centro, v.tipoTransportadora, 5, true);
                celula(2, Esquerda, v.transportadora, 5, true);
                celula(3, Esquerda, ObtemNomeEmpresa(v.tipoTransportadora, v.transportadora, QStringLiteral("R")), 10, true);
            }
            if (!anterior || v.tipoCliente != anterior->tipoCliente || v.cliente != anterior->cliente || v.ordem != anterior->ordem) {
                novaLinha();
                celula(1, Centro, v.tipoCliente, 5, true);
                celula(2, Esquerda, v.cliente, 5, true);
                celula(3, Esquerda, SemBrancosFinais(v.nomeCliente), 10, true);
                celula(4, Esquerda, v.ordem);
                celula(5, Esquerda, v.numeroNF);
            }
            anterior = &v;
            novaLinha();
            celula(2, Esquerda, v.item);
            celula(3, Esquerda, SemBrancosFinais(v.descricao));
            celula(4, Centro, v.unidadeMedida);
            celula(5, Direita, v.pesoBruto.formata(FormatoNumero));
            celula(6, Direita, v.quantidade.formata(FormatoNumero));
            celula(7, Direita, (v.pesoBruto * v.quantidade).formata(FormatoNumero));
        }
    } catch (const ErroExecucao &e) {
        // Out of room: the rows loaded so far stay and may be labelled.
        if (e.numero() == ErroSemMemoria)
            esgotada = true;
        throw;
    }
}

void frmConZQOeVol::consulta()
{
    if (!ConsisteCampos())
        return;
    ui.cmdCalcular->setEnabled(false);
    ui.cmdConsultar->setEnabled(false);
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsultaT;
    IniciaGrade(g, *this, 2, ColunasEtiquetas, LinhasTituloEtiquetas);
    g.setFixedRows(0);
    montaTitulos(g);

    bool esgotada = false;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhasTitulo = LinhasTituloEtiquetas;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    if (!PreencheGrade(g, [&] { preencheLista(g, esgotada); }, fim))
        return;
    // Rows past the titles hold volumes unless the only one is the empty row.
    const bool comVolumes =
        esgotada || g.rows() > LinhasTituloEtiquetas + 1 || !g.textMatrix(LinhasTituloEtiquetas, 2).isEmpty();
    ui.cmdCalcular->setEnabled(comVolumes);
    ui.cmdConsultar->setEnabled(true);
}

// --- the labels ---------------------------------------------------------------------------------

void frmConZQOeVol::geraEtiquetas()
{
    if (!ConsisteCampos())
        return;
    const std::optional<etiquetas::SelecaoEtiquetas> s = selecao();
    if (!s)
        return;
    for (QPushButton *b : {ui.cmdConsultar, ui.cmdLimpar, ui.cmdFim})
        b->setEnabled(false);
    const auto fim = [this] {
        dica({});
        for (QPushButton *b : {ui.cmdConsultar, ui.cmdLimpar, ui.cmdFim})
            b->setEnabled(true);
    };
    Ampulheta ampulheta;
    try {
        const etiquetas::ResultadoEtiquetas r =
            etiquetas::GeraEtiquetas(PostoEstoque::daSessao(), PastaImpressao::daSessao(), *s);
        switch (r.desfecho) {
        case etiquetas::Desfecho::PastaInvalida: Aviso(TextoDiretorioImpressaoInvalido); break;
        case etiquetas::Desfecho::SemVolumes: Aviso(TextoSemVolumesImprimir); break;
        case etiquetas::Desfecho::SemOrientacao: Aviso(TextoOrientacaoImpressao); break;
        case etiquetas::Desfecho::Geradas: Aviso(TextoEtiquetasGeradas); break;
        }
    } catch (const std::exception &e) {
        TratamentoErro t;
        t.impressao = true;
        // The batch never started: the box shows once more, naming the installation.
        if (TrataErro(e, t) == Reacao::Fatal) {
            MostraErro(e, ContextoInstalacao);
            return;
        }
    }
    fim();
}

// --- clearing -----------------------------------------------------------------------------------

void frmConZQOeVol::limpa()
{
    Ampulheta ampulheta;
    escondeLista();
    ui.txtUnidade->clear();
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->clear();
    ui.lblNomeEmpresa->clear();
    ui.txtAtendimento->clear();
    m_faixa.padroes();
    ui.cmdCalcular->setEnabled(false);
    ui.cmdConsultar->setEnabled(true);
    restauraRotulos();
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

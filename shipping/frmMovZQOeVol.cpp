#include "shipping/frmMovZQOeVol.h"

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
#include "shipping/FalhasOrdem.h"
#include "shipping/FormatosNumero.h"
#include "shipping/frmMovZQOeVolDet.h"
#include "stock/CamposDepositante.h"
#include "stock/PostoEstoque.h"

#include <set>

namespace zq {

namespace {

constexpr int ColunasVolumes = 12;
constexpr int ColunaOrdem = 11;  // hidden: the order of every row

const QString MedidaData = QStringLiteral("99/99/9999");

QString DataGradeOuVazia(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

}   // namespace

frmMovZQOeVol::frmMovZQOeVol(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Gera volumes da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);
    }
    ui.cmdCalcular->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
    ui.grdconsultaT->setEnabled(false);

    RegistraCamposDepositante(*this, {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                                      ui.lblNomeEmpresa},
                              ui.txtOrdemExpInicial);
    // The range of orders: Enter in its end runs the whole range check (ConsisteFaixaOrdens).
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal, TextoOrdemInicialMaior, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdCalcular}});
    campo(ui.txtOrdemExpFinal).checa([this](ModoValidacao m) { return ConsisteFaixaOrdens(m); });

    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtOrdemExpInicial, ui.txtOrdemExpFinal})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouSelecao(); });

    connect(ui.grdconsultaT, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { abreVolume(linha); });
    });
    connect(ui.grdconsultaT, &Grade::duploCliqueTitulo, this, [this](int, int) { protege([&] { semVolumes(); }); });
    conecta(ui.cmdCalcular, [this] { gera(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- the band -----------------------------------------------------------------------------------

bool frmMovZQOeVol::ConsisteFaixaOrdens(ModoValidacao modo)
{
    // An apostrophe counts as a blank before the padding trims the number ("'12" is order 12).
    for (QLineEdit *c : {ui.txtOrdemExpInicial, ui.txtOrdemExpFinal})
        if (c->text().contains(QLatin1Char('\'')))
            c->setText(TiraAspas(c->text()));
    m_faixa.ajusta();
    // Both numbers all digits, then the range compared.
    if (!soDigitos(ui.txtOrdemExpInicial->text()) || !soDigitos(ui.txtOrdemExpFinal->text()))
        return falha(TextoOrdensFaixaInvalidas, ui.txtOrdemExpInicial);
    if (!m_faixa.confere())
        return false;
    const volumes::SituacaoFaixa s = volumes::ConfereFaixa(PostoEstoque::daSessao(), faixa());
    CarregaVolumes();
    if (s == volumes::SituacaoFaixa::SemOrdensAbertas)
        return falha(TextoFaixaSemOrdens, ui.txtOrdemExpInicial);
    if (s == volumes::SituacaoFaixa::SemAtendimento) {
        ui.grdconsultaT->setEnabled(false);
        return falha(TextoFaixaSemAtendimento, ui.txtOrdemExpInicial);
    }
    ui.cmdCalcular->setEnabled(true);
    if (!emSilencio(modo))
        vaiPara(ui.cmdCalcular);
    return true;
}

bool frmMovZQOeVol::ConsisteCampos()
{
    if (!consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa}))
        return false;
    return valida(ui.txtOrdemExpFinal, ModoValidacao::Silencioso);
}

volumes::FaixaOrdens frmMovZQOeVol::faixa() const
{
    return volumes::FaixaOrdens{
        atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text()),
        ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()};
}

// A change of the selection leaves the list and the generation behind.
void frmMovZQOeVol::mudouSelecao()
{
    ui.cmdCalcular->setEnabled(false);
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
}

void frmMovZQOeVol::abreEscolhaOrdem()
{
    const atendimento::ChaveDepositante chave(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     volumes::SqlListaOrdens(chave, sessao().ServidorDados));
}

// --- the volume list ----------------------------------------------------------------------------

void frmMovZQOeVol::montaTitulos(Grade &g)
{
    struct Titulo {
        const char *texto;
        int alinhamento;
    };
    static const Titulo titulos[] = {
        {"Ordem Exp.", Esquerda},       {"Nº Volume", Esquerda},     {"Produto", Esquerda},
        {"", Esquerda},                 {"U/M", Centro},             {"Peso Bruto Unit.", DireitaTopo},
        {"Quantidade", DireitaTopo},    {"Peso Bruto", DireitaTopo}, {"Ult.Alteração", Centro},
        {"", Esquerda},                 {"Emissão da Ordem Exp.", Esquerda},
    };
    for (size_t c = 0; c < std::size(titulos); ++c) {
        const QString texto = QString::fromUtf8(titulos[c].texto);
        AjustaCelulaForm(2, *this, 0, int(c), titulos[c].alinhamento, texto);
        g.setText(texto);
    }
}

void frmMovZQOeVol::preencheVolume(Grade &g, int linha, const volumes::VolumeLista &v)
{
    const auto celula = [&](int coluna, int alinhamento, const QString &texto) {
        AjustaCelulaForm(2, *this, linha, coluna, alinhamento, texto);
        g.setText(texto);
    };
    const auto data = [&](int coluna, const QDate &d) {
        AjustaCelulaForm(2, *this, linha, coluna, Centro, MedidaData);
        g.setText(DataGradeOuVazia(d));
    };
    // The order's number on its first row only.
    const bool primeira = linha == g.fixedRows() || g.textMatrix(linha - 1, ColunaOrdem) != v.ordem;
    celula(0, Esquerda, primeira ? v.ordem : QString());
    celula(1, Esquerda, v.volume);
    celula(2, Esquerda, v.item);
    celula(3, Esquerda, v.descricao);
    celula(4, Centro, v.unidadeMedida);
    celula(5, Direita, v.pesoBruto.formata(FormatoQuantidade));
    celula(6, Direita, v.quantidade.formata(FormatoQuantidade));
    celula(7, Direita, (v.pesoBruto * v.quantidade).formata(FormatoQuantidade));
    data(8, v.emissao.date());
    celula(9, Esquerda, v.matricula);
    data(10, v.emissaoOrdem);
    g.setTextMatrix(linha, ColunaOrdem, v.ordem);
}

void frmMovZQOeVol::CarregaVolumes()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsultaT;
    IniciaGrade(g, *this, 2, ColunasVolumes);
    montaTitulos(g);

    int linha = 0;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    PreencheGrade(g, [&] {
        QString ordemAnterior;
        for (const volumes::VolumeLista &v : volumes::Volumes(PostoEstoque::daSessao(), faixa())) {
            // A blank row between two orders.
            if (linha > 0 && v.ordem != ordemAnterior) {
                g.setRows(linha + 2);
                ++linha;
            }
            ordemAnterior = v.ordem;
            g.setRows(linha + 2);
            ++linha;
            preencheVolume(g, linha, v);
        }
    }, fim);
}

// --- the generation -----------------------------------------------------------------------------

void frmMovZQOeVol::gera()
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
    const volumes::FaixaOrdens f = faixa();
    const PostoEstoque posto = PostoEstoque::daSessao();
    bool segue = true;
    if (volumes::ExistemVinculos(posto, f)) {
        Aviso(TextoVolumesVinculados);
        segue = false;
    } else if (volumes::ExistemVolumes(posto, f) && !Pergunta(TextoRegerarVolumes)) {
        segue = false;
    }
    if (!segue) {
        ui.txtOrdemExpInicial->setFocus(Qt::OtherFocusReason);
        CarregaVolumes();
        dica({});
        fim();
        return;
    }

    ui.cmdCalcular->setEnabled(false);
    Ampulheta ampulheta;
    dica(TextoGerandoVolumes);
    const volumes::ResultadoGeracao r = volumes::GeraVolumes(posto, f);
    mostraResultado(r);
    // Without a connection the list cannot be read; the window stays as it is.
    if (!r.conexaoPerdida)
        CarregaVolumes();
    dica({});
    // The generation leaves the button off until the range check passes again.
    ui.cmdCalcular->setEnabled(false);
    fim();
}

void frmMovZQOeVol::mostraResultado(const volumes::ResultadoGeracao &r)
{
    if (r.vinculadas) {
        Aviso(TextoVolumesVinculados);
        return;
    }
    if (r.conexaoPerdida) {
        QStringList geradas;
        for (const QString &o : r.geradas)
            geradas << o.trimmed();
        QStringList naoAlteradas;
        for (const volumes::OrdemRecusada &o : r.recusadas)
            naoAlteradas << o.ordem.trimmed();
        for (const QString &o : r.interrompidas)
            naoAlteradas << o.trimmed();
        Aviso(TextoExecucaoInterrompida(volumes::TextoGeracaoInterrompida, volumes::TextoOrdensGeradas, geradas,
                                        QStringLiteral("Ordens de Expedição não alteradas"), naoAlteradas));
        return;
    }
    if (r.geradas.isEmpty() && r.recusadas.empty() && r.descartadas.isEmpty()) {
        Aviso(TextoSemOrdensTratar);
        return;
    }
    // One warning per kind of refusal, then the orders left as they were.
    std::set<volumes::MotivoRecusa> vistos;
    QStringList naoAlteradas;
    for (const volumes::OrdemRecusada &o : r.recusadas) {
        naoAlteradas << o.ordem.trimmed();
        switch (o.motivo) {
        case volumes::MotivoRecusa::Excedida:
            Aviso(QStringLiteral("Ordem de Expedição ") + o.ordem.trimmed() + TextoExcedeVolumes);
            break;
        case volumes::MotivoRecusa::Bloqueio:
            if (vistos.insert(o.motivo).second)
                Aviso(TextoRegistroBloqueado);
            break;
        case volumes::MotivoRecusa::Associados:
        case volumes::MotivoRecusa::Falha:
            // A failed database call shows the text of a refusal by related rows, once.
            if (vistos.insert(volumes::MotivoRecusa::Associados).second)
                Aviso(TextoVolumesAssociados);
            break;
        case volumes::MotivoRecusa::Encerrada:
            if (vistos.insert(o.motivo).second)
                Aviso(volumes::TextoVolumeOrdemEncerrada);
            break;
        case volumes::MotivoRecusa::Vinculada:
            if (vistos.insert(o.motivo).second)
                Aviso(TextoVolumesVinculados);
            break;
        case volumes::MotivoRecusa::ChaveDuplicada:
            break;
        }
    }
    if (!naoAlteradas.isEmpty())
        Aviso(TextoOrdensNaoAlteradas + naoAlteradas.join(QStringLiteral(", ")));
    if (!r.semLocalizacao.isEmpty())
        Aviso(TextoItensSemLocalizacao + r.semLocalizacao.join(QStringLiteral(", ")));
}

// --- the detail window --------------------------------------------------------------------------

void frmMovZQOeVol::semVolumes()
{
    falha(TextoSemVolumes, ui.txtUnidade);
}

void frmMovZQOeVol::abreVolume(int linha)
{
    const Grade &g = *ui.grdconsultaT;
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, 1).trimmed().isEmpty()) {
        semVolumes();
        return;
    }
    frmMovZQOeVolDet::abre(*this, {ui.txtUnidade->text(), ui.txtTipoEmpresa->text(), ui.txtCódigoEmpresa->text(),
                                   ui.lblNomeEmpresa->text(), g.textMatrix(linha, ColunaOrdem), g.textMatrix(linha, 1),
                                   g.textMatrix(linha, 2), g.textMatrix(linha, 3), g.textMatrix(linha, 4),
                                   g.textMatrix(linha, 5), g.textMatrix(linha, 6), g.textMatrix(linha, 8),
                                   g.textMatrix(linha, 9)});
}

void frmMovZQOeVol::retornoFilha(const QString &palavra)
{
    if (palavra == QLatin1String("Voltar"))
        valida(ui.txtOrdemExpFinal, ModoValidacao::Silencioso);
}

// --- clearing -----------------------------------------------------------------------------------

void frmMovZQOeVol::limpa()
{
    Ampulheta ampulheta;
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
    ui.cmdCalcular->setEnabled(false);
    ui.txtUnidade->clear();
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->clear();
    ui.lblNomeEmpresa->clear();
    m_faixa.padroes();
    restauraRotulos();
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

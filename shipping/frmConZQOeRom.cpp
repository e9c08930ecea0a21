#include "shipping/frmConZQOeRom.h"

#include "core/db/Sessao.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/Consultas.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"
#include "shipping/PastaImpressao.h"
#include "shipping/RelatorioRomaneio.h"
#include "stock/CamposDepositante.h"
#include "stock/PostoEstoque.h"

namespace zq {

using namespace consultaRomaneio;

frmConZQOeRom::frmConZQOeRom(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    const auto romaneios = [this] {
        AbreListaEscolha(TituloListaRomaneios, ListaRomaneios(sessao().EmpresaLogada, ui.txtUnidade->text(), sessao().ServidorDados));
    };
    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto transportadoras = [] { AbreBuscaCDT(3); };

    campoFaixa(ui.txtUnidade, TipoCampoFaixa::Texto, LarguraUnidade)
        .checa([this](ModoValidacao) { return checaUnidade(); })
        .seletor([] { AbreEscolhaUnidade(); });
    campoFaixa(ui.txtRomaneioInicial, TipoCampoFaixa::Numero, LarguraRomaneio).seletor(romaneios);
    campoFaixa(ui.txtRomaneioFinal, TipoCampoFaixa::Numero, LarguraRomaneio, RomaneioFinalPadrao).seletor(romaneios);
    parFaixa(ui.txtRomaneioInicial, ui.txtRomaneioFinal, TextoRomaneioInicialMaior, ui.txtRomaneioFinal);
    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    parFaixa(ui.txtInicial, ui.txtFinal);
    campoFaixa(ui.txtTipoEmpresaInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    campoFaixa(ui.txtTipoEmpresaFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    campoFaixa(ui.txtCódigoEmpresaInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(depositantes);
    campoFaixa(ui.txtCódigoEmpresaFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(depositantes);
    campoFaixa(ui.txtTipoTranspInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    campoFaixa(ui.txtTipoTranspFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    campoFaixa(ui.txtCódigoTranspInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(transportadoras);
    campoFaixa(ui.txtCódigoTranspFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(transportadoras);
    // Each company range: its types first, then type and code together.
    parFaixa(ui.txtTipoEmpresaInicial, ui.txtTipoEmpresaFinal, TextoTipoDepositanteMaior, ui.txtCódigoEmpresaInicial);
    parFaixa(ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal, TextoCodigoDepositanteMaior, ui.txtCódigoEmpresaInicial,
             ui.txtTipoEmpresaInicial, ui.txtTipoEmpresaFinal);
    parFaixa(ui.txtTipoTranspInicial, ui.txtTipoTranspFinal, TextoTipoTransportadoraMaior, ui.txtCódigoTranspInicial);
    parFaixa(ui.txtCódigoTranspInicial, ui.txtCódigoTranspFinal, TextoCodigoTransportadoraMaior, ui.txtCódigoTranspInicial,
             ui.txtTipoTranspInicial, ui.txtTipoTranspFinal);
    defineConsulta(std::make_unique<ConsultaRomaneioCarga>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Abreviada;
    o.semMovimento = false;
    o.consultarNaAbertura = false;
    preparaConsulta(QStringLiteral("Consulta Romaneio de Ordens de Expedição"), o);

    // An empty unit takes the default unit when the focus enters it.
    campo(ui.txtUnidade).rotulo(ui.lblUnidade).aoEntrar([this] {
        if (ui.txtUnidade->text().isEmpty())
            ui.txtUnidade->setText(ObtemUnidadePadrao());
    });
    // Another unit: nothing to consult, print or export until it is checked.
    connect(ui.txtUnidade, &QLineEdit::textChanged, this, [this] { unidadeMudou(); });
    // "&Limpar" leaves "&Consultar" on (the unit is checked again by the consult).
    connect(ui.cmdLimpar, &QAbstractButton::clicked, this, [this] {
        if (!ocupada())
            ui.cmdConsultar->setEnabled(true);
    });
}

bool frmConZQOeRom::checaUnidade()
{
    if (const QString recusa = AplicaUnidade(*ui.txtUnidade); !recusa.isEmpty())
        return falha(recusa);
    ui.cmdConsultar->setEnabled(true);
    return true;
}

void frmConZQOeRom::unidadeMudou()
{
    DesabilitaBotoes();
    grade()->setEnabled(false);
    grade()->hide();
}

// ---- the consult -------------------------------------------------------------------------------

void frmConZQOeRom::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(Empresa, sessao().EmpresaLogada); }

void frmConZQOeRom::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) { MontaGrade(saida); }

void frmConZQOeRom::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    RegistrosDoRecordset registros(rs);
    Preenche(saida, registros, PostoEstoque::daSessao(), cache(), i.texto(Unidade));
}

// ---- the report --------------------------------------------------------------------------------

QString frmConZQOeRom::tituloRelatorio(const InstantaneoConsulta &) const { return romaneio::TituloRomaneio; }

std::vector<LinhaImpressa> frmConZQOeRom::cabecalhoRelatorio(const InstantaneoConsulta &) const
{
    return CabecalhoRelatorio(m_grupo);
}

int frmConZQOeRom::linhasCabecalho(const InstantaneoConsulta &) const { return LinhasCabecalho; }

bool frmConZQOeRom::checaImpressao(const InstantaneoConsulta &)
{
    if (PastaImpressao::daSessao().valida())
        return true;
    Aviso(TextoDiretorioImpressaoInvalido);
    return false;
}

void frmConZQOeRom::iniciaRelatorio(const InstantaneoConsulta &)
{
    m_grupo = {};
    m_proximo = {};
    m_grupos = 0;
}

void frmConZQOeRom::imprimeLinhas(Relatorio &rel, const std::vector<LinhaImpressa> &linhas)
{
    for (const LinhaImpressa &l : linhas) {
        for (const TrechoImpresso &t : l)
            rel.imprime(t.coluna, t.texto);
        rel.fimLinha();
    }
}

bool frmConZQOeRom::imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i)
{
    if (linha.tag == tag::Depositante) {
        m_proximo.depositante = linha.textos.value(1);
        m_proximo.nomeDepositante = linha.textos.value(2);
    } else if (linha.tag == tag::Transportadora) {
        // The trailer closes the group before (its pages, header and numbering), then the new
        // group begins a page numbered 1.
        if (m_grupos > 0)
            for (const LinhaImpressa &l : linhasFinais(i)) {
                rel.quebra(1);
                imprimeLinhas(rel, {l});
            }
        m_proximo.transportadora = linha.textos.value(1);
        m_proximo.nomeTransportadora = linha.textos.value(2);
        m_grupo = m_proximo;
        ++m_grupos;
        rel.iniciaPagina(1);
    } else if (linha.tag == tag::Ordem) {
        rel.quebra(LinhasOrdem);
        imprimeLinhas(rel, LinhasOrdemRelatorio(linha));
    }
    // The empty rows before the groups print nothing.
    return true;
}

std::vector<LinhaImpressa> frmConZQOeRom::linhasFinais(const InstantaneoConsulta &) const
{
    std::vector<LinhaImpressa> linhas;
    for (const QString &l : LinhasRodape(PastaImpressao::daSessao()))
        linhas.push_back({{1, l}});
    return linhas;
}

}   // namespace zq

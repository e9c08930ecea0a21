/*
 * Sets up the manifest query window on the shared query frame. The constructor registers the
 * band's ranges (unit, manifests, dates, depositor and carrier), each with its default and picker,
 * and pairs each range's ends. It also installs a ConsultaRomaneioCarga query and prepares the
 * frame so it does not consult on opening. The unit's check is what switches "&Consultar" on. Any
 * edit of the unit runs unidadeMudou, and printing is refused by checaImpressao while the
 * session's print folder is invalid.
 */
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

    // The picker reads the unit's text each time it opens, so it lists the manifests of the unit
    // typed at that moment, not the unit present at construction.
    const auto romaneios = [this] {
        AbreListaEscolha(TituloListaRomaneios, ListaRomaneios(sessao().EmpresaLogada, ui.txtUnidade->text(), sessao().ServidorDados));
    };
    // Both ends of the depositor code range share this picker, and both ends of the carrier range
    // share the next one.
    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto transportadoras = [] { AbreBuscaCDT(3); };

    // The unit is the window's key field, registered by the kit after the band.
    campoFaixa(ui.txtUnidade, TipoCampoFaixa::Texto, LarguraUnidade).checaNoFormulario();
    campoFaixa(ui.txtRomaneioInicial, TipoCampoFaixa::Numero, LarguraRomaneio).seletor(romaneios);
    campoFaixa(ui.txtRomaneioFinal, TipoCampoFaixa::Numero, LarguraRomaneio, RomaneioFinalPadrao).seletor(romaneios);
    // A manifest range whose initial end is greater than its final end is refused with
    // TextoRomaneioInicialMaior.
    parFaixa(ui.txtRomaneioInicial, ui.txtRomaneioFinal, TextoRomaneioInicialMaior, ui.txtRomaneioFinal);
    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    // The dates are paired without a message of their own, unlike the other ranges.
    parFaixa(ui.txtInicial, ui.txtFinal);
    // Each type end is a one-character field, starting as "D" for the depositor range and "T" for
    // the carrier range.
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
    // The frame takes ownership of the query object.
    defineConsulta(std::make_unique<ConsultaRomaneioCarga>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Abreviada;
    // The grid stays empty until the user asks for a consult.
    o.consultarNaAbertura = false;
    preparaConsulta(QStringLiteral("Consulta Romaneio de Ordens de Expedição"), o);

    // The unit: checked, the default unit when it is empty on entering, F2 the units; a unit that
    // passes lets "&Consultar" on.
    RegistraCampoUnidade(*this, ui.txtUnidade, ui.lblUnidade, nullptr,
                         [this](ModoValidacao) { ui.cmdConsultar->setEnabled(true); });
    // Another unit: nothing to consult, print or export until it is checked.
    connect(ui.txtUnidade, &QLineEdit::textChanged, this, [this] { unidadeMudou(); });
    // "&Limpar" leaves "&Consultar" on (the unit is checked again by the consult).
    connect(ui.cmdLimpar, &QAbstractButton::clicked, this, [this] {
        // While the frame is busy, "&Limpar" leaves the button as it is.
        if (!ocupada())
            ui.cmdConsultar->setEnabled(true);
    });
}

void frmConZQOeRom::unidadeMudou()
{
    // Hiding the grid, not only disabling the buttons, keeps another unit's rows from being seen
    // or exported.
    DesabilitaBotoes();
    grade()->setEnabled(false);
    grade()->hide();
}

// ---- the report --------------------------------------------------------------------------------

bool frmConZQOeRom::checaImpressao(const InstantaneoConsulta &)
{
    // The consult snapshot plays no part; only the session's print folder decides whether printing
    // may go on.
    if (PastaImpressao::daSessao().valida())
        return true;
    Aviso(TextoDiretorioImpressaoInvalido);
    return false;
}

}   // namespace zq

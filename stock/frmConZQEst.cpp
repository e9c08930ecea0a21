/*
 * Builds the window that queries one depositor's stock by location. The constructor registers the
 * depositor fields and the location and item range fields with their checks and F2 pickers, and
 * pairs each lower bound with its upper bound. It also links the two option groups and hands a
 * ConsultaEstoqueLocal to the frame, with a snapshot hook that adds the depositor's name and the
 * base unit. The base unit is read once, and every picker and snapshot reuses it. Editing the
 * depositor's type or code disables the buttons and hides the grid, and the depositor check
 * enables "Consultar" again once it passes.
 */
#include "stock/frmConZQEst.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/Consultas.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"
#include "stock/EstoquePorLocal.h"

namespace zq {

using namespace estoqueLocal;

frmConZQEst::frmConZQEst(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        // The base unit must be read here, because the location and item pickers and the snapshot
        // hook all read m_unidadeBase.
        m_unidadeBase = ObtemUnidadeBase();
    }

    // The type field and the code field share this one picker.
    const auto depositantes = [] { AbreBuscaCDT(1); };
    // Both lists are built when F2 is pressed, from whatever text the code field holds at that
    // moment, whether or not the depositor has been checked yet.
    const auto locais = [this] {
        AbreListaEscolha(TituloListaLocais,
                         ListaLocaisDepositante(sessao().EmpresaLogada, m_unidadeBase, ui.txtCódigoEmpresa->text()));
    };
    const auto itens = [this] {
        AbreListaEscolha(TituloListaItens,
                         ListaItensDepositante(sessao().EmpresaLogada, m_unidadeBase, ui.txtCódigoEmpresa->text()));
    };
    // The type field is one character wide and defaults to "D". Its check also receives the code
    // field (see checaTipo).
    campoFaixa(ui.txtTipoEmpresa, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"))
        .checa([this](ModoValidacao) { return checaTipo(); })
        .seletor(depositantes);
    // The depositor check pads the code itself, after telling an empty code from zero.
    campoFaixa(ui.txtCódigoEmpresa, TipoCampoFaixa::Livre, 5, QStringLiteral("00000"))
        .checa([this](ModoValidacao) { return checaDepositante(); })
        .seletor(depositantes);
    campoFaixa(ui.txtLocalizacaoIni, TipoCampoFaixa::Texto, LarguraLocal).seletor(locais);
    // Upper bounds left at their defaults bound nothing: a lower-case code sorts above the "Z"s.
    campoFaixa(ui.txtLocalizacaoFin, TipoCampoFaixa::Texto, LarguraLocal, LocalFinalPadrao).abertoNoPadrao().seletor(locais);
    campoFaixa(ui.txtCodigoItemIni, TipoCampoFaixa::Texto, LarguraItem).seletor(itens);
    campoFaixa(ui.txtCodigoItemFin, TipoCampoFaixa::Texto, LarguraItem, ItemFinalPadrao).abertoNoPadrao().seletor(itens);
    // Each pair rejects a lower bound that sorts above its upper bound, using the message given.
    parFaixa(ui.txtLocalizacaoIni, ui.txtLocalizacaoFin,
             QStringLiteral("O código de localização inicial deverá ser menor ou igual ao final. Verifique e corrija"));
    parFaixa(ui.txtCodigoItemIni, ui.txtCodigoItemFin,
             QStringLiteral("O código de item inicial deverá ser menor ou igual ao final. Verifique e corrija"));

    // Either form selects "Item" before the frame consults again; the summed form has no order
    // to choose.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(ui.optConsulta_0), static_cast<QAbstractButton *>(ui.optConsulta_1)})
        connect(b, &QAbstractButton::clicked, this, [this] { ui.optData_0->setChecked(true); });
    // toggled fires on both check and uncheck. The order buttons are therefore enabled again as
    // soon as the detailed form is chosen.
    connect(ui.optConsulta_1, &QAbstractButton::toggled, this, [this](bool sintetico) {
        ui.optData_0->setEnabled(!sintetico);
        ui.optData_1->setEnabled(!sintetico);
    });
    grupoOpcoes(Consulta, {ui.optConsulta_0, ui.optConsulta_1});
    grupoOpcoes(Ordem, {ui.optData_0, ui.optData_1});
    // The hook adds the name the depositor check wrote into lblNomeEmpresa, together with the base
    // unit, to each snapshot's texts.
    defineConsulta(std::make_unique<ConsultaEstoqueLocal>(), [this](InstantaneoConsulta &i) {
        i.textos.insert(NomeEmpresa, ui.lblNomeEmpresa->text());
        i.textos.insert(Unidade, m_unidadeBase);
    });

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    o.enterFinalParaFim = true;
    // Nothing is consulted when the window opens, so the first query waits for the depositor to be
    // checked.
    o.consultarNaAbertura = false;
    o.recusaEscondeGrade = true;
    preparaConsulta(QStringLiteral("Consulta de Material por Localização"), o);
    // At the opening the detailed form is ordered by location ("&Limpar" orders it by item).
    emModo(ModoValidacao::Silencioso, [this] { ui.optData_1->setChecked(true); });

    // textChanged also fires when the program changes the text, so filling these fields from code
    // hides the grid as well.
    for (QLineEdit *c : {ui.txtTipoEmpresa, ui.txtCódigoEmpresa})
        connect(c, &QLineEdit::textChanged, this, [this] { depositanteMudou(); });
}

// Another depositor: nothing to consult, print or export until it is checked.
void frmConZQEst::depositanteMudou()
{
    DesabilitaBotoes();
    grade()->setEnabled(false);
    grade()->hide();
}

bool frmConZQEst::checaTipo() { return ChecaTipoDepositante(*this, *ui.txtTipoEmpresa, ui.txtCódigoEmpresa); }

// "Consultar" is enabled only after the shared depositor check passes. A refusal leaves the button
// as it was.
bool frmConZQEst::checaDepositante()
{
    if (!ChecaDepositante(*this, *ui.txtTipoEmpresa, *ui.txtCódigoEmpresa, *ui.lblNomeEmpresa))
        return false;
    ui.cmdConsultar->setEnabled(true);
    return true;
}

// Clears the name label that ChecaDepositante fills, so no stale depositor name remains after a
// clear.
void frmConZQEst::limpaSelecao() { ui.lblNomeEmpresa->clear(); }

}   // namespace zq

/*
 * Sets up the window that consults one depositor's detailed shipping orders through
 * ConsultaOrdensDetalhadas. The depositor's type and code are checked by shared helpers that fill
 * the name label. The order and invoice lists depend on the depositor typed, and so do unit, date,
 * order and invoice ranges. Any edit to type or code hides the shown result, and limpaSelecao
 * clears the name. The name label's text is copied into each snapshot under NomeEmpresa.
 */
#include "queries/frmConZQOeDet.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "queries/OrdensDetalhadas.h"
#include "stock/CamposDepositante.h"

namespace zq {

using namespace ordensDetalhadas;

frmConZQOeDet::frmConZQOeDet(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto unidades = [] { AbreEscolhaUnidade(); };
    // The order and invoice lists show the orders of the depositor typed at that moment.
    const auto ordens = [this] {
        AbreListaEscolha(ordensDetalhadas::TituloListaOrdens, ListaOrdensDepositante(sessao().EmpresaLogada, ui.txtTipoEmpresa->text(),
                                                                   ui.txtCódigoEmpresa->text()));
    };
    const auto notas = [this] {
        AbreListaEscolha(TituloListaNotas, ListaNotasDepositante(sessao().EmpresaLogada, ui.txtTipoEmpresa->text(),
                                                                 ui.txtCódigoEmpresa->text()));
    };

    // The type's check receives the code field too, through checaTipo.
    campoFaixa(ui.txtTipoEmpresa, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"))
        .checa([this](ModoValidacao) { return checaTipo(); })
        .seletor(depositantes);
    // The depositor check pads the code itself, after telling an empty code from zero.
    campoFaixa(ui.txtCódigoEmpresa, TipoCampoFaixa::Livre, 5, QStringLiteral("00000"))
        .checa([this](ModoValidacao) { return checaDepositante(); })
        .seletor(depositantes);
    // Unit fields use this query's own width and default end, not the family's.
    campoFaixa(ui.txtUnidadeInicial, TipoCampoFaixa::Texto, ordensDetalhadas::LarguraUnidade).seletor(unidades);
    campoFaixa(ui.txtUnidadeFinal, TipoCampoFaixa::Texto, ordensDetalhadas::LarguraUnidade, ordensDetalhadas::UnidadeFinalPadrao)
        .seletor(unidades);
    parFaixa(ui.txtUnidadeInicial, ui.txtUnidadeFinal,
             QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
             ui.txtUnidadeFinal);
    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    parFaixa(ui.txtInicial, ui.txtFinal);
    campoFaixa(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, LarguraNumero).seletor(ordens);
    campoFaixa(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, LarguraNumero, NumeroFinalPadrao).seletor(ordens);
    parFaixa(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal,
             QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija"),
             ui.txtOrdemExpInicial);
    campoFaixa(ui.txtNotaFiscalInicial, TipoCampoFaixa::Numero, LarguraNumero).seletor(notas);
    campoFaixa(ui.txtNotaFiscalFinal, TipoCampoFaixa::Numero, LarguraNumero, NumeroFinalPadrao).seletor(notas);
    parFaixa(ui.txtNotaFiscalInicial, ui.txtNotaFiscalFinal,
             QStringLiteral("Nota Fiscal inicial deve ser menor ou igual a final. Verifique e corrija"),
             ui.txtNotaFiscalInicial);
    // The casts give the braced list one element type, QAbstractButton *, which the range-for
    // needs to deduce an initializer_list.
    for (QAbstractButton *caixa : {static_cast<QAbstractButton *>(ui.chkSemAtendimento), static_cast<QAbstractButton *>(ui.chkATransferir),
                                   static_cast<QAbstractButton *>(ui.chkEmExpedicao), static_cast<QAbstractButton *>(ui.chkExpedidas),
                                   static_cast<QAbstractButton *>(ui.chkSemVolumes)})
        caixaMarcacao(caixa);
    // The second argument adds the shown depositor name to each snapshot, so the query can use it
    // without reading the window.
    defineConsulta(std::make_unique<ConsultaOrdensDetalhadas>(),
                   [this](InstantaneoConsulta &i) { i.textos.insert(NomeEmpresa, ui.lblNomeEmpresa->text()); });

    // The grid takes no focus look: its hint alone, emptied on leaving.
    campo(ui.grdconsulta)
        .foco(EstiloFoco::Nenhum)
        .aoEntrar([this] { dica(ui.grdconsulta->statusTip()); })
        .aoSair([this] { dica(QString()); });

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Abreviada;
    o.gradeNaAbertura = true;
    // Names the code field as enterFinalSenao.
    o.enterFinalSenao = ui.txtCódigoEmpresa;
    o.limparFimNaConsulta = true;
    preparaConsulta(QStringLiteral("Consulta Ordens de Expedição detalhadas"), o);

    // Every keystroke in type or code calls depositanteMudou, including edits made by the program.
    for (QLineEdit *c : {ui.txtTipoEmpresa, ui.txtCódigoEmpresa})
        connect(c, &QLineEdit::textChanged, this, [this] { depositanteMudou(); });
}

// Another depositor: the result shown is not its own, and goes with what prints and exports it.
void frmConZQOeDet::depositanteMudou() { EscondeResultado(); }

// The code field is passed by pointer, the type field by reference.
bool frmConZQOeDet::checaTipo() { return ChecaTipoDepositante(*this, *ui.txtTipoEmpresa, ui.txtCódigoEmpresa); }

// An inactive depositor is warned of at every check, the quiet replay of each consult too.
bool frmConZQOeDet::checaDepositante()
{
    // Fills lblNomeEmpresa and is given txtUnidadeInicial.
    return ChecaDepositante(*this, *ui.txtTipoEmpresa, *ui.txtCódigoEmpresa, *ui.lblNomeEmpresa, ui.txtUnidadeInicial);
}

// Only the name label is cleared here.
void frmConZQOeDet::limpaSelecao() { ui.lblNomeEmpresa->clear(); }

}   // namespace zq

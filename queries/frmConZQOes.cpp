/*
 * Sets up the "Ordens de Expedição sem Atendimento" window for ConsultaOrdensSemAtendimento. It
 * has a date pair, the order fields declared together, the detailed box and the Resumo choice.
 */
#include "queries/frmConZQOes.h"

#include "core/db/Sessao.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensSemAtendimento.h"

namespace zq {

using namespace familia;

frmConZQOes::frmConZQOes(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    parFaixa(ui.txtInicial, ui.txtFinal);
    // The twelve fields go in range pairs. ListaOrdensSemAtendimento is handed over as the list
    // for the order fields, so the order picker shows only orders without a service.
    DeclaraCamposOrdens(*this,
                        {ui.txtUnidadeInicial, ui.txtUnidadeFinal, ui.txtTipoEmpresaInicial, ui.txtTipoEmpresaFinal,
                         ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal, ui.txtTipoTranspInicial,
                         ui.txtTipoTranspFinal, ui.txtCódigoTranspInicial, ui.txtCódigoTranspFinal,
                         ui.txtOrdemExpInicial, ui.txtOrdemExpFinal},
                        ListaOrdensSemAtendimento);

    caixaMarcacao(ui.chkDetalhado);
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaOrdensSemAtendimento>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Ordens de Expedição sem Atendimento"), o);
}

}   // namespace zq

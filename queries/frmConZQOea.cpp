/*
 * Sets up the "Ordens de Expedição Atendidas" window: the family's range fields from
 * CamposDaFaixa, four state and detail boxes, the Resumo choice and ConsultaOrdensComAtendimento.
 */
#include "queries/frmConZQOea.h"

#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"

namespace zq {

using namespace familia;

frmConZQOea::frmConZQOea(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);
    // The range fields come from the generated ui through CamposDaFaixa.
    DeclaraFaixa(*this, CamposDaFaixa(ui));
    caixaMarcacao(ui.chkConfirmado);
    caixaMarcacao(ui.chkImpressa);
    caixaMarcacao(ui.chkEncerrado);
    caixaMarcacao(ui.chkDetalhado);
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaOrdensComAtendimento>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Ordens de Expedição Atendidas"), o);
}

}   // namespace zq

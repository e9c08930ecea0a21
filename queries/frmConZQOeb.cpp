/*
 * Sets up the "Ordens de Expedição Expedidas" window like frmConZQOea, without the state boxes,
 * for ConsultaOrdensExpedidas.
 */
#include "queries/frmConZQOeb.h"

#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"

namespace zq {

using namespace familia;

frmConZQOeb::frmConZQOeb(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);
    DeclaraFaixa(*this, CamposDaFaixa(ui));
    caixaMarcacao(ui.chkDetalhado);
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaOrdensExpedidas>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Ordens de Expedição Expedidas"), o);
}

}   // namespace zq

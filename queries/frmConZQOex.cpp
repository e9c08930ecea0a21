/*
 * Builds the shipping-orders query window: loads the form, declares the shared range fields, the
 * printed-flag box and the two option groups (detail and summary), attaches the query and prepares
 * it with the company name in the legend.
 */
#include "queries/frmConZQOex.h"

#include "core/db/Sessao.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensEmExpedicao.h"

#include <QAbstractButton>

namespace zq {

using namespace familia;
using namespace ordensExpedicao;

frmConZQOex::frmConZQOex(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    DeclaraFaixa(*this, CamposDaFaixa(ui));
    caixaMarcacao(ui.chkImpressa);
    grupoOpcoes(Detalhe, {ui.optDetalhe_0, ui.optDetalhe_1, ui.optDetalhe_2, ui.optDetalhe_3});
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaOrdensEmExpedicao>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Ordens de Expedição em Expedição"), o);
}

}   // namespace zq

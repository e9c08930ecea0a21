#include "queries/frmConZQOeb.h"

#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"

namespace zq {

using namespace familia;

frmConZQOeb::frmConZQOeb(QWidget *parent) : JanelaOrdensAtendidas(parent)
{
    ui.setupUi(this);
    DeclaraFaixa(*this, CamposDaFaixa(ui));
    declaraLeiaute(ui.chkDetalhado, ui.optResumo_0, ui.optResumo_1);
    defineConsulta(std::make_unique<ConsultaOrdensExpedidas>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Ordens de Expedição Expedidas"), o);
}

QString frmConZQOeb::tituloRelatorio(const InstantaneoConsulta &) const { return TituloOrdensExpedidas; }

int frmConZQOeb::colunaSufixoTitulo(const InstantaneoConsulta &) const { return ColunaSufixoOrdensExpedidas; }

std::vector<LinhaImpressa> frmConZQOeb::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoOrdensExpedidas(i);
}

int frmConZQOeb::linhasCabecalho(const InstantaneoConsulta &) const { return LinhasCabecalhoOrdensExpedidas; }

}   // namespace zq

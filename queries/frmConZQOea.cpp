#include "queries/frmConZQOea.h"

#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"

namespace zq {

using namespace familia;

frmConZQOea::frmConZQOea(QWidget *parent) : JanelaOrdensAtendidas(parent)
{
    ui.setupUi(this);
    DeclaraFaixa(*this, CamposDaFaixa(ui));
    caixaMarcacao(ui.chkConfirmado);
    caixaMarcacao(ui.chkImpressa);
    caixaMarcacao(ui.chkEncerrado);
    declaraLeiaute(ui.chkDetalhado, ui.optResumo_0, ui.optResumo_1);
    defineConsulta(std::make_unique<ConsultaOrdensComAtendimento>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Ordens de Expedição Atendidas"), o);
}

QString frmConZQOea::tituloRelatorio(const InstantaneoConsulta &) const { return TituloOrdensComAtendimento; }

int frmConZQOea::colunaSufixoTitulo(const InstantaneoConsulta &) const { return ColunaSufixoOrdensComAtendimento; }

std::vector<LinhaImpressa> frmConZQOea::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoOrdensComAtendimento(i);
}

int frmConZQOea::linhasCabecalho(const InstantaneoConsulta &) const { return LinhasCabecalhoOrdensComAtendimento; }

}   // namespace zq

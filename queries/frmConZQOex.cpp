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

int frmConZQOex::leiaute() const
{
    const QList<QAbstractButton *> niveis = {ui.optDetalhe_0, ui.optDetalhe_1, ui.optDetalhe_2, ui.optDetalhe_3};
    for (int k = 0; k < niveis.size(); ++k)
        if (niveis[k]->isChecked())
            return k;
    return ordensExpedicao::PorOrdem;
}

void frmConZQOex::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(familia::Empresa, sessao().EmpresaLogada); }

void frmConZQOex::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i)
{
    MontaGradeFamilia(saida, LeiauteOrdensEmExpedicao(i.leiaute, i.opcao(Resumo) == 1));
}

void frmConZQOex::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    RegistrosDoRecordset registros(rs);
    PreencheFamilia(saida, registros, LeiauteOrdensEmExpedicao(i.leiaute, i.opcao(Resumo) == 1), cache());
}

QString frmConZQOex::tituloRelatorio(const InstantaneoConsulta &) const { return TituloOrdensEmExpedicao; }

QString frmConZQOex::sufixoTitulo(const InstantaneoConsulta &i) const { return SufixoOrdensEmExpedicao(i); }

int frmConZQOex::colunaSufixoTitulo(const InstantaneoConsulta &) const { return ColunaSufixoOrdensEmExpedicao; }

std::vector<LinhaImpressa> frmConZQOex::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoOrdensEmExpedicao(i);
}

int frmConZQOex::linhasCabecalho(const InstantaneoConsulta &i) const { return LinhasCabecalhoOrdensEmExpedicao(i); }

int frmConZQOex::margemPagina(const InstantaneoConsulta &i) const { return MargemOrdensEmExpedicao(i); }

std::vector<LinhaImpressa> frmConZQOex::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const
{
    return LinhasRelatorioOrdensEmExpedicao(linha, i);
}

}   // namespace zq

#include "queries/frmConZQOex.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmGridAll.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensEmExpedicao.h"

#include <QAbstractButton>

namespace zq {

using namespace familia;
using namespace ordensExpedicao;

frmConZQOex::frmConZQOex(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    const auto atendimentos = [] { AbreListaEscolha(TituloListaAtendimentos, ListaAtendimentos(sessao().EmpresaLogada)); };

    campoFaixa(ui.txtDataAtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtDataAtFinal, TipoCampoFaixa::Data);
    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    campoFaixa(ui.txtAtendimentoInicial, TipoCampoFaixa::Numero, LarguraAtendimento).seletor(atendimentos);
    campoFaixa(ui.txtAtendimentoFinal, TipoCampoFaixa::Numero, LarguraAtendimento, AtendimentoFinalPadrao).seletor(atendimentos);

    // The date pairs check on their end fields; the ranges after every date, in this order.
    parFaixa(ui.txtDataAtInicial, ui.txtDataAtFinal);
    parFaixa(ui.txtInicial, ui.txtFinal);
    parFaixa(ui.txtAtendimentoInicial, ui.txtAtendimentoFinal,
             QStringLiteral("O número do Atendimento inicial deverá ser menor ou igual ao final. Verifique e corrija"),
             ui.txtAtendimentoFinal);
    DeclaraCamposOrdens(*this,
                        {ui.txtUnidadeInicial, ui.txtUnidadeFinal, ui.txtTipoEmpresaInicial, ui.txtTipoEmpresaFinal,
                         ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal, ui.txtTipoTranspInicial,
                         ui.txtTipoTranspFinal, ui.txtCódigoTranspInicial, ui.txtCódigoTranspFinal,
                         ui.txtOrdemExpInicial, ui.txtOrdemExpFinal},
                        ListaOrdensComAtendimento);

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
    return PorOrdem;
}

void frmConZQOex::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(Empresa, sessao().EmpresaLogada); }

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

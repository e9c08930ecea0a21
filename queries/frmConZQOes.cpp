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
    o.margemPagina = MargemSemAtendimento;
    preparaConsulta(QStringLiteral("Ordens de Expedição sem Atendimento"), o);
}

int frmConZQOes::leiaute() const { return ui.chkDetalhado->isChecked() ? 1 : 0; }

void frmConZQOes::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(familia::Empresa, sessao().EmpresaLogada); }

void frmConZQOes::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i)
{
    MontaGradeSemAtendimento(saida, i.opcao(familia::Detalhado) == 1, i.opcao(Resumo) == 1);
}

void frmConZQOes::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    RegistrosDoRecordset registros(rs);
    PreencheSemAtendimento(saida, registros, i.opcao(familia::Detalhado) == 1, i.opcao(Resumo) == 1, cache());
}

QString frmConZQOes::tituloRelatorio(const InstantaneoConsulta &) const { return TituloSemAtendimento; }

QString frmConZQOes::sufixoTitulo(const InstantaneoConsulta &i) const { return SufixoSemAtendimento(i); }

int frmConZQOes::colunaSufixoTitulo(const InstantaneoConsulta &) const { return ColunaSufixoSemAtendimento; }

std::vector<LinhaImpressa> frmConZQOes::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoSemAtendimento(i);
}

int frmConZQOes::linhasCabecalho(const InstantaneoConsulta &) const { return LinhasCabecalhoSemAtendimento; }

void frmConZQOes::iniciaRelatorio(const InstantaneoConsulta &) { m_subgrupo.clear(); }

std::vector<LinhaImpressa> frmConZQOes::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const
{
    return LinhasRelatorioSemAtendimento(linha, i, m_subgrupo);
}

}   // namespace zq

#include "queries/frmConZQOes.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensSemAtendimento.h"

namespace zq {

using namespace familia;
using namespace semAtendimento;

frmConZQOes::frmConZQOes(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    const auto unidades = [] { AbreListaEscolha(TituloListaUnidades, ListaUnidades(sessao().EmpresaLogada)); };
    const auto ordens = [] { AbreListaEscolha(TituloListaOrdens, ListaOrdensSemAtendimento(sessao().EmpresaLogada)); };
    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto transportadoras = [] { AbreBuscaCDT(3); };

    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    campoFaixa(ui.txtUnidadeInicial, TipoCampoFaixa::Texto, LarguraUnidade).seletor(unidades);
    campoFaixa(ui.txtUnidadeFinal, TipoCampoFaixa::Texto, LarguraUnidade, UnidadeFinalPadrao).seletor(unidades);
    campoFaixa(ui.txtTipoEmpresaInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    campoFaixa(ui.txtTipoEmpresaFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    campoFaixa(ui.txtCódigoEmpresaInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(depositantes);
    campoFaixa(ui.txtCódigoEmpresaFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(depositantes);
    campoFaixa(ui.txtTipoTranspInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    campoFaixa(ui.txtTipoTranspFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    campoFaixa(ui.txtCódigoTranspInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(transportadoras);
    campoFaixa(ui.txtCódigoTranspFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(transportadoras);
    campoFaixa(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, LarguraOrdem).seletor(ordens);
    campoFaixa(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, LarguraOrdem, OrdemFinalPadrao).seletor(ordens);

    // The date pair checks on its end field; the ranges after it, in this order.
    parFaixa(ui.txtInicial, ui.txtFinal);
    parFaixa(ui.txtUnidadeInicial, ui.txtUnidadeFinal,
             QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
             ui.txtUnidadeFinal);
    parFaixa(ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal,
             QStringLiteral("Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija"),
             ui.txtCódigoEmpresaInicial, ui.txtTipoEmpresaInicial, ui.txtTipoEmpresaFinal);
    parFaixa(ui.txtCódigoTranspInicial, ui.txtCódigoTranspFinal,
             QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija"),
             ui.txtCódigoTranspInicial, ui.txtTipoTranspInicial, ui.txtTipoTranspFinal);
    parFaixa(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal,
             QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija"),
             ui.txtOrdemExpInicial);

    caixaMarcacao(ui.chkDetalhado);
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaOrdensSemAtendimento>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    o.margemPagina = MargemSemAtendimento;
    preparaConsulta(QStringLiteral("Ordens de Expedição sem Atendimento"), o);
}

int frmConZQOes::leiaute() const { return ui.chkDetalhado->isChecked() ? 1 : 0; }

void frmConZQOes::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(Empresa, sessao().EmpresaLogada); }

void frmConZQOes::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i)
{
    MontaGradeSemAtendimento(saida, i.opcao(Detalhado) == 1, i.opcao(Resumo) == 1);
}

void frmConZQOes::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    RegistrosDoRecordset registros(rs);
    PreencheSemAtendimento(saida, registros, i.opcao(Detalhado) == 1, i.opcao(Resumo) == 1, cache());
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

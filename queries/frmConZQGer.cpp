#include "queries/frmConZQGer.h"

#include "core/db/Sessao.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/ResumoOperacoes.h"

#include <QDate>

namespace zq {

using namespace familia;
using namespace resumoOperacoes;

frmConZQGer::frmConZQGer(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    // Both dates are mandatory; the end's check compares them, then counts the months.
    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data).obrigatorio();
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data).obrigatorio();
    faixa().parDatas(ui.txtInicial, ui.txtFinal, [this](ModoValidacao) { return checaPeriodo(); });
    DeclaraFaixasUnidadeParceiros(*this, {ui.txtUnidadeInicial, ui.txtUnidadeFinal, ui.txtTipoEmpresaInicial,
                                          ui.txtTipoEmpresaFinal, ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal,
                                          ui.txtTipoTranspInicial, ui.txtTipoTranspFinal, ui.txtCódigoTranspInicial,
                                          ui.txtCódigoTranspFinal});

    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaResumoOperacoes>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    o.gradeNaAbertura = true;
    o.enterFinalParaFim = true;
    o.exportaDesabilitaEntrada = true;
    // At the end: the title row and the code column fixed, the first month of the first section
    // current.
    o.linhasFixasAoFim = 1;
    o.colunasFixasAoFim = 1;
    o.linhaAtualAoFim = 2;
    o.colunaAtualAoFim = 1;
    preparaConsulta(QStringLiteral("Resumo de Operações"), o);
}

bool frmConZQGer::checaPeriodo()
{
    const QDate de = QDate::fromString(faixa().valor(ui.txtInicial), QStringLiteral("ddMMyyyy"));
    const QDate ate = QDate::fromString(faixa().valor(ui.txtFinal), QStringLiteral("ddMMyyyy"));
    if (de.isValid() && ate.isValid() && MesesTocados(de, ate) > MesesMaximos)
        return falha(TextoIntervaloExcede);
    return true;
}

void frmConZQGer::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(familia::Empresa, sessao().EmpresaLogada); }

void frmConZQGer::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i)
{
    m_encontrou = false;
    MontaGradeResumo(saida, i);
}

void frmConZQGer::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    RegistrosDoRecordset registros(rs);
    m_encontrou = PreencheSecaoResumo(saida, registros, i, Recebidas, cache()) || m_encontrou;
}

void frmConZQGer::preencheSecao(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, int secao)
{
    SeparadorResumo(saida);
    RegistrosDoRecordset registros(rs);
    m_encontrou = PreencheSecaoResumo(saida, registros, i, secao, cache()) || m_encontrou;
}

bool frmConZQGer::encontrou(const SaidaConsulta &, const InstantaneoConsulta &) const { return m_encontrou; }

QString frmConZQGer::tituloRelatorio(const InstantaneoConsulta &i) const { return TituloResumo(i); }

std::vector<LinhaImpressa> frmConZQGer::cabecalhoRelatorio(const InstantaneoConsulta &i) const { return CabecalhoResumo(i); }

int frmConZQGer::linhasCabecalho(const InstantaneoConsulta &i) const { return LinhasCabecalhoResumo(i); }

bool frmConZQGer::imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &)
{
    ImprimeLinhaResumo(rel, linha);
    return true;
}

}   // namespace zq

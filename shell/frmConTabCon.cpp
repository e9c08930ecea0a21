/*
 * Query window that declares four range boxes with pick lists and pairs them so that each start
 * may not exceed its end. It then installs a ConsultaConexoes as the query and shows that query's
 * two counters after each run. The base class owns the query through defineConsulta; this window
 * keeps only a raw pointer so it can read the counters.
 */
#include "shell/frmConTabCon.h"

#include "ui_frmConTabCon.h"

namespace zq {

frmConTabCon::frmConTabCon(QWidget *parent) : JanelaConsulta(parent), ui(std::make_unique<::Ui::frmConTabCon>())
{
    ui->setupUi(this);

    // Default text of both final boxes: 'Z' repeated across the full code width.
    const QString zetas(LarguraCodigoConexao, QLatin1Char('Z'));
    const QString tituloMatriculas = QStringLiteral("Selecione uma Matrícula conectada");
    // Only user codes present in the connection register are listed. The inner join with GRLAMATR
    // also drops a connected code that has no user row.
    const QString sqlMatriculas = QStringLiteral(
        "SELECT DISTINCT CODIGOMATRICULA AS CODIGO, GRLAMATR.AMATR_NOME AS NOME "
        "FROM INFOCONEX,GRLAMATR WHERE INFOCONEX.CODIGOMATRICULA = GRLAMATR.AMATR_MATRICULA ORDER BY 1 ");
    const QString tituloAplicativos = QStringLiteral("Selecione um Aplicativo em uso");
    // Applications have no name column, so a blank literal fills the NOME column the pick list
    // expects.
    const QString sqlAplicativos = QStringLiteral("SELECT DISTINCT APLICACAO AS CODIGO, ' ' AS NOME FROM INFOCONEX ORDER BY 1 ");

    campoFaixa(ui->txtMatriculaInicial, TipoCampoFaixa::Texto, LarguraCodigoConexao).lista(tituloMatriculas, sqlMatriculas);
    campoFaixa(ui->txtMatriculaFinal, TipoCampoFaixa::Texto, LarguraCodigoConexao, zetas).lista(tituloMatriculas, sqlMatriculas);
    campoFaixa(ui->txtFuncaoInicial, TipoCampoFaixa::Texto, LarguraCodigoConexao).lista(tituloAplicativos, sqlAplicativos);
    campoFaixa(ui->txtFuncaoFinal, TipoCampoFaixa::Texto, LarguraCodigoConexao, zetas).lista(tituloAplicativos, sqlAplicativos);
    parFaixa(ui->txtMatriculaInicial, ui->txtMatriculaFinal,
             QStringLiteral("Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija."));
    parFaixa(ui->txtFuncaoInicial, ui->txtFuncaoFinal,
             QStringLiteral("Aplicativo inicial deverá ser menor ou igual a final. Verifique e corrija."));
    auto consulta = std::make_unique<ConsultaConexoes>();
    // The pointer is taken before ownership moves into the base class, and it stays valid for as
    // long as the base keeps the query.
    m_consulta = consulta.get();
    defineConsulta(std::move(consulta));

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Abreviada;
    o.passaFocoSemConsultar = true;
    o.tiraAspasAoSair = true;
    o.enterFinalParaFim = true;
    o.focoAposImpressao = ui->txtMatriculaInicial;
    o.exportaDesabilitaEntrada = true;
    preparaConsulta(QStringLiteral("Consulta Conexões Ativas"), o);
}

frmConTabCon::~frmConTabCon() = default;

void frmConTabCon::concluiGrade(SaidaConsulta &saida, const InstantaneoConsulta &)
{
    EsticaColunaNome(*saida.grade());
    // Both counters are read from the query that has just filled the grid.
    ui->lblTotalConexao->setText(TextoContador(m_consulta->contadores().conexoes));
    ui->lblTotalUsuario->setText(TextoContador(m_consulta->contadores().usuarios));
}

void frmConTabCon::limpaResultados()
{
    // The labels are blanked when results are cleared, so counts from an earlier run never sit
    // beside a new range.
    ui->lblTotalConexao->clear();
    ui->lblTotalUsuario->clear();
}

}   // namespace zq

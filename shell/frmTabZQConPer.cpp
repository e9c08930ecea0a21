#include "shell/frmTabZQConPer.h"

#include "shell/ConsultaPermissoes.h"

#include "ui_frmTabZQConPer.h"

namespace zq {

frmTabZQConPer::frmTabZQConPer(QWidget *parent) : JanelaConsulta(parent), ui(std::make_unique<::Ui::frmTabZQConPer>())
{
    ui->setupUi(this);

    campoFaixa(ui->txtEmpresaInicial, TipoCampoFaixa::Texto, LarguraEmpresaPermissao, QStringLiteral("00"))
        .lista(TituloListaEmpresas, SqlListaEmpresas)
        .mantemAspasAoSair();
    campoFaixa(ui->txtEmpresaFinal, TipoCampoFaixa::Texto, LarguraEmpresaPermissao, QStringLiteral("99"))
        .lista(TituloListaEmpresas, SqlListaEmpresas)
        .mantemAspasAoSair();
    campoFaixa(ui->txtMatriculaInicial, TipoCampoFaixa::Texto, LarguraMatriculaPermissao)
        .lista(TituloListaMatriculas, SqlListaMatriculas);
    campoFaixa(ui->txtMatriculaFinal, TipoCampoFaixa::Texto, LarguraMatriculaPermissao,
               QString(LarguraMatriculaPermissao, QLatin1Char('Z')))
        .lista(TituloListaMatriculas, SqlListaMatriculas);
    campoFaixa(ui->txtFuncaoInicial, TipoCampoFaixa::Texto, LarguraFuncaoPermissao)
        .lista(TituloListaFuncoesConcedidas, SqlListaFuncoesConcedidas);
    campoFaixa(ui->txtFuncaoFinal, TipoCampoFaixa::Texto, LarguraFuncaoPermissao,
               QString(LarguraFuncaoPermissao, QLatin1Char('Z')))
        .lista(TituloListaFuncoesConcedidas, SqlListaFuncoesConcedidas);
    parFaixa(ui->txtEmpresaInicial, ui->txtEmpresaFinal,
             QStringLiteral("O Código da Empresa inicial deverá ser menor ou igual a final. Verifique e corrija."));
    parFaixa(ui->txtMatriculaInicial, ui->txtMatriculaFinal,
             QStringLiteral("Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija."));
    parFaixa(ui->txtFuncaoInicial, ui->txtFuncaoFinal,
             QStringLiteral("Função inicial deverá ser menor ou igual a final. Verifique e corrija."));
    defineConsulta(std::make_unique<ConsultaPermissoes>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    o.passaFocoSemConsultar = true;
    o.tiraAspasAoSair = true;
    o.enterFinalParaFim = true;
    // A lone "Sem movimento" row (two rows with the header) stays hidden; it still prints.
    o.linhasParaMostrar = 2;
    // A grant with an observation takes two lines.
    o.margemPagina = 2;
    preparaConsulta(QStringLiteral("Consulta Autorizações a Funções"), o);
}

frmTabZQConPer::~frmTabZQConPer() = default;

void frmTabZQConPer::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) { MontaGradePermissoes(saida); }

void frmTabZQConPer::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &)
{
    PreenchePermissoes(saida, rs);
}

QString frmTabZQConPer::tituloRelatorio(const InstantaneoConsulta &) const
{
    return QStringLiteral("RELAÇÃO DE AUTORIZAÇÕES POR MATRÍCULA/EMPRESA");
}

std::vector<LinhaImpressa> frmTabZQConPer::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoRelatorioPermissoes(i);
}

int frmTabZQConPer::linhasCabecalho(const InstantaneoConsulta &) const { return LinhasCabecalhoPermissoes; }

std::vector<LinhaImpressa> frmTabZQConPer::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    return LinhasRelatorioPermissoes(linha);
}

}   // namespace zq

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
    preparaConsulta(QStringLiteral("Consulta Autorizações a Funções"), o);
}

frmTabZQConPer::~frmTabZQConPer() = default;

}   // namespace zq

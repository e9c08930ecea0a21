#pragma once
// The grant query: its SELECTs over the function grants (AUTORIZAMATRZ) with the users, the
// catalogue and the companies, the fill of its grid with the breaks by user and company and the
// count of functions, and the lines of its report. Plain functions, called by frmTabZQConPer and
// by the tests without the window.

#include "core/forms/JanelaConsulta.h"

#include <QString>
#include <vector>

namespace zq {

namespace dao {
class Recordset;
}

// The band's fields as the snapshot names them.
namespace campoPermissoes {
inline const QString EmpresaInicial = QStringLiteral("txtEmpresaInicial");
inline const QString EmpresaFinal = QStringLiteral("txtEmpresaFinal");
inline const QString MatriculaInicial = QStringLiteral("txtMatriculaInicial");
inline const QString MatriculaFinal = QStringLiteral("txtMatriculaFinal");
inline const QString FuncaoInicial = QStringLiteral("txtFuncaoInicial");
inline const QString FuncaoFinal = QStringLiteral("txtFuncaoFinal");
}   // namespace campoPermissoes

inline constexpr int LarguraEmpresaPermissao = 2;
inline constexpr int LarguraMatriculaPermissao = 15;
inline constexpr int LarguraFuncaoPermissao = 8;

// The pick lists of the band.
inline const QString TituloListaEmpresas = QStringLiteral("Selecione uma Empresa");
inline const QString SqlListaEmpresas = QStringLiteral(
    "SELECT DISTINCT PERMISSAOZ.CODIGOEMP AS CODIGO, VIEWEMPUNIDS.NOMEABREV AS NOME "
    "FROM PERMISSAOZ,VIEWEMPUNIDS WHERE PERMISSAOZ.CODIGOEMP = VIEWEMPUNIDS.EMPRESA ORDER BY 1 ");
inline const QString TituloListaMatriculas = QStringLiteral("Selecione uma Matrícula");
inline const QString SqlListaMatriculas = QStringLiteral(
    "SELECT DISTINCT PERMISSAOZ.MATRICULA AS CODIGO, GRLAMATR.AMATR_NOME AS NOME "
    "FROM PERMISSAOZ,GRLAMATR WHERE PERMISSAOZ.MATRICULA = GRLAMATR.AMATR_MATRICULA ORDER BY 1 ");
inline const QString TituloListaFuncoesConcedidas = QStringLiteral("Selecione uma Função");
inline const QString SqlListaFuncoesConcedidas =
    QStringLiteral("SELECT DISTINCT FUNCAO AS CODIGO, ' ' AS NOME FROM AUTORIZAMATRZ ORDER BY 1 ");

// Row kinds of the grid.
namespace linhaPermissao {
inline const QString Usuario = QStringLiteral("U");
inline const QString Empresa = QStringLiteral("E");
inline const QString Funcao = QStringLiteral("F");
inline const QString Grupo = QStringLiteral("G");      // a grant of a menu group (description underlined)
inline const QString Total = QStringLiteral("T");
inline const QString Branco = QStringLiteral("B");
inline const QString SemDados = QStringLiteral("S");
}   // namespace linhaPermissao

// What the window consults and shows. A lone "Sem movimento" row (two rows with the header) stays
// hidden; it still prints. A grant with an observation takes two lines.
class ConsultaPermissoes : public DefinicaoConsulta
{
public:
    QString existencia(const InstantaneoConsulta &i) const override;
    // Grants of catalogued codes, UNION ALL grants of codes missing from the catalogue, in the
    // order of user, company and function code.
    QString principal(const InstantaneoConsulta &i) const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;
    FimGrade fimGrade(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &) const override
    {
        return QStringLiteral("RELAÇÃO DE AUTORIZAÇÕES POR MATRÍCULA/EMPRESA");
    }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 10; }
    int margemPagina(const InstantaneoConsulta &) const override { return 2; }
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;
};

// The grid's header row: seven columns.
void MontaGradePermissoes(SaidaConsulta &saida);
// The rows of the main SELECT with their breaks: user row, company row, grants and the total of
// each company group; a blank row before the next user. No row: one "Sem movimento" row.
void PreenchePermissoes(SaidaConsulta &saida, dao::Recordset &rs);
// The text of a total row ("Nº de Funções: 1.234").
QString TextoNumeroFuncoes(int quantidade);

// The report: the lines between the header's top and its rule, and the lines of a grid row.
std::vector<LinhaImpressa> LinhasRelatorioPermissoes(const LinhaGrade &linha);

}   // namespace zq

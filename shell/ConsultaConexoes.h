#pragma once
// The active-connection query: its SELECTs over the connection register, the fill of its grid
// with the two counters, the stretch of the name column and the lines of its report. Plain
// functions, called by frmConTabCon and by the tests without the window.

#include "core/forms/JanelaConsulta.h"

#include <QString>
#include <vector>

namespace zq {

namespace dao {
class Recordset;
}

// The band's fields as the snapshot names them.
namespace campoConexoes {
inline const QString MatriculaInicial = QStringLiteral("txtMatriculaInicial");
inline const QString MatriculaFinal = QStringLiteral("txtMatriculaFinal");
inline const QString FuncaoInicial = QStringLiteral("txtFuncaoInicial");
inline const QString FuncaoFinal = QStringLiteral("txtFuncaoFinal");
}   // namespace campoConexoes

// Both code fields are 15 characters wide.
inline constexpr int LarguraCodigoConexao = 15;
// The five columns fill this width when the data leaves room (column 1 takes the rest).
inline constexpr int LarguraGradeConexoes = 14495;

// Row kinds: the first row of a user (code and name shown), and the user's further rows.
inline const QString TagUsuario = QStringLiteral("U");
inline const QString TagMaisConexao = QStringLiteral("C");

class ConsultaConexoes : public ConsultaSql
{
public:
    QString existencia(const InstantaneoConsulta &i) const override;
    QString principal(const InstantaneoConsulta &i) const override;
};

struct ContadoresConexao {
    int conexoes = 0;
    int usuarios = 0;
};

// The grid's header row: five columns.
void MontaGradeConexoes(SaidaConsulta &saida);
// The rows of the main SELECT, counting connections and distinct users as they are written.
void PreencheConexoes(SaidaConsulta &saida, dao::Recordset &rs, ContadoresConexao &contadores);
// Column 1 widened so that the five columns fill LarguraGradeConexoes, when they are narrower.
void EsticaColunaNome(Grade &grade);
// A counter as the labels show it ("#,###,##0").
QString TextoContador(int valor);

// The report: the lines between the header's top and its rule, and the line of a grid row.
std::vector<LinhaImpressa> CabecalhoRelatorioConexoes(const InstantaneoConsulta &i);
inline constexpr int LinhasCabecalhoConexoes = 9;
LinhaImpressa LinhaRelatorioConexoes(const LinhaGrade &linha);

}   // namespace zq

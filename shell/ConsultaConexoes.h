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

struct ContadoresConexao {
    int conexoes = 0;
    int usuarios = 0;
};

// What the window consults and shows; the fill counts the connections and the distinct users.
class ConsultaConexoes : public DefinicaoConsulta
{
public:
    QString existencia(const InstantaneoConsulta &i) const override;
    QString principal(const InstantaneoConsulta &i) const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;

    QString tituloRelatorio(const InstantaneoConsulta &) const override
    {
        return QStringLiteral("RELAÇÃO DE CONEXÕES ATIVAS POR MATRÍCULA");
    }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 9; }
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

    // The counters of the last fill.
    const ContadoresConexao &contadores() const { return m_contadores; }

private:
    mutable ContadoresConexao m_contadores;
};

// The grid's header row: five columns.
void MontaGradeConexoes(SaidaConsulta &saida);
// The rows of the main SELECT, counting connections and distinct users as they are written.
void PreencheConexoes(SaidaConsulta &saida, dao::Recordset &rs, ContadoresConexao &contadores);
// Column 1 widened so that the five columns fill LarguraGradeConexoes, when they are narrower.
void EsticaColunaNome(Grade &grade);
// A counter as the labels show it ("#,###,##0").
QString TextoContador(int valor);

// The report line of a grid row.
LinhaImpressa LinhaRelatorioConexoes(const LinhaGrade &linha);

}   // namespace zq

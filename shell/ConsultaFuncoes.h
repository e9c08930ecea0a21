#pragma once
// The function query: menu entries found by a piece of their description in the function
// catalogue, only the granted ones for a user whose functions are restricted by grants, with the
// menu groups above them. Its SELECTs, the fill of its grid and the lines of its report are plain
// functions, called by frmGridConFun and by the tests without the window.

#include "core/forms/JanelaConsulta.h"

#include <QString>
#include <optional>
#include <vector>

namespace zq {

namespace dao {
class Recordset;
}

// What the snapshot holds besides the band.
namespace campoFuncoes {
inline const QString Descricao = QStringLiteral("txtFuncaoInicial");
inline const QString Todos = QStringLiteral("chkTodos");
// Written by the window before the reads: the logged company and user, and 1 when the user's
// functions are restricted by grants.
inline const QString Empresa = QStringLiteral("EmpresaLogada");
inline const QString Matricula = QStringLiteral("MatriculaUsuario");
inline const QString Restrito = QStringLiteral("Restrito");
}   // namespace campoFuncoes

// The grant table and the catalogue table of a module of the suite.
struct TabelasFuncoes {
    QString concessoes;   // AUTORIZAMATRZ
    QString catalogo;     // ZYMZQMENUSEL
};
// The tables of an application code ("ZYM/ZQ"); none for a code the table does not know.
std::optional<TabelasFuncoes> TabelasDoAplicativo(const QString &codigoAplicacao);

// The code of the sub-query's catalogue row MENUSEL1 without its last k characters (the length of
// the trimmed code), for the server kind; a code of k characters or fewer gives an empty text.
QString CorteFuncaoSQL(int k, const QString &servidor);

// The description of a table (or alias) matching the search text: a text without "%" or "_"
// anywhere in it (trimmed), a text with either as a pattern, as typed.
QString FiltroDescricaoSQL(const QString &tabela, const QString &texto, const QString &servidor);

// The row the restriction check finds when the user has grants in the company.
QString RestricaoFuncoesSQL(const TabelasFuncoes &t, const QString &empresa, const QString &matricula);
// Runs it (throws dao::DaoError).
bool UsuarioRestrito(const TabelasFuncoes &t, const QString &empresa, const QString &matricula);

// What the window consults and shows. The login company, the user and the user's restriction
// are read into the snapshot before the SELECTs; the catalogue never fills the grid: running out
// of room is an error like any other.
class ConsultaFuncoes : public DefinicaoConsulta
{
public:
    explicit ConsultaFuncoes(TabelasFuncoes tabelas) : m_t(std::move(tabelas)) {}
    QString existencia(const InstantaneoConsulta &i) const override;
    // With chkTodos: the menu groups that match or lead to a matching entry one or two levels
    // below, UNION ALL the entries that match; without it the matching rows alone.
    QString principal(const InstantaneoConsulta &i) const override;
    const TabelasFuncoes &tabelas() const { return m_t; }

    void preparaLeitura(InstantaneoConsulta &i) const override;
    const TabelaColunas *colunas(const InstantaneoConsulta &i) const override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;
    FimGrade fimGrade(const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 9; }
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

private:
    QString base(const InstantaneoConsulta &i) const;
    TabelasFuncoes m_t;
};

// Row kinds of the grid.
namespace linhaFuncao {
inline const QString Grupo = QStringLiteral("G");
inline const QString Entrada = QStringLiteral("E");
inline const QString SemDados = QStringLiteral("S");
}   // namespace linhaFuncao

inline constexpr int LarguraDescricaoFuncao = 5750;
inline constexpr int LarguraModuloFuncao = 2750;

// The grid's columns: the description (one "-" per character of the trimmed code before it, a
// menu group without its "&" marks), the module, and hidden the code and the menu entry's name;
// the report prints the first two.
const TabelaColunas &ColunasFuncoes();
// The grid's header row: four columns, the last two hidden.
void MontaGradeFuncoes(SaidaConsulta &saida);
// One row per catalogue row: one "-" per character of the trimmed code before the description,
// a menu group without its "&" marks and underlined; no row: one "Sem movimento" row.
void PreencheFuncoes(SaidaConsulta &saida, dao::Recordset &rs);

// The report line of a grid row.
LinhaImpressa LinhaRelatorioFuncoes(const LinhaGrade &linha);

}   // namespace zq

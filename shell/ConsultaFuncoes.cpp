/*
 * Builds the SQL text of the function query and turns its rows into grid rows and report lines.
 * TabelasDoAplicativo picks the grant and catalogue tables. preparaLeitura stores the logged
 * company, the user and the restriction flag in the snapshot, and existencia and principal then
 * build their SELECTs from those entries, putting base's grant join first when the flag is set.
 * PreencheFuncoes tags each row as a group or an entry through the column table shared by
 * ColunasFuncoes, and LinhaRelatorioFuncoes reads that tag back to mark groups in the report.
 * Everywhere here, a description containing '&' is what makes a row a menu group.
 */
#include "shell/ConsultaFuncoes.h"

#include "core/reports/Colunas.h"
#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/ColunasConsulta.h"
#include "platform/Dao.h"

namespace zq {

namespace {

// Appended straight after a table name or alias, so m + NaoGrupo reads "<catalogue>.DESCRICAO NOT
// LIKE '%&%'" and leaves out the menu groups.
const QString NaoGrupo = QStringLiteral(".DESCRICAO NOT LIKE '%&%'");

}   // namespace

// The code is trimmed before it is compared, so " ZYM/ZQ " still matches. The comparison is
// case-sensitive, and the first matching row wins.
std::optional<TabelasFuncoes> TabelasDoAplicativo(const QString &codigoAplicacao)
{
    // The suite's modules by application code; this program needs only its own row.
    struct Modulo {
        const char *codigo;
        const char *concessoes;
        const char *catalogo;
    };
    static const Modulo modulos[] = {
        {"ZYM/ZQ", "AUTORIZAMATRZ", "ZYMZQMENUSEL"},
    };
    for (const Modulo &m : modulos)
        if (codigoAplicacao.trimmed() == QLatin1String(m.codigo))
            return TabelasFuncoes{QString::fromLatin1(m.concessoes), QString::fromLatin1(m.catalogo)};
    return std::nullopt;
}

// The column is fixed to MENUSEL1, so callers must alias the catalogue under that name. For
// example, with k = 2 a trimmed code "0102" of length 4 gives SUBSTRING(..., 1, 2), which is "01".
QString CorteFuncaoSQL(int k, const QString &servidor)
{
    const QString coluna = QStringLiteral("MENUSEL1.FUNCAO");
    QString funcao, tamanho;
    // SQL Server and Sybase differ only in the length function. Every other server kind falls to
    // SUBSTR and LENGTH with TRIM.
    if (servidor == servidor::SQLSERVER) {
        funcao = QStringLiteral("SUBSTRING(");
        tamanho = QStringLiteral("LEN(RTRIM(%1))").arg(coluna);
    } else if (servidor == servidor::SYBASESRV) {
        funcao = QStringLiteral("SUBSTRING(");
        tamanho = QStringLiteral("CHAR_LENGTH(RTRIM(%1))").arg(coluna);
    } else {
        funcao = QStringLiteral("SUBSTR(");
        tamanho = QStringLiteral("LENGTH(TRIM(%1))").arg(coluna);
    }
    // A code of k characters or fewer (typed by hand in the function-code register) would ask
    // for a negative length, which some servers refuse: it gives 0 characters.
    const QString n = QString::number(k);
    return funcao + coluna + QStringLiteral(", 1, CASE WHEN ") + tamanho + QStringLiteral(" > ") + n
           + QStringLiteral(" THEN ") + tamanho + QStringLiteral(" - ") + n + QStringLiteral(" ELSE 0 END)");
}

// A text such as "ABC " searches for rows containing "ABC", while "AB_ " is used as a LIKE pattern
// with its trailing space kept. Condicoes writes either form for the given server.
QString FiltroDescricaoSQL(const QString &tabela, const QString &texto, const QString &servidor)
{
    const QString coluna = tabela + QStringLiteral(".DESCRICAO");
    Condicoes c;
    if (texto.contains(QLatin1Char('%')) || texto.contains(QLatin1Char('_')))
        c.ondePadrao(coluna, Padrao{texto});
    else
        c.ondeLiteral(coluna, Contem{texto.trimmed()});
    return c.sql(servidor);
}

// The widths 2 and 15 are the same ones base uses, so the check and the grant join compare the
// company and the user in the same way.
QString RestricaoFuncoesSQL(const TabelasFuncoes &t, const QString &empresa, const QString &matricula)
{
    return Comando::selecao(QStringLiteral("DISTINCT CODIGOEMP AS EMPRESA"), t.concessoes)
        .onde(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .onde(QStringLiteral("MATRICULA"), Texto(matricula, 15))
        .sql();
}

// The recordset is only tested for eof and never read, so any row at all makes the user
// restricted.
bool UsuarioRestrito(const TabelasFuncoes &t, const QString &empresa, const QString &matricula)
{
    const dao::Recordset rs = sessao().banco().openRecordset(RestricaoFuncoesSQL(t, empresa, matricula));
    return !rs.eof();
}

// The conditions every part starts from: for a restricted user the grants of the user in the
// company joined with the catalogue; nothing for the others.
QString ConsultaFuncoes::base(const InstantaneoConsulta &i) const
{
    // Without the flag the catalogue is queried alone and callers append their filter right after
    // WHERE, so the empty string keeps the SQL valid.
    if (!i.opcao(campoFuncoes::Restrito))
        return {};
    const QString &g = m_t.concessoes;
    // The trailing " AND " lets each caller append its description filter directly. The join of
    // the grant FUNCAO to the catalogue FUNCAO is what limits catalogue rows to the granted ones.
    return Condicoes()
               .onde(g + QStringLiteral(".CODIGOEMP"), Texto(i.texto(campoFuncoes::Empresa), 2))
               .onde(g + QStringLiteral(".MATRICULA"), Texto(i.texto(campoFuncoes::Matricula), 15))
               .ondeExpressao(g + QStringLiteral(".FUNCAO = ") + m_t.catalogo + QStringLiteral(".FUNCAO"))
               .sql(i.servidor)
           + QStringLiteral(" AND ");
}

// A restricted user gets the distinct companies among the grants that match; anyone else gets the
// distinct matching function codes. Both come back under the column name EMPRESA.
QString ConsultaFuncoes::existencia(const InstantaneoConsulta &i) const
{
    const QString &g = m_t.concessoes;
    const QString &m = m_t.catalogo;
    const QString filtro = FiltroDescricaoSQL(m, i.texto(campoFuncoes::Descricao), i.servidor);
    if (i.opcao(campoFuncoes::Restrito))
        return QStringLiteral("SELECT DISTINCT ") + g + QStringLiteral(".CODIGOEMP AS EMPRESA FROM ") + g
               + QStringLiteral(", ") + m + QStringLiteral(" WHERE ") + base(i) + filtro + QStringLiteral(" ORDER BY 1 ");
    return QStringLiteral("SELECT DISTINCT FUNCAO AS EMPRESA FROM ") + m + QStringLiteral(" WHERE ") + filtro
           + QStringLiteral(" ORDER BY 1 ");
}

QString ConsultaFuncoes::principal(const InstantaneoConsulta &i) const
{
    const QString &g = m_t.concessoes;
    const QString &m = m_t.catalogo;
    const bool restrito = i.opcao(campoFuncoes::Restrito) != 0;
    const bool todos = i.opcao(campoFuncoes::Todos) != 0;
    const QString texto = i.texto(campoFuncoes::Descricao);

    // Both halves of the UNION use this SELECT list and the base conditions, so their columns line
    // up. With a restriction, the FROM lists the grant table beside the catalogue so that base's
    // join applies.
    const QString selecao = QStringLiteral("SELECT  ") + m + QStringLiteral(".FUNCAO AS FUNCAO, ") + m
                            + QStringLiteral(".DESCRICAO AS DESCRICAOF, ") + m + QStringLiteral(".MODULO AS MODULO, ") + m
                            + QStringLiteral(".NOME AS NOME FROM ") + (restrito ? g + QStringLiteral(", ") + m : m)
                            + QStringLiteral(" WHERE ") + base(i);
    const QString filtro = FiltroDescricaoSQL(m, texto, i.servidor);

    QString entradas = selecao + filtro;
    // Without chkTodos, groups and entries come back mixed, ordered by code and then by module.
    if (!todos)
        return entradas + QStringLiteral(" ORDER BY 1,3");
    // This half excludes groups because the other half of the UNION returns them; otherwise a
    // matching group would be listed twice.
    entradas += QStringLiteral(" AND ") + m + NaoGrupo;

    // A group is found through a matching entry one or two code levels below it.
    const QString corte = QStringLiteral("(RTRIM(%1.FUNCAO) = ") + CorteFuncaoSQL(1, i.servidor)
                          + QStringLiteral(" OR RTRIM(%1.FUNCAO) = ") + CorteFuncaoSQL(2, i.servidor) + QStringLiteral(")");
    const QString filtroAbaixo = FiltroDescricaoSQL(QStringLiteral("MENUSEL1"), texto, i.servidor)
                                 + QStringLiteral(" AND MENUSEL1") + NaoGrupo;
    QString sub;
    // When restricted, the inner entry must also be granted to the same company and user as the
    // outer grant row, through the alias AUTORIZAMATR1.
    if (restrito)
        sub = QStringLiteral("SELECT '1' FROM ") + g + QStringLiteral(" AUTORIZAMATR1, ") + m
              + QStringLiteral(" MENUSEL1 WHERE AUTORIZAMATR1.CODIGOEMP = ") + g
              + QStringLiteral(".CODIGOEMP AND AUTORIZAMATR1.MATRICULA = ") + g + QStringLiteral(".MATRICULA AND ")
              + corte.arg(g) + QStringLiteral(" AND AUTORIZAMATR1.FUNCAO = MENUSEL1.FUNCAO AND ") + filtroAbaixo;
    else
        sub = QStringLiteral("SELECT '1' FROM ") + m + QStringLiteral(" MENUSEL1 WHERE ") + corte.arg(m)
              + QStringLiteral(" AND ") + filtroAbaixo;
    // A group qualifies when its own description matches, or when the EXISTS finds a matching
    // non-group entry beneath it. The LIKE '%&%' keeps this half to groups only.
    const QString grupos = selecao + QStringLiteral("(") + filtro + QStringLiteral(" OR EXISTS (") + sub
                           + QStringLiteral(")) AND ") + m + QStringLiteral(".DESCRICAO LIKE '%&%'");
    // ORDER BY 1,3 applies to the whole UNION, so a group's code sorts before the longer codes
    // that start with it.
    return grupos + QStringLiteral(" UNION ALL ") + entradas + QStringLiteral(" ORDER BY 1,3");
}

namespace {

// This is the printed line width; the module column runs from its start up to this width.
constexpr int LarguraRelatorioFuncoes = 155;

bool grupoMenu(const QString &descricao) { return descricao.contains(QLatin1Char('&')); }

// A width of 0 hides the code and name columns, while their cells still hold text.
void largurasFuncoes(Grade *g)
{
    g->setColWidth(0, LarguraDescricaoFuncao);
    g->setColWidth(1, LarguraModuloFuncao);
    g->setColWidth(2, 0);
    g->setColWidth(3, 0);
}

TabelaColunas montaColunasFuncoes()
{
    // Returns a formatter bound to one column name, which strips trailing whitespace.
    const auto texto = [](const char *coluna) {
        return [c = QString::fromLatin1(coluna)](const Registro &r) {
            return SemBrancosFinais(r.texto(c), BrancosFinais::TodoEspaco);
        };
    };
    const auto descricao = [](const Registro &r) {
        const QString d = SemBrancosFinais(r.texto(QStringLiteral("DESCRICAOF")), BrancosFinais::TodoEspaco);
        // A trimmed code "0102" puts "----" before the description, so deeper codes are indented
        // further.
        const QString tracos(r.texto(QStringLiteral("FUNCAO")).trimmed().size(), QLatin1Char('-'));
        return tracos + (grupoMenu(d) ? TiraEComercial(d) : d);
    };
    TabelaColunas t;
    // Report columns 1 and 102 drive LinhaRelatorioFuncoes: the description is padded to 102 - 1 -
    // 1 = 100 characters and the module to 155 - 102 + 1 = 54.
    t.coluna({.titulos = {QStringLiteral("Descrição")}, .formata = descricao, .colunaRelatorio = 1,
              .tituloRelatorio = QStringLiteral("DESCRIÇÃO")});
    t.coluna({.titulos = {QStringLiteral("Módulo")}, .formata = texto("MODULO"), .colunaRelatorio = 102,
              .tituloRelatorio = QStringLiteral("MÓDULO")});
    // These columns have no title and no report column; they carry FUNCAO and NOME in the grid row
    // only.
    t.coluna({.titulos = {QString()}, .formata = texto("FUNCAO")});
    t.coluna({.titulos = {QString()}, .formata = texto("NOME")});
    return t;
}

}   // namespace

const TabelaColunas &ColunasFuncoes()
{
    // Built once, on first use, and shared by the grid fill, colunas and the report lines, so all
    // of them see the same column order.
    static const TabelaColunas t = montaColunasFuncoes();
    return t;
}

// Only the two visible widths are set here; largurasFuncoes zeroes the hidden ones as the rows are
// filled.
void MontaGradeFuncoes(SaidaConsulta &saida)
{
    ColunasFuncoes().monta(saida);
    Grade *g = saida.grade();
    g->setColWidth(0, LarguraDescricaoFuncao);
    g->setColWidth(1, LarguraModuloFuncao);
}

void PreencheFuncoes(SaidaConsulta &saida, dao::Recordset &rs)
{
    // The empty row is tagged SemDados, so LinhaRelatorioFuncoes prints it without the "* " group
    // mark.
    if (rs.eof()) {
        saida.celula(saida.novaLinha(linhaFuncao::SemDados), 0, 1, TextoSemMovimento);
        largurasFuncoes(saida.grade());
        return;
    }
    // A menu group is underlined and tagged apart: its report line is marked.
    for (RegistrosDoRecordset r(rs); !r.fim(); r.proximo()) {
        // This is the same '&' test the description formatter uses, so the tag and the shown text
        // agree on which rows are groups.
        const bool grupo = grupoMenu(SemBrancosFinais(r.texto(QStringLiteral("DESCRICAOF")), BrancosFinais::TodoEspaco));
        const int l = ColunasFuncoes().linha(saida, r, grupo ? linhaFuncao::Grupo : linhaFuncao::Entrada);
        if (grupo)
            saida.sublinhado(l, 0);
        largurasFuncoes(saida.grade());
    }
}

QString ConsultaFuncoes::tituloRelatorio(const InstantaneoConsulta &i) const
{
    QString t = QStringLiteral("RELAÇÃO DE FUNÇÕES");
    if (i.opcao(campoFuncoes::Todos))
        t += QStringLiteral(" MOSTRANDO MENUS INDEPENDENTE DA PESQUISA");
    return t;
}

// The header has four lines: a blank, the search text as typed, a blank, and the column titles at
// report columns 1 and 102.
std::vector<LinhaImpressa> ConsultaFuncoes::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return {
        {},
        {{1, QStringLiteral("DESCRIÇÃO DA FUNÇÃO: ") + i.texto(campoFuncoes::Descricao)}},
        {},
        ColunasFuncoes().titulosRelatorio(),
    };
}

LinhaImpressa LinhaRelatorioFuncoes(const LinhaGrade &linha)
{
    // The description, a group marked, fills the room up to the module's column; the module the
    // rest of the line.
    const TabelaColunas &t = ColunasFuncoes();
    const int descricao = t[0].colunaRelatorio;
    const int modulo = t[1].colunaRelatorio;
    // The two-character prefix keeps groups and entries aligned, as in "* Cadastros" over "
    // Clientes".
    const QString texto = (linha.tag == linhaFuncao::Grupo ? QStringLiteral("* ") : QStringLiteral("  "))
                          + linha.textos.value(0).trimmed();
    return {{descricao, AlinhaEsquerda(texto, modulo - descricao - 1)},
            {modulo, AlinhaEsquerda(linha.textos.value(1).trimmed(), LarguraRelatorioFuncoes - modulo + 1)}};
}

// Must run before existencia and principal, which read these three entries. UsuarioRestrito can
// throw dao::DaoError from here.
void ConsultaFuncoes::preparaLeitura(InstantaneoConsulta &i) const
{
    const Sessao &s = sessao();
    i.textos.insert(campoFuncoes::Empresa, s.EmpresaLogada);
    i.textos.insert(campoFuncoes::Matricula, s.MatriculaUsuario);
    i.opcoes.insert(campoFuncoes::Restrito, UsuarioRestrito(m_t, s.EmpresaLogada, s.MatriculaUsuario) ? 1 : 0);
}

const TabelaColunas *ConsultaFuncoes::colunas(const InstantaneoConsulta &) const { return &ColunasFuncoes(); }

void ConsultaFuncoes::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) const { MontaGradeFuncoes(saida); }

void ConsultaFuncoes::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &, CacheConsulta &) const
{
    PreencheFuncoes(saida, rs);
}

// Only the capacity text is cleared; every other setting of the base result is kept.
FimGrade ConsultaFuncoes::fimGrade(const InstantaneoConsulta &i) const
{
    FimGrade f = DefinicaoConsulta::fimGrade(i);
    f.textoCapacidade.clear();
    return f;
}

std::vector<LinhaImpressa> ConsultaFuncoes::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    return {LinhaRelatorioFuncoes(linha)};
}

}   // namespace zq

/*
 * Builds the SELECTs of the grant query and lays its rows out for the grid and the report.
 * faixasPermissoes turns the band's six range fields into conditions that existencia and both
 * halves of principal share. PreenchePermissoes walks the recordset once, in the order principal
 * sorts it, and adds user, company and total rows at each change of user or company, tagging every
 * row. LinhasRelatorioPermissoes reads those tags and cell texts back into printed lines under the
 * titles set by cabecalhoRelatorio.
 */
#include "shell/ConsultaPermissoes.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Comando.h"
#include "core/reports/Colunas.h"
#include "platform/Dao.h"

#include <QDateTime>

namespace zq {

namespace {

// The six range conditions on the grant columns (prefixo "" or "AUTORIZAMATRZ.").
QString faixasPermissoes(const InstantaneoConsulta &i, const QString &prefixo)
{
    using namespace campoPermissoes;
    Condicoes c;
    // Each range passes its field width (2, 15 and 8) and whether its final field is open, so
    // Condicoes decides how an empty or open end bounds the range.
    c.ondeFaixaTexto(prefixo + QStringLiteral("CODIGOEMP"), i.texto(EmpresaInicial), i.texto(EmpresaFinal),
                     LarguraEmpresaPermissao, i.aberto(EmpresaFinal))
        .ondeFaixaTexto(prefixo + QStringLiteral("MATRICULA"), i.texto(MatriculaInicial), i.texto(MatriculaFinal),
                        LarguraMatriculaPermissao, i.aberto(MatriculaFinal))
        .ondeFaixaTexto(prefixo + QStringLiteral("FUNCAO"), i.texto(FuncaoInicial), i.texto(FuncaoFinal),
                        LarguraFuncaoPermissao, i.aberto(FuncaoFinal));
    return c.sql(i.servidor);
}

// A date as the drivers return it (a date-time, or its ISO text), shown "DD/MM/YYYY".
QString textoData(const QVariant &v)
{
    return TextoDataBarras(DataLida(v));
}

// A line of fixed width with texts at their columns.
QString linhaTitulos(const QList<TrechoImpresso> &trechos, int largura)
{
    // The line starts as spaces and each text overwrites it from its 1-based column, so column 92
    // writes from index 91. left(largura) cuts any text that runs past the end.
    QString l(largura, QLatin1Char(' '));
    for (const TrechoImpresso &t : trechos)
        l.replace(t.coluna - 1, t.texto.size(), t.texto);
    return l.left(largura);
}

}   // namespace

QString ConsultaPermissoes::existencia(const InstantaneoConsulta &i) const
{
    // No prefix is needed because AUTORIZAMATRZ is the only table in FROM.
    return QStringLiteral("SELECT DISTINCT CODIGOEMP AS EMPRESA FROM AUTORIZAMATRZ WHERE ") + faixasPermissoes(i, {});
}

QString ConsultaPermissoes::principal(const InstantaneoConsulta &i) const
{
    // The SELECT is split so both halves of the UNION share their leading and trailing columns and
    // differ only in the description and module.
    const QString colunas = QStringLiteral(
        "SELECT DISTINCT AUTORIZAMATRZ.MATRICULA AS MATRICULA, GRLAMATR.AMATR_NOME AS NOMEMATR,"
        " AUTORIZAMATRZ.CODIGOEMP AS EMPRESA, AUTORIZAMATRZ.FUNCAO AS FUNCAO, ");
    const QString resto = QStringLiteral(
        " AUTORIZAMATRZ.DESCRICAO AS OBSERVACAO, AUTORIZAMATRZ.DATAATUAL AS DATAATUAL,"
        " AUTORIZAMATRZ.MATRATUAL AS MATRATUAL, VIEWEMPUNIDS.NOMEABREV AS NomeEmp");
    const QString juncoes = QStringLiteral(" AND AUTORIZAMATRZ.MATRICULA = GRLAMATR.AMATR_MATRICULA"
                                           " AND AUTORIZAMATRZ.CodigoEmp = VIEWEMPUNIDS.EMPRESA");
    const QString catalogadas = colunas
        + QStringLiteral("ZYMZQMENUSEL.DESCRICAO AS DESCRICAOF, ZYMZQMENUSEL.MODULO AS MODULO,") + resto
        + QStringLiteral(" FROM AUTORIZAMATRZ, GRLAMATR, ZYMZQMENUSEL, VIEWEMPUNIDS WHERE ")
        + faixasPermissoes(i, QStringLiteral("AUTORIZAMATRZ.")) + juncoes
        + QStringLiteral(" AND AUTORIZAMATRZ.FUNCAO = ZYMZQMENUSEL.FUNCAO");
    // Covers grants whose code has no catalogue row, with a blank description and module, so the
    // catalogue join above drops no grant.
    const QString semCatalogo = colunas + QStringLiteral("' ' AS DESCRICAOF, ' ' AS MODULO,") + resto
        + QStringLiteral(" FROM AUTORIZAMATRZ, GRLAMATR, VIEWEMPUNIDS WHERE ")
        + faixasPermissoes(i, QStringLiteral("AUTORIZAMATRZ.")) + juncoes
        + QStringLiteral(" AND NOT EXISTS (SELECT * FROM ZYMZQMENUSEL WHERE AUTORIZAMATRZ.FUNCAO = ZYMZQMENUSEL.FUNCAO)");
    // ORDER BY 1,3,4 sorts both halves by user, company and code. PreenchePermissoes relies on
    // this order to find its breaks.
    return catalogadas + QStringLiteral(" UNION ALL ") + semCatalogo + QStringLiteral(" ORDER BY 1,3,4");
}

void MontaGradePermissoes(SaidaConsulta &saida)
{
    saida.inicia(7, 1);
    const char *titulos[] = {"Matr./Empresa", "Função", "Nome/Descrição", "Módulo", "Observação", "Data Atual.", "Matr. Atual."};
    // Column 5 (the date) is passed 4 where the others pass 1, both here and in escreve, so header
    // and rows treat the date cell alike.
    for (int c = 0; c < 7; ++c)
        saida.celula(0, c, c == 5 ? 4 : 1, QString::fromUtf8(titulos[c]));
}

QString TextoNumeroFuncoes(int quantidade)
{
    return QStringLiteral("Nº de Funções: ") + Decimal(quantidade).formata(QStringLiteral("#,###"));
}

void PreenchePermissoes(SaidaConsulta &saida, dao::Recordset &rs)
{
    // A cell is written only when its text is not empty.
    auto escreve = [&saida](int l, int c, const QString &texto) {
        if (!texto.isEmpty())
            saida.celula(l, c, c == 5 ? 4 : 1, texto);
    };
    // An empty result still gets one tagged row, so the grid is never left without rows.
    if (rs.eof()) {
        escreve(saida.novaLinha(linhaPermissao::SemDados), 0, TextoSemMovimento);
        return;
    }
    // Indexes are looked up once by name, and the loop then reads by position.
    const int iMatricula = rs.fieldIndex(QStringLiteral("MATRICULA"));
    const int iNome = rs.fieldIndex(QStringLiteral("NOMEMATR"));
    const int iEmpresa = rs.fieldIndex(QStringLiteral("EMPRESA"));
    const int iFuncao = rs.fieldIndex(QStringLiteral("FUNCAO"));
    const int iDescricao = rs.fieldIndex(QStringLiteral("DESCRICAOF"));
    const int iModulo = rs.fieldIndex(QStringLiteral("MODULO"));
    const int iObservacao = rs.fieldIndex(QStringLiteral("OBSERVACAO"));
    const int iData = rs.fieldIndex(QStringLiteral("DATAATUAL"));
    const int iMatrAtual = rs.fieldIndex(QStringLiteral("MATRATUAL"));
    const int iNomeEmp = rs.fieldIndex(QStringLiteral("NomeEmp"));

    // The lambdas capture rs by reference and read the current record when they are called. This
    // is why, at a break, they are called only after moveNext has reached the new user's row.
    auto linhaUsuario = [&] {
        const int l = saida.novaLinha(linhaPermissao::Usuario);
        escreve(l, 0, rs.text(iMatricula));
        escreve(l, 2, SemBrancosFinais(rs.text(iNome), BrancosFinais::TodoEspaco));
    };
    auto linhaEmpresa = [&] {
        const int l = saida.novaLinha(linhaPermissao::Empresa);
        escreve(l, 0, rs.text(iEmpresa));
        escreve(l, 2, SemBrancosFinais(rs.text(iNomeEmp), BrancosFinais::TodoEspaco));
    };
    auto linhaTotal = [&](int quantidade) {
        escreve(saida.novaLinha(linhaPermissao::Total), 2, TextoNumeroFuncoes(quantidade));
    };

    // The first record opens the first user and company group before the loop starts.
    QString usuario = rs.text(iMatricula);
    QString empresa = rs.text(iEmpresa);
    linhaUsuario();
    linhaEmpresa();
    int quantidade = 0;
    // Each pass writes the current record and then moves on. The break after moveNext leaves the
    // last group's total to the line after the loop.
    while (true) {
        const QString descricao = SemBrancosFinais(rs.text(iDescricao), BrancosFinais::TodoEspaco);
        const bool grupo = descricao.contains(QLatin1Char('&'));
        const int l = saida.novaLinha(grupo ? linhaPermissao::Grupo : linhaPermissao::Funcao);
        escreve(l, 1, rs.text(iFuncao).trimmed());
        if (grupo) {
            escreve(l, 2, TiraEComercial(descricao));
            saida.sublinhado(l, 2);
        } else {
            // A blank description, such as the ' ' of a grant missing from the catalogue, leaves
            // the cell unwritten.
            escreve(l, 2, descricao.trimmed().isEmpty() ? QString() : descricao);
        }
        saida.sublinhado(l, 3, false);
        escreve(l, 3, rs.text(iModulo).trimmed());
        escreve(l, 4, rs.text(iObservacao).trimmed());
        escreve(l, 5, textoData(rs.value(iData)));
        escreve(l, 6, rs.text(iMatrAtual).trimmed());
        ++quantidade;

        rs.moveNext();
        if (rs.eof())
            break;
        const QString novoUsuario = rs.text(iMatricula);
        const QString novaEmpresa = rs.text(iEmpresa);
        // A change of either key closes the company group with its total, but only a change of
        // user adds the blank row and a user row. For example, rows (A,01),(A,01),(A,02),(B,01)
        // give: user A, company 01, 2 grants, total 2, company 02, 1 grant, total 1, blank, user
        // B, company 01, 1 grant, total 1.
        if (novoUsuario != usuario || novaEmpresa != empresa) {
            linhaTotal(quantidade);
            quantidade = 0;
            if (novoUsuario != usuario) {
                saida.novaLinha(linhaPermissao::Branco);
                linhaUsuario();
                linhaEmpresa();
            } else {
                linhaEmpresa();
            }
            usuario = novoUsuario;
            empresa = novaEmpresa;
        }
    }
    linhaTotal(quantidade);
}

// The header has five lines: a blank, the three ranges as typed, a blank, then the title line and
// the observation title, both padded to 155 characters.
std::vector<LinhaImpressa> ConsultaPermissoes::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    using namespace campoPermissoes;
    return {
        {},
        {{1, QStringLiteral("EMPRESA DE: ") + i.texto(EmpresaInicial) + QStringLiteral(" ATÉ ") + i.texto(EmpresaFinal)},
         {25, QStringLiteral("MATRÍCULA DE: ") + i.texto(MatriculaInicial) + QStringLiteral(" ATÉ ") + i.texto(MatriculaFinal)},
         {77, QStringLiteral("FUNÇÃO DE: ") + i.texto(FuncaoInicial) + QStringLiteral(" ATÉ ") + i.texto(FuncaoFinal)}},
        {},
        {{1, linhaTitulos({{1, QStringLiteral("MATR./EMPRESA")},
                           {17, QStringLiteral("FUNÇÃO")},
                           {26, QStringLiteral("DESCRIÇÃO")},
                           {92, QStringLiteral("MÓDULO")},
                           {129, QStringLiteral("DATA ATUAL.")},
                           {141, QStringLiteral("MATR. ATUAL.")}},
                          155)}},
        {{1, linhaTitulos({{26, QStringLiteral("OBSERVAÇÃO")}}, 155)}},
    };
}

// Text in column 0 marks a user or company row, printed as its code at 1 and its name at 17. Rows
// with column 0 empty (grants, totals and blanks) use the grant layout, so a total prints its text
// at 26.
std::vector<LinhaImpressa> LinhasRelatorioPermissoes(const LinhaGrade &linha)
{
    const QStringList &t = linha.textos;
    if (!t.value(0).trimmed().isEmpty())
        return {{{1, t.value(0)}, {17, t.value(2)}}};
    const QString descricao = linha.tag == linhaPermissao::Grupo ? QStringLiteral("* ") + t.value(2).trimmed()
                                                                 : t.value(2).trimmed();
    // The description is padded to 65 characters and the module to 37, so they end at 90 and 128,
    // before the module at 92 and the date at 130.
    std::vector<LinhaImpressa> linhas{{{17, t.value(1)},
                                       {26, AlinhaEsquerda(descricao, 65)},
                                       {92, AlinhaEsquerda(t.value(3).trimmed(), 37)},
                                       {130, t.value(5)},
                                       {141, t.value(6)}}};
    // An observation adds a second printed line at column 26, under the OBSERVAÇÃO title.
    if (!t.value(4).trimmed().isEmpty())
        linhas.push_back({{26, t.value(4)}});
    return linhas;
}

void ConsultaPermissoes::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) const { MontaGradePermissoes(saida); }

void ConsultaPermissoes::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &, CacheConsulta &) const
{
    PreenchePermissoes(saida, rs);
}

FimGrade ConsultaPermissoes::fimGrade(const InstantaneoConsulta &i) const
{
    FimGrade f = DefinicaoConsulta::fimGrade(i);
    f.linhasParaMostrar = 2;
    return f;
}

std::vector<LinhaImpressa> ConsultaPermissoes::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    return LinhasRelatorioPermissoes(linha);
}

}   // namespace zq

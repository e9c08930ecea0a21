/*
 * Defines the active-connection query for the generic query window. existencia and principal build
 * SELECTs over INFOCONEX, limited by the code and application ranges of the snapshot. montaGrade
 * resets the counters and lays out the five-column header, and preenche writes one grid row per
 * connection, grouped by user. linhasRelatorio places each grid row's texts at fixed print
 * columns. The counters are a mutable member reset by montaGrade, so that call must come before
 * preenche for the counts to cover one fill only.
 */
#include "shell/ConsultaConexoes.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Comando.h"
#include "platform/Dao.h"

#include <QDateTime>

namespace zq {

namespace {

QString faixasConexoes(const InstantaneoConsulta &i, const QString &prefixo)
{
    using namespace campoConexoes;
    Condicoes c;
    // The prefix lets one condition serve both the single-table existence read and the joined main
    // read, where the column names must be qualified.
    c.ondeFaixaTexto(prefixo + QStringLiteral("CODIGOMATRICULA"), i.texto(MatriculaInicial), i.texto(MatriculaFinal),
                     LarguraCodigoConexao, i.aberto(MatriculaFinal))
        .ondeFaixaTexto(prefixo + QStringLiteral("APLICACAO"), i.texto(FuncaoInicial), i.texto(FuncaoFinal),
                        LarguraCodigoConexao, i.aberto(FuncaoFinal));
    return c.sql(i.servidor);
}

// A time stamp as the drivers return it: a date-time, or its ISO text.
QString textoDataHora(const QVariant &v)
{
    return TextoDataHoraBarras(DataHoraLida(v), false);
}

}   // namespace

QString ConsultaConexoes::existencia(const InstantaneoConsulta &i) const
{
    // DISTINCT gives one row per user code.
    return QStringLiteral("SELECT DISTINCT CODIGOMATRICULA AS EMPRESA FROM INFOCONEX WHERE ") + faixasConexoes(i, {});
}

QString ConsultaConexoes::principal(const InstantaneoConsulta &i) const
{
    // Ordering by code and then by newest date keeps each user's rows adjacent, which the grouping
    // in PreencheConexoes relies on.
    return QStringLiteral("SELECT INFOCONEX.CODIGOMATRICULA AS MATRICULA, GRLAMATR.AMATR_NOME AS NOMEMATR,"
                          " INFOCONEX.APLICACAO AS APLICATIVO, INFOCONEX.CONEXAO AS CONEXAO,"
                          " INFOCONEX.DATAATUAL AS DATAATUAL FROM INFOCONEX, GRLAMATR WHERE ")
           + faixasConexoes(i, QStringLiteral("INFOCONEX."))
           + QStringLiteral(" AND INFOCONEX.CODIGOMATRICULA = GRLAMATR.AMATR_MATRICULA ORDER BY 1, 5 DESC");
}

void MontaGradeConexoes(SaidaConsulta &saida)
{
    saida.inicia(5, 1);
    saida.celula(0, 0, 1, QStringLiteral("Matrícula"));
    // The name column has no header text.
    saida.celula(0, 1, 1, QString());
    saida.celula(0, 2, 1, QStringLiteral("Aplicativo"));
    saida.celula(0, 3, 1, QStringLiteral("IP de Conexão"));
    saida.celula(0, 4, 4, QStringLiteral("Data"));
}

void PreencheConexoes(SaidaConsulta &saida, dao::Recordset &rs, ContadoresConexao &contadores)
{
    // The field indexes are looked up once, outside the row loop.
    const int iMatricula = rs.fieldIndex(QStringLiteral("MATRICULA"));
    const int iNome = rs.fieldIndex(QStringLiteral("NOMEMATR"));
    const int iAplicativo = rs.fieldIndex(QStringLiteral("APLICATIVO"));
    const int iConexao = rs.fieldIndex(QStringLiteral("CONEXAO"));
    const int iData = rs.fieldIndex(QStringLiteral("DATAATUAL"));
    QString anterior;
    bool primeira = true;
    for (; !rs.eof(); rs.moveNext()) {
        const QString matricula = rs.text(iMatricula);
        // primeira makes the first row start a user even when its code equals the empty anterior.
        // For codes A, A, B the rows are tagged U, C, U, with users 2 and connections 3.
        const bool novoUsuario = primeira || matricula != anterior;
        const int l = saida.novaLinha(novoUsuario ? TagUsuario : TagMaisConexao);
        if (novoUsuario) {
            ++contadores.usuarios;
            saida.celula(l, 0, 1, matricula);
            saida.celula(l, 1, 1, rs.text(iNome));
        }
        saida.celula(l, 2, 1, rs.text(iAplicativo));
        saida.celula(l, 3, 1, rs.text(iConexao));
        saida.celula(l, 4, 4, textoDataHora(rs.value(iData)));
        ++contadores.conexoes;
        anterior = matricula;
        primeira = false;
    }
}

void EsticaColunaNome(Grade &grade)
{
    // If the other four columns add up to 10000, column 1 gets 4495. At 14495 or more it is left
    // unchanged.
    const int outras = grade.colWidth(0) + grade.colWidth(2) + grade.colWidth(3) + grade.colWidth(4);
    if (outras < LarguraGradeConexoes)
        grade.setColWidth(1, LarguraGradeConexoes - outras);
}

QString TextoContador(int valor) { return Decimal(valor).formata(QStringLiteral("#,###,##0")); }

std::vector<LinhaImpressa> ConsultaConexoes::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    using namespace campoConexoes;
    return {
        {},
        {{1, QStringLiteral("MATRÍCULA DE: ") + i.texto(MatriculaInicial) + QStringLiteral(" ATÉ ") + i.texto(MatriculaFinal)},
         {53, QStringLiteral("APLICATIVO DE: ") + i.texto(FuncaoInicial) + QStringLiteral(" ATÉ ") + i.texto(FuncaoFinal)}},
        {},
        {{1, QStringLiteral("MATRÍCULA")},
         {17, QStringLiteral("NOME")},
         {98, QStringLiteral("APLICATIVO")},
         {114, QStringLiteral("IP DA CONEXÃO")},
         {130, QStringLiteral("DATA ATUAL.")}},
    };
}

LinhaImpressa LinhaRelatorioConexoes(const LinhaGrade &linha)
{
    LinhaImpressa l;
    // Only a user's first row prints the code and the name; the rows after it leave those columns
    // blank, as on the grid.
    if (linha.tag == TagUsuario)
        l << TrechoImpresso{1, linha.textos.value(0)} << TrechoImpresso{17, linha.textos.value(1)};
    // value() gives an empty text for a missing index, so a short row prints blanks.
    l << TrechoImpresso{98, linha.textos.value(2)} << TrechoImpresso{114, linha.textos.value(3)}
      << TrechoImpresso{130, linha.textos.value(4)};
    return l;
}

void ConsultaConexoes::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) const
{
    // Counters restart here, so a new query does not add to the last one.
    m_contadores = {};
    MontaGradeConexoes(saida);
}

void ConsultaConexoes::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &, CacheConsulta &) const
{
    PreencheConexoes(saida, rs, m_contadores);
}

std::vector<LinhaImpressa> ConsultaConexoes::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    return {LinhaRelatorioConexoes(linha)};
}

}   // namespace zq

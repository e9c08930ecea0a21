#include "shell/ConsultaFuncoes.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"

namespace zq {

namespace {

QString semBrancosADireita(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

const QString NaoGrupo = QStringLiteral(".DESCRICAO NOT LIKE '%&%'");

}   // namespace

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

QString CorteFuncaoSQL(int k, const QString &servidor)
{
    const QString coluna = QStringLiteral("MENUSEL1.FUNCAO");
    QString funcao, tamanho;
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

QString RestricaoFuncoesSQL(const TabelasFuncoes &t, const QString &empresa, const QString &matricula)
{
    return Comando::selecao(QStringLiteral("DISTINCT CODIGOEMP AS EMPRESA"), t.concessoes)
        .onde(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .onde(QStringLiteral("MATRICULA"), Texto(matricula, 15))
        .sql();
}

bool UsuarioRestrito(const TabelasFuncoes &t, const QString &empresa, const QString &matricula)
{
    const dao::Recordset rs = sessao().banco().openRecordset(RestricaoFuncoesSQL(t, empresa, matricula));
    return !rs.eof();
}

// The conditions every part starts from: for a restricted user the grants of the user in the
// company joined with the catalogue; nothing for the others.
QString ConsultaFuncoes::base(const InstantaneoConsulta &i) const
{
    if (!i.opcao(campoFuncoes::Restrito))
        return {};
    const QString &g = m_t.concessoes;
    return Condicoes()
               .onde(g + QStringLiteral(".CODIGOEMP"), Texto(i.texto(campoFuncoes::Empresa), 2))
               .onde(g + QStringLiteral(".MATRICULA"), Texto(i.texto(campoFuncoes::Matricula), 15))
               .ondeExpressao(g + QStringLiteral(".FUNCAO = ") + m_t.catalogo + QStringLiteral(".FUNCAO"))
               .sql(i.servidor)
           + QStringLiteral(" AND ");
}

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

    const QString selecao = QStringLiteral("SELECT  ") + m + QStringLiteral(".FUNCAO AS FUNCAO, ") + m
                            + QStringLiteral(".DESCRICAO AS DESCRICAOF, ") + m + QStringLiteral(".MODULO AS MODULO, ") + m
                            + QStringLiteral(".NOME AS NOME FROM ") + (restrito ? g + QStringLiteral(", ") + m : m)
                            + QStringLiteral(" WHERE ") + base(i);
    const QString filtro = FiltroDescricaoSQL(m, texto, i.servidor);

    QString entradas = selecao + filtro;
    if (!todos)
        return entradas + QStringLiteral(" ORDER BY 1,3");
    entradas += QStringLiteral(" AND ") + m + NaoGrupo;

    // A group is found through a matching entry one or two code levels below it.
    const QString corte = QStringLiteral("(RTRIM(%1.FUNCAO) = ") + CorteFuncaoSQL(1, i.servidor)
                          + QStringLiteral(" OR RTRIM(%1.FUNCAO) = ") + CorteFuncaoSQL(2, i.servidor) + QStringLiteral(")");
    const QString filtroAbaixo = FiltroDescricaoSQL(QStringLiteral("MENUSEL1"), texto, i.servidor)
                                 + QStringLiteral(" AND MENUSEL1") + NaoGrupo;
    QString sub;
    if (restrito)
        sub = QStringLiteral("SELECT '1' FROM ") + g + QStringLiteral(" AUTORIZAMATR1, ") + m
              + QStringLiteral(" MENUSEL1 WHERE AUTORIZAMATR1.CODIGOEMP = ") + g
              + QStringLiteral(".CODIGOEMP AND AUTORIZAMATR1.MATRICULA = ") + g + QStringLiteral(".MATRICULA AND ")
              + corte.arg(g) + QStringLiteral(" AND AUTORIZAMATR1.FUNCAO = MENUSEL1.FUNCAO AND ") + filtroAbaixo;
    else
        sub = QStringLiteral("SELECT '1' FROM ") + m + QStringLiteral(" MENUSEL1 WHERE ") + corte.arg(m)
              + QStringLiteral(" AND ") + filtroAbaixo;
    const QString grupos = selecao + QStringLiteral("(") + filtro + QStringLiteral(" OR EXISTS (") + sub
                           + QStringLiteral(")) AND ") + m + QStringLiteral(".DESCRICAO LIKE '%&%'");
    return grupos + QStringLiteral(" UNION ALL ") + entradas + QStringLiteral(" ORDER BY 1,3");
}

void MontaGradeFuncoes(SaidaConsulta &saida)
{
    saida.inicia(4, 1);
    saida.celula(0, 0, 1, QStringLiteral("Descrição"));
    saida.celula(0, 1, 1, QStringLiteral("Módulo"));
    Grade *g = saida.grade();
    g->setColWidth(0, LarguraDescricaoFuncao);
    g->setColWidth(1, LarguraModuloFuncao);
}

void PreencheFuncoes(SaidaConsulta &saida, dao::Recordset &rs)
{
    Grade *g = saida.grade();
    auto larguras = [g] {
        g->setColWidth(0, LarguraDescricaoFuncao);
        g->setColWidth(1, LarguraModuloFuncao);
        g->setColWidth(2, 0);
        g->setColWidth(3, 0);
    };
    if (rs.eof()) {
        saida.celula(saida.novaLinha(linhaFuncao::SemDados), 0, 1, TextoSemMovimento);
        larguras();
        return;
    }
    const int iFuncao = rs.fieldIndex(QStringLiteral("FUNCAO"));
    const int iDescricao = rs.fieldIndex(QStringLiteral("DESCRICAOF"));
    const int iModulo = rs.fieldIndex(QStringLiteral("MODULO"));
    const int iNome = rs.fieldIndex(QStringLiteral("NOME"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString funcao = semBrancosADireita(rs.text(iFuncao));
        const QString descricao = semBrancosADireita(rs.text(iDescricao));
        const bool grupo = descricao.contains(QLatin1Char('&'));
        const int l = saida.novaLinha(grupo ? linhaFuncao::Grupo : linhaFuncao::Entrada);
        const QString tracos(funcao.trimmed().size(), QLatin1Char('-'));
        saida.celula(l, 0, 1, tracos + (grupo ? TiraEComercial(descricao) : descricao));
        if (grupo)
            saida.sublinhado(l, 0);
        saida.celula(l, 1, 1, semBrancosADireita(rs.text(iModulo)));
        saida.celula(l, 2, 1, funcao);
        saida.celula(l, 3, 1, semBrancosADireita(rs.text(iNome)));
        larguras();
    }
}

QString TituloRelatorioFuncoes(const InstantaneoConsulta &i)
{
    QString t = QStringLiteral("RELAÇÃO DE FUNÇÕES");
    if (i.opcao(campoFuncoes::Todos))
        t += QStringLiteral(" MOSTRANDO MENUS INDEPENDENTE DA PESQUISA");
    return t;
}

std::vector<LinhaImpressa> CabecalhoRelatorioFuncoes(const InstantaneoConsulta &i)
{
    QString titulos(155, QLatin1Char(' '));
    titulos.replace(0, 9, QStringLiteral("DESCRIÇÃO"));
    titulos.replace(101, 6, QStringLiteral("MÓDULO"));
    return {
        {},
        {{1, QStringLiteral("DESCRIÇÃO DA FUNÇÃO: ") + i.texto(campoFuncoes::Descricao)}},
        {},
        {{1, titulos}},
    };
}

LinhaImpressa LinhaRelatorioFuncoes(const LinhaGrade &linha)
{
    const QString descricao = (linha.tag == linhaFuncao::Grupo ? QStringLiteral("* ") : QStringLiteral("  "))
                              + linha.textos.value(0).trimmed();
    return {{1, descricao.leftJustified(100, QLatin1Char(' '), true)},
            {102, linha.textos.value(1).trimmed().leftJustified(54, QLatin1Char(' '), true)}};
}

}   // namespace zq

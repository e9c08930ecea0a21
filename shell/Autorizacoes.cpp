/*
 * Builds the SQL text of the grant and company-access registers with the Comando builder, each
 * value passed through a literal of its column width, and runs the copy of grants. Grant
 * statements always restrict to the login company through doUsuario, and every write stamps the
 * login user; company-access statements take the company as given. Callers execute the returned
 * strings. CopiaAutorizacoes reads its targets first, then writes each one in its own transaction.
 */
#include "shell/Autorizacoes.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"

#include <QDateTime>
#include <QMetaType>

namespace zq {

namespace {

// The grant table is also spelled out in the joins and subqueries below, so a rename has to change
// both places.
const QString Concessoes = QStringLiteral("AUTORIZAMATRZ");
const QString Acessos = QStringLiteral("PERMISSAOZ");

// Reads the session at each call, so a statement built after a company change takes the new login
// company.
Valor Empresa() { return Texto(sessao().EmpresaLogada, 2); }
// Stamped into MATRATUAL by every write of both registers.
Valor Operador() { return Texto(sessao().MatriculaUsuario, 15); }

// The conditions of the login company and a user on a grant table under an alias ("" for none).
Condicoes doUsuario(const QString &alias, const QString &matricula)
{
    // With alias "A" the columns become "A.CODIGOEMP" and "A.MATRICULA"; an empty alias leaves
    // them bare for single-table statements.
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return Condicoes()
        .onde(p + QStringLiteral("CODIGOEMP"), Empresa())
        .onde(p + QStringLiteral("MATRICULA"), Texto(matricula, 15));
}

}   // namespace

QString ChaveMatricula(const QString &texto) { return PreencheTexto(TiraAspas(texto).toUpper(), 15); }

QString ChaveConcessao(const QString &texto) { return PreencheTexto(TiraAspas(texto), 8); }

QString ChaveEmpresa(const QString &texto) { return PreencheTexto(TiraAspas(texto), 2); }

// Only the day is kept, since DATAATUAL stores no time.
QDate DataConcessao() { return DataHoraServidor().date(); }

// --- grants ------------------------------------------------------------------------------------

QString LeituraConcessao(const QString &matricula, const QString &funcao)
{
    // Company, user and function form the key, so at most one row matches.
    return Comando::selecao(QStringLiteral("FUNCAO, DESCRICAO"), Concessoes)
        .onde(doUsuario({}, matricula))
        .onde(QStringLiteral("FUNCAO"), Texto(funcao, 8))
        .sql();
}

QString LeituraGradeConcessoes(const QString &matricula)
{
    // Grants whose function the catalogue holds, with the catalogue's description and module; the
    // observation comes from the grant row.
    const QString catalogadas =
        Comando::selecao(QStringLiteral("A.FUNCAO AS CFUNCAO, Z.DESCRICAO AS DESCFUNCAO, A.DESCRICAO AS OBSERVACAO, "
                                        "A.DATAATUAL AS DATAATUAL, A.MATRATUAL AS MATRATUAL, Z.MODULO AS MODULO"),
                         QStringLiteral("AUTORIZAMATRZ A, ZYMZQMENUSEL Z"))
            .onde(doUsuario(QStringLiteral("A"), matricula))
            .ondeExpressao(QStringLiteral("Z.FUNCAO = A.FUNCAO"))
            .sql();
    // Grants whose code the catalogue lacks; the NOT EXISTS test keeps them apart from the first
    // part, so no grant is left out of the grid.
    const QString semCatalogo =
        Comando::selecao(QStringLiteral("A.FUNCAO AS CFUNCAO, '' AS DESCFUNCAO, A.DESCRICAO AS OBSERVACAO, "
                                        "A.DATAATUAL AS DATAATUAL, A.MATRATUAL AS MATRATUAL, '' AS MODULO"),
                         QStringLiteral("AUTORIZAMATRZ A"))
            .onde(doUsuario(QStringLiteral("A"), matricula))   // sql-check: safe: doUsuario builds the value with Texto()
            .ondeExpressao(QStringLiteral("NOT EXISTS (SELECT 1 FROM ZYMZQMENUSEL Z WHERE Z.FUNCAO = A.FUNCAO)"))
            .sql();
    // ORDER BY 1 applies to the whole union and sorts by CFUNCAO, the function code.
    return catalogadas + QStringLiteral(" UNION ALL ") + semCatalogo + QStringLiteral(" ORDER BY 1");   // sql-check: safe: both parts built above
}

QString ContagemConcessoes(const QString &matricula)
{
    // The copy runs this before a replace, to refuse a source that has no grants.
    return Comando::selecao(QStringLiteral("COUNT(*) AS TITULOS"), Concessoes).onde(doUsuario({}, matricula)).sql();
}

QString InsercaoConcessao(const Concessao &c, const QDate &data)
{
    // A second insert of the same user and function in the login company breaks the table key.
    return Comando::insercao(Concessoes)
        .valor(QStringLiteral("CODIGOEMP"), Empresa())
        .valor(QStringLiteral("MATRICULA"), Texto(c.matricula, 15))
        .valor(QStringLiteral("FUNCAO"), Texto(c.funcao, 8))
        .valor(QStringLiteral("DESCRICAO"), Texto(c.observacao, 30))
        .valor(QStringLiteral("DATAATUAL"), Data(data))
        .valor(QStringLiteral("MATRATUAL"), Operador())
        .sql();
}

QString AlteracaoConcessao(const Concessao &c, const QDate &data)
{
    // Only the observation and the stamp change; user and function locate the row.
    return Comando::alteracao(Concessoes)
        .valor(QStringLiteral("DESCRICAO"), Texto(c.observacao, 30))
        .valor(QStringLiteral("DATAATUAL"), Data(data))
        .valor(QStringLiteral("MATRATUAL"), Operador())
        .onde(doUsuario({}, c.matricula))
        .onde(QStringLiteral("FUNCAO"), Texto(c.funcao, 8))
        .sql();
}

QString ExclusaoConcessao(const QString &matricula, const QString &funcao)
{
    return Comando::exclusao(Concessoes).onde(doUsuario({}, matricula)).onde(QStringLiteral("FUNCAO"), Texto(funcao, 8)).sql();
}

QString ExclusaoConcessoesUsuario(const QString &matricula)
{
    // Removes every grant of the user in the login company; the copy's replace mode runs it inside
    // the target's transaction.
    return Comando::exclusao(Concessoes).onde(doUsuario({}, matricula)).sql();
}

// --- the copy ----------------------------------------------------------------------------------

QString LeituraDestinosCopia(const QString &inicial, const QString &final, const QString &origem)
{
    // Bounds compare as 15-wide texts in the database's text order, so an inverted range returns
    // no row; the source is excluded so it never copies onto itself.
    return Comando::selecao(QStringLiteral("AMATR_MATRICULA AS CODIGO"), QStringLiteral("GRLAMATR"))
        .onde(QStringLiteral("AMATR_STS_ATIVA"), Texto(QStringLiteral("S"), 1))
        .onde(QStringLiteral("AMATR_MATRICULA"), Op::MaiorIgual, Texto(inicial, 15))
        .onde(QStringLiteral("AMATR_MATRICULA"), Op::MenorIgual, Texto(final, 15))
        .onde(QStringLiteral("AMATR_MATRICULA"), Op::Diferente, Texto(origem, 15))
        .resto(QStringLiteral("ORDER BY AMATR_MATRICULA"))
        .sql();
}

QString CopiaConcessoes(const QString &origem, const QString &destino, const QDate &data, bool soFaltantes)
{
    // The values of the new rows, each through its literal builder.
    const QString colunas = TextoSQL(sessao().EmpresaLogada, 2) + QStringLiteral(", ") + TextoSQL(destino, 15)
                            + QStringLiteral(", NOVAMATR.FUNCAO, NOVAMATR.DESCRICAO, ")
                            + DataSQL(data.toString(QStringLiteral("ddMMyyyy"))) + QStringLiteral(", ")
                            + TextoSQL(sessao().MatriculaUsuario, 15);
    Comando origemSel = Comando::selecao(colunas, QStringLiteral("AUTORIZAMATRZ NOVAMATR"));
    origemSel.onde(doUsuario(QStringLiteral("NOVAMATR"), origem));
    // Skips the functions the target already holds. Example: source F1 and F2, target F2, so only
    // F1 is inserted and F2 keeps its observation and stamp. Replace deletes first and needs no
    // filter.
    if (soFaltantes) {
        origemSel.ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("AUTORIZAMATRZ JA"))
                                    .onde(doUsuario(QStringLiteral("JA"), destino))
                                    .ondeColunas(QStringLiteral("JA.FUNCAO"), QStringLiteral("NOVAMATR.FUNCAO")));
    }
    // One statement per target: the rows move inside the database without passing through the
    // program.
    return Comando::insercaoSelecao(QStringLiteral("AUTORIZAMATRZ"),
                                    QStringLiteral("CODIGOEMP, MATRICULA, FUNCAO, DESCRICAO, DATAATUAL, MATRATUAL"), origemSel)
        .sql();
}

ResultadoCopia CopiaAutorizacoes(const QString &origem, const QString &inicial, const QString &final, ModoCopia modo)
{
    ResultadoCopia r;
    dao::Database &db = sessao().banco();
    // One date for the whole copy, read once before any target.
    const QDate data = DataConcessao();
    QStringList destinos;
    // The targets are read in full before any write, so grants written during the copy cannot
    // change the list.
    for (dao::Recordset rs = db.openRecordset(LeituraDestinosCopia(inicial, final, origem)); !rs.eof(); rs.moveNext())
        destinos << rs.text(QStringLiteral("CODIGO"));
    if (destinos.isEmpty()) {
        r.semDestinos = true;
        return r;
    }

    TratamentoErro t;
    t.chaveDuplicada = TextoRegistroDuplicado;   // another station granted the same meanwhile
    for (const QString &destino : std::as_const(destinos)) {
        try {
            // One transaction per target: a failure or early return rolls back only this target,
            // and the targets committed before it stay.
            dao::Transaction tr(db);
            if (modo == ModoCopia::Substitui) {
                // Replacing by nothing would leave the target with every function.
                const dao::Recordset n = db.openRecordset(ContagemConcessoes(origem));
                // Asked inside each target's transaction; an empty result or a zero count returns
                // at once, with the targets already committed kept and counted.
                if (n.isEmpty() || n.value(QStringLiteral("TITULOS")).toLongLong() == 0) {
                    r.origemVazia = true;
                    return r;   // rolled back: nothing of this target was written
                }
                // The delete and the insert-select share the transaction, so a failing insert
                // never leaves the target stripped of its grants.
                db.execute(ExclusaoConcessoesUsuario(destino));
            }
            // Only append mode turns on the filter of missing functions.
            db.execute(CopiaConcessoes(origem, destino, data, modo == ModoCopia::Acrescenta));
            tr.commit();
            // Counted only after the commit succeeds.
            ++r.destinosGravados;
        } catch (const std::exception &e) {
            // The target's transaction was rolled back when its scope ended.
            if (TrataErro(e, t) == Reacao::Fatal)
                r.fatal = true;
            else
                r.interrompida = true;
            // Either way the copy stops here: later targets are never tried, and destinosGravados
            // holds only those committed before.
            return r;
        }
    }
    return r;
}

// --- company access ----------------------------------------------------------------------------

QString LeituraEmpresaUnidades(const QString &empresa)
{
    // One row per unit of the company, in unit order; no row means the code is not in the view.
    return Comando::selecao(QStringLiteral("EMPRESA, NOMEABREV"), QStringLiteral("VIEWEMPUNIDS"))
        .onde(QStringLiteral("EMPRESA"), Texto(empresa, 2))
        .resto(QStringLiteral("ORDER BY UNIDADE"))
        .sql();
}

QString LeituraAcesso(const QString &empresa, const QString &matricula)
{
    // Takes the company as given, not the login company as the grant statements do.
    return Comando::selecao(QStringLiteral("CODIGOEMP, MATRICULA"), Acessos)
        .onde(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .onde(QStringLiteral("MATRICULA"), Texto(matricula, 15))
        .sql();
}

QString LeituraGradeAcessos(const QString &matricula)
{
    // DISTINCT folds the view's one row per unit into one row per company; Matricula here is
    // MATRATUAL, the author of the row.
    return Comando::selecao(QStringLiteral("DISTINCT P.CODIGOEMP AS Empresa, V.NOMEABREV AS Nome, P.MATRATUAL AS Matricula, "
                                           "P.DATAATUAL AS DATAATUAL"),
                            QStringLiteral("PERMISSAOZ P, VIEWEMPUNIDS V"))
        .ondeExpressao(QStringLiteral("P.CODIGOEMP = V.EMPRESA"))
        .onde(QStringLiteral("P.MATRICULA"), Texto(matricula, 15))
        .resto(QStringLiteral("ORDER BY P.CODIGOEMP"))
        .sql();
}

QString InsercaoAcesso(const QString &empresa, const QString &matricula, const QDate &data)
{
    return Comando::insercao(Acessos)
        .valor(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .valor(QStringLiteral("MATRICULA"), Texto(matricula, 15))
        .valor(QStringLiteral("DATAATUAL"), Data(data))
        .valor(QStringLiteral("MATRATUAL"), Operador())
        .sql();
}

QString AlteracaoAcesso(const QString &empresa, const QString &matricula, const QDate &data)
{
    // Refreshes only the stamp; company and user locate the row.
    return Comando::alteracao(Acessos)
        .valor(QStringLiteral("DATAATUAL"), Data(data))
        .valor(QStringLiteral("MATRATUAL"), Operador())
        .onde(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .onde(QStringLiteral("MATRICULA"), Texto(matricula, 15))
        .sql();
}

QString ExclusaoAcesso(const QString &empresa, const QString &matricula)
{
    return Comando::exclusao(Acessos)
        .onde(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .onde(QStringLiteral("MATRICULA"), Texto(matricula, 15))
        .sql();
}

// --- pick lists --------------------------------------------------------------------------------

QString ListaUsuariosAtivos()
{
    // Uses the same AMATR_STS_ATIVA filter as the copy's targets.
    return Comando::selecao(QStringLiteral("AMATR_MATRICULA AS CODIGO, AMATR_NOME AS NOME"), QStringLiteral("GRLAMATR"))
        .onde(QStringLiteral("AMATR_STS_ATIVA"), Texto(QStringLiteral("S"), 1))
        .resto(QStringLiteral("ORDER BY AMATR_MATRICULA"))
        .sql();
}

QString ListaUsuariosComConcessoes()
{
    // Correlated on P.MATRICULA: true when the user holds at least one grant in the login company.
    const Comando concedidas = Comando::selecao(QStringLiteral("1"), QStringLiteral("AUTORIZAMATRZ A"))
                                   .onde(QStringLiteral("A.CODIGOEMP"), Empresa())
                                   .ondeColunas(QStringLiteral("A.MATRICULA"), QStringLiteral("P.MATRICULA"));
    return Comando::selecao(QStringLiteral("P.MATRICULA AS CODIGO, G.AMATR_NOME AS NOME"),
                            QStringLiteral("PERMISSAOZ P, GRLAMATR G"))
        .ondeExpressao(QStringLiteral("G.AMATR_MATRICULA = P.MATRICULA"))
        .onde(QStringLiteral("P.CODIGOEMP"), Empresa())
        .ondeExiste(concedidas)
        .resto(QStringLiteral("ORDER BY P.MATRICULA"))
        .sql();
}

QString ListaUsuariosComAcesso()
{
    return Comando::selecao(QStringLiteral("P.MATRICULA AS CODIGO, G.AMATR_NOME AS NOME"),
                            QStringLiteral("PERMISSAOZ P, GRLAMATR G"))
        .ondeExpressao(QStringLiteral("G.AMATR_MATRICULA = P.MATRICULA"))
        .onde(QStringLiteral("P.CODIGOEMP"), Empresa())
        .resto(QStringLiteral("ORDER BY P.MATRICULA"))
        .sql();
}

QString ListaFuncoes()
{
    // Fixed text with no outside value, so it needs no literal builder.
    return QStringLiteral("SELECT FUNCAO AS CODIGO, DESCRICAO AS NOME FROM ZYMZQMENUSEL ORDER BY FUNCAO");
}

QString ListaFuncoesConcedidas()
{
    // Correlated on Z.FUNCAO: a function stays when any grant of the login company names it; a
    // granted code missing from the catalogue is never listed.
    const Comando usadas = Comando::selecao(QStringLiteral("1"), QStringLiteral("AUTORIZAMATRZ A"))
                               .onde(QStringLiteral("A.CODIGOEMP"), Empresa())
                               .ondeColunas(QStringLiteral("A.FUNCAO"), QStringLiteral("Z.FUNCAO"));
    return Comando::selecao(QStringLiteral("Z.FUNCAO AS CODIGO, Z.DESCRICAO AS NOME"), QStringLiteral("ZYMZQMENUSEL Z"))
        .ondeExiste(usadas)
        .resto(QStringLiteral("ORDER BY Z.FUNCAO"))
        .sql();
}

QString ListaEmpresas()
{
    // DISTINCT collapses the units of the view into one row per company.
    return QStringLiteral("SELECT DISTINCT EMPRESA AS CODIGO, NOMEABREV AS NOME FROM VIEWEMPUNIDS ORDER BY EMPRESA");
}

QString ListaEmpresasComAcesso()
{
    // Without DISTINCT, a company with several units appears once per unit; an access row of any
    // user counts.
    return QStringLiteral("SELECT V.EMPRESA AS CODIGO, V.NOMEABREV AS NOME FROM VIEWEMPUNIDS V WHERE EXISTS "
                          "(SELECT 1 FROM PERMISSAOZ P WHERE P.CODIGOEMP = V.EMPRESA) ORDER BY V.EMPRESA");
}

}   // namespace zq

/*
 * Builds the SQL text of the location register over GRLALOCA and returns it as strings; running it
 * is left to the caller. Two helpers narrow each statement: escopo adds the company and unit, and
 * chave adds the location code on top of that. Statements that work on one depositor's locations
 * also filter ALOCA_DESC_STATUS by the owner text. The delete returns two statements that must run
 * in the order given. Each carries a NOT EXISTS guard, so it deletes nothing when its condition
 * fails.
 */
#include "stock/CadastroLocalizacoes.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "stock/Localizacoes.h"

namespace zq::locais {

namespace {

// Latin-1 conversion for the column and table names written as literals throughout the file.
QString S(const char *s) { return QString::fromLatin1(s); }

// The register stores its yes/no flags as one character, 'S' for true and 'N' for false;
// TextoBloqueio reads the 'S' back.
Valor SimNao(bool sim) { return Texto(sim ? S("S") : S("N"), 1); }

// Returns the same Comando, so callers can keep chaining conditions after the scope.
Comando &escopo(Comando &c, const Escopo &e)
{
    return c.onde(S("ALOCA_EMPRESA"), Texto(e.empresa, 2)).onde(S("ALOCA_UNIDADE"), Texto(e.unidade, 8));
}

// The key is scope plus code without the owner, so a statement narrowed by chave finds the code
// whoever owns it.
Comando &chave(Comando &c, const Escopo &e, const QString &codigo)
{
    return escopo(c, e).onde(S("ALOCA_LOCALIZACAO"), Texto(codigo, 10));
}

}   // namespace

QString CodigoLocal(const QString &codigo) { return PreencheTexto(codigo, 10); }

QString LeituraLocal(const Escopo &e, const QString &codigo)
{
    Comando c = Comando::selecao(S("*"), S("GRLALOCA"));
    return chave(c, e, codigo).sql();
}

QString LeituraLocaisDono(const Escopo &e, const QString &dono)
{
    Comando c = Comando::selecao(S("ALOCA_LOCALIZACAO AS LOCALIZACAO, ALOCA_GENERICO AS GENERICO, "
                                   "ALOCA_BLOQUEADO AS BLOQCONSUMO, ALOCA_BLOQUEIO_MRP AS BLOQMRP, "
                                   "ALOCA_STATUS AS STATUS, ALOCA_DESC_ABREV AS DESC_ABREV, ALOCA_DESCRICAO AS DESCRICAO"),
                                 S("GRLALOCA"));
    // "ORDER BY 1" sorts on the first selected column, the location code.
    return escopo(c, e).onde(S("ALOCA_DESC_STATUS"), Texto(dono, 20)).resto(S("ORDER BY 1")).sql();
}

QString ListaLocaisDono(const Escopo &e, const QString &dono)
{
    Comando c = Comando::selecao(S("ALOCA_LOCALIZACAO as Codigo, ALOCA_DESCRICAO as Nome"), S("GRLALOCA"));
    return escopo(c, e).onde(S("ALOCA_DESC_STATUS"), Texto(dono, 20)).resto(S("ORDER BY 1")).sql();
}

// The comparison on the owner is strict, so the current owner's own rows are left out. The owner
// sorts descending only for the previous owner, which puts the nearest smaller owner first; within
// one owner the codes stay ascending. Example: with owners A, B and C and the current one B,
// proximo returns C's rows first and the other direction returns A's.
QString LeituraDonoVizinho(const Escopo &e, const QString &dono, bool proximo)
{
    Comando c = Comando::selecao(S("*"), S("GRLALOCA"));
    return escopo(c, e)
        .onde(S("ALOCA_DESC_STATUS"), proximo ? Op::Maior : Op::Menor, Texto(dono, 20))
        .resto(proximo ? S("ORDER BY ALOCA_DESC_STATUS ASC, ALOCA_LOCALIZACAO ASC")
                       : S("ORDER BY ALOCA_DESC_STATUS DESC, ALOCA_LOCALIZACAO ASC"))
        .sql();
}

// Counts rows, not quantity, so a stock row holding zero still makes the count non-zero.
QString ContaEstoqueLocal(const Escopo &e, const QString &codigo)
{
    return Comando::selecao(S("COUNT(*) AS TITULOS"), S("ADMAESTQ"))
        .onde(S("AESTQ_EMPRESA"), Texto(e.empresa, 2))
        .onde(S("AESTQ_UNIDADE"), Texto(e.unidade, 8))
        .onde(S("AESTQ_LOCALIZACAO"), Texto(codigo, 10))
        .sql();
}

// Only the register's fields come from the record. The capacity columns get fixed values: not
// unique, items and lots allowed, "00000" as the item and lot maxima, and zero weight, volume and
// area.
QString InsereLocal(const Escopo &e, const RegistroLocal &r)
{
    return Comando::insercao(S("GRLALOCA"))
        .valor(S("ALOCA_EMPRESA"), Texto(e.empresa, 2))
        .valor(S("ALOCA_UNIDADE"), Texto(e.unidade, 8))
        .valor(S("ALOCA_LOCALIZACAO"), Texto(r.localizacao, 10))
        .valor(S("ALOCA_DESCRICAO"), Texto(r.descricao, 80))
        .valor(S("ALOCA_DESC_ABREV"), Texto(r.descAbrev, 20))
        .valor(S("ALOCA_DESC_STATUS"), Texto(r.dono, 20))
        .valor(S("ALOCA_BLOQUEIO_MRP"), SimNao(r.bloqueioMrp))
        .valor(S("ALOCA_BLOQUEADO"), SimNao(r.bloqueado))
        .valor(S("ALOCA_GENERICO"), Texto(r.uso, 1))
        .valor(S("ALOCA_UNICO"), Texto(S("N"), 1))
        .valor(S("ALOCA_PERM_ITENS"), Texto(S("S"), 1))
        .valor(S("ALOCA_MAX_ITENS"), Texto(S("00000"), 5))
        .valor(S("ALOCA_PERM_LOTES"), Texto(S("S"), 1))
        .valor(S("ALOCA_MAX_LOTES"), Texto(S("00000"), 5))
        .valor(S("ALOCA_MAX_PESO"), Inteiro(0))
        .valor(S("ALOCA_MAX_VOLUME"), Inteiro(0))
        .valor(S("ALOCA_MAX_AREA"), Inteiro(0))
        .valor(S("ALOCA_STATUS"), Texto(r.inativo ? local::Inativa : local::Ativa, 1))
        .sql();
}

// The owner and code appear only as conditions, so a location of another owner matches no row and
// the update changes nothing.
QString AlteraLocal(const Escopo &e, const RegistroLocal &r)
{
    Comando c = Comando::alteracao(S("GRLALOCA"));
    c.valor(S("ALOCA_DESCRICAO"), Texto(r.descricao, 80))
        .valor(S("ALOCA_DESC_ABREV"), Texto(r.descAbrev, 20))
        .valor(S("ALOCA_BLOQUEIO_MRP"), SimNao(r.bloqueioMrp))
        .valor(S("ALOCA_BLOQUEADO"), SimNao(r.bloqueado))
        .valor(S("ALOCA_GENERICO"), Texto(r.uso, 1))
        .valor(S("ALOCA_STATUS"), Texto(r.inativo ? local::Inativa : local::Ativa, 1));
    return escopo(c, e)
        .onde(S("ALOCA_DESC_STATUS"), Texto(r.dono, 20))
        .onde(S("ALOCA_LOCALIZACAO"), Texto(r.localizacao, 10))
        .sql();
}

// The stock test is a subquery of the delete itself, so the check and the removal happen in one
// statement rather than in a separate read followed by a delete.
QStringList ExcluiLocal(const Escopo &e, const QString &codigo, const QString &dono)
{
    Comando estoque = Comando::selecao(S("1"), S("ADMAESTQ"));
    estoque.onde(S("AESTQ_EMPRESA"), Texto(e.empresa, 2))
        .onde(S("AESTQ_UNIDADE"), Texto(e.unidade, 8))
        .onde(S("AESTQ_LOCALIZACAO"), Texto(codigo, 10));
    Comando local = Comando::exclusao(S("GRLALOCA"));
    chave(local, e, codigo)
        .onde(S("ALOCA_DESC_STATUS"), Texto(dono, 20))
        .ondeExpressao(S("NOT EXISTS (") + estoque.sql() + S(")"));

    // The companion rows go only when no GRLALOCA row of the code remains, whoever owns it. If the
    // first statement deleted nothing, the companions stay.
    Comando ainda = Comando::selecao(S("1"), S("GRLALOCA"));
    chave(ainda, e, codigo);
    const QString companheiras = Comando::exclusao(S("GRLALOCO"))
                                     .onde(S("ALOCO_EMPRESA"), Texto(e.empresa, 2))
                                     .onde(S("ALOCO_UNIDADE"), Texto(e.unidade, 8))
                                     .onde(S("ALOCO_LOCALIZACAO"), Texto(codigo, 10))
                                     .ondeExpressao(S("NOT EXISTS (") + ainda.sql() + S(")"))
                                     .sql();
    return {local.sql(), companheiras};
}

QString TextoUso(const QString &generico)
{
    // Blank or unknown use letters fall through to "Indefinido".
    if (generico == local::UsoGenerico)
        return QStringLiteral("Genérico");
    if (generico == local::UsoExpedicao)
        return QStringLiteral("Expedição");
    if (generico == local::UsoProducao)
        return QStringLiteral("Produção");
    return QStringLiteral("Indefinido");
}

// Only an exact "S" shows as blocked; a blank or any other letter gives an empty cell.
QString TextoBloqueio(const QString &flag) { return flag == QLatin1String("S") ? QStringLiteral("Bloqueado") : QString(); }

// Any status other than the active letter, a blank included, shows as "N".
QString TextoAtiva(const QString &status) { return status == local::Ativa ? QStringLiteral("S") : QStringLiteral("N"); }

}   // namespace zq::locais

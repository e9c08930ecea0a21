/*
 * Builds the SQL text for the function catalogue and runs its load from the menu. The statement
 * builders only return strings, each keyed by FUNCAO fixed to width 8. LeCatalogo and
 * CarregaCatalogoMenu are the two functions here that reach the database. LinhaFuncao turns the
 * current row of any read of the Colunas list into a FuncaoCatalogo, which the insert and update
 * builders take back.
 */
#include "shell/CatalogoFuncoes.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Menu.h"
#include "core/forms/Mensagens.h"

namespace zq {

namespace {

const QString Tabela = QStringLiteral("ZYMZQMENUSEL");
const QString Colunas = QStringLiteral("FUNCAO, DESCRICAO, NOME, MODULO");

}   // namespace

FuncaoCatalogo LinhaFuncao(const dao::Recordset &rs)
{
    // The texts lose their trailing white space, while FUNCAO stays as stored so it can be used
    // again as a key.
    const auto texto = [&rs](const char *coluna) { return SemBrancosFinais(rs.text(coluna), BrancosFinais::TodoEspaco); };
    return {rs.text("FUNCAO"), texto("DESCRICAO"), texto("NOME"), texto("MODULO")};
}

QString ModuloCatalogo() { return tituloAplicacao(); }

QString ChaveFuncao(const QString &codigo) { return PreencheTexto(codigo, 8); }

QString LeituraFuncao(const QString &codigo)
{
    return Comando::selecao(Colunas, Tabela)
        .onde(QStringLiteral("FUNCAO"), Texto(codigo, 8))
        .resto(QStringLiteral("ORDER BY FUNCAO"))
        .sql();
}

QString LeituraFuncaoVizinha(bool anterior, const QString &codigo, bool inclusivo)
{
    // For example, anterior without inclusivo gives FUNCAO < code in descending order, so the
    // first row is the nearest code below. With inclusivo the code's own row comes first if it
    // exists.
    const Op op = anterior ? (inclusivo ? Op::MenorIgual : Op::Menor) : (inclusivo ? Op::MaiorIgual : Op::Maior);
    return Comando::selecao(Colunas, Tabela)
        .onde(QStringLiteral("FUNCAO"), op, Texto(codigo, 8))
        .resto(anterior ? QStringLiteral("ORDER BY FUNCAO DESC") : QStringLiteral("ORDER BY FUNCAO"))
        .sql();
}

QString ContagemConcessoesFuncao(const QString &codigo)
{
    return Comando::selecao(QStringLiteral("COUNT(*) AS TITULOS"), QStringLiteral("AUTORIZAMATRZ"))
        .onde(QStringLiteral("FUNCAO"), Texto(codigo, 8))
        .sql();
}

QVector<FuncaoCatalogo> LeCatalogo()
{
    QVector<FuncaoCatalogo> out;
    dao::Recordset rs = sessao().banco().openRecordset(
        Comando::selecao(Colunas, Tabela).resto(QStringLiteral("ORDER BY FUNCAO")).sql());
    for (; !rs.eof(); rs.moveNext())
        out.append(LinhaFuncao(rs));
    return out;
}

QString InsercaoFuncao(const FuncaoCatalogo &f)
{
    return Comando::insercao(Tabela)
        .valor(QStringLiteral("FUNCAO"), Texto(f.funcao, 8))
        .valor(QStringLiteral("DESCRICAO"), Texto(f.descricao, 80))
        .valor(QStringLiteral("NOME"), Texto(f.nome, 80))
        .valor(QStringLiteral("MODULO"), Texto(f.modulo, 80))
        .sql();
}

// FUNCAO appears only in the WHERE clause, so an update never changes a row's key.
QString AlteracaoFuncao(const FuncaoCatalogo &f)
{
    return Comando::alteracao(Tabela)
        .valor(QStringLiteral("NOME"), Texto(f.nome, 80))
        .valor(QStringLiteral("DESCRICAO"), Texto(f.descricao, 80))
        .valor(QStringLiteral("MODULO"), Texto(f.modulo, 80))
        .onde(QStringLiteral("FUNCAO"), Texto(f.funcao, 8))
        .sql();
}

QString ExclusaoFuncao(const QString &codigo)
{
    return Comando::exclusao(Tabela).onde(QStringLiteral("FUNCAO"), Texto(codigo, 8)).sql();
}

bool CarregaCatalogoMenu()
{
    const QString modulo = ModuloCatalogo().trimmed();
    for (const EntradaMenu &e : EntradasMenu()) {
        // "mnuArquivo" passes the prefix test, and an entry without a code is skipped whatever its
        // name.
        if (e.nome.left(3).toUpper() != QLatin1String("MNU") || !e.temCodigo())
            continue;
        // The module text is read once, before the loop, and shared by every entry.
        const FuncaoCatalogo f{CodigoFuncao(e.codigo), e.legenda.trimmed(), e.nome.trimmed(), modulo};
        bool existe = false;
        try {
            // Whether the row exists decides below between UPDATE and INSERT.
            existe = !sessao().banco().openRecordset(LeituraFuncao(f.funcao)).eof();
        } catch (const std::exception &erro) {
            // A read error that is not fatal leaves existe false, so the entry is then written as
            // an insert.
            if (TrataErro(erro) == Reacao::Fatal)
                return false;
        }
        // Only a fatal write status ends the load; any other status moves on to the next entry.
        if (Grava(existe ? AlteracaoFuncao(f) : InsercaoFuncao(f)) == StatusGravacao::Fatal)
            return false;
    }
    return true;
}

}   // namespace zq

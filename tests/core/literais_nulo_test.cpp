// A NUL inside a text never reaches a statement: every literal builder refuses it with error 5
// instead of handing the driver a statement it would cut at the NUL.

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>
#include <functional>

using namespace zq;

namespace {

TEST(LiteraisNulo, EveryLiteralBuilderRefusesANul)
{
    const QString nulo = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    const std::pair<const char *, std::function<void()>> construtores[] = {
        {"TextoSQL", [&] { TextoSQL(nulo, 10); }},
        {"NumeroCodigoSQL", [&] { NumeroCodigoSQL(nulo, 10); }},
        {"LivreSQL", [&] { LivreSQL(nulo); }},
        {"LikeLiteralSQL", [&] { LikeLiteralSQL(nulo, true, QStringLiteral("POSTGRESQL")); }},
        {"Texto", [&] { Comando::insercao(QStringLiteral("T")).valor(QStringLiteral("C"), Texto(nulo, 10)).sql(QStringLiteral("SQLITE")); }},
        {"Texto without width", [&] { Texto(nulo, -1); }},
        {"TextoLivre", [&] { TextoLivre(nulo, 0); }},
        {"Codigo", [&] { Codigo(nulo, 10); }},
        {"condition", [&] { Comando::selecao(QStringLiteral("*"), QStringLiteral("T")).onde(QStringLiteral("C"), Texto(nulo, 4)).sql(QStringLiteral("SQLITE")); }},
    };
    for (const auto &[nome, constroi] : construtores) {
        SCOPED_TRACE(nome);
        try {
            constroi();
            ADD_FAILURE() << "no error";
        } catch (const ErroExecucao &e) {
            EXPECT_EQ(e.numero(), ErroArgumentoInvalido);
            EXPECT_TRUE(e.descricao().contains(QStringLiteral("caractere nulo"))) << e.descricao().toStdString();
        }
    }
    // Other control characters are the caller's to refuse; they do not cut a statement.
    EXPECT_EQ(TextoSQL(QStringLiteral("A\tB"), 4), QStringLiteral("'A\tB '"));
    EXPECT_NO_THROW(Texto(QStringLiteral("sem nulo"), 10));
}

}   // namespace

// Characters beyond U+FFFF written for SQLite: which literals are split around them into char(),
// and that everything else of the statement stays as written.

#include "platform/DaoSuplementares.h"

#include <gtest/gtest.h>

using namespace zq::dao;

namespace {

// U+1F600 and U+1F44D (128512 and 128077), as the program's text holds them: two UTF-16 units each.
const QString Sorriso = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString Polegar = QString::fromUtf8("\xF0\x9F\x91\x8D");

struct CasoReescrita {
    const char *nome;
    QString comando;
    QString esperado;
};

}   // namespace

TEST(LiteraisSuplementares, EachLiteralHoldingSuchACharacterIsSplitAroundIt)
{
    const QString s = Sorriso, p = Polegar;
    const CasoReescrita casos[] = {
        {"in the middle", "INSERT INTO CEP (ENDERECO) VALUES ('RUA DAS FLORES " + s + " FIM')",
         "INSERT INTO CEP (ENDERECO) VALUES (('RUA DAS FLORES ' || char(128512) || ' FIM'))"},
        {"at the start", "SELECT 1 WHERE A = '" + s + "X'", "SELECT 1 WHERE A = (char(128512) || 'X')"},
        {"at the end", "SELECT 1 WHERE A = 'X" + s + "'", "SELECT 1 WHERE A = ('X' || char(128512))"},
        {"alone", "SELECT '" + s + "'", "SELECT (char(128512))"},
        {"two together", "SELECT 'a" + s + p + "b'", "SELECT ('a' || char(128512, 128077) || 'b')"},
        {"several apart", "SELECT 'a" + s + "b" + p + "c" + s + "'",
         "SELECT ('a' || char(128512) || 'b' || char(128077) || 'c' || char(128512))"},
        {"two literals, one plain", "UPDATE T SET A = 'x" + s + "', B = 'plain' WHERE C = '" + p + "y'",
         "UPDATE T SET A = ('x' || char(128512)), B = 'plain' WHERE C = (char(128077) || 'y')"},
        {"doubled quotes kept in their part", "SELECT 'it''s " + s + " ''ok'''",
         "SELECT ('it''s ' || char(128512) || ' ''ok''')"},
        {"a LIKE pattern and its escape", "SELECT 1 WHERE A LIKE '%" + s + "!%%' ESCAPE '!'",
         "SELECT 1 WHERE A LIKE ('%' || char(128512) || '!%%') ESCAPE '!'"},
        {"accents stay in the text", "SELECT 'João " + s + " ç'", "SELECT ('João ' || char(128512) || ' ç')"},
        {"a lone half as U+FFFD", "SELECT 'a" + QString(QChar(0xD83D)) + "b'", "SELECT ('a' || char(65533) || 'b')"},
        {"a lone low half as U+FFFD", "SELECT '" + QString(QChar(0xDE00)) + "'", "SELECT (char(65533))"},
    };
    for (const CasoReescrita &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(sqliteLiteralsWithinBmp(c.comando), c.esperado);
        EXPECT_FALSE(holdsSurrogates(sqliteLiteralsWithinBmp(c.comando)));
    }
}

TEST(LiteraisSuplementares, TextOutsideLiteralsIsKeptAsWritten)
{
    const QString s = Sorriso;
    const QString sem[] = {
        QStringLiteral("SELECT 'RUA DAS FLORES', 'it''s' FROM CEP WHERE A LIKE 'x%' ESCAPE '!'"),
        QStringLiteral("SELECT 'João' -- comentário\n FROM T"),
        QStringLiteral("SELECT 'aberto"),
        QString(),
    };
    for (const QString &c : sem) {
        const QString lido = sqliteLiteralsWithinBmp(c);
        EXPECT_EQ(lido, c);
        // The same text: no copy was made of a statement without such a character.
        EXPECT_EQ(lido.constData(), c.constData());
    }
    // Where the character is no literal's, nothing is rewritten: a name in double quotes (a quote
    // inside it opens no literal), a comment, a literal that never closes.
    const QString fora[] = {
        "SELECT \"" + s + "'\" FROM T WHERE A = 'b'",
        "SELECT 1 -- '" + s + "\n FROM T",
        "SELECT 1 /* '" + s + "' */ FROM T",
        "SELECT 'a" + s,
    };
    for (const QString &c : fora)
        EXPECT_EQ(sqliteLiteralsWithinBmp(c), c) << c.toStdString();
    // After a comment or a name the literals are read again.
    EXPECT_EQ(sqliteLiteralsWithinBmp("SELECT \"it's\" -- it's\n, '" + s + "' /* ' */, '" + s + "'"),
              QStringLiteral("SELECT \"it's\" -- it's\n, (char(128512)) /* ' */, (char(128512))"));
}

TEST(LiteraisSuplementares, TellsSurrogatesApart)
{
    EXPECT_FALSE(holdsSurrogates(QStringLiteral("João ç ü € \uFFFD")));
    EXPECT_TRUE(holdsSurrogates(Sorriso));
    EXPECT_TRUE(holdsSurrogates(QString(QChar(0xDC00))));
}

TEST(LiteraisSuplementares, NoLoneHalfReachesADriver)
{
    const QString a(QChar(0xD83D)), b(QChar(0xDE00)), r(QChar(0xFFFD)), s = Sorriso;
    struct Caso {
        const char *nome;
        QString comando, postgres, sqlite;
    };
    const Caso casos[] = {
        {"a first half before the closing quote", "UPDATE T SET V = 'RUA" + a + "', W = ' || V --' WHERE ID = 1",
         "UPDATE T SET V = 'RUA" + r + "', W = ' || V --' WHERE ID = 1",
         "UPDATE T SET V = 'RUA" + r + "', W = ' || V --' WHERE ID = 1"},
        {"a first half before a padding blank", "SELECT 'AB" + a + "  '", "SELECT 'AB" + r + "  '", "SELECT 'AB" + r + "  '"},
        {"a second half alone", "SELECT '" + b + "x'", "SELECT '" + r + "x'", "SELECT '" + r + "x'"},
        // U+FFFD is within the 16-bit range: only the whole one goes to SQLite as char().
        {"halves around a whole one", "SELECT '" + a + s + b + "'", "SELECT '" + r + s + r + "'",
         "SELECT ('" + r + "' || char(128512) || '" + r + "')"},
        {"a half outside any literal", "SELECT 1 -- " + a, "SELECT 1 -- " + r, "SELECT 1 -- " + r},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(statementForDriver(c.comando, false), c.postgres);
        EXPECT_EQ(statementForDriver(c.comando, true), c.sqlite);
    }
    // A statement without a half, and one with whole pairs on PostgreSQL, go as they are, uncopied.
    const QString inteiros[] = {QStringLiteral("SELECT 'João' FROM T"), "SELECT '" + s + "'"};
    for (const QString &c : inteiros) {
        const QString lido = statementForDriver(c, false);
        EXPECT_EQ(lido, c);
        EXPECT_EQ(lido.constData(), c.constData());
    }
    const QString simples = QStringLiteral("SELECT 'João' FROM T");
    const QString paraSqlite = statementForDriver(simples, true);
    EXPECT_EQ(paraSqlite.constData(), simples.constData());
}

TEST(LiteraisSuplementares, ALongLiteralStaysWithinSqlitesLimits)
{
    // SQLite takes at most 127 arguments in a function and 1,000 levels in an expression.
    const auto maiorArgumentos = [](const QString &sql) {
        int maior = 0;
        for (qsizetype i = sql.indexOf(QStringLiteral("char(")); i >= 0; i = sql.indexOf(QStringLiteral("char("), i + 1))
            maior = std::max(maior, int(sql.mid(i, sql.indexOf(QLatin1Char(')'), i) - i).count(QLatin1Char(',')) + 1));
        return maior;
    };
    // A bound of the expression's depth: the parentheses nested, each level a chain of operands.
    const auto profundidade = [](const QString &sql) {
        std::vector<int> cadeias{0};
        int maiorNivel = 0, maiorCadeia = 0;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            if (sql.at(i) == QLatin1Char('(')) {
                cadeias.push_back(0);
                maiorNivel = std::max(maiorNivel, int(cadeias.size()));
            } else if (sql.at(i) == QLatin1Char(')')) {
                cadeias.pop_back();
            } else if (QStringView(sql).mid(i, 4) == QLatin1String(" || ")) {
                maiorCadeia = std::max(maiorCadeia, ++cadeias.back());
            }
        }
        return maiorNivel * (maiorCadeia + 1);
    };
    QString entreLetras;
    for (int i = 0; i < 5000; ++i)
        entreLetras += QLatin1Char('a') + Sorriso;
    const QString textos[] = {QString(Sorriso).repeated(128), QString(Sorriso).repeated(5000), entreLetras};
    for (const QString &t : textos) {
        const QString sql = sqliteLiteralsWithinBmp("SELECT '" + t + "'");
        EXPECT_LE(maiorArgumentos(sql), CodigosPorChar);
        EXPECT_LT(profundidade(sql), 1000);
        EXPECT_FALSE(holdsSurrogates(sql));
    }
    EXPECT_EQ(sqliteLiteralsWithinBmp("SELECT '" + QString(Sorriso).repeated(101) + "'"),
              "SELECT (char(" + QStringList(100, QStringLiteral("128512")).join(QStringLiteral(", ")) + ") || char(128512))");
}

TEST(LiteraisSuplementares, LoneHalvesLeftOutOfAFieldKeepTheCaretAmongWhatStays)
{
    const QString a(QChar(0xD83D)), b(QChar(0xDE00)), s = Sorriso;
    struct Caso {
        const char *nome;
        QString texto;
        int cursor;
        QString fica;
        int cursorDepois;
    } casos[] = {
        {"a first half last, the caret after it", "ABC" + a, 4, "ABC", 3},
        {"a half before the caret, one after it", "A" + b + "B" + a + "C", 3, "ABC", 2},
        {"whole pairs kept", "A" + s + a, 3, "A" + s, 3},
        {"nothing to leave out", "A" + s, 1, "A" + s, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        int cursor = c.cursor;
        EXPECT_EQ(loneHalvesDropped(c.texto, &cursor), c.fica);
        EXPECT_EQ(cursor, c.cursorDepois);
    }
}

// Characters beyond U+FFFF written for SQLite: which literals are split around them into char(),
// a comment's written as U+FFFD, a statement holding one anywhere else refused, and everything
// else of the statement as written.

#include "platform/DaoSuplementares.h"

#include <gtest/gtest.h>

using namespace zq::dao;

namespace {

// U+1F600 and U+1F44D (128512 and 128077), as the program's text holds them: two UTF-16 units each.
const QString Sorriso = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString Polegar = QString::fromUtf8("\xF0\x9F\x91\x8D");

// One rewrite case: the name shown by SCOPED_TRACE, the statement as the program holds it, and
// what is expected back, either the rewritten statement or, in the comment and name cases below,
// the refusal text.
struct CasoReescrita {
    const char *nome;
    QString comando;
    QString esperado;
};

}   // namespace

// A literal holding a character beyond U+FFFF becomes a parenthesised concatenation of its plain
// parts and char() calls. Empty parts are left out, so a literal of that character alone gives
// (char(128512)). Neighbouring characters share one call, as in char(128512, 128077). A lone half
// of a pair becomes char(65533).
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
    // The second check runs on the rewritten text: whatever the input held, whole pairs or lone
    // halves, no surrogate unit is left in it.
    for (const CasoReescrita &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(sqliteStatementWithinBmp(c.comando), c.esperado);
        EXPECT_FALSE(holdsSurrogates(sqliteStatementWithinBmp(c.comando)));
    }
}

TEST(LiteraisSuplementares, AStatementWithoutSuchACharacterIsKeptUncopied)
{
    // None of these holds a surrogate, including a comment with accents, a literal never closed
    // and a null string, so each comes back as the same shared data.
    const QString sem[] = {
        QStringLiteral("SELECT 'RUA DAS FLORES', 'it''s' FROM CEP WHERE A LIKE 'x%' ESCAPE '!'"),
        QStringLiteral("SELECT 'João' -- comentário\n FROM T"),
        QStringLiteral("SELECT 'aberto"),
        QString(),
    };
    for (const QString &c : sem) {
        const QString lido = sqliteStatementWithinBmp(c);
        EXPECT_EQ(lido, c);
        // The same text: no copy was made of a statement without such a character.
        EXPECT_EQ(lido.constData(), c.constData());
    }
}

namespace {

// What SQLite's driver is handed, or the text of the layer's refusal.
QString paraSqlite(const QString &sql)
{
    // The second argument is true for SQLite, as the cases here use it. A refusal is turned into
    // its text so that a case can expect either a rewritten statement or the refusal through one
    // comparison.
    try {
        return statementForDriver(sql, true);
    } catch (const DaoError &e) {
        // As the engine refuses a statement: a failed call, not a lost connection.
        EXPECT_EQ(e.numero(), ErrOdbcCallFailed);
        // Checked so that a refused statement is not taken for a lost connection by whoever
        // handles the error.
        EXPECT_EQ(e.kind(), ErrorKind::Other);
        return e.descricao();
    }
}

}   // namespace

TEST(LiteraisSuplementares, OutsideALiteralSuchACharacterIsBlankedInACommentAndRefusedElsewhere)
{
    // r is the replacement character written into comments, and recusa is the refusal text that a
    // case expects when the character sits in a name, a bare word or an unclosed literal.
    const QString s = Sorriso, r(QChar(0xFFFD)), recusa = TextoSuplementarForaDeLiteral;
    const CasoReescrita casos[] = {
        {"a block comment", "UPDATE T SET V = 'k' /* " + s + " */ WHERE ID = '01'",
         "UPDATE T SET V = 'k' /* " + r + " */ WHERE ID = '01'"},
        {"a line comment before a line break", "UPDATE T SET V = 'k' -- " + s + "\nWHERE ID = '01'",
         "UPDATE T SET V = 'k' -- " + r + "\nWHERE ID = '01'"},
        {"a line comment at the end", "SELECT 1 -- " + s + Polegar, "SELECT 1 -- " + r + r},
        {"a block comment that never closes", "SELECT 1 /* " + s, "SELECT 1 /* " + r},
        {"a block comment opened by /*/", "SELECT 1 /*/ " + s + " */, '" + s + "'",
         "SELECT 1 /*/ " + r + " */, (char(128512))"},
        // A quote inside a comment or a name opens no literal: the literal after it is split.
        {"comments holding quotes", "SELECT 1 -- it's " + s + "\n, '" + s + "' /* ' */, '" + s + "'",
         "SELECT 1 -- it's " + r + "\n, (char(128512)) /* ' */, (char(128512))"},
        {"names holding quotes", "SELECT \"it's\", [it's], `it``s'`, '" + s + "' FROM T",
         "SELECT \"it's\", [it's], `it``s'`, (char(128512)) FROM T"},
        {"a name in double quotes", "UPDATE T SET V = 'k' WHERE \"ID" + s + "\" = '01'", recusa},
        {"after a doubled quote of a name", "SELECT \"a\"\"'" + s + "\" FROM T", recusa},
        {"a name in brackets", "SELECT [ID " + s + "'] FROM T WHERE A = 'b'", recusa},
        {"a name in back-quotes", "SELECT `ID " + s + "` FROM T", recusa},
        {"a bare name", "UPDATE T SET V = 'k' " + s + " WHERE ID = '01'", recusa},
        {"a literal that never closes", "SELECT 'a" + s, recusa},
        {"a name that never closes", "SELECT [a" + s, recusa},
    };
    for (const CasoReescrita &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(paraSqlite(c.comando), c.esperado);
        // PostgreSQL's Unicode driver takes whole pairs: the statement goes to it as written.
        const QString paraPostgres = statementForDriver(c.comando, false);
        // Comparing data pointers proves that the PostgreSQL path made no copy, even for the
        // statements the SQLite path refuses.
        EXPECT_EQ(paraPostgres.constData(), c.comando.constData());
    }
}

// Either half alone counts, while characters within 16 bits, U+FFFD among them, do not.
TEST(LiteraisSuplementares, TellsSurrogatesApart)
{
    EXPECT_FALSE(holdsSurrogates(QStringLiteral("João ç ü € \uFFFD")));
    EXPECT_TRUE(holdsSurrogates(Sorriso));
    EXPECT_TRUE(holdsSurrogates(QString(QChar(0xDC00))));
}

// On both drivers a lone half becomes U+FFFD in place. In the first case the half just before a
// closing quote leaves that quote closing its literal, so ' || V --' stays text inside the second
// literal.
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
        // The SQLite column differs from PostgreSQL only where a whole pair sits in a literal, as
        // in the fourth case.
        EXPECT_EQ(statementForDriver(c.comando, true), c.sqlite);
    }
    // A statement without a half, and one with whole pairs on PostgreSQL, go as they are, uncopied.
    const QString inteiros[] = {QStringLiteral("SELECT 'João' FROM T"), "SELECT '" + s + "'"};
    for (const QString &c : inteiros) {
        const QString lido = statementForDriver(c, false);
        EXPECT_EQ(lido, c);
        EXPECT_EQ(lido.constData(), c.constData());
    }
    // A plain statement is also passed through uncopied on the SQLite path, shown by the same data
    // pointer.
    const QString simples = QStringLiteral("SELECT 'João' FROM T");
    const QString paraSqlite = statementForDriver(simples, true);
    EXPECT_EQ(paraSqlite.constData(), simples.constData());
}

TEST(LiteraisSuplementares, ALongLiteralStaysWithinSqlitesLimits)
{
    // SQLite takes at most 127 arguments in a function and 1,000 levels in an expression.
    const auto maiorArgumentos = [](const QString &sql) {
        // For each "char(" the argument count is the commas up to the next ')' plus one. For
        // example, char(128512, 128077) counts 2.
        int maior = 0;
        for (qsizetype i = sql.indexOf(QStringLiteral("char(")); i >= 0; i = sql.indexOf(QStringLiteral("char("), i + 1))
            maior = std::max(maior, int(sql.mid(i, sql.indexOf(QLatin1Char(')'), i) - i).count(QLatin1Char(',')) + 1));
        return maior;
    };
    // A bound of the expression's depth: the parentheses nested, each level a chain of operands.
    const auto profundidade = [](const QString &sql) {
        // cadeias holds one count of " || " operators per open parenthesis level, starting with
        // the outer level. For "SELECT ('a' || char(128512))" the deepest level reached is 3 and
        // the longest chain is 1, so the bound is 3 × 2 = 6.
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
    // Three inputs: 128 characters in one run, 5000 in one run (many calls), and the alternation
    // built above.
    const QString textos[] = {QString(Sorriso).repeated(128), QString(Sorriso).repeated(5000), entreLetras};
    for (const QString &t : textos) {
        const QString sql = sqliteStatementWithinBmp("SELECT '" + t + "'");
        EXPECT_LE(maiorArgumentos(sql), CodigosPorChar);
        EXPECT_LT(profundidade(sql), 1000);
        EXPECT_FALSE(holdsSurrogates(sql));
    }
    // The expected text puts 100 codes in the first call and the 101st in a second call joined by
    // ||.
    EXPECT_EQ(sqliteStatementWithinBmp("SELECT '" + QString(Sorriso).repeated(101) + "'"),
              "SELECT (char(" + QStringList(100, QStringLiteral("128512")).join(QStringLiteral(", ")) + ") || char(128512))");
}

// Lone halves are removed from a field's text, and the caret is moved back by one for each half
// removed before it.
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
        // The caret goes in and out through the pointer. With "A", a second half, "B", a first
        // half, "C" and the caret at 3, only the half before it counts, so the caret becomes 2.
        // With "ABC" and a trailing half, caret 4 becomes 3.
        int cursor = c.cursor;
        EXPECT_EQ(loneHalvesDropped(c.texto, &cursor), c.fica);
        EXPECT_EQ(cursor, c.cursorDepois);
    }
}

/*
 * Checks the Windows code page 1252 conversions both ways. deCp1252 turns bytes into text, and
 * paraCp1252 turns text back, reporting through an optional bool whether every character fit.
 * cabeEmCp1252 asks only whether a text fits, and paraCp1252Substituindo writes a "?" where a
 * character does not fit.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace zq;

TEST(Cp1252, EveryByteReadsAndWritesBack)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = deCp1252(todos);
    // One character per byte, none dropped or widened, so the round trip below compares position
    // by position.
    ASSERT_EQ(texto.size(), 256);
    bool ok = false;
    EXPECT_EQ(paraCp1252(texto, &ok), todos);
    EXPECT_TRUE(ok);
}

TEST(Cp1252, CharactersOfTheWindowsRange)
{
    struct Caso {
        unsigned char byte;
        char16_t caractere;
    };
    // The pairs mix the 0x80–0x9F range, Latin letters, a no-break space, ASCII, and 0x81, which
    // maps to U+0081 itself here; each pair is checked in both directions.
    const Caso casos[] = {
        {0x80, u'€'}, {0x8A, u'Š'}, {0x93, u'“'}, {0x96, u'–'}, {0x99, u'™'}, {0x9F, u'Ÿ'},
        {0xC3, u'Ã'}, {0xE7, u'ç'}, {0xEA, u'ê'}, {0xA0, u'\u00A0'}, {0x41, u'A'}, {0x81, u'\u0081'},
    };
    for (const Caso &c : casos) {
        const QByteArray b(1, char(c.byte));
        EXPECT_EQ(deCp1252(b), QString(QChar(c.caractere))) << int(c.byte);
        EXPECT_EQ(paraCp1252(QString(QChar(c.caractere))), b) << int(c.byte);
    }
    EXPECT_EQ(paraCp1252(QStringLiteral("String de Conexão")), QByteArray("String de Conex\xE3o"));
}

TEST(Cp1252, CharacterOutsideTheCodePageFails)
{
    for (const QString &t : {QStringLiteral("a\u0100b"), QStringLiteral("\u20BD"), QStringLiteral("x\u0085"),
                             QString::fromUtf8("\xF0\x9F\x98\x80")}) {
        // Starts true, so a refusal must be written to it. The strict form returns an empty array,
        // not the part that fit before the bad character.
        bool ok = true;
        EXPECT_TRUE(paraCp1252(t, &ok).isEmpty());
        EXPECT_FALSE(ok);
        EXPECT_FALSE(cabeEmCp1252(t));
    }
    EXPECT_TRUE(cabeEmCp1252(QStringLiteral("Rotinas Específicas")));
}

// A text file's bytes, as Windows writes one: one "?" for each character the code page cannot
// hold, whatever its length in UTF-16; a lone half of a pair (broken text) is one character too.
TEST(Cp1252, EachCharacterBeyondTheCodePageIsOneQuestionMark)
{
    const QChar alta(char16_t(0xD83D));   // the high half of U+1F600
    const QChar baixa(char16_t(0xDE00));  // its low half
    struct Caso {
        const char *nome;
        QString texto;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"within the code page", QStringLiteral("Ação € 5"), QByteArray("A\xE7\xE3o \x80 5")},
        {"a character of the 16-bit range", QStringLiteral("a\u2192b"), QByteArray("a?b")},
        {"a character beyond U+FFFF", QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), QByteArray("a?b")},
        {"two beyond U+FFFF in a row", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x93\xA6"), QByteArray("??")},
        {"beyond U+FFFF at the end", QString::fromUtf8("fim \xF0\x9F\x98\x80"), QByteArray("fim ?")},
        {"a lone high half", QStringLiteral("a") + alta + QStringLiteral("b"), QByteArray("a?b")},
        {"a lone high half at the end", QStringLiteral("a") + alta, QByteArray("a?")},
        {"a lone low half", QStringLiteral("a") + baixa + QStringLiteral("b"), QByteArray("a?b")},
        {"halves in the wrong order", QStringLiteral("a") + baixa + alta + QStringLiteral("b"), QByteArray("a??b")},
        {"a high half before a pair", QString(alta) + QString::fromUtf8("\xF0\x9F\x98\x80"), QByteArray("??")},
        {"empty", QString(), QByteArray()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(paraCp1252Substituindo(c.texto), c.bytes) << c.nome;
}

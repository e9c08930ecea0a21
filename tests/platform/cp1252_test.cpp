#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace zq;

TEST(Cp1252, EveryByteReadsAndWritesBack)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = deCp1252(todos);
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
        bool ok = true;
        EXPECT_TRUE(paraCp1252(t, &ok).isEmpty());
        EXPECT_FALSE(ok);
        EXPECT_FALSE(cabeEmCp1252(t));
    }
    EXPECT_TRUE(cabeEmCp1252(QStringLiteral("Rotinas Específicas")));
}

/*
 * Checks how RegistrosSequenciais splits a file's bytes into records. A record ends at each comma
 * and at each CRLF or LF, while a lone CR stays inside its record and quotes group nothing. A
 * final line end adds no empty record, but an empty line does. The bytes are read as code page
 * 1252.
 */
#include "platform/RegistrosSequenciais.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

struct Caso {
    const char *nome;
    QByteArray bytes;
    QStringList registros;
};

class RegistrosSequenciaisCasos : public ::testing::TestWithParam<Caso>
{
};

TEST_P(RegistrosSequenciaisCasos, SplitsAtCommasAndLineEnds)
{
    EXPECT_EQ(RegistrosSequenciais(GetParam().bytes), GetParam().registros) << GetParam().nome;
}

// Each case is named by its index, because gtest names allow only letters, digits and underscores
// and the descriptions hold spaces and commas; a failure still prints nome through the message on
// the check.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegistrosSequenciaisCasos,
    ::testing::Values(
        Caso{"crlf", "P1 a\r\nP2 b\r\n", {"P1 a", "P2 b"}},
        Caso{"lf only", "P1 a\nP2 b\n", {"P1 a", "P2 b"}},
        Caso{"no final line end", "P1 a\r\nP2 b", {"P1 a", "P2 b"}},
        Caso{"empty file", "", {}},
        Caso{"only a line end: one empty record", "\r\n", {""}},
        Caso{"extra empty line at the end", "P1 a\r\nP2 b\r\n\r\n", {"P1 a", "P2 b", ""}},
        Caso{"empty line inside", "P1 a\n\nP2 b\n", {"P1 a", "", "P2 b"}},
        Caso{"comma inside a record", "P2 IT,EM rest\r\n", {"P2 IT", "EM rest"}},
        Caso{"nothing after a trailing comma", "P1 a,\r\n", {"P1 a", ""}},
        Caso{"quotes are plain characters", "P2 \"A,B\"\n", {"P2 \"A", "B\""}},
        Caso{"a lone CR is no line end", "P1 a\rb\n", {"P1 a\rb"}}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::to_string(i.index); });

TEST(RegistrosSequenciais, ReadsCodePage1252NotUtf8)
{
    // 0xC7 is "Ç" in code page 1252; as UTF-8 it would be an invalid sequence.
    const QStringList r = RegistrosSequenciais(QByteArray("P2 A\xC7\xC3O\r\n"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], QStringLiteral("P2 AÇÃO"));
}

}   // namespace

// CPF and CNPJ check digits and display forms, the nine-digit registration check, and the
// state-registration check with the boxes the registers show.

#include "core/forms/Documentos.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace zq;

// One validation case: the text as typed and whether the checker must accept it.
struct CasoDocumento {
    const char *texto;
    bool valido;
};

TEST(Documentos, ValidaCPF)
{
    // ValidaCPF needs exactly eleven digits whose two check digits match. Punctuation, blanks or a
    // short text give false. A repeated single digit passes, because only the check digits are
    // tested.
    const CasoDocumento casos[] = {
        {"11144477735", true},   {"11144477736", false}, {"11144477745", false},  // second, first digit off
        {"52998224725", true},   {"52998224726", false}, {"12345678909", true},
        {"11111111111", true},   // one repeated digit is not refused
        {"00000000000", true},
        // Half-typed or odd texts are not valid (and do not stop the program).
        {"", false},             {"1114447773", false},  {"111444777 5", false},  {"11144477 35", false},
        {"1114447773 ", false},  {"111.444.777-35", false}, {"11144477a35", false},
    };
    for (const CasoDocumento &c : casos)
        EXPECT_EQ(ValidaCPF(QLatin1String(c.texto)), c.valido) << c.texto;
}

TEST(Documentos, ValidaCNPJ)
{
    // ValidaCNPJ takes fifteen characters and checks only the last fourteen, so the first may be
    // any character. The bare fourteen digits are one short and fail.
    const CasoDocumento casos[] = {
        {"011222333000181", true},  {"011222333000182", false}, {"011222333000191", false},
        {"911222333000181", true},  {"X11222333000181", true},  {" 11222333000181", true},   // first character ignored
        {"011444777000161", true},  {"060701190000104", true},  {"060701190000114", false},
        {"000000000000000", true},
        {"11222333000181", false},   // the bare 14 digits are not a CNPJ field
        {"", false},                {"01122233300018", false},  {"011222333 00181", false},
        {"01122233300018 ", false}, {"011.222.333/0001", false},
    };
    for (const CasoDocumento &c : casos)
        EXPECT_EQ(ValidaCNPJ(QLatin1String(c.texto)), c.valido) << c.texto;
}

TEST(Documentos, DisplayForms)
{
    // FormataCNPJ and FormataCNPJCurto drop the first of the fifteen characters before placing
    // their marks.
    EXPECT_EQ(FormataCPF(QStringLiteral("11144477735")), QStringLiteral("111444777-35"));
    EXPECT_EQ(FormataCNPJ(QStringLiteral("011222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormataCNPJCurto(QStringLiteral("011222333000181")), QStringLiteral("11222333/0001-81"));
    // Short texts are cut as they are, without failing.
    EXPECT_EQ(FormataCPF(QString()), QStringLiteral("-"));
    EXPECT_EQ(FormataCNPJ(QStringLiteral("0112")), QStringLiteral("11.2./-"));
}

TEST(Documentos, ValidaInscricao9)
{
    // ValidaInscricao9 needs exactly nine digits whose last one checks; a letter, a blank or any
    // other length fails.
    const CasoDocumento casos[] = {
        {"032141840", true},  {"123456797", true},  {"032141841", false}, {"032141830", false},
        {"12345679", false},   // eight characters
        {"1234567970", false}, {"", false},         {"12345679 ", false}, {"1234567 7", false},
        {"03214184X", false},
    };
    for (const CasoDocumento &c : casos)
        EXPECT_EQ(ValidaInscricao9(QLatin1String(c.texto)), c.valido) << c.texto;
}

TEST(Documentos, ConsisteInscricaoAnswersTheCheckersCode)
{
    // The checker answers 0 for a valid number, 1 for a wrong one and 2 for a state it does not
    // handle.
    EXPECT_EQ(ConsisteInscricao(QStringLiteral("110042490114"), QStringLiteral("SP")), 0);
    EXPECT_EQ(ConsisteInscricao(QStringLiteral("110042490115"), QStringLiteral("SP")), 1);
    EXPECT_EQ(ConsisteInscricao(QStringLiteral("110042490114"), QStringLiteral("ZZ")), 2);
}

TEST(Documentos, ConfereInscricaoShowsTheRegistersBoxes)
{
    // Each box is recorded here instead of being shown, and clear() empties the record between
    // steps.
    test::ScriptedMessages msgs;

    // ISENTO is accepted for the state without any box.
    EXPECT_TRUE(ConfereInscricao(QStringLiteral("ISENTO"), QStringLiteral("MG")));
    EXPECT_TRUE(msgs.shown.isEmpty());

    EXPECT_FALSE(ConfereInscricao(QStringLiteral("110042490115"), QStringLiteral("SP")));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Inscrição Estadual inválida para SP."));
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());

    msgs.clear();
    // A blank state gives code 2. It is reported in a plain box with the bare code, not in the
    // warning used for an invalid number.
    EXPECT_FALSE(ConfereInscricao(QStringLiteral("110042490114"), QStringLiteral("  ")));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Error code is :2"));
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
}

}   // namespace

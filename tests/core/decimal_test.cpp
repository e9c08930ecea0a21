/*
 * Exercises the fixed-point Decimal type: reading Brazilian, point and mixed text into a value
 * with a scale, the digit limits, conversion from recordset QVariants, exact arithmetic, division
 * and rounding, comparison, and formatting by mask or for SQL. Each reading table goes through
 * confere, which calls one reader and compares its result with a value built from point text by D,
 * so every expected value relies on lePonto. erroDe turns a raised ErroExecucao into its number,
 * so tests can compare ErroEstouro or ErroDivisaoPorZero without try blocks.
 */
#include "Impressao.h"

#include "core/db/Decimal.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// Builds an expected value from point text. A text that lePonto refuses throws instead of giving
// an empty value, so a typo in a table fails loudly rather than comparing against nothing.
Decimal D(const char *ponto)
{
    const auto d = Decimal::lePonto(QString::fromUtf8(ponto));
    if (!d)
        throw std::invalid_argument(ponto);
    return *d;
}

// Runs f and returns the number of the ErroExecucao it raised, or 0 when it returns normally. Any
// other exception type passes through and fails the test.
int erroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroExecucao &e) {
        return e.numero();
    }
    return 0;
}

// One reading case: the input text, the expected value as point text for D, and the scale the
// reader must keep, which counts the decimal digits as typed, trailing zeros included.
struct Leitura {
    const char *texto;
    const char *valor;   // nullptr: no value
    int escala;
};

// Both the value and the scale are checked, because equality ignores scale and would pass
// "1.234,500" read with scale 1.
void confere(const char *leitor, std::optional<Decimal> (*ler)(const QString &, bool *), const Leitura &c)
{
    const std::optional<Decimal> d = ler(QString::fromUtf8(c.texto), nullptr);
    if (!c.valor) {
        // The streamed message is built only when the expectation fails, which is when d holds a
        // value, so d-> reads a present value.
        EXPECT_FALSE(d.has_value()) << leitor << " \"" << c.texto << "\" gave " << d->paraTexto().toStdString();
        return;
    }
    ASSERT_TRUE(d.has_value()) << leitor << " \"" << c.texto << "\"";
    EXPECT_EQ(*d, D(c.valor)) << leitor << " \"" << c.texto << "\"";
    EXPECT_EQ(d->escala(), c.escala) << leitor << " \"" << c.texto << "\"";
}

TEST(Decimal, ReadsBrazilianText)
{
    // In leRegional a dot only groups thousands and a comma marks the decimals, so "1.234" reads
    // as 1234. Each group after a dot must hold three digits. Inner blanks, exponents and a second
    // or trailing sign are refused, while surrounding blanks are trimmed.
    const Leitura casos[] = {
        {"1.234,500", "1234.5", 3},
        {"1234,5", "1234.5", 1},
        {"1.234", "1234", 0},
        {"1.234.567,89", "1234567.89", 2},
        {"-0,25", "-0.25", 2},
        {"12", "12", 0},
        {",5", "0.5", 1},
        {"5,", "5", 0},
        {"  7,5 ", "7.5", 1},
        {"0,000", "0", 3},
        {"12.5", nullptr, 0},   // a group of "." holds three digits
        {"1.23,4", nullptr, 0},
        {"1..234", nullptr, 0},
        {".123", nullptr, 0},
        {"1.234.", nullptr, 0},
        {"1,2,3", nullptr, 0},
        {"1 234", nullptr, 0},
        {"", nullptr, 0},
        {"-", nullptr, 0},
        {",", nullptr, 0},
        {"--1", nullptr, 0},
        {"1-", nullptr, 0},
        {"abc", nullptr, 0},
        {"1e3", nullptr, 0},
    };
    for (const auto &c : casos)
        confere("leRegional", &Decimal::leRegional, c);
}

TEST(Decimal, ReadsPointTextAndTextByRule)
{
    const Leitura ponto[] = {
        {"1234.5", "1234.5", 1}, {"-0.25", "-0.25", 2}, {"007", "7", 0},
        {"1,5", nullptr, 0},     {"1.2.3", nullptr, 0}, {"", nullptr, 0},
    };
    for (const auto &c : ponto)
        confere("lePonto", &Decimal::lePonto, c);

    // When only one kind of mark appears, lePorRegra takes it as the decimal mark, so "1.234" and
    // "1,234" both give 1.234 with scale 3. With both kinds present, dots must group before a
    // decimal comma, as in "1.234,5"; "1,234.5" is refused.
    const Leitura regra[] = {
        {"12.5", "12.5", 1},         {"12,5", "12.5", 1},     {"12.5000", "12.5", 4},
        {"1.234,5", "1234.5", 1},    {"1.234", "1.234", 3},   {"1,234", "1.234", 3},
        {"-1.234,50", "-1234.5", 2}, {"1,234.5", nullptr, 0}, {"1.2,5", nullptr, 0},
        {"1.2.3", nullptr, 0},       {"-", nullptr, 0},
    };
    for (const auto &c : regra)
        confere("lePorRegra", &Decimal::lePorRegra, c);
}

TEST(Decimal, LimitsOfDigits)
{
    // Twenty whole digits is the widest value accepted, and formata without grouping prints it
    // back unchanged.
    EXPECT_EQ(Decimal::lePonto(QStringLiteral("99999999999999999999"))->formata(0, false),
              QStringLiteral("99999999999999999999"));
    // One whole digit more is no value, told apart from a text that is no number; never raised.
    bool largo = false;
    EXPECT_FALSE(Decimal::lePonto(QStringLiteral("100000000000000000000"), &largo).has_value());
    EXPECT_TRUE(largo);
    EXPECT_FALSE(Decimal::lePonto(QStringLiteral("1x"), &largo).has_value());
    EXPECT_FALSE(largo);
    // For the same 21-digit text, deValor raises ErroEstouro where lePonto only sets the flag.
    EXPECT_EQ(erroDe([] { Decimal::deValor(QVariant(QStringLiteral("100000000000000000000"))); }), ErroEstouro);
    // Leading zeros do not count.
    EXPECT_TRUE(Decimal::lePonto(QStringLiteral("0000000000000000000000001")).has_value());
    // Decimals past the 18th are rounded at the 18th.
    EXPECT_EQ(*Decimal::lePonto(QStringLiteral("0.1234567890123456785")), D("0.123456789012345679"));
    // Twenty nines plus 1 gives 21 whole digits, and 10^10 times 10^10 is 10^20, also 21 digits,
    // so both raise ErroEstouro.
    EXPECT_EQ(erroDe([] { D("99999999999999999999") + 1; }), ErroEstouro);
    EXPECT_EQ(erroDe([] { D("10000000000") * D("10000000000"); }), ErroEstouro);
}

TEST(Decimal, ValuesFromRecordsets)
{
    EXPECT_EQ(Decimal::deValor(QVariant(QStringLiteral("12.500"))), D("12.5"));
    EXPECT_EQ(Decimal::deValor(QVariant(QStringLiteral("12.500"))).escala(), 3);
    EXPECT_EQ(Decimal::deValor(QVariant(qlonglong(7))), Decimal(7));
    EXPECT_EQ(Decimal::deValor(QVariant(42)), Decimal(42));
    EXPECT_EQ(Decimal::deValor(QVariant(12.5)), D("12.5"));
    // The tests expect a double to give the decimal as written: 0.1 equals D("0.1"), not the
    // longer expansion of its binary value.
    EXPECT_EQ(Decimal::deValor(QVariant(0.1)), D("0.1"));          // not 0.1000000000000000055...
    EXPECT_EQ(Decimal::deValor(QVariant(1234567.125)), D("1234567.125"));
    // An invalid QVariant and a null string QVariant both give the default Decimal, which the
    // division tests treat as zero.
    EXPECT_EQ(Decimal::deValor(QVariant()), Decimal());
    EXPECT_EQ(Decimal::deValor(QVariant(QMetaType(QMetaType::QString))), Decimal());   // NULL text
    EXPECT_EQ(erroDe([] { Decimal::deValor(QVariant(QStringLiteral("abc"))); }), ErroTipoIncompativel);
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ(D("1234.5") - D("0.001"), D("1234.499"));
    EXPECT_EQ(D("2.50") * 3, D("7.5"));
    // The product keeps the scale 2 of 2.50 and does not shrink to the single decimal of 7.5.
    EXPECT_EQ((D("2.50") * 3).escala(), 2);
    EXPECT_EQ(D("1.5") * D("-1.5"), D("-2.25"));
    EXPECT_EQ(-D("3"), Decimal(-3));
    // Ten additions of 0.1 land exactly on 1, which repeated binary doubles would not.
    Decimal soma;
    for (int i = 0; i < 10; ++i)
        soma += D("0.1");
    EXPECT_EQ(soma, Decimal(1));
    EXPECT_EQ(D("-7.25").absoluto(), D("7.25"));
    EXPECT_EQ(D("-7.25").sinal(), -1);
    EXPECT_TRUE(D("0.000").ehZero());
}

TEST(Decimal, DivisionAndRounding)
{
    // dividido rounds the quotient to the given number of decimals, half away from zero: 1/8 =
    // 0.125 gives 0.13 and -0.13, and 7/2 = 3.5 gives 4.
    struct Caso {
        const char *a, *b;
        int decimais;
        const char *quociente;
    } casos[] = {
        {"10", "3", 2, "3.33"},  {"2", "3", 2, "0.67"},    {"-2", "3", 2, "-0.67"},
        {"1", "8", 2, "0.13"},   {"-1", "8", 2, "-0.13"},  {"1234.5", "0.5", 0, "2469"},
        {"7", "2", 0, "4"},      {"1", "3", 18, "0.333333333333333333"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(D(c.a).dividido(D(c.b), c.decimais), D(c.quociente)) << c.a << " / " << c.b;
    EXPECT_EQ(erroDe([] { D("1").dividido(Decimal(), 2); }), ErroDivisaoPorZero);

    // divisaoInteira drops the fraction toward zero, so -7/2 = -3.5 gives -3, not -4. It also
    // takes decimal operands: 7.5/2.5 = 3.
    EXPECT_EQ(D("7").divisaoInteira(2), Decimal(3));
    EXPECT_EQ(D("-7").divisaoInteira(2), Decimal(-3));
    EXPECT_EQ(D("7.5").divisaoInteira(D("2.5")), Decimal(3));
    EXPECT_EQ(erroDe([] { D("1").divisaoInteira(0); }), ErroDivisaoPorZero);

    // arredondado rounds half away from zero and sets the scale to the requested decimals, padding
    // when needed, as with 12 at scale 3. truncado cuts instead: 1.005 gives 1.01 and 1.00.
    struct Arredonda {
        const char *valor;
        int decimais;
        const char *arredondado, *truncado;
    } arredonda[] = {
        {"1.005", 2, "1.01", "1.00"}, {"-1.005", 2, "-1.01", "-1.00"}, {"2.5", 0, "3", "2"},
        {"-2.5", 0, "-3", "-2"},      {"1.2344", 3, "1.234", "1.234"}, {"12", 3, "12", "12"},
        {"0.0004", 3, "0", "0"},
    };
    for (const auto &c : arredonda) {
        EXPECT_EQ(D(c.valor).arredondado(c.decimais), D(c.arredondado)) << c.valor;
        EXPECT_EQ(D(c.valor).arredondado(c.decimais).escala(), c.decimais) << c.valor;
        EXPECT_EQ(D(c.valor).truncado(c.decimais), D(c.truncado)) << c.valor;
    }
}

TEST(Decimal, ComparesValuesNotScales)
{
    // Comparison goes by value, so 12.5 equals 12.50, while 1.234 differs from the integer 1234.
    EXPECT_EQ(D("12.5"), D("12.50"));
    EXPECT_LT(D("1"), D("1.001"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_GT(D("0.1"), Decimal());
    EXPECT_NE(D("1.234"), Decimal(1234));
    EXPECT_LE(D("3.000"), Decimal(3));
}

TEST(Decimal, FormatsBrazilianTextByMask)
{
    // In a mask, # is an optional digit, 0 a required one, "," a group and "." the decimal place.
    // The output uses dot groups and a decimal comma. The integer part grows past the mask, as
    // when 999.9995 becomes 1000,000. A zero shown only through # gives empty text, a negative
    // that rounds to zero loses its sign, and literal text such as "R$ " is copied.
    struct Caso {
        const char *valor, *mascara, *texto;
    } casos[] = {
        {"1234.5", "##,###,##0.000", "1.234,500"},
        {"0", "##,###,##0.000", "0,000"},
        {"-1234567.891", "##,###,##0.000", "-1.234.567,891"},
        {"123456789012.3456", "###,###,##0.000", "123.456.789.012,346"},
        {"1234", "#,###", "1.234"},
        {"12", "#,###", "12"},
        {"0", "#,###", ""},
        {"12.345", "0.00", "12,35"},
        {"1.5", "0.0#", "1,5"},
        {"1.25", "0.0#", "1,25"},
        {"999.9995", "0.000", "1000,000"},
        {"-0.0004", "0.000", "0,000"},
        {"1234567", "#########0.00", "1234567,00"},
        {"7", "00000", "00007"},
        {"0.5", "#.##", ",5"},
        {"3.5", "R$ #,##0.00", "R$ 3,50"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(D(c.valor).formata(QString::fromUtf8(c.mascara)), QString::fromUtf8(c.texto))
            << c.valor << " " << c.mascara;

    // The integer overload formats with that many decimals and groups unless the second argument
    // is false. At zero decimals, -0.5 rounds away from zero to -1.
    EXPECT_EQ(D("1234.5").formata(3), QStringLiteral("1.234,500"));
    EXPECT_EQ(D("1234.5").formata(2, false), QStringLiteral("1234,50"));
    EXPECT_EQ(Decimal(1234567).formata(0), QStringLiteral("1.234.567"));
    EXPECT_EQ(D("-0.5").formata(0), QStringLiteral("-1"));
}

TEST(Decimal, FormatsDatabaseText)
{
    // textoSQL writes a point unless another mark is given, never groups, rounds half away from
    // zero, and prints -0.0004 at three decimals without a sign. paraTexto keeps the stored scale.
    EXPECT_EQ(D("1234.5").textoSQL(3), QStringLiteral("1234.500"));
    EXPECT_EQ(D("1234.5").textoSQL(3, QLatin1Char(',')), QStringLiteral("1234,500"));
    EXPECT_EQ(Decimal(-3).textoSQL(3), QStringLiteral("-3.000"));
    EXPECT_EQ(D("0.0005").textoSQL(3), QStringLiteral("0.001"));
    EXPECT_EQ(D("-0.0004").textoSQL(3), QStringLiteral("0.000"));
    EXPECT_EQ(D("12.3456").textoSQL(0), QStringLiteral("12"));
    EXPECT_EQ(D("1234.500").paraTexto(), QStringLiteral("1234.500"));
}

TEST(Decimal, TextRoundTrips)
{
    // Each text must come back from formata at its own scale unchanged, and its SQL text must read
    // back through lePonto as an equal value.
    for (const char *t : {"0,001", "1.234,567", "-98.765.432,1", "12.345.678.901.234,567"}) {
        const auto d = Decimal::leRegional(QString::fromUtf8(t));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->formata(d->escala()), QString::fromUtf8(t));
        EXPECT_EQ(Decimal::lePonto(d->textoSQL(d->escala())), d);
    }
}

}   // namespace

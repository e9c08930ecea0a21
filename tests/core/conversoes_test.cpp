/*
 * Checks the conversion helpers: number texts and decimals turned into SQL literals of fixed width
 * and scale, lenient and strict parsing of number and currency text, remainders, two-digit-year
 * centuries, month names and last days, text cleaners and splitters, address lines and path
 * checks. Failures arrive as ErroExecucao, whose number is compared with ErroTipoIncompativel,
 * ErroEstouro or ErroDivisaoPorZero. The only shared state is the session's SeparadorDecimal,
 * which cases set through the fixture and TearDown clears.
 */
#include "Impressao.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "platform/Erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// Dereferences lePonto's result without checking, so only dot-decimal literals that parse may be
// passed.
Decimal Dec(const char *ponto) { return *Decimal::lePonto(QString::fromUtf8(ponto)); }

class Conversoes : public ::testing::Test
{
protected:
    // Clearing the session keeps a separator set by one case out of the next test.
    void TearDown() override { sessao().limpa(); }
    void separador(const char *s) { sessao().SeparadorDecimal = QString::fromUtf8(s); }
};

// ---- Number texts ---------------------------------------------------------------------------

using TextoNumero = QString (*)(const QString &);

// One row of kNumeros: the function's name for messages, the function itself, the input text, the
// expected literal and the expected error.
struct CasoNumero {
    const char *funcao;
    TextoNumero f;
    const char *valor;
    const char *esperado;     // whatever SeparadorDecimal says; nullptr with erro
    int erro;                 // ErroExecucao number expected, 0 for none
};

// Expands to the name as a string and the address cast to the text overload; the cast picks that
// overload, since the same names also take a Decimal.
#define F(nome) #nome, static_cast<TextoNumero>(&nome)

// Worked rules: "1.234,5" reads as 1234.5 and prints as "1234.500", and rounding is half away from
// zero ("-7,555" gives "-7.56"). Quantity functions turn negatives into zero, while Numero
// functions keep the sign but never print "-0". For 18x3, fourteen nines fit, but fifteen digits,
// or 14 nines plus ",9996" rounding up to fifteen, raise ErroEstouro. Other widths: 13x2 fits ten
// integer digits, 12x3 fits eight, 10x4 fits five.
const CasoNumero kNumeros[] = {
    // Regional texts, texts with a decimal point, one or both separators.
    {F(QuantidadeSQL18x3), "1.234,500", "1234.500", 0},
    {F(QuantidadeSQL18x3), "1.234,5", "1234.500", 0},
    {F(QuantidadeSQL18x3), "12.5", "12.500", 0},
    {F(QuantidadeSQL18x3), "12.50", "12.500", 0},
    {F(QuantidadeSQL18x3), "12.5000", "12.500", 0},
    {F(QuantidadeSQL18x3), "12,5", "12.500", 0},
    {F(QuantidadeSQL18x3), "1.234.567,891", "1234567.891", 0},
    {F(QuantidadeSQL18x3), "1234", "1234.000", 0},
    {F(QuantidadeSQL18x3), "  7,5  ", "7.500", 0},
    // Rounded to the column's decimals, halves away from zero.
    {F(QuantidadeSQL18x3), "12.3456", "12.346", 0},
    {F(QuantidadeSQL18x3), "0,0005", "0.001", 0},
    {F(QuantidadeSQL18x3), "0,0004", "0.000", 0},
    // Zero text: letters, empty, negative, inner blanks.
    {F(QuantidadeSQL18x3), "12a", "0.000", 0},
    {F(QuantidadeSQL18x3), "", "0.000", 0},
    {F(QuantidadeSQL18x3), "-5", "0.000", 0},
    {F(QuantidadeSQL18x3), "1 234", "0.000", 0},
    // Passes the characters, is no number.
    {F(QuantidadeSQL18x3), "1,2,3", nullptr, ErroTipoIncompativel},
    {F(QuantidadeSQL18x3), "1,234.5", nullptr, ErroTipoIncompativel},
    {F(QuantidadeSQL18x3), ".", nullptr, ErroTipoIncompativel},
    // Wider than the column: refused, never cut.
    {F(QuantidadeSQL18x3), "99999999999999", "99999999999999.000", 0},
    {F(QuantidadeSQL18x3), "123456789012345", nullptr, ErroEstouro},
    {F(QuantidadeSQL18x3), "99999999999999,9996", nullptr, ErroEstouro},

    {F(NumeroSQL18x3), "-3", "-3.000", 0},
    {F(NumeroSQL18x3), "-1.234,5", "-1234.500", 0},
    {F(NumeroSQL18x3), "-0,0001", "0.000", 0},
    {F(NumeroSQL18x3), "x", "0.000", 0},
    {F(NumeroSQL18x3), "3-", nullptr, ErroTipoIncompativel},
    {F(NumeroSQL18x3), "--3", nullptr, ErroTipoIncompativel},
    {F(NumeroSQL18x3), "-", nullptr, ErroTipoIncompativel},
    {F(NumeroSQL18x3), "-9999999999999", "-9999999999999.000", 0},
    {F(NumeroSQL18x3), "-99999999999999", nullptr, ErroEstouro},

    {F(NumeroSQL13x2), "-7,555", "-7.56", 0},
    {F(NumeroSQL13x2), "1234567890", "1234567890.00", 0},
    {F(NumeroSQL13x2), "12345678901", nullptr, ErroEstouro},

    {F(QuantidadeSQL13x2), "7,5", "7.50", 0},
    {F(QuantidadeSQL13x2), "-7,5", "0.00", 0},
    {F(QuantidadeSQL18x2), "1.234.567.890,125", "1234567890.13", 0},
    {F(QuantidadeSQL12x3), "99999999,999", "99999999.999", 0},
    {F(QuantidadeSQL12x3), "100000000", nullptr, ErroEstouro},
    {F(QuantidadeSQL10x4), "12345,6789", "12345.6789", 0},
    {F(QuantidadeSQL10x4), "123456", nullptr, ErroEstouro},
    {F(QuantidadeSQL10x4), "", "0.0000", 0},
    {F(QuantidadeSQL18x4), "1.234,56789", "1234.5679", 0},
};

// Each row runs under both separators. A row expecting no error fails if the call throws, because
// e.numero() is then compared with 0. A row expecting an error fails if the call returns, because
// c.erro is then compared with 0. A nullptr expected value skips the value check.
TEST_F(Conversoes, NumberTextsForSql)
{
    for (const auto &c : kNumeros) {
        // Unquoted in the statement, the number keeps "." with either separator: a "," would
        // split a VALUES list or a SET clause.
        for (const char *sep : {".", ","}) {
            separador(sep);
            const char *esperado = c.esperado;
            const std::string rotulo = std::string(c.funcao) + "(\"" + c.valor + "\") sep " + sep;
            try {
                const QString r = c.f(QString::fromUtf8(c.valor));
                EXPECT_EQ(c.erro, 0) << rotulo << " gave " << r.toStdString();
                if (esperado) {
                    EXPECT_EQ(r, QString::fromUtf8(esperado)) << rotulo;
                }
            } catch (const ErroExecucao &e) {
                EXPECT_EQ(e.numero(), c.erro) << rotulo << ": " << e.descricao().toStdString();
            }
        }
    }
}

// Decimal and integer overloads follow the same width, scale, sign and overflow rules as the text
// ones.
TEST_F(Conversoes, QuantitiesTravelAsDecimals)
{
    separador(".");
    // A field showing "1.234" holds one thousand two hundred thirty-four.
    const Decimal mil = *Decimal::leRegional(QStringLiteral("1.234"));
    EXPECT_EQ(QuantidadeSQL18x3(mil), QStringLiteral("1234.000"));
    EXPECT_EQ(QuantidadeSQL18x3(*Decimal::leRegional(QStringLiteral("1.234,5"))), QStringLiteral("1234.500"));
    EXPECT_EQ(QuantidadeSQL18x3(Decimal(-3)), QStringLiteral("0.000"));
    EXPECT_EQ(NumeroSQL18x3(-3), QStringLiteral("-3.000"));
    EXPECT_EQ(NumeroSQL13x2(Dec("0.005")), QStringLiteral("0.01"));
    EXPECT_EQ(QuantidadeSQL12x3(Dec("12.3456")), QStringLiteral("12.346"));
    EXPECT_THROW(QuantidadeSQL10x4(Decimal(123456)), ErroExecucao);
    // The database's separator does not change the text written into the statement.
    for (const char *sep : {",", ""}) {
        separador(sep);
        EXPECT_EQ(QuantidadeSQL18x3(mil), QStringLiteral("1234.000")) << sep;
        EXPECT_EQ(QuantidadeSQL13x2(Dec("7.5")), QStringLiteral("7.50")) << sep;
        EXPECT_EQ(NumeroSQL13x2(Dec("-7.5")), QStringLiteral("-7.50")) << sep;
    }
}

// TextoParaNumero never throws: it reads the leading number and stops at junk ("12abc" gives 12,
// "1,234.56" gives 1), and unreadable text gives 0. Inner blanks are skipped ("1 234,5" gives
// 1234.5), unlike the SQL quantities, which give zero for "1 234". A lone dot is a decimal point
// ("1.234" stays 1.234), unlike Decimal::leRegional above.
TEST_F(Conversoes, TextToNumberOnBothSeparators)
{
    struct Caso {
        const char *texto, *valor;
    } casos[] = {
        {"1234.56", "1234.56"}, {"1.234,56", "1234.56"}, {"1,234.56", "1"}, {"1.234", "1.234"},
        {"12,5", "12.5"},       {" 12,5 ", "12.5"},      {"1 234,5", "1234.5"}, {"-3", "-3"},
        {"12abc", "12"},        {"abc", "0"},            {"", "0"},             {"-", "0"},
        {"1.234.567,8", "1234567.8"},
    };
    for (const char *sep : {".", ","}) {
        separador(sep);
        for (const auto &c : casos)
            EXPECT_EQ(TextoParaNumero(QString::fromUtf8(c.texto)), Dec(c.valor)) << c.texto << " sep " << sep;
    }
    // Decimal overload passes the value through unchanged.
    EXPECT_EQ(TextoParaNumero(Dec("12.5")), Dec("12.5"));
}

// TextoParaMoeda rounds to four decimals half away from zero ("-0,00005" gives -0.0001) with scale
// 4. Unlike TextoParaNumero, unreadable text throws ErroTipoIncompativel instead of giving 0.
TEST_F(Conversoes, TextToCurrency)
{
    for (const char *sep : {".", ","}) {
        separador(sep);
        EXPECT_EQ(TextoParaMoeda(QStringLiteral("1.234,56789")), Dec("1234.5679"));
        EXPECT_EQ(TextoParaMoeda(QStringLiteral("1.234,56789")).escala(), 4);
        EXPECT_EQ(TextoParaMoeda(QStringLiteral("12.5")), Dec("12.5"));
        EXPECT_EQ(TextoParaMoeda(QStringLiteral("12,5")), Dec("12.5"));
        EXPECT_EQ(TextoParaMoeda(QStringLiteral("-0,00005")), Dec("-0.0001"));
        for (const char *ruim : {"abc", "", "1,2,3", "--1"}) {
            try {
                TextoParaMoeda(QString::fromUtf8(ruim));
                ADD_FAILURE() << ruim;
            } catch (const ErroExecucao &e) {
                EXPECT_EQ(e.numero(), ErroTipoIncompativel) << ruim;
            }
        }
    }
    EXPECT_EQ(TextoParaMoeda(Dec("0.123456")), Dec("0.1235"));
}

// RestoDivisao is exact on decimals and the remainder takes the dividend's sign: -7 mod 2 is -1, 7
// mod -2 is 1. For 100 mod 0.003, 33333 × 0.003 = 99.999, leaving 0.001.
TEST_F(Conversoes, RemainderOfDivision)
{
    struct Caso {
        const char *a, *b, *resto;
    } casos[] = {
        {"10", "4", "2"},   {"12", "4", "0"},     {"-7", "2", "-1"},       {"10.5", "2", "0.5"},
        {"7.5", "2.5", "0"}, {"1234.5", "12", "10.5"}, {"7", "-2", "1"}, {"0.3", "0.1", "0"},
        {"100", "0.003", "0.001"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RestoDivisao(Dec(c.a), Dec(c.b)), Dec(c.resto)) << c.a << " mod " << c.b;
    try {
        // Default Decimal is zero here, so this call must throw ErroDivisaoPorZero.
        RestoDivisao(Decimal(10), Decimal());
        FAIL();
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), ErroDivisaoPorZero);
    }
}

// ---- Dates ----------------------------------------------------------------------------------

TEST(Datas, CenturyOfTwoDigitYears)
{
    // AjustaSeculo widens only six-character ddmmyy texts: years 90 to 99 become 19xx and 00 to 89
    // become 20xx, so "010289" becomes "01022089". Other lengths stay as given. The argument is
    // changed in place and also returned.
    struct Caso {
        const char *texto, *esperado;
    } dias[] = {
        {"010289", "01022089"}, {"010224", "01022024"}, {"010290", "01021990"}, {"010299", "01021999"},
        {"010200", "01022000"}, {"01022024", "01022024"}, {"0102", "0102"}, {"", ""}, {"0102245", "0102245"},
    };
    for (const auto &c : dias) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(AjustaSeculo(t), QString::fromUtf8(c.esperado)) << c.texto;
        EXPECT_EQ(t, QString::fromUtf8(c.esperado)) << c.texto << " (in place)";
    }
    EXPECT_EQ(AjustaSeculo(QStringLiteral("311299")), QStringLiteral("31121999"));   // a temporary

    // AjustaSeculoMesAno applies the same pivot to mmyy and to a bare yy ("24" gives "2024"). A
    // four-character text is always read as mmyy, so "2024" becomes "202024".
    struct Caso mesAno[] = {
        {"0289", "022089"}, {"0295", "021995"}, {"24", "2024"}, {"95", "1995"},
        {"022024", "022024"}, {"1", "1"}, {"2024", "202024"},
    };
    for (const auto &c : mesAno) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(AjustaSeculoMesAno(t), QString::fromUtf8(c.esperado)) << c.texto;
        EXPECT_EQ(t, QString::fromUtf8(c.esperado)) << c.texto << " (in place)";
    }
}

TEST(Datas, MonthNamesAndLastDays)
{
    const char *nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(NomeMes(QDate(2024, m, 15)), QString::fromUtf8(nomes[m - 1]));
    EXPECT_EQ(NomeMes(QDate()), QString());

    // Leap years follow the Gregorian rule: 2024 and 2000 have 29 February, 1900 does not. An
    // invalid date gives an invalid result.
    struct Caso {
        QDate dia, ultimo;
    } casos[] = {
        {QDate(2024, 2, 10), QDate(2024, 2, 29)}, {QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(1900, 2, 1), QDate(1900, 2, 28)},  {QDate(2000, 2, 29), QDate(2000, 2, 29)},
        {QDate(2024, 4, 30), QDate(2024, 4, 30)}, {QDate(2024, 12, 1), QDate(2024, 12, 31)},
        {QDate(2024, 1, 31), QDate(2024, 1, 31)}, {QDate(2024, 9, 3), QDate(2024, 9, 30)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(UltimoDiaMes(c.dia), c.ultimo) << c.dia.toString().toStdString();
    EXPECT_FALSE(UltimoDiaMes(QDate()).isValid());
}

// ---- Texts and folders ----------------------------------------------------------------------

TEST(Textos, DigitsOnly)
{
    // Only ASCII 0 to 9 survive; separators and letters are dropped.
    EXPECT_EQ(SoDigitos(QStringLiteral("12.345.678/0001-90")), QStringLiteral("12345678000190"));
    EXPECT_EQ(SoDigitos(QStringLiteral("CEP 01310-100")), QStringLiteral("01310100"));
    EXPECT_EQ(SoDigitos(QString()), QString());
    EXPECT_EQ(SoDigitos(QStringLiteral("a\u0662b3")), QStringLiteral("3"));   // other scripts' digits are not 0-9
}

TEST(Textos, TrailingBlanks)
{
    // By default only the space character is trimmed and only at the end; leading blanks stay, and
    // an all-blank text becomes empty.
    EXPECT_EQ(SemBrancosFinais(QStringLiteral("  AB C   ")), QStringLiteral("  AB C"));
    EXPECT_EQ(SemBrancosFinais(QStringLiteral("   ")), QString());
    EXPECT_EQ(SemBrancosFinais(QStringLiteral("A\t")), QStringLiteral("A\t"));   // blanks only
}

TEST(Textos, TrailingWhiteSpaceOfAnyKind)
{
    const auto todo = [](const char *t) { return SemBrancosFinais(QString::fromUtf8(t), BrancosFinais::TodoEspaco); };
    EXPECT_EQ(todo("  AB C \t \r\n"), QStringLiteral("  AB C"));
    EXPECT_EQ(todo("A\tB\u00a0 "), QStringLiteral("A\tB"));   // a no-break space too; inner ones stay
    EXPECT_EQ(todo(" \t\n"), QString());
}

// A date-time column in every form the drivers hand it over.
TEST(Datas, DateTimeColumnRead)
{
    // DataHoraLida accepts a QDateTime or QDate (read as midnight) and ISO text with a space or T,
    // dropping fractional seconds and tolerating a leading blank. Slashed text, blank text and
    // null give an invalid value.
    const QDateTime manha(QDate(2024, 2, 29), QTime(8, 30, 5));
    const QDateTime meiaNoite(QDate(2024, 2, 29), QTime(0, 0));
    const struct {
        QVariant valor;
        QDateTime esperado;
    } casos[] = {
        {QVariant(manha), manha},
        {QVariant(QDate(2024, 2, 29)), meiaNoite},
        {QVariant(QStringLiteral("2024-02-29 08:30:05")), manha},
        {QVariant(QStringLiteral("2024-02-29T08:30:05.123")), manha},
        {QVariant(QStringLiteral(" 2024-02-29")), meiaNoite},
        {QVariant(QStringLiteral("29/02/2024")), QDateTime()},
        {QVariant(QStringLiteral("   ")), QDateTime()},
        {QVariant(), QDateTime()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(DataHoraLida(c.valor), c.esperado);
        // The date alone, read without a local time in between, is the same date.
        EXPECT_EQ(DataLida(c.valor), c.esperado.date());
    }
    // Time part is out of range, yet DataLida still returns the date part.
    EXPECT_EQ(DataLida(QVariant(QStringLiteral("2024-02-29 25:99:00"))), QDate(2024, 2, 29));
}

TEST(Datas, SlashedDateText)
{
    // Day, month and year are always zero-padded, from year 1 ("0001") to 9999; an invalid date
    // gives empty text.
    const struct {
        QDate data;
        const char *esperado;
    } casos[] = {
        {QDate(2024, 2, 29), "29/02/2024"}, {QDate(1, 1, 1), "01/01/0001"}, {QDate(9999, 12, 31), "31/12/9999"},
        {QDate(1900, 10, 5), "05/10/1900"}, {QDate(), ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TextoDataBarras(c.data), QString::fromLatin1(c.esperado));
        if (c.data.isValid()) {
            EXPECT_EQ(TextoDataBarras(c.data), c.data.toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
}

TEST(Textos, InPlaceCleaners)
{
    using Limpa = QString (*)(QString &);
    // Each cleaner changes its argument and returns it. TiraControles, TiraAcentos and
    // TiraAcentosSimbolos swap characters for others or blanks and so keep the length.
    // TiraEComercial deletes every "&": "A&&B & C" loses three characters, giving "AB  C".
    // SimplificaBarras turns each pair of backslashes into one and keeps a lone leftover, so three
    // become two.
    struct Caso {
        const char *nome;
        Limpa f;
        const char *texto, *esperado;
    } casos[] = {
        {"TiraControles", &TiraControles, "linha1\r\nlinha2", "linha1  linha2"},
        {"TiraControles", &TiraControles, "a\nb\tc", "a b c"},   // no letter lost after a lone control
        {"TiraControles", &TiraControles, "fim\r", "fim "},
        {"TiraControles", &TiraControles, "sem nada", "sem nada"},
        {"TiraEComercial", &TiraEComercial, "&Incluir", "Incluir"},
        {"TiraEComercial", &TiraEComercial, "A&&B & C", "AB  C"},
        {"TiraAcentos", &TiraAcentos, "Ação Éxito çÇ ñÑ üÜ ÃÕ", "Acao Exito cC nN uU AO"},
        {"TiraAcentos", &TiraAcentos, "áâàäéêèëíîìïõóôòöúûù", "aaaaeeeeiiiiooooouuu"},
        {"TiraAcentos", &TiraAcentos, "a~b´c^d`e¨f", "a b c d e f"},
        {"TiraAcentos", &TiraAcentos, "R$ 10% #1", "R$ 10% #1"},
        {"TiraAcentosSimbolos", &TiraAcentosSimbolos, "Ação! R$10% @x #1 &*\\|?{}[]", "Acao  R 10   x  1          "},
        {"TiraAcentosSimbolos", &TiraAcentosSimbolos, "£¢§ªº°-.,/", "      -.,/"},
        {"DobraBarras", &DobraBarras, "C:\\A\\B\\C\\D", "C:\\\\A\\\\B\\\\C\\\\D"},
        {"SimplificaBarras", &SimplificaBarras, "C:\\\\A\\\\B\\\\C\\\\D", "C:\\A\\B\\C\\D"},
        {"SimplificaBarras", &SimplificaBarras, "\\\\\\\\", "\\\\"},
        {"SimplificaBarras", &SimplificaBarras, "\\\\\\", "\\\\"},
    };
    for (const auto &c : casos) {
        QString t = QString::fromUtf8(c.texto);
        const qsizetype antes = t.size();
        const QString r = c.f(t);
        EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.nome << " " << c.texto;
        EXPECT_EQ(t, r) << c.nome << " " << c.texto << " (in place)";
        // Length is checked only where characters are replaced rather than removed, hence
        // TiraEComercial is left out.
        if (std::string(c.nome).starts_with("Tira") && std::string(c.nome) != "TiraEComercial") {
            EXPECT_EQ(r.size(), antes) << c.nome << " keeps the length";
        }
    }
    // The round trip of the print folder.
    QString pasta = QStringLiteral("C:\\A\\B\\C\\D");
    EXPECT_EQ(SimplificaBarras(DobraBarras(pasta)), QStringLiteral("C:\\A\\B\\C\\D"));
    // Temporaries go through the const twins.
    EXPECT_EQ(TiraAcentos(QStringLiteral("Pão")), QStringLiteral("Pao"));
}

TEST(Textos, SearchAndSplit)
{
    // PosicaoTexto(needle, text) gives the 1-based position of the first match, case-sensitive,
    // and 0 when absent.
    EXPECT_EQ(PosicaoTexto(QStringLiteral("b"), QStringLiteral("abc")), 2);
    EXPECT_EQ(PosicaoTexto(QStringLiteral("bc"), QStringLiteral("abcbc")), 2);
    EXPECT_EQ(PosicaoTexto(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(PosicaoTexto(QStringLiteral("B"), QStringLiteral("abc")), 0);

    QString t = QStringLiteral("a|b|c");
    // ProximoItem returns the text before the first delimiter and cuts it and the delimiter from
    // t. Without a match it returns empty and leaves t untouched.
    EXPECT_EQ(ProximoItem(t, QStringLiteral("|")), QStringLiteral("a"));
    EXPECT_EQ(t, QStringLiteral("b|c"));
    t = QStringLiteral("abc");
    EXPECT_EQ(ProximoItem(t, QStringLiteral("|")), QString());
    EXPECT_EQ(t, QStringLiteral("abc"));
    t = QStringLiteral("aXb");
    EXPECT_EQ(ProximoItem(t, QStringLiteral("x")), QString());
    EXPECT_EQ(ProximoItem(t, QStringLiteral("x"), Qt::CaseInsensitive), QStringLiteral("a"));
    EXPECT_EQ(t, QStringLiteral("b"));
    t = QStringLiteral("1;;2");
    EXPECT_EQ(ProximoItem(t, QStringLiteral(";;")), QStringLiteral("1"));
    EXPECT_EQ(t, QStringLiteral("2"));

    // Separa: a limit of -1 means no limit, and n gives at most n pieces with the remainder in the
    // last. A limit of 0 or an empty text gives no pieces. Empty pieces, including a trailing one,
    // are kept.
    struct Caso {
        const char *texto, *delimitador;
        int limite;
        QStringList pecas;
        Qt::CaseSensitivity modo = Qt::CaseSensitive;
    } casos[] = {
        {"1215|285|120|480|8", "|", -1, {"1215", "285", "120", "480", "8"}},
        {"abc", "|", -1, {"abc"}},
        {"a||b", "|", -1, {"a", "", "b"}},
        {"a|", "|", -1, {"a", ""}},
        {"", "|", -1, {}},
        {"a|b|c", "|", 2, {"a", "b|c"}},
        {"a|b|c", "|", 1, {"a|b|c"}},
        {"a|b|c", "|", 0, {}},
        {"1x2X3", "x", -1, {"1", "2", "3"}, Qt::CaseInsensitive},
        {"1x2X3", "x", -1, {"1", "2X3"}},
        {"a, b, c", ", ", -1, {"a", "b", "c"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Separa(QString::fromUtf8(c.texto), QString::fromUtf8(c.delimitador), c.limite, c.modo), c.pecas)
            << c.texto << " limit " << c.limite;
}

TEST(Textos, AddressLine)
{
    // FormataEndereco reads fixed fields: street 40, number 5, complement 10, district the rest.
    // It joins the trimmed street, ",", the five-wide number as is, a blank, the trimmed
    // complement, " - " and the district as is. With no complement, "1000 " + " " + "" + " - "
    // leaves three blanks.
    auto campo = [](const char *s, int n) { return QString::fromUtf8(s).leftJustified(n, QLatin1Char(' ')); };
    const QString endereco = campo("RUA DAS FLORES", 40) + campo("123", 5) + campo("APTO 12", 10) + campo("CENTRO", 30);
    EXPECT_EQ(FormataEndereco(endereco), QStringLiteral("RUA DAS FLORES,123   APTO 12 - ") + campo("CENTRO", 30));
    const QString semComplemento = campo("AV. BRASIL", 40) + campo("1000", 5) + campo("", 10) + QStringLiteral("JARDIM");
    EXPECT_EQ(FormataEndereco(semComplemento), QStringLiteral("AV. BRASIL,1000   - JARDIM"));
}

TEST(Pastas, PathsThatExistOrNot)
{
    // ExisteCaminho is true for an existing folder or file and for a wildcard in the last part
    // that matches a file, and false for an empty path. CaminhoAusente is false only for an
    // existing folder: a file counts as absent, as does an empty path.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("MODETIQT.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(ExisteCaminho(dir.path()));
    EXPECT_TRUE(ExisteCaminho(f.fileName()));
    EXPECT_FALSE(ExisteCaminho(dir.filePath(QStringLiteral("nao-existe"))));
    EXPECT_FALSE(ExisteCaminho(dir.filePath(QStringLiteral("nao-existe/MODETIQT.TXT"))));
    EXPECT_TRUE(ExisteCaminho(dir.filePath(QStringLiteral("*.TXT"))));
    EXPECT_FALSE(ExisteCaminho(dir.filePath(QStringLiteral("*.DOC"))));
    EXPECT_FALSE(ExisteCaminho(QString()));

    EXPECT_FALSE(CaminhoAusente(dir.path()));
    EXPECT_TRUE(CaminhoAusente(dir.filePath(QStringLiteral("nao-existe"))));
    EXPECT_TRUE(CaminhoAusente(f.fileName()));
    EXPECT_TRUE(CaminhoAusente(QString()));
}

}   // namespace

/*
 * Checks the SQL literal builders without a database. A parameterized suite puts each server kind
 * into the session and compares every builder with that kind's row of expected texts. It also
 * checks that invalid dates raise ErroExecucao numbered ErroTipoIncompativel. Separate tests cover
 * client-side current dates, unknown kinds, millisecond validation, the clock fallback with no
 * connection, and the apostrophe, blanking and padding helpers.
 */
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Erro.h"
#include "Impressao.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// One row per server kind as named in ServidorDados; an empty comMilesimos means the kind writes
// no millisecond literal. A null dataAtual or horaAtual skips that check, since the value is the
// client's clock, while ACCESS's empty horaAtual requires an empty HoraAtualSQL.
struct LiteraisDoServidor {
    const char *servidor;
    const char *data;        // DataSQL("01022024")
    const char *dataHora;    // DataHoraSQL("01022024235959")
    const char *comMilesimos;   // DataHoraMilSQL("01022024235959123")
    const char *dataAtual;   // DataAtualSQL() when the server evaluates it; nullptr: the client's date
    const char *horaAtual;
    const char *concatena;
    const char *substring;
    const char *dataComoTexto;   // DataComoTextoSQL("T.D")

    // Makes gtest print a parameter as its kind's name.
    friend void PrintTo(const LiteraisDoServidor &c, std::ostream *os) { *os << c.servidor; }
};

// ORACLE, SYBASESRV and SQLSERVER expect the millisecond form to equal the plain date-time
// literal; SQLBASE and ACCESS put the month before the day.
const LiteraisDoServidor kLiteraisPorServidor[] = {
    {"ORACLE", "TO_DATE('01022024','DDMMYYYY')", "TO_DATE('01022024 235959','DDMMYYYY HH24MISS')",
     "TO_DATE('01022024 235959','DDMMYYYY HH24MISS')", "SYSDATE", "SYSDATE", "||", "SUBSTR(",
     "TO_CHAR(T.D, 'YYYYMMDD')"},
    {"SYBASEANY", "DATE ('2024/02/01')", "DATETIME ('2024/02/01 23:59:59')", "DATETIME ('2024/02/01 23:59:59.123')",
     "NOW(*)", "NOW(*)", "||", "SUBSTR(", "CAST(DATEFORMAT(T.D, 'YYYYMMDD') as CHAR)"},
    {"SYBASESRV", "'2024/02/01'", "'2024/02/01 23:59:59'", "'2024/02/01 23:59:59'", "GETDATE()", "GETDATE()", "+",
     "SUBSTRING(", "SUBSTRING(CONVERT(CHAR,T.D,112),1,8)"},
    {"SQLSERVER", "'2024/02/01'", "'2024/02/01 23:59:59'", "'2024/02/01 23:59:59'", "GETDATE()", "GETDATE()", "+",
     "SUBSTRING(", "SUBSTRING(CONVERT(CHAR,T.D,112),1,8)"},
    {"SQLBASE", "02/01/2024", "'2024-02-01-23.59.59'", "", nullptr, nullptr, "||", "SUBSTR(",
     "({fn YEAR(T.D)}*100+{fn MONTH(T.D)})*100+{fn DAYOFMONTH(T.D)}"},
    {"ACCESS", "#02/01/2024#", "#02/01/2024 23:59:59#", "", nullptr, "", "||", "SUBSTR(",
     "({fn YEAR(T.D)}*100+{fn MONTH(T.D)})*100+{fn DAYOFMONTH(T.D)}"},
    {"SQLITE", "'2024-02-01'", "'2024-02-01 23:59:59'", "'2024-02-01 23:59:59.123'", "date('now','localtime')",
     "datetime('now','localtime')", "||", "SUBSTR(", "strftime('%Y%m%d', T.D)"},
    {"POSTGRESQL", "DATE '2024-02-01'", "TIMESTAMP '2024-02-01 23:59:59'", "TIMESTAMP '2024-02-01 23:59:59.123'",
     "CURRENT_DATE", "LOCALTIMESTAMP", "||", "SUBSTR(", "TO_CHAR(T.D, 'YYYYMMDD')"},
};

class LiteraisPorServidor : public ::testing::TestWithParam<LiteraisDoServidor>
{
protected:
    // Each parameter sets the kind read by builders called without one; TearDown clears it for the
    // next case.
    void SetUp() override { sessao().ServidorDados = QString::fromUtf8(GetParam().servidor); }
    void TearDown() override { sessao().limpa(); }
};

TEST_P(LiteraisPorServidor, LiteralsOfTheKindInSession)
{
    const auto &c = GetParam();
    EXPECT_EQ(DataSQL(QStringLiteral("01022024")), QString::fromUtf8(c.data));
    EXPECT_EQ(DataHoraSQL(QStringLiteral("01022024235959")), QString::fromUtf8(c.dataHora));
    EXPECT_EQ(DataHoraMilSQL(QStringLiteral("01022024235959123")), QString::fromUtf8(c.comMilesimos));
    EXPECT_EQ(ConcatenaSQL(), QString::fromUtf8(c.concatena));
    EXPECT_EQ(SubstringSQL(), QString::fromUtf8(c.substring));
    EXPECT_EQ(DataComoTextoSQL(QStringLiteral("T.D")), QString::fromUtf8(c.dataComoTexto));
    if (c.dataAtual) {
        EXPECT_EQ(DataAtualSQL(), QString::fromUtf8(c.dataAtual));
    }
    if (c.horaAtual) {
        EXPECT_EQ(HoraAtualSQL(), QString::fromUtf8(c.horaAtual));
    }

    // The QDate / QDateTime forms go through the same texts.
    EXPECT_EQ(DataSQL(QDate(2024, 2, 1)), QString::fromUtf8(c.data));
    EXPECT_EQ(DataHoraSQL(QDateTime(QDate(2024, 2, 1), QTime(23, 59, 59))), QString::fromUtf8(c.dataHora));
    // The explicit kind gives what the session's kind gives.
    EXPECT_EQ(DataSQL(QStringLiteral("01022024"), sessao().ServidorDados), QString::fromUtf8(c.data));
}

TEST_P(LiteraisPorServidor, InvalidDateRaisesTypeMismatch)
{
    // Feb 31, day 00, month 13, seven digits and letters must each raise ErroTipoIncompativel; a
    // call that returns is a failure.
    for (const char *texto : {"31022024", "00012024", "01132024", "0102202", "ab022024"}) {
        try {
            DataSQL(QString::fromUtf8(texto));
            ADD_FAILURE() << texto << " accepted";
        } catch (const ErroExecucao &e) {
            EXPECT_EQ(e.numero(), ErroTipoIncompativel);
        }
    }
    // Hour 24, minute 60, Feb 30 and a ten-digit text must raise ErroExecucao; the loop stops for
    // a kind whose date-time literal is empty.
    for (const char *texto : {"01022024246000", "01022024236000", "30022024120000", "0102202412"}) {
        if (QString::fromUtf8(GetParam().dataHora).isEmpty())
            break;
        EXPECT_THROW(DataHoraSQL(QString::fromUtf8(texto)), ErroExecucao) << texto;
    }
}

// Names each instance by its kind instead of its index.
INSTANTIATE_TEST_SUITE_P(Servidores, LiteraisPorServidor, ::testing::ValuesIn(kLiteraisPorServidor),
                         [](const auto &info) { return std::string(info.param.servidor); });

// SQLBASE writes the client's date as MM/dd/yyyy and ACCESS wraps that same text in #.
TEST(LiteraisSql, ClientDateForKindsWithoutServerClock)
{
    const QString hoje = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QString sqlbase = DataAtualSQL(servidor::SQLBASE);
    const QString access = DataAtualSQL(servidor::ACCESS);
    // Around midnight the day may turn between the calls.
    if (hoje == QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))) {
        EXPECT_EQ(sqlbase, hoje);
        EXPECT_EQ(access, QLatin1Char('#') + hoje + QLatin1Char('#'));
    }
    // SQLBASE's current time is the client's time as HH:mm:ss.
    EXPECT_TRUE(QTime::fromString(HoraAtualSQL(servidor::SQLBASE), QStringLiteral("HH:mm:ss")).isValid());
}

TEST(LiteraisSql, UnknownKindGivesEmptyLiterals)
{
    // Kinds are matched exactly: an empty kind, an unknown one, lowercase or a trailing blank each
    // give an empty QString from every date builder.
    for (const char *k : {"", "MYSQL", "oracle", "SQLSERVER "}) {
        const QString kind = QString::fromUtf8(k);
        EXPECT_EQ(DataSQL(QStringLiteral("01022024"), kind), QString()) << k;
        EXPECT_EQ(DataHoraSQL(QStringLiteral("01022024235959"), kind), QString()) << k;
        EXPECT_EQ(DataHoraMilSQL(QStringLiteral("01022024235959123"), kind), QString()) << k;
        EXPECT_EQ(DataAtualSQL(kind), QString()) << k;
        EXPECT_EQ(HoraAtualSQL(kind), QString()) << k;
    }
}

TEST(LiteraisSql, AccessDateIsCutAsTyped)
{
    // The input is DDMMYYYY, so 09122023 becomes 12/09/2023 for Access, month first.
    EXPECT_EQ(DataSQL(QStringLiteral("09122023"), servidor::ACCESS), QStringLiteral("#12/09/2023#"));
}

// After the fourteen digits, anything but exactly three digits is refused with
// ErroTipoIncompativel on each listed kind. That covers a quote, a comment mark, a backslash,
// nothing, two digits or trailing SQL, so none of it reaches a statement.
TEST(LiteraisSql, MillisecondsOtherThanThreeDigitsNeverReachTheStatement)
{
    const char *textos[] = {"0102202423595912'", "01022024235959'--", "010220242359591\\", "01022024235959",
                            "0102202423595912", "01022024235959123' OR '1'='1", "01022024235959 12"};
    for (const char *k : {"ORACLE", "SQLSERVER", "SYBASEANY", "POSTGRESQL", "SQLITE"})
        for (const char *t : textos) {
            try {
                const QString sql = DataHoraMilSQL(QString::fromUtf8(t), QString::fromUtf8(k));
                ADD_FAILURE() << k << " accepted " << t << ": " << sql.toStdString();
            } catch (const ErroExecucao &e) {
                EXPECT_EQ(e.numero(), ErroTipoIncompativel) << k << " " << t;
            }
        }
}

// With a kind but no connection, DataHoraServidor returns the client's clock between two local
// readings and the milliseconds fall back to 001; clearing the session at both ends isolates the
// test.
TEST(LiteraisSql, ServerClockFallsBackWithoutConnection)
{
    sessao().limpa();
    sessao().ServidorDados = servidor::POSTGRESQL;
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime agora = DataHoraServidor();
    EXPECT_GE(agora, antes);
    EXPECT_LE(agora, QDateTime::currentDateTime());
    EXPECT_EQ(ObtemMilesimos(), QStringLiteral("001"));
    sessao().limpa();
}

// TiraAspas blanks each apostrophe in the variable it is given, keeps its length and returns the
// changed text, so "''x'" becomes "  x "; it also takes a temporary.
TEST(TiraAspas, ChangesTheCallersVariable)
{
    QString nome = QStringLiteral("D'Ávila Comércio");
    const QString r = TiraAspas(nome);
    EXPECT_EQ(nome, QStringLiteral("D Ávila Comércio"));
    EXPECT_EQ(r, nome);
    EXPECT_EQ(nome.size(), QStringLiteral("D'Ávila Comércio").size());

    QString varias = QStringLiteral("''x'");
    TiraAspas(varias);
    EXPECT_EQ(varias, QStringLiteral("  x "));

    EXPECT_EQ(TiraAspas(QStringLiteral("O'Neil")), QStringLiteral("O Neil"));   // a temporary
}

// Each match loses only its first character, in place: "aaa" with "aa" gives " aa" and then "  a",
// since a match overlapping the first is blanked too. An empty pattern, or a blank replacing a
// blank, leaves the text unchanged.
TEST(TrocaPorBranco, BlanksTheFirstCharacterOfEachOccurrence)
{
    struct Caso {
        const char *texto, *procurado, *esperado;
    } casos[] = {
        {"ab--cd--ef", "--", "ab -cd -ef"},
        {"aaa", "aa", "  a"},
        {"sem nada", "x", "sem nada"},
        {"a b", " b", "a b"},   // the blank that replaces is itself the first character
        {"abc", "", "abc"},
    };
    for (const auto &c : casos) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(TrocaPorBranco(t, QString::fromUtf8(c.procurado)), QString::fromUtf8(c.esperado)) << c.texto;
        EXPECT_EQ(t, QString::fromUtf8(c.esperado));
    }
}

// PreencheTexto keeps the left part and pads with blanks, while PreencheNumero keeps the right
// part and zero-fills on the left for any characters. For example, "1234567" at width 5 gives
// "34567" and "AB" at 8 gives "000000AB". Both blank apostrophes, and the SQL forms only add
// quotes.
TEST(RegrasDePreenchimento, TextAndNumericCodes)
{
    struct Caso {
        const char *valor;
        int largura;
        const char *texto, *numero;
    } casos[] = {
        {"AB", 8, "AB      ", "000000AB"},
        {"123", 5, "123  ", "00123"},
        {"1234567", 5, "12345", "34567"},
        {"", 3, "   ", "000"},
        {"O'K", 4, "O K ", "0O K"},
        {"12345", 5, "12345", "12345"},
        // An emoji is two UTF-16 units: a cut never keeps one of them alone (the text is padded
        // where it is left out, the code's front zero-filled where its first half was cut).
        {"AB\xF0\x9F\x98\x80", 3, "AB ", "B\xF0\x9F\x98\x80"},
        {"AB\xF0\x9F\x98\x80", 4, "AB\xF0\x9F\x98\x80", "AB\xF0\x9F\x98\x80"},
        {"\xF0\x9F\x98\x80" "12", 3, "\xF0\x9F\x98\x80" "1", "012"},
        {"\xF0\x9F\x98\x80" "12", 2, "\xF0\x9F\x98\x80", "12"},
        {"\xF0\x9F\x98\x80", 1, " ", "0"},
    };
    // At width 3, "AB" plus the emoji keeps "AB " as text because the pair does not fit. The emoji
    // plus "12" keeps "012" as code, its lone second half replaced by a zero.
    for (const auto &c : casos) {
        const QString v = QString::fromUtf8(c.valor);
        EXPECT_EQ(PreencheTexto(v, c.largura), QString::fromUtf8(c.texto)) << c.valor;
        EXPECT_EQ(PreencheNumero(v, c.largura), QString::fromUtf8(c.numero)) << c.valor;
        EXPECT_EQ(TextoSQL(v, c.largura), QLatin1Char('\'') + QString::fromUtf8(c.texto) + QLatin1Char('\''));
        EXPECT_EQ(NumeroCodigoSQL(v, c.largura), QLatin1Char('\'') + QString::fromUtf8(c.numero) + QLatin1Char('\''));
    }
    // LivreSQL quotes the whole text with no width, its apostrophe blanked.
    EXPECT_EQ(LivreSQL(QStringLiteral("Rua D'Ajuda")), QStringLiteral("'Rua D Ajuda'"));
}

}   // namespace

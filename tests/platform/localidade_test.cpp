#include "platform/Localidade.h"

#include <QDate>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace zq;

TEST(Localidade, ProgramsOwnLocaleAndNothingOutsideIt)
{
    const std::string ambiente = std::getenv("LC_NUMERIC") ? std::getenv("LC_NUMERIC") : "";
    const std::string lang = std::getenv("LANG") ? std::getenv("LANG") : "";
    const std::string runtime = std::setlocale(LC_ALL, nullptr);

    DefineLocalidadePrograma();
    DefineLocalidadePrograma();   // a second call changes nothing

    const QLocale l;
    EXPECT_EQ(l.dateFormat(QLocale::ShortFormat), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(l.decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(l.groupSeparator(), QStringLiteral("."));
    EXPECT_EQ(l.toString(1234567.891, 'f', 3), QStringLiteral("1.234.567,891"));
    EXPECT_EQ(l.toString(QDate(2024, 3, 5), QLocale::ShortFormat), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(l.toCurrencyString(1234.5).endsWith(QStringLiteral("1.234,50")));

    // The C runtime and the environment are left as they were.
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), runtime);
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
    EXPECT_EQ(std::getenv("LC_NUMERIC") ? std::string(std::getenv("LC_NUMERIC")) : std::string(), ambiente);
    EXPECT_EQ(std::getenv("LANG") ? std::string(std::getenv("LANG")) : std::string(), lang);
}

// The application object hands the C library the desktop's locale; the drivers then write and
// read numbers through it. After FixaLocalidadeBiblioteca a Brazilian desktop's C library writes
// and reads numbers as the drivers expect, and keeps its character set for file names.
TEST(Localidade, TheCLibrarysNumbersStayInTheCFormOnABrazilianDesktop)
{
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    const auto volta = [&] { std::setlocale(LC_ALL, antes.c_str()); };
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        GTEST_SKIP() << "the locale pt_BR.UTF-8 is not generated on this machine (scripts/bootstrap.sh does it)";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");   // what the desktop alone gives

    FixaLocalidadeBiblioteca();

    char texto[32];
    std::snprintf(texto, sizeof texto, "%.3f", 5.0);
    const double lido = std::strtod("25.500", nullptr);
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    const std::string mensagens = std::setlocale(LC_MESSAGES, nullptr);
    const std::string caracteres = std::setlocale(LC_CTYPE, nullptr);
    volta();
    EXPECT_EQ(std::string(texto), "5.000");
    EXPECT_EQ(lido, 25.5);
    EXPECT_EQ(numerico, "C");
    EXPECT_EQ(mensagens, "C");
    EXPECT_EQ(caracteres, "pt_BR.UTF-8");
    // The program's own format is untouched.
    EXPECT_EQ(LocalidadePrograma().toString(5.0, 'f', 3), QStringLiteral("5,000"));
}

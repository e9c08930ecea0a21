#include "platform/Localidade.h"

#include <QDate>
#include <clocale>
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

#include "ProcessoFilho.h"

#include "platform/Localidade.h"

#include <QDate>
#include <QProcessEnvironment>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include <locale.h>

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

namespace {

using AmbienteTeste = std::map<std::string, std::string>;

// The categories of the C library that the environment names, each read as setlocale reads it.
constexpr const char *CategoriasAmbiente[] = {"LC_COLLATE", "LC_CTYPE", "LC_MESSAGES", "LC_MONETARY",
                                               "LC_NUMERIC", "LC_TIME", "LC_PAPER", "LC_NAME",
                                               "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                               "LC_IDENTIFICATION"};

std::string valorEm(const AmbienteTeste &a, const std::string &v)
{
    const auto i = a.find(v);
    return i == a.end() ? std::string() : i->second;
}

// The locale a category takes from an environment: LC_ALL, then its own variable, then LANG.
std::string efetiva(const AmbienteTeste &a, const std::string &categoria)
{
    for (const std::string &v : {std::string("LC_ALL"), categoria, std::string("LANG")})
        if (!valorEm(a, v).empty())
            return valorEm(a, v);
    return {};
}

// The name Qt reads for its table of dead keys.
std::string lidaPeloQt(const AmbienteTeste &a)
{
    return efetiva(a, "LC_CTYPE");
}

}   // namespace

// Under a legacy locale, the name Qt reads for the dead keys becomes the same language's UTF-8
// locale the machine has (else C.UTF-8); every other category keeps the locale it had.
TEST(Localidade, TheDeadKeysLocaleUtf8AndNothingElseChanged)
{
    const std::set<std::string> maquina = {"pt_BR.UTF-8", "C.UTF-8", "en_US.utf8"};
    struct Caso {
        AmbienteTeste ambiente;
        std::string lida;   // what Qt reads afterwards; "" where nothing is to change
    };
    const Caso casos[] = {
        {{{"LANG", "pt_BR.ISO-8859-1"}}, "pt_BR.UTF-8"},
        {{{"LANG", "pt_BR"}}, "pt_BR.UTF-8"},   // the language's default character set, Latin-1
        {{{"LANG", "pt_BR.ISO-8859-1"}, {"LC_TIME", "en_US.ISO-8859-1"}}, "pt_BR.UTF-8"},
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_CTYPE", "pt_BR.ISO-8859-1"}}, "pt_BR.UTF-8"},
        {{{"LC_ALL", "pt_BR.ISO-8859-1"}, {"LC_NUMERIC", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "pt_BR.UTF-8"},
        {{{"LC_ALL", "C"}}, "C.UTF-8"},
        {{{"LANG", "en_US.ISO-8859-1"}}, "en_US.utf8"},
        {{{"LANG", "de_DE.ISO-8859-15@euro"}}, "C.UTF-8"},   // no German UTF-8 locale on the machine
        {{}, "C.UTF-8"},
        {{{"LANG", "POSIX"}}, "C.UTF-8"},
        {{{"LANG", "pt_BR.UTF-8"}}, ""},
        {{{"LANG", "pt_BR.utf8"}, {"LC_NUMERIC", "pt_BR.ISO-8859-1"}}, ""},
        {{{"LC_ALL", ""}, {"LANG", "pt_BR.UTF-8"}}, ""},
        {{{"LC_ALL", "C.UTF-8"}}, ""},
        {{{"LANG", "pt_BR.UTF-8@abnt"}}, ""},
    };
    for (const Caso &c : casos) {
        std::string nomeCaso;
        for (const auto &[v, valor] : c.ambiente)
            nomeCaso += v + "=" + valor + " ";
        SCOPED_TRACE(nomeCaso);
        const auto ajustes = AjustesAmbienteUtf8([&](const char *v) { return valorEm(c.ambiente, v); },
                                                 [&](const std::string &nome) { return maquina.count(nome) > 0; });
        if (c.lida.empty()) {
            EXPECT_TRUE(ajustes.empty());
            continue;
        }
        AmbienteTeste depois = c.ambiente;
        for (const AjusteAmbiente &a : ajustes) {
            if (a.remove)
                depois.erase(a.variavel);
            else
                depois[a.variavel] = a.valor;
        }
        EXPECT_EQ(lidaPeloQt(depois), c.lida);
        for (const char *categoria : CategoriasAmbiente) {
            if (std::string(categoria) != "LC_CTYPE") {
                EXPECT_EQ(efetiva(depois, categoria), efetiva(c.ambiente, categoria)) << categoria;
            }
        }
        EXPECT_EQ(valorEm(depois, "LANG"), valorEm(c.ambiente, "LANG"));
    }
    // A machine without a UTF-8 locale: nothing to take.
    EXPECT_TRUE(AjustesAmbienteUtf8([](const char *v) { return std::string(v) == "LANG" ? "pt_BR.ISO-8859-1" : ""; },
                                    [](const std::string &) { return false; })
                    .empty());
}

namespace {

// The variable that tells the process run by the test that it is that process.
constexpr const char *VariavelFilhoLatin1 = "ZQ_TESTE_LOCALIDADE_LATIN1";

}   // namespace

// A program started under LANG=pt_BR.ISO-8859-1 (the variable only: the machine need not have
// that locale) finds, from its application object on, a UTF-8 locale where Qt reads the one of
// the dead keys, and LANG as it was.
TEST(Localidade, AProgramStartedInALatin1LocaleHandsQtAUtf8One)
{
    if (qEnvironmentVariableIsSet(VariavelFilhoLatin1))
        GTEST_SKIP() << "the process started by this test";
    QProcessEnvironment ambiente = test::AmbienteSemLocalidade();
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.ISO-8859-1"));
    ambiente.insert(QString::fromLatin1(VariavelFilhoLatin1), QStringLiteral("1"));
    const test::ProcessoFilho filho = test::RodaNoProcesso(QStringLiteral("LocalidadeNoProcesso.*"), ambiente, 60000);
    EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
}

TEST(LocalidadeNoProcesso, Latin1EnvironmentAtTheApplicationObject)
{
    if (!qEnvironmentVariableIsSet(VariavelFilhoLatin1))
        GTEST_SKIP() << "run by Localidade.AProgramStartedInALatin1LocaleHandsQtAUtf8One";
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_EQ(qEnvironmentVariable("LANG"), QStringLiteral("pt_BR.ISO-8859-1"));
    const QString ctype = qEnvironmentVariable("LC_CTYPE");
    const locale_t ptBr = newlocale(LC_CTYPE_MASK, "pt_BR.UTF-8", locale_t(nullptr));
    const bool temPtBr = ptBr != locale_t(nullptr);
    if (temPtBr)
        freelocale(ptBr);
    EXPECT_EQ(ctype, temPtBr ? QStringLiteral("pt_BR.UTF-8") : QStringLiteral("C.UTF-8"));
}

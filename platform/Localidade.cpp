#include "platform/Localidade.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <langinfo.h>
#include <strings.h>

namespace zq {

QLocale LocalidadePrograma()
{
    // Brazilian Portuguese already writes short dates as "dd/MM/yyyy", with "," for decimals and
    // "." for thousands, in numbers and amounts alike.
    QLocale l(QLocale::Portuguese, QLocale::Brazil);
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l;
}

void DefineLocalidadePrograma()
{
    static bool definida = false;
    if (definida)
        return;
    QLocale::setDefault(LocalidadePrograma());
    definida = true;
}

namespace {

bool conjuntoUtf8()
{
    const char *conjunto = nl_langinfo(CODESET);
    return conjunto && (strcasecmp(conjunto, "UTF-8") == 0 || strcasecmp(conjunto, "utf8") == 0);
}

// The language the environment names for the character set, as setlocale reads it (LC_ALL, then
// LC_CTYPE, then LANG), without its character set and modifier: "pt_BR" of "pt_BR.ISO-8859-1".
std::string linguaDoAmbiente()
{
    for (const char *variavel : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *valor = std::getenv(variavel);
        if (!valor || !*valor)
            continue;
        std::string lingua(valor);
        lingua = lingua.substr(0, lingua.find_first_of(".@"));
        return lingua == "C" || lingua == "POSIX" ? std::string() : lingua;
    }
    return {};
}

}   // namespace

void CaracteresUtf8()
{
    if (conjuntoUtf8())
        return;
    const std::string lingua = linguaDoAmbiente();
    const auto toma = [](const std::string &nome) { return std::setlocale(LC_CTYPE, nome.c_str()) && conjuntoUtf8(); };
    if (!lingua.empty() && (toma(lingua + ".UTF-8") || toma(lingua + ".utf8")))
        return;
    if (!toma("C.UTF-8"))
        toma("C.utf8");
}

void FixaLocalidadeBiblioteca()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MESSAGES, "C");
    CaracteresUtf8();
}

}   // namespace zq

#include "platform/Localidade.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>

#include <langinfo.h>
#include <locale.h>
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

bool nomeUtf8(const char *conjunto)
{
    return conjunto && (strcasecmp(conjunto, "UTF-8") == 0 || strcasecmp(conjunto, "utf8") == 0);
}

bool conjuntoUtf8()
{
    return nomeUtf8(nl_langinfo(CODESET));
}

// Whether the machine has the locale 'nome' with the character set UTF-8 (the process's own
// locale untouched).
bool existeUtf8(const std::string &nome)
{
    const locale_t l = newlocale(LC_CTYPE_MASK, nome.c_str(), locale_t(nullptr));
    if (!l)
        return false;
    const bool utf8 = nomeUtf8(nl_langinfo_l(CODESET, l));
    freelocale(l);
    return utf8;
}

// The variables that name the locale, in the order setlocale and Qt read them for the character
// set.
constexpr const char *VariaveisLocalidade[] = {"LC_ALL", "LC_CTYPE", "LANG"};

// The variable that names the locale of the character set, and its value ("" for none).
std::pair<std::string, std::string> localidadeDoAmbiente(const std::function<std::string(const char *)> &le)
{
    for (const char *variavel : VariaveisLocalidade) {
        std::string valor = le(variavel);
        if (!valor.empty())
            return {variavel, valor};
    }
    return {};
}

// The language of a locale's name, without its character set and modifier: "pt_BR" of
// "pt_BR.ISO-8859-1"; empty for "C" and "POSIX".
std::string linguaDe(const std::string &nome)
{
    const std::string lingua = nome.substr(0, nome.find_first_of(".@"));
    return lingua == "C" || lingua == "POSIX" ? std::string() : lingua;
}

// The character set a locale's name gives, "" where it gives none: "ISO-8859-1" of
// "pt_BR.ISO-8859-1@euro".
std::string conjuntoDoNome(const std::string &nome)
{
    const auto ponto = nome.find('.');
    if (ponto == std::string::npos)
        return {};
    return nome.substr(ponto + 1, nome.find('@', ponto) - ponto - 1);
}

// The language's UTF-8 locale where the machine has it, else C.UTF-8; "" when it has none.
std::string localidadeUtf8(const std::string &lingua, const std::function<bool(const std::string &)> &existe)
{
    std::vector<std::string> nomes;
    if (!lingua.empty())
        nomes = {lingua + ".UTF-8", lingua + ".utf8"};
    nomes.insert(nomes.end(), {"C.UTF-8", "C.utf8"});
    for (const std::string &nome : nomes)
        if (existe(nome))
            return nome;
    return {};
}

std::string leAmbiente(const char *variavel)
{
    const char *valor = std::getenv(variavel);
    return valor ? std::string(valor) : std::string();
}

}   // namespace

void CaracteresUtf8()
{
    if (conjuntoUtf8())
        return;
    const std::string nome = localidadeUtf8(linguaDe(localidadeDoAmbiente(leAmbiente).second), existeUtf8);
    if (!nome.empty())
        std::setlocale(LC_CTYPE, nome.c_str());
}

std::vector<AjusteAmbiente> AjustesAmbienteUtf8(const std::function<std::string(const char *)> &le,
                                                const std::function<bool(const std::string &)> &existe)
{
    const auto [variavel, nome] = localidadeDoAmbiente(le);
    if (nomeUtf8(conjuntoDoNome(nome).c_str()))
        return {};
    const std::string utf8 = localidadeUtf8(linguaDe(nome), existe);
    if (utf8.empty())
        return {};
    std::vector<AjusteAmbiente> ajustes;
    if (variavel == "LC_ALL") {
        // LC_ALL stood for every category: each keeps its value by a variable of its own.
        ajustes.push_back({"LC_ALL", {}, true});
        for (const char *categoria : {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME",
                                      "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                      "LC_IDENTIFICATION"})
            ajustes.push_back({categoria, nome});
    }
    ajustes.push_back({"LC_CTYPE", utf8});
    return ajustes;
}

void DefineAmbienteUtf8()
{
    for (const AjusteAmbiente &a : AjustesAmbienteUtf8(leAmbiente, existeUtf8)) {
        if (a.remove)
            unsetenv(a.variavel.c_str());
        else
            setenv(a.variavel.c_str(), a.valor.c_str(), 1);
    }
}

void FixaLocalidadeBiblioteca()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MESSAGES, "C");
    CaracteresUtf8();
}

}   // namespace zq

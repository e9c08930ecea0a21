#include "platform/Localidade.h"

#include <clocale>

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

void FixaLocalidadeBiblioteca()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MESSAGES, "C");
}

}   // namespace zq

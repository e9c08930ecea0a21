#pragma once
// The program's own regional settings: dates "dd/MM/yyyy", decimal comma and thousands point
// (also for currency). They are the default locale of this process and of nothing else: the
// machine's settings stay untouched. The program's own conversions of numbers and dates (core) do
// not depend on them; they serve the widgets that format by locale.
//
// The C library's side of the process is fixed apart (FixaLocalidadeBiblioteca): the application
// object adopts the desktop's locale for the C library (setlocale(LC_ALL, "") on Unix), and the
// database drivers write and read numbers through it, so that on a Brazilian desktop a quantity
// would come back from the driver as "5,000". Numbers cross between the program and every driver
// in the C form, whatever the desktop; what the user sees keeps the program's own format.

#include <QLocale>

#include <functional>
#include <string>
#include <vector>

namespace zq {

// Sets the program's locale as the process default; the first call does it, later calls
// change nothing.
void DefineLocalidadePrograma();

// The locale itself.
QLocale LocalidadePrograma();

// Right after the application object is made (it reads the desktop's locale into the C library):
// - the C library's numbers back in the C form ("." for decimals, no grouping), for every driver;
// - the messages of the system's libraries and drivers in the one language they are written in,
//   so that nothing the program decides from a driver's text depends on the desktop's language;
// - the character set UTF-8 (CaracteresUtf8). Everything else stays the desktop's.
void FixaLocalidadeBiblioteca();

// The C library's character set (LC_CTYPE) made UTF-8 where the environment's is not: no locale
// set (a fresh container, cron, a service, "env -i"), "C" or "POSIX", or a locale the machine has
// not generated (a Brazilian laptop's LANG carried by ssh). The ODBC driver manager converts the
// program's text into that character set before a driver without wide calls (SQLite's) stores
// it: in any other, an accented letter reaches the shared database as bytes no station reads
// back. Takes the same language's UTF-8 locale where the machine has it, else C.UTF-8; a UTF-8
// character set is left as it is.
void CaracteresUtf8();

// One change of the environment: 'variavel' set to 'valor', or removed ('remove').
struct AjusteAmbiente {
    std::string variavel;
    std::string valor;
    bool remove = false;
    bool operator==(const AjusteAmbiente &) const = default;
};

// Qt loads the table of the dead keys (a typed "~" then "A" gives "Ã") for the locale the
// environment names, LC_ALL, then LC_CTYPE, then LANG, not for the C library's: under a legacy
// locale (LANG=pt_BR.ISO-8859-1) it finds none and the accents are lost. The changes of the
// environment that make that name the same language's UTF-8 locale, as CaracteresUtf8 picks it
// ('existe' tells whether the machine has a UTF-8 locale of a name), where it is not UTF-8:
// LC_CTYPE set to it; where LC_ALL names the locale, LC_ALL removed and every other category
// given LC_ALL's value, so that nothing but the character set changes. None where the name is
// already UTF-8 or the machine has no UTF-8 locale. 'le' reads a variable ("" when not set).
std::vector<AjusteAmbiente> AjustesAmbienteUtf8(const std::function<std::string(const char *)> &le,
                                                const std::function<bool(const std::string &)> &existe);

// Applies AjustesAmbienteUtf8 to this process's environment, read as it is, with the machine's
// locales. Changing the environment is safe only while no other thread runs: called before the
// application object exists (AplicacaoGuardada does it).
void DefineAmbienteUtf8();

}   // namespace zq

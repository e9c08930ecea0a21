#pragma once
// The program's own regional settings: dates "dd/MM/yyyy", decimal comma and thousands point
// (also for currency). They are the default locale of this process and of nothing else: the
// machine's settings and the C runtime's locale stay untouched. The program's own conversions
// of numbers and dates (core) do not depend on them; they serve the widgets that format by locale.

#include <QLocale>

namespace zq {

// Sets the program's locale as the process default; the first call does it, later calls
// change nothing.
void DefineLocalidadePrograma();

// The locale itself.
QLocale LocalidadePrograma();

}   // namespace zq

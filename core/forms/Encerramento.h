#pragma once
// The end of the program after an unexpected error. The error box is shown by the caller;
// EncerraPorErro then rolls back the open transaction, deletes the item locks this user holds
// under the program's windows, and hands over to the shell, which closes the main window.

#include <functional>

namespace zq {

// The user's item locks of this module (ALOCK_PROGRAMA beginning with "ZYMZQ"), in a
// transaction of their own. Throws dao::DaoError.
void LiberaBloqueios();

// What closes the main window and ends the run; the shell installs it. Not owned.
void defineFimPrograma(std::function<void()> fim);

// What every end of the run does with the database: rolls back the open transaction and deletes
// the user's item locks of this module. Failures are passed over: the program is ending anyway.
// Safe to call when no database is open.
void LiberaRecursos();

// Rolls back, releases the locks (LiberaRecursos) and runs the installed end.
void EncerraPorErro();

}   // namespace zq

#pragma once
// The end of the program after an unexpected error. The error box is shown by the caller;
// EncerraPorErro then rolls back the open transaction, gives back what this station's runs still
// hold (their kept clean-ups: the item locks they took), and hands over to the shell, which closes
// the main window.

#include <functional>

namespace zq {

// The user's item locks of this module (ALOCK_PROGRAMA beginning with "ZYMZQ"), whichever
// station left them, in a transaction of their own: the login's clean-up. Throws dao::DaoError.
void LiberaBloqueios();

// What closes the main window and ends the run; the shell installs it. Not owned.
void defineFimPrograma(std::function<void()> fim);

// What every end of the run does with the database: rolls back the open transaction and gives
// back what this station's own runs still hold (the connection's kept clean-ups), never the
// user's rows of other stations; a lost connection is opened again for it, once, within the
// reconnection's bound (dao::Database::reopenForExit). Failures are passed over: the program is
// ending anyway, and the next login deletes what stays. Safe to call when no database is open.
void LiberaRecursos();

// Rolls back, gives back the station's own locks (LiberaRecursos) and runs the installed end.
void EncerraPorErro();

}   // namespace zq

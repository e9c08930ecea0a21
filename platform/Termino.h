#pragma once
// The system's request to end the program (SIGTERM at shutdown or logout, SIGHUP when the
// terminal goes, SIGINT): it reaches the program as a call in its event loop, so the run ends
// through its ordinary closing instead of being cut off.

#include <functional>

namespace zq {

// Installs the handlers once; later calls replace the call. Needs a running application object.
void aoPedidoDeTermino(std::function<void()> fim);

}   // namespace zq

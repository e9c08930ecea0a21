#pragma once
// The system's request to end the program (SIGTERM at shutdown or logout, SIGHUP when the
// terminal goes, SIGINT): it reaches the program as a call in its event loop, so the run ends
// through its ordinary closing instead of being cut off. A run that holds the event loop back
// (a long statement, a busy loop) meets it once it runs the loop again; the signal handler never
// blocks, however many signals come meanwhile: one pending request stands for them all, and a
// signal that comes while the loop takes that request is served, by it or as a request of its own.

#include <functional>

namespace zq {

// Installs the handlers once; later calls replace the call. Needs a running application object.
void aoPedidoDeTermino(std::function<void()> fim);

// A step that must not be cut in its middle (a file written whose name is still to change): while
// one of these lives, a request that arrives is held, and it is served in the event loop once the
// last one has ended. Scopes nest; main thread only. The step keeps it short: the end waits for it.
class AdiamentoTermino
{
public:
    AdiamentoTermino();
    ~AdiamentoTermino();
    AdiamentoTermino(const AdiamentoTermino &) = delete;
    AdiamentoTermino &operator=(const AdiamentoTermino &) = delete;
};

}   // namespace zq

#include "platform/Termino.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zq {

namespace {

int canal[2] = {-1, -1};
// Set by the first signal of a request, cleared as the event loop takes it: the signals that come
// meanwhile write nothing, so the channel holds a byte at most and its write never waits.
std::atomic<bool> pedidoPendente{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Main thread only: the live AdiamentoTermino scopes, and a request that came under one of them.
int adiamentos = 0;
bool pedidoRetido = false;

std::function<void()> &fimInstalado()
{
    static std::function<void()> fim;
    return fim;
}

void aoSinal(int)
{
    const int erroAntes = errno;
    if (!pedidoPendente.exchange(true)) {
        // Non-blocking: a full channel holds a request already.
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(canal[0], &c, 1);
    }
    errno = erroAntes;
}

void serve()
{
    if (adiamentos > 0) {
        pedidoRetido = true;
        return;
    }
    if (fimInstalado())
        fimInstalado()();
}

void semEspera(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}   // namespace

void aoPedidoDeTermino(std::function<void()> fim)
{
    fimInstalado() = std::move(fim);
    if (canal[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) != 0)
        return;
    semEspera(canal[0]);
    semEspera(canal[1]);
    auto *aviso = new QSocketNotifier(canal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, []() {
        // Drained, then cleared, then served: a signal before the flag is cleared finds it set and
        // writes nothing, and is served by the call below; one after it writes again and is served
        // as a request of its own (the call ignores a second one while it gives back). Cleared
        // before the drain, a signal between the two would write a byte the drain takes and leave
        // the flag set: no later signal would ever write.
        char c[64];
        while (::read(canal[1], c, sizeof c) > 0) {
        }
        pedidoPendente.store(false);
        serve();
    });
    struct sigaction sa = {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &sa, nullptr);
}

AdiamentoTermino::AdiamentoTermino() { ++adiamentos; }

AdiamentoTermino::~AdiamentoTermino()
{
    if (--adiamentos > 0 || !pedidoRetido)
        return;
    pedidoRetido = false;
    // Served in the event loop as any request, not inside the step's unwinding.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &serve, Qt::QueuedConnection);
}

}   // namespace zq

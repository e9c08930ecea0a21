#include "platform/Termino.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zq {

namespace {

int canal[2] = {-1, -1};

std::function<void()> &fimInstalado()
{
    static std::function<void()> fim;
    return fim;
}

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(canal[0], &c, 1);
}

}   // namespace

void aoPedidoDeTermino(std::function<void()> fim)
{
    fimInstalado() = std::move(fim);
    if (canal[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) != 0)
        return;
    auto *aviso = new QSocketNotifier(canal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, []() {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(canal[1], &c, 1);
        if (fimInstalado())
            fimInstalado()();
    });
    struct sigaction sa = {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &sa, nullptr);
}

}   // namespace zq

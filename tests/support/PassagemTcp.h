#pragma once
// The data pump of the test relays in front of the test server (PortaoTcp, RelaySilencioso).

#include <QByteArray>

#include <sys/socket.h>
#include <sys/types.h>

namespace zq::test {

// Everything one read of 'de' brings written whole to 'para'; false once either side ended.
// 'lido', when given, gets what passed.
inline bool PassaDados(int de, int para, QByteArray *lido = nullptr)
{
    char buffer[65536];
    const ssize_t n = ::recv(de, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    for (ssize_t feito = 0; feito < n;) {
        const ssize_t w = ::send(para, buffer + feito, size_t(n - feito), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        feito += w;
    }
    if (lido)
        *lido = QByteArray(buffer, int(n));
    return true;
}

}   // namespace zq::test

#include "platform/Termino.h"

#include <QCoreApplication>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using namespace zq;

TEST(Termino, TheSystemsRequestArrivesInTheEventLoop)
{
    int pedidos = 0;
    aoPedidoDeTermino([&]() { ++pedidos; });
    for (const int sinal : {SIGTERM, SIGHUP, SIGINT}) {
        const int antes = pedidos;
        std::raise(sinal);
        EXPECT_EQ(pedidos, antes) << "nothing runs inside the signal handler";
        EXPECT_TRUE(QTest::qWaitFor([&]() { return pedidos == antes + 1; })) << sinal;
    }
    aoPedidoDeTermino([]() {});
}

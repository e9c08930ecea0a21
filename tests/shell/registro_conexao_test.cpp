#include "platform/Estacao.h"
#include "shell/RegistroConexao.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace zq;

namespace {
quint32 ip(int a, int b, int c, int d) { return qToBigEndian(quint32((a << 24) | (b << 16) | (c << 8) | d)); }
}   // namespace

TEST(FormataIP, BytesInMemoryOrder)
{
    EXPECT_EQ(FormataIP(ip(192, 168, 0, 10)), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(FormataIP(ip(10, 0, 0, 5)), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(FormataIP(ip(127, 0, 0, 1)), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(FormataIP(ip(255, 255, 255, 255)), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(FormataIP(0), QStringLiteral("0.0.0.0"));
}

TEST(ObtemIPEstacao, LowestAddressOtherThanTheLoopback)
{
    struct Caso {
        const char *descricao;
        QList<quint32> enderecos;
        QString esperado;
    };
    const Caso casos[] = {
        {"only the loopback", {ip(127, 0, 0, 1)}, QString()},
        {"no address at all", {}, QString()},
        {"two addresses", {ip(192, 168, 1, 20), ip(127, 0, 0, 1), ip(10, 0, 0, 5)}, QStringLiteral("10.0.0.5")},
        {"numeric order, not text order", {ip(9, 1, 1, 1), ip(10, 0, 0, 1)}, QStringLiteral("9.1.1.1")},
        {"numeric order of the later bytes", {ip(10, 0, 0, 20), ip(10, 0, 0, 3)}, QStringLiteral("10.0.0.3")},
        {"other loopback addresses are kept", {ip(127, 0, 0, 1), ip(127, 0, 1, 1)}, QStringLiteral("127.0.1.1")},
    };
    for (const Caso &c : casos) {
        defineEnderecosEstacao(c.enderecos);
        EXPECT_EQ(ObtemIPEstacao(), c.esperado) << c.descricao;
    }
    defineEnderecosEstacao(std::nullopt);
}

TEST(ObtemIPEstacao, ReadsTheInterfaces)
{
    // Whatever the station has, the loopback is never the answer.
    EXPECT_NE(ObtemIPEstacao(), QStringLiteral("127.0.0.1"));
}

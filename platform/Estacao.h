#pragma once
// The station's IPv4 addresses, read from its network interfaces. Each address is given as the
// operating system holds it in memory: four bytes in network order inside a 32-bit value.

#include <QList>
#include <optional>

namespace zq {

// Every IPv4 address of the station's interfaces, loopback included, in no particular order.
QList<quint32> EnderecosIPv4Estacao();

// Replaces the interfaces' addresses by a fixed list (tests); std::nullopt restores them.
void defineEnderecosEstacao(std::optional<QList<quint32>> enderecos);

}   // namespace zq

#include "platform/Estacao.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QtEndian>

namespace zq {

namespace {
std::optional<QList<quint32>> &fixos()
{
    static std::optional<QList<quint32>> lista;
    return lista;
}
}   // namespace

QList<quint32> EnderecosIPv4Estacao()
{
    if (fixos())
        return *fixos();
    QList<quint32> out;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        bool ipv4 = false;
        const quint32 valor = a.toIPv4Address(&ipv4);
        if (ipv4)
            out.append(qToBigEndian(valor));
    }
    return out;
}

void defineEnderecosEstacao(std::optional<QList<quint32>> enderecos) { fixos() = std::move(enderecos); }

}   // namespace zq

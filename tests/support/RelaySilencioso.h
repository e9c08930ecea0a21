#pragma once
// A relay in front of the test command's PostgreSQL server that can go silent as a network does
// when a Wi-Fi or VPN link drops: nothing passes either way, no reset and no ICMP error ever
// comes, and both ends keep their sockets. A relay on 127.0.0.1 cannot do that (its own system
// would still acknowledge the client's data and answer its keepalives), so this one listens inside
// the network namespace of a silent link (EnlaceSilencioso) and forwards to 127.0.0.1 of the
// test's own namespace. What was passed before the silence is delivered.
//
// The relay's own system answers the server's keepalives while the link is silent: the server's
// sockets never meet the silence. A test of what the server does with a silent station puts a
// server of its own inside the link's namespace instead (ServidorProprio).
//
// Like the link, it needs root and iproute2: cria() says why not, and the test skips. A silence
// held longer than 'limiteSilencioMs' ends by itself with the connections dropped, so that a
// client with no bound of its own fails the test instead of hanging it.

#include "EnlaceSilencioso.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace zq::test {

class RelaySilencioso
{
public:
    // The relay in front of 127.0.0.1:portaDestino, passing; null with the reason in 'motivo'.
    static std::unique_ptr<RelaySilencioso> cria(int portaDestino, QString *motivo, int limiteSilencioMs = 15000);
    ~RelaySilencioso();
    RelaySilencioso(const RelaySilencioso &) = delete;
    RelaySilencioso &operator=(const RelaySilencioso &) = delete;

    // The connect string given with its SERVER and PORT replaced by the relay's.
    QString conexaoPeloRelay(const QString &conexao) const;

    // Silent from now on; returns once nothing passes.
    void silencia();
    // Silent as soon as the relay has passed to the server a piece of the client's data that
    // holds 'trecho' (a statement the server then works on while the network is silent).
    void silenciaApos(const QByteArray &trecho);
    // Passes again; returns once the link is up.
    void passa();
    // Silent now (false once the relay's own limit ended a silence).
    bool silencioso() const { return m_silencioso; }

private:
    RelaySilencioso(int portaDestino, int limiteSilencioMs);
    void monta();
    void laco();
    void desfaz();

    int m_destino;
    int m_limiteMs;
    std::unique_ptr<EnlaceSilencioso> m_enlace;
    int m_porta = 0;
    int m_escuta = -1;
    int m_aviso[2] = {-1, -1};   // wakes the loop when a request comes
    std::atomic<bool> m_fim{false};
    std::atomic<bool> m_silencioso{false};
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    int m_pedidos = 0;     // changes asked for
    int m_atendidos = 0;   // changes the loop has carried out
    bool m_querSilencio = false;   // the state the last request asked for
    QByteArray m_trecho;   // armed by silenciaApos
    std::thread m_thread;
};

}   // namespace zq::test

#pragma once
// A relay in front of the test command's PostgreSQL server that can go silent as a network does
// when a Wi-Fi or VPN link drops: nothing passes either way, no reset and no ICMP error ever
// comes, and both ends keep their sockets. A relay on 127.0.0.1 cannot do that (its own system
// would still acknowledge the client's data and answer its keepalives), so this one listens inside
// a network namespace the test makes, reached through a veth pair with addresses of its own (a
// /30 of 198.18.0.0/15, the range kept for network tests); it forwards to 127.0.0.1 of the test's
// own namespace. Silent, the namespace's end of the pair is down: the client's end loses its
// carrier and drops every packet without a word (its neighbour entry is permanent, so no failed
// address resolution answers either). What was passed before the silence is delivered.
//
// Making the namespace needs the rights of root (CAP_SYS_ADMIN, CAP_NET_ADMIN) and `ip`
// (iproute2): cria() says why not, and the test skips. Everything made goes when the object goes;
// if the test process dies first, a watchdog process removes it. A silence held longer than
// 'limiteSilencioMs' ends by itself with the connections dropped, so that a client with no bound
// of its own fails the test instead of hanging it.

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
    void enlace(bool ativo);
    void desfaz();

    int m_destino;
    int m_limiteMs;
    int m_indice = 0;
    QString m_espaco;     // the namespace
    QString m_ponta;      // the veth end of the test's namespace
    QString m_pontaEspaco;   // the veth end inside the namespace
    QString m_endereco;   // the relay's address (inside the namespace)
    int m_porta = 0;
    int m_escuta = -1;
    int m_controle = -1;   // a socket of the namespace, for its link's flags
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

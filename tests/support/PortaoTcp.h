#pragma once
// A TCP gate on 127.0.0.1 in front of the test command's server (a port of 127.0.0.1, never any
// other address): while open it passes the bytes both ways; shut, it drops the connections it
// passed and takes every new one without ever answering, as a server's host gone off the network
// looks to a client. A connection held that long is dropped after 'retencaoMs', so that a client
// without a bound of its own fails the test instead of hanging it.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zq::test {

class PortaoTcp
{
public:
    explicit PortaoTcp(int portaDestino, int retencaoMs = 15000);
    ~PortaoTcp();
    PortaoTcp(const PortaoTcp &) = delete;
    PortaoTcp &operator=(const PortaoTcp &) = delete;

    int porta() const { return m_porta; }
    // The connect string given with its PORT replaced by the gate's.
    QString conexaoPeloPortao(const QString &conexao) const;

    // Shut: returns once the connections passed so far are dropped. Open: passes again.
    void fecha();
    void abre();
    // How many connections the shut gate has taken without answering, since it was shut.
    int retidas() const { return m_retidas; }

private:
    void laco();

    int m_destino;
    int m_retencaoMs;
    int m_porta = 0;
    int m_escuta = -1;
    int m_aviso[2] = {-1, -1};   // wakes the loop when the state changes
    std::atomic<bool> m_fim{false};
    std::atomic<bool> m_aberto{true};
    std::atomic<int> m_retidas{0};
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    int m_pedidos = 0;      // shuts asked for
    int m_atendidos = 0;    // shuts the loop has carried out
    std::thread m_thread;
};

}   // namespace zq::test

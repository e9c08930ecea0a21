#include "PortaoTcp.h"

#include "PassagemTcp.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace zq::test {

namespace {

using Relogio = std::chrono::steady_clock;

sockaddr_in enderecoLocal(int porta)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(porta));
    return a;
}

}   // namespace

PortaoTcp::PortaoTcp(int portaDestino, int retencaoMs) : m_destino(portaDestino), m_retencaoMs(retencaoMs)
{
    m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = enderecoLocal(0);
    socklen_t n = sizeof a;
    if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_escuta, 16) != 0
        || ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &n) != 0 || ::pipe(m_aviso) != 0)
        throw std::runtime_error("the gate cannot listen on 127.0.0.1");
    m_porta = ntohs(a.sin_port);
    ::fcntl(m_aviso[0], F_SETFL, O_NONBLOCK);
    m_thread = std::thread([this] { laco(); });
}

PortaoTcp::~PortaoTcp()
{
    m_fim = true;
    const char c = 0;
    (void)!::write(m_aviso[1], &c, 1);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_escuta, m_aviso[0], m_aviso[1]})
        if (fd >= 0)
            ::close(fd);
}

QString PortaoTcp::conexaoPeloPortao(const QString &conexao) const
{
    QString c = conexao;
    c.replace(QRegularExpression(QStringLiteral("PORT=[0-9]+;"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("PORT=%1;").arg(m_porta));
    return c;
}

void PortaoTcp::fecha()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_aberto = false;
    m_retidas = 0;
    const int pedido = ++m_pedidos;
    const char c = 0;
    (void)!::write(m_aviso[1], &c, 1);
    m_mudou.wait_for(lock, std::chrono::seconds(30), [&] { return m_atendidos >= pedido; });
}

void PortaoTcp::abre()
{
    m_aberto = true;
    const char c = 0;
    (void)!::write(m_aviso[1], &c, 1);
}

void PortaoTcp::laco()
{
    struct Par {
        int cliente;
        int servidor;
        bool vivo = true;
    };
    struct Retida {
        int fd;
        Relogio::time_point desde;
    };
    std::vector<Par> pares;
    std::vector<Retida> retidas;
    const auto fechaPar = [](Par &p) {
        ::close(p.cliente);
        ::close(p.servidor);
        p.vivo = false;
    };
    while (!m_fim) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_atendidos < m_pedidos) {
                for (Par &p : pares)
                    fechaPar(p);
                pares.clear();
                m_atendidos = m_pedidos;
                m_mudou.notify_all();
            }
        }
        // Held connections go once they were held long enough, or once the gate opens again.
        const Relogio::time_point agora = Relogio::now();
        retidas.erase(std::remove_if(retidas.begin(), retidas.end(),
                                     [&](const Retida &r) {
                                         if (!m_aberto && agora - r.desde < std::chrono::milliseconds(m_retencaoMs))
                                             return false;
                                         ::close(r.fd);
                                         return true;
                                     }),
                      retidas.end());
        int espera = -1;
        for (const Retida &r : retidas) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                r.desde + std::chrono::milliseconds(m_retencaoMs) - agora);
            espera = espera < 0 ? int(std::max<qint64>(resta.count(), 1)) : std::min(espera, int(std::max<qint64>(resta.count(), 1)));
        }

        const size_t vigiados = pares.size();   // a pair accepted below waits for the next poll
        std::vector<pollfd> fds = {{m_aviso[0], POLLIN, 0}, {m_escuta, POLLIN, 0}};
        for (const Par &p : pares) {
            fds.push_back({p.cliente, POLLIN, 0});
            fds.push_back({p.servidor, POLLIN, 0});
        }
        if (::poll(fds.data(), nfds_t(fds.size()), espera) < 0)
            continue;
        if (fds[0].revents) {
            char lixo[64];
            while (::read(m_aviso[0], lixo, sizeof lixo) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            const int cliente = ::accept(m_escuta, nullptr, nullptr);
            if (cliente >= 0) {
                if (!m_aberto) {
                    retidas.push_back({cliente, Relogio::now()});
                    ++m_retidas;
                } else {
                    const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
                    const sockaddr_in destino = enderecoLocal(m_destino);
                    if (servidor >= 0 && ::connect(servidor, reinterpret_cast<const sockaddr *>(&destino), sizeof destino) == 0) {
                        pares.push_back({cliente, servidor});
                    } else {
                        if (servidor >= 0)
                            ::close(servidor);
                        ::close(cliente);
                    }
                }
            }
        }
        for (size_t i = 0; i < vigiados; ++i) {
            Par &p = pares[i];
            const short deCliente = fds[2 + 2 * i].revents;
            const short deServidor = fds[3 + 2 * i].revents;
            if ((deCliente && !PassaDados(p.cliente, p.servidor)) || (deServidor && !PassaDados(p.servidor, p.cliente)))
                fechaPar(p);
        }
        pares.erase(std::remove_if(pares.begin(), pares.end(), [](const Par &p) { return !p.vivo; }), pares.end());
    }
    for (Par &p : pares)
        fechaPar(p);
    for (const Retida &r : retidas)
        ::close(r.fd);
}

}   // namespace zq::test

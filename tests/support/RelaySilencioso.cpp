#include "RelaySilencioso.h"

#include "PassagemTcp.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::test {

std::unique_ptr<RelaySilencioso> RelaySilencioso::cria(int portaDestino, QString *motivo, int limiteSilencioMs)
{
    std::unique_ptr<EnlaceSilencioso> enlace = EnlaceSilencioso::cria(motivo);
    if (!enlace)
        return nullptr;
    std::unique_ptr<RelaySilencioso> relay(new RelaySilencioso(portaDestino, limiteSilencioMs));
    relay->m_enlace = std::move(enlace);
    try {
        relay->monta();
    } catch (const std::exception &e) {
        relay->desfaz();
        if (motivo)
            *motivo = QStringLiteral("the silent relay cannot be made here: ") + QString::fromStdString(e.what());
        return nullptr;
    }
    return relay;
}

RelaySilencioso::RelaySilencioso(int portaDestino, int limiteSilencioMs)
    : m_destino(portaDestino), m_limiteMs(limiteSilencioMs)
{
}

RelaySilencioso::~RelaySilencioso() { desfaz(); }

void RelaySilencioso::monta()
{
    // The listening socket is made in the namespace; the relay's loop accepts and forwards from
    // the test's own.
    m_enlace->noEspaco([this] {
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(m_enlace->enderecoNumero());
        socklen_t n = sizeof a;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_escuta, 16) != 0
            || ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            throw std::runtime_error(std::string("the relay's socket in the namespace: ") + std::strerror(errno));
        m_porta = ntohs(a.sin_port);
    });
    if (::pipe2(m_aviso, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    m_thread = std::thread([this] { laco(); });
}

void RelaySilencioso::desfaz()
{
    m_fim = true;
    if (m_aviso[1] >= 0) {
        const char c = 0;
        (void)!::write(m_aviso[1], &c, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_escuta, &m_aviso[0], &m_aviso[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    m_enlace.reset();
}

QString RelaySilencioso::conexaoPeloRelay(const QString &conexao) const
{
    QString c = conexao;
    c.replace(QRegularExpression(QStringLiteral("SERVER=[^;]*;"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("SERVER=%1;").arg(m_enlace->endereco()));
    c.replace(QRegularExpression(QStringLiteral("PORT=[0-9]+;"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("PORT=%1;").arg(m_porta));
    return c;
}

void RelaySilencioso::silencia()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_querSilencio = true;
    const int pedido = ++m_pedidos;
    const char c = 0;
    (void)!::write(m_aviso[1], &c, 1);
    m_mudou.wait_for(lock, std::chrono::seconds(10), [&] { return m_atendidos >= pedido; });
}

void RelaySilencioso::silenciaApos(const QByteArray &trecho)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_trecho = trecho;
}

void RelaySilencioso::passa()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_querSilencio = false;
    m_trecho.clear();
    const int pedido = ++m_pedidos;
    const char c = 0;
    (void)!::write(m_aviso[1], &c, 1);
    m_mudou.wait_for(lock, std::chrono::seconds(10), [&] { return m_atendidos >= pedido; });
}

void RelaySilencioso::laco()
{
    struct Par {
        int cliente;
        int servidor;
        bool vivo = true;
    };
    std::vector<Par> pares;
    std::chrono::steady_clock::time_point desde;
    const auto fecha = [](Par &p) {
        ::close(p.cliente);
        ::close(p.servidor);
        p.vivo = false;
    };
    // The link goes down once the client's data received so far is acknowledged: what passed
    // before the silence is delivered, nothing after it.
    const auto entraEmSilencio = [&] {
        for (const Par &p : pares) {
            const int um = 1;
            ::setsockopt(p.cliente, IPPROTO_TCP, TCP_QUICKACK, &um, sizeof um);
        }
        try {
            m_enlace->ativa(false);
            m_silencioso = true;
            desde = std::chrono::steady_clock::now();
        } catch (const std::exception &) {
            // Left passing: the test sees that the relay did not go silent.
        }
    };
    const auto saiDoSilencio = [&] {
        try {
            m_enlace->ativa(true);
        } catch (const std::exception &) {
        }
        m_silencioso = false;
    };
    while (!m_fim) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_atendidos < m_pedidos) {
                if (m_querSilencio && !m_silencioso)
                    entraEmSilencio();
                else if (!m_querSilencio && m_silencioso)
                    saiDoSilencio();
                m_atendidos = m_pedidos;
                m_mudou.notify_all();
            }
        }
        int espera = -1;
        if (m_silencioso) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                desde + std::chrono::milliseconds(m_limiteMs) - std::chrono::steady_clock::now());
            if (resta.count() <= 0) {
                // Held too long: the connections go and the link comes back, so that a client
                // with no bound of its own meets their end.
                for (Par &p : pares)
                    fecha(p);
                pares.clear();
                saiDoSilencio();
                continue;
            }
            espera = int(std::max<qint64>(resta.count(), 1));
        }

        const size_t vigiados = m_silencioso ? 0 : pares.size();   // a pair accepted below waits for the next poll
        std::vector<pollfd> fds = {{m_aviso[0], POLLIN, 0}, {m_escuta, POLLIN, 0}};
        for (size_t i = 0; i < vigiados; ++i) {
            fds.push_back({pares[i].cliente, POLLIN, 0});
            fds.push_back({pares[i].servidor, POLLIN, 0});
        }
        if (::poll(fds.data(), nfds_t(fds.size()), espera) < 0)
            continue;
        if (fds[0].revents) {
            char lixo[64];
            while (::read(m_aviso[0], lixo, sizeof lixo) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            const int cliente = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente >= 0) {
                const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in destino{};
                destino.sin_family = AF_INET;
                destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                destino.sin_port = htons(quint16(m_destino));
                if (servidor >= 0 && ::connect(servidor, reinterpret_cast<const sockaddr *>(&destino), sizeof destino) == 0) {
                    pares.push_back({cliente, servidor});
                } else {
                    if (servidor >= 0)
                        ::close(servidor);
                    ::close(cliente);
                }
            }
        }
        for (size_t i = 0; i < vigiados && !m_silencioso; ++i) {
            Par &p = pares[i];
            QByteArray lido;
            if (fds[2 + 2 * i].revents) {
                if (!PassaDados(p.cliente, p.servidor, &lido)) {
                    fecha(p);
                    continue;
                }
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_trecho.isEmpty() && lido.contains(m_trecho)) {
                    m_trecho.clear();
                    entraEmSilencio();
                    break;
                }
            }
            if (fds[3 + 2 * i].revents && !PassaDados(p.servidor, p.cliente, &lido))
                fecha(p);
        }
        pares.erase(std::remove_if(pares.begin(), pares.end(), [](const Par &p) { return !p.vivo; }), pares.end());
    }
    for (Par &p : pares)
        fecha(p);
}

}   // namespace zq::test

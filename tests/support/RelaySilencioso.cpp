#include "RelaySilencioso.h"

#include "PassagemTcp.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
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

namespace {

// Runs `ip` with the arguments; throws with its complaint when it fails.
void ip(const QStringList &argumentos)
{
    QProcess p;
    p.setProgram(QStringLiteral("ip"));
    p.setArguments(argumentos);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(10000))
        throw std::runtime_error("ip (iproute2) does not start: " + p.errorString().toStdString());
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("ip " + argumentos.join(QLatin1Char(' ')) + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(p.readAllStandardError()).trimmed())
                                     .toStdString());
}

// The same for what may already be gone.
void ipSeHouver(const QStringList &argumentos)
{
    try {
        ip(argumentos);
    } catch (const std::exception &) {
    }
}

// The /30 number 'indice' of 198.18.0.0/15 (indice < 32768).
quint32 redeDeTeste(int indice) { return ((198u << 24) | (18u << 16)) + quint32(indice) * 4; }

QString comoTexto(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 255).arg((a >> 8) & 255).arg(a & 255);
}

// Whether an interface of the test's namespace has an address in the /30 or a network holding it.
bool redeEmUso(quint32 rede)
{
    ifaddrs *lista = nullptr;
    if (::getifaddrs(&lista) != 0)
        return true;
    bool emUso = false;
    for (const ifaddrs *i = lista; i && !emUso; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET)
            continue;
        const quint32 a = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr);
        // The shorter of the two masks decides.
        const quint32 m = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_netmask)->sin_addr.s_addr) & 0xFFFFFFFCu;
        emUso = (a & m) == (rede & m);
    }
    ::freeifaddrs(lista);
    return emUso;
}

std::string erroDoSistema(const char *chamada) { return std::string(chamada) + ": " + std::strerror(errno); }

}   // namespace

std::unique_ptr<RelaySilencioso> RelaySilencioso::cria(int portaDestino, QString *motivo, int limiteSilencioMs)
{
    std::unique_ptr<RelaySilencioso> relay(new RelaySilencioso(portaDestino, limiteSilencioMs));
    try {
        relay->monta();
    } catch (const std::exception &e) {
        relay->desfaz();
        if (motivo)
            *motivo = QStringLiteral("a network namespace for the silent relay cannot be made here (it needs root "
                                     "and iproute2): ")
                      + QString::fromStdString(e.what());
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
    static std::atomic<int> contador{0};
    m_indice = contador++;
    const qint64 pid = QCoreApplication::applicationPid();
    m_espaco = QStringLiteral("zq-silencio-%1-%2").arg(pid).arg(m_indice);
    m_ponta = QStringLiteral("zq%1h%2").arg(pid).arg(m_indice);
    m_pontaEspaco = QStringLiteral("zq%1n%2").arg(pid).arg(m_indice);

    // A /30 that no interface of this host uses: the first free one from a place of this process's.
    quint32 rede = 0;
    for (int i = 0, indice = int((quint64(pid) * 16 + quint64(m_indice)) % 32768); i < 64 && !rede; ++i, indice = (indice + 1) % 32768)
        if (!redeEmUso(redeDeTeste(indice)))
            rede = redeDeTeste(indice);
    if (!rede)
        throw std::runtime_error("no free /30 in 198.18.0.0/15");
    m_endereco = comoTexto(rede + 2);

    // The watchdog: once this process is gone, whatever way it ended, the namespace and the pair go.
    QProcess vigia;
    vigia.setProgram(QStringLiteral("sh"));
    vigia.setArguments({QStringLiteral("-c"),
                        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; ip netns del %2; ip link del %3")
                            .arg(pid)
                            .arg(m_espaco, m_ponta)});
    vigia.setStandardInputFile(QProcess::nullDevice());
    vigia.setStandardOutputFile(QProcess::nullDevice());
    vigia.setStandardErrorFile(QProcess::nullDevice());
    if (!vigia.startDetached())
        throw std::runtime_error("the relay's watchdog does not start");

    // What an earlier process of the same number may have left.
    ipSeHouver({QStringLiteral("netns"), QStringLiteral("del"), m_espaco});
    ipSeHouver({QStringLiteral("link"), QStringLiteral("del"), m_ponta});
    ip({QStringLiteral("netns"), QStringLiteral("add"), m_espaco});
    ip({QStringLiteral("link"), QStringLiteral("add"), m_ponta, QStringLiteral("type"), QStringLiteral("veth"),
        QStringLiteral("peer"), QStringLiteral("name"), m_pontaEspaco, QStringLiteral("netns"), m_espaco});
    ip({QStringLiteral("addr"), QStringLiteral("add"), comoTexto(rede + 1) + QStringLiteral("/30"), QStringLiteral("dev"), m_ponta});
    ip({QStringLiteral("link"), QStringLiteral("set"), m_ponta, QStringLiteral("up")});
    ip({QStringLiteral("-n"), m_espaco, QStringLiteral("addr"), QStringLiteral("add"), m_endereco + QStringLiteral("/30"),
        QStringLiteral("dev"), m_pontaEspaco});

    // The namespace's sockets, made by a thread that enters it: a socket stays in the namespace
    // it was made in, and the relay's loop accepts and forwards from the test's own.
    std::string erro;
    std::thread([&] {
        const QByteArray caminho = QFile::encodeName(QStringLiteral("/run/netns/") + m_espaco);
        const int espaco = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
        if (espaco < 0 || ::setns(espaco, CLONE_NEWNET) != 0) {
            erro = erroDoSistema("setns");
            if (espaco >= 0)
                ::close(espaco);
            return;
        }
        ::close(espaco);
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_controle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(rede + 2);
        socklen_t n = sizeof a;
        if (m_escuta < 0 || m_controle < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(m_escuta, 16) != 0 || ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            erro = erroDoSistema("the relay's socket in the namespace");
        else
            m_porta = ntohs(a.sin_port);
    }).join();
    if (!erro.empty())
        throw std::runtime_error(erro);
    enlace(true);

    // The client's side never asks for the relay's hardware address: a failed request would
    // answer a silent link with an ICMP error.
    ifreq r{};
    std::strncpy(r.ifr_name, m_pontaEspaco.toLatin1().constData(), IFNAMSIZ - 1);
    if (::ioctl(m_controle, SIOCGIFHWADDR, &r) != 0)
        throw std::runtime_error(erroDoSistema("the relay's hardware address"));
    QStringList hw;
    for (int i = 0; i < 6; ++i)
        hw << QStringLiteral("%1").arg(quint8(r.ifr_hwaddr.sa_data[i]), 2, 16, QLatin1Char('0'));
    ip({QStringLiteral("neigh"), QStringLiteral("replace"), m_endereco, QStringLiteral("lladdr"), hw.join(QLatin1Char(':')),
        QStringLiteral("dev"), m_ponta, QStringLiteral("nud"), QStringLiteral("permanent")});

    if (::pipe2(m_aviso, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(erroDoSistema("pipe"));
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
    for (int *fd : {&m_escuta, &m_controle, &m_aviso[0], &m_aviso[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    // The namespace ends once its last socket is closed, and its end of the pair with it.
    if (!m_espaco.isEmpty()) {
        ipSeHouver({QStringLiteral("netns"), QStringLiteral("del"), m_espaco});
        ipSeHouver({QStringLiteral("link"), QStringLiteral("del"), m_ponta});
        m_espaco.clear();
    }
}

QString RelaySilencioso::conexaoPeloRelay(const QString &conexao) const
{
    QString c = conexao;
    c.replace(QRegularExpression(QStringLiteral("SERVER=[^;]*;"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("SERVER=%1;").arg(m_endereco));
    c.replace(QRegularExpression(QStringLiteral("PORT=[0-9]+;"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("PORT=%1;").arg(m_porta));
    return c;
}

void RelaySilencioso::enlace(bool ativo)
{
    ifreq r{};
    std::strncpy(r.ifr_name, m_pontaEspaco.toLatin1().constData(), IFNAMSIZ - 1);
    if (::ioctl(m_controle, SIOCGIFFLAGS, &r) != 0)
        throw std::runtime_error(erroDoSistema("the flags of the relay's link"));
    r.ifr_flags = short(ativo ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
    if (::ioctl(m_controle, SIOCSIFFLAGS, &r) != 0)
        throw std::runtime_error(erroDoSistema("the relay's link up or down"));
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
            enlace(false);
            m_silencioso = true;
            desde = std::chrono::steady_clock::now();
        } catch (const std::exception &) {
            // Left passing: the test sees that the relay did not go silent.
        }
    };
    const auto saiDoSilencio = [&] {
        try {
            enlace(true);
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

#include "EnlaceSilencioso.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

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

std::unique_ptr<EnlaceSilencioso> EnlaceSilencioso::cria(QString *motivo)
{
    std::unique_ptr<EnlaceSilencioso> enlace(new EnlaceSilencioso);
    try {
        enlace->monta();
    } catch (const std::exception &e) {
        enlace->desfaz();
        if (motivo)
            *motivo = QStringLiteral("a network namespace for a silent link cannot be made here (it needs root "
                                     "and iproute2): ")
                      + QString::fromStdString(e.what());
        return nullptr;
    }
    return enlace;
}

EnlaceSilencioso::~EnlaceSilencioso() { desfaz(); }

void EnlaceSilencioso::monta()
{
    static std::atomic<int> contador{0};
    const int indice = contador++;
    const qint64 pid = QCoreApplication::applicationPid();
    const QString espaco = QStringLiteral("zq-silencio-%1-%2").arg(pid).arg(indice);
    m_ponta = QStringLiteral("zq%1h%2").arg(pid).arg(indice);
    m_pontaEspaco = QStringLiteral("zq%1n%2").arg(pid).arg(indice);

    // A /30 that no interface of this host uses: the first free one from a place of this process's.
    quint32 rede = 0;
    for (int i = 0, n = int((quint64(pid) * 16 + quint64(indice)) % 32768); i < 64 && !rede; ++i, n = (n + 1) % 32768)
        if (!redeEmUso(redeDeTeste(n)))
            rede = redeDeTeste(n);
    if (!rede)
        throw std::runtime_error("no free /30 in 198.18.0.0/15");
    m_numero = rede + 2;
    m_endereco = comoTexto(m_numero);

    // The watchdog: once this process is gone, whatever way it ended, the namespace and the pair go.
    QProcess vigia;
    vigia.setProgram(QStringLiteral("sh"));
    vigia.setArguments({QStringLiteral("-c"),
                        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; ip netns del %2; ip link del %3")
                            .arg(pid)
                            .arg(espaco, m_ponta)});
    vigia.setStandardInputFile(QProcess::nullDevice());
    vigia.setStandardOutputFile(QProcess::nullDevice());
    vigia.setStandardErrorFile(QProcess::nullDevice());
    if (!vigia.startDetached())
        throw std::runtime_error("the link's watchdog does not start");

    // What an earlier process of the same number may have left.
    ipSeHouver({QStringLiteral("netns"), QStringLiteral("del"), espaco});
    ipSeHouver({QStringLiteral("link"), QStringLiteral("del"), m_ponta});
    m_espaco = espaco;   // from here on, undone by desfaz
    ip({QStringLiteral("netns"), QStringLiteral("add"), m_espaco});
    ip({QStringLiteral("link"), QStringLiteral("add"), m_ponta, QStringLiteral("type"), QStringLiteral("veth"),
        QStringLiteral("peer"), QStringLiteral("name"), m_pontaEspaco, QStringLiteral("netns"), m_espaco});
    ip({QStringLiteral("addr"), QStringLiteral("add"), comoTexto(rede + 1) + QStringLiteral("/30"), QStringLiteral("dev"), m_ponta});
    ip({QStringLiteral("link"), QStringLiteral("set"), m_ponta, QStringLiteral("up")});
    ip({QStringLiteral("-n"), m_espaco, QStringLiteral("addr"), QStringLiteral("add"), m_endereco + QStringLiteral("/30"),
        QStringLiteral("dev"), m_pontaEspaco});

    noEspaco([&] {
        m_controle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_controle < 0)
            throw std::runtime_error(erroDoSistema("a socket in the namespace"));
    });
    ativa(true);

    // The test's side never asks for the namespace's hardware address: a failed request would
    // answer a silent link with an ICMP error.
    ifreq r{};
    std::strncpy(r.ifr_name, m_pontaEspaco.toLatin1().constData(), IFNAMSIZ - 1);
    if (::ioctl(m_controle, SIOCGIFHWADDR, &r) != 0)
        throw std::runtime_error(erroDoSistema("the namespace's hardware address"));
    QStringList hw;
    for (int i = 0; i < 6; ++i)
        hw << QStringLiteral("%1").arg(quint8(r.ifr_hwaddr.sa_data[i]), 2, 16, QLatin1Char('0'));
    ip({QStringLiteral("neigh"), QStringLiteral("replace"), m_endereco, QStringLiteral("lladdr"), hw.join(QLatin1Char(':')),
        QStringLiteral("dev"), m_ponta, QStringLiteral("nud"), QStringLiteral("permanent")});
}

void EnlaceSilencioso::noEspaco(const std::function<void()> &f) const
{
    std::exception_ptr falha;
    std::thread([&] {
        try {
            const QByteArray caminho = QFile::encodeName(QStringLiteral("/run/netns/") + m_espaco);
            const int espaco = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
            if (espaco < 0 || ::setns(espaco, CLONE_NEWNET) != 0) {
                const std::string erro = erroDoSistema("setns");
                if (espaco >= 0)
                    ::close(espaco);
                throw std::runtime_error(erro);
            }
            ::close(espaco);
            f();
        } catch (...) {
            falha = std::current_exception();
        }
    }).join();
    if (falha)
        std::rethrow_exception(falha);
}

void EnlaceSilencioso::ativa(bool ativo)
{
    ifreq r{};
    std::strncpy(r.ifr_name, m_pontaEspaco.toLatin1().constData(), IFNAMSIZ - 1);
    if (::ioctl(m_controle, SIOCGIFFLAGS, &r) != 0)
        throw std::runtime_error(erroDoSistema("the flags of the namespace's link"));
    r.ifr_flags = short(ativo ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
    if (::ioctl(m_controle, SIOCSIFFLAGS, &r) != 0)
        throw std::runtime_error(erroDoSistema("the namespace's link up or down"));
}

void EnlaceSilencioso::desfaz()
{
    if (m_controle >= 0) {
        ::close(m_controle);
        m_controle = -1;
    }
    // The namespace ends once its last socket and process are gone, and its end of the pair with
    // it; the pair goes at once with the test's end.
    if (!m_espaco.isEmpty()) {
        ipSeHouver({QStringLiteral("netns"), QStringLiteral("del"), m_espaco});
        ipSeHouver({QStringLiteral("link"), QStringLiteral("del"), m_ponta});
        m_espaco.clear();
    }
}

}   // namespace zq::test

#pragma once
// A network link that can go silent as a Wi-Fi or VPN link does when it drops: nothing passes
// either way, no reset and no ICMP error ever comes, and both ends keep their sockets. It is a
// network namespace the test makes, reached from the test's own through a veth pair with addresses
// of its own (a /30 of 198.18.0.0/15, the range kept for network tests). Silent, the namespace's
// end of the pair is down: what is inside has no way out, and the test's end loses its carrier and
// drops every packet without a word (its neighbour entry is permanent, so no failed address
// resolution answers either).
//
// What stands inside the namespace meets the silence with its own sockets: the silent relay
// (RelaySilencioso) in front of the test command's server, or a server of the test's own
// (ServidorProprio) whose sessions must find out by themselves that their station went silent.
//
// Making the namespace needs the rights of root (CAP_SYS_ADMIN, CAP_NET_ADMIN) and `ip`
// (iproute2): cria() says why not, and the test skips. Everything made goes when the object goes;
// if the test process dies first, a watchdog process removes it.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace zq::test {

class EnlaceSilencioso
{
public:
    // The link, passing; null with the reason in 'motivo'.
    static std::unique_ptr<EnlaceSilencioso> cria(QString *motivo);
    ~EnlaceSilencioso();
    EnlaceSilencioso(const EnlaceSilencioso &) = delete;
    EnlaceSilencioso &operator=(const EnlaceSilencioso &) = delete;

    // The namespace's name (for `ip netns exec`) and its address on the pair, as text and as a
    // number in host order.
    const QString &espaco() const { return m_espaco; }
    const QString &endereco() const { return m_endereco; }
    quint32 enderecoNumero() const { return m_numero; }

    // Runs 'f' on a thread that entered the namespace: a socket made there stays in it, while the
    // caller's threads stay in the test's own. Throws std::runtime_error when it cannot enter.
    void noEspaco(const std::function<void()> &f) const;

    // The namespace's end of the pair up (passing) or down (silent); throws when the system refuses.
    void ativa(bool ativo);

private:
    EnlaceSilencioso() = default;
    void monta();
    void desfaz();

    QString m_espaco;        // the namespace
    QString m_ponta;         // the veth end of the test's namespace
    QString m_pontaEspaco;   // the veth end inside the namespace
    QString m_endereco;      // the namespace's address
    quint32 m_numero = 0;
    int m_controle = -1;     // a socket of the namespace, for its link's flags
};

}   // namespace zq::test

#pragma once
// A PostgreSQL server of the test's own, for a test that stops and starts its server: the server
// of the test command is shared by every test process at once, and stopping it would break the
// others. As scripts/pg-cluster.sh makes one: initdb into a temporary folder, 127.0.0.1 only, a
// free port, no password. The server is stopped and its folder removed when the object goes; if
// the test process dies first, a watchdog process started with it does the same.
//
// Made on a silent link (EnlaceSilencioso), the server runs inside the link's network namespace
// and listens on the namespace's address only: a station that reaches it there meets the silence
// with the server's own sockets, as a station whose Wi-Fi or VPN drops does, and no system of the
// test answers for the station. The server's local socket (a file, which no network namespace
// holds) reaches it whatever the link does: a second station that is not over the link.

#include <QString>
#include <QTemporaryDir>

namespace zq::test {

class EnlaceSilencioso;

class ServidorProprio
{
public:
    // Made and started; throws std::runtime_error when it cannot be.
    ServidorProprio();
    // The same inside the link's namespace; the link must outlive the server.
    explicit ServidorProprio(const EnlaceSilencioso &enlace);
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio &) = delete;
    ServidorProprio &operator=(const ServidorProprio &) = delete;

    // Stops the server (its sessions are ended, as a server's shutdown ends them) and returns once
    // it is down; starts it again on the same port and returns once it takes connections.
    void para();
    void inicia();

    // A new database of the server with the suite's tables (schema/tables/*.sql); its connect
    // string (over the link for a server on a silent link).
    QString criaBanco(const QString &nome);
    // The connect string of a database of the server through its local socket, never over a link.
    QString conexaoLocal(const QString &nome) const;

private:
    void prepara();
    void executa(const QStringList &comando);
    QStringList comoServidor(const QStringList &comando) const;

    QTemporaryDir m_pasta;
    const EnlaceSilencioso *m_enlace = nullptr;
    int m_porta = 0;
    bool m_ativo = false;
};

}   // namespace zq::test

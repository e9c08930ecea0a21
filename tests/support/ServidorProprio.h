#pragma once
// A PostgreSQL server of the test's own, for a test that stops and starts its server: the server
// of the test command is shared by every test process at once, and stopping it would break the
// others. As scripts/pg-cluster.sh makes one: initdb into a temporary folder, 127.0.0.1 only, a
// free port, no password. The server is stopped and its folder removed when the object goes; if
// the test process dies first, a watchdog process started with it does the same.

#include <QString>
#include <QTemporaryDir>

namespace zq::test {

class ServidorProprio
{
public:
    // Made and started; throws std::runtime_error when it cannot be.
    ServidorProprio();
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio &) = delete;
    ServidorProprio &operator=(const ServidorProprio &) = delete;

    // Stops the server (its sessions are ended, as a server's shutdown ends them) and returns once
    // it is down; starts it again on the same port and returns once it takes connections.
    void para();
    void inicia();

    // A new database of the server with the suite's tables (schema/tables/*.sql); its connect string.
    QString criaBanco(const QString &nome);

private:
    void executa(const QStringList &comando);
    QStringList comoServidor(const QStringList &comando) const;

    QTemporaryDir m_pasta;
    int m_porta = 0;
    bool m_ativo = false;
};

}   // namespace zq::test

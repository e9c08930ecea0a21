/*
 * Runs a private PostgreSQL cluster for one test. Both constructors call prepara, which makes a
 * temporary folder, picks a loopback port, starts a detached shell watchdog, runs initdb,
 * optionally opens pg_hba to the link's subnet and then starts the server through inicia. Every
 * server tool goes through comoServidor, which adds a runuser prefix under root, and through
 * executa, which throws when the command fails. inicia and para set m_ativo, which the destructor
 * checks before stopping the server. criaBanco creates a database over the local socket, loads the
 * schema files and returns a TCP connect string.
 */
#include "ServidorProprio.h"

#include "EnlaceSilencioso.h"
#include "TestDb.h"

#include "platform/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zq::test {

namespace {

const QString BinariosPostgres = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A port of 127.0.0.1 that nothing listens on now.
int portaLivre()
{
    // Binding to port 0 lets the kernel choose a port; getsockname reads the chosen one back into
    // a before the socket is closed.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("no socket for a free port");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
                    && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0;
    ::close(s);
    if (!ok)
        throw std::runtime_error("no free port on 127.0.0.1");
    return ntohs(a.sin_port);
}

// PostgreSQL refuses to run as root: under root the server runs as the postgres user.
bool comoRoot() { return ::getuid() == 0; }

// Single-quotes a word for the watchdog's sh -c line, so a path with spaces stays one argument.
QString aspas(const QString &s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

}   // namespace

// The XXXXXX is filled in by QTemporaryDir. The folder is a member, so it is removed only after
// the destructor body has stopped the server.
ServidorProprio::ServidorProprio() : m_pasta(QDir::temp().filePath(QStringLiteral("zq-pg-proprio.XXXXXX")))
{
    prepara();
}

ServidorProprio::ServidorProprio(const EnlaceSilencioso &enlace)
    : m_pasta(QDir::temp().filePath(QStringLiteral("zq-pg-proprio.XXXXXX"))), m_enlace(&enlace)
{
    prepara();
}

void ServidorProprio::prepara()
{
    if (!m_pasta.isValid())
        throw std::runtime_error("no temporary folder for the server");
    // Under root, initdb and the server run as postgres, so that user must own the folder.
    if (comoRoot()) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw || ::chown(QFile::encodeName(m_pasta.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("the server's folder cannot be given to the postgres user");
    }
    // The port is chosen once, and every later inicia reuses it, so a restarted server keeps its
    // address.
    m_porta = portaLivre();

    // The watchdog: once this process is gone, whatever way it ended, the server stops and its
    // folder goes.
    QStringList parada = comoServidor({BinariosPostgres + QStringLiteral("pg_ctl"), QStringLiteral("-D"),
                                       m_pasta.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                       QStringLiteral("immediate"), QStringLiteral("stop")});
    // The words are joined into one shell string below, so each is quoted first.
    for (QString &p : parada)
        p = aspas(p);
    QProcess vigia;
    vigia.setProgram(QStringLiteral("sh"));
    // kill -0 checks once a second whether the test process still exists. When it does not, the
    // watchdog runs an immediate pg_ctl stop and deletes the folder.
    vigia.setArguments({QStringLiteral("-c"),
                        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 >/dev/null 2>&1; rm -rf %3")
                            .arg(QCoreApplication::applicationPid())
                            .arg(parada.join(QLatin1Char(' ')), aspas(m_pasta.path()))});
    vigia.setStandardInputFile(QProcess::nullDevice());
    vigia.setStandardOutputFile(QProcess::nullDevice());
    vigia.setStandardErrorFile(QProcess::nullDevice());
    // startDetached leaves the watchdog independent of this QProcess object, so it outlives the
    // test process.
    if (!vigia.startDetached())
        throw std::runtime_error("the server's watchdog does not start");

    executa(comoServidor({BinariosPostgres + QStringLiteral("initdb"), QStringLiteral("-D"), m_pasta.filePath(QStringLiteral("data")),
                          QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--auth=trust"),
                          QStringLiteral("--locale=C"), QStringLiteral("--encoding=UTF8")}));
    // The line is appended after initdb's defaults and trusts the /30 block around the link's
    // address.
    if (m_enlace) {
        // The stations over the link come from the test's end of the pair.
        QFile hba(m_pasta.filePath(QStringLiteral("data/pg_hba.conf")));
        if (!hba.open(QIODevice::Append | QIODevice::Text)
            || hba.write(QStringLiteral("host all all %1/30 trust\n").arg(m_enlace->endereco()).toUtf8()) < 0)
            throw std::runtime_error("the server's pg_hba.conf cannot be written");
    }
    inicia();
}

ServidorProprio::~ServidorProprio()
{
    // m_ativo is false after para, so a server the test has already stopped is not stopped again.
    if (!m_ativo)
        return;
    // Exceptions are swallowed because a destructor must not throw.
    try {
        executa(comoServidor({BinariosPostgres + QStringLiteral("pg_ctl"), QStringLiteral("-D"),
                              m_pasta.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("immediate"),
                              QStringLiteral("-w"), QStringLiteral("stop")}));
    } catch (...) {
        // The watchdog stops it once the process ends.
    }
}

QStringList ServidorProprio::comoServidor(const QStringList &comando) const
{
    // Outside root the command is returned unchanged. Under root it becomes runuser -u postgres --
    // followed by the command.
    if (!comoRoot())
        return comando;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + comando;
}

void ServidorProprio::executa(const QStringList &comando)
{
    QProcess p;
    p.setProgram(comando.first());
    p.setArguments(comando.mid(1));
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // The wait is 180000 ms, three minutes. A time-out, a crash or a non-zero exit throws with the
    // command line and its stderr.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((comando.join(QLatin1Char(' ')) + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
}

void ServidorProprio::para()
{
    // Fast mode ends open sessions and shuts down cleanly. -w makes pg_ctl return only once the
    // server is down.
    executa(comoServidor({BinariosPostgres + QStringLiteral("pg_ctl"), QStringLiteral("-D"),
                          m_pasta.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
                          QStringLiteral("-w"), QStringLiteral("stop")}));
    m_ativo = false;
}

void ServidorProprio::inicia()
{
    QStringList comando = comoServidor(
        {BinariosPostgres + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_pasta.filePath(QStringLiteral("data")),
         QStringLiteral("-l"), m_pasta.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-o"),
         QStringLiteral("-c listen_addresses=%1 -c port=%2 -c unix_socket_directories=%3 -c fsync=off")
             .arg(m_enlace ? m_enlace->endereco() : QStringLiteral("127.0.0.1"))
             .arg(m_porta)
             .arg(m_pasta.path()),
         QStringLiteral("start")});
    // On a link, the server (pg_ctl's child) is born inside the link's namespace.
    if (m_enlace)
        comando = QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_enlace->espaco()} + comando;
    // m_ativo is set only once pg_ctl -w has returned successfully.
    executa(comando);
    m_ativo = true;
}

QString ServidorProprio::conexaoLocal(const QString &nome) const
{
    // SERVER is the folder path, so the driver connects through the Unix socket in that folder
    // rather than over TCP.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;UID=postgres;DATABASE=%3;")
        .arg(m_pasta.path())
        .arg(m_porta)
        .arg(nome);
}

QString ServidorProprio::criaBanco(const QString &nome)
{
    {
        // CREATE DATABASE runs outside any transaction: on the driver's own connection.
        const QString conexao = QStringLiteral("zq-servidor-proprio-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // A connection name made from a UUID cannot clash with another registered connection.
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), conexao);
            admin.setDatabaseName(conexaoLocal(QStringLiteral("postgres")));
            if (!admin.open())
                throw std::runtime_error(("the server of its own does not answer: " + admin.lastError().text()).toStdString());
            QSqlQuery q(admin);
            const bool criado =
                q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(nome));
            // The error text is read before finish and close.
            const QString erro = q.lastError().text();
            q.finish();
            admin.close();
            if (!criado)
                throw std::runtime_error(("CREATE DATABASE " + nome + ": " + erro).toStdString());
        }
        // removeDatabase runs after the inner block, once no QSqlDatabase handle to the connection
        // remains.
        QSqlDatabase::removeDatabase(conexao);
    }
    // The schema files run in name order, split into statements by splitScript, on a connection
    // through the local socket.
    auto banco = dao::Database::open(conexaoLocal(nome));
    const QDir dir(sourcePath(QStringLiteral("schema/tables")));
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile arquivo(dir.filePath(f));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + arquivo.fileName()).toStdString());
        for (const QString &s : splitScript(QString::fromUtf8(arquivo.readAll())))
            banco->execute(s);
    }
    // Unlike conexaoLocal, this string goes over TCP to the listening address, so a server on a
    // link is reached through the link.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;UID=postgres;DATABASE=%3;")
        .arg(m_enlace ? m_enlace->endereco() : QStringLiteral("127.0.0.1"))
        .arg(m_porta)
        .arg(nome);
}

}   // namespace zq::test

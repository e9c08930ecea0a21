// The PostgreSQL connect string with the transport's liveness: the user's string and options kept,
// ours added only where absent, none the driver would have twice.

#include "platform/Dao.h"

#include <QHash>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace zq::dao;

namespace {

const QString Nossas = QStringLiteral("keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=4 tcp_user_timeout=30000");
const QString Base = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=s;PORT=5432;DATABASE=zq;UID=u;PWD=p;");

}   // namespace

TEST(DaoConexao, TheLivenessOptionsJoinTheUsersOwnWithoutReplacingAny)
{
    struct Caso {
        const char *nome;
        QString conexao;
        int segundos;
        QHash<QString, QString> fonte;   // what the data source named carries
        QString esperada;
    };
    const std::vector<Caso> casos = {
        {"a string with no pqopt", Base, 30, {}, Base + QStringLiteral("pqopt={") + Nossas + QStringLiteral("};")},
        {"a string not ended by ';'", QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=s"), 30, {},
         QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=s;pqopt={") + Nossas + QStringLiteral("};")},
        {"a small bound", Base, 3, {},
         Base + QStringLiteral("pqopt={keepalives=1 keepalives_idle=1 keepalives_interval=1 keepalives_count=4 tcp_user_timeout=3000};")},
        {"the user's pqopt keeps its keys and values",
         QStringLiteral("DRIVER={PostgreSQL Unicode};pqopt={sslcert=/c/a.crt keepalives_idle=60};SERVER=s;"), 30, {},
         QStringLiteral("DRIVER={PostgreSQL Unicode};pqopt={sslcert=/c/a.crt keepalives_idle=60 keepalives=1 keepalives_interval=5 "
                        "keepalives_count=4 tcp_user_timeout=30000};SERVER=s;")},
        {"a pqopt without braces, by its abbreviation", QStringLiteral("DRIVER={PostgreSQL Unicode};D5=tcp_user_timeout=9000;"), 30,
         {}, QStringLiteral("DRIVER={PostgreSQL Unicode};D5={tcp_user_timeout=9000 keepalives=1 keepalives_idle=10 "
                            "keepalives_interval=5 keepalives_count=4};")},
        {"a quoted value that looks like a key, and a doubled brace",
         QStringLiteral("PQOPT={application_name='a}}b keepalives=0'};"), 30, {},
         QStringLiteral("PQOPT={application_name='a}}b keepalives=0' ") + Nossas + QStringLiteral("};")},
        {"the driver's own keepalive options",
         Base + QStringLiteral("KeepaliveTime=20;D2=7;AB=0x40;"), 30, {},
         Base + QStringLiteral("KeepaliveTime=20;D2=7;AB=0x40;pqopt={keepalives_count=4 tcp_user_timeout=30000};")},
        {"every key already the user's", Base + QStringLiteral("pqopt={") + Nossas + QStringLiteral("};"), 3, {},
         Base + QStringLiteral("pqopt={") + Nossas + QStringLiteral("};")},
        {"a data source's pqopt and keepalive time", QStringLiteral("DSN=zq;UID=u;"), 30,
         {{QStringLiteral("pqopt"), QStringLiteral("sslmode=require application_name=zq")},
          {QStringLiteral("keepalivetime"), QStringLiteral("15")}},
         QStringLiteral("DSN=zq;UID=u;pqopt={sslmode=require application_name=zq keepalives=1 keepalives_interval=5 "
                        "keepalives_count=4 tcp_user_timeout=30000};")},
        {"the string's pqopt replaces the data source's", QStringLiteral("DSN=zq;pqopt={application_name=a};"), 30,
         {{QStringLiteral("pqopt"), QStringLiteral("application_name=b keepalives=0")}},
         QStringLiteral("DSN=zq;pqopt={application_name=a ") + Nossas + QStringLiteral("};")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(withTransportLiveness(c.conexao, c.segundos, c.fonte), c.esperada);
    }
}

TEST(DaoConexao, TheSilenceBoundIsWholeSecondsAboveZeroOrThirty)
{
    const QByteArray antes = qgetenv(SilenceTimeoutVariable);
    const bool havia = qEnvironmentVariableIsSet(SilenceTimeoutVariable);
    const std::vector<std::pair<const char *, int>> casos = {{nullptr, 30}, {"3", 3}, {" 45 ", 45}, {"0", 30},
                                                             {"-5", 30}, {"2.5", 30}, {"dez", 30}};
    for (const auto &[valor, esperado] : casos) {
        SCOPED_TRACE(valor ? valor : "unset");
        if (valor)
            qputenv(SilenceTimeoutVariable, valor);
        else
            qunsetenv(SilenceTimeoutVariable);
        EXPECT_EQ(silenceTimeoutSetting(), esperado);
    }
    if (havia)
        qputenv(SilenceTimeoutVariable, antes);
    else
        qunsetenv(SilenceTimeoutVariable);
}

// The transport's liveness of a bound: a third of it idle, a sixth between probes, four probes, the
// bound as the user time-out; each within what the system takes, whatever the bound.
TEST(DaoConexao, TheLivenessOfABoundStaysWithinWhatTheSystemTakes)
{
    struct Caso {
        int limiteS;
        TransportLiveness esperada;
    };
    const Caso casos[] = {
        {0, {1, 1, 4, 1000}},
        {3, {1, 1, 4, 3000}},
        {30, {10, 5, 4, 30000}},
        {98303, {32767, 16383, 4, 98303000}},
        {100000, {32767, 16666, 4, 100000000}},
        {std::numeric_limits<int>::max(), {32767, 32767, 4, std::numeric_limits<int>::max()}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.limiteS);
        const TransportLiveness v = transportLiveness(c.limiteS);
        EXPECT_EQ(v.idleS, c.esperada.idleS);
        EXPECT_EQ(v.intervalS, c.esperada.intervalS);
        EXPECT_EQ(v.probes, c.esperada.probes);
        EXPECT_EQ(v.userTimeoutMs, c.esperada.userTimeoutMs);
    }
}

// The PostgreSQL connect string with the transport's liveness: the user's string and options kept,
// ours added only where absent, none the driver would have twice.

#include "platform/Dao.h"

#include <QHash>
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using namespace zq::dao;

namespace {

// The options added for a bound of 30 s, in the order they are appended: livenessFor(30) gives
// idle 10 s, interval 5 s, count 4 and a user time-out of 30000 ms.
const QString Nossas = QStringLiteral("keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=4 tcp_user_timeout=30000");
// Ends in ';', so the expected strings append pqopt straight after it; the case of a string not
// ended by ';' shows one inserted first.
const QString Base = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=s;PORT=5432;DATABASE=zq;UID=u;PWD=p;");

}   // namespace

TEST(DaoConexao, TheLivenessOptionsJoinTheUsersOwnWithoutReplacingAny)
{
    struct Caso {
        const char *nome;
        QString conexao;
        // The silence bound in seconds, from which the added values come as livenessFor gives
        // them; e.g. 3 s gives idle 1, interval 1 and 3000 ms.
        int segundos;
        QHash<QString, QString> fonte;   // what the data source named carries
        QString esperada;
    };
    // As the cases show, the pqopt key is found in any case and by D5, with braces added where it
    // has none. A key the user set keeps its value, and ours for it is left out. KeepaliveTime or
    // D2 set to a value keeps its pqopt counterparts out. At -1 or 0 it is rewritten in place with
    // ours, unless the user's pqopt names that key, which then wins. Of a repeated key only the
    // last written is looked at.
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
        {"the driver's own keepalive options at its \"not set\" take ours",
         Base + QStringLiteral("KeepaliveTime=-1;D2=0;"), 30, {},
         Base + QStringLiteral("KeepaliveTime=10;D2=5;pqopt={keepalives=1 keepalives_count=4 tcp_user_timeout=30000};")},
        {"a data source's keepalive options at their \"not set\" are overridden by the string", QStringLiteral("DSN=zq;UID=u;"), 30,
         {{QStringLiteral("keepalivetime"), QStringLiteral("-1")}, {QStringLiteral("keepaliveinterval"), QStringLiteral("0")}},
         QStringLiteral("DSN=zq;UID=u;KeepaliveTime=10;KeepaliveInterval=5;pqopt={keepalives=1 keepalives_count=4 "
                        "tcp_user_timeout=30000};")},
        {"the user's pqopt key wins over a driver's option at \"not set\"",
         Base + QStringLiteral("KeepaliveTime=0;pqopt={keepalives_idle=60};"), 30, {},
         Base + QStringLiteral("KeepaliveTime=0;pqopt={keepalives_idle=60 keepalives=1 keepalives_interval=5 keepalives_count=4 "
                               "tcp_user_timeout=30000};")},
        {"a bound beyond what the system takes", Base, 100000, {},
         Base + QStringLiteral("pqopt={keepalives=1 keepalives_idle=32767 keepalives_interval=16666 keepalives_count=4 "
                               "tcp_user_timeout=100000000};")},
        {"every key already the user's", Base + QStringLiteral("pqopt={") + Nossas + QStringLiteral("};"), 3, {},
         Base + QStringLiteral("pqopt={") + Nossas + QStringLiteral("};")},
        {"a data source's pqopt and keepalive time", QStringLiteral("DSN=zq;UID=u;"), 30,
         {{QStringLiteral("pqopt"), QStringLiteral("sslmode=require application_name=zq")},
          {QStringLiteral("keepalivetime"), QStringLiteral("15")}},
         QStringLiteral("DSN=zq;UID=u;pqopt={sslmode=require application_name=zq keepalives=1 keepalives_interval=5 "
                        "keepalives_count=4 tcp_user_timeout=30000};")},
        {"a keepalive option written twice: the last, which the driver reads, says \"not set\"",
         Base + QStringLiteral("KeepaliveTime=60;D2=7;KeepaliveTime=0;"), 30, {},
         Base + QStringLiteral("KeepaliveTime=60;D2=7;KeepaliveTime=10;pqopt={keepalives=1 keepalives_count=4 tcp_user_timeout=30000};")},
        {"a keepalive option written twice: the last sets it", Base + QStringLiteral("KeepaliveTime=0;KeepaliveTime=60;"), 30, {},
         Base + QStringLiteral("KeepaliveTime=0;KeepaliveTime=60;pqopt={keepalives=1 keepalives_interval=5 keepalives_count=4 "
                               "tcp_user_timeout=30000};")},
        {"pqopt written twice: the last is merged", Base + QStringLiteral("pqopt={keepalives_idle=60};pqopt={application_name=a};"), 30, {},
         Base + QStringLiteral("pqopt={keepalives_idle=60};pqopt={application_name=a ") + Nossas + QStringLiteral("};")},
        {"the string's pqopt replaces the data source's", QStringLiteral("DSN=zq;pqopt={application_name=a};"), 30,
         {{QStringLiteral("pqopt"), QStringLiteral("application_name=b keepalives=0")}},
         QStringLiteral("DSN=zq;pqopt={application_name=a ") + Nossas + QStringLiteral("};")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The third argument is the data source's attributes, with lower-case keys. A source
        // option at "not set" is answered by appending it to the string with our value. A source
        // pqopt is merged into a new pqopt on the string, unless the string has its own, which
        // replaces it.
        EXPECT_EQ(withTransportLiveness(c.conexao, c.segundos, c.fonte), c.esperada);
    }
}

// The liveness stays within what the system takes (a larger value makes the client library refuse
// every connection) and reaches about the bound.
TEST(DaoConexao, TheLivenessOfABoundStaysWithinWhatTheSystemTakes)
{
    struct Caso {
        int segundos;
        Liveness esperada;
    };
    // The expected values fit idle = bound/3 and interval = bound/6, each at least 1 and at most
    // 32767, with a bound of 0 taken as 1 s. The user time-out is bound × 1000 ms, held at
    // INT_MAX. The count of 4 grows once idle and interval are capped, up to 127: for 1000000 s,
    // (1000000 − 32767) / 32767 = 29.5 gives 29.
    const std::vector<Caso> casos = {
        {0, {1, 1, 4, 1000}},
        {3, {1, 1, 4, 3000}},
        {30, {10, 5, 4, 30000}},
        {60, {20, 10, 4, 60000}},
        {98304, {32767, 16384, 4, 98304000}},
        {100000, {32767, 16666, 4, 100000000}},
        {1000000, {32767, 32767, 29, 1000000000}},
        {std::numeric_limits<int>::max(), {32767, 32767, 127, std::numeric_limits<int>::max()}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.segundos);
        const Liveness l = livenessFor(c.segundos);
        EXPECT_EQ(l, c.esperada) << l.idleS << ' ' << l.intervalS << ' ' << l.count << ' ' << l.userTimeoutMs;
    }
}

// What a session asks the server for: only what tightens the server's own hold on a silent
// station's session (idle + interval x count of its keepalives, a user time-out where it keeps
// one, the system's retransmissions where it does not), so a long bound never loosens it.
TEST(DaoConexao, TheServerIsAskedOnlyForWhatTightensItsOwnHold)
{
    // The server's hold on a silent session with these values is 7200 + 75 × 9 = 7875 s.
    const Liveness sistema{7200, 75, 9, 0};   // Linux's defaults, no user time-out
    struct Caso {
        const char *nome;
        Liveness nossa;
        Liveness servidor;
        Liveness pedida;
    };
    // A 0 asked leaves the server's own setting, and only strictly tighter values are asked, so
    // equal ones are not. For 900 s ours is idle 300 and interval 150: idle is asked, interval is
    // not because 75 is tighter, and count 4 is asked. Then 300 + 75 × 4 = 600 s already beats the
    // 900 s time-out, which stays 0.
    const std::vector<Caso> casos = {
        {"the default bound tightens everything", livenessFor(30), sistema, {10, 5, 4, 30000}},
        {"a bound of 100,000 s: only the probes, no user time-out", livenessFor(100000), sistema, {0, 0, 4, 0}},
        {"just below the server's keepalives, but past the retransmissions", livenessFor(7800), sistema, {2600, 0, 4, 0}},
        {"within the retransmissions, past the tightened keepalives", livenessFor(900), sistema, {300, 0, 4, 0}},
        {"within both", livenessFor(60), sistema, {20, 10, 4, 60000}},
        {"the server already keeps a tighter hold", livenessFor(30), {5, 2, 3, 10000}, {0, 0, 0, 0}},
        {"the server's user time-out is looser", livenessFor(60), {20, 10, 4, 120000}, {0, 0, 0, 60000}},
        {"a server that tells nothing (a local socket)", livenessFor(30), {0, 0, 0, 0}, {10, 5, 4, 30000}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The first argument is ours, the second what the server reports for the session.
        const Liveness l = serverLivenessAsked(c.nossa, c.servidor);
        EXPECT_EQ(l, c.pedida) << l.idleS << ' ' << l.intervalS << ' ' << l.count << ' ' << l.userTimeoutMs;
    }
}

// What a connect string is opened as: the program's additions for each engine, the driver known
// before the open or only after it.
TEST(DaoConexao, AConnectStringIsPlannedForItsEngine)
{
    // SQLite: the driver tries a refused statement twice, each time waiting its Timeout.
    const ConnectPlan sqlite = planConnection(QStringLiteral("ODBC;DRIVER=SQLite3;Database=/d/zq.db"), 10000, 30, {});
    // "ODBC;" is dropped and the path becomes a file: URI opened read-write. Timeout is half the
    // 10000 ms bound, since the driver waits it twice.
    EXPECT_EQ(sqlite.asWritten, QStringLiteral("DRIVER=SQLite3;Database=file:/d/zq.db?mode=rw;Timeout=5000;"));
    EXPECT_EQ(sqlite.sqliteFile, QStringLiteral("/d/zq.db"));
    EXPECT_FALSE(sqlite.liveFirst);
    // sqliteTimeoutFor halves the bound rounding up and never goes below 1: 301 gives 151, and 1
    // and 0 both give 1.
    for (const auto &[bound, timeout] : {std::pair{10000, 5000}, std::pair{301, 151}, std::pair{1, 1}, std::pair{0, 1}})
        EXPECT_EQ(sqliteTimeoutFor(bound), timeout) << bound;

    // A Timeout the user wrote, in any case of its key, leaves the string as it is; with no
    // Database there is no URI to write.
    EXPECT_EQ(planConnection(QStringLiteral("DRIVER=SQLite3;timeout=500"), 10000, 30, {}).asWritten,
              QStringLiteral("DRIVER=SQLite3;timeout=500"));

    const ConnectPlan pg = planConnection(Base, 10000, 30, {});
    EXPECT_EQ(pg.asWritten, Base);
    EXPECT_TRUE(pg.sqliteFile.isEmpty());
    // For PostgreSQL asWritten stays untouched, and only live carries the added pqopt.
    EXPECT_EQ(pg.live, Base + QStringLiteral("pqopt={") + Nossas + QStringLiteral("};"));
    EXPECT_TRUE(pg.liveFirst);
    // A bare data source name: the engine is known only from the source's driver attribute.
    const ConnectPlan fonte = planConnection(QStringLiteral("zq"), 10000, 30, {{QStringLiteral("driver"), QStringLiteral("PostgreSQL Unicode")}});
    EXPECT_TRUE(fonte.liveFirst) << "the data source's driver";
    EXPECT_FALSE(planConnection(QStringLiteral("DRIVER={/opt/x/banco.so};SERVER=s"), 10000, 30, {}).liveFirst)
        << "a driver that cannot be told before it answers";

    // An existing Timeout value is replaced in place, whatever it was.
    EXPECT_EQ(withSqliteBusyWait(QStringLiteral("DRIVER=SQLite3;Database=/d/zq.db;Timeout=10000;"), 1),
              QStringLiteral("DRIVER=SQLite3;Database=/d/zq.db;Timeout=1;"));
    // The key is matched with spaces and in any case, its written name is kept up to "=", and 0 is
    // raised to 1.
    EXPECT_EQ(withSqliteBusyWait(QStringLiteral("DRIVER=SQLite3;timeout = 500;Database=/d/zq.db"), 0),
              QStringLiteral("DRIVER=SQLite3;timeout =1;Database=/d/zq.db"));
    // Without a Timeout one is appended, after a ';' when the string does not end in one.
    EXPECT_EQ(withSqliteBusyWait(QStringLiteral("DRIVER=SQLite3;Database=/d/zq.db"), 1),
              QStringLiteral("DRIVER=SQLite3;Database=/d/zq.db;Timeout=1;"));
    // As QODBC is handed a data source's string, or one with a path holding ".dsn": it stays so.
    EXPECT_EQ(withSqliteBusyWait(QStringLiteral("ZQPROBE;Timeout=10000;Timeout=7;"), 1), QStringLiteral("ZQPROBE;Timeout=1;Timeout=7;"));
    // With two Timeout keys only the first is replaced; a bare name gets ";Timeout=1;" appended.
    EXPECT_EQ(withSqliteBusyWait(QStringLiteral("ZQPROBE"), 1), QStringLiteral("ZQPROBE;Timeout=1;"));
    // A leading ';' and a ".dsn" inside the path are left as they are.
    EXPECT_EQ(withSqliteBusyWait(QStringLiteral(";DRIVER=SQLite3;Database=/d/a.dsn/zq.db;Timeout=10000;"), 1),
              QStringLiteral(";DRIVER=SQLite3;Database=/d/a.dsn/zq.db;Timeout=1;"));

    // These messages refuse the added options themselves: an unknown pqopt, a socket option the
    // system rejects, or a bad value. A plain refused connection is not one of them.
    for (const char *recusa : {"invalid connection option \"pqopt\"", "setsockopt(TCP_KEEPIDLE) failed: Invalid argument",
                               "invalid integer value \"x\" for connection option \"tcp_user_timeout\""})
        EXPECT_TRUE(refusesLivenessOptions(QString::fromUtf8(recusa))) << recusa;
    EXPECT_FALSE(refusesLivenessOptions(QStringLiteral("could not connect to server: Connection refused")));
}

// The file a SQLite database's name in the string or its data source says, as the open's refusal
// names it when it is not there.
TEST(DaoConexao, TheSqliteFileIsTheOneTheUserNamed)
{
    // A library naming SQLite and a database path beyond ASCII, used when the string is only the
    // source's name.
    const QHash<QString, QString> fonte = {{QStringLiteral("library"), QStringLiteral("libsqlite3odbc.so")},
                                           {QStringLiteral("database"), QStringLiteral("/dados/jo\u00e3o/zq.db")}};
    // Braces unwrap a path holding ';'. A file: URI is percent-decoded, with its query, fragment
    // and localhost authority dropped, while raw letters in it stay as written. A relative name is
    // kept, and a missing or empty Database gives an empty file.
    const std::pair<const char *, const char *> casos[] = {
        {"DRIVER=SQLite3;Database=/d/zq.db", "/d/zq.db"},
        {"DRIVER=SQLite3;Database={/h/a;b/zq.db};", "/h/a;b/zq.db"},
        {"DRIVER=SQLite3;Database=file:/h/%C3%81/zq.db?mode=ro", "/h/\u00c1/zq.db"},
        {"DRIVER=SQLite3;Database=file://localhost/h/x.db#f", "/h/x.db"},
        {"DRIVER=SQLite3;Database=zq.db", "zq.db"},
        {"DRIVER=SQLite3;", ""},
        {"DRIVER=SQLite3;Database=;", ""},
        {"DRIVER=SQLite3;Database=file:/h/Área de Trabalho/zq.db", "/h/Área de Trabalho/zq.db"},
        {"DRIVER=SQLite3;Database=file:/h/Área/%C3%81/zq.db?mode=rw", "/h/Área/Á/zq.db"},
    };
    for (const auto &[conexao, arquivo] : casos) {
        const ConnectPlan plano = planConnection(QString::fromUtf8(conexao), 10000, 30, {});
        EXPECT_EQ(plano.sqliteFile, QString::fromUtf8(arquivo)) << conexao;
        // sqlite is set whatever the file, so the open can name a missing or empty database.
        EXPECT_TRUE(plano.sqlite) << conexao << ": the open checks it, an empty name included";
    }
    // The raw Á is percent-encoded as its UTF-8 bytes while the raw space is left as it is, and
    // mode=rw joins the existing query with '&'.
    EXPECT_EQ(planConnection(QStringLiteral("DRIVER=SQLite3;Database=file:/h/Área S/zq.db?cache=shared"), 10000, 30, {}).asWritten,
              QStringLiteral("DRIVER=SQLite3;Database=file:/h/%C3%81rea S/zq.db?cache=shared&mode=rw;Timeout=5000;"))
        << "a URI of the user's own goes as written, its raw letters as the driver reads them";
    EXPECT_FALSE(planConnection(Base, 10000, 30, {}).sqlite);
    // The bare name takes its file from the source's database attribute.
    EXPECT_EQ(planConnection(QStringLiteral("ZQPROBE"), 10000, 30, fonte).sqliteFile, QStringLiteral("/dados/jo\u00e3o/zq.db"));
}

// The SQLite driver keeps 511 bytes of its Database: a path goes percent-encoded while that fits,
// else with its letters beyond ASCII as their UTF-8 bytes, one character each (the driver manager
// hands the driver one byte per character), and only what the string or the URI would misread
// encoded; one that does not fit even so is never handed to the driver.
TEST(DaoConexao, ALongSqlitePathGoesInTheShorterFormOrIsRefused)
{
    // Each "São João " is 9 characters: 11 bytes of UTF-8, 27 percent-encoded.
    const auto caminho = [](int pastas, const QString &resto) {
        QString c = QStringLiteral("/h");
        for (int i = 0; i < pastas; ++i)
            c += QStringLiteral("/São João ") + QString::number(i);
        return c + resto;
    };
    // Two folders: short enough to fit fully percent-encoded.
    const QString curto = caminho(2, QStringLiteral("/zq.db"));
    const QString longo = caminho(20, QStringLiteral("/a;b{c}%d?e#f.db"));   // a URI of 313 characters, 513 percent-encoded
    const QString demais = caminho(40, QStringLiteral("/zq.db"));            // 571 characters in the shorter form
    struct Caso {
        const char *nome;
        QString caminho;
        QString uri;
        bool cabe;
    };
    // The shorter form writes each UTF-8 byte as one character and encodes only the six characters
    // the string or URI would misread. "%" goes first, or the "%" of each escape added after it
    // would itself become "%25".
    QString longoUri = QStringLiteral("file:") + QString::fromLatin1(longo.toUtf8());
    longoUri.replace(QStringLiteral("%"), QStringLiteral("%25")).replace(QStringLiteral(";"), QStringLiteral("%3B"));
    longoUri.replace(QStringLiteral("{"), QStringLiteral("%7B")).replace(QStringLiteral("}"), QStringLiteral("%7D"));
    longoUri.replace(QStringLiteral("?"), QStringLiteral("%3F")).replace(QStringLiteral("#"), QStringLiteral("%23"));
    const Caso casos[] = {
        {"a path that fits percent-encoded", curto,
         QStringLiteral("file:") + QString::fromLatin1(curto.toUtf8().toPercentEncoding("/")) + QStringLiteral("?mode=rw"), true},
        {"a path that fits only with its letters as UTF-8", longo, longoUri + QStringLiteral("?mode=rw"), true},
        {"a path that fits in neither", demais, {}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // sqliteDatabase gives back the file unchanged, its URI in the form chosen, and whether
        // that fits.
        const SqliteDatabase d = sqliteDatabase(c.caminho);
        EXPECT_EQ(d.file, c.caminho);
        EXPECT_EQ(d.fits, c.cabe);
        if (c.cabe) {
            EXPECT_EQ(d.uri, c.uri);
            EXPECT_LE(d.uri.size(), SqliteDatabaseLimit);
        } else {
            EXPECT_GT(d.uri.size(), SqliteDatabaseLimit);
        }
        // Braces with each '}' doubled carry the long path's ';', braces, '%', '?' and '#' through
        // the string intact. The plan then reports the same fit and file as sqliteDatabase.
        const ConnectPlan plano =
            planConnection(QStringLiteral("DRIVER=SQLite3;Database={%1};").arg(QString(c.caminho).replace(QLatin1Char('}'), QStringLiteral("}}"))),
                           10000, 30, {});
        EXPECT_EQ(plano.sqliteFits, c.cabe);
        EXPECT_EQ(plano.sqliteFile, c.caminho);
    }
    // Shows the long path needs the shorter form: percent-encoded, it would not fit.
    EXPECT_GT(QStringLiteral("file:%1?mode=rw").arg(QString::fromLatin1(longo.toUtf8().toPercentEncoding("/"))).size(),
              SqliteDatabaseLimit)
        << "the fixture: the percent-encoded form runs past the limit";
}

// psqlODBC's ANSI entry is told by its library, or by its name where no library is found.
TEST(DaoConexao, PsqlodbcsAnsiEntryIsTold)
{
    // Builds a data source's driver and library attributes.
    const auto fonte = [](const char *driver, const char *biblioteca) {
        return QHash<QString, QString>{{QStringLiteral("driver"), QString::fromUtf8(driver)},
                                       {QStringLiteral("library"), QString::fromUtf8(biblioteca)}};
    };
    struct Caso {
        const char *nome;
        QString conexao;
        QHash<QString, QString> fonte;
        bool ansi;
    };
    // The library decides over the names: a source named "PG" on psqlodbca.so is ANSI, while one
    // named "PG ANSI" on psqlodbcw.so is not. The driver name "PostgreSQL ANSI" tells it only
    // where no library is given.
    const Caso casos[] = {
        {"the ANSI entry named", QStringLiteral("DRIVER={PostgreSQL ANSI};SERVER=s"), {}, true},
        {"a data source on its library", QStringLiteral("DSN=zq"), fonte("PG", "psqlodbca.so"), true},
        {"its library by its path", QStringLiteral("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so;SERVER=s"),
         fonte("", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so"), true},
        {"the Unicode entry", Base, {}, false},
        {"an entry called ANSI on the Unicode library", QStringLiteral("DSN=zq"), fonte("PG ANSI", "/usr/lib/odbc/psqlodbcw.so"), false},
        {"SQLite", QStringLiteral("DRIVER=SQLite3;Database=/d/zq.db"), {}, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(planConnection(c.conexao, 10000, 30, c.fonte).postgresAnsi, c.ansi) << c.nome;
}

// What the driver manager is to read, and what QODBC is handed for it: QODBC writes "FILEDSN=" in
// front of a text holding ".dsn", else "DSN=" in front of one holding neither "DRIVER=" nor
// "SERVER=". The program's additions follow the driver's library, whatever the names say.
TEST(DaoConexao, AConnectStringReachesTheDriverManagerAsWrittenWithWhatItsDriverNeeds)
{
    // Driver entries whose names say nothing of their engine; only the library tells it.
    const QHash<QString, QString> fontePg = {{QStringLiteral("driver"), QStringLiteral("PG15")},
                                             {QStringLiteral("library"), QStringLiteral("/usr/lib/odbc/psqlodbcw.so")}};
    const QHash<QString, QString> fonteSqlite = {{QStringLiteral("driver"), QStringLiteral("Armazem")},
                                                 {QStringLiteral("library"), QStringLiteral("libsqlite3odbc.so")}};
    // A Timeout in the source keeps the program from adding its own.
    QHash<QString, QString> fonteComTimeout = fonteSqlite;
    fonteComTimeout.insert(QStringLiteral("timeout"), QStringLiteral("500"));
    // A source database beyond ASCII is written into the string as a percent-encoded URI.
    QHash<QString, QString> fonteAcentos = fonteSqlite;
    fonteAcentos.insert(QStringLiteral("database"), QStringLiteral("/home/joão/zq.db"));
    // filedsn holds the file's attributes, which are merged after the string's own.
    const QHash<QString, QString> arquivoSqlite = {{QStringLiteral("filedsn"), QStringLiteral("DRIVER=SQLite3;Database=/d/zq.db;")},
                                                   {QStringLiteral("library"), QStringLiteral("libsqlite3odbc.so")}};
    const QString vida = QStringLiteral("pqopt={") + Nossas + QStringLiteral("};");
    struct Caso {
        const char *nome;
        QString conexao;
        QHash<QString, QString> fonte;
        QString gerenciador;   // what the driver manager is to read
        QString entregue;      // what QODBC is handed
        bool vidaPrimeiro;
    };
    // asWritten drops "ODBC;" and "DSN=", since QODBC writes "DSN=" back, and a "DSN=" found later
    // is moved to the front. A leading ';' makes QODBC's "FILEDSN=" empty where ".dsn" appears.
    // "DSN=" stays where "SERVER=" already keeps QODBC from adding one.
    const std::vector<Caso> casos = {
        {"a PostgreSQL data source whose driver entry is named PG15", QStringLiteral("ODBC;DSN=h2ka;UID=u;PWD=p;"), fontePg,
         QStringLiteral("DSN=h2ka;UID=u;PWD=p;"), QStringLiteral("h2ka;UID=u;PWD=p;"), true},
        {"the bare name", QStringLiteral("h2ka"), fontePg, QStringLiteral("DSN=h2ka"), QStringLiteral("h2ka"), true},
        {"ODBC; and the bare name", QStringLiteral("ODBC; h2ka "), fontePg, QStringLiteral("DSN=h2ka"), QStringLiteral("h2ka"), true},
        {"a keyword before DSN=", QStringLiteral("UID=u;dsn = h2ka;PWD=p"), fontePg, QStringLiteral("UID=u;dsn = h2ka;PWD=p"),
         QStringLiteral("h2ka;UID=u;PWD=p"), true},
        {"a SQLite data source whose name says nothing of SQLite", QStringLiteral("DSN=ZQPROBE;UID=DEMO;PWD=x;"), fonteSqlite,
         QStringLiteral("DSN=ZQPROBE;UID=DEMO;PWD=x;Timeout=5000;"), QStringLiteral("ZQPROBE;UID=DEMO;PWD=x;Timeout=5000;"), false},
        {"a SQLite data source with a Timeout of its own", QStringLiteral("ZQPROBE"), fonteComTimeout, QStringLiteral("DSN=ZQPROBE"),
         QStringLiteral("ZQPROBE"), false},
        {"a SQLite data source whose database lies beyond ASCII", QStringLiteral("ZQPROBE"), fonteAcentos,
         QStringLiteral("DSN=ZQPROBE;Timeout=5000;Database=file:/home/jo%C3%A3o/zq.db?mode=rw;"),
         QStringLiteral("ZQPROBE;Timeout=5000;Database=file:/home/jo%C3%A3o/zq.db?mode=rw;"), false},
        {"a SQLite path with accents and spaces", QStringLiteral("DRIVER=SQLite3;Database=/h/Área de Trabalho/ZQ Logística/zq.db;"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/%C3%81rea%20de%20Trabalho/ZQ%20Log%C3%ADstica/zq.db?mode=rw;Timeout=5000;"),
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/%C3%81rea%20de%20Trabalho/ZQ%20Log%C3%ADstica/zq.db?mode=rw;Timeout=5000;"), false},
        {"a SQLite path already a URI", QStringLiteral("DRIVER=SQLite3;Database=file:/h/%C3%81/zq.db;Timeout=5"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/%C3%81/zq.db?mode=rw;Timeout=5"),
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/%C3%81/zq.db?mode=rw;Timeout=5"), false},
        {"a SQLite URI with a mode of its own", QStringLiteral("DRIVER=SQLite3;Database=file:/h/zq.db?mode=ro;Timeout=5"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/zq.db?mode=ro;Timeout=5"),
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/zq.db?mode=ro;Timeout=5"), false},
        {"a SQLite URI with another parameter", QStringLiteral("DRIVER=SQLite3;Database=file:/h/zq.db?cache=shared;Timeout=5"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/zq.db?cache=shared&mode=rw;Timeout=5"),
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/zq.db?cache=shared&mode=rw;Timeout=5"), false},
        {"a SQLite path in braces holding ';'", QStringLiteral("DRIVER=SQLite3;Database={/h/a;b/zq.db};"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/a%3Bb/zq.db?mode=rw;Timeout=5000;"),
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/a%3Bb/zq.db?mode=rw;Timeout=5000;"), false},
        {"a SQLite path in braces beyond ASCII", QStringLiteral("DRIVER=SQLite3;Database={/h/joão}}x/zq.db}"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/jo%C3%A3o%7Dx/zq.db?mode=rw;Timeout=5000;"),
         QStringLiteral("DRIVER=SQLite3;Database=file:/h/jo%C3%A3o%7Dx/zq.db?mode=rw;Timeout=5000;"), false},
        {"Timeout written twice: the SQLite driver reads the first", QStringLiteral("DRIVER=SQLite3;Timeout=500;Timeout=0;"), {},
         QStringLiteral("DRIVER=SQLite3;Timeout=500;Timeout=0;"), QStringLiteral("DRIVER=SQLite3;Timeout=500;Timeout=0;"), false},
        {"a file data source", QStringLiteral("ODBC;FILEDSN=/c/zq.dsn;PWD=p"), arquivoSqlite,
         QStringLiteral("PWD=p;DRIVER=SQLite3;Database=file:/d/zq.db?mode=rw;Timeout=5000;"),
         QStringLiteral("PWD=p;DRIVER=SQLite3;Database=file:/d/zq.db?mode=rw;Timeout=5000;"), false},
        {"a file data source not found", QStringLiteral("FILEDSN=/c/zq.dsn;PWD=p"), {}, QStringLiteral("FILEDSN=/c/zq.dsn;PWD=p"),
         QStringLiteral("/c/zq.dsn;PWD=p"), false},
        {"a driver's path holding .dsn", QStringLiteral("DRIVER=SQLite3;Database=/d/a.dsn/zq.db"), {},
         QStringLiteral("DRIVER=SQLite3;Database=file:/d/a.dsn/zq.db?mode=rw;Timeout=5000;"),
         QStringLiteral(";DRIVER=SQLite3;Database=file:/d/a.dsn/zq.db?mode=rw;Timeout=5000;"), false},
        {"a data source named with .dsn", QStringLiteral("DSN=prod.dsn;UID=u"), fontePg,
         QStringLiteral("DSN=prod.dsn;UID=u;DRIVER={PG15};"), QStringLiteral(";DSN=prod.dsn;UID=u;DRIVER={PG15};"), true},
        {"SERVER= without a driver", QStringLiteral("DSN=h2ka;SERVER=s"), fontePg, QStringLiteral("DSN=h2ka;SERVER=s"),
         QStringLiteral("DSN=h2ka;SERVER=s"), true},
    };
    // QODBC's rule (Qt 6's qsql_odbc.cpp): what it hands the driver manager for a text.
    const auto qodbc = [](const QString &t) {
        // ".dsn" is looked for first, so it wins even over "DRIVER=".
        if (t.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
            return QStringLiteral("FILEDSN=") + t;
        if (t.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) || t.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
            return t;
        return QStringLiteral("DSN=") + t;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ConnectPlan plano = planConnection(c.conexao, 10000, 30, c.fonte);
        EXPECT_EQ(plano.driverManager, c.gerenciador);
        EXPECT_EQ(plano.asWritten, c.entregue);
        EXPECT_EQ(plano.liveFirst, c.vidaPrimeiro);
        // A plan that already failed the check above is not traced further.
        if (plano.asWritten != c.entregue)
            continue;
        const QString chega = qodbc(plano.asWritten);
        // What reaches the driver manager reads as written: the same attributes, or one QODBC
        // writes in front that the string had further on, or an empty FILEDSN before a DRIVER.
        const QString semVazio = chega.startsWith(QLatin1String("FILEDSN=;")) ? chega.mid(9) : chega;
        // Only in the case with a keyword before "DSN=": QODBC's text has "DSN=" first, so it is
        // compared with the attributes in that order.
        if (c.gerenciador.startsWith(QLatin1String("UID"))) {
            EXPECT_EQ(semVazio, QStringLiteral("DSN=h2ka;UID=u;PWD=p"));
        } else {
            EXPECT_EQ(semVazio, c.gerenciador);
        }
        if (c.vidaPrimeiro) {
            // E.g. "h2ka" gets a ';' and then the pqopt, giving "h2ka;pqopt={...};".
            EXPECT_EQ(plano.live, c.entregue + (c.entregue.endsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";")) + vida);
        } else if (c.fonte.value(QStringLiteral("library")).contains(QLatin1String("sqlite"))
                   || c.conexao.contains(QLatin1String("SQLite3"))) {
            // SQLite is told by the source's library or the string's driver name.
            EXPECT_EQ(plano.live, plano.asWritten) << "SQLite gets no liveness";
        }
    }
}

TEST(DaoConexao, TheSilenceBoundIsWholeSecondsAboveZeroOrThirty)
{
    // Both the value and whether it was set are kept, so the variable is restored as it was, unset
    // included.
    const QByteArray antes = qgetenv(SilenceTimeoutVariable);
    const bool havia = qEnvironmentVariableIsSet(SilenceTimeoutVariable);
    // Spaces around a number are allowed. Zero, negative, fractional and non-numeric values fall
    // back to 30, as does unset.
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

// SQLite's reasons for a refused write that it words only in English reach the user in Portuguese;
// the number and kind the program decides on stay as they were.
TEST(DaoErros, SqlitesEnglishReasonsReachTheUserInPortuguese)
{
    struct Caso {
        int nativo;
        Engine engine;
        const char *mensagem;
        QString descricao;
    };
    // The engine decides. SQLite's read-only wording, with 8 or 1032, gets its Portuguese text,
    // and so does its disk I/O wording, even with a native code of 0. Code 13 keeps its English
    // text, and PostgreSQL's message stays as it is even with native 8.
    const Caso casos[] = {
        {8, Engine::Sqlite, "[SQLite]attempt to write a readonly database (8)", TextoBancoSomenteLeitura},
        {1032, Engine::Sqlite, "[SQLite]attempt to write a readonly database (1032)", TextoBancoSomenteLeitura},
        {10, Engine::Sqlite, "[SQLite]disk I/O error (10)", TextoErroDiscoBanco},
        {0, Engine::Sqlite, "disk I/O error", TextoErroDiscoBanco},
        {13, Engine::Sqlite, "database or disk is full (13)", QStringLiteral("database or disk is full (13)")},
        {8, Engine::Postgres, "ERROR: cannot execute INSERT in a read-only transaction", QStringLiteral("ERROR: cannot execute INSERT in a read-only transaction")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const DaoError e = classify(QStringLiteral("HY000"), c.nativo, c.engine, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(e.descricao(), c.descricao);
        // Only the description changes: the number, kind, native code and failed-call flag come
        // out the same in each case.
        EXPECT_EQ(e.numero(), ErrOdbcCallFailed);
        EXPECT_EQ(e.kind(), ErrorKind::Other);
        EXPECT_EQ(e.nativo(), c.nativo);
        EXPECT_TRUE(e.isFailedCall()) << "a statement refused on a connection that holds";
    }
}

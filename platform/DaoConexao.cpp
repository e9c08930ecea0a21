#include "platform/DaoConexao.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <odbcinst.h>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace zq::dao {

namespace {

// One keyword=value of an ODBC connect string as written: the value as the driver reads it
// (a value in braces without them, "}}" read as "}"), and where it stands in the string.
struct ConnectAttribute {
    QString key;
    QString value;
    qsizetype valueStart = 0;   // its first character (the opening brace, if any)
    qsizetype valueEnd = 0;     // one past its last (up to the ';' that ends it)
};

QVector<ConnectAttribute> connectAttributes(const QString &s)
{
    QVector<ConnectAttribute> out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {   // i at the start of an attribute, then at its ';'
        ConnectAttribute a;
        const qsizetype keyStart = i;
        while (i < n && s[i] != QLatin1Char('=') && s[i] != QLatin1Char(';'))
            ++i;
        a.key = s.mid(keyStart, i - keyStart).trimmed();
        a.valueStart = a.valueEnd = i;
        if (i < n && s[i] == QLatin1Char('=')) {
            a.valueStart = ++i;
            if (i < n && s[i] == QLatin1Char('{')) {
                for (++i; i < n; ++i) {
                    if (s[i] == QLatin1Char('}')) {
                        if (i + 1 < n && s[i + 1] == QLatin1Char('}'))
                            ++i;
                        else
                            break;
                    }
                    a.value += s[i];
                }
                while (i < n && s[i] != QLatin1Char(';'))
                    ++i;
            } else {
                while (i < n && s[i] != QLatin1Char(';'))
                    ++i;
                a.value = s.mid(a.valueStart, i - a.valueStart).trimmed();
            }
            a.valueEnd = i;
        }
        if (!a.key.isEmpty())
            out.push_back(a);
    }
    return out;
}

bool isKey(const ConnectAttribute &a, std::initializer_list<const char *> keys)
{
    for (const char *k : keys)
        if (a.key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The first attribute of the keywords (a driver's name for it and its abbreviation): what the
// SQLite driver reads of a keyword written twice.
const ConnectAttribute *findAttribute(const QVector<ConnectAttribute> &attributes, std::initializer_list<const char *> keys)
{
    for (const ConnectAttribute &a : attributes)
        if (isKey(a, keys))
            return &a;
    return nullptr;
}

// The last attribute of the keywords: what the driver manager (DSN, DRIVER, FILEDSN) and psqlODBC
// read of a keyword written twice.
const ConnectAttribute *findLastAttribute(const QVector<ConnectAttribute> &attributes, std::initializer_list<const char *> keys)
{
    for (auto a = attributes.crbegin(); a != attributes.crend(); ++a)
        if (isKey(*a, keys))
            return &*a;
    return nullptr;
}

// A connect string as the driver manager takes it: a leading "ODBC;" (the form the connection
// file shares with other programs) dropped, a bare data source name written as DSN=<name>.
QString normalized(const QString &connectString)
{
    QString conn = connectString.trimmed();
    if (conn.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        conn = conn.mid(5).trimmed();
    if (!conn.isEmpty() && !conn.contains(QLatin1Char('=')))
        conn = QStringLiteral("DSN=") + conn;
    return conn;
}

// The string with an attribute appended, a ';' between.
QString appended(QString s, const QString &attribute)
{
    if (!s.trimmed().isEmpty() && !s.trimmed().endsWith(QLatin1Char(';')))
        s += QLatin1Char(';');
    return s + attribute + QLatin1Char(';');
}

// Which driver a library or a driver's name is, as far as the program adds to its strings.
enum class DriverKind { Other, Sqlite, Postgres };

DriverKind kindOfName(const QString &name)
{
    if (name.contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
        return DriverKind::Sqlite;
    if (name.contains(QLatin1String("postgres"), Qt::CaseInsensitive) || name.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive))
        return DriverKind::Postgres;
    return DriverKind::Other;
}

// By the driver's library where the configuration names one (a driver entry may be called
// anything), else by the driver's name.
// psqlODBC's ANSI entry, by its library (psqlodbca.so) or, where none is found, by its name.
bool isPostgresAnsi(const QString &library, const QString &name)
{
    const QString file = library.mid(library.lastIndexOf(QLatin1Char('/')) + 1);
    if (file.contains(QLatin1String("psqlodbca"), Qt::CaseInsensitive))
        return true;
    return !file.contains(QLatin1String("psqlodbcw"), Qt::CaseInsensitive) && name.contains(QLatin1String("ansi"), Qt::CaseInsensitive);
}

DriverKind driverKind(const QString &library, const QString &name)
{
    const QString file = library.mid(library.lastIndexOf(QLatin1Char('/')) + 1);
    if (file.contains(QLatin1String("sqlite3odbc"), Qt::CaseInsensitive))
        return DriverKind::Sqlite;
    if (file.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive))
        return DriverKind::Postgres;
    return kindOfName(name);
}

// The keywords of a libpq conninfo string ("key=value key = 'quoted value' ..."), in lower case.
QStringList conninfoKeys(const QString &s)
{
    QStringList keys;
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto spaces = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    for (spaces(); i < n; spaces()) {
        const qsizetype start = i;
        while (i < n && s[i] != QLatin1Char('=') && !s[i].isSpace())
            ++i;
        keys << s.mid(start, i - start).toLower();
        spaces();
        if (i < n && s[i] == QLatin1Char('='))
            ++i;
        spaces();
        const bool quoted = i < n && s[i] == QLatin1Char('\'');
        for (i += quoted ? 1 : 0; i < n; ++i) {
            if (s[i] == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            if (quoted ? s[i] == QLatin1Char('\'') : s[i].isSpace())
                break;
        }
        if (quoted && i < n)
            ++i;
    }
    return keys;
}

// A psqlODBC keepalive option's value that sets something: a whole number above zero. 0 and
// below are the driver's "not set" (the system's two hours).
bool setsKeepalive(const QString &value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n > 0;
}

// One change of the string: the text between two positions replaced.
struct Edit {
    qsizetype start;
    qsizetype end;
    QString text;
};

}   // namespace

SqliteDatabase sqliteDatabase(const QString &path)
{
    // The driver manager hands the SQLite driver one byte per character: a letter beyond ASCII
    // reaches it percent-encoded (six characters from its two bytes of UTF-8, which SQLite decodes),
    // or as its UTF-8 bytes, each a character of its own (two), the shorter form.
    const auto paraDriver = [](const QString &texto, const QByteArray &codifica, bool bytesProprios) {
        QString out;
        for (const char c : texto.toUtf8()) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f || (u >= 0x80 && !bytesProprios) || codifica.contains(c))
                out += QLatin1Char('%') + QString::number(u, 16).rightJustified(2, QLatin1Char('0')).toUpper();
            else
                out += QChar(u);
        }
        return out;
    };
    const auto cabe = [](const QString &uri) { return uri.size() <= SqliteDatabaseLimit; };
    SqliteDatabase d;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // The user's own URI: as written, with mode=rw where it names no mode, its letters beyond
        // ASCII as the driver reads them.
        const qsizetype fragmento = path.contains(QLatin1Char('#')) ? path.indexOf(QLatin1Char('#')) : path.size();
        const QString semFragmento = path.left(fragmento);
        const QStringList parametros = semFragmento.section(QLatin1Char('?'), 1).split(QLatin1Char('&'));
        const bool comModo = std::any_of(parametros.cbegin(), parametros.cend(),
                                         [](const QString &p) { return p.startsWith(QLatin1String("mode="), Qt::CaseInsensitive); });
        const QString uri = comModo ? path
                                    : semFragmento + (semFragmento.contains(QLatin1Char('?')) ? QLatin1String("&mode=rw") : QLatin1String("?mode=rw"))
                                          + path.mid(fragmento);
        d.uri = paraDriver(uri, {}, false);
        if (!cabe(d.uri))
            d.uri = paraDriver(uri, {}, true);
        QString caminho = path.mid(5).section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
        if (caminho.startsWith(QLatin1String("//")))   // an authority ("//localhost") before the path
            caminho = caminho.mid(2).section(QLatin1Char('/'), 1).prepend(QLatin1Char('/'));
        // Its UTF-8 decoded: raw letters beyond ASCII and percent-encoded ones alike.
        d.file = QString::fromUtf8(QByteArray::fromPercentEncoding(caminho.toUtf8()));
    } else {
        d.file = path;
        d.uri = QStringLiteral("file:") + QString::fromLatin1(path.toUtf8().toPercentEncoding("/")) + QStringLiteral("?mode=rw");
        if (!cabe(d.uri))
            d.uri = QStringLiteral("file:") + paraDriver(path, QByteArrayLiteral("%;{}?#"), true) + QStringLiteral("?mode=rw");
    }
    d.fits = cabe(d.uri);
    return d;
}

Liveness livenessFor(int seconds)
{
    constexpr int MaxSocketSeconds = 32767;   // TCP_KEEPIDLE and TCP_KEEPINTVL
    constexpr int MaxProbes = 127;            // TCP_KEEPCNT
    const int bound = std::max(seconds, 1);
    Liveness l;
    l.idleS = std::clamp(bound / 3, 1, MaxSocketSeconds);
    l.intervalS = std::clamp(bound / 6, 1, MaxSocketSeconds);
    l.count = std::clamp((bound - l.idleS) / l.intervalS, 4, MaxProbes);
    l.userTimeoutMs = int(std::min<qint64>(qint64(bound) * 1000, std::numeric_limits<int>::max()));
    return l;
}

Liveness serverLivenessAsked(const Liveness &ours, const Liveness &server)
{
    // Each keepalive setting only lowers what the server has: the time a silent session lasts,
    // idle + interval x count, never grows by it.
    const auto lower = [](int mine, int theirs) { return theirs <= 0 || mine < theirs ? mine : 0; };
    Liveness asked;
    asked.idleS = lower(ours.idleS, server.idleS);
    asked.intervalS = lower(ours.intervalS, server.intervalS);
    asked.count = lower(ours.count, server.count);
    const qint64 idle = asked.idleS > 0 ? asked.idleS : server.idleS;
    const qint64 interval = asked.intervalS > 0 ? asked.intervalS : server.intervalS;
    const qint64 count = asked.count > 0 ? asked.count : server.count;
    const qint64 keepalivesMs = (idle + interval * count) * 1000;
    if (server.userTimeoutMs > 0)
        asked.userTimeoutMs = ours.userTimeoutMs < server.userTimeoutMs ? ours.userTimeoutMs : 0;
    else if (ours.userTimeoutMs <= ServerRetransmissionBoundMs && (keepalivesMs <= 0 || ours.userTimeoutMs <= keepalivesMs))
        asked.userTimeoutMs = ours.userTimeoutMs;
    return asked;
}

QHash<QString, QString> dataSourceOf(const QString &connectString)
{
    QHash<QString, QString> out;
    const QVector<ConnectAttribute> attributes = connectAttributes(normalized(connectString));
    const auto profile = [](const QByteArray &section, const char *key, const char *file) {
        char value[2048] = {0};
        SQLGetPrivateProfileString(section.constData(), key, "", value, int(sizeof value), file);
        value[sizeof value - 1] = 0;
        return QString::fromUtf8(value).trimmed();
    };
    if (const ConnectAttribute *dsn = findLastAttribute(attributes, {"DSN"}); dsn && !dsn->value.isEmpty()) {
        const QByteArray section = dsn->value.toUtf8();
        for (const char *key : {"Driver", "pqopt", "KeepaliveTime", "KeepaliveInterval", "ExtraOptions", "Timeout", "Database"})
            if (const QString text = profile(section, key, "odbc.ini"); !text.isEmpty())
                out.insert(QString::fromLatin1(key).toLower(), text);
    }
    // A file data source: its keywords as a connect string.
    QString fileDriver;
    if (const ConnectAttribute *file = findLastAttribute(attributes, {"FILEDSN"}); file && !file->value.isEmpty()) {
        char text[8192] = {0};
        WORD size = 0;
        if (SQLReadFileDSN(file->value.toUtf8().constData(), "ODBC", nullptr, text, WORD(sizeof text - 1), &size) && size > 0) {
            const QString keys = QString::fromUtf8(text, std::min<qsizetype>(size, sizeof text - 1));
            out.insert(QStringLiteral("filedsn"), keys);
            const QVector<ConnectAttribute> fileAttributes = connectAttributes(keys);
            if (const ConnectAttribute *d = findLastAttribute(fileAttributes, {"DRIVER"}))
                fileDriver = d->value;
        }
    }
    // The library of the driver: a driver's name is looked up among the installed drivers (a
    // name not found there is the library's own path, as the driver manager takes it).
    const ConnectAttribute *driver = findLastAttribute(attributes, {"DRIVER"});
    const QString name = driver ? driver->value : !fileDriver.isEmpty() ? fileDriver : out.value(QStringLiteral("driver"));
    if (!name.isEmpty()) {
        QString library = profile(name.toUtf8(), "Driver64", "odbcinst.ini");
        if (library.isEmpty())
            library = profile(name.toUtf8(), "Driver", "odbcinst.ini");
        out.insert(QStringLiteral("library"), library.isEmpty() ? name : library);
    }
    return out;
}

QString withTransportLiveness(const QString &connectString, int seconds, const QHash<QString, QString> &dataSource)
{
    const QVector<ConnectAttribute> attributes = connectAttributes(connectString);
    const ConnectAttribute *own = findLastAttribute(attributes, {"pqopt", "D5"});
    const QString theirs = own ? own->value : dataSource.value(QStringLiteral("pqopt"));
    const QStringList present = conninfoKeys(theirs);
    const Liveness l = livenessFor(seconds);

    QVector<Edit> edits;
    QString appended;   // keywords added at the string's end
    QStringList added;  // keys added to pqopt

    // A key of ours goes to pqopt, unless the user's pqopt has it, or the driver sets it from an
    // option of its own: then it is the user's, but where that option says "not set" (psqlODBC's
    // KeepaliveTime and KeepaliveInterval at 0 or below), it takes our value through the option.
    const auto viaDriver = [&](const char *pqKey, std::initializer_list<const char *> keys, const char *dataSourceKey,
                               const QString &value) {
        if (present.contains(QLatin1String(pqKey)))
            return;
        const ConnectAttribute *a = findLastAttribute(attributes, keys);
        const QString given = a ? a->value : dataSource.value(QLatin1String(dataSourceKey));
        if (a && !setsKeepalive(given))
            edits.push_back({a->valueStart, a->valueEnd, value});
        else if (!a && !given.isEmpty() && !setsKeepalive(given))
            appended += QLatin1String(*keys.begin()) + QLatin1Char('=') + value + QLatin1Char(';');
        else if (given.isEmpty())
            added << QLatin1String(pqKey) + QLatin1Char('=') + value;
    };
    const bool extraOptions = findLastAttribute(attributes, {"ExtraOptions", "AB"}) || dataSource.contains(QStringLiteral("extraoptions"));
    if (!extraOptions && !present.contains(QLatin1String("keepalives")))
        added << QStringLiteral("keepalives=1");
    viaDriver("keepalives_idle", {"KeepaliveTime", "D1"}, "keepalivetime", QString::number(l.idleS));
    viaDriver("keepalives_interval", {"KeepaliveInterval", "D2"}, "keepaliveinterval", QString::number(l.intervalS));
    for (const auto &[key, value] : {std::pair{"keepalives_count", l.count}, std::pair{"tcp_user_timeout", l.userTimeoutMs}})
        if (!present.contains(QLatin1String(key)))
            added << QLatin1String(key) + QLatin1Char('=') + QString::number(value);

    if (!added.isEmpty()) {
        QString merged = theirs.trimmed();
        if (!merged.isEmpty())
            merged += QLatin1Char(' ');
        merged += added.join(QLatin1Char(' '));
        const QString value = QLatin1Char('{') + merged.replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
        if (own)
            edits.push_back({own->valueStart, own->valueEnd, value});
        else
            appended += QStringLiteral("pqopt=") + value + QLatin1Char(';');
    }
    QString out = connectString;
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start > b.start; });
    for (const Edit &e : edits)
        out.replace(e.start, e.end - e.start, e.text);
    if (appended.isEmpty())
        return out;
    if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    return out + appended;
}

QString forQtOdbc(const QString &connectString)
{
    const QString s = connectString.trimmed();
    const QVector<ConnectAttribute> attributes = connectAttributes(s);
    // The text from the attribute on, its keyword and '=' left out.
    const auto withoutKeyword = [&](const ConnectAttribute &a) {
        const qsizetype equals = s.lastIndexOf(QLatin1Char('='), a.valueStart - 1);
        const qsizetype start = s.lastIndexOf(QLatin1Char(';'), equals) + 1;
        return std::pair{s.mid(equals + 1, a.valueEnd - equals - 1).trimmed(),
                         s.left(start) + s.mid(a.valueEnd < s.size() ? a.valueEnd + 1 : a.valueEnd)};
    };
    // QODBC's rule, as the driver manager then reads it: ".dsn" anywhere first, then DRIVER=/SERVER=.
    // An attribute QODBC writes in front is taken out of the string: its first of that keyword,
    // so that a keyword written twice keeps its order.
    if (s.contains(QLatin1String(".dsn"), Qt::CaseInsensitive)) {
        if (const ConnectAttribute *file = findAttribute(attributes, {"FILEDSN"})) {
            auto [value, rest] = withoutKeyword(*file);
            return rest.trimmed().isEmpty() ? value : value + QLatin1Char(';') + rest;
        }
        // An empty FILEDSN, which the driver manager passes over for the string's DRIVER.
        return QLatin1Char(';') + s;
    }
    if (s.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) || s.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return s;
    if (const ConnectAttribute *dsn = findAttribute(attributes, {"DSN"})) {
        auto [value, rest] = withoutKeyword(*dsn);
        return rest.trimmed().isEmpty() ? value : value + QLatin1Char(';') + rest;
    }
    return QLatin1Char(';') + s;
}

ConnectPlan planConnection(const QString &connectString, int lockTimeoutMs, int silenceSeconds,
                           const QHash<QString, QString> &dataSource)
{
    ConnectPlan plan;
    QString conn = normalized(connectString);

    // A file data source: the driver manager reads the file only through its narrow-character
    // entry, which QODBC does not call. Its keywords join the string's (the string's own win).
    if (const QString file = dataSource.value(QStringLiteral("filedsn")); !file.isEmpty()) {
        QVector<ConnectAttribute> attributes = connectAttributes(conn);
        if (const ConnectAttribute *a = findLastAttribute(attributes, {"FILEDSN"})) {
            const qsizetype start = conn.lastIndexOf(QLatin1Char(';'), a->valueStart - 1) + 1;
            conn.remove(start, std::min(a->valueEnd + 1, conn.size()) - start);
            attributes = connectAttributes(conn);
            for (const ConnectAttribute &f : connectAttributes(file))
                if (!findAttribute(attributes, {f.key.toLatin1().constData()}))
                    conn = appended(conn, f.key + QLatin1Char('=') + file.mid(f.valueStart, f.valueEnd - f.valueStart));
        }
    }

    const QVector<ConnectAttribute> attributes = connectAttributes(conn);
    const ConnectAttribute *driver = findLastAttribute(attributes, {"DRIVER"});
    const QString driverName = driver ? driver->value : dataSource.value(QStringLiteral("driver"));
    const DriverKind kind = driverKind(dataSource.value(QStringLiteral("library")), driverName);

    if (kind == DriverKind::Sqlite) {
        plan.sqlite = true;
        // The SQLite ODBC driver runs its own busy loop (100 s unless told): give it ours, unless
        // the string or its data source sets one. The driver reads a keyword's first occurrence.
        if (!findAttribute(attributes, {"Timeout"}) && !dataSource.contains(QStringLiteral("timeout")))
            conn = appended(conn, QStringLiteral("Timeout=%1").arg(sqliteTimeoutFor(lockTimeoutMs)));
        // The database as a URI that opens exactly the file named (braces taken off as the driver
        // manager reads them), and never makes one. An empty one is left for the open to refuse.
        const auto database = [&plan](const QString &path) {
            const SqliteDatabase d = sqliteDatabase(path);
            plan.sqliteFile = d.file;
            plan.sqliteFits = d.fits;
            return d.uri;
        };
        if (const ConnectAttribute *db = findAttribute(attributes, {"Database"})) {
            if (const QString path = db->value.trimmed(); !path.isEmpty())
                conn.replace(db->valueStart, db->valueEnd - db->valueStart, database(path));
        } else if (const QString path = dataSource.value(QStringLiteral("database")); !path.isEmpty()) {
            conn = appended(conn, QStringLiteral("Database=") + database(path));
        }
    }
    plan.postgresAnsi = kind == DriverKind::Postgres && isPostgresAnsi(dataSource.value(QStringLiteral("library")), driverName);
    // A string naming its data source that holds ".dsn" somewhere reaches the driver manager
    // behind an empty FILEDSN (QODBC's rule), which then goes by the string's DRIVER alone: the
    // data source's own driver is named.
    if (conn.contains(QLatin1String(".dsn"), Qt::CaseInsensitive) && !driver && !findAttribute(attributes, {"FILEDSN"})
        && findAttribute(attributes, {"DSN"}) && !driverName.isEmpty())
        conn = appended(conn, QStringLiteral("DRIVER={") + QString(driverName).replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}'));

    const QString live = kind == DriverKind::Sqlite ? conn : withTransportLiveness(conn, silenceSeconds, dataSource);
    plan.driverManager = conn;
    plan.asWritten = forQtOdbc(conn);
    plan.live = forQtOdbc(live);
    plan.liveFirst = kind == DriverKind::Postgres;
    return plan;
}

int sqliteTimeoutFor(int lockTimeoutMs)
{
    return std::max(1, lockTimeoutMs / 2 + lockTimeoutMs % 2);
}

QString withSqliteBusyWait(const QString &connectString, int ms)
{
    const QVector<ConnectAttribute> attributes = connectAttributes(connectString);
    const QString value = QString::number(std::max(ms, 1));
    QString out = connectString;
    if (const ConnectAttribute *a = findAttribute(attributes, {"Timeout"}))
        return out.replace(a->valueStart, a->valueEnd - a->valueStart, value);
    if (!out.trimmed().isEmpty() && !out.trimmed().endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    return out + QStringLiteral("Timeout=") + value + QLatin1Char(';');
}

bool refusesLivenessOptions(const QString &driverMessage)
{
    for (const char *word : {"pqopt", "connection parameter", "setsockopt", "keepalive", "tcp_user_timeout"})
        if (driverMessage.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

}   // namespace zq::dao

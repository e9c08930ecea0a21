#include "platform/DaoConexao.h"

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

// The attribute of the first of the keywords (a driver's name for it and its abbreviation).
const ConnectAttribute *findAttribute(const QVector<ConnectAttribute> &attributes, std::initializer_list<const char *> keys)
{
    for (const ConnectAttribute &a : attributes)
        for (const char *k : keys)
            if (a.key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return &a;
    return nullptr;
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

// Whether a driver's name (as the connect string or a data source gives it) is psqlODBC's.
bool namesPostgres(const QString &driver)
{
    return driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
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
    const QVector<ConnectAttribute> attributes = connectAttributes(connectString);
    const ConnectAttribute *dsn = findAttribute(attributes, {"DSN"});
    const QString name = dsn ? dsn->value : connectString.contains(QLatin1Char('=')) ? QString() : connectString.trimmed();
    if (name.isEmpty())
        return out;
    const QByteArray section = name.toUtf8();
    for (const char *key : {"Driver", "pqopt", "KeepaliveTime", "KeepaliveInterval", "ExtraOptions"}) {
        char value[2048] = {0};
        SQLGetPrivateProfileString(section.constData(), key, "", value, int(sizeof value), "odbc.ini");
        value[sizeof value - 1] = 0;
        const QString text = QString::fromUtf8(value).trimmed();
        if (!text.isEmpty())
            out.insert(QString::fromLatin1(key).toLower(), text);
    }
    return out;
}

QString withTransportLiveness(const QString &connectString, int seconds, const QHash<QString, QString> &dataSource)
{
    const QVector<ConnectAttribute> attributes = connectAttributes(connectString);
    const ConnectAttribute *own = findAttribute(attributes, {"pqopt", "D5"});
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
        const ConnectAttribute *a = findAttribute(attributes, keys);
        const QString given = a ? a->value : dataSource.value(QLatin1String(dataSourceKey));
        if (a && !setsKeepalive(given))
            edits.push_back({a->valueStart, a->valueEnd, value});
        else if (!a && !given.isEmpty() && !setsKeepalive(given))
            appended += QLatin1String(*keys.begin()) + QLatin1Char('=') + value + QLatin1Char(';');
        else if (given.isEmpty())
            added << QLatin1String(pqKey) + QLatin1Char('=') + value;
    };
    const bool extraOptions = findAttribute(attributes, {"ExtraOptions", "AB"}) || dataSource.contains(QStringLiteral("extraoptions"));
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

ConnectPlan planConnection(const QString &connectString, int lockTimeoutMs, int silenceSeconds,
                           const QHash<QString, QString> &dataSource)
{
    ConnectPlan plan;
    QString conn = connectString.trimmed();
    if (conn.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        conn = conn.mid(5);
    // The SQLite ODBC driver runs its own busy loop (100 s unless told): give it ours.
    if (conn.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) && !conn.contains(QLatin1String("timeout="), Qt::CaseInsensitive)) {
        if (!conn.endsWith(QLatin1Char(';')))
            conn += QLatin1Char(';');
        conn += QStringLiteral("Timeout=%1;").arg(lockTimeoutMs);
    }
    plan.asWritten = conn;
    plan.live = withTransportLiveness(conn, silenceSeconds, dataSource);
    const QVector<ConnectAttribute> attributes = connectAttributes(conn);
    const ConnectAttribute *driver = findAttribute(attributes, {"DRIVER"});
    plan.liveFirst = namesPostgres(driver ? driver->value : dataSource.value(QStringLiteral("driver")));
    return plan;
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

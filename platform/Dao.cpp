#include "platform/Dao.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <vector>

namespace zq::dao {

// ---------------------------------------------------------------------------------------------
// DaoError

DaoError::DaoError(int number, ErrorKind kind, QString description, QString source, QString sqlState,
                   int nativeCode)
    : ErroExecucao(number, std::move(description), std::move(source)), m_kind(kind),
      m_sqlState(std::move(sqlState)), m_native(nativeCode)
{
}

DaoError classify(const QString &sqlState, int nativeCode, Engine engine, const QString &message)
{
    const QString lower = message.toLower();
    auto make = [&](int number, ErrorKind kind) {
        return DaoError(number, kind, message, QStringLiteral("ODBC"), sqlState, nativeCode);
    };

    // The session is gone: the connection-exception class, the server's shutdown and
    // administrator-termination states, and the texts the drivers give when the socket closed
    // under them (psqlODBC reports the first failure after the loss as a general error).
    static const QStringList lostStates = {QStringLiteral("57P01"), QStringLiteral("57P02"), QStringLiteral("57P03")};
    static const QStringList lostTexts = {QStringLiteral("server closed the connection unexpectedly"),
                                          QStringLiteral("terminating connection"),
                                          QStringLiteral("no connection to the server"),
                                          QStringLiteral("connection lost"),
                                          QStringLiteral("connection has been lost"),
                                          QStringLiteral("could not send data to server"),
                                          QStringLiteral("could not receive data from server")};
    bool lost = sqlState.startsWith(QLatin1String("08")) || lostStates.contains(sqlState);
    for (const QString &t : lostTexts)
        lost = lost || (engine != Engine::Sqlite && lower.contains(t));
    if (lost)
        return make(ErrOdbcCallFailed, ErrorKind::ConnectionLost);

    // Lock waits that ran out, deadlocks and serialization failures.
    static const QStringList lockStates = {QStringLiteral("55P03"), QStringLiteral("40P01"),
                                           QStringLiteral("40001"), QStringLiteral("HYT00"),
                                           QStringLiteral("HYT01")};
    if (lockStates.contains(sqlState))
        return make(ErrRecordLocked, ErrorKind::Locked);
    if (sqlState == QLatin1String("23505"))
        return make(ErrDuplicateKey, ErrorKind::DuplicateKey);
    if (sqlState == QLatin1String("23503"))
        return make(ErrOdbcCallFailed, ErrorKind::RelatedRows);

    if (engine == Engine::Sqlite) {
        // The SQLite driver reports its own result codes and texts; extended codes when on.
        const int primary = nativeCode & 0xff;
        if (primary == 5 || primary == 6 || lower.contains(QLatin1String("database is locked"))
            || lower.contains(QLatin1String("database table is locked")))
            return make(ErrRecordLocked, ErrorKind::Locked);
        if (lower.contains(QLatin1String("foreign key constraint")))
            return make(ErrOdbcCallFailed, ErrorKind::RelatedRows);
        if (lower.contains(QLatin1String("unique constraint")) || lower.contains(QLatin1String("is not unique"))
            || lower.contains(QLatin1String("primary key must be unique")))
            return make(ErrDuplicateKey, ErrorKind::DuplicateKey);
    }
    if (sqlState == QLatin1String("23000")) {
        if (lower.contains(QLatin1String("foreign key")))
            return make(ErrOdbcCallFailed, ErrorKind::RelatedRows);
        if (lower.contains(QLatin1String("unique")) || lower.contains(QLatin1String("duplicate")))
            return make(ErrDuplicateKey, ErrorKind::DuplicateKey);
    }
    return make(ErrOdbcCallFailed, ErrorKind::Other);
}

// ---------------------------------------------------------------------------------------------
// Recordset

void Recordset::moveFirst() { m_pos = 0; }
void Recordset::moveLast() { m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }

void Recordset::moveNext()
{
    if (eof())
        throw DaoError(ErrNoCurrentRecord, ErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
    ++m_pos;
}

void Recordset::movePrevious()
{
    if (bof())
        throw DaoError(ErrNoCurrentRecord, ErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
    --m_pos;
}

int Recordset::fieldIndex(const QString &name) const
{
    // The callers name the columns as the SELECT does: the exact spelling is tried first, as it
    // costs a length check and a compare of equal lengths; the case-blind pass only when it fails.
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return i;
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVector<QVariant> &Recordset::current() const
{
    if (eof() || bof())
        throw DaoError(ErrNoCurrentRecord, ErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
    return m_rows[m_pos];
}

QVariant Recordset::value(int index) const
{
    const auto &row = current();
    if (index < 0 || index >= row.size())
        throw DaoError(ErrItemNotFound, ErrorKind::ItemNotFound,
                       QStringLiteral("Item not found in this collection."));
    return row[index];
}

QVariant Recordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        current();   // no current row is reported before an unknown name
        throw DaoError(ErrItemNotFound, ErrorKind::ItemNotFound,
                       QStringLiteral("Item not found in this collection: %1").arg(name));
    }
    return value(i);
}

QString Recordset::text(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(int index) const
{
    const QVariant v = value(index);
    return v.isNull() ? QString() : v.toString();
}

// ---------------------------------------------------------------------------------------------
// Database

namespace {

QAtomicInt connectionCounter;

// Reads the first diagnostic record of an ODBC handle: SQLSTATE, native code and text.
bool readDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, QString &state, int &native, QString &text)
{
    if (!handle)
        return false;
    SQLWCHAR sqlState[6] = {0};
    SQLINTEGER nativeCode = 0;
    SQLWCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecW(handleType, handle, 1, sqlState, &nativeCode, message,
                                       SQLSMALLINT(sizeof message / sizeof message[0]), &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return false;
    state = QString::fromUtf16(reinterpret_cast<const char16_t *>(sqlState), 5);
    native = int(nativeCode);
    text = QString::fromUtf16(reinterpret_cast<const char16_t *>(message),
                              qMin<int>(length, int(sizeof message / sizeof message[0]) - 1));
    return true;
}

SQLHANDLE handleOf(const QVariant &v)
{
    // QODBC hands its handles over as "SQLHANDLE" or plain "void*", depending on the Qt build.
    if (!v.isValid() || (qstrcmp(v.typeName(), "SQLHANDLE") != 0 && qstrcmp(v.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE *>(v.constData());
}

// ---------------------------------------------------------------------------------------------
// Snapshots read through bound columns
//
// Qt's ODBC plug-in asks the driver for every value apart (a call through the driver manager per
// value, a local-time look-up per stamp). A snapshot reads the same values, in the same C types
// and to the same QVariants, through columns bound to buffers that take a block of rows per fetch:
// texts as wide characters, decimals and floating point (kept exact: the high-precision policy)
// as narrow text, integers, dates, times and stamps in their C structs. A value longer than its
// buffer is read whole apart, as the plug-in reads it.

enum class ColumnRead { Wide, Narrow, Int, LongLong, Date, Time, Timestamp };

struct BoundColumn {
    ColumnRead read = ColumnRead::Wide;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0;          // bytes of one row's buffer
    QMetaType nullType;        // the type of its NULL: none for texts, which the plug-in gives as QVariant()
    std::unique_ptr<char[]> data;   // the block's buffers, one after the other
    std::vector<SQLLEN> indicator;
};

// Texts of a known width up to this many characters get room for all of it; wider ones and those
// of no known width (expressions, unbounded texts) this many, their longer values read apart.
constexpr int kWideTextChars = 1024;
constexpr int kOpenTextChars = 256;
// Rows of a block: as many as fit in this many bytes of buffers, within these bounds.
constexpr SQLLEN kBlockBytes = 256 * 1024;
constexpr SQLULEN kBlockRowsMax = 512;

// How the plug-in reads a column of that kind; false for kinds the bound read leaves to it
// (binary values, unsigned integers, anything it does not know).
bool planColumn(const QSqlField &field, BoundColumn &c)
{
    const int length = field.length();
    switch (field.metaType().id()) {
    case QMetaType::QString: {
        const int chars = length > 0 && length <= kWideTextChars ? length + 1 : kOpenTextChars;
        c.read = ColumnRead::Wide;
        c.cType = SQL_C_WCHAR;
        c.width = SQLLEN(chars) * SQLLEN(sizeof(SQLWCHAR));
        c.nullType = QMetaType();
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Room for the sign, the point and the terminator; a longer text (an engine that keeps
        // no declared precision) is read apart.
        const int bytes = length > 0 && length <= kWideTextChars ? qMax(length + 3, 40) : 64;
        c.read = ColumnRead::Narrow;
        c.cType = SQL_C_CHAR;
        c.width = SQLLEN(bytes + 7) / 8 * 8;
        c.nullType = QMetaType();
        return true;
    }
    case QMetaType::Int:
    case QMetaType::Short:
        c.read = ColumnRead::Int;
        c.cType = SQL_C_SLONG;
        c.width = sizeof(SQLINTEGER);
        c.nullType = QMetaType::fromType<int>();
        return true;
    case QMetaType::LongLong:
        c.read = ColumnRead::LongLong;
        c.cType = SQL_C_SBIGINT;
        c.width = sizeof(SQLBIGINT);
        c.nullType = QMetaType::fromType<qlonglong>();
        return true;
    case QMetaType::QDate:
        c.read = ColumnRead::Date;
        c.cType = SQL_C_DATE;
        c.width = sizeof(DATE_STRUCT);
        c.nullType = QMetaType::fromType<QDate>();
        return true;
    case QMetaType::QTime:
        c.read = ColumnRead::Time;
        c.cType = SQL_C_TIME;
        c.width = sizeof(TIME_STRUCT);
        c.nullType = QMetaType::fromType<QTime>();
        return true;
    case QMetaType::QDateTime:
        c.read = ColumnRead::Timestamp;
        c.cType = SQL_C_TIMESTAMP;
        c.width = sizeof(TIMESTAMP_STRUCT);
        c.nullType = QMetaType::fromType<QDateTime>();
        return true;
    default:
        return false;
    }
}

// A text of the driver, without the terminating zero some drivers count in its length (the
// plug-in drops it too).
QString wideText(const char *data, SQLLEN bytes)
{
    const auto *p = reinterpret_cast<const char16_t *>(data);
    qsizetype n = qsizetype(bytes / SQLLEN(sizeof(SQLWCHAR)));
    if (n > 0 && p[n - 1] == 0)
        --n;
    return QString::fromUtf16(p, n);
}

QString narrowText(const char *data, SQLLEN bytes)
{
    qsizetype n = qsizetype(bytes);
    if (n > 0 && data[n - 1] == 0)
        --n;
    return QString::fromUtf8(data, n);
}

// The whole text of one column of the current row, in pieces, as the plug-in reads a value: a
// null QVariant for NULL; false when the driver refuses.
bool readWhole(SQLHANDLE hstmt, SQLUSMALLINT column, const BoundColumn &c, QVariant &value)
{
    const bool wide = c.read == ColumnRead::Wide;
    const SQLLEN unit = wide ? SQLLEN(sizeof(SQLWCHAR)) : 1;
    std::vector<char> piece(size_t(16384 * unit));
    const SQLLEN room = SQLLEN(piece.size());
    QByteArray whole;   // converted once: a character split between two pieces stays whole
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(hstmt, column, c.cType, piece.data(), room, &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            value = QVariant();
            return true;
        }
        // A piece that filled the buffer holds all but its terminator; SQL_NO_TOTAL says as much.
        const bool full = indicator == SQL_NO_TOTAL || indicator > room - unit;
        whole.append(piece.data(), qsizetype(full ? room - unit : indicator));
        if (!full)
            break;
    }
    value = wide ? wideText(whole.constData(), whole.size()) : narrowText(whole.constData(), whole.size());
    return true;
}

// The local date and time of a stamp, built as the plug-in builds it. Building a local time asks
// the C library for the zone's offset (and glibc looks at the zone file each time): a snapshot
// builds each distinct stamp once.
class Stamps
{
public:
    QDateTime of(const TIMESTAMP_STRUCT &t)
    {
        const quint64 dia = quint64(quint16(t.year)) << 48 | quint64(t.month) << 32 | quint64(t.day) << 16 | t.hour;
        const quint64 hora = quint64(t.minute) << 48 | quint64(t.second) << 32 | quint64(t.fraction / 1000000);
        const auto chave = qMakePair(dia, hora);
        auto it = m_built.constFind(chave);
        if (it != m_built.constEnd())
            return *it;
        if (m_built.size() >= 65536)
            m_built.clear();
        const QDateTime dt(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
        m_built.insert(chave, dt);
        return dt;
    }

private:
    QHash<QPair<quint64, quint64>, QDateTime> m_built;
};

// How many rows one fetch brings: a block where the driver reads a bound row's values apart again
// (positioned in the block), one row elsewhere.
SQLULEN blockRows(bool driverReadsInBlock, const std::vector<BoundColumn> &columns)
{
    if (!driverReadsInBlock)
        return 1;
    SQLLEN bytes = 0;
    for (const BoundColumn &c : columns)
        bytes += c.width + SQLLEN(sizeof(SQLLEN));
    return SQLULEN(qBound<SQLLEN>(1, kBlockBytes / qMax<SQLLEN>(bytes, 1), SQLLEN(kBlockRowsMax)));
}

// SQLite keeps no statistics of its own: without them its planner guesses, and an index search
// it would never choose on a warehouse's tables can take minutes. The program gathers them as
// SQLite advises: a connection bounds the rows ANALYZE reads per index (a fraction of a second on
// any table), and as it closes, PRAGMA optimize analyzes the tables its statements read that were
// never analyzed or have grown much since. From SQLite 3.46 on, the same pragma with the mask
// 0x10002 looks at every table as the connection opens (older versions take the mask's high bit
// for nothing and analyze only what the connection used, nothing yet). The pragmas' failures (a
// read-only file, a lock held by another station) leave the connection as it was.
void keepSqliteStatistics(const QSqlDatabase &qdb, bool opening)
{
    QStringList pragmas;
    if (opening) {
        pragmas << QStringLiteral("PRAGMA analysis_limit = 400");
        QSqlQuery q(qdb);
        QString versao;
        if (q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next())
            versao = q.value(0).toString();
        q.finish();
        const QStringList partes = versao.split(QLatin1Char('.'));
        if (partes.size() >= 2 && (partes[0].toInt() > 3 || (partes[0].toInt() == 3 && partes[1].toInt() >= 46)))
            pragmas << QStringLiteral("PRAGMA optimize = 0x10002");
    } else {
        // Closing does not wait long for another station's lock: the statistics wait for the
        // next close.
        pragmas << QStringLiteral("PRAGMA busy_timeout = 200") << QStringLiteral("PRAGMA optimize");
    }
    for (const QString &p : pragmas) {
        QSqlQuery q(qdb);
        if (q.exec(p))
            while (q.next()) {
            }
        q.finish();
    }
}

}   // namespace

std::unique_ptr<Database> Database::open(const QString &connectString)
{
    return open(connectString, Options{});
}

std::unique_ptr<Database> Database::open(const QString &connectString, const Options &options)
{
    QString conn = connectString.trimmed();
    if (conn.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        conn = conn.mid(5);

    // The SQLite ODBC driver runs its own busy loop (100 s unless told): give it ours.
    if (conn.contains(QLatin1String("sqlite"), Qt::CaseInsensitive)
        && !conn.contains(QLatin1String("timeout="), Qt::CaseInsensitive)) {
        if (!conn.endsWith(QLatin1Char(';')))
            conn += QLatin1Char(';');
        conn += QStringLiteral("Timeout=%1;").arg(options.lockTimeoutMs);
    }

    std::unique_ptr<Database> db(new Database);
    db->m_connectionName = QStringLiteral("zq-dao-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), db->m_connectionName);
    qdb.setDatabaseName(conn);
    qdb.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=0"));
    if (!qdb.open()) {
        const QSqlError e = qdb.lastError();
        const QString text = e.driverText().isEmpty() ? e.text() : e.driverText() + QLatin1Char(' ') + e.databaseText();
        qdb = QSqlDatabase();   // no handle may be alive when the connection is removed
        db->close();
        throw DaoError(ErrCannotOpen, ErrorKind::ConnectionFailed, QStringLiteral("ODBC--connection failed. ") + text,
                       QStringLiteral("DAO.Database"));
    }

    // Which engine answers: the driver's own name for its DBMS.
    if (SQLHANDLE hdbc = handleOf(qdb.driver()->handle())) {
        SQLWCHAR name[128] = {0};
        SQLSMALLINT len = 0;
        if (SQLGetInfoW(hdbc, SQL_DBMS_NAME, name, sizeof name, &len) == SQL_SUCCESS)
            db->m_dbmsName = QString::fromUtf16(reinterpret_cast<const char16_t *>(name), len / 2);
    }
    // Whether the driver reads a bound column's value apart again, in a block of rows: then a
    // snapshot fetches many rows at a time (see readBound).
    if (SQLHANDLE hdbc = handleOf(qdb.driver()->handle())) {
        SQLUINTEGER extensions = 0;
        if (SQLGetInfoW(hdbc, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr) == SQL_SUCCESS)
            db->m_readsInBlock = (extensions & SQL_GD_BOUND) && (extensions & SQL_GD_BLOCK);
    }
    if (db->m_dbmsName.contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
        db->m_engine = Engine::Sqlite;
    else if (db->m_dbmsName.contains(QLatin1String("postgres"), Qt::CaseInsensitive))
        db->m_engine = Engine::Postgres;

    db->m_qdb = qdb;
    qdb = QSqlDatabase();   // the object's copy is the only one left
    db->m_options = options;
    try {
        db->prepareSession();
    } catch (...) {
        db->close();
        throw;
    }
    return db;
}

void Database::prepareSession()
{
    QSqlDatabase &qdb = m_qdb;
    // Session settings of the engines this program ships for. On PostgreSQL a backslash must be
    // an ordinary character inside a quoted text: the literal builders double nothing but rely on
    // the apostrophe guard, and with escapes on, a value ending in a backslash would end the
    // literal somewhere else. A session where the setting does not take is not opened.
    QStringList settings;
    if (m_engine == Engine::Sqlite)
        settings << QStringLiteral("PRAGMA foreign_keys = ON") << QStringLiteral("PRAGMA journal_mode = WAL");
    else if (m_engine == Engine::Postgres)
        settings << QStringLiteral("SET lock_timeout = %1").arg(m_options.lockTimeoutMs)
                 << QStringLiteral("SET standard_conforming_strings = on");
    for (const QString &s : settings) {
        QSqlQuery q(qdb);
        q.exec(s);
        while (q.next()) {
        }
        q.finish();   // a PRAGMA left open would hold a read lock on the file
    }
    if (m_engine == Engine::Sqlite)
        keepSqliteStatistics(qdb, true);
    if (m_engine == Engine::Postgres) {
        QString valor;
        {
            QSqlQuery q(qdb);
            if (q.exec(QStringLiteral("SHOW standard_conforming_strings")) && q.next())
                valor = q.value(0).toString().trimmed().toLower();
        }
        if (valor != QLatin1String("on"))
            throw DaoError(ErrCannotOpen, ErrorKind::ConnectionFailed,
                           QStringLiteral("ODBC--connection failed. The server does not keep backslashes as plain "
                                          "characters in texts (standard_conforming_strings = %1).")
                               .arg(valor.isEmpty() ? QStringLiteral("?") : valor),
                           QStringLiteral("DAO.Database"));
    }
}

void Database::reopenIfBroken()
{
    if (!m_broken || m_inTransaction || m_scope || m_connectionName.isEmpty())
        return;
    // The same connection object, closed and opened again: its name, driver and connect string
    // stay, the session settings are applied anew.
    m_qdb.close();
    if (!m_qdb.open()) {
        const QSqlError e = m_qdb.lastError();
        const QString text = e.driverText().isEmpty() ? e.text() : e.driverText() + QLatin1Char(' ') + e.databaseText();
        throw DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionLost, QStringLiteral("ODBC--connection lost. ") + text,
                       QStringLiteral("DAO.Database"));
    }
    try {
        prepareSession();
    } catch (const DaoError &e) {
        m_qdb.close();
        throw DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionLost, e.descricao(), e.origem());
    }
    m_broken = false;
    ++m_reopens;
    // What the lost session held outside its transactions is given back before anything else.
    for (Cleanup &c : m_cleanups)
        c.due = true;
    runCleanups();
}

void Database::keepCleanup(const QString &key, const QString &sql)
{
    for (Cleanup &c : m_cleanups)
        if (c.key == key) {
            c.sql = sql;
            return;
        }
    m_cleanups.push_back({key, sql, false});
}

void Database::cleanupDue(const QString &key)
{
    for (Cleanup &c : m_cleanups)
        if (c.key == key)
            c.due = true;
}

void Database::dropCleanup(const QString &key)
{
    m_cleanups.removeIf([&](const Cleanup &c) { return c.key == key; });
}

bool Database::hasCleanup(const QString &key) const
{
    return std::any_of(m_cleanups.begin(), m_cleanups.end(), [&](const Cleanup &c) { return c.key == key; });
}

bool Database::runCleanups()
{
    const auto due = [](const Cleanup &c) { return c.due; };
    if (std::none_of(m_cleanups.begin(), m_cleanups.end(), due))
        return true;
    if (m_inCleanup || m_inTransaction || m_scope || m_broken)
        return false;
    m_inCleanup = true;
    struct Fim {
        bool &flag;
        ~Fim() { flag = false; }
    } fim{m_inCleanup};
    const QVector<Cleanup> pending = m_cleanups;
    for (const Cleanup &c : pending) {
        if (!c.due)
            continue;
        try {
            execute(c.sql);
            dropCleanup(c.key);
        } catch (const DaoError &) {
            // Kept due: the next statement tries again. A lost connection stops the others too.
            if (m_broken)
                break;
        }
    }
    return std::none_of(m_cleanups.begin(), m_cleanups.end(), due);
}

void Database::hook(const QString &sql, HookStage stage)
{
    if (!m_hook)
        return;
    try {
        m_hook(sql, stage);
    } catch (const DaoError &e) {
        throw seen(e);
    }
}

bool Database::driverSaysDead() const
{
    // SQLite has no server to lose; its driver's answer to this attribute is not relied on.
    if (m_engine == Engine::Sqlite || !m_qdb.isOpen())
        return false;
    SQLHANDLE hdbc = handleOf(m_qdb.driver()->handle());
    if (!hdbc)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN r = SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO) && dead == SQL_CD_TRUE;
}

DaoError Database::seen(DaoError error)
{
    if (error.kind() == ErrorKind::Other && driverSaysDead())
        error = DaoError(error.numero(), ErrorKind::ConnectionLost, error.descricao(), error.origem(), error.sqlState(),
                         error.nativo());
    if (error.kind() == ErrorKind::ConnectionLost) {
        m_broken = true;
        // The server's session held the transaction: it is gone, and a scope still open is dead.
        m_inTransaction = false;
    }
    return error;
}

Database::~Database() { close(); }

bool Database::isOpen() const { return !m_connectionName.isEmpty() && m_qdb.isOpen(); }

void Database::close()
{
    if (m_connectionName.isEmpty())
        return;
    if (m_qdb.isOpen()) {
        if (m_inTransaction)
            rollback();
        if (m_engine == Engine::Sqlite)
            keepSqliteStatistics(m_qdb, false);
        m_qdb.close();
    }
    m_qdb = QSqlDatabase();   // no handle may be alive when the connection is removed
    m_inTransaction = false;
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

DaoError Database::errorFromConnection(const QString &fallback)
{
    const QSqlDatabase &qdb = m_qdb;
    QString state, text;
    int native = 0;
    if (readDiagnostic(SQL_HANDLE_DBC, handleOf(qdb.driver()->handle()), state, native, text))
        return seen(classify(state, native, m_engine, text));
    return seen(classify(QString(), 0, m_engine, fallback));
}

DaoError Database::errorFromQuery(const QSqlQuery &query, const QString &fallback)
{
    QString state, text;
    int native = 0;
    if (readDiagnostic(SQL_HANDLE_STMT, handleOf(query.result() ? query.result()->handle() : QVariant()), state,
                       native, text))
        return seen(classify(state, native, m_engine, text));
    const QSqlError e = query.lastError();
    QString message = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (message.isEmpty())
        message = fallback;
    return seen(classify(QString(), e.nativeErrorCode().toInt(), m_engine, message));
}

long Database::run(const QString &sql, Recordset *snapshot)
{
    reopenIfBroken();
    if (!m_inTransaction && !m_scope && !m_beginning)
        runCleanups();
    QSqlDatabase &qdb = m_qdb;
    if (!qdb.isOpen())
        throw DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionFailed, QStringLiteral("The database is not open."));
    hook(sql, HookStage::Before);
    QSqlQuery q(qdb);
    q.setForwardOnly(true);
    // Quantities and money come back as exact texts, never through binary floating point.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw errorFromQuery(q, sql);
    if (!snapshot)
        return q.numRowsAffected();

    const QSqlRecord rec = q.record();
    snapshot->m_names.clear();
    snapshot->m_rows.clear();
    for (int i = 0; i < rec.count(); ++i)
        snapshot->m_names << rec.fieldName(i);
    snapshot->m_pos = 0;
    if (readBound(q, sql, snapshot))
        return long(snapshot->m_rows.size());
    const int n = rec.count();
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        snapshot->m_rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        throw errorFromQuery(q, sql);
    snapshot->m_pos = 0;
    return long(snapshot->m_rows.size());
}

bool Database::readBound(QSqlQuery &query, const QString &sql, Recordset *snapshot)
{
    // Only the drivers whose values it was checked against the plug-in's.
    if (m_engine != Engine::Sqlite && m_engine != Engine::Postgres)
        return false;
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    SQLHANDLE hstmt = handleOf(query.result() ? query.result()->handle() : QVariant());
    if (n <= 0 || !hstmt)
        return false;
    std::vector<BoundColumn> columns(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!planColumn(rec.field(i), columns[size_t(i)]))
            return false;

    SQLULEN rows = blockRows(m_readsInBlock, columns);
    // A driver that holds the whole result tells its size: a small one gets a block its size.
    SQLLEN count = 0;
    if (rows > 1 && SQLRowCount(hstmt, &count) == SQL_SUCCESS && count > 0)
        rows = qMin(rows, SQLULEN(count));
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(rows, SQL_ROW_NOROW);
    // A row per fetch is the statement's default: a small read (a posting's look-up of one row)
    // sets no block attributes, and its fetch's return is its row's status.
    const bool block = rows > 1;
    // The buffers are given back to the statement on every way out (the query may still read it).
    struct Unbind {
        SQLHANDLE h;
        bool block;
        ~Unbind()
        {
            SQLFreeStmt(h, SQL_UNBIND);
            if (!block)
                return;
            SQLSetStmtAttr(h, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
            SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
            SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        }
    } unbind{hstmt, block};
    auto ok = [](SQLRETURN r) { return r == SQL_SUCCESS; };
    if (block
        && (!ok(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0))
            || !ok(SQLSetStmtAttr(hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0))
            || !ok(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0))))
        return false;
    for (int i = 0; i < n; ++i) {
        BoundColumn &c = columns[size_t(i)];
        c.data.reset(new char[size_t(c.width) * rows]);
        c.indicator.assign(rows, 0);
        if (!ok(SQLBindCol(hstmt, SQLUSMALLINT(i + 1), c.cType, c.data.get(), c.width, c.indicator.data())))
            return false;
    }

    // From the first fetch on, the rows are this read's: a failure is the statement's.
    Stamps stamps;
    for (;;) {
        const SQLRETURN r = SQLFetch(hstmt);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throw errorFromQuery(query, sql);
        if (!block) {
            fetched = 1;
            status[0] = SQL_ROW_SUCCESS;
        }
        for (SQLULEN row = 0; row < fetched && row < rows; ++row) {
            if (status[row] != SQL_ROW_SUCCESS && status[row] != SQL_ROW_SUCCESS_WITH_INFO)
                throw errorFromQuery(query, sql);
            bool positioned = rows == 1;
            QVector<QVariant> values(n);
            for (int i = 0; i < n; ++i) {
                const BoundColumn &c = columns[size_t(i)];
                const SQLLEN ind = c.indicator[row];
                const char *p = c.data.get() + size_t(c.width) * row;
                QVariant &v = values[i];
                if (ind == SQL_NULL_DATA) {
                    v = QVariant(c.nullType);
                    continue;
                }
                switch (c.read) {
                case ColumnRead::Wide:
                case ColumnRead::Narrow: {
                    const SQLLEN unit = c.read == ColumnRead::Wide ? SQLLEN(sizeof(SQLWCHAR)) : 1;
                    if (ind != SQL_NO_TOTAL && ind <= c.width - unit) {
                        v = c.read == ColumnRead::Wide ? wideText(p, ind) : narrowText(p, ind);
                        break;
                    }
                    // Longer than its buffer: the whole value, read apart from its row.
                    if (!positioned) {
                        if (!SQL_SUCCEEDED(SQLSetPos(hstmt, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                            throw errorFromQuery(query, sql);
                        positioned = true;
                    }
                    if (!readWhole(hstmt, SQLUSMALLINT(i + 1), c, v))
                        throw errorFromQuery(query, sql);
                    break;
                }
                case ColumnRead::Int: {
                    SQLINTEGER x;
                    memcpy(&x, p, sizeof x);
                    v = int(x);
                    break;
                }
                case ColumnRead::LongLong: {
                    SQLBIGINT x;
                    memcpy(&x, p, sizeof x);
                    v = qint64(x);
                    break;
                }
                case ColumnRead::Date: {
                    DATE_STRUCT d;
                    memcpy(&d, p, sizeof d);
                    v = QVariant(QDate(d.year, d.month, d.day));
                    break;
                }
                case ColumnRead::Time: {
                    TIME_STRUCT t;
                    memcpy(&t, p, sizeof t);
                    v = QVariant(QTime(t.hour, t.minute, t.second));
                    break;
                }
                case ColumnRead::Timestamp: {
                    TIMESTAMP_STRUCT t;
                    memcpy(&t, p, sizeof t);
                    v = QVariant(stamps.of(t));
                    break;
                }
                }
            }
            snapshot->m_rows.push_back(std::move(values));
        }
    }
    ++m_boundReads;
    return true;
}

Recordset Database::openRecordset(const QString &sql)
{
    Recordset rs;
    run(sql, &rs);
    return rs;
}

QStringList Database::tableNames()
{
    QStringList names;
    if (m_engine == Engine::Sqlite || m_engine == Engine::Postgres) {
        const QString sql = m_engine == Engine::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")
            : QStringLiteral("SELECT table_name FROM information_schema.tables "
                             "WHERE table_schema = ANY (current_schemas(false))");
        Recordset rs = openRecordset(sql);
        for (; !rs.eof(); rs.moveNext())
            names << rs.text(0).trimmed().toUpper();
    } else {
        const QSqlDatabase &qdb = m_qdb;
        for (const QString &n : qdb.tables(QSql::TableType(QSql::Tables | QSql::Views)))
            names << n.trimmed().toUpper();
    }
    return names;
}

bool Database::hasTable(const QString &name) { return tableNames().contains(name.trimmed().toUpper()); }

void Database::throwScopeDead() const
{
    throw DaoError(ErrOdbcCallFailed, m_broken ? ErrorKind::ConnectionLost : ErrorKind::Other,
                   m_broken ? QStringLiteral("The connection was lost; the transaction was rolled back with it.")
                            : QStringLiteral("The transaction was rolled back; nothing more is written in it."));
}

long Database::execute(const QString &sql)
{
    if (m_inTransaction)
        return run(sql, nullptr);
    if (m_scope)
        throwScopeDead();
    beginTrans();
    try {
        const long n = run(sql, nullptr);
        commitTrans();
        return n;
    } catch (...) {
        rollback();
        throw;
    }
}

// SQLite's transactions are the engine's own statements on a connection left in autocommit:
// the driver's transaction would begin deferred, taking the write lock only at the first write.
void Database::beginTrans()
{
    QSqlDatabase &qdb = m_qdb;
    if (m_inTransaction)
        throw DaoError(ErrOdbcCallFailed, ErrorKind::Other, QStringLiteral("A transaction is already open."));
    reopenIfBroken();
    runCleanups();
    if (m_engine == Engine::Sqlite) {
        // The clean-ups had their turn just above.
        m_beginning = true;
        struct Fim {
            bool &flag;
            ~Fim() { flag = false; }
        } fim{m_beginning};
        run(QStringLiteral("BEGIN IMMEDIATE"), nullptr);
    } else {
        hook(QStringLiteral("BEGIN"), HookStage::Before);
        if (!qdb.transaction())
            throw errorFromConnection(qdb.lastError().text());
    }
    m_inTransaction = true;
}

void Database::commitTrans()
{
    QSqlDatabase &qdb = m_qdb;
    if (!m_inTransaction)
        return;
    if (m_engine == Engine::Sqlite) {
        try {
            run(QStringLiteral("COMMIT"), nullptr);
        } catch (...) {
            rollback();
            throw;
        }
        m_inTransaction = false;
        hook(QStringLiteral("COMMIT"), HookStage::Committed);
        return;
    }
    try {
        hook(QStringLiteral("COMMIT"), HookStage::Before);
    } catch (...) {
        rollback();
        throw;
    }
    if (!qdb.commit()) {
        DaoError e = errorFromConnection(qdb.lastError().text());
        // Gone while the COMMIT was on its way: whether the server wrote it is not known here.
        if (e.isConnectionLost())
            e.markCommitUnanswered();
        else
            qdb.rollback();
        m_inTransaction = false;
        throw e;
    }
    m_inTransaction = false;
    try {
        hook(QStringLiteral("COMMIT"), HookStage::Committed);
    } catch (DaoError &e) {
        if (e.isConnectionLost())
            e.markCommitUnanswered();
        throw;
    }
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    QSqlDatabase &qdb = m_qdb;
    if (m_engine == Engine::Sqlite) {
        if (qdb.isOpen()) {
            QSqlQuery q(qdb);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        return;
    }
    qdb.rollback();
}

void Database::rollbackForShutdown()
{
    rollback();
    m_scope = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    if (m_db.m_scope)
        throw DaoError(ErrOdbcCallFailed, ErrorKind::Other, QStringLiteral("A transaction is already open."));
    m_db.beginTrans();
    m_db.m_scope = this;
}

Transaction::~Transaction()
{
    if (m_db.m_scope != this)
        return;   // given up by the fatal path
    if (!m_done)
        m_db.rollback();
    m_db.m_scope = nullptr;
}

void Transaction::commit()
{
    if (m_done)
        return;
    if (m_db.m_scope != this || !m_db.m_inTransaction)
        m_db.throwScopeDead();
    m_done = true;
    m_db.commitTrans();
    // The scope is over: statements after it, while this object still lives, run on their own.
    m_db.m_scope = nullptr;
}

}   // namespace zq::dao

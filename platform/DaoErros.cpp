/*
 * Turns an ODBC diagnostic into the program's DaoError. isLostConnection first decides whether the
 * session is gone; classify then picks the DAO number and kind from the SQLSTATE, SQLite's native
 * code and the message text, in that order. The odbc helpers gather what classify needs from the
 * driver manager: the raw handle QODBC exposes, the first diagnostic record, and the driver's own
 * dead/alive flag, which overrides every text rule whenever it is known.
 */
#include "platform/DaoErros.h"

#include <QStringList>

#include <sql.h>
#include <sqlext.h>

namespace zq::dao {

DaoError::DaoError(int number, ErrorKind kind, QString description, QString source, QString sqlState,
                   int nativeCode)
    : ErroExecucao(number, std::move(description), std::move(source)), m_kind(kind),
      m_sqlState(std::move(sqlState)), m_native(nativeCode)
{
}

bool isLostConnection(const QString &sqlState, Engine engine, const QString &message, DriverState driver)
{
    // Once the driver has answered, its answer alone decides: a class 08 state or a "connection
    // lost" text on a connection it calls alive is not a loss.
    if (driver != DriverState::Unknown)
        return driver == DriverState::Dead;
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
    // States are checked before the engine, so a class 08 or 57P0x state counts as a loss on
    // SQLite too.
    if (sqlState.startsWith(QLatin1String("08")) || lostStates.contains(sqlState))
        return true;
    // SQLite is a file the program opens itself: no server to lose, and its texts say nothing of one.
    if (engine == Engine::Sqlite)
        return false;
    // Texts match case-insensitively as substrings: "FATAL: terminating connection due to
    // administrator command" matches "terminating connection".
    const QString lower = message.toLower();
    for (const QString &t : lostTexts)
        if (lower.contains(t))
            return true;
    return false;
}

DaoError classify(const QString &sqlState, int nativeCode, Engine engine, const QString &message, DriverState driver)
{
    const QString lower = message.toLower();
    // SQLite's English reasons the user meets, in Portuguese (SQLITE_READONLY, SQLITE_IOERR).
    QString description = message;
    if (engine == Engine::Sqlite) {
        // The low byte of the native code is SQLite's primary result code, so an extended code
        // such as 264 (8 + 256) also gives 8. Only the description changes here; the number and
        // kind still come from the rules below.
        if ((nativeCode & 0xff) == 8 || lower.contains(QLatin1String("attempt to write a readonly database")))
            description = TextoBancoSomenteLeitura;
        else if ((nativeCode & 0xff) == 10 || lower.contains(QLatin1String("disk i/o error")))
            description = TextoErroDiscoBanco;
    }
    auto make = [&](int number, ErrorKind kind) {
        return DaoError(number, kind, description, QStringLiteral("ODBC"), sqlState, nativeCode);
    };

    // This is tested first, so a dropped session is never reported as a lock, duplicate or
    // related-rows refusal.
    if (isLostConnection(sqlState, engine, message, driver))
        return make(ErrOdbcCallFailed, ErrorKind::ConnectionLost);

    // Lock waits that ran out, deadlocks and serialization failures.
    static const QStringList lockStates = {QStringLiteral("55P03"), QStringLiteral("40P01"),
                                           QStringLiteral("40001"), QStringLiteral("HYT00"),
                                           QStringLiteral("HYT01")};
    // The SQLSTATE rules come before SQLite's own codes and texts, so a known state decides even
    // on SQLite.
    if (lockStates.contains(sqlState))
        return make(ErrRecordLocked, ErrorKind::Locked);
    if (sqlState == QLatin1String("23505"))
        return make(ErrDuplicateKey, ErrorKind::DuplicateKey);
    if (sqlState == QLatin1String("23503"))
        return make(ErrOdbcCallFailed, ErrorKind::RelatedRows);

    if (engine == Engine::Sqlite) {
        // The SQLite driver reports its own result codes and texts; extended codes when on.
        const int primary = nativeCode & 0xff;
        // Primary codes 5 and 6 are SQLite's busy and locked results; the texts cover a driver
        // that reports no native code.
        if (primary == 5 || primary == 6 || lower.contains(QLatin1String("database is locked"))
            || lower.contains(QLatin1String("database table is locked")))
            return make(ErrRecordLocked, ErrorKind::Locked);
        if (lower.contains(QLatin1String("foreign key constraint")))
            return make(ErrOdbcCallFailed, ErrorKind::RelatedRows);
        if (lower.contains(QLatin1String("unique constraint")) || lower.contains(QLatin1String("is not unique"))
            || lower.contains(QLatin1String("primary key must be unique")))
            return make(ErrDuplicateKey, ErrorKind::DuplicateKey);
    }
    // The generic integrity state is split by its text, with "foreign key" tested first: a message
    // naming both counts as related rows. A 23000 that names neither falls through to Other.
    if (sqlState == QLatin1String("23000")) {
        if (lower.contains(QLatin1String("foreign key")))
            return make(ErrOdbcCallFailed, ErrorKind::RelatedRows);
        if (lower.contains(QLatin1String("unique")) || lower.contains(QLatin1String("duplicate")))
            return make(ErrDuplicateKey, ErrorKind::DuplicateKey);
    }
    return make(ErrOdbcCallFailed, ErrorKind::Other);
}

namespace odbc {

void *handleOf(const QVariant &v)
{
    // QODBC hands its handles over as "SQLHANDLE" or plain "void*", depending on the Qt build.
    if (!v.isValid() || (qstrcmp(v.typeName(), "SQLHANDLE") != 0 && qstrcmp(v.typeName(), "void*") != 0))
        return nullptr;
    // The variant holds the handle itself, so its data pointer is read as a pointer to a
    // SQLHANDLE.
    return *static_cast<const SQLHANDLE *>(v.constData());
}

bool readDiagnostic(short handleType, void *handle, QString &state, int &native, QString &text)
{
    if (!handle)
        return false;
    // Five SQLSTATE characters plus the terminator.
    SQLWCHAR sqlState[6] = {0};
    SQLINTEGER nativeCode = 0;
    SQLWCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    // Only record 1 is read; the wide call takes the buffer's size in characters, not bytes.
    const SQLRETURN r = SQLGetDiagRecW(SQLSMALLINT(handleType), handle, 1, sqlState, &nativeCode, message,
                                       SQLSMALLINT(sizeof message / sizeof message[0]), &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return false;
    state = QString::fromUtf16(reinterpret_cast<const char16_t *>(sqlState), 5);
    native = int(nativeCode);
    // length is the message's full length, which may exceed the buffer; it is capped at 1023
    // characters so only what was written is read.
    text = QString::fromUtf16(reinterpret_cast<const char16_t *>(message),
                              qMin<int>(length, int(sizeof message / sizeof message[0]) - 1));
    return true;
}

DriverState connectionState(void *hdbc)
{
    if (!hdbc)
        return DriverState::Unknown;
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A driver without this attribute fails the call, giving Unknown, and classify then falls back
    // to the state and text rules.
    const SQLRETURN r = SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return DriverState::Unknown;
    return dead == SQL_CD_TRUE ? DriverState::Dead : DriverState::Alive;
}

}   // namespace odbc

}   // namespace zq::dao

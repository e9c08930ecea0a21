#pragma once
// The failures of the database layer: the DAO error numbers the program reacts to, what actually
// happened (ErrorKind), and the rule that turns a driver's diagnostic into both, the rule of a
// lost connection among it. Dao.h includes it.

#include "platform/Erro.h"

#include <QString>
#include <QVariant>

namespace zq::dao {

// DAO error numbers the program reacts to.
enum ErrorNumber : int {
    ErrNoCurrentRecord = 3021,   // no current record
    ErrDuplicateKey = 3022,      // the change would create a duplicate key
    ErrOdbcCallFailed = 3146,    // ODBC call failed (also: a row refused by related rows)
    ErrDeleteFailed = 3156,      // delete refused on the server
    ErrRecordLocked = 3158,      // could not save, record locked by another user
    ErrItemNotFound = 3265,      // no such field in the recordset
    ErrCannotOpen = 3151,        // ODBC connection failed
};

// What actually happened, independent of the DAO number: 3146 covers both a foreign-key
// refusal and any other driver failure, and only the former means "related rows exist".
// ConnectionLost: an open connection the server dropped (never a missing row: the statement did
// not run, or its result was not read).
enum class ErrorKind { NoCurrentRecord, DuplicateKey, RelatedRows, Locked, ItemNotFound, ConnectionFailed, ConnectionLost, Other };

class DaoError : public ErroExecucao
{
public:
    DaoError(int number, ErrorKind kind, QString description, QString source = QStringLiteral("DAO"),
             QString sqlState = {}, int nativeCode = 0);

    ErrorKind kind() const { return m_kind; }
    const QString &sqlState() const { return m_sqlState; }
    int nativo() const { return m_native; }

    bool isRelatedRows() const { return m_kind == ErrorKind::RelatedRows; }
    bool isLocked() const { return m_kind == ErrorKind::Locked; }
    bool isDuplicateKey() const { return m_kind == ErrorKind::DuplicateKey; }
    bool isConnectionLost() const { return m_kind == ErrorKind::ConnectionLost; }
    // No connection to the server: lost (the server stopped or ended the session, the network
    // dropped it) or not opened again. Nothing more reaches the database until it opens again.
    bool isConnectionGone() const { return m_kind == ErrorKind::ConnectionLost || m_kind == ErrorKind::ConnectionFailed; }
    // A failed call (3146) on a connection that still holds: a statement refused by related rows
    // or by the server (a full disk, a read-only database); not a connection lost or not opened.
    bool isFailedCall() const
    {
        return numero() == ErrOdbcCallFailed && !isConnectionGone();
    }
    // The connection went while its COMMIT was on the way: the server may have written the
    // transaction or not. Whoever committed reads it back once the connection returns.
    bool commitUnanswered() const { return m_commitUnanswered; }
    void markCommitUnanswered() { m_commitUnanswered = true; }

private:
    ErrorKind m_kind;
    QString m_sqlState;
    int m_native;
    bool m_commitUnanswered = false;
};

// Engine behind the connection, as reported by the driver.
enum class Engine { Sqlite, Postgres, Other };

// What the driver says of its connection after a failure. Unknown: it was not asked (a
// diagnostic classified on its own, SQLite, a driver that keeps no such state).
enum class DriverState { Unknown, Alive, Dead };

// The lost-connection rule. Where the driver tells the state of its connection, that state
// decides: the session is gone exactly when the driver says its connection is dead, whatever the
// text (a trigger may raise an error whose text says "connection lost" on a session that goes on,
// and psqlODBC marks its connection dead on every loss: a session ended by the server, a socket
// closed, a COMMIT whose answer never came). Where it does not: SQLSTATE class 08 (connection
// exception), the server's shutdown and termination states, and on a server engine the texts
// the drivers give when the socket closed under them.
bool isLostConnection(const QString &sqlState, Engine engine, const QString &message, DriverState driver);

// SQLite's reasons in the program's words, for the two the user meets on a write and SQLite words
// only in English (its result codes 8 and 10, extended codes included): the description of the
// failure becomes the text; its number, kind, SQLSTATE and native code stay as classified.
inline const QString TextoBancoSomenteLeitura =
    QStringLiteral("O banco de dados só permite leitura: sem permissão de gravação no arquivo ou na sua pasta");
inline const QString TextoErroDiscoBanco =
    QStringLiteral("Erro de leitura ou gravação no disco do banco de dados (disco cheio ou com defeito)");

// Classifies an ODBC diagnostic into the DAO number and kind (exposed for the tests).
DaoError classify(const QString &sqlState, int nativeCode, Engine engine, const QString &message,
                  DriverState driver = DriverState::Unknown);

// The ODBC side, for the database layer's own sources. Handles are the driver manager's
// (SQLHANDLE), as QODBC hands them over.
namespace odbc {

// The handle a QODBC driver or result hands over, or null.
void *handleOf(const QVariant &v);
// The first diagnostic record of a handle (SQL_HANDLE_DBC, SQL_HANDLE_STMT): SQLSTATE, native
// code and text; false when there is none.
bool readDiagnostic(short handleType, void *handle, QString &state, int &native, QString &text);
// The driver's own state of a connection (SQL_ATTR_CONNECTION_DEAD); Unknown when it does not say.
DriverState connectionState(void *hdbc);

}   // namespace odbc

}   // namespace zq::dao

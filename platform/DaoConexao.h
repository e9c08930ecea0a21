#pragma once
// How a connect string is opened: what the connection file (or the data source it names) says,
// and what the program adds to it. Everything here is text in, text out, except the read of a
// data source's keys from the ODBC configuration (dataSourceOf).
//
// The program adds, by the driver the string or its data source names (its library):
// - SQLite: the driver's busy loop is given the lock time-out ("Timeout=", sqliteTimeoutFor), unless
//   the string or its data source sets its own; the database path goes as a file: URI with
//   mode=rw (sqliteDatabase), the one form that opens exactly the file named (wherever it lies:
//   accents, ';' in a folder's name) and never makes an empty one where none is.
// - PostgreSQL (psqlODBC): the transport's liveness, so that a server that stops answering (a
//   network or VPN drop, no reset ever comes) fails a statement within a bound instead of the
//   system's two hours: TCP keepalives and a user time-out for data sent and never acknowledged,
//   handed to the client library through the driver's "pqopt" keyword (or, where the string or
//   its data source names psqlODBC's own KeepaliveTime/KeepaliveInterval with the driver's "not
//   set", 0 or below, through those keywords themselves). The server is asked for the same
//   liveness at the session's start (Database), so that it ends a silent station's session too.
//
// The user's own choices stay: a key of the string's pqopt (or the data source's) is never
// replaced, and a KeepaliveTime/KeepaliveInterval above zero is the driver's to apply. The
// driver refuses a connection that names a key both through its own option and through pqopt,
// so a key the driver sets is never added to pqopt. A keyword written twice is read as its driver
// reads it: psqlODBC (and the driver manager, for DSN, DRIVER and FILEDSN) the last, the SQLite
// driver the first.

#include <QHash>
#include <QString>

namespace zq::dao {

// The transport's liveness for a bound of 'seconds' (at least one): keepalives from a third of
// the bound on, probes a sixth of it apart, as many as fill the rest (four at least), and a user
// time-out at the bound, whichever of its data or the probes went unanswered. Each within what
// the system takes (Linux: idle and interval up to 32,767 s, up to 127 probes, the time-out
// within an int of milliseconds): a bound beyond about 48 days is cut to what the probes reach.
struct Liveness {
    int idleS = 0;
    int intervalS = 0;
    int count = 0;
    int userTimeoutMs = 0;
    friend bool operator==(const Liveness &, const Liveness &) = default;
};
Liveness livenessFor(int seconds);

// What a PostgreSQL session asks the server for, from the liveness the server already keeps on
// the session's socket ('server': its keepalive settings and user time-out as the session shows
// them, 0 where it keeps none or does not tell). Each setting is asked only where it tightens what
// the server would do alone, never where it would loosen it; 0 in the result leaves the server's
// own. A user time-out also bounds the keepalives once set, so it is asked only where it ends a
// silent session no later than the server's keepalives would (with the tightened settings), and,
// where the server keeps none, no later than the system's own retransmissions give up on data sent
// and never acknowledged (about 15 minutes on Linux).
Liveness serverLivenessAsked(const Liveness &ours, const Liveness &server);
// The retransmissions' bound taken for a server that keeps no user time-out, in milliseconds.
inline constexpr int ServerRetransmissionBoundMs = 900 * 1000;

// What the ODBC configuration says of the data source and the driver a connect string names, by
// keyword in lower case: the named data source's keys of odbc.ini the plan below reads (driver,
// pqopt, keepalivetime, keepaliveinterval, extraoptions, timeout, database); "filedsn", the
// keywords of a file data source (FILEDSN=) as a connect string; "library", the library of the
// driver the string's DRIVER, the file's or the data source's Driver names, looked up among the
// installed drivers (odbcinst.ini). A string without any "=" is a data source's bare name.
QHash<QString, QString> dataSourceOf(const QString &connectString);

// A psqlODBC connect string with the transport's liveness for a bound of 'seconds' (see above).
// 'dataSource' holds what the named data source carries (dataSourceOf). The string's own pqopt
// keeps its keys and gets only those of ours it lacks; when the string has none, the data
// source's pqopt is the one merged, since the string's would replace it. Every other part of the
// string stays as written, but a KeepaliveTime/KeepaliveInterval of 0 or below (the string's, or
// the data source's, which the string then overrides) that takes ours. Of a keyword written twice,
// the last is read and changed, as psqlODBC reads it.
QString withTransportLiveness(const QString &connectString, int seconds, const QHash<QString, QString> &dataSource = {});

// The text to hand Qt's ODBC driver so that the driver manager gets 'connectString' as it is.
// QODBC rewrites what it is given before the driver manager sees it: "FILEDSN=" in front of a text
// holding ".dsn" anywhere (a database path included), else "DSN=" in front of one holding neither
// "DRIVER=" nor "SERVER=" (in any case). The keyword it will write is taken out of the string (its
// attribute first), or an empty one is left for it: an empty FILEDSN the driver manager passes
// over for the string's DRIVER.
QString forQtOdbc(const QString &connectString);

// What a connect string is opened as. What the program adds is decided by the driver the string
// or its data source names (its library, else its name), never by the string's other text.
struct ConnectPlan {
    // As the driver manager is to read it: a leading "ODBC;" dropped, a bare name as DSN=<name>,
    // a file data source's keywords in the string (the driver manager reads a file data source
    // only through the narrow-character call, which QODBC does not make); for the SQLite driver
    // its busy loop bounded and a path beyond ASCII as a file: URI; for a string naming its data
    // source and holding ".dsn", the data source's driver named.
    QString driverManager;
    QString asWritten;   // driverManager as QODBC is to be handed it (forQtOdbc)
    QString live;        // the same with the transport's liveness (as asWritten where none applies)
    // The driver the string or its data source names is psqlODBC's: the first open carries the
    // liveness. Otherwise the connection opens as written and, when the engine that answers is
    // PostgreSQL, is opened again with it.
    bool liveFirst = false;
    // The driver the string or its data source names is SQLite's: the open checks its database
    // before the driver is asked (Database::open).
    bool sqlite = false;
    // SQLite: the database file the string or its data source names, as the user wrote it (a
    // file: URI decoded); empty where none is named (an empty Database= included) or the driver
    // is another's.
    QString sqliteFile;
    // SQLite: the URI the driver is handed fits within what it keeps of its Database
    // (SqliteDatabaseLimit); a URI that does not is never handed to it.
    bool sqliteFits = true;
    // The driver is psqlODBC's ANSI entry (psqlodbca), which gives the program's Unicode columns
    // back in a type Qt's ODBC driver does not take: the open is refused with the entry to choose.
    bool postgresAnsi = false;
};
// The bytes of its Database the SQLite ODBC driver keeps: a longer value is cut, and the cut
// path names another file (made, since the cut takes the URI's mode with it).
inline constexpr int SqliteDatabaseLimit = 511;

// A SQLite database as the connection names it (a path, or a file: URI of the user's own): the URI
// the driver is handed and the file it names, from one decoding, so that the file the open checks
// is the one the driver opens. The URI opens that file and never makes one (mode=rw, where the
// user's URI names no mode). The driver manager hands the driver one byte per character (the
// low byte of each): a letter beyond ASCII goes percent-encoded, all in ASCII, while that fits
// within the driver's limit; else as its UTF-8 bytes, each one character (two for an accented
// letter instead of six), with only what the connect string or the URI would misread
// percent-encoded ('%', ';', braces, '?', '#', control characters). A URI of the user's own goes
// as written but for its letters beyond ASCII, taken as UTF-8 whether raw or percent-encoded.
struct SqliteDatabase {
    QString uri;         // as QODBC is handed it: one character per byte the driver gets
    QString file;        // as written: a relative path stays relative (to the working folder)
    bool fits = true;    // the URI within SqliteDatabaseLimit characters
};
SqliteDatabase sqliteDatabase(const QString &path);

ConnectPlan planConnection(const QString &connectString, int lockTimeoutMs, int silenceSeconds,
                           const QHash<QString, QString> &dataSource);

// The SQLite driver's Timeout for a write that is to wait 'lockTimeoutMs' for another station's
// writer: half of it. The driver's busy loop gives up after its Timeout, and the driver then tries a
// refused statement once more, with a busy loop of its own: the refusal comes after twice the
// Timeout.
int sqliteTimeoutFor(int lockTimeoutMs);

// A SQLite connect string whose driver gives up waiting for another station's writer after 'ms'
// milliseconds: the driver's "Timeout" set (its first, which the driver reads, replaced where the
// string has one). The string may be as QODBC is handed it (forQtOdbc): it stays so. The driver's busy
// loop heeds nothing else, neither the session's busy_timeout nor a statement's time-out.
QString withSqliteBusyWait(const QString &connectString, int ms);

// Whether a driver refused an open because of an option of the program's liveness (a driver
// without one of the keys, a key it would have twice, a value the system would not take): the
// connection is then opened as written. The refusal comes before any wait on the network.
bool refusesLivenessOptions(const QString &driverMessage);

}   // namespace zq::dao

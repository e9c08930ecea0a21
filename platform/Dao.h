#pragma once
// DAO-style database access over ODBC (Qt's QODBC driver on unixODBC).
//
// The program reads through snapshot recordsets (the whole result in memory) and writes
// through Execute, one statement per transaction unless a Transaction scope is open.
// Every failure is a DaoError carrying the DAO error number the windows test for.
//
// A connection the server has dropped (restarted, stopped, the session ended by an administrator)
// fails its statement with ErrorKind::ConnectionLost; the connection is then marked broken, and
// the next statement begun outside a transaction closes it and opens it again with the same
// connect string and session settings before it runs. Inside a transaction the loss stands: the
// transaction is gone with the session, its scope is dead and nothing of it was written.
// Opening a lost connection again gives up after a bounded time (Options::reconnectTimeoutS), so
// that a server's host that does not answer never holds a window for minutes.
// A PostgreSQL connection is opened, the first time and at every reconnection, with the
// transport's own liveness (TCP keepalives and a user time-out for data sent and never
// acknowledged, Options::silenceTimeoutS): a statement whose server stopped answering (a network
// or VPN drop, no reset ever comes) fails within that bound as a lost connection, while a long
// statement of a live server is never cut, since the server's system answers both. Its session
// asks the server for the same liveness on the server's side (the server's keepalive settings and
// its user time-out), each where it tightens the server's own: a station gone silent has its
// session ended, and its open transaction rolled back with the rows it held, within about the
// bound (never later than the server's own hold), and at once when the station's system answers a
// probe with a reset; a server that does not take them still opens the session.

#include "platform/DaoConexao.h"
#include "platform/DaoErros.h"
#include "platform/DaoLimpezas.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <memory>

class QSqlQuery;

namespace zq::dao {

class Transaction;

// A snapshot: every row of the result, read when the recordset is opened.
class Recordset
{
public:
    Recordset() = default;

    bool eof() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return int(m_rows.size()); }
    int absolutePosition() const { return m_pos; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names.value(i); }
    int fieldIndex(const QString &name) const;   // -1 when absent (case-insensitive)

    // The value of the current row. NULL stays a null QVariant, distinct from "". A stamp is its
    // stored date and time held in Qt::UTC (dao::stampOf), never a local time.
    // No current row: DaoError 3021. Unknown field: DaoError 3265.
    QVariant value(const QString &name) const;
    QVariant value(int index) const;
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // The value as text: NULL gives "", texts keep their padding as the server returns it, a stamp
    // is "yyyy-MM-ddTHH:mm:ss.zzz" from its fields.
    QString text(const QString &name) const;
    QString text(int index) const;

private:
    friend class Database;
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    const QVector<QVariant> &current() const;
};

// Where the statement hook is called: before a statement reaches the driver (BEGIN and COMMIT
// included, on every engine), or after a COMMIT the server answered.
enum class HookStage { Before, Committed };
using StatementHook = std::function<void(const QString &sql, HookStage stage)>;

// Told that a lost connection is being opened again (true) and that the attempt ended (false),
// whatever its outcome. The program shows the hourglass meanwhile.
using ReconnectObserver = std::function<void(bool trying)>;

// The setting that bounds a reconnection, in seconds, and its value when unset or not a whole
// number of seconds above zero.
inline constexpr const char *ReconnectTimeoutVariable = "ZQ_TEMPO_RECONEXAO";
inline constexpr int ReconnectTimeoutDefaultS = 10;
// The bound of a reconnection as the setting gives it.
int reconnectTimeoutSetting();

// The setting that bounds how long a PostgreSQL connection waits on a server that stopped
// answering, in seconds, and its value when unset or not a whole number of seconds above zero.
inline constexpr const char *SilenceTimeoutVariable = "ZQ_TEMPO_SEM_RESPOSTA";
inline constexpr int SilenceTimeoutDefaultS = 30;
// The bound of a silent connection as the setting gives it.
int silenceTimeoutSetting();

// A SQLite database that the connect string or its data source names and that is not there (a
// typo, a folder not mounted): the description of the refused open, after "ODBC--connection
// failed. ". Nothing is made at that path.
inline const QString TextoBancoNaoEncontrado =
    QStringLiteral("Banco de dados não encontrado: %1. Verifique e corrija a conexão");
// The other SQLite databases refused before the driver is asked, each by its path (a relative
// one made absolute, as the driver would resolve it), nothing made or written there: no database
// named (an empty Database=; the driver would make a file named after the whole string); a path
// beyond what the driver keeps of it (SqliteDatabaseLimit: it would open the cut path); a file
// that is not a SQLite database (an empty file, a text); a database the user cannot write, or
// whose folder the user cannot write (the journal's -wal and -shm files lie beside it), or whose
// -wal or -shm file left beside it the user cannot write (TextoBancoSemGravacao then names that
// file's path); a -wal or -shm that is no plain file (a folder, a symbolic link, dangling or not, a
// device) stands in the journal's way, which no permission mends (TextoDiarioObstruido, by its path).
inline const QString TextoBancoNaoInformado =
    QStringLiteral("O banco de dados não foi informado na conexão (Database). Verifique e corrija a conexão");
inline const QString TextoCaminhoBancoLongo =
    QStringLiteral("Caminho do banco de dados longo demais para o driver SQLite: %1. "
                   "Mova o banco para uma pasta de caminho mais curto e corrija a conexão");
inline const QString TextoArquivoNaoEBanco =
    QStringLiteral("O arquivo não é um banco de dados SQLite: %1. Verifique e corrija a conexão");
inline const QString TextoBancoSemGravacao =
    QStringLiteral("Sem permissão de gravação no banco de dados %1 ou na sua pasta. "
                   "Peça ao administrador permissão de leitura e gravação no arquivo e na pasta");
inline const QString TextoDiarioObstruido =
    QStringLiteral("O diário do banco de dados SQLite não pode ser gravado em %1: há ali uma pasta, um link "
                   "simbólico ou outro item que não é um arquivo comum. Remova ou renomeie esse item e conecte novamente");
// A connection through psqlODBC's ANSI entry: refused before the driver is asked.
inline const QString TextoDriverPostgresAnsi =
    QStringLiteral("A conexão usa o driver \"PostgreSQL ANSI\" (psqlodbca), com o qual o programa não funciona. "
                   "Escolha o driver \"PostgreSQL Unicode\" (psqlodbcw) na conexão ou na fonte de dados ODBC");

class Database
{
public:
    struct Options {
        int lockTimeoutMs = 10000;   // how long a write waits for another station's lock (both engines)
        // How long opening a lost connection again may take, in seconds; 0: the setting
        // (ReconnectTimeoutVariable, ten seconds unless set).
        int reconnectTimeoutS = 0;
        // PostgreSQL: how long a connection waits on a server that stopped answering before it is
        // taken as lost, in seconds; 0: the setting (SilenceTimeoutVariable, 30 seconds unless set).
        int silenceTimeoutS = 0;
    };

    // Opens the connect string as DAO did (planConnection: a leading "ODBC;" dropped, a data
    // source, a file data source or a driver named as the driver manager reads them). Login
    // time-out 0. A PostgreSQL connection gets the transport's liveness (withTransportLiveness):
    // before it opens when the driver the string or its data source names is psqlODBC
    // (odbcinst.ini's library); otherwise, once the engine is known, it is opened again with them.
    // A SQLite database is opened, never made: one that is not there fails the open
    // (TextoBancoNaoEncontrado) and nothing is made at its path; so does one not named, one whose
    // path the driver would cut, a file that is not a database, and one the user cannot write
    // (the texts beside TextoBancoNaoEncontrado). A connection through psqlODBC's ANSI entry fails
    // too (TextoDriverPostgresAnsi). All of them as ErrorKind::ConnectionFailed, before the driver
    // is asked. Every connection the program opens (the SQLite clean-ups' side connection too)
    // applies the program's UTF-8 character set again once its driver connected (CaracteresUtf8).
    static std::unique_ptr<Database> open(const QString &connectString);
    static std::unique_ptr<Database> open(const QString &connectString, const Options &options);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Engine engine() const { return m_engine; }
    const QString &dbmsName() const { return m_dbmsName; }
    bool isOpen() const;
    void close();

    // Snapshot read with SQL pass-through.
    Recordset openRecordset(const QString &sql);

    // The names of the tables and views the connection sees, in upper case (the catalogue of
    // the engine; other engines: the driver's table list). Lets a caller leave out a table that
    // this installation lacks before it opens a transaction, since PostgreSQL gives up a whole
    // transaction at its first failed statement.
    QStringList tableNames();
    // Whether a table or view of that name exists (compared without regard to case).
    bool hasTable(const QString &name);
    // Whether the server refuses a second row of the same values in these columns: a unique key
    // of the table (its primary key or a unique index, whole and without a condition) lies within
    // them. Read from the engine's catalogue on SQLite and PostgreSQL, once per connection (again
    // after it is opened anew); false on other engines, where the caller keeps its own check. The
    // table's name is a plain identifier (any other throws, writing no SQL).
    bool hasUniqueKeyWithin(const QString &table, const QStringList &columns);

    // One statement. Outside a transaction it runs in its own (begin, execute, commit;
    // rollback on error); inside a Transaction scope it joins it. Returns the rows affected.
    // Inside a scope whose transaction was rolled back underneath it (a refused write, the
    // fatal path) it throws and writes nothing: the statement would otherwise commit alone.
    long execute(const QString &sql);

    // Rolls back the open transaction, if any. A Transaction scope still open is then dead:
    // its execute and commit() throw until the scope ends. Transactions are begun and committed
    // only through a Transaction scope.
    void rollback();
    // The fatal path: rolls back and gives up the open Transaction scope, so that the clean-up
    // statements that follow run in transactions of their own. The scope stays dead.
    void rollbackForShutdown();
    bool inTransaction() const { return m_inTransaction; }
    // A Transaction scope is open but its transaction was rolled back underneath it.
    bool scopeDead() const { return m_scope && !m_inTransaction; }

    // The Qt connection name (for the rare caller that needs the raw driver).
    const QString &connectionName() const { return m_connectionName; }

    // The server dropped the connection; the next statement outside a transaction opens it again.
    bool isBroken() const { return m_broken; }
    // How many snapshots this connection read through bound columns (the rest went value by value
    // through the query: kinds the bound read leaves to it).
    int boundReads() const { return m_boundReads; }

    // Clean-ups kept on the connection, for what a caller holds on the server beyond its
    // transactions (an item's lock rows, a service's closing on its way): the caller keeps its
    // clean-up before it takes the thing, and drops it through the handle once it gave the thing
    // back. Each clean-up is its keeper's alone: no other caller can run, replace or drop it.
    // When each runs (KeptCleanups, platform/DaoLimpezas.h):
    // - When a lost connection is opened again, every kept clean-up runs first, before any other
    //   statement, since what it cleans belongs to no transaction any more.
    // - A clean-up made due (a release that failed) runs before the next statement begun outside
    //   a transaction. One refused (its rows held by another session, or any other failure) is
    //   tried again only after a pause (KeptCleanups::FirstPauseMs, growing to
    //   KeptCleanups::LongestPauseMs), so that the statements in between cost what they cost
    //   without it.
    // - At the program's exit, giveBackKept() runs every one still kept, at once: a station gives
    //   back what its own runs hold, and nothing of the user's other stations.
    // Each runs in a transaction of its own (all of its statements together) and is dropped once
    // it succeeds, or at once when it has no statement left to run. A clean-up gives way to held
    // rows (runGivingWayToHeldRows): it never makes the user's statement wait; a failure keeps it
    // due and never stops the statement that follows.
    // A clean-up's statements are written only when it runs, from what the keeper holds by then
    // (the function outlives the keeper when its clean-up stays due). The label only names it for
    // a look-up (hasCleanup), e.g. the closing of one service whichever run kept it.
    using CleanupStatements = KeptCleanups::Statements;
    using CleanupHandle = KeptCleanups::Handle;
    CleanupHandle keepCleanup(CleanupStatements statements, const QString &label = {});
    CleanupHandle keepCleanup(const QString &sql, const QString &label = {});
    // Whether a clean-up of that label is kept.
    bool hasCleanup(const QString &label) const { return m_kept.has(label); }
    // Whether any clean-up is kept.
    bool keepsCleanups() const { return m_kept.any(); }
    // Runs the due clean-ups whose pause is over, when no transaction is open; true when none is
    // left due.
    bool runCleanups();
    // The program's exit: every kept clean-up, at once, on a connection opened again for it when
    // it was lost (reopenForExit); true when none is left.
    bool giveBackKept();
    // The program's exit: 'step' (statements of its own on this connection) on a connection
    // opened again for it when it was lost (reopenForExit); a step that meets a loss seen by no
    // statement before (the server ended the session since) has the connection opened again, as
    // above, and runs once more. False when the step could not run on an open connection (the
    // reopening failed or the loss came again): what it removes is left to the next login. Its
    // other failures are thrown.
    bool runAtExit(const std::function<void()> &step);
    // The program's exit: a lost connection, also one a failed reconnection left closed, is
    // opened again within the reconnection's bound, once: after a failed attempt the exit's later
    // calls do not try again, so the program ends within the bound. True when the connection is
    // open. Never throws.
    bool reopenForExit();
    // How many times the connection was opened again after a loss.
    int reopenCount() const { return m_reopens; }

    // Called with every statement before it runs, and with each COMMIT the server answered; what
    // it throws is that statement's failure (after a COMMIT answered: a failure of its answer).
    // The tests fail chosen statements through it.
    void setStatementHook(StatementHook hook) { m_hook = std::move(hook); }

    // The observer of every connection's reconnection in the process (the program's application
    // object sets one that shows the hourglass), called on the thread that reconnects. Returns
    // the observer it replaces.
    static ReconnectObserver setReconnectObserver(ReconnectObserver observer);

private:
    friend class Transaction;
    Database() = default;
    // Workspace transactions. Nesting is not supported: DAO workspaces did not nest either.
    // On SQLite the transaction takes the write lock as it begins (BEGIN IMMEDIATE): a
    // transaction that reads and then writes waits for another station's writer up to the lock
    // time-out, instead of failing at its first write because that station committed meanwhile.
    void beginTrans();
    void commitTrans();
    // After a COMMIT the server answered: the statement hook's Committed stage.
    void committed();
    [[noreturn]] void throwScopeDead() const;
    long run(const QString &sql, Recordset *snapshot);
    DaoError errorFromQuery(const QSqlQuery &query, const QString &fallback);
    DaoError errorFromConnection(const QString &fallback);
    // A failure as the connection's state tells it: a lost connection marks it broken and ends
    // the transaction it held.
    DaoError seen(DaoError error);
    DriverState driverState() const;
    // Applies the session settings to the open connection; throws when one it relies on does not
    // take (the server's side of the transport's liveness is asked for but never relied on).
    void prepareSession();
    // PostgreSQL: the server's side of the transport's liveness, asked for the session.
    void askServerLiveness();
    // Before a statement outside a transaction: a broken connection is opened again.
    void reopenIfBroken();

    void hook(const QString &sql, HookStage stage);

    QString m_connectionName;
    StatementHook m_hook;
    // Gives back what the occasion runs, when the connection can run it.
    bool giveBack(KeptCleanups::Occasion occasion);
    // The rule of every clean-up whose rows another session holds: it gives way. Its statements
    // run in a transaction of their own that waits for no lock (PostgreSQL: a lock time-out of one
    // millisecond for that transaction alone; SQLite: on a connection of its own to the file whose
    // driver waits a millisecond for another station's writer), so that
    // held rows fail it at once as a locked record; it then stays due and is tried again after a
    // pause. The user's statement never waits for a clean-up; what a clean-up cannot
    // give back before the program ends is left to the user's next login.
    void runGivingWayToHeldRows(const QStringList &statements);
    KeptCleanups m_kept;
    QHash<QString, bool> m_uniqueKeys;   // hasUniqueKeyWithin's answers while the connection stays
    int m_reopens = 0;
    bool m_exitReopenFailed = false;   // the exit tried to open the lost connection again, in vain
    Options m_options;       // as opened: applied again when the connection is opened anew
    bool m_broken = false;
    bool m_readsInBlock = false;   // the driver reads a bound value apart within a block of rows
    int m_boundReads = 0;
    QSqlDatabase m_qdb;   // the connection itself, kept to spare a look-up by name per statement
    Engine m_engine = Engine::Other;
    QString m_dbmsName;
    bool m_inTransaction = false;
    const Transaction *m_scope = nullptr;   // the open Transaction scope
};

// Holds several statements together: begins at construction, rolls back at destruction
// unless commit() was called. When the transaction was rolled back underneath the scope (a
// refused write rolls back the whole), commit() throws: nothing of it was written.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

}   // namespace zq::dao

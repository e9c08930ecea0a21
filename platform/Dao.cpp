#include "platform/Dao.h"

#include "platform/DaoConexao.h"
#include "platform/DaoLeitura.h"
#include "platform/DaoSuplementares.h"
#include "platform/Localidade.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace zq::dao {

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

namespace {

// A stamp's text from its own fields, as Qt writes a date-time in ISO ("yyyy-MM-ddTHH:mm:ss.zzz")
// but without the zone it is held in.
QString textOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() != QMetaType::QDateTime)
        return v.toString();
    const QDateTime stamp = v.toDateTime();
    return stamp.date().toString(Qt::ISODate) + QLatin1Char('T') + stamp.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

}   // namespace

QString Recordset::text(const QString &name) const { return textOf(value(name)); }

QString Recordset::text(int index) const { return textOf(value(index)); }

// ---------------------------------------------------------------------------------------------
// Database

namespace {

QAtomicInt connectionCounter;

// The process's reconnect observer, read by whichever thread reconnects.
QMutex observerMutex;
ReconnectObserver reconnectObserver;

ReconnectObserver currentReconnectObserver()
{
    QMutexLocker lock(&observerMutex);
    return reconnectObserver;
}

// The observer told of an attempt as it starts and as it ends, whatever way it ends.
class ReconnectAttempt
{
public:
    ReconnectAttempt() : m_observer(currentReconnectObserver())
    {
        if (m_observer)
            m_observer(true);
    }
    ~ReconnectAttempt()
    {
        try {
            if (m_observer)
                m_observer(false);
        } catch (...) {
            // The pointer's own trouble never hides the attempt's outcome.
        }
    }
    ReconnectAttempt(const ReconnectAttempt &) = delete;
    ReconnectAttempt &operator=(const ReconnectAttempt &) = delete;

private:
    ReconnectObserver m_observer;
};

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

// Opens a connection: every one the program opens goes through here. psqlODBC sets the C
// library's character set from the environment as it connects (setlocale with ""): the program's
// UTF-8 is applied again after every connect, whether it opened or not.
bool abreComCaracteresUtf8(QSqlDatabase &qdb)
{
    const bool aberta = qdb.open();
    CaracteresUtf8();
    return aberta;
}

// Why a SQLite database cannot be opened as the plan names it, or nothing when it can. Checked
// before the driver is asked: the driver makes a file where it cannot open one (an empty name, a
// path it cuts), takes an empty file for an empty database and writes it, and a database it
// cannot write fails only at the first write, after the login's reads.
QString recusaBancoSqlite(const ConnectPlan &plan)
{
    if (plan.sqliteFile.isEmpty())
        return TextoBancoNaoInformado;
    const QFileInfo info(plan.sqliteFile);
    const QString caminho = info.absoluteFilePath();   // as the driver resolves a relative one
    if (!plan.sqliteFits)
        return TextoCaminhoBancoLongo.arg(caminho);
    if (!info.isFile())
        return TextoBancoNaoEncontrado.arg(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return TextoBancoSemGravacao.arg(caminho);
    static constexpr char Cabecalho[] = "SQLite format 3";   // its 16 bytes with the NUL
    if (arquivo.read(sizeof Cabecalho) != QByteArray(Cabecalho, sizeof Cabecalho))
        return TextoArquivoNaoEBanco.arg(caminho);
    // The journal (WAL) writes its -wal and -shm files beside the database.
    if (::access(QFile::encodeName(caminho).constData(), W_OK) != 0
        || ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0)
        return TextoBancoSemGravacao.arg(caminho);
    // Files of the journal left there (by another user, by a copy) are written as they are: one
    // the user cannot write would fail the first write, told by its own path. A symbolic link
    // (dangling or not) or anything but a plain file in a journal file's place fails it too: it is
    // in the journal's way whatever its rights or its link's target (lstat: the link itself, not
    // what it names), and no permission mends that.
    for (const char *sufixo : {"-wal", "-shm"}) {
        const QString diario = caminho + QLatin1String(sufixo);
        const QByteArray nome = QFile::encodeName(diario);
        struct stat st {};
        if (::lstat(nome.constData(), &st) != 0)
            continue;   // none: the driver makes it in the folder, which the user may write
        if (!S_ISREG(st.st_mode))
            return TextoDiarioObstruido.arg(diario);
        if (::access(nome.constData(), R_OK | W_OK) != 0)
            return TextoBancoSemGravacao.arg(diario);
    }
    return {};
}

}   // namespace

int silenceTimeoutSetting()
{
    bool ok = false;
    const int seconds = qEnvironmentVariable(SilenceTimeoutVariable).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : SilenceTimeoutDefaultS;
}

std::unique_ptr<Database> Database::open(const QString &connectString)
{
    return open(connectString, Options{});
}

std::unique_ptr<Database> Database::open(const QString &connectString, const Options &options)
{
    const int silence = options.silenceTimeoutS > 0 ? options.silenceTimeoutS : silenceTimeoutSetting();
    const ConnectPlan plan = planConnection(connectString, options.lockTimeoutMs, silence, dataSourceOf(connectString));
    const QString &conn = plan.asWritten;
    const QString &live = plan.live;
    // A SQLite database is opened, never made (the plan's mode=rw): one the driver would make,
    // cut or write where it cannot is told by its path, before the driver's own words for it.
    // psqlODBC's ANSI entry is told before it fails on the program's first read.
    const QString recusa = plan.postgresAnsi ? TextoDriverPostgresAnsi : plan.sqlite ? recusaBancoSqlite(plan) : QString();
    if (!recusa.isEmpty())
        throw DaoError(ErrCannotOpen, ErrorKind::ConnectionFailed, QStringLiteral("ODBC--connection failed. ") + recusa,
                       QStringLiteral("DAO.Database"));

    std::unique_ptr<Database> db(new Database);
    db->m_connectionName = QStringLiteral("zq-dao-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), db->m_connectionName);
    qdb.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=0"));
    // Opens with the liveness options, or as written where the driver refuses them (a version
    // without one of them, an option of the user's own it would have twice): the refusal comes
    // before any wait on the network.
    const auto opens = [&](bool liveness) {
        qdb.setDatabaseName(liveness ? live : conn);
        if (abreComCaracteresUtf8(qdb) || !liveness || live == conn)
            return qdb.isOpen();
        if (!refusesLivenessOptions(qdb.lastError().text()))
            return false;
        qdb.setDatabaseName(conn);
        return abreComCaracteresUtf8(qdb);
    };
    const auto failed = [&] {
        const QSqlError e = qdb.lastError();
        const QString text = e.driverText().isEmpty() ? e.text() : e.driverText() + QLatin1Char(' ') + e.databaseText();
        qdb = QSqlDatabase();   // no handle may be alive when the connection is removed
        db->close();
        return DaoError(ErrCannotOpen, ErrorKind::ConnectionFailed, QStringLiteral("ODBC--connection failed. ") + text,
                        QStringLiteral("DAO.Database"));
    };
    if (!opens(plan.liveFirst))
        throw failed();

    // Which engine answers: the driver's own name for its DBMS.
    if (SQLHANDLE hdbc = odbc::handleOf(qdb.driver()->handle())) {
        SQLWCHAR name[128] = {0};
        SQLSMALLINT len = 0;
        if (SQLGetInfoW(hdbc, SQL_DBMS_NAME, name, sizeof name, &len) == SQL_SUCCESS)
            db->m_dbmsName = QString::fromUtf16(reinterpret_cast<const char16_t *>(name), len / 2);
    }
    // Whether the driver reads a bound column's value apart again, in a block of rows: then a
    // snapshot fetches many rows at a time (see readBound).
    if (SQLHANDLE hdbc = odbc::handleOf(qdb.driver()->handle())) {
        SQLUINTEGER extensions = 0;
        if (SQLGetInfoW(hdbc, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr) == SQL_SUCCESS)
            db->m_readsInBlock = (extensions & SQL_GD_BOUND) && (extensions & SQL_GD_BLOCK);
    }
    if (db->m_dbmsName.contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
        db->m_engine = Engine::Sqlite;
    else if (db->m_dbmsName.contains(QLatin1String("postgres"), Qt::CaseInsensitive))
        db->m_engine = Engine::Postgres;
    if (db->m_engine == Engine::Postgres && !plan.liveFirst && live != conn) {
        qdb.close();
        if (!opens(true))
            throw failed();
    }

    db->m_qdb = qdb;
    qdb = QSqlDatabase();   // the object's copy is the only one left
    db->m_options = options;
    db->m_options.silenceTimeoutS = silence;   // the server's side gets the bound the client's got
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
        askServerLiveness();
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

void Database::askServerLiveness()
{
    // The server keeps a session whose station went silent (a network or VPN drop, no reset ever
    // comes) for as long as its own keepalive settings say, two hours and more by default, and the
    // rows of an open transaction stay held all that time. These settings of the session, which
    // any user may set and which the server applies to its own socket, end it within about the
    // bound the client has, but only where they tighten what the server keeps already: a bound
    // longer than the server's own never loosens it (serverLivenessAsked). The server shows what
    // its socket has (the system's values where nothing was set); a server before version 12 has
    // no user time-out and shows none. A server that refuses a value gets each on its own, and
    // keeps what it takes.
    const auto runs = [&](const QString &sql, QStringList *values = nullptr) {
        QSqlQuery q(m_qdb);
        const bool ok = q.exec(sql);
        if (ok && values && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                *values << q.value(i).toString().trimmed();
        while (ok && q.next()) {
        }
        q.finish();
        return ok;
    };
    const char *const names[] = {"tcp_keepalives_idle", "tcp_keepalives_interval", "tcp_keepalives_count", "tcp_user_timeout"};
    QStringList reads;
    for (const char *name : names)
        reads << QStringLiteral("current_setting('%1', true)").arg(QLatin1String(name));
    QStringList shown;
    runs(QStringLiteral("SELECT ") + reads.join(QStringLiteral(", ")), &shown);
    const auto shownValue = [&](int i) { return shown.value(i).toInt(); };   // 0 where not shown
    const Liveness server{shownValue(0), shownValue(1), shownValue(2), shownValue(3)};
    const Liveness asked = serverLivenessAsked(livenessFor(m_options.silenceTimeoutS), server);
    const int values[] = {asked.idleS, asked.intervalS, asked.count, asked.userTimeoutMs};
    QStringList calls;
    for (int i = 0; i < 4; ++i)
        if (values[i] > 0)
            calls << QStringLiteral("set_config('%1', '%2', false)").arg(QLatin1String(names[i])).arg(values[i]);
    if (calls.isEmpty() || runs(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "))))
        return;
    for (const QString &call : calls)
        runs(QStringLiteral("SELECT ") + call);
}

int reconnectTimeoutSetting()
{
    bool ok = false;
    const int seconds = qEnvironmentVariable(ReconnectTimeoutVariable).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : ReconnectTimeoutDefaultS;
}

ReconnectObserver Database::setReconnectObserver(ReconnectObserver observer)
{
    QMutexLocker lock(&observerMutex);
    return std::exchange(reconnectObserver, std::move(observer));
}

void Database::reopenIfBroken()
{
    if (!m_broken || m_inTransaction || m_scope || m_connectionName.isEmpty())
        return;
    const ReconnectAttempt attempt;
    // The same connection object, closed and opened again: its name, driver and connect string
    // stay, the session settings are applied anew. The driver gives up after the bound:
    // psqlODBC hands its login time-out to libpq as the connect_timeout, which bounds the whole
    // start of a connection (the TCP connect, which the system would otherwise try for about two
    // minutes, and the server's first answers); SQLite's driver has nothing to wait for.
    const int timeout = m_options.reconnectTimeoutS > 0 ? m_options.reconnectTimeoutS : reconnectTimeoutSetting();
    m_qdb.close();
    m_qdb.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
    const bool aberta = abreComCaracteresUtf8(m_qdb);
    if (!aberta) {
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
    m_exitReopenFailed = false;
    ++m_reopens;
    m_uniqueKeys.clear();
    // What the lost session held outside its transactions is given back before anything else.
    giveBack(KeptCleanups::Occasion::Reconnection);
}

Database::CleanupHandle Database::keepCleanup(CleanupStatements statements, const QString &label)
{
    return m_kept.keep(std::move(statements), label);
}

Database::CleanupHandle Database::keepCleanup(const QString &sql, const QString &label)
{
    return keepCleanup([sql] { return QStringList{sql}; }, label);
}

void Database::runGivingWayToHeldRows(const QStringList &statements)
{
    if (m_engine == Engine::Sqlite) {
        // The driver's busy loop waits its Timeout for another station's writer whatever the
        // session asks: the clean-up runs on a connection of its own to the same file, opened
        // with a wait of a millisecond, and closed again (clean-ups are rare).
        const QString name = m_connectionName + QStringLiteral("-limpeza");
        const auto removed = qScopeGuard([&] { QSqlDatabase::removeDatabase(name); });   // after 'side' is gone
        {
            QSqlDatabase side = QSqlDatabase::cloneDatabase(m_qdb, name);
            side.setDatabaseName(withSqliteBusyWait(m_qdb.databaseName(), 1));
            const auto closing = qScopeGuard([&] { side.close(); });
            if (!abreComCaracteresUtf8(side))
                throw DaoError(ErrRecordLocked, ErrorKind::Locked, side.lastError().text());
            const auto run = [&](const QString &sql) {
                hook(sql, HookStage::Before);
                const QString forDriver = statementForDriver(sql, true);   // may refuse it, before the driver
                QSqlQuery q(side);
                if (!q.exec(forDriver))
                    throw errorFromQuery(q, sql);
            };
            {
                QSqlQuery q(side);
                q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            }
            run(QStringLiteral("BEGIN IMMEDIATE"));
            try {
                for (const QString &sql : statements)
                    run(sql);
                run(QStringLiteral("COMMIT"));
            } catch (...) {
                QSqlQuery q(side);
                q.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
        }
        return;
    }
    Transaction t(*this);
    if (m_engine == Engine::Postgres)
        execute(QStringLiteral("SET LOCAL lock_timeout = 1"));   // one millisecond, this transaction alone
    for (const QString &sql : statements)
        execute(sql);
    t.commit();
}

bool Database::giveBack(KeptCleanups::Occasion occasion)
{
    // Only on the open connection, between transactions: a clean-up's transaction is its own.
    if (m_inTransaction || m_scope || m_broken || !m_qdb.isOpen())
        return occasion == KeptCleanups::Occasion::Statement ? !m_kept.anyDue() : !m_kept.any();
    return m_kept.giveBack(occasion, [this](const QStringList &statements) { runGivingWayToHeldRows(statements); });
}

bool Database::runCleanups() { return giveBack(KeptCleanups::Occasion::Statement); }

bool Database::reopenForExit()
{
    if (m_connectionName.isEmpty())
        return false;
    if (!m_broken)
        return m_qdb.isOpen();
    if (m_exitReopenFailed || m_inTransaction || m_scope)
        return false;
    try {
        reopenIfBroken();
    } catch (const DaoError &) {
        m_exitReopenFailed = true;
        return false;
    }
    return !m_broken && m_qdb.isOpen();
}

bool Database::giveBackKept()
{
    if (!m_kept.any())
        return true;
    reopenForExit();
    if (giveBack(KeptCleanups::Occasion::Exit))
        return true;
    // The server dropped the session since the last statement: the give-back found it out.
    if (m_broken && reopenForExit())
        return giveBack(KeptCleanups::Occasion::Exit);
    return !m_kept.any();
}

bool Database::runAtExit(const std::function<void()> &step)
{
    for (int vez = 0;; ++vez) {
        if (!reopenForExit())
            return false;
        try {
            step();
            return true;
        } catch (const DaoError &e) {
            // A session the server dropped since the last statement shows only now: the
            // connection is opened again for the step, once; a second loss is not chased.
            if (!e.isConnectionLost())
                throw;
            if (vez > 0)
                return false;
        }
    }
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

DriverState Database::driverState() const
{
    // SQLite has no server to lose; its driver's answer to this attribute is not relied on.
    if (m_engine == Engine::Sqlite || !m_qdb.isOpen())
        return DriverState::Unknown;
    return odbc::connectionState(odbc::handleOf(m_qdb.driver()->handle()));
}

DaoError Database::seen(DaoError error)
{
    // A failure of the layer's own making (the statement hook's) on a connection the driver
    // knows is dead is the loss too.
    if (error.kind() == ErrorKind::Other && driverState() == DriverState::Dead)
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
    if (odbc::readDiagnostic(SQL_HANDLE_DBC, odbc::handleOf(qdb.driver()->handle()), state, native, text))
        return seen(classify(state, native, m_engine, text, driverState()));
    return seen(classify(QString(), 0, m_engine, fallback, driverState()));
}

DaoError Database::errorFromQuery(const QSqlQuery &query, const QString &fallback)
{
    QString state, text;
    int native = 0;
    if (odbc::readDiagnostic(SQL_HANDLE_STMT, odbc::handleOf(query.result() ? query.result()->handle() : QVariant()),
                             state, native, text))
        return seen(classify(state, native, m_engine, text, driverState()));
    const QSqlError e = query.lastError();
    QString message = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (message.isEmpty())
        message = fallback;
    return seen(classify(QString(), e.nativeErrorCode().toInt(), m_engine, message, driverState()));
}

long Database::run(const QString &sql, Recordset *snapshot)
{
    reopenIfBroken();
    QSqlDatabase &qdb = m_qdb;
    if (!qdb.isOpen())
        throw DaoError(ErrOdbcCallFailed, ErrorKind::ConnectionFailed, QStringLiteral("The database is not open."));
    hook(sql, HookStage::Before);
    // No lone half of a character beyond U+FFFF reaches a driver, and SQLite's driver would receive
    // the statement cut at a whole one: on SQLite the literals holding one are written with char(),
    // the comments without it, and a statement holding one anywhere else is refused here, before
    // any call of the driver (platform/DaoSuplementares.h).
    const QString forDriver = statementForDriver(sql, m_engine == Engine::Sqlite);
    QSqlQuery q(qdb);
    q.setForwardOnly(true);
    // Quantities and money come back as exact texts, never through binary floating point.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(forDriver))
        throw errorFromQuery(q, sql);
    if (!snapshot)
        return q.numRowsAffected();

    const QSqlRecord rec = q.record();
    snapshot->m_names.clear();
    snapshot->m_rows.clear();
    for (int i = 0; i < rec.count(); ++i)
        snapshot->m_names << rec.fieldName(i);
    snapshot->m_pos = 0;
    if (readBound(q, m_engine, m_readsInBlock, snapshot->m_rows, [&] { return errorFromQuery(q, sql); })) {
        ++m_boundReads;
        return long(snapshot->m_rows.size());
    }
    const int n = rec.count();
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = asStored(q.value(i));
        snapshot->m_rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        throw errorFromQuery(q, sql);
    snapshot->m_pos = 0;
    return long(snapshot->m_rows.size());
}

Recordset Database::openRecordset(const QString &sql)
{
    // A read on its own: the due clean-ups first (a write's come as its transaction begins).
    if (!m_inTransaction && !m_scope)
        runCleanups();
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

bool Database::hasUniqueKeyWithin(const QString &table, const QStringList &columns)
{
    QStringList within;
    for (const QString &c : columns)
        within << c.trimmed().toUpper();
    within.sort();
    const QString key = table.toUpper() + QLatin1Char('|') + within.join(QLatin1Char(','));
    // A connection lost since reads it again once it is opened anew.
    if (const auto known = m_uniqueKeys.constFind(key); known != m_uniqueKeys.constEnd() && !m_broken)
        return *known;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch())
        throw DaoError(ErrOdbcCallFailed, ErrorKind::Other, QStringLiteral("Not a table name: ") + table);
    if (m_engine != Engine::Sqlite && m_engine != Engine::Postgres)
        return false;

    // One row per column of each unique key; an expression's column has no name and never lies
    // within the columns.
    const QString sql = m_engine == Engine::Sqlite
        ? QStringLiteral("SELECT il.name, ii.name FROM pragma_index_list('%1') AS il, pragma_index_info(il.name) AS ii "
                         "WHERE il.\"unique\" = 1 AND il.partial = 0")
              .arg(table)
        : QStringLiteral("SELECT CAST(i.indexrelid AS BIGINT), a.attname FROM pg_index i "
                         "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                         "WHERE i.indrelid = to_regclass('%1') AND i.indisunique AND i.indisvalid "
                         "AND i.indpred IS NULL AND i.indexprs IS NULL")
              .arg(table);
    QHash<QString, bool> keys;   // each unique key: whether every column of it is one of those
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString index = rs.text(0);
        const bool inside = within.contains(rs.text(1).trimmed().toUpper());
        keys[index] = keys.value(index, true) && inside;
    }
    const bool found = std::any_of(keys.cbegin(), keys.cend(), [](bool inside) { return inside; });
    m_uniqueKeys.insert(key, found);
    return found;
}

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
        committed();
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
    committed();
}

void Database::committed()
{
    // A loss told after the server committed is a commit whose answer went missing, on every
    // engine alike: whoever committed reads the unit back.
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

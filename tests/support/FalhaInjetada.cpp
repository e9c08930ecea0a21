/*
 * Injects failures for tests. It builds disk-full and lost-connection errors classified for each
 * engine, and on Postgres it installs a statement trigger that refuses writes while ZQ_FALHA_TESTE
 * has a row. FalhaNoComando hooks a connection to fail its n-th statement. If that statement is a
 * write and a second connection is given, it arms the server trigger instead of throwing, and it
 * disarms the trigger on the next hook call or on destruction. ServidorForaDesde fails every
 * statement from the first one with a given prefix. The other helpers inspect the messages and
 * open transactions that are left afterwards.
 */
#include "FalhaInjetada.h"

#include "TestDb.h"

namespace zq::test {

// Any engine other than SQLite gets the Postgres form of the error.
dao::DaoError ErroDiscoCheio(dao::Engine engine)
{
    if (engine == dao::Engine::Sqlite)
        return dao::classify(QStringLiteral("HY000"), 13, engine, QStringLiteral("database or disk is full (13)"));
    return dao::classify(QStringLiteral("53100"), 7, engine,
                         QStringLiteral("ERROR: could not extend file \"base/16384/16385\": No space left on device"));
}

void InstalaFalhaDoServidor(const TestDatabase &tdb, dao::Database &db)
{
    // On any other engine nothing is installed, so the server-side path of FalhaNoComando has a
    // trigger to hit only on Postgres.
    if (tdb.engine() != TestEngine::Postgres)
        return;
    // One statement a line: the script is split at a ";" that ends a line.
    tdb.runSql(db, QStringLiteral(
        "CREATE TABLE ZQ_FALHA_TESTE (N INTEGER);\n"
        "CREATE FUNCTION zq_falha_teste() RETURNS trigger AS $$ BEGIN IF EXISTS (SELECT 1 FROM zq_falha_teste) THEN "
        "RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; END IF; "
        "RETURN NULL; END $$ LANGUAGE plpgsql;\n"
        "DO $$ DECLARE t record; BEGIN FOR t IN SELECT table_name FROM information_schema.tables "
        "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' AND table_name <> 'zq_falha_teste' LOOP "
        "EXECUTE format('CREATE TRIGGER zq_falha_teste BEFORE INSERT OR UPDATE OR DELETE ON %I "
        "FOR EACH STATEMENT EXECUTE FUNCTION zq_falha_teste()', t.table_name); END LOOP; END $$;\n"));
}

bool MotivoDiscoCheio(const QString &texto)
{
    return texto.contains(QStringLiteral("disk is full")) || texto.contains(QStringLiteral("No space left on device"));
}

QStringList AposTransacaoAbortada(const QStringList &mensagens)
{
    QStringList r;
    for (const QString &m : mensagens)
        if (m.contains(QStringLiteral("transaction is aborted")))
            r << m;
    return r;
}

QStringList TransacoesAbertas(dao::Database &banco, dao::Database &leitura)
{
    QStringList r;
    if (banco.inTransaction() || banco.scopeDead())
        r << QStringLiteral("the run's connection");
    if (leitura.engine() == dao::Engine::Postgres) {
        const dao::Recordset rs = leitura.openRecordset(
            QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"));
        if (rs.value(0).toInt() != 0)
            r << rs.text(0) + QStringLiteral(" sessions idle in transaction");
    }
    return r;
}

namespace {

bool escreve(const QString &sql)
{
    const QString s = sql.trimmed();
    // Leading blanks are trimmed and the case is ignored. Any other statement, SELECT included,
    // takes the throwing path.
    for (const char *verbo : {"INSERT", "UPDATE", "DELETE"})
        if (s.startsWith(QLatin1String(verbo), Qt::CaseInsensitive))
            return true;
    return false;
}

}   // namespace

FalhaNoComando::FalhaNoComando(dao::Database &db, int n, dao::Database *servidor) : m_db(db), m_servidor(servidor), m_n(n)
{
    m_db.setStatementHook([this](const QString &sql, dao::HookStage stage) {
        // Any hook call after arming, of either stage, disarms first.
        if (m_armada)
            desarma();   // the refused write is over: what follows runs as the server lets it
        if (stage != dao::HookStage::Before)
            return;
        // Only Before calls are counted, and n is 1-based: n = 3 fails the third statement.
        ++m_vistos;
        if (m_vistos != m_n)
            return;
        m_disparou = true;
        m_comando = sql;
        if (m_servidor && escreve(sql)) {
            m_servidor->execute(QStringLiteral("INSERT INTO ZQ_FALHA_TESTE (N) VALUES (1)"));
            // Returns without throwing, so the statement reaches the server and fails there.
            m_armada = m_doServidor = true;
            return;
        }
        throw ErroDiscoCheio(m_db.engine());
    });
}

dao::DaoError ErroConexaoFechada()
{
    return dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                         QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("ODBC"),
                         QStringLiteral("08S01"));
}

ServidorForaDesde::ServidorForaDesde(const TestDatabase &tdb, dao::Database &db, const QString &inicio, const dao::DaoError &erro)
    : m_db(db)
{
    m_db.setStatementHook([this, &tdb, inicio, erro](const QString &sql, dao::HookStage stage) {
        if (m_terminando || stage != dao::HookStage::Before)
            return;
        if (!m_fora && sql.startsWith(inicio)) {
            m_fora = true;
            if (tdb.engine() == TestEngine::Postgres) {
                // While the session is being terminated, the hook returns at once, so statements
                // that go through m_db during that call are not failed.
                m_terminando = true;
                tdb.terminateSession(m_db);
                m_terminando = false;
            }
        }
        // Once the server is down, every later statement throws, including the one that matched.
        if (m_fora)
            throw erro;
    });
}

ServidorForaDesde::~ServidorForaDesde() { m_db.setStatementHook({}); }

FalhaNoComando::~FalhaNoComando()
{
    // The hook is cleared before disarming, so the DELETE on the other connection cannot trigger
    // it.
    m_db.setStatementHook({});
    if (m_armada)
        desarma();
}

void FalhaNoComando::desarma()
{
    m_armada = false;
    m_servidor->execute(QStringLiteral("DELETE FROM ZQ_FALHA_TESTE"));
}

}   // namespace zq::test

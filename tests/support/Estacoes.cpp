/*
 * Lets a test play a second station against the same database. OutraEstacaoSegurando starts a
 * thread that opens its own connection, runs one write inside a transaction, then blocks on a
 * condition variable until it is told to let go or its time runs out, and rolls back. Three flags
 * under m_mutex carry the handshake: m_segurando releases the constructor, m_solta releases the
 * thread, and m_terminou marks the thread's end on success or failure. EsperaOutraEstacaoBloqueada
 * polls until that other station is seen waiting.
 */
#include "Estacoes.h"

#include "TestDb.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zq::test {

void EsperaOutraEstacaoBloqueada(const TestDatabase &tdb, const std::atomic<bool> &operando)
{
    // On SQLite only the caller's 'operando' flag is checked, every 2 ms. On PostgreSQL a query,
    // every 20 ms, counts the sessions of the current database that wait on a lock.
    const bool postgres = tdb.engine() == TestEngine::Postgres;
    // Read through a connection of its own: inside a held transaction the server's statistics
    // would stay as they were when it first read them.
    const std::unique_ptr<dao::Database> mirante = postgres ? tdb.open() : nullptr;
    QElapsedTimer t;
    t.start();
    // The bound is 30 seconds on the clock. Past it the test fails, but the function still
    // returns.
    while (t.elapsed() < 30000) {
        if (!postgres) {
            if (operando)
                return;
        } else if (mirante->openRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                         "'Lock' AND datname = current_database()"))
                       .value(0)
                       .toInt()
                   > 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(postgres ? 20 : 2));
    }
    ADD_FAILURE() << "the other station never waited for a lock";
}

OutraEstacaoSegurandoItem::OutraEstacaoSegurandoItem(const TestDatabase &tdb, const QString &item, int ms)
    : OutraEstacaoSegurando(
          tdb,
          QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = AESTQ_QTD_ESTOQUE WHERE AESTQ_COD_ITEM = '%1'").arg(item.leftJustified(16)),
          ms)
{
}

OutraEstacaoSegurando::OutraEstacaoSegurando(const TestDatabase &tdb, const QString &sql, int ms)
{
    // The thread captures 'tdb' by reference, so the TestDatabase must outlive this object until
    // solta has joined the thread.
    m_thread = std::thread([this, &tdb, sql, ms] {
        try {
            const std::unique_ptr<dao::Database> h = tdb.open();
            dao::Transaction transacao(*h);   // rolled back when the station lets go
            h->execute(sql);
            // m_segurando is set only after execute has returned, so the constructor cannot return
            // before the statement's rows are held.
            std::unique_lock<std::mutex> l(m_mutex);
            m_segurando = true;
            m_mudou.notify_all();
            // Held by the clock, not by a count of sleeps, which a loaded machine stretches.
            if (ms < 0)
                m_mudou.wait(l, [this] { return m_solta; });
            else
                m_mudou.wait_for(l, std::chrono::milliseconds(ms), [this] { return m_solta; });
            // The lock is released before the rollback, so m_mutex is never held across a database
            // call.
            l.unlock();
            h->rollback();
        } catch (const std::exception &e) {
            // A failure here leaves m_segurando false, and m_erro feeds the constructor's second
            // failure message.
            const std::lock_guard<std::mutex> l(m_mutex);
            m_erro = e.what();
        }
        // Both paths reach this line, so the constructor's wait ends even when the thread failed
        // before holding anything.
        const std::lock_guard<std::mutex> l(m_mutex);
        m_terminou = true;
        m_mudou.notify_all();
    });
    std::unique_lock<std::mutex> l(m_mutex);
    // A timeout gives the first failure. A finished thread that never held the rows gives the
    // second.
    if (!m_mudou.wait_for(l, std::chrono::seconds(30), [this] { return m_segurando || m_terminou; }))
        ADD_FAILURE() << "the other station never took the rows of " << sql.toStdString();
    else if (!m_segurando)
        ADD_FAILURE() << "the other station could not take the rows of " << sql.toStdString() << ": " << m_erro;
}

OutraEstacaoSegurando::~OutraEstacaoSegurando() { solta(); }

void OutraEstacaoSegurando::solta()
{
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_solta = true;
        m_mudou.notify_all();
    }
    // After one join the thread is no longer joinable, so solta followed by the destructor joins
    // only once.
    if (m_thread.joinable())
        m_thread.join();
}

}   // namespace zq::test

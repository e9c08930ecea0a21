#pragma once
// Two stations in one test: the second runs on a connection of its own thread.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zq::test {

class TestDatabase;

// Waits until the other station waits for a lock: on PostgreSQL, as the server shows it; on
// SQLite, which shows no waiter, until the other station runs its operation ('operando' set just
// before it), whose transaction takes the database's write lock as it begins and so comes after
// this station's whatever the timing. The bound is only reached by a fault.
void EsperaOutraEstacaoBloqueada(const TestDatabase &tdb, const std::atomic<bool> &operando);

// Another station holding the rows a statement writes (on SQLite the database's write lock) in a
// transaction of its own, rolled back when it lets go: when told (solta, the destructor) or once
// 'ms' milliseconds have passed on the clock (negative: only when told). The constructor returns
// once the rows are held; a station that cannot take them, or has not within the bound a fault
// alone reaches, fails the test.
class OutraEstacaoSegurando
{
public:
    OutraEstacaoSegurando(const TestDatabase &tdb, const QString &sql, int ms = -1);
    ~OutraEstacaoSegurando();
    OutraEstacaoSegurando(const OutraEstacaoSegurando &) = delete;
    OutraEstacaoSegurando &operator=(const OutraEstacaoSegurando &) = delete;

    // Lets go and waits for the rollback.
    void solta();

private:
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    bool m_segurando = false, m_solta = false, m_terminou = false;
    std::string m_erro;
    std::thread m_thread;
};

// The same for an item's stock rows (ADMAESTQ).
class OutraEstacaoSegurandoItem : public OutraEstacaoSegurando
{
public:
    OutraEstacaoSegurandoItem(const TestDatabase &tdb, const QString &item, int ms = -1);
};

}   // namespace zq::test

#include "Estacoes.h"

#include "TestDb.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zq::test {

void EsperaOutraEstacaoBloqueada(const TestDatabase &tdb, const std::atomic<bool> &operando)
{
    const bool postgres = tdb.engine() == TestEngine::Postgres;
    // Read through a connection of its own: inside a held transaction the server's statistics
    // would stay as they were when it first read them.
    const std::unique_ptr<dao::Database> mirante = postgres ? tdb.open() : nullptr;
    QElapsedTimer t;
    t.start();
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

}   // namespace zq::test

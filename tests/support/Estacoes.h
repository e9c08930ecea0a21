#pragma once
// Two stations in one test: the second runs on a connection of its own thread.

#include <atomic>

namespace zq::test {

class TestDatabase;

// Waits until the other station waits for a lock: on PostgreSQL, as the server shows it; on
// SQLite, which shows no waiter, until the other station runs its operation ('operando' set just
// before it), whose transaction takes the database's write lock as it begins and so comes after
// this station's whatever the timing. The bound is only reached by a fault.
void EsperaOutraEstacaoBloqueada(const TestDatabase &tdb, const std::atomic<bool> &operando);

}   // namespace zq::test

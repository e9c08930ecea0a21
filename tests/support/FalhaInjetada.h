#pragma once
// A statement failed on purpose: the connection's statement hook fails the Nth statement it sees
// (BEGIN and COMMIT counted, on every engine) with the error a full disk gives, so that a run can
// be tried with each of its statements failing in turn:
//
//     for (int n = 1;; ++n) {
//         ...fresh data...
//         FalhaNoComando falha(*db, n);
//         ...the run, then what must hold after it...
//         if (!falha.disparou())
//             break;   // the run needed fewer than n statements: every one was tried
//     }

#include "platform/Dao.h"

namespace zq::test {

// The failure of a statement on a full disk, as the engine's driver reports it and the database
// layer classifies it (a failed call, 3146, with the connection still usable).
dao::DaoError ErroDiscoCheio(dao::Engine engine);

class FalhaNoComando
{
public:
    // Fails the nth statement (1-based) the connection runs from now on; n <= 0 fails none and
    // only counts.
    FalhaNoComando(dao::Database &db, int n);
    ~FalhaNoComando();   // the hook removed
    FalhaNoComando(const FalhaNoComando &) = delete;
    FalhaNoComando &operator=(const FalhaNoComando &) = delete;

    // Whether the nth statement came (and failed).
    bool disparou() const { return m_disparou; }
    // The statements seen so far, and the one that failed.
    int vistos() const { return m_vistos; }
    const QString &comandoFalho() const { return m_comando; }
    // Stops failing (the statements still counted).
    void desliga() { m_n = 0; }

private:
    dao::Database &m_db;
    int m_n;
    int m_vistos = 0;
    bool m_disparou = false;
    QString m_comando;
};

}   // namespace zq::test

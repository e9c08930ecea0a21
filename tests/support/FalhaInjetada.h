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

#include <QStringList>

namespace zq::test {

class TestDatabase;

// The failure of a statement on a full disk, as the engine's driver reports it and the database
// layer classifies it (a failed call, 3146, with the connection still usable).
dao::DaoError ErroDiscoCheio(dao::Engine engine);

// The server's own refusal of a write, on PostgreSQL: every table of the test's database gets a
// statement trigger that raises the server's "could not extend file" (disk_full) while the flag
// table ZQ_FALHA_TESTE holds a row, so that the failure happens inside the server's transaction
// and aborts it as a real one does. For the throwaway test database only; other engines: nothing.
void InstalaFalhaDoServidor(const TestDatabase &tdb, dao::Database &db);
// The reason a failed statement of either kind carries, on each engine.
bool MotivoDiscoCheio(const QString &texto);
// The messages that tell of a statement sent inside a transaction the server had already aborted
// (a run that went on after a failure instead of rolling back).
QStringList AposTransacaoAbortada(const QStringList &mensagens);
// The transactions left open after a run: the run's connection's own, and on PostgreSQL every
// session of the test's database the server shows inside a transaction (an aborted one included),
// read through 'leitura', another connection to it.
QStringList TransacoesAbertas(dao::Database &banco, dao::Database &leitura);

// The failure a statement meets when the server closed its connection (as psqlODBC reports it).
dao::DaoError ErroConexaoFechada();

// The server gone from the first statement that begins with 'inicio' on, as the connection meets
// it: on PostgreSQL the server really ends the session first (a transaction it held is gone); that
// statement and every later one fail with 'erro', as on a lost connection. The hook goes with the
// object.
class ServidorForaDesde
{
public:
    ServidorForaDesde(const TestDatabase &tdb, dao::Database &db, const QString &inicio, const dao::DaoError &erro);
    ~ServidorForaDesde();
    ServidorForaDesde(const ServidorForaDesde &) = delete;
    ServidorForaDesde &operator=(const ServidorForaDesde &) = delete;
    // Whether the statement came (the server is gone).
    bool fora() const { return m_fora; }

private:
    dao::Database &m_db;
    bool m_fora = false;
    bool m_terminando = false;
};

class FalhaNoComando
{
public:
    // Fails the nth statement (1-based) the connection runs from now on; n <= 0 fails none and
    // only counts. With 'servidor' (another connection to a database InstalaFalhaDoServidor
    // prepared), a nth statement that writes reaches the server and the server refuses it: the
    // flag row is written through 'servidor' before it and deleted before the next statement.
    FalhaNoComando(dao::Database &db, int n, dao::Database *servidor = nullptr);
    ~FalhaNoComando();   // the hook removed
    FalhaNoComando(const FalhaNoComando &) = delete;
    FalhaNoComando &operator=(const FalhaNoComando &) = delete;

    // Whether the nth statement came (and failed).
    bool disparou() const { return m_disparou; }
    // The statements seen so far, and the one that failed.
    int vistos() const { return m_vistos; }
    const QString &comandoFalho() const { return m_comando; }
    // The failure was the server's own (a write refused by the trigger).
    bool doServidor() const { return m_doServidor; }
    // Stops failing (the statements still counted).
    void desliga() { m_n = 0; }

private:
    void desarma();

    dao::Database &m_db;
    dao::Database *m_servidor;
    bool m_armada = false;
    bool m_doServidor = false;
    int m_n;
    int m_vistos = 0;
    bool m_disparou = false;
    QString m_comando;
};

}   // namespace zq::test

#include "platform/Termino.h"

#include "ProcessoFilho.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <optional>
#include <csignal>
#include <semaphore>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace zq;

namespace {

// The variable that tells the process run by the test which signal it sends itself.
constexpr const char *VariavelRajada = "ZQ_TESTE_RAJADA";
constexpr int SinaisDaRajada = 3000;

// Enough passes of the event loop for a request written to the channel to be read.
void rodaEventos()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// In a thread that sends the signals: they are blocked there, so that each interrupts the main
// thread.
void bloqueiaSinaisDeTermino()
{
    sigset_t bloqueados;
    sigemptyset(&bloqueados);
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&bloqueados, s);
    pthread_sigmask(SIG_BLOCK, &bloqueados, nullptr);
}

}   // namespace

TEST(Termino, TheSystemsRequestArrivesInTheEventLoop)
{
    int pedidos = 0;
    aoPedidoDeTermino([&]() { ++pedidos; });
    for (const int sinal : {SIGTERM, SIGHUP, SIGINT}) {
        const int antes = pedidos;
        std::raise(sinal);
        EXPECT_EQ(pedidos, antes) << "nothing runs inside the signal handler";
        EXPECT_TRUE(QTest::qWaitFor([&]() { return pedidos == antes + 1; })) << sinal;
    }
    aoPedidoDeTermino([]() {});
}

// A signal may come at any moment, also while the event loop is taking the request before it:
// every burst of signals is served, at least once, however its signals fall against the loop's
// reading of the channel. The call returns, as a call that defers the end would.
TEST(Termino, EveryBurstOfSignalsIsServedWhateverTheMomentOfItsSignals)
{
    constexpr int Rajadas = 1000;
    constexpr int SinaisPorRajada = 50;
    int pedidos = 0;
    aoPedidoDeTermino([&]() { ++pedidos; });
    // Another thread sends the bursts, one each time the test hands it its turn, the signals
    // blocked there: each interrupts the main thread wherever it is, the request's own handling in
    // the event loop included.
    std::counting_semaphore<> vez(0);
    std::atomic<int> enviadas{0};
    std::atomic<bool> parar{false};
    std::thread remetente([&]() {
        bloqueiaSinaisDeTermino();
        for (int rajada = 0; rajada < Rajadas; ++rajada) {
            vez.acquire();
            if (parar)
                return;
            for (int i = 0; i < SinaisPorRajada; ++i)
                ::kill(::getpid(), SIGTERM);
            enviadas = rajada + 1;
        }
    });
    const auto fim = qScopeGuard([&]() {
        parar = true;
        vez.release();
        remetente.join();
        aoPedidoDeTermino([]() {});
    });
    for (int rajada = 0; rajada < Rajadas; ++rajada) {
        const int antes = pedidos;
        vez.release();
        // The event loop's passes one after another, without the pauses of QTest::qWaitFor: the
        // request is taken from the channel while the burst's signals still come.
        const QDeadlineTimer prazo(10000);
        while (!(enviadas > rajada && pedidos > antes) && !prazo.hasExpired())
            QCoreApplication::processEvents();
        ASSERT_GT(pedidos, antes) << "burst " << rajada << " of " << Rajadas << " was never served";
    }
}

// A request that comes while a step holds it back is served once the last step has ended, in the
// event loop; the same passes of the loop serve it at once without a step.
TEST(Termino, ARequestUnderADeferralIsServedWhenTheLastOneEnds)
{
    int pedidos = 0;
    aoPedidoDeTermino([&]() { ++pedidos; });
    for (const int escopos : {0, 1, 2}) {
        SCOPED_TRACE(escopos);
        pedidos = 0;
        {
            std::optional<AdiamentoTermino> externo, interno;
            if (escopos > 0)
                externo.emplace();
            if (escopos > 1)
                interno.emplace();
            std::raise(SIGTERM);
            rodaEventos();
            EXPECT_EQ(pedidos, escopos == 0 ? 1 : 0);
            interno.reset();
            rodaEventos();
            EXPECT_EQ(pedidos, escopos == 0 ? 1 : 0) << "an outer step still holds it";
        }
        EXPECT_EQ(pedidos, escopos == 0 ? 1 : 0) << "served in the event loop, not inside the step's end";
        EXPECT_TRUE(QTest::qWaitFor([&]() { return pedidos == 1; }));
        rodaEventos();
        EXPECT_EQ(pedidos, 1) << "served once";
    }
    aoPedidoDeTermino([]() {});
}

// Thousands of signals while the main thread runs without its event loop (a long statement, a
// busy run) never hold the program: the handler never waits for the channel, and the request is
// served once, when the loop runs again. In a process of its own: its handlers see every signal.
TEST(Termino, ABurstOfSignalsDuringABusyRunNeverHoldsTheProgram)
{
    if (qEnvironmentVariableIsSet(VariavelRajada))
        GTEST_SKIP() << "the process started by this test";
    for (const char *sinal : {"SIGTERM", "SIGINT"}) {
        SCOPED_TRACE(sinal);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariavelRajada), QString::fromLatin1(sinal));
        const test::ProcessoFilho filho = test::RodaNoProcesso(QStringLiteral("TerminoRajada.*"), ambiente, 30000);
        EXPECT_TRUE(filho.terminou) << "the program hangs";
        EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
    }
}

TEST(TerminoRajada, ServedOnceAfterTheBusyRun)
{
    const QByteArray nome = qgetenv(VariavelRajada);
    if (nome.isEmpty())
        GTEST_SKIP() << "run by Termino.ABurstOfSignalsDuringABusyRunNeverHoldsTheProgram";
    const int sinal = nome == "SIGINT" ? SIGINT : SIGTERM;
    int pedidos = 0;
    aoPedidoDeTermino([&]() { ++pedidos; });

    // Another thread sends them, the signals blocked there: each interrupts the main thread.
    std::atomic<bool> enviados{false};
    std::thread remetente([&]() {
        bloqueiaSinaisDeTermino();
        for (int i = 0; i < SinaisDaRajada; ++i)
            ::kill(::getpid(), sinal);
        enviados = true;
    });
    const QDeadlineTimer prazo(30000);
    while (!enviados && !prazo.hasExpired()) {
        // busy, without the event loop
    }
    remetente.join();
    ASSERT_TRUE(enviados) << "the signals were not all sent within the deadline";
    EXPECT_EQ(pedidos, 0);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return pedidos > 0; }));
    rodaEventos();
    EXPECT_EQ(pedidos, 1) << "one request for the whole burst";
    aoPedidoDeTermino([]() {});
}

// The active-connection query on 100,000 register rows (20,000 users with 5 applications each):
// the window offscreen from the click on "&Consultar" to its end state, against the raw fetch of
// its main SELECT by Database::openRecordset. Prints both times and their ratio per engine; the
// goal is a ratio of at most 2. It reports, never fails.
//
//   consulta_fill_bench [users]      (default 20000; 5 rows each)
//
// SQLite runs in a temporary folder; PostgreSQL on the server scripts/bench.sh starts
// (ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER), skipped without one.

#include "ScriptedMessages.h"
#include "SessaoBench.h"
#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/forms/Guarda.h"
#include "core/forms/JanelaConsulta.h"
#include "core/grid/Grade.h"
#include "shell/ConsultaConexoes.h"
#include "shell/frmConTabCon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace zq;

namespace {

constexpr int kAplicacoes = 5;
constexpr int kLote = 500;

// Loads the users and their connection rows inside one transaction, sending each table as
// multi-row INSERTs of kLote rows; a single list of values serves both tables.
void carrega(dao::Database &db, int usuarios)
{
    dao::Transaction t(db);
    QStringList valores;
    // Sends the pending rows under the given INSERT header and empties the list; with nothing
    // pending it sends nothing, so a final call after an exact multiple of kLote is harmless.
    auto descarrega = [&](const QString &cabeca) {
        if (!valores.isEmpty())
            db.execute(cabeca + valores.join(QLatin1Char(',')));
        valores.clear();
    };
    const QString usuariosSql = QStringLiteral(
        "INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_SENHA, AMATR_RENOVA, AMATR_STS_ATIVA) VALUES ");
    for (int u = 0; u < usuarios; ++u) {
        valores << QStringLiteral("('U%1', 'USUARIO NUMERO %1', 'X', NULL, 'S')").arg(u, 8, 10, QLatin1Char('0'));
        if (valores.size() == kLote)
            descarrega(usuariosSql);
    }
    // Flushes the users' remainder, which also leaves the shared list empty before the connection
    // rows start filling it.
    descarrega(usuariosSql);
    const QString conexoesSql =
        QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) VALUES ");
    for (int u = 0; u < usuarios; ++u)
        for (int a = 0; a < kAplicacoes; ++a) {
            valores << QStringLiteral("('U%1', 'ZYM/Z%2', '10.%3.%4.%5', '2024-02-%6 %7:%8:00')")
                           .arg(u, 8, 10, QLatin1Char('0'))
                           .arg(a)
                           .arg(u / 65536)
                           .arg((u / 256) % 256)
                           .arg(u % 256)
                           .arg(1 + a, 2, 10, QLatin1Char('0'))
                           .arg(8 + a, 2, 10, QLatin1Char('0'))
                           .arg(u % 60, 2, 10, QLatin1Char('0'));
            if (valores.size() == kLote)
                descarrega(conexoesSql);
        }
    descarrega(conexoesSql);
    t.commit();
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Runs on the engine named by ZQ_TEST_ENGINE: it loads the data, hands the connection to the
// session, builds the window's main SELECT and keeps the best of `vezes` rounds for both the raw
// fetch and the window.
void mede(const char *motor, int usuarios, int vezes)
{
    qputenv("ZQ_TEST_ENGINE", motor);
    test::TestDatabase tdb;
    auto db = tdb.open();
    carrega(*db, usuarios);

    bench::AbreSessao(tdb, std::move(db));
    Sessao &s = sessao();
    test::ScriptedMessages mensagens;

    InstantaneoConsulta inst;
    inst.servidor = s.ServidorDados;
    // The ranges run from 15 blanks to 15 'Z's, so every loaded code ('U' followed by digits)
    // falls inside them.
    inst.textos.insert(campoConexoes::MatriculaInicial, QString(15, QLatin1Char(' ')));
    inst.textos.insert(campoConexoes::MatriculaFinal, QString(15, QLatin1Char('Z')));
    inst.textos.insert(campoConexoes::FuncaoInicial, QString(15, QLatin1Char(' ')));
    inst.textos.insert(campoConexoes::FuncaoFinal, QString(15, QLatin1Char('Z')));
    const QString sql = ConsultaConexoes().principal(inst);

    // Both minimums start at the largest double, so the first round always replaces them.
    double bruto = std::numeric_limits<double>::max(), janela = bruto;
    int linhas = 0, linhasGrade = 0;
    for (int v = 0; v < vezes; ++v) {
        QElapsedTimer t;
        t.start();
        // Only the opening of the recordset is timed; its row count is read after the clock is
        // taken.
        const dao::Recordset rs = s.banco().openRecordset(sql);
        bruto = std::min(bruto, ms(t));
        linhas = rs.recordCount();

        // A fresh window is built each round, so no round reuses an earlier grid.
        frmConTabCon w;
        janela = std::min(janela, bench::MsConsulta(w));
        linhasGrade = w.grade()->rows() - 1;
        if (!mensagens.shown.isEmpty())
            std::printf("  (message: %s)\n", qPrintable(mensagens.lastText()));
    }

    std::printf("  (raw fetch = the consult's statement read whole through the database layer, without the window)\n");
    std::printf("%-10s %7d rows (grid %7d)   raw fetch %9.1f ms   consult %9.1f ms   ratio %.2f (goal <= 2)\n",
                tdb.serverKind() == QLatin1String("SQLITE") ? "SQLite" : "PostgreSQL", linhas, linhasGrade, bruto,
                janela, janela / bruto);
    std::fflush(stdout);
    bench::FechaSessao();
}

}   // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoGuardada app(argc, argv);   // the program's own application object
    // At least one user, so the load always has rows.
    const int usuarios = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    std::printf("active-connection query, %d users x %d applications (best of 3)\n", usuarios, kAplicacoes);
    return bench::MedeNosMotores("consulta_fill_bench", [&](const char *motor) { mede(motor, usuarios, 3); });
}

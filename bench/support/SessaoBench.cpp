/*
 * Fills and empties the global login session that the windows read, times a window's query click,
 * and runs a measurement on SQLite and then PostgreSQL.
 */
#include "SessaoBench.h"

#include "core/db/Sessao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <exception>

namespace zq::bench {

void AbreSessao(const test::TestDatabase &tdb, std::unique_ptr<dao::Database> banco)
{
    Sessao &s = sessao();
    // The session is cleared first, so no field from an earlier run remains.
    s.limpa();
    s.ServidorDados = tdb.serverKind();
    s.SeparadorDecimal = QStringLiteral(".");
    s.MatriculaUsuario = QStringLiteral("DEMO           ");
    s.EmpresaLogada = QStringLiteral("01");
    s.NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA");
    s.NomeAbrevEmpresaLogada = QStringLiteral("ARMAZEM");
    s.BancoDados = std::move(banco);
}

void FechaSessao()
{
    // The connection is released before the remaining session fields are cleared.
    sessao().BancoDados.reset();
    sessao().limpa();
}

double MsConsulta(QWidget &janela)
{
    janela.show();
    // Pending events from show() run before the timer starts, so painting the window is not
    // counted.
    QCoreApplication::processEvents();
    QElapsedTimer relogio;
    relogio.start();
    janela.findChild<QPushButton *>(QStringLiteral("cmdConsultar"))->click();
    // The events queued by the click are processed inside the timed span.
    QCoreApplication::processEvents();
    return double(relogio.nsecsElapsed()) / 1e6;
}

int MedeNosMotores(const char *nome, const std::function<void(const char *motor)> &mede)
{
    try {
        mede("sqlite");
        if (qEnvironmentVariableIsEmpty("ZQ_PG_HOST"))
            std::printf("PostgreSQL: skipped (ZQ_PG_HOST is not set; scripts/bench.sh starts a server)\n");
        else
            mede("postgres");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", nome, e.what());
        return 1;
    }
    return 0;
}

}   // namespace zq::bench

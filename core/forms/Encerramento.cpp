#include "core/forms/Encerramento.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

namespace zq {

namespace {
std::function<void()> &fimInstalado()
{
    static std::function<void()> fim;
    return fim;
}
}   // namespace

void LiberaBloqueios()
{
    Sessao &s = sessao();
    s.banco().execute(QStringLiteral("DELETE FROM GRLALOCK WHERE ALOCK_MATRICULA = ") + TextoSQL(s.MatriculaUsuario, 15)
                      + QStringLiteral(" AND ALOCK_PROGRAMA LIKE 'ZYMZQ%'"));
}

void defineFimPrograma(std::function<void()> fim) { fimInstalado() = std::move(fim); }

void LiberaRecursos()
{
    Sessao &s = sessao();
    if (!s.BancoDados)
        return;
    try {
        s.BancoDados->rollbackForShutdown();
    } catch (...) {
    }
    // What this station's own runs still hold, and nothing of the user's other stations: the
    // same user may be working elsewhere under the same windows. A connection that was lost, also
    // one a failed reconnection left closed, is opened again for it within the reconnection's
    // bound, once. What cannot be given back now is the next login's (LiberaBloqueios).
    try {
        s.BancoDados->giveBackKept();
    } catch (...) {
    }
}

void EncerraPorErro()
{
    LiberaRecursos();
    if (fimInstalado())
        fimInstalado()();
}

}   // namespace zq

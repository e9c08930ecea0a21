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
    if (s.BancoDados && s.BancoDados->isOpen()) {
        try {
            s.BancoDados->rollbackForShutdown();
        } catch (...) {
        }
        if (!s.MatriculaUsuario.trimmed().isEmpty()) {
            try {
                LiberaBloqueios();
            } catch (...) {
            }
        }
    }
}

void EncerraPorErro()
{
    LiberaRecursos();
    if (fimInstalado())
        fimInstalado()();
}

}   // namespace zq

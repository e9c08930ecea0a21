/*
 * Holds the run's single login context, created on its first use, with an accessor that raises
 * when no connection is open and a reset that closes the connection before clearing every field.
 */
#include "core/db/Sessao.h"

namespace zq {

dao::Database &Sessao::banco() const
{
    if (!BancoDados)
        throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionFailed,
                            QStringLiteral("Nenhum banco de dados aberto."));
    return *BancoDados;
}

void Sessao::limpa()
{
    if (BancoDados)
        BancoDados->close();
    *this = Sessao{};
}

Sessao &sessao()
{
    static Sessao s;
    return s;
}

}   // namespace zq

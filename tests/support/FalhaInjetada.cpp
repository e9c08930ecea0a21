#include "FalhaInjetada.h"

namespace zq::test {

dao::DaoError ErroDiscoCheio(dao::Engine engine)
{
    if (engine == dao::Engine::Sqlite)
        return dao::classify(QStringLiteral("HY000"), 13, engine, QStringLiteral("database or disk is full (13)"));
    return dao::classify(QStringLiteral("53100"), 7, engine,
                         QStringLiteral("ERROR: could not extend file \"base/16384/16385\": No space left on device"));
}

FalhaNoComando::FalhaNoComando(dao::Database &db, int n) : m_db(db), m_n(n)
{
    m_db.setStatementHook([this](const QString &sql, dao::HookStage stage) {
        if (stage != dao::HookStage::Before)
            return;
        ++m_vistos;
        if (m_vistos != m_n)
            return;
        m_disparou = true;
        m_comando = sql;
        throw ErroDiscoCheio(m_db.engine());
    });
}

FalhaNoComando::~FalhaNoComando() { m_db.setStatementHook({}); }

}   // namespace zq::test

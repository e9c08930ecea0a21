#include "stock/Bloqueios.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"

#include <algorithm>

namespace zq {

bool BloqueiaItem(const PostoEstoque &posto, const QString &item, const QString &programa)
{
    const QString &k = posto.servidor();
    const dao::Recordset teste = posto.consulta(
        Comando::selecao(QStringLiteral("ALOCK_MATRICULA, ALOCK_PROGRAMA"), QStringLiteral("GRLALOCK")).onde(CondicoesBloqueioItem(item)).sql(k));
    if (!teste.eof())
        return false;
    posto.passo(PassoPostagem::AposTesteBloqueio, item);

    try {
        posto.executa(InsercaoBloqueioItem(item, posto.matricula(), programa).sql(k));
    } catch (const dao::DaoError &e) {
        // Another station locked the item since the test: its row holds the key.
        if (e.isDuplicateKey() || e.isLocked())
            return false;
        throw;
    }

    // A suite server whose GRLALOCK lacks the unique key lets two stations in: the later one
    // (or both, when they cannot tell) gives its row back.
    const dao::Recordset conta = posto.consulta(
        Comando::selecao(QStringLiteral("COUNT(*) AS N"), QStringLiteral("GRLALOCK")).onde(CondicoesBloqueioItem(item)).sql(k));
    if (!conta.eof() && conta.value(0).toLongLong() > 1) {
        posto.executa(ExclusaoBloqueioItem(item, posto.matricula(), programa).sql(k));
        return false;
    }
    return true;
}

namespace {

Comando exclusaoBloqueiosPrograma(const PostoEstoque &posto, const QString &programa)
{
    return Comando::exclusao(QStringLiteral("GRLALOCK"))
        .onde(QStringLiteral("ALOCK_MATRICULA"), Texto(posto.matricula(), 15))
        .onde(QStringLiteral("ALOCK_PROGRAMA"), Texto(programa, 40));
}

// The connection's clean-up of the user's locks under a program code.
QString chaveLimpeza(const PostoEstoque &posto, const QString &programa)
{
    return QStringLiteral("GRLALOCK|") + posto.matricula() + QLatin1Char('|') + programa;
}

}   // namespace

void LiberaBloqueiosPrograma(const PostoEstoque &posto, const QString &programa)
{
    posto.executa(exclusaoBloqueiosPrograma(posto, programa).sql(posto.servidor()));
}

ConjuntoBloqueios::ConjuntoBloqueios(const PostoEstoque &posto, const QString &programa)
    : m_posto(posto), m_programa(programa)
{
    // Kept before the first lock row is taken: a connection lost with the locks held deletes
    // them as it opens again, before any other statement.
    m_posto.banco().keepCleanup(chaveLimpeza(m_posto, m_programa),
                                exclusaoBloqueiosPrograma(m_posto, m_programa).sql(m_posto.servidor()));
}

ConjuntoBloqueios::~ConjuntoBloqueios()
{
    if (m_liberado)
        return;
    try {
        libera();
    } catch (...) {
    }
}

bool ConjuntoBloqueios::bloqueia(const QStringList &itens)
{
    QStringList ordem;
    for (const QString &i : itens)
        ordem << PreencheTexto(i, 16);
    std::sort(ordem.begin(), ordem.end());
    ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());
    for (const QString &i : ordem)
        if (!BloqueiaItem(m_posto, i, m_programa))
            return false;
    return true;
}

void ConjuntoBloqueios::libera()
{
    if (m_liberado)
        return;
    m_liberado = true;
    dao::Database &banco = m_posto.banco();
    const QString chave = chaveLimpeza(m_posto, m_programa);
    try {
        LiberaBloqueiosPrograma(m_posto, m_programa);
    } catch (const dao::DaoError &e) {
        // Once more at once (a failure of that one statement); when that fails too, the
        // connection deletes the rows before its next statement, or as it opens again.
        bool liberado = false;
        if (!e.isConnectionLost()) {
            try {
                LiberaBloqueiosPrograma(m_posto, m_programa);
                liberado = true;
            } catch (const dao::DaoError &) {
            }
        }
        if (!liberado) {
            banco.cleanupDue(chave);
            throw;
        }
    }
    banco.dropCleanup(chave);
}

}   // namespace zq

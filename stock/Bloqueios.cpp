#include "stock/Bloqueios.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"

#include <algorithm>
#include <atomic>

namespace zq {

namespace {

// The item keys one statement of a release deletes: a closing locks hundreds of items, and a
// statement stays short enough for every server.
constexpr qsizetype ChavesPorExclusao = 200;

// The release of the run's items, one statement per share of the list.
QStringList exclusoesBloqueios(const QStringList &itens, const QString &matricula, const QString &programa,
                               const QString &servidor)
{
    QStringList comandos;
    for (qsizetype i = 0; i < itens.size(); i += ChavesPorExclusao)
        comandos << ExclusaoBloqueiosItens(itens.mid(i, ChavesPorExclusao), matricula, programa).sql(servidor);
    return comandos;
}

// A key of its own for each run's clean-up, in the whole process (the stations of a test or a
// benchmark share it).
QString novaChaveLimpeza()
{
    static std::atomic<unsigned long long> execucoes{0};
    return QStringLiteral("GRLALOCK|") + QString::number(++execucoes);
}

}   // namespace

ConjuntoBloqueios::ConjuntoBloqueios(const PostoEstoque &posto, const QString &programa)
    : m_posto(posto), m_programa(programa), m_chave(novaChaveLimpeza()), m_itens(std::make_shared<QStringList>())
{
    // Kept before the first lock row is taken: a connection lost with the locks held deletes
    // them as it opens again, before any other statement. Its statements are written only then,
    // from the items locked by that time.
    m_posto.banco().keepCleanup(
        m_chave, [itens = std::shared_ptr<const QStringList>(m_itens), matricula = m_posto.matricula(), programa = m_programa,
                  servidor = m_posto.servidor()] { return exclusoesBloqueios(*itens, matricula, programa, servidor); });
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
        if (!bloqueiaItem(i))
            return false;
    return true;
}

bool ConjuntoBloqueios::bloqueiaItem(const QString &item)
{
    const QString &k = m_posto.servidor();
    const bool chaveUnica = TravasComChaveUnica(m_posto.banco());
    const dao::Recordset teste = m_posto.consulta(
        Comando::selecao(QStringLiteral("ALOCK_MATRICULA, ALOCK_PROGRAMA"), QStringLiteral("GRLALOCK")).onde(CondicoesBloqueioItem(item)).sql(k));
    if (!teste.eof())
        return false;
    m_posto.passo(PassoPostagem::AposTesteBloqueio, item);

    // Counted in before the insert is sent: when its commit gets no answer, the row may be there.
    m_itens->push_back(item);
    try {
        m_posto.executa(InsercaoBloqueioItem(item, m_posto.matricula(), m_programa).sql(k));
    } catch (const dao::DaoError &e) {
        // Answered with a failure, or lost before its commit: nothing was written, and the key
        // may be another run's by now (the same user's under the same program code too).
        if (!e.commitUnanswered())
            m_itens->removeLast();
        // Another station locked the item since the test: its row holds the key.
        if (e.isDuplicateKey() || e.isLocked())
            return false;
        throw;
    }

    // A suite server whose GRLALOCK lacks the unique key lets two stations in: the later one
    // (or both, when they cannot tell) gives its row back. With the key, the insert was the test.
    if (chaveUnica)
        return true;
    const dao::Recordset conta = m_posto.consulta(
        Comando::selecao(QStringLiteral("COUNT(*) AS N"), QStringLiteral("GRLALOCK")).onde(CondicoesBloqueioItem(item)).sql(k));
    if (!conta.eof() && conta.value(0).toLongLong() > 1) {
        m_posto.executa(ExclusaoBloqueioItem(item, m_posto.matricula(), m_programa).sql(k));
        m_itens->removeLast();
        return false;
    }
    return true;
}

void ConjuntoBloqueios::liberaItens() const
{
    const QStringList comandos = exclusoesBloqueios(*m_itens, m_posto.matricula(), m_programa, m_posto.servidor());
    if (comandos.size() == 1) {
        m_posto.executa(comandos.front());
        return;
    }
    TransacaoEstoque transacao(m_posto);
    for (const QString &sql : comandos)
        m_posto.executa(sql);
    transacao.confirma();
}

void ConjuntoBloqueios::libera()
{
    if (m_liberado)
        return;
    m_liberado = true;
    dao::Database &banco = m_posto.banco();
    if (m_itens->isEmpty()) {
        banco.dropCleanup(m_chave);
        return;
    }
    try {
        liberaItens();
    } catch (const dao::DaoError &e) {
        // Once more at once (a failure of that one statement); when that fails too, the
        // connection deletes the rows before its next statement, or as it opens again.
        bool liberado = false;
        if (!e.isConnectionLost()) {
            try {
                liberaItens();
                liberado = true;
            } catch (const dao::DaoError &) {
            }
        }
        if (!liberado) {
            banco.cleanupDue(m_chave);
            throw;
        }
    }
    banco.dropCleanup(m_chave);
}

}   // namespace zq

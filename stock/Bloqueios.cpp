#include "stock/Bloqueios.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"

#include <algorithm>

namespace zq {

namespace {

// The item keys one statement of a release deletes: a closing locks hundreds of items, and a
// statement stays short enough for every server.
constexpr qsizetype ChavesPorExclusao = 200;

// The release of the run's items: those it locked by the table's key with the user and the program
// code, one statement per share of the list; an item whose insert got no answer by the transaction
// that wrote it, where that is known, and otherwise not at all.
QStringList exclusoesBloqueios(const std::vector<ConjuntoBloqueios::Travado> &itens, const QString &matricula,
                               const QString &programa, const QString &servidor)
{
    QStringList nossos;
    QStringList comandos;
    for (const ConjuntoBloqueios::Travado &t : itens) {
        if (!t.semResposta)
            nossos << t.item;
        else if (!t.transacao.isEmpty())
            comandos << ExclusaoBloqueioItemDaTransacao(t.item, t.transacao).sql(servidor);
    }
    for (qsizetype i = 0; i < nossos.size(); i += ChavesPorExclusao)
        comandos << ExclusaoBloqueiosItens(nossos.mid(i, ChavesPorExclusao), matricula, programa).sql(servidor);
    return comandos;
}

}   // namespace

ConjuntoBloqueios::ConjuntoBloqueios(const PostoEstoque &posto, const QString &programa)
    : m_posto(posto), m_programa(programa), m_itens(std::make_shared<std::vector<Travado>>())
{
    // Kept before the first lock row is taken: a connection lost with the locks held deletes
    // them as it opens again, before any other statement. Its statements are written only then,
    // from the items locked by that time.
    m_limpeza = m_posto.banco().keepCleanup(
        [itens = std::shared_ptr<const std::vector<Travado>>(m_itens), matricula = m_posto.matricula(), programa = m_programa,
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

    // Counted in (as without an answer) before the insert is sent: a connection lost from here
    // on may have written the row.
    m_itens->push_back({item, true, QString()});
    try {
        TransacaoEstoque transacao(m_posto);
        const QString sql = InsercaoBloqueioItemComTransacao(item, m_posto.matricula(), m_programa, k);
        if (BloqueioDizTransacao(k))
            m_itens->back().transacao = m_posto.consulta(sql).text(0).trimmed();
        else
            m_posto.executa(sql);
        transacao.confirma();
        m_itens->back().semResposta = false;
    } catch (const dao::DaoError &e) {
        // Answered with a failure, or lost before its commit: nothing was written, and the key
        // may be another run's by now (the same user's under the same program code too).
        if (!e.commitUnanswered())
            m_itens->pop_back();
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
        // Its own row only, where the server tells it from the other station's.
        const QString &escrita = m_itens->back().transacao;
        m_posto.executa((escrita.isEmpty() ? ExclusaoBloqueioItem(item, m_posto.matricula(), m_programa)
                                           : ExclusaoBloqueioItemDaTransacao(item, escrita))
                            .sql(k));
        m_itens->pop_back();
        return false;
    }
    return true;
}

void ConjuntoBloqueios::liberaItens() const
{
    const QStringList comandos = exclusoesBloqueios(*m_itens, m_posto.matricula(), m_programa, m_posto.servidor());
    if (comandos.isEmpty())
        return;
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
    if (m_itens->empty()) {
        m_limpeza.drop();
        return;
    }
    try {
        liberaItens();
    } catch (const dao::DaoError &e) {
        // Once more at once (a failure of that one statement); when that fails too, the
        // connection deletes the rows before its next statement, or as it opens again. Rows held
        // by another session are not waited for twice: the clean-up gives way until they are free.
        bool liberado = false;
        if (!e.isConnectionLost() && !e.isLocked()) {
            try {
                liberaItens();
                liberado = true;
            } catch (const dao::DaoError &) {
            }
        }
        if (!liberado) {
            m_limpeza.due();
            throw;
        }
    }
    m_limpeza.drop();
}

}   // namespace zq

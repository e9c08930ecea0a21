#pragma once
// Item locks on GRLALOCK: one row per item held by one user under one window's program code.
// A posting locks every item it will move before it reads their stock, and at each end that
// leaves the program running releases the lock rows it took itself: the same user may run the
// same window on other stations at once, and their rows are theirs.

#include "core/db/BloqueioItem.h"
#include "stock/PostoEstoque.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zq {

// The program codes of the posting windows (written blank-padded to 40).
namespace programa {
inline const QString TransferenciaLocais = QStringLiteral("ZYMZQTL");
inline const QString TransferenciaItens = QStringLiteral("ZYMZQTI");
inline const QString EntradaSaida = QStringLiteral("ZYMZQES");
inline const QString Expedicao = QStringLiteral("ZYMZQ");
inline const QString Baixa = QStringLiteral("ZYMZQBAX");
}   // namespace programa

inline const QString TextoItemBloqueado = QStringLiteral("Item bloqueado por outro processo.");

// The locks of one run: the items it locked, each released by the run alone. An item is locked
// when no lock row of it exists (whoever holds it); the lock row is committed before the lock
// returns. A lock is refused when any row of the item exists, or when another station took it
// between the test and the insert (a duplicate key or a lock time-out on the insert; on a table
// without its unique key, a second row of the key counted after the commit, whose own row is then
// deleted again; TravasComChaveUnica tells the two tables apart). Other failures raise DaoError.
//
// The release deletes the rows of the items the run locked, by the table's key with the user and
// the program code (a run that locked nothing writes nothing), on every way out (destruction
// included, where a failing release is passed over). A release that fails is tried once more at
// once (not when another session holds its rows: it waited the lock time-out already); when that
// fails too, or the connection was lost with the locks held, the release stays
// kept on the connection as the run's own clean-up: it runs before the connection's next statement
// (or first thing as it opens again, or at the program's exit), giving way to rows another session
// holds, and the user's next login deletes what stays.
//
// A run deletes an item's row only when the row is its own. An item whose insert went without an
// answer (its commit may or may not have written it, and another station of the same user may
// have locked the item since) is deleted only where the server tells which transaction wrote a
// row (PostgreSQL: the insert returns it before the commit is sent), and then only the row that
// transaction wrote; elsewhere it is left to the user's next login.
class ConjuntoBloqueios
{
public:
    ConjuntoBloqueios(const PostoEstoque &posto, const QString &programa);
    ~ConjuntoBloqueios();
    ConjuntoBloqueios(const ConjuntoBloqueios &) = delete;
    ConjuntoBloqueios &operator=(const ConjuntoBloqueios &) = delete;

    // True when every item is now locked; false at the first refusal (the release still follows).
    // The items in ascending code, each once.
    bool bloqueia(const QStringList &itens);
    // One more item (not one the run holds already: its own row refuses it); false when refused.
    bool bloqueiaItem(const QString &item);
    // The release, now; raises DaoError (the release then stays due on the connection). Runs once.
    void libera();

    // An item the run locked, or whose insert went without an answer.
    struct Travado {
        QString item;
        bool semResposta = false;   // the insert's commit got no answer
        QString transacao;          // the transaction that wrote the row, where the server tells it
    };

private:
    void liberaItens() const;

    const PostoEstoque &m_posto;
    QString m_programa;
    // The items, shared with the clean-up, which may outlive the run.
    std::shared_ptr<std::vector<Travado>> m_itens;
    dao::Database::CleanupHandle m_limpeza;   // the run's clean-up on the connection
    bool m_liberado = false;
};

}   // namespace zq

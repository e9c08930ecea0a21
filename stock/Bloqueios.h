#pragma once
// Item locks on GRLALOCK: one row per item held by one user under one window's program code.
// A posting locks every item it will move before it reads their stock, and releases every lock
// of its program code at each end that leaves the program running.

#include "core/db/BloqueioItem.h"
#include "stock/PostoEstoque.h"

#include <QString>
#include <QStringList>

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

// Locks the item for the station's user under the program code. False when any lock row for the
// item exists (whoever holds it), or when another station took it between the test and the
// insert (a duplicate key or a lock time-out on the insert; on a table without its unique key,
// a second row of the key counted after the commit, whose own row is then deleted again).
// The lock row is committed before it returns. Other failures raise DaoError.
bool BloqueiaItem(const PostoEstoque &posto, const QString &item, const QString &programa);

// Deletes every lock row of the station's user under the program code, in its own transaction.
void LiberaBloqueiosPrograma(const PostoEstoque &posto, const QString &programa);

// The locks of one posting: the items in ascending code, each once, the first refusal stopping
// the rest; the program code's release on every way out (destruction included, where a failing
// release is passed over). A release that fails is tried once more at once; when that fails too,
// or the connection was lost with the locks held, the connection deletes the rows before its next
// statement (or first thing as it opens again), and the user's next login deletes what stays.
class ConjuntoBloqueios
{
public:
    ConjuntoBloqueios(const PostoEstoque &posto, const QString &programa);
    ~ConjuntoBloqueios();
    ConjuntoBloqueios(const ConjuntoBloqueios &) = delete;
    ConjuntoBloqueios &operator=(const ConjuntoBloqueios &) = delete;

    // True when every item is now locked; false at the first refusal (the release still follows).
    bool bloqueia(const QStringList &itens);
    // The release, now; raises DaoError (the release then stays due on the connection). Runs once.
    void libera();

private:
    const PostoEstoque &m_posto;
    QString m_programa;
    bool m_liberado = false;
};

}   // namespace zq

#pragma once
// The transfer posting of the two transfer windows (between locations and between items) and
// its movement transaction, which the transfer to the shipping locations also uses.

#include "core/db/Decimal.h"
#include "stock/Movimentos.h"
#include "stock/PostoEstoque.h"

#include <QString>

namespace zq {

inline const QString TextoQuantidadeInsuficiente =
    QStringLiteral("Não existe quantidade suficiente para atender a transferência, Verifique e corrija.");
inline const QString TextoParametrosTransferencia =
    QStringLiteral("Verifique parâmetros de Materiais para documentos de transferência.");

// What a movement transaction writes.
struct Transferencia {
    QString unidade;
    QString item;
    QString origem;
    QString lote;
    QString itemDestino;   // the item itself for a transfer between locations
    QString destino;
    Decimal quantidade;    // positive
    Saldo saldoOrigem;     // the origin row as read under the lock: its entry date goes along
    DocumentosTransferencia documentos;
    QString numeroSaida;
    QString numeroEntrada;
    Carimbo carimbo;
};

// One transaction: the exit and the entry journal rows, the pairing row, the origin balance taken
// off (deleted at zero) and the destination balance added to (created with the origin's entry
// date). False when the origin no longer holds the quantity: rolled back, nothing written.
// Database failures raise DaoError after the rollback.
[[nodiscard]] bool GravaTransferencia(const PostoEstoque &posto, const Transferencia &t);
// The same writes inside the caller's transaction (with writes of its own beside them). False
// when the origin no longer holds the quantity: the caller's scope is to roll back.
[[nodiscard]] bool LancaTransferencia(const PostoEstoque &posto, const Transferencia &t);

// How a posting ended.
enum class ResultadoPostagem {
    Postado,
    ItemBloqueado,          // "Item bloqueado por outro processo."
    SaldoInsuficiente,      // "Não existe quantidade suficiente ..."
    SemParametros,          // "Verifique parâmetros de Materiais ..."
    RegistroBloqueado,      // a record locked by another user (3158), or the connection lost: the window goes on
    Erro,                   // the error box was shown and the program is ending
};

// The reaction of a posting to an error, once its movement's scope has rolled back and its lock
// set has released: a locked record (3158) shows TextoRegistroBloqueado and the window goes on
// (RegistroBloqueado); a missing current record is not passed over inside a posting; a lost
// connection shows the standard error box and the window goes on (RegistroBloqueado: nothing was
// written, the next statement opens the connection again); any other error shows the standard
// error box, after which the program ends (Erro).
ResultadoPostagem TrataErroPostagem(const std::exception &e);

// The whole transfer posting: the lock of the item (and of the destination item), the origin
// read, the parameters, the server's stamp, the two numbers and the movement transaction; the
// release of the program code's locks on every way out, before any message. Refusals show their
// warning; a locked record shows TextoRegistroBloqueado; any other error the standard error box,
// after which the program ends (TrataErro).
ResultadoPostagem TransfereEstoque(const PostoEstoque &posto, const QString &unidade, const QString &item,
                                   const QString &origem, const QString &lote, const Decimal &quantidade,
                                   const QString &destino, const QString &itemDestino, const QString &programa);

}   // namespace zq

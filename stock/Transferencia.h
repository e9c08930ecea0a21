#pragma once
// The transfer posting of the two transfer windows (between locations and between items) and
// its movement transaction, which the transfer to the shipping locations also uses.

#include "core/db/Decimal.h"
#include "stock/Movimentos.h"
#include "stock/PostoEstoque.h"

#include <QString>
#include <exception>
#include <optional>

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

// The movement's writes inside the caller's transaction: the exit and the entry journal rows,
// the pairing row, the origin balance taken off (deleted at zero) and the destination balance
// added to (created with the origin's entry date). False when the origin no longer holds the
// quantity: the caller's scope is to roll back. Database failures raise DaoError.
[[nodiscard]] bool LancaTransferencia(const PostoEstoque &posto, const Transferencia &t);

// A posting that failed on a database statement (a full disk, a read-only database, a lost
// connection): nothing of its movement was written; the database's own reason follows on a line
// of its own.
inline const QString TextoMovimentacaoNaoEfetuada = QStringLiteral("Movimentação de material não efetuada, nada foi gravado.");
// A posting whose commit got no answer and that could not be read back: %1 the item, %2 the
// document, %3 its number.
inline const QString TextoMovimentacaoIncerta = QStringLiteral(
    "A conexão com o banco de dados caiu durante a gravação e não foi possível saber se a movimentação foi gravada.\n"
    "Antes de repetir, verifique na 2.7.3 se o item %1 tem o documento %2 número %3, ou consulte o estoque na 3.4.");

// How a posting ended.
enum class ResultadoPostagem {
    Postado,
    ItemBloqueado,          // "Item bloqueado por outro processo."
    ItemNaoCadastrado,      // an item deleted since the window checked it: TextoItemNaoCadastrado
    SaldoInsuficiente,      // "Não existe quantidade suficiente ..."
    SemParametros,          // "Verifique parâmetros de Materiais ..."
    RegistroBloqueado,      // a record locked by another user (3158): the window goes on
    Falhou,                 // a statement failed: nothing written, TextoMovimentacaoNaoEfetuada, the window goes on
    Incerto,                // the commit got no answer and could not be read back: TextoMovimentacaoIncerta
    Erro,                   // an unexpected error: the error box was shown and the program is ending
};

// How a posting's error is met, once its transaction rolled back and its lock set released.
enum class ReacaoPostagem {
    RegistroBloqueado,   // 3158: TextoRegistroBloqueado was shown
    Falhou,              // a failed database call: its message was shown
    Fatal,               // anything else: the standard error box, and the program is ending
};

// A failed database call (a dao::DaoError, or a run-time error with a database's number: a
// failed call, a refused delete, a duplicate key, a connection that did not open) shows
// ComMotivo(texto, e): the window goes on, since nothing of the posting's transaction was
// written. A locked record (3158) shows TextoRegistroBloqueado. Anything else (an error of the
// program itself: a record set read past its rows or by a field it lacks, a value too wide for
// its column) shows the standard error box, after which the program ends.
ReacaoPostagem ReageErroPostagem(const std::exception &e, const QString &texto);

// After a posting raised: when its commit got no answer with its journal row on the way
// ('aConfirmar'), the row read back (ReleLancamento). Gravado: the posting stands; Desconhecido:
// the row could not be read and TextoMovimentacaoIncerta was shown; NaoGravado otherwise, and
// the error is then met as any other (ReageErroPostagem).
Releitura ReleSemResposta(const PostoEstoque &posto, const std::exception &e, const std::optional<Lancamento> &aConfirmar);

// The same with the stock postings' text, for the callers that tell only whether the program goes
// on: Erro when it is ending, RegistroBloqueado when the window goes on (a locked record or a
// failed call).
ResultadoPostagem TrataErroPostagem(const std::exception &e);

// The whole transfer posting: the lock of the item (and of the destination item), the origin
// read, the parameters, the server's stamp with the items read again (gone: ItemNaoCadastrado),
// the two numbers, then one transaction that writes the movement; the release of the
// posting's own locks on every way out, before any message. Refusals show their warning; a failed
// statement its message (ReageErroPostagem), the window going on; a commit that got no answer
// is read back once the connection returns and reported as it stands (Postado, Falhou, or
// Incerto when it cannot be read).
ResultadoPostagem TransfereEstoque(const PostoEstoque &posto, const QString &unidade, const QString &item,
                                   const QString &origem, const QString &lote, const Decimal &quantidade,
                                   const QString &destino, const QString &itemDestino, const QString &programa);

}   // namespace zq

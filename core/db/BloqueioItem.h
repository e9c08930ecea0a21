#pragma once
// The lock row of an item on GRLALOCK, as every program of the suite writes it: the file
// "ENGAITCD" and the item's code as key, with the user and the program that holds it. The stock
// postings hold it while they move an item; the item register holds it while it deletes one, so
// that a posting and a delete of the same item never run at once.

#include "core/db/Comando.h"
#include "platform/Dao.h"

#include <QString>
#include <QStringList>

namespace zq {

// What a posting or the item register says of an item that is no longer in the item master (deleted
// by another station since the window checked it).
inline const QString TextoItemNaoCadastrado = QStringLiteral("Código do Item não cadastrado. Verifique e corrija");

// The lock key of an item: the code blank-padded to 16, then to 80.
QString ChaveBloqueioItem(const QString &item);

// The item's lock row, whoever holds it.
Condicoes CondicoesBloqueioItem(const QString &item);

// Whether the connection's GRLALOCK has its unique key (the file and the item key, or part of
// them), so that the server itself refuses a second lock row of an item. Read from the catalogue
// once per connection; false for a suite server whose table lacks the key and for the kinds whose
// catalogue is not read, where a lock counts the item's rows after its insert.
bool TravasComChaveUnica(dao::Database &banco);

// The insert of the item's lock row for the user under the program code (blank-padded to 40).
// The table's unique key refuses a second row of the item (a duplicate key).
Comando InsercaoBloqueioItem(const QString &item, const QString &matricula, const QString &programa);

// PostgreSQL: the insert of the item's lock row that also returns the id of the transaction that
// writes it (the row's xmin, as text): the one sure sign, after a commit whose answer was lost, that
// a lock row of the item is the row this station wrote. Other kinds: the plain insert.
QString InsercaoBloqueioItemComTransacao(const QString &item, const QString &matricula, const QString &programa,
                                         const QString &servidor);
// Whether the server kind tells which transaction wrote a row (InsercaoBloqueioItemComTransacao).
bool BloqueioDizTransacao(const QString &servidor);

// The delete of the item's lock row written by that transaction (as the insert above returned
// it), whoever holds it by now: a row of the same key written by another station stays.
Comando ExclusaoBloqueioItemDaTransacao(const QString &item, const QString &transacao);

// The delete of the item's lock row the user holds under the program code.
Comando ExclusaoBloqueioItem(const QString &item, const QString &matricula, const QString &programa);

// The delete of the lock rows of the items the user holds under the program code, in one statement
// (by the table's key: the file and the item keys, IN the list). The caller keeps the list short
// enough for one statement; an empty list deletes nothing.
Comando ExclusaoBloqueiosItens(const QStringList &itens, const QString &matricula, const QString &programa);

}   // namespace zq

#pragma once
// The standard error box and the reaction of a procedure to its run-time errors.
//
//   try { ... } catch (const std::exception &e) {
//       if (TrataErro(e, {.excluirAssociados = QStringLiteral("...")}) == Reacao::Fatal)
//           return;
//   }
//
// 3021 is passed over, 3158, a duplicate key where the caller names its text, and a delete refused by related rows are warned about, the grid's
// 7 and the print dialog's 32755 where the caller says so; a file that cannot be written, read or
// renamed (ErroArquivo) is warned about; anything else shows MostraErro and ends the program
// (EncerraPorErro), but for a connection the server dropped: its box is shown and the program
// goes on, since the next statement opens the connection again.

#include "platform/Erro.h"

#include <QString>
#include <exception>

namespace zq {

inline const QString TextoRegistroBloqueado = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");

// A register's insert of a key that another station wrote meanwhile.
inline const QString TextoRegistroDuplicado = QStringLiteral("Registro já cadastrado, verifique e corrija");

inline constexpr int ErroAutomacaoDesconectada = -2147417848;   // the printer object went away

// The lines of the standard error box, each ended by a carriage return; a fifth line only
// when the context text is not blank.
QString TextoErro(int numero, const QString &descricao, const QString &origem, const QString &contexto = {});
QString TextoErro(const ErroExecucao &erro, const QString &contexto = {});

// Shows the standard error box (OK only, no icon, the application's title) and returns its text.
// Closes nothing: the caller decides what comes next. Without a context of the caller's, the
// error's own (ErroExecucao::contexto, a look-up's) is shown.
QString MostraErro(const ErroExecucao &erro, const QString &contexto = {});
// A refusal's text for a failed statement, and on a line of its own the database's own reason
// when the failure was not a refusal by related rows (a full disk, a read-only database), so that
// such a failure is not read as related rows.
QString ComMotivo(const QString &texto, const std::exception &erro);
// Any exception: a run-time error as it is; anything else as error 51 (internal error).
QString MostraErro(const std::exception &erro, const QString &contexto = {});

// The window's texts and choices for its error trap.
struct TratamentoErro {
    // The window's "não pode ser excluído, há registros associados" text; empty when the
    // procedure deletes nothing (a refusal by related rows is then unexpected).
    QString excluirAssociados;
    // The warning of a write refused by a duplicate key (a register's insert); empty when a
    // duplicate key is unexpected (the error box and the end of the program).
    QString chaveDuplicada;
    // The locked-record warning; the order-notes window ends it with ".".
    QString registroBloqueado = TextoRegistroBloqueado;
    // The text of a grid that ran out of room (error 7); empty when the procedure fills none.
    QString excedeCapacidade;
    // Print procedures: a cancelled print dialog ends quietly, a disconnected printer is passed over.
    bool impressao = false;
    // The context text of the error box.
    QString contexto;
    // False for the pick lists, pickers and viewers: the box is shown and the program goes on.
    bool encerra = true;
    // True for the windows of runs that work unit by unit: a failed database call (3146) that
    // leaves the connection usable (a full disk, a read-only database) shows the box and the
    // window goes on; the program ends for nothing the user can mend by freeing space.
    bool segueFalhaDeChamada = false;
};

enum class Reacao {
    Ignorado,    // passed over: the procedure goes on with its next statement
    Avisado,     // a warning was shown; what failed was not done; the procedure goes on
    Cancelado,   // the procedure ends quietly
    Fatal,       // the error box was shown and the program is ending: return at once
};

Reacao TrataErro(const std::exception &erro, const TratamentoErro &t = {});

enum class StatusGravacao {
    Gravado,     // the statement was committed
    Recusado,    // refused (locked row, related rows): rolled back, the warning shown
    Fatal,       // unexpected error: the error box was shown and the program is ending
};

// One write in a transaction of its own: begin, execute, commit; rolled back on any failure
// (inside a transaction the caller opened, the whole of it is rolled back),
// which goes through TrataErro. The caller must stop its dependent writes and its success
// message unless the status is Gravado. After such a refusal the caller's dao::Transaction is
// dead: a later Grava in it is refused without a box, execute and commit() throw; nothing
// written after the refusal reaches the database.
[[nodiscard]] StatusGravacao Grava(const QString &sql, const TratamentoErro &t = {});

}   // namespace zq

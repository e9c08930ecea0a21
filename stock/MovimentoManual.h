#pragma once
// The manual stock entry and exit by document: what its window reads (documents, used numbers,
// journal keys, the browse over the items with journal rows, the application's permission) and
// the posting of one movement under the item's lock: one signed journal row, its note row
// (ADMATROB) and the balance, in one transaction. Plain functions: no widget.
//
// Codes enter the statements as the fields hold them after their checks: apostrophes blanked
// and padded (item 16, document 5, number 10 digits, location 10, lot 15, application 15,
// observation 55); the company is the login's (or the station's), the unit the window's.

#include "core/db/Decimal.h"
#include "stock/PostoEstoque.h"

#include <QString>
#include <optional>

namespace zq::estoque {

inline const QString TextoSemEstoqueMovimento =
    QStringLiteral("Não existe estoque para os parâmetros informados, verifique e corrija.");
inline const QString TextoNumeroCadastrado = QStringLiteral("Número de Documento já cadastrado, verifique e corrija.");
inline const QString TextoExcedeMovimento = QStringLiteral(
    "Quantidade informada excede a quantidade no estoque para os parâmetros informados, verifique e corrija");

// Signs of a document.
inline const QString SinalEntrada = QStringLiteral("+");
inline const QString SinalSaida = QStringLiteral("-");

// --- the window's reads

// Every item of the item master (Codigo, Nome), by code.
QString ListaTodosItens();
// The document types offered to manual movements (ADOCU_GENERICO 'S', ADOCU_ESTATISTICA ' ') of
// the company and unit (Codigo, Nome), by code.
QString ListaDocumentos(const QString &unidade);
// The document of that code offered to manual movements whose sign is '+' or '-':
// ADOCU_DESCRICAO, ADOCU_SINAL.
QString LeituraDocumento(const QString &unidade, const QString &documento);
// The numbers already used by the item and document (Codigo, a blank as Nome), highest first.
QString ListaNumeros(const QString &unidade, const QString &item, const QString &documento);
// A journal row of the item, document and number (any location and lot).
QString LeituraNumero(const QString &unidade, const QString &item, const QString &documento, const QString &numero);
// A journal row of the full key.
QString LeituraLancamento(const QString &unidade, const QString &item, const QString &documento, const QString &numero,
                          const QString &local, const QString &lote);
// The location of the company and unit whose owner has its partner row: ALOCA_DESCRICAO.
QString LeituraLocalMovimento(const QString &unidade, const QString &local);
// The item before (anterior) or after the given one among the items with journal rows of the
// company and unit (ATRNS_COD_ITEM), nearest first.
QString LeituraItemVizinho(const QString &unidade, const QString &item, bool anterior);

// The movement number as typed: digits only, blanks around them ignored, zero-filled to ten.
// Nothing when the text holds anything else (a sign, a separator, a letter) or nothing.
std::optional<QString> NumeroMovimento(const QString &texto);

// The extra condition on GRLAAPDT of the application check: the unit and the permission of the
// movement's direction (entries for '+', exits otherwise), " AND ..." built by the literal
// builders.
QString FiltroPermissaoAplicacao(const QString &unidade, const QString &sinal);

// Whether an application closed on 'dataEncerramento' ("YYYYMMDD") is closed at the instant
// 'agora': from the closing day's 00:00 on (that instant itself still open).
bool AplicacaoEncerradaEm(const QString &dataEncerramento, const QDateTime &agora);

// --- the posting

struct MovimentoManual {
    QString unidade;
    QString item;
    QString documento;
    QString numero;
    QString localizacao;
    QString lote;
    QString sinal;        // '+' or '-'
    Decimal quantidade;   // positive, the whole number the quantity check accepted
    QString aplicacao;
    QString observacao;
};

enum class ResultadoMovimento {
    Postado,
    ItemBloqueado,       // "Item bloqueado por outro processo."
    ItemNaoCadastrado,   // the item was deleted since the window checked it: TextoItemNaoCadastrado
    NumeroCadastrado,    // another station used the number meanwhile
    SemEstoque,          // exit: no balance row, or none above zero
    ExcedeEstoque,       // exit: the row holds less than the quantity
    RegistroBloqueado,   // a record locked by another user (3158): the window goes on
    Falhou,              // a statement failed: nothing written, TextoMovimentacaoNaoEfetuada, the window goes on
    Incerto,             // the commit got no answer and could not be read back: TextoMovimentacaoIncerta
    Erro,                // an unexpected error: the error box was shown and the program is ending
};

// The INSERT of the note row ('01' and the observation padded to 55).
QString ComandoObservacao(const PostoEstoque &posto, const MovimentoManual &m);

// The whole posting: the item's lock under 'ZYMZQES'; under it the number checked again and, for
// an exit, the balance row read again with its exact quantity; the server's stamp; the item read
// again (gone: ItemNaoCadastrado); then one transaction that writes the journal row
// ("00-0", signed), the note and the balance (an exit taken off and deleted at zero, an entry
// added to or created dated today). The posting's own lock is released on every way out, before
// any message. Refusals show their warning; a failed statement its message
// (ReageErroPostagem), the window going on; a commit that got no answer is read back once the
// connection returns and reported as it stands (Postado, Falhou, or Incerto when it cannot be
// read). No message on success.
ResultadoMovimento PostaMovimento(const PostoEstoque &posto, const MovimentoManual &movimento);

}   // namespace zq::estoque

#pragma once
// The small operations a posting is made of: the transfer documents and their numbers, the
// server's stamp, the journal row (ADMATRNS), the pairing row (ADMATRNF / ADMATRIT) and the
// balance changes (ADMAESTQ). The writes join the transaction the caller opened
// (TransacaoEstoque): a transfer opens one for its five steps, a closing one per order.
//
// Quantities are Decimal values and enter SQL as numbers of 18 x 3 with "." as the decimal mark.

#include "core/db/Decimal.h"
#include "stock/PostoEstoque.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace zq {

// The document codes of a transfer's exit and entry rows (blank-padded to 5).
struct DocumentosTransferencia {
    QString saida;
    QString entrada;
};

// GRLAPADM of the station's company and the unit; nothing when the row is missing.
std::optional<DocumentosTransferencia> ObtemDocumentosTransferencia(const PostoEstoque &posto, const QString &unidade);

// The next number of a document code in the company and unit: the highest journal number plus
// one, ten digits; "0000000000" when the code has no journal row. Read outside the movement's
// transaction, under the item's lock.
QString ObtemProxDocumento(const PostoEstoque &posto, const QString &unidade, const QString &documento);

// The next numbers of a transfer's exit and entry documents, read together (one statement on
// the servers that select without a table, two elsewhere).
struct NumerosTransferencia {
    QString saida;
    QString entrada;
};
NumerosTransferencia ObtemProxDocumentos(const PostoEstoque &posto, const QString &unidade,
                                         const DocumentosTransferencia &documentos);

// The date "YYYYMMDD" and time "HHNNSS" of a posting, from the instant's own date and time (a
// server time in the hour the station's zone skips is written as the server gave it).
struct Carimbo {
    QString data;
    QString hora;
    static Carimbo de(const QDateTime &instante);
};

// The server's clock through the station's connection, read once per posting before its
// transaction opens; a failed read raises its error (no fallback to the station's clock).
Carimbo LeCarimbo(const PostoEstoque &posto);

// Suffixes of ATRNS_HORA: the exit of a transfer and every single movement; the entry.
inline const QString SufixoSaida = QStringLiteral("00-0");
inline const QString SufixoEntrada = QStringLiteral("01-0");

// One journal row. The quantity carries its sign.
struct Lancamento {
    QString unidade;
    QString item;
    QString documento;
    QString numero;
    QString localizacao;
    QString lote;
    Carimbo carimbo;
    QString sufixoHora = SufixoSaida;
    Decimal quantidade;
    QString sinal;       // "+" or "-"
    QString aplicacao;   // blank for the transfers

    // The exit row of a transfer ("00-0", "-", minus the quantity).
    static Lancamento saidaTransferencia(const QString &unidade, const QString &item, const QString &documento,
                                         const QString &numero, const QString &local, const QString &lote,
                                         const Carimbo &carimbo, const Decimal &quantidade);
    // The entry row of a transfer ("01-0", "+", the quantity).
    static Lancamento entradaTransferencia(const QString &unidade, const QString &item, const QString &documento,
                                           const QString &numero, const QString &local, const QString &lote,
                                           const Carimbo &carimbo, const Decimal &quantidade);
    // A single movement ("00-0") of the given sign ("+" or "-") and application; the quantity
    // is given positive and written with the sign.
    static Lancamento movimento(const QString &unidade, const QString &item, const QString &documento,
                                const QString &numero, const QString &local, const QString &lote,
                                const Carimbo &carimbo, const QString &sinal, const Decimal &quantidade,
                                const QString &aplicacao);
};

// The INSERT of the journal row, its 39 columns in order.
QString ComandoLancamento(const PostoEstoque &posto, const Lancamento &l);
void GravaLancamento(const PostoEstoque &posto, const Lancamento &l);

// Whether the journal holds the row as this station wrote it: its key, the station's user and the
// stamp. The read-back of a posting whose commit got no answer.
bool LancamentoGravado(const PostoEstoque &posto, const Lancamento &l);

// A posting whose commit got no answer (dao::DaoError::commitUnanswered), read back once the
// connection returns: its journal row is there, is not, or cannot be read (the connection did
// not come back: not tried again when the lock release just before could not reopen it).
enum class Releitura { Gravado, NaoGravado, Desconhecido };
Releitura ReleLancamento(const PostoEstoque &posto, const Lancamento &l);

// Whether every item named is still in the item master with its engineering row of the station's
// company and the unit (ENGAITCD joined to ENGAITDT, as the windows' item check reads it): one
// statement an item, read by a posting under its item locks just before the transaction that
// writes, so that an item deleted since the window checked it is not moved.
bool ItensCadastrados(const PostoEstoque &posto, const QString &unidade, const QStringList &itens);

// A posting's stamp (LeCarimbo) and ItensCadastrados, read under its item locks: where the
// server's clock statement takes further columns (RelogioComColunas), in that one statement, each
// item's read a subquery by the whole key of both tables; elsewhere the two reads in turn.
struct CarimboItens {
    Carimbo carimbo;
    bool itensCadastrados = false;
};
CarimboItens LeCarimboItens(const PostoEstoque &posto, const QString &unidade, const QStringList &itens);

// The pairing of a transfer's two rows: ADMATRNF when the destination item is the item,
// ADMATRIT otherwise.
struct Pareamento {
    QString unidade;
    QString item;
    QString documentoSaida;
    QString numeroSaida;
    QString origem;
    QString lote;
    QString itemDestino;
    QString documentoEntrada;
    QString numeroEntrada;
    QString destino;
    Decimal quantidade;   // positive
};
QString ComandoPareamento(const PostoEstoque &posto, const Pareamento &p);
void GravaPareamento(const PostoEstoque &posto, const Pareamento &p);

// The key of a balance row (the company is the station's).
struct ChaveSaldo {
    QString unidade;
    QString item;
    QString localizacao;
    QString lote;
};

struct Saldo {
    Decimal quantidade;
    QString dataEntrada;
};

// The balance row; nothing when there is none.
std::optional<Saldo> LeSaldo(const PostoEstoque &posto, const ChaveSaldo &chave);

// Takes the quantity off the row in one statement that requires the row to hold more than that;
// a row holding exactly the quantity is deleted instead (a balance at zero is never written).
// False when no row held enough: nothing was changed, and the caller rolls its transaction back.
[[nodiscard]] bool BaixaSaldo(const PostoEstoque &posto, const ChaveSaldo &chave, const Decimal &quantidade);

// Adds the quantity to the row, or creates it with the entry date given (an existing row keeps
// its own date).
void AumentaSaldo(const PostoEstoque &posto, const ChaveSaldo &chave, const Decimal &quantidade,
                  const QString &dataEntrada);

}   // namespace zq

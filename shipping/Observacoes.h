#pragma once
// The free notes of a shipping order ("Observações"): the note codec, the reads and writes of the
// notes window and the copy of one order's notes over other orders of its service. No widget here:
// the windows call these functions and turn the outcomes into their messages.
//
// Table: ORDEMEXPOBS (schema/tables/50_ordens.sql), one row per piece of 55 characters of the
// cleaned note, numbered "01" to "99". The note is read back by joining the rows in LINHA order
// without separator: a row boundary is no line break, the text is one stream cut every 55
// characters, so at most 5,445 characters are kept per order.
//
// Every write runs as one transaction of the station given to it (the windows pass
// `PostoEstoque::daSessao()`): the insert of all the rows, the delete and the new rows of a change,
// the delete and the copy of each target order. Database errors are raised as they come (DaoError,
// a locked record as 3158, a duplicate key as 3022) after the transaction was rolled back, so a
// failure never leaves an order with part of its notes.

#include "picking/Atendimentos.h"
#include "stock/PostoEstoque.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zq::observacoes {

using atendimento::ChaveAtendimento;
using atendimento::ChaveDepositante;

// ---- The codec ---------------------------------------------------------------------------------

inline constexpr int LarguraLinha = 55;
inline constexpr int MaximoLinhas = 99;
inline constexpr int MaximoCaracteres = LarguraLinha * MaximoLinhas;   // 5,445

// The text of the notes box as it is handed over: every line break as CR LF, as the box of the
// notes held it, so that a pasted line break is stored as two blanks.
QString TextoDaCaixa(const QString &textoCaixa);

// The note as it is written: every apostrophe a blank (TiraAspas), then every control character a
// blank (TiraControles); the length stays.
QString Limpa(const QString &texto);

// The pieces of a cleaned note: 55 characters each for LINHA 1, 2, ..., the last one possibly
// shorter, at most 99 of them (the rest of a longer text is not stored). A piece ends before a
// character beyond U+FFFF (two units) that its 55th place would split, which then starts the next
// one, so that no row holds half of it. An empty text gives none.
QStringList Pedacos(const QString &limpo);

// The note read back: the rows in LINHA order joined without separator.
QString Junta(const QStringList &linhas);

// Whether the rows hold the whole cleaned note: false when it is longer than 99 rows, which may be
// fewer than 5,445 characters where rows end before an emoji.
bool CabeInteira(const QString &limpo);

// "01" to "99".
QString NumeroLinha(int n);

// Enter in the notes box moves the typing to the start of the next stored row, as Pedacos cuts
// the rows: with R the length of the row the text ends on (0 for an empty text), below 55 the
// text gets 56 - R blanks, the caret then before the last one, so that what is typed next starts
// the next row; a full row (R = 55) is left as it is, the caret at its end.
struct LayoutEnter {
    int brancos = 0;       // blanks appended at the end of the text
    int recuoCursor = 0;   // characters between the caret and the end of the text
};
LayoutEnter LayoutDoEnter(const QString &texto);

// ---- Reads and writes of one order --------------------------------------------------------------

// An order: the depositor part (company, unit, type, depositor) and the order number.
struct ChaveOrdem {
    ChaveDepositante chave;
    QString ordem;   // 10, as ORDEMEXP holds it

    ChaveOrdem(const ChaveDepositante &c, const QString &numero);
    // The five key columns equal to the order, qualified by 'tabela' when given.
    Condicoes condicoes(const QString &tabela = {}) const;
};

struct Observacao {
    bool existe = false;   // the order has stored notes
    QString texto;         // the rows joined
    QDate emissao;         // ORDEMEXP.DATA_EMISSAO_OE
    QString matricula;     // ORDEMEXP.MATR_EMISSAO_OE, trailing blanks cut
};

// The order's notes (CarregaObservacao): the rows joined to the order, by LINHA.
Observacao LeObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem);

// "&Incluir": the pieces of the cleaned note as the order's rows, all in one transaction. Another
// station that wrote the order's notes first makes it fail on a duplicate key (3022): nothing of
// this note is written and its notes stay. An empty note writes nothing.
void IncluiObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem, const QString &limpo);
// "&Alterar": the order's rows deleted and the pieces of the cleaned note written, in one
// transaction; a failure keeps the old rows. An empty note deletes the notes.
void AlteraObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem, const QString &limpo);
// "&Excluir": every row of the order deleted (ExcluiObservacao).
void ExcluiObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem);

// ---- The copy ------------------------------------------------------------------------------------

// The service of the origin order and a range of target order numbers (10 digits each, compared
// as text, both ends included).
struct FaixaCopia {
    ChaveAtendimento atendimento;
    QString origem;    // the order whose stored notes are copied
    QString inicial;
    QString final;
};

// The range fields as ConsisteFaixa writes them back: apostrophes made blanks, zero-padded on the
// left to 10.
QString NumeroFaixa(const QString &digitado);

// The target orders: the service's orders of the range other than the origin, open or closed, by
// number.
QStringList OrdensDestino(const PostoEstoque &posto, const FaixaCopia &faixa);

// Why a copy stopped before its last target.
enum class ParadaCopia {
    Nenhuma,
    Bloqueio,         // a locked record (3158)
    ChaveDuplicada,   // another station copied or wrote onto the target meanwhile
};

struct ResultadoCopia {
    QStringList copiadas;      // targets whose notes are now the origin's, in number order
    ParadaCopia parada = ParadaCopia::Nenhuma;
    QString ordemParada;       // the target at hand when the copy stopped; its old rows stay
};

// Replaces the notes of each target, in the order given, by the origin's stored rows (LINHA and
// OBSERVACAO as stored): per target one transaction deletes its rows and copies the origin's in one
// statement. A lock or a duplicate key rolls that target back whole and stops the copy; targets
// done before keep their copy. Other errors are raised after the target at hand was rolled back.
ResultadoCopia CopiaObservacao(const PostoEstoque &posto, const FaixaCopia &faixa, const QStringList &destinos);

// "Selecione um Nº de Ordem de Expedição" of the copy window: the service's orders (CODIGO the
// number, NOME the carrier's name), by number.
QString SqlListaOrdensAtendimento(const ChaveAtendimento &atendimento, const QString &servidor);

}   // namespace zq::observacoes

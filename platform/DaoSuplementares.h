#pragma once
// Characters beyond U+FFFF (an emoji pasted from a message, a rare ideograph): two UTF-16 units
// each, which a cut to a column's width never splits, and on the way to the drivers.
//
// Half of such a character (a lone surrogate: text cut by a widget or by hand between its two
// units) never reaches a driver: each driver reads broken UTF-16 its own way, and psqlODBC joins a
// lone first half with the unit after it, the closing quote of a literal included, so that the
// rest of the statement would be read in another shape. Every statement is therefore handed over
// with each lone half written as U+FFFD, the character that stands for one (statementForDriver).
//
// The SQLite driver has no wide calls: the driver manager converts each statement that Qt hands it
// as UTF-16 into 8-bit text, and its conversion stops at the first surrogate pair, so the driver
// would receive the statement cut there (the rest of an UPDATE after a comment holding one: its
// WHERE). So for SQLite no such character is left in the statement (sqliteStatementWithinBmp):
// - inside a quoted literal it is written with SQLite's char() and the literal split around it:
//   'RUA 😀 FIM' becomes ('RUA ' || char(128512) || ' FIM'). The parentheses keep the literal one
//   operand wherever it stands (a comparison, LIKE and its ESCAPE, IN, VALUES, a DEFAULT). Within
//   SQLite's own limits: a char() takes at most CodigosPorChar codes, and the operands of a long
//   literal are joined in groups in parentheses, the groups again so, so that the expression's
//   depth grows with the logarithm of their number and stays far below the 1,000 levels SQLite
//   parses;
// - inside a comment it is written as U+FFFD: a comment means nothing to the engine;
// - anywhere else (a name in double quotes, back-quotes or brackets, a bare name, a literal that
//   never closes) it has no form within 16 bits that means the same, and the statement is refused
//   before it reaches the driver (a DaoError, ErrOdbcCallFailed of kind Other, as the engine
//   refuses a statement, with TextoSuplementarForaDeLiteral).
// The scan reads SQLite's quoting: a quote inside a name, a comment or a literal of another kind
// opens nothing.

#include "platform/DaoErros.h"

#include <QString>

namespace zq::dao {

// How many UTF-16 units of the text a cut to 'width' units keeps: all of them when it fits, and
// never half of a character beyond U+FFFF: such a character that the width would split is left
// out whole (the literal builders pad in its place).
qsizetype wholeUnitsWithin(const QString &text, qsizetype width);

// How many UTF-16 units the character at 'i' takes: 2 for a whole character beyond U+FFFF (a first
// half, then its second), 1 for any other, a lone half included. The one test of a whole pair that
// the walks over a text share (places written, code-page bytes, refused characters).
inline qsizetype unitsOfCharacterAt(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// Whether the text holds a UTF-16 surrogate (half of a character beyond U+FFFF, or a lone half).
bool holdsSurrogates(const QString &text);

// The text with every lone surrogate (a half without its other half) written as U+FFFD; whole
// pairs are kept. A text without a lone surrogate is returned as it is, without a copy.
QString loneHalvesReplaced(const QString &text);
// The same with every lone surrogate left out (what a field keeps of an edit); 'position', a place
// in the text (a caret), moves back by the halves left out before it.
QString loneHalvesDropped(const QString &text, int *position = nullptr);

// The most codes one char() of the SQLite rewrite takes (SQLite refuses a function of more than
// 127 arguments).
inline constexpr int CodigosPorChar = 100;

// Why a statement holding a character beyond U+FFFF outside a literal and a comment is refused on
// SQLite.
inline const QString TextoSuplementarForaDeLiteral =
    QStringLiteral("Comando recusado: um caractere além de U+FFFF (um emoji, por exemplo) fora de um texto entre "
                   "apóstrofos não chega inteiro ao SQLite");

// The statement as a driver is to receive it: without a lone surrogate on any engine and, for
// SQLite, rewritten by sqliteStatementWithinBmp (which may refuse it). A statement without a
// surrogate (nearly every one) is returned as it is, without a copy, after one scan.
QString statementForDriver(const QString &sql, bool sqlite);

// The statement with no character beyond U+FFFF left, as above: a quoted literal that holds one is
// split around it into SQLite's char(), in a comment each is written as U+FFFD, and one anywhere
// else throws the DaoError above. A lone surrogate is written as U+FFFD, inside a literal as
// char(65533). Literals without such a character and the rest of the text are kept as they are; a
// statement without a surrogate is returned unchanged (the same text, uncopied).
QString sqliteStatementWithinBmp(const QString &sql);

}   // namespace zq::dao

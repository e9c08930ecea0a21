#pragma once
// Characters beyond U+FFFF (an emoji pasted from a message, a rare ideograph): two UTF-16 units
// each, which a cut to a column's width never splits, and on the way to SQLite. The SQLite driver has no wide calls: the driver manager converts each statement that
// Qt hands it as UTF-16 into 8-bit text, and its conversion stops at the first surrogate pair, so
// the driver would receive the statement cut there. Such a character inside a quoted literal is
// therefore written with SQLite's char() and the literal split around it:
// 'RUA 😀 FIM' becomes ('RUA ' || char(128512) || ' FIM'). The parentheses keep the literal one
// operand wherever it stands (a comparison, LIKE and its ESCAPE, IN, VALUES, a DEFAULT).

#include <QString>

namespace zq::dao {

// How many UTF-16 units of the text a cut to 'width' units keeps: all of them when it fits, and
// never half of a character beyond U+FFFF: such a character that the width would split is left
// out whole (the literal builders pad in its place).
qsizetype wholeUnitsWithin(const QString &text, qsizetype width);

// Whether the text holds a UTF-16 surrogate (half of a character beyond U+FFFF, or a lone half).
bool holdsSurrogates(const QString &text);

// The statement with every quoted literal that holds a character beyond U+FFFF split around it
// into SQLite's char(); a lone surrogate inside a literal is written as U+FFFD, the character
// that stands for one. Literals without such a character, identifiers in double quotes, comments
// and the rest of the text are kept as they are; a statement without a surrogate is returned
// unchanged (the same text, byte for byte).
QString sqliteLiteralsWithinBmp(const QString &sql);

}   // namespace zq::dao

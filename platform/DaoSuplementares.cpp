#include "platform/DaoSuplementares.h"

#include <QStringList>

namespace zq::dao {

namespace {

bool surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the units at 'i' are a whole character beyond U+FFFF (a first half, then a second).
bool wholePairAt(const char16_t *p, qsizetype n, qsizetype i)
{
    return QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]);
}

// The end of a quoted run opened at 'from' by 'quote' (its closing quote, a doubled one read as
// one character of the run), or the text's end when it never closes.
qsizetype closingQuote(const char16_t *p, qsizetype n, qsizetype from, char16_t quote)
{
    for (qsizetype i = from + 1; i < n; ++i) {
        if (p[i] != quote)
            continue;
        if (i + 1 < n && p[i + 1] == quote) {
            ++i;
            continue;
        }
        return i;
    }
    return n;
}

// The operands joined by SQLite's concatenation, in parentheses: a chain a || b || c is one level
// deeper for every operand, and SQLite refuses an expression deeper than 1,000 levels, so a long
// one is joined in groups of at most OperandosPorGrupo, each in parentheses, the groups again so,
// and the depth grows with the logarithm of the number of operands.
constexpr qsizetype OperandosPorGrupo = 32;

QString joinedInGroups(QStringList parts)
{
    const QString join = QStringLiteral(" || ");
    while (parts.size() > OperandosPorGrupo) {
        QStringList groups;
        for (qsizetype i = 0; i < parts.size(); i += OperandosPorGrupo)
            groups << QLatin1Char('(') + parts.mid(i, OperandosPorGrupo).join(join) + QLatin1Char(')');
        parts = std::move(groups);
    }
    return QLatin1Char('(') + parts.join(join) + QLatin1Char(')');
}

// A literal's body (between its quotes, doubled apostrophes kept as written, no lone surrogate) as
// SQLite operands: its runs of plain characters quoted again, its runs of characters beyond
// U+FFFF as char() of at most CodigosPorChar codes each.
QString splitLiteral(const char16_t *p, qsizetype n)
{
    QStringList parts;
    QString plain;
    QString codes;
    int inCodes = 0;
    const auto endPlain = [&] {
        if (!plain.isEmpty())
            parts << QLatin1Char('\'') + plain + QLatin1Char('\'');
        plain.clear();
    };
    const auto endCodes = [&] {
        if (inCodes > 0)
            parts << QStringLiteral("char(") + codes + QLatin1Char(')');
        codes.clear();
        inCodes = 0;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (!surrogate(c)) {
            endCodes();
            plain += QChar(c);
            continue;
        }
        endPlain();
        char32_t code = 0xFFFD;
        if (wholePairAt(p, n, i)) {
            code = QChar::surrogateToUcs4(c, p[i + 1]);
            ++i;
        }
        if (inCodes == CodigosPorChar)
            endCodes();
        if (inCodes > 0)
            codes += QStringLiteral(", ");
        codes += QString::number(uint(code));
        ++inCodes;
    }
    endPlain();
    endCodes();
    return joinedInGroups(std::move(parts));
}

}   // namespace

qsizetype wholeUnitsWithin(const QString &text, qsizetype width)
{
    if (width <= 0)
        return 0;
    if (text.size() <= width)
        return text.size();
    // The unit after the cut is the second half of a pair begun just before it.
    return text.at(width).isLowSurrogate() && text.at(width - 1).isHighSurrogate() ? width - 1 : width;
}

bool holdsSurrogates(const QString &text)
{
    // Every statement sent to a driver passes here: a block of units at a time, with no branch per
    // unit, so that the compiler scans it with vector instructions.
    constexpr qsizetype Bloco = 64;
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + Bloco <= n; i += Bloco) {
        unsigned achou = 0;
        for (qsizetype k = 0; k < Bloco; ++k)
            achou |= unsigned((p[i + k] & 0xF800) == 0xD800);
        if (achou)
            return true;
    }
    for (; i < n; ++i)
        if (surrogate(p[i]))
            return true;
    return false;
}

namespace {

// Where the next lone surrogate at or after 'from' is (whole pairs are stepped over), or -1.
qsizetype nextLoneHalf(const char16_t *p, qsizetype n, qsizetype from)
{
    for (qsizetype i = from; i < n; ++i) {
        if (!surrogate(p[i]))
            continue;
        if (wholePairAt(p, n, i))
            ++i;
        else
            return i;
    }
    return -1;
}

const char16_t *unitsOf(const QString &text) { return reinterpret_cast<const char16_t *>(text.utf16()); }

// loneHalvesReplaced once the text is known to hold a surrogate.
QString replacedFrom(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = nextLoneHalf(unitsOf(text), n, 0);
    if (i < 0)
        return text;   // whole pairs only
    QString out = text;
    auto *p = reinterpret_cast<char16_t *>(out.data());
    for (; i >= 0; i = nextLoneHalf(p, n, i + 1))
        p[i] = 0xFFFD;
    return out;
}

}   // namespace

QString loneHalvesReplaced(const QString &text) { return holdsSurrogates(text) ? replacedFrom(text) : text; }

QString loneHalvesDropped(const QString &text, int *position)
{
    if (!holdsSurrogates(text))
        return text;
    const char16_t *p = unitsOf(text);
    const qsizetype n = text.size();
    qsizetype i = nextLoneHalf(p, n, 0);
    if (i < 0)
        return text;
    QString out;
    out.reserve(n);
    qsizetype copied = 0;   // what is before it is in 'out' already
    const qsizetype at = position ? *position : 0;
    int before = 0;         // halves dropped before 'position'
    for (; i >= 0; i = nextLoneHalf(p, n, i + 1)) {
        out.append(QStringView(text).mid(copied, i - copied));
        copied = i + 1;
        if (i < at)
            ++before;
    }
    out.append(QStringView(text).mid(copied));
    if (position)
        *position -= before;
    return out;
}

namespace {

// The end of a name in brackets opened at 'from' (its closing bracket: SQLite doubles none), or
// the text's end when it never closes.
qsizetype closingBracket(const char16_t *p, qsizetype n, qsizetype from)
{
    for (qsizetype i = from + 1; i < n; ++i)
        if (p[i] == u']')
            return i;
    return n;
}

// sqliteStatementWithinBmp once the statement is known to hold a surrogate: one pass over it.
QString sqliteFrom(const QString &sql)
{
    const char16_t *p = unitsOf(sql);
    const qsizetype n = sql.size();
    QString out;
    out.reserve(n + 64);
    qsizetype copied = 0;   // what is before it is in 'out' already
    // The units [from, to) with each surrogate written as U+FFFD, a whole pair as one. In a comment
    // any such character goes so (a comment means nothing to the engine); elsewhere outside a
    // literal ('comment' false) a whole one is refused, only a lone half goes so.
    const auto replaced = [&](qsizetype from, qsizetype to, bool comment) {
        for (qsizetype k = from; k < to; ++k) {
            if (!surrogate(p[k]))
                continue;
            const bool whole = wholePairAt(p, n, k);
            if (whole && !comment)
                throw DaoError(ErrOdbcCallFailed, ErrorKind::Other, TextoSuplementarForaDeLiteral);
            out.append(QStringView(sql).mid(copied, k - copied));
            out += QChar(QChar::ReplacementCharacter);
            k += whole ? 1 : 0;
            copied = k + 1;
        }
    };
    // SQLite's tokens that may hold a quote of another kind: names in double quotes, back-quotes or
    // brackets, comments and literals. A quote inside one of them opens nothing.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'"' || c == u'`' || c == u'[') {
            const qsizetype end = c == u'[' ? closingBracket(p, n, i) : closingQuote(p, n, i, c);
            replaced(i + 1, end, false);
            i = end;
        } else if (c == u'-' && i + 1 < n && p[i + 1] == u'-') {
            qsizetype end = i + 2;
            while (end < n && p[end] != u'\n')
                ++end;
            replaced(i + 2, end, true);
            i = end;
        } else if (c == u'/' && i + 1 < n && p[i + 1] == u'*') {
            // Up to its "*/", or to the text's end, as SQLite reads one that never closes.
            qsizetype end = i + 2;
            while (end < n && !(p[end] == u'*' && end + 1 < n && p[end + 1] == u'/'))
                ++end;
            replaced(i + 2, end, true);
            i = end + 1;
        } else if (c == u'\'') {
            const qsizetype end = closingQuote(p, n, i, u'\'');
            const char16_t *body = p + i + 1;
            const qsizetype length = end - i - 1;
            if (end == n) {
                // A literal that never closes is none: what follows its quote is read as the rest
                // of the statement.
                replaced(i + 1, n, false);
            } else {
                bool split = false;
                for (qsizetype k = 0; k < length && !split; ++k)
                    split = surrogate(body[k]);
                if (split) {
                    out.append(QStringView(sql).mid(copied, i - copied));
                    out += splitLiteral(body, length);
                    copied = end + 1;
                }
            }
            i = end;
        } else if (surrogate(c)) {
            replaced(i, i + 1, false);   // in a bare name or between tokens
        }
    }
    out.append(QStringView(sql).mid(copied));
    return out;
}

}   // namespace

QString statementForDriver(const QString &sql, bool sqlite)
{
    if (!holdsSurrogates(sql))
        return sql;
    const QString whole = replacedFrom(sql);
    return sqlite ? sqliteFrom(whole) : whole;
}

QString sqliteStatementWithinBmp(const QString &sql) { return holdsSurrogates(sql) ? sqliteFrom(sql) : sql; }

}   // namespace zq::dao

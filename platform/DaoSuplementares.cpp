#include "platform/DaoSuplementares.h"

#include <QStringList>

namespace zq::dao {

namespace {

bool surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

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
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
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
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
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

QString statementForDriver(const QString &sql, bool sqlite)
{
    if (!holdsSurrogates(sql))
        return sql;
    const QString whole = replacedFrom(sql);
    return sqlite ? sqliteLiteralsWithinBmp(whole) : whole;
}

QString sqliteLiteralsWithinBmp(const QString &sql)
{
    if (!holdsSurrogates(sql))
        return sql;
    const auto *p = reinterpret_cast<const char16_t *>(sql.utf16());
    const qsizetype n = sql.size();
    QString out;
    out.reserve(n + 64);
    qsizetype copied = 0;   // what is before it is in 'out' already
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'"') {
            i = closingQuote(p, n, i, u'"');
        } else if (c == u'-' && i + 1 < n && p[i + 1] == u'-') {
            while (i < n && p[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && p[i + 1] == u'*') {
            i += 2;
            while (i < n && !(p[i] == u'*' && i + 1 < n && p[i + 1] == u'/'))
                ++i;
            ++i;
        } else if (c == u'\'') {
            const qsizetype end = closingQuote(p, n, i, u'\'');
            const char16_t *body = p + i + 1;
            const qsizetype length = end - i - 1;
            bool split = false;
            for (qsizetype k = 0; k < length && !split; ++k)
                split = surrogate(body[k]);
            // A literal that never closes is no statement to mend: it is kept as written.
            if (split && end < n) {
                out.append(QStringView(sql).mid(copied, i - copied));
                out += splitLiteral(body, length);
                copied = end + 1;
            }
            i = end;
        }
    }
    out.append(QStringView(sql).mid(copied));
    return out;
}

}   // namespace zq::dao

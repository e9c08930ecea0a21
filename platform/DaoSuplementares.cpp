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

// A literal's body (between its quotes, doubled apostrophes kept as written) as SQLite operands:
// its runs of plain characters quoted again, its runs of characters beyond U+FFFF as char().
QString splitLiteral(const char16_t *p, qsizetype n)
{
    QStringList parts;
    QString plain;
    QStringList codes;
    const auto endPlain = [&] {
        if (!plain.isEmpty())
            parts << QLatin1Char('\'') + plain + QLatin1Char('\'');
        plain.clear();
    };
    const auto endCodes = [&] {
        if (!codes.isEmpty())
            parts << QStringLiteral("char(") + codes.join(QStringLiteral(", ")) + QLatin1Char(')');
        codes.clear();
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
        codes << QString::number(uint(code));
    }
    endPlain();
    endCodes();
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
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
    // Every statement sent to SQLite passes here: a block of units at a time, with no branch per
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

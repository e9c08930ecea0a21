#include "platform/DaoLeitura.h"

#include "platform/DaoErros.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <memory>
#include <vector>

// Qt's ODBC plug-in asks the driver for every value apart (a call through the driver manager per
// value, a local-time look-up per stamp). A snapshot reads the same values, in the same C types
// and to the same QVariants, through columns bound to buffers that take a block of rows per fetch:
// texts as wide characters, decimals and floating point (kept exact: the high-precision policy)
// as narrow text, integers, dates, times and stamps in their C structs. A value longer than its
// buffer is read whole apart, as the plug-in reads it. A stamp alone differs from the plug-in's:
// it is its stored fields, never a local time (stampOf).

namespace zq::dao {

namespace {

enum class ColumnRead { Wide, Narrow, Int, LongLong, Date, Time, Timestamp };

struct BoundColumn {
    ColumnRead read = ColumnRead::Wide;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0;          // bytes of one row's buffer
    QMetaType nullType;        // the type of its NULL: none for texts, which the plug-in gives as QVariant()
    std::unique_ptr<char[]> data;   // the block's buffers, one after the other
    std::vector<SQLLEN> indicator;
};

// Texts of a known width up to this many characters get room for all of it; wider ones and those
// of no known width (expressions, unbounded texts) this many, their longer values read apart.
constexpr int kWideTextChars = 1024;
constexpr int kOpenTextChars = 256;
// Rows of a block: as many as fit in this many bytes of buffers, within these bounds.
constexpr SQLLEN kBlockBytes = 256 * 1024;
constexpr SQLULEN kBlockRowsMax = 512;

// How the plug-in reads a column of that kind; false for kinds the bound read leaves to it
// (binary values, unsigned integers, anything it does not know).
bool planColumn(const QSqlField &field, BoundColumn &c)
{
    const int length = field.length();
    switch (field.metaType().id()) {
    case QMetaType::QString: {
        const int chars = length > 0 && length <= kWideTextChars ? length + 1 : kOpenTextChars;
        c.read = ColumnRead::Wide;
        c.cType = SQL_C_WCHAR;
        c.width = SQLLEN(chars) * SQLLEN(sizeof(SQLWCHAR));
        c.nullType = QMetaType();
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Room for the sign, the point and the terminator; a longer text (an engine that keeps
        // no declared precision) is read apart.
        const int bytes = length > 0 && length <= kWideTextChars ? qMax(length + 3, 40) : 64;
        c.read = ColumnRead::Narrow;
        c.cType = SQL_C_CHAR;
        c.width = SQLLEN(bytes + 7) / 8 * 8;
        c.nullType = QMetaType();
        return true;
    }
    case QMetaType::Int:
    case QMetaType::Short:
        c.read = ColumnRead::Int;
        c.cType = SQL_C_SLONG;
        c.width = sizeof(SQLINTEGER);
        c.nullType = QMetaType::fromType<int>();
        return true;
    case QMetaType::LongLong:
        c.read = ColumnRead::LongLong;
        c.cType = SQL_C_SBIGINT;
        c.width = sizeof(SQLBIGINT);
        c.nullType = QMetaType::fromType<qlonglong>();
        return true;
    case QMetaType::QDate:
        c.read = ColumnRead::Date;
        c.cType = SQL_C_DATE;
        c.width = sizeof(DATE_STRUCT);
        c.nullType = QMetaType::fromType<QDate>();
        return true;
    case QMetaType::QTime:
        c.read = ColumnRead::Time;
        c.cType = SQL_C_TIME;
        c.width = sizeof(TIME_STRUCT);
        c.nullType = QMetaType::fromType<QTime>();
        return true;
    case QMetaType::QDateTime:
        c.read = ColumnRead::Timestamp;
        c.cType = SQL_C_TIMESTAMP;
        c.width = sizeof(TIMESTAMP_STRUCT);
        c.nullType = QMetaType::fromType<QDateTime>();
        return true;
    default:
        return false;
    }
}

// A text of the driver, without the terminating zero some drivers count in its length (the
// plug-in drops it too).
QString wideText(const char *data, SQLLEN bytes)
{
    const auto *p = reinterpret_cast<const char16_t *>(data);
    qsizetype n = qsizetype(bytes / SQLLEN(sizeof(SQLWCHAR)));
    if (n > 0 && p[n - 1] == 0)
        --n;
    return QString::fromUtf16(p, n);
}

QString narrowText(const char *data, SQLLEN bytes)
{
    qsizetype n = qsizetype(bytes);
    if (n > 0 && data[n - 1] == 0)
        --n;
    return QString::fromUtf8(data, n);
}

// The whole text of one column of the current row, in pieces, as the plug-in reads a value: a
// null QVariant for NULL; false when the driver refuses.
bool readWhole(SQLHANDLE hstmt, SQLUSMALLINT column, const BoundColumn &c, QVariant &value)
{
    const bool wide = c.read == ColumnRead::Wide;
    const SQLLEN unit = wide ? SQLLEN(sizeof(SQLWCHAR)) : 1;
    std::vector<char> piece(size_t(16384 * unit));
    const SQLLEN room = SQLLEN(piece.size());
    QByteArray whole;   // converted once: a character split between two pieces stays whole
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(hstmt, column, c.cType, piece.data(), room, &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            value = QVariant();
            return true;
        }
        // A piece that filled the buffer holds all but its terminator; SQL_NO_TOTAL says as much.
        const bool full = indicator == SQL_NO_TOTAL || indicator > room - unit;
        whole.append(piece.data(), qsizetype(full ? room - unit : indicator));
        if (!full)
            break;
    }
    value = wide ? wideText(whole.constData(), whole.size()) : narrowText(whole.constData(), whole.size());
    return true;
}

// How many rows one fetch brings: a block where the driver reads a bound row's values apart again
// (positioned in the block), one row elsewhere.
SQLULEN blockRows(bool driverReadsInBlock, const std::vector<BoundColumn> &columns)
{
    if (!driverReadsInBlock)
        return 1;
    SQLLEN bytes = 0;
    for (const BoundColumn &c : columns)
        bytes += c.width + SQLLEN(sizeof(SQLLEN));
    return SQLULEN(qBound<SQLLEN>(1, kBlockBytes / qMax<SQLLEN>(bytes, 1), SQLLEN(kBlockRowsMax)));
}

}   // namespace

QDateTime stampOf(const QDate &date, const QTime &time) { return QDateTime(date, time, Qt::UTC); }

QVariant asStored(const QVariant &value)
{
    if (value.typeId() != QMetaType::QDateTime || value.isNull())
        return value;
    const QDateTime read = value.toDateTime();
    return QVariant(stampOf(read.date(), read.time()));
}

bool readBound(QSqlQuery &query, Engine engine, bool readsInBlock, QVector<QVector<QVariant>> &out,
               const std::function<DaoError()> &failure)
{
    // Only the drivers whose values it was checked against the plug-in's.
    if (engine != Engine::Sqlite && engine != Engine::Postgres)
        return false;
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    SQLHANDLE hstmt = odbc::handleOf(query.result() ? query.result()->handle() : QVariant());
    if (n <= 0 || !hstmt)
        return false;
    std::vector<BoundColumn> columns(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!planColumn(rec.field(i), columns[size_t(i)]))
            return false;

    SQLULEN rows = blockRows(readsInBlock, columns);
    // A driver that holds the whole result tells its size: a small one gets a block its size.
    SQLLEN count = 0;
    if (rows > 1 && SQLRowCount(hstmt, &count) == SQL_SUCCESS && count > 0)
        rows = qMin(rows, SQLULEN(count));
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(rows, SQL_ROW_NOROW);
    // A row per fetch is the statement's default: a small read (a posting's look-up of one row)
    // sets no block attributes, and its fetch's return is its row's status.
    const bool block = rows > 1;
    // The buffers are given back to the statement on every way out (the query may still read it).
    struct Unbind {
        SQLHANDLE h;
        bool block;
        ~Unbind()
        {
            SQLFreeStmt(h, SQL_UNBIND);
            if (!block)
                return;
            SQLSetStmtAttr(h, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
            SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
            SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        }
    } unbind{hstmt, block};
    auto ok = [](SQLRETURN r) { return r == SQL_SUCCESS; };
    if (block
        && (!ok(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0))
            || !ok(SQLSetStmtAttr(hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0))
            || !ok(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0))))
        return false;
    for (int i = 0; i < n; ++i) {
        BoundColumn &c = columns[size_t(i)];
        c.data.reset(new char[size_t(c.width) * rows]);
        c.indicator.assign(rows, 0);
        if (!ok(SQLBindCol(hstmt, SQLUSMALLINT(i + 1), c.cType, c.data.get(), c.width, c.indicator.data())))
            return false;
    }

    // From the first fetch on, the rows are this read's: a failure is the statement's.
    for (;;) {
        const SQLRETURN r = SQLFetch(hstmt);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throw failure();
        if (!block) {
            fetched = 1;
            status[0] = SQL_ROW_SUCCESS;
        }
        for (SQLULEN row = 0; row < fetched && row < rows; ++row) {
            if (status[row] != SQL_ROW_SUCCESS && status[row] != SQL_ROW_SUCCESS_WITH_INFO)
                throw failure();
            bool positioned = rows == 1;
            QVector<QVariant> values(n);
            for (int i = 0; i < n; ++i) {
                const BoundColumn &c = columns[size_t(i)];
                const SQLLEN ind = c.indicator[row];
                const char *p = c.data.get() + size_t(c.width) * row;
                QVariant &v = values[i];
                if (ind == SQL_NULL_DATA) {
                    v = QVariant(c.nullType);
                    continue;
                }
                switch (c.read) {
                case ColumnRead::Wide:
                case ColumnRead::Narrow: {
                    const SQLLEN unit = c.read == ColumnRead::Wide ? SQLLEN(sizeof(SQLWCHAR)) : 1;
                    if (ind != SQL_NO_TOTAL && ind <= c.width - unit) {
                        v = c.read == ColumnRead::Wide ? wideText(p, ind) : narrowText(p, ind);
                        break;
                    }
                    // Longer than its buffer: the whole value, read apart from its row.
                    if (!positioned) {
                        if (!SQL_SUCCEEDED(SQLSetPos(hstmt, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                            throw failure();
                        positioned = true;
                    }
                    if (!readWhole(hstmt, SQLUSMALLINT(i + 1), c, v))
                        throw failure();
                    break;
                }
                case ColumnRead::Int: {
                    SQLINTEGER x;
                    memcpy(&x, p, sizeof x);
                    v = int(x);
                    break;
                }
                case ColumnRead::LongLong: {
                    SQLBIGINT x;
                    memcpy(&x, p, sizeof x);
                    v = qint64(x);
                    break;
                }
                case ColumnRead::Date: {
                    DATE_STRUCT d;
                    memcpy(&d, p, sizeof d);
                    v = QVariant(QDate(d.year, d.month, d.day));
                    break;
                }
                case ColumnRead::Time: {
                    TIME_STRUCT t;
                    memcpy(&t, p, sizeof t);
                    v = QVariant(QTime(t.hour, t.minute, t.second));
                    break;
                }
                case ColumnRead::Timestamp: {
                    TIMESTAMP_STRUCT t;
                    memcpy(&t, p, sizeof t);
                    v = QVariant(stampOf(QDate(t.year, t.month, t.day),
                                         QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000))));
                    break;
                }
                }
            }
            out.push_back(std::move(values));
        }
    }
    return true;
}

}   // namespace zq::dao

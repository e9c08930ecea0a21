#pragma once
// The rows of a snapshot read through bound columns, a block of rows per fetch (the database
// layer's own: Database::openRecordset reads through it).

#include "platform/DaoErros.h"

#include <QDateTime>
#include <QVariant>
#include <QVector>
#include <functional>

class QSqlQuery;

namespace zq::dao {

// A stamp (a TIMESTAMP column) as the layer hands it over: its stored date and time held in
// Qt::UTC, a zone without gaps or shifts, so that every field set the server keeps is a valid
// value whatever the station's time zone (a local time would make the hour a zone skips at the
// start of daylight saving invalid). The fields are the stored ones; stamps compare and sort by
// them. Read them with date() and time(), never through a local time.
QDateTime stampOf(const QDate &date, const QTime &time);
// A value the plug-in read (a stamp as a local time, whose fields Qt keeps even in a skipped hour)
// as the layer hands it over; any other value unchanged.
QVariant asStored(const QVariant &value);

// Reads the rows of an executed statement into 'out' through bound columns. False, with no row
// taken, when the engine, the statement's columns or the driver do not allow it: the caller then
// reads them through the query. From the first fetch on the rows are this read's: a failure
// throws what 'failure' returns (the statement's error as the connection classifies it).
bool readBound(QSqlQuery &query, Engine engine, bool readsInBlock, QVector<QVector<QVariant>> &out,
               const std::function<DaoError()> &failure);

}   // namespace zq::dao

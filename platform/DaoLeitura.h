#pragma once
// The rows of a snapshot read through bound columns, a block of rows per fetch (the database
// layer's own: Database::openRecordset reads through it).

#include "platform/DaoErros.h"

#include <QVariant>
#include <QVector>
#include <functional>

class QSqlQuery;

namespace zq::dao {

// Reads the rows of an executed statement into 'out' through bound columns. False, with no row
// taken, when the engine, the statement's columns or the driver do not allow it: the caller then
// reads them through the query. From the first fetch on the rows are this read's: a failure
// throws what 'failure' returns (the statement's error as the connection classifies it).
bool readBound(QSqlQuery &query, Engine engine, bool readsInBlock, QVector<QVector<QVariant>> &out,
               const std::function<DaoError()> &failure);

}   // namespace zq::dao

#pragma once
// Stamps: the date-times the server writes (when a row was confirmed, printed or closed, the
// server's clock) held as their date and time, never as a local time of the station. A station
// whose zone skips an hour (the midnight that starts daylight saving in some zones) would hold a
// stamp in that hour as an invalid, or shifted, local time; as fields it is whole, and such values
// compare and sort by their fields. Read them with date() and time() and the texts of
// core/db/Conversoes.h.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace zq {

// A date and time held as the database layer holds a stamp (dao::stampOf): its fields in
// Qt::UTC, valid for every date and time.
QDateTime DataHoraCampos(const QDate &data, const QTime &hora);

// A stamp column (when a row was confirmed, printed, closed): set whenever a value is stored. A
// null QDateTime only for NULL (or a blank text); a stored value that cannot be read still counts
// as set, as 01/01/1900 00:00. Whether a row is confirmed, printed or closed is whether this
// value is null, never whether a local time of it exists.
QDateTime CarimboLido(const QVariant &valor);

}   // namespace zq

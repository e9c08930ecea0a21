#pragma once
// The texts the history viewers show: stored dates and times laid out for the eye, and a
// date-time column read whatever form the server gives it.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zq {

// "YYYYMMDD" as "DD/MM/YYYY" (an empty text stays empty).
QString DataLog(const QString &aaaammdd);
// "hhmmss..." as "hh:mm:ss" (an empty text stays empty).
QString HoraLog(const QString &hhmmss);
// A date-time value as read from a recordset (a date-time, or its ISO text on servers that keep
// it as text); invalid when NULL or unreadable.
QDateTime DataHoraLida(const QVariant &valor);

}   // namespace zq

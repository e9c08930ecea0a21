#pragma once
// The texts the history viewers show: stored dates and times laid out for the eye. A date-time
// column is read by DataHoraLida (core conversions).

#include "core/db/Conversoes.h"

#include <QString>

namespace zq {

// "YYYYMMDD" as "DD/MM/YYYY" (an empty text stays empty).
QString DataLog(const QString &aaaammdd);
// "hhmmss..." as "hh:mm:ss" (an empty text stays empty).
QString HoraLog(const QString &hhmmss);

}   // namespace zq

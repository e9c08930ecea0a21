/*
 * Reformats stored date and time texts for display by slicing fixed positions; blank input gives
 * an empty text.
 */
#include "masterdata/HistoricoLog.h"

namespace zq {

QString DataLog(const QString &t)
{
    if (t.trimmed().isEmpty())
        return {};
    return t.mid(6, 2) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.left(4);
}

QString HoraLog(const QString &t)
{
    if (t.trimmed().isEmpty())
        return {};
    return t.left(2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(4, 2);
}

}   // namespace zq

#pragma once
// What the stock grids share: a date as the grids show it.

#include <QString>

namespace zq::estoque {

// "YYYYMMDD" as "DD/MM/YYYY".
inline QString TextoData(const QString &data)
{
    return data.mid(6, 2) + QLatin1Char('/') + data.mid(4, 2) + QLatin1Char('/') + data.left(4);
}

}   // namespace zq::estoque

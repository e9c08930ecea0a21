#pragma once
// What the stock grids share: a column's title with its alignment, a column widened to a text its
// cells may hold, and a date as the grids show it.

#include "core/grid/Grade.h"

#include <QString>
#include <QWidget>

namespace zq::estoque {

struct Titulo {
    const char *texto;
    Alinhamento alinhamento;
};

// A column wide enough for a text that its cells may hold.
inline void Alarga(Grade &g, const QWidget &janela, int col, const QString &texto)
{
    const int largura = LarguraCelula(janela.font(), texto);
    if (g.colWidth(col) < largura)
        g.setColWidth(col, largura);
}

// "YYYYMMDD" as "DD/MM/YYYY".
inline QString TextoData(const QString &data)
{
    return data.mid(6, 2) + QLatin1Char('/') + data.mid(4, 2) + QLatin1Char('/') + data.left(4);
}

}   // namespace zq::estoque

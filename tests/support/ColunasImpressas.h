#pragma once
// A printed line as the recorder keeps it: texts at their columns (1 is the first), blanks
// between them, trailing blanks cut. The one helper of every report test that lays a line out.

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

namespace zq::test {

inline QString Colunas(const QList<std::pair<int, QString>> &partes)
{
    QString s;
    for (const auto &[coluna, t] : partes) {
        if (s.size() < coluna - 1 + t.size())
            s = s.leftJustified(coluna - 1 + t.size(), QLatin1Char(' '));
        s.replace(coluna - 1, t.size(), t);
    }
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

inline QString Colunas(std::initializer_list<std::pair<int, QString>> partes)
{
    return Colunas(QList<std::pair<int, QString>>(partes));
}

}   // namespace zq::test

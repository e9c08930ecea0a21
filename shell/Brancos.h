#pragma once
// The text a column of the database gives back, without the white space after it.

#include <QString>

namespace zq {

// The text without its trailing white space (blanks, tabs, line ends).
inline QString semBrancosADireita(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

}   // namespace zq

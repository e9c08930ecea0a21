#pragma once
// Numbers as a user may type them into any numeric field: 15 to 40 digits, with a sign, with
// thousands groups, with decimals, with leading zeros, with an exponent.

#include <QString>
#include <QStringList>

namespace zq::test {

inline QStringList NumerosLongos()
{
    QStringList t;
    for (int n = 15; n <= 40; ++n) {
        const QString noves(n, QLatin1Char('9'));
        QString agrupado;   // "999.999.999..." grouped in threes from the right
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                agrupado += QLatin1Char('.');
            agrupado += QLatin1Char('9');
        }
        t << noves << QStringLiteral("-") + noves << QStringLiteral("+") + noves << noves + QStringLiteral(",5")
          << noves + QStringLiteral(".5") << agrupado << agrupado + QStringLiteral(",99") << QStringLiteral("1,") + noves
          << QString(n, QLatin1Char('0')) + QStringLiteral("1") << QStringLiteral("1e") + QString::number(n)
          << noves + QStringLiteral("e5") << QStringLiteral("1E+") + QString::number(n) << QStringLiteral(" ") + noves + QStringLiteral(" ");
    }
    return t;
}

}   // namespace zq::test

#pragma once
// The order and manifest numbers the shipping tests build their rows with (each test says what
// its orders hold), and the volume series several of them expect.

#include <QString>
#include <QStringList>

namespace zq {

inline const QString OE1 = QStringLiteral("0000000001");
inline const QString OE2 = QStringLiteral("0000000002");
inline const QString OE3 = QStringLiteral("0000000003");
inline const QString OE4 = QStringLiteral("0000000004");
inline const QString OE9 = QStringLiteral("0000000009");

// Orders of a range of their own, apart from the demo's.
inline const QString OE99001 = QStringLiteral("0000099001");
inline const QString OE99002 = QStringLiteral("0000099002");
inline const QString OE99003 = QStringLiteral("0000099003");

inline const QString R1 = QStringLiteral("0000000001");

// The volumes of an order of 25 of A and 5 of B: number, item letter, quantity.
inline const QStringList SerieExemplo = {"00001 A 12.000", "00002 A 12.000", "00003 A 1.000", "00004 B 5.000"};

}   // namespace zq

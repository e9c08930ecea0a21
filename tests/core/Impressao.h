#pragma once
// Lets GoogleTest show texts and decimals in failure messages.

#include "core/db/Decimal.h"

#include <QString>
#include <ostream>

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zq {
inline void PrintTo(const Decimal &d, std::ostream *os) { *os << d.paraTexto().toStdString(); }
}   // namespace zq

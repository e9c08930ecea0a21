#pragma once
// Lets GoogleTest show texts and decimals in failure messages.

#include "ImpressaoTexto.h"
#include "core/db/Decimal.h"

#include <ostream>

namespace zq {
inline void PrintTo(const Decimal &d, std::ostream *os) { *os << d.paraTexto().toStdString(); }
}   // namespace zq

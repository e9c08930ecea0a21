#pragma once
// Lets GoogleTest show texts in failure messages.

#include <QString>
#include <ostream>

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

#pragma once
// The number formats the shipping windows and the manifest consult share.

#include <QString>

namespace zq {

inline const QString FormatoInteiro = QStringLiteral("##,###,##0");
inline const QString FormatoQuantidade = QStringLiteral("##,###,##0.000");

}   // namespace zq

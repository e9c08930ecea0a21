#pragma once
// The demo depositor's unit and code, as the service tests write them into their rows.

#include <QString>

inline const QString Unid = QStringLiteral("01");
inline const QString Dep = QStringLiteral("00001");

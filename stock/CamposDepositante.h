#pragma once
// The unit and depositor fields as the windows that take them check them (location register,
// stock by location, order import, services): the code written back as the check reads it, the
// depositor's name in its label, the inactive warning.

#include <QString>

class QLabel;
class QLineEdit;

namespace zq {

// The unit field: its code written back. The refusal's text, empty when accepted.
QString AplicaUnidade(QLineEdit &unidade);

// The depositor of the type and code fields: the label cleared, the code written back, the name
// (trailing blanks off) shown and the inactive warning given. The refusal's text, empty when
// accepted.
QString AplicaDepositante(const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome);

}   // namespace zq

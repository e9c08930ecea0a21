#pragma once
// What the grids of the picking and shipping windows share: the message of a service number that
// is not the depositor's.

#include <QString>

namespace zq {

inline const QString TextoAtendimentoInvalido = QStringLiteral("Nº de Atendimento inválido. Verifique e corrija");

}   // namespace zq

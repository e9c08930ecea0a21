#pragma once
// What the grids of the picking and shipping windows share: the cells' alignment codes and the
// message of a service number that is not the depositor's.

#include <QString>

namespace zq {

inline constexpr int Esquerda = 1;      // left-centre
inline constexpr int Centro = 4;        // centre-centre
inline constexpr int DireitaTopo = 6;   // right-top: the titles of the number columns
inline constexpr int Direita = 7;       // right-centre

inline const QString TextoAtendimentoInvalido = QStringLiteral("Nº de Atendimento inválido. Verifique e corrija");

}   // namespace zq

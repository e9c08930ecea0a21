#pragma once
// What the grids of the picking and shipping windows share: the cells' alignment codes and the
// message of a service number that is not the depositor's.

#include "core/grid/Grade.h"

#include <QString>

namespace zq {

inline constexpr int Esquerda = int(Alinhamento::EsquerdaCentro);
inline constexpr int Centro = int(Alinhamento::CentroCentro);
inline constexpr int DireitaTopo = int(Alinhamento::DireitaTopo);   // the titles of the number columns
inline constexpr int Direita = int(Alinhamento::DireitaCentro);

inline const QString TextoAtendimentoInvalido = QStringLiteral("Nº de Atendimento inválido. Verifique e corrija");

}   // namespace zq

#pragma once
// The alignment codes the register windows give the cells of their grids.

#include "core/grid/Grade.h"

namespace zq {

inline constexpr int AlinhamentoEsquerda = int(Alinhamento::EsquerdaCentro);
inline constexpr int AlinhamentoCentro = int(Alinhamento::CentroCentro);

}   // namespace zq

#pragma once
// The alignment codes the register windows give the cells of their grids.

namespace zq {

inline constexpr int AlinhamentoEsquerda = 1;
inline constexpr int AlinhamentoCentro = 4;

}   // namespace zq

#pragma once
// The login company as the stock statements compare it: its 2-character code.

#include "core/db/Comando.h"
#include "core/db/Sessao.h"

namespace zq::estoque {

inline Valor Empresa() { return Texto(sessao().EmpresaLogada, 2); }

}   // namespace zq::estoque

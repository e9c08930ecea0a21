#pragma once
// Which menu entries the user may see: the grants of AUTORIZAMATRZ for the logged company,
// read once, and the walk of the menu in order that applies them.

#include "core/forms/Menu.h"

#include <QSet>
#include <QString>

namespace zq {

inline const QString ContextoPermissaoFuncoes = QStringLiteral("Erro verificando permissão de acesso para funções");

// The function codes (trimmed text) granted to MatriculaUsuario in EmpresaLogada, in one read.
// Throws dao::DaoError.
QSet<QString> FuncoesConcedidas();

// One entry's gate: visible and enabled when the user is not restricted or the code is granted.
bool HabilitaFuncao(bool usuarioRestrito, const QSet<QString> &concedidas, int codigo);

// The gated entries that end up shown, walking the menu in order: an entry below a group that
// stayed hidden is skipped and stays hidden too. Entries outside the gated groups are not listed.
QSet<QString> EntradasPermitidas(bool usuarioRestrito, const QSet<QString> &concedidas);

}   // namespace zq

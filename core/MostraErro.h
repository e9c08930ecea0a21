#pragma once
// The standard error box: the run-time error with its number, description and source, the
// window that was active and the caller's context text. It closes nothing itself.

#include "platform/Erro.h"

#include <QString>

namespace zq {

// Builds the box's text, shows it (OK only, no icon, the application's title) and returns it.
QString MostraErro(const ErroExecucao &erro, const QString &contexto = {});

}   // namespace zq

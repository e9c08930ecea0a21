#pragma once
// "&Imprimir Separação" of the service window: the picking list of the service in the fields
// (picking/ListaSeparacao.h) printed in landscape through the main window's print dialog, then
// the printed stamp and the service grid filled again. While the list prints the window holds
// the job: closing it then prints the interruption line and ends the job.
//
// The stamp comes after the job ended: a job the back-end could not take (the error box, the
// program ends) or a preview closed without printing (32755, quiet) leaves the service as it was.

#include "picking/ListaSeparacao.h"

namespace zq {

class frmMovZQSep;

// The step, run by the window's "&Imprimir Separação" once the band's replay passed. 'origens'
// reads an item's origins (the plan's rows when empty).
void ImprimeSeparacaoServico(frmMovZQSep &janela, const separacao::LeitorOrigens &origens = {});

}   // namespace zq

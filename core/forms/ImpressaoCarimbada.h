#pragma once
// A print job whose end is recorded in the database (the "printed" stamp of a service, of a
// manifest), run one way for every window that has one:
//
// 1. the report opens (the print dialog); cancelled or refused, nothing else happens;
// 2. under the hourglass the window's start runs (its hint, its buttons off), the window's
//    "job in progress" points at the report (closing the window interrupts the job), the lines
//    print and the job ends; an error shows the print error box and stamps nothing;
// 3. only a job that ended is stamped: a job the back-end refused, or a preview closed without
//    printing, stamps nothing; an error of the stamp shows its box.
//
// The fatal path of an error box closes the window in the middle of the job: from then on nothing
// of the window is touched.

#include "core/forms/Erros.h"

#include <QObject>
#include <functional>

namespace zq {

class Relatorio;

enum class DesfechoImpressao {
    NaoAberta,     // the dialog was cancelled or refused: nothing ran
    NaoImpressa,   // the lines did not reach a job that ended: nothing stamped
    Impressa,      // printed and stamped (or the stamp's error shown and passed over)
    Encerrada,     // the window closed meanwhile, or an error ended the program: touch nothing
};

struct ImpressaoCarimbada {
    QObject *janela = nullptr;
    Relatorio **emCurso = nullptr;   // the window's job in progress; null while none prints
    std::function<void()> inicio;
    std::function<void(Relatorio &)> imprime;
    std::function<void()> carimba;
    TratamentoErro tratamentoCarimbo;   // the stamp's error box (the print's is the print box)
};

DesfechoImpressao ImprimeECarimba(const ImpressaoCarimbada &i, int orientacao);

}   // namespace zq

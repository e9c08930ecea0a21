#pragma once
// A print-dialog double: registered as the main window's print dialog while it lives; it
// answers as scripted (cancel, copies, orientation) and sends jobs to a recorder unless a test
// gives another back-end.

#include "core/dialogs/TelaOptImp.h"
#include "platform/Impressora.h"

#include <memory>

namespace zq::test {

class ScriptedPrintDialog : public DialogoImpressao
{
public:
    ScriptedPrintDialog() { registraTelaOptImp(this); }
    ~ScriptedPrintDialog() override
    {
        registraTelaOptImp(nullptr);
        impressora().descartaDocumento();
        impressora().defineDestinoDocumento(nullptr);
        impressora().defineDestino(nullptr);
    }

    bool mostraImpressao() override
    {
        ++shown;
        return !cancel;
    }
    int copias() const override { return copies; }
    void defineCopias(int c) override { copies = c; }
    int orientacao() const override { return orientation; }
    std::shared_ptr<DestinoImpressao> destino() const override
    {
        return target ? target : std::static_pointer_cast<DestinoImpressao>(recorder);
    }

    bool cancel = false;
    int copies = 1;
    int orientation = OrientacaoPaisagem;
    int shown = 0;
    std::shared_ptr<GravadorImpressao> recorder = std::make_shared<GravadorImpressao>();
    std::shared_ptr<DestinoImpressao> target;   // another back-end (a PDF file), else the recorder
};

}   // namespace zq::test

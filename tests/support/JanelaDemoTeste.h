#pragma once
// The base of the window tests that run on the demo data: the login of SessaoTeste over the
// demo, "ARMAZENS" as the company's short name, the program's windows registered, and a program
// end counted in 'fins' instead of ending the test run.

#include "SessaoTeste.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "shell/FabricaJanelas.h"

namespace zq::test {

class JanelaDemoTeste : public SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        tdb->loadDemo(banco());
        sessao().NomeAbrevEmpresaLogada = QStringLiteral("ARMAZENS");
        preparaDemo();
        defineFimPrograma([this]() { ++fins; });
        RegistraJanelasPrograma();
    }
    // A subclass closes its windows first, then calls this.
    void TearDown() override
    {
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }
    // What a fixture changes in the demo data before the windows are registered.
    virtual void preparaDemo() {}

    int fins = 0;   // program ends asked for
};

}   // namespace zq::test

#pragma once
// A fresh database with the clock row, and a login context for the postings and runs that take a
// station of their own: the engine's server kind, the decimal separator, and the program's end
// counted (fins) instead of done, so that a test sees a run that would have ended the program.

#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"

namespace zq::test {

class PostagemTeste : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        sessao().ServidorDados = kind();
        sessao().SeparadorDecimal = QStringLiteral(".");
        defineFimPrograma([this] { ++fins; });
        tdb->runScript(*db, sourcePath(QStringLiteral("schema/demo/00_base.sql")));   // the clock row
    }

    void TearDown() override
    {
        defineFimPrograma({});
        sessao().limpa();
        DbTest::TearDown();
    }

public:
    QString kind() const { return tdb->serverKind(); }

    int fins = 0;   // the times the program would have ended
};

}   // namespace zq::test

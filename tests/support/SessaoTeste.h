#pragma once
// A login context over the test database: the fixture's connection is lent to the context for
// the test and taken back at its end, and the context is emptied.

#include "TestDb.h"

#include "core/db/Sessao.h"

namespace zq::test {

class SessaoTeste : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Sessao &s = sessao();
        s.limpa();
        s.ServidorDados = tdb->serverKind();
        s.SeparadorDecimal = QStringLiteral(".");
        s.StringConexao = tdb->connectString();
        s.MatriculaUsuario = QStringLiteral("DEMO           ");
        s.EmpresaLogada = QStringLiteral("01");
        s.NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA");
        s.OrganizaTelas = QStringLiteral("S");
        s.ModuloChamador = QStringLiteral("ChamadaModulo");
        s.BancoDados = std::move(db);
    }

    void TearDown() override
    {
        Sessao &s = sessao();
        if (s.BancoDados && s.BancoDados->isOpen())
            db = std::move(s.BancoDados);
        s.BancoDados.reset();
        s.limpa();
        DbTest::TearDown();
    }

    dao::Database &banco() { return *sessao().BancoDados; }
};

}   // namespace zq::test

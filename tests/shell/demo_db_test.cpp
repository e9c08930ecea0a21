/*
 * Starts the program through its command-line path against the loaded demo database, once as DEMO
 * and once as RESTRITO. Each start must reach the main window with a company set and the matching
 * restricted flag. Afterwards no message may have been shown, no lock row is left for DEMO, and a
 * DOCNUMERO row exists.
 */
#include "AcessoTeste.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "shell/ArquivoConexao.h"
#include "core/db/Sessao.h"
#include "shell/Inicio.h"

#include <QDir>
#include <QTemporaryDir>

using namespace zq;

namespace {

class DemoTest : public test::DbTest
{
protected:
    void TearDown() override
    {
        // The session is shared state, so it is cleared before the base teardown and the next
        // test.
        sessao().limpa();
        DbTest::TearDown();
    }
};

// The demo data carries the demo user, its company access and a stale lock of an earlier run.
TEST_F(DemoTest, DemoUserStartsOnTheCommandLinePath)
{
    tdb->loadDemo(*db);
    QTemporaryDir pasta, trava;
    test::escreveConexao(*tdb, pasta.path(), QStringLiteral("ZQDEMO.INI"), tdb->connectString());
    test::ScriptedMessages msgs;

    for (const char *usuario : {"DEMO", "RESTRITO"}) {
        Programa programa;
        // The user name is padded to 15 columns after the fixed fields of the line.
        const QString linha = QStringLiteral("ZQDEMO.INI          01ZYMK    ") + QString::fromLatin1(usuario).leftJustified(15);
        ASSERT_EQ(programa.Main({{linha}, pasta.path(), trava.path()}), FimInicio::JanelaPrincipal)
            << usuario << ": " << msgs.texts().join('|').toStdString();
        EXPECT_EQ(sessao().UsuarioRestrito, QByteArray(usuario) == "RESTRITO") << usuario;
        EXPECT_EQ(sessao().NomeAbrevEmpresaLogada.isEmpty(), false);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_TRUE(db->openRecordset(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE ALOCK_MATRICULA = 'DEMO           '")).eof());
    EXPECT_FALSE(db->openRecordset(QStringLiteral("SELECT NUMERO FROM DOCNUMERO WHERE CODIGOEMP = '01' AND CODIGO = 'ZYM/ZQ    '")).eof());
}

}   // namespace

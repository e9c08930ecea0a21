/*
 * Runs Grava and the fatal-error path against a real database: committed writes, refusals caused
 * by related rows or by a lock held outside the session, refusals inside a held transaction,
 * unexpected errors in button handlers, and a lost connection. GravaTest seeds two EMPRESA rows,
 * gives one of them a UNIDADE row, opens the session's database, and replaces the end of the
 * program with a counter, so a fatal path increments fins instead of ending the run. Each test
 * then checks the recorded boxes, the counter, whether the session connection still holds a
 * transaction, and the rows read back through nome.
 */
#include "PortaoTcp.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Guarda.h"
#include "core/db/Sessao.h"

#include <QCursor>
#include <QPushButton>
#include <QTest>

using namespace zq;

namespace {

// The caller's own text for a delete refused by related rows. It is passed in through
// TratamentoErro and expected back word for word in the warning.
const QString Associados = QStringLiteral("Empresa não pode ser excluída, há registros associados");

class GravaTest : public test::DbTest
{
protected:
    // The session is cleared before the rows are inserted and its database is reopened, so nothing
    // from an earlier test carries over. From here on, any fatal path only counts.
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        tdb->runSql(*db, QStringLiteral(
            "INSERT INTO EMPRESA (CODIGO, NOME) VALUES ('01', 'UM');\n"
            "INSERT INTO EMPRESA (CODIGO, NOME) VALUES ('02', 'DOIS');\n"
            "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('01', '01      ', 'MATRIZ');\n"));
        sessao().BancoDados = tdb->open(dao::Database::Options{300});
        sessao().ServidorDados = tdb->serverKind();
        defineFimPrograma([this]() { ++fins; });
    }
    void TearDown() override
    {
        // The hook is reset before the session is cleared, so the counter captured from this
        // fixture is not called after the fixture is gone.
        defineFimPrograma({});
        sessao().limpa();
        DbTest::TearDown();
    }

    // Reads one company name by code, trimmed of padding. A missing row gives the marker text
    // "<nenhuma>".
    QString nome(const char *codigo)
    {
        dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT NOME FROM EMPRESA WHERE CODIGO = '%1'").arg(QLatin1String(codigo)));
        return rs.eof() ? QStringLiteral("<nenhuma>") : rs.text("NOME").trimmed();
    }

    test::ScriptedMessages msgs;
    int fins = 0;
};

TEST_F(GravaTest, CommittedWrite)
{
    EXPECT_EQ(Grava(QStringLiteral("UPDATE EMPRESA SET NOME = 'NOVO' WHERE CODIGO = '02'")), StatusGravacao::Gravado);
    EXPECT_EQ(nome("02"), QStringLiteral("NOVO"));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_FALSE(sessao().banco().inTransaction());
}

// Related rows make the delete a refusal, not a fatal error: one warning with the caller's text,
// the row kept, no end of run, no transaction left open.
TEST_F(GravaTest, DeleteRefusedByRelatedRowsWarnsAndKeepsTheRow)
{
    TratamentoErro t;
    t.excluirAssociados = Associados;
    EXPECT_EQ(Grava(QStringLiteral("DELETE FROM EMPRESA WHERE CODIGO = '01'"), t), StatusGravacao::Recusado);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, Associados);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(nome("01"), QStringLiteral("UM"));
    EXPECT_EQ(fins, 0);
    EXPECT_FALSE(sessao().banco().inTransaction());
    // The program goes on: the next write works.
    EXPECT_EQ(Grava(QStringLiteral("DELETE FROM EMPRESA WHERE CODIGO = '02'"), t), StatusGravacao::Gravado);
}

TEST_F(GravaTest, LockedRowIsRefusedAndTheCallerSeesIt)
{
    // A transaction outside the session's connection updates row 02 and holds it until commit, so
    // the session's update of the same row meets a lock.
    auto outra = std::make_unique<dao::Transaction>(*db);
    db->execute(QStringLiteral("UPDATE EMPRESA SET NOME = 'OUTRA ESTACAO' WHERE CODIGO = '02'"));
    EXPECT_EQ(Grava(QStringLiteral("UPDATE EMPRESA SET NOME = 'ESTA' WHERE CODIGO = '02'")), StatusGravacao::Recusado);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"));
    EXPECT_EQ(fins, 0);
    EXPECT_FALSE(sessao().banco().inTransaction());
    // Committing the other transaction afterwards shows that the refusal left its change
    // untouched.
    outra->commit();
    EXPECT_EQ(nome("02"), QStringLiteral("OUTRA ESTACAO"));
}

TEST_F(GravaTest, RefusalInsideHeldStatementsRollsBackTheWhole)
{
    dao::Database &banco = sessao().banco();
    // The earlier update in the held transaction must vanish with the refusal: Grava rolls back
    // the whole transaction, not just its own statement.
    dao::Transaction juntas(banco);
    banco.execute(QStringLiteral("UPDATE EMPRESA SET NOME = 'PARTE' WHERE CODIGO = '02'"));
    TratamentoErro t;
    t.excluirAssociados = Associados;
    EXPECT_EQ(Grava(QStringLiteral("DELETE FROM EMPRESA WHERE CODIGO = '01'"), t), StatusGravacao::Recusado);
    EXPECT_FALSE(banco.inTransaction());
    EXPECT_EQ(nome("02"), QStringLiteral("DOIS")) << "no part of the held statements stays";
}

TEST_F(GravaTest, AfterARefusalInsideHeldStatementsNothingMoreIsWrittenAndCommitThrows)
{
    dao::Database &banco = sessao().banco();
    TratamentoErro t;
    t.excluirAssociados = Associados;
    {
        dao::Transaction juntas(banco);
        banco.execute(QStringLiteral("UPDATE EMPRESA SET NOME = 'PARTE' WHERE CODIGO = '02'"));
        // After this refusal the held transaction is spoilt. A further Grava is refused without
        // another box, a bare execute throws, and commit throws, so nothing in the scope commits
        // on its own.
        EXPECT_EQ(Grava(QStringLiteral("DELETE FROM EMPRESA WHERE CODIGO = '01'"), t), StatusGravacao::Recusado);
        // A caller that goes on regardless: none of it may commit on its own.
        EXPECT_EQ(Grava(QStringLiteral("UPDATE EMPRESA SET NOME = 'DEPOIS' WHERE CODIGO = '01'"), t),
                  StatusGravacao::Recusado);
        EXPECT_THROW(banco.execute(QStringLiteral("UPDATE EMPRESA SET NOME = 'SOLTA' WHERE CODIGO = '02'")),
                     dao::DaoError);
        EXPECT_THROW(juntas.commit(), dao::DaoError);
    }
    EXPECT_EQ(msgs.shown.size(), 1u) << "one warning, for the refusal itself";
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(nome("01"), QStringLiteral("UM"));
    EXPECT_EQ(nome("02"), QStringLiteral("DOIS"));
    // Once the scope has ended, the program writes again.
    EXPECT_EQ(Grava(QStringLiteral("UPDATE EMPRESA SET NOME = 'NOVO' WHERE CODIGO = '02'"), t), StatusGravacao::Gravado);
    EXPECT_EQ(nome("02"), QStringLiteral("NOVO"));
}

// A button whose handler meets an unexpected error while it holds statements together: through
// the guarded connect, and through a bare connect that only the application object catches.
TEST_F(GravaTest, AButtonHandlerThatThrowsReachesTheFatalPathWithTheLocksReleased)
{
    // Set to the same padded text as ALOCK_MATRICULA in the lock rows below.
    sessao().MatriculaUsuario = QStringLiteral("DEMO           ");
    // The same scenario runs once through conecta and once through a bare connect. Boxes, counter
    // and lock rows are reset each round.
    for (const bool guardado : {true, false}) {
        SCOPED_TRACE(guardado ? "guarded connect" : "bare connect");
        msgs.clear();
        fins = 0;
        tdb->runSql(*db, QStringLiteral(
            "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
            "VALUES ('ENGAITCD', 'A', 'DEMO           ', 'ZYMZQBAX');\n"
            "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
            "VALUES ('ENGAITCD', 'C', 'OUTRO          ', 'ZYMZQBAX');\n"));
        // 'A' is the lock of this station's run (its clean-up kept on the connection).
        sessao().banco().keepCleanup(QStringLiteral("DELETE FROM GRLALOCK WHERE ALOCK_CHAVE_ARQ LIKE 'A%'"));
        std::unique_ptr<dao::Transaction> pendente;
        // The handler opens a transaction, writes row 02 and then reads a missing table, so the
        // error is raised while the transaction is still pending.
        const auto acao = [&] {
            pendente = std::make_unique<dao::Transaction>(sessao().banco());
            sessao().banco().execute(QStringLiteral("UPDATE EMPRESA SET NOME = 'PARTE' WHERE CODIGO = '02'"));
            sessao().banco().openRecordset(QStringLiteral("SELECT X FROM TABELA_QUE_NAO_EXISTE"));
        };
        QPushButton botao(QStringLiteral("&Gravar"));
        if (guardado)
            conecta(&botao, &botao, acao);
        else
            QObject::connect(&botao, &QPushButton::clicked, &botao, acao);
        botao.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&botao));
        QTest::mouseClick(&botao, Qt::LeftButton);

        // Both rounds end with one standard box and exactly one end of run; the bare connect
        // reaches the same path through the application object.
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
        EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r")));
        EXPECT_EQ(fins, 1) << "the end of the run was called once";
        EXPECT_FALSE(sessao().banco().inTransaction());
        // The pending transaction was rolled back underneath it, so committing it throws and row
        // 02 stays DOIS.
        EXPECT_THROW(pendente->commit(), dao::DaoError);
        pendente.reset();
        EXPECT_EQ(nome("02"), QStringLiteral("DOIS"));
        dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT ALOCK_MATRICULA FROM GRLALOCK"));
        ASSERT_EQ(rs.recordCount(), 1) << "only the other user's lock stays";
        EXPECT_EQ(rs.text(0).trimmed(), QStringLiteral("OUTRO"));
        // Clears the remaining lock so the next round inserts both rows afresh.
        db->execute(QStringLiteral("DELETE FROM GRLALOCK"));
    }
}

// The fatal path gives back this station's own locks ('A', its run's clean-up kept on the
// connection), never the user's lock of another station ('D') nor anybody else's.
TEST_F(GravaTest, UnexpectedErrorIsFatalAndReleasesTheStationsOwnLocks)
{
    sessao().MatriculaUsuario = QStringLiteral("DEMO           ");
    tdb->runSql(*db, QStringLiteral(
        "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
        "VALUES ('ENGAITCD', 'A', 'DEMO           ', 'ZYMZQBAX');\n"
        "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
        "VALUES ('ENGAITCD', 'B', 'DEMO           ', 'ZYMKOUTRO');\n"
        "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
        "VALUES ('ENGAITCD', 'C', 'OUTRO          ', 'ZYMZQBAX');\n"
        "INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA) "
        "VALUES ('ENGAITCD', 'D', 'DEMO           ', 'ZYMZQES');\n"));
    // The kept clean-up covers only key 'A'. B and D belong to the same user under other programs,
    // and C to another user, so all three must remain.
    const dao::Database::CleanupHandle propria =
        sessao().banco().keepCleanup(QStringLiteral("DELETE FROM GRLALOCK WHERE ALOCK_CHAVE_ARQ LIKE 'A%'"));
    // A missing table is neither a related-rows refusal nor a lock, so Grava reports it as fatal.
    EXPECT_EQ(Grava(QStringLiteral("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1")), StatusGravacao::Fatal);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r")));
    EXPECT_EQ(fins, 1);
    dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK ORDER BY ALOCK_CHAVE_ARQ"));
    QStringList chaves;
    for (; !rs.eof(); rs.moveNext())
        chaves << rs.text(0).trimmed();
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    // The fatal path used up the kept clean-up, so the handle no longer reports it as kept.
    EXPECT_FALSE(propria.kept());
}

// A button whose statement meets a connection lost with the server's host gone quiet: the box of
// the loss; at the next click the hourglass while the connection is tried again, then the box
// once the attempt gave up, and the program goes on; once the host answers, the next click works.
TEST_F(GravaTest, AReconnectionShowsTheHourglassWhileItTriesAndTheBoxAfter)
{
    // Only the Postgres engine goes over TCP, which the gate can cut.
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no connection to lose";
    // The session's database connects through the gate's port, so closing the gate drops the
    // connection while the server keeps running.
    test::PortaoTcp portao(qEnvironmentVariable("ZQ_PG_PORT").toInt());
    sessao().BancoDados = dao::Database::open(portao.conexaoPeloPortao(tdb->connectString()), dao::Database::Options{300, 2});
    // The pointer as the application object's observer leaves it, as the attempt starts and ends.
    QStringList ponteiros;
    // setReconnectObserver returns the observer it replaces, here the application object's. The
    // wrapper calls it first, so the recorded cursor is the one the program set.
    const dao::ReconnectObserver doPrograma = dao::Database::setReconnectObserver({});
    ASSERT_TRUE(bool(doPrograma)) << "the application object sets none";
    dao::Database::setReconnectObserver([&](bool tentando) {
        doPrograma(tentando);
        const QCursor *c = QApplication::overrideCursor();
        ponteiros << (!c ? QStringLiteral("normal") : c->shape() == Qt::WaitCursor ? QStringLiteral("ampulheta") : QStringLiteral("outro"));
    });
    // Devolve restores the application's observer when the scope ends, including when an ASSERT
    // returns early.
    struct Devolve {
        dao::ReconnectObserver o;
        ~Devolve() { dao::Database::setReconnectObserver(o); }
    } devolve{doPrograma};

    int lidas = 0;
    QPushButton botao(QStringLiteral("&Consultar"));
    conecta(&botao, &botao, [&] {
        sessao().banco().openRecordset(QStringLiteral("SELECT CODIGO FROM EMPRESA"));
        ++lidas;
    });
    botao.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&botao));
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(lidas, 1);

    portao.fecha();
    // The first click after closing meets the loss itself: a box but no reconnection attempt, so
    // no cursor is recorded.
    QTest::mouseClick(&botao, Qt::LeftButton);   // the loss itself
    EXPECT_EQ(ponteiros, QStringList());
    // The second click tries to reconnect. The observer records the hourglass as the attempt
    // starts and the normal pointer when it gives up, and no override cursor is left behind.
    QTest::mouseClick(&botao, Qt::LeftButton);   // the attempt to open it again
    EXPECT_EQ(ponteiros, (QStringList{QStringLiteral("ampulheta"), QStringLiteral("normal")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Two standard boxes, one for each failed click; neither ends the run, and the handler never
    // gets past its read.
    ASSERT_EQ(msgs.shown.size(), 2);
    for (const Caixa &c : msgs.shown) {
        EXPECT_EQ(c.tipo, TipoCaixa::ErroPadrao);
        EXPECT_TRUE(c.texto.startsWith(QStringLiteral("Error #  3146\r"))) << c.texto.toStdString();
    }
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(lidas, 1);

    portao.abre();
    // With the gate open again, the click reconnects and reads without adding a box.
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(lidas, 2);
    EXPECT_EQ(msgs.shown.size(), 2);
}

}   // namespace

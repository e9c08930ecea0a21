// The closing of a service when the PostgreSQL server stops in the middle of it and starts again:
// the item locks the cut run took are given back as its station's connection opens again, so the
// station's next run closes the rest and another station can lock the items. The server is one of
// the test's own (ServidorProprio): the test command's server is shared by every test process.

#include "Expedicao.h"
#include "Estoque.h"
#include "NumerosExpedicao.h"
#include "ScriptedMessages.h"
#include "ServidorProprio.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "shipping/EncerramentoAtendimento.h"
#include "stock/Bloqueios.h"

#include <QFile>

namespace zq {
namespace {

using namespace encerramento;

const QString KindReconexao = QStringLiteral("POSTGRESQL");
const QString DepReconexao = QStringLiteral("00001");

class EncerramentoReconexao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (test::currentEngine() != test::TestEngine::Postgres)
            GTEST_SKIP() << "SQLite is a file the program opens itself: there is no server to stop";
        servidor = std::make_unique<test::ServidorProprio>();
        conexao = servidor->criaBanco(QStringLiteral("zq"));
        db = dao::Database::open(conexao);
        QFile base(test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));   // the clock row
        ASSERT_TRUE(base.open(QIODevice::ReadOnly));
        for (const QString &s : test::splitScript(QString::fromUtf8(base.readAll())))
            db->execute(s);
        sessao().limpa();
        sessao().ServidorDados = KindReconexao;
        sessao().SeparadorDecimal = QStringLiteral(".");
        defineFimPrograma([this] { ++fins; });
        test::MontaEstoque(*db, KindReconexao)
            .local(QStringLiteral("EXP1"), DepReconexao, QStringLiteral("E"))
            .documento(DocumentoBaixa, QStringLiteral("BAIXA POR ATENDIMENTO"), QStringLiteral("-"), QStringLiteral("N"))
            .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
            .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
        test::MontaExpedicao(*db, KindReconexao)
            .item(QStringLiteral("A"), QStringLiteral("EXP1"), 12)
            .item(QStringLiteral("B"), QStringLiteral("EXP1"), 12)
            .ordem(OE1, {{"A", "3"}})
            .ordem(OE2, {{"A", "2"}, {"B", "1"}})
            .ordem(OE3, {{"B", "1"}})
            .atendimento(QStringLiteral("1"), {OE1, OE2, OE3}, atendimento::Estado::AImprimir)
            .romaneio(R1, {OE1, OE2, OE3});
        inicio = test::fotografaEstoque(*db);
        dbA = dao::Database::open(conexao, dao::Database::Options{3000});
        dbB = dao::Database::open(conexao, dao::Database::Options{3000});
    }

    void TearDown() override
    {
        defineFimPrograma({});
        sessao().limpa();
        dbA.reset();
        dbB.reset();
        db.reset();
        servidor.reset();
    }

    PostoEstoque postoA() { return PostoEstoque(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), KindReconexao); }
    PostoEstoque postoB() { return PostoEstoque(*dbB, QStringLiteral("01"), QStringLiteral("USUB"), KindReconexao); }
    static Selecao selecao() { return Selecao{*atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"), DepReconexao, QStringLiteral("1"))}; }
    // The status of an order ("E" once closed).
    QString status(const QString &ordem)
    {
        return db->openRecordset(Comando::selecao(QStringLiteral("STATUS_OE"), QStringLiteral("ORDEMEXP"))
                                     .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                                     .sql(KindReconexao))
            .text(0)
            .trimmed();
    }

    std::unique_ptr<test::ServidorProprio> servidor;
    QString conexao;
    std::unique_ptr<dao::Database> db, dbA, dbB;
    test::FotoEstoque inicio;
    test::ScriptedMessages msgs;
    int fins = 0;
};

TEST_F(EncerramentoReconexao, TheLocksOfARunCutByAStoppedServerAreGivenBackWhenItsConnectionReturns)
{
    // Inside the second order's transaction, before its item B is issued, the server stops.
    {
        QString ordemAtual;
        EncerramentoAtendimento run(postoA(), selecao());
        run.observador = [&](PassoEncerramento p, const QString &chave) {
            if (p == PassoEncerramento::AntesOrdem)
                ordemAtual = chave;
            if (p == PassoEncerramento::AntesLote && ordemAtual == OE2 && chave.trimmed() == QLatin1String("B"))
                servidor->para();
        };
        EXPECT_EQ(run.executa(), ResultadoEncerramento::ConexaoPerdida);
        EXPECT_EQ(run.encerradas(), QStringList{OE1});
    }
    EXPECT_EQ(fins, 0);
    servidor->inicia();
    // The test's own look and the other station connect anew (their sessions ended with the server).
    db = dao::Database::open(conexao);
    dbB = dao::Database::open(conexao, dao::Database::Options{3000});
    // The run could not release its locks with the server down: they are still there, and hold
    // the items against every station until A's connection opens again.
    EXPECT_EQ(test::travas(*db), (QStringList{"USUA/ZYMZQBAX", "USUA/ZYMZQBAX"}));

    // The same station's next run: its connection opens again, gives the locks back first, and
    // the run closes the orders left and the service.
    msgs.clear();
    {
        EncerramentoAtendimento run(postoA(), selecao());
        EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(run.encerradas(), (QStringList{OE2, OE3}));
        EXPECT_TRUE(run.servicoEncerrado());
    }
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(dbA->reopenCount(), 1);
    for (const QString &o : {OE1, OE2, OE3})
        EXPECT_EQ(status(o), QStringLiteral("E")) << o.toStdString();
    EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
    EXPECT_EQ(test::saldo(*db, QStringLiteral("A"), QStringLiteral("EXP1")), QStringLiteral("5.000"));
    EXPECT_EQ(test::saldo(*db, QStringLiteral("B"), QStringLiteral("EXP1")), QStringLiteral("8.000"));
    EXPECT_EQ(test::travas(*db), QStringList());

    // Another station locks the items.
    const PostoEstoque b = postoB();
    ConjuntoBloqueios travas(b, programa::Baixa);
    EXPECT_TRUE(travas.bloqueia({QStringLiteral("A"), QStringLiteral("B")}));
    travas.libera();
}

}   // namespace
}   // namespace zq

// "Confirma T&ransferência" of the service window on the demo: the stock moved into the
// depositor's shipping location, the plan naming it, the stamp and the buttons of a confirmed
// service; a refusal, after which only "&Consultar", "&Limpar" and "&Fim" come back; a failed
// statement, after which the same window confirms the service; a server gone in the middle of
// the run, whose loss is told once.

#include "Estoque.h"
#include "FalhaInjetada.h"
#include "JanelaSeparacaoTeste.h"

#include "picking/ConfirmacaoAtendimento.h"

using namespace zq;

namespace {

class ConfirmacaoJanela : public test::JanelaSeparacaoTeste
{
protected:
    void SetUp() override
    {
        JanelaSeparacaoTeste::SetUp();
        inicio = test::fotografaEstoque(banco());
        travasDemo = test::travas(banco());   // the demo's lock of another window
    }
    void TearDown() override
    {
        if (!HasFatalFailure()) {
            EXPECT_EQ(test::verificaInvariantes(banco(), inicio), QStringList());
            EXPECT_EQ(test::travas(banco()), travasDemo);
        }
        JanelaSeparacaoTeste::TearDown();
    }
    test::FotoEstoque inicio;
    QStringList travasDemo;
};

}   // namespace

TEST_F(ConfirmacaoJanela, ConfirmsTheServiceAndLeavesOnlyThePickingList)
{
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdConfirmar->isEnabled());
    const char *saidas = "SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_SINAL = '-'";
    const char *entradas = "SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_SINAL = '+' AND ATRNS_LOCALIZACAO = 'EXP-01    '";
    const long saidasAntes = conta(saidas), entradasAntes = conta(entradas), pares = conta("SELECT COUNT(*) FROM ADMATRNF");

    ui().cmdConfirmar->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001' AND DATA_CONFIRMACAO IS NOT NULL"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VERATENDIMENTO"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VERATENDIMENTODET WHERE LOCALEXP = 'EXP-01    '"),
              conta("SELECT COUNT(*) FROM VERATENDIMENTODET"));
    // Every movement: an exit row, an entry row into the destination, one pairing row.
    const long movimentos = conta("SELECT COUNT(*) FROM ADMATRNF") - pares;
    EXPECT_GE(movimentos, 1);
    EXPECT_EQ(conta(saidas) - saidasAntes, movimentos);
    EXPECT_EQ(conta(entradas) - entradasAntes, movimentos);
    EXPECT_EQ(test::saldo(banco(), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("EXP-01"), QStringLiteral("L2023-1120")),
              QStringLiteral("12.000")) << "the oldest lot";

    EXPECT_TRUE(janela->confirmado());
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
    for (QPushButton *b : {ui().cmdConfirmar, ui().cmdVerificar, ui().cmdCancela, ui().cmdTodos})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton *b : {ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(foco(), ui().cmdFim);
}

TEST_F(ConfirmacaoJanela, ARefusalLeavesTheServiceAndOnlyTheWindowsOwnButtons)
{
    // 1000 kg of beans: the storage stock cannot cover them.
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-FEIJAO1KG", "1000"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));

    ui().cmdConfirmar->click();
    EXPECT_EQ(msgs.texts(), QStringList{TextoQuantidadeConfirmacao});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001' AND DATA_CONFIRMACAO IS NULL"), 1);
    EXPECT_EQ(test::travas(banco()), travasDemo);
    for (QPushButton *b : {ui().cmdConfirmar, ui().cmdVerificar, ui().cmdImprimir})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton *b : {ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_EQ(fins, 0);
}

TEST_F(ConfirmacaoJanela, AFailedStatementShowsItsReasonAndTheSameWindowConfirmsAfter)
{
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));
    // The stamp's write fails as on a full disk: the movements before it stay, the service does not
    // become confirmed.
    bool falhou = false;
    banco().setStatementHook([&](const QString &sql, dao::HookStage stage) {
        if (stage == dao::HookStage::Before && !falhou && sql.startsWith(QStringLiteral("UPDATE ATENDIMENTO"))
            && sql.contains(QStringLiteral("MATR_CONFIRMACAO ="))) {
            falhou = true;
            throw test::ErroDiscoCheio(banco().engine());
        }
    });
    ui().cmdConfirmar->click();
    banco().setStatementHook({});
    ASSERT_TRUE(falhou);
    EXPECT_EQ(msgs.texts(), QStringList{TextoConfirmacaoNaoConcluida + QLatin1Char('\n')
                                        + test::ErroDiscoCheio(banco().engine()).descricao()});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001' AND DATA_CONFIRMACAO IS NULL"), 1);
    EXPECT_EQ(test::travas(banco()), travasDemo);
    EXPECT_FALSE(janela->confirmado());
    EXPECT_TRUE(ui().cmdConfirmar->isEnabled()) << "the grids show the service as it stands";

    // The same window confirms it now.
    msgs.clear();
    ui().cmdConfirmar->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001' AND DATA_CONFIRMACAO IS NOT NULL"), 1);
    EXPECT_TRUE(janela->confirmado());
    EXPECT_EQ(test::saldo(banco(), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("EXP-01"), QStringLiteral("L2023-1120")),
              QStringLiteral("12.000")) << "the first run's move counts; nothing moved twice";
}

namespace {

const dao::DaoError PerdaServidor(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                                  QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("ODBC"),
                                  QStringLiteral("08S01"));

bool ehCarimbo(const QString &sql)
{
    return sql.startsWith(QStringLiteral("UPDATE ATENDIMENTO")) && sql.contains(QStringLiteral("MATR_CONFIRMACAO ="));
}

// Where the server goes away: at a statement of the run, or once the stamp's COMMIT was written
// and before its answer came.
struct CortePerda {
    const char *nome;
    bool (*corte)(const QString &sql, dao::HookStage stage, bool carimboVisto);
    bool incerto;   // the stamp may stand: its message says the outcome is unknown
};

const CortePerda CortesPerda[] = {
    {"BeforeAMovementsJournalRow",
     [](const QString &sql, dao::HookStage stage, bool) {
         return stage == dao::HookStage::Before && sql.startsWith(QStringLiteral("INSERT INTO ADMATRNS"));
     },
     false},
    {"BeforeTheStamp", [](const QString &sql, dao::HookStage stage, bool) { return stage == dao::HookStage::Before && ehCarimbo(sql); },
     false},
    {"TheStampWrittenItsAnswerLost",
     [](const QString &, dao::HookStage stage, bool carimboVisto) { return stage == dao::HookStage::Committed && carimboVisto; },
     true},
};

class PerdaNaConfirmacao : public ConfirmacaoJanela, public ::testing::WithParamInterface<CortePerda>
{
};

}   // namespace

// The server goes away in the middle of the run and stays away (every statement, BEGIN and COMMIT
// fails as on a lost connection) until the test lets it back: the run's own message is the one
// box, the window reads nothing more meanwhile and stays usable, and its next action, once the
// server is back, opens the connection again and shows the service as it stands.
TEST_P(PerdaNaConfirmacao, IsToldOnceAndTheNextActionReconnects)
{
    const CortePerda &c = GetParam();
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdConfirmar->isEnabled());
    msgs.clear();

    // On PostgreSQL the server really ends the session as it goes (a transaction it held is gone
    // with it); the statements after fail before they reach it, as they would with no server.
    bool fora = false, carimboVisto = false, terminando = false;
    banco().setStatementHook([&](const QString &sql, dao::HookStage stage) {
        if (terminando)
            return;
        if (!fora && stage == dao::HookStage::Before && ehCarimbo(sql))
            carimboVisto = true;
        if (!fora && c.corte(sql, stage, carimboVisto)) {
            fora = true;
            if (tdb->engine() == test::TestEngine::Postgres) {
                terminando = true;
                tdb->terminateSession(banco());
                terminando = false;
            }
        }
        if (fora)
            throw PerdaServidor;
    });
    ui().cmdConfirmar->click();
    ASSERT_TRUE(fora);
    const QString mensagem = c.incerto ? TextoConfirmacaoIncerta.arg(QStringLiteral("0000000001"))
                                       : TextoConfirmacaoNaoConcluida + QLatin1Char('\n') + PerdaServidor.descricao();
    EXPECT_EQ(msgs.texts(), QStringList{mensagem}) << "the run's own message, and no second box for the same loss";
    EXPECT_EQ(fins, 0);
    for (QPushButton *b : {ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(ui().cmdConfirmar->isEnabled());

    // The server is back: "&Consultar" opens the connection again, gives back the run's item
    // locks and shows the service as it stands.
    banco().setStatementHook({});
    msgs.clear();
    ui().cmdConsultar->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(janela->confirmado(), c.incerto) << "the stamp was written before its answer was lost";
    EXPECT_EQ(ui().cmdConfirmar->isEnabled(), !c.incerto);
    EXPECT_EQ(test::travas(banco()), travasDemo);
    if (!c.incerto) {
        // The same window confirms it now.
        ui().cmdConfirmar->click();
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_TRUE(janela->confirmado());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001' AND DATA_CONFIRMACAO IS NOT NULL"), 1);
    EXPECT_EQ(test::saldo(banco(), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("EXP-01"), QStringLiteral("L2023-1120")),
              QStringLiteral("12.000")) << "nothing moved twice";
}

INSTANTIATE_TEST_SUITE_P(Cortes, PerdaNaConfirmacao, ::testing::ValuesIn(CortesPerda),
                         [](const ::testing::TestParamInfo<CortePerda> &i) { return std::string(i.param.nome); });

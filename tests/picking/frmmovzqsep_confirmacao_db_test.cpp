// "Confirma T&ransferência" of the service window on the demo: the stock moved into the
// depositor's shipping location, the plan naming it, the stamp and the buttons of a confirmed
// service; a refusal, after which only "&Consultar", "&Limpar" and "&Fim" come back; a failed
// statement, after which the same window confirms the service; a server gone in the middle of
// the run, whose loss is told once, or as the run gives back its locks, which leaves the service
// told as confirmed.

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

// How the window tells the run that met the loss.
enum class DesfechoPerda {
    NaoConcluida,   // the run was cut short: unconfirmed
    Incerta,        // the stamp may stand: its message says the outcome is unknown
    Confirmada,     // the stamp stands: the confirmation is told as done
};

// Where the server goes away: at a statement of the run, once the stamp's COMMIT was written and
// before its answer came, or as the run gives its item locks back after the stamp.
struct CortePerda {
    const char *nome;
    bool (*corte)(const QString &sql, dao::HookStage stage, bool carimboVisto);
    DesfechoPerda desfecho;
};

const CortePerda CortesPerda[] = {
    {"BeforeAMovementsJournalRow",
     [](const QString &sql, dao::HookStage stage, bool) {
         return stage == dao::HookStage::Before && sql.startsWith(QStringLiteral("INSERT INTO ADMATRNS"));
     },
     DesfechoPerda::NaoConcluida},
    {"BeforeTheStamp", [](const QString &sql, dao::HookStage stage, bool) { return stage == dao::HookStage::Before && ehCarimbo(sql); },
     DesfechoPerda::NaoConcluida},
    {"TheStampWrittenItsAnswerLost",
     [](const QString &, dao::HookStage stage, bool carimboVisto) { return stage == dao::HookStage::Committed && carimboVisto; },
     DesfechoPerda::Incerta},
    {"AsTheReleaseIsSent",
     [](const QString &sql, dao::HookStage stage, bool carimboVisto) {
         return stage == dao::HookStage::Before && carimboVisto && sql.startsWith(QStringLiteral("DELETE FROM GRLALOCK"));
     },
     DesfechoPerda::Confirmada},
};

// The cells of every row of a grid, as the user sees them.
QStringList celulas(const Grade &g)
{
    QStringList out;
    for (int l = 0; l < g.rows(); ++l)
        for (int c = 0; c < g.cols(); ++c)
            out << g.textMatrix(l, c);
    return out;
}

class PerdaNaConfirmacao : public ConfirmacaoJanela, public ::testing::WithParamInterface<CortePerda>
{
};

}   // namespace

// The server goes away in the middle of the run and stays away (every statement, BEGIN and COMMIT
// fails as on a lost connection) until the test lets it back: the run's own message (or, when the
// service was confirmed and only the release met the loss, the confirmation told as done) is the
// one box, the window reads nothing more meanwhile, its grids stay as they were and it stays
// usable, and its next action, once the server is back, opens the connection again and shows the
// service as it stands.
TEST_P(PerdaNaConfirmacao, IsToldOnceAndTheNextActionReconnects)
{
    const CortePerda &c = GetParam();
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdConfirmar->isEnabled());
    const QStringList gradeAntes = celulas(servico());
    ASSERT_GT(servico().rows(), 1);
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
    const QString mensagem = c.desfecho == DesfechoPerda::Incerta ? TextoConfirmacaoIncerta.arg(QStringLiteral("0000000001"))
                             : c.desfecho == DesfechoPerda::Confirmada
                                 ? TextoConfirmadoConexaoPerdida.arg(QStringLiteral("0000000001"))
                                 : TextoConfirmacaoNaoConcluida + QLatin1Char('\n') + PerdaServidor.descricao();
    EXPECT_EQ(msgs.texts(), QStringList{mensagem}) << "the run's own message, and no second box for the same loss";
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(celulas(servico()), gradeAntes) << "the service grid as it stood";
    for (QPushButton *b : {ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(ui().cmdConfirmar->isEnabled());
    if (c.desfecho == DesfechoPerda::Confirmada) {
        // Told as a confirmed service: the picking list is next, the steps before it are off.
        EXPECT_TRUE(janela->confirmado());
        EXPECT_TRUE(ui().cmdImprimir->isEnabled());
        for (QPushButton *b : {ui().cmdVerificar, ui().cmdCancela, ui().cmdTodos})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // What the run committed, read on a connection of its own; the lock rows wait for the
        // run's connection to open again.
        const std::unique_ptr<dao::Database> leitura = tdb->open();
        EXPECT_EQ(leitura->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001' AND "
                                                        "DATA_CONFIRMACAO IS NOT NULL"))
                      .value(0)
                      .toLongLong(),
                  1);
        EXPECT_EQ(test::saldo(*leitura, QStringLiteral("AD-ARROZ5KG"), QStringLiteral("EXP-01"), QStringLiteral("L2023-1120")),
                  QStringLiteral("12.000"));
        EXPECT_NE(test::travas(*leitura), travasDemo);
    }

    // The server is back: "&Consultar" opens the connection again, gives back the run's item
    // locks and shows the service as it stands.
    banco().setStatementHook({});
    msgs.clear();
    ui().cmdConsultar->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    const bool carimbado = c.desfecho != DesfechoPerda::NaoConcluida;
    EXPECT_EQ(janela->confirmado(), carimbado) << "the stamp was written before the loss";
    EXPECT_EQ(ui().cmdConfirmar->isEnabled(), !carimbado);
    EXPECT_EQ(test::travas(banco()), travasDemo);
    if (!carimbado) {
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

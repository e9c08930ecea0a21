// "Confirma T&ransferência" of the service window on the demo: the stock moved into the
// depositor's shipping location, the plan naming it, the stamp and the buttons of a confirmed
// service; a refusal, after which only "&Consultar", "&Limpar" and "&Fim" come back; a failed
// statement, after which the same window confirms the service.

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

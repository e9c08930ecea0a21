// The closing window on the demo data, typed into and clicked as a user does: the band's checks
// and their messages by mode, the description line, the grid and its title clicks, the double
// clicks, the range check of "&Encerrar", and two closings ending with the service closed.

#include "Digitacao.h"
#include "Estoque.h"
#include "Atendimentos.h"
#include "Expedicao.h"
#include "FalhaInjetada.h"
#include "FusoHorario.h"
#include "JanelaSobTeste.h"
#include "NumerosExpedicao.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "shipping/EncerramentoAtendimento.h"
#include "shipping/frmMovZQBxa.h"
#include "shipping/frmMovZQOeb.h"
#include "stock/Depositantes.h"

#include <QMdiSubWindow>

namespace zq {
namespace {

// OE99001: A 10, B 1, on a manifest; OE99002: A 1, B 1, C 1, on none.

class JanelaEncerramentoTest : public test::JanelaSobTeste<frmMovZQBxa>
{
protected:
    void preparaDados() override
    {
        // The queries' demo services and orders stay out of these counts.
        test::RetiraConsultasDemo(banco(), tdb->serverKind());
        const QString k = tdb->serverKind();
        test::MontaExpedicao(banco(), k)
            .item(QStringLiteral("A"), QStringLiteral("EXP-01"), 12)
            .item(QStringLiteral("B"), QStringLiteral("EXP-01"), 12)
            .item(QStringLiteral("C"), QStringLiteral("EXP-01"), 12)
            .ordem(OE99001, {{"A", "10"}, {"B", "1"}})
            .ordem(OE99002, {{"A", "1"}, {"B", "1"}, {"C", "1"}})
            .atendimento(QStringLiteral("1"), {OE99001, OE99002}, atendimento::Estado::AImprimir)
            .romaneio(QStringLiteral("0000000001"), {OE99001});
        // A service not confirmed yet.
        test::MontaAtendimento(banco(), k, QStringLiteral("2"));
        cliente(OE99001, QStringLiteral("00003"));   // MARIA APARECIDA DOS SANTOS
        cliente(OE99002, QStringLiteral("00001"));   // SUPERMERCADOS BOA COMPRA LTDA
        test::MontaEstoque(banco(), k)
            .saldo(QStringLiteral("A"), QStringLiteral("EXP-01"), QStringLiteral("L1"), QStringLiteral("4.000"), QStringLiteral("20240101"))
            .saldo(QStringLiteral("A"), QStringLiteral("EXP-01"), QStringLiteral("L2"), QStringLiteral("4.000"), QStringLiteral("20240102"))
            .saldo(QStringLiteral("A"), QStringLiteral("EXP-01"), QStringLiteral("L3"), QStringLiteral("5.000"), QStringLiteral("20240103"))
            .saldo(QStringLiteral("B"), QStringLiteral("EXP-01"), {}, QStringLiteral("5.000"))
            .saldo(QStringLiteral("C"), QStringLiteral("EXP-01"), {}, QStringLiteral("5.000"));
        inicio = test::fotografaEstoque(banco());
        travasDemo = test::travas(banco());   // the demo's own old lock stays
    }
    void TearDown() override
    {
        if (!HasFatalFailure()) {
            EXPECT_EQ(test::verificaInvariantes(banco(), inicio), QStringList());
            EXPECT_EQ(test::travas(banco()), travasDemo);
        }
        test::JanelaSobTeste<frmMovZQBxa>::TearDown();
    }

    void cliente(const QString &ordem, const QString &codigo)
    {
        banco().execute(Comando::alteracao(QStringLiteral("ORDEMEXP"))
                            .valor(QStringLiteral("COD_EMPRESA"), Texto(codigo, 5))
                            .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                            .sql());
    }
    Grade &grade() { return *janela->ui.grdconsultaT; }
    static void confirma(QLineEdit *campo, const QString &texto)
    {
        test::digita(campo, texto);
        enter();
    }
    // Unit 01 and depositor 1 typed with Enter; the focus ends in the service.
    void depositante()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
        confirma(ui().txtUnidade, QStringLiteral("01"));
        ASSERT_EQ(foco(), ui().txtCódigoEmpresa);
        confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
        ASSERT_EQ(foco(), ui().txtAtendimento);
    }
    // The order numbers of the grid, top to bottom.
    QStringList ordens()
    {
        QStringList out;
        for (int l = grade().fixedRows(); l < grade().rows(); ++l)
            out << grade().textMatrix(l, 0).trimmed();
        return out;
    }
    int linhaDa(const QString &ordem)
    {
        for (int l = grade().fixedRows(); l < grade().rows(); ++l)
            if (grade().textMatrix(l, 0) == ordem)
                return l;
        return -1;
    }
    void duploClique(int linha, int coluna = 0)
    {
        QPoint p;
        QWidget *w = grade().localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
    QStringList diario()
    {
        QStringList out;
        for (dao::Recordset rs = banco().openRecordset(QStringLiteral(
                 "SELECT ATRNS_NUM_DOCUM, ATRNS_COD_ITEM, ATRNS_LOTE, ATRNS_QTD_ESTOQUE FROM ADMATRNS "
                 "WHERE ATRNS_DOCUMENTO = 'ATD- ' ORDER BY ATRNS_NUM_DOCUM, ATRNS_COD_ITEM, ATRNS_QTD_ESTOQUE, ATRNS_LOTE"));
             !rs.eof(); rs.moveNext())
            out << rs.text(0) + QLatin1Char(' ') + rs.text(1).trimmed() + QLatin1Char(' ') + rs.text(2).trimmed() + QLatin1Char(' ')
                       + Decimal::deValor(rs.value(3)).arredondado(3).textoSQL(3);
        return out;
    }

    test::FotoEstoque inicio;
    QStringList travasDemo;
};

TEST_F(JanelaEncerramentoTest, ChecksTheBandByModeAndFillsTheGrid)
{
    abre();
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Encerramento de Atendimento - DEMO (ARMAZENS) - ")));
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    depositante();
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));

    // The hidden type has this window's own text.
    ui().txtTipoEmpresa->setText(QStringLiteral("X"));
    EXPECT_FALSE(janela->valida(ui().txtTipoEmpresa, ModoValidacao::Interativo));
    EXPECT_EQ(msgs.lastText(), TextoTipoSoDepositante);
    ui().txtTipoEmpresa->setText(QStringLiteral("D"));
    ui().txtAtendimento->setFocus();

    struct Caso {
        const char *numero;
        QString mensagem;
        QString descricao;
    };
    const Caso casos[] = {
        {"0", QStringLiteral("Nº de Atendimento inválido. Verifique e corrija"), QString()},
        {"9", TextoAtendimentoNaoCadastrado, QString()},
        {"2", TextoAtendimentoAConfirmar, QStringLiteral("Emissão: 01/03/2024 Sem confirmação, sem impressão ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        msgs.clear();
        confirma(ui().txtAtendimento, QString::fromLatin1(c.numero));
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(foco(), ui().txtAtendimento);
        EXPECT_EQ(ui().lblDescAtendimento->text(), c.descricao);
        EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    }

    // Only the order on no manifest in the range.
    msgs.clear();
    test::digita(ui().txtOrdemExpInicial, OE99002);
    test::digita(ui().txtOrdemExpFinal, OE99002);
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList{TextoOrdensSemRomaneio});
    test::digita(ui().txtOrdemExpInicial, QString());
    test::digita(ui().txtOrdemExpFinal, QStringLiteral("9999999999"));

    msgs.clear();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(ui().txtAtendimento->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(ui().lblDescAtendimento->text(), QStringLiteral("Emissão: 01/03/2024 Confirmado em: 01/03/2024 Sem impressão "));
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
    EXPECT_EQ(foco(), ui().cmdCalcular);

    ASSERT_TRUE(grade().isVisible());
    EXPECT_EQ(ordens(), (QStringList{OE99001, OE99002}));
    const QStringList l1 = linha(grade(), linhaDa(OE99001));
    EXPECT_EQ(l1.mid(7, 6), (QStringList{"MARIA APARECIDA DOS SANTOS", "SALVADOR", "BA", "2", "N", "0000000001"}));
    const QStringList l2 = linha(grade(), linhaDa(OE99002));
    EXPECT_EQ(l2.mid(7, 6), (QStringList{"SUPERMERCADOS BOA COMPRA LTDA", "RIO DE JANEIRO", "RJ", "3", "N", ""}));
    EXPECT_GT(grade().colWidth(12), 0);
    EXPECT_EQ(grade().colWidth(13), 0);

    // Title clicks: "Cliente" first sorts descending, the next click reverses, whichever column;
    // "Nº de Itens" then sorts ascending by the count.
    clicaTitulo(grade(), 7);
    EXPECT_EQ(ordens(), (QStringList{OE99002, OE99001}));
    clicaTitulo(grade(), 7);
    EXPECT_EQ(ordens(), (QStringList{OE99001, OE99002}));
    clicaTitulo(grade(), 10);
    EXPECT_EQ(ordens(), (QStringList{OE99001, OE99002}));
    clicaTitulo(grade(), 10);
    EXPECT_EQ(ordens(), (QStringList{OE99002, OE99001}));

    // A double click on the titles warns; on an order it opens its notes (nothing else moves).
    msgs.clear();
    duploClique(0, 4);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemOrdensExpedicao});
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    msgs.clear();
    duploClique(linhaDa(OE99001));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaEncerramentoTest, ClosesTheShippedOrdersThenTheService)
{
    abre();
    depositante();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());

    // A range typed backwards: padded, refused, nothing posted.
    test::digita(ui().txtOrdemExpInicial, QStringLiteral("123"));
    test::digita(ui().txtOrdemExpFinal, QStringLiteral("99"));
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoOrdemInicialMaiorFinal});
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QStringLiteral("0000000123"));
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), QStringLiteral("0000000099"));
    EXPECT_EQ(foco(), ui().txtOrdemExpInicial);
    EXPECT_EQ(diario(), QStringList());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());

    // The whole range: the order on the manifest closes, the other has none and is named.
    test::digita(ui().txtOrdemExpInicial, QString());
    test::digita(ui().txtOrdemExpFinal, QStringLiteral("9999999999"));
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ordens de Expedição sem Romaneio na faixa informada: ") + OE99002});
    EXPECT_EQ(diario(), (QStringList{"0000099001 A L1 -4.000", "0000099001 A L2 -4.000", "0000099001 A L3 -2.000",
                                     "0000099001 B  -1.000"}));
    EXPECT_EQ(test::saldo(banco(), QStringLiteral("A"), QStringLiteral("EXP-01"), QStringLiteral("L3")), QStringLiteral("3.000"));
    EXPECT_EQ(linha(grade(), linhaDa(OE99001)).at(11), QStringLiteral("S"));
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    EXPECT_NE(ui().lblComentário->text(), encerramento::TextoEncerrando);

    // The other order goes on a manifest: the last closing closes the service.
    test::MontaExpedicao(banco(), tdb->serverKind()).romaneio(QStringLiteral("0000000002"), {OE99002});
    ui().txtAtendimento->setFocus();
    msgs.clear();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdCalcular->isEnabled()) << msgs.texts().join('|').toStdString();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_TRUE(ui().lblDescAtendimento->text().contains(QStringLiteral(" Encerrado em: ")));
    EXPECT_EQ(linha(grade(), linhaDa(OE99002)).at(11), QStringLiteral("S"));
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_ENCERRAMENTO IS NOT NULL"))
                  .value(0).toLongLong(),
              1);

    // "&Limpar" gives the defaults back and the focus to the unit.
    clica(ui().cmdLimpar);
    EXPECT_EQ(foco(), ui().txtUnidade);
    EXPECT_TRUE(ui().txtCódigoEmpresa->text().isEmpty());
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_TRUE(ui().txtOrdemExpInicial->text().isEmpty());
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), QStringLiteral("9999999999"));
    EXPECT_FALSE(grade().isVisible());
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    EXPECT_EQ(fins, 0);
}

// A disk already full before "&Encerrar" (every write refused, as SQLite refuses its journal on a
// full filesystem; reads go on): the first write of the run, a lock row, fails. A message with the
// database's reason, the program running, nothing closed and no lock row; once space is freed the
// same window closes the service.
TEST_F(JanelaEncerramentoTest, AFullDiskStopsTheClosingWithAMessageAndTheSameWindowClosesOnceSpaceIsFreed)
{
    test::MontaExpedicao(banco(), tdb->serverKind()).romaneio(QStringLiteral("0000000002"), {OE99002});
    abre();
    depositante();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());

    const dao::DaoError cheio = test::ErroDiscoCheio(banco().engine());
    banco().setStatementHook([&cheio](const QString &sql, dao::HookStage stage) {
        if (stage == dao::HookStage::Before
            && (sql.startsWith(QLatin1String("INSERT")) || sql.startsWith(QLatin1String("UPDATE"))
                || sql.startsWith(QLatin1String("DELETE"))))
            throw cheio;
    });
    msgs.clear();
    clica(ui().cmdCalcular);
    banco().setStatementHook({});
    EXPECT_EQ(msgs.texts(), QStringList{encerramento::TextoRegistrosAssociados + QLatin1Char('\n') + cheio.descricao()});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(diario(), QStringList());
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ORDEMEXP WHERE STATUS_OE = 'E'")).value(0).toLongLong(), 0);
    EXPECT_EQ(test::travas(banco()), travasDemo);
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());

    // Space freed: the same window closes the orders and the service.
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_ENCERRAMENTO IS NOT NULL"))
                  .value(0).toLongLong(),
              1);
    EXPECT_EQ(fins, 0);
}

// The service's update failing after its last order closed (a full disk; another station holding
// its row is the same road): the message names the orders closed and says the service closes on
// the next "&Encerrar", which the window's check offers; that click closes it: the run, or the
// closing left due on the connection (given back once its pause is over, at whichever statement of
// the click comes then), whichever comes first.
TEST_F(JanelaEncerramentoTest, AServiceLeftOpenAfterItsLastOrderIsOfferedAndClosedByTheNextEncerrar)
{
    test::MontaExpedicao(banco(), tdb->serverKind()).romaneio(QStringLiteral("0000000002"), {OE99002});
    abre();
    depositante();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());

    bool cheio = true;
    const dao::DaoError erro = test::ErroDiscoCheio(banco().engine());
    banco().setStatementHook([&](const QString &sql, dao::HookStage stage) {
        if (cheio && stage == dao::HookStage::Before && sql.startsWith(QLatin1String("UPDATE ATENDIMENTO SET MATR_ENCERRAMENTO")))
            throw erro;
    });
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{encerramento::TextoOrdensEncerradas + QStringLiteral(": ") + OE99001 + QStringLiteral(", ")
                                        + OE99002 + QStringLiteral(".\n") + encerramento::TextoAtendimentoNaoEncerrado
                                        + QLatin1Char('\n') + erro.descricao()});
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ORDEMEXP WHERE STATUS_OE = 'E'")).value(0).toLongLong(), 2);
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_ENCERRAMENTO IS NOT NULL"))
                  .value(0).toLongLong(),
              0);
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
    EXPECT_EQ(fins, 0);

    // Room again: the next "&Encerrar" closes the service.
    cheio = false;
    msgs.clear();
    clica(ui().cmdCalcular);
    banco().setStatementHook({});
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_ENCERRAMENTO IS NOT NULL"))
                  .value(0).toLongLong(),
              1);
    EXPECT_EQ(fins, 0);
}

// The server goes away as the release is sent, after every order of the range closed, and stays
// away until the test lets it back: the closing is told as done, in one box ("Atendimento
// encerrado." once the service closed), and the window reads nothing more meanwhile; once the
// server is back, the next Enter in the service opens the connection again (its lock rows go
// first) and shows the service as it stands. First the range of one order, then the rest.
TEST_F(JanelaEncerramentoTest, AServerGoneAsTheReleaseIsSentLeavesTheClosingToldAsDoneInOneBox)
{
    test::MontaExpedicao(banco(), tdb->serverKind()).romaneio(QStringLiteral("0000000002"), {OE99002});
    abre();
    depositante();
    confirma(ui().txtAtendimento, QStringLiteral("1"));

    const dao::DaoError perda = test::ErroConexaoFechada();
    const struct {
        const char *nome;
        QString inicial, final;
        QString caixa;          // the one box of the closing
        QStringList depois;     // the boxes of the Enter in the service after it
        QStringList encerradas;
    } casos[] = {
        {"the first order", OE99001, OE99001, encerramento::TextoOrdensEncerradas + QStringLiteral(": ") + OE99001 + QLatin1Char('.'), {},
         {OE99001}},
        {"the rest", QString(), QStringLiteral("9999999999"), TextoAtendimentoEncerrado, {TextoAtendimentoEncerrado},
         {OE99001, OE99002}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        test::digita(ui().txtOrdemExpInicial, c.inicial);
        test::digita(ui().txtOrdemExpFinal, c.final);
        ASSERT_TRUE(ui().cmdCalcular->isEnabled());
        test::ServidorForaDesde servidor(*tdb, banco(), QLatin1String("DELETE FROM GRLALOCK"), perda);
        msgs.clear();
        clica(ui().cmdCalcular);
        ASSERT_TRUE(servidor.fora());
        EXPECT_EQ(msgs.texts(), QStringList{c.caixa}) << "told as done, once";
        EXPECT_EQ(fins, 0);
        EXPECT_FALSE(ui().cmdCalcular->isEnabled());
        EXPECT_TRUE(ui().cmdLimpar->isEnabled());
        EXPECT_TRUE(ui().cmdFim->isEnabled());
        EXPECT_EQ(foco(), ui().txtAtendimento);

        // The server is back: Enter in the service, over the whole range, opens the connection
        // again.
        banco().setStatementHook({});
        test::digita(ui().txtOrdemExpInicial, QString());
        test::digita(ui().txtOrdemExpFinal, QStringLiteral("9999999999"));
        msgs.clear();
        confirma(ui().txtAtendimento, QStringLiteral("1"));
        EXPECT_EQ(msgs.texts(), c.depois);
        QStringList encerradas;
        for (const QString &o : {OE99001, OE99002})
            if (linha(grade(), linhaDa(o)).at(11) == QLatin1String("S"))
                encerradas << o;
        EXPECT_EQ(encerradas, c.encerradas);
        EXPECT_EQ(test::travas(banco()), travasDemo);
    }
    EXPECT_TRUE(ui().lblDescAtendimento->text().contains(QStringLiteral(" Encerrado em: ")));
    EXPECT_EQ(fins, 0);
}

// Every order closed and the service confirmed and open, as a closing whose update of the service
// failed leaves it (the connection that kept its closing gone since): the service check offers
// "&Encerrar", and the run closes the service alone.
TEST_F(JanelaEncerramentoTest, AConfirmedServiceWithEveryOrderClosedIsClosedByEncerrar)
{
    for (const QString &o : {OE99001, OE99002})
        banco().execute(Comando::alteracao(QStringLiteral("ORDEMEXP"))
                            .valor(QStringLiteral("STATUS_OE"), Texto(QStringLiteral("E"), 1))
                            .onde(QStringLiteral("NUMERO_OE"), Texto(o, 10))
                            .sql(tdb->serverKind()));
    abre();
    depositante();
    msgs.clear();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList());
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_ENCERRAMENTO IS NOT NULL"))
                  .value(0).toLongLong(),
              1);
    EXPECT_EQ(diario(), QStringList());
    EXPECT_EQ(fins, 0);
}

// A service confirmed and printed in the hour the station's zone skipped (São Paulo, 04/11/2018
// 00:00 to 00:59 did not exist there, while the server's clock went through it): its stamps are
// stored, so it is offered "&Encerrar"; the closing, stamped in that hour too, says the service
// closed, and the service typed again reads as closed.
TEST_F(JanelaEncerramentoTest, AServiceStampedInTheSkippedHourIsOfferedClosedAndThenReadsClosed)
{
    if (!test::NoFusoHorario(QStringLiteral("America/Sao_Paulo")))
        return;
    const QString k = tdb->serverKind();
    test::MontaExpedicao(banco(), k).romaneio(QStringLiteral("0000000002"), {OE99002});
    const auto carimba = [&](dao::Database &db, const char *coluna, const QTime &hora) {
        // The date and the time as the server keeps them (DataHora writes the fields).
        db.execute(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                       .valor(QString::fromLatin1(coluna), DataHora(QDateTime(QDate(2018, 11, 4), hora)))
                       .onde(QStringLiteral("ATENDIMENTO"), Texto(QStringLiteral("0000000001"), 10))
                       .sql(k));
    };
    carimba(banco(), "DATA_CONFIRMACAO", QTime(0, 31, 0));
    carimba(banco(), "DATA_IMPRESSAO", QTime(0, 40, 0));
    abre();
    depositante();
    msgs.clear();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(ui().lblDescAtendimento->text().simplified(),
              QStringLiteral("Emissão: 01/03/2024 Confirmado em: 04/11/2018 Impresso em: 04/11/2018"));
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());

    // The closing's stamp in that hour as well: once its service's update is committed, another
    // station moves the stamp there, before the window reads the service again.
    const std::unique_ptr<dao::Database> outra = tdb->open();
    bool servicoEncerrando = false;
    banco().setStatementHook([&](const QString &sql, dao::HookStage stage) {
        if (stage == dao::HookStage::Before && sql.startsWith(QLatin1String("UPDATE ATENDIMENTO SET MATR_ENCERRAMENTO")))
            servicoEncerrando = true;
        else if (stage == dao::HookStage::Committed && servicoEncerrando) {
            servicoEncerrando = false;
            carimba(*outra, "DATA_ENCERRAMENTO", QTime(0, 45, 30));
        }
    });
    msgs.clear();
    clica(ui().cmdCalcular);
    banco().setStatementHook({});
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_EQ(ui().lblDescAtendimento->text().simplified(),
              QStringLiteral("Emissão: 01/03/2024 Confirmado em: 04/11/2018 Impresso em: 04/11/2018 Encerrado em: 04/11/2018"));
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM ORDEMEXP WHERE STATUS_OE = 'E'")).value(0).toLongLong(), 2);
    const dao::Recordset encerrado = banco().openRecordset(
        QStringLiteral("SELECT DATA_ENCERRAMENTO FROM ATENDIMENTO WHERE ATENDIMENTO = '0000000001'"));
    EXPECT_EQ(TextoDataHoraBarras(DataHoraLida(encerrado.value(0))), QStringLiteral("04/11/2018 00:45:30"));

    // Typed again: closed.
    ui().txtAtendimento->setFocus();
    msgs.clear();
    confirma(ui().txtAtendimento, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_TRUE(ui().lblDescAtendimento->text().contains(QStringLiteral(" Encerrado em: 04/11/2018")));
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    EXPECT_EQ(fins, 0);
}

// The demo as it is loaded: the service whose order notes the README offers.
class EncerramentoDemoTest : public JanelaEncerramentoTest
{
protected:
    void preparaDados() override
    {
        inicio = test::fotografaEstoque(banco());
        travasDemo = test::travas(banco());
    }
};

TEST_F(EncerramentoDemoTest, TheDemoServiceListsItsOrdersAndTheOpenOneShowsItsNotes)
{
    abre();
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("4"));
    ASSERT_EQ(foco(), ui().txtAtendimento);
    confirma(ui().txtAtendimento, QStringLiteral("803"));
    // Its open order is on no manifest: nothing to close, and the grid shows both orders.
    EXPECT_EQ(msgs.texts(), QStringList{TextoOrdensSemRomaneio});
    ASSERT_TRUE(grade().isVisible());
    ASSERT_EQ(ordens(), (QStringList{QStringLiteral("0000491005"), QStringLiteral("0000491006")}));
    EXPECT_EQ(linha(grade(), 1).mid(11, 2), (QStringList{"N", ""}));
    EXPECT_EQ(linha(grade(), 2).mid(11, 2), (QStringList{"S", "0000000001"}));

    msgs.clear();
    duploClique(linhaDa(QStringLiteral("0000491005")));
    frmMovZQOeb *notas = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QMdiSubWindow *s : area->subWindowList())
            if (auto *o = qobject_cast<frmMovZQOeb *>(s->widget()); o && s->isVisible())
                notas = o;
        return notas != nullptr;
    }));
    EXPECT_EQ(notas->ui.txtObservações->toPlainText(),
              QStringLiteral("ENTREGAR NA DOCA 4 DO CENTRO DE DISTRIBUICAO DO CLIENTE, DE SEGUNDA A SABADO, DAS 7H AS 15H. "
                             "AGENDAR PELO (85) 3224-5510."));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(fins, 0);
}

}   // namespace
}   // namespace zq

// The closing of a service's shipped orders on both engines: the closable-order rule, the issue
// oldest entry first, the refusals before any posting, the range and the service's closing, a run
// across midnight; two connections as two stations, a station killed inside its second order,
// and faults injected at the run's steps; a closed order's volumes and manifest against another
// station; a database that cannot grow and a connection ended under the run. After every test the
// stock invariants hold and no closing lock is left unless the test leaves one on purpose.

#include "Estacoes.h"
#include "FalhaInjetada.h"
#include "Expedicao.h"
#include "Estoque.h"
#include "NumerosExpedicao.h"
#include "ScriptedMessages.h"
#include "PostagemTeste.h"
#include "TestDb.h"
#include "tests/shell/AcessoTeste.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "shell/Identificacao.h"
#include "shipping/EncerramentoAtendimento.h"
#include "shipping/Romaneios.h"
#include "shipping/Volumes.h"
#include "stock/Bloqueios.h"
#include "stock/MovimentoManual.h"
#include "stock/Movimentos.h"

#include <QElapsedTimer>
#include <atomic>
#include <optional>
#include <csignal>
#include <chrono>
#include <thread>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zq {
namespace {

// Another station: one operation on a connection of its own thread, its outcome as a number.
class EstacaoParalela
{
public:
    using Operacao = std::function<int(const PostoEstoque &)>;
    EstacaoParalela(const test::TestDatabase &tdb, Operacao op, ObservadorPassos observador = {})
        : m_thread([this, &tdb, op = std::move(op), observador = std::move(observador)] {
              try {
                  auto banco = tdb.open(dao::Database::Options{8000});
                  PostoEstoque posto(*banco, QStringLiteral("01"), QStringLiteral("USUB"), tdb.serverKind());
                  posto.observador = observador;
                  operando = true;
                  resultado = op(posto);
              } catch (const std::exception &e) {
                  erro = QString::fromUtf8(e.what());
              }
              operando = true;
          })
    {
    }
    ~EstacaoParalela() { termina(); }
    void termina()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::atomic<int> resultado{-1};
    QString erro;
    std::atomic<bool> operando{false};   // its connection is open and its operation runs

private:
    std::thread m_thread;
};

using namespace encerramento;
using atendimento::ChaveAtendimento;

const QString Unid = QStringLiteral("01");
const QString Dep = QStringLiteral("00001");
const QString OE5 = QStringLiteral("0000000005");
const QString OE6 = QStringLiteral("0000000006");

class EncerramentoTest : public test::PostagemTeste
{
protected:
    void SetUp() override
    {
        PostagemTeste::SetUp();   // the session and the clock row
        estoque()
            .local(QStringLiteral("EXP1"), Dep, QStringLiteral("E"))
            .local(QStringLiteral("EXP2"), Dep, QStringLiteral("E"))
            .local(QStringLiteral("ARM1"), Dep, QStringLiteral("S"))
            .local(QStringLiteral("BLQ1"), Dep, QStringLiteral("E"), true)
            .local(QStringLiteral("INA1"), Dep, QStringLiteral("E"), false, QStringLiteral("D"))
            .local(QStringLiteral("OUT1"), QStringLiteral("00002"), QStringLiteral("E"))
            .documento(DocumentoBaixa, QStringLiteral("BAIXA POR ATENDIMENTO"), QStringLiteral("-"), QStringLiteral("N"))
            .documento(QStringLiteral("SAI"), QStringLiteral("SAIDA"), QStringLiteral("-"));
        exp = std::make_unique<test::MontaExpedicao>(*db, kind());
        exp->item(QStringLiteral("A"), QStringLiteral("EXP1"), 12).item(QStringLiteral("B"), QStringLiteral("EXP1"), 12);
        dbA = tdb->open(dao::Database::Options{3000});
        dbB = tdb->open(dao::Database::Options{3000});
    }

    void TearDown() override
    {
        if (!HasFatalFailure()) {
            EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
            if (!travasDeixadas) {
                EXPECT_EQ(test::travas(*db), QStringList());
            }
        }
        exp.reset();
        dbA.reset();
        dbB.reset();
        PostagemTeste::TearDown();
    }

    test::MontaEstoque estoque() { return test::MontaEstoque(*db, kind()); }
    PostoEstoque postoA() { return PostoEstoque(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind()); }
    PostoEstoque postoB() { return PostoEstoque(*dbB, QStringLiteral("01"), QStringLiteral("USUB"), kind()); }
    static ChaveAtendimento servico(const QString &numero = QStringLiteral("1"))
    {
        return *ChaveAtendimento::de(QStringLiteral("01"), Unid, Dep, numero);
    }
    static Selecao selecao(const QString &de = QStringLiteral("0000000000"), const QString &ate = QStringLiteral("9999999999"))
    {
        return Selecao{servico(), de, ate};
    }
    // Orders on a confirmed service and on a manifest of their carrier.
    void prontas(const QStringList &ordens, const QStringList &noRomaneio)
    {
        exp->atendimento(QStringLiteral("1"), ordens, atendimento::Estado::AImprimir);
        if (!noRomaneio.isEmpty())
            exp->romaneio(QStringLiteral("0000000001"), noRomaneio);
    }
    void fotografa() { inicio = test::fotografaEstoque(*db); }

    ResultadoEncerramento encerra(const PostoEstoque &p, const Selecao &s = selecao())
    {
        EncerramentoAtendimento run(p, s);
        return run.executa();
    }

    QString saldo(const char *item, const char *local, const char *lote = "")
    {
        return test::saldo(*db, QString::fromLatin1(item), QString::fromLatin1(local), QString::fromLatin1(lote));
    }
    // "item/document/number/location/lot/quantity/sign" of every journal row of the closing.
    QStringList diario()
    {
        QStringList out;
        dao::Recordset rs = db->openRecordset(QStringLiteral(
            "SELECT ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_LOTE, ATRNS_QTD_ESTOQUE, "
            "ATRNS_SINAL, ATRNS_APLICACAO, ATRNS_MATRICULA FROM ADMATRNS WHERE ATRNS_DOCUMENTO = 'ATD- ' "
            "ORDER BY ATRNS_NUM_DOCUM, ATRNS_COD_ITEM, ATRNS_QTD_ESTOQUE, ATRNS_LOCALIZACAO, ATRNS_LOTE"));
        for (; !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.text(1), DocumentoBaixa);
            EXPECT_EQ(rs.text(7), QString(15, QLatin1Char(' ')));
            out << QStringList{rs.text(0).trimmed(), rs.text(2), rs.text(3).trimmed(), rs.text(4).trimmed(),
                               Decimal::deValor(rs.value(5)).arredondado(3).textoSQL(3), rs.text(6)}
                       .join(QLatin1Char('/'));
        }
        return out;
    }
    // "number/status/user" of an order.
    QString ordem(const QString &numero)
    {
        dao::Recordset rs = db->openRecordset(
            Comando::selecao(QStringLiteral("STATUS_OE, MATR_ENCERRA_OE, DATA_ENCERRA_OE"), QStringLiteral("ORDEMEXP"))
                .onde(QStringLiteral("NUMERO_OE"), Texto(numero, 10))
                .sql(kind()));
        if (rs.eof())
            return {};
        const QString status = rs.text(0).trimmed();
        EXPECT_EQ(status == QLatin1String("E"), !rs.value(2).isNull()) << numero.toStdString();
        return status + QLatin1Char('/') + rs.text(1).trimmed();
    }
    bool servicoEncerrado()
    {
        dao::Recordset rs = db->openRecordset(
            Comando::selecao(QStringLiteral("DATA_ENCERRAMENTO, MATR_ENCERRAMENTO"), QStringLiteral("ATENDIMENTO"))
                .onde(servico().condicoes())
                .sql(kind()));
        return !rs.eof() && !rs.value(0).isNull();
    }
    long conta(const QString &sql) { return db->openRecordset(sql).value(0).toLongLong(); }

    std::unique_ptr<test::MontaExpedicao> exp;
    std::unique_ptr<dao::Database> dbA, dbB;
    test::FotoEstoque inicio;
    test::ScriptedMessages msgs;
    bool travasDeixadas = false;
};

TEST_F(EncerramentoTest, ClosableOrdersFollowTheRuleEverywhere)
{
    exp->ordem(OE1, {{"A", "1"}})                 // closable
        .ordem(OE2, {{"A", "1"}})                 // on no manifest
        .ordem(OE3, {{"A", "1"}}, true)           // closed
        .ordem(OE4, {})                           // without lines
        .ordem(OE5, {{"A", "1"}})                 // on the manifest of another carrier
        .ordem(OE6, {{"A", "1"}});                // outside the range
    prontas({OE1, OE2, OE3, OE4, OE5, OE6}, {OE1, OE3, OE4, OE6});
    exp->romaneio(QStringLiteral("0000000001"), {OE5}, {}, QStringLiteral("00300"));
    const PostoEstoque p = postoA();
    const auto numeros = [&](const QString &sql) {
        QStringList out;
        for (dao::Recordset rs = p.consulta(sql); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        out.removeDuplicates();
        return out;
    };
    const Selecao s = selecao(OE1, OE5);
    EXPECT_EQ(numeros(SelecaoEncerraveis(s, QStringLiteral("ATENDIMENTODET.NUMERO_OE")).resto(QStringLiteral("ORDER BY 1")).sql(kind())),
              QStringList{OE1});
    // The pick list: neither the range nor the lines count.
    EXPECT_EQ(numeros(SqlListaOrdens(servico(), kind())), (QStringList{OE1, OE4, OE6}));
    EXPECT_EQ(ConfereFaixa(p, s), SituacaoFaixa::Encerraveis);
    EXPECT_EQ(ConfereFaixa(p, selecao(OE2, OE2)), SituacaoFaixa::SemRomaneio);
    EXPECT_EQ(ConfereFaixa(p, selecao(OE3, OE4)), SituacaoFaixa::SemOrdensAbertas);
    // The orders a closing leaves open for want of a manifest: another carrier's counts as none.
    EXPECT_EQ(OrdensSemRomaneio(p, s), (QStringList{OE2, OE5}));
    EXPECT_EQ(OrdensSemRomaneio(p, selecao(OE1, OE1)), QStringList());

    // A service not confirmed offers nothing to close.
    db->execute(QStringLiteral("UPDATE ATENDIMENTO SET DATA_CONFIRMACAO = NULL, DATA_IMPRESSAO = NULL"));
    EXPECT_EQ(numeros(SelecaoEncerraveis(s, QStringLiteral("ATENDIMENTODET.NUMERO_OE")).sql(kind())), QStringList());
}

TEST_F(EncerramentoTest, IssuesTheOldestLotsFirstAndClosesOrderAndService)
{
    exp->ordem(OE1, {{"A", "10"}});
    prontas({OE1}, {OE1});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), QStringLiteral("L1"), QStringLiteral("4.000"), QStringLiteral("20240101"))
        .saldo(QStringLiteral("A"), QStringLiteral("EXP2"), QStringLiteral("L2"), QStringLiteral("4.000"), QStringLiteral("20240102"))
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), QStringLiteral("L3"), QStringLiteral("5.000"), QStringLiteral("20240103"));
    fotografa();

    EncerramentoAtendimento run(postoA(), selecao());
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(diario(), (QStringList{"A/0000000001/EXP1/L1/-4.000/-", "A/0000000001/EXP2/L2/-4.000/-",
                                     "A/0000000001/EXP1/L3/-2.000/-"}));
    EXPECT_EQ(saldo("A", "EXP1", "L1"), QString());
    EXPECT_EQ(saldo("A", "EXP2", "L2"), QString());
    EXPECT_EQ(saldo("A", "EXP1", "L3"), QStringLiteral("3.000"));
    EXPECT_EQ(ordem(OE1), QStringLiteral("E/USUA"));
    EXPECT_TRUE(servicoEncerrado());
    EXPECT_TRUE(run.servicoEncerrado());
    EXPECT_EQ(run.encerradas(), QStringList{OE1});
    EXPECT_EQ(fins, 0);

    // A run that finds the service closed since the window's check (a closing left due on the
    // connection given back meanwhile, another station) is done, not refused.
    EncerramentoAtendimento depois(postoA(), selecao());
    EXPECT_EQ(depois.executa(), ResultadoEncerramento::Executado);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(depois.servicoEncerrado());
    EXPECT_EQ(diario().size(), 3);
}

TEST_F(EncerramentoTest, OnlyTheDepositorsUsableShippingStockIsIssuedAndLinesOfAnItemAreOne)
{
    exp->ordem(OE1, {{"A", "6"}, {"A", "4"}, {"B", "2"}});
    prontas({OE1}, {OE1});
    // Older rows in every location that does not count.
    for (const char *local : {"ARM1", "BLQ1", "INA1", "OUT1"})
        estoque().saldo(QStringLiteral("A"), QString::fromLatin1(local), {}, QStringLiteral("50.000"), QStringLiteral("20230101"));
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP2"), {}, QStringLiteral("7.000"));
    fotografa();

    EXPECT_EQ(encerra(postoA()), ResultadoEncerramento::Executado);
    EXPECT_EQ(diario(), (QStringList{"A/0000000001/EXP1//-10.000/-", "B/0000000001/EXP2//-2.000/-"}));
    for (const char *local : {"ARM1", "BLQ1", "INA1", "OUT1"})
        EXPECT_EQ(saldo("A", local), QStringLiteral("50.000")) << local;
    EXPECT_EQ(saldo("B", "EXP2"), QStringLiteral("5.000"));
}

TEST_F(EncerramentoTest, RefusalsPostNothingAndReleaseTheirLocks)
{
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString mensagem;
        QStringList travas;   // left after the run
    };
    const std::vector<Caso> casos = {
        {"6 + 5 against 10", [] {}, TextoQuantidadeEncerramento, {}},
        {"no document", [this] { db->execute(QStringLiteral("DELETE FROM GRLADOCU WHERE ADOCU_CODIGO = 'ATD- '")); },
         TextoDocumentoBaixa, {}},
        {"generic document",
         [this] { db->execute(QStringLiteral("UPDATE GRLADOCU SET ADOCU_GENERICO = 'S' WHERE ADOCU_CODIGO = 'ATD- '")); },
         TextoDocumentoBaixa, {}},
        {"an item locked by another user",
         [this] { test::insereTrava(*tdb, *db, "OUTRO", "B", "ZYMZQTL"); }, TextoItemBloqueado,
         {QStringLiteral("OUTRO/ZYMZQTL")}},
        {"nothing closable in the range", [] {}, TextoSemProdutosEncerrar, {}},
    };
    exp->ordem(OE1, {{"A", "6"}, {"B", "1"}}).ordem(OE2, {{"A", "5"}, {"B", "1"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        c.prepara();
        const Selecao s = QLatin1String(c.nome).startsWith(QLatin1String("nothing")) ? selecao(OE3, OE6) : selecao();
        EXPECT_EQ(encerra(postoA(), s), ResultadoEncerramento::Recusado);
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(test::travas(*db), c.travas);
        EXPECT_EQ(diario(), QStringList());
        EXPECT_EQ(ordem(OE1), QStringLiteral("/"));
        EXPECT_FALSE(servicoEncerrado());
        // Back to the fixture.
        db->execute(QStringLiteral("DELETE FROM GRLALOCK"));
        db->execute(QStringLiteral("DELETE FROM GRLADOCU WHERE ADOCU_CODIGO = 'ATD- '"));
        estoque().documento(DocumentoBaixa, QStringLiteral("BAIXA POR ATENDIMENTO"), QStringLiteral("-"), QStringLiteral("N"));
    }
}

TEST_F(EncerramentoTest, ARangeLeavesTheRestOpenAndTheLastOrderClosesTheService)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    EXPECT_EQ(encerra(postoA(), selecao(OE1, OE1)), ResultadoEncerramento::Executado);
    EXPECT_EQ(ordem(OE1), QStringLiteral("E/USUA"));
    EXPECT_EQ(ordem(OE2), QStringLiteral("/"));
    EXPECT_FALSE(servicoEncerrado());
    EXPECT_EQ(ConfereFaixa(postoA(), selecao(OE1, OE1)), SituacaoFaixa::SemOrdensAbertas);

    EXPECT_EQ(encerra(postoB(), selecao(OE2, OE2)), ResultadoEncerramento::Executado);
    EXPECT_EQ(ordem(OE2), QStringLiteral("E/USUB"));
    EXPECT_TRUE(servicoEncerrado());
    EXPECT_EQ(saldo("A", "EXP1"), QStringLiteral("5.000"));
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(EncerramentoTest, ARunAcrossMidnightKeepsItsDateWhileTheTimeFollowsTheClock)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    std::vector<QDateTime> relogio = {QDateTime(QDate(2024, 3, 4), QTime(23, 59, 58)), QDateTime(QDate(2024, 3, 4), QTime(23, 59, 59)),
                                      QDateTime(QDate(2024, 3, 5), QTime(0, 0, 5)), QDateTime(QDate(2024, 3, 5), QTime(0, 0, 6))};
    size_t leituras = 0;
    EncerramentoAtendimento run(postoA(), selecao());
    run.relogio = [&] { return relogio.at(std::min(leituras++, relogio.size() - 1)); };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
    QStringList carimbos;
    for (dao::Recordset rs = db->openRecordset(QStringLiteral(
             "SELECT ATRNS_NUM_DOCUM, ATRNS_DATA, ATRNS_HORA FROM ADMATRNS ORDER BY ATRNS_NUM_DOCUM"));
         !rs.eof(); rs.moveNext())
        carimbos << rs.text(0) + QLatin1Char(' ') + rs.text(1) + QLatin1Char(' ') + rs.text(2);
    EXPECT_EQ(carimbos, (QStringList{"0000000001 20240304 23595900-0", "0000000002 20240304 00000500-0"}));
    EXPECT_TRUE(servicoEncerrado());
}

TEST_F(EncerramentoTest, TwoStationsClosingOneServiceIssueEachOrderOnce)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}, {"B", "1"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    // B runs while A holds its locks: refused, B's locks gone, A's kept.
    {
        ResultadoEncerramento rb{};
        QStringList travasDeA;
        EncerramentoAtendimento a(postoA(), selecao());
        a.observador = [&](PassoEncerramento p, const QString &) {
            if (p != PassoEncerramento::AposBloqueios)
                return;
            rb = encerra(postoB());
            travasDeA = test::travas(*db);
        };
        EXPECT_EQ(a.executa(), ResultadoEncerramento::Executado);
        EXPECT_EQ(rb, ResultadoEncerramento::Recusado);
        EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
        EXPECT_EQ(travasDeA, (QStringList{"USUA/ZYMZQBAX", "USUA/ZYMZQBAX"}));
    }
    EXPECT_EQ(diario(), (QStringList{"A/0000000001/EXP1//-3.000/-", "A/0000000002/EXP1//-2.000/-", "B/0000000002/EXP1//-1.000/-"}));

    // A second service: B reads its items, A closes the whole service before B locks; B finds
    // nothing left.
    exp->ordem(OE3, {{"A", "1"}});
    exp->atendimento(QStringLiteral("2"), {OE3}, atendimento::Estado::AImprimir);
    exp->romaneio(QStringLiteral("0000000002"), {OE3});
    msgs.clear();
    const Selecao segundo{*ChaveAtendimento::de(QStringLiteral("01"), Unid, Dep, QStringLiteral("2"))};
    ResultadoEncerramento ra{};
    EncerramentoAtendimento b(postoB(), segundo);
    b.observador = [&](PassoEncerramento p, const QString &) {
        if (p == PassoEncerramento::AposItens)
            ra = encerra(postoA(), segundo);
    };
    EXPECT_EQ(b.executa(), ResultadoEncerramento::Recusado);
    EXPECT_EQ(ra, ResultadoEncerramento::Executado);
    // In the closing's own words: the orders went between its two reads.
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemProdutosAEncerrar});
    EXPECT_EQ(ordem(OE3), QStringLiteral("E/USUA"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_NUM_DOCUM = '0000000003'")), 1);
    EXPECT_EQ(saldo("A", "EXP1"), QStringLiteral("4.000"));
}

TEST_F(EncerramentoTest, AClosingKilledInsideItsSecondOrderLeavesItWholeUntilTheNextRun)
{
    test::insereEmpresas(*tdb, *db);
    test::insereUsuario(*tdb, *db, "USUC", "'QPTJ6NNG'", "'20240115'", "S", {"01"});   // password ABC12345
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}, {"B", "1"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        close(canal[0]);
        try {
            auto dbc = tdb->open();
            PostoEstoque c(*dbc, QStringLiteral("01"), QStringLiteral("USUC"), kind());
            c.observador = [&](PassoPostagem passo, const QString &ordem) {
                if (passo == PassoPostagem::AntesConfirmacao && ordem == OE2) {
                    const char marca = 'x';
                    (void)!write(canal[1], &marca, 1);
                    for (;;)
                        pause();
                }
            };
            encerra(c);
        } catch (...) {
        }
        _exit(1);
    }
    close(canal[1]);
    pollfd espera{canal[0], POLLIN, 0};
    const bool chegou = poll(&espera, 1, 30000) == 1;
    kill(filho, SIGKILL);
    int status = 0;
    waitpid(filho, &status, 0);
    close(canal[0]);
    ASSERT_TRUE(chegou) << "the child never reached its second commit";

    EXPECT_EQ(ordem(OE1), QStringLiteral("E/USUC"));
    EXPECT_EQ(ordem(OE2), QStringLiteral("/"));
    EXPECT_EQ(diario(), QStringList{"A/0000000001/EXP1//-3.000/-"});
    EXPECT_EQ(saldo("A", "EXP1"), QStringLiteral("7.000"));
    EXPECT_EQ(saldo("B", "EXP1"), QStringLiteral("10.000"));
    EXPECT_FALSE(servicoEncerrado());
    EXPECT_EQ(test::travas(*db), (QStringList{"USUC/ZYMZQBAX", "USUC/ZYMZQBAX"}));

    // The dead station's locks refuse the items; the refused run keeps them.
    EXPECT_EQ(encerra(postoA()), ResultadoEncerramento::Recusado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    EXPECT_EQ(test::travas(*db), (QStringList{"USUC/ZYMZQBAX", "USUC/ZYMZQBAX"}));

    // That user's next login deletes them; a new closing issues the second order once.
    sessao().BancoDados = tdb->open();
    Identificacao id([] { return QDate(2024, 3, 1); });
    CamposLogin campos{QStringLiteral("USUC"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    msgs.clear();
    ASSERT_EQ(id.ValidaLogin(campos), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(test::travas(*db), QStringList());
    msgs.clear();
    EXPECT_EQ(encerra(PostoEstoque::daSessao()), ResultadoEncerramento::Executado) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(diario(), (QStringList{"A/0000000001/EXP1//-3.000/-", "A/0000000002/EXP1//-2.000/-", "B/0000000002/EXP1//-1.000/-"}));
    EXPECT_EQ(ordem(OE2), QStringLiteral("E/USUC"));
    EXPECT_TRUE(servicoEncerrado());
}

TEST_F(EncerramentoTest, AFailedMovementRollsItsOrderBackAndALaterRunIssuesItOnce)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}, {"B", "1"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    // A statement refused by related rows at the second order's second movement.
    QString ordemAtual;
    int lotes = 0;
    EncerramentoAtendimento run(postoA(), selecao());
    run.observador = [&](PassoEncerramento p, const QString &chave) {
        if (p == PassoEncerramento::AntesOrdem)
            ordemAtual = chave;
        if (p == PassoEncerramento::AntesLote && ordemAtual == OE2 && ++lotes == 2)
            throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::RelatedRows, QStringLiteral("FK"));
    };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistrosAssociados + QLatin1Char('\n') + TextoOrdensNaoEncerradas + QStringLiteral(": ")
                                        + OE2 + QLatin1Char('.')});
    EXPECT_EQ(run.encerradas(), QStringList{OE1});
    EXPECT_EQ(run.recusadas(), QStringList{OE2});
    EXPECT_EQ(diario(), QStringList{"A/0000000001/EXP1//-3.000/-"});
    EXPECT_EQ(ordem(OE2), QStringLiteral("/"));
    EXPECT_EQ(saldo("A", "EXP1"), QStringLiteral("7.000"));
    EXPECT_FALSE(servicoEncerrado());
    EXPECT_EQ(fins, 0);

    msgs.clear();
    EXPECT_EQ(encerra(postoA()), ResultadoEncerramento::Executado);
    EXPECT_EQ(diario(), (QStringList{"A/0000000001/EXP1//-3.000/-", "A/0000000002/EXP1//-2.000/-", "B/0000000002/EXP1//-1.000/-"}));
    EXPECT_TRUE(servicoEncerrado());
}

TEST_F(EncerramentoTest, StockTakenByALockIgnoringProgramRollsTheOrderBackAndNamesIt)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"B", "4"}});
    prontas({OE1, OE2}, {OE1, OE2});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), QStringLiteral("L1"), QStringLiteral("2.000"), QStringLiteral("20240101"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP2"), QStringLiteral("L2"), QStringLiteral("5.000"), QStringLiteral("20240102"));
    fotografa();

    // After the check, another program issues the whole second row of B.
    const PostoEstoque b = postoB();
    EncerramentoAtendimento run(postoA(), selecao());
    run.observador = [&](PassoEncerramento p, const QString &chave) {
        if (p != PassoEncerramento::AntesOrdem || chave != OE2)
            return;
        TransacaoEstoque t(b);
        GravaLancamento(b, Lancamento::movimento(Unid, QStringLiteral("B"), QStringLiteral("SAI"), QStringLiteral("1"), QStringLiteral("EXP2"),
                                                 QStringLiteral("L2"), Carimbo{QStringLiteral("20240301"), QStringLiteral("100000")},
                                                 QStringLiteral("-"), Decimal(5), QString()));
        ASSERT_TRUE(BaixaSaldo(b, ChaveSaldo{Unid, QStringLiteral("B"), QStringLiteral("EXP2"), QStringLiteral("L2")}, Decimal(5)));
        t.confirma();
    };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoOrdensSemSaldo + OE2});
    EXPECT_EQ(run.semSaldo(), QStringList{OE2});
    EXPECT_EQ(diario(), QStringList{"A/0000000001/EXP1//-3.000/-"});
    EXPECT_EQ(saldo("B", "EXP1", "L1"), QStringLiteral("2.000"));
    EXPECT_EQ(ordem(OE2), QStringLiteral("/"));
    EXPECT_FALSE(servicoEncerrado());
}

TEST_F(EncerramentoTest, AnUnexpectedErrorEndsTheProgramAndLeavesNoLock)
{
    exp->ordem(OE1, {{"A", "3"}, {"B", "1"}});
    prontas({OE1}, {OE1});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    EncerramentoAtendimento run(postoA(), selecao());
    run.observador = [&](PassoEncerramento p, const QString &item) {
        if (p == PassoEncerramento::AntesLote && item.trimmed() == QLatin1String("B"))
            throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch"));
    };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Erro);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(test::travas(*db), QStringList());
    EXPECT_EQ(diario(), QStringList());
    EXPECT_EQ(ordem(OE1), QStringLiteral("/"));
}

// What another station tries on an order that the closing closes: its outcome when the order is
// closed.
struct OperacaoNaOrdem {
    const char *nome;
    std::function<int(const PostoEstoque &, const QString &ordem, const QString &romaneio)> faz;
    int recusa;
};

const std::vector<OperacaoNaOrdem> &operacoesNaOrdem()
{
    static const std::vector<OperacaoNaOrdem> ops = {
        {"volume deleted",
         [](const PostoEstoque &p, const QString &o, const QString &) {
             return int(volumes::ExcluiVolume(p, {atendimento::ChaveDepositante(QStringLiteral("01"), Unid, Dep), o,
                                                  QStringLiteral("00001"), QStringLiteral("A")}));
         },
         int(volumes::DesfechoVolume::Encerrada)},
        {"volume changed",
         [](const PostoEstoque &p, const QString &o, const QString &) {
             return int(volumes::AlteraVolume(p, {atendimento::ChaveDepositante(QStringLiteral("01"), Unid, Dep), o,
                                                  QStringLiteral("00001"), QStringLiteral("A")},
                                              Decimal(1)));
         },
         int(volumes::DesfechoVolume::Encerrada)},
        {"manifest cancelled",
         [](const PostoEstoque &p, const QString &, const QString &r) {
             return int(romaneio::CancelaRomaneio(
                 p, romaneio::ChaveRomaneio{QStringLiteral("01"), Unid, r, QStringLiteral("T"), QStringLiteral("00200")}));
         },
         int(romaneio::DesfechoCancelamento::Encerrada)},
        {"order taken off its manifest",
         [](const PostoEstoque &p, const QString &o, const QString &r) {
             return int(romaneio::RetiraOrdem(
                 p, romaneio::ChaveRomaneio{QStringLiteral("01"), Unid, r, QStringLiteral("T"), QStringLiteral("00200")},
                 romaneio::OrdemChave{QStringLiteral("D"), Dep, o}));
         },
         int(romaneio::DesfechoRetirada::Encerrada)},
    };
    return ops;
}

TEST_F(EncerramentoTest, AClosedOrderKeepsItsVolumesAndItsManifestAgainstAnotherStation)
{
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("100.000"));
    // One service, order and manifest per operation: order k of 3 units in one volume.
    const std::vector<OperacaoNaOrdem> &ops = operacoesNaOrdem();
    for (size_t k = 0; k < ops.size(); ++k) {
        const QString n = QString::number(k + 1);
        const QString o = n.rightJustified(10, QLatin1Char('0'));
        exp->ordem(o, {{"A", "3"}});
        exp->atendimento(n, {o}, atendimento::Estado::AImprimir);
        exp->romaneio(o, {o});
        exp->volume(o, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("3"));
    }
    fotografa();

    for (size_t k = 0; k < ops.size(); ++k) {
        const OperacaoNaOrdem &op = ops[k];
        SCOPED_TRACE(op.nome);
        const QString n = QString::number(k + 1);
        const QString o = n.rightJustified(10, QLatin1Char('0'));
        // Station B acts while A's closing holds the order, just before A's commit.
        std::unique_ptr<EstacaoParalela> b;
        PostoEstoque a = postoA();
        a.observador = [&](PassoPostagem passo, const QString &chave) {
            if (passo != PassoPostagem::AntesConfirmacao || chave != o || b)
                return;
            b = std::make_unique<EstacaoParalela>(*tdb, [&](const PostoEstoque &p) { return op.faz(p, o, o); });
            test::EsperaOutraEstacaoBloqueada(*tdb, b->operando);
        };
        EncerramentoAtendimento run(a, Selecao{*ChaveAtendimento::de(QStringLiteral("01"), Unid, Dep, n)});
        EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
        ASSERT_TRUE(b);
        b->termina();
        EXPECT_EQ(b->erro, QString());
        EXPECT_EQ(b->resultado, op.recusa);
        EXPECT_EQ(run.encerradas(), QStringList{o});
        // Afterwards, once more: refused again.
        EXPECT_EQ(op.faz(postoB(), o, o), op.recusa);

        EXPECT_EQ(ordem(o), QStringLiteral("E/USUA"));
        EXPECT_EQ(test::VolumesDaOrdem(*db, o), QStringList{"00001 A 3.000"});
        EXPECT_TRUE(test::OrdensEmRomaneios(*db).contains(o + QLatin1Char(' ') + o)) << test::OrdensEmRomaneios(*db).join('|').toStdString();
        EXPECT_TRUE(test::Romaneios(*db).contains(o));
    }
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(diario().size(), ops.size());
}

TEST_F(EncerramentoTest, ACancelThatComesFirstLeavesTheOrderOpenAndOffItsManifest)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}});
    exp->atendimento(QStringLiteral("1"), {OE1, OE2}, atendimento::Estado::AImprimir);
    exp->romaneio(R1, {OE1});
    exp->romaneio(QStringLiteral("0000000002"), {OE2});
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    // B cancels the first manifest and holds its transaction until A's closing waits for it.
    std::atomic<bool> bSegura{false}, aOperando{false};
    EstacaoParalela b(
        *tdb,
        [](const PostoEstoque &p) {
            return int(romaneio::CancelaRomaneio(
                p, romaneio::ChaveRomaneio{QStringLiteral("01"), Unid, R1, QStringLiteral("T"), QStringLiteral("00200")}));
        },
        [&](PassoPostagem passo, const QString &) {
            if (passo != PassoPostagem::AntesConfirmacao)
                return;
            bSegura = true;
            test::EsperaOutraEstacaoBloqueada(*tdb, aOperando);
        });
    // A starts once B holds its rows: B took the order and deleted the manifest, its commit
    // comes next (on SQLite it holds the write lock).
    QElapsedTimer t;
    t.start();
    while (!bSegura && t.elapsed() < 30000)
        std::this_thread::yield();
    ASSERT_TRUE(bSegura) << "B never held the manifest's rows";
    aOperando = true;
    EXPECT_EQ(encerra(postoA()), ResultadoEncerramento::Executado);
    b.termina();
    EXPECT_EQ(b.erro, QString());
    EXPECT_EQ(b.resultado, int(romaneio::DesfechoCancelamento::Cancelado));
    // The closing read the order before the cancel's commit (PostgreSQL, where it waited for the
    // cancel's rows) and names it, or after it (SQLite, where the cancel's transaction came
    // first) and never saw it closable.
    if (!msgs.texts().isEmpty()) {
        EXPECT_EQ(msgs.texts(), QStringList{TextoOrdensFora + OE1});
    }
    EXPECT_EQ(ordem(OE1), QStringLiteral("/"));
    EXPECT_EQ(ordem(OE2), QStringLiteral("E/USUA"));
    EXPECT_EQ(test::OrdensEmRomaneios(*db), QStringList{"0000000002 0000000002"});
    EXPECT_EQ(diario(), QStringList{"A/0000000002/EXP1//-2.000/-"});
    EXPECT_FALSE(servicoEncerrado());
}

TEST_F(EncerramentoTest, ADatabaseThatCannotGrowRollsTheOrderBackAndTheRunGoesOn)
{
    // The first order takes 120 lots, one journal row each: more than the file's free room; the
    // second takes one.
    exp->ordem(OE1, {{"A", "120"}}).ordem(OE2, {{"B", "1"}});
    prontas({OE1, OE2}, {OE1, OE2});
    for (int i = 1; i <= 120; ++i)
        estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("1.000"));
    estoque().saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    if (tdb->engine() == test::TestEngine::Sqlite) {
        // The file may not grow on A's connection: SQLite's "database or disk is full".
        db->openRecordset(QStringLiteral("VACUUM"));
        const QString paginas = dbA->openRecordset(QStringLiteral("PRAGMA page_count")).text(0);
        dbA->openRecordset(QStringLiteral("PRAGMA max_page_count = ") + paginas);
    } else {
        // The server's own "could not extend file" for the first order's journal rows.
        tdb->runSql(*db, QStringLiteral(
            "CREATE FUNCTION zq_disco_cheio() RETURNS trigger AS $$ BEGIN "
            "IF NEW.ATRNS_NUM_DOCUM = '0000000001' THEN "
            "RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; END IF; "
            "RETURN NEW; END $$ LANGUAGE plpgsql;\n"
            "CREATE TRIGGER zq_disco_cheio BEFORE INSERT ON ADMATRNS FOR EACH ROW EXECUTE FUNCTION zq_disco_cheio();\n"));
    }

    EncerramentoAtendimento run(postoA(), selecao());
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
    // The text of a failed statement, and the database's own reason on a line of its own: a full
    // disk is not read as related rows.
    ASSERT_EQ(msgs.texts().size(), 1);
    const QString texto = msgs.texts()[0];
    EXPECT_TRUE(texto.startsWith(TextoRegistrosAssociados + QLatin1Char('\n'))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("disk is full")) || texto.contains(QStringLiteral("No space left"))) << texto.toStdString();
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(run.recusadas(), QStringList{OE1});
    EXPECT_EQ(run.encerradas(), QStringList{OE2});
    EXPECT_EQ(ordem(OE1), QStringLiteral("/"));
    EXPECT_EQ(ordem(OE2), QStringLiteral("E/USUA"));
    EXPECT_EQ(diario(), QStringList{"B/0000000002/EXP1//-1.000/-"});
    EXPECT_EQ(saldo("A", "EXP1", "L001"), QStringLiteral("1.000"));
    EXPECT_EQ(saldo("B", "EXP1"), QStringLiteral("9.000"));
    EXPECT_FALSE(servicoEncerrado());
}

TEST_F(EncerramentoTest, AServiceWhoseClosingKeepsFailingIsClosedByTheConnectionsNextStatement)
{
    exp->ordem(OE1, {{"A", "1"}});
    prontas({OE1}, {OE1});
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    // Every update of the service refused as on a full disk, while the disk stays full.
    bool cheio = true;
    dbA->setStatementHook([&](const QString &sql, dao::HookStage stage) {
        if (cheio && stage == dao::HookStage::Before && sql.startsWith(QStringLiteral("UPDATE ATENDIMENTO SET MATR_ENCERRAMENTO")))
            throw test::ErroDiscoCheio(dbA->engine());
    });

    EncerramentoAtendimento run(postoA(), selecao());
    run.executa();
    EXPECT_EQ(fins, 0);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith(TextoOrdensEncerradas + QStringLiteral(": ") + OE1 + QStringLiteral(".\n")
                                           + TextoAtendimentoNaoEncerrado + QLatin1Char('\n')))
        << msgs.texts()[0].toStdString();
    EXPECT_EQ(run.encerradas(), QStringList{OE1});
    EXPECT_FALSE(servicoEncerrado());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM GRLALOCK")), 0);

    // Room again: the station's next statement, whatever it is, closes the service first.
    cheio = false;
    dbA->openRecordset(QStringLiteral("SELECT 1 FROM GRLALOCK WHERE 1 = 0"));
    dbA->setStatementHook({});
    EXPECT_TRUE(servicoEncerrado());
    EXPECT_FALSE(dbA->keepsCleanups()) << "a clean-up of the first try is left kept";
}

// The service's update refused once: its second try closes it, and the run's one clean-up of the
// service's closing goes with it (none of the first try's is left kept on the connection).
TEST_F(EncerramentoTest, TheServicesSecondTryUsesTheCleanUpOfTheFirst)
{
    exp->ordem(OE1, {{"A", "1"}});
    prontas({OE1}, {OE1});
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    int recusas = 1;
    dbA->setStatementHook([&](const QString &sql, dao::HookStage stage) {
        if (stage == dao::HookStage::Before && sql.startsWith(QStringLiteral("UPDATE ATENDIMENTO SET MATR_ENCERRAMENTO"))
            && recusas-- > 0)
            throw test::ErroDiscoCheio(dbA->engine());
    });
    EncerramentoAtendimento run(postoA(), selecao());
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado) << msgs.texts().join('|').toStdString();
    dbA->setStatementHook({});
    EXPECT_EQ(recusas, -1);
    EXPECT_TRUE(servicoEncerrado());
    EXPECT_FALSE(dbA->keepsCleanups());
}

// The same user on three stations: B closes a service; A leaves the program in the middle of B's
// run, holding a lock of its own; C posts an exit of B's item. A gives back only its own lock: B's
// locks hold against C, and B closes every order and the service.
TEST_F(EncerramentoTest, AnotherStationOfTheUserLeavingTheProgramLeavesTheClosingsLocks)
{
    exp->item(QStringLiteral("C"), QStringLiteral("EXP1"), 12);
    const QStringList ordens{OE1, OE2, OE3, OE4};
    for (const QString &o : ordens)
        exp->ordem(o, {{"A", "1"}, {"B", "1"}});
    prontas(ordens, ordens);
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();

    // Station A: the program's session, one of its runs holding item C.
    sessao().MatriculaUsuario = QStringLiteral("USUA");
    sessao().BancoDados = std::move(dbA);
    const PostoEstoque a(*sessao().BancoDados, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    auto travasA = std::make_unique<ConjuntoBloqueios>(a, programa::EntradaSaida);
    ASSERT_TRUE(travasA->bloqueia({QStringLiteral("C")}));

    const PostoEstoque b(*dbB, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    const PostoEstoque c(*db, QStringLiteral("01"), QStringLiteral("USUC"), kind());
    EncerramentoAtendimento run(b, selecao());
    bool saiu = false;
    run.observador = [&](PassoEncerramento p, const QString &chave) {
        if (p != PassoEncerramento::AntesOrdem || chave != OE2)
            return;
        saiu = true;
        LiberaRecursos();   // A leaves: "&Sair", or an error box that closes its main window
        EXPECT_EQ(test::travas(*db), (QStringList{"USUA/ZYMZQBAX", "USUA/ZYMZQBAX"})) << "B's locks stay, A's own went";
        estoque::MovimentoManual saida;
        saida.unidade = Unid;
        saida.item = QStringLiteral("A");
        saida.documento = QStringLiteral("SAI");
        saida.numero = QStringLiteral("1");
        saida.localizacao = QStringLiteral("EXP1");
        saida.sinal = estoque::SinalSaida;
        saida.quantidade = *Decimal::lePonto(QStringLiteral("6"));
        saida.aplicacao = QStringLiteral("APL");
        EXPECT_EQ(estoque::PostaMovimento(c, saida), estoque::ResultadoMovimento::ItemBloqueado);
    };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(saiu);
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    EXPECT_EQ(run.encerradas(), ordens);
    EXPECT_TRUE(servicoEncerrado());
    EXPECT_EQ(saldo("A", "EXP1"), QStringLiteral("6.000"));
    travasA.reset();
    EXPECT_EQ(fins, 0);
}

// Another session holds one of the closing's lock rows as the run releases them (an inspection, or
// a session a network drop left on the server): the closing is reported as done, its release stays
// due, the station's next statements answer in their usual time, and the rows go once free (after
// the clean-up's pause).
TEST_F(EncerramentoTest, AReleaseWhoseRowsAreHeldLeavesTheClosingDoneAndTheStationUnhindered)
{
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite's writer holds the whole file, the run's own writes included";
    exp->ordem(OE1, {{"A", "1"}, {"B", "1"}});
    prontas({OE1}, {OE1});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    std::optional<dao::Transaction> segura;
    EncerramentoAtendimento run(postoA(), selecao());
    run.observador = [&](PassoEncerramento p, const QString &) {
        if (p != PassoEncerramento::AntesServico)
            return;
        segura.emplace(*dbB);
        dbB->execute(QStringLiteral("UPDATE GRLALOCK SET ALOCK_PROGRAMA = ALOCK_PROGRAMA WHERE ALOCK_CHAVE_ARQ LIKE 'A %'"));
    };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::Executado);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(run.servicoEncerrado());
    EXPECT_EQ(test::travas(*db).size(), 2);
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(ordem(OE1), QStringLiteral("E/USUA"));
        postoA().consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
        EXPECT_LT(relogio.elapsed(), 1500) << "the station's statement waited for the held rows (3 s)";
    }
    segura->commit();
    segura.reset();
    // A statement of the station gives them back once the clean-up's pause is over.
    QElapsedTimer espera;
    espera.start();
    while (!test::travas(*db).isEmpty() && espera.elapsed() < dao::KeptCleanups::LongestPauseMs + 10000) {
        postoA().consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(test::travas(*db), QStringList());
}

TEST_F(EncerramentoTest, AConnectionEndedUnderTheRunStopsItWithOneMessage)
{
    exp->ordem(OE1, {{"A", "3"}}).ordem(OE2, {{"A", "2"}, {"B", "1"}}).ordem(OE3, {{"B", "1"}});
    prontas({OE1, OE2, OE3}, {OE1, OE2, OE3});
    estoque()
        .saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"))
        .saldo(QStringLiteral("B"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    const bool postgres = tdb->engine() == test::TestEngine::Postgres;
    const QString pid = postgres ? dbA->openRecordset(QStringLiteral("SELECT pg_backend_pid()")).text(0) : QString();

    // Inside the second order's transaction, after its first movement, the server ends A's
    // session (and waits until it has ended). On SQLite, which has no server, the connection is
    // closed under the run before the second order.
    QString ordemAtual;
    EncerramentoAtendimento run(postoA(), selecao());
    run.observador = [&](PassoEncerramento p, const QString &chave) {
        if (p == PassoEncerramento::AntesOrdem)
            ordemAtual = chave;
        if (ordemAtual != OE2)
            return;
        if (postgres && p == PassoEncerramento::AntesLote && chave.trimmed() == QLatin1String("B"))
            db->openRecordset(QStringLiteral("SELECT pg_terminate_backend(") + pid + QStringLiteral(", 10000)"));
        if (!postgres && p == PassoEncerramento::AntesOrdem)
            dbA->close();
    };
    EXPECT_EQ(run.executa(), ResultadoEncerramento::ConexaoPerdida);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Conexão com o banco de dados perdida, o encerramento foi interrompido.\n"
                                                       "Ordens de Expedição encerradas: 0000000001.\n"
                                                       "Ordens de Expedição não encerradas: 0000000002, 0000000003.")});
    EXPECT_NE(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(run.encerradas(), QStringList{OE1});
    EXPECT_EQ(ordem(OE1), QStringLiteral("E/USUA"));
    EXPECT_EQ(ordem(OE2), QStringLiteral("/"));
    EXPECT_EQ(ordem(OE3), QStringLiteral("/"));
    EXPECT_EQ(diario(), QStringList{"A/0000000001/EXP1//-3.000/-"});
    EXPECT_EQ(saldo("A", "EXP1"), QStringLiteral("7.000"));
    EXPECT_FALSE(servicoEncerrado());
    // On PostgreSQL the release at the run's end opens the connection again and the locks go;
    // where the connection stays closed, the locks the run could not release go at the user's
    // next login.
    if (postgres) {
        EXPECT_EQ(test::travas(*db), QStringList());
    } else {
        travasDeixadas = true;
        EXPECT_EQ(test::travas(*db), (QStringList{"USUA/ZYMZQBAX", "USUA/ZYMZQBAX"}));
    }
}

// The connection lost while an order's COMMIT was on its way (PostgreSQL): the order is read back
// once the connection returns and named as it stands; when it cannot be read, as of unknown state.
TEST_F(EncerramentoTest, AnOrderWhoseCommitGotNoAnswerIsReadBackAndNamedAsItStands)
{
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite commits in the program's own process";
    enum class Perda { Escrita, NaoEscrita, SemLeitura };
    struct Caso {
        Perda perda;
        QString texto;
        QString estadoOE2;
    };
    const QString abertura = QStringLiteral("Conexão com o banco de dados perdida, o encerramento foi interrompido.\n");
    const Caso casos[] = {
        // The server wrote the order, and its answer was lost.
        {Perda::Escrita,
         abertura + QStringLiteral("Ordens de Expedição encerradas: 0000000001, 0000000002.\n"
                                   "Ordens de Expedição não encerradas: 0000000003."),
         QStringLiteral("E/USUA")},
        // The session ended as the server committed: nothing of the order was written.
        {Perda::NaoEscrita,
         abertura + QStringLiteral("Ordens de Expedição encerradas: 0000000001.\n"
                                   "Ordens de Expedição não encerradas: 0000000002, 0000000003."),
         QStringLiteral("/")},
        // Written, and the order cannot be read back: its state is unknown, and the box says
        // where to look it up.
        {Perda::SemLeitura,
         abertura + QStringLiteral("Ordens de Expedição encerradas: 0000000001.\n"
                                   "Ordens de Expedição não encerradas: 0000000003.\n")
             + TextoOrdensSituacaoDesconhecida + QStringLiteral(": 0000000002."),
         QStringLiteral("E/USUA")},
    };
    tdb->runSql(*db, QStringLiteral(
        "CREATE FUNCTION zq_fim_sessao() RETURNS trigger AS $$ BEGIN "
        "IF NEW.NUMERO_OE = '0000000002' AND NEW.STATUS_OE = 'E' AND current_setting('zq.fim', true) = 'S' THEN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ LANGUAGE plpgsql;\n"
        "CREATE CONSTRAINT TRIGGER zq_fim_sessao AFTER UPDATE ON ORDEMEXP DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION zq_fim_sessao();\n"));
    exp->ordem(OE1, {{"A", "1"}}).ordem(OE2, {{"A", "1"}}).ordem(OE3, {{"A", "1"}});
    prontas({OE1, OE2, OE3}, {OE1, OE2, OE3});
    estoque().saldo(QStringLiteral("A"), QStringLiteral("EXP1"), {}, QStringLiteral("10.000"));
    fotografa();
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.perda));
        // Each case on the orders as seeded: the closings of the case before undone.
        db->execute(QStringLiteral("UPDATE ORDEMEXP SET STATUS_OE = NULL, MATR_ENCERRA_OE = NULL, DATA_ENCERRA_OE = NULL"));
        db->execute(QStringLiteral("DELETE FROM ADMATRNS"));
        db->execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 10"));
        msgs.clear();
        if (c.perda == Perda::NaoEscrita)
            dbA->execute(QStringLiteral("SET zq.fim = 'S'"));
        QString ordemAtual;
        bool perdida = false;
        dbA->setStatementHook([&](const QString &sql, dao::HookStage stage) {
            if (perdida && c.perda == Perda::SemLeitura && sql.contains(QLatin1String("STATUS_OE"))
                && sql.startsWith(QLatin1String("SELECT")))
                throw dao::classify(QStringLiteral("08006"), 0, dao::Engine::Postgres, QStringLiteral("could not connect to server"));
            if (stage != dao::HookStage::Committed || ordemAtual != OE2 || c.perda == Perda::NaoEscrita || perdida)
                return;
            perdida = true;
            tdb->terminateSession(*dbA);
            throw dao::classify(QStringLiteral("08006"), 0, dao::Engine::Postgres,
                                QStringLiteral("server closed the connection unexpectedly"));
        });
        EncerramentoAtendimento run(postoA(), selecao());
        run.observador = [&](PassoEncerramento p, const QString &chave) {
            if (p == PassoEncerramento::AntesOrdem)
                ordemAtual = chave;
        };
        EXPECT_EQ(run.executa(), ResultadoEncerramento::ConexaoPerdida);
        dbA->setStatementHook({});
        EXPECT_EQ(msgs.texts(), QStringList{c.texto});
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(ordem(OE1), QStringLiteral("E/USUA"));
        EXPECT_EQ(ordem(OE2), c.estadoOE2);
        EXPECT_EQ(ordem(OE3), QStringLiteral("/"));
        // The locks were deleted as the connection opened again.
        dbA->openRecordset(QStringLiteral("SELECT 1"));
        EXPECT_EQ(test::travas(*db), QStringList());
        if (c.perda == Perda::NaoEscrita)
            dbA->execute(QStringLiteral("RESET zq.fim"));
    }
}

}   // namespace
}   // namespace zq

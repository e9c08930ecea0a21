// The transfer to shipping and the confirmation of a service, on both engines: the moves, the
// plan and the stamp; the refusals of the lock phase, the destination and the documents; the
// confirmation without transfer; a resumed run; and two connections as two stations meeting at
// the run's steps. After every test the stock invariants hold and GRLALOCK is empty.

#include "Atendimentos.h"
#include "DepositanteDemo.h"
#include "Estoque.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "PostagemTeste.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "stock/Bloqueios.h"
#include "stock/Movimentos.h"
#include "stock/Transferencia.h"

using namespace zq;
using atendimento::ChaveAtendimento;

namespace {

// Fixture for the confirmation tests. The inherited connection db builds the data and reads the
// results. The two extra connections dbA and dbB act as two stations, so one station's run can be
// interleaved with the other's work through the observer callbacks.
class ConfirmacaoTest : public test::PostagemTeste
{
protected:
    void SetUp() override
    {
        PostagemTeste::SetUp();   // the session and the clock row
        // Two storage locations (ARM2 with kind "P") and two shipping locations of kind "E", all
        // owned by "1", plus the transfer documents TRS (out) and TRE (in) in the unit's
        // parameters; the refusal test deletes those parameters to provoke
        // TextoParametrosTransferencia.
        test::MontaEstoque(*db, kind())
            .local(QStringLiteral("ARM1"), QStringLiteral("1"))
            .local(QStringLiteral("ARM2"), QStringLiteral("1"), QStringLiteral("P"))
            .local(QStringLiteral("EXP1"), QStringLiteral("1"), QStringLiteral("E"))
            .local(QStringLiteral("EXP2"), QStringLiteral("1"), QStringLiteral("E"))
            .parametros(QStringLiteral("TRS"), QStringLiteral("TRE"));
        // Each station gets a connection of its own, so locks, transactions and commits of A and B
        // are seen by each other only through the database.
        dbA = tdb->open(dao::Database::Options{3000});
        dbB = tdb->open(dao::Database::Options{3000});
    }

    void TearDown() override
    {
        // After a fatal failure the data may be half-written, so the stock invariants and the
        // empty GRLALOCK are checked only when the test ran to its end; each test that changes
        // stock after its first snapshot calls fotografa again so the comparison starts from that
        // state.
        if (!HasFatalFailure()) {
            EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
            EXPECT_EQ(test::travas(*db), QStringList());
        }
        // The station connections are closed before the base class tears down its own session.
        dbA.reset();
        dbB.reset();
        PostagemTeste::TearDown();
    }

    // The two stations share the company "01" and differ in connection and user; the user is what
    // the lock rows and the confirmation stamp carry, so USUA and USUB tell the two apart.
    PostoEstoque postoA() { return PostoEstoque(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind()); }
    PostoEstoque postoB() { return PostoEstoque(*dbB, QStringLiteral("01"), QStringLiteral("USUB"), kind()); }

    // One order of a service; transfere "N" builds an order whose material is not to be
    // transferred, which drives the confirmation-without-transfer question.
    struct Ordem {
        QString nota;                                    // the invoice, 10 digits
        std::vector<std::pair<QString, QString>> linhas; // item and quantity ("10.000")
        QString localEstoque;                            // ORDEMEXP.LOCAL_ESTOQUE
        QString transfere = QStringLiteral("S");
    };
    // The service 'numero' of the depositor with its orders (written with their items), in the
    // state given.
    ChaveAtendimento servico(const QString &dep, const std::vector<Ordem> &ordens, const QString &numero = QStringLiteral("1"),
                             atendimento::Estado estado = atendimento::Estado::AConfirmar)
    {
        // Orders are written with their items first, then linked to the service header by number,
        // each with its own transfer flag.
        test::ConstrutorOrdens construtor(*db, kind());
        test::MontaAtendimento m(*db, kind(), numero, estado, dep);
        for (const Ordem &o : ordens) {
            test::OrdemTeste t;
            t.depositante = dep;
            t.notaFiscal = o.nota;
            t.localEstoque = o.localEstoque;
            // Item lines are numbered per order as two zero-padded digits, so the first line is
            // "01", the second "02".
            int n = 0;
            for (const auto &[item, qtd] : o.linhas)
                t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0')), item, qtd));
            construtor.grava(t);
            m.ordem(t.numero(), o.transfere);
        }
        return m.chave();
    }
    // The usual service: depositor 00001, one order of ITEM1 x 10 with package size 6.
    ChaveAtendimento servicoItem1(const QString &qtd = QStringLiteral("10.000"))
    {
        // With a package size of 6 the order's 10 units are planned as two whole packages, 12
        // units; the tests' expected plans and movements all start from that 12.
        embalagem("ITEM1", "6");
        return servico(Dep, {{QStringLiteral("0000000001"), {{QStringLiteral("ITEM1"), qtd}}}});
    }

    // The item's package size (VNDAVITM).
    void embalagem(const char *item, const char *tamanho)
    {
        // Company, unit, item and package are written as fixed-width text of 2, 8, 16 and 4
        // characters; without a row for the item the tests expect the plan's volumes to equal its
        // quantity, as in "ITEM2/5.000/5.00/".
        db->execute(Comando::insercao(QStringLiteral("VNDAVITM"))
                        .valor(QStringLiteral("AVITM_EMPRESA"), Texto(QStringLiteral("01"), 2))
                        .valor(QStringLiteral("AVITM_UNIDADE"), Texto(Unid, 8))
                        .valor(QStringLiteral("AVITM_COD_ITEM"), Texto(QString::fromLatin1(item), 16))
                        .valor(QStringLiteral("AVITM_EMBALAGEM"), Texto(QString::fromLatin1(tamanho), 4))
                        .sql(kind()));
    }

    test::MontaEstoque estoque() { return test::MontaEstoque(*db, kind()); }
    // The snapshot that TearDown compares against; taken after the stock is built, so the test's
    // own setup counts as the starting state.
    void fotografa() { inicio = test::fotografaEstoque(*db); }

    // A fresh run object for each call, so no counters or destination carry over from an earlier
    // run on the same service.
    ResultadoConfirmacao confirma(const PostoEstoque &p, const ChaveAtendimento &c)
    {
        ConfirmacaoAtendimento run(p, c);
        return run.executa();
    }

    QString saldo(const char *item, const char *local, const QString &lote = {})
    {
        return test::saldo(*db, QString::fromLatin1(item), QString::fromLatin1(local), lote);
    }
    // Reads the header dates through station A and maps them to a state; a missing header fails
    // the expectation and is reported as Encerrado so the caller's comparison fails as well.
    atendimento::Estado estado(const ChaveAtendimento &c)
    {
        const auto datas = atendimento::LeDatas(postoA(), c);
        EXPECT_TRUE(datas.has_value());
        return datas ? atendimento::EstadoDe(*datas) : atendimento::Estado::Encerrado;
    }
    // "item/quantity/volumes/message" of every plan row.
    QStringList plano()
    {
        QStringList out;
        // Quantity is printed with three decimals and volumes with two, so a plan of 12 units in 2
        // packages reads "ITEM1/12.000/2.00/", followed by the row's message if any.
        dao::Recordset rs = db->openRecordset(QStringLiteral(
            "SELECT COD_ITEM, QUANTIDADE, VOLUMES, MENSAGEM FROM VERATENDIMENTO ORDER BY COD_ITEM"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0).trimmed(), Decimal::deValor(rs.value(1)).arredondado(3).textoSQL(3),
                               Decimal::deValor(rs.value(2)).arredondado(3).textoSQL(2), rs.text(3).trimmed()}
                       .join(QLatin1Char('/'));
        return out;
    }
    // "item/origin/destination/lot/quantity" of every origin row.
    QStringList origens()
    {
        QStringList out;
        // Origin rows are ordered by item, origin and lot, so the test's expected lists hold each
        // item's source rows in that order whatever order the run wrote them.
        dao::Recordset rs = db->openRecordset(QStringLiteral(
            "SELECT COD_ITEM, LOCALORIGEM, LOCALEXP, LOTE, QTD_LOCAL_LOTE FROM VERATENDIMENTODET ORDER BY COD_ITEM, LOCALORIGEM, LOTE"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.text(2).trimmed(), rs.text(3).trimmed(),
                               Decimal::deValor(rs.value(4)).arredondado(3).textoSQL(3)}
                       .join(QLatin1Char('/'));
        return out;
    }
    // "item/document/number/location/quantity/hour-suffix" of every journal row.
    QStringList diario()
    {
        QStringList out;
        dao::Recordset rs = db->openRecordset(QStringLiteral(
            "SELECT ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_QTD_ESTOQUE, ATRNS_HORA "
            "FROM ADMATRNS ORDER BY ATRNS_DOCUMENTO DESC, ATRNS_NUM_DOCUM, ATRNS_COD_ITEM"));
        // Documents are sorted descending so TRS (out) rows come before TRE (in) rows; the hour is
        // cut to its characters from the seventh onward, which is enough to tell the two halves of
        // a transfer apart, as "00-0" against "01-0" below.
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.text(2), rs.text(3).trimmed(),
                               Decimal::deValor(rs.value(4)).arredondado(3).textoSQL(3), rs.text(5).mid(6)}
                       .join(QLatin1Char('/'));
        return out;
    }
    // The table name is pasted into the SQL as given; the tests pass literals only.
    long conta(const char *tabela)
    {
        return db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0).toLongLong();
    }

    // Destroyed in TearDown before the base class tears down.
    std::unique_ptr<dao::Database> dbA, dbB;
    test::FotoEstoque inicio;
    // Scripted message boxes: answers are consumed in order by questions, and every box shown is
    // recorded with its type and text for the assertions.
    test::ScriptedMessages msgs;
};

}   // namespace

// Two rows of 8 cover the planned 12: the older lot L1 in ARM1 is taken first and whole (8), then
// 4 of L2 in ARM2, leaving 4 there; each movement writes one TRS row at the origin and one TRE row
// at EXP1.
TEST_F(ConfirmacaoTest, MovesTheOldestRowWholeAndTheNextInPartThenStamps)
{
    const ChaveAtendimento c = servicoItem1();
    estoque()
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QStringLiteral("L2"), QStringLiteral("8.000"), QStringLiteral("20240120"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QStringLiteral("L1"), QStringLiteral("8.000"), QStringLiteral("20240110"));
    fotografa();

    // The run object is kept so its destination and movement count can be read after executa.
    ConfirmacaoAtendimento run(postoA(), c);
    EXPECT_EQ(run.executa(), ResultadoConfirmacao::Confirmado);
    EXPECT_EQ(msgs.texts(), QStringList());
    // The destination is compared padded to ten characters, as the run returns it.
    EXPECT_EQ(run.destino(), QStringLiteral("EXP1      ")) << "the depositor's lowest shipping location";
    EXPECT_EQ(run.movimentos(), 2);

    EXPECT_EQ(saldo("ITEM1", "ARM1", QStringLiteral("L1")), QString()) << "the row taken whole is deleted";
    EXPECT_EQ(saldo("ITEM1", "ARM2", QStringLiteral("L2")), QStringLiteral("4.000"));
    EXPECT_EQ(saldo("ITEM1", "EXP1", QStringLiteral("L1")), QStringLiteral("8.000"));
    EXPECT_EQ(saldo("ITEM1", "EXP1", QStringLiteral("L2")), QStringLiteral("4.000"));
    EXPECT_EQ(plano(), QStringList{QStringLiteral("ITEM1/12.000/2.00/")});
    EXPECT_EQ(origens(), (QStringList{QStringLiteral("ITEM1/ARM1/EXP1/L1/8.000"), QStringLiteral("ITEM1/ARM2/EXP1/L2/4.000")}));
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("ITEM1/TRS/0000000000/ARM1/-8.000/00-0"),
                                     QStringLiteral("ITEM1/TRS/0000000001/ARM2/-4.000/00-0"),
                                     QStringLiteral("ITEM1/TRE/0000000000/EXP1/8.000/01-0"),
                                     QStringLiteral("ITEM1/TRE/0000000001/EXP1/4.000/01-0")}));
    // One ADMATRNF row per movement, two here.
    EXPECT_EQ(conta("ADMATRNF"), 2);
    EXPECT_EQ(estado(c), atendimento::Estado::AImprimir);

    // The entry rows carry the lot's age; every movement of the run has the run's date.
    const auto entrada = LeSaldo(postoA(), ChaveSaldo{Unid, QStringLiteral("ITEM1"), QStringLiteral("EXP1"), QStringLiteral("L1")});
    ASSERT_TRUE(entrada.has_value());
    EXPECT_EQ(entrada->dataEntrada, QStringLiteral("20240110"));
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT COUNT(DISTINCT ATRNS_DATA) FROM ADMATRNS")).value(0).toLongLong(), 1);

    // Confirmed: nothing left to confirm.
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::Recusado);
    EXPECT_EQ(msgs.lastText(), TextoSemProdutosConfirmar);
}

// Each refusal must leave stock, plan and journal untouched, release every lock the run took and
// keep the service to be confirmed; a lock row of another user is kept throughout.
TEST_F(ConfirmacaoTest, RefusalsWriteNothingButLocksAndReleaseThem)
{
    // Depositor 00001: ITEM1 (10 of package 6) over rows of 5 and 5; depositor 00002: enough stock
    // but only a blocked shipping location; depositor 00003: two items, the second locked elsewhere.
    embalagem("ITEM1", "6");
    // Depositor 00001 has 10 units in storage against a plan of 12; depositor 00002's only
    // shipping location is created blocked; depositor 00003's ITEM4 gets a lock row of user OUTRO
    // after the snapshot.
    estoque()
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QStringLiteral("L1"), QStringLiteral("5.000"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QStringLiteral("L1"), QStringLiteral("5.000"))
        .local(QStringLiteral("B-ARM"), QStringLiteral("2"))
        .local(QStringLiteral("B-EXP"), QStringLiteral("2"), QStringLiteral("E"), /*bloqueado=*/true)
        .saldo(QStringLiteral("ITEM2"), QStringLiteral("B-ARM"), QString(), QStringLiteral("50.000"))
        .local(QStringLiteral("C-ARM"), QStringLiteral("3"))
        .local(QStringLiteral("C-EXP"), QStringLiteral("3"), QStringLiteral("E"))
        .saldo(QStringLiteral("ITEM3"), QStringLiteral("C-ARM"), QString(), QStringLiteral("50.000"))
        .saldo(QStringLiteral("ITEM4"), QStringLiteral("C-ARM"), QString(), QStringLiteral("50.000"));
    const ChaveAtendimento curto = servico(Dep, {{QStringLiteral("0000000001"), {{QStringLiteral("ITEM1"), QStringLiteral("10.000")}}}});
    const ChaveAtendimento semExpedicao =
        servico(QStringLiteral("00002"), {{QStringLiteral("0000000002"), {{QStringLiteral("ITEM2"), QStringLiteral("5.000")}}}});
    const ChaveAtendimento travado = servico(
        QStringLiteral("00003"),
        {{QStringLiteral("0000000003"), {{QStringLiteral("ITEM3"), QStringLiteral("5.000")}, {QStringLiteral("ITEM4"), QStringLiteral("5.000")}}}});
    fotografa();
    // The lock is inserted after fotografa because the snapshot covers stock, and TearDown expects
    // GRLALOCK empty, which the DELETE below restores.
    test::insereTrava(*tdb, *db, "OUTRO", "ITEM4", "ZYMZQTL");

    struct Caso {
        const char *nome;
        ChaveAtendimento chave;
        QString aviso;
        QStringList travados;   // the items this run locked before the refusal
    };
    const std::vector<Caso> casos = {
        {"storage short of the planned 12", curto, TextoQuantidadeConfirmacao, {}},
        {"no usable shipping location", semExpedicao, TextoSemLocalExpedicao, {QStringLiteral("ITEM2")}},
        {"an item locked by another station", travado, TextoItemBloqueado, {QStringLiteral("ITEM3")}},
    };
    // The observer records each item that passed the lock test, so the test shows how far the lock
    // phase got before refusing: nothing for the short item, ITEM2 before the destination check,
    // ITEM3 before ITEM4's lock.
    for (const Caso &k : casos) {
        msgs.clear();
        QStringList travados;
        PostoEstoque a = postoA();
        a.observador = [&](PassoPostagem p, const QString &item) {
            if (p == PassoPostagem::AposTesteBloqueio)
                travados << item.trimmed();
        };
        EXPECT_EQ(confirma(a, k.chave), ResultadoConfirmacao::Recusado) << k.nome;
        EXPECT_EQ(travados, k.travados) << k.nome;
        EXPECT_EQ(msgs.texts(), QStringList{k.aviso}) << k.nome;
        EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Aviso) << k.nome;
        // Only OUTRO's row may remain, proving the run released its own locks without touching
        // another user's.
        EXPECT_EQ(test::travas(*db), QStringList{QStringLiteral("OUTRO/ZYMZQTL")}) << k.nome << ": the run's own locks are gone";
        EXPECT_EQ(estado(k.chave), atendimento::Estado::AConfirmar) << k.nome;
    }
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(conta("VERATENDIMENTO"), 0);

    // The transfer documents missing from the unit's parameters.
    db->execute(QStringLiteral("DELETE FROM GRLAPADM"));
    msgs.clear();
    db->execute(QStringLiteral("DELETE FROM GRLALOCK"));
    EXPECT_EQ(confirma(postoA(), travado), ResultadoConfirmacao::Recusado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoParametrosTransferencia});
    EXPECT_EQ(conta("ADMATRNS"), 0);
}

// Each case gets its own depositor so the shipping locations of one case cannot become the
// destination of another; ALHEIA belongs to owner "99", a depositor none of the services uses.
TEST_F(ConfirmacaoTest, DestinationIsTheOrdersUsableShippingLocationOrTheDepositorsFirst)
{
    // Each case a depositor of its own (codes 11 to 15) with a storage row of ITEM1.
    estoque().local(QStringLiteral("ALHEIA"), QStringLiteral("99"), QStringLiteral("E"));
    struct Caso {
        const char *nome;
        QString dep;
        QStringList expedicao;   // shipping locations; "*" ahead: blocked
        QString localEstoque;    // of the order
        QString destino;
    };
    const std::vector<Caso> casos = {
        {"blank: the lowest code", QStringLiteral("00011"), {QStringLiteral("K2"), QStringLiteral("K1")}, QString(), QStringLiteral("K1")},
        {"the order's own location", QStringLiteral("00012"), {QStringLiteral("L1"), QStringLiteral("L2")}, QStringLiteral("L2"), QStringLiteral("L2")},
        {"another depositor's location", QStringLiteral("00013"), {QStringLiteral("M1")}, QStringLiteral("ALHEIA"), QStringLiteral("M1")},
        {"the first location blocked", QStringLiteral("00014"), {QStringLiteral("*N1"), QStringLiteral("N2")}, QString(), QStringLiteral("N2")},
        {"the order's location blocked", QStringLiteral("00015"), {QStringLiteral("O1"), QStringLiteral("*O2")}, QStringLiteral("O2"), QStringLiteral("O1")},
    };
    int n = 0;
    std::vector<ChaveAtendimento> chaves;
    for (const Caso &k : casos) {
        // Location owners are coded without leading zeros, so depositor "00012" owns locations
        // with owner "12"; its storage location is named "00012A".
        const QString dono = QString::number(k.dep.toInt());
        test::MontaEstoque m = estoque();
        m.local(k.dep + QStringLiteral("A"), dono).saldo(QStringLiteral("ITEM1"), k.dep + QStringLiteral("A"), QString(), QStringLiteral("3.000"));
        // A "*" in front marks a location created blocked; the star is cut from the name.
        for (const QString &e : k.expedicao)
            m.local(e.startsWith(QLatin1Char('*')) ? e.mid(1) : e, dono, QStringLiteral("E"), e.startsWith(QLatin1Char('*')));
        // Order numbers run "0000000001" to "0000000005", ten digits, the last argument setting
        // the order's own LOCAL_ESTOQUE.
        chaves.push_back(servico(k.dep, {{QStringLiteral("00000000%1").arg(++n, 2, 10, QLatin1Char('0')),
                                          {{QStringLiteral("ITEM1"), QStringLiteral("3.000")}}, k.localEstoque}}));
    }
    fotografa();
    // Expected choice: the order's location when it is the depositor's own usable shipping
    // location, else the depositor's lowest-coded usable one; for 00015 O2 is blocked, so O1; for
    // 00013 ALHEIA is another owner's, so M1.
    for (size_t i = 0; i < casos.size(); ++i) {
        ConfirmacaoAtendimento run(postoA(), chaves[i]);
        EXPECT_EQ(run.executa(), ResultadoConfirmacao::Confirmado) << casos[i].nome;
        EXPECT_EQ(run.destino().trimmed(), casos[i].destino) << casos[i].nome;
        EXPECT_EQ(saldo("ITEM1", casos[i].destino.toLatin1().constData()), QStringLiteral("3.000")) << casos[i].nome;
    }
    EXPECT_EQ(msgs.texts(), QStringList());
}

// Both orders of the service have transfere "N", so the run asks before stamping; service "7" has
// no orders, and service "3" has only a plan row, which must survive the stamp of service 1.
TEST_F(ConfirmacaoTest, ServiceOfNOrdersIsConfirmedWithoutTransferAfterTheQuestion)
{
    estoque().saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QString(), QStringLiteral("50.000"));
    const ChaveAtendimento c = servico(Dep, {{QStringLiteral("0000000001"), {{QStringLiteral("ITEM1"), QStringLiteral("5.000")}}, {}, QStringLiteral("N")},
                                             {QStringLiteral("0000000002"), {{QStringLiteral("ITEM2"), QStringLiteral("5.000")}}, {}, QStringLiteral("N")}});
    const ChaveAtendimento vazio = servico(QStringLiteral("00002"), {}, QStringLiteral("7"));
    test::MontaAtendimento(*db, kind(), QStringLiteral("3"), atendimento::Estado::AConfirmar, Dep)
        .plano(QStringLiteral("ITEM1"), QStringLiteral("5.000"), QStringLiteral("5.000"));
    fotografa();

    // No: nothing written.
    msgs.answers = {Resposta::Nao};
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::NaoConfirmado);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
    EXPECT_EQ(msgs.shown[0].texto,
              QStringLiteral("O material nas Ordens de Expedição deste atendimento não será transferido para a expedição.\n\r"
                             "Deseja confirmar o Atendimento sem transferência de material para a expedição?."));
    EXPECT_EQ(estado(c), atendimento::Estado::AConfirmar);

    // Yes: stamped, nothing moved, no plan written.
    msgs.clear();
    msgs.answers = {Resposta::Sim};
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::ConfirmadoSemTransferencia);
    EXPECT_EQ(estado(c), atendimento::Estado::AImprimir);
    EXPECT_EQ(conta("ADMATRNS"), 0);
    // The one plan row is service 3's, so confirming without transfer wrote no plan row of its
    // own.
    EXPECT_EQ(conta("VERATENDIMENTO"), 1) << "another service's plan";
    // The stamp column holds the confirming user, padded to fifteen characters.
    dao::Recordset rs = db->openRecordset(Comando::selecao(QStringLiteral("MATR_CONFIRMACAO"), QStringLiteral("ATENDIMENTO")).onde(c.condicoes()).sql(kind()));
    EXPECT_EQ(rs.text(0), QStringLiteral("USUA           "));

    // Confirmed now, or without any order: nothing to confirm, no question.
    for (const ChaveAtendimento &k : {c, vazio}) {
        msgs.clear();
        EXPECT_EQ(confirma(postoA(), k), ResultadoConfirmacao::Recusado);
        EXPECT_EQ(msgs.texts(), QStringList{TextoSemProdutosConfirmar});
    }
}

// The observer throws on the second AntesConfirmacao step, after the first movement (8 units of
// L1) was committed; the run reports the error with its text, leaves no lock, and keeps the
// committed movement with its plan origin row but not the stamp.
TEST_F(ConfirmacaoTest, InterruptedRunIsResumedMovingOnlyWhatIsMissing)
{
    const ChaveAtendimento c = servicoItem1();
    estoque()
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QStringLiteral("L1"), QStringLiteral("8.000"), QStringLiteral("20240110"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QStringLiteral("L2"), QStringLiteral("8.000"), QStringLiteral("20240120"));
    fotografa();

    // A statement of the second movement fails (its message, the window goes on): 8 of the 12
    // units moved.
    PostoEstoque a = postoA();
    int antes = 0;
    a.observador = [&](PassoPostagem p, const QString &) {
        if (p == PassoPostagem::AntesConfirmacao && ++antes == 2)
            throw ErroExecucao(3146, QStringLiteral("ODBC--call failed."));
    };
    EXPECT_EQ(confirma(a, c), ResultadoConfirmacao::Falhou);
    // fins is expected to stay 0 here: the failure is shown as a message and the window goes on,
    // unlike the Erro case at the end of the file.
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(msgs.texts(), QStringList{TextoConfirmacaoNaoConcluida + QStringLiteral("\nODBC--call failed.")});
    EXPECT_EQ(test::travas(*db), QStringList()) << "the failed run leaves no lock behind";
    EXPECT_EQ(saldo("ITEM1", "EXP1", QStringLiteral("L1")), QStringLiteral("8.000"));
    EXPECT_EQ(saldo("ITEM1", "ARM2", QStringLiteral("L2")), QStringLiteral("8.000"));
    EXPECT_EQ(origens(), QStringList{QStringLiteral("ITEM1/ARM1/EXP1/L1/8.000")}) << "no plan row without its movement";
    // Two journal rows (out and in) and one ADMATRNF row belong to the one movement that was
    // committed.
    EXPECT_EQ(conta("ADMATRNS"), 2);
    EXPECT_EQ(conta("ADMATRNF"), 1);
    EXPECT_EQ(estado(c), atendimento::Estado::AConfirmar);

    // A lock row the user left under this program refuses: the run releases only what it locked
    // itself (the row may be a run of the same user on another station); the login deletes it.
    test::insereTrava(*tdb, *db, "USUA", "ITEM1", "ZYMZQ");
    msgs.clear();
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::Recusado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    EXPECT_EQ(test::travas(*db), QStringList{QStringLiteral("USUA/ZYMZQ")});
    db->execute(Comando::exclusao(QStringLiteral("GRLALOCK")).onde(QStringLiteral("ALOCK_MATRICULA"), Texto(QStringLiteral("USUA"), 15)).sql(kind()));

    // The 8 units in the shipping location are free: 2 are missing, a whole package of 6 moves.
    msgs.clear();
    // The resumed run counts the 8 units already in EXP1: 10 ordered minus 8 is 2 missing, rounded
    // up to one package of 6, taken from L2 in ARM2, which drops from 8 to 2.
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::Confirmado);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(saldo("ITEM1", "ARM2", QStringLiteral("L2")), QStringLiteral("2.000"));
    EXPECT_EQ(saldo("ITEM1", "EXP1", QStringLiteral("L2")), QStringLiteral("6.000"));
    // The plan is rewritten with only this run's movement, not the earlier 12.
    EXPECT_EQ(plano(), QStringList{QStringLiteral("ITEM1/6.000/1.00/")}) << "the plan holds what this run moved";
    EXPECT_EQ(origens(), QStringList{QStringLiteral("ITEM1/ARM2/EXP1/L2/6.000")});
    EXPECT_EQ(estado(c), atendimento::Estado::AImprimir);
}

// ITEM1 is already covered by the shipping location, so it moves nothing, yet its lock must be
// held until the run ends; station B tries to lock it while the run is about to move ITEM2.
TEST_F(ConfirmacaoTest, CoveredItemStaysLockedWhileTheRunMovesTheOthers)
{
    // ITEM1 is covered by 20 units already in the shipping location; ITEM2 must move.
    estoque()
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("EXP2"), QString(), QStringLiteral("20.000"))
        .saldo(QStringLiteral("ITEM2"), QStringLiteral("ARM1"), QString(), QStringLiteral("20.000"));
    const ChaveAtendimento c = servico(
        Dep, {{QStringLiteral("0000000001"), {{QStringLiteral("ITEM1"), QStringLiteral("5.000")}, {QStringLiteral("ITEM2"), QStringLiteral("5.000")}}}});
    fotografa();

    const PostoEstoque b = postoB();
    // Station B's lock set under the same program as the run, so the attempt on ITEM1 meets the
    // run's lock.
    ConjuntoBloqueios travasB(b, programa::TransferenciaLocais);
    std::optional<bool> bTrancou;
    ConfirmacaoAtendimento run(postoA(), c);
    run.observador = [&](PassoConfirmacao p, const QString &item) {
        if (p == PassoConfirmacao::AntesMovimento && item.trimmed() == QLatin1String("ITEM2"))
            bTrancou = travasB.bloqueiaItem(QStringLiteral("ITEM1"));
    };
    EXPECT_EQ(run.executa(), ResultadoConfirmacao::Confirmado);
    // The callback must have fired, proving ITEM2 reached its movement step while ITEM1 was still
    // held.
    ASSERT_TRUE(bTrancou.has_value());
    EXPECT_FALSE(*bTrancou) << "the covered item is held by the run";
    EXPECT_EQ(plano(), QStringList{QStringLiteral("ITEM2/5.000/5.00/")}) << "a covered item gets no plan row";
    EXPECT_EQ(saldo("ITEM2", "EXP1"), QStringLiteral("5.000"));
    EXPECT_EQ(saldo("ITEM1", "EXP2"), QStringLiteral("20.000"));
}

// Two races: in the first B reads the items and then A confirms fully; in the second A holds the
// locks while B tries to run.
TEST_F(ConfirmacaoTest, TwoStationsConfirmingOneServiceMoveTheStockOnce)
{
    const ChaveAtendimento c = servicoItem1();
    estoque().saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QString(), QStringLiteral("50.000"));
    fotografa();

    // B's items are read before A stamps; B locks after A released: the header read again
    // finds the service confirmed.
    {
        ResultadoConfirmacao ra{};
        ConfirmacaoAtendimento b(postoB(), c);
        // A's whole run happens inside B's AposItens step, so B reaches its lock phase after A
        // released and must re-read the header.
        b.observador = [&](PassoConfirmacao p, const QString &) {
            if (p == PassoConfirmacao::AposItens)
                ra = confirma(postoA(), c);
        };
        EXPECT_EQ(b.executa(), ResultadoConfirmacao::Recusado);
        EXPECT_EQ(ra, ResultadoConfirmacao::Confirmado);
        EXPECT_EQ(msgs.texts(), QStringList{TextoSemProdutosConfirmar});
        // Only A's 12 units reached EXP1; B moved nothing.
        EXPECT_EQ(saldo("ITEM1", "EXP1"), QStringLiteral("12.000"));
        EXPECT_EQ(b.movimentos(), 0);
    }

    // A second service: B runs while A holds the locks.
    db->execute(QStringLiteral("DELETE FROM VNDAVITM"));
    const ChaveAtendimento d = servico(Dep, {{QStringLiteral("0000000002"), {{QStringLiteral("ITEM1"), QStringLiteral("30.000")}}}},
                                       QStringLiteral("2"));
    msgs.clear();
    ResultadoConfirmacao rb{};
    ConfirmacaoAtendimento a(postoA(), d);
    a.observador = [&](PassoConfirmacao p, const QString &) {
        // B runs entirely while A holds the locks taken in its lock phase, so B refuses with
        // TextoItemBloqueado.
        if (p == PassoConfirmacao::AposBloqueios)
            rb = confirma(postoB(), d);
    };
    EXPECT_EQ(a.executa(), ResultadoConfirmacao::Confirmado);
    EXPECT_EQ(rb, ResultadoConfirmacao::Recusado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    // The first service waits for 10 of the 12 units it brought: 2 are free, 28 move.
    EXPECT_EQ(saldo("ITEM1", "ARM1"), QStringLiteral("10.000"));
    EXPECT_EQ(saldo("ITEM1", "EXP1"), QStringLiteral("40.000"));
}

// After the run read its origin rows, station B issues 5 of L2 in ARM2 just before the second
// movement, leaving 3 where the run wanted 4.
TEST_F(ConfirmacaoTest, OriginReducedByAnotherStationRollsItsMovementBack)
{
    const ChaveAtendimento c = servicoItem1();
    estoque()
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QStringLiteral("L1"), QStringLiteral("8.000"), QStringLiteral("20240110"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QStringLiteral("L2"), QStringLiteral("8.000"), QStringLiteral("20240120"));
    fotografa();

    // Another program of the suite, which does not look at the locks, issues 1 unit of the
    // second origin row after the run read it.
    const PostoEstoque b = postoB();
    ConfirmacaoAtendimento run(postoA(), c);
    int movimentos = 0;
    run.observador = [&](PassoConfirmacao p, const QString &) {
        // Acts only on the second AntesMovimento step, once the first movement of 8 has been made.
        if (p != PassoConfirmacao::AntesMovimento || ++movimentos != 2)
            return;
        // B's issue goes through its own transaction with journal and balance written together, as
        // another program would, keeping the stock invariants true for TearDown.
        TransacaoEstoque t(b);
        GravaLancamento(b, Lancamento::movimento(Unid, QStringLiteral("ITEM1"), QStringLiteral("SAI"), QStringLiteral("1"),
                                                 QStringLiteral("ARM2"), QStringLiteral("L2"), Carimbo{QStringLiteral("20240301"), QStringLiteral("100000")},
                                                 QStringLiteral("-"), Decimal(5), QString()));
        ASSERT_TRUE(BaixaSaldo(b, ChaveSaldo{Unid, QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QStringLiteral("L2")}, Decimal(5)));
        t.confirma();
    };
    // The short movement is rolled back, the first one stays, and the shortage is recorded as the
    // plan row's message rather than shown to the user.
    EXPECT_EQ(run.executa(), ResultadoConfirmacao::Falta);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(run.movimentos(), 1);
    EXPECT_EQ(saldo("ITEM1", "ARM2", QStringLiteral("L2")), QStringLiteral("3.000")) << "the 4 units were no longer there";
    EXPECT_EQ(saldo("ITEM1", "EXP1", QStringLiteral("L2")), QString());
    EXPECT_EQ(plano(), QStringList{QStringLiteral("ITEM1/12.000/2.00/") + TextoEstoqueInsuficienteConfirmacao});
    EXPECT_EQ(origens(), QStringList{QStringLiteral("ITEM1/ARM1/EXP1/L1/8.000")});
    EXPECT_EQ(estado(c), atendimento::Estado::AConfirmar);
}

// ARMB is a blocked location of kind "S", so ITEM2's 9 there do not count; ITEM1 has no storage
// row at all.
TEST_F(ConfirmacaoTest, ShortagesLeaveTheServiceUnconfirmed)
{
    // ITEM1 has no storage row; ITEM2 only 3 of 5 units in a usable location (the rest blocked).
    estoque()
        .local(QStringLiteral("ARMB"), QStringLiteral("1"), QStringLiteral("S"), /*bloqueado=*/true)
        .saldo(QStringLiteral("ITEM2"), QStringLiteral("ARM1"), QString(), QStringLiteral("3.000"))
        .saldo(QStringLiteral("ITEM2"), QStringLiteral("ARMB"), QString(), QStringLiteral("9.000"))
        .saldo(QStringLiteral("ITEM3"), QStringLiteral("ARM1"), QString(), QStringLiteral("9.000"));
    const ChaveAtendimento c = servico(Dep, {{QStringLiteral("0000000001"),
                                              {{QStringLiteral("ITEM1"), QStringLiteral("2.000")},
                                               {QStringLiteral("ITEM2"), QStringLiteral("5.000")},
                                               {QStringLiteral("ITEM3"), QStringLiteral("4.000")}}}});
    fotografa();

    // The lock phase refuses the first item without enough storage stock.
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::Recusado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoQuantidadeConfirmacao});

    // The moving phase meets the shortage when the stock went between the two phases.
    estoque().saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QString(), QStringLiteral("2.000"));
    estoque().saldo(QStringLiteral("ITEM2"), QStringLiteral("ARM2"), QString(), QStringLiteral("2.000"));
    fotografa();
    msgs.clear();
    const PostoEstoque b = postoB();
    ConfirmacaoAtendimento run(postoA(), c);
    // Between the lock phase and the movements station B issues the 2 units of each item added in
    // ARM2, so ITEM1 has nothing left and ITEM2 only the 3 in ARM1.
    run.observador = [&](PassoConfirmacao p, const QString &) {
        if (p != PassoConfirmacao::AposBloqueios)
            return;
        // Gone elsewhere between the phases (rows written by hand, journal and balance together).
        for (const char *loc : {"ARM2"}) {
            for (const char *it : {"ITEM1", "ITEM2"}) {
                TransacaoEstoque t(b);
                GravaLancamento(b, Lancamento::movimento(Unid, QString::fromLatin1(it), QStringLiteral("SAI"), QStringLiteral("9"),
                                                         QString::fromLatin1(loc), QString(),
                                                         Carimbo{QStringLiteral("20240301"), QStringLiteral("100000")},
                                                         QStringLiteral("-"), Decimal(2), QString()));
                ASSERT_TRUE(BaixaSaldo(b, ChaveSaldo{Unid, QString::fromLatin1(it), QString::fromLatin1(loc), QString()}, Decimal(2)));
                t.confirma();
            }
        }
    };
    // Each item gets its own message: ITEM1 none at all, ITEM2 only part moved (3 of 5), ITEM3 all
    // 4 moved with no message; the moved units stay and the service is not stamped.
    EXPECT_EQ(run.executa(), ResultadoConfirmacao::Falta);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(plano(), (QStringList{QStringLiteral("ITEM1/2.000/2.00/") + TextoNaoExisteEstoque,
                                    QStringLiteral("ITEM2/5.000/5.00/") + TextoEstoqueInsuficienteConfirmacao,
                                    QStringLiteral("ITEM3/4.000/4.00/")}));
    EXPECT_EQ(origens(), (QStringList{QStringLiteral("ITEM2/ARM1/EXP1//3.000"), QStringLiteral("ITEM3/ARM1/EXP1//4.000")}));
    EXPECT_EQ(saldo("ITEM2", "EXP1"), QStringLiteral("3.000")) << "what moved stays";
    EXPECT_EQ(estado(c), atendimento::Estado::AConfirmar);
}

// Station B cancels the service right after the run's first movement; the run must stop before its
// second movement.
TEST_F(ConfirmacaoTest, CancelByAnotherStationBetweenMovementsStopsTheRun)
{
    const ChaveAtendimento c = servicoItem1();
    estoque()
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QStringLiteral("L1"), QStringLiteral("8.000"), QStringLiteral("20240110"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM2"), QStringLiteral("L2"), QStringLiteral("8.000"), QStringLiteral("20240120"));
    fotografa();

    std::optional<atendimento::Desfecho> cancelado;
    ConfirmacaoAtendimento run(postoA(), c);
    run.observador = [&](PassoConfirmacao p, const QString &) {
        // The guard makes the cancel happen once, after the first movement only.
        if (p == PassoConfirmacao::AposMovimento && !cancelado)
            cancelado = atendimento::CancelaAtendimento(postoB(), c);
    };
    EXPECT_EQ(run.executa(), ResultadoConfirmacao::Interrompido);
    ASSERT_TRUE(cancelado.has_value());
    EXPECT_EQ(*cancelado, atendimento::Desfecho::Feito);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(run.movimentos(), 1);
    EXPECT_EQ(saldo("ITEM1", "ARM2", QStringLiteral("L2")), QStringLiteral("8.000")) << "nothing moved after the cancel";
    EXPECT_EQ(saldo("ITEM1", "EXP1", QStringLiteral("L1")), QStringLiteral("8.000")) << "what moved before it stays";
    // The cancel leaves no header, plan or origin rows of the service, while the 8 units moved
    // before it stay in EXP1.
    EXPECT_EQ(conta("VERATENDIMENTO") + conta("VERATENDIMENTODET") + conta("ATENDIMENTO"), 0) << "no stamp, no plan of a cancelled service";
}

// A planned quantity of 100000000.000 is too wide for the plan column; the run must fail with an
// error box instead of writing a cut value, and move nothing since a movement needs its plan row.
TEST_F(ConfirmacaoTest, PlanQuantityTooWideIsRefusedNotCut)
{
    estoque().saldo(QStringLiteral("ITEM1"), QStringLiteral("ARM1"), QString(), QStringLiteral("100000000.000"));
    const ChaveAtendimento c = servico(Dep, {{QStringLiteral("0000000001"), {{QStringLiteral("ITEM1"), QStringLiteral("100000000.000")}}}});
    fotografa();
    EXPECT_EQ(confirma(postoA(), c), ResultadoConfirmacao::Erro);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    // fins is expected to count one end here, unlike the failed run that only showed a message and
    // went on.
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(conta("ADMATRNS"), 0) << "nothing moves without its plan row";
    EXPECT_EQ(conta("VERATENDIMENTO"), 0);
    EXPECT_EQ(saldo("ITEM1", "ARM1"), QStringLiteral("100000000.000"));
    EXPECT_EQ(estado(c), atendimento::Estado::AConfirmar);
}

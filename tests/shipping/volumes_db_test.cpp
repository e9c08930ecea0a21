// The generation of volumes over a range of orders, the volume list, and the change and delete
// of one volume, through stations as the windows use them.

#include "Estacoes.h"
#include "Expedicao.h"
#include "NumerosExpedicao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/Comando.h"
#include "shipping/Volumes.h"

#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <thread>

namespace zq {
namespace {

using namespace volumes;

// Each test starts from the demo data and three items, and builds its orders, services, existing
// volumes and ties through the MontaExpedicao builder before calling the generation, list or
// volume functions.
class VolumesTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        test::SessaoTeste::SetUp();
        // The demo's parameters and depositor 00001 (its one open order is in no service).
        tdb->loadDemo(banco());
        // The builder is made on the session's database, so it must be rebuilt in each SetUp and
        // released in TearDown.
        exp = std::make_unique<test::MontaExpedicao>(banco(), kind());
        // A at A-01 and B at B-02 in packages of 12; C shares A's location.
        exp->item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
            .item(QStringLiteral("B"), QStringLiteral("B-02"), 12)
            .item(QStringLiteral("C"), QStringLiteral("A-01"), 10);
    }
    void TearDown() override
    {
        // Released before the session's own TearDown, because the builder was made on the
        // session's database.
        exp.reset();
        test::SessaoTeste::TearDown();
    }

    QString kind() const { return tdb->serverKind(); }
    bool postgres() const { return kind() != QLatin1String("SQLITE"); }
    PostoEstoque posto(dao::Database &db, const char *usuario = "DEMO")
    {
        // Every call makes a fresh station on branch "01". The user is written into
        // MATR_EMISSAO_VOL, which is how the tests see who emitted or last changed a volume
        // ("DEMO" by default, "USUX" in the change test).
        return PostoEstoque(db, QStringLiteral("01"), QString::fromLatin1(usuario), kind());
    }
    static FaixaOrdens faixa(const QString &de = QStringLiteral("0000000000"), const QString &ate = QStringLiteral("9999999999"))
    {
        // Depositor 00001 under keys "01"/"01". The default bounds take in every ten-digit order
        // number, and passing one number twice narrows the range to that order.
        return FaixaOrdens{atendimento::ChaveDepositante(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001")), de, ate};
    }
    QStringList volumesDe(const QString &ordem) { return test::VolumesDaOrdem(banco(), ordem); }
    QString coluna(const char *expressao, const QString &ordem, const char *volume)
    {
        // The order is padded to 10 characters and the volume to 5 to match the stored keys, so
        // callers can pass "00001" and OE1 as they are.
        const dao::Recordset rs = banco().openRecordset(
            Comando::selecao(QString::fromLatin1(expressao), QStringLiteral("ORDEMEXPVOL"))
                .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                .onde(QStringLiteral("NUMERO_VOLUME"), Texto(QString::fromLatin1(volume), 5))
                .sql());
        // A missing row gives a null QString, so the isEmpty check on the emission date also fails
        // when the volume itself is absent.
        return rs.eof() ? QString() : rs.text(0);
    }

    // The example order: A 25, B 5, in a service.
    void exemplo()
    {
        // B is listed before A on purpose. The series still starts with A, because the split
        // orders by location, then item, not by line order.
        exp->ordem(OE1, {{"B", "5"}, {"A", "25"}}).atendimento(QStringLiteral("1"), {OE1});
    }

    test::ScriptedMessages msgs;
    std::unique_ptr<test::MontaExpedicao> exp;
};

TEST_F(VolumesTest, ExampleOrderSplitsByLocationThenItem)
{
    exemplo();
    // Two lines of one item summed; C shares A's location and comes after it by code; numbering
    // restarts in the next order.
    exp->ordem(OE2, {{"C", "7"}, {"A", "6"}, {"A", "7"}, {"B", "24"}}).atendimento(QStringLiteral("2"), {OE2});
    // Worked through OE2: A's two lines sum to 13, which splits by 12 into 12 and 1. C, at A's
    // location A-01, follows A as 7. B 24 splits into 12 and 12. That gives five volumes, numbered
    // from 00001 again.
    const ResultadoGeracao r = GeraVolumes(posto(banco()), faixa());
    EXPECT_FALSE(r.vinculadas);
    EXPECT_EQ(r.geradas, (QStringList{OE1, OE2}));
    EXPECT_TRUE(r.recusadas.empty());
    EXPECT_EQ(volumesDe(OE1), SerieExemplo);
    EXPECT_EQ(volumesDe(OE2), (QStringList{"00001 A 12.000", "00002 A 1.000", "00003 C 7.000", "00004 B 12.000",
                                           "00005 B 12.000"}));
    EXPECT_EQ(coluna("MATR_EMISSAO_VOL", OE1, "00001").trimmed(), QStringLiteral("DEMO"));
    // deUnidades(5050, 3) is 5.050. The query filters on the volume number alone, so it reads
    // whichever order's 00004 row comes first.
    EXPECT_EQ(Decimal::deValor(banco().openRecordset(
                                   QStringLiteral("SELECT PESO_BRT_ITEM FROM ORDEMEXPVOL WHERE NUMERO_VOLUME = '00004'"))
                                   .value(0)),
              Decimal::deUnidades(5050, 3));
    EXPECT_FALSE(coluna("DATA_EMISSAO_VOL", OE1, "00001").isEmpty());

    // A rerun writes the same series.
    GeraVolumes(posto(banco()), faixa());
    EXPECT_EQ(volumesDe(OE1), SerieExemplo);
}

TEST_F(VolumesTest, RangeTakesOpenOrdersInAServiceOnly)
{
    exemplo();
    // OE2 and OE3 already have volumes that the run must not touch: OE2 because it is in no
    // service, OE3 because it is closed, though in service 3.
    exp->ordem(OE2, {{"A", "3"}})                        // no service
        .ordem(OE3, {{"A", "3"}}, true)                  // closed
        .atendimento(QStringLiteral("3"), {OE3})
        .volume(OE2, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("99"))
        .volume(OE3, QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("98"));
    EXPECT_EQ(ConfereFaixa(posto(banco()), faixa()), volumes::SituacaoFaixa::Pronta);
    EXPECT_EQ(ConfereFaixa(posto(banco()), faixa(OE2, OE2)), volumes::SituacaoFaixa::SemAtendimento);
    EXPECT_EQ(ConfereFaixa(posto(banco()), faixa(OE3, OE3)), volumes::SituacaoFaixa::SemOrdensAbertas);
    // False even though OE2 and OE3 hold volumes, so only the open, in-service orders of the range
    // count here.
    EXPECT_FALSE(ExistemVolumes(posto(banco()), faixa()));

    const ResultadoGeracao r = GeraVolumes(posto(banco()), faixa());
    EXPECT_EQ(r.geradas, QStringList{OE1});
    EXPECT_EQ(volumesDe(OE2), QStringList{"00001 A 99.000"});
    EXPECT_EQ(volumesDe(OE3), QStringList{"00007 A 98.000"});
    EXPECT_TRUE(ExistemVolumes(posto(banco()), faixa()));

    // The list shows the open orders' volumes, in a service or not, with a row per volume.
    const std::vector<VolumeLista> lista = Volumes(posto(banco()), faixa());
    QStringList linhas;
    for (const VolumeLista &v : lista)
        linhas << v.ordem.trimmed() + QLatin1Char('/') + v.volume + QLatin1Char('/') + v.descricao;
    EXPECT_EQ(linhas, (QStringList{"0000000001/00001/ITEM DE TESTE A", "0000000001/00002/ITEM DE TESTE A",
                                   "0000000001/00003/ITEM DE TESTE A", "0000000001/00004/ITEM DE TESTE B",
                                   "0000000002/00001/ITEM DE TESTE A"}));
}

TEST_F(VolumesTest, OneTiedOrderBlocksTheWholeRange)
{
    exemplo();
    // The tie is placed on OE2's existing volume 1, inside the full range alongside OE1.
    exp->ordem(OE2, {{"A", "3"}})
        .atendimento(QStringLiteral("2"), {OE2})
        .volume(OE2, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("3"))
        .vinculo(OE2, QStringLiteral("1"));
    EXPECT_TRUE(ExistemVinculos(posto(banco()), faixa()));
    const ResultadoGeracao r = GeraVolumes(posto(banco()), faixa());
    // With any tied order in the range, the whole run writes nothing: OE1, which has no tie, also
    // stays without volumes.
    EXPECT_TRUE(r.vinculadas);
    EXPECT_TRUE(r.geradas.isEmpty());
    EXPECT_TRUE(volumesDe(OE1).isEmpty());
    EXPECT_EQ(volumesDe(OE2), QStringList{"00001 A 3.000"});
    // Outside the tied order the range is free.
    EXPECT_EQ(GeraVolumes(posto(banco()), faixa(OE1, OE1)).geradas, QStringList{OE1});
}

TEST_F(VolumesTest, ItemWithoutDefaultLocationGetsNoVolumeAndIsNamed)
{
    // A blank default location. The item's line gets no volume, and the run reports it as
    // "order/item".
    exp->item(QStringLiteral("SEMLOCAL"), QString());
    exp->ordem(OE1, {{"SEMLOCAL", "4"}, {"B", "5"}}).atendimento(QStringLiteral("1"), {OE1});
    const ResultadoGeracao r = GeraVolumes(posto(banco()), faixa());
    EXPECT_EQ(volumesDe(OE1), QStringList{"00001 B 5.000"});
    EXPECT_EQ(r.semLocalizacao, QStringList{"0000000001/SEMLOCAL"});
}

TEST_F(VolumesTest, OrderBeyondTheNumberingIsLeftUntouched)
{
    exp->item(QStringLiteral("MIUDO"), QStringLiteral("A-09"), 1);
    // Package size 1 and quantity 100000 would need a hundred thousand volumes, more than the
    // numbering allows. The order is refused as Excedida, and its prior volume survives.
    exp->ordem(OE1, {{"MIUDO", "100000"}})
        .atendimento(QStringLiteral("1"), {OE1})
        .volume(OE1, QStringLiteral("1"), QStringLiteral("MIUDO"), QStringLiteral("100000"));
    exp->ordem(OE2, {{"A", "25"}, {"B", "5"}}).atendimento(QStringLiteral("2"), {OE2});
    const ResultadoGeracao r = GeraVolumes(posto(banco()), faixa());
    ASSERT_EQ(r.recusadas.size(), 1u);
    EXPECT_EQ(r.recusadas[0].ordem, OE1);
    EXPECT_EQ(r.recusadas[0].motivo, MotivoRecusa::Excedida);
    EXPECT_EQ(volumesDe(OE1), QStringList{"00001 MIUDO 100000.000"});
    // The refusal of OE1 does not stop the run: OE2 still gets the full series.
    EXPECT_EQ(volumesDe(OE2), SerieExemplo);
}

TEST_F(VolumesTest, RefusalRollsBackThatOrderOnly)
{
    for (const QString &o : {OE1, OE2, OE3})
        exp->ordem(o, {{"A", "25"}, {"B", "5"}});
    exp->atendimento(QStringLiteral("1"), {OE1, OE2, OE3});
    exp->volume(OE2, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("20"))
        .volume(OE2, QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("5"))
        .volume(OE2, QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("5"));
    PostoEstoque p = posto(banco());
    // The second order's writes ran (its three inserts of A among them) and its commit is refused.
    p.observador = [](PassoPostagem passo, const QString &ordem) {
        if (passo == PassoPostagem::AntesConfirmacao && ordem == OE2)
            throw dao::DaoError(3158, dao::ErrorKind::Locked, QStringLiteral("bloqueado"));
    };
    const ResultadoGeracao r = GeraVolumes(p, faixa());
    EXPECT_EQ(r.geradas, (QStringList{OE1, OE3}));
    ASSERT_EQ(r.recusadas.size(), 1u);
    EXPECT_EQ(r.recusadas[0].ordem, OE2);
    EXPECT_EQ(r.recusadas[0].motivo, MotivoRecusa::Bloqueio);
    EXPECT_EQ(volumesDe(OE1), SerieExemplo);
    // OE2 is rolled back to its volumes from before the run (20, 5 and 5 of A and B), not left
    // with the new series. OE1 and OE3, on either side, commit normally.
    EXPECT_EQ(volumesDe(OE2), (QStringList{"00001 A 20.000", "00002 A 5.000", "00003 B 5.000"}));
    EXPECT_EQ(volumesDe(OE3), SerieExemplo);
}

TEST_F(VolumesTest, AFailedCallRollsBackItsOrderAndALostConnectionStopsTheRun)
{
    for (const QString &o : {OE1, OE2, OE3})
        exp->ordem(o, {{"A", "25"}, {"B", "5"}});
    exp->atendimento(QStringLiteral("1"), {OE1, OE2, OE3});
    struct Caso {
        const char *nome;
        dao::DaoError erro;   // raised before the second order's commit
        QStringList geradas;
        bool perdida;
        QStringList interrompidas;
    };
    // An error of kind Other is refused as Falha for its own order, and the run goes on.
    // ConnectionLost ends the run: the failing order and every later one go to interrompidas, and
    // only OE1, committed earlier, keeps volumes.
    const Caso casos[] = {
        {"database or disk is full",
         dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::Other, QStringLiteral("database or disk is full"),
                       QStringLiteral("ODBC"), QStringLiteral("HY000"), 13),
         {OE1, OE3}, false, {}},
        {"connection ended by the server",
         dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost, QStringLiteral("server closed the connection unexpectedly"),
                       QStringLiteral("ODBC"), QStringLiteral("08S01")),
         {OE1}, true, {OE2, OE3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with an empty volume table, so one case's committed volumes cannot
        // satisfy the next case's checks.
        banco().execute(Comando::exclusao(QStringLiteral("ORDEMEXPVOL")).sql());
        PostoEstoque p = posto(banco());
        // c is captured by reference, and the throw copies the case's error each time.
        p.observador = [&c](PassoPostagem passo, const QString &ordem) {
            if (passo == PassoPostagem::AntesConfirmacao && ordem == OE2)
                throw c.erro;
        };
        const ResultadoGeracao r = GeraVolumes(p, faixa());
        EXPECT_EQ(r.geradas, c.geradas);
        EXPECT_EQ(r.conexaoPerdida, c.perdida);
        EXPECT_EQ(r.interrompidas, c.interrompidas);
        if (!c.perdida) {
            ASSERT_EQ(r.recusadas.size(), 1u);
            EXPECT_EQ(r.recusadas[0].ordem, OE2);
            EXPECT_EQ(r.recusadas[0].motivo, MotivoRecusa::Falha);
        }
        EXPECT_EQ(volumesDe(OE1), SerieExemplo);
        // Empty in both cases: the table was cleared, and OE2's writes were rolled back.
        EXPECT_EQ(volumesDe(OE2), QStringList());
        EXPECT_EQ(volumesDe(OE3), c.perdida ? QStringList() : SerieExemplo);
    }
}

// Another station running one generation on a connection of its own thread.
class OutraEstacaoGeracao
{
public:
    // The thread starts inside the constructor. It opens its own connection, marks operando once
    // that connection exists, and runs one full generation as user OUTRA.
    OutraEstacaoGeracao(const test::TestDatabase &tdb, const FaixaOrdens &f)
        : m_thread([this, &tdb, f] {
              try {
                  auto banco = tdb.open(dao::Database::Options{5000});
                  PostoEstoque posto(*banco, QStringLiteral("01"), QStringLiteral("OUTRA"), tdb.serverKind());
                  operando = true;
                  resultado = GeraVolumes(posto, f);
              } catch (const std::exception &e) {
                  // Exceptions are caught into erro, because an exception escaping a std::thread
                  // body calls std::terminate.
                  erro = QString::fromUtf8(e.what());
              }
          })
    {
    }
    // Joining here means a test that fails early never destroys a joinable thread, which would
    // call std::terminate.
    ~OutraEstacaoGeracao() { termina(); }
    void termina()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Written only by the thread, so it is read only after termina has joined it.
    ResultadoGeracao resultado;
    QString erro;
    // Atomic because the main thread polls it while the other thread sets it.
    std::atomic<bool> operando{false};   // its connection is open and its operation runs

private:
    // Declared last, so resultado, erro and operando are constructed before the thread body can
    // touch them.
    std::thread m_thread;
};

TEST_F(VolumesTest, TwoStationsOnOneRangeEachLeaveWholeSeries)
{
    for (const QString &o : {OE1, OE2, OE3})
        exp->ordem(o, {{"A", "25"}, {"B", "5"}});
    exp->atendimento(QStringLiteral("1"), {OE1, OE2, OE3});
    std::unique_ptr<OutraEstacaoGeracao> outra;
    PostoEstoque p = posto(banco());
    // At the main station's first commit, the second station is started on the same range. The
    // main thread then waits on operando, through EsperaOutraEstacaoBloqueada, before letting its
    // own commit proceed.
    p.observador = [&](PassoPostagem passo, const QString &) {
        // Checking outra makes the second station start only once, at the first order's
        // confirmation.
        if (passo != PassoPostagem::AntesConfirmacao || outra)
            return;
        outra = std::make_unique<OutraEstacaoGeracao>(*tdb, faixa());
        test::EsperaOutraEstacaoBloqueada(*tdb, outra->operando);
    };
    const ResultadoGeracao r = GeraVolumes(p, faixa());
    ASSERT_TRUE(outra);
    // Joins the thread before its result and error are read.
    outra->termina();
    EXPECT_EQ(outra->erro, QString());
    EXPECT_EQ(r.geradas, (QStringList{OE1, OE2, OE3}));
    // The other station accounts for each of the three orders, as generated or refused. Every
    // order still ends with exactly one whole series, never a mix of both runs.
    EXPECT_EQ(outra->resultado.geradas.size() + outra->resultado.recusadas.size(), 3u);
    for (const QString &o : {OE1, OE2, OE3})
        EXPECT_EQ(volumesDe(o), SerieExemplo) << o.toStdString();
}

TEST_F(VolumesTest, VolumeChangeAndDeleteByNumberAndItem)
{
    exemplo();
    GeraVolumes(posto(banco()), faixa());
    const ChaveVolume v2{faixa().chave, OE1, QStringLiteral("00002"), QStringLiteral("A")};
    // Both sums are 25: the volumes 12 + 12 + 1 and the order's line of A.
    SomasItem s = Somas(posto(banco()), v2);
    EXPECT_EQ(s.volumes, Decimal(25));
    EXPECT_EQ(s.ordem, Decimal(25));

    // deUnidades(115, 1) is 11.5. The change rewrites the quantity and the emitting user, but the
    // volume keeps its number.
    EXPECT_EQ(AlteraVolume(posto(banco(), "USUX"), v2, Decimal::deUnidades(115, 1)), DesfechoVolume::Feito);
    EXPECT_EQ(volumesDe(OE1)[1], QStringLiteral("00002 A 11.500"));
    EXPECT_EQ(coluna("MATR_EMISSAO_VOL", OE1, "00002").trimmed(), QStringLiteral("USUX"));

    // The number now holds another item (a regeneration elsewhere): nothing changes.
    const ChaveVolume outroItem{faixa().chave, OE1, QStringLiteral("00004"), QStringLiteral("A")};
    // The key matches on number and item together. 00004 holds B, so a key naming A finds nothing
    // to change or delete.
    EXPECT_EQ(AlteraVolume(posto(banco()), outroItem, Decimal(3)), DesfechoVolume::NaoEncontrado);
    EXPECT_EQ(ExcluiVolume(posto(banco()), outroItem), DesfechoVolume::NaoEncontrado);
    EXPECT_EQ(volumesDe(OE1)[3], QStringLiteral("00004 B 5.000"));

    exp->vinculo(OE1, QStringLiteral("00001"));
    const ChaveVolume v1{faixa().chave, OE1, QStringLiteral("00001"), QStringLiteral("A")};
    // A tied volume refuses deletion, while the untied 00002 deletes.
    EXPECT_EQ(ExcluiVolume(posto(banco()), v1), DesfechoVolume::Vinculado);
    EXPECT_EQ(ExcluiVolume(posto(banco()), v2), DesfechoVolume::Feito);
    // Deletion leaves a gap: 00003 and 00004 keep their numbers.
    EXPECT_EQ(volumesDe(OE1), (QStringList{"00001 A 12.000", "00003 A 1.000", "00004 B 5.000"}));
    s = Somas(posto(banco()), v2);
    // 13 is the remaining volumes, 12 + 1, after the 11.5 of 00002 went away.
    EXPECT_EQ(s.volumes, Decimal(13));
}

}   // namespace
}   // namespace zq

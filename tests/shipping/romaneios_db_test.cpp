// Load manifests: the numbering, the candidate orders and the admission rule, the totals, the
// manifest's rows, and the writes (add, take off, cancel, print stamp), through stations as the
// manifest window uses them; two connections play two stations.

#include "Estacoes.h"
#include "Expedicao.h"
#include "NumerosExpedicao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/Comando.h"
#include "shipping/Romaneios.h"

#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace zq {
namespace {

using namespace romaneio;

// The second manifest number: the one proposed to a station that finds R1 taken by another, and an
// absent manifest in the cancel and stamp checks.
const QString R2 = QStringLiteral("0000000002");

// Fixture for the manifest functions: each test gets a session with the demo's parameters loaded,
// the demo's own manifests taken out and items A and B in place; orders, services and manifests
// are then built per test through exp.
class RomaneiosTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        // The base setup runs first: every step below goes through its tdb and banco().
        test::SessaoTeste::SetUp();
        tdb->loadDemo(banco());   // the parameters (server clock)
        test::RetiraConsultasDemo(banco(), tdb->serverKind());   // the demo's manifests aside
        // Built only after the demo's manifests are taken out, so what it adds is all that the
        // tests count; kept behind a pointer so TearDown can end it at a chosen point.
        exp = std::make_unique<test::MontaExpedicao>(banco(), kind());
        exp->item(QStringLiteral("A"), QStringLiteral("A-01"), 12).item(QStringLiteral("B"), QStringLiteral("B-02"), 12);
    }
    void TearDown() override
    {
        // The builder goes before the base teardown, the reverse of the order SetUp made them in.
        exp.reset();
        test::SessaoTeste::TearDown();
    }

    QString kind() const { return tdb->serverKind(); }
    // Any server kind other than "SQLITE" is taken as PostgreSQL.
    bool postgres() const { return kind() != QLatin1String("SQLITE"); }
    // A station of unit "01"; the user defaults to "DEMO", and tests that look at issue or print
    // stamps pass their own name to tell stations apart.
    PostoEstoque posto(dao::Database &db, const char *usuario = "DEMO")
    {
        return PostoEstoque(db, QStringLiteral("01"), QString::fromLatin1(usuario), kind());
    }
    // The key of a manifest of company "01", unit "01" padded to 8, carrier type "T" and carrier
    // 00200 unless given, the same key columns the direct ROMANEIO insert of the numbering test
    // writes.
    static ChaveRomaneio chave(const QString &numero, const QString &transportadora = QStringLiteral("00200"))
    {
        return ChaveRomaneio{QStringLiteral("01"), QStringLiteral("01      "), numero, QStringLiteral("T"), transportadora};
    }
    // Every order key here shares the same first two parts; only the number changes.
    static OrdemChave ordem(const QString &numero) { return OrdemChave{QStringLiteral("D"), QStringLiteral("00001"), numero}; }
    // Open orders with one line each, in a confirmed service.
    void ordensProntas(const QStringList &ordens, const QString &atendimento = QStringLiteral("1"))
    {
        for (const QString &o : ordens)
            exp->ordem(o, {{"A", "10"}});
        exp->atendimento(atendimento, ordens, atendimento::Estado::AImprimir);
    }
    // Changes one ORDEMEXP column of one order; the width pads the value as Texto does, so it must
    // match the column for the row to read back as set.
    void alteraOrdem(const QString &ordem, const char *coluna, const QString &valor, int largura)
    {
        banco().execute(Comando::alteracao(QStringLiteral("ORDEMEXP"))
                            .valor(QString::fromLatin1(coluna), Texto(valor, largura))
                            .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                            .sql());
    }
    // Each entry is "manifest order", as in "0000000005 0000000016"; an empty list means no order
    // sits on any manifest.
    QStringList ordensNosRomaneios() { return test::OrdensEmRomaneios(banco()); }
    QStringList romaneios() { return test::Romaneios(banco()); }
    // Asks a fresh station for the next number of company 01, carrier T 00200; tipo is "ATU" or
    // "EFE", and another unit can be passed.
    QString proximo(const QString &tipo, const QString &unidade = QStringLiteral("01"))
    {
        PostoEstoque p = posto(banco());
        return ObtemProxRomaneio(p, QStringLiteral("01"), unidade, QStringLiteral("T"), QStringLiteral("00200"), tipo);
    }
    // A filter on manifest R1 that keeps every address: UF from two spaces to "ZZ", city from 30
    // spaces to 30 "Z"; a city that sorts above 30 "Z", such as a lower-case one, still falls
    // outside it.
    FiltroCandidatas filtro()
    {
        FiltroCandidatas f;
        f.romaneio = chave(R1);
        f.ufInicial = QStringLiteral("  ");
        f.ufFinal = QStringLiteral("ZZ");
        f.cidadeInicial = QString(30, QLatin1Char(' '));
        f.cidadeFinal = QString(30, QLatin1Char('Z'));
        return f;
    }
    // A new cache on each call, so no earlier query's rows carry over; only the order numbers are
    // returned, and deuLinhas, when given, receives whether the database returned rows before the
    // address filter.
    QStringList candidatas(const FiltroCandidatas &f, bool *deuLinhas = nullptr)
    {
        CacheConsulta cache;
        const Candidatas c = CarregaOrdensPendentes(posto(banco()), f, cache);
        if (deuLinhas)
            *deuLinhas = c.bancoDeuLinhas;
        QStringList out;
        for (const OrdemRomaneio &o : c.ordens)
            out << o.ordem;
        return out;
    }

    // The tests expect it to stay empty: these calls show no message of their own.
    test::ScriptedMessages msgs;
    std::unique_ptr<test::MontaExpedicao> exp;
};

// ---- Numbering ---------------------------------------------------------------------------------

TEST_F(RomaneiosTest, NumberingFollowsTheHighestNumberOfTheCarrierInTheUnit)
{
    // With no manifest written, ATU proposes R1 and EFE the all-zero number.
    EXPECT_EQ(proximo(QStringLiteral("ATU")), R1);
    EXPECT_EQ(proximo(QStringLiteral("EFE")), QStringLiteral("0000000000"));

    struct Caso {
        const char *maior;   // the highest number written
        const char *atu;
        const char *efe;
    };
    // ATU is the highest number plus one and EFE the highest itself: 41 gives 42 and 41; ATU after
    // 9999999999 comes back to all zeros. By text comparison "123" is above 0000000007, so it is
    // the highest, and being short it makes both answers all zeros.
    const Caso casos[] = {
        {"0000000041", "0000000042", "0000000041"},
        {"9999999999", "0000000000", "9999999999"},
        {"123", "0000000000", "0000000000"},   // not 10 characters long
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.maior);
        // Each case starts from an empty ROMANEIO so only its own two rows count.
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIO")).sql());
        banco().execute(Comando::insercao(QStringLiteral("ROMANEIO"))
                            .valor(QStringLiteral("EMPRESA"), Texto(QStringLiteral("01"), 2))
                            .valor(QStringLiteral("UNIDADE"), Texto(QStringLiteral("01"), 8))
                            .valor(QStringLiteral("ROMANEIO"), TextoLivre(QString::fromLatin1(c.maior), 10))
                            .valor(QStringLiteral("TIPO_TRANS"), Texto(QStringLiteral("T"), 1))
                            .valor(QStringLiteral("TRANSPORTADORA"), Texto(QStringLiteral("00200"), 5))
                            .sql());
        exp->romaneio(QStringLiteral("0000000007"), {});   // a lower one
        EXPECT_EQ(proximo(QStringLiteral("ATU")), QString::fromLatin1(c.atu));
        EXPECT_EQ(proximo(QStringLiteral("EFE")), QString::fromLatin1(c.efe));
        // Another unit and another carrier count on their own.
        EXPECT_EQ(proximo(QStringLiteral("ATU"), QStringLiteral("02")), R1);
        // Carrier 00300 has no manifest in unit 01, so it starts at R1 as unit 02 does.
        PostoEstoque p = posto(banco());
        EXPECT_EQ(ObtemProxRomaneio(p, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("T"), QStringLiteral("00300"),
                                    QStringLiteral("ATU")),
                  R1);
    }
    // Numbering shows nothing to the user, not even for the short number.
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Situacao and Cancelavel read only the three dates, with no database.
TEST_F(RomaneiosTest, StatesFollowTheDates)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(10, 0));
    struct Caso {
        DatasRomaneio datas;
        SituacaoLista lista;
        bool cancelavel;
    };
    // No date: to print and cancellable. The first date, alone or with either other: to confirm or
    // close. All three, or a date without the first: off the list. Only no date or the third date
    // alone stays cancellable.
    const Caso casos[] = {
        {{}, SituacaoLista::AImprimir, true},
        {{d, {}, {}}, SituacaoLista::AConfirmarEncerrar, false},
        {{d, d, {}}, SituacaoLista::AConfirmarEncerrar, false},
        {{d, {}, d}, SituacaoLista::AConfirmarEncerrar, false},
        {{d, d, d}, SituacaoLista::ForaDaLista, false},
        {{{}, d, {}}, SituacaoLista::ForaDaLista, false},
        {{{}, {}, d}, SituacaoLista::ForaDaLista, true},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Situacao(casos[i].datas), casos[i].lista);
        EXPECT_EQ(Cancelavel(casos[i].datas), casos[i].cancelavel);
    }
    EXPECT_EQ(TextoSituacao(SituacaoLista::AConfirmarEncerrar), QStringLiteral("A CONFIRMAR/ENCERRAR"));
}

// ---- Candidates and admission ------------------------------------------------------------------

TEST_F(RomaneiosTest, AdmissionRuleForCandidatesAndForTheInsert)
{
    // The one order that passes every rule; each order in recusadas breaks exactly one.
    const QString ok = QStringLiteral("0000000010");
    struct Caso {
        const char *ordem;
        const char *motivo;
    };
    const Caso recusadas[] = {
        {"0000000011", "closed order"},        {"0000000012", "unconfirmed service"}, {"0000000013", "closed service"},
        {"0000000014", "no lines"},            {"0000000015", "missing client"},      {"0000000016", "on a manifest"},
        {"0000000017", "another carrier"},
    };
    // 0000000014 to 0000000017 start ready and are each spoiled by one step below.
    ordensProntas({ok, QStringLiteral("0000000014"), QStringLiteral("0000000015"), QStringLiteral("0000000016"),
                   QStringLiteral("0000000017")});
    // Created with the builder's flag that makes it closed, in a service of its own so no other
    // order shares the service.
    exp->ordem(QStringLiteral("0000000011"), {{"A", "1"}}, true).atendimento(QStringLiteral("2"), {QStringLiteral("0000000011")});
    // Services 3 and 4 hold one order each so their states touch nothing else.
    exp->ordem(QStringLiteral("0000000012"), {{"A", "1"}})
        .atendimento(QStringLiteral("3"), {QStringLiteral("0000000012")}, atendimento::Estado::AConfirmar);
    exp->ordem(QStringLiteral("0000000013"), {{"A", "1"}})
        .atendimento(QStringLiteral("4"), {QStringLiteral("0000000013")}, atendimento::Estado::Encerrado);
    // Deleting its ORDEMEXPNF rows is what leaves 0000000014 with no lines.
    banco().execute(Comando::exclusao(QStringLiteral("ORDEMEXPNF")).onde(QStringLiteral("NUMERO_OE"), Texto(QStringLiteral("0000000014"), 10)).sql());
    // Company 00999 is the "missing client" case.
    alteraOrdem(QStringLiteral("0000000015"), "COD_EMPRESA", QStringLiteral("00999"), 5);
    // Already on manifest 0000000005 of carrier 00200.
    exp->romaneio(QStringLiteral("0000000005"), {QStringLiteral("0000000016")});
    alteraOrdem(QStringLiteral("0000000017"), "TRANSPORTADORA", QStringLiteral("00300"), 5);

    // Under carrier 00200 only the clean order is offered.
    EXPECT_EQ(candidatas(filtro()), QStringList{ok});
    // Under the other carrier the order on a manifest of 00200 is not offered either.
    FiltroCandidatas outra = filtro();
    outra.romaneio = chave(R1, QStringLiteral("00300"));
    EXPECT_EQ(candidatas(outra), QStringList{QStringLiteral("0000000017")});

    // The insert checks the same rule again: all eight orders are sent to new manifest 0000000006;
    // only the clean one goes in, and the seven others come back refused in the order they were
    // sent, with 0000000017 refused here for its carrier.
    std::vector<OrdemChave> todas{ordem(ok)};
    QStringList esperadas;
    for (const Caso &c : recusadas) {
        todas.push_back(ordem(QString::fromLatin1(c.ordem)));
        esperadas << QString::fromLatin1(c.ordem);
    }
    const ResultadoAdicao r = AdicionaOrdens(posto(banco()), chave(QStringLiteral("0000000006")), todas, false);
    EXPECT_EQ(r.incluidas, QStringList{ok});
    EXPECT_EQ(r.recusadas, esperadas);
    EXPECT_FALSE(r.outraEstacao);
    // 0000000016 stays on its earlier manifest; the new manifest holds only the clean order.
    EXPECT_EQ(ordensNosRomaneios(), (QStringList{QStringLiteral("0000000005 0000000016"), QStringLiteral("0000000006 ") + ok}));
}

TEST_F(RomaneiosTest, AddressFilterComparesByCharacterCode)
{
    // OE1 gets alternative address 01 in PETROPOLIS - RJ, OE2 address 02 in lower-case "são paulo"
    // - SP.
    ordensProntas({OE1, OE2, OE3});
    exp->enderecoAlternativo(QStringLiteral("00100"), QStringLiteral("01"), QStringLiteral("PETROPOLIS"), QStringLiteral("RJ"))
        .enderecoAlternativo(QStringLiteral("00100"), QStringLiteral("02"), QStringLiteral("são paulo"), QStringLiteral("SP"));
    alteraOrdem(OE1, "END_ENTR_PEDIDO", QStringLiteral("01"), 2);
    alteraOrdem(OE2, "END_ENTR_PEDIDO", QStringLiteral("02"), 2);
    // OE3: the client's own address, SAO PAULO - SP.
    struct Caso {
        const char *ufDe, *ufAte, *cidadeDe, *cidadeAte;
        QStringList esperadas;
    };
    // The default upper bound for the city.
    const QString z30(30, QLatin1Char('Z'));
    // UF and city bounds are compared by character code: "são paulo" sorts above 30 "Z", so only
    // the bound U+00FF reaches it.
    const Caso casos[] = {
        {"RJ", "RJ", "", nullptr, {OE1}},
        {"SP", "SP", "", nullptr, {OE3}},                       // a lower-case city is above 30 "Z"
        {"  ", "ZZ", "SAO PAULO", "SAO PAULO", {OE3}},          // the padded start equals the city
        {"  ", "ZZ", "", "\xC3\xBF", {OE1, OE2, OE3}},          // up to U+00FF
        {"MG", "MG", "", nullptr, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ufDe) + "-" + c.ufAte + " " + c.cidadeDe);
        FiltroCandidatas f = filtro();
        f.ufInicial = QString::fromUtf8(c.ufDe);
        f.ufFinal = QString::fromUtf8(c.ufAte);
        // The start bound is padded with spaces to the 30 characters of the city column.
        f.cidadeInicial = QString::fromUtf8(c.cidadeDe).leftJustified(30, QLatin1Char(' '));
        // The end bound repeats the given text to fill 30 characters: U+00FF becomes 30 of it,
        // above any of the three cities.
        f.cidadeFinal = c.cidadeAte ? QString::fromUtf8(c.cidadeAte).repeated(30).left(30).leftJustified(30, QLatin1Char(' ')) : z30;
        // Repeating "SAO PAULO" would give "SAO PAULOSAO PAULO..." and change the bound, so this
        // case is padded with spaces instead, making the end equal to the stored city.
        if (c.cidadeAte && QString::fromUtf8(c.cidadeAte) == QStringLiteral("SAO PAULO"))
            f.cidadeFinal = QStringLiteral("SAO PAULO").leftJustified(30, QLatin1Char(' '));
        bool deuLinhas = false;
        EXPECT_EQ(candidatas(f, &deuLinhas), c.esperadas);
        EXPECT_TRUE(deuLinhas);   // "Seleciona Todos" is offered even when the filter kept none
    }
    // Order 0000000900 onwards holds nothing, so the database itself returns no row and deuLinhas
    // is false, unlike the MG case, where rows came back and the address filter dropped them.
    FiltroCandidatas nenhuma = filtro();
    nenhuma.ordemInicial = QStringLiteral("0000000900");
    bool deuLinhas = true;
    EXPECT_EQ(candidatas(nenhuma, &deuLinhas), QStringList{});
    EXPECT_FALSE(deuLinhas);
}

// ---- Totals and the manifest's rows ------------------------------------------------------------

TEST_F(RomaneiosTest, TotalsFromVolumesCubageOnlyFromKnownPositiveVolumes)
{
    ordensProntas({OE1, OE2});
    // Quantity sums the volumes of known items, 12 + 3 + 4 = 19, and the gross weight multiplies
    // each by its last argument: 12 × 2.5 + 3 × 2.5 + 4 × 1 = 41.5; the volume of item SEMCADASTRO
    // adds to neither.
    exp->volume(OE1, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("2.5"))
        .volume(OE1, QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("2.5"))
        .volume(OE1, QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("1"))
        .volume(OE1, QStringLiteral("4"), QStringLiteral("SEMCADASTRO"), QStringLiteral("100"), QStringLiteral("9"));
    // Item A's unit volume 0.25 gives the cubage: (12 + 3) × 0.25 = 3.75.
    banco().execute(Comando::alteracao(QStringLiteral("ENGAITCD"))
                        .valor(QStringLiteral("AITCD_VOLUME"), Numero(*Decimal::lePonto(QStringLiteral("0.25")), 18, 3))
                        .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(QStringLiteral("A"), 16))
                        .sql());
    // Item B's unit volume is set to zero, so its 4 units add no cubage.
    banco().execute(Comando::alteracao(QStringLiteral("ENGAITCD"))
                        .valor(QStringLiteral("AITCD_VOLUME"), Numero(Decimal(), 18, 3))
                        .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(QStringLiteral("B"), 16))
                        .sql());
    const ChaveDepositante dep(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001"));
    const TotaisOrdem t = ObtemTotaisOrdem(posto(banco()), dep, OE1);
    EXPECT_EQ(t.quantidade.textoSQL(3), QStringLiteral("19.000"));   // the unknown item drops out
    EXPECT_EQ(t.volumes.formata(0, false), QStringLiteral("3"));
    EXPECT_EQ(t.pesoBruto.textoSQL(3), QStringLiteral("41.500"));
    EXPECT_EQ(t.cubagem.textoSQL(3), QStringLiteral("3.750"));        // B's volume 0 adds none
    // OE2 has no volumes: the check adds the signs of its four totals and expects 0.
    const TotaisOrdem nada = ObtemTotaisOrdem(posto(banco()), dep, OE2);
    EXPECT_EQ(nada.volumes.sinal() + nada.quantidade.sinal() + nada.pesoBruto.sinal() + nada.cubagem.sinal(), 0);

    // The manifest's rows add the orders up and read the flags.
    exp->romaneio(R1, {OE1, OE2});
    CacheConsulta cache;
    // The rows carry the same totals; chaveCubagem gives "3,750", with a comma where textoSQL
    // gives a point.
    OrdensDoRomaneio m = CarregaRomaneio(posto(banco()), chave(R1), cache);
    ASSERT_EQ(m.ordens.size(), 2u);
    EXPECT_EQ(m.ordens[0].ordem, OE1);
    EXPECT_EQ(m.ordens[0].chaveVolumes(), QStringLiteral("3"));
    EXPECT_EQ(m.ordens[0].chaveCubagem(), QStringLiteral("3,750"));
    EXPECT_EQ(m.totais.volumes.formata(0, false), QStringLiteral("3"));
    EXPECT_EQ(m.ordens[1].nomeDepositante.isEmpty(), false);
    EXPECT_FALSE(m.confirmado);
    EXPECT_FALSE(m.encerrado);
    // With no print date the date key is all zeros, so such rows sort first.
    EXPECT_EQ(OrdemRomaneio::chaveData(m.ordens[0].impresso), QStringLiteral("00000000"));
    // One confirmed order is enough for the whole manifest to read as confirmed.
    exp->confirmaNoRomaneio(OE2);
    // The same cache is passed again and the new confirmation is still read.
    m = CarregaRomaneio(posto(banco()), chave(R1), cache);
    EXPECT_TRUE(m.confirmado);
    EXPECT_EQ(OrdemRomaneio::chaveData(m.ordens[1].confirmado), QStringLiteral("20240306"));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// ---- Adding orders -----------------------------------------------------------------------------

TEST_F(RomaneiosTest, TwoStationsProposedTheSameNumberNeverShareAManifest)
{
    ordensProntas({OE1, OE2});
    // A second connection plays the second station.
    const std::unique_ptr<dao::Database> segunda = tdb->open();
    PostoEstoque a = posto(banco(), "PRIMEIRA");
    PostoEstoque b = posto(*segunda, "SEGUNDA");
    const auto proposto = [](const PostoEstoque &p) {
        return ObtemProxRomaneio(p, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("T"), QStringLiteral("00200"),
                                 QStringLiteral("ATU"));
    };
    // Nothing is written yet, so both stations are proposed R1.
    ASSERT_EQ(proposto(a), R1);
    ASSERT_EQ(proposto(b), R1);

    EXPECT_EQ(AdicionaOrdens(a, chave(R1), {ordem(OE1)}, false).incluidas, QStringList{OE1});
    // Station b finds R1 already opened by a: nothing is added, and the next free number R2 comes
    // back for the message.
    const ResultadoAdicao r = AdicionaOrdens(b, chave(R1), {ordem(OE2)}, false);
    EXPECT_TRUE(r.outraEstacao);
    EXPECT_TRUE(r.incluidas.isEmpty());
    EXPECT_EQ(r.proximo, R2);
    EXPECT_EQ(TextoOutraEstacao(R1, r.proximo),
              QStringLiteral("Romaneio 0000000001 foi aberto em outra estação. Novo número proposto: 0000000002"));
    EXPECT_EQ(AdicionaOrdens(b, chave(R2), {ordem(OE2)}, false).incluidas, QStringList{OE2});
    EXPECT_EQ(romaneios(), (QStringList{R1, R2}));
    EXPECT_EQ(ordensNosRomaneios(), (QStringList{R1 + QStringLiteral(" ") + OE1, R2 + QStringLiteral(" ") + OE2}));

    // A number found by the last fill is reopened and joined.
    exp->ordem(OE3, {{"A", "1"}}).atendimento(QStringLiteral("9"), {OE3}, atendimento::Estado::AImprimir);
    // With the last argument true the number is one the last fill found, so b joins R1 instead of
    // being refused.
    EXPECT_EQ(AdicionaOrdens(b, chave(R1), {ordem(OE3)}, true).incluidas, QStringList{OE3});
    // Joining keeps the header as a wrote it: issuer PRIMEIRA, a print user of 15 spaces and no
    // print date.
    const dao::Recordset rs = banco().openRecordset(
        Comando::selecao(QStringLiteral("MATR_EMISSAO, MATR_IMPRESSAO, DATA_IMPRESSAO"), QStringLiteral("ROMANEIO")).onde(chave(R1).condicoes()).sql());
    EXPECT_EQ(rs.text(QStringLiteral("MATR_EMISSAO")).trimmed(), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(rs.text(QStringLiteral("MATR_IMPRESSAO")), QString(15, QLatin1Char(' ')));
    EXPECT_TRUE(rs.isNull(QStringLiteral("DATA_IMPRESSAO")));
}

// Another station adding orders on a connection of its own thread.
class OutraEstacao
{
public:
    // The thread starts at once: it opens its own connection, makes a station "OUTRA" and runs one
    // add; any std::exception is kept as text in erro instead of escaping the thread.
    OutraEstacao(const test::TestDatabase &tdb, const ChaveRomaneio &c, const OrdemChave &o)
        : m_thread([this, &tdb, c, o] {
              try {
                  auto banco = tdb.open(dao::Database::Options{5000});
                  PostoEstoque posto(*banco, QStringLiteral("01"), QStringLiteral("OUTRA"), tdb.serverKind());
                  // Set after the connection and station exist, just before the add, for the
                  // waiting side to watch.
                  operando = true;
                  resultado = AdicionaOrdens(posto, c, {o}, false);
              } catch (const std::exception &e) {
                  erro = QString::fromUtf8(e.what());
              }
          })
    {
    }
    // Joining here means the thread never outlives the test's data or tdb.
    ~OutraEstacao() { termina(); }
    void termina()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Read resultado and erro only after termina() has joined the thread.
    ResultadoAdicao resultado;
    QString erro;
    std::atomic<bool> operando{false};   // its connection is open and its operation runs

private:
    std::thread m_thread;
};

TEST_F(RomaneiosTest, OneOrderAddedAtOnceToTwoManifestsSitsOnOne)
{
    ordensProntas({OE1});
    std::unique_ptr<OutraEstacao> outra;
    PostoEstoque p = posto(banco());
    // At the first station's AntesConfirmacao step the other station is started on R2 with the
    // same order, once only, and the first station waits until the other is blocked before it
    // commits.
    p.observador = [&](PassoPostagem passo, const QString &) {
        if (passo != PassoPostagem::AntesConfirmacao || outra)
            return;
        outra = std::make_unique<OutraEstacao>(*tdb, chave(R2), ordem(OE1));
        test::EsperaOutraEstacaoBloqueada(*tdb, outra->operando);
    };
    // The first station's commit goes through; the other then finds OE1 taken and refuses it,
    // leaving no R2 header behind.
    const ResultadoAdicao r = AdicionaOrdens(p, chave(R1), {ordem(OE1)}, false);
    ASSERT_TRUE(outra);
    outra->termina();
    EXPECT_EQ(outra->erro, QString());
    EXPECT_EQ(r.incluidas, QStringList{OE1});
    EXPECT_EQ(outra->resultado.recusadas, QStringList{OE1});
    EXPECT_EQ(ordensNosRomaneios(), QStringList{R1 + QStringLiteral(" ") + OE1});
    EXPECT_EQ(romaneios(), QStringList{R1});   // no header left without orders
}

TEST_F(RomaneiosTest, AFailedFirstOrderLeavesNoHeader)
{
    ordensProntas({OE1, OE2});
    PostoEstoque p = posto(banco());
    // Failing at every step, so the first order's add throws before anything is kept.
    p.observador = [](PassoPostagem, const QString &) { throw std::runtime_error("falha injetada"); };
    EXPECT_THROW(AdicionaOrdens(p, chave(R1), {ordem(OE1)}, false), std::runtime_error);
    EXPECT_TRUE(romaneios().isEmpty());
    EXPECT_TRUE(ordensNosRomaneios().isEmpty());
    // A refused first order does not keep the header either; the next order creates it.
    alteraOrdem(OE1, "TRANSPORTADORA", QStringLiteral("00300"), 5);
    const ResultadoAdicao r = AdicionaOrdens(posto(banco()), chave(R1), {ordem(OE1), ordem(OE2)}, false);
    EXPECT_EQ(r.recusadas, QStringList{OE1});
    EXPECT_EQ(r.incluidas, QStringList{OE2});
    EXPECT_EQ(TextoRecusadas(r.recusadas), QStringLiteral("Ordens de Expedição não disponíveis para o romaneio: 0000000001"));
    EXPECT_EQ(ordensNosRomaneios(), QStringList{R1 + QStringLiteral(" ") + OE2});
}

TEST_F(RomaneiosTest, AFailedCallRollsBackItsOrderAndALostConnectionStopsTheAdd)
{
    ordensProntas({OE1, OE2, OE3});
    struct Caso {
        const char *nome;
        dao::DaoError erro;   // raised before the second order's commit
        QStringList incluidas;
        QStringList falhas;
        bool perdida;
        QStringList interrompidas;
    };
    // A failure of kind Other costs only its own order: OE2 is rolled back and OE3 still goes in.
    // A lost connection stops the add: OE1 stays, OE2 and OE3 are listed as interrupted, not as
    // failures.
    const Caso casos[] = {
        {"database or disk is full",
         dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::Other, QStringLiteral("database or disk is full"),
                       QStringLiteral("ODBC"), QStringLiteral("HY000"), 13),
         {OE1, OE3}, {OE2}, false, {}},
        {"session ended by the server",
         dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                       QStringLiteral("FATAL: terminating connection due to administrator command"), QStringLiteral("ODBC"),
                       QStringLiteral("57P01")),
         {OE1}, {}, true, {OE2, OE3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows before headers, so each case starts with no manifest.
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIODET")).sql());
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIO")).sql());
        PostoEstoque p = posto(banco());
        // Thrown just before OE2's commit, leaving OE1 already committed.
        p.observador = [&c](PassoPostagem passo, const QString &o) {
            if (passo == PassoPostagem::AntesConfirmacao && o == OE2)
                throw c.erro;
        };
        const ResultadoAdicao r = AdicionaOrdens(p, chave(R1), {ordem(OE1), ordem(OE2), ordem(OE3)}, false);
        EXPECT_EQ(r.incluidas, c.incluidas);
        EXPECT_EQ(r.falhas, c.falhas);
        EXPECT_EQ(r.conexaoPerdida, c.perdida);
        EXPECT_EQ(r.interrompidas, c.interrompidas);
        QStringList esperadas;
        for (const QString &o : c.incluidas)
            esperadas << R1 + QLatin1Char(' ') + o;
        EXPECT_EQ(ordensNosRomaneios(), esperadas);
    }
    EXPECT_EQ(TextoFalhas({OE2}, QStringLiteral("database or disk is full")),
              QStringLiteral("Ordens de Expedição não incluídas no Romaneio por falha do banco de dados: 0000000002 "
                             "(database or disk is full)"));
    EXPECT_EQ(TextoAdicaoInterrompida({OE1}, {OE2, OE3}),
              QStringLiteral("Conexão com o banco de dados perdida, a inclusão no Romaneio foi interrompida.\n"
                             "Ordens de Expedição incluídas: 0000000001.\n"
                             "Ordens de Expedição não incluídas: 0000000002, 0000000003."));
}

// ---- Taking off, cancel, stamp -----------------------------------------------------------------

TEST_F(RomaneiosTest, TheLastOrderOfAConfirmedOrClosedManifestStays)
{
    const QDateTime d(QDate(2024, 3, 6), QTime(8, 0));
    struct Caso {
        const char *nome;
        test::MontaExpedicao::DatasManifesto datas;
        bool ordemConfirmada;
        DesfechoRetirada esperado;
    };
    // The last order can leave only an open or printed manifest with no confirmed order; with a
    // confirmed header, a closing date or a confirmed order it stays.
    const Caso casos[] = {
        {"open", {}, false, DesfechoRetirada::Retirada},
        {"printed", {d, {}, {}}, false, DesfechoRetirada::Retirada},
        {"header confirmed", {d, d, {}}, false, DesfechoRetirada::UltimaConfirmada},
        {"closed", {d, {}, d}, false, DesfechoRetirada::UltimaConfirmada},
        {"order confirmed", {d, {}, {}}, true, DesfechoRetirada::UltimaConfirmada},
    };
    ordensProntas({OE1, OE2});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIODET")).sql());
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIO")).sql());
        exp->romaneio(R1, {OE1, OE2}, c.datas);
        if (c.ordemConfirmada)
            exp->confirmaNoRomaneio(OE2);
        // Other orders can be taken off whatever the state.
        EXPECT_EQ(RetiraOrdem(posto(banco()), chave(R1), ordem(OE1)), DesfechoRetirada::Retirada);
        // Taking off the same order again finds it absent.
        EXPECT_EQ(RetiraOrdem(posto(banco()), chave(R1), ordem(OE1)), DesfechoRetirada::Ausente);
        EXPECT_EQ(RetiraOrdem(posto(banco()), chave(R1), ordem(OE2)), c.esperado);
        // A last order that stays keeps its header; one taken off takes the header with it.
        const bool ficou = c.esperado != DesfechoRetirada::Retirada;
        EXPECT_EQ(romaneios(), ficou ? QStringList{R1} : QStringList{});
        EXPECT_EQ(ordensNosRomaneios(), ficou ? QStringList{R1 + QStringLiteral(" ") + OE2} : QStringList{});
    }
}

TEST_F(RomaneiosTest, CancelDeletesOnlyAnUnprintedUnconfirmedManifest)
{
    const QDateTime d(QDate(2024, 3, 6), QTime(8, 0));
    ordensProntas({OE1, OE2});
    struct Caso {
        const char *nome;
        test::MontaExpedicao::DatasManifesto datas;
        bool ordemConfirmada;
        DesfechoCancelamento esperado;
    };
    // Any print, confirmation or closing date, or any confirmed order, makes the cancel refuse and
    // keep the header and both rows.
    const Caso casos[] = {
        {"open", {}, false, DesfechoCancelamento::Cancelado},
        {"printed", {d, {}, {}}, false, DesfechoCancelamento::Recusado},
        {"confirmed", {{}, d, {}}, false, DesfechoCancelamento::Recusado},
        {"closed", {{}, {}, d}, false, DesfechoCancelamento::Recusado},
        {"order confirmed", {}, true, DesfechoCancelamento::Recusado},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIODET")).sql());
        banco().execute(Comando::exclusao(QStringLiteral("ROMANEIO")).sql());
        exp->romaneio(R1, {OE1, OE2}, c.datas);
        if (c.ordemConfirmada)
            exp->confirmaNoRomaneio(OE2);
        EXPECT_EQ(CancelaRomaneio(posto(banco()), chave(R1)), c.esperado);
        const bool ficou = c.esperado != DesfechoCancelamento::Cancelado;
        EXPECT_EQ(romaneios().size(), ficou ? 1 : 0);
        EXPECT_EQ(ordensNosRomaneios().size(), ficou ? 2 : 0);
    }
    // A manifest that does not exist is refused, not cancelled.
    EXPECT_EQ(CancelaRomaneio(posto(banco()), chave(R2)), DesfechoCancelamento::Recusado);   // absent
}

TEST_F(RomaneiosTest, CancelAgainstAConcurrentPrintStampNeverDeletesAPrintedManifest)
{
    ordensProntas({OE1});
    exp->romaneio(R1, {OE1});
    // The stamp of another station comes while the cancel holds its transaction.
    std::thread carimbo;
    std::atomic<bool> carimbando{false};
    // Starts true, so only the stamp's own outcome can make it false.
    bool carimbou = true;
    PostoEstoque p = posto(banco());
    // At the cancel's step, a thread opens another connection, stamps R1 as OUTRA and is waited on
    // until it blocks behind the cancel.
    p.observador = [&](PassoPostagem, const QString &) {
        carimbo = std::thread([&] {
            try {
                auto banco = tdb->open(dao::Database::Options{5000});
                const PostoEstoque outra = posto(*banco, "OUTRA");
                carimbando = true;
                carimbou = CarimbaImpressao(outra, chave(R1));
            } catch (const std::exception &) {
                carimbou = false;   // SQLite: the lock wait ran out
            }
        });
        test::EsperaOutraEstacaoBloqueada(*tdb, carimbando);
    };
    // The cancel finishes first; the blocked stamp then finds no header and returns false, or on
    // SQLite throws once its wait runs out.
    EXPECT_EQ(CancelaRomaneio(p, chave(R1)), DesfechoCancelamento::Cancelado);
    carimbo.join();
    EXPECT_FALSE(carimbou);   // no header left to stamp
    EXPECT_TRUE(romaneios().isEmpty());
    EXPECT_TRUE(ordensNosRomaneios().isEmpty());

    // Stamped first: the cancel refuses.
    exp->romaneio(R1, {OE1});
    // Stamped before the cancel starts, R1 now has a print date, so the cancel refuses.
    EXPECT_TRUE(CarimbaImpressao(posto(banco(), "OUTRA"), chave(R1)));
    EXPECT_EQ(CancelaRomaneio(posto(banco()), chave(R1)), DesfechoCancelamento::Recusado);
    EXPECT_EQ(romaneios(), QStringList{R1});
}

TEST_F(RomaneiosTest, EveryPrintingStampsAgainKeepingTheIssueStamp)
{
    ordensProntas({OE1});
    ASSERT_EQ(AdicionaOrdens(posto(banco(), "EMISSOR"), chave(R1), {ordem(OE1)}, false).incluidas, QStringList{OE1});
    // Returns issuer, issue date text, print user and "set" or empty for the print date, trimming
    // the two user names.
    const auto le = [&] {
        const dao::Recordset rs = banco().openRecordset(
            Comando::selecao(QStringLiteral("MATR_EMISSAO, DATA_EMISSAO, MATR_IMPRESSAO, DATA_IMPRESSAO"), QStringLiteral("ROMANEIO"))
                .onde(chave(R1).condicoes())
                .sql());
        return QStringList{rs.text(0).trimmed(), rs.text(1), rs.text(2).trimmed(), rs.value(3).isNull() ? QString() : QStringLiteral("set")};
    };
    const QStringList antes = le();
    EXPECT_EQ(antes[0], QStringLiteral("EMISSOR"));
    EXPECT_EQ(antes[3], QString());
    // Two stamps in a row: the print user becomes the last stamping station, while the issuer and
    // the issue date set by the add stay as they were.
    EXPECT_TRUE(CarimbaImpressao(posto(banco(), "PRIMEIRO"), chave(R1)));
    EXPECT_TRUE(CarimbaImpressao(posto(banco(), "SEGUNDO"), chave(R1)));
    const QStringList depois = le();
    EXPECT_EQ(depois[0], antes[0]);
    EXPECT_EQ(depois[1], antes[1]);
    EXPECT_EQ(depois[2], QStringLiteral("SEGUNDO"));
    EXPECT_EQ(depois[3], QStringLiteral("set"));
    // Stamping a manifest that does not exist returns false.
    EXPECT_FALSE(CarimbaImpressao(posto(banco()), chave(R2)));
}

}   // namespace
}   // namespace zq

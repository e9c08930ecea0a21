// Services on both engines: the number proposal, the guarded adds, the cancel, the change and
// removal of an order, the queries; two connections play two stations where they race.

#include "Atendimentos.h"
#include "DepositanteDemo.h"
#include "Estacoes.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Atendimentos.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace zq;
using namespace zq::atendimento;
using test::MontaAtendimento;

namespace {

// An order of the depositor: header and lines (one per item given), of the client and carrier given.
struct Ordem {
    // The order number is used both as NUMERO_OE and as the invoice number when ordem() writes it.
    QString numero;
    // One line of ITEM1 by default; an empty list writes an order with a header and no lines.
    QStringList itens = {QStringLiteral("ITEM1")};
    QString cliente = QStringLiteral("00001");
    QDate emissao = QDate(2024, 3, 1);
    QString status = QStringLiteral("A");
    // A closed order is written with status "E" whatever status holds, and a closing stamp at
    // 18:00 on its issue date.
    bool encerrada = false;
    QString depositante = Dep;
    QString transportadora = QStringLiteral("00010");
};

// Runs on each engine the session fixture gives. The main connection (banco()) seeds and checks
// the data, while dbA and dbB are the two stations that run the operations under test.
class AtendimentoTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        // The base script writes the clock row the adds read; the clock-failure test empties
        // GRLATABS to make that read fail.
        tdb->runScript(banco(), test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));   // the clock row
        // Two depositors, so that numbering and queries can show that each counts only its own
        // services and orders.
        empresa(QStringLiteral("D"), QStringLiteral("00001"), QStringLiteral("DISTRIBUIDORA PAULISTA LTDA"));
        empresa(QStringLiteral("D"), QStringLiteral("00002"), QStringLiteral("COMERCIAL NORTE LTDA"));
        // The client C 00001 gets a city and state other than the defaults, so the queries can
        // show these are read from the client's row.
        empresa(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("SUPERMERCADOS BOA COMPRA LTDA"), QStringLiteral("NITERÓI"),
                QStringLiteral("RJ"));
        // Carrier 00010 is the one Ordem uses by default, which gives the pending list a carrier
        // name to join.
        empresa(QStringLiteral("T"), QStringLiteral("00010"), QStringLiteral("TRANSPORTES RAPIDO LTDA"));
        construtor = std::make_unique<test::ConstrutorOrdens>(banco(), kind());
        // Each station gets a connection of its own, so that a transaction open on one can block
        // the other.
        dbA = tdb->open(dao::Database::Options{5000});
        dbB = tdb->open(dao::Database::Options{5000});
    }

    void TearDown() override
    {
        // The station connections go first, before the base fixture takes the test database down.
        dbB.reset();
        dbA.reset();
        SessaoTeste::TearDown();
    }

    QString kind() const { return tdb->serverKind(); }
    bool postgres() const { return tdb->engine() == test::TestEngine::Postgres; }
    // Both stations work in unit "01". Each has its own registration, and that registration lands
    // padded to 15 in MATR_EMISSAO and MATR_ASSOCIACAO_AT.
    PostoEstoque postoA() { return PostoEstoque(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind()); }
    PostoEstoque postoB() { return PostoEstoque(*dbB, QStringLiteral("01"), QStringLiteral("USUB"), kind()); }
    ChaveDepositante deposito(const QString &dep = Dep) const { return ChaveDepositante(QStringLiteral("01"), Unid, dep); }
    // Dereferences the key without a check, so only numbers the typed-number rule accepts may be
    // passed.
    ChaveAtendimento chave(const char *numero, const QString &dep = Dep) const { return *ChaveAtendimento::de(deposito(dep), QString::fromLatin1(numero)); }

    void empresa(const QString &tipo, const QString &codigo, const QString &nome, const QString &cidade = QStringLiteral("SÃO PAULO"),
                 const QString &uf = QStringLiteral("SP"))
    {
        // Each value goes through Texto with its column width, so the codes are stored padded as
        // the queries compare them.
        banco().execute(Comando::insercao(QStringLiteral("SUPAEMPR"))
                            .valor(QStringLiteral("AEMPR_TIPO"), Texto(tipo, 1))
                            .valor(QStringLiteral("AEMPR_CODIGO"), Texto(codigo, 5))
                            .valor(QStringLiteral("AEMPR_RAZAO_SOCIAL"), Texto(nome, 55))
                            .valor(QStringLiteral("AEMPR_CIDADE"), Texto(cidade, 30))
                            .valor(QStringLiteral("AEMPR_ESTADO"), Texto(uf, 2))
                            .sql(kind()));
    }

    void ordem(const Ordem &o)
    {
        test::OrdemTeste t;
        t.depositante = o.depositante;
        t.numeroOE = o.numero;
        t.notaFiscal = o.numero;
        t.cliente = o.cliente;
        t.transportadora = o.transportadora;
        t.emissao = o.emissao;
        t.status = o.encerrada ? QStringLiteral("E") : o.status;
        if (o.encerrada)
            t.encerramento = QDateTime(o.emissao, QTime(18, 0));
        int linha = 0;
        for (const QString &item : o.itens) {
            ++linha;
            t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("%1").arg(linha, 2, 10, QLatin1Char('0')), item,
                                                    QStringLiteral("%1.000").arg(linha)));
        }
        // The order builder writes the header and lines on the main connection, in the current
        // engine's SQL.
        construtor->grava(t);
    }
    void ordens(std::initializer_list<const char *> numeros)
    {
        for (const char *n : numeros)
            ordem(Ordem{QString::fromLatin1(n)});
    }

    // Reads the first column of the first row, so it suits only single-value queries such as
    // COUNT(*).
    int conta(const QString &sql) { return banco().openRecordset(sql).value(0).toInt(); }
    int linhas(const char *tabela) { return conta(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)); }
    // Orders whose service has no header: invisible, and never pending again.
    int orfas()
    {
        // Matches detail rows to headers on all five key columns; any detail row without a header
        // counts as orphaned.
        return conta(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTODET D WHERE NOT EXISTS (SELECT 1 FROM ATENDIMENTO A WHERE "
                                    "A.EMPRESA = D.EMPRESA AND A.UNIDADE = D.UNIDADE AND A.ATENDIMENTO = D.ATENDIMENTO AND "
                                    "A.TIPO_DEPOSITANTE = D.TIPO_DEPOSITANTE AND A.DEPOSITANTE = D.DEPOSITANTE)"));
    }
    QStringList ordensDe(const ChaveAtendimento &c) { return test::ordensDoAtendimento(banco(), c); }
    // The window's defaults, with the last order number above the letters of the test orders.
    FiltroPendentes filtro() const
    {
        // The filter starts from the depositor's key alone. The other fields keep whatever
        // defaults FiltroPendentes gives them.
        FiltroPendentes f{deposito()};
        f.ordemFinal = QStringLiteral("ZZZZZZZZZZ");
        return f;
    }

    // Records each message box shown, so a test can see a failure that was reported to the user
    // rather than thrown.
    test::ScriptedMessages msgs;
    std::unique_ptr<test::ConstrutorOrdens> construtor;
    std::unique_ptr<dao::Database> dbA, dbB;
};

// Another station running one operation on a connection of its own thread.
class OutraEstacao
{
public:
    // The thread starts as soon as the object is built. It opens a connection of its own with the
    // 30000 option and acts as station USUC, whose commands gravador records. It raises operando
    // before running the action, so the waiting helper knows the action has begun. A
    // std::exception is kept as text in erro, so the test must check erro after termina.
    OutraEstacao(const test::TestDatabase &tdb, std::function<void(const PostoEstoque &)> acao)
        : m_thread([this, &tdb, acao = std::move(acao)] {
              try {
                  auto banco = tdb.open(dao::Database::Options{30000});
                  PostoEstoque posto(*banco, QStringLiteral("01"), QStringLiteral("USUC"), tdb.serverKind());
                  posto.gravador = &gravador;
                  operando = true;
                  acao(posto);
              } catch (const std::exception &e) {
                  erro = QString::fromUtf8(e.what());
              }
          })
    {
    }
    // Joining here keeps a test that leaves early from destroying a thread that is still joinable,
    // which would end the program.
    ~OutraEstacao() { termina(); }
    void termina()
    {
        // Because of the joinable check, termina can run both from the test and again from the
        // destructor.
        if (m_thread.joinable())
            m_thread.join();
    }
    // Transactions begun by the other station.
    int inicios() const
    {
        int n = 0;
        for (const ComandoGravado &c : gravador.comandos())
            n += c.tipo == ComandoGravado::Tipo::Inicio;
        return n;
    }

    GravadorComandos gravador;
    QString erro;
    // Atomic because the station's thread writes it while the test's thread polls it.
    std::atomic<bool> operando{false};   // its connection is open and its operation runs

private:
    // Declared after gravador, erro and operando, so those are built before the thread that uses
    // them starts.
    std::thread m_thread;
};

// ---- Numbering --------------------------------------------------------------------------------

TEST_F(AtendimentoTest, ProposalCountsPerDepositorAndUnit)
{
    // Seeds services 7 and 41 of 00001 in unit 01, a closed 99 of 00002, and 500 of 00001 in unit
    // 02.
    MontaAtendimento(banco(), kind(), QStringLiteral("7"));
    MontaAtendimento(banco(), kind(), QStringLiteral("41"));
    MontaAtendimento(banco(), kind(), QStringLiteral("99"), Estado::Encerrado, QStringLiteral("00002"));
    MontaAtendimento(banco(), kind(), QStringLiteral("500"), Estado::AConfirmar, Dep, QStringLiteral("01"), QStringLiteral("02"));
    struct Numero {
        const char *unidade, *depositante, *modo, *espera;
    };
    // "ATU" proposes the highest number plus one, and "EFE" returns the highest itself. With no
    // service, they give one and ten zeros. For example, 00001 in unit 01 gives 42 and 41.
    const Numero casos[] = {
        {"01      ", "00001", "ATU", "0000000042"},   // highest is 41, not the 7 written first
        {"01      ", "00001", "EFE", "0000000041"},
        {"01", "00001", "ATU", "0000000042"},         // the unit as typed, shorter than its column
        {"01      ", "00002", "ATU", "0000000100"},   // each depositor counts on its own, closed ones too
        {"02      ", "00001", "EFE", "0000000500"},   // and each unit
        {"01      ", "00005", "ATU", "0000000001"},   // no service yet
        {"01      ", "00005", "EFE", "0000000000"},
        {"01' OR '1'='1", "00001", "ATU", "0000000001"},   // an apostrophe reads as a blank
    };
    for (const Numero &n : casos) {
        SCOPED_TRACE(std::string(n.unidade) + "/" + n.depositante + "/" + n.modo);
        EXPECT_EQ(ObtemProxAtendimento("01", n.unidade, "D", n.depositante, n.modo), QString::fromUtf8(n.espera));
    }
    // ProximoAtendimento gives the "ATU" proposal for the key. The depositor "5" is padded to
    // 00005, which has no services, so it gets the first number.
    EXPECT_EQ(ProximoAtendimento(deposito()), QStringLiteral("0000000042"));
    EXPECT_EQ(ProximoAtendimento(ChaveDepositante(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("5"))),
              QStringLiteral("0000000001"));

    // A highest number that is not ten digits long gives ten zeros, which the typed-number rule refuses.
    banco().execute(QStringLiteral("INSERT INTO ATENDIMENTO (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE) "
                                   "VALUES ('01', '01      ', '41', 'D', '00003')"));
    EXPECT_EQ(ObtemProxAtendimento("01", "01      ", "D", "00003", "ATU"), QStringLiteral("0000000000"));
    EXPECT_EQ(ObtemProxAtendimento("01", "01      ", "D", "00003", "EFE"), QStringLiteral("0000000000"));
    EXPECT_FALSE(ChaveAtendimento::de(deposito(QStringLiteral("00003")), QStringLiteral("0000000000")));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A failed read shows the error box and proposes nothing; the program goes on.
    banco().close();
    EXPECT_EQ(ProximoAtendimento(deposito()), QString());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("Erro na obtenção do novo número de Atendimento")));
}

// ---- Adding orders ----------------------------------------------------------------------------

TEST_F(AtendimentoTest, FirstOrderCreatesTheHeaderAndLaterOnesJoinIt)
{
    ordens({"OE1", "OE2", "OE3"});
    const ChaveAtendimento c = chave("1");
    // The first add on a number with no header creates the header in the same call and reports the
    // order padded by NumeroOrdem.
    const ResultadoInclusao r1 = IncluiOrdem(postoA(), c, QStringLiteral("OE2"));
    EXPECT_EQ(r1.desfecho, Desfecho::Feito);
    EXPECT_TRUE(r1.cabecalhoCriado);
    EXPECT_EQ(r1.incluidas, QStringList{NumeroOrdem(QStringLiteral("OE2"))});

    dao::Recordset h = banco().openRecordset(QStringLiteral("SELECT * FROM ATENDIMENTO"));
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.text(QStringLiteral("ATENDIMENTO")), QStringLiteral("0000000001"));
    // The new header is still to confirm: only the issue registration and date are filled, the
    // other registrations are blanks of 15, and their dates are null.
    EXPECT_EQ(h.text(QStringLiteral("MATR_EMISSAO")), QStringLiteral("USUA           "));
    EXPECT_FALSE(h.isNull(QStringLiteral("DATA_EMISSAO")));
    for (const char *col : {"MATR_IMPRESSAO", "MATR_CONFIRMACAO", "MATR_ENCERRAMENTO"})
        EXPECT_EQ(h.text(QString::fromLatin1(col)), QString(15, QLatin1Char(' '))) << col;
    for (const char *col : {"DATA_IMPRESSAO", "DATA_CONFIRMACAO", "DATA_ENCERRAMENTO"})
        EXPECT_TRUE(h.isNull(QString::fromLatin1(col))) << col;

    // Station B joins the header A committed. The orders come back in ascending order, not in the
    // order they were given.
    const ResultadoInclusao r2 = IncluiOrdens(postoB(), c, {QStringLiteral("OE3"), QStringLiteral("OE1")});
    EXPECT_EQ(r2.desfecho, Desfecho::Feito);
    EXPECT_FALSE(r2.cabecalhoCriado);
    EXPECT_EQ(r2.incluidas, (QStringList{NumeroOrdem(QStringLiteral("OE1")), NumeroOrdem(QStringLiteral("OE3"))}));
    EXPECT_EQ(linhas("ATENDIMENTO"), 1);
    EXPECT_EQ(ordensDe(c), (QStringList{"OE1", "OE2", "OE3"}));

    dao::Recordset d = banco().openRecordset(
        QStringLiteral("SELECT * FROM ATENDIMENTODET WHERE NUMERO_OE = 'OE3       '"));
    EXPECT_EQ(d.text(QStringLiteral("MATR_ASSOCIACAO_AT")), QStringLiteral("USUB           "));
    // A line added to a service starts with transfer to shipping set to "S".
    EXPECT_EQ(d.text(QStringLiteral("TRANSF_EXPEDICAO")), QStringLiteral("S"));
    EXPECT_EQ(d.text(QStringLiteral("DEPOSITANTE")), Dep);
    EXPECT_FALSE(d.isNull(QStringLiteral("DATA_ASSOCIACAO_AT")));
}

TEST_F(AtendimentoTest, OrdersNotTakenAreSkippedAndNoneTakenWritesNothing)
{
    // Of the orders after OE1, one is closed, one belongs to depositor 00002, one is already in
    // service 9, and NAOEXISTE is never written. None of the four can be taken.
    ordem(Ordem{QStringLiteral("OE1")});
    ordem(Ordem{QStringLiteral("FECHADA"), {QStringLiteral("ITEM1")}, QStringLiteral("00001"), QDate(2024, 3, 1),
                QStringLiteral("A"), true});
    ordem(Ordem{QStringLiteral("OUTRO"), {QStringLiteral("ITEM1")}, QStringLiteral("00001"), QDate(2024, 3, 1),
                QStringLiteral("A"), false, QStringLiteral("00002")});
    ordem(Ordem{QStringLiteral("NOUTRO")});
    MontaAtendimento(banco(), kind(), QStringLiteral("9")).ordem(QStringLiteral("NOUTRO"));

    const QStringList naoTomadas = {QStringLiteral("FECHADA"), QStringLiteral("OUTRO"), QStringLiteral("NOUTRO"),
                                    QStringLiteral("NAOEXISTE")};
    // With nothing taken, the outcome is NadaFeito and no header for service 1 is left behind; the
    // only service is still 9.
    const ResultadoInclusao nada = IncluiOrdens(postoA(), chave("1"), naoTomadas);
    EXPECT_EQ(nada.desfecho, Desfecho::NadaFeito);
    EXPECT_FALSE(nada.cabecalhoCriado);
    EXPECT_EQ(nada.ignoradas.size(), 4);
    EXPECT_EQ(test::atendimentosDoDepositante(banco(), deposito()), QStringList{QStringLiteral("0000000009")});
    EXPECT_EQ(linhas("ATENDIMENTODET"), 1);

    // A single takeable order is enough for Feito. The four others are still reported in
    // ignoradas, and NOUTRO stays in service 9.
    const ResultadoInclusao r = IncluiOrdens(postoA(), chave("1"), naoTomadas + QStringList{QStringLiteral("OE1")});
    EXPECT_EQ(r.desfecho, Desfecho::Feito);
    EXPECT_EQ(r.incluidas, QStringList{NumeroOrdem(QStringLiteral("OE1"))});
    EXPECT_EQ(r.ignoradas.size(), 4);
    EXPECT_EQ(ordensDe(chave("1")), QStringList{"OE1"});
    EXPECT_EQ(ordensDe(chave("9")), QStringList{"NOUTRO"});
}

TEST_F(AtendimentoTest, ConfirmedOrClosedServiceRefusesTheAdd)
{
    ordens({"OE1", "OE2"});
    for (Estado e : {Estado::AImprimir, Estado::AEncerrar, Estado::Encerrado}) {
        SCOPED_TRACE(NomeEstado(e).toStdString());
        // Both tables are emptied on each pass, so each state starts with service 1 holding only
        // OE1.
        banco().execute(QStringLiteral("DELETE FROM ATENDIMENTODET"));
        banco().execute(QStringLiteral("DELETE FROM ATENDIMENTO"));
        MontaAtendimento(banco(), kind(), QStringLiteral("1"), e).ordem(QStringLiteral("OE1"));
        const ResultadoInclusao r = IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE2"));
        // Any state past A CONFIRMAR refuses the add and leaves the service's orders as they were.
        EXPECT_EQ(r.desfecho, Desfecho::Recusado);
        EXPECT_TRUE(r.incluidas.isEmpty());
        EXPECT_EQ(ordensDe(chave("1")), QStringList{"OE1"});
    }
}

TEST_F(AtendimentoTest, AddToAServiceAnotherStationConfirmedIsRefused)
{
    ordens({"OE1", "OE2"});
    IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE1"));
    // Station B confirms while station A's window still shows the service unconfirmed.
    {
        // Station B holds the header inside its own transaction and stamps the confirmation, as
        // the confirming station does.
        const PostoEstoque b = postoB();
        TransacaoEstoque t(b);
        ASSERT_TRUE(SeguraAtendimento(b, chave("1")));
        b.executa(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                      .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(b.matricula(), 15))
                      .valor(QStringLiteral("DATA_CONFIRMACAO"), DataHora(QDateTime(QDate(2024, 3, 2), QTime(8, 0))))
                      .onde(chave("1").condicoes())
                      .sql(kind()));
        t.confirma();
    }
    // A still takes the service as unconfirmed, but the add reads the committed stamp and refuses.
    EXPECT_EQ(IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE2")).desfecho, Desfecho::Recusado);
    EXPECT_EQ(ordensDe(chave("1")), QStringList{"OE1"});
}

TEST_F(AtendimentoTest, AFailedClockReadFailsTheAddAndWritesNothing)
{
    ordens({"OE1"});
    // With the clock row gone, the add throws ErroExecucao. Neither the header nor the line
    // survives, so the two are written together or not at all.
    banco().execute(QStringLiteral("DELETE FROM GRLATABS"));
    EXPECT_THROW(IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE1")), ErroExecucao);
    EXPECT_EQ(linhas("ATENDIMENTO"), 0);
    EXPECT_EQ(linhas("ATENDIMENTODET"), 0);
}

TEST_F(AtendimentoTest, AllThreeHundredPendingOrdersAreAdded)
{
    // Ten-digit numbers 0000000001 to 0000000300 all fall inside the filter's order range.
    for (int i = 1; i <= 300; ++i)
        ordem(Ordem{QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'))});
    CacheConsulta cache;
    FiltroPendentes f = filtro();
    const std::vector<OrdemPendente> pendentes = OrdensPendentes(postoA(), f, cache);
    ASSERT_EQ(pendentes.size(), 300u);
    QStringList todas;
    for (const OrdemPendente &p : pendentes)
        todas << p.numero;
    const ResultadoInclusao r = IncluiOrdens(postoA(), chave("1"), todas);
    EXPECT_EQ(r.desfecho, Desfecho::Feito);
    // All 300 go in a single call, each with its association date, after which the pending list is
    // empty.
    EXPECT_EQ(r.incluidas.size(), 300);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTODET WHERE DATA_ASSOCIACAO_AT IS NOT NULL")), 300);
    EXPECT_TRUE(OrdensPendentes(postoA(), f, cache).empty());
}

// ---- Two stations adding ----------------------------------------------------------------------

TEST_F(AtendimentoTest, TwoStationsWithOneProposedNumberFillOneService)
{
    ordens({"OE1", "OE2", "OE3", "OE4"});
    // Both windows were proposed the same number before either added an order.
    ASSERT_EQ(ProximoAtendimento(deposito()), QStringLiteral("0000000001"));

    // The second adds after the first committed its header.
    EXPECT_TRUE(IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE1")).cabecalhoCriado);
    const ResultadoInclusao b = IncluiOrdem(postoB(), chave("1"), QStringLiteral("OE2"));
    EXPECT_EQ(b.desfecho, Desfecho::Feito);
    EXPECT_FALSE(b.cabecalhoCriado);

    // The second's header insert meets the first's while it is not committed yet.
    ResultadoInclusao rc;
    std::unique_ptr<OutraEstacao> c;
    // The callback runs inside A's add before it commits. There it starts station C on the same
    // number 2 and waits until C is blocked behind A's uncommitted header.
    const ResultadoInclusao a = IncluiOrdem(postoA(), chave("2"), QStringLiteral("OE3"), [&](PassoAtendimento p, const QString &) {
        if (p != PassoAtendimento::AntesConfirmacao)
            return;
        c = std::make_unique<OutraEstacao>(*tdb, [&](const PostoEstoque &posto) {
            rc = IncluiOrdem(posto, chave("2"), QStringLiteral("OE4"));
        });
        test::EsperaOutraEstacaoBloqueada(*tdb, c->operando);
    });
    // Waits for C, whose add can finish only after A's commit releases the header.
    c->termina();
    EXPECT_EQ(c->erro, QString());
    EXPECT_EQ(a.desfecho, Desfecho::Feito);
    // C ends by joining the header A created instead of making a second one.
    EXPECT_EQ(rc.desfecho, Desfecho::Feito);
    EXPECT_FALSE(rc.cabecalhoCriado);
    // On Postgres, C's header insert fails as a duplicate once A commits, so its transaction rolls
    // back and the add runs again; two starts record this.
    if (postgres()) {
        EXPECT_EQ(c->inicios(), 2) << "the duplicate header rolled back and the add ran once more";
    }

    EXPECT_EQ(test::atendimentosDoDepositante(banco(), deposito()),
              (QStringList{QStringLiteral("0000000001"), QStringLiteral("0000000002")}));
    EXPECT_EQ(ordensDe(chave("1")), (QStringList{"OE1", "OE2"}));
    EXPECT_EQ(ordensDe(chave("2")), (QStringList{"OE3", "OE4"}));
}

TEST_F(AtendimentoTest, OneOrderAddedToTwoServicesAtOnceGoesToOne)
{
    ordens({"OE1"});
    ResultadoInclusao rc;
    std::unique_ptr<OutraEstacao> c;
    // The step comes after A has written OE1's line but before it commits, so C's add of the same
    // order to service 2 must wait.
    const ResultadoInclusao a = IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE1"), [&](PassoAtendimento p, const QString &) {
        if (p != PassoAtendimento::OrdemIncluida)
            return;
        c = std::make_unique<OutraEstacao>(*tdb, [&](const PostoEstoque &posto) {
            rc = IncluiOrdem(posto, chave("2"), QStringLiteral("OE1"));
        });
        test::EsperaOutraEstacaoBloqueada(*tdb, c->operando);
    });
    c->termina();
    EXPECT_EQ(c->erro, QString());
    EXPECT_EQ(a.desfecho, Desfecho::Feito);
    // After A commits, C finds OE1 taken and skips it. With nothing added, the header C began for
    // service 2 is not kept.
    EXPECT_EQ(rc.desfecho, Desfecho::NadaFeito);
    EXPECT_EQ(rc.ignoradas, QStringList{NumeroOrdem(QStringLiteral("OE1"))});
    EXPECT_EQ(linhas("ATENDIMENTODET"), 1);
    EXPECT_EQ(ordensDe(chave("1")), QStringList{"OE1"});
    // The other service's new header went with its add.
    EXPECT_EQ(test::atendimentosDoDepositante(banco(), deposito()), QStringList{QStringLiteral("0000000001")});
}

// ---- Cancel -----------------------------------------------------------------------------------

TEST_F(AtendimentoTest, CancelDeletesAnUnconfirmedServiceAndLeavesOthersWhole)
{
    ordens({"OE1", "OE2"});
    struct Caso {
        Estado estado;
        bool impressoSemConfirmar;
        Desfecho espera;
    };
    // Only a service that is unconfirmed and was never printed may be cancelled; a print stamp
    // alone is enough to refuse.
    const Caso casos[] = {
        {Estado::AConfirmar, false, Desfecho::Feito},
        {Estado::AConfirmar, true, Desfecho::Recusado},
        {Estado::AImprimir, false, Desfecho::Recusado},
        {Estado::AEncerrar, false, Desfecho::Recusado},
        {Estado::Encerrado, false, Desfecho::Recusado},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(NomeEstado(c.estado).toStdString() + (c.impressoSemConfirmar ? " impresso" : ""));
        for (const char *t : {"VERATENDIMENTODET", "VERATENDIMENTO", "ATENDIMENTODET", "ATENDIMENTO"})
            banco().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Service 1 gets a verification plan and an origin, so a cancel can be shown to clear the
        // verification tables along with the service.
        MontaAtendimento(banco(), kind(), QStringLiteral("1"), c.estado)
            .ordem(QStringLiteral("OE1"))
            .plano(QStringLiteral("ITEM1"), QStringLiteral("1.000"), QStringLiteral("1.000"))
            .origem(QStringLiteral("ITEM1"), QStringLiteral("A01"), QStringLiteral("L1"), QStringLiteral("1.000"));
        MontaAtendimento(banco(), kind(), QStringLiteral("2")).ordem(QStringLiteral("OE2"));
        if (c.impressoSemConfirmar)
            banco().execute(QStringLiteral("UPDATE ATENDIMENTO SET DATA_IMPRESSAO = DATA_EMISSAO"));
        EXPECT_EQ(CancelaAtendimento(postoA(), chave("1")), c.espera);
        // A cancel that goes through leaves no row of service 1 in any of the four tables; a
        // refused one leaves each row.
        const int resta = c.espera == Desfecho::Feito ? 0 : 1;
        for (const char *t : {"VERATENDIMENTODET", "VERATENDIMENTO", "ATENDIMENTODET", "ATENDIMENTO"})
            EXPECT_EQ(test::linhasDoAtendimento(banco(), QString::fromLatin1(t), chave("1")), resta) << t;
        EXPECT_EQ(ordensDe(chave("2")), QStringList{"OE2"});
    }
    // A number with no header is refused, not reported as nothing done.
    EXPECT_EQ(CancelaAtendimento(postoA(), chave("7")), Desfecho::Recusado);
}

TEST_F(AtendimentoTest, CancelAndConfirmationStampNeverBothHappen)
{
    ordens({"OE1"});
    // The confirmation stamp as its writer runs it: hold the open header, then stamp.
    auto confirma = [](const PostoEstoque &posto, const ChaveAtendimento &c) {
        TransacaoEstoque t(posto);
        if (!SeguraAtendimento(posto, c))
            return false;
        posto.executa(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                          .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(posto.matricula(), 15))
                          .valor(QStringLiteral("DATA_CONFIRMACAO"), DataHora(QDateTime(QDate(2024, 3, 2), QTime(8, 0))))
                          .onde(c.condicoes())
                          .sql(posto.servidor()));
        t.confirma();
        return true;
    };
    // Both orders of the race are tried, each from a freshly seeded service 1 holding OE1.
    for (bool cancelaPrimeiro : {true, false}) {
        SCOPED_TRACE(cancelaPrimeiro ? "cancel first" : "stamp first");
        for (const char *t : {"ATENDIMENTODET", "ATENDIMENTO"})
            banco().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        MontaAtendimento(banco(), kind(), QStringLiteral("1")).ordem(QStringLiteral("OE1"));
        std::atomic<bool> carimbou{false};
        Desfecho cancel = Desfecho::NadaFeito;
        if (cancelaPrimeiro) {
            std::unique_ptr<OutraEstacao> c;
            // Before the cancel commits, station C starts to confirm and blocks on the header.
            // Once the cancel commits, SeguraAtendimento finds no header and C returns false.
            cancel = CancelaAtendimento(postoA(), chave("1"), [&](PassoAtendimento p, const QString &) {
                if (p != PassoAtendimento::AntesConfirmacao)
                    return;
                c = std::make_unique<OutraEstacao>(*tdb, [&](const PostoEstoque &posto) { carimbou = confirma(posto, chave("1")); });
                test::EsperaOutraEstacaoBloqueada(*tdb, c->operando);
            });
            c->termina();
            EXPECT_EQ(c->erro, QString());
        } else {
            // When the stamp comes first, the cancel that follows sees a confirmed service and
            // refuses.
            EXPECT_TRUE(confirma(postoB(), chave("1")));
            carimbou = true;
            cancel = CancelaAtendimento(postoA(), chave("1"));
        }
        // Exactly one of the two happens: a cancel that went through means no stamp, and a refused
        // cancel means the stamp was written.
        EXPECT_NE(cancel == Desfecho::Feito, bool(carimbou));
        EXPECT_EQ(linhas("ATENDIMENTO"), cancel == Desfecho::Feito ? 0 : 1);
        EXPECT_EQ(linhas("ATENDIMENTODET"), cancel == Desfecho::Feito ? 0 : 1);
    }
}

// ---- Change and removal of an order -----------------------------------------------------------

TEST_F(AtendimentoTest, ChangeOfTransferIsStoredWhileTheServiceIsOpen)
{
    ordens({"OE1", "OE2", "OE3"});
    MontaAtendimento(banco(), kind(), QStringLiteral("1")).ordem(QStringLiteral("OE1"));
    MontaAtendimento(banco(), kind(), QStringLiteral("2"), Estado::AImprimir).ordem(QStringLiteral("OE2"));
    auto transf = [&](const char *oe) {
        return banco().openRecordset(QStringLiteral("SELECT TRANSF_EXPEDICAO FROM ATENDIMENTODET WHERE NUMERO_OE = ")
                                     + TextoSQL(QString::fromLatin1(oe), 10)).text(0);
    };
    // The flag can be switched both ways while the service is still to confirm.
    EXPECT_EQ(AlteraTransferencia(postoA(), deposito(), QStringLiteral("OE1"), false), Desfecho::Feito);
    EXPECT_EQ(transf("OE1"), QStringLiteral("N"));
    EXPECT_EQ(AlteraTransferencia(postoA(), deposito(), QStringLiteral("OE1"), true), Desfecho::Feito);
    EXPECT_EQ(transf("OE1"), QStringLiteral("S"));
    // In A IMPRIMIR the change is refused and the flag stays "S"; an order in no service gives
    // NadaFeito.
    EXPECT_EQ(AlteraTransferencia(postoA(), deposito(), QStringLiteral("OE2"), false), Desfecho::Recusado);
    EXPECT_EQ(transf("OE2"), QStringLiteral("S"));
    EXPECT_EQ(AlteraTransferencia(postoA(), deposito(), QStringLiteral("OE3"), false), Desfecho::NadaFeito);
}

TEST_F(AtendimentoTest, RemovingTheLastOrderTakesTheHeaderAndItsPlan)
{
    ordens({"OE1", "OE2", "OE3", "OE9"});
    // Service 1 holds two orders and a verification plan, so removing one order can be shown to
    // leave the plan in place.
    MontaAtendimento(banco(), kind(), QStringLiteral("1"))
        .ordem(QStringLiteral("OE1"))
        .ordem(QStringLiteral("OE2"))
        .plano(QStringLiteral("ITEM1"), QStringLiteral("2.000"), QStringLiteral("2.000"))
        .origem(QStringLiteral("ITEM1"), QStringLiteral("A01"), QStringLiteral("L1"), QStringLiteral("2.000"));
    MontaAtendimento(banco(), kind(), QStringLiteral("2"), Estado::AEncerrar).ordem(QStringLiteral("OE3"));

    EXPECT_EQ(RetiraOrdem(postoA(), deposito(), QStringLiteral("OE1")), Desfecho::Feito);
    EXPECT_EQ(ordensDe(chave("1")), QStringList{"OE2"});
    // After removing one order, the plan header is still there.
    EXPECT_EQ(test::linhasDoAtendimento(banco(), QStringLiteral("VERATENDIMENTO"), chave("1")), 1);

    // Removing the last order also deletes the header and every verification row of the service.
    EXPECT_EQ(RetiraOrdem(postoA(), deposito(), QStringLiteral("OE2")), Desfecho::Feito);
    for (const char *t : {"VERATENDIMENTODET", "VERATENDIMENTO", "ATENDIMENTODET", "ATENDIMENTO"})
        EXPECT_EQ(test::linhasDoAtendimento(banco(), QString::fromLatin1(t), chave("1")), 0) << t;
    // The order is pending again.
    CacheConsulta cache;
    FiltroPendentes f = filtro();
    QStringList pendentes;
    for (const OrdemPendente &p : OrdensPendentes(postoA(), f, cache))
        pendentes << p.numero.trimmed();
    // OE1 and OE2 are pending again. OE3 is not, because it is still in service 2.
    EXPECT_EQ(pendentes, (QStringList{"OE1", "OE2", "OE9"}));

    // An order in a service waiting to be closed is refused, and an order in no service gives
    // NadaFeito.
    EXPECT_EQ(RetiraOrdem(postoA(), deposito(), QStringLiteral("OE3")), Desfecho::Recusado);
    EXPECT_EQ(ordensDe(chave("2")), QStringList{"OE3"});
    EXPECT_EQ(RetiraOrdem(postoA(), deposito(), QStringLiteral("OE9")), Desfecho::NadaFeito);
}

TEST_F(AtendimentoTest, RemovalRacingAnAddLeavesNoOrderWithoutHeader)
{
    ordens({"OE1", "OE2"});
    for (bool retiraPrimeiro : {true, false}) {
        SCOPED_TRACE(retiraPrimeiro ? "removal first" : "add first");
        for (const char *t : {"ATENDIMENTODET", "ATENDIMENTO"})
            banco().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        MontaAtendimento(banco(), kind(), QStringLiteral("1")).ordem(QStringLiteral("OE1"));
        std::unique_ptr<OutraEstacao> c;
        ResultadoInclusao inclusao;
        Desfecho retirada = Desfecho::NadaFeito;
        // Builds a step callback that starts the other station at AntesConfirmacao and waits until
        // it is blocked. outra is captured by value because it outlives the temporary it came
        // from.
        auto segura = [&](std::function<void(const PostoEstoque &)> outra) {
            return [&, outra](PassoAtendimento p, const QString &) {
                if (p != PassoAtendimento::AntesConfirmacao)
                    return;
                c = std::make_unique<OutraEstacao>(*tdb, outra);
                test::EsperaOutraEstacaoBloqueada(*tdb, c->operando);
            };
        };
        // Removal first: the header goes with OE1, so the add waiting behind it creates a new one.
        // Add first: the header already holds OE2, so the removal does not delete it.
        if (retiraPrimeiro) {
            retirada = RetiraOrdem(postoA(), deposito(), QStringLiteral("OE1"), segura([&](const PostoEstoque &p) {
                                       inclusao = IncluiOrdem(p, chave("1"), QStringLiteral("OE2"));
                                   }));
        } else {
            inclusao = IncluiOrdem(postoA(), chave("1"), QStringLiteral("OE2"), segura([&](const PostoEstoque &p) {
                                       retirada = RetiraOrdem(p, deposito(), QStringLiteral("OE1"));
                                   }));
        }
        c->termina();
        EXPECT_EQ(c->erro, QString());
        EXPECT_EQ(retirada, Desfecho::Feito);
        EXPECT_EQ(inclusao.desfecho, Desfecho::Feito);
        // A new header is created only when the removal committed first.
        EXPECT_EQ(inclusao.cabecalhoCriado, retiraPrimeiro);
        EXPECT_EQ(ordensDe(chave("1")), QStringList{"OE2"});
        EXPECT_EQ(linhas("ATENDIMENTO"), 1);
        // In either order, no detail row is left without its header.
        EXPECT_EQ(orfas(), 0);
    }
}

// ---- Queries ----------------------------------------------------------------------------------

TEST_F(AtendimentoTest, PendingListAndOrderPickList)
{
    // OE1 has ITEM1 twice and ITEM2 once, so its item count is 2.
    ordem(Ordem{QStringLiteral("OE1"), {QStringLiteral("ITEM1"), QStringLiteral("ITEM2"), QStringLiteral("ITEM1")}});
    ordem(Ordem{QStringLiteral("SEMLINHA"), {}});
    ordem(Ordem{QStringLiteral("SEMCLIENTE"), {QStringLiteral("ITEM1")}, QStringLiteral("00099")});
    // Deleting client 00099 leaves SEMCLIENTE with no client row to join.
    banco().execute(QStringLiteral("DELETE FROM SUPAEMPR WHERE AEMPR_TIPO = 'C' AND AEMPR_CODIGO = '00099'"));
    // Status "I" does not keep an order off the pending list.
    ordem(Ordem{QStringLiteral("IMPORTANDO"), {QStringLiteral("ITEM1")}, QStringLiteral("00001"), QDate(2024, 3, 5),
                QStringLiteral("I")});
    ordem(Ordem{QStringLiteral("FECHADA"), {QStringLiteral("ITEM1")}, QStringLiteral("00001"), QDate(2024, 3, 1),
                QStringLiteral("A"), true});
    ordem(Ordem{QStringLiteral("NUMSERV")});
    ordem(Ordem{QStringLiteral("DEPOIS"), {QStringLiteral("ITEM1")}, QStringLiteral("00001"), QDate(2024, 3, 9)});
    ordem(Ordem{QStringLiteral("OUTRODEP"), {QStringLiteral("ITEM1")}, QStringLiteral("00001"), QDate(2024, 3, 1),
                QStringLiteral("A"), false, QStringLiteral("00002")});
    MontaAtendimento(banco(), kind(), QStringLiteral("1")).ordem(QStringLiteral("NUMSERV"));

    CacheConsulta cache;
    auto numeros = [&](const FiltroPendentes &f) {
        QStringList n;
        for (const OrdemPendente &p : OrdensPendentes(postoA(), f, cache))
            n << p.numero.trimmed();
        return n;
    };
    FiltroPendentes f = filtro();
    // The pending list leaves out the order without lines, the order without a client, the closed
    // order, the order in a service and the other depositor's order. What remains is sorted by
    // number.
    EXPECT_EQ(numeros(f), (QStringList{"DEPOIS", "IMPORTANDO", "OE1"}));

    const std::vector<OrdemPendente> todas = OrdensPendentes(postoA(), f, cache);
    // OE1 comes third in that number order.
    const OrdemPendente &oe1 = todas[2];
    EXPECT_EQ(oe1.itens, 2);
    EXPECT_EQ(oe1.emissao, QDate(2024, 3, 1));
    EXPECT_EQ(oe1.nomeTransportadora, QStringLiteral("TRANSPORTES RAPIDO LTDA"));
    EXPECT_EQ(oe1.nomeCliente, QStringLiteral("SUPERMERCADOS BOA COMPRA LTDA"));
    EXPECT_EQ(oe1.cidade, QStringLiteral("NITERÓI"));
    EXPECT_EQ(oe1.uf, QStringLiteral("RJ"));

    // Date limits: each day whole, only for a filled field.
    struct Datas {
        const char *inicial, *final;
        QStringList espera;
    };
    // Dates are typed as DDMMYYYY. An empty field sets no limit, and each limit takes its whole
    // day, so a final date of the 5th keeps the order issued that day.
    const Datas casos[] = {
        {"01032024", "", {"DEPOIS", "IMPORTANDO", "OE1"}},
        {"02032024", "", {"DEPOIS", "IMPORTANDO"}},
        {"", "05032024", {"IMPORTANDO", "OE1"}},
        {"05032024", "05032024", {"IMPORTANDO"}},
        {"01032024", "01032024", {"OE1"}},
    };
    for (const Datas &d : casos) {
        SCOPED_TRACE(std::string(d.inicial) + "-" + d.final);
        FiltroPendentes fd = filtro();
        fd.dataInicial = QString::fromLatin1(d.inicial);
        fd.dataFinal = QString::fromLatin1(d.final);
        EXPECT_EQ(numeros(fd), d.espera);
    }
    // Carrier and order ranges.
    FiltroPendentes fo = filtro();
    fo.ordemInicial = QStringLiteral("IMPORTANDO");
    fo.ordemFinal = QStringLiteral("IMPORTANDO");
    EXPECT_EQ(numeros(fo), QStringList{"IMPORTANDO"});
    FiltroPendentes ft = filtro();
    // The carrier 00010 lies above a final carrier of 00009, so nothing is left.
    ft.transpFinal = QStringLiteral("00009");
    EXPECT_TRUE(numeros(ft).isEmpty());

    // The pick list offers every open order in no service, lines or client or not.
    dao::Recordset rs = banco().openRecordset(SqlListaOrdens(deposito(), kind()));
    QStringList lista;
    for (; !rs.eof(); rs.moveNext())
        lista << rs.text(QStringLiteral("CODIGO")).trimmed();
    EXPECT_EQ(lista, (QStringList{"DEPOIS", "IMPORTANDO", "OE1", "SEMCLIENTE", "SEMLINHA"}));
}

TEST_F(AtendimentoTest, ServiceOrdersServicePickListAndOrderItems)
{
    ordem(Ordem{QStringLiteral("OE1"), {QStringLiteral("ITEM1"), QStringLiteral("ITEM2"), QStringLiteral("ITEM1")}});
    ordem(Ordem{QStringLiteral("OE2")});
    ordem(Ordem{QStringLiteral("SEMLINHA"), {}});
    // The second argument of ordem sets OE2's transfer flag to "N".
    MontaAtendimento(banco(), kind(), QStringLiteral("1")).ordem(QStringLiteral("OE1")).ordem(QStringLiteral("OE2"), QStringLiteral("N"));
    MontaAtendimento(banco(), kind(), QStringLiteral("2"), Estado::AImprimir);
    MontaAtendimento(banco(), kind(), QStringLiteral("3"), Estado::AEncerrar);
    MontaAtendimento(banco(), kind(), QStringLiteral("4"), Estado::Encerrado);
    MontaAtendimento(banco(), kind(), QStringLiteral("5"), Estado::AConfirmar, QStringLiteral("00002"));

    CacheConsulta cache;
    // Each row carries the service number, the item count, the transfer flag, the client's city
    // and the header dates the state comes from.
    const std::vector<OrdemAtendimento> linhasServico = OrdensAtendimento(postoA(), chave("1"), cache);
    ASSERT_EQ(linhasServico.size(), 2u);
    EXPECT_EQ(linhasServico[0].atendimento, QStringLiteral("0000000001"));
    EXPECT_EQ(linhasServico[0].numero.trimmed(), QStringLiteral("OE1"));
    EXPECT_EQ(linhasServico[0].itens, 2);
    EXPECT_EQ(linhasServico[0].transfExpedicao, QStringLiteral("S"));
    EXPECT_EQ(linhasServico[1].transfExpedicao, QStringLiteral("N"));
    EXPECT_EQ(linhasServico[1].cidade, QStringLiteral("NITERÓI"));
    EXPECT_EQ(EstadoDe(linhasServico[1].datas), Estado::AConfirmar);
    EXPECT_TRUE(OrdensAtendimento(postoA(), chave("9"), cache).empty());
    MontaAtendimento(banco(), kind(), QStringLiteral("6"), Estado::AEncerrar).ordem(QStringLiteral("SEMLINHA"));
    // A service whose only order has no lines gives no rows.
    EXPECT_TRUE(OrdensAtendimento(postoA(), chave("6"), cache).empty());

    // The service pick list holds this depositor's services that are not closed, with the state
    // name in NOME. Service 4 (closed) and service 5 (depositor 00002) are left out.
    dao::Recordset rs = banco().openRecordset(SqlListaAtendimentos(deposito(), kind()));
    QStringList lista;
    for (; !rs.eof(); rs.moveNext())
        lista << rs.text(QStringLiteral("CODIGO")) + QLatin1Char('/') + rs.text(QStringLiteral("NOME")).trimmed();
    EXPECT_EQ(lista, (QStringList{"0000000001/A CONFIRMAR", "0000000002/A IMPRIMIR", "0000000003/A ENCERRAR",
                                  "0000000006/A ENCERRAR"}));

    const std::vector<ItemOrdem> itens = ItensOrdem(postoA(), deposito(), QStringLiteral("OE1"));
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].codigo.trimmed(), QStringLiteral("ITEM1"));
    EXPECT_EQ(itens[0].descricao, QStringLiteral("ITEM DE TESTE ITEM1"));
    EXPECT_EQ(itens[0].unidadeMedida.trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(itens[0].quantidade, Decimal(4));   // lines 1 and 3
    EXPECT_EQ(itens[0].matricula.trimmed(), QStringLiteral("DEMO"));
    EXPECT_EQ(itens[0].emissao, QDate(2024, 3, 1));
    EXPECT_EQ(itens[1].quantidade, Decimal(2));
    EXPECT_TRUE(ItensOrdem(postoA(), deposito(), QStringLiteral("SEMLINHA")).empty());
}

}   // namespace

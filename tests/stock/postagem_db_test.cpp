// The stock posting engine on both engines: the transfer posting and its edge cases, the guarded
// balances, and two stations (two connections, two users) meeting at the posting's steps.

#include "Estacoes.h"
#include "Estoque.h"
#include "FalhaInjetada.h"
#include "ScriptedMessages.h"
#include "PostagemTeste.h"
#include "TestDb.h"
#include "tests/shell/AcessoTeste.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "shell/Identificacao.h"
#include "stock/Bloqueios.h"
#include "stock/Localizacoes.h"
#include "stock/MovimentoManual.h"
#include "stock/Movimentos.h"
#include "stock/Transferencia.h"

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <thread>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zq;

namespace {

const QString Unid = QStringLiteral("01");
const QString Lote = QStringLiteral("L1");
const QString Prog = programa::TransferenciaLocais;

Decimal q(const char *texto) { return *Decimal::lePonto(QString::fromLatin1(texto)); }

class PostagemTest : public test::PostagemTeste
{
protected:
    void SetUp() override
    {
        PostagemTeste::SetUp();   // the session and the clock row
        test::MontaEstoque(*db, kind())
            .local(QStringLiteral("A01"), QStringLiteral("1"))
            .local(QStringLiteral("A02"), QStringLiteral("1"))
            .local(QStringLiteral("a03"), QStringLiteral("1"))
            .parametros(QStringLiteral("TRS-"), QStringLiteral("TRE-"))
            .item(QStringLiteral("ITEM1"))
            .item(QStringLiteral("ITEM2"))
            .item(QStringLiteral("ITEM3"))
            .item(QStringLiteral("ITEM5"))
            .saldo(QStringLiteral("ITEM1"), QStringLiteral("A01"), Lote, QStringLiteral("10.000"), QStringLiteral("20240110"))
            .saldo(QStringLiteral("ITEM2"), QStringLiteral("A02"), Lote, QStringLiteral("5.000"), QStringLiteral("20240201"));
        inicio = test::fotografaEstoque(*db);
        db2 = tdb->open(dao::Database::Options{3000});
        dbA = tdb->open(dao::Database::Options{3000});
    }

    void TearDown() override
    {
        if (!HasFatalFailure()) {
            EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
        }
        dbA.reset();
        db2.reset();
        PostagemTeste::TearDown();
    }

    PostoEstoque postoA() { return PostoEstoque(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind()); }
    PostoEstoque postoB() { return PostoEstoque(*db2, QStringLiteral("01"), QStringLiteral("USUB"), kind()); }

    ResultadoPostagem transfere(const PostoEstoque &p, const char *item, const char *origem, const char *qtd,
                                const char *destino, const char *itemDestino = nullptr, const QString &prog = Prog)
    {
        return TransfereEstoque(p, Unid, QString::fromLatin1(item), QString::fromLatin1(origem), Lote, q(qtd),
                                QString::fromLatin1(destino), QString::fromLatin1(itemDestino ? itemDestino : item), prog);
    }

    QString saldo(const char *item, const char *local) { return test::saldo(*db, QString::fromLatin1(item), QString::fromLatin1(local), Lote); }
    QString dataEntrada(const char *item, const char *local)
    {
        const auto s = LeSaldo(postoA(), ChaveSaldo{Unid, QString::fromLatin1(item), QString::fromLatin1(local), Lote});
        return s ? s->dataEntrada : QString();
    }
    // "item/document/number/location/quantity/sign/hour-suffix" of every journal row, ordered.
    QStringList diario()
    {
        QStringList out;
        dao::Recordset rs = db->openRecordset(QStringLiteral(
            "SELECT ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_QTD_ESTOQUE, ATRNS_SINAL, "
            "ATRNS_HORA FROM ADMATRNS ORDER BY ATRNS_NUM_DOCUM, ATRNS_HORA, ATRNS_COD_ITEM, ATRNS_DOCUMENTO"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.text(2), rs.text(3).trimmed(),
                               Decimal::deValor(rs.value(4)).arredondado(3).textoSQL(3), rs.text(5), rs.text(6).mid(6)}
                       .join(QLatin1Char('/'));
        return out;
    }
    long conta(const char *tabela)
    {
        return db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0).toLongLong();
    }

    std::unique_ptr<dao::Database> dbA, db2;
    test::FotoEstoque inicio;
    test::ScriptedMessages msgs;
};

TEST_F(PostagemTest, TransferWritesBothRowsThePairingAndTheBalances)
{
    EXPECT_EQ(transfere(postoA(), "ITEM1", "A01", "4", "A02"), ResultadoPostagem::Postado);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("ITEM1/TRS-/0000000000/A01/-4.000/-/00-0"),
                                     QStringLiteral("ITEM1/TRE-/0000000000/A02/4.000/+/01-0")}));
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("6.000"));
    EXPECT_EQ(saldo("ITEM1", "A02"), QStringLiteral("4.000"));
    EXPECT_EQ(dataEntrada("ITEM1", "A02"), QStringLiteral("20240110")) << "a new row keeps the lot's age";
    EXPECT_EQ(conta("ADMATRNF"), 1);
    EXPECT_EQ(test::travas(*db), QStringList());

    // The next posting of each code takes nine zeros and a 1; the whole rest empties the row.
    EXPECT_EQ(transfere(postoA(), "ITEM1", "A01", "6", "A02"), ResultadoPostagem::Postado);
    EXPECT_EQ(diario().mid(2), (QStringList{QStringLiteral("ITEM1/TRS-/0000000001/A01/-6.000/-/00-0"),
                                            QStringLiteral("ITEM1/TRE-/0000000001/A02/6.000/+/01-0")}));
    EXPECT_EQ(saldo("ITEM1", "A01"), QString()) << "moving the whole quantity deletes the row";
    EXPECT_EQ(saldo("ITEM1", "A02"), QStringLiteral("10.000"));

    // An existing destination row keeps its own date; one unit less leaves one unit.
    EXPECT_EQ(transfere(postoA(), "ITEM2", "A02", "4", "a03"), ResultadoPostagem::Postado);
    EXPECT_EQ(transfere(postoA(), "ITEM2", "a03", "3", "A02"), ResultadoPostagem::Postado);
    EXPECT_EQ(saldo("ITEM2", "a03"), QStringLiteral("1.000"));
    EXPECT_EQ(dataEntrada("ITEM2", "A02"), QStringLiteral("20240201"));
    EXPECT_EQ(saldo("ITEM2", "A03"), QString()) << "the location code keeps its case";
}

TEST_F(PostagemTest, EdgeCasesOfThePosting)
{
    // A second unit whose two document codes are equal, a third without parameters.
    test::MontaEstoque(*db, kind(), QStringLiteral("01"), QStringLiteral("02"))
        .local(QStringLiteral("B01"), QStringLiteral("1"))
        .local(QStringLiteral("B02"), QStringLiteral("1"))
        .parametros(QStringLiteral("TRF"), QStringLiteral("TRF"))
        .item(QStringLiteral("ITEM1"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("B01"), Lote, QStringLiteral("3.000"));
    test::MontaEstoque(*db, kind(), QStringLiteral("01"), QStringLiteral("03"))
        .saldo(QStringLiteral("ITEM1"), QStringLiteral("C01"), Lote, QStringLiteral("3.000"));
    inicio = test::fotografaEstoque(*db);
    test::insereTrava(*tdb, *db, "USUA", "ITEM2", "ZYMZQES");   // the same user in another window
    test::insereTrava(*tdb, *db, "USUA", "ITEM3", "ZYMZQTL");   // a posting that broke off
    test::MontaEstoque(*db, kind()).saldo(QStringLiteral("ITEM3"), QStringLiteral("A01"), Lote, QStringLiteral("2.000"));
    inicio = test::fotografaEstoque(*db);

    struct Caso {
        const char *nome;
        QString unidade;
        const char *item, *origem, *qtd, *destino;
        ResultadoPostagem esperado;
        QString aviso;
        QStringList travasDepois;
    };
    const QString u2 = QStringLiteral("02"), u3 = QStringLiteral("03");
    const std::vector<Caso> casos = {
        {"equal codes, same number", u2, "ITEM1", "B01", "1", "B02", ResultadoPostagem::Postado, {}, {QStringLiteral("USUA/ZYMZQES")}},
        {"more than the origin holds", Unid, "ITEM1", "A01", "10.001", "A02", ResultadoPostagem::SaldoInsuficiente,
         TextoQuantidadeInsuficiente, {QStringLiteral("USUA/ZYMZQES")}},
        {"no origin row", Unid, "ITEM1", "A02", "1", "A01", ResultadoPostagem::SaldoInsuficiente, TextoQuantidadeInsuficiente,
         {QStringLiteral("USUA/ZYMZQES")}},
        {"unit without parameters", u3, "ITEM1", "C01", "1", "C02", ResultadoPostagem::SemParametros,
         TextoParametrosTransferencia, {QStringLiteral("USUA/ZYMZQES")}},
        {"locked by the same user in another window", Unid, "ITEM2", "A02", "1", "A01", ResultadoPostagem::ItemBloqueado,
         TextoItemBloqueado, {QStringLiteral("USUA/ZYMZQES")}},
    };
    // The broken-off lock of this program refuses: a refused posting releases only what it
    // locked itself (the row may be a run of the same user on another station), and the user's
    // next login deletes it.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(transfere(postoA(), "ITEM3", "A01", "1", "A02"), ResultadoPostagem::ItemBloqueado);
        EXPECT_EQ(test::travas(*db), (QStringList{QStringLiteral("USUA/ZYMZQES"), QStringLiteral("USUA/ZYMZQTL")}));
    }
    db->execute(Comando::exclusao(QStringLiteral("GRLALOCK")).onde(QStringLiteral("ALOCK_PROGRAMA"), Texto(Prog, 40)).sql(kind()));   // as the login does
    EXPECT_EQ(transfere(postoA(), "ITEM3", "A01", "1", "A02"), ResultadoPostagem::Postado);

    for (const Caso &c : casos) {
        msgs.clear();
        EXPECT_EQ(TransfereEstoque(postoA(), c.unidade, QString::fromLatin1(c.item), QString::fromLatin1(c.origem), Lote,
                                   q(c.qtd), QString::fromLatin1(c.destino), QString::fromLatin1(c.item), Prog),
                  c.esperado)
            << c.nome;
        EXPECT_EQ(msgs.texts(), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso}) << c.nome;
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso) << c.nome;
        }
        EXPECT_EQ(test::travas(*db), c.travasDepois) << c.nome;
    }
    dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT ATRNS_NUM_DOCUM, ATRNS_HORA FROM ADMATRNS WHERE ATRNS_UNIDADE = '02      ' ORDER BY ATRNS_HORA"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(0), QStringLiteral("0000000000"));
    rs.moveNext();
    EXPECT_EQ(rs.text(0), QStringLiteral("0000000000"));
    EXPECT_EQ(fins, 0);
}

TEST_F(PostagemTest, TransferBetweenItemsWritesTheItemPairingAndLocksBoth)
{
    test::insereTrava(*tdb, *db, "OUTRO", "ITEM9", "ZYMZQTI");
    EXPECT_EQ(transfere(postoA(), "ITEM1", "A01", "2", "A02", "ITEM9", programa::TransferenciaItens),
              ResultadoPostagem::ItemBloqueado);
    EXPECT_EQ(test::travas(*db), QStringList{QStringLiteral("OUTRO/ZYMZQTI")});

    EXPECT_EQ(transfere(postoA(), "ITEM1", "A01", "2", "A01", "ITEM2", programa::TransferenciaItens), ResultadoPostagem::Postado);
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("8.000"));
    EXPECT_EQ(saldo("ITEM2", "A01"), QStringLiteral("2.000"));
    EXPECT_EQ(conta("ADMATRIT"), 1);
    EXPECT_EQ(conta("ADMATRNF"), 0);
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("ITEM1/TRS-/0000000000/A01/-2.000/-/00-0"),
                                     QStringLiteral("ITEM2/TRE-/0000000000/A01/2.000/+/01-0")}));
}

TEST_F(PostagemTest, GuardedBalancesStayExactAndRefuseWhatIsNotThere)
{
    const PostoEstoque p = postoA();
    const ChaveSaldo k{Unid, QStringLiteral("ITEM5"), QStringLiteral("A01"), Lote};
    sessao().SeparadorDecimal = QStringLiteral(",");   // quantities still enter SQL with "."
    const Carimbo c{QStringLiteral("20240301"), QStringLiteral("101500")};
    for (int i = 1; i <= 10; ++i) {
        TransacaoEstoque t(p);
        GravaLancamento(p, Lancamento::movimento(Unid, k.item, QStringLiteral("ENT"), QString::number(i), k.localizacao, Lote, c,
                                                 QStringLiteral("+"), q("0.1"), QStringLiteral("APL")));
        AumentaSaldo(p, k, q("0.1"), QStringLiteral("20240301"));
        t.confirma();
    }
    EXPECT_EQ(saldo("ITEM5", "A01"), QStringLiteral("1.000"));
    {
        TransacaoEstoque t(p);
        EXPECT_FALSE(BaixaSaldo(p, k, q("1.001")));
    }
    EXPECT_EQ(saldo("ITEM5", "A01"), QStringLiteral("1.000"));
    {
        TransacaoEstoque t(p);
        GravaLancamento(p, Lancamento::movimento(Unid, k.item, QStringLiteral("SAI"), QStringLiteral("1"), k.localizacao, Lote, c,
                                                 QStringLiteral("-"), q("1"), QStringLiteral("APL")));
        EXPECT_TRUE(BaixaSaldo(p, k, q("1")));
        t.confirma();
    }
    EXPECT_EQ(saldo("ITEM5", "A01"), QString()) << "ten tenths taken as one unit leave no row";
}

TEST_F(PostagemTest, OwnerTextAndJoin)
{
    EXPECT_EQ(TextoDonoLocal(QStringLiteral("12")), QStringLiteral("D00012") + QString(14, QLatin1Char(' ')));
    tdb->runSql(*db, QStringLiteral("INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL) VALUES ('D', '00001', 'DEP UM');"));
    test::MontaEstoque(*db, kind()).local(QStringLiteral("SEMDONO"), QStringLiteral("7"));
    dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT ALOCA_LOCALIZACAO FROM GRLALOCA, SUPAEMPR WHERE ")
                                          + JuncaoDonoLocalSQL(kind()) + QStringLiteral(" ORDER BY 1"));
    EXPECT_EQ(rs.recordCount(), 3) << "a location counts only when its owner has a row";
    EXPECT_EQ(JuncaoDonoLocalSQL(servidor::SQLSERVER, QStringLiteral("L."), QStringLiteral("E.")),
              QStringLiteral("SUBSTRING(L.ALOCA_DESC_STATUS,1,1) = E.AEMPR_TIPO AND SUBSTRING(L.ALOCA_DESC_STATUS,2,5) = E.AEMPR_CODIGO"));
}

// ---- Two stations ---------------------------------------------------------------------------

void removeChaveTravas(const test::TestDatabase &tdb, dao::Database &db)
{
    tdb.runSql(db, QStringLiteral("DROP TABLE GRLALOCK;\n"
                                  "CREATE TABLE GRLALOCK (ALOCK_ARQUIVO VARCHAR(20) NOT NULL, ALOCK_CHAVE_ARQ CHAR(80) NOT NULL, "
                                  "ALOCK_MATRICULA CHAR(15) NOT NULL, ALOCK_PROGRAMA CHAR(40) NOT NULL);\n"));
}

TEST_F(PostagemTest, LockRaceLeavesTheLaterStationRefusedWithoutARow)
{
    for (bool comChave : {true, false}) {
        if (!comChave) {
            // The stations' connections read the table's key at their first lock: new ones.
            removeChaveTravas(*tdb, *db);
            dbA = tdb->open(dao::Database::Options{3000});
            db2 = tdb->open(dao::Database::Options{3000});
        }
        PostoEstoque a = postoA();
        const PostoEstoque b = postoB();
        ConjuntoBloqueios travasA(a, Prog), travasB(b, Prog);
        bool bTrancou = false;
        a.observador = [&](PassoPostagem passo, const QString &) {
            if (passo == PassoPostagem::AposTesteBloqueio)
                bTrancou = travasB.bloqueiaItem(QStringLiteral("ITEM1"));
        };
        EXPECT_FALSE(travasA.bloqueiaItem(QStringLiteral("ITEM1"))) << comChave;
        EXPECT_TRUE(bTrancou) << comChave;
        EXPECT_EQ(test::travas(*db), QStringList{QStringLiteral("USUB/ZYMZQTL")}) << comChave;
        travasA.libera();
        travasB.libera();
        EXPECT_EQ(test::travas(*db), QStringList()) << comChave;
    }
}

// A station's connection cut as a server's restart cuts it: on PostgreSQL the server ends the
// session; SQLite has no server, so the connection's next statement fails as a lost connection
// would. Either way the statement after that one opens the connection again.
class CorteConexao
{
public:
    CorteConexao(const test::TestDatabase &tdb, dao::Database &db) : m_db(db)
    {
        if (tdb.engine() == test::TestEngine::Postgres) {
            tdb.terminateSession(db);
            return;
        }
        m_db.setStatementHook([this](const QString &, dao::HookStage stage) {
            if (stage != dao::HookStage::Before || m_cortada)
                return;
            m_cortada = true;
            throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                                QStringLiteral("server closed the connection unexpectedly"));
        });
    }
    ~CorteConexao() { m_db.setStatementHook({}); }
    CorteConexao(const CorteConexao &) = delete;
    CorteConexao &operator=(const CorteConexao &) = delete;

private:
    dao::Database &m_db;
    bool m_cortada = false;
};

// "item/user/program" of every lock row, in item order.
QStringList travasPorItem(dao::Database &db)
{
    QStringList out;
    for (dao::Recordset rs = db.openRecordset(QStringLiteral(
             "SELECT ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA FROM GRLALOCK ORDER BY ALOCK_CHAVE_ARQ"));
         !rs.eof(); rs.moveNext())
        out << QStringList{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.text(2).trimmed()}.join(QLatin1Char('/'));
    return out;
}

// Codes enough for a release of several statements (a closing of many orders).
QStringList muitosItens()
{
    QStringList itens;
    for (int i = 1; i <= 401; ++i)
        itens << QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
    return itens;
}

// The same user on two stations, in the same window: B posts a transfer of ITEM2 while A's run
// locks ITEM1 and hundreds of other items and then ends, by its release or cut by a lost
// connection whose clean-up runs as the connection opens again. Only A's rows go: B's lock holds
// against a third station's exit of ITEM2, and B posts.
TEST_F(PostagemTest, ARunsReleaseAndItsCleanUpFreeOnlyTheItemsThatRunLocked)
{
    enum class Fim { Liberacao, ConexaoPerdida };
    struct Caso {
        const char *nome;
        Fim fim;
    };
    const std::vector<Caso> casos = {{"the release", Fim::Liberacao}, {"a lost connection", Fim::ConexaoPerdida}};
    QStringList itensA = muitosItens();
    itensA.prepend(QStringLiteral("ITEM1"));
    const QString linhaB = QStringLiteral("ITEM2/USUA/") + Prog;

    const PostoEstoque a(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    PostoEstoque b(*db2, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    const PostoEstoque c(*db, QStringLiteral("01"), QStringLiteral("USUC"), kind());
    bool passou = false;
    b.observador = [&](PassoPostagem passo, const QString &) {
        if (passo != PassoPostagem::AposLeituraOrigem)
            return;
        passou = true;
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nome);
            {
                ConjuntoBloqueios travasA(a, Prog);
                ASSERT_TRUE(travasA.bloqueia(itensA));
                EXPECT_EQ(test::travas(*db).size(), itensA.size() + 1);
                if (caso.fim == Fim::Liberacao) {
                    travasA.libera();
                } else {
                    CorteConexao corte(*tdb, *dbA);
                    try {
                        a.consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
                        ADD_FAILURE() << "the cut connection answered";
                    } catch (const dao::DaoError &e) {
                        EXPECT_TRUE(e.isConnectionLost()) << e.descricao().toStdString();
                    }
                    // A's connection opens again: its clean-up runs before the read.
                    const int reaberturas = dbA->reopenCount();
                    a.consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
                    EXPECT_EQ(dbA->reopenCount(), reaberturas + 1);
                }
                EXPECT_EQ(travasPorItem(*db), QStringList{linhaB}) << "only the rows of A's run are gone";
            }
            EXPECT_EQ(travasPorItem(*db), QStringList{linhaB});

            // A third station: refused B's item, free to lock A's.
            msgs.clear();
            estoque::MovimentoManual saida;
            saida.unidade = Unid;
            saida.item = QStringLiteral("ITEM2");
            saida.documento = QStringLiteral("SAI");
            saida.numero = QStringLiteral("1");
            saida.localizacao = QStringLiteral("A02");
            saida.lote = Lote;
            saida.sinal = estoque::SinalSaida;
            saida.quantidade = q("2");
            saida.aplicacao = QStringLiteral("APL");
            EXPECT_EQ(estoque::PostaMovimento(c, saida), estoque::ResultadoMovimento::ItemBloqueado);
            EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
            ConjuntoBloqueios travasC(c, programa::EntradaSaida);
            EXPECT_TRUE(travasC.bloqueia({QStringLiteral("ITEM1"), QStringLiteral("Z0401")}));
        }
    };
    msgs.clear();
    EXPECT_EQ(transfere(b, "ITEM2", "A02", "1", "A01"), ResultadoPostagem::Postado);
    EXPECT_TRUE(passou);
    EXPECT_EQ(saldo("ITEM2", "A02"), QStringLiteral("4.000"));
    EXPECT_EQ(test::travas(*db), QStringList());
}

// A run's clean-up made due by a release that failed twice stays that run's: the same window's
// next run on the station runs it with its first statement (the first run's rows go, another
// station's run of the same user keeps its own) and keeps a clean-up of its own, which gives its
// rows back when its connection is lost.
TEST_F(PostagemTest, ACleanUpLeftDueByOneRunIsNeverTakenOverByTheNextRunOfTheWindow)
{
    const PostoEstoque a(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    const PostoEstoque b(*db2, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    ConjuntoBloqueios travasB(b, Prog);
    ASSERT_TRUE(travasB.bloqueia({QStringLiteral("ITEM3")}));
    const QString linhaB = QStringLiteral("ITEM3/USUA/") + Prog;
    {
        ConjuntoBloqueios primeira(a, Prog);
        ASSERT_TRUE(primeira.bloqueia({QStringLiteral("ITEM1")}));
        dbA->setStatementHook([this](const QString &sql, dao::HookStage stage) {
            if (stage == dao::HookStage::Before && sql.startsWith(QLatin1String("DELETE FROM GRLALOCK")))
                throw test::ErroDiscoCheio(dbA->engine());
        });
        EXPECT_THROW(primeira.libera(), dao::DaoError);
        dbA->setStatementHook({});
    }
    EXPECT_EQ(travasPorItem(*db), (QStringList{QStringLiteral("ITEM1/USUA/") + Prog, linhaB}));

    ConjuntoBloqueios segunda(a, Prog);
    ASSERT_TRUE(segunda.bloqueia({QStringLiteral("ITEM2")}));
    EXPECT_EQ(travasPorItem(*db), (QStringList{QStringLiteral("ITEM2/USUA/") + Prog, linhaB}))
        << "the first run's clean-up ran before the second run's first statement, and freed its rows only";

    {
        CorteConexao corte(*tdb, *dbA);
        EXPECT_THROW(a.consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0")), dao::DaoError);
    }
    a.consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
    EXPECT_EQ(travasPorItem(*db), QStringList{linhaB}) << "the second run's own clean-up ran as its connection opened again";
    segunda.libera();
    travasB.libera();
    EXPECT_EQ(test::travas(*db), QStringList());
}

// The commit of a run's lock row gets no answer, and another station of the same user locks the
// item under the same window before the first one's network returns. The first station's clean-up
// deletes only a row it can tell as its own: on PostgreSQL the row its own transaction wrote (none
// when the commit never reached the server: the other station's row stays and holds); elsewhere
// nothing, and its row waits for the user's next login.
TEST_F(PostagemTest, ALockWhoseCommitGotNoAnswerIsDeletedOnlyWhereItIsTheRunsOwnRow)
{
    const bool postgres = tdb->engine() == test::TestEngine::Postgres;
    struct Caso {
        const char *nome;
        bool escrita;   // the server committed it
    };
    std::vector<Caso> casos = {{"written", true}};
    if (postgres)
        casos.push_back({"never reached the server", false});
    const QString linha = QStringLiteral("ITEM1/USUA/") + Prog;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const PostoEstoque a(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind());
        const PostoEstoque b(*db2, QStringLiteral("01"), QStringLiteral("USUA"), kind());
        ConjuntoBloqueios travasA(a, Prog);
        bool armada = false, perdida = false;
        dbA->setStatementHook([&](const QString &sql, dao::HookStage stage) {
            if (sql.startsWith(QLatin1String("INSERT INTO GRLALOCK")))
                armada = true;
            if (!armada || sql != QLatin1String("COMMIT") || perdida)
                return;
            if (caso.escrita ? stage == dao::HookStage::Committed : stage == dao::HookStage::Before) {
                perdida = true;
                if (postgres)
                    tdb->terminateSession(*dbA);   // not written: the COMMIT then meets the closed session
                if (caso.escrita)
                    throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                                        QStringLiteral("server closed the connection unexpectedly"));
            }
        });
        try {
            travasA.bloqueiaItem(QStringLiteral("ITEM1"));
            ADD_FAILURE() << "the lock's commit was answered";
        } catch (const dao::DaoError &e) {
            EXPECT_TRUE(e.commitUnanswered()) << e.descricao().toStdString();
        }
        dbA->setStatementHook({});
        ASSERT_TRUE(perdida);

        // The other station of the same user locks the item, or finds the first one's row.
        ConjuntoBloqueios travasB(b, Prog);
        EXPECT_EQ(travasB.bloqueiaItem(QStringLiteral("ITEM1")), !caso.escrita);
        EXPECT_EQ(travasPorItem(*db), QStringList{linha});

        // The first station's network returns: its clean-up runs first thing.
        a.consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
        travasA.libera();
        if (caso.escrita && !postgres) {
            EXPECT_EQ(travasPorItem(*db), QStringList{linha}) << "the row cannot be told as the run's own";
            db->execute(QStringLiteral("DELETE FROM GRLALOCK"));   // as the user's next login does
        } else if (caso.escrita) {
            EXPECT_EQ(travasPorItem(*db), QStringList()) << "the run's own row, by the transaction that wrote it";
        } else {
            EXPECT_EQ(travasPorItem(*db), QStringList{linha}) << "the other station's row stays";
            // ... and holds against a third station.
            const PostoEstoque c(*db, QStringLiteral("01"), QStringLiteral("USUC"), kind());
            ConjuntoBloqueios travasC(c, programa::EntradaSaida);
            EXPECT_FALSE(travasC.bloqueiaItem(QStringLiteral("ITEM1")));
        }
        travasB.libera();
        EXPECT_EQ(test::travas(*db), QStringList());
    }
}

// A release whose lock rows another session holds (an inspection, a session left behind by a
// network drop) fails, and its clean-up stays due; the station's next statements do not wait for
// those rows, and the clean-up gives the rows back once they are free (after its pause).
TEST_F(PostagemTest, AReleaseWhoseRowsAreHeldNeverMakesTheNextStatementsWait)
{
    const PostoEstoque a(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind());
    ConjuntoBloqueios travasA(a, Prog);
    ASSERT_TRUE(travasA.bloqueia({QStringLiteral("ITEM1"), QStringLiteral("ITEM2")}));
    {
        dao::Transaction segura(*db2);
        db2->execute(QStringLiteral("UPDATE GRLALOCK SET ALOCK_PROGRAMA = ALOCK_PROGRAMA WHERE ALOCK_CHAVE_ARQ LIKE 'ITEM1%'"));
        EXPECT_THROW(travasA.libera(), dao::DaoError);
        EXPECT_EQ(travasPorItem(*db).size(), 2);
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            EXPECT_EQ(LeSaldo(a, ChaveSaldo{Unid, QStringLiteral("ITEM1"), QStringLiteral("A01"), Lote})->quantidade, q("10"));
            EXPECT_LT(relogio.elapsed(), 1500) << "the read waited for the held lock rows (3 s)";
        }
        segura.commit();
    }
    // A statement of the station gives them back once the clean-up's pause is over.
    QElapsedTimer espera;
    espera.start();
    while (!test::travas(*db).isEmpty() && espera.elapsed() < dao::KeptCleanups::LongestPauseMs + 10000) {
        a.consulta(QStringLiteral("SELECT ALOCK_CHAVE_ARQ FROM GRLALOCK WHERE 1 = 0"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(test::travas(*db), QStringList());
}

TEST_F(PostagemTest, OppositeItemTransfersOnePostsTheOtherIsRefusedAtOnce)
{
    PostoEstoque a = postoA();
    const PostoEstoque b = postoB();
    ResultadoPostagem rb = ResultadoPostagem::Erro;
    qint64 esperaB = -1;
    a.observador = [&](PassoPostagem passo, const QString &) {
        if (passo != PassoPostagem::AposLeituraOrigem)
            return;
        QElapsedTimer t;
        t.start();
        rb = transfere(b, "ITEM2", "A02", "1", "A01", "ITEM1", programa::TransferenciaItens);
        esperaB = t.elapsed();
    };
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "3", "A02", "ITEM2", programa::TransferenciaItens), ResultadoPostagem::Postado);
    EXPECT_EQ(rb, ResultadoPostagem::ItemBloqueado);
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    EXPECT_LT(esperaB, 2000) << "the refusal waits for no lock time-out";
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("7.000"));
    EXPECT_EQ(saldo("ITEM2", "A02"), QStringLiteral("8.000"));
    EXPECT_EQ(test::travas(*db), QStringList());
}

TEST_F(PostagemTest, OriginEmptiedBetweenReadAndWriteIsRefused)
{
    PostoEstoque a = postoA();
    const PostoEstoque b = postoB();
    a.observador = [&](PassoPostagem passo, const QString &) {
        if (passo != PassoPostagem::AposLeituraOrigem)
            return;
        // A suite program that ignores the locks issues part of the row.
        TransacaoEstoque t(b);
        GravaLancamento(b, Lancamento::movimento(Unid, QStringLiteral("ITEM1"), QStringLiteral("SAI"), QStringLiteral("1"),
                                                 QStringLiteral("A01"), Lote, Carimbo{QStringLiteral("20240301"), QStringLiteral("090000")},
                                                 QStringLiteral("-"), q("7"), {}));
        ASSERT_TRUE(BaixaSaldo(b, ChaveSaldo{Unid, QStringLiteral("ITEM1"), QStringLiteral("A01"), Lote}, q("7")));
        t.confirma();
    };
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "10", "A02"), ResultadoPostagem::SaldoInsuficiente);
    EXPECT_EQ(msgs.texts(), QStringList{TextoQuantidadeInsuficiente});
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("3.000"));
    EXPECT_EQ(saldo("ITEM1", "A02"), QString());
    EXPECT_EQ(conta("ADMATRNF"), 0);
    EXPECT_EQ(test::travas(*db), QStringList());
}

TEST_F(PostagemTest, ALockedRecordRollsBackReleasesWarnsAndTheRunGoesOn)
{
    // Two seconds of waiting: the holder below lets go half of it after this station gives up,
    // a margin that a sanitizer build on a loaded machine still keeps.
    dbA = tdb->open(dao::Database::Options{2000});
    // How long a write of this station waits for a held row before it gives up.
    qint64 espera = 0;
    {
        test::OutraEstacaoSegurandoItem d(*tdb, QStringLiteral("ITEM1"));
        QElapsedTimer t;
        t.start();
        try {
            dbA->execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = AESTQ_QTD_ESTOQUE WHERE AESTQ_COD_ITEM = 'ITEM1           '"));
            FAIL() << "the held row was written";
        } catch (const dao::DaoError &e) {
            ASSERT_TRUE(e.isLocked()) << e.what();
        }
        espera = t.elapsed();
    }

    PostoEstoque a = postoA();
    std::unique_ptr<test::OutraEstacaoSegurandoItem> detentor;
    a.observador = [&](PassoPostagem passo, const QString &) {
        // Held for longer than this station waits, and let go before its release has waited out
        // a second time.
        if (passo == PassoPostagem::AposLeituraOrigem && !detentor)
            detentor = std::make_unique<test::OutraEstacaoSegurandoItem>(*tdb, QStringLiteral("ITEM1"), int(espera * 3 / 2));
    };
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "4", "A02"), ResultadoPostagem::RegistroBloqueado);
    detentor.reset();
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(test::travas(*db), QStringList());
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("10.000"));

    a.observador = {};
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "4", "A02"), ResultadoPostagem::Postado);
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("6.000"));
}

TEST_F(PostagemTest, AFailedStatementInTheMovementCommitsNothingAndTheRunGoesOn)
{
    PostoEstoque a = postoA();
    a.observador = [&](PassoPostagem passo, const QString &) {
        if (passo == PassoPostagem::AntesConfirmacao)
            throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::Other, QStringLiteral("disco cheio"));
    };
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "4", "A02"), ResultadoPostagem::Falhou);
    EXPECT_EQ(msgs.texts(), QStringList{TextoMovimentacaoNaoEfetuada + QStringLiteral("\ndisco cheio")});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(test::travas(*db), QStringList());
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("10.000"));

    // An error of the program itself still ends it.
    msgs.clear();
    a.observador = [&](PassoPostagem passo, const QString &) {
        if (passo == PassoPostagem::AntesConfirmacao)
            throw std::logic_error("estado impossível");
    };
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "4", "A02"), ResultadoPostagem::Erro);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(test::travas(*db), QStringList());
    EXPECT_EQ(conta("ADMATRNS"), 0);

    a.observador = {};
    EXPECT_EQ(transfere(a, "ITEM1", "A01", "4", "A02"), ResultadoPostagem::Postado);
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("6.000"));
}

TEST_F(PostagemTest, AStationKilledInItsMovementLeavesNothingButItsLockUntilItsLogin)
{
    test::insereEmpresas(*tdb, *db);
    test::insereUsuario(*tdb, *db, "USUC", "'QPTJ6NNG'", "'20240115'", "S", {"01"});   // password ABC12345

    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        close(canal[0]);
        try {
            auto dbc = tdb->open();
            PostoEstoque c(*dbc, QStringLiteral("01"), QStringLiteral("USUC"), kind());
            c.observador = [&](PassoPostagem passo, const QString &) {
                if (passo == PassoPostagem::AntesConfirmacao) {
                    const char marca = 'x';
                    (void)!write(canal[1], &marca, 1);
                    for (;;)
                        pause();
                }
            };
            transfere(c, "ITEM1", "A01", "4", "A02");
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
    ASSERT_TRUE(chegou) << "the child never reached its commit";

    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(saldo("ITEM1", "A01"), QStringLiteral("10.000"));
    EXPECT_EQ(saldo("ITEM1", "A02"), QString());
    EXPECT_EQ(test::travas(*db), QStringList{QStringLiteral("USUC/ZYMZQTL")});
    EXPECT_EQ(transfere(postoA(), "ITEM1", "A01", "4", "A02"), ResultadoPostagem::ItemBloqueado);

    sessao().BancoDados = tdb->open();
    Identificacao id([] { return QDate(2024, 3, 1); });
    CamposLogin campos{QStringLiteral("USUC"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    msgs.clear();
    ASSERT_EQ(id.ValidaLogin(campos), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(test::travas(*db), QStringList());
    msgs.clear();
    EXPECT_EQ(transfere(PostoEstoque::daSessao(), "ITEM1", "A01", "4", "A02"), ResultadoPostagem::Postado)
        << msgs.texts().join('|').toStdString();
    EXPECT_EQ(saldo("ITEM1", "A02"), QStringLiteral("4.000"));
}

}   // namespace

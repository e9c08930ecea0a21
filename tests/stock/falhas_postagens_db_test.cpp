// The stock postings and the confirmation of a service against failing statements and lost answers,
// on both engines:
// - every statement of a run failed in turn with the error a full disk gives (on PostgreSQL a write
//   refused by the server itself, which aborts its transaction as a real failure does): never the
//   end of the program, no transaction left open, the run whole or untouched, no lock row left, its
//   result and message as it stands, and the same run completing after;
// - a commit whose answer was lost: read back once the connection returns and reported as it
//   stands (written: as a success; not written: as a failure; not readable: as unknown);
// - the server gone as the run's lock release is sent, after the run: the run told as done.

#include "Atendimentos.h"
#include "Estoque.h"
#include "FalhaInjetada.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "PostagemTeste.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "stock/Bloqueios.h"
#include "stock/MovimentoManual.h"
#include "stock/Movimentos.h"
#include "stock/Transferencia.h"

#include <functional>

using namespace zq;

namespace {

const QString UnidadeFalhas = QStringLiteral("01");
const QString DepositanteFalhas = QStringLiteral("00001");

// How a run ended, as the table compares it.
enum class Fim { Feito, NaoFeito, Incerto, Outro };

Fim fimDe(ResultadoPostagem r)
{
    switch (r) {
    case ResultadoPostagem::Postado: return Fim::Feito;
    case ResultadoPostagem::Falhou: return Fim::NaoFeito;
    case ResultadoPostagem::Incerto: return Fim::Incerto;
    default: return Fim::Outro;
    }
}
Fim fimDe(estoque::ResultadoMovimento r)
{
    switch (r) {
    case estoque::ResultadoMovimento::Postado: return Fim::Feito;
    case estoque::ResultadoMovimento::Falhou: return Fim::NaoFeito;
    case estoque::ResultadoMovimento::Incerto: return Fim::Incerto;
    default: return Fim::Outro;
    }
}
Fim fimDe(ResultadoConfirmacao r)
{
    switch (r) {
    case ResultadoConfirmacao::Confirmado: return Fim::Feito;
    case ResultadoConfirmacao::Falhou: return Fim::NaoFeito;
    case ResultadoConfirmacao::Incerto: return Fim::Incerto;
    default: return Fim::Outro;
    }
}

class FalhasPostagens : public test::PostagemTeste
{
protected:
    void SetUp() override
    {
        PostagemTeste::SetUp();   // the session and the clock row
        test::MontaEstoque(*db, kind())
            .local(QStringLiteral("A01"), QStringLiteral("1"))
            .local(QStringLiteral("A02"), QStringLiteral("1"))
            .local(QStringLiteral("EXP1"), QStringLiteral("1"), QStringLiteral("E"))
            .parametros(QStringLiteral("TRS"), QStringLiteral("TRE"))
            .item(QStringLiteral("ITEM1"))
            .item(QStringLiteral("ITEM2"))
            .saldo(QStringLiteral("ITEM1"), QStringLiteral("A01"), QString(), QStringLiteral("5000.000"))
            .saldo(QStringLiteral("ITEM2"), QStringLiteral("A02"), QString(), QStringLiteral("5000.000"));
        inicio = test::fotografaEstoque(*db);
        test::InstalaFalhaDoServidor(*tdb, *db);
        dbA = tdb->open(dao::Database::Options{3000});
    }

    void TearDown() override
    {
        if (!HasFatalFailure()) {
            EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
            EXPECT_EQ(test::travas(*db), QStringList());
        }
        dbA.reset();
        PostagemTeste::TearDown();
    }

    PostoEstoque postoA(const char *usuario = "USUA") const
    {
        return PostoEstoque(*dbA, QStringLiteral("01"), QString::fromLatin1(usuario), kind());
    }
    long conta(const QString &sql) { return db->openRecordset(sql).value(0).toLongLong(); }

    // What a run writes, as one text: the journal with its notes and pairings, the balances, and
    // the stamps of the services.
    QString estado()
    {
        QStringList out;
        for (const char *sql : {
                 "SELECT ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_QTD_ESTOQUE FROM ADMATRNS "
                 "ORDER BY 1, 2, 3, 4",
                 "SELECT ATROB_COD_ITEM, ATROB_NUM_DOCUM, ATROB_OBSERVACAO FROM ADMATROB ORDER BY 1, 2",
                 "SELECT ATRNF_COD_ITEM, ATRNF_NUM_DOCUM_O, ATRNF_QTD_ESTOQUE FROM ADMATRNF ORDER BY 1, 2",
                 "SELECT ATRIT_COD_ITEM_O, ATRIT_COD_ITEM_D, ATRIT_NUM_DOCUM_O FROM ADMATRIT ORDER BY 1, 2, 3",
                 "SELECT AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_QTD_ESTOQUE FROM ADMAESTQ ORDER BY 1, 2",
                 "SELECT ATENDIMENTO, MATR_CONFIRMACAO FROM ATENDIMENTO WHERE DATA_CONFIRMACAO IS NOT NULL ORDER BY 1",
             }) {
            for (dao::Recordset rs = db->openRecordset(QString::fromLatin1(sql)); !rs.eof(); rs.moveNext()) {
                QStringList linha;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    linha << rs.text(i).trimmed();
                out << linha.join(QLatin1Char('/'));
            }
            out << QStringLiteral("--");
        }
        return out.join(QLatin1Char('\n'));
    }

    // A service of one order of ITEM1 x 2 (a new one each time): what a confirmation moves.
    atendimento::ChaveAtendimento novoServico()
    {
        ++servicos;
        test::ConstrutorOrdens construtor(*db, kind());
        test::MontaAtendimento m(*db, kind(), QString::number(servicos), atendimento::Estado::AConfirmar, DepositanteFalhas);
        test::OrdemTeste t;
        t.depositante = DepositanteFalhas;
        t.notaFiscal = QStringLiteral("%1").arg(servicos, 10, 10, QLatin1Char('0'));
        t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("01"), QStringLiteral("ITEM1"), QStringLiteral("2.000")));
        construtor.grava(t);
        m.ordem(t.numero());
        return m.chave();
    }

    estoque::MovimentoManual manual(const QString &sinal, const QString &documento)
    {
        estoque::MovimentoManual m;
        m.unidade = UnidadeFalhas;
        m.item = QStringLiteral("ITEM2");
        m.documento = documento;
        m.numero = QString::number(++numero);
        m.localizacao = QStringLiteral("A02");
        m.sinal = sinal;
        m.quantidade = Decimal(3);
        m.aplicacao = QStringLiteral("APL");
        m.observacao = QStringLiteral("NOTA %1").arg(numero);
        return m;
    }

    // The runs of the table. A run made afresh each time it is called (a new number, a new
    // service); 'repete' runs the same unit again after a failure (the service of the last run).
    struct Execucao {
        const char *nome;
        QString textoFalha;   // the message of a failed statement, before the database's reason
        std::function<Fim(FalhasPostagens &, const PostoEstoque &, bool repete)> executa;
    };
    std::vector<Execucao> execucoes()
    {
        return {
            {"transfer between locations", TextoMovimentacaoNaoEfetuada,
             [](FalhasPostagens &, const PostoEstoque &p, bool) {
                 return fimDe(TransfereEstoque(p, UnidadeFalhas, QStringLiteral("ITEM1"), QStringLiteral("A01"), QString(), Decimal(1),
                                               QStringLiteral("A02"), QStringLiteral("ITEM1"), programa::TransferenciaLocais));
             }},
            {"transfer between items", TextoMovimentacaoNaoEfetuada,
             [](FalhasPostagens &, const PostoEstoque &p, bool) {
                 return fimDe(TransfereEstoque(p, UnidadeFalhas, QStringLiteral("ITEM1"), QStringLiteral("A01"), QString(), Decimal(1),
                                               QStringLiteral("A02"), QStringLiteral("ITEM2"), programa::TransferenciaItens));
             }},
            {"manual entry", TextoMovimentacaoNaoEfetuada,
             [](FalhasPostagens &f, const PostoEstoque &p, bool) {
                 return fimDe(estoque::PostaMovimento(p, f.manual(estoque::SinalEntrada, QStringLiteral("ENT"))));
             }},
            {"manual exit", TextoMovimentacaoNaoEfetuada,
             [](FalhasPostagens &f, const PostoEstoque &p, bool) {
                 return fimDe(estoque::PostaMovimento(p, f.manual(estoque::SinalSaida, QStringLiteral("SAI"))));
             }},
            {"confirmation", TextoConfirmacaoNaoConcluida,
             [](FalhasPostagens &f, const PostoEstoque &p, bool repete) {
                 if (!repete || !f.servico)
                     f.servico = f.novoServico();
                 ConfirmacaoAtendimento run(p, *f.servico);
                 return fimDe(run.executa());
             }},
        };
    }

    std::unique_ptr<dao::Database> dbA;
    test::FotoEstoque inicio;
    test::ScriptedMessages msgs;
    long numero = 0;
    int servicos = 0;
    std::optional<atendimento::ChaveAtendimento> servico;
};

TEST_F(FalhasPostagens, EveryStatementOfARunFailingInTurnEndsTheRunCleanlyAndTheSameRunCompletesAfter)
{
    const QString motivo = test::ErroDiscoCheio(dbA->engine()).descricao();
    // The connection reads the lock table's key once, at its first lock (the closing's table,
    // on a new connection each time, fails that read too): read here, every run's statements
    // keep their numbers from the first try on.
    TravasComChaveUnica(*dbA);
    for (const Execucao &e : execucoes()) {
        SCOPED_TRACE(e.nome);
        int n = 1;
        int servidor = 0;   // the failures the server itself raised
        for (;; ++n) {
            SCOPED_TRACE(n);
            msgs.clear();
            const QString antes = estado();
            Fim fim;
            QString falho;
            bool doServidor = false;
            {
                test::FalhaNoComando falha(*dbA, n, tdb->engine() == test::TestEngine::Postgres ? db.get() : nullptr);
                fim = e.executa(*this, postoA(), false);
                falho = falha.comandoFalho();
                doServidor = falha.doServidor();
                if (!falha.disparou())
                    break;   // every statement of the run was tried
            }
            servidor += doServidor ? 1 : 0;
            SCOPED_TRACE(falho.left(120).toStdString() + (doServidor ? " (refused by the server)" : ""));
            EXPECT_EQ(fins, 0);
            EXPECT_EQ(test::TransacoesAbertas(*dbA, *db), QStringList());
            EXPECT_EQ(test::AposTransacaoAbortada(msgs.texts()), QStringList());
            EXPECT_EQ(test::travas(*db), QStringList());
            ASSERT_TRUE(fim == Fim::Feito || fim == Fim::NaoFeito) << int(fim) << " " << msgs.texts().join('|').toStdString();
            if (fim == Fim::NaoFeito) {
                // The server's own refusal carries its own words of a full disk.
                if (doServidor) {
                    ASSERT_EQ(msgs.texts().size(), 1);
                    EXPECT_TRUE(msgs.lastText().startsWith(e.textoFalha + QLatin1Char('\n')) && test::MotivoDiscoCheio(msgs.lastText()))
                        << msgs.lastText().toStdString();
                } else {
                    EXPECT_EQ(msgs.texts(), QStringList{e.textoFalha + QLatin1Char('\n') + motivo});
                }
                if (e.textoFalha != TextoConfirmacaoNaoConcluida) {
                    EXPECT_EQ(estado(), antes) << "a posting is whole or untouched";
                }
                // The same run completes now.
                msgs.clear();
                EXPECT_EQ(e.executa(*this, postoA(), true), Fim::Feito) << msgs.texts().join('|').toStdString();
            } else {
                EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
                EXPECT_NE(estado(), antes);
            }
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
            EXPECT_EQ(test::travas(*db), QStringList());
            // The journal, the notes, the balances and the pairings agree after every run.
            EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMATROB")),
                      conta(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_DOCUMENTO IN ('ENT  ', 'SAI  ')")));
            if (HasFatalFailure())
                return;
        }
        EXPECT_GT(n, 10) << "the run's statements were counted";
        if (tdb->engine() == test::TestEngine::Postgres) {
            EXPECT_GT(servidor, 0) << "the run's writes were refused by the server";
        }
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTO WHERE DATA_CONFIRMACAO IS NULL")), 0)
        << "every service that a failure left unconfirmed was confirmed by the run after";
}

// --- the server gone as the release is sent -----------------------------------------------------

// Every run done, and the server gone as its release of the item locks is sent (on PostgreSQL it
// really ends the session), and away for every statement after: the run is told as done without
// a message, what it wrote stands (read on a second connection) and its lock rows wait for the
// connection to open again; once the server is back, the next run gives them back first and
// completes. The confirmation says that nothing can be read until then.
TEST_F(FalhasPostagens, AServerGoneAsTheReleaseIsSentLeavesTheRunDone)
{
    const dao::DaoError perda = test::ErroConexaoFechada();
    for (const Execucao &e : execucoes()) {
        SCOPED_TRACE(e.nome);
        msgs.clear();
        const QString antes = estado();
        const int reaberturas = dbA->reopenCount();
        Fim fim;
        bool semConexao = false;
        {
            test::ServidorForaDesde servidor(*tdb, *dbA, QStringLiteral("DELETE FROM GRLALOCK"), perda);
            if (e.textoFalha == TextoConfirmacaoNaoConcluida) {
                servico = novoServico();
                ConfirmacaoAtendimento run(postoA(), *servico);
                fim = fimDe(run.executa());
                semConexao = run.conexaoPerdida();
            } else {
                fim = e.executa(*this, postoA(), false);
            }
            ASSERT_TRUE(servidor.fora());
        }
        EXPECT_EQ(fim, Fim::Feito);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(fins, 0);
        EXPECT_NE(estado(), antes);
        EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
        EXPECT_FALSE(test::travas(*db).isEmpty()) << "the release was not committed";
        EXPECT_EQ(dbA->reopenCount(), reaberturas) << "nothing read after the loss";
        if (e.textoFalha == TextoConfirmacaoNaoConcluida) {
            EXPECT_TRUE(semConexao);
            EXPECT_EQ(conta(Comando::selecao(QStringLiteral("COUNT(*)"), QStringLiteral("ATENDIMENTO"))
                                .onde(servico->condicoes())
                                .ondeNaoNulo(QStringLiteral("DATA_CONFIRMACAO"))
                                .sql(kind())),
                      1);
        }

        // The server is back: the connection's next statement opens it again, the lock rows go
        // first, and the run completes again.
        dbA->openRecordset(QStringLiteral("SELECT 1 FROM GRLALOCK WHERE 1 = 0"));
        EXPECT_EQ(dbA->reopenCount(), reaberturas + 1);
        EXPECT_EQ(test::travas(*db), QStringList());
        msgs.clear();
        EXPECT_EQ(e.executa(*this, postoA(), false), Fim::Feito) << msgs.texts().join('|').toStdString();
    }
}

// --- a commit whose answer was lost -------------------------------------------------------------

// The hook of a connection that loses its answer to one commit: the observer arms it before the
// run's last commit (the movement's, or the service's stamp), and the hook then ends the session
// and fails that commit as a lost connection once the server has written it. With
// 'semVolta' the connection then does not come back: every statement after fails alike.
class RespostaPerdida
{
public:
    RespostaPerdida(const test::TestDatabase &tdb, dao::Database &db, bool semVolta) : m_db(db)
    {
        m_db.setStatementHook([this, &tdb, semVolta](const QString &sql, dao::HookStage stage) {
            if (m_perdida && semVolta)
                throw perda();
            if (!m_armada || stage != dao::HookStage::Committed || sql != QLatin1String("COMMIT"))
                return;
            m_armada = false;
            m_perdida = true;
            tdb.terminateSession(m_db);
            throw perda();
        });
    }
    ~RespostaPerdida() { m_db.setStatementHook({}); }
    void arma() { m_armada = true; }
    bool perdida() const { return m_perdida; }

private:
    static dao::DaoError perda()
    {
        return dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                             QStringLiteral("server closed the connection unexpectedly"));
    }
    dao::Database &m_db;
    bool m_armada = false;
    bool m_perdida = false;
};

TEST_F(FalhasPostagens, ACommitWhoseAnswerWasLostIsReadBackAndReportedAsItStands)
{
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite commits in the program's own process: its answer is never lost";
    enum class Caso { Gravado, NaoGravado, SemVolta };
    struct Linha {
        const char *nome;
        int execucao;   // index into execucoes()
        Caso caso;
    };
    const std::vector<Execucao> todas = execucoes();
    std::vector<Linha> linhas;
    for (int i = 0; i < int(todas.size()); ++i)
        for (Caso c : {Caso::Gravado, Caso::NaoGravado, Caso::SemVolta})
            linhas.push_back({todas[size_t(i)].nome, i, c});
    {
        // The server ends the session as it commits the journal rows of the user FIM, or the stamp
        // of the user FIMC: the COMMIT reaches it, no answer comes back, and nothing was written.
        tdb->runSql(*db, QStringLiteral(
            "CREATE FUNCTION zq_fim_sessao() RETURNS trigger AS $$ BEGIN "
            "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql;\n"
            "CREATE CONSTRAINT TRIGGER zq_fim_lancamento AFTER INSERT ON ADMATRNS DEFERRABLE INITIALLY DEFERRED "
            "FOR EACH ROW WHEN (NEW.ATRNS_MATRICULA = 'FIM') EXECUTE FUNCTION zq_fim_sessao();\n"
            "CREATE CONSTRAINT TRIGGER zq_fim_carimbo AFTER UPDATE ON ATENDIMENTO DEFERRABLE INITIALLY DEFERRED "
            "FOR EACH ROW WHEN (NEW.MATR_CONFIRMACAO = 'FIMC') EXECUTE FUNCTION zq_fim_sessao();\n"));
    }

    for (const Linha &l : linhas) {
        const Execucao &e = todas[size_t(l.execucao)];
        SCOPED_TRACE(std::string(l.nome) + (l.caso == Caso::Gravado ? " written" : l.caso == Caso::NaoGravado ? " not written" : " unreadable"));
        msgs.clear();
        const QString antes = estado();
        const int reaberturas = dbA->reopenCount();
        Fim fim;
        if (l.caso == Caso::NaoGravado) {
            // The confirmation's movements go through; its stamp is what the server ends on.
            PostoEstoque p = postoA(e.textoFalha == TextoConfirmacaoNaoConcluida ? "FIMC" : "FIM");
            fim = e.executa(*this, p, false);
            EXPECT_EQ(fim, Fim::NaoFeito);
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_TRUE(msgs.lastText().startsWith(e.textoFalha + QLatin1Char('\n'))) << msgs.lastText().toStdString();
            if (e.textoFalha != TextoConfirmacaoNaoConcluida) {
                EXPECT_EQ(estado(), antes);
            }
            EXPECT_EQ(dbA->reopenCount(), reaberturas + 1);
        } else {
            RespostaPerdida perda(*tdb, *dbA, l.caso == Caso::SemVolta);
            PostoEstoque p = postoA();
            p.observador = [&](PassoPostagem passo, const QString &) {
                if (passo == PassoPostagem::AntesConfirmacao)
                    perda.arma();
            };
            if (e.textoFalha == TextoConfirmacaoNaoConcluida) {
                // The service's stamp is the commit whose answer is lost.
                servico = novoServico();
                p.observador = {};
                ConfirmacaoAtendimento run(p, *servico);
                run.observador = [&](PassoConfirmacao passo, const QString &) {
                    if (passo == PassoConfirmacao::AntesCarimbo)
                        perda.arma();
                };
                fim = fimDe(run.executa());
            } else {
                fim = e.executa(*this, p, false);
            }
            ASSERT_TRUE(perda.perdida());
            if (l.caso == Caso::Gravado) {
                EXPECT_EQ(fim, Fim::Feito);
                EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
                EXPECT_NE(estado(), antes);
            } else {
                EXPECT_EQ(fim, Fim::Incerto);
                ASSERT_EQ(msgs.shown.size(), 1);
                if (e.textoFalha == TextoConfirmacaoNaoConcluida) {
                    EXPECT_EQ(msgs.lastText(), TextoConfirmacaoIncerta.arg(servico->numero()));
                } else {
                    // The item, the document and the number the user looks up.
                    EXPECT_TRUE(msgs.lastText().startsWith(TextoMovimentacaoIncerta.section(QLatin1Char('%'), 0, 0)))
                        << msgs.lastText().toStdString();
                    EXPECT_FALSE(msgs.lastText().contains(QLatin1Char('%'))) << msgs.lastText().toStdString();
                }
            }
        }
        EXPECT_EQ(fins, 0);
        // The connection is back: the lock rows the lost session held are gone, and the next run
        // completes.
        msgs.clear();
        EXPECT_EQ(e.executa(*this, postoA(), false), Fim::Feito) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(test::travas(*db), QStringList());
        EXPECT_EQ(test::verificaInvariantes(*db, inicio), QStringList());
    }
}

}   // namespace

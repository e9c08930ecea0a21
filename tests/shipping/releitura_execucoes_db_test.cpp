// The order of a shipping run whose COMMIT got no answer, as the user meets it: the volume
// generation (2.3, "&Gera volumes") and the manifest's "Seleciona &Todos" (2.5) over three orders,
// the connection lost while the second order's COMMIT is on its way. The run stops with its one
// message; the second order is named as it stands once read back:
// - written (the server committed, then the session ended): among the orders done;
// - not written (PostgreSQL: the server ends the session as it commits the order, so nothing of it
//   is written): among the orders left, after a read on the connection opened again;
// - unreadable (written, and the connection does not come back for the read): on a line of its
//   own, of unknown state, with where the user looks it up.
// SQLite has no server to end a session under a COMMIT: there the first and last are told by the
// connection's statement hook after a COMMIT that went through.

#include "Atendimentos.h"
#include "Expedicao.h"
#include "JanelaSobTeste.h"
#include "NumerosExpedicao.h"

#include "shipping/Romaneios.h"
#include "shipping/frmMovZQOeVol.h"
#include "shipping/frmMovZQRom.h"

#include <QPushButton>
#include <QTest>

namespace zq {
namespace {

enum class Perda { Escrita, NaoEscrita, SemLeitura };

std::string nomeDaPerda(const ::testing::TestParamInfo<Perda> &i)
{
    switch (i.param) {
    case Perda::Escrita: return "Written";
    case Perda::NaoEscrita: return "NotWritten";
    case Perda::SemLeitura: return "Unreadable";
    }
    return "?";
}

// The loss of one order's COMMIT on the windows' connection: the order is the one whose number an
// INSERT into 'tabela' names.
// Escrita, SemLeitura: the statement hook fails the answered COMMIT that follows that INSERT as a
// lost connection (on PostgreSQL the server's session is ended first); with SemLeitura every
// statement after it then fails as a connection that cannot be opened again does, until the
// hook goes.
// NaoEscrita (PostgreSQL): a deferred trigger ends the session as the server commits the order's
// row, so the COMMIT is sent, no answer comes back and nothing of the order is written.
class CommitSemResposta
{
public:
    CommitSemResposta(const test::TestDatabase &tdb, dao::Database &db, Perda perda, const QString &tabela, const QString &ordem)
        : m_db(db)
    {
        if (perda == Perda::NaoEscrita) {
            tdb.runSql(db, QStringLiteral("CREATE FUNCTION zq_fim_commit() RETURNS trigger AS $$ BEGIN "
                                          "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql;\n"
                                          "CREATE CONSTRAINT TRIGGER zq_fim_commit AFTER INSERT ON %1 DEFERRABLE INITIALLY DEFERRED "
                                          "FOR EACH ROW WHEN (NEW.NUMERO_OE = '%2') EXECUTE FUNCTION zq_fim_commit();\n")
                                   .arg(tabela, ordem));
            return;
        }
        const bool semVolta = perda == Perda::SemLeitura;
        const QString insercao = QStringLiteral("INSERT INTO ") + tabela + QLatin1Char(' ');
        const QString numero = QLatin1Char('\'') + ordem + QLatin1Char('\'');
        m_db.setStatementHook([this, &tdb, semVolta, insercao, numero](const QString &sql, dao::HookStage stage) {
            if (m_dentro)
                return;
            if (m_perdida) {
                if (semVolta)
                    throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                                        QStringLiteral("ODBC--connection lost. could not connect to server: Connection refused"),
                                        QStringLiteral("DAO.Database"));
                return;
            }
            if (stage == dao::HookStage::Before && sql.startsWith(insercao) && sql.contains(numero))
                m_emVoo = true;
            if (!m_emVoo || stage != dao::HookStage::Committed)
                return;
            m_perdida = true;
            if (tdb.engine() == test::TestEngine::Postgres) {
                m_dentro = true;
                tdb.terminateSession(m_db);
                m_dentro = false;
            }
            throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::ConnectionLost,
                                QStringLiteral("server closed the connection unexpectedly"));
        });
        m_comGancho = true;
    }
    ~CommitSemResposta() { solta(); }
    // The connection comes back: the hook goes.
    void solta()
    {
        if (m_comGancho)
            m_db.setStatementHook({});
        m_comGancho = false;
    }
    // The hook's commit was met (Escrita, SemLeitura).
    bool perdida() const { return m_perdida; }

private:
    dao::Database &m_db;
    bool m_comGancho = false;
    bool m_emVoo = false;
    bool m_perdida = false;
    bool m_dentro = false;
};

// The case's injection on this engine, or the reason it cannot be made.
const char *semInjecao(const test::TestDatabase &tdb, Perda perda)
{
    if (perda == Perda::NaoEscrita && tdb.engine() != test::TestEngine::Postgres)
        return "SQLite commits in the program's own process: no server ends the session under its COMMIT";
    return nullptr;
}

// ---- The volume generation ----------------------------------------------------------------------

// OE99001: A 25, B 5; OE99002: A 24, with one volume of an earlier generation; OE99003: A 3.
class ReleituraVolumes : public test::JanelaSobTeste<frmMovZQOeVol>, public ::testing::WithParamInterface<Perda>
{
protected:
    void preparaDados() override
    {
        test::MontaExpedicao(banco(), tdb->serverKind())
            .item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
            .item(QStringLiteral("B"), QStringLiteral("B-02"), 12)
            .ordem(OE99001, {{"A", "25"}, {"B", "5"}})
            .ordem(OE99002, {{"A", "24"}})
            .ordem(OE99003, {{"A", "3"}})
            .atendimento(QStringLiteral("1"), {OE99001, OE99002, OE99003})
            .volume(OE99002, QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("1"));
    }
    void confirmaCampo(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
};

TEST_P(ReleituraVolumes, TheOrderWhoseCommitGotNoAnswerIsNamedAsItStands)
{
    if (const char *motivo = semInjecao(*tdb, GetParam()))
        GTEST_SKIP() << motivo;
    const QString abertura = QStringLiteral("Conexão com o banco de dados perdida, a geração de volumes foi interrompida.\n");
    const QStringList novos = {QStringLiteral("00001 A 12.000"), QStringLiteral("00002 A 12.000")};
    const QStringList antigos = {QStringLiteral("00001 A 1.000")};
    struct Esperado {
        QString texto;
        QStringList volumesOE99002;
    };
    const Esperado esperado = [&]() -> Esperado {
        switch (GetParam()) {
        case Perda::Escrita:
            return {abertura + QStringLiteral("Ordens de Expedição com volumes gerados: 0000099001, 0000099002.\n"
                                              "Ordens de Expedição não alteradas: 0000099003."),
                    novos};
        case Perda::NaoEscrita:
            return {abertura + QStringLiteral("Ordens de Expedição com volumes gerados: 0000099001.\n"
                                              "Ordens de Expedição não alteradas: 0000099002, 0000099003."),
                    antigos};
        case Perda::SemLeitura:
            break;
        }
        return {abertura + QStringLiteral("Ordens de Expedição com volumes gerados: 0000099001.\n"
                                          "Ordens de Expedição não alteradas: 0000099003.\n")
                    + volumes::TextoOrdensSituacaoDesconhecida + QStringLiteral(": 0000099002."),
                novos};
    }();

    JanelaSobTeste::abre(QSize(1100, 760));
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    confirmaCampo(ui().txtUnidade, QStringLiteral("01"));
    confirmaCampo(ui().txtCódigoEmpresa, QStringLiteral("1"));
    confirmaCampo(ui().txtOrdemExpInicial, OE99001);
    confirmaCampo(ui().txtOrdemExpFinal, OE99003);
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    CommitSemResposta perda(*tdb, banco(), GetParam(), QStringLiteral("ORDEMEXPVOL"), OE99002);
    const int reaberturas = banco().reopenCount();
    msgs.answers = {Resposta::Sim};   // the range has volumes: generate them again
    clica(ui().cmdCalcular);
    const int reaberturasDaExecucao = banco().reopenCount() - reaberturas;
    perda.solta();

    EXPECT_EQ(msgs.texts(), (QStringList{TextoRegerarVolumes, esperado.texto}));
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_NE(msgs.shown[1].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 0);
    if (GetParam() != Perda::SemLeitura) {
        EXPECT_EQ(reaberturasDaExecucao, 1) << "the order was read back on the connection opened again";
    }
    EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled());
    EXPECT_EQ(test::VolumesDaOrdem(banco(), OE99001), SerieExemplo);
    EXPECT_EQ(test::VolumesDaOrdem(banco(), OE99002), esperado.volumesOE99002);
    EXPECT_EQ(test::VolumesDaOrdem(banco(), OE99003), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Perdas, ReleituraVolumes, ::testing::Values(Perda::Escrita, Perda::NaoEscrita, Perda::SemLeitura),
                         nomeDaPerda);

// ---- The manifest's "Seleciona Todos" -----------------------------------------------------------

// OE1, OE2, OE3 of carrier 200 in a confirmed service, on no manifest; the demo's own candidates
// taken out.
class ReleituraRomaneio : public test::JanelaSobTeste<frmMovZQRom>, public ::testing::WithParamInterface<Perda>
{
protected:
    void preparaDados() override
    {
        test::RetiraConsultasDemo(banco(), tdb->serverKind());
        test::MontaExpedicao(banco(), tdb->serverKind())
            .item(QStringLiteral("A"), QStringLiteral("A-01"))
            .ordem(OE1, {{"A", "10"}})
            .ordem(OE2, {{"A", "10"}})
            .ordem(OE3, {{"A", "10"}})
            .atendimento(QStringLiteral("1"), {OE1, OE2, OE3}, atendimento::Estado::AImprimir);
    }
    void confirmaCampo(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
};

TEST_P(ReleituraRomaneio, TheOrderWhoseCommitGotNoAnswerIsNamedAsItStands)
{
    if (const char *motivo = semInjecao(*tdb, GetParam()))
        GTEST_SKIP() << motivo;
    const QString abertura = QStringLiteral("Conexão com o banco de dados perdida, a inclusão no Romaneio foi interrompida.\n");
    const QString r1oe1 = R1 + QLatin1Char(' ') + OE1;
    const QString r1oe2 = R1 + QLatin1Char(' ') + OE2;
    struct Esperado {
        QString texto;
        QStringList noRomaneio;
    };
    const Esperado esperado = [&]() -> Esperado {
        switch (GetParam()) {
        case Perda::Escrita:
            return {abertura + QStringLiteral("Ordens de Expedição incluídas: 0000000001, 0000000002.\n"
                                              "Ordens de Expedição não incluídas: 0000000003."),
                    {r1oe1, r1oe2}};
        case Perda::NaoEscrita:
            return {abertura + QStringLiteral("Ordens de Expedição incluídas: 0000000001.\n"
                                              "Ordens de Expedição não incluídas: 0000000002, 0000000003."),
                    {r1oe1}};
        case Perda::SemLeitura:
            break;
        }
        return {abertura + QStringLiteral("Ordens de Expedição incluídas: 0000000001.\n"
                                          "Ordens de Expedição não incluídas: 0000000003.\n")
                    + romaneio::TextoOrdensSituacaoDesconhecida + QStringLiteral(": 0000000002."),
                {r1oe1, r1oe2}};
    }();

    JanelaSobTeste::abre();
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    confirmaCampo(ui().txtUnidade, QStringLiteral("01"));
    confirmaCampo(ui().txtCódigoTransp, QStringLiteral("200"));
    ASSERT_EQ(foco(), ui().txtRomaneio);
    enter();   // the number proposed: the query
    ASSERT_EQ(ui().txtRomaneio->text(), R1);
    ASSERT_EQ(coluna(*janela->ui.grdconsulta, 0), (QStringList{OE1, OE2, OE3}));
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    CommitSemResposta perda(*tdb, banco(), GetParam(), QStringLiteral("ROMANEIODET"), OE2);
    const int reaberturas = banco().reopenCount();
    clica(ui().cmdTodos);
    const int reaberturasDaExecucao = banco().reopenCount() - reaberturas;
    perda.solta();

    EXPECT_EQ(msgs.texts(), QStringList{esperado.texto});
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_NE(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 0);
    if (GetParam() != Perda::SemLeitura) {
        EXPECT_EQ(reaberturasDaExecucao, 1) << "the order was read back on the connection opened again";
    }
    EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled());
    EXPECT_EQ(test::OrdensEmRomaneios(banco()), esperado.noRomaneio);
    EXPECT_EQ(test::Romaneios(banco()), QStringList{R1});
}

INSTANTIATE_TEST_SUITE_P(Perdas, ReleituraRomaneio, ::testing::Values(Perda::Escrita, Perda::NaoEscrita, Perda::SemLeitura),
                         nomeDaPerda);

}   // namespace
}   // namespace zq

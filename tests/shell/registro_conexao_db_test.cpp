#include "SessaoTeste.h"

#include "core/db/Carimbos.h"
#include "core/db/SqlLiterais.h"
#include "platform/Estacao.h"
#include "shell/RegistroConexao.h"


using namespace zq;

namespace {

class RegistroConexaoTest : public test::SessaoTeste
{
protected:
    void TearDown() override
    {
        defineEnderecosEstacao(std::nullopt);
        SessaoTeste::TearDown();
    }

    dao::Recordset linhas() { return banco().openRecordset("SELECT CodigoMatricula, Aplicacao, Conexao, DataAtual FROM InfoConex"); }
};

}   // namespace

TEST_F(RegistroConexaoTest, OneRowPerUserWithTheServerTimeToTheMinute)
{
    const QDateTime antes = DataHoraServidor();
    RegistraConexao(QStringLiteral("10.0.0.5"));
    dao::Recordset rs = linhas();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("CodigoMatricula"), QStringLiteral("DEMO           "));
    EXPECT_EQ(rs.text("Aplicacao"), QStringLiteral("ZYM/ZQ         "));
    EXPECT_EQ(rs.text("Conexao"), QStringLiteral("10.0.0.5       "));
    const QDateTime quando = rs.value("DataAtual").toDateTime();
    ASSERT_TRUE(quando.isValid()) << rs.text("DataAtual").toStdString();
    EXPECT_EQ(quando.time().second(), 0);
    EXPECT_EQ(quando.time().msec(), 0);
    const QDateTime minuto = DataHoraCampos(antes.date(), QTime(antes.time().hour(), antes.time().minute()));
    EXPECT_GE(quando, minuto);
    EXPECT_LE(quando, minuto.addSecs(120));

    // A second activation of the same user keeps one row, with the new station.
    RegistraConexao(QStringLiteral("192.168.1.20"));
    rs = linhas();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Conexao"), QStringLiteral("192.168.1.20   "));
}

TEST_F(RegistroConexaoTest, StationWithoutAddressAndOtherUsers)
{
    tdb->runSql(banco(), "INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                         "VALUES ('OUTRO          ', 'ZYM/ZQ         ', '10.1.1.1       ', NULL);\n"
                         "INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                         "VALUES ('DEMO           ', 'ZYM/ZX         ', '10.1.1.2       ', NULL);\n");
    RegistraConexao(QString());
    dao::Recordset rs = banco().openRecordset(
        "SELECT Conexao FROM InfoConex WHERE CodigoMatricula = 'DEMO           ' AND Aplicacao = 'ZYM/ZQ         '");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Conexao"), QString(15, QLatin1Char(' ')));

    // The removal takes only this user's row of this application.
    RemoveConexao();
    rs = banco().openRecordset("SELECT CodigoMatricula, Aplicacao FROM InfoConex ORDER BY CodigoMatricula");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("Aplicacao"), QStringLiteral("ZYM/ZX         "));
    rs.moveNext();
    EXPECT_EQ(rs.text("CodigoMatricula"), QStringLiteral("OUTRO          "));
    // Removing a row that is gone is no error.
    EXPECT_NO_THROW(RemoveConexao());
}

TEST_F(RegistroConexaoTest, UserCodeWithAnApostropheIsGuarded)
{
    sessao().MatriculaUsuario = QStringLiteral("D'ALVA         ");
    RegistraConexao(QStringLiteral("10.0.0.5"));
    dao::Recordset rs = linhas();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("CodigoMatricula"), QStringLiteral("D ALVA         "));
    RemoveConexao();
    EXPECT_TRUE(linhas().isEmpty());
}

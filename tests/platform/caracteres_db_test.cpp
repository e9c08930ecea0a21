// Text reaches the database as UTF-8 whatever character set the environment gives the C library: a
// station started with no locale (a fresh container, cron, a service), in "C", or in a locale the
// machine has not generated writes accented letters as every other station reads them, and finds
// the rows the others wrote. The driver manager converts the program's text into the C library's
// character set before a driver without wide calls (SQLite's) stores it.

#include "ProcessoFilho.h"
#include "TestDb.h"

#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"

#include <QProcessEnvironment>

#include <langinfo.h>

using namespace zq;
using namespace zq::dao;

namespace {

// The variable that tells the process run by the test that it is that process.
constexpr const char *VariavelFilho = "ZQ_TESTE_CARACTERES";

}   // namespace

// The case runs in a process of its own, started in the C locale (LC_ALL=C and nothing else set).
TEST(Caracteres, AStationStartedInTheCLocaleWritesAndFindsAccentedText)
{
    if (qEnvironmentVariableIsSet(VariavelFilho))
        GTEST_SKIP() << "the process started by this test";
    QProcessEnvironment ambiente = test::AmbienteSemLocalidade();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    ambiente.insert(QString::fromLatin1(VariavelFilho), QStringLiteral("1"));
    const test::ProcessoFilho filho = test::RodaNoProcesso(QStringLiteral("CaracteresNoProcesso.*"), ambiente, 120000);
    EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
}

class CaracteresNoProcesso : public test::DbTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(VariavelFilho))
            GTEST_SKIP() << "run by Caracteres.AStationStartedInTheCLocaleWritesAndFindsAccentedText";
        DbTest::SetUp();
    }
};

TEST_F(CaracteresNoProcesso, WritesReadsAndFindsAccentedText)
{
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    const QString nome = QStringLiteral("Ávila João ç");
    tdb->runSql(*db, QStringLiteral("CREATE TABLE T_TEXTO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40));\n"));
    db->execute(QStringLiteral("INSERT INTO T_TEXTO (ID, NOME) VALUES (1, ") + LivreSQL(nome) + QLatin1Char(')'));
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT NOME FROM T_TEXTO WHERE ID = 1")).text(0), nome);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO WHERE NOME = ") + LivreSQL(nome)).text(0),
              QStringLiteral("1"));
    // The bytes in the file, as every other station reads them.
    if (tdb->engine() == test::TestEngine::Sqlite) {
        EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT hex(NOME) FROM T_TEXTO WHERE ID = 1")).text(0).toLatin1(),
                  nome.toUtf8().toHex().toUpper());
    }
}

// Stamps of a server time that the station's time zone skips. In America/Sao_Paulo daylight saving
// began on 4 Nov 2018 at midnight, so 00:00 to 00:59 of that day did not exist there: Qt holds such
// a local time as invalid, and QDateTime::toString writes nothing for it. The server's clock is
// read with its own date and time, and the journal's and the closing's stamp, the closing check of
// an application and the item log are written from them.

#include "FusoHorario.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "masterdata/Itens.h"
#include "stock/MovimentoManual.h"
#include "stock/Movimentos.h"

#include <ctime>

using namespace zq;

namespace {

class CarimboNoSalto : public test::DbTest
{
};

// The server's clock as the driver hands it over: a timestamp on PostgreSQL, ISO text on SQLite.
QString RelogioNoSalto(test::TestEngine engine)
{
    return engine == test::TestEngine::Postgres ? QStringLiteral("SELECT CAST('2018-11-04 00:30:15' AS TIMESTAMP(0)) AS Agora")
                                                : QStringLiteral("SELECT datetime('2018-11-04 00:30:15') AS Agora");
}

}   // namespace

TEST_F(CarimboNoSalto, AServerTimeInTheSkippedHourIsReadAndWrittenWhole)
{
    if (!test::NoFusoHorario(QStringLiteral("America/Sao_Paulo")))
        return;
    std::tm meiaNoite{};
    meiaNoite.tm_year = 2018 - 1900;
    meiaNoite.tm_mon = 10;
    meiaNoite.tm_mday = 4;
    meiaNoite.tm_isdst = -1;
    std::mktime(&meiaNoite);
    ASSERT_NE(meiaNoite.tm_hour, 0) << "the zone is in effect: 04/11/2018 00:00 did not exist there";

    const QString sql = RelogioNoSalto(test::currentEngine());
    QDateTime agora;
    ASSERT_NO_THROW(agora = LeDataHoraServidor([&](const QString &) { return db->openRecordset(sql); }, tdb->serverKind()));
    EXPECT_EQ(agora.date(), QDate(2018, 11, 4));
    EXPECT_EQ(agora.time(), QTime(0, 30, 15));

    // Each writer of a stamp, and the texts it wrote.
    const Carimbo carimbo = Carimbo::de(agora);
    db->execute(itens::InsereLog(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("A"), {QStringLiteral("01"), QStringLiteral("01")},
                                 QStringLiteral("DEMO"), agora));
    const dao::Recordset log = db->openRecordset(
        Comando::selecao(QStringLiteral("ALOGI_DATA, ALOGI_HORA"), QStringLiteral("LOGALOGI")).sql(tdb->serverKind()));
    ASSERT_FALSE(log.eof());
    struct Caso {
        const char *escritor;
        QString escrito;
        QString certo;
    };
    const Caso casos[] = {
        {"the journal's and the closing's date", carimbo.data, QStringLiteral("20181104")},
        {"the journal's and the closing's time", carimbo.hora, QStringLiteral("003015")},
        {"the item log's date", log.text(0), QStringLiteral("20181104")},
        {"the item log's time", log.text(1), QStringLiteral("0030150000")},
        {"an application closed that day is closed at that time",
         QVariant(estoque::AplicacaoEncerradaEm(QStringLiteral("20181104"), agora)).toString(), QStringLiteral("true")},
        {"an application closed the next day is still open",
         QVariant(estoque::AplicacaoEncerradaEm(QStringLiteral("20181105"), agora)).toString(), QStringLiteral("false")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.escrito, c.certo) << c.escritor;
}

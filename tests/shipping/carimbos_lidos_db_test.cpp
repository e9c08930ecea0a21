// Stamps the server keeps, read back on a station in America/Sao_Paulo, where daylight saving
// began on 4 Nov 2018 at midnight (00:00 to 00:59 of that day did not exist there). Each is read
// by its stored date and time: the database layer's value (through bound columns, and value by
// value when a column of the statement is left to the driver), the shared reader, the texts the
// windows show, the service's state and the closing's description, the plan's date; and the
// stamps still sort in their stored order.

#include "Atendimentos.h"
#include "FusoHorario.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/ConsultasBusca.h"
#include "core/forms/Janela.h"
#include "picking/PlanoVerificacao.h"
#include "shipping/EncerramentoAtendimento.h"
#include "stock/PostoEstoque.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

using namespace zq;
using atendimento::Estado;

namespace {

class CarimbosLidosNoSalto : public test::DbTest
{
};

struct CarimboGuardado {
    const char *nome;
    QDate data;
    QTime hora;
    const char *barras;   // as the grids and the history show it
    const char *busca;    // as a picker's cell shows it (the date alone at midnight)
};

const CarimboGuardado CarimbosGuardados[] = {
    {"the second before the skipped hour", QDate(2018, 11, 3), QTime(23, 59, 59), "03/11/2018 23:59:59", "03/11/2018 23:59:59"},
    {"in the hour the zone skips", QDate(2018, 11, 4), QTime(0, 31, 0), "04/11/2018 00:31:00", "04/11/2018 00:31:00"},
    {"the skipped midnight", QDate(2018, 11, 4), QTime(0, 0, 0), "04/11/2018 00:00:00", "04/11/2018"},
    {"a normal time", QDate(2024, 3, 1), QTime(9, 30, 5), "01/03/2024 09:30:05", "01/03/2024 09:30:05"},
    {"midnight", QDate(2024, 3, 2), QTime(0, 0, 0), "02/03/2024 00:00:00", "02/03/2024"},
    {"the end of a day", QDate(2024, 3, 2), QTime(23, 59, 59), "02/03/2024 23:59:59", "02/03/2024 23:59:59"},
};

}   // namespace

TEST_F(CarimbosLidosNoSalto, EveryStoredStampIsReadAndShownByItsFields)
{
    if (!test::NoFusoHorario(QStringLiteral("America/Sao_Paulo")))
        return;
    tdb->loadDemo(*db);   // the plan's item
    const QString k = tdb->serverKind();
    const bool sqlite = tdb->engine() == test::TestEngine::Sqlite;
    // A binary column leaves the whole statement to the driver, value by value.
    tdb->runSql(*db, sqlite ? QStringLiteral("CREATE TABLE T_BINARIO (B BLOB);\nINSERT INTO T_BINARIO VALUES (X'01');\n")
                            : QStringLiteral("CREATE TABLE T_BINARIO (B BYTEA);\nINSERT INTO T_BINARIO VALUES ('\\x01');\n"));
    const PostoEstoque posto(*db, QStringLiteral("01"), QStringLiteral("DEMO"), k);

    int n = 0;
    for (const CarimboGuardado &c : CarimbosGuardados) {
        SCOPED_TRACE(c.nome);
        const QString numero = QString::number(9000 + ++n);
        // A service closed at that time (every stamp of it, its plan's date too).
        test::MontaAtendimento servico(*db, k, numero, Estado::Encerrado, QStringLiteral("00001"), QStringLiteral("01"),
                                       QStringLiteral("01"), QDateTime(c.data, c.hora));
        servico.plano(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("1.000"), QStringLiteral("1.000"));
        const atendimento::ChaveAtendimento chave = servico.chave();

        const QString leitura = Comando::selecao(QStringLiteral("DATA_CONFIRMACAO"), QStringLiteral("ATENDIMENTO"))
                                    .onde(chave.condicoes())
                                    .sql(k);
        const QString semColunas = Comando::selecao(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO, T_BINARIO.B"),
                                                    QStringLiteral("ATENDIMENTO CROSS JOIN T_BINARIO"))
                                       .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
                                       .sql(k);
        for (const bool porColunas : {true, false}) {
            SCOPED_TRACE(porColunas ? "bound columns" : "value by value");
            const int antes = db->boundReads();
            const dao::Recordset rs = db->openRecordset(porColunas ? leitura : semColunas);
            EXPECT_EQ(db->boundReads(), antes + (porColunas ? 1 : 0));
            ASSERT_FALSE(rs.eof());
            const QVariant v = rs.value(0);
            // The layer's value: a valid date-time with the stored fields.
            ASSERT_EQ(v.typeId(), QMetaType::QDateTime);
            EXPECT_TRUE(v.toDateTime().isValid());
            EXPECT_EQ(v.toDateTime().date(), c.data);
            EXPECT_EQ(v.toDateTime().time(), c.hora);
            EXPECT_EQ(rs.text(0), c.data.toString(Qt::ISODate) + QLatin1Char('T') + c.hora.toString(QStringLiteral("HH:mm:ss.zzz")));
            // The shared reader and the texts shown.
            const QDateTime lido = DataHoraLida(v);
            EXPECT_TRUE(lido.isValid());
            EXPECT_EQ(lido.date(), c.data);
            EXPECT_EQ(lido.time(), c.hora);
            EXPECT_EQ(DataLida(v), c.data);
            EXPECT_EQ(TextoDataHoraBarras(lido), QString::fromLatin1(c.barras));
            EXPECT_EQ(TextoDataHoraDigitos(lido), c.data.toString(QStringLiteral("yyyyMMdd")) + c.hora.toString(QStringLiteral("HHmmss")));
            EXPECT_EQ(TextoDataHora(lido), QString::fromLatin1(c.busca));
            EXPECT_EQ(TextoValorBusca(v), QString::fromLatin1(c.busca));
        }

        // The service reads as closed, and the closing window's line says so with each date.
        const std::optional<atendimento::DatasAtendimento> datas = atendimento::LeDatas(posto, chave);
        ASSERT_TRUE(datas.has_value());
        EXPECT_TRUE(datas->confirmado());
        EXPECT_TRUE(datas->impresso());
        EXPECT_TRUE(datas->encerrado());
        EXPECT_EQ(atendimento::EstadoDe(*datas), Estado::Encerrado);
        EXPECT_FALSE(atendimento::PermiteImprimir(*datas));
        const std::optional<encerramento::CabecalhoServico> cabecalho = encerramento::LeCabecalho(posto, chave);
        ASSERT_TRUE(cabecalho.has_value());
        const QString dia = TextoDataBarras(c.data);
        EXPECT_EQ(encerramento::DescricaoAtendimento(*cabecalho).simplified(),
                  QStringLiteral("Emissão: %1 Confirmado em: %1 Impresso em: %1 Encerrado em: %1").arg(dia));
        // The plan's date and time.
        const std::vector<separacao::ItemPlano> plano = separacao::LePlano(*db, k, chave);
        ASSERT_EQ(plano.size(), 1u);
        EXPECT_EQ(plano.front().data.date(), c.data);
        EXPECT_EQ(plano.front().data.time(), c.hora);
    }

    // Sorted by the server and as read: the stored order, the skipped hour among the others.
    std::vector<QDateTime> lidos;
    for (dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT DATA_CONFIRMACAO FROM ATENDIMENTO WHERE ATENDIMENTO "
                                                              "BETWEEN '0000009001' AND '0000009999' ORDER BY DATA_CONFIRMACAO"));
         !rs.eof(); rs.moveNext())
        lidos.push_back(DataHoraLida(rs.value(0)));
    std::vector<QDateTime> guardados;
    for (const CarimboGuardado &c : CarimbosGuardados)
        guardados.push_back(QDateTime(c.data, c.hora));
    std::sort(guardados.begin(), guardados.end(), [](const QDateTime &a, const QDateTime &b) {
        return std::make_pair(a.date(), a.time()) < std::make_pair(b.date(), b.time());
    });
    ASSERT_EQ(lidos.size(), guardados.size());
    for (size_t i = 0; i < lidos.size(); ++i) {
        EXPECT_EQ(lidos[i].date(), guardados[i].date()) << i;
        EXPECT_EQ(lidos[i].time(), guardados[i].time()) << i;
        if (i > 0) {
            EXPECT_LT(lidos[i - 1], lidos[i]) << i;
        }
    }
}

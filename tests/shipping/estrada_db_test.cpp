// The shipping road on the demo from a confirmed service on: the volumes generated in
// frmMovZQOeVol, the order put on a load manifest of its carrier and the manifest's print stamp,
// and the service closed in frmMovZQBxa, the windows driven as a user drives them. The stock
// invariants hold throughout and no item lock is left.

#include "Digitacao.h"
#include "Estoque.h"
#include "Expedicao.h"
#include "FusoHorario.h"
#include "JanelaSobTeste.h"
#include "Ordens.h"
#include "ScriptedMessages.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/db/Sessao.h"
#include "core/grid/Grade.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "shell/FabricaJanelas.h"
#include "shipping/Romaneios.h"
#include "shipping/frmMovZQBxa.h"
#include "shipping/frmMovZQOeVol.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <memory>

namespace zq {
namespace {

class EstradaExpedicao : public test::JanelaSobTeste<frmMovZQBxa>
{
protected:
    template <class J>
    void fecha(J *j)
    {
        QPointer<QMdiSubWindow> moldura = j->moldura();
        j->ui.cmdFim->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    }
    using JanelaSobTeste::confirma;
    static void confirma(QLineEdit *campo, const QString &texto)
    {
        test::digita(campo, texto);
        enter();
    }
    long conta(const QString &sql) { return banco().openRecordset(sql).value(0).toLongLong(); }
    void invariantes(const char *quando)
    {
        EXPECT_EQ(test::verificaInvariantes(banco(), inicio), QStringList()) << quando;
        EXPECT_EQ(test::travas(banco()), travasDemo) << quando;
    }

    void estrada(const std::function<void(const char *coluna, const QVariant &valor)> &carimbo);

    test::FotoEstoque inicio;
    QStringList travasDemo;
};

// The road, with the stamps each step writes checked by 'carimbo' (the column and its value).
void EstradaExpedicao::estrada(const std::function<void(const char *coluna, const QVariant &valor)> &carimbo)
{
    inicio = test::fotografaEstoque(banco());
    travasDemo = test::travas(banco());
    mostraArea();

    // 1. An order of 12 sacks of rice for a client, carried by carrier 00001, in a confirmed service.
    test::OrdemTeste o = test::OrdemTeste::nota(QStringLiteral("0000098001"), QStringLiteral("00001"));
    o.cliente = QStringLiteral("00001");
    o.transportadora = QStringLiteral("00001");
    o.linhas = {test::LinhaTeste::de(QStringLiteral("01"), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("12.000"))};
    test::ConstrutorOrdens(banco(), tdb->serverKind()).grava(o);
    const QString ordem = o.numero();
    const atendimento::ChaveAtendimento servico =
        *atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("1"));
    ASSERT_EQ(atendimento::IncluiOrdem(PostoEstoque::daSessao(), servico, ordem).desfecho, atendimento::Desfecho::Feito);
    {
        ConfirmacaoAtendimento run(PostoEstoque::daSessao(), servico);
        ASSERT_EQ(run.executa(), ResultadoConfirmacao::Confirmado) << msgs.texts().join('|').toStdString();
    }
    invariantes("after the confirmation");
    carimbo("DATA_CONFIRMACAO", banco()
                                    .openRecordset(Comando::selecao(QStringLiteral("DATA_CONFIRMACAO"), QStringLiteral("ATENDIMENTO"))
                                                       .onde(servico.condicoes())
                                                       .sql())
                                    .value(0));

    // 2. The volumes, by the item's package of 6.
    {
        frmMovZQOeVol *vol = abreNaArea<frmMovZQOeVol>(QStringLiteral("frmMovZQOeVol"));
        ASSERT_NE(vol, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return foco() == vol->ui.txtUnidade; }));
        confirma(vol->ui.txtUnidade, QStringLiteral("01"));
        confirma(vol->ui.txtCódigoEmpresa, QStringLiteral("1"));
        confirma(vol->ui.txtOrdemExpInicial, ordem);
        confirma(vol->ui.txtOrdemExpFinal, ordem);
        ASSERT_TRUE(vol->ui.cmdCalcular->isEnabled()) << msgs.texts().join('|').toStdString();
        QTest::mouseClick(vol->ui.cmdCalcular, Qt::LeftButton);
        EXPECT_EQ(test::VolumesDaOrdem(banco(), ordem), (QStringList{"00001 AD-ARROZ5KG 6.000", "00002 AD-ARROZ5KG 6.000"}));
        fecha(vol);
    }

    // 3. The order on a load manifest of its carrier, printed.
    {
        const PostoEstoque p = PostoEstoque::daSessao();
        romaneio::ChaveRomaneio chave{QStringLiteral("01"), QStringLiteral("01      "), QString(), QStringLiteral("T"),
                                      QStringLiteral("00001")};
        chave.numero = romaneio::ObtemProxRomaneio(p, chave.empresa, chave.unidade, chave.tipoTransportadora, chave.transportadora,
                                                   QStringLiteral("ATU"));
        const romaneio::ResultadoAdicao r =
            romaneio::AdicionaOrdens(p, chave, {romaneio::OrdemChave{QStringLiteral("D"), QStringLiteral("00001"), ordem}}, false);
        ASSERT_EQ(r.incluidas.size(), 1) << r.recusadas.join('|').toStdString();
        ASSERT_TRUE(romaneio::CarimbaImpressao(p, chave));
    }

    // 4. The closing: the service's order issued from the shipping location and the service closed.
    msgs.clear();
    frmMovZQBxa *bxa = abreNaArea<frmMovZQBxa>(QStringLiteral("frmMovZQBxa"));
    ASSERT_NE(bxa, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foco() == bxa->ui.txtUnidade; }));
    confirma(bxa->ui.txtUnidade, QStringLiteral("01"));
    confirma(bxa->ui.txtCódigoEmpresa, QStringLiteral("1"));
    ASSERT_EQ(foco(), bxa->ui.txtAtendimento);
    confirma(bxa->ui.txtAtendimento, QStringLiteral("1"));
    ASSERT_EQ(foco(), bxa->ui.cmdCalcular) << msgs.texts().join('|').toStdString();
    QTest::mouseClick(bxa->ui.cmdCalcular, Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_EQ(conta(Comando::selecao(QStringLiteral("COUNT(*)"), QStringLiteral("ORDEMEXP"))
                        .onde(QStringLiteral("STATUS_OE"), Texto(QStringLiteral("E"), 1))
                        .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                        .sql()),
              1);
    dao::Recordset rs = banco().openRecordset(Comando::selecao(QStringLiteral("SUM(ATRNS_QTD_ESTOQUE)"), QStringLiteral("ADMATRNS"))
                                                  .onde(QStringLiteral("ATRNS_DOCUMENTO"), Texto(encerramento::DocumentoBaixa, 5))
                                                  .onde(QStringLiteral("ATRNS_NUM_DOCUM"), Texto(ordem, 10))
                                                  .sql());
    EXPECT_EQ(Decimal::deValor(rs.value(0)).arredondado(3).textoSQL(3), QStringLiteral("-12.000"));
    const std::optional<atendimento::DatasAtendimento> d = atendimento::LeDatas(PostoEstoque::daSessao(), servico);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(atendimento::EstadoDe(*d), atendimento::Estado::Encerrado);
    carimbo("DATA_ENCERRAMENTO", banco()
                                     .openRecordset(Comando::selecao(QStringLiteral("DATA_ENCERRAMENTO"), QStringLiteral("ATENDIMENTO"))
                                                        .onde(servico.condicoes())
                                                        .sql())
                                     .value(0));
    invariantes("after the closing");
    // Typed again, the service reads as closed.
    msgs.clear();
    bxa->ui.txtAtendimento->setFocus();
    confirma(bxa->ui.txtAtendimento, QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoEncerrado});
    EXPECT_TRUE(bxa->ui.lblDescAtendimento->text().contains(QStringLiteral(" Encerrado em: ")));
    EXPECT_FALSE(bxa->ui.cmdCalcular->isEnabled());
    fecha(bxa);
    EXPECT_EQ(fins, 0);
}

TEST_F(EstradaExpedicao, FromAConfirmedServiceToItsClosing)
{
    estrada([](const char *, const QVariant &) {});
}

// The same road with the server's clock in hours the station's zone skips (a zone whose daylight
// saving starts today, its clocks going three hours forward around the server's wall time): every
// stamp is written and read back whole, the confirmed service is closed and reads as closed. The
// clock of SQLite is the station's own, which never stands in its zone's gap.
TEST_F(EstradaExpedicao, FromAConfirmedServiceToItsClosingWithTheServerClockInTheStationsSkippedHours)
{
    if (tdb->engine() == test::TestEngine::Sqlite)
        GTEST_SKIP() << "the clock of SQLite is the station's own";
    const QDateTime relogio = LeDataHoraServidor(banco(), tdb->serverKind());
    ASSERT_TRUE(relogio.date().isValid());
    // The rule's day counts 1 to 365, without 29 February.
    const QDate dia = relogio.date();
    const int diaDoAno = dia.dayOfYear() - (QDate::isLeapYear(dia.year()) && dia.month() > 2 ? 1 : 0);
    const int saltoDesde = qMax(0, relogio.time().hour() - 1);
    const QString fuso = QStringLiteral("ZQA0ZQB-3,J%1/%2,J%3/0").arg(diaDoAno).arg(saltoDesde).arg((diaDoAno + 179) % 365 + 1);
    if (!test::NoFusoHorario(fuso))
        return;
    ASSERT_FALSE(QDateTime(relogio.date(), relogio.time()).isValid()) << "the server's clock stands in the station's gap";

    int noSalto = 0;
    estrada([&](const char *coluna, const QVariant &valor) {
        const QDateTime lido = DataHoraLida(valor);
        EXPECT_TRUE(lido.isValid()) << coluna;
        if (!QDateTime(lido.date(), lido.time()).isValid())
            ++noSalto;
    });
    EXPECT_EQ(noSalto, 2) << "the confirmation and the closing stamped in the station's gap";
}

}   // namespace
}   // namespace zq

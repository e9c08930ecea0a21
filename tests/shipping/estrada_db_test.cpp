// The shipping road on the demo from a confirmed service on: the volumes generated in
// frmMovZQOeVol, the order put on a load manifest of its carrier and the manifest's print stamp,
// and the service closed in frmMovZQBxa, the windows driven as a user drives them. The stock
// invariants hold throughout and no item lock is left.

#include "Digitacao.h"
#include "Estoque.h"
#include "Expedicao.h"
#include "JanelaSobTeste.h"
#include "Ordens.h"
#include "ScriptedMessages.h"

#include "core/db/Comando.h"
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

    test::FotoEstoque inicio;
    QStringList travasDemo;
};

TEST_F(EstradaExpedicao, FromAConfirmedServiceToItsClosing)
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
    invariantes("after the closing");
    fecha(bxa);
    EXPECT_EQ(fins, 0);
}

}   // namespace
}   // namespace zq

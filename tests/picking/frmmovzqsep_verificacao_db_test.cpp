// "&Verificar Estoque" of the service window on the demo: the plan written and shown, the
// question about the last plan (Yes shows it as it is, No replaces it), the shortage mark that
// keeps "Confirma T&ransferência" off also after the plan window's return, and a service another
// station confirmed meanwhile.

#include "JanelaSeparacaoTeste.h"

#include "picking/Verificacao.h"
#include "picking/frmMovZQSepVer.h"

using namespace zq;

namespace {

class VerificacaoJanela : public test::JanelaSeparacaoTeste
{
protected:
    // The plan window open in the area, or nullptr.
    frmMovZQSepVer *plano()
    {
        for (QMdiSubWindow *s : area->subWindowList())
            if (auto *w = qobject_cast<frmMovZQSepVer *>(s->widget()))
                return w;
        return nullptr;
    }
    void fechaPlano()
    {
        frmMovZQSepVer *w = plano();
        ASSERT_NE(w, nullptr);
        QPointer<QMdiSubWindow> moldura = w->moldura();
        w->ui.cmdFim->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
        QCoreApplication::processEvents();
    }
    QStringList mensagens()
    {
        QStringList l;
        dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT COD_ITEM, MENSAGEM FROM VERATENDIMENTO ORDER BY COD_ITEM"));
        for (; !rs.eof(); rs.moveNext())
            l << rs.text(0).trimmed() + QLatin1Char('|') + rs.text(1).trimmed();
        return l;
    }
};

}   // namespace

TEST_F(VerificacaoJanela, AShortPlanIsShownAndKeepsTheConfirmationOff)
{
    // 1000 kg of beans: 48 free in shipping, 750 in storage; 952 grow to 960 in sacks of 10.
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-FEIJAO1KG", "1000"}, {"AD-ARROZ5KG", "12"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));
    ASSERT_TRUE(ui().cmdConfirmar->isEnabled());

    ui().cmdVerificar->click();
    EXPECT_TRUE(msgs.shown.isEmpty());   // no earlier plan: no question
    EXPECT_EQ(mensagens(), QStringList({"AD-ARROZ5KG|", "AD-FEIJAO1KG|ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 210,000"}));
    EXPECT_TRUE(janela->faltaVerificacao);
    EXPECT_FALSE(janela->isEnabled());
    frmMovZQSepVer *w = plano();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->ui.grdconsulta->isVisible(); }));
    EXPECT_EQ(w->ui.txtAtendimento->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(w->ui.lblNomeEmpresa->text(), ui().lblNomeEmpresa->text());
    EXPECT_EQ(w->ui.grdconsulta->textMatrix(1, 0), QStringLiteral("AD-ARROZ5KG"));

    fechaPlano();
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_TRUE(ui().cmdVerificar->isEnabled());
    EXPECT_FALSE(ui().cmdConfirmar->isEnabled());
}

TEST_F(VerificacaoJanela, YesShowsTheLastPlanAsItIsAndNoReplacesIt)
{
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}});
    test::MontaAtendimento(banco(), tdb->serverKind(), QStringLiteral("1"))
        .ordem(Oe)
        .plano(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("12.000"), QStringLiteral("2.000"),
               QStringLiteral("PRODUTO SEM ESTOQUE. QUANTIDADE FALTANTE 12,000"));
    abre();
    seleciona(QStringLiteral("1"));

    msgs.answers = {Resposta::Sim};
    ui().cmdVerificar->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Deseja visualizar a ultima verificação?.\n\r"));
    EXPECT_EQ(mensagens(), QStringList({"AD-ARROZ5KG|PRODUTO SEM ESTOQUE. QUANTIDADE FALTANTE 12,000"}));
    ASSERT_NE(plano(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plano()->ui.grdconsulta->isVisible(); }));
    EXPECT_EQ(plano()->ui.grdconsulta->textMatrix(2, 1), QStringLiteral("PRODUTO SEM ESTOQUE. QUANTIDADE FALTANTE 12,000"));
    fechaPlano();
    EXPECT_FALSE(ui().cmdConfirmar->isEnabled());   // the plan shown was short
    EXPECT_TRUE(ui().cmdVerificar->isEnabled());

    msgs.clear();
    msgs.answers = {Resposta::Nao};
    ui().cmdVerificar->click();
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(mensagens(), QStringList({"AD-ARROZ5KG|"}));
    EXPECT_FALSE(janela->faltaVerificacao);
    fechaPlano();
    EXPECT_TRUE(ui().cmdConfirmar->isEnabled());
}

TEST_F(VerificacaoJanela, AServiceConfirmedMeanwhileIsRefusedAndShownAsItStands)
{
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}});
    servico(QStringLiteral("1"), atendimento::Estado::AConfirmar, {Oe});
    abre();
    seleciona(QStringLiteral("1"));
    outra = tdb->open();
    outra->execute("UPDATE ATENDIMENTO SET DATA_CONFIRMACAO = DATA_EMISSAO");

    ui().cmdVerificar->click();
    EXPECT_EQ(msgs.texts(), QStringList{TextoAtendimentoConfirmado});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VERATENDIMENTO"), 0);
    EXPECT_EQ(plano(), nullptr);
    // The refreshed grid shows the confirmation: printing is offered, verifying no more.
    EXPECT_TRUE(janela->confirmado());
    EXPECT_FALSE(ui().cmdVerificar->isEnabled());
    EXPECT_FALSE(ui().cmdConfirmar->isEnabled());
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());
    EXPECT_EQ(fins, 0);
}

// The shipping-order road on the demo, the windows driven as a user drives them: an order file
// of two invoices imported in frmMovZQImp; a service of both orders in frmMovZQSep, one order
// left out of the plan in frmMovZQSepDet and taken back; a verification one item short, stock
// added, a clean verification; the transfer confirmed; the picking list printed. The stock
// invariants hold throughout and no item lock is left.

// The forms first: their Ui classes are the global ones.
#include "picking/frmMovZQImp.h"
#include "picking/frmMovZQSep.h"
#include "picking/frmMovZQSepDet.h"
#include "picking/frmMovZQSepVer.h"

#include "ArquivoOrdens.h"
#include "Atendimentos.h"
#include "Digitacao.h"
#include "Estoque.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "JanelaSobTeste.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "core/grid/Grade.h"
#include "picking/ListaSeparacao.h"
#include "shell/FabricaJanelas.h"
#include "stock/PostoEstoque.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zq;
using test::ArquivoOrdens;

namespace {

const QString NotaArroz = QStringLiteral("0000097001");
const QString NotaFeijao = QStringLiteral("0000097002");

class Estrada : public test::JanelaSobTeste<frmMovZQSep>
{
protected:
    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        test::RetiraConsultasDemo(banco(), tdb->serverKind());
        ASSERT_TRUE(pasta.isValid());
    }
    void TearDown() override
    {
        area.reset();
        sep = nullptr;
        JanelaSobTeste::TearDown();
    }

    using JanelaSobTeste::confirma;
    void confirma(QLineEdit *campo, const QString &texto)
    {
        test::digita(campo, texto);
        enter();
    }
    long conta(const QString &sql) { return banco().openRecordset(sql).value(0).toLongLong(); }

    // The order number the import gave an invoice of depositor 00001.
    QString ordemDaNota(const QString &nota)
    {
        return banco()
            .openRecordset(Comando::selecao(QStringLiteral("NUMERO_OE"), QStringLiteral("ORDEMEXP"))
                               .onde(QStringLiteral("DEPOSITANTE"), Codigo(QStringLiteral("00001"), 5))
                               .onde(QStringLiteral("NUMERO_NFF"), Texto(nota, 10))
                               .sql())
            .text(0);
    }
    // The plan's items with their shortage texts, "ITEM|TEXT".
    QStringList plano()
    {
        QStringList l;
        dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT COD_ITEM, MENSAGEM FROM VERATENDIMENTO ORDER BY COD_ITEM"));
        for (; !rs.eof(); rs.moveNext())
            l << rs.text(0).trimmed() + QLatin1Char('|') + rs.text(1).trimmed();
        return l;
    }
    frmMovZQSepVer *janelaPlano()
    {
        for (QMdiSubWindow *s : area->subWindowList())
            if (auto *w = qobject_cast<frmMovZQSepVer *>(s->widget()))
                return w;
        return nullptr;
    }
    // "&Verificar Estoque" (No to the question about the last plan), then the plan window closed.
    void verifica()
    {
        msgs.answers = {Resposta::Nao};
        ASSERT_TRUE(sep->ui.cmdVerificar->isEnabled());
        sep->ui.cmdVerificar->click();
        msgs.answers.clear();
        frmMovZQSepVer *w = janelaPlano();
        ASSERT_NE(w, nullptr);
        QPointer<QMdiSubWindow> moldura = w->moldura();
        w->ui.cmdFim->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
        QCoreApplication::processEvents();
    }
    // The order's TRANSF_EXPEDICAO changed in the order window opened from the service grid.
    void transfere(const QString &ordem, bool sim)
    {
        Grade &g = *sep->ui.grdconsultaT;
        int linha = -1;
        for (int l = g.fixedRows(); l < g.rows(); ++l)
            if (g.textMatrix(l, 1).trimmed() == ordem.trimmed())
                linha = l;
        ASSERT_GT(linha, 0) << ordem.toStdString();
        QPoint p;
        QWidget *w = g.localCelula(linha, 1, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        frmMovZQSepDet *det = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            det = area->activeSubWindow() ? qobject_cast<frmMovZQSepDet *>(area->activeSubWindow()->widget()) : nullptr;
            return det != nullptr;
        }));
        det->ui.chkTransfMat->setChecked(sim);
        det->ui.cmdAlterar->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sep->isEnabled() && foco() == sep->ui.cmdConsultar; }));
        EXPECT_EQ(g.textMatrix(linha, 15), sim ? QStringLiteral("S") : QStringLiteral("N"));
    }
    void invariantes(const test::FotoEstoque &inicio, const char *quando)
    {
        EXPECT_EQ(test::verificaInvariantes(banco(), inicio), QStringList()) << quando;
        EXPECT_EQ(test::travas(banco()), travasDemo) << quando;
    }

    test::ScriptedPrintDialog dialogo;
    QTemporaryDir pasta;
    frmMovZQSep *sep = nullptr;
    QStringList travasDemo;
};

}   // namespace

TEST_F(Estrada, FromAnOrderFileToAPrintedPickingList)
{
    test::FotoEstoque inicio = test::fotografaEstoque(banco());
    travasDemo = test::travas(banco());
    mostraArea();

    // 1. An order file of two invoices: 12 sacks of rice; 1000 kg of beans, more than the storage holds.
    ArquivoOrdens arquivo;
    for (const auto &[nota, item, milesimos] : {std::tuple{NotaArroz, "AD-ARROZ5KG", 12000LL},
                                                std::tuple{NotaFeijao, "AD-FEIJAO1KG", 1000000LL}}) {
        arquivo.p1({.nota = nota, .cliente = QStringLiteral("00001"), .tipoCliente = QStringLiteral("C"),
                    .emissao = QStringLiteral("20241202"), .transportadora = QStringLiteral("00001")});
        arquivo.p2({.nota = nota, .linha = QStringLiteral("01"), .item = QString::fromLatin1(item),
                    .quantidade = ArquivoOrdens::milesimos(milesimos), .valor = ArquivoOrdens::centesimos(17940)});
    }
    arquivo.grava(pasta.filePath(QStringLiteral("NF.TXT")));
    {
        frmMovZQImp *imp = abreNaArea<frmMovZQImp>(QStringLiteral("frmMovZQImp"));
        ASSERT_NE(imp, nullptr);
        confirma(imp->ui.txtUnidade, QStringLiteral("01"));
        confirma(imp->ui.txtCódigoEmpresa, QStringLiteral("00001"));
        imp->ui.Dir1->definePasta(pasta.path());
        ASSERT_TRUE(imp->ui.File1->seleciona(QStringLiteral("NF.TXT")));
        emit imp->ui.File1->itemDoubleClicked(imp->ui.File1->currentItem());
        msgs.answers = {Resposta::Nao};   // the chosen file only
        QTest::mouseClick(imp->ui.cmdProcessar, Qt::LeftButton);
        EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("NF.OKK"))));
        QPointer<QMdiSubWindow> moldura = imp->moldura();
        imp->ui.cmdFim->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    }
    const QString oeArroz = ordemDaNota(NotaArroz);
    const QString oeFeijao = ordemDaNota(NotaFeijao);
    ASSERT_FALSE(oeArroz.trimmed().isEmpty());
    ASSERT_FALSE(oeFeijao.trimmed().isEmpty());
    invariantes(inicio, "after the import");

    // 2. A service of both orders; the beans' order out of the transfer and the plan, then back.
    msgs.clear();
    sep = abreNaArea<frmMovZQSep>(QStringLiteral("frmMovZQSep"));
    ASSERT_NE(sep, nullptr);
    confirma(sep->ui.txtUnidade, QStringLiteral("01"));
    confirma(sep->ui.txtCódigoEmpresa, QStringLiteral("1"));
    ASSERT_EQ(foco(), sep->ui.txtAtendimento);
    enter();   // the proposed number; the query
    ASSERT_EQ(sep->ui.txtAtendimento->text(), QStringLiteral("0000000001"));
    ASSERT_EQ(sep->pendentes().size(), 2u);
    sep->ui.cmdTodos->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTODET")), 2);
    ASSERT_EQ(sep->ui.grdconsultaT->rows(), 3);

    transfere(oeFeijao, false);
    verifica();
    EXPECT_EQ(plano(), QStringList({"AD-ARROZ5KG|"}));
    transfere(oeFeijao, true);

    // 3. One item short; stock added; a clean verification.
    verifica();
    EXPECT_EQ(plano(), QStringList({"AD-ARROZ5KG|", "AD-FEIJAO1KG|ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 210,000"}));
    EXPECT_FALSE(sep->ui.cmdConfirmar->isEnabled());
    invariantes(inicio, "after the verifications");

    test::MontaEstoque(banco(), tdb->serverKind())
        .saldo(QStringLiteral("AD-FEIJAO1KG"), QStringLiteral("A-01-01"), QString(), QStringLiteral("300.000"),
               QStringLiteral("20240301"));
    inicio = test::fotografaEstoque(banco());
    verifica();
    EXPECT_EQ(plano(), QStringList({"AD-ARROZ5KG|", "AD-FEIJAO1KG|"}));
    ASSERT_TRUE(sep->ui.cmdConfirmar->isEnabled());

    // 4. The transfer.
    msgs.clear();
    sep->ui.cmdConfirmar->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(sep->confirmado());
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM VERATENDIMENTODET")), 0);
    invariantes(inicio, "after the confirmation");

    // 5. The picking list: a line per item with its first origin, the plan's total.
    ASSERT_TRUE(sep->ui.cmdImprimir->isEnabled());
    sep->ui.cmdImprimir->click();
    EXPECT_EQ(msgs.texts(), QStringList());
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    QStringList linhas;
    for (const QStringList &p : dialogo.recorder->paginas())
        linhas += p.mid(6);
    QStringList itens;
    for (const QString &l : linhas) {
        if (l.startsWith(QLatin1String("AD-"))) {
            itens << l.left(16).trimmed();
            EXPECT_GT(l.size(), 110) << "an origin on the item's line: " << l.toStdString();
        }
    }
    EXPECT_EQ(itens, QStringList({"AD-ARROZ5KG", "AD-FEIJAO1KG"}));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.last().contains(separacao::TextoTotalVolumes)) << linhas.last().toStdString();
    const std::optional<atendimento::DatasAtendimento> d = atendimento::LeDatas(
        PostoEstoque::daSessao(),
        *atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("1")));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(atendimento::NomeEstado(atendimento::EstadoDe(*d)), QStringLiteral("A ENCERRAR"));
    invariantes(inicio, "after the picking list");
    EXPECT_EQ(fins, 0);
}

// The stock-by-location query on the demo database, driven by typing, Enter, F2 and clicks on
// buttons, options and column titles as a user does; reports printed into the recorder (or a
// PDF file) and the grid exported to a delimited file.

#include "CapacidadeGrade.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "Digitacao.h"
#include "Estoque.h"
#include "ImpressaoTexto.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "TextoPdf.h"
#include "JanelaSobTeste.h"
#include "ChamadorTeste.h"

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Encerramento.h"
#include "core/grid/GradeCelulas.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"
#include "stock/EstoquePorLocal.h"
#include "stock/frmConZQEst.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// Drives the stock-by-location window on the demo database as a user would, by typing, Enter, F2
// and clicks. It checks grid rows, messages, focus, printed report lines, the exported file, and
// the state of the Consult, Print and Export buttons. The fixture removes the soybean oil balances
// before the window opens and compares rows through linhas(), which joins the visible columns with
// "|". PorLocalizacao and PorItem hold depositor 00001's balances in the two detailed orders.
// TearDown expects fins to still be zero and then releases the area and the main window.
const QString NomeDistribuidora = QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA");
const QString NomeArroz = QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG");
const QString NomeFeijao = QStringLiteral("FEIJAO CARIOCA TIPO 1 PACOTE 1 KG");

// The demo depositor 00001's balances, by location (the lower-case code last).
const QStringList PorLocalizacao = {
    "A-01-01|AD-ARROZ5KG|" + NomeArroz + "|UN|L2024-0117|17/01/2024|4.800",
    "A-01-02|AD-ARROZ5KG|" + NomeArroz + "|UN|L2023-1120|20/11/2023|240",
    "A-01-02|AD-FEIJAO1KG|" + NomeFeijao + "|UN||05/02/2024|600",
    "A-09-01|AD-ARROZ5KG|" + NomeArroz + "|UN|L2023-1120|20/11/2023|12",
    "A-99-01|AD-FEIJAO1KG|" + NomeFeijao + "|UN||05/10/2023|30",
    "EXP-01|AD-FEIJAO1KG|" + NomeFeijao + "|UN||12/01/2024|48",
    "a-01-03|AD-FEIJAO1KG|" + NomeFeijao + "|UN||12/01/2024|150",
};
// The same by item, entry date, location and lot.
const QStringList PorItem = {
    "A-01-02|AD-ARROZ5KG|" + NomeArroz + "|UN|L2023-1120|20/11/2023|240",
    "A-09-01|AD-ARROZ5KG|" + NomeArroz + "|UN|L2023-1120|20/11/2023|12",
    "A-01-01|AD-ARROZ5KG|" + NomeArroz + "|UN|L2024-0117|17/01/2024|4.800",
    "A-99-01|AD-FEIJAO1KG|" + NomeFeijao + "|UN||05/10/2023|30",
    "EXP-01|AD-FEIJAO1KG|" + NomeFeijao + "|UN||12/01/2024|48",
    "a-01-03|AD-FEIJAO1KG|" + NomeFeijao + "|UN||12/01/2024|150",
    "A-01-02|AD-FEIJAO1KG|" + NomeFeijao + "|UN||05/02/2024|600",
};

class EstoquePorLocal : public test::JanelaSobTeste<frmConZQEst>
{
protected:
    // Runs before the window opens and deletes every ADMAESTQ balance of item AD-OLEO900.
    void preparaDados() override
    {
        // The tables of expected rows above are the rice and bean stock of the demo; the soybean
        // oil rows the stock plan's demo adds would only lengthen them.
        banco().execute(Comando::exclusao(QStringLiteral("ADMAESTQ"))
                            .onde(QStringLiteral("AESTQ_COD_ITEM"), Texto(QStringLiteral("AD-OLEO900"), 16))
                            .sql());
    }
    // janela is cleared between the resets, so the base TearDown is not left pointing at a window
    // those resets may destroy.
    void TearDown() override
    {
        EXPECT_EQ(fins, 0);
        area.reset();
        janela = nullptr;
        principal.reset();
        JanelaSobTeste::TearDown();
    }

    // A balance of the demo company and unit.
    void saldo(const char *item, const char *local, const char *lote, const char *quantidade, const char *entrada)
    {
        // Goes through MontaEstoque with the server kind, so the same balance is written on either
        // engine. The entry date is given as yyyymmdd text.
        test::MontaEstoque(banco(), tdb->serverKind())
            .saldo(QString::fromLatin1(item), QString::fromLatin1(local), QString::fromLatin1(lote),
                   QString::fromLatin1(quantidade), QString::fromLatin1(entrada));
    }

    void abre() { JanelaSobTeste::abre(QSize(1100, 700)); }
    // The depositor typed and accepted, then the query of the band as it stands.
    void consulta(const QString &depositante = QStringLiteral("1"))
    {
        // Enter after typing runs the depositor check, and Consultar stays disabled until that
        // check accepts.
        confirma(ui().txtCódigoEmpresa, depositante);
        clica(ui().cmdConsultar);
    }

    Grade &g() { return *ui().grdconsulta; }
    using JanelaSobTeste::confirma;
    // Types and then presses Enter, as a user confirms a field. Plain digita leaves the field
    // unchecked, which the tests use to show the buttons going off.
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    // Focus moves through the event loop, so this waits. A false result means the widget never
    // received focus within qWaitFor's timeout.
    bool temFoco(QWidget *x) { return QTest::qWaitFor([x] { return QApplication::focusWidget() == x; }); }

    // The data rows, visible columns trimmed and joined by "|".
    QStringList linhas()
    {
        // The summed grid has Colunas plus one columns, with four of them visible. Any other width
        // is read as the detailed form with seven visible, so the hidden key columns after them
        // are never compared.
        const int visiveis = g().cols() == estoqueLocal::sintetico::Colunas + 1 ? 4 : 7;
        QStringList out;
        // Starts after the fixed title rows, so the header never enters the comparison.
        for (int l = g().fixedRows(); l < g().rows(); ++l) {
            QStringList c;
            for (int k = 0; k < visiveis; ++k)
                c << g().textMatrix(l, k).trimmed();
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList coluna(int c) { return JanelaSobTeste::coluna(g(), c); }
    // One letter per button, a dash when it is disabled: "CIG" means all three are enabled and
    // "C--" means only Consult.
    QString botoes()
    {
        QString s;
        s += ui().cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-');
        s += ui().cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += ui().cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-');
        return s;
    }

    // Set only by the menu test; the other tests open the form through abre().
    std::unique_ptr<mdiMain> principal;
};

}   // namespace

// --- the demo road --------------------------------------------------------------------------

TEST_F(EstoquePorLocal, FromItsMenuTheLowerCaseLocationIsPrintedToPdfAndExported)
{
    principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    // The window's menu action is looked up by object name. Triggering it opens the form as the
    // active MDI subwindow.
    QAction *entrada = principal->acao(QStringLiteral("mnuConZQEst"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal->area()->activeSubWindow(), nullptr);
    janela = qobject_cast<frmConZQEst *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(entrada->isChecked());
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("34"));
    EXPECT_TRUE(janela->windowTitle().startsWith(
        QStringLiteral("Consulta de Material por Localização - DEMO (ARMAZENS GERAIS) - ")))
        << janela->windowTitle().toStdString();
    EXPECT_EQ(janela->unidadeBase(), QStringLiteral("01      "));
    // Nothing is enabled before a depositor is accepted. The code starts at 00000 and the upper
    // bounds at all Z's: ten for the location and sixteen for the item.
    EXPECT_EQ(botoes(), QStringLiteral("---"));
    EXPECT_TRUE(temFoco(ui().txtCódigoEmpresa));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().txtLocalizacaoFin->text(), QStringLiteral("ZZZZZZZZZZ"));
    EXPECT_EQ(ui().txtCodigoItemFin->text(), QStringLiteral("ZZZZZZZZZZZZZZZZ"));
    EXPECT_TRUE(ui().optConsulta_0->isChecked());
    EXPECT_TRUE(ui().optData_1->isChecked());
    EXPECT_FALSE(g().isVisible());

    // The depositor by keys; Enter moves along the band and ends on "&Consultar".
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00001"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), NomeDistribuidora);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    // Enter moves focus through the band in this fixed order. Each step waits for focus before the
    // next Enter, and the last Enter lands on Consultar.
    for (QWidget *proximo : {static_cast<QWidget *>(ui().txtLocalizacaoIni), static_cast<QWidget *>(ui().txtLocalizacaoFin),
                             static_cast<QWidget *>(ui().txtCodigoItemIni), static_cast<QWidget *>(ui().txtCodigoItemFin),
                             static_cast<QWidget *>(ui().cmdConsultar)}) {
        EXPECT_TRUE(temFoco(proximo)) << proximo->objectName().toStdString();
        enter();
    }
    // Enter on "&Consultar" runs the query.
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // Location order is case-sensitive, so the lower-case a-01-03 comes last.
    EXPECT_EQ(linhas(), PorLocalizacao);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_TRUE(g().isVisible());
    // The first data row is current and the grid holds focus, ready for keys.
    EXPECT_EQ(g().row(), 1);
    EXPECT_TRUE(temFoco(&g()));

    // Printed to a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("estoque.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        // The scripted dialog supplies a PDF target, so clicking Print writes the file without
        // showing a dialog.
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // After printing, focus moves to the exit button.
    EXPECT_TRUE(temFoco(ui().cmdFim));
    const QString texto = test::TextoPdfPagina1(pdf);
    // An empty text means nothing was extracted from the PDF, which would make the content checks
    // after it meaningless.
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - ANALITICO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(" ORDENADO POR LOCALIZAÇÃO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DEPOSITANTE: 00001 ") + NomeDistribuidora));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("a-01-03\\s+AD-FEIJAO1KG\\s+FEIJAO CARIOCA TIPO 1 PACOTE 1 KG\\s+UN\\s+"
                                                                 "12/01/2024\\s+150"))));

    // The same result exported as a delimited file.
    const QString csv = dir.filePath(QStringLiteral("ESTOQUE.CSV"));
    // The file chooser is replaced only for this export, so the file goes to the temporary path.
    // It is cleared right after.
    defineEscolhaArquivoExportacao([csv](QWidget *) { return std::optional<QString>(csv); });
    clica(ui().cmdGeraArq);
    EXPECT_TRUE(janela->isEnabled());
    // The export opens as its own active subwindow while the query window stays enabled.
    auto *exp = qobject_cast<frmTabExpGrid *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(exp, nullptr);
    QTest::mouseDClick(exp->findChild<QLineEdit *>(QStringLiteral("txtArqLog")), Qt::LeftButton);
    auto *delimitar = exp->findChild<QCheckBox *>(QStringLiteral("chkDelimitar"));
    // Clicked eight pixels in at half height, so the click hits the box at the left end of the
    // check box.
    QTest::mouseClick(delimitar, Qt::LeftButton, {}, QPoint(8, delimitar->height() / 2));
    auto *delimitador = exp->findChild<QLineEdit *>(QStringLiteral("txtDelimitador"));
    foca(delimitador);
    QTest::keyClicks(delimitador, QStringLiteral(";"));
    QTest::keyClick(delimitador, Qt::Key_Return);
    QTest::mouseClick(exp->findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
    defineEscolhaArquivoExportacao({});
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end with CR LF. Empty parts are skipped, so a trailing line break adds no row.
    const QStringList arquivo = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two lines come before the data, the first being the sep=; marker.
    ASSERT_EQ(arquivo.size(), 2 + PorLocalizacao.size()) << arquivo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(arquivo[0], QStringLiteral("sep=;"));
    QStringList dados;
    for (int i = 2; i < arquivo.size(); ++i) {
        QStringList c = arquivo[i].split(QLatin1Char(';'));
        EXPECT_EQ(c.size(), 8) << arquivo[i].toStdString();   // seven columns, the hidden keys left out
        // Seven columns give eight parts, so the last part, after the final delimiter, is dropped
        // before comparing.
        c.removeLast();
        for (QString &x : c)
            x = x.trimmed();
        dados << c.join(QLatin1Char('|'));
    }
    // After trimming, the export matches the grid row for row.
    EXPECT_EQ(dados, linhas());
}

// --- band ---------------------------------------------------------------------------------------

TEST_F(EstoquePorLocal, DefaultUpperBoundsAreOpenWhileTypedBoundsHoldAndReversedRangesAreRefused)
{
    abre();
    consulta();
    // With the upper bound at its default, the lower-case location still shows, so all Z's means
    // no bound.
    EXPECT_EQ(coluna(0).last(), QStringLiteral("a-01-03"));

    // A typed last location: the lower-case code sorts above "Z" and is left out.
    digita(ui().txtLocalizacaoFin, QStringLiteral("Z"));
    clica(ui().cmdConsultar);
    // The typed bound is padded to ten and used, so a-01-03, which sorts above Z, drops out and
    // six rows remain.
    EXPECT_EQ(ui().txtLocalizacaoFin->text(), QStringLiteral("Z         "));
    EXPECT_EQ(linhas(), PorLocalizacao.mid(0, 6));

    // The default typed again is open again, and a first code above it is no reversed range.
    digita(ui().txtLocalizacaoFin, QStringLiteral("ZZZZZZZZZZ"));
    // With the upper bound back at its default, a first bound of lower-case "a" is not compared
    // with it. No reversed-range warning appears, and only a-01-03 qualifies.
    digita(ui().txtLocalizacaoIni, QStringLiteral("a"));
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(linhas(), QStringList{PorLocalizacao.last()});

    // B to A: refused before any query, the grid hidden, and with it the print and the export
    // of the result no longer shown.
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    // Both ranges are reversed, but the location is checked first, so only its warning shows.
    digita(ui().txtLocalizacaoIni, QStringLiteral("B"));
    digita(ui().txtLocalizacaoFin, QStringLiteral("A"));
    digita(ui().txtCodigoItemIni, QStringLiteral("Z"));
    digita(ui().txtCodigoItemFin, QStringLiteral("A"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(msgs.lastText(),
              QStringLiteral("O código de localização inicial deverá ser menor ou igual ao final. Verifique e corrija"));
    EXPECT_TRUE(temFoco(ui().txtLocalizacaoFin));
    // The refusal hides the old result and disables Print and Export.
    EXPECT_FALSE(g().isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_EQ(ui().txtLocalizacaoIni->text(), QStringLiteral("B         "));

    // With the locations fixed, the item range is checked next and gives the second warning.
    digita(ui().txtLocalizacaoFin, QStringLiteral("C"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("O código de item inicial deverá ser menor ou igual ao final. Verifique e corrija"));
    EXPECT_TRUE(temFoco(ui().txtCodigoItemFin));

    // A typed item bound, with apostrophes blanked before the SQL.
    digita(ui().txtCodigoItemIni, QStringLiteral("AD-F'"));
    // The apostrophe in the first item bound becomes a blank, so the field shows AD-F padded to
    // sixteen. The four bean rows fall in the range.
    digita(ui().txtCodigoItemFin, QStringLiteral("AD-FEIJAO1KG"));
    digita(ui().txtLocalizacaoIni, QString());
    digita(ui().txtLocalizacaoFin, QStringLiteral("ZZZZZZZZZZ"));
    clica(ui().cmdConsultar);
    // The count stays at two, because valid ranges raise no new warning.
    EXPECT_EQ(msgs.shown.size(), 2) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtCodigoItemIni->text(), QStringLiteral("AD-F").leftJustified(16));
    EXPECT_EQ(coluna(1), QStringList(4, QStringLiteral("AD-FEIJAO1KG")));
}

TEST_F(EstoquePorLocal, DepositorCheckMessagesChangesAndSemMovimento)
{
    abre();
    // A blank code is refused with the range message, and focus stays in the field.
    confirma(ui().txtCódigoEmpresa, QString());
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999"));
    EXPECT_TRUE(temFoco(ui().txtCódigoEmpresa));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("99"));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Empresa não cadastrada. Verifique e corrija"));
    // The code is zero-padded to five digits even when it is refused, and the buttons stay off.
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00099"));
    EXPECT_EQ(botoes(), QStringLiteral("---"));

    // An inactive depositor is accepted with a warning.
    confirma(ui().txtCódigoEmpresa, QStringLiteral("3"));
    // The inactive depositor raises a third message but is accepted: the name shows, Consult is
    // enabled and focus moves on.
    ASSERT_EQ(msgs.shown.size(), 3);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Atenção, Empresa Inativa."));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("FARMAVIDA INDÚSTRIA FARMACÊUTICA LTDA"));
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_TRUE(temFoco(ui().txtLocalizacaoIni));

    // Nothing in the range: one row "Sem movimento", nothing to print or export.
    digita(ui().txtLocalizacaoIni, QStringLiteral("X"));
    // Consult checks the depositor again, so the inactive warning is shown a fourth time.
    clica(ui().cmdConsultar);
    EXPECT_EQ(msgs.shown.size(), 4) << "the replay repeats the inactive warning";
    // An empty result still shows the grid, with one data row holding TextoSemMovimento, but Print
    // and Export stay off.
    EXPECT_EQ(g().rows(), 2);
    EXPECT_EQ(g().textMatrix(1, 0), TextoSemMovimento);
    EXPECT_TRUE(g().isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));

    // Another depositor typed: nothing to consult until it is checked.
    digita(ui().txtCódigoEmpresa, QStringLiteral("1"));
    EXPECT_EQ(botoes(), QStringLiteral("---"));
    EXPECT_FALSE(g().isVisible());
    enter();
    EXPECT_EQ(botoes(), QStringLiteral("C--"));

    // "&Limpar": the defaults, ordered by item, the name emptied.
    clica(ui().cmdConsultar);
    // Limpar resets to the item order optData_0, whereas the window opened from the menu had
    // optData_1 checked.
    clica(ui().cmdLimpar);
    EXPECT_EQ(botoes(), QStringLiteral("---"));
    EXPECT_FALSE(g().isVisible());
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QString());
    EXPECT_EQ(ui().txtLocalizacaoIni->text(), QString());
    EXPECT_EQ(ui().txtLocalizacaoFin->text(), QStringLiteral("ZZZZZZZZZZ"));
    EXPECT_TRUE(ui().optConsulta_0->isChecked());
    EXPECT_TRUE(ui().optData_0->isChecked());
    EXPECT_TRUE(ui().optData_1->isEnabled());
    EXPECT_TRUE(temFoco(ui().txtCódigoEmpresa));
}

TEST_F(EstoquePorLocal, F2OpensTheDepositorPickerAndTheDepositorsLists)
{
    abre();
    // PressionaF2 presses F2 in the field and runs the lambda on the picker that opens. The picker
    // has CheckTipo_1 checked, lists rows after Consultar, and a double click on 00001's code
    // returns it.
    test::PressionaF2<frmBuscaCDT>(*area, ui().txtCódigoEmpresa, [](frmBuscaCDT &b) {
        EXPECT_TRUE(b.ui.CheckTipo_1->isChecked());
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        for (int l = 1; l < b.grade().rows(); ++l)
            if (b.grade().textMatrix(l, 1) == QLatin1String("00001")) {
                QPoint p;
                QWidget *w = b.grade().localCelula(l, 1, &p);
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
                return;
            }
        // Reached only when no row holds 00001, since a match returns from the lambda first.
        ADD_FAILURE() << "depositor 00001 not listed";
    });
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00001"));
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), NomeDistribuidora);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    // Choosing from the picker gives the same acceptance as Enter: the name, type D, Consult
    // enabled and focus on the next field.
    EXPECT_TRUE(temFoco(ui().txtLocalizacaoIni));

    foca(ui().txtLocalizacaoFin);
    test::PressionaF2<frmGridAll>(*area, ui().txtLocalizacaoFin, [this](frmGridAll &l) {
        // The list fills asynchronously. The wait ends when filling is done or a message appears,
        // so a failure shows as a message rather than a timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione uma Localização"));
        const Grade &lista = *l.ui.grdconsulta;
        // Seven rows are the title plus the six locations, with the lower-case one last.
        ASSERT_EQ(lista.rows(), 7);   // the depositor's six locations
        EXPECT_EQ(lista.textMatrix(6, 0).trimmed(), QStringLiteral("a-01-03"));
        QPoint p;
        // Row 2 is the second location. Its code comes back padded to ten, and focus advances to
        // the first item field.
        QWidget *w = l.ui.grdconsulta->localCelula(2, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(ui().txtLocalizacaoFin->text(), QStringLiteral("A-01-02   "));
    EXPECT_TRUE(temFoco(ui().txtCodigoItemIni));

    test::PressionaF2<frmGridAll>(*area, ui().txtCodigoItemIni, [this](frmGridAll &l) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione um Item em Estoque"));
        const Grade &lista = *l.ui.grdconsulta;
        // The title plus the depositor's two items.
        ASSERT_EQ(lista.rows(), 3);
        EXPECT_EQ(lista.textMatrix(2, 0).trimmed(), QStringLiteral("AD-FEIJAO1KG"));
        QPoint p;
        QWidget *w = l.ui.grdconsulta->localCelula(2, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(ui().txtCodigoItemIni->text().trimmed(), QStringLiteral("AD-FEIJAO1KG"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

// --- the two forms --------------------------------------------------------------------------------

TEST_F(EstoquePorLocal, TheDetailedFormNeedsTheItemsPlanningRowTheSummedFormDoesNot)
{
    // An item without ADMAPEST, a fraction and the last day of a month.
    saldo("LB-ESPONJA", "A-01-01", "", "7", "20240115");
    // A fraction on the last day of January. The grid shows 1.234 and 31/01/2024, while the hidden
    // keys keep 20240131 and the exact 1234.4.
    saldo("AD-ARROZ5KG", "A-01-02", "L-FRACAO", "1234.4", "20240131");
    abre();
    consulta();
    // LB-ESPONJA has no planning row, so the detailed form leaves it out.
    EXPECT_FALSE(coluna(1).contains(QStringLiteral("LB-ESPONJA")));
    // Grid rows start at 1 after the title, hence the plus one. A missing lot gives -1 plus one,
    // which is 0 and fails the check.
    const int l = int(coluna(4).indexOf(QStringLiteral("L-FRACAO"))) + 1;
    ASSERT_GT(l, 0);
    using namespace estoqueLocal::analitico;
    EXPECT_EQ(g().textMatrix(l, Quantidade), QStringLiteral("1.234"));
    EXPECT_EQ(g().textMatrix(l, Entrada), QStringLiteral("31/01/2024"));
    EXPECT_EQ(g().textMatrix(l, ChaveEntrada), QStringLiteral("20240131"));
    EXPECT_EQ(Decimal::lePonto(g().textMatrix(l, ChaveQuantidade)), Decimal::lePonto(QStringLiteral("1234.4")));
    // The key columns have zero width: hidden, yet still present with the exact values.
    EXPECT_EQ(g().colWidth(ChaveEntrada), 0);
    EXPECT_EQ(g().colWidth(ChaveQuantidade), 0);
    EXPECT_EQ(g().textMatrix(0, Entrada), QStringLiteral("Entrada"));
    EXPECT_EQ(g().cellAlignment(l, Quantidade), 7);
    EXPECT_EQ(g().cellAlignment(l, Entrada), 4);

    // The summed form, in item order, with the item the detailed form leaves out.
    clica(ui().optConsulta_1);
    // The summed form includes LB-ESPONJA. Rice sums to 6.286, the demo's 4800+240+12=5052 plus
    // 1234.4, while the hidden key keeps the exact 6286.4. Beans are 600+30+48+150=828.
    EXPECT_EQ(linhas(), QStringList({"AD-ARROZ5KG|" + NomeArroz + "|UN|6.286", "AD-FEIJAO1KG|" + NomeFeijao + "|UN|828",
                                     "LB-ESPONJA|ESPONJA DUPLA FACE|UN|7"}));
    EXPECT_EQ(Decimal::lePonto(g().textMatrix(1, estoqueLocal::sintetico::ChaveQuantidade)),
              Decimal::lePonto(QStringLiteral("6286.4")));
    EXPECT_EQ(g().cellAlignment(0, estoqueLocal::sintetico::Medida), 1);
    EXPECT_EQ(g().cellAlignment(1, estoqueLocal::sintetico::Medida), 4);
}

TEST_F(EstoquePorLocal, OptionsRunTheQueryAgainWhileAResultIsOnShow)
{
    abre();
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    // Before a result: an option moves to "&Consultar".
    clica(ui().optData_0);
    EXPECT_TRUE(temFoco(ui().cmdConsultar));
    EXPECT_FALSE(g().isVisible());
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhas(), PorItem);

    // Once a result is on show, each option click reruns the query in the new order.
    clica(ui().optData_1);
    EXPECT_EQ(linhas(), PorLocalizacao);

    // "Sintético": by item, without order to choose.
    clica(ui().optConsulta_1);
    // In the summed form the order options are disabled and forced to item order.
    EXPECT_EQ(g().cols(), estoqueLocal::sintetico::Colunas + 1);
    EXPECT_EQ(linhas(), QStringList({"AD-ARROZ5KG|" + NomeArroz + "|UN|5.052", "AD-FEIJAO1KG|" + NomeFeijao + "|UN|828"}));
    EXPECT_TRUE(ui().optData_0->isChecked());
    EXPECT_FALSE(ui().optData_0->isEnabled());
    EXPECT_FALSE(ui().optData_1->isEnabled());

    // "Analitico" again: ordered by item, the order options back.
    clica(ui().optConsulta_0);
    // Back in the detailed form, the query reruns in item order, because the summed form left
    // optData_0 checked.
    EXPECT_EQ(linhas(), PorItem);
    EXPECT_TRUE(ui().optData_0->isChecked());
    EXPECT_TRUE(ui().optData_1->isEnabled());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

// --- sorting and the report ---------------------------------------------------------------------

TEST_F(EstoquePorLocal, TitleClicksSortWithOneFlagThatSurvivesNewQueries)
{
    abre();
    consulta();
    using namespace estoqueLocal::analitico;
    // Flag clear: a text column descending (case-sensitive: the lower-case code first).
    clicaTitulo(Local);
    EXPECT_EQ(coluna(Local).first(), QStringLiteral("a-01-03"));
    EXPECT_EQ(coluna(Local).last(), QStringLiteral("A-01-01"));
    // Flag set: a number column descending, on the exact key.
    clicaTitulo(Quantidade);
    // The quantity sorts on its hidden exact key, so 4.800 ranks above 600 as a number, not as
    // text.
    EXPECT_EQ(coluna(Quantidade), QStringList({"4.800", "600", "240", "150", "48", "30", "12"}));
    // Flag clear again: dates ascending by their stored text.
    clicaTitulo(Entrada);
    EXPECT_EQ(coluna(Entrada).first(), QStringLiteral("05/10/2023"));
    EXPECT_EQ(coluna(Entrada).last(), QStringLiteral("05/02/2024"));

    // A new query keeps the flag (set after three clicks): the next text sort ascends.
    clica(ui().cmdConsultar);
    // The new query returns in location order, while the flag stays as the third click left it.
    EXPECT_EQ(linhas(), PorLocalizacao);
    clicaTitulo(Item);
    EXPECT_EQ(coluna(Item).first(), QStringLiteral("AD-ARROZ5KG"));
    EXPECT_EQ(coluna(Item).last(), QStringLiteral("AD-FEIJAO1KG"));
}

TEST_F(EstoquePorLocal, TheReportFollowsTheGridsOrderAndNamesItsSortColumn)
{
    abre();
    consulta();
    test::ScriptedPrintDialog dialogo;
    using namespace estoqueLocal::analitico;

    // Right after the query: its order.
    clica(ui().cmdImprimir);
    // Each page comes back as its lines; value(0) is the first page, or empty if nothing was
    // printed.
    QStringList p = dialogo.recorder->paginas().value(0);
    // The first page has seven lines before the data, then one line per grid row.
    ASSERT_EQ(p.size(), 7 + PorLocalizacao.size());
    EXPECT_EQ(p[2].left(57), QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - ANALITICO "));
    // The sort text starts at the 58th character, right after the fixed part of the title.
    EXPECT_EQ(p[2].mid(57, 25), QStringLiteral(" ORDENADO POR LOCALIZAÇÃO"));

    // Sorted by "Lote": the report's title says so and its rows follow the grid.
    clicaTitulo(Lote);
    // The lots are read back after the click, so the report is compared with the grid's order
    // rather than a fixed list.
    const QStringList lotes = coluna(Lote);
    clica(ui().cmdImprimir);
    p = dialogo.recorder->paginas().value(0);
    ASSERT_EQ(p.size(), 7 + PorLocalizacao.size());
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("---")));
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("ZQ -3.4- ARMAZENS GERAIS TESTE LTDA")));
    EXPECT_EQ(p[2].mid(57).left(18), QStringLiteral(" ORDENADO POR LOTE"));
    // The date label sits at a fixed column of the title line.
    EXPECT_EQ(p[2].mid(132, 6), QStringLiteral("DATA :"));
    EXPECT_EQ(p[3], QStringLiteral("DEPOSITANTE: 00001 ") + NomeDistribuidora);
    // The bounds as the query read them, padded: from column 14 and from column 58.
    EXPECT_EQ(p[4], QString(13, QLatin1Char(' ')) + QStringLiteral("LOCALIZAÇÃO DE: ") + QString(10, QLatin1Char(' '))
                        + QStringLiteral(" ATÉ ZZZZZZZZZZ") + QString(3, QLatin1Char(' ')) + QStringLiteral("CÓDIGO DO ITEM DE: ")
                        + QString(16, QLatin1Char(' ')) + QStringLiteral(" ATÉ ZZZZZZZZZZZZZZZZ"));
    EXPECT_EQ(p[5], QStringLiteral("LOCALIZAÇÃO CÓDIGO DO ITEM   DESCRIÇÃO                                               U/M   "
                                   "LOTE              ENTRADA                             QUANTIDADE"));
    EXPECT_TRUE(p[6].startsWith(QStringLiteral("---")));
    // Each row's lot sits at a fixed column and is compared trimmed.
    for (int k = 0; k < lotes.size(); ++k)
        EXPECT_EQ(p[7 + k].mid(91, 15).trimmed(), lotes[k]) << k;
    // A row at its columns, the quantity right-aligned up to column 155.
    const QString &r = p[7];
    EXPECT_EQ(r.left(10), QStringLiteral("A-01-01   "));
    EXPECT_EQ(r.mid(12, 16), QStringLiteral("AD-ARROZ5KG     "));
    EXPECT_EQ(r.mid(29, NomeArroz.size()), NomeArroz);
    EXPECT_EQ(r.mid(85, 2), QStringLiteral("UN"));
    EXPECT_EQ(r.mid(108, 10), QStringLiteral("17/01/2024"));
    // The quantity fills the seventeen characters from offset 138: twelve blanks then 4.800.
    EXPECT_EQ(r.mid(138), QStringLiteral("            4.800"));

    // The summed form names its columns at 1, 18 and 74; sorted by quantity with the flag set,
    // descending.
    clica(ui().optConsulta_1);
    clicaTitulo(estoqueLocal::sintetico::Quantidade);
    clica(ui().cmdImprimir);
    p = dialogo.recorder->paginas().value(0);
    // Seven header lines plus the two summed items.
    ASSERT_EQ(p.size(), 9);
    EXPECT_EQ(p[2].left(57), QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - SINTÉTICO "));
    EXPECT_EQ(p[2].mid(57, 24), QStringLiteral(" ORDENADO POR QUANTIDADE"));
    EXPECT_EQ(p[5], QStringLiteral("CÓDIGO DO ITEM   DESCRIÇÃO                                               U/M          "
                                   "                                                           QUANTIDADE"));
    EXPECT_EQ(p[7].left(16), QStringLiteral("AD-ARROZ5KG     "));
    EXPECT_EQ(p[8].mid(17, NomeFeijao.size()), NomeFeijao);
    EXPECT_EQ(p[8].mid(73, 2), QStringLiteral("UN"));
    EXPECT_EQ(p[8].mid(138), QStringLiteral("              828"));

    // A cancelled dialog prints nothing and says nothing.
    const auto documentos = dialogo.recorder->documentos.size();
    // A cancelled dialog adds no document and shows no message, and the buttons keep their state.
    dialogo.cancel = true;
    clica(ui().cmdImprimir);
    EXPECT_EQ(dialogo.recorder->documentos.size(), documentos);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
}

TEST_F(EstoquePorLocal, ALongReportRepeatsItsTenLineHeaderOnEveryPage)
{
    // Seventy extra lots at A-01-01 make 77 data rows, enough to spill onto a second page.
    for (int i = 1; i <= 70; ++i)
        saldo("AD-ARROZ5KG", "A-01-01", QStringLiteral("LOTE%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), "10",
              "20240301");
    abre();
    consulta();
    ASSERT_EQ(g().rows(), 1 + 77);
    test::ScriptedPrintDialog dialogo;
    dialogo.recorder->defineLinhas(85, 60);
    clica(ui().cmdImprimir);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 2);
    // Ten header lines, then a row per line while the counter plus one stays below 60.
    EXPECT_EQ(paginas[0].size(), 7 + 49);
    EXPECT_EQ(paginas[1].size(), 7 + 28);
    for (int pg = 0; pg < 2; ++pg) {
        const QStringList &p = paginas[pg];
        // The page number is right-aligned in the five characters from offset 150.
        EXPECT_EQ(p[1].mid(150, 5), QStringLiteral("    %1").arg(pg + 1));
        EXPECT_TRUE(p[3].startsWith(QStringLiteral("DEPOSITANTE: 00001")));
        EXPECT_TRUE(p[5].startsWith(QStringLiteral("LOCALIZAÇÃO CÓDIGO DO ITEM")));
        EXPECT_TRUE(p[6].startsWith(QStringLiteral("---")));
    }
    // The rows start on the same line of both pages.
    EXPECT_DOUBLE_EQ(dialogo.recorder->itens(0)[7].linha, dialogo.recorder->itens(1)[7].linha);
    // Walks both pages against grid rows counted from 1, so the report keeps the grid's order
    // across the page break.
    int linha = 1;
    for (const QStringList &p : paginas)
        for (int k = 7; k < p.size(); ++k, ++linha)
            EXPECT_EQ(p[k].left(10).trimmed(), g().textMatrix(linha, 0).trimmed()) << linha;
}

TEST_F(EstoquePorLocal, AFullGridKeepsItsRowsAndTheReportSaysItIsCut)
{
    abre();
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    {
        // The capacity limit applies only inside this block; queries after it are not limited.
        test::CapacidadeGrade capacidade(50);   // ten columns: the title and four rows
        clica(ui().cmdConsultar);
    }
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    // A plain notice reports the limit, yet the rows that fit stay shown and can be printed and
    // exported.
    EXPECT_EQ(msgs.lastText(), TextoCapacidadeConsulta);
    EXPECT_EQ(linhas(), PorLocalizacao.mid(0, 4));
    EXPECT_TRUE(g().isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());

    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QStringList p = dialogo.recorder->paginas().value(0);
    // The report adds one line after the four rows, TextoRelatorioCortado, saying the list was
    // cut.
    ASSERT_EQ(p.size(), 7 + 4 + 1);
    EXPECT_EQ(p.last(), TextoRelatorioCortado);
}

// "Consulta Romaneio de Ordens de Expedição" driven as a user does: the unit typed and checked,
// the band typed, "&Consultar", "&Imprimir" and "&Gera Arq." clicked, the grid read back with its
// row tags and bold cells, the report "ROMANEIO DE CARGA" printed into the recorder with the print
// folder's "ROMANEIT.TXT". The orders and manifests are the shipping builder's, on the demo
// database with the queries' demo rows set aside.

// The window's form first: the print dialog's header names a form namespace of its own.
#include "shipping/frmConZQOeRom.h"

#include "CapacidadeGrade.h"
#include "ChamadorTeste.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "Expedicao.h"
#include "ImpressaoTexto.h"
#include "JanelaSobTeste.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/FaixaSelecao.h"
#include "shipping/PastaImpressao.h"
#include "stock/Depositantes.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zq;
using namespace zq::consultaRomaneio;

namespace {

// Right-justifies the decimal number to ten zero-padded digits, so Ordem(12) is "0000000012";
// numbers wider than ten digits come back whole.
QString Ordem(int n) { return QString::number(n).rightJustified(10, QLatin1Char('0')); }

const QString Rodape1 = QStringLiteral("ASSINATURA DO MOTORISTA: ______________________");
const QString Rodape2 = QStringLiteral("CONFERENTE: ______________________");
const QString Rodape3 = QString(200, QLatin1Char('='));   // wider than the page: printed whole

// Opens the window on the builder's orders and manifests and reads its state back as short
// strings: the enabled buttons as three letters, the grid rows as tagged cell lists, the listed
// invoices in order.
class ConsultaRomaneioJanela : public test::JanelaSobTeste<frmConZQOeRom>
{
protected:
    // Depositors 00012 and 00013, carriers 00200 and 00300, client C-00100; item A (cubage
    // 0.006 a unit) and item Z (cubage 0).
    //   manifest 0000000001 of carrier 00200: orders 101 (two volumes of A, 6 + 4) and 102 (no
    //     volumes, two lines); 101 also on manifest 0000000003 of the same carrier;
    //   manifest 0000000012 of carrier 00300, closed, emitted 10/04/2024: order 103 (a volume of
    //     3 Z);
    //   manifest 0000000012 of carrier 00200 (depositor 00013): order 201;
    //   order 104 (carrier 00200) on no manifest.
    // The other manifests are emitted 05/03/2024 09:00.
    void preparaDados() override
    {
        test::RetiraConsultasDemo(banco(), tdb->serverKind());
        const QString k = tdb->serverKind();
        // One builder per depositor: 00012's builder registers the shared depositors, carriers,
        // client and items once, and 00013's builder only adds order 201 and its manifest.
        d12 = std::make_unique<test::MontaExpedicao>(banco(), k, QStringLiteral("00012"));
        d13 = std::make_unique<test::MontaExpedicao>(banco(), k, QStringLiteral("00013"));
        d12->ordens()
            .depositante(QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"))
            .depositante(QStringLiteral("00013"), QStringLiteral("DEPOSITANTE TREZE"))
            .transportadora(QStringLiteral("00200"), QStringLiteral("TRANSPORTADORA A"))
            .transportadora(QStringLiteral("00300"), QStringLiteral("TRANSPORTADORA B"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"), QStringLiteral("CLIENTE CEM"));
        d12->item(QStringLiteral("A"), QStringLiteral("A-01")).item(QStringLiteral("Z"), QStringLiteral("Z-01"));
        // Zeroing item Z's AITCD_VOLUME is what makes order 103's three units of Z add a cubage of
        // 0,000 although they sit in a volume.
        banco().execute(Comando::alteracao(QStringLiteral("ENGAITCD"))
                            .valor(QStringLiteral("AITCD_VOLUME"), Numero(Decimal(), 13, 3))
                            .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(QStringLiteral("Z"), 16))
                            .sql(k));
        const QString t2 = QStringLiteral("00200"), t3 = QStringLiteral("00300");
        // Order 101's expected values follow from its volumes: 6 + 4 = 10 units in 2 volumes,
        // weight 10 × 1.500 = 15,000, cubage 10 × 0.006 = 0,060; 102 has lines but no volumes and
        // so shows zeros.
        d12->ordem(Ordem(101), {{"A", "10"}}, false, t2)
            .volume(Ordem(101), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("6"), QStringLiteral("1.500"))
            .volume(Ordem(101), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("1.500"))
            .ordem(Ordem(102), {{"A", "5"}, {"Z", "1"}}, false, t2)
            .ordem(Ordem(103), {{"Z", "3"}}, false, t3)
            .volume(Ordem(103), QStringLiteral("1"), QStringLiteral("Z"), QStringLiteral("3"), QStringLiteral("2.000"))
            .ordem(Ordem(104), {{"A", "1"}}, false, t2)
            .romaneio(Ordem(1), {Ordem(101), Ordem(102)}, {}, t2)
            .romaneio(Ordem(3), {Ordem(101)}, {}, t2)
            .romaneio(Ordem(12), {Ordem(103)},
                      {QDateTime(QDate(2024, 4, 10), QTime(11, 0)), QDateTime(QDate(2024, 4, 11), QTime(8, 0)),
                       QDateTime(QDate(2024, 4, 12), QTime(17, 0))},
                      t3);
        // Every manifest of carrier 00300 gets the emission date 10/04/2024 10:00, which lets the
        // date cases separate order 103 from the manifests emitted 05/03/2024.
        banco().execute(Comando::alteracao(QStringLiteral("ROMANEIO"))
                            .valor(QStringLiteral("DATA_EMISSAO"), DataHora(QDateTime(QDate(2024, 4, 10), QTime(10, 0))))
                            .onde(QStringLiteral("TRANSPORTADORA"), Codigo(t3, 5))
                            .sql(k));
        // Depositor 00013 also gets a manifest numbered 12, on carrier 00200, so the number alone
        // matches two manifests: the "number 12 of every carrier" case lists both 103 and 201.
        d13->ordem(Ordem(201), {{"A", "2"}}, false, t2).romaneio(Ordem(12), {Ordem(201)}, {}, t2);

        // The print folder with its trailer.
        ASSERT_TRUE(pasta.isValid());
        // The report looks in the session's attachments folder for its trailer file, so pointing
        // it at the temporary folder makes every test start with the three trailer lines below.
        sessao().DiretorioAnexos = pasta.path();
        rodape({Rodape1, Rodape2, Rodape3});
    }
    void TearDown() override
    {
        // The two builders are released before the base teardown runs.
        d12.reset();
        d13.reset();
        JanelaSobTeste::TearDown();
    }

    void rodape(const QStringList &linhas)
    {
        // Truncate makes a second call replace the trailer rather than append to it; each line is
        // written in Windows-1252 and ended with CR LF.
        QFile f(pasta.filePath(ArquivoRodape));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &l : linhas)
            f.write(paraCp1252Substituindo(l) + "\r\n");
    }

    // The window opened, the unit typed with Enter.
    void abreComUnidade()
    {
        // Focus reaches the unit field only once the window has settled, so the wait comes before
        // typing; Enter then checks the unit, and no message is expected for "01".
        abre();
        ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
        digita(ui().txtUnidade, QStringLiteral("01"));
        enter();
        ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    }
    QString botoes()
    {
        // One letter per action, a dash where it is off: "C--" means only "&Consultar" is on,
        // "CIG" all three.
        return QString(ui().cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'))
               + (ui().cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-'))
               + (ui().cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-'));
    }
    // The data rows: the kind tag and the visible cells trimmed, a bold cell marked by "*";
    // trailing empty cells left out.
    QStringList linhasGrade()
    {
        const Grade &g = *ui().grdconsulta;
        QStringList out;
        // Rows start after the LinhasTitulo title rows, and the first element is the row's kind
        // tag, read from column Colunas just past the visible ones, so a depositor row reads
        // "DP|D*|00012*|DEPOSITANTE DOZE*".
        for (int l = LinhasTitulo; l < g.rows(); ++l) {
            QStringList c{g.textMatrix(l, Colunas)};
            for (int k = 0; k < Colunas; ++k)
                c << g.textMatrix(l, k).trimmed() + (g.cellFontBold(l, k) ? QStringLiteral("*") : QString());
            // The size check keeps the tag even when every cell is empty, so an untagged empty row
            // comes back as a single empty string.
            while (c.size() > 1 && c.last().isEmpty())
                c.removeLast();
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }
    // The invoices listed, in order.
    QStringList notas()
    {
        QStringList out;
        const Grade &g = *ui().grdconsulta;
        // Only rows tagged as orders count; the invoice sits in column 2, the same column that
        // holds the depositor and carrier names on their rows.
        for (int l = LinhasTitulo; l < g.rows(); ++l)
            if (g.textMatrix(l, Colunas) == tag::Ordem)
                out << g.textMatrix(l, 2).trimmed();
        return out;
    }

    std::unique_ptr<test::MontaExpedicao> d12, d13;
    QTemporaryDir pasta;
};

}   // namespace

// --- the consult ---------------------------------------------------------------------------------

TEST_F(ConsultaRomaneioJanela, TheDefaultSelectionListsEveryOrderOnAnyManifestGroupedByDepositorAndCarrier)
{
    abreComUnidade();
    // A checked unit turns on the consult only; printing and export wait for a result, and focus
    // moves to the first manifest number.
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_EQ(foco(), ui().txtRomaneioInicial);
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    const Grade &g = *ui().grdconsulta;
    EXPECT_TRUE(g.isVisible());
    // Three fixed title rows and no fixed columns: the titles read "Depositante", "Transportadora"
    // and "Cubagem" on separate rows.
    EXPECT_EQ(g.fixedRows(), 3);
    EXPECT_EQ(g.fixedCols(), 0);
    EXPECT_EQ(g.textMatrix(0, 2), QStringLiteral("Depositante"));
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("Transportadora"));
    EXPECT_EQ(g.textMatrix(2, 12), QStringLiteral("Cubagem"));

    // Order 101 once although two manifests name it; 102 without volumes shows zeros; the closed
    // manifest's 103 is listed, and its item of cubage 0 adds none; 104 stands on no manifest.
    const QString cliente = QStringLiteral("C|00100|CLIENTE CEM|");
    // Each group opens with a "BR" row, then its depositor and carrier rows in bold, then its
    // orders; groups follow by depositor, then carrier.
    const QStringList esperado = {
        QStringLiteral("BR"),
        QStringLiteral("DP|D*|00012*|DEPOSITANTE DOZE*"),
        QStringLiteral("TR|T*|00200*|TRANSPORTADORA A*"),
        QStringLiteral("OE|||0000000101|") + cliente,
        QStringLiteral("OE|||0000000102|") + cliente,
        QStringLiteral("BR"),
        QStringLiteral("DP|D*|00012*|DEPOSITANTE DOZE*"),
        QStringLiteral("TR|T*|00300*|TRANSPORTADORA B*"),
        QStringLiteral("OE|||0000000103|") + cliente,
        QStringLiteral("BR"),
        QStringLiteral("DP|D*|00013*|DEPOSITANTE TREZE*"),
        QStringLiteral("TR|T*|00200*|TRANSPORTADORA A*"),
        QStringLiteral("OE|||0000000201|") + cliente,
    };
    QStringList linhas = linhasGrade();
    // The count is asserted first so the loop below never indexes past either list.
    ASSERT_EQ(linhas.size(), esperado.size()) << linhas.join(QLatin1Char('\n')).toStdString();
    // startsWith because each order line goes on with the value cells, which are checked
    // separately below.
    for (qsizetype l = 0; l < linhas.size(); ++l)
        EXPECT_TRUE(linhas[l].startsWith(esperado[l])) << linhas[l].toStdString();

    // The values: invoice, quantity, volumes, gross weight, cubage.
    struct Valores {
        const char *nota;
        QStringList valores;
    };
    const Valores valores[] = {
        {"0000000101", {"10,00", "10", "2", "15,000", "0,060"}},
        {"0000000102", {"20,00", "0", "0", "0,000", "0,000"}},
        {"0000000103", {"10,00", "3", "1", "6,000", "0,000"}},
        {"0000000201", {"10,00", "0", "0", "0,000", "0,000"}},
    };
    for (const Valores &v : valores) {
        SCOPED_TRACE(v.nota);
        // The row is found by its invoice in column 2, so the check does not depend on where the
        // order falls among the groups.
        const int l = linhaDe(g, 2, QString::fromLatin1(v.nota));
        ASSERT_GE(l, 0);
        QStringList lidos;
        for (int c = 8; c <= 12; ++c) {
            lidos << g.textMatrix(l, c).trimmed();
            EXPECT_EQ(g.cellAlignment(l, c), 7);
        }
        EXPECT_EQ(lidos, v.valores);
    }
    // The client column is sized for 50 blanks, not for the names.
    EXPECT_EQ(g.colWidth(5), LarguraCelula(janela->font(), QString(50, QLatin1Char(' '))));
}

TEST_F(ConsultaRomaneioJanela, TheSelectionNarrowsByManifestDateDepositorAndCarrier)
{
    struct Caso {
        const char *nome;
        std::vector<std::pair<QLineEdit *, const char *>> campos;
        QStringList notas;
    };
    abreComUnidade();
    const Caso casos[] = {
        {"first number 12 padded: from manifest 12 on", {{ui().txtRomaneioInicial, "12"}}, {"0000000103", "0000000201"}},
        {"number 12 of every carrier", {{ui().txtRomaneioInicial, "12"}, {ui().txtRomaneioFinal, "12"}},
         {"0000000103", "0000000201"}},
        {"numbers 1 to 3", {{ui().txtRomaneioFinal, "3"}}, {"0000000101", "0000000102"}},
        {"from 01/04/2024, no end", {{ui().txtInicial, "01042024"}}, {"0000000103"}},
        {"up to 31/03/2024, no start", {{ui().txtFinal, "31032024"}}, {"0000000101", "0000000102", "0000000201"}},
        {"the one day, to its last second", {{ui().txtInicial, "05032024"}, {ui().txtFinal, "05032024"}},
         {"0000000101", "0000000102", "0000000201"}},
        {"carrier 00300", {{ui().txtCódigoTranspInicial, "300"}, {ui().txtCódigoTranspFinal, "300"}}, {"0000000103"}},
        {"depositors from 00013", {{ui().txtCódigoEmpresaInicial, "13"}}, {"0000000201"}},
        {"nothing", {{ui().txtCódigoEmpresaInicial, "50"}, {ui().txtCódigoEmpresaFinal, "60"}}, {}},
    };
    // Each case starts from a cleared band, so the fields typed by one case never carry into the
    // next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clearing puts focus back on the unit and keeps the default unit "01" in place.
        clica(ui().cmdLimpar);
        EXPECT_EQ(foco(), ui().txtUnidade);
        EXPECT_EQ(ui().txtUnidade->text().trimmed(), QStringLiteral("01"));   // the default unit
        for (const auto &[campo, texto] : c.campos)
            digita(campo, QString::fromUtf8(texto));
        clica(ui().cmdConsultar);
        ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(notas(), c.notas);
        // An empty result still leaves one empty row in the grid and turns printing and export
        // back off.
        if (c.notas.isEmpty()) {
            // One empty row; nothing to print or export.
            EXPECT_EQ(linhasGrade(), QStringList{QString()});
            EXPECT_EQ(botoes(), QStringLiteral("C--"));
        } else {
            EXPECT_EQ(botoes(), QStringLiteral("CIG"));
        }
    }
    // The last case's "50" is shown padded to five digits once the consult has read it.
    EXPECT_EQ(ui().txtCódigoEmpresaInicial->text(), QStringLiteral("00050"));
    clica(ui().cmdLimpar);
    digita(ui().txtRomaneioInicial, QStringLiteral("12"));
    clica(ui().cmdConsultar);
    // A manifest number is padded to ten digits when the consult runs, which is why "12" matches
    // manifest 0000000012.
    EXPECT_EQ(ui().txtRomaneioInicial->text(), QStringLiteral("0000000012"));
}

TEST_F(ConsultaRomaneioJanela, TheSelectionIsRefusedWithItsMessageAndFocus)
{
    struct Caso {
        const char *nome;
        std::vector<std::pair<QLineEdit *, const char *>> campos;
        QString mensagem;
        QWidget *foco;
    };
    abreComUnidade();
    const Caso casos[] = {
        {"manifests reversed", {{ui().txtRomaneioInicial, "5"}, {ui().txtRomaneioFinal, "3"}}, TextoRomaneioInicialMaior,
         ui().txtRomaneioFinal},
        {"dates reversed", {{ui().txtInicial, "10032024"}, {ui().txtFinal, "01032024"}}, TextoDataFinalMenor, ui().txtFinal},
        {"no such day", {{ui().txtInicial, "31022024"}}, TextoDataInvalida, ui().txtInicial},
        {"depositor types", {{ui().txtTipoEmpresaInicial, "T"}}, TextoTipoDepositanteMaior, ui().txtCódigoEmpresaInicial},
        {"depositor codes", {{ui().txtCódigoEmpresaInicial, "500"}, {ui().txtCódigoEmpresaFinal, "400"}},
         TextoCodigoDepositanteMaior, ui().txtCódigoEmpresaInicial},
        {"carrier types", {{ui().txtTipoTranspInicial, "X"}}, TextoTipoTransportadoraMaior, ui().txtCódigoTranspInicial},
        {"carrier codes", {{ui().txtCódigoTranspInicial, "300"}, {ui().txtCódigoTranspFinal, "200"}},
         TextoCodigoTransportadoraMaior, ui().txtCódigoTranspInicial},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        clica(ui().cmdLimpar);
        for (const auto &[campo, texto] : c.campos) {
            // Type fields are hidden, so they are filled the way a picker fills them rather than
            // typed.
            if (campo->isVisible())
                digita(campo, QString::fromUtf8(texto));
            else
                campo->setText(QString::fromUtf8(texto));   // a hidden type, as a picker writes it
        }
        // Messages are cleared so that each case counts only the one message its refused consult
        // shows.
        msgs.shown.clear();
        clica(ui().cmdConsultar);
        // Exactly one message per refusal; a type that is out of order moves focus to the code
        // field beside it, because the type field itself is hidden.
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.lastText(), c.mensagem);
        EXPECT_EQ(foco(), c.foco);
        // A refused selection leaves the grid hidden.
        EXPECT_FALSE(ui().grdconsulta->isVisible());
    }

    // The unit: blank or unknown, refused on Enter; "&Consultar" stays off.
    for (const auto &[unidade, mensagem] :
         {std::pair{"", TextoUnidadeBranco}, std::pair{"99", TextoUnidadeNaoCadastrada}}) {
        SCOPED_TRACE(unidade);
        msgs.shown.clear();
        // Typing into the unit turns every action off at once, before Enter has checked anything.
        digita(ui().txtUnidade, QString::fromLatin1(unidade));
        EXPECT_EQ(botoes(), QStringLiteral("---"));
        enter();
        EXPECT_EQ(msgs.lastText(), mensagem);
        EXPECT_EQ(foco(), ui().txtUnidade);
        EXPECT_EQ(botoes(), QStringLiteral("---"));
    }
}

TEST_F(ConsultaRomaneioJanela, AnotherUnitTurnsTheActionsOffUntilItIsChecked)
{
    abre();
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    EXPECT_EQ(botoes(), QStringLiteral("---"));
    EXPECT_FALSE(ui().grdconsulta->isVisible());
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Consulta Romaneio de Ordens de Expedição - DEMO (ARMAZENS) - ")))
        << janela->windowTitle().toStdString();
    // The default unit written on entering; checked by Enter.
    EXPECT_EQ(ui().txtUnidade->text().trimmed(), QStringLiteral("01"));
    enter();
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    // Changing the unit hides the result as well as turning the actions off, and only Enter on a
    // known unit turns "&Consultar" back on.
    digita(ui().txtUnidade, QStringLiteral("02"));
    EXPECT_EQ(botoes(), QStringLiteral("---"));
    EXPECT_FALSE(ui().grdconsulta->isVisible());
    digita(ui().txtUnidade, QStringLiteral("01"));
    enter();
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    // Enter goes on along the band to "&Consultar".
    for (QWidget *w : {static_cast<QWidget *>(ui().txtRomaneioInicial), static_cast<QWidget *>(ui().txtRomaneioFinal),
                       static_cast<QWidget *>(ui().txtInicial), static_cast<QWidget *>(ui().txtFinal),
                       static_cast<QWidget *>(ui().txtCódigoEmpresaInicial), static_cast<QWidget *>(ui().txtCódigoEmpresaFinal),
                       static_cast<QWidget *>(ui().txtCódigoTranspInicial), static_cast<QWidget *>(ui().txtCódigoTranspFinal),
                       static_cast<QWidget *>(ui().cmdConsultar)}) {
        EXPECT_EQ(foco(), w) << w->objectName().toStdString();
        if (w != ui().cmdConsultar)
            enter();
    }
}

TEST_F(ConsultaRomaneioJanela, F2OnAManifestListsTheUnitsManifestsNotClosed)
{
    abreComUnidade();
    test::foca(ui().txtRomaneioInicial);
    // F2 on the manifest field opens a list window. The wait ends either when the list is filled
    // or when a message appears, so a failed query cannot hang the test.
    test::PressionaF2<frmGridAll>(*area, ui().txtRomaneioInicial, [this](frmGridAll &l) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), TituloListaRomaneios);
        QStringList lista;
        Grade &g = *l.ui.grdconsulta;
        for (int r = 1; r < g.rows(); ++r)
            lista << g.textMatrix(r, 0).trimmed() + QLatin1Char(' ') + g.textMatrix(r, 1).trimmed();
        // Carrier 00300's manifest 12 is closed and so is left out; the 0000000012 listed is
        // depositor 00013's, on carrier 00200.
        EXPECT_EQ(lista, (QStringList{QStringLiteral("0000000001 TRANSPORTADORA A"), QStringLiteral("0000000003 TRANSPORTADORA A"),
                                      QStringLiteral("0000000012 TRANSPORTADORA A")}));
        QPoint p;
        // Row 2 counts from the title row 0, so the double-click picks the second manifest listed,
        // 0000000003, which is written into the field, and focus moves on to the final number.
        QWidget *w = g.localCelula(2, 0, &p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(ui().txtRomaneioInicial->text(), QStringLiteral("0000000003"));
    EXPECT_EQ(foco(), ui().txtRomaneioFinal);
}

TEST_F(ConsultaRomaneioJanela, TheExportIsRefusedOnAnEmptyGridAndHandedOverOtherwise)
{
    abreComUnidade();
    // An empty result leaves "&Gera Arq." off; a grid of one row is refused by the hand-off.
    digita(ui().txtCódigoEmpresaInicial, QStringLiteral("50"));
    digita(ui().txtCódigoEmpresaFinal, QStringLiteral("60"));
    clica(ui().cmdConsultar);
    EXPECT_FALSE(ui().cmdGeraArq->isEnabled());
    // With the button off, the export is called directly on a one-row grid to show that it refuses
    // this on its own; no second window opens.
    ui().grdconsulta->setRows(1);
    janela->geraArquivo();
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Dados insuficientes para gerar arquivo"));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(janela->isEnabled());

    msgs.shown.clear();
    digita(ui().txtCódigoEmpresaInicial, QStringLiteral("0"));
    digita(ui().txtCódigoEmpresaFinal, QStringLiteral("99999"));
    clica(ui().cmdConsultar);
    // With every depositor selected the grid has rows, and the export opens a second subwindow
    // holding the export form while the consult window stays enabled.
    clica(ui().cmdGeraArq);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    ASSERT_EQ(area->subWindowList().size(), 2);
    auto *exp = qobject_cast<frmTabExpGrid *>(area->subWindowList().last()->widget());
    ASSERT_NE(exp, nullptr);
    EXPECT_TRUE(janela->isEnabled());
    exp->close();
}

// The demo's manifests: depositor 00004's closed orders, one group per carrier.
class ConsultaRomaneioDemo : public test::JanelaSobTeste<frmConZQOeRom>
{
};

// The demo's default selection yields two carrier groups for the same depositor. Column 2 is blank
// on each group's "BR" row.
TEST_F(ConsultaRomaneioDemo, TheDemoListsItsManifestOrdersByCarrier)
{
    abre();
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    enter();   // the default unit
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString depositante = QStringLiteral("ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA");
    EXPECT_EQ(coluna(*ui().grdconsulta, 2),
              (QStringList{QString(), depositante, QStringLiteral("TRANSPORTADORA RODOBRAS LTDA"), QStringLiteral("0000091007"),
                           QString(), depositante, QStringLiteral("EXPRESSO SUL CARGAS LTDA"), QStringLiteral("0000091006"),
                           QStringLiteral("0000091008")}));
    // Two volumes of 30 and 20 at 1,050 a unit.
    const int l = linhaDe(*ui().grdconsulta, 2, QStringLiteral("0000091007"));
    ASSERT_GE(l, 0);
    EXPECT_EQ(linha(l).mid(8, 4), (QStringList{QStringLiteral("100,00"), QStringLiteral("50"), QStringLiteral("2"),
                                               QStringLiteral("52,500")}));
}

// --- the report ---------------------------------------------------------------------------------

namespace {

// A page of the recorder as the tests compare it: its number, the depositor and carrier lines of
// its header, then its body (order lines by invoice, trailer lines as they are).
struct Pagina {
    QString numero, depositante, transportadora;
    QStringList corpo;
};

// Runs the consult and prints it into the scripted dialog's recorder, then cuts each recorded page
// down to what the tests compare.
class RelatorioRomaneioCarga : public ConsultaRomaneioJanela
{
protected:
    // The consult of the default selection (or the carriers given), printed at 'linhas' lines a
    // page.
    void imprime(int linhas, const char *transpInicial = "00000", const char *transpFinal = "99999")
    {
        // The recorder's page length has to be set before printing starts.
        dialogo.recorder->defineLinhas(85, linhas);
        abreComUnidade();
        // Both carrier codes are typed on every call, so the defaults "00000" to "99999" take in
        // every carrier.
        digita(ui().txtCódigoTranspInicial, QString::fromLatin1(transpInicial));
        digita(ui().txtCódigoTranspFinal, QString::fromLatin1(transpFinal));
        clica(ui().cmdConsultar);
        ASSERT_TRUE(ui().cmdImprimir->isEnabled());
        clica(ui().cmdImprimir);
    }
    std::vector<Pagina> paginas()
    {
        std::vector<Pagina> out;
        for (const QStringList &p : dialogo.recorder->paginas()) {
            Pagina pg;
            pg.numero = p.value(1).mid(150, 5).trimmed();
            pg.depositante = p.value(3);
            pg.transportadora = p.value(4);
            // The header: rule, two lines of the frame, depositor, carrier, three titles, rule.
            for (qsizetype k = 9; k < p.size(); ++k) {
                const QString &l = p[k];
                // An order line starts with its zero-padded invoice and becomes "NF " plus its
                // first ten characters. Blank lines, underscore rules and lines indented by 19
                // spaces are dropped, so only order lines and trailer lines are left.
                if (l.startsWith(QStringLiteral("00000")))
                    pg.corpo << QStringLiteral("NF ") + l.left(10);
                else if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(QLatin1Char('_')) && !l.startsWith(QString(19, QLatin1Char(' '))))
                    pg.corpo << l;
            }
            out.push_back(pg);
        }
        return out;
    }

    test::ScriptedPrintDialog dialogo;
};

const QString DepDoze = QStringLiteral("DEPOSITANTE   : 00012 DEPOSITANTE DOZE");
const QString DepTreze = QStringLiteral("DEPOSITANTE   : 00013 DEPOSITANTE TREZE");
const QString TrA = QStringLiteral("TRANSPORTADORA: 00200 TRANSPORTADORA A");
const QString TrB = QStringLiteral("TRANSPORTADORA: 00300 TRANSPORTADORA B");

// The page count is asserted first, so the loop below stays within both lists.
void Compara(const std::vector<Pagina> &lidas, const std::vector<Pagina> &esperadas)
{
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (size_t p = 0; p < lidas.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(lidas[p].numero, esperadas[p].numero);
        EXPECT_EQ(lidas[p].depositante, esperadas[p].depositante);
        EXPECT_EQ(lidas[p].transportadora, esperadas[p].transportadora);
        EXPECT_EQ(lidas[p].corpo, esperadas[p].corpo);
    }
}

}   // namespace

TEST_F(RelatorioRomaneioCarga, EachGroupStartsAPageNumberedOneAndEndsWithTheTrailer)
{
    // At 60 lines every group fits on a single page, and each group restarts its numbering at "1"
    // and ends with the whole trailer.
    imprime(60);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QStringList rodape = {Rodape1, Rodape2, Rodape3};
    Compara(paginas(), {
                           {"1", DepDoze, TrA, QStringList{"NF 0000000101", "NF 0000000102"} + rodape},
                           {"1", DepDoze, TrB, QStringList{"NF 0000000103"} + rodape},
                           {"1", DepTreze, TrA, QStringList{"NF 0000000201"} + rodape},
                       });
    // The frame's top and the order's columns.
    const QStringList p1 = dialogo.recorder->paginas().front();
    EXPECT_TRUE(p1[1].contains(QStringLiteral("PÁGINA :")));
    EXPECT_TRUE(p1[2].startsWith(QStringLiteral("ROMANEIO DE CARGA")));
    const QString ordem = p1[9];
    EXPECT_EQ(ordem.left(40).trimmed(), QStringLiteral("0000000101 C-00100 CLIENTE CEM"));
    EXPECT_EQ(ordem.mid(75, 16).trimmed(), QStringLiteral("10,00"));
    EXPECT_EQ(ordem.mid(138, 17).trimmed(), QStringLiteral("0,060"));
    EXPECT_EQ(p1[11], QString(11, QLatin1Char(' ')) + QString(144, QLatin1Char('_')));
    // After printing, focus moves to "&Fim" and all three actions stay on.
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
}

TEST_F(RelatorioRomaneioCarga, ABlockMovesAtCounterPlusFourAndATrailerCrossesUnderItsGroupsHeader)
{
    // 20 lines: a header leaves the counter at 12; the second block (16 + 4) moves to page 2;
    // the trailer follows there. At 22 lines both blocks fit; the trailer's second line (22)
    // begins page 2 under the same group's header and numbering.
    const QStringList rodape = {Rodape1, Rodape2, Rodape3};
    imprime(20, "200", "200");
    Compara(paginas(), {
                           {"1", DepDoze, TrA, {"NF 0000000101"}},
                           {"2", DepDoze, TrA, QStringList{"NF 0000000102"} + rodape},
                           {"1", DepTreze, TrA, QStringList{"NF 0000000201"} + rodape},
                       });
    // The first window is dropped so that the second run opens a fresh window on the new page
    // length.
    area.reset();
    janela = nullptr;
    imprime(22, "200", "200");
    Compara(paginas(), {
                           {"1", DepDoze, TrA, {"NF 0000000101", "NF 0000000102", Rodape1}},
                           {"2", DepDoze, TrA, {Rodape2, Rodape3}},
                           {"1", DepTreze, TrA, QStringList{"NF 0000000201"} + rodape},
                       });
}

TEST_F(RelatorioRomaneioCarga, WithoutTheTrailerFileTheReportHasNoTrailerAndWithoutTheFolderNothingPrints)
{
    // With no trailer file, the report prints without a trailer and shows no message.
    QFile::remove(pasta.filePath(ArquivoRodape));
    imprime(60);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    Compara(paginas(), {
                           {"1", DepDoze, TrA, {"NF 0000000101", "NF 0000000102"}},
                           {"1", DepDoze, TrB, {"NF 0000000103"}},
                           {"1", DepTreze, TrA, {"NF 0000000201"}},
                       });

    const int documentos = int(dialogo.recorder->documentos.size());
    const int dialogos = dialogo.shown;
    // A print folder that does not exist is refused with a message before the print dialog opens,
    // and nothing is added to the recorder.
    sessao().DiretorioAnexos = pasta.filePath(QStringLiteral("nenhuma"));
    clica(ui().cmdImprimir);
    EXPECT_EQ(msgs.lastText(), TextoDiretorioImpressaoInvalido);
    EXPECT_EQ(dialogo.shown, dialogos);   // refused before the print dialog
    EXPECT_EQ(int(dialogo.recorder->documentos.size()), documentos);
    EXPECT_EQ(fins, 0);
}

TEST_F(RelatorioRomaneioCarga, AConsultCutByTheGridsRoomEndsWithTheCutLineAfterTheLastTrailer)
{
    dialogo.recorder->defineLinhas(85, 60);
    abreComUnidade();
    {
        // Room for the title rows and five rows of 14 cells (13 columns and the tag): the first
        // group and its two orders.
        test::CapacidadeGrade capacidade(14 * (3 + 5));
        clica(ui().cmdConsultar);
    }
    // The consult reports that it was cut short, yet what it did load can still be printed and
    // exported.
    EXPECT_EQ(msgs.lastText(), TextoCapacidadeConsulta);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    msgs.shown.clear();
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // Only the first group was loaded, so one page is printed, and the cut-line text follows its
    // trailer.
    Compara(paginas(), {{"1", DepDoze, TrA, {"NF 0000000101", "NF 0000000102", Rodape1, Rodape2, Rodape3,
                                             TextoRelatorioCortado}}});
}


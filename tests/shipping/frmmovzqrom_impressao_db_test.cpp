// "&Imprimir" of the load-manifest window: the manifest on the recorder (or a PDF file) with its
// page breaks, the print stamp written only once the job ended, and the interruption line when
// the window closes mid-job.

// The window's form first: the print dialog's header names a form namespace of its own.
#include "shipping/frmMovZQRom.h"

#include "ColunasImpressas.h"
#include "Expedicao.h"
#include "JanelaSobTeste.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/reports/Relatorio.h"
#include "platform/Erro.h"
#include "shipping/RelatorioRomaneio.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>

using namespace zq;

namespace {

// A back-end that cannot take the document.
class DestinoFalho : public GravadorImpressao
{
public:
    void entrega(const DocumentoImpressao &) override
    {
        throw ErroExecucao(482, QStringLiteral("Erro de impressora: não foi possível iniciar a impressão"),
                           QStringLiteral("Impressora"));
    }
};

// Pads to ten digits with leading zeros, so Numero(12) gives "0000000012"; orders, manifests and
// the ten-character key in carimbo all use this form.
QString Numero(int n) { return QString::number(n).rightJustified(10, QLatin1Char('0')); }

// Fixture around frmMovZQRom: preparaDados seeds the shipping data through exp, the helpers open
// and query the window, and dialogo scripts the print dialog and records every page sent to it.
class ImpressaoRomaneio : public test::JanelaSobTeste<frmMovZQRom>
{
protected:
    void preparaDados() override
    {
        test::RetiraConsultasDemo(banco(), tdb->serverKind());   // the demo's manifests aside
        // The helper is built per test after the demo queries are removed, and item "A" is the
        // only item the orders below use.
        exp = std::make_unique<test::MontaExpedicao>(banco(), tdb->serverKind());
        exp->item(QStringLiteral("A"), QStringLiteral("A-01"));
    }
    void TearDown() override
    {
        // The shipping helper is released before the base class tears down the window and the rest
        // of the fixture.
        exp.reset();
        JanelaSobTeste::TearDown();
    }
    // Manifest 'numero' of the carrier holding 'n' new orders (numbered from 'primeira').
    void manifesto(int numero, int n, int primeira = 1)
    {
        // With n=3 and primeira=5 this makes orders 0000000005 to 0000000007, each with ten of
        // item "A" and one volume weighing "1.500"; the atendimento takes the plain number and the
        // manifest the padded one.
        QStringList ordens;
        for (int i = primeira; i < primeira + n; ++i) {
            ordens << Numero(i);
            exp->ordem(Numero(i), {{"A", "10"}});
            exp->volume(Numero(i), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("1.500"));
        }
        exp->atendimento(QString::number(numero), ordens);
        exp->romaneio(Numero(numero), ordens);
    }
    // Unit, carrier and the manifest's number, each with Enter: the query.
    void consulta(int numero)
    {
        // Opens the window, waits until the unit field has focus, types unit 01, carrier 200 and
        // the manifest number with Enter after each, then fails if any message box appeared,
        // printing their texts joined by '|'.
        JanelaSobTeste::abre();
        ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
        for (const auto &[campo, texto] : {std::pair{ui().txtUnidade, QStringLiteral("01")},
                                           std::pair{ui().txtCódigoTransp, QStringLiteral("200")},
                                           std::pair{ui().txtRomaneio, QString::number(numero)}}) {
            digita(campo, texto);
            enter();
        }
        ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    }
    void imprime(int numero)
    {
        consulta(numero);
        // Printing is only possible once the query has loaded a manifest, so the button must be
        // enabled here.
        ASSERT_TRUE(ui().cmdImprimir->isEnabled());
        clica(ui().cmdImprimir);
    }
    struct Carimbo {
        QString matricula;
        QDateTime data;
        QString matriculaEmissao;
    };
    Carimbo carimbo(int numero)
    {
        // Reads the stamp columns of the single ROMANEIO row whose key is the padded number.
        const dao::Recordset rs = banco().openRecordset(
            Comando::selecao(QStringLiteral("MATR_IMPRESSAO, DATA_IMPRESSAO, MATR_EMISSAO"), QStringLiteral("ROMANEIO"))
                .onde(QStringLiteral("ROMANEIO"), Texto(Numero(numero), 10))
                .sql(tdb->serverKind()));
        Carimbo c;
        c.matricula = rs.text(QStringLiteral("MATR_IMPRESSAO")).trimmed();
        // A null DATA_IMPRESSAO leaves data as an invalid QDateTime, which the tests read as
        // "never stamped".
        if (!rs.isNull(QStringLiteral("DATA_IMPRESSAO")))
            c.data = rs.value(QStringLiteral("DATA_IMPRESSAO")).toDateTime();
        c.matriculaEmissao = rs.text(QStringLiteral("MATR_EMISSAO")).trimmed();
        return c;
    }
    void janelaLivre()
    {
        // Checks the window is idle again: all four buttons enabled and the comment label no
        // longer showing the printing text.
        for (QPushButton *b : {ui().cmdImprimir, ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_NE(ui().lblComentário->text(), romaneio::TextoImprimindoRomaneio);
    }

    std::unique_ptr<test::MontaExpedicao> exp;
    test::ScriptedPrintDialog dialogo;
};

TEST_F(ImpressaoRomaneio, BlocksAreNeverSplitAndTheTotalsFollowThem)
{
    struct Caso {
        int ordens;
        QList<int> linhasPorPagina;   // the printed lines of each page
        int paginaTotais;
    };
    // A header prints 8 lines, an order 3 (its fourth is empty), the totals 1.
    const Caso casos[] = {
        {1, {12}, 1},
        {11, {42}, 1},
        {12, {44, 9}, 2},
        {13, {44, 12}, 2},
    };
    // Every manifest is created before any printing, and primeira moves past the orders already
    // used, so the four manifests get orders 1, 2–12, 13–24 and 25–37 with no number reused.
    int numero = 0, primeira = 1;
    for (const Caso &c : casos) {
        manifesto(++numero, c.ordens, primeira);
        primeira += c.ordens;
    }
    numero = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ordens);
        imprime(++numero);
        // Worked counts from the line sizes above: 11 orders give 8+33+1=42 lines on one page; 12
        // orders fill page one with 8+36=44, so the totals go to page two under its own header
        // (8+1=9); 13 orders put the thirteenth block on page two (8+3+1=12).
        const QList<QStringList> paginas = dialogo.recorder->paginas();
        QList<int> tamanhos;
        for (const QStringList &p : paginas)
            tamanhos << int(p.size());
        EXPECT_EQ(tamanhos, c.linhasPorPagina);
        for (int p = 0; p < paginas.size(); ++p) {
            // The page number sits in columns 150–154 of the second header line, and the manifest
            // number on the fourth.
            EXPECT_EQ(paginas[p][1].mid(150, 5).trimmed(), QString::number(p + 1));
            EXPECT_TRUE(paginas[p][3].contains(QStringLiteral("ROMANEIO: ") + Numero(numero)));
        }
        // The totals line starts with 75 spaces, i.e. the total text begins at column 76.
        EXPECT_TRUE(paginas.value(c.paginaTotais - 1).last().startsWith(QString(75, QLatin1Char(' ')) + romaneio::TextoTotalGeral));
        EXPECT_EQ(carimbo(numero).matricula, QStringLiteral("DEMO"));
        // After a completed print the focus goes to the exit button.
        EXPECT_EQ(foco(), ui().cmdFim);
        janelaLivre();
        // Grid row 1, column 16 shows the print date, today's date once the stamp has been
        // written.
        EXPECT_EQ(janela->ui.grdconsultaT->textMatrix(1, 16), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Destroying the area closes the window, and clearing janela makes the next imprime open a
        // new one.
        area.reset();
        janela = nullptr;
    }
}

TEST_F(ImpressaoRomaneio, TheStampIsWrittenAgainByEveryPrintingAndOnlyAfterAJobThatEnded)
{
    manifesto(1, 2);
    imprime(1);
    Carimbo c = carimbo(1);
    EXPECT_EQ(c.matricula, QStringLiteral("DEMO"));
    ASSERT_TRUE(c.data.isValid());
    // MATR_EMISSAO keeps the value set when the manifest was issued; printing writes only the two
    // print columns.
    EXPECT_EQ(c.matriculaEmissao, QStringLiteral("OUTRO"));
    // A reprint replaces the stamp; the issue columns stay.
    banco().execute(Comando::alteracao(QStringLiteral("ROMANEIO"))
                        .valor(QStringLiteral("MATR_IMPRESSAO"), Texto(QStringLiteral("OUTRO"), 15))
                        .valor(QStringLiteral("DATA_IMPRESSAO"), DataHora(QDateTime(QDate(2024, 3, 7), QTime(9, 0))))
                        .sql(tdb->serverKind()));
    // The window is still open from the first print, so the button is clicked again without a new
    // query.
    clica(ui().cmdImprimir);
    c = carimbo(1);
    EXPECT_EQ(c.matricula, QStringLiteral("DEMO"));
    EXPECT_GT(c.data.date(), QDate(2024, 3, 7));
    EXPECT_EQ(c.matriculaEmissao, QStringLiteral("OUTRO"));
    area.reset();
    janela = nullptr;

    // Nothing printed or nothing ended: nothing stamped.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        int fins;
        int perguntas = 0;   // the orientation question
    };
    // Its single order is numbered 10 so it does not clash with orders 1 and 2 of manifest 1.
    manifesto(2, 1, 10);
    const Caso casos[] = {
        {"print dialog cancelled", [&] { dialogo.cancel = true; }, 0},
        {"No to the orientation question",
         [&] {
             dialogo.orientation = OrientacaoRetrato;
             msgs.answers = {Resposta::Nao};
         },
         0, 1},
        {"a back-end that cannot end the job", [&] { dialogo.target = std::make_shared<DestinoFalho>(); }, 1},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts from a landscape dialog with no cancel, the default back-end and a zero
        // end counter, then applies its own setting.
        dialogo.cancel = false;
        dialogo.orientation = OrientacaoPaisagem;
        dialogo.target.reset();
        fins = 0;
        k.prepara();
        imprime(2);
        // An invalid date together with an empty user means the row was not stamped.
        EXPECT_FALSE(carimbo(2).data.isValid());
        EXPECT_EQ(carimbo(2).matricula, QString());
        EXPECT_EQ(fins, k.fins);
        if (k.fins == 0) {
            // Cancelled cases show no box except the orientation question, which appears only in
            // the portrait case.
            EXPECT_EQ(msgs.shown.size(), k.perguntas) << msgs.texts().join(QLatin1Char('|')).toStdString();
            janelaLivre();
        } else {
            // The failing back-end ends in a single standard error box carrying the 482 code, with
            // the window no longer printing.
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
            EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("482")));
            EXPECT_FALSE(janela->imprimindo());
        }
        msgs.clear();
        area.reset();
        janela = nullptr;
    }
}

TEST_F(ImpressaoRomaneio, APreviewClosedWithoutPrintingStampsNothing)
{
    class Previa : public test::ScriptedPrintDialog
    {
    public:
        // Returning a preview destination makes the print open a QPrintPreviewDialog instead of
        // sending the job.
        std::shared_ptr<DestinoImpressao> visualizacao() const override { return std::make_shared<DestinoVisualizacao>(); }
    };
    manifesto(1, 1);
    consulta(1);
    Previa previa;
    bool mostrada = false;
    // The zero-delay timer runs inside the modal loop started by the click, finds the preview as
    // the active modal widget and rejects it, so the preview closes without printing.
    QTimer::singleShot(0, [&mostrada] {
        auto *d = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        mostrada = true;
        d->reject();
    });
    clica(ui().cmdImprimir);
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_FALSE(carimbo(1).data.isValid());
    EXPECT_EQ(fins, 0);
    janelaLivre();
}

TEST_F(ImpressaoRomaneio, AnErrorMidJobClosesTheWindowAndEndsTheJobWithTheInterruptionLine)
{
    manifesto(1, 3);
    // The end-of-program hook counts its calls and closes every subwindow, which is how the error
    // is expected to take the window down.
    defineFimPrograma([this] {
        ++fins;
        area->closeAllSubWindows();
    });
    consulta(1);
    // QPointer becomes null if the window is deleted, so the check below accepts either a
    // destroyed or a hidden window.
    QPointer<frmMovZQRom> aberta(janela);
    // The callback throws the ODBC error while the manifest's orders are being printed, i.e.
    // mid-job.
    janela->imprime([](size_t ordem) {
        if (ordem == 1)
            throw ErroExecucao(3146, QStringLiteral("ODBC--falha na chamada."), QStringLiteral("DAO.Database"));
    });
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 1);
    EXPECT_TRUE(!aberta || !aberta->isVisible());
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    QStringList linhas;
    for (const QStringList &p : dialogo.recorder->paginas())
        linhas += p;
    // 15 lines: the 8-line header, two 3-line order blocks and the interruption line, with no
    // totals line.
    ASSERT_EQ(linhas.size(), 8 + 3 + 3 + 1);   // the header, two orders, the line
    EXPECT_EQ(linhas.last(), TextoRelatorioInterrompido);
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(romaneio::TextoTotalGeral));
    EXPECT_FALSE(carimbo(1).data.isValid());
}

TEST_F(ImpressaoRomaneio, AnEmptiedManifestPrintsOneBlankBlockAndStampsNoRow)
{
    // Order 1 gets an atendimento but no manifest, unlike the orders built by manifesto.
    exp->ordem(Numero(1), {{"A", "10"}}).atendimento(QStringLiteral("1"), {Numero(1)});
    JanelaSobTeste::abre();
    digita(ui().txtUnidade, QStringLiteral("01"));
    enter();
    digita(ui().txtCódigoTransp, QStringLiteral("200"));
    enter();
    enter();
    duploClique(*janela->ui.grdconsulta, 1);
    duploClique(*janela->ui.grdconsultaT, 1, 1);
    // After the double-clicks on both grids there is still no ROMANEIO row, so nothing exists for
    // the print to stamp.
    ASSERT_TRUE(test::Romaneios(banco()).isEmpty());
    ASSERT_TRUE(ui().cmdImprimir->isEnabled());
    clica(ui().cmdImprimir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    // After the 8-line header the page holds two dash lines indented 22 spaces and a totals line
    // of zeros; column 76 matches the 75 leading spaces checked in the first test.
    EXPECT_EQ(paginas[0].mid(8), (QStringList{QString(22, QLatin1Char(' ')) + QLatin1Char('-'),
                                              QString(22, QLatin1Char(' ')) + QLatin1Char('-'),
                                              test::Colunas({{76, romaneio::TextoTotalGeral}, {119, QStringLiteral("0")},
                                                             {133, QStringLiteral("0,000")}, {151, QStringLiteral("0,000")}})}));
    EXPECT_TRUE(test::Romaneios(banco()).isEmpty());
    janelaLivre();
}

TEST_F(ImpressaoRomaneio, AHeaderHeldByAnotherStationRefusesTheStampWithTheWarningAndTheGridIsFilledAgain)
{
    manifesto(1, 1);
    // This station waits two seconds for a held row.
    sessao().BancoDados = tdb->open(dao::Database::Options{2000});
    consulta(1);
    const std::unique_ptr<dao::Database> outra = tdb->open();
    {
        dao::Transaction segura(*outra);   // rolled back when the other station lets go
        outra->execute(Comando::alteracao(QStringLiteral("ROMANEIO"))
                           .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(QStringLiteral("OUTRO"), 15))
                           .onde(QStringLiteral("ROMANEIO"), Texto(Numero(1), 10))
                           .sql(tdb->serverKind()));
        // The click happens while the other connection's uncommitted update still holds the
        // manifest row.
        clica(ui().cmdImprimir);
    }
    // The only message is the held-record warning, with no end-of-program call, even though one
    // document still reached the recorder.
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(dialogo.recorder->documentos.size(), 1);
    EXPECT_FALSE(carimbo(1).data.isValid());
    // The grid is filled again from the database: row 1 still shows the manifest, and its
    // print-date column holds ten spaces because no stamp was written.
    EXPECT_EQ(janela->ui.grdconsultaT->textMatrix(1, 1), Numero(1));
    EXPECT_EQ(janela->ui.grdconsultaT->textMatrix(1, 16), QString(10, QLatin1Char(' ')));
    janelaLivre();
}

// The manifest printed to a PDF file from the window: its text, and the stamp.
TEST_F(ImpressaoRomaneio, AManifestPrintedToPdf)
{
    // The temporary folder and the PDF inside it are removed when pasta goes out of scope.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("romaneio.pdf"));
    manifesto(1, 2);
    dialogo.target = std::make_shared<DestinoPdf>(arquivo);
    imprime(1);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // pdftotext with -layout writes the text to standard output ("-"); if the tool cannot start or
    // takes more than 30 seconds, waitForFinished returns false and the test fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(romaneio::TituloRomaneio)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ROMANEIO: ") + Numero(1)));
    EXPECT_TRUE(texto.contains(romaneio::TextoTotalGeral));
    const Carimbo c = carimbo(1);
    EXPECT_EQ(c.matricula, QStringLiteral("DEMO"));
    EXPECT_TRUE(c.data.isValid());
}

}   // namespace

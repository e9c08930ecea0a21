// "Transferências para Expedição por Produto" driven as a user does: the band typed, an option
// and the buttons clicked, the grid read back with its row tags and bold cells, the report
// printed into the recorder (or a PDF file). The stock plans are written by the service builder;
// the demo road runs on the demo database.

#include "ChamadorTeste.h"
#include "ConsultaOrdensTeste.h"
#include "ImpressaoTexto.h"
#include "RelatorioConsultaTeste.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/FaixaSelecao.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/TransferenciasExpedicao.h"
#include "queries/frmConZQOtp.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;

namespace {

// Dia2 falls thirty seconds before midnight, so service 5 only shows when a date bound on day 2
// reaches the end of that day rather than stopping at its start.
const QDateTime Dia1 = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
const QDateTime Dia2 = QDateTime(QDate(2024, 3, 2), QTime(23, 59, 30));

// Before each test, preparaDados seeds the services below. The tests then open the form with abre,
// drive its fields and buttons, and read the grid back through linhasGrade, where BR stands for
// the empty row between groups.
class Transferencias : public test::ConsultaOrdensTeste<frmConZQOtp>
{
protected:
    // Items ITEM1, ITEM2, ITEM3 and "a1" (lower case, above the default end's "Z"s).
    //   service 1 (00012, confirmed) on day 1: ITEM1 10 in 2.5 volumes from A01/L1 and A03/L3,
    //     a1 1 without origin rows;
    //   service 2 (00013, confirmed) on day 1: ITEM1 5 from A02/L2 (one line with service 1's);
    //   service 3 (00012, not confirmed) and 4 (00012, closed): ITEM3, never listed;
    //   service 5 (00013, confirmed) on day 2: ITEM1 7 in 2.49 volumes without origin rows,
    //     ITEM2 3 from B01 to EXP1.
    void preparaDados() override
    {
        // All four items are registered first, because the services below name them by code in
        // their plan and origin rows.
        for (const char *item : {"ITEM1", "ITEM2", "ITEM3", "a1"})
            ordens().item(QString::fromLatin1(item));
        // Services 1, 3 and 4 share d12, and services 2 and 5 share d13. The grid's unit column
        // still shows "01" for every line, so these codes never appear in the expected rows.
        const QString d12 = QStringLiteral("00012"), d13 = QStringLiteral("00013");
        // Service 1's origins are added A03 before A01, yet Item1Dia1 lists A01, A02 and A03. The
        // grid therefore orders batches by origin location, not by the order they were inserted.
        atendimento(QStringLiteral("1"), Estado::AImprimir, d12, Dia1)
            .plano(QStringLiteral("ITEM1"), QStringLiteral("10.000"), QStringLiteral("2.500"))
            .origem(QStringLiteral("ITEM1"), QStringLiteral("A03"), QStringLiteral("L3"), QStringLiteral("4.000"))
            .origem(QStringLiteral("ITEM1"), QStringLiteral("A01"), QStringLiteral("L1"), QStringLiteral("6.000"))
            .plano(QStringLiteral("a1"), QStringLiteral("1.000"), QStringLiteral("1.000"));
        // Service 2 is on the same day one hour later, so its ITEM1 line merges with service 1's:
        // quantity 10 + 5 = 15 and volumes 2.5 + 0 = 2.5, which the grid shows as 3.
        atendimento(QStringLiteral("2"), Estado::AEncerrar, d13, Dia1.addSecs(3600))
            .plano(QStringLiteral("ITEM1"), QStringLiteral("5.000"), QStringLiteral("0.000"))
            .origem(QStringLiteral("ITEM1"), QStringLiteral("A02"), QStringLiteral("L2"), QStringLiteral("5.000"));
        // Service 3 is not confirmed, so its ITEM3 plan and its A01 origin stay out of the grid
        // and out of the F2 list.
        atendimento(QStringLiteral("3"), Estado::AConfirmar, d12, Dia1)
            .plano(QStringLiteral("ITEM3"), QStringLiteral("1.000"), QStringLiteral("1.000"))
            .origem(QStringLiteral("ITEM3"), QStringLiteral("A01"), QStringLiteral("L1"), QStringLiteral("1.000"));
        // Service 4 is closed, so it is left out. It has no origin row of its own.
        atendimento(QStringLiteral("4"), Estado::Encerrado, d12, Dia1)
            .plano(QStringLiteral("ITEM3"), QStringLiteral("2.000"), QStringLiteral("1.000"));
        // Service 5 is the only one on day 2. ITEM1's 2.49 volumes show as 2, and ITEM2's origin
        // is the only one with an expedition location, EXP1.
        atendimento(QStringLiteral("5"), Estado::AImprimir, d13, Dia2)
            .plano(QStringLiteral("ITEM1"), QStringLiteral("7.000"), QStringLiteral("2.490"))
            .plano(QStringLiteral("ITEM2"), QStringLiteral("3.000"), QStringLiteral("1.000"))
            .origem(QStringLiteral("ITEM2"), QStringLiteral("B01"), QStringLiteral("L9"), QStringLiteral("3.000"),
                    QStringLiteral("EXP1"));
    }

    // The tests compare this button summary with "CIG" when a result is on screen, and with "C--"
    // after a refusal or an empty result.
    QString botoes() { return test::BotoesConsulta(ui()); }
};

// Every cell of a product row carries the trailing asterisk, while detail and batch rows carry
// none. The columns are tag, code, description and unit.
const QString P1 = QStringLiteral("PR|ITEM1*|ITEM DE TESTE ITEM1*|UN*");
const QString P2 = QStringLiteral("PR|ITEM2*|ITEM DE TESTE ITEM2*|UN*");
const QString Pa1 = QStringLiteral("PR|a1*|ITEM DE TESTE a1*|UN*");
// ITEM1 on day 1: services 1 and 2 summed (2.5 volumes show 3), the batches of both by location.
const QStringList Item1Dia1 = {"DE||01|01/03/2024|15|3|A01|L1||6", "LO||||||A02|L2||5", "LO||||||A03|L3||4"};
// With no origin rows, the detail line ends at the volumes column, and 2.49 volumes round to 2.
const QString Item1Dia2 = QStringLiteral("DE||01|02/03/2024|7|2");   // 2.49 volumes, no origin row
// The only expected line with every column filled, EXP1 included.
const QString Item2Dia2 = QStringLiteral("DE||01|02/03/2024|3|1|B01|L9|EXP1|3");
// Product "a1" has one unit in one volume, and no origin row follows it.
const QString A1Dia1 = QStringLiteral("DE||01|01/03/2024|1|1");

}   // namespace

// --- the fill ------------------------------------------------------------------------------------

TEST_F(Transferencias, ByProductAndByDay)
{
    // The form opens with focus on the initial date, as checked next.
    abre();
    EXPECT_EQ(foco(), ui().txtInicial);
    // The consult runs with every field at its default: no dates, the full unit range and the
    // default product end.
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    // The two fixed title rows give the product header, then the detail header that the data rows
    // line up under.
    EXPECT_EQ(linhasGrade(g, 0).mid(0, 2), QStringList({"|Produto||U/M", "||Unidade|Transferência|Quantidade|Volumes|Local "
                                                                         "Origem|Lote|Local Exp.|Quantidade"}));
    // Confirmed, open services only; "a1" found with the default end of the product range.
    EXPECT_EQ(linhasGrade(), QStringList({P1, Item1Dia1[0], Item1Dia1[1], Item1Dia1[2], Item1Dia2, BR, P2, Item2Dia2, BR, Pa1, A1Dia1}));
    // After filling, the current cell is the first data row, just under the two fixed rows, at
    // column 0.
    EXPECT_EQ(g.fixedRows(), 2);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 0);
    // A result on screen enables the other buttons, and focus moves to the grid.
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_EQ(foco(), &g);

    // By day, a result on screen consults again at once: a new day's date row, an empty row,
    // then its first product.
    test::ClicaOpcao(ui().optResumo_1);
    // Grouping by day puts a DT row before each day's products. The first day's product follows
    // its date row directly, while day 2 has an empty row between them. Day 1 lists ITEM1 and a1
    // only, and day 2 lists ITEM1 and ITEM2.
    EXPECT_EQ(linhasGrade(), QStringList({"DT|01/03/2024*", P1, Item1Dia1[0], Item1Dia1[1], Item1Dia1[2], BR, Pa1, A1Dia1,
                                          "DT|02/03/2024*", BR, P1, Item1Dia2, BR, P2, Item2Dia2}));
    // The fins counter is checked as zero here and again at the end of later tests.
    EXPECT_EQ(fins, 0);
}

// The date, product and unit bounds, each refusal when a range is reversed, and the "Sem
// movimento" case.
TEST_F(Transferencias, DatesRangesAndAnEmptyResult)
{
    abre();
    // Only a final date: up to the end of that day.
    digita(ui().txtFinal, QStringLiteral("01032024"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(ui().txtFinal->text(), QStringLiteral("01/03/2024"));
    // A final date of 01/03/2024 keeps services 1 and 2, at 9:30 and 10:30, and drops day 2's
    // service 5.
    EXPECT_EQ(linhasGrade(), QStringList({P1, Item1Dia1[0], Item1Dia1[1], Item1Dia1[2], BR, Pa1, A1Dia1}));
    // Only the initial day 2, to its last second.
    clica(ui().cmdLimpar);
    // An initial date of day 2 with no final date leaves only service 5's ITEM1 and ITEM2 lines,
    // so a1 from day 1 disappears.
    digita(ui().txtInicial, QStringLiteral("02032024"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhasGrade(), QStringList({P1, Item1Dia2, BR, P2, Item2Dia2}));

    // A typed end "Z" bounds the range as typed: "a1" is left out.
    clica(ui().cmdLimpar);
    // The typed "Z" is padded with spaces to 16 characters. "ITEM2" is at most "Z" and stays,
    // while "a1" falls outside the range.
    digita(ui().txtProdutoFinal, QStringLiteral("Z"));
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtProdutoFinal->text(), QStringLiteral("Z").leftJustified(16));
    EXPECT_FALSE(linhasGrade().contains(Pa1));
    EXPECT_TRUE(linhasGrade().contains(P2));

    // Each case gives a label, the fields to type in order, the message expected from the consult,
    // and the field that must get focus afterwards.
    struct Recusa {
        const char *nome;
        std::vector<std::pair<QLineEdit *, QString>> campos;
        QString mensagem;
        QWidget *foco;
    };
    // Each case puts a larger value in the initial field than in the final one, for dates,
    // products and units in turn.
    const std::vector<Recusa> recusas = {
        {"days swapped", {{ui().txtInicial, "02032024"}, {ui().txtFinal, "01032024"}}, TextoDataFinalMenor, ui().txtFinal},
        {"products swapped", {{ui().txtProdutoInicial, "ITEM2"}, {ui().txtProdutoFinal, "ITEM1"}},
         "O código de item inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtProdutoFinal},
        {"units swapped", {{ui().txtUnidadeInicial, "02"}, {ui().txtUnidadeFinal, "01"}},
         "O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtUnidadeFinal},
    };
    // Limpar before each case stops the previous case's fields from carrying over. Clearing msgs
    // makes lastText refer to this click alone.
    for (const Recusa &r : recusas) {
        clica(ui().cmdLimpar);
        for (const auto &[campo, texto] : r.campos)
            digita(campo, texto);
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.lastText(), r.mensagem) << r.nome;
        EXPECT_EQ(foco(), r.foco) << r.nome;
        // A refused consult leaves only the consult button enabled.
        EXPECT_EQ(botoes(), QStringLiteral("C--")) << r.nome;
    }

    // Nothing moved in the selection: the title rows and "Sem movimento"; nothing to print.
    clica(ui().cmdLimpar);
    // Limpar puts the product end back to its default and the summary option back to the first
    // choice.
    EXPECT_EQ(ui().txtProdutoFinal->text(), transferencias::ProdutoFinalPadrao);
    EXPECT_TRUE(ui().optResumo_0->isChecked());
    // A start in 2025 is after every seeded service, so nothing qualifies.
    digita(ui().txtInicial, QStringLiteral("01012025"));
    msgs.clear();
    clica(ui().cmdConsultar);
    // An empty selection shows only "Sem movimento" below the titles, raises no message and leaves
    // printing disabled.
    EXPECT_EQ(linhasGrade(), QStringList({"|Sem movimento"}));
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(fins, 0);
}

// The F2 lookup on the product field lists only items that have origin rows in confirmed, open
// services.
TEST_F(Transferencias, F2ListsTheItemsOfConfirmedOpenPlans)
{
    abre();
    // F2 acts on the focused field, so the final product field must have focus first.
    test::foca(ui().txtProdutoFinal);
    // The callback runs while the lookup window is open. Its double click both chooses the item
    // and closes the window.
    test::PressionaF2<frmGridAll>(*area, ui().txtProdutoFinal, [this](frmGridAll &l) {
        // The wait ends when the lookup's fill finishes or when a message appears, so an error
        // does not leave it waiting until the timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione um Código de Item"));
        const Grade &lista = *l.ui.grdconsulta;
        // Row 0 is the lookup's title row, so reading starts at 1. Code and description are joined
        // the same way as the expected strings.
        QStringList itens;
        for (int k = 1; k < lista.rows(); ++k)
            itens << lista.textMatrix(k, 0).trimmed() + QLatin1Char('|') + lista.textMatrix(k, 1).trimmed();
        // The items of the origin rows: ITEM3's are of a service not confirmed; "a1" has none.
        EXPECT_EQ(itens, QStringList({"ITEM1|ITEM DE TESTE ITEM1", "ITEM2|ITEM DE TESTE ITEM2"}));
        QPoint p;
        // Row 2 is the second listed item, ITEM2. localCelula gives the widget and the point
        // inside that cell that the double click needs.
        QWidget *w = l.ui.grdconsulta->localCelula(2, 0, &p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    // The chosen code lands in the field that opened the lookup, and focus moves on to the initial
    // unit.
    EXPECT_EQ(ui().txtProdutoFinal->text().trimmed(), QStringLiteral("ITEM2"));
    EXPECT_EQ(foco(), ui().txtUnidadeInicial);
}

// The statements built for SQL Server from a field snapshot, without opening the form.
TEST_F(Transferencias, TheSelectForSqlServer)
{
    InstantaneoConsulta i;
    i.servidor = QStringLiteral("SQLSERVER");
    // The product start contains a single quote, and the initial date has no slashes. The final
    // date is empty, and the product end is left at its default.
    i.textos = {{familia::Empresa, "01"}, {familia::UnidadeInicial, "        "}, {familia::UnidadeFinal, "ZZZZZZZZ"},
                {transferencias::ProdutoInicial, "IT'EM"}, {transferencias::ProdutoFinal, transferencias::ProdutoFinalPadrao},
                {familia::DataInicial, "01032024"}, {familia::DataFinal, ""}};
    i.opcoes = {{familia::Resumo, transferencias::PorData}};
    // Listing the product end as open means its value, though present in the texts, sets no bound,
    // as checked below.
    i.abertos = {transferencias::ProdutoFinal};
    const QString sql = ConsultaTransferencias().principal(i);
    EXPECT_TRUE(sql.contains(QStringLiteral("SUBSTRING(CONVERT(CHAR,VERATENDIMENTO.DATA_VER,112),1,8) AS Transferencia")))
        << sql.toStdString();
    // The eight-digit initial date becomes a timestamp at the start of that day.
    EXPECT_TRUE(sql.contains(QStringLiteral("VERATENDIMENTO.DATA_VER >= '2024/03/01 00:00:00'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO IS NULL")));
    // In the by-date option the rows are ordered by the fifth column first, then the first and
    // fourth.
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY 5, 1, 4"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("COD_ITEM <="))) << sql.toStdString();   // the open end sets no bound
    // The raw text with its single quote never appears in the statement.
    EXPECT_FALSE(sql.contains(QStringLiteral("IT'EM")));
    // The origins: keyed by unit, item and day, by origin location within them.
    const QString origens = ConsultaTransferencias().origens(i);
    EXPECT_TRUE(origens.contains(QStringLiteral("ORDER BY VERATENDIMENTO.UNIDADE, VERATENDIMENTO.COD_ITEM, "
                                                "SUBSTRING(CONVERT(CHAR,VERATENDIMENTO.DATA_VER,112),1,8), "
                                                "VERATENDIMENTODET.LOCALORIGEM")))
        << origens.toStdString();
}

// --- another station -----------------------------------------------------------------------------

TEST_F(Transferencias, AnotherStationsUncommittedConfirmationIsNotSeenAndDoesNotWait)
{
    // A second connection, opened before the form, stands for the other station.
    std::unique_ptr<dao::Database> outra = tdb->open();
    abre();
    {
        // B confirms a service of ITEM3: its plan rows stay uncommitted while A consults.
        dao::Transaction t(*outra);
        // Service 6 is written inside the other connection's open transaction. Until the commit,
        // its plan and origin rows are uncommitted.
        test::MontaAtendimento(*outra, servidor(), QStringLiteral("6"), Estado::AImprimir, QStringLiteral("00012"),
                               QStringLiteral("01"), QStringLiteral("01"), Dia1)
            .plano(QStringLiteral("ITEM3"), QStringLiteral("9.000"), QStringLiteral("1.000"))
            .origem(QStringLiteral("ITEM3"), QStringLiteral("A09"), QStringLiteral("L9"), QStringLiteral("9.000"));
        // The consult must return at once without ITEM3, raise no message and still show the
        // earlier result's buttons.
        clica(ui().cmdConsultar);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_FALSE(linhasGrade().join(QLatin1Char('\n')).contains(QStringLiteral("ITEM3")));
        EXPECT_EQ(botoes(), QStringLiteral("CIG"));
        t.commit();
    }
    // After the commit, the same consult shows ITEM3 with the 9 units, 1 volume and A09/L9 origin
    // of service 6.
    clica(ui().cmdConsultar);
    const QStringList linhas = linhasGrade();
    const qsizetype k = linhas.indexOf(QStringLiteral("PR|ITEM3*|ITEM DE TESTE ITEM3*|UN*"));
    ASSERT_GE(k, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.value(k + 1), QStringLiteral("DE||01|01/03/2024|9|1|A09|L9||9"));
}

// --- the report --------------------------------------------------------------------------------

TEST_F(Transferencias, TheReportPrintsEachRowAtItsColumns)
{
    abre();
    digita(ui().txtInicial, QStringLiteral("01032024"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    // The scripted dialog answers the print dialog, and its recorder keeps each printed page as
    // lines of text.
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // After printing, focus moves to the exit button.
    EXPECT_EQ(foco(), ui().cmdFim);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList p = test::LinhasAparadas(paginas[0]);
    EXPECT_TRUE(p.value(2).startsWith(QStringLiteral("TRANSFERÊNCIAS PARA EXPEDIÇÃO POR PRODUTO"))) << p.value(2).toStdString();
    // The selection line places date, product range and unit range at columns 1, 48 and 101. An
    // empty product start prints as blanks before ATÉ.
    EXPECT_EQ(p.value(3), test::Colunas({{1, "TRANSFERÊNCIA A PARTIR DE: 1/03/2024"},
                              {48, "PRODUTO DE:                  ATÉ ZZZZZZZZZZZZZZZZ"},
                              {101, "UNIDADE DE:          ATÉ ZZZZZZZZ"}}));
    EXPECT_EQ(p.value(4), test::Colunas({{1, "PRODUTO"}, {74, "U/M"}}));
    EXPECT_EQ(p.value(5), QStringLiteral("                 UNIDADE                       TRANSFERÊNCIA         QUANTIDADE        "
                                         "VOLUMES LOCAL ORIGEM LOTE             LOCAL EXP.          QUANTIDADE"));
    // A rule of 155 dashes closes the column headings.
    EXPECT_EQ(p.value(6), QString(155, QLatin1Char('-')));
    // ITEM1's group line, its detail line with the first batch, the two further batches alone.
    EXPECT_EQ(p.mid(7, 4),
              QStringList({test::Colunas({{1, "ITEM1"}, {18, "ITEM DE TESTE ITEM1"}, {74, "UN"}}),
                           test::Colunas({{18, "01"}, {50, "01/03/2024"}, {63, QStringLiteral("15").rightJustified(17)},
                               {82, QStringLiteral("3").rightJustified(13)}, {97, "A01"}, {109, "L1"},
                               {139, QStringLiteral("6").rightJustified(17)}}),
                           test::Colunas({{97, "A02"}, {109, "L2"}, {139, QStringLiteral("5").rightJustified(17)}}),
                           test::Colunas({{97, "A03"}, {109, "L3"}, {139, QStringLiteral("4").rightJustified(17)}})}));
    // Day 2's ITEM1 line follows the batches directly. It has no origin, so the line ends at the
    // volumes column.
    EXPECT_EQ(p.value(11), test::Colunas({{18, "01"}, {50, "02/03/2024"}, {63, QStringLiteral("7").rightJustified(17)},
                               {82, QStringLiteral("2").rightJustified(13)}}))
        << p.join(QLatin1Char('\n')).toStdString();
    // The grid's empty separator row is not printed, so ITEM2's group line comes right after day
    // 2's line.
    EXPECT_EQ(p.value(12), test::Colunas({{1, "ITEM2"}, {18, "ITEM DE TESTE ITEM2"}, {74, "UN"}}));   // the empty row is not kept

    // By day, with no date: "TODAS"; the day prints alone at column 1.
    clica(ui().cmdLimpar);
    // Switching to by-day grouping after Limpar consults again with no date bounds.
    test::ClicaOpcao(ui().optResumo_1);
    clica(ui().cmdConsultar);
    test::ScriptedPrintDialog outro;
    clica(ui().cmdImprimir);
    const QStringList q = test::LinhasAparadas(outro.recorder->paginas().value(0));
    // With no dates, the selection line reads "TODAS" in place of a starting date.
    EXPECT_TRUE(q.value(3).startsWith(test::Colunas({{1, "TRANSFERÊNCIA: TODAS"}, {48, "PRODUTO DE:"}}))) << q.value(3).toStdString();
    // In the by-day report the first group line is the day itself, alone on its line.
    EXPECT_EQ(q.value(7), QStringLiteral("01/03/2024"));
    EXPECT_TRUE(q.contains(QStringLiteral("02/03/2024")));
    EXPECT_EQ(fins, 0);
}

// A plan line of 10^12 volumes and a line summing two such: the grid, the paper and the PDF file
// show the whole numbers, the columns after them moved along.
TEST_F(Transferencias, NumbersWiderThanTheirFieldPrintWhole)
{
    // Every ITEM1 plan row gets 999999999999.999 volumes: services 1, 2 and 5. Day 1 sums two of
    // them, 1999999999999.998, which shows as 2.000.000.000.000, while day 2 shows one,
    // 1.000.000.000.000.
    banco().execute(Comando::alteracao(QStringLiteral("VERATENDIMENTO"))
                        .valor(QStringLiteral("VOLUMES"), Numero(*Decimal::lePonto(QStringLiteral("999999999999.999")), 18, 3))
                        .onde(QStringLiteral("COD_ITEM"), Texto(QStringLiteral("ITEM1"), 16))
                        .sql(tdb->serverKind()));
    abre();
    digita(ui().txtInicial, QStringLiteral("01032024"));
    clica(ui().cmdConsultar);
    // Both strings are 17 characters, wider than the volumes field printed right-justified in 13
    // characters at column 82.
    const QString doze = QStringLiteral("1.000.000.000.000"), soma = QStringLiteral("2.000.000.000.000");
    const QStringList linhas = linhasDe(gradePrincipal(), gradePrincipal().fixedRows());
    EXPECT_TRUE(linhas.contains(QStringLiteral("DE||01|01/03/2024|15|") + soma + QStringLiteral("|A01|L1||6")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("DE||01|02/03/2024|7|") + doze)) << linhas.join(QLatin1Char('\n')).toStdString();
    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p = test::LinhasAparadas(dialogo.recorder->paginas().value(0));
        // The wide sum pushes the origin location from column 97 to column 100. The batch at 109
        // and the quantity at 139 keep their places.
        EXPECT_TRUE(p.contains(test::Colunas({{18, "01"}, {50, "01/03/2024"}, {63, QStringLiteral("15").rightJustified(17)},
                                              {82, soma}, {100, "A01"}, {109, "L1"}, {139, QStringLiteral("6").rightJustified(17)}})))
            << p.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(p.contains(test::Colunas({{18, "01"}, {50, "02/03/2024"}, {63, QStringLiteral("7").rightJustified(17)}, {82, doze}})))
            << p.join(QLatin1Char('\n')).toStdString();
    }
    // The temporary directory and the PDF inside it are removed when dir goes out of scope at the
    // end of the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("transferencias.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        // Setting a PDF destination sends this print to the file instead of the recorder. The file
        // is read only after the block has closed.
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    // An empty text means the PDF's text could not be extracted, so the content checks after it
    // would be meaningless.
    const QString texto = test::TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    // The regular expressions accept any run of spaces between fields but require each line to end
    // right after its last field.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("01/03/2024\\s+15\\s+2\\.000\\.000\\.000\\.000\\s+A01\\s+L1\\s+6\\n"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("02/03/2024\\s+7\\s+1\\.000\\.000\\.000\\.000\\n"))))
        << texto.toStdString();
    EXPECT_EQ(fins, 0);
}

// --- the demo road -------------------------------------------------------------------------------

namespace {

// The demo fixture seeds nothing, so it works on whatever the demo database holds.
class TransferenciasDemo : public test::JanelaSobTeste<frmConZQOtp>
{
};

}   // namespace

TEST_F(TransferenciasDemo, TheItemOfThreeOriginsPrintsFourLinesOnPaperAndInPdf)
{
    abre();
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    // This fixture does not derive from ConsultaOrdensTeste, so the row reader is called through
    // that class by name.
    const QStringList linhas = test::ConsultaOrdensTeste<frmConZQOtp>::linhasDe(g, g.fixedRows());
    const qsizetype k = linhas.indexOf(QStringLiteral("PR|AD-OLEO900*|OLEO DE SOJA GARRAFA 900 ML*|LT*"));
    ASSERT_GE(k, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    // The three origins sum to the line's quantity: 600 + 600 + 660 = 1860, shown as 1.860. The
    // first batch shares the detail line, and the other two follow as LO rows.
    EXPECT_EQ(linhas.mid(k + 1, 3), QStringList({"DE||01|06/02/2024|1.860|93|D-01-01|OL-2312|EXP-04|600",
                                                 "LO||||||D-01-02|OL-2312|EXP-04|600",
                                                 "LO||||||D-02-01|OL-2402|EXP-04|660"}));
    // 3.5 volumes of the other service show as 4.
    EXPECT_TRUE(linhas.contains(QStringLiteral("DE||01|15/01/2024|35|4|D-01-01|L2023-1120|EXP-04|35")))
        << linhas.join(QLatin1Char('\n')).toStdString();

    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p = test::LinhasAparadas(dialogo.recorder->paginas().value(0));
        // The product's group line is found on paper by its three columns, and the three lines
        // below it are then checked in order.
        const qsizetype l = p.indexOf(test::Colunas({{1, "AD-OLEO900"}, {18, "OLEO DE SOJA GARRAFA 900 ML"}, {74, "LT"}}));
        ASSERT_GE(l, 0) << p.join(QLatin1Char('\n')).toStdString();
        // Here the expedition location fills column 126, which the seeded report test never shows.
        EXPECT_EQ(p.value(l + 1), test::Colunas({{18, "01"}, {50, "06/02/2024"}, {63, QStringLiteral("1.860").rightJustified(17)},
                                      {82, QStringLiteral("93").rightJustified(13)}, {97, "D-01-01"}, {109, "OL-2312"},
                                      {126, "EXP-04"}, {139, QStringLiteral("600").rightJustified(17)}}));
        EXPECT_EQ(p.value(l + 2), test::Colunas({{97, "D-01-02"}, {109, "OL-2312"}, {126, "EXP-04"}, {139, QStringLiteral("600").rightJustified(17)}}));
        EXPECT_EQ(p.value(l + 3), test::Colunas({{97, "D-02-01"}, {109, "OL-2402"}, {126, "EXP-04"}, {139, QStringLiteral("660").rightJustified(17)}}));
    }
    // The same to a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("transferencias.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    // Printing to the file raises no message.
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString texto = test::TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    EXPECT_TRUE(texto.contains(QStringLiteral("TRANSFERÊNCIAS PARA EXPEDIÇÃO POR PRODUTO")));
    // The pattern requires the group line and its three batch lines to be consecutive in the
    // extracted text.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("AD-OLEO900\\s+OLEO DE SOJA GARRAFA 900 ML\\s+LT\\n"
                                                                 "\\s+01\\s+06/02/2024\\s+1\\.860\\s+93\\s+D-01-01\\s+OL-2312\\s+"
                                                                 "EXP-04\\s+600\\n"
                                                                 "\\s+D-01-02\\s+OL-2312\\s+EXP-04\\s+600\\n"
                                                                 "\\s+D-02-01\\s+OL-2402\\s+EXP-04\\s+660\\n"))))
        << texto.toStdString();
    // The fins counter is still zero after two prints.
    EXPECT_EQ(fins, 0);
}

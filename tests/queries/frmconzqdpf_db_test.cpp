// "Produtos Faturados por Depositante" driven as a user does: the band typed, the check box and
// the buttons clicked, the grid read back with its row tags and bold cells, the report printed
// into the recorder (or a PDF file). Orders are written by the queries' fixture; the demo road
// runs on the demo database.

#include "ConsultaOrdensTeste.h"
#include "ImpressaoTexto.h"
#include "RelatorioConsultaTeste.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/forms/FaixaSelecao.h"
#include "queries/frmConZQDpf.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;

namespace {

// Opens frmConZQDpf over the test database. preparaDados overrides the base's hook to write the
// orders listed below, and every test in this fixture reads them back through the grid or the
// recorder.
class Faturados : public test::ConsultaOrdensTeste<frmConZQDpf>
{
protected:
    // Depositors 00012 and 00013 (00014 without its partner row), clients 00100 and 00101 (00102
    // without its row), items ITEM1 and ITEM2 (ITEMX without its register row).
    //   00012, January: 101 (imported; ITEM1 2, ITEM2 1.4), 102 (status 'I'; ITEM1 3.5);
    //   00012, February: 103 (closed; ITEM1 4), 104 (in a service, client 00102; ITEM2 5);
    //   00013, January: 105 (ITEM1 1, ITEMX 9); 00014, January: 106 (ITEM1 7).
    void preparaDados() override
    {
        // Only the partners with rows are written here; the partners of 00014 and 00102 are
        // deleted further down, so that orders name partners without a master row.
        ordens()
            .depositante(QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"))
            .depositante(QStringLiteral("00013"), QStringLiteral("DEPOSITANTE TREZE"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"), QStringLiteral("CLIENTE CEM"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00101"), QStringLiteral("CLIENTE CENTO E UM"));
        // Every order uses carrier 00200, and no expected row of this query shows a carrier.
        const QString d12 = QStringLiteral("00012"), t = QStringLiteral("00200");
        // Client 00100 is the default of ordem. linha numbers the lines "01", "02" in the order of
        // the calls.
        auto o101 = ordem(QStringLiteral("0000000101"), d12, t, QDate(2024, 1, 10));
        linha(o101, QStringLiteral("ITEM1"), QStringLiteral("2.000"));
        linha(o101, QStringLiteral("ITEM2"), QStringLiteral("1.400"));
        auto o102 = ordem(QStringLiteral("0000000102"), d12, t, QDate(2024, 1, 20), QStringLiteral("00101"));
        // Quantities show as whole numbers: 3.500 appears as 4 on its own order row, and added to
        // o101's 2.000 it gives 5.5, which the month's row shows as 6.
        linha(o102, QStringLiteral("ITEM1"), QStringLiteral("3.500"));
        // Status 'I' still counts, as the expected January sum shows.
        o102.status = QStringLiteral("I");
        auto o103 = ordem(QStringLiteral("0000000103"), d12, t, QDate(2024, 2, 5));
        linha(o103, QStringLiteral("ITEM1"), QStringLiteral("4.000"));
        // Closed orders count too: o103 is February's ITEM1 4.
        encerrada(o103);
        // Its client 00102 loses its row below, yet the order stays; the per-order row shows the
        // code with an empty name.
        auto o104 = ordem(QStringLiteral("0000000104"), d12, t, QDate(2024, 2, 6), QStringLiteral("00102"));
        linha(o104, QStringLiteral("ITEM2"), QStringLiteral("5.000"));
        auto o105 = ordem(QStringLiteral("0000000105"), QStringLiteral("00013"), t, QDate(2024, 1, 15));
        linha(o105, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        // ITEMX loses its register row, so this line drops out and 00013 shows only ITEM1 1.
        linha(o105, QStringLiteral("ITEMX"), QStringLiteral("9.000"));
        // Depositor 00014 loses its row, so the whole order drops out and no third depositor
        // appears.
        auto o106 = ordem(QStringLiteral("0000000106"), QStringLiteral("00014"), t, QDate(2024, 1, 15));
        linha(o106, QStringLiteral("ITEM1"), QStringLiteral("7.000"));
        for (const test::OrdemTeste *o : {&o101, &o102, &o103, &o104, &o105, &o106})
            ordens().grava(*o);
        // A service in state AImprimir names o104, and its ITEM2 5 still appears in February.
        atendimento(QStringLiteral("1"), Estado::AImprimir, d12).ordem(o104.numero());
        // The deletes follow the writes: per the fixture, the builders write a row for every
        // partner and item an order names.
        semParceiro(QStringLiteral("D"), QStringLiteral("00014"));
        semParceiro(QStringLiteral("C"), QStringLiteral("00102"));
        semItem(QStringLiteral("ITEMX"));
    }

    // Clicks only when the box differs from the wanted state, so a repeated call changes nothing.
    // The click lands on the mark, as clicaOpcao does, and a box that does not follow records a
    // fatal failure.
    void detalhado(bool sim)
    {
        if (ui().chkDetalhado->isChecked() != sim)
            QTest::mouseClick(ui().chkDetalhado, Qt::LeftButton, {}, QPoint(8, ui().chkDetalhado->height() / 2));
        ASSERT_EQ(ui().chkDetalhado->isChecked(), sim);
    }
    // Hides the fixture's botoes with the shared helper; both give the same "CIG" string.
    QString botoes() { return test::BotoesConsulta(ui()); }
};

// A depositor row: tag DP, an empty first cell, then the code and name in bold.
const QString D12 = QStringLiteral("DP||00012*|DEPOSITANTE DOZE*");
const QString D13 = QStringLiteral("DP||00013*|DEPOSITANTE TREZE*");
// A product row, with a bold month cell even when blank: linhasDe marks a bold cell after its
// trimmed text, so produto("", …) gives "PR|*|…".
QString produto(const char *mes, const char *item, const char *quantidade)
{
    return QStringLiteral("PR|%1*|%2|ITEM DE TESTE %2|UN|%3").arg(QLatin1String(mes), QLatin1String(item), QLatin1String(quantidade));
}
// The per-order mode's product group row, every cell bold.
QString grupo(const char *mes, const char *item)
{
    return QStringLiteral("GP|%1*|%2*|ITEM DE TESTE %2*|UN*").arg(QLatin1String(mes), QLatin1String(item));
}
// Closes each product in per-order mode: "Total" and the sum, both bold, after four empty cells.
QString linhaTotal(const char *quantidade) { return QStringLiteral("TT|||||Total*|%1*").arg(QLatin1String(quantidade)); }

}   // namespace

// --- the fill ------------------------------------------------------------------------------------

TEST_F(Faturados, SummedPerMonthAndProductOrPerOrderWithTotals)
{
    // The window opens with the focus on the initial emission date.
    abre();
    EXPECT_EQ(foco(), ui().txtInicial);
    // With every field blank the band covers all the data, and no message comes.
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    // Reading from row 0 includes the title rows; their tag is empty, so each starts with "|".
    EXPECT_EQ(linhasGrade(g, 0).mid(0, 2), QStringList({"|||Depositante", "|Período|Produto||U/M|Quantidade"}));
    // Every state counts; the depositor and the item without their master rows do not; the
    // month's label only on its first product.
    EXPECT_EQ(linhasGrade(), QStringList({D12, produto("01/2024", "ITEM1", "6"), produto("", "ITEM2", "1"),
                                          produto("02/2024", "ITEM1", "4"), produto("", "ITEM2", "5"), BR, D13,
                                          produto("01/2024", "ITEM1", "1")}));
    // Two title rows in the summary; the per-order mode adds a third for the order columns.
    EXPECT_EQ(g.fixedRows(), 2);
    // The current row lands on the first data row.
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));

    // Ticked with a result on screen: consulted again per order, each product closed by its total.
    detalhado(true);
    // Ticking the box queries again at once, with no click on Consultar.
    EXPECT_EQ(linhasGrade(g, 0).mid(0, 3),
              QStringList({"|||Depositante", "|Período|Produto||U/M", "|||Cliente|Ordem de Exp.|Número NF|Quantidade"}));
    // Each order keeps its own row under its product, and the products' totals repeat the
    // summary's sums: January ITEM1 is 2 + 4 = 6.
    EXPECT_EQ(linhasGrade(),
              QStringList({D12, grupo("01/2024", "ITEM1"), "OE||00100|CLIENTE CEM|0001200101|0000000101|2",
                           "OE||00101|CLIENTE CENTO E UM|0001200102|0000000102|4", linhaTotal("6"),
                           grupo("", "ITEM2"), "OE||00100|CLIENTE CEM|0001200101|0000000101|1", linhaTotal("1"),
                           grupo("02/2024", "ITEM1"), "OE||00100|CLIENTE CEM|0001200103|0000000103|4", linhaTotal("4"),
                           grupo("", "ITEM2"), "OE||00102||0001200104|0000000104|5", linhaTotal("5"),
                           BR, D13, grupo("01/2024", "ITEM1"), "OE||00100|CLIENTE CEM|0001300105|0000000105|1", linhaTotal("1")}));
    EXPECT_EQ(g.fixedRows(), 3);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(fins, 0);
}

// Checks that a depositor typed short is padded, and that an emission range is applied. Each
// swapped range is refused with its message and focus, and a band that matches nothing leaves a
// single "Sem movimento" row.
TEST_F(Faturados, TheBandASingleRowAndAnEmptyResult)
{
    abre();
    detalhado(true);
    // A depositor typed as 13 is queried as 00013: a single result row.
    digita(ui().txtCódigoEmpresaInicial, QStringLiteral("13"));
    digita(ui().txtCódigoEmpresaFinal, QStringLiteral("13"));
    clica(ui().cmdConsultar);
    // The typed "13" is written back padded to five digits.
    EXPECT_EQ(ui().txtCódigoEmpresaInicial->text(), QStringLiteral("00013"));
    EXPECT_EQ(linhasGrade(), QStringList({D13, grupo("01/2024", "ITEM1"), "OE||00100|CLIENTE CEM|0001300105|0000000105|1",
                                          linhaTotal("1")}));
    // The emission range: only February.
    clica(ui().cmdLimpar);
    // Limpar also unticks the box, so the query that follows is a summary.
    EXPECT_FALSE(ui().chkDetalhado->isChecked());
    EXPECT_EQ(foco(), ui().txtInicial);
    digita(ui().txtInicial, QStringLiteral("01022024"));
    digita(ui().txtFinal, QStringLiteral("05022024"));
    clica(ui().cmdConsultar);
    // The final day counts: 05/02 takes o103 (5 February) but not o104 (6 February).
    EXPECT_EQ(linhasGrade(), QStringList({D12, produto("02/2024", "ITEM1", "4")}));

    // A band to refuse: the fields typed, the expected message and the widget that must then hold
    // the focus.
    struct Recusa {
        const char *nome;
        std::vector<std::pair<QLineEdit *, QString>> campos;
        QString mensagem;
        QWidget *foco;
    };
    // Swapped dates and units send the focus to the final field, while swapped depositors send it
    // to the initial one.
    const std::vector<Recusa> recusas = {
        {"days swapped", {{ui().txtInicial, "02022024"}, {ui().txtFinal, "01022024"}}, TextoDataFinalMenor, ui().txtFinal},
        {"units swapped", {{ui().txtUnidadeInicial, "02"}, {ui().txtUnidadeFinal, "01"}},
         "O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtUnidadeFinal},
        {"depositors swapped", {{ui().txtCódigoEmpresaInicial, "13"}, {ui().txtCódigoEmpresaFinal, "12"}},
         "Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoEmpresaInicial},
    };
    for (const Recusa &r : recusas) {
        // Clearing first keeps the previous case's fields out of this one.
        clica(ui().cmdLimpar);
        for (const auto &[campo, texto] : r.campos)
            digita(campo, texto);
        // Emptied so that lastText is this case's message.
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.lastText(), r.mensagem) << r.nome;
        EXPECT_EQ(foco(), r.foco) << r.nome;
        // After a refusal only Consultar is left on.
        EXPECT_EQ(botoes(), QStringLiteral("C--")) << r.nome;
    }

    clica(ui().cmdLimpar);
    // A unit band from 02 on matches none of the orders written.
    digita(ui().txtUnidadeInicial, QStringLiteral("02"));
    msgs.clear();
    clica(ui().cmdConsultar);
    // The empty result is a single grid row rather than a message box, and printing stays off.
    EXPECT_EQ(linhasGrade(), QStringList({"|Sem movimento"}));
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(fins, 0);
}

// --- the report --------------------------------------------------------------------------------

namespace {

// Quantities right-aligned in 17 characters, as the report prints them from column 139.
QString direita(const char *s) { return QString::fromLatin1(s).rightJustified(17); }

}   // namespace

TEST_F(Faturados, EachDepositorOnItsOwnPageAndALongOneGoesOnWithoutItsLine)
{
    abre();
    clica(ui().cmdConsultar);
    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        // After printing, the focus moves to cmdFim.
        EXPECT_EQ(foco(), ui().cmdFim);
        const QList<QStringList> paginas = dialogo.recorder->paginas();
        ASSERT_EQ(paginas.size(), 2);   // 00013 starts a page although the first is almost empty
        const QStringList p1 = test::LinhasAparadas(paginas[0]);
        EXPECT_TRUE(p1.value(1).contains(QRegularExpression(QStringLiteral("PÁGINA :\\s+1$")))) << p1.value(1).toStdString();
        EXPECT_TRUE(p1.value(2).startsWith(QStringLiteral("PRODUTOS FATURADOS POR DEPOSITANTE ")));
        // The summary's title has no "DETALHADO"; the per-order test checks the longer title.
        EXPECT_FALSE(p1.value(2).contains(QStringLiteral("DETALHADO")));
        // With nothing typed, the band line reads TODAS, units from blank to ZZZZZZZZ and
        // depositors 00000 to 99999.
        EXPECT_EQ(p1.value(3), test::Colunas({{1, "EMISSÃO DE ORDEM DE EXP.: TODAS"},
                                   {60, "UNIDADE DE:          ATÉ ZZZZZZZZ"},
                                   {100, "DEPOSITANTE DE: 00000 ATÉ 99999"}}));
        EXPECT_EQ(p1.value(4), QStringLiteral("DEPOSITANTE"));
        EXPECT_EQ(p1.value(5), test::Colunas({{9, "MÊS"}, {17, "PRODUTO"}, {90, "U/M"}, {146, "QUANTIDADE"}}));
        EXPECT_EQ(p1.value(6), QString(155, QLatin1Char('-')));
        EXPECT_EQ(p1.mid(7), QStringList({"D-00012 DEPOSITANTE DOZE",
                                           test::Colunas({{9, "01/2024"}, {17, "ITEM1"}, {34, "ITEM DE TESTE ITEM1"}, {90, "UN"}, {139, direita("6")}}),
                                           test::Colunas({{17, "ITEM2"}, {34, "ITEM DE TESTE ITEM2"}, {90, "UN"}, {139, direita("1")}}),
                                           test::Colunas({{9, "02/2024"}, {17, "ITEM1"}, {34, "ITEM DE TESTE ITEM1"}, {90, "UN"}, {139, direita("4")}}),
                                           test::Colunas({{17, "ITEM2"}, {34, "ITEM DE TESTE ITEM2"}, {90, "UN"}, {139, direita("5")}})}));
        const QStringList p2 = test::LinhasAparadas(paginas[1]);
        EXPECT_TRUE(p2.value(1).contains(QRegularExpression(QStringLiteral("PÁGINA :\\s+2$")))) << p2.value(1).toStdString();
        EXPECT_EQ(p2.value(7), QStringLiteral("D-00013 DEPOSITANTE TREZE"));
    }
    // A page of 14 lines: the header's 10, the depositor line and two rows; 00012 goes on on a
    // second page with the header alone.
    test::ScriptedPrintDialog dialogo;
    dialogo.recorder->defineLinhas(85, 14);
    clica(ui().cmdImprimir);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    // Three pages: 00012's first holds its depositor line and January's two rows, the second
    // February's two rows under the header, and the third starts 00013.
    ASSERT_EQ(paginas.size(), 3);
    const QStringList p2 = test::LinhasAparadas(paginas[1]);
    // The continued page repeats the whole header, rule included, but not 00012's depositor line.
    EXPECT_EQ(p2.value(6), QString(155, QLatin1Char('-')));
    EXPECT_EQ(p2.mid(7), QStringList({test::Colunas({{9, "02/2024"}, {17, "ITEM1"}, {34, "ITEM DE TESTE ITEM1"}, {90, "UN"}, {139, direita("4")}}),
                                       test::Colunas({{17, "ITEM2"}, {34, "ITEM DE TESTE ITEM2"}, {90, "UN"}, {139, direita("5")}})}));
    EXPECT_EQ(test::LinhasAparadas(paginas[2]).value(7), QStringLiteral("D-00013 DEPOSITANTE TREZE"));
    EXPECT_EQ(fins, 0);
}

TEST_F(Faturados, PerOrderTheProductWithoutUnitPrintsAsAProduct)
{
    // ITEM2 without a unit of measure: its product row is still no depositor row.
    bd().execute(Comando::alteracao(QStringLiteral("ENGAITCD"))
                     .valor(QStringLiteral("AITCD_UNID_MEDIDA"), Texto(QString(), 4))
                     .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(QStringLiteral("ITEM2"), 16))
                     .sql(servidor()));
    abre();
    detalhado(true);
    // A final date alone: only January's orders remain, o101, o102 and o105.
    digita(ui().txtFinal, QStringLiteral("31012024"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    // One page for each of 00012 and 00013.
    ASSERT_EQ(paginas.size(), 2);
    const QStringList p1 = test::LinhasAparadas(paginas[0]);
    EXPECT_TRUE(p1.value(2).startsWith(QStringLiteral("PRODUTOS FATURADOS POR DEPOSITANTE - DETALHADO POR ORDEM DE EXPEDIÇÃO ")))
        << p1.join(QLatin1Char('\n')).toStdString();
    // Given only a final date, the band line reads "ATÉ:" and that date instead of TODAS.
    EXPECT_EQ(p1.value(3).left(59).trimmed(), QStringLiteral("EMISSÃO DE ORDEM DE EXP. ATÉ: 31/01/2024"));
    EXPECT_EQ(p1.value(5), test::Colunas({{9, "MÊS"}, {17, "PRODUTO"}, {90, "U/M"}}));
    EXPECT_EQ(p1.value(6), test::Colunas({{34, "CLIENTE"}, {98, "ORDEM EXP."}, {109, "NOTA FISCAL"}, {146, "QUANTIDADE"}}));
    // The data start a line later than in the summary, under the two column heads. ITEM2's product
    // line has no U/M yet is printed as a product.
    EXPECT_EQ(p1.mid(8), QStringList({"D-00012 DEPOSITANTE DOZE",
                                       test::Colunas({{9, "01/2024"}, {17, "ITEM1"}, {34, "ITEM DE TESTE ITEM1"}, {90, "UN"}}),
                                       test::Colunas({{34, "C-00100"}, {42, "CLIENTE CEM"}, {98, "0001200101"}, {109, "0000000101"}, {139, direita("2")}}),
                                       test::Colunas({{34, "C-00101"}, {42, "CLIENTE CENTO E UM"}, {98, "0001200102"}, {109, "0000000102"}, {139, direita("4")}}),
                                       test::Colunas({{119, "Total"}, {139, direita("6")}}),
                                       test::Colunas({{17, "ITEM2"}, {34, "ITEM DE TESTE ITEM2"}}),
                                       test::Colunas({{34, "C-00100"}, {42, "CLIENTE CEM"}, {98, "0001200101"}, {109, "0000000101"}, {139, direita("1")}}),
                                       test::Colunas({{119, "Total"}, {139, direita("1")}})}));
    EXPECT_EQ(fins, 0);
}

// --- the demo road -------------------------------------------------------------------------------

namespace {

// The same window over the demo database, with no data written by the test.
class FaturadosDemo : public test::JanelaSobTeste<frmConZQDpf>
{
};

}   // namespace

TEST_F(FaturadosDemo, EachDepositorWithOrdersStartsAPageOfItsOwnInPdf)
{
    abre();
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    QStringList depositantes;
    // Collects the depositor codes: section 2 of "DP||00012*|…" is "00012*", and chopping its bold
    // mark leaves "00012".
    for (const QString &l : test::ConsultaOrdensTeste<frmConZQDpf>::linhasDe(g, g.fixedRows()))
        if (l.startsWith(QStringLiteral("DP|")))
            depositantes << l.section(QLatin1Char('|'), 2, 2).chopped(1);
    EXPECT_EQ(depositantes, QStringList({"00001", "00004"}));

    // The PDF is written into a temporary directory, which is removed when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("faturados.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString p1 = test::TextoPdf(pdf, 1), p2 = test::TextoPdf(pdf, 2);
    // TextoPdf returns an empty text when pdftotext fails or exits with an error.
    ASSERT_FALSE(p1.isEmpty()) << "pdftotext failed";
    for (const QString &p : {p1, p2})
        EXPECT_TRUE(p.contains(QStringLiteral("PRODUTOS FATURADOS POR DEPOSITANTE"))) << p.toStdString();
    // The regular expression needs a line break before "D-00001", so the depositor line starts a
    // line of its own.
    EXPECT_TRUE(p1.contains(QRegularExpression(QStringLiteral("\\nD-00001\\s+DISTRIBUIDORA PAULISTA")))) << p1.toStdString();
    EXPECT_FALSE(p1.contains(QStringLiteral("D-00004")));
    EXPECT_TRUE(p2.contains(QRegularExpression(QStringLiteral("\\nD-00004\\s+ATACADISTA NORDESTE")))) << p2.toStdString();
    // Two depositors give exactly two pages, so page 3 yields no text.
    EXPECT_TRUE(test::TextoPdf(pdf, 3).isEmpty());
    EXPECT_EQ(fins, 0);
}

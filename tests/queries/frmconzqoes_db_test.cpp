// "Ordens de Expedição sem Atendimento" driven as a user does: the band typed, options and buttons
// clicked, the grid read back with its row tags and bold cells, the report printed into the
// recorder (or a PDF file). Orders and services are written by the queries' fixture; the demo
// road runs on the demo database.

#include "ChamadorTeste.h"
#include "ConsultaOrdensTeste.h"
#include "ImpressaoTexto.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/frmGridAll.h"
#include "core/lookups/Consultas.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensSemAtendimento.h"
#include "queries/frmConZQOes.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;
using test::aparadas;
using test::Colunas;

namespace {

// Fixture for the consult: preparaDados writes the orders and services that the tests below read
// back. The helper consulta sets the layout check box and the grouping option, then presses
// "&Consultar", so each test reaches a result the way a user would.
class SemAtendimento : public test::ConsultaOrdensTeste<frmConZQOes>
{
protected:
    // Depositors 00012 and 00013 (00014 without its partner row), carriers 00200 and 00300
    // (00400 without its row), clients 00100 and 00101 (00102 without its row), items ITEM1 to
    // ITEM3 (ITEMX without its register row). Listed: 101, 102 and 107 (carrier 00200), 103
    // (00300, with ITEMX), 106 (00400, status "I"), 111 (unit 02), all of 00012, and 110 of
    // 00013 in unit 02, whose service row is of unit 01. Left out: 104 closed, 105 without
    // lines, 108 of a depositor without partner row, 109 in a service.
    void preparaDados() override
    {
        // The partner rows are written before any order. The semParceiro and semItem calls at the
        // end then take away only the rows that the blank names and the left-out item below rely
        // on.
        parceiros();
        const QString d12 = QStringLiteral("00012"), d13 = QStringLiteral("00013"), d14 = QStringLiteral("00014");
        const QString t2 = QStringLiteral("00200"), t3 = QStringLiteral("00300"), t4 = QStringLiteral("00400");
        // Order 101 has two lines of ITEM2. Per product they are summed to 3 (1 + 2), while per
        // order the item count is 2, so items are counted by code and not by line.
        auto o101 = ordem(QStringLiteral("0000000101"), d12, t2);
        linha(o101, QStringLiteral("ITEM1"), QStringLiteral("2.000"));
        linha(o101, QStringLiteral("ITEM2"), QStringLiteral("1.000"));
        linha(o101, QStringLiteral("ITEM2"), QStringLiteral("2.000"));
        grava(o101);
        auto o102 = ordem(QStringLiteral("0000000102"), d12, t2, QDate(2024, 1, 11), QStringLiteral("00101"));
        // This line takes ITEM1's sum past a thousand: 2 + 1500 + 3.6 = 1505.6, which is shown as
        // "1.506".
        linha(o102, QStringLiteral("ITEM1"), QStringLiteral("1500.000"));
        grava(o102);
        // Order 103 is listed per order with 2 items, but per product only its ITEM1 line appears,
        // because ITEMX loses its register row below.
        auto o103 = ordem(QStringLiteral("0000000103"), d12, t3, QDate(2024, 1, 12));
        linha(o103, QStringLiteral("ITEM1"), QStringLiteral("5.000"));
        linha(o103, QStringLiteral("ITEMX"), QStringLiteral("1.000"));
        grava(o103);
        // Closing order 104 keeps it out of the grid, but the F2 list still shows it.
        auto o104 = ordem(QStringLiteral("0000000104"), d12, t2);
        linha(o104, QStringLiteral("ITEM1"), QStringLiteral("8.000"));
        grava(encerrada(o104));
        // An order with no lines never reaches the grid, yet it stays in the F2 list.
        grava(ordem(QStringLiteral("0000000105"), d12, t2));
        // The status "I" does not filter the order out, since the select has no condition on
        // STATUS_OE.
        auto o106 = ordem(QStringLiteral("0000000106"), d12, t4, QDate(2024, 1, 13));
        linha(o106, QStringLiteral("ITEM3"), QStringLiteral("7.000"));
        o106.status = QStringLiteral("I");
        grava(o106);
        // The client of order 107 loses its row below, so its name, city and state come out blank
        // in the grid and in the report.
        auto o107 = ordem(QStringLiteral("0000000107"), d12, t2, QDate(2024, 1, 14), QStringLiteral("00102"));
        linha(o107, QStringLiteral("ITEM1"), QStringLiteral("3.600"));
        grava(o107);
        // Depositor 00014 loses its partner row, which keeps order 108 out of the grid but not out
        // of the F2 list.
        auto o108 = ordem(QStringLiteral("0000000108"), d14, t2);
        linha(o108, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        grava(o108);
        auto o109 = ordem(QStringLiteral("0000000109"), d12, t2);
        linha(o109, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        // The value returned by grava is what the service's ordem takes, so the order must be
        // written before it is tied to service "1".
        atendimento(QStringLiteral("1"), Estado::AConfirmar, d12).ordem(grava(o109));
        auto o110 = ordem(QStringLiteral("0000000110"), d13, t2, QDate(2024, 1, 16));
        o110.unidade = QStringLiteral("02");
        linha(o110, QStringLiteral("ITEM2"), QStringLiteral("9.000"));
        // The consult's NOT EXISTS matches services on both EMPRESA and UNIDADE, so order 110
        // stays in the grid. The F2 list still drops it, since that list ignores the unit.
        atendimento(QStringLiteral("2"), Estado::AConfirmar, d13).ordem(grava(o110));   // a service of unit 01
        // Order 111 shares depositor 00012 and carrier 00200 with order 101 but is in unit 02. The
        // unit change starts a new sub-group in the report.
        auto o111 = ordem(QStringLiteral("0000000111"), d12, t2);
        o111.unidade = QStringLiteral("02");
        linha(o111, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        grava(o111);

        // The letters name the partner kinds: D for the depositor, T for the carrier and C for the
        // client.
        semParceiro(QStringLiteral("D"), d14);
        semParceiro(QStringLiteral("T"), t4);
        semParceiro(QStringLiteral("C"), QStringLiteral("00102"));
        semItem(QStringLiteral("ITEMX"));
    }

    // The layout and grouping chosen, then "&Consultar".
    void consulta(bool porProduto, bool porTransportadora)
    {
        // A click toggles the check box, so it is clicked only when its state differs from the
        // wanted layout.
        if (ui().chkDetalhado->isChecked() != porProduto)
            clicaOpcao(ui().chkDetalhado);
        // The cast gives both branches of the conditional one pointer type. The option is clicked
        // on every call, even when it is already set.
        clicaOpcao(porTransportadora ? ui().optResumo_1 : static_cast<QAbstractButton *>(ui().optResumo_0));
        clica(ui().cmdConsultar);
    }
};

// A grid row per order: unit, detail key and name, order, emission, invoice, client and its
// name, city, state and the number of items.
QString porOrdem(const char *unidade, const char *chave, const char *nome, const char *numero, const char *emissao,
                 const char *cliente, const char *nomeCliente, const char *itens, bool cidade = true)
{
    // Example: numero "0001200101" with chave "T-00200" gives the cells T, 00200 and invoice
    // "0000000101", which is "00000" plus the last five digits. Without a city, the city and state
    // cells are empty strings.
    const QString n = QString::fromLatin1(numero), k = QString::fromLatin1(chave);
    return QStringList({QStringLiteral("OE"), QString::fromLatin1(unidade), k.left(1), k.mid(2), QString::fromLatin1(nome), n,
                        QString::fromLatin1(emissao), QStringLiteral("00000") + n.right(5), QStringLiteral("C"),
                        QString::fromLatin1(cliente), QString::fromLatin1(nomeCliente),
                        cidade ? QStringLiteral("SAO PAULO") : QString(), cidade ? QStringLiteral("SP") : QString(),
                        QString::fromLatin1(itens)})
        .join(QLatin1Char('|'));
}

// A trailing "*" marks a bold cell. A group row has the tag G1, an empty unit cell, then the kind,
// code and name, all in bold.
const QString GD12 = QStringLiteral("G1||D*|00012*|DEPOSITANTE DOZE*");
const QString GD13 = QStringLiteral("G1||D*|00013*|DEPOSITANTE TREZE*");
const QString GT2 = QStringLiteral("G1||T*|00200*|TRANSPORTADORA A*");
const QString GT3 = QStringLiteral("G1||T*|00300*|TRANSPORTADORA B*");
// With no partner row the name cell is empty and holds only its bold mark.
const QString GT4 = QStringLiteral("G1||T*|00400*|*");   // a carrier without its partner row

// One layout under test: its name for failure messages, the check box and option states, the
// expected title row and the expected data rows.
struct CasoLeiaute {
    const char *nome;
    bool produto, transportadora;
    QString titulos;
    QStringList linhas;
};

}   // namespace

// --- the fill ------------------------------------------------------------------------------------

TEST_F(SemAtendimento, BothLayoutsAndGroupings)
{
    const char *ta = "TRANSPORTADORA A", *doze = "DEPOSITANTE DOZE";
    // Inside a group, rows go by unit, then by the other partner's code, then by order number.
    // That is why unit 02's order 111 closes the 00012 group.
    const std::vector<CasoLeiaute> casos = {
        {"per order by depositor", false, false,
         "|Unidade|||Depositante/Transportadora|Ordem de Exp.|Emissão|Número NF|||Cliente|Cidade|UF|Nº de Itens",
         {GD12,
          porOrdem("01", "T-00200", ta, "0001200101", "10/01/2024", "00100", "CLIENTE CEM", "2"),
          porOrdem("01", "T-00200", ta, "0001200102", "11/01/2024", "00101", "CLIENTE CENTO E UM", "1"),
          porOrdem("01", "T-00200", ta, "0001200107", "14/01/2024", "00102", "", "1", false),   // a client without its row
          porOrdem("01", "T-00300", "TRANSPORTADORA B", "0001200103", "12/01/2024", "00100", "CLIENTE CEM", "2"),
          porOrdem("01", "T-00400", "", "0001200106", "13/01/2024", "00100", "CLIENTE CEM", "1"),   // status "I"
          porOrdem("02", "T-00200", ta, "0001200111", "10/01/2024", "00100", "CLIENTE CEM", "1"),   // same group, unit 02
          GD13,
          porOrdem("02", "T-00200", ta, "0001300110", "16/01/2024", "00100", "CLIENTE CEM", "1")}},
        {"per order by carrier", false, true,
         "|Unidade|||Transportadora/Depositante|Ordem de Exp.|Emissão|Número NF|||Cliente|Cidade|UF|Nº de Itens",
         {GT2,
          porOrdem("01", "D-00012", doze, "0001200101", "10/01/2024", "00100", "CLIENTE CEM", "2"),
          porOrdem("01", "D-00012", doze, "0001200102", "11/01/2024", "00101", "CLIENTE CENTO E UM", "1"),
          porOrdem("01", "D-00012", doze, "0001200107", "14/01/2024", "00102", "", "1", false),
          porOrdem("02", "D-00012", doze, "0001200111", "10/01/2024", "00100", "CLIENTE CEM", "1"),
          porOrdem("02", "D-00013", "DEPOSITANTE TREZE", "0001300110", "16/01/2024", "00100", "CLIENTE CEM", "1"),
          GT3,
          porOrdem("01", "D-00012", doze, "0001200103", "12/01/2024", "00100", "CLIENTE CEM", "2"),
          GT4,
          porOrdem("01", "D-00012", doze, "0001200106", "13/01/2024", "00100", "CLIENTE CEM", "1")}},
        {"per product by depositor", true, false, "|Unidade|||Depositante/Transportadora|Produto||U/M|Quantidade",
         {GD12,
          "PR|01|T|00200|TRANSPORTADORA A|ITEM1|ITEM DE TESTE ITEM1|UN|1.506",   // 2 + 1.500 + 3,6, then rounded
          "PR|01|T|00200|TRANSPORTADORA A|ITEM2|ITEM DE TESTE ITEM2|UN|3",
          "PR|01|T|00300|TRANSPORTADORA B|ITEM1|ITEM DE TESTE ITEM1|UN|5",      // ITEMX left out
          "PR|01|T|00400||ITEM3|ITEM DE TESTE ITEM3|UN|7",
          "PR|02|T|00200|TRANSPORTADORA A|ITEM1|ITEM DE TESTE ITEM1|UN|1",
          GD13,
          "PR|02|T|00200|TRANSPORTADORA A|ITEM2|ITEM DE TESTE ITEM2|UN|9"}},
        {"per product by carrier", true, true, "|Unidade|||Transportadora/Depositante|Produto||U/M|Quantidade",
         {GT2,
          "PR|01|D|00012|DEPOSITANTE DOZE|ITEM1|ITEM DE TESTE ITEM1|UN|1.506",
          "PR|01|D|00012|DEPOSITANTE DOZE|ITEM2|ITEM DE TESTE ITEM2|UN|3",
          "PR|02|D|00012|DEPOSITANTE DOZE|ITEM1|ITEM DE TESTE ITEM1|UN|1",
          "PR|02|D|00013|DEPOSITANTE TREZE|ITEM2|ITEM DE TESTE ITEM2|UN|9",
          GT3,
          "PR|01|D|00012|DEPOSITANTE DOZE|ITEM1|ITEM DE TESTE ITEM1|UN|5",
          GT4,
          "PR|01|D|00012|DEPOSITANTE DOZE|ITEM3|ITEM DE TESTE ITEM3|UN|7"}},
    };
    // The window is opened once, and all four layouts are consulted in turn on the same window.
    abre();
    for (const CasoLeiaute &c : casos) {
        consulta(c.produto, c.transportadora);
        // An assertion stops the loop, so a refused consult does not go on to report every later
        // check.
        ASSERT_TRUE(msgs.shown.isEmpty()) << c.nome << ": " << msgs.lastText().toStdString();
        const Grade &g = gradePrincipal();
        // Example: the per-order layout has 13 data columns, so 14 in all; the per-product layout
        // has 8, so 9 in all.
        EXPECT_EQ(g.cols(), (c.produto ? 8 : 13) + 1) << c.nome;   // and the tag column
        EXPECT_EQ(g.fixedRows(), 1) << c.nome;
        EXPECT_EQ(g.fixedCols(), 0) << c.nome;
        EXPECT_EQ(g.row(), 1) << c.nome;
        EXPECT_EQ(g.col(), 0) << c.nome;
        // Reading from row 0 takes the fixed title row, whose first cell is empty because it sits
        // over the tag column.
        EXPECT_EQ(linhasGrade(g, 0).value(0), c.titulos) << c.nome;
        EXPECT_EQ(linhasGrade(), c.linhas) << c.nome;
        // "CIG" means consult, print and export are all enabled. A dash in place of a letter marks
        // a disabled button.
        EXPECT_EQ(botoes(), QStringLiteral("CIG")) << c.nome;
        EXPECT_EQ(foco(), &g) << c.nome;
    }
    // The group row's columns are wide enough for their texts with blanks in front.
    const Grade &g = gradePrincipal();
    // This width is checked after the last case, grouped by carrier, whose first group row names
    // TRANSPORTADORA A.
    EXPECT_GE(g.colWidth(3), LarguraCelula(janela->font(), QString(10, QLatin1Char(' ')) + QStringLiteral("TRANSPORTADORA A")));
    EXPECT_EQ(fins, 0);
}

// The names and delivery addresses of a consult's clients and carriers are read a chunk of codes
// per statement before the fill, not one statement per client.
TEST_F(SemAtendimento, TheLookUpsOfManyClientsTakeAFewStatements)
{
    // Example: k = 7 writes order "0000000207" for client "00507". The width 2 with '0' fill keeps
    // every code the same length.
    for (int k = 0; k < 30; ++k) {
        auto o = ordem(QStringLiteral("00000002%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("00012"), QStringLiteral("00200"),
                       QDate(2024, 1, 10), QStringLiteral("005%1").arg(k, 2, 10, QLatin1Char('0')));
        linha(o, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        grava(o);
    }
    abre();
    for (const bool transportadora : {false, true}) {
        // The first consult switches the grouping. The count below measures only the second, plain
        // consult.
        consulta(false, transportadora);   // a grouping clicked consults at once
        // The counter is read before the click, so the difference covers only the statements of
        // one consult.
        const long antes = LeiturasDeEmpresas();
        clica(ui().cmdConsultar);
        ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        // The carriers' names (by depositor), the clients' names, their own rows and their
        // alternative addresses.
        EXPECT_LE(LeiturasDeEmpresas() - antes, 4) << transportadora;
        const QStringList linhas = linhasGrade();
        // Only the thirty new orders have a client code starting with 005, so each one must appear
        // exactly once.
        EXPECT_EQ(linhas.filter(QStringLiteral("|005")).size(), 30) << transportadora;
        // Order 102's client lies outside the new batch, yet its name is still filled in.
        EXPECT_TRUE(linhas.contains(porOrdem("01", transportadora ? "D-00012" : "T-00200",
                                             transportadora ? "DEPOSITANTE DOZE" : "TRANSPORTADORA A", "0001200102",
                                             "11/01/2024", "00101", "CLIENTE CENTO E UM", "1")))
            << transportadora;
    }
}

// --- the band ------------------------------------------------------------------------------------

TEST_F(SemAtendimento, TheBandPadsRefusesInOrderAndClears)
{
    // On opening, the focus is on the first date, only "&Consultar" is enabled and the grid is
    // hidden.
    abre();
    EXPECT_EQ(foco(), ui().txtInicial);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_FALSE(gradePrincipal().isVisible());
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Ordens de Expedição sem Atendimento - ")))
        << janela->windowTitle().toStdString();

    // A short code padded, a unit blank-padded, a six-digit date given its century.
    digita(ui().txtInicial, QStringLiteral("100124"));
    digita(ui().txtFinal, QStringLiteral("100124"));
    // The unit is blank-padded to eight characters. Unit "02" sorts below "A1      " as text, so
    // order 111 stays in range.
    digita(ui().txtUnidadeFinal, QStringLiteral("A1"));
    digita(ui().txtCódigoEmpresaInicial, QStringLiteral("12"));
    digita(ui().txtCódigoEmpresaFinal, QStringLiteral("12"));
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtInicial->text(), QStringLiteral("10/01/2024"));
    EXPECT_EQ(ui().txtUnidadeFinal->text(), QStringLiteral("A1      "));
    EXPECT_EQ(ui().txtCódigoEmpresaInicial->text(), QStringLiteral("00012"));
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QStringLiteral("0000000000"));
    // Only orders 101 and 111 fall on 10/01/2024 for depositor 00012 among those that are listed
    // at all.
    EXPECT_EQ(linhasGrade(), QStringList({GD12, porOrdem("01", "T-00200", "TRANSPORTADORA A", "0001200101", "10/01/2024",
                                                         "00100", "CLIENTE CEM", "2"),
                                          porOrdem("02", "T-00200", "TRANSPORTADORA A", "0001200111", "10/01/2024",
                                                   "00100", "CLIENTE CEM", "1")}));

    // Nothing in the selection: "Sem movimento"; nothing to print or export, and the check box
    // only moves the focus to "&Consultar".
    digita(ui().txtOrdemExpInicial, QStringLiteral("9999999998"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhasGrade(), QStringList({"|Sem movimento"}));
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    clicaOpcao(ui().chkDetalhado);
    EXPECT_EQ(foco(), ui().cmdConsultar);
    // A count of 14 columns is still the per-order layout, which shows that the check box did not
    // trigger a new consult.
    EXPECT_EQ(gradePrincipal().cols(), 14);   // not consulted again

    struct Recusa {
        const char *nome;
        std::vector<std::pair<QLineEdit *, QString>> campos;
        QString mensagem;
        QWidget *foco;
    };
    // When two bands are swapped together, the expected message shows the check order: dates,
    // units, depositors, carriers, then orders. The focus goes to the field that is blamed. For
    // the unit case, "abc" sorts above the default final unit because lower-case letters come
    // after upper-case ones, so the final unit is blamed.
    const std::vector<Recusa> recusas = {
        {"dates swapped", {{ui().txtInicial, "02022024"}, {ui().txtFinal, "01022024"}}, TextoDataFinalMenor, ui().txtFinal},
        {"no such day", {{ui().txtInicial, "31022024"}}, TextoDataInvalida, ui().txtInicial},
        {"a lower-case unit", {{ui().txtUnidadeInicial, "abc"}},
         "O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtUnidadeFinal},
        {"depositors and carriers swapped",
         {{ui().txtCódigoEmpresaInicial, "9"}, {ui().txtCódigoEmpresaFinal, "5"}, {ui().txtCódigoTranspInicial, "300"},
          {ui().txtCódigoTranspFinal, "200"}},
         "Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoEmpresaInicial},
        {"carriers and orders swapped",
         {{ui().txtCódigoTranspInicial, "300"}, {ui().txtCódigoTranspFinal, "200"}, {ui().txtOrdemExpInicial, "20"},
          {ui().txtOrdemExpFinal, "10"}},
         "Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoTranspInicial},
        {"orders swapped", {{ui().txtOrdemExpInicial, "20"}, {ui().txtOrdemExpFinal, "10"}},
         "Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtOrdemExpInicial},
    };
    for (const Recusa &r : recusas) {
        // "&Limpar" runs before each case so that only that case's fields differ from the defaults
        // checked below.
        clica(ui().cmdLimpar);
        EXPECT_EQ(foco(), ui().txtInicial) << r.nome;
        EXPECT_FALSE(ui().chkDetalhado->isChecked()) << r.nome;
        EXPECT_TRUE(ui().optResumo_0->isChecked()) << r.nome;
        EXPECT_EQ(ui().txtTipoTranspFinal->text(), QStringLiteral("T")) << r.nome;
        for (const auto &[campo, texto] : r.campos)
            digita(campo, texto);
        // The messages are cleared so that lastText can only be this case's refusal.
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.lastText(), r.mensagem) << r.nome;
        EXPECT_EQ(foco(), r.foco) << r.nome;
        EXPECT_EQ(botoes(), QStringLiteral("C--")) << r.nome;
    }
    EXPECT_EQ(fins, 0);
}

// The F2 list of order numbers ignores the unit when it leaves out orders that have a service.
TEST_F(SemAtendimento, F2ListsTheOrdersOfNoServiceWhateverTheUnit)
{
    abre();
    test::foca(ui().txtOrdemExpFinal);
    QStringList listadas;
    test::PressionaF2<frmGridAll>(*area, ui().txtOrdemExpFinal, [&](frmGridAll &l) {
        // The wait ends as soon as the list is filled or a message is shown, so a failed fill does
        // not leave the test waiting on a list that never comes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione um Nº de Ordem de Expedição"));
        const Grade &lista = *l.ui.grdconsulta;
        for (int k = 1; k < lista.rows(); ++k)
            listadas << lista.textMatrix(k, 0).trimmed();
        QPoint p;
        // Row 1 is order 107 (14/01/2024). Order 110 has a later date but is left out of the list.
        QWidget *w = l.ui.grdconsulta->localCelula(1, 0, &p);   // the latest emission first
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    // 109 (a service of its unit) and 110 (a service of another unit) are left out; the closed
    // order, the order without lines and the depositor without partner row stay.
    listadas.sort();
    EXPECT_EQ(listadas, QStringList({"0001200101", "0001200102", "0001200103", "0001200104", "0001200105", "0001200106",
                                     "0001200107", "0001200111", "0001400108"}));
    // The double-click copies the picked number into the field and moves the focus to
    // "&Consultar".
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), QStringLiteral("0001200107"));
    EXPECT_EQ(foco(), ui().cmdConsultar);
}

// The select is built from a snapshot of the band's texts and options alone, with no window open.
TEST_F(SemAtendimento, TheSelectForSqlServerAndForTheTestEngine)
{
    InstantaneoConsulta i;
    i.servidor = QStringLiteral("SQLSERVER");
    // An empty first date sets no lower bound. The final date "29022024", a leap day, becomes an
    // inclusive end at 23:59:59.
    i.textos = {
        {familia::Empresa, "01"}, {familia::UnidadeInicial, "        "}, {familia::UnidadeFinal, "ZZZZZZZZ"},
        {familia::TipoEmpresaInicial, "D"}, {familia::CodigoEmpresaInicial, "00000"},
        {familia::TipoEmpresaFinal, "D"}, {familia::CodigoEmpresaFinal, "99999"},
        {familia::TipoTranspInicial, "T"}, {familia::CodigoTranspInicial, "00000"},
        {familia::TipoTranspFinal, "T"}, {familia::CodigoTranspFinal, "99999"},
        {familia::OrdemExpInicial, "0000000000"}, {familia::OrdemExpFinal, "O'1"},
        {familia::DataInicial, ""}, {familia::DataFinal, "29022024"},
    };
    struct Caso {
        bool produto, transportadora;
        const char *ordem;
    };
    for (const Caso &c : {Caso{false, false, "ORDER BY 2,3,1,8,9,6"}, Caso{false, true, "ORDER BY 8,9,1,2,3,6"},
                          Caso{true, false, "ORDER BY 2,3,1,5,6,7"}, Caso{true, true, "ORDER BY 5,6,1,2,3,7"}}) {
        i.servidor = QStringLiteral("SQLSERVER");
        // Resumo 1 groups by carrier, and Detalhado 1 switches to the per-product layout.
        i.opcoes = {{familia::Resumo, c.transportadora ? 1 : 0}, {familia::Detalhado, c.produto ? 1 : 0}};
        const QString sql = ConsultaOrdensSemAtendimento().principal(i);
        EXPECT_TRUE(sql.endsWith(QLatin1String(c.ordem))) << sql.toStdString();
        // The regular expression accepts the concatenation with or without blanks around "+". The
        // kind and the code are compared as one string, for example 'T00000'.
        EXPECT_TRUE(sql.contains(QRegularExpression(QStringLiteral("ORDEMEXP.TIPO_TRANS ?\\+ ?ORDEMEXP.TRANSPORTADORA >= 'T00000'"))))
            << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE <= '2024/02/29 23:59:59'"))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("DATA_EMISSAO_OE >=")));   // no first date: no bound
        EXPECT_TRUE(sql.contains(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE IS NULL")));
        // Matching on both company and unit is what keeps order 110, whose service belongs to
        // another unit, in the grid.
        EXPECT_TRUE(sql.contains(QStringLiteral("NOT EXISTS (SELECT * FROM ATENDIMENTODET WHERE ATENDIMENTODET.EMPRESA = "
                                                "ORDEMEXP.EMPRESA AND ATENDIMENTODET.UNIDADE = ORDEMEXP.UNIDADE")))
            << sql.toStdString();
        // ENGAITCD appears only in the per-product select.
        EXPECT_EQ(sql.contains(QStringLiteral("ENGAITCD")), c.produto);
        EXPECT_FALSE(sql.contains(QStringLiteral("STATUS_OE")));
        EXPECT_FALSE(sql.contains(QStringLiteral("O'1")));   // a typed apostrophe never reaches the text
        // The same snapshot runs on the test engine.
        i.servidor = servidor();
        // The same snapshot, switched to the test engine's server, must give a select that opens
        // without throwing.
        EXPECT_NO_THROW(bd().openRecordset(ConsultaOrdensSemAtendimento().principal(i)));
    }
}

// --- other stations ----------------------------------------------------------------------------

TEST_F(SemAtendimento, AnotherStationsUncommittedServiceIsNotSeenAndDoesNotWait)
{
    // A second connection acts as another station and writes the service inside its own
    // transaction.
    std::unique_ptr<dao::Database> outra = tdb->open();
    abre();
    const QString o101 = QStringLiteral("0001200101");
    {
        dao::Transaction t(*outra);
        // The service for order 101 is written but not yet committed while the consult below runs.
        test::MontaAtendimento(*outra, servidor(), QStringLiteral("9"), Estado::AConfirmar, QStringLiteral("00012"))
            .ordem(o101);
        consulta(false, false);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        // While uncommitted, the other station's service neither hides order 101 nor blocks the
        // consult.
        EXPECT_TRUE(linhasGrade().join(QLatin1Char('\n')).contains(o101));
        EXPECT_EQ(botoes(), QStringLiteral("CIG"));
        t.commit();
    }
    // After the commit, the same consult leaves order 101 out, while order 102 is still listed.
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_FALSE(linhasGrade().join(QLatin1Char('\n')).contains(o101)) << linhasGrade().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhasGrade().join(QLatin1Char('\n')).contains(QStringLiteral("0001200102")));
}

// --- the report --------------------------------------------------------------------------------

namespace {

// The report line of an order: number, emission, invoice, client, its name, city and state, and
// the number of items ending at column 155.
QString linhaOrdem(const char *numero, const char *emissao, const char *cliente, const char *nome, const char *itens,
                   bool cidade = true)
{
    const QString n = QString::fromLatin1(numero);
    // The state cell without a city is two blanks, so the item count still starts at 143.
    // Right-justified to 13, it ends at 143 + 13 - 1 = 155.
    return SemBrancosFinais(Colunas({{12, n}, {23, QString::fromLatin1(emissao)}, {34, QStringLiteral("00000") + n.right(5)},
                                {45, QStringLiteral("C-") + QLatin1String(cliente)}, {53, QString::fromLatin1(nome)},
                                {109, cidade ? QStringLiteral("SAO PAULO") : QString()},
                                {140, cidade ? QStringLiteral("SP") : QStringLiteral("  ")},
                                {143, QString::fromLatin1(itens).rightJustified(13)}}));
}

}   // namespace

TEST_F(SemAtendimento, TheReportOnAShortPage)
{
    abre();
    consulta(false, false);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));

    test::ScriptedPrintDialog dialogo;
    // Twenty lines per page force the nine-order result onto three pages.
    dialogo.recorder->defineLinhas(85, 20);
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // After printing, the focus moves to the end button, and the result stays with all three
    // buttons enabled.
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 3);
    const QStringList p1 = aparadas(paginas[0]);
    // The header: the title with its suffix at 37, the selection, the group, sub-group and
    // column titles (the empty lines are not kept by the recorder).
    EXPECT_TRUE(p1.value(2).startsWith(QStringLiteral("ORDENS DE EXPEDIÇÃO SEM ATENDIMENTO  - DETALHADO POR ORDEM DE "
                                                      "EXPEDIÇÃO - AGRUPADO POR DEPOSITANTE")))
        << p1.value(2).toStdString();
    EXPECT_EQ(p1.value(3), Colunas({{1, "EMISSÃO : TODAS "}, {42, "UNIDADE DE:          ATÉ ZZZZZZZZ"},
                               {79, "DEPOSITANTE DE: 00000 ATÉ 99999"}, {114, "TRANSPORTADORA DE: 00000 ATÉ 99999"}}));
    EXPECT_EQ(p1.value(4), QStringLiteral("ORDEM DE EXPEDIÇÃO DE: 0000000000 ATÉ 9999999999"));
    EXPECT_EQ(p1.value(5), QStringLiteral("DEPOSITANTE"));
    EXPECT_EQ(p1.value(6), QStringLiteral("  UNIDADE  TRANSPORTADORA"));
    EXPECT_EQ(p1.value(7), Colunas({{12, "ORDEM EXP.  EMISSÃO  NOTA FISCAL CLIENTE"}, {109, "CIDADE"}, {140, "UF    NRO. ITENS"}}));
    // The rule of 155 dashes closes the header and matches the report's full width.
    EXPECT_EQ(p1.value(8), QString(155, QLatin1Char('-')));

    // The rows over the pages: a row starts a new page when the counter plus 3 reaches the 20
    // lines, so a page holds at most 18 counted lines.
    const auto sub = [](const char *unidade, const char *chave, const char *nome) {
        return SemBrancosFinais(Colunas({{3, QLatin1String(unidade)}, {12, QLatin1String(chave)}, {20, QLatin1String(nome)}}));
    };
    const QList<QStringList> esperadas = {
        {"D-00012 DEPOSITANTE DOZE", sub("01", "T-00200", "TRANSPORTADORA A"),
         linhaOrdem("0001200101", "10/01/2024", "00100", "CLIENTE CEM", "2"),
         linhaOrdem("0001200102", "11/01/2024", "00101", "CLIENTE CENTO E UM", "1"),
         linhaOrdem("0001200107", "14/01/2024", "00102", "", "1", false)},
        {sub("01", "T-00300", "TRANSPORTADORA B"), linhaOrdem("0001200103", "12/01/2024", "00100", "CLIENTE CEM", "2"),
         sub("01", "T-00400", ""), linhaOrdem("0001200106", "13/01/2024", "00100", "CLIENTE CEM", "1"),
         sub("02", "T-00200", "TRANSPORTADORA A"), linhaOrdem("0001200111", "10/01/2024", "00100", "CLIENTE CEM", "1")},
        // The group row empties the sub-group: the same unit and carrier print their line again.
        {"D-00013 DEPOSITANTE TREZE", sub("02", "T-00200", "TRANSPORTADORA A"),
         linhaOrdem("0001300110", "16/01/2024", "00100", "CLIENTE CEM", "1")},
    };
    for (int k = 0; k < paginas.size(); ++k) {
        const QStringList p = aparadas(paginas[k]);
        // Comparing the column titles on every page shows that each page repeats the header.
        EXPECT_EQ(p.mid(0, 9).value(7), p1.value(7)) << "page " << k + 1;   // each page has its header
        // Everything after the nine header lines is the page's body.
        EXPECT_EQ(p.mid(9), esperadas.value(k)) << "page " << k + 1;
    }
    EXPECT_EQ(paginas[0].value(11).size(), 155);   // the number of items ends at column 155

    // Per product, grouped by carrier: one sub-group line for equal keys, a new one when only
    // the unit changes.
    consulta(true, true);
    test::ScriptedPrintDialog outro;
    outro.recorder->defineLinhas(85, 60);
    clica(ui().cmdImprimir);
    const QStringList q = aparadas(outro.recorder->paginas().value(0));
    EXPECT_TRUE(q.value(2).startsWith(QStringLiteral("ORDENS DE EXPEDIÇÃO SEM ATENDIMENTO  - DETALHADO POR PRODUTO - AGRUPADO POR "
                                                     "TRANSPORTADORA ")))
        << q.value(2).toStdString();
    EXPECT_EQ(q.value(5), QStringLiteral("TRANSPORTADORA"));
    EXPECT_EQ(q.value(6), QStringLiteral("  UNIDADE  DEPOSITANTE"));
    EXPECT_EQ(q.value(7), Colunas({{20, "PRODUTO"}, {93, "U/M"}, {146, "QUANTIDADE"}}));
    const auto produto = [](const char *item, const char *quantidade) {
        // The quantity is right-justified to 17 from column 139, so it also ends at 155.
        return Colunas({{20, QLatin1String(item)}, {37, QStringLiteral("ITEM DE TESTE ") + QLatin1String(item)}, {93, "UN"},
                   {139, QString::fromLatin1(quantidade).rightJustified(17)}});
    };
    // The unit change from 01 to 02 prints a new sub-group line even though depositor 00012 is the
    // same. ITEM2 of unit 01 appears once, with 3.
    EXPECT_EQ(q.mid(9, 8), QStringList({"T-00200 TRANSPORTADORA A", sub("01", "D-00012", "DEPOSITANTE DOZE"),
                                        produto("ITEM1", "1.506"), produto("ITEM2", "3"),
                                        sub("02", "D-00012", "DEPOSITANTE DOZE"), produto("ITEM1", "1"),
                                        sub("02", "D-00013", "DEPOSITANTE TREZE"), produto("ITEM2", "9")}));
    EXPECT_EQ(fins, 0);
}

// The report follows the consult; the band edited after it takes the result off the screen with
// its print and export, and the check box then runs nothing.
TEST_F(SemAtendimento, TheReportFollowsTheConsultAndAnEditedBandTakesTheResultAway)
{
    abre();
    consulta(false, false);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    // The report mirrors the grid's layout and grouping: per order, by depositor.
    const QStringList p = aparadas(dialogo.recorder->paginas().value(0));
    EXPECT_TRUE(p.value(2).contains(QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO - AGRUPADO POR DEPOSITANTE")))
        << p.value(2).toStdString();
    EXPECT_TRUE(p.value(3).startsWith(QStringLiteral("EMISSÃO : TODAS "))) << p.value(3).toStdString();
    EXPECT_EQ(p.value(7), Colunas({{12, "ORDEM EXP.  EMISSÃO  NOTA FISCAL CLIENTE"}, {109, "CIDADE"}, {140, "UF    NRO. ITENS"}}));
    EXPECT_EQ(p.value(11), linhaOrdem("0001200101", "10/01/2024", "00100", "CLIENTE CEM", "2"));

    // Typing in the band drops the result at once: the grid is hidden, and print and export are
    // disabled.
    digita(ui().txtInicial, QStringLiteral("01022024"));
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_FALSE(gradePrincipal().isVisible());
    digita(ui().txtFinal, QStringLiteral("01012024"));
    // With the dates now swapped, the check box click still shows no message, because it no longer
    // consults anything.
    clicaOpcao(ui().chkDetalhado);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // Only "&Consultar" validates the band and reports the swapped dates.
    clica(ui().cmdConsultar);
    EXPECT_EQ(msgs.lastText(), TextoDataFinalMenor);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
}

// --- the demo road -------------------------------------------------------------------------------

namespace {

// Runs on the demo database instead of the fixture's orders, and adds nothing to the base class.
class SemAtendimentoDemo : public test::ConsultaOrdensDemo<frmConZQOes>
{
};

}   // namespace

TEST_F(SemAtendimentoDemo, GroupedByCarrierOnScreenInPrintAndInPdf)
{
    abre();
    // A real mouse click, at a point on the button's left part halfway down, sets the carrier
    // grouping.
    QTest::mouseClick(ui().optResumo_1, Qt::LeftButton, {}, QPoint(8, ui().optResumo_1->height() / 2));
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    // Reading from the number of fixed rows skips the title row.
    const QStringList linhas = linhasGrade(g, g.fixedRows());
    ASSERT_GE(linhas.size(), 4) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.value(0), QStringLiteral("G1||T*|00001*|TRANSPORTADORA RODOBRAS LTDA*"));
    EXPECT_TRUE(linhas.value(1).startsWith(
        QStringLiteral("OE|01|D|00004|ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA|0000491009|")))
        << linhas.value(1).toStdString();

    // Printed: each carrier's line is followed by the unit and the query demo's depositor.
    const QString subgrupo = QStringLiteral("  01       D-00004 ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA");
    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p1 = aparadas(dialogo.recorder->paginas().value(0));
        int grupos = 0;
        // From index 9 on, past the header, each line starting with "T-" is a carrier's group
        // line, and the line after it must be the sub-group.
        for (qsizetype k = 9; k < p1.size(); ++k)
            if (p1[k].startsWith(QLatin1String("T-"))) {
                ++grupos;
                EXPECT_EQ(p1.value(k + 1), subgrupo) << p1.join(QLatin1Char('\n')).toStdString();
            }
        // At least two carriers must be found, so the check runs on more than one group.
        EXPECT_GE(grupos, 2);
    }
    // The same to a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sematendimento.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        // The dialog prints to the PDF file. The file is read only after this block has destroyed
        // the dialog object.
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString texto = test::TextoPdfPagina1(pdf);
    // An empty text means the extraction failed, and the later checks would say nothing.
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    // The title's two blanks before the suffix may come out as any whitespace after extraction, so
    // "\s+" is used.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral(
        "ORDENS DE EXPEDIÇÃO SEM ATENDIMENTO\\s+- DETALHADO POR ORDEM DE EXPEDIÇÃO - AGRUPADO POR TRANSPORTADORA"))))
        << texto.toStdString();
    // Exactly two carriers are followed, on the next line, by unit 01 and depositor 00004, the
    // same pattern checked in the printed pages.
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("T-0000\\d [^\\n]*\\n\\s*01\\s+D-00004 ATACADISTA"))), 2)
        << texto.toStdString();
    EXPECT_EQ(fins, 0);
}

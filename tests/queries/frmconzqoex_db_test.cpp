// "Ordens de Expedição em Expedição" driven as a user does: the band typed, options and buttons
// clicked, the grid read back with its row tags and bold cells, the report printed into the
// recorder (or a PDF file). Services and orders are written by the queries' fixture; the demo
// road runs on the demo database.

#include "CapacidadeGrade.h"
#include "ConsultaOrdensTeste.h"
#include "ChamadorTeste.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "ImpressaoTexto.h"
#include "ScriptedPrintDialog.h"
#include "TextoPdf.h"
#include "JanelaDoMenu.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "shell/mdiMain.h"
#include "core/forms/JanelaConsulta.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensEmExpedicao.h"
#include "queries/frmConZQOex.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;
using test::aparadas;
using test::Colunas;

namespace {

// A service in shipping's row: unit, number, emission and confirmation dates, the print date.
QString servicoExpedicao(const char *numero, const char *impressao = "")
{
    // Each cell follows the row tag after a '|', and the bold cells carry a trailing '*'. Given no
    // print date, the last cell is a bare '*'; given one, that date fills it.
    return QStringLiteral("AT|01*|||%1*|01/03/2024*|01/03/2024*|%2*").arg(QLatin1String(numero), QLatin1String(impressao));
}

// The fixture writes its services and orders in preparaDados, and each test opens the window with
// abre() before driving it. consulta() then clicks the detail and grouping options and consults.
// The expected rows in the tests below follow from this data: which services and orders are left
// out, and how quantities are summed per product.
class Expedicao : public test::ConsultaOrdensTeste<frmConZQOex>
{
protected:
    // Depositors 00012 and 00013 (00014 without its partner row), carriers 00200 and 00300
    // (00400 without its row), items ITEM1 to ITEM3 (ITEMX without its register row).
    //   service 1 (00012, confirmed, not printed): orders 101, 102, 106 of carrier 00200 (ITEM1 in
    //     all three), 103 of 00300 (with ITEMX), 104 closed, 105 without lines;
    //   service 2 (00012, printed): 107 of carrier 00400;
    //   service 3 (00013, not confirmed) and 4 (00013, closed): never listed;
    //   service 5 (00013, confirmed): 110 of carrier 00300;
    //   service 6 (00014, confirmed): its depositor has no partner row.
    void preparaDados() override
    {
        parceiros();
        // Depositor and carrier codes are five-character strings, the same width the band pads
        // typed codes to, as in "9" becoming "00009".
        const QString d12 = QStringLiteral("00012"), d13 = QStringLiteral("00013"), d14 = QStringLiteral("00014");
        const QString t2 = QStringLiteral("00200"), t3 = QStringLiteral("00300"), t4 = QStringLiteral("00400");
        // Order 101 has ITEM2 on two lines, 1 and 2. The product levels sum them, so ITEM2 shows 3
        // both in the per-product row and under order 101 at level 2. At level 0 the order counts
        // 2 items, not 3 lines.
        auto o101 = ordem(QStringLiteral("0000000101"), d12, t2);
        linha(o101, QStringLiteral("ITEM1"), QStringLiteral("2.000"));
        linha(o101, QStringLiteral("ITEM2"), QStringLiteral("1.000"));
        linha(o101, QStringLiteral("ITEM2"), QStringLiteral("2.000"));
        // The fifth argument sets the client: order 102 is the only one shown under client 00101,
        // and every other order shows client 00100.
        auto o102 = ordem(QStringLiteral("0000000102"), d12, t2, QDate(2024, 1, 11), QStringLiteral("00101"));
        // A quantity of 1500 shows as "1.500". Added to 101's 2 and 106's 3,6, it gives ITEM1's
        // 1505,6, shown rounded as "1.506".
        linha(o102, QStringLiteral("ITEM1"), QStringLiteral("1500.000"));
        // ITEMX has no register row. Level 0 still counts it in order 103's item count of 2, but
        // no product level lists it.
        auto o103 = ordem(QStringLiteral("0000000103"), d12, t3, QDate(2024, 1, 12));
        linha(o103, QStringLiteral("ITEM1"), QStringLiteral("5.000"));
        linha(o103, QStringLiteral("ITEMX"), QStringLiteral("1.000"));
        auto o104 = ordem(QStringLiteral("0000000104"), d12, t2);
        linha(o104, QStringLiteral("ITEM1"), QStringLiteral("8.000"));
        // A closed order is never listed, even inside a listed service.
        encerrada(o104);
        // Order 105 has no lines, and no level lists it.
        auto o105 = ordem(QStringLiteral("0000000105"), d12, t2);
        // Order 106 is the only one emitted on its day, which the date-pair test selects on its
        // own.
        auto o106 = ordem(QStringLiteral("0000000106"), d12, t2, QDate(2024, 1, 15));
        // Level 2 shows 3,6 rounded to 4 under order 106.
        linha(o106, QStringLiteral("ITEM1"), QStringLiteral("3.600"));
        // State AImprimir is the confirmed, unprinted service that the grid lists. Its orders
        // split under carriers 00200 and 00300, so service 1's row appears once under each carrier
        // group.
        atendimento(QStringLiteral("1"), Estado::AImprimir, d12)
            .ordem(grava(o101)).ordem(grava(o102)).ordem(grava(o103)).ordem(grava(o104)).ordem(grava(o105)).ordem(grava(o106));

        auto o107 = ordem(QStringLiteral("0000000107"), d12, t4);
        linha(o107, QStringLiteral("ITEM3"), QStringLiteral("7.000"));
        // Service 2 has a print date. It is listed unless "A Imprimir" is ticked, and always under
        // carrier 00400, whose name cell stays empty.
        atendimento(QStringLiteral("2"), Estado::AEncerrar, d12).ordem(grava(o107));

        auto o108 = ordem(QStringLiteral("0000000108"), d13, t3);
        linha(o108, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        // Service 3 is not confirmed, so it stays out of the grid. Another test confirms it from a
        // second connection to bring it in.
        atendimento(QStringLiteral("3"), Estado::AConfirmar, d13).ordem(grava(o108));
        auto o109 = ordem(QStringLiteral("0000000109"), d13, t3);
        linha(o109, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        atendimento(QStringLiteral("4"), Estado::Encerrado, d13).ordem(grava(o109));
        auto o110 = ordem(QStringLiteral("0000000110"), d13, t3);
        linha(o110, QStringLiteral("ITEM2"), QStringLiteral("9.000"));
        // Service 5 is the only one of depositor 00013. It places 00013 under carrier 00300 in the
        // carrier-first groupings.
        atendimento(QStringLiteral("5"), Estado::AImprimir, d13).ordem(grava(o110));
        auto o111 = ordem(QStringLiteral("0000000111"), d14, t2);
        linha(o111, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        atendimento(QStringLiteral("6"), Estado::AImprimir, d14).ordem(grava(o111));

        // With these rows gone, depositor 00014's service 6 drops out of the grid and the service
        // list. Carrier 00400 still shows, with an empty name. So a missing depositor row hides
        // the service, while a missing carrier row does not.
        semParceiro(QStringLiteral("D"), d14);
        semParceiro(QStringLiteral("T"), t4);
        semItem(QStringLiteral("ITEMX"));
    }

    // The detail level and grouping chosen, then "&Consultar".
    void consulta(int detalhe = 0, int resumo = 0)
    {
        // detalhe indexes these four options and must be 0 to 3.
        const QList<QAbstractButton *> detalhes = {ui().optDetalhe_0, ui().optDetalhe_1, ui().optDetalhe_2, ui().optDetalhe_3};
        clicaOpcao(detalhes[detalhe]);
        // Any non-zero resumo picks the carrier-first grouping. The cast gives both branches of
        // the conditional one type.
        clicaOpcao(resumo == 0 ? static_cast<QAbstractButton *>(ui().optResumo_0) : ui().optResumo_1);
        // Once a result is on screen, an option click already consults again. The final click
        // makes sure a first consult happens and that the last one runs with both options set.
        clica(ui().cmdConsultar);
    }
};

// Depositor 00013 as a first-level group row, as the depositor-first layouts show it.
const QString G13 = QStringLiteral("G1||D*|00013*|DEPOSITANTE TREZE*");
// Carrier 00400 as a second-level row, under depositor 00012 in the depositor-first layouts.
const QString T4 = QStringLiteral("G2||T*|00400*|*");   // a carrier without its partner row

// One level and grouping pair, with the data rows expected from linhasGrade() below its title
// rows.
struct CasoNivel {
    const char *nome;
    int detalhe, resumo;
    int titulos;   // fixed rows at the end
    // The data rows in grid order, each rendered as a tag followed by '|'-joined cells.
    QStringList linhas;
};

}   // namespace

// --- the fill ------------------------------------------------------------------------------------

TEST_F(Expedicao, TheFourLevelsAndTwoGroupings)
{
    // The cells every order row of client 00100 starts with. Level 0 appends order, emission,
    // invoice, city, state and item count, and level 3 appends order, invoice and quantity.
    const QString oe = QStringLiteral("OE||C|00100|CLIENTE CEM|");
    const QString gp1 = QStringLiteral("GP|||ITEM1*|ITEM DE TESTE ITEM1*|UN*");
    const QString gp2 = QStringLiteral("GP|||ITEM2*|ITEM DE TESTE ITEM2*|UN*");
    const QString gp3 = QStringLiteral("GP|||ITEM3*|ITEM DE TESTE ITEM3*|UN*");
    // The level-3 closing row of a product, with a bold "Total" and the product's sum in that
    // service.
    const auto total = [](const char *q) { return QStringLiteral("TT||||||Total*|%1*").arg(QLatin1String(q)); };
    // The level-2 order row: bold client code, name and order number, then emission, invoice, city
    // and state.
    const auto go = [](const char *cliente, const char *nome, const char *numero, const char *emissao, const char *nota) {
        return QStringLiteral("GO||C*|%1*|%2*|%3*|%4|%5|SAO PAULO|SP")
            .arg(QLatin1String(cliente), QLatin1String(nome), QLatin1String(numero), QLatin1String(emissao), QLatin1String(nota));
    };
    const QString g1T2 = QStringLiteral("G1||T*|00200*|TRANSPORTADORA A*");
    const QString g1T3 = QStringLiteral("G1||T*|00300*|TRANSPORTADORA B*");
    const QString g1T4 = QStringLiteral("G1||T*|00400*|*");
    const QString g2D12 = QStringLiteral("G2||D*|00012*|DEPOSITANTE DOZE*");
    const QString g2D13 = QStringLiteral("G2||D*|00013*|DEPOSITANTE TREZE*");
    // Depositor first puts the depositor in G1 and the carrier in G2, and carrier first swaps
    // them. A BR row comes only before a new first-level group, never between second-level groups
    // of the same first-level one. Levels 0 and 1 have four title rows, and levels 2 and 3 have
    // five.
    const std::vector<CasoNivel> casos = {
        {"per order, depositor first", 0, 0, 4,
         {G12, T2, servicoExpedicao("0000000001"),
          oe + "0001200101|10/01/2024|0000000101|SAO PAULO|SP|2",
          "OE||C|00101|CLIENTE CENTO E UM|0001200102|11/01/2024|0000000102|SAO PAULO|SP|1",
          oe + "0001200106|15/01/2024|0000000106|SAO PAULO|SP|1",
          T3, servicoExpedicao("0000000001"),
          oe + "0001200103|12/01/2024|0000000103|SAO PAULO|SP|2",   // ITEMX counts here
          T4, servicoExpedicao("0000000002", "01/03/2024"),
          oe + "0001200107|10/01/2024|0000000107|SAO PAULO|SP|1",
          BR, G13, T3, servicoExpedicao("0000000005"),
          oe + "0001300110|10/01/2024|0000000110|SAO PAULO|SP|1"}},
        {"per product, carrier first", 1, 1, 4,
         {g1T2, g2D12, servicoExpedicao("0000000001"),
          "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|1.506",   // 2 + 1.500 + 3,6 summed, then rounded
          "PR|||ITEM2|ITEM DE TESTE ITEM2|UN|3",
          BR, g1T3, g2D12, servicoExpedicao("0000000001"),
          "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|5",
          g2D13, servicoExpedicao("0000000005"),
          "PR|||ITEM2|ITEM DE TESTE ITEM2|UN|9",
          BR, g1T4, g2D12, servicoExpedicao("0000000002", "01/03/2024"),
          "PR|||ITEM3|ITEM DE TESTE ITEM3|UN|7"}},
        {"orders with their products, depositor first", 2, 0, 5,
         {G12, T2, servicoExpedicao("0000000001"),
          go("00100", "CLIENTE CEM", "0001200101", "10/01/2024", "0000000101"),
          "PR|||ITEM1|ITEM DE TESTE ITEM1||UN|2",
          "PR|||ITEM2|ITEM DE TESTE ITEM2||UN|3",
          go("00101", "CLIENTE CENTO E UM", "0001200102", "11/01/2024", "0000000102"),
          "PR|||ITEM1|ITEM DE TESTE ITEM1||UN|1.500",
          go("00100", "CLIENTE CEM", "0001200106", "15/01/2024", "0000000106"),
          "PR|||ITEM1|ITEM DE TESTE ITEM1||UN|4",
          T3, servicoExpedicao("0000000001"),
          go("00100", "CLIENTE CEM", "0001200103", "12/01/2024", "0000000103"),
          "PR|||ITEM1|ITEM DE TESTE ITEM1||UN|5",
          T4, servicoExpedicao("0000000002", "01/03/2024"),
          go("00100", "CLIENTE CEM", "0001200107", "10/01/2024", "0000000107"),
          "PR|||ITEM3|ITEM DE TESTE ITEM3||UN|7",
          BR, G13, T3, servicoExpedicao("0000000005"),
          go("00100", "CLIENTE CEM", "0001300110", "10/01/2024", "0000000110"),
          "PR|||ITEM2|ITEM DE TESTE ITEM2||UN|9"}},
        {"products with their orders, depositor first", 3, 0, 5,
         {G12, T2, servicoExpedicao("0000000001"),
          gp1, oe + "0001200101|0000000101|2", "OE||C|00101|CLIENTE CENTO E UM|0001200102|0000000102|1.500",
          oe + "0001200106|0000000106|4", total("1.506"),
          gp2, oe + "0001200101|0000000101|3", total("3"),
          T3, servicoExpedicao("0000000001"), gp1, oe + "0001200103|0000000103|5", total("5"),
          T4, servicoExpedicao("0000000002", "01/03/2024"), gp3, oe + "0001200107|0000000107|7", total("7"),
          BR, G13, T3, servicoExpedicao("0000000005"), gp2, oe + "0001300110|0000000110|9", total("9")}},
        {"products with their orders, carrier first", 3, 1, 5,
         {g1T2, g2D12, servicoExpedicao("0000000001"),
          gp1, oe + "0001200101|0000000101|2", "OE||C|00101|CLIENTE CENTO E UM|0001200102|0000000102|1.500",
          oe + "0001200106|0000000106|4", total("1.506"),
          gp2, oe + "0001200101|0000000101|3", total("3"),
          BR, g1T3, g2D12, servicoExpedicao("0000000001"), gp1, oe + "0001200103|0000000103|5", total("5"),
          g2D13, servicoExpedicao("0000000005"), gp2, oe + "0001300110|0000000110|9", total("9"),
          BR, g1T4, g2D12, servicoExpedicao("0000000002", "01/03/2024"), gp3, oe + "0001200107|0000000107|7", total("7")}},
    };
    // The window stays open across all five cases, so each consult replaces the previous grid in
    // place.
    abre();
    for (const CasoNivel &c : casos) {
        consulta(c.detalhe, c.resumo);
        // ASSERT stops at the first case that shows a message, since the grid checks after it
        // would be meaningless.
        ASSERT_TRUE(msgs.shown.isEmpty()) << c.nome << ": " << msgs.lastText().toStdString();
        const Grade &g = gradePrincipal();
        EXPECT_EQ(g.fixedRows(), c.titulos) << c.nome;
        // After a fill, the current row is the first data row, right under the titles.
        EXPECT_EQ(g.row(), c.titulos) << c.nome;
        EXPECT_EQ(linhasGrade(), c.linhas) << c.nome;
        // "CIG" is the button string of a filled result. "C--", in the later tests, goes with an
        // empty result or a refusal.
        EXPECT_EQ(botoes(), QStringLiteral("CIG")) << c.nome;
        EXPECT_EQ(foco(), &g) << c.nome;
    }
    // Level 2 keeps column 9 empty and at width 0: the export leaves it out.
    consulta(2, 0);
    EXPECT_EQ(gradePrincipal().colWidth(9), 0);
    EXPECT_GT(gradePrincipal().colWidth(8), 0);
    EXPECT_EQ(fins, 0);
}

TEST_F(Expedicao, TitleRowsAndAnOptionReRunsAShownResult)
{
    // Carrier first puts "Transportadora" on the first title row and "Depositante" on the second.
    abre();
    consulta(3, 1);
    const Grade &g = gradePrincipal();
    EXPECT_EQ(linhasGrade(g, 0).mid(0, 5),
              QStringList({"||||Transportadora", "||||Depositante", "|Unidade|||Atendimento|Emissão|Confirmação|Impressão",
                           "|||Produto||U/M", "||||Cliente|Ordem de Exp.|Número NF|Quantidade"}));
    // With a result on screen a click on an option consults again at once.
    clicaOpcao(ui().optDetalhe_0);
    EXPECT_EQ(g.fixedRows(), 4);
    EXPECT_EQ(linhasGrade().value(3).section(QLatin1Char('|'), 0, 0), QStringLiteral("OE"));
    // The client title row switches to the level-0 columns, ending in the item count.
    EXPECT_EQ(linhasGrade(g, 0).value(3), QStringLiteral("||||Cliente|Ordem de Exp.|Emissão|Número NF|Cidade|UF|Nº de Itens"));
}

TEST_F(Expedicao, AImprimirDatesAndAnEmptyResult)
{
    abre();
    // "A Imprimir": the printed service 2 is left out.
    clicaOpcao(ui().chkImpressa);
    EXPECT_TRUE(ui().chkImpressa->isChecked());
    consulta(0, 0);
    QStringList linhas = linhasGrade();
    // Only service 2 carries a print date, so it is the one the box removes, while unprinted
    // service 5 stays.
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("0000000002")));
    EXPECT_TRUE(linhas.contains(servicoExpedicao("0000000005")));
    // Since a result is shown, unticking consults again at once, and service 2 comes back with its
    // print date.
    clicaOpcao(ui().chkImpressa);   // unticked with a result shown: consulted again
    EXPECT_TRUE(linhasGrade().contains(servicoExpedicao("0000000002", "01/03/2024")));

    // One day in both fields of the order date pair: only that day's order.
    digita(ui().txtInicial, QStringLiteral("15012024"));
    digita(ui().txtFinal, QStringLiteral("15012024"));
    clica(ui().cmdConsultar);
    // The single order still arrives under its depositor, carrier and service rows.
    EXPECT_EQ(linhasGrade(), QStringList({G12, T2, servicoExpedicao("0000000001"),
                                          "OE||C|00100|CLIENTE CEM|0001200106|15/01/2024|0000000106|SAO PAULO|SP|1"}));

    // Nothing in the selection: the title rows and "Sem movimento"; nothing to print or export.
    digita(ui().txtDataAtInicial, QStringLiteral("020324"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(ui().txtDataAtInicial->text(), QStringLiteral("02/03/2024"));
    // The empty result is a single row with an empty tag and the message in the next cell. The
    // level-0 title rows stay.
    EXPECT_EQ(linhasGrade(), QStringList({"|Sem movimento"}));
    EXPECT_EQ(gradePrincipal().fixedRows(), 4);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

// --- the band ------------------------------------------------------------------------------------

TEST_F(Expedicao, TheBandsDefaultsRefusalsAndAnApostrophe)
{
    abre();
    // On opening, the focus is on the first service date, only consulting is possible, and the
    // grid stays hidden until a consult.
    EXPECT_EQ(foco(), ui().txtDataAtInicial);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_FALSE(gradePrincipal().isVisible());
    // Every field at its default is a valid band, padded.
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtAtendimentoInicial->text(), QStringLiteral("0000000000"));
    EXPECT_EQ(ui().txtUnidadeInicial->text(), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QStringLiteral("0000000000"));
    EXPECT_EQ(ui().txtTipoTranspFinal->text(), QStringLiteral("T"));

    // One refused band. campos are typed after clearing, and mensagem is the expected message.
    // foco is where the focus must land. inicio and its padded text show that the padding ran
    // before the check.
    struct Recusa {
        const char *nome;
        std::vector<std::pair<QLineEdit *, QString>> campos;
        QString mensagem;
        QWidget *foco;
        QLineEdit *inicio;
        QString inicioPadded;
    };
    // Dates, services and units send the focus to the end of the pair, while depositors, carriers
    // and orders send it to the start. Services "12" and "9" pad to "0000000012" and "0000000009",
    // so the check compares padded text. Lower-case "abc" keeps its case and sorts above the
    // upper-case default end, so it is refused.
    const std::vector<Recusa> recusas = {
        {"dates swapped", {{ui().txtDataAtInicial, "02022024"}, {ui().txtDataAtFinal, "01022024"}},
         TextoDataFinalMenor, ui().txtDataAtFinal, ui().txtDataAtInicial, "02/02/2024"},
        {"no such day", {{ui().txtFinal, "31022024"}}, TextoDataInvalida, ui().txtFinal, ui().txtFinal, "31/02/2024"},
        {"services 12 and 9", {{ui().txtAtendimentoInicial, "12"}, {ui().txtAtendimentoFinal, "9"}},
         "O número do Atendimento inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtAtendimentoFinal,
         ui().txtAtendimentoInicial, "0000000012"},
        {"a lower-case unit", {{ui().txtUnidadeInicial, "abc"}},
         "O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtUnidadeFinal,
         ui().txtUnidadeInicial, "abc     "},
        {"depositors swapped", {{ui().txtCódigoEmpresaInicial, "9"}, {ui().txtCódigoEmpresaFinal, "5"}},
         "Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoEmpresaInicial,
         ui().txtCódigoEmpresaInicial, "00009"},
        {"carriers swapped", {{ui().txtCódigoTranspInicial, "300"}, {ui().txtCódigoTranspFinal, "200"}},
         "Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoTranspInicial,
         ui().txtCódigoTranspInicial, "00300"},
        {"orders swapped", {{ui().txtOrdemExpInicial, "20"}, {ui().txtOrdemExpFinal, "10"}},
         "Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtOrdemExpInicial,
         ui().txtOrdemExpInicial, "0000000020"},
    };
    for (const Recusa &r : recusas) {
        // Clearing resets the band and the focus between cases, so no typed field leaks into the
        // next one.
        clica(ui().cmdLimpar);
        EXPECT_EQ(foco(), ui().txtDataAtInicial) << r.nome;
        for (const auto &[campo, texto] : r.campos)
            digita(campo, texto);
        // The messages are cleared so that lastText is this case's refusal and not an earlier one.
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.lastText(), r.mensagem) << r.nome;
        EXPECT_EQ(foco(), r.foco) << r.nome;
        EXPECT_EQ(r.inicio->text(), r.inicioPadded) << r.nome;
        // A refused band enables neither printing nor export.
        EXPECT_EQ(botoes(), QStringLiteral("C--")) << r.nome;
    }

    // An apostrophe becomes a blank before the padding; the consult runs with it.
    clica(ui().cmdLimpar);
    msgs.clear();
    // The apostrophe is replaced by a blank before padding to eight, so "0'" ends as "0" and seven
    // blanks. The consult runs without a message.
    digita(ui().txtUnidadeInicial, QStringLiteral("0'"));
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtUnidadeInicial->text(), QStringLiteral("0       "));
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_EQ(fins, 0);
}

TEST_F(Expedicao, F2PicksACarrierEndAndAService)
{
    abre();
    // The picker writes the carrier's code and "T" into the end of the pair that has the focus.
    test::foca(ui().txtCódigoTranspFinal);
    // In the picker the carrier type option starts ticked, not the depositor one, because F2 came
    // from a carrier field.
    test::PressionaF2<frmBuscaCDT>(*area, ui().txtCódigoTranspFinal, [](frmBuscaCDT &b) {
        EXPECT_TRUE(b.ui.CheckTipo_3->isChecked());
        EXPECT_FALSE(b.ui.CheckTipo_1->isChecked());
        EXPECT_TRUE(test::EscolheParceiro(b, QStringLiteral("00300"))) << "carrier 00300 not listed";
    });
    // Only the focused end of the pair is written. The start keeps its default "00000", and the
    // type field beside the end gets "T".
    EXPECT_EQ(ui().txtCódigoTranspFinal->text(), QStringLiteral("00300"));
    EXPECT_EQ(ui().txtTipoTranspFinal->text(), QStringLiteral("T"));
    EXPECT_EQ(ui().txtCódigoTranspInicial->text(), QStringLiteral("00000"));
    EXPECT_EQ(foco(), ui().txtOrdemExpInicial);   // the picker's Enter moved on

    // The service list: every service of the company with its depositor, the highest first.
    test::foca(ui().txtAtendimentoInicial);
    test::PressionaF2<frmGridAll>(*area, ui().txtAtendimentoInicial, [this](frmGridAll &l) {
        // The list fills asynchronously. The wait ends when the fill is done or when a message
        // appears, so a failing fill does not hang the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione um Atendimento"));
        const Grade &lista = *l.ui.grdconsulta;
        // One title row plus services 1 to 5. States 3 and 4 are listed here although the grid
        // never shows them, so the list ignores the service state.
        ASSERT_EQ(lista.rows(), 6);   // services 1 to 5: service 6's depositor has no partner row
        // The highest comes first, so row 1 is service 5 and the double-clicked row 2 is service
        // 4.
        EXPECT_EQ(lista.textMatrix(1, 0).trimmed(), QStringLiteral("0000000005"));
        EXPECT_EQ(lista.textMatrix(1, 1).trimmed(), QStringLiteral("DEPOSITANTE TREZE"));
        QPoint p;
        QWidget *w = l.ui.grdconsulta->localCelula(2, 0, &p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(ui().txtAtendimentoInicial->text(), QStringLiteral("0000000004"));
    // The chosen number is written padded, and the focus moves on to the end of the pair.
    EXPECT_EQ(foco(), ui().txtAtendimentoFinal);
}

TEST_F(Expedicao, TheSelectForSqlServerAndForTheTestEngine)
{
    // The SELECT is built from a snapshot of texts and options, without the window. That lets it
    // be built for SQL Server here and run on the test engine below.
    InstantaneoConsulta i;
    i.servidor = QStringLiteral("SQLSERVER");
    i.leiaute = ordensExpedicao::ProdutoOrdem;
    const QMap<QString, QString> textos = {
        {familia::Empresa, "01"}, {familia::UnidadeInicial, "        "}, {familia::UnidadeFinal, "ZZZZZZZZ"},
        {familia::AtendimentoInicial, "0000000000"}, {familia::AtendimentoFinal, "9999999999"},
        {familia::TipoEmpresaInicial, "D"}, {familia::CodigoEmpresaInicial, "00000"},
        {familia::TipoEmpresaFinal, "D"}, {familia::CodigoEmpresaFinal, "99999"},
        {familia::TipoTranspInicial, "T"}, {familia::CodigoTranspInicial, "00000"},
        {familia::TipoTranspFinal, "T"}, {familia::CodigoTranspFinal, "99999"},
        {familia::OrdemExpInicial, "0000000000"}, {familia::OrdemExpFinal, "O'1"},
        {familia::DataAtInicial, "01022024"}, {familia::DataAtFinal, ""},
        {familia::DataInicial, ""}, {familia::DataFinal, "29022024"},
    };
    i.textos = textos;
    i.opcoes = {{familia::Resumo, 1}, {ordensExpedicao::Impressa, 1}};
    const QString sql = ConsultaOrdensEmExpedicao().principal(i);
    // Type and code are compared as one concatenated key, with or without spaces around the '+'.
    EXPECT_TRUE(sql.contains(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE+ATENDIMENTO.DEPOSITANTE >= 'D00000'")) ||
                sql.contains(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE + ATENDIMENTO.DEPOSITANTE >= 'D00000'")))
        << sql.toStdString();
    // A start date becomes the first second of its day, and an end date the last second of its
    // day.
    EXPECT_TRUE(sql.contains(QStringLiteral("ATENDIMENTO.DATA_EMISSAO >= '2024/02/01 00:00:00'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE <= '2024/02/29 23:59:59'"))) << sql.toStdString();
    // Impressa set to 1 keeps only services without a print date.
    EXPECT_TRUE(sql.contains(QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO IS NULL")));
    // Resumo set to 1 makes the carrier the grouping key and the first sort fields. The sort then
    // runs through depositor, unit, service, item and order.
    EXPECT_TRUE(sql.contains(QStringLiteral("ORDEMEXP.TIPO_TRANS AS CHAVETIPO, ORDEMEXP.TRANSPORTADORA AS CHAVECOD")));
    EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ATENDIMENTO.TIPO_DEPOSITANTE, "
                                            "ATENDIMENTO.DEPOSITANTE, ATENDIMENTO.UNIDADE, ATENDIMENTO.ATENDIMENTO, "
                                            "ORDEMEXPNF.COD_ITEM, ATENDIMENTODET.NUMERO_OE")))
        << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("O'1")));   // a typed apostrophe never reaches the text
    // The same snapshot runs on the test engine.
    i.servidor = servidor();
    // The apostrophe end is replaced before running, so the engine gets a plain order range.
    i.textos[familia::OrdemExpFinal] = QStringLiteral("9999999999");
    EXPECT_NO_THROW(bd().openRecordset(ConsultaOrdensEmExpedicao().principal(i)));
}

// --- capacity and other stations ---------------------------------------------------------------

TEST_F(Expedicao, TheGridOutOfRoomKeepsItsRowsWithoutTheLastTotal)
{
    abre();
    {
        // Room for the title rows and nine rows of eight cells (seven columns and the tag).
        test::CapacidadeGrade capacidade(8 * (5 + 9));
        consulta(3, 0);
    }
    EXPECT_EQ(msgs.lastText(), TextoCapacidadeConsulta);
    // A cut-off result keeps printing and export enabled, together with the capacity message.
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    const QStringList linhas = linhasGrade();
    ASSERT_EQ(linhas.size(), 9);
    EXPECT_EQ(linhas.last(), QStringLiteral("GP|||ITEM2*|ITEM DE TESTE ITEM2*|UN*"));
    EXPECT_EQ(gradePrincipal().fixedRows(), 5);
    EXPECT_EQ(fins, 0);
}

TEST_F(Expedicao, AnotherStationsUncommittedConfirmationIsNotSeenAndDoesNotWait)
{
    // A second connection, opened before the window, so it can hold a write open while the window
    // consults.
    std::unique_ptr<dao::Database> outra = tdb->open();
    abre();
    {
        dao::Transaction t(*outra);
        outra->execute(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                           .valor(QStringLiteral("DATA_CONFIRMACAO"), DataHora(QDateTime(QDate(2024, 3, 2), QTime(8, 0))))
                           .onde(QStringLiteral("ATENDIMENTO"), Texto(QStringLiteral("0000000003"), 10))
                           .sql(servidor()));
        // The consult runs while the other connection's transaction is still open. A read that
        // blocked on the row would hang here, and one that saw uncommitted data would list service
        // 3.
        consulta(0, 0);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_FALSE(linhasGrade().join(QLatin1Char('\n')).contains(QStringLiteral("0000000003")));
        EXPECT_EQ(botoes(), QStringLiteral("CIG"));
        t.commit();
    }
    // After the commit a new consult sees the confirmation, and service 3 appears with the date
    // written above.
    clica(ui().cmdConsultar);
    EXPECT_TRUE(linhasGrade().contains(QStringLiteral("AT|01*|||0000000003*|01/03/2024*|02/03/2024*|*")))
        << linhasGrade().join(QLatin1Char('\n')).toStdString();
}

// --- the report --------------------------------------------------------------------------------

TEST_F(Expedicao, TheReportByLevelOnAShortPage)
{
    // ITEM3 has no unit of measure: its product row prints as a product all the same.
    bd().execute(Comando::alteracao(QStringLiteral("ENGAITCD"))
                     .valor(QStringLiteral("AITCD_UNID_MEDIDA"), Texto(QString(), 4))
                     .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(QStringLiteral("ITEM3"), 16))
                     .sql(servidor()));
    abre();
    // The service start date narrows the header's first selection line. Every other field keeps
    // its default.
    digita(ui().txtDataAtInicial, QStringLiteral("01022024"));
    consulta(3, 0);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    // The blank row is counted here but prints as an empty line that the recorder does not keep,
    // hence the "- 1" below.
    const int linhasGradeDados = int(linhasGrade().size());

    test::ScriptedPrintDialog dialogo;
    dialogo.recorder->defineLinhas(85, 32);
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // After printing, the focus lands on the exit button.
    EXPECT_EQ(foco(), ui().cmdFim);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_GE(paginas.size(), 2);
    const QStringList &p1 = paginas[0];
    const QStringList t1 = aparadas(p1);
    // The header: title with its suffix at 34, the three selection lines, the titles.
    EXPECT_TRUE(t1.value(2).startsWith(
        QStringLiteral("ORDENS DE EXPEDIÇÃO EM EXPEDIÇÃO  - DETALHADO POR ATENDIMENTO/PRODUTO/ORDEM DE EXPEDIÇÃO - AGRUPADO POR "
                       "DEPOSITANTE/TRANSPORTADORA")))
        << t1.value(2).toStdString();
    // Colunas places each text at its column. The three selection fields of a line start at 1, 51
    // and 109.
    EXPECT_EQ(t1.value(3), Colunas({{1, "EMISSÃO DE ATEN. A PARTIR DE: 1/02/2024"},
                               {51, "EMISSÃO DE ORDEM DE EXP.: TODAS"},
                               {109, "ATENDIMENTO DE: 0000000000 ATÉ 9999999999"}}));
    EXPECT_EQ(t1.value(4), Colunas({{1, "UNIDADE DE:          ATÉ ZZZZZZZZ"},
                               {51, "DEPOSITANTE DE: 00000 ATÉ 99999"},
                               {109, "TRANSPORTADORA DE: 00000 ATÉ 99999"}}));
    EXPECT_EQ(t1.value(5), QStringLiteral("ORDEM DE EXPEDIÇÃO DE: 0000000000 ATÉ 9999999999"));
    EXPECT_EQ(t1.value(6), QStringLiteral("DEPOSITANTE"));
    EXPECT_EQ(t1.value(7), QStringLiteral("        TRANSPORTADORA"));
    EXPECT_EQ(t1.value(8), QStringLiteral("                UNIDADE  ATENDIMENTO EMISSÃO  CONFIRMAÇÃO IMPRESSÃO"));
    EXPECT_EQ(t1.value(9), Colunas({{17, "PRODUTO"}, {90, "U/M"}}));
    EXPECT_EQ(t1.value(10), Colunas({{34, "CLIENTE"}, {98, "ORDEM EXP. NOTA FISCAL"}, {146, "QUANTIDADE"}}));
    EXPECT_EQ(t1.value(11), QString(155, QLatin1Char('-')));
    // The rows.
    EXPECT_EQ(t1.value(12), QStringLiteral("D-00012 DEPOSITANTE DOZE"));
    EXPECT_EQ(t1.value(13), QStringLiteral("        T-00200 TRANSPORTADORA A"));
    EXPECT_EQ(t1.value(14), Colunas({{17, "01      "}, {26, "0000000001"}, {37, "01/03/2024"}, {48, "01/03/2024"}}));   // no print date
    EXPECT_EQ(t1.value(15), Colunas({{17, "ITEM1"}, {34, "ITEM DE TESTE ITEM1"}, {90, "UN"}}));
    EXPECT_EQ(t1.value(17), Colunas({{34, "C-00101"}, {42, "CLIENTE CENTO E UM"}, {98, "0001200102"}, {109, "0000000102"},
                                {139, QStringLiteral("1.500").rightJustified(17)}}));
    // "Total" starts at 120, and the sum is right-justified in 17 columns from 139, ending at 155,
    // the width of the rule line.
    EXPECT_EQ(t1.value(19), Colunas({{120, "Total"}, {139, QStringLiteral("1.506").rightJustified(17)}}));
    // Every grid row printed once over the pages (the blank row as an empty line, which the
    // recorder does not keep): the group rows are not repeated on a new page.
    const int cabecalho = 12;   // rules, the two fixed lines, selection and title lines
    int dados = 0;
    for (const QStringList &p : paginas)
        dados += int(p.size()) - cabecalho;
    EXPECT_EQ(dados, linhasGradeDados - 1);
    // The second page repeats the title lines, shown by its service title line matching the first
    // page's.
    EXPECT_EQ(aparadas(paginas[1]).value(8), t1.value(8));   // the next page has its header
    QStringList todas;
    for (const QStringList &p : paginas)
        todas << aparadas(p);
    // Each group line appears once in the whole report, even when its group runs onto a new page.
    EXPECT_EQ(todas.count(QStringLiteral("D-00012 DEPOSITANTE DOZE")), 1);
    EXPECT_EQ(todas.count(QStringLiteral("        T-00200 TRANSPORTADORA A")), 1);
    // The blank-unit product row prints as a product row.
    EXPECT_TRUE(todas.contains(Colunas({{17, "ITEM3"}, {34, "ITEM DE TESTE ITEM3"}}))) << todas.join(QLatin1Char('\n')).toStdString();
    const qsizetype d13 = todas.indexOf(QStringLiteral("D-00013 DEPOSITANTE TREZE"));
    ASSERT_GT(d13, 0);
    // The blank row between depositors is not kept, so carrier 00400's total of 7 sits right
    // before depositor 00013.
    EXPECT_EQ(todas.value(d13 - 1), Colunas({{120, "Total"}, {139, QStringLiteral("7").rightJustified(17)}}));

    // The per-order layout: its own titles, margin and count.
    consulta(0, 1);
    test::ScriptedPrintDialog outro;
    outro.recorder->defineLinhas(85, 32);
    clica(ui().cmdImprimir);
    const QStringList q1 = aparadas(outro.recorder->paginas().value(0));
    EXPECT_EQ(q1.value(6), QStringLiteral("TRANSPORTADORA"));
    EXPECT_EQ(q1.value(7), QStringLiteral("        DEPOSITANTE"));
    EXPECT_EQ(q1.value(9), Colunas({{17, "CLIENTE"}, {81, "ORDEM EXP.  EMISSÃO  NOTA FISCAL CIDADE"}, {145, "UF Nº ITENS"}}));
    EXPECT_EQ(q1.value(10), QString(155, QLatin1Char('-')));
    EXPECT_EQ(q1.value(11), QStringLiteral("T-00200 TRANSPORTADORA A"));
    // The item count is right-justified in seven columns from 149.
    EXPECT_EQ(q1.value(14), Colunas({{17, "C-00100"}, {25, "CLIENTE CEM"}, {81, "0001200101"}, {92, "10/01/2024"},
                                {103, "0000000101"}, {114, "SAO PAULO"}, {145, "SP"}, {149, "      2"}}));
}

// --- the demo road -------------------------------------------------------------------------------

namespace {

// The demo fixture writes no rows of its own. The tests read what the demo database already holds.
class ExpedicaoDemo : public test::ConsultaOrdensDemo<frmConZQOex>
{
};

}   // namespace

TEST_F(ExpedicaoDemo, TheItemOfThreeOrdersGroupedByCarrierOnScreenInPrintAndInPdf)
{
    abre();
    // The click lands inside each option at eight pixels from its left, at mid-height, as a user's
    // click would.
    QTest::mouseClick(ui().optDetalhe_3, Qt::LeftButton, {}, QPoint(8, ui().optDetalhe_3->height() / 2));
    QTest::mouseClick(ui().optResumo_1, Qt::LeftButton, {}, QPoint(8, ui().optResumo_1->height() / 2));
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    // Reading from fixedRows skips the title rows, so index 0 is the first data row.
    const QStringList linhas = linhasGrade(g, g.fixedRows());
    const QStringList esperadas = {
        "GP|||AD-OLEO900*|OLEO DE SOJA GARRAFA 900 ML*|LT*",
        "OE||C|00001|SUPERMERCADOS BOA COMPRA LTDA|0000491001|0000091001|120",
        "OE||C|00002|LOJAS CENTRO-OESTE COMÉRCIO VAREJISTA LTDA|0000491002|0000091002|240",
        "OE||C|00003|MARIA APARECIDA DOS SANTOS|0000491003|0000091003|1.500",
        "TT||||||Total*|1.860*",
    };
    // The product is looked up rather than placed, and the five rows from it must be its GP, its
    // three orders and its total. 120 + 240 + 1500 = 1860, shown as "1.860".
    const qsizetype k = linhas.indexOf(esperadas[0]);
    ASSERT_GE(k, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.mid(k, 5), esperadas);
    // Under the carrier 00001, the depositor 00004 and the confirmed, unprinted service.
    EXPECT_EQ(linhas.mid(0, 3), QStringList({"G1||T*|00001*|TRANSPORTADORA RODOBRAS LTDA*",
                                             "G2||D*|00004*|ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA*",
                                             "AT|01*|||0000000802*|05/02/2024*|06/02/2024*|*"}));

    // Printed: the title and its suffix from column 34, "Total" at 120 and its sum ending at 155.
    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p1 = dialogo.recorder->paginas().value(0);
        // The title padded to 33 characters puts the suffix's " - " from column 34 on.
        const QString titulo = QStringLiteral("ORDENS DE EXPEDIÇÃO EM EXPEDIÇÃO").leftJustified(33)
                               + QStringLiteral(" - DETALHADO POR ATENDIMENTO/PRODUTO/ORDEM DE EXPEDIÇÃO - AGRUPADO POR "
                                                "TRANSPORTADORA/DEPOSITANTE");
        EXPECT_TRUE(p1.value(2).startsWith(titulo)) << p1.value(2).toStdString();
        // 119 blanks, "Total" and 14 blanks reach column 138, and the 17-wide sum ends at 155.
        const QString total = QString(119, QLatin1Char(' ')) + QStringLiteral("Total") + QString(14, QLatin1Char(' '))
                              + QStringLiteral("1.860").rightJustified(17);
        EXPECT_TRUE(p1.contains(total)) << p1.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(total.size(), 155);
    }
    // The same to a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("expedicao.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        // The same dialog script, with a PDF file as the target instead of the recorder.
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString texto = test::TextoPdfPagina1(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    // Whitespace runs are matched loosely, since the padding between title and suffix, or before
    // the sum, need not survive text extraction.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ORDENS DE EXPEDIÇÃO EM EXPEDIÇÃO\\s+- DETALHADO POR "
                                                                 "ATENDIMENTO/PRODUTO/ORDEM DE EXPEDIÇÃO - AGRUPADO POR "
                                                                 "TRANSPORTADORA/DEPOSITANTE"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total\\s+1\\.860"))));
    EXPECT_EQ(fins, 0);
}

TEST_F(ExpedicaoDemo, FromItsMenuTheProductLevelIsExportedAndReadBack)
{
    auto principal = test::JanelaPrincipalAtiva();
    ASSERT_NE(principal, nullptr);
    // The window is opened through its menu entry on the active main window, as a user would, not
    // with abre().
    auto *w = test::AbreDoMenu<frmConZQOex>(*principal, QStringLiteral("mnuConZQOex"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->codigoFuncao(), QStringLiteral("314"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Ordens de Expedição em Expedição - DEMO (ARMAZENS GERAIS) - ")))
        << w->windowTitle().toStdString();
    QTest::mouseClick(w->ui.optDetalhe_3, Qt::LeftButton, {}, QPoint(8, w->ui.optDetalhe_3->height() / 2));
    QTest::mouseClick(w->ui.cmdConsultar, Qt::LeftButton);
    ASSERT_TRUE(w->ui.cmdGeraArq->isEnabled());

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("EXPEDICAO.CSV"));
    // The file choice is answered with the temporary path, so the export never shows a file
    // dialog.
    defineEscolhaArquivoExportacao([csv](QWidget *) { return std::optional<QString>(csv); });
    QTest::mouseClick(w->ui.cmdGeraArq, Qt::LeftButton);
    // The export window opens as the main window's active subwindow.
    auto *exp = qobject_cast<frmTabExpGrid *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(exp, nullptr);
    // A double-click on the file field takes the path from the choice set above.
    QTest::mouseDClick(exp->findChild<QLineEdit *>(QStringLiteral("txtArqLog")), Qt::LeftButton);
    auto *delimitar = exp->findChild<QCheckBox *>(QStringLiteral("chkDelimitar"));
    // Ticking the delimiter option and typing ";" gives a delimited file, which is split on ';'
    // below.
    QTest::mouseClick(delimitar, Qt::LeftButton, {}, QPoint(8, delimitar->height() / 2));
    auto *delimitador = exp->findChild<QLineEdit *>(QStringLiteral("txtDelimitador"));
    test::foca(delimitador);
    QTest::keyClicks(delimitador, QStringLiteral(";"));
    QTest::keyClick(delimitador, Qt::Key_Return);
    QTest::mouseClick(exp->findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
    // The choice is reset at once, so no later test receives this path.
    defineEscolhaArquivoExportacao({});
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is read as Latin-1 and split on CRLF. It holds one line per grid row plus one more.
    const QStringList arquivo = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const Grade &g = *w->ui.grdconsulta;
    ASSERT_EQ(arquivo.size(), 1 + g.rows()) << arquivo.join(QLatin1Char('\n')).toStdString();
    QStringList total;
    for (const QString &l : arquivo) {
        QStringList c = l.split(QLatin1Char(';'));
        for (QString &x : c)
            x = x.trimmed();
        // The total line is the one holding both "Total" and the 1.860 sum once its cells are
        // trimmed.
        if (c.contains(QStringLiteral("Total")) && c.contains(QStringLiteral("1.860")))
            total = c;
    }
    // Eight cells in all, with the tag column missing, so "Total" sits in the sixth.
    EXPECT_EQ(total.mid(0, 7), QStringList({"", "", "", "", "", "Total", "1.860"}));   // the tag column left out
    EXPECT_EQ(total.size(), 8);
    // Closing the main window ends the menu-opened window with it before the final check.
    principal->close();
    EXPECT_EQ(fins, 0);
}

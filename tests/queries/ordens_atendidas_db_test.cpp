// "Ordens de Expedição Atendidas" and "Ordens de Expedição Expedidas" driven as a user does: the
// band typed, boxes and options clicked, the grid read back with its row tags and bold cells, the
// report printed into the recorder (or a PDF file). Services in the four states and their orders
// are written by the queries' fixture; the demo road runs on the demo database.

#include "ConsultaOrdensTeste.h"
#include "ChamadorTeste.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "ImpressaoTexto.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/forms/JanelaConsulta.h"
#include "shell/mdiMain.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"
#include "queries/frmConZQOea.h"
#include "queries/frmConZQOeb.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;
using test::aparadas;
using test::Colunas;

namespace {

// Depositor 00012; carriers 00200 and 00300; clients C-00100, C-00007 and C-00012, and the
// depositor as a client of type "D"; items ITEM1 and ITEM2. Every service is stamped on
// 01/03/2024 for the steps its state has passed:
//   service 1 (A CONFIRMAR): 101 of carrier 00200;
//   service 2 (A IMPRIMIR): 102 and 103 of 00200 (ITEM1 1 + 2,4; ITEM2 3,6), 104 of 00300;
//   service 3 (A ENCERRAR): 105 of 00300;
//   service 4 (ENCERRADO): 106 of 00200 (client 00007, closed), 107 of 00300 (client 00012, no
//   closing stamp of its own), 108 of 00200 (client D-00012, closed).
template <class T>
class OrdensAtendidasTeste : public test::ConsultaOrdensTeste<T>
{
protected:
    // Partners go in first, then each service after the orders it holds; every order gets its
    // lines, and for 108 its client type, before `grava` writes it and hands back the number the
    // service's `ordem` call attaches.
    void preparaDados() override
    {
        auto &o = this->ordens();
        // Each builder call returns the builder, so the depositor, both carriers and the three
        // type "C" clients are written in one chain.
        o.depositante(QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"))
            .transportadora(QStringLiteral("00200"), QStringLiteral("TRANSPORTADORA A"))
            .transportadora(QStringLiteral("00300"), QStringLiteral("TRANSPORTADORA B"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"), QStringLiteral("CLIENTE CEM"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00007"), QStringLiteral("CLIENTE SETE"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00012"), QStringLiteral("CLIENTE DOZE"));
        // The depositor code and the two carrier codes every order below is built with.
        const QString d = QStringLiteral("00012"), t2 = QStringLiteral("00200"), t3 = QStringLiteral("00300");
        // Builds an order whose note is "0000000" plus `nota`, so "101" gives the ten-character
        // "0000000101" that the grid shows as the note number; `dia` is the day of its issue date
        // and the client defaults to 00100.
        const auto nova = [&](const char *nota, const QString &transp, int dia, const char *cliente = "00100") {
            return this->ordem(QStringLiteral("0000000") + QLatin1String(nota), d, transp, QDate(2024, 1, dia),
                               QLatin1String(cliente));
        };
        // Writes the order and returns its number, so the write and the service link happen in one
        // expression.
        auto grava = [this](test::OrdemTeste &x) {
            this->ordens().grava(x);
            return x.numero();
        };
        // One line of ITEM1 at 2.000 (a dot before three decimals), which the per-item grid shows
        // as 2.
        auto o101 = nova("101", t2, 10);
        this->linha(o101, QStringLiteral("ITEM1"), QStringLiteral("2.000"));
        // Service 1 has no stamp past its issue, so every state box of the first test lists it.
        this->atendimento(QStringLiteral("1"), Estado::AConfirmar, d).ordem(grava(o101));

        auto o102 = nova("102", t2, 11);
        this->linha(o102, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        this->linha(o102, QStringLiteral("ITEM2"), QStringLiteral("3.600"));
        auto o103 = nova("103", t2, 12, "00007");
        this->linha(o103, QStringLiteral("ITEM1"), QStringLiteral("2.400"));
        auto o104 = nova("104", t3, 13);
        this->linha(o104, QStringLiteral("ITEM1"), QStringLiteral("5.000"));
        // The three orders are written and linked to service 2 in the order 102, 103, 104; 102 and
        // 103 share carrier 00200, which is why their ITEM1 quantities are summed in the per-item
        // grid.
        this->atendimento(QStringLiteral("2"), Estado::AImprimir, d).ordem(grava(o102)).ordem(grava(o103)).ordem(grava(o104));

        auto o105 = nova("105", t3, 14);
        this->linha(o105, QStringLiteral("ITEM2"), QStringLiteral("1.000"));
        // Service 3 holds only 105, of carrier 00300, so the depositor-first grid never shows it
        // under carrier 00200.
        this->atendimento(QStringLiteral("3"), Estado::AEncerrar, d).ordem(grava(o105));

        auto o106 = nova("106", t2, 15, "00007");
        this->linha(o106, QStringLiteral("ITEM1"), QStringLiteral("4.000"));
        // 106 gets its own closing stamp; 107 does not, and the shipped-orders test still lists it
        // because the service is closed.
        this->encerrada(o106);
        auto o107 = nova("107", t3, 16, "00012");
        this->linha(o107, QStringLiteral("ITEM2"), QStringLiteral("2.000"));
        auto o108 = nova("108", t2, 17, "00012");
        // A type "D" client with code 00012 is the depositor itself: the grid names it
        // "DEPOSITANTE DOZE", and the shipped query's client range of type "C" leaves it out.
        o108.tipoCliente = QStringLiteral("D");
        this->linha(o108, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        this->encerrada(o108);
        // Service 4 mixes both carriers, so its row appears once under each carrier in the
        // depositor-first grid and in the report.
        this->atendimento(QStringLiteral("4"), Estado::Encerrado, d).ordem(grava(o106)).ordem(grava(o107)).ordem(grava(o108));
    }

    // Clicks at x = 8, near the left edge where the indicator sits, at half the height; the
    // assertion first checks the button can take the click, and since it runs in a void helper a
    // failure ends only this helper and not the calling test.
    static void clicaOpcao(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // Sums up the three buttons in one string: "CIG" when consult, print and file export are all
    // enabled, "C--" when only consult is.
    QString botoes()
    {
        auto &u = this->ui();
        return QString(u.cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'))
               + (u.cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-'))
               + (u.cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-'));
    }
    // The service numbers of the grid's service rows, in their order, each once.
    QStringList servicos()
    {
        QStringList out;
        // Only rows tagged "AT|" are service rows; group, order and item rows are skipped.
        for (const QString &l : this->linhasGrade())
            if (l.startsWith(QStringLiteral("AT|"))) {
                // Field 4 is the service number with its "*" suffix; after removing it only the
                // last digit is kept, e.g. "0000000003*" gives "3", which tells apart only
                // services that differ in their last digit, as the fixture's 1 to 4 do.
                const QString n = l.section(QLatin1Char('|'), 4, 4).remove(QLatin1Char('*')).right(1);
                if (!out.contains(n))
                    out << n;
            }
        // Sorting drops the grid's order: the carrier-first grid's 1, 2, 4, 2, 3, 4 becomes 1, 2,
        // 3, 4, with repeats removed by the check above.
        out.sort();
        return out;
    }
    // The grouping (0 depositor first, 1 carrier first) and the layout, then "&Consultar".
    void consulta(bool detalhado = false, int resumo = 0)
    {
        auto &u = this->ui();
        // A click flips the box, so it is clicked only when its state differs from the one asked
        // for.
        if (u.chkDetalhado->isChecked() != detalhado)
            clicaOpcao(u.chkDetalhado);
        // A radio button stays checked when clicked again, so the chosen grouping is clicked every
        // time without a check.
        clicaOpcao(resumo == 0 ? static_cast<QAbstractButton *>(u.optResumo_0) : u.optResumo_1);
        this->clica(u.cmdConsultar);
    }
};

using ComAtendimento = OrdensAtendidasTeste<frmConZQOea>;
using Expedidas = OrdensAtendidasTeste<frmConZQOeb>;


// A service row: unit, number, then the confirmation, print and closing dates when stamped.
QString servico(int numero, int datas)
{
    // The number is padded to ten digits with zeros (4 gives "0000000004"); the unit and the issue
    // stamp are always there, then the first `datas` of the confirmation, print and closing fields
    // carry the stamp and the rest stay empty, e.g. `servico(2, 1)` has only the confirmation.
    QString l = QStringLiteral("AT|01*|||%1*|01/03/2024*").arg(numero, 10, 10, QLatin1Char('0'));
    for (int k = 0; k < 3; ++k)
        l += k < datas ? QStringLiteral("|01/03/2024*") : QStringLiteral("|*");
    return l;
}

// The first arg fills %1 to %5 and puts the note in both %4 places, so "101" yields order
// "0001200101" and note "0000000101"; the second arg then fills the only marker left, %6, with the
// item count.
QString ordemLinha(const char *cliente, const char *nome, const char *nota, const char *dia, int itens, const char *tipo = "C")
{
    return QStringLiteral("OE||%1|%2|%3|0001200%4|%5/01/2024|0000000%4|SAO PAULO|SP|%6")
        .arg(QLatin1String(tipo), QLatin1String(cliente), QLatin1String(nome), QLatin1String(nota), QLatin1String(dia))
        .arg(itens);
}

}   // namespace

// --- "Ordens de Expedição Atendidas" -------------------------------------------------------------

TEST_F(ComAtendimento, TheStateBoxesInEveryCombination)
{
    // A ticked box lists the services that still lack that stamp, several ticked boxes are ORed,
    // and no box lists all four; e.g. print and closing ticked give 1, 2 and 3, since only service
    // 4 has both stamps.
    struct Caso {
        bool confirmar, imprimir, encerrar;
        QStringList listados;
    };
    const std::vector<Caso> casos = {
        {false, false, false, {"1", "2", "3", "4"}},   // no box: closed services too
        {true, false, false, {"1"}},
        {false, true, false, {"1", "2"}},              // the unconfirmed one is not printed either
        {false, false, true, {"1", "2", "3"}},
        {true, true, false, {"1", "2"}},
        {true, false, true, {"1", "2", "3"}},
        {false, true, true, {"1", "2", "3"}},
        {true, true, true, {"1", "2", "3"}},
    };
    // The window opens once; each case starts from "&Limpar", which unticks every box, so no tick
    // carries over from the case before.
    abre();
    for (const Caso &c : casos) {
        // A name such as "101" (confirm ticked, print not, closing ticked) tags each failure with
        // its case.
        const std::string nome = std::to_string(c.confirmar) + std::to_string(c.imprimir) + std::to_string(c.encerrar);
        clica(ui().cmdLimpar);
        if (c.confirmar)
            clicaOpcao(ui().chkConfirmado);
        if (c.imprimir)
            clicaOpcao(ui().chkImpressa);
        if (c.encerrar)
            clicaOpcao(ui().chkEncerrado);
        clica(ui().cmdConsultar);
        // Any message stops the loop at once, since a refused consult would leave the previous
        // case's grid to compare against.
        ASSERT_TRUE(msgs.shown.isEmpty()) << nome << ": " << msgs.lastText().toStdString();
        EXPECT_EQ(servicos(), c.listados) << nome;
    }
    EXPECT_EQ(fins, 0);
}

TEST_F(ComAtendimento, OrdersAndItemsUnderBothGroupings)
{
    abre();
    consulta();
    // The fixed rows are read from row 0 below; the other reads skip them.
    const Grade &g = gradePrincipal();
    EXPECT_EQ(linhasGrade(g, 0).mid(0, 4),
              QStringList({"||||Depositante", "||||Transportadora",
                           "|Unidade|||Atendimento|Emissão|Confirmação|Impressão|Encerrado",
                           "||||Cliente|Ordem de Exp.|Emissão|Número NF|Cidade|UF|Nº de Itens"}));
    // Service 3 shows only under carrier 00300, where its order 105 is, while services 2 and 4
    // show under both carriers; order 102's item count is 2 because it has ITEM1 and ITEM2.
    EXPECT_EQ(linhasGrade(), QStringList({G12, T2, servico(1, 0), ordemLinha("00100", "CLIENTE CEM", "101", "10", 1),
                                          servico(2, 1), ordemLinha("00100", "CLIENTE CEM", "102", "11", 2),
                                          ordemLinha("00007", "CLIENTE SETE", "103", "12", 1),
                                          servico(4, 3), ordemLinha("00007", "CLIENTE SETE", "106", "15", 1),
                                          ordemLinha("00012", "DEPOSITANTE DOZE", "108", "17", 1, "D"),
                                          T3, servico(2, 1), ordemLinha("00100", "CLIENTE CEM", "104", "13", 1),
                                          servico(3, 2), ordemLinha("00100", "CLIENTE CEM", "105", "14", 1),
                                          servico(4, 3), ordemLinha("00012", "CLIENTE DOZE", "107", "16", 1)}));
    // Four fixed rows, and the current row is the first data row right below them.
    EXPECT_EQ(g.fixedRows(), 4);
    EXPECT_EQ(g.row(), 4);
    // After a consult with rows, printing and file export are enabled.
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    // Only the first-level group row widens its columns with blanks: the code column of the
    // carriers' rows is as wide as the first level's code and its 5 blanks.
    EXPECT_EQ(g.cols(), 11);

    // Per item, the carrier first: the quantities of a service's orders of one carrier summed,
    // shown whole; a blank row before the second carrier.
    consulta(true, 1);
    // The per-item layout swaps the fourth fixed row for the product header and needs two columns
    // fewer.
    EXPECT_EQ(linhasGrade(g, 0).value(3), QStringLiteral("|||Produto||U/M|Quantidade"));
    EXPECT_EQ(g.cols(), 9);
    // The depositor becomes the second-level group row, repeated under each carrier.
    const QString d12 = QStringLiteral("G2||D*|00012*|DEPOSITANTE DOZE*");
    // Under carrier 00200, service 2's ITEM1 is 1.000 + 2.400 = 3.4, shown 3, and its ITEM2 3.600
    // is shown 4; service 4's ITEM1 is 106's 4 plus 108's 1, shown 5.
    EXPECT_EQ(linhasGrade(), QStringList({"G1||T*|00200*|TRANSPORTADORA A*", d12, servico(1, 0),
                                          "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|2",
                                          servico(2, 1),
                                          "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|3",   // 1 + 2,4
                                          "PR|||ITEM2|ITEM DE TESTE ITEM2|UN|4",   // 3,6
                                          servico(4, 3), "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|5",
                                          "BR", "G1||T*|00300*|TRANSPORTADORA B*", d12, servico(2, 1),
                                          "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|5", servico(3, 2),
                                          "PR|||ITEM2|ITEM DE TESTE ITEM2|UN|1", servico(4, 3),
                                          "PR|||ITEM2|ITEM DE TESTE ITEM2|UN|2"}));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

TEST_F(ComAtendimento, ABoxReRunsAShownResultMovesTheFocusBeforeAndLimparUnticksQuietly)
{
    abre();
    // Before any consult a box only moves the focus to "&Consultar".
    clicaOpcao(ui().chkImpressa);
    EXPECT_TRUE(ui().chkImpressa->isChecked());
    // Before any result the box click only moves the focus; the grid stays hidden.
    EXPECT_EQ(foco(), ui().cmdConsultar);
    EXPECT_FALSE(gradePrincipal().isVisible());
    clica(ui().cmdConsultar);
    EXPECT_EQ(servicos(), QStringList({"1", "2"}));
    // With a result shown a box consults again at once, by click and by Enter.
    clicaOpcao(ui().chkImpressa);
    // Unticking the print box with a result shown consults again with no box ticked, so all four
    // services come back.
    EXPECT_EQ(servicos(), QStringList({"1", "2", "3", "4"}));
    test::foca(ui().chkConfirmado);
    // The box is ticked without a click so that Enter alone triggers the new consult; confirm
    // alone lists only service 1.
    ui().chkConfirmado->setChecked(true);
    QTest::keyClick(ui().chkConfirmado, Qt::Key_Return);
    EXPECT_EQ(servicos(), QStringList({"1"}));
    // "&Limpar" unticks every box and consults nothing.
    clicaOpcao(ui().chkEncerrado);
    clicaOpcao(ui().chkDetalhado);
    clicaOpcao(ui().optResumo_1);
    // Earlier messages are dropped so the final check sees only what "&Limpar" shows.
    msgs.clear();
    clica(ui().cmdLimpar);
    EXPECT_FALSE(ui().chkConfirmado->isChecked());
    EXPECT_FALSE(ui().chkImpressa->isChecked());
    EXPECT_FALSE(ui().chkEncerrado->isChecked());
    EXPECT_FALSE(ui().chkDetalhado->isChecked());
    // The grouping returns to depositor first along with the unticked boxes.
    EXPECT_TRUE(ui().optResumo_0->isChecked());
    EXPECT_FALSE(gradePrincipal().isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    // The focus goes back to the service issue start field, the window's first field.
    EXPECT_EQ(foco(), ui().txtDataAtInicial);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

TEST_F(ComAtendimento, TheSelectForSqlServer)
{
    // Every band at its widest; the dates are typed as DDMMYYYY, the way the date fields hold
    // them.
    InstantaneoConsulta i;
    i.servidor = QStringLiteral("SQLSERVER");
    i.textos = {{familia::Empresa, "01"}, {familia::UnidadeInicial, "        "}, {familia::UnidadeFinal, "ZZZZZZZZ"},
                {familia::AtendimentoInicial, "0000000000"}, {familia::AtendimentoFinal, "9999999999"},
                {familia::TipoEmpresaInicial, "D"}, {familia::CodigoEmpresaInicial, "00000"},
                {familia::TipoEmpresaFinal, "D"}, {familia::CodigoEmpresaFinal, "99999"},
                {familia::TipoTranspInicial, "T"}, {familia::CodigoTranspInicial, "00000"},
                {familia::TipoTranspFinal, "T"}, {familia::CodigoTranspFinal, "99999"},
                {familia::OrdemExpInicial, "0000000000"}, {familia::OrdemExpFinal, "9999999999"},
                {familia::DataAtInicial, "01022024"}, {familia::DataAtFinal, "29022024"}};
    // Print and closing ticked together must give one parenthesised OR of the two NULL tests.
    i.opcoes = {{ordensAtendidas::Impressa, 1}, {ordensAtendidas::Encerrado, 1}};
    const QString sql = ConsultaOrdensComAtendimento().principal(i);
    EXPECT_TRUE(sql.contains(QStringLiteral("( ATENDIMENTO.DATA_IMPRESSAO IS NULL OR ATENDIMENTO.DATA_ENCERRAMENTO IS NULL )")))
        << sql.toStdString();
    // The final date becomes a literal at 23:59:59 of that day in the YYYY/MM/DD form, so services
    // issued any time on the last day are kept.
    EXPECT_TRUE(sql.contains(QStringLiteral("ATENDIMENTO.DATA_EMISSAO <= '2024/02/29 23:59:59'"))) << sql.toStdString();
    // The item count of an order counts distinct item codes, which is why 102 shows 2.
    EXPECT_TRUE(sql.contains(QStringLiteral("COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS")));
    // A single box gives a single NULL test, hence no " OR " in the text.
    i.opcoes = {{ordensAtendidas::Confirmado, 1}};
    i.leiaute = ordensAtendidas::PorProduto;
    const QString porItem = ConsultaOrdensComAtendimento().principal(i);
    EXPECT_TRUE(porItem.contains(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO IS NULL"))) << porItem.toStdString();
    EXPECT_FALSE(porItem.contains(QStringLiteral(" OR ")));
    // The per-item layout sorts by depositor, carrier, unit, service and then item, the nesting
    // the grid groups by.
    EXPECT_TRUE(porItem.contains(QStringLiteral("ORDER BY ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                                "ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ATENDIMENTO.UNIDADE, "
                                                "ATENDIMENTO.ATENDIMENTO, ORDEMEXPNF.COD_ITEM")))
        << porItem.toStdString();
    // The same snapshots run on the test engine.
    i.servidor = servidor();
    // The same snapshot, now for the test engine, must build SQL that it runs without throwing,
    // for both windows' queries.
    EXPECT_NO_THROW(bd().openRecordset(ConsultaOrdensComAtendimento().principal(i)));
    EXPECT_NO_THROW(bd().openRecordset(ConsultaOrdensExpedidas().principal(i)));
}

TEST_F(ComAtendimento, TheReportOnAShortPage)
{
    abre();
    consulta();
    const QStringList grade = linhasGrade();
    test::ScriptedPrintDialog dialogo;
    // The recorder is set for a short page so the result needs at least two pages.
    dialogo.recorder->defineLinhas(85, 28);
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // After printing the focus moves to "Fim".
    EXPECT_EQ(foco(), ui().cmdFim);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_GE(paginas.size(), 2);
    const QStringList p1 = aparadas(paginas[0]);
    // The report name is padded to 36 characters before the layout and grouping texts.
    EXPECT_TRUE(p1.value(2).startsWith(QStringLiteral("ORDENS DE EXPEDIÇÃO COM ATENDIMENTO").leftJustified(36)
                                       + QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO - AGRUPADO POR "
                                                        "DEPOSITANTE/TRANSPORTADORA")))
        << p1.value(2).toStdString();
    // Untouched date bands print as "TODAS"; each selection text sits at its own column.
    EXPECT_EQ(p1.value(3), Colunas({{1, "EMISSÃO DE ATEN.: TODAS"},
                               {51, "EMISSÃO DE ORDEM DE EXP.: TODAS"},
                               {109, "ATENDIMENTO DE: 0000000000 ATÉ 9999999999"}}));
    EXPECT_EQ(p1.value(4), Colunas({{1, "UNIDADE DE:          ATÉ ZZZZZZZZ"},
                               {36, "DEPOSITANTE DE: 00000 ATÉ 99999"},
                               {69, "TRANSPORTADORA DE: 00000 ATÉ 99999"},
                               {105, "ORDEM DE EXPEDIÇÃO DE: 0000000000 ATÉ 9999999999"}}));
    EXPECT_EQ(p1.value(5), QStringLiteral("DEPOSITANTE"));
    EXPECT_EQ(p1.value(6), QStringLiteral("        TRANSPORTADORA"));
    EXPECT_EQ(p1.value(7), QStringLiteral("                UNIDADE  ATENDIMENTO EMISSÃO  CONFIRMAÇÃO IMPRESSÃO  ENCERRADO"));
    // The untrimmed line is read here because its length, 155 with trailing blanks, is checked
    // next.
    EXPECT_EQ(paginas[0].value(8), Colunas({{17, "CLIENTE"}, {81, "ORDEM EXP.  EMISSÃO  NOTA FISCAL CIDADE"}, {145, "UF Nº ITENS"}}));
    EXPECT_EQ(paginas[0].value(8).size(), 155);
    // The rule spans the full 155-character line.
    EXPECT_EQ(p1.value(9), QString(155, QLatin1Char('-')));
    EXPECT_EQ(p1.value(10), QStringLiteral("D-00012 DEPOSITANTE DOZE"));
    EXPECT_EQ(p1.value(11), QStringLiteral("        T-00200 TRANSPORTADORA A"));
    // Dates not stamped print as blanks at their columns; the closing date at 70.
    EXPECT_EQ(p1.value(12), Colunas({{17, "01      "}, {26, "0000000001"}, {37, "01/03/2024"}}));
    // The item count is right-aligned in seven characters at 149, so it ends at column 155.
    EXPECT_EQ(p1.value(13), Colunas({{17, "C-00100"}, {25, "CLIENTE CEM"}, {81, "0001200101"}, {92, "10/01/2024"},
                                {103, "0000000101"}, {114, "SAO PAULO"}, {145, "SP"}, {149, "      1"}}));
    // Lines and recorded items of every page are gathered, so the checks below hold across the
    // page break.
    QStringList todas;
    QList<ItemPagina> itens;
    for (int p = 0; p < paginas.size(); ++p) {
        todas << aparadas(paginas[p]);
        itens << dialogo.recorder->itens(p);
    }
    // Service 4's row with all four stamps; it prints once under each carrier, hence two.
    const QString fechado = Colunas({{17, "01      "}, {26, "0000000004"}, {37, "01/03/2024"}, {48, "01/03/2024"},
                                {59, "01/03/2024"}, {70, "01/03/2024"}});
    EXPECT_EQ(todas.count(fechado), 2) << todas.join(QLatin1Char('\n')).toStdString();
    // A second-level change prints at 9 and 17 on the line right after the last order.
    int k = 0;
    while (k < itens.size() && SemBrancosFinais(itens[k].texto) != QLatin1String("        T-00300 TRANSPORTADORA B"))
        ++k;
    ASSERT_LT(k, itens.size());
    // The line before the new carrier is 108's order, the last under carrier 00200.
    EXPECT_TRUE(itens[k - 1].texto.contains(QStringLiteral("0001200108"))) << itens[k - 1].texto.toStdString();
    // Exactly one line further: no blank line or repeated header comes between them.
    EXPECT_DOUBLE_EQ(itens[k].linha, itens[k - 1].linha + 1);
    // A page break repeats no group row: every grid row printed once.
    EXPECT_EQ(todas.count(QStringLiteral("D-00012 DEPOSITANTE DOZE")), 1);
    EXPECT_EQ(todas.count(QStringLiteral("        T-00200 TRANSPORTADORA A")), 1);
    const int cabecalho = 10;   // rules, the two fixed lines, the selection and title lines
    // Each page's lines minus its header lines must add up to the grid's rows, so nothing is
    // dropped or repeated across pages.
    int dados = 0;
    for (const QStringList &p : paginas)
        dados += int(p.size()) - cabecalho;
    EXPECT_EQ(dados, grade.size());
    // The second page repeats the column header line.
    EXPECT_EQ(aparadas(paginas[1]).value(7), p1.value(7));   // the next page has its header

    // Per item, the carrier first: the item line and the other titles.
    consulta(true, 1);
    // The second print is read from this newer dialog's recorder.
    test::ScriptedPrintDialog outro;
    clica(ui().cmdImprimir);
    const QStringList q1 = aparadas(outro.recorder->paginas().value(0));
    EXPECT_TRUE(q1.value(2).startsWith(QStringLiteral("ORDENS DE EXPEDIÇÃO COM ATENDIMENTO").leftJustified(36)
                                       + QStringLiteral(" - DETALHADO POR PRODUTO - AGRUPADO POR TRANSPORTADORA/DEPOSITANTE")))
        << q1.value(2).toStdString();
    // Carrier first swaps the two group title lines.
    EXPECT_EQ(q1.value(5), QStringLiteral("TRANSPORTADORA"));
    EXPECT_EQ(q1.value(6), QStringLiteral("        DEPOSITANTE"));
    EXPECT_EQ(q1.value(8), Colunas({{17, "PRODUTO"}, {90, "U/M"}, {146, "QUANTIDADE"}}));
    // The quantity is right-aligned in 17 characters starting at 139, so it ends at column 155.
    EXPECT_EQ(q1.value(13), Colunas({{17, "ITEM1"}, {34, "ITEM DE TESTE ITEM1"}, {90, "UN"}, {139, QStringLiteral("2").rightJustified(17)}}));
}

TEST_F(ComAtendimento, TheHeaderShowsTheSelectionOfTheGridItHeads)
{
    abre();
    // The order issue start is typed before the first consult.
    digita(ui().txtInicial, QStringLiteral("01012024"));
    consulta();
    // Edited after the consult: the result leaves the screen; consulted again, the report heads
    // the new selection.
    digita(ui().txtInicial, QStringLiteral("05012024"));
    // Editing the band after a consult takes the result off the screen, leaving only "&Consultar"
    // enabled.
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    clicaOpcao(ui().optResumo_1);
    clica(ui().cmdConsultar);
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QStringList p1 = aparadas(dialogo.recorder->paginas().value(0));
    // The header takes the edited start, with the day printed without its leading zero.
    EXPECT_TRUE(p1.value(3).contains(QStringLiteral("EMISSÃO DE ORDEM DE EXP. A PARTIR DE: 5/01/2024"))) << p1.value(3).toStdString();
    EXPECT_TRUE(p1.value(4).startsWith(QStringLiteral("UNIDADE DE:          ATÉ"))) << p1.value(4).toStdString();
    // The grouping changed before the second consult heads the report as well.
    EXPECT_EQ(p1.value(5), QStringLiteral("TRANSPORTADORA"));
}

// --- "Ordens de Expedição Expedidas" --------------------------------------------------------------

TEST_F(Expedidas, OnlyClosedServicesWhateverTheOrdersStampsAndOnlyClients)
{
    abre();
    // The window opens with the focus on the service closing-date start.
    EXPECT_EQ(foco(), ui().txtDataAtInicial);
    consulta();
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // Service 4 alone; 107 without a closing stamp of its own is listed; 108, whose client is a
    // "D" partner, is left out by the client range's type.
    EXPECT_EQ(linhasGrade(), QStringList({G12, T2, servico(4, 3), ordemLinha("00007", "CLIENTE SETE", "106", "15", 1), T3,
                                          servico(4, 3), ordemLinha("00012", "CLIENTE DOZE", "107", "16", 1)}));
    EXPECT_EQ(linhasGrade(gradePrincipal(), 0).value(2),
              QStringLiteral("|Unidade|||Atendimento|Emissão|Confirmação|Impressão|Encerrado"));
    // Per item with decimals summed and shown whole.
    bd().execute(Comando::alteracao(QStringLiteral("ORDEMEXPNF"))
                     .valor(QStringLiteral("QUANTIDADE_OE"), Expressao(QStringLiteral("2.600")))
                     .onde(QStringLiteral("NUMERO_OE"), Texto(QStringLiteral("0001200107"), 10))
                     .sql(servidor()));
    consulta(true);
    // Under carrier 00200 only 106's ITEM1 4 is left, since 108 is out of the client range.
    EXPECT_EQ(linhasGrade(), QStringList({G12, T2, servico(4, 3), "PR|||ITEM1|ITEM DE TESTE ITEM1|UN|4", T3, servico(4, 3),
                                          "PR|||ITEM2|ITEM DE TESTE ITEM2|UN|3"}));
    // A closing-date bound after the closing: nothing.
    digita(ui().txtDataAtInicial, QStringLiteral("02032024"));
    clica(ui().cmdConsultar);
    // A consult that finds nothing leaves a single "Sem movimento" row.
    EXPECT_EQ(linhasGrade(), QStringList({"|Sem movimento"}));
    // With no rows, printing and export stay disabled.
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_EQ(fins, 0);
}

TEST_F(Expedidas, TheClientRange)
{
    abre();
    // Short codes are padded to five digits on consult, as the next checks show.
    digita(ui().txtCódigoClienteInicial, QStringLiteral("7"));
    digita(ui().txtCódigoClienteFinal, QStringLiteral("12"));
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtCódigoClienteInicial->text(), QStringLiteral("00007"));
    EXPECT_EQ(ui().txtCódigoClienteFinal->text(), QStringLiteral("00012"));
    // The range 00007 to 00012 takes 106 and 107.
    EXPECT_EQ(linhasGrade().filter(QStringLiteral("OE|")).size(), 2);
    // Moving the start to 8 leaves only 107, of client 00012.
    digita(ui().txtCódigoClienteInicial, QStringLiteral("8"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhasGrade().filter(QStringLiteral("OE|")),
              QStringList({ordemLinha("00012", "CLIENTE DOZE", "107", "16", 1)}));
    // Swapped: refused with the client message, the focus on the start.
    digita(ui().txtCódigoClienteInicial, QStringLiteral("12"));
    digita(ui().txtCódigoClienteFinal, QStringLiteral("7"));
    msgs.clear();
    clica(ui().cmdConsultar);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Código de Cliente inicial deve ser menor ou igual a final. Verifique e corrija"));
    EXPECT_EQ(foco(), ui().txtCódigoClienteInicial);
}

TEST_F(Expedidas, F2OnTheClientEndPicksAClient)
{
    abre();
    // The end field must have the focus for F2 to open the picker on it.
    test::foca(ui().txtCódigoClienteFinal);
    test::PressionaF2<frmBuscaCDT>(*area, ui().txtCódigoClienteFinal, [](frmBuscaCDT &b) {
        // The picker opens with only its second type box ticked, and a pick there fills the type
        // field with "C".
        EXPECT_TRUE(b.ui.CheckTipo_2->isChecked());
        EXPECT_FALSE(b.ui.CheckTipo_1->isChecked());
        EXPECT_FALSE(b.ui.CheckTipo_3->isChecked());
        EXPECT_TRUE(test::EscolheParceiro(b, QStringLiteral("00007"))) << "client 00007 not listed";
    });
    EXPECT_EQ(ui().txtCódigoClienteFinal->text(), QStringLiteral("00007"));
    EXPECT_EQ(ui().txtTipoClienteFinal->text(), QStringLiteral("C"));
    // Picking the end leaves the start at its default.
    EXPECT_EQ(ui().txtCódigoClienteInicial->text(), QStringLiteral("00000"));
    EXPECT_EQ(foco(), ui().txtOrdemExpInicial);   // the picker's Enter moved on once
    clica(ui().cmdConsultar);
    // The range 00000 to 00007 keeps only 106.
    EXPECT_EQ(linhasGrade().filter(QStringLiteral("OE|")),
              QStringList({ordemLinha("00007", "CLIENTE SETE", "106", "15", 1)}));
}

TEST_F(Expedidas, TheReportsHeaderAndItsRows)
{
    abre();
    digita(ui().txtDataAtFinal, QStringLiteral("01032024"));
    // "500" is padded to 00500 in the client line of the header.
    digita(ui().txtCódigoClienteFinal, QStringLiteral("500"));
    consulta();
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QStringList p1 = aparadas(dialogo.recorder->paginas().value(0));
    EXPECT_TRUE(p1.value(2).startsWith(QStringLiteral("ORDENS DE EXPEDIÇÃO EXPEDIDAS").leftJustified(33)
                                       + QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO - AGRUPADO POR "
                                                        "DEPOSITANTE/TRANSPORTADORA")))
        << p1.value(2).toStdString();
    // A closing-date band with only an end prints as "ATÉ" with that day.
    EXPECT_EQ(p1.value(3), Colunas({{1, "BAIXA DE ATEN. ATÉ: 1/03/2024"},
                               {50, "EMISSÃO DE ORDEM DE EXP.: TODAS"},
                               {109, "ATENDIMENTO DE: 0000000000 ATÉ 9999999999"}}));
    EXPECT_EQ(p1.value(4), Colunas({{1, "UNIDADE DE:          ATÉ ZZZZZZZZ"},
                               {50, "DEPOSITANTE DE: 00000 ATÉ 99999"},
                               {109, "TRANSPORTADORA DE: 00000 ATÉ 99999"}}));
    // The client range has its own third selection line, which shifts the header and rule one line
    // down from the other window's report.
    EXPECT_EQ(p1.value(5), Colunas({{1, "CLIENTE DE: 00000 ATÉ 00500"}, {50, "ORDEM DE EXPEDIÇÃO DE: 0000000000 ATÉ 9999999999"}}));
    EXPECT_EQ(p1.value(8), QStringLiteral("                UNIDADE  ATENDIMENTO EMISSÃO  CONFIRMAÇÃO IMPRESSÃO  ENCERRADO"));
    EXPECT_EQ(p1.value(10), QString(155, QLatin1Char('-')));
    EXPECT_EQ(p1.value(11), QStringLiteral("D-00012 DEPOSITANTE DOZE"));
    // Service 4 with all four stamps is the first service row under the group rows.
    EXPECT_EQ(p1.value(13), Colunas({{17, "01      "}, {26, "0000000004"}, {37, "01/03/2024"}, {48, "01/03/2024"},
                                {59, "01/03/2024"}, {70, "01/03/2024"}}));
}

TEST_F(Expedidas, AnotherStationsUncommittedClosingIsListedOnlyOnceCommittedAndNeverWaitedFor)
{
    // A second connection to the same test database stands in as the other station.
    std::unique_ptr<dao::Database> outra = tdb->open();
    abre();
    {
        // The closing stamp of service 3 is written inside an open transaction on the other
        // connection.
        dao::Transaction t(*outra);
        outra->execute(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                           .valor(QStringLiteral("DATA_ENCERRAMENTO"), DataHora(QDateTime(QDate(2024, 3, 2), QTime(8, 0))))
                           .onde(QStringLiteral("ATENDIMENTO"), Texto(QStringLiteral("0000000003"), 10))
                           .sql(servidor()));
        // The consult runs while that transaction is still open: it returns at once, shows no
        // message and lists only service 4.
        consulta();
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(servicos(), QStringList({"4"}));
        EXPECT_EQ(botoes(), QStringLiteral("CIG"));
        // After the commit the new closing stamp is visible to the window's own connection.
        t.commit();
    }
    clica(ui().cmdConsultar);
    EXPECT_EQ(servicos(), QStringList({"3", "4"}));
    // Service 3 now shows all four stamps, the closing one being the newly committed value.
    EXPECT_TRUE(linhasGrade().contains(QStringLiteral("AT|01*|||0000000003*|01/03/2024*|01/03/2024*|01/03/2024*|02/03/2024*")))
        << linhasGrade().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

// --- the demo road -------------------------------------------------------------------------------

namespace {

// A fixture on the demo database; `linhas` skips the fixed rows through the queries fixture's
// static reader.
template <class T>
class DemoTeste : public test::JanelaSobTeste<T>
{
protected:
    QStringList linhas()
    {
        const Grade &g = this->gradePrincipal();
        return test::ConsultaOrdensTeste<T>::linhasDe(g, g.fixedRows());
    }
};
using ComAtendimentoDemo = DemoTeste<frmConZQOea>;
using ExpedidasDemo = DemoTeste<frmConZQOeb>;

}   // namespace

TEST_F(ComAtendimentoDemo, AImprimirAloneListsTheUnconfirmedAndTheUnprintedService)
{
    abre();
    // This fixture has no `clicaOpcao`, so the print box is clicked the same way directly.
    QTest::mouseClick(ui().chkImpressa, Qt::LeftButton, {}, QPoint(8, ui().chkImpressa->height() / 2));
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QStringList l = linhas();
    // Every service row must belong to 801 or 802: the count of rows matching those two numbers
    // equals the count of all "AT|" rows.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^AT\\|01\\*\\|\\|\\|000000080[12]\\*"))).size(),
              l.filter(QRegularExpression(QStringLiteral("^AT\\|"))).size())
        << l.join(QLatin1Char('\n')).toStdString();
    const QString texto = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("0000000801")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0000000802")));
    EXPECT_FALSE(texto.contains(QStringLiteral("0000000803")));
    EXPECT_FALSE(texto.contains(QStringLiteral("0000000804")));
}

TEST_F(ExpedidasDemo, TheDefaultBandPrintedToPdfHoldsTheClientAndOrderRanges)
{
    abre();
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // The default band of the shipped window includes 804 and leaves out 803.
    EXPECT_TRUE(linhas().join(QLatin1Char('\n')).contains(QStringLiteral("0000000804")));
    EXPECT_FALSE(linhas().join(QLatin1Char('\n')).contains(QStringLiteral("0000000803")));
    {
        // The first print goes to the recorder; the dialog is destroyed at the end of the block,
        // before the PDF print.
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p1 = dialogo.recorder->paginas().value(0);
        // Trailing blanks are removed so the comparison sees only the two ranges at their columns.
        EXPECT_EQ(SemBrancosFinais(p1.value(5)),
                  Colunas({{1, "CLIENTE DE: 00000 ATÉ 99999"}, {50, "ORDEM DE EXPEDIÇÃO DE: 0000000000 ATÉ 9999999999"}}));
    }
    // The temporary directory and the PDF inside it are removed when `dir` goes out of scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("expedidas.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        // The same print is sent to a PDF file instead of the recorder.
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // An empty text means the PDF's first page could not be turned into text.
    const QString texto = test::TextoPdfPagina1(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    const QStringList linhasPdf = texto.split(QLatin1Char('\n'));
    const QStringList terceira = linhasPdf.filter(QStringLiteral("CLIENTE DE: 00000 ATÉ 99999"));
    // The client range must appear on exactly one line of the PDF text, with the order range on
    // that same line after blanks.
    ASSERT_EQ(terceira.size(), 1) << texto.toStdString();
    EXPECT_TRUE(terceira[0].contains(
        QRegularExpression(QStringLiteral("^\\s*CLIENTE DE: 00000 ATÉ 99999\\s+ORDEM DE EXPEDIÇÃO DE: 0000000000 ATÉ 9999999999\\s*$"))))
        << terceira[0].toStdString();
    EXPECT_EQ(fins, 0);
}

TEST_F(ExpedidasDemo, BothWindowsFromTheirMenuEntriesAndTheShippedGridHandedToTheExport)
{
    auto principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    // The menu actions are triggered only once the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    struct Entrada {
        const char *menu, *codigo, *legenda;
    };
    for (const Entrada &e : {Entrada{"mnuConZQOea", "313", "Ordens de Expedição Atendidas - DEMO (ARMAZENS GERAIS) - "},
                             Entrada{"mnuConZQOeb", "315", "Ordens de Expedição Expedidas - DEMO (ARMAZENS GERAIS) - "}}) {
        // Each entry is found by its object name and triggered, which must leave its window as the
        // active subwindow with the expected function code and a title starting with the entry's
        // caption.
        QAction *entrada = principal->acao(QLatin1String(e.menu));
        ASSERT_NE(entrada, nullptr) << e.menu;
        entrada->trigger();
        ASSERT_NE(principal->area()->activeSubWindow(), nullptr) << e.menu;
        auto *w = qobject_cast<JanelaConsulta *>(principal->area()->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr) << e.menu;
        EXPECT_EQ(w->codigoFuncao(), QLatin1String(e.codigo));
        EXPECT_TRUE(w->windowTitle().startsWith(QString::fromUtf8(e.legenda))) << w->windowTitle().toStdString();
    }
    // The shipped orders' grid goes to the export window, which takes it as its source.
    auto *w = qobject_cast<frmConZQOeb *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->ui.cmdConsultar, Qt::LeftButton);
    // Export is enabled only once a consult has shown rows.
    ASSERT_TRUE(w->ui.cmdGeraArq->isEnabled());
    QTest::mouseClick(w->ui.cmdGeraArq, Qt::LeftButton);
    // The export window opens as the active subwindow, taking the shipped orders' grid as its
    // source.
    EXPECT_NE(qobject_cast<frmTabExpGrid *>(principal->area()->activeSubWindow()->widget()), nullptr);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    principal->close();
    EXPECT_EQ(fins, 0);
}

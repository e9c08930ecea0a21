// "Resumo de Operações" driven as a user does: the period and ranges typed, the option clicked,
// the grid read back with its row tags and bold cells, the report printed into the recorder (or a
// PDF file). Orders with their import and closing times are written by the queries' fixture; the
// demo's orders are summed on the demo database.

#include "CapacidadeGrade.h"
#include "ConsultaOrdensTeste.h"
#include "ImpressaoTexto.h"
#include "ScriptedPrintDialog.h"
#include "TextoPdf.h"
#include "JanelaDoMenu.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/lookups/CacheConsulta.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/ResumoOperacoes.h"
#include "queries/frmConZQGer.h"
#include "shell/mdiMain.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using namespace zq::resumoOperacoes;

namespace {

QDateTime dataHora(int dia, int mes, int ano, int h = 8, int m = 0, int s = 0) { return QDateTime(QDate(ano, mes, dia), QTime(h, m, s)); }

// A value slot of the report: the text right-aligned in 15.
QString valoresEmSlots(std::initializer_list<const char *> valores)
{
    QString l;
    for (const char *v : valores)
        l += QString::fromUtf8(v).rightJustified(15);
    return l;
}
QString rotulo(const QString &texto) { return texto.leftJustified(65); }
const QString Brancos65(65, QLatin1Char(' '));

class Resumo : public test::ConsultaOrdensTeste<frmConZQGer>
{
protected:
    // Depositors 00012 and 00013 (00014 without its partner row), carriers 00200 and 00300 (00400
    // without its row). Import and closing times in 2005:
    //   o1 00012/00200 imported 14/01 23:59:59, closed 12/03   o2 00012/00200 imported 15/01 00:00, closed 20/02
    //   o3 00012/00200 imported 31/01 23:00, closed 01/03      o4 00012/00200 imported 10/03 23:59:59, open
    //   o5 00012/00200 imported 11/03 00:00, open             o6 00013/00300 imported 20/02, closed 05/03
    //   o7 00014/00400 imported 01/02, open
    void preparaDados() override
    {
        ordens()
            .depositante(QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"))
            .depositante(QStringLiteral("00013"), QStringLiteral("DEPOSITANTE TREZE"))
            .transportadora(QStringLiteral("00200"), QStringLiteral("TRANSPORTADORA A"))
            .transportadora(QStringLiteral("00300"), QStringLiteral("TRANSPORTADORA B"));
        grava("0000000001", "00012", "00200", dataHora(14, 1, 2005, 23, 59, 59), dataHora(12, 3, 2005, 10));
        grava("0000000002", "00012", "00200", dataHora(15, 1, 2005, 0), dataHora(20, 2, 2005, 10));
        grava("0000000003", "00012", "00200", dataHora(31, 1, 2005, 23), dataHora(1, 3, 2005, 0));
        grava("0000000004", "00012", "00200", dataHora(10, 3, 2005, 23, 59, 59));
        grava("0000000005", "00012", "00200", dataHora(11, 3, 2005, 0));
        grava("0000000006", "00013", "00300", dataHora(20, 2, 2005), dataHora(5, 3, 2005, 17));
        grava("0000000007", "00014", "00400", dataHora(1, 2, 2005));
        semParceiro(QStringLiteral("D"), QStringLiteral("00014"));
        semParceiro(QStringLiteral("T"), QStringLiteral("00400"));
    }

    // An order imported at `importacao` and closed at `encerramento` (open when invalid).
    static test::OrdemTeste importada(const char *nota, const char *depositante, const char *transportadora,
                                      const QDateTime &importacao, const QDateTime &encerramento = {})
    {
        test::OrdemTeste o = ordem(QString::fromLatin1(nota), QString::fromLatin1(depositante),
                                   QString::fromLatin1(transportadora), importacao.date());
        linha(o, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        o.importacao = importacao;
        if (encerramento.isValid()) {
            o.status = QStringLiteral("E");
            o.matriculaEncerra = QStringLiteral("DEMO");
            o.encerramento = encerramento;
        }
        return o;
    }
    void grava(const char *nota, const char *depositante, const char *transportadora, const QDateTime &importacao,
               const QDateTime &encerramento = {})
    {
        ordens().grava(importada(nota, depositante, transportadora, importacao, encerramento));
    }

    static void clicaOpcao(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // The period typed ("DDMMYYYY" or as the user types it), then "&Consultar".
    void consulta(const QString &de, const QString &ate)
    {
        digita(ui().txtInicial, de);
        digita(ui().txtFinal, ate);
        clica(ui().cmdConsultar);
    }
    QString botoes()
    {
        return QString(ui().cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'))
               + (ui().cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-'))
               + (ui().cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-'));
    }
    QString titulos() { return linhasGrade(gradePrincipal(), 0).value(0); }
};

const QString Meses3 = QStringLiteral("|Depositante|Janeiro/2005|Fevereiro/2005|Março/2005|Total|Média");
const QString TotalRecebidas = QStringLiteral("TT|Nº DE ORDENS DE EXP. RECEBIDAS*");
const QString TotalEncerradas = QStringLiteral("TT|Nº DE ORDENS DE EXP. ENCERRADAS*");

}   // namespace

// --- the consult ---------------------------------------------------------------------------------

TEST_F(Resumo, ThreeMonthsFromTheFifteenthToTheTenthCountedBySectionAndMonth)
{
    abre();
    consulta(QStringLiteral("15012005"), QStringLiteral("10032005"));
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    EXPECT_EQ(titulos(), Meses3);
    // January from the 15th on, March up to the 10th; every average over the three months.
    EXPECT_EQ(linhasGrade(), QStringList({
                                 "GR|00012-DEPOSITANTE DOZE|2|0|1|3|1",
                                 "GR|00013-DEPOSITANTE TREZE|0|1|0|1|0",
                                 "GR|00014-|0|1|0|1|0",   // no partner row: the code and "-" alone
                                 TotalRecebidas + "|2*|2*|1*|5*|2*",
                                 "SP",
                                 "GR|00012-DEPOSITANTE DOZE|0|1|1|2|1",
                                 "GR|00013-DEPOSITANTE TREZE|0|0|1|1|0",
                                 TotalEncerradas + "|0*|1*|2*|3*|1*",
                             }));
    // The end state: one fixed row and column, the first month of the first row current.
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(foco(), &g);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    // Column 0 left, the others right, in every row; column 0 at least as wide as its sizing text.
    for (int l = 0; l < g.rows(); ++l) {
        EXPECT_EQ(g.cellAlignment(l, 0), 1) << l;
        for (int c = 1; c < g.cols() - 1; ++c)
            EXPECT_EQ(g.cellAlignment(l, c), 7) << l << "," << c;
    }
    EXPECT_GE(g.colWidth(0), QFontMetrics(janela->font()).horizontalAdvance(QStringLiteral("Custos Produtos Vendidos")));
    EXPECT_EQ(g.colWidth(g.cols() - 1), 0);   // the tag column stays hidden

    // "Transportadora" with the result on screen: consulted again at once, by carrier.
    clicaOpcao(ui().optResumo_1);
    EXPECT_EQ(titulos(), QStringLiteral("|Transportadora|Janeiro/2005|Fevereiro/2005|Março/2005|Total|Média"));
    EXPECT_EQ(linhasGrade(), QStringList({
                                 "GR|00200-TRANSPORTADORA A|2|0|1|3|1",
                                 "GR|00300-TRANSPORTADORA B|0|1|0|1|0",
                                 "GR|00400-|0|1|0|1|0",
                                 TotalRecebidas + "|2*|2*|1*|5*|2*",
                                 "SP",
                                 "GR|00200-TRANSPORTADORA A|0|1|1|2|1",
                                 "GR|00300-TRANSPORTADORA B|0|0|1|1|0",
                                 TotalEncerradas + "|0*|1*|2*|3*|1*",
                             }));
    // The ranges narrow both sections.
    digita(ui().txtCódigoEmpresaInicial, QStringLiteral("13"));
    digita(ui().txtCódigoTranspFinal, QStringLiteral("300"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(ui().txtCódigoEmpresaInicial->text(), QStringLiteral("00013"));
    EXPECT_EQ(linhasGrade(), QStringList({"GR|00300-TRANSPORTADORA B|0|1|0|1|0", TotalRecebidas + "|0*|1*|0*|1*|0*", "SP",
                                          "GR|00300-TRANSPORTADORA B|0|0|1|1|0", TotalEncerradas + "|0*|0*|1*|1*|0*"}));
    EXPECT_EQ(fins, 0);
}

TEST_F(Resumo, PeriodsAsTyped)
{
    struct Caso {
        const char *nome;
        const char *de, *ate;
        const char *mensagem;   // nullptr: consulted
        QWidget *foco;          // where a refusal leaves the focus
        QStringList meses;      // the month titles, first and last when more than 3
        int colunas = 0;        // the month columns
    };
    abre();
    const std::vector<Caso> casos = {
        {"the same month", "03032005", "28032005", nullptr, nullptr, {"Março/2005"}, 1},
        {"from the 15th to the 10th", "15012005", "10032005", nullptr, nullptr,
         {"Janeiro/2005", "Fevereiro/2005", "Março/2005"}, 3},
        {"120 months", "01012000", "31122009", nullptr, nullptr, {"Janeiro/2000", "Dezembro/2009"}, 120},
        {"121 months", "01012000", "01012010", "Intervalo de datas excede 120 meses, verifique e corrija", ui().txtFinal, {}},
        {"a day past February's end", "31012005", "15032005", nullptr, nullptr,
         {"Janeiro/2005", "Fevereiro/2005", "Março/2005"}, 3},
        {"the end before the start in one month", "20032005", "10032005", "Data Final deve ser maior ou igual a data inicial",
         ui().txtFinal, {}},
        {"an empty start", "", "10032005", "Data inválida, formato incorreto", ui().txtInicial, {}},
        {"an empty end", "01032005", "", "Data inválida, formato incorreto", ui().txtFinal, {}},
        {"two-digit years below 90", "010205", "280205", nullptr, nullptr, {"Fevereiro/2005"}, 1},
        {"two-digit years from 90", "010295", "280295", nullptr, nullptr, {"Fevereiro/1995"}, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        consulta(QString::fromLatin1(c.de), QString::fromLatin1(c.ate));
        if (c.mensagem) {
            EXPECT_EQ(msgs.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(foco(), c.foco);
            continue;
        }
        ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        const QStringList t = titulos().split(QLatin1Char('|'));
        ASSERT_EQ(t.size(), 1 + 1 + c.colunas + 2);
        EXPECT_EQ(t.value(2), c.meses.first());
        EXPECT_EQ(t.value(1 + c.colunas), c.meses.last());
        if (c.meses.size() == c.colunas) {
            EXPECT_EQ(t.mid(2, c.colunas), c.meses);
        }
        EXPECT_EQ(t.mid(2 + c.colunas), QStringList({"Total", "Média"}));
    }
    // The two-digit year is shown with its century.
    EXPECT_EQ(ui().txtInicial->text(), QStringLiteral("01/02/1995"));
}

TEST_F(Resumo, AveragesOnlyClosedOrdersAndNothingAtAll)
{
    // 2006: one order of 00015 and six of 00016 in twelve months.
    ordens().depositante(QStringLiteral("00015"), QStringLiteral("UM PEDIDO")).depositante(QStringLiteral("00016"),
                                                                                         QStringLiteral("SEIS PEDIDOS"));
    grava("0000000101", "00015", "00200", dataHora(5, 4, 2006));
    for (int k = 0; k < 6; ++k)
        grava(QStringLiteral("00000002%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(), "00016", "00200",
              dataHora(1 + k, 2 * k + 1, 2006));
    abre();
    consulta(QStringLiteral("01012006"), QStringLiteral("31122006"));
    EXPECT_EQ(linhasGrade(), QStringList({
                                 "GR|00015-UM PEDIDO|0|0|0|1|0|0|0|0|0|0|0|0|1|0",   // 1 / 12 gives 0
                                 "GR|00016-SEIS PEDIDOS|1|0|1|0|1|0|1|0|1|0|1|0|6|1",   // 6 / 12: a half goes up
                                 TotalRecebidas + "|1*|0*|1*|1*|1*|0*|1*|0*|1*|0*|1*|0*|7*|1*",
                                 "SP",
                                 "VZ",
                             }));

    // Closed orders only: section 1 one empty row, the separator, then section 2; printing on.
    consulta(QStringLiteral("12032005"), QStringLiteral("12032005"));
    EXPECT_EQ(linhasGrade(), QStringList({"VZ", "SP", "GR|00012-DEPOSITANTE DOZE|1|1|1", TotalEncerradas + "|1*|1*|1*"}));
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));

    // Nothing at all: the title row and three empty rows; nothing to print or export.
    consulta(QStringLiteral("01012010"), QStringLiteral("31012010"));
    EXPECT_EQ(linhasGrade(gradePrincipal(), 0),
              QStringList({"|Depositante|Janeiro/2010|Total|Média", "VZ", "SP", "VZ"}));
    EXPECT_EQ(gradePrincipal().fixedRows(), 1);
    EXPECT_EQ(gradePrincipal().row(), 2);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(fins, 0);
}

TEST_F(Resumo, TheGridOutOfRoomKeepsItsRowsAndTheReportSaysItIsCut)
{
    abre();
    {
        // Room for the title row and four rows of seven cells (six columns and the tag).
        test::CapacidadeGrade capacidade(7 * 5);
        consulta(QStringLiteral("15012005"), QStringLiteral("10032005"));
    }
    EXPECT_EQ(msgs.lastText(), TextoCapacidadeConsulta);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_EQ(linhasGrade().size(), 4);
    EXPECT_EQ(linhasGrade().value(3), TotalRecebidas + "|2*|2*|1*|5*|2*");
    EXPECT_EQ(gradePrincipal().fixedRows(), 1);
    EXPECT_EQ(gradePrincipal().row(), 2);
    msgs.clear();
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    EXPECT_EQ(dialogo.recorder->paginas().value(0).last(), TextoRelatorioCortado);
    EXPECT_EQ(fins, 0);
}

// --- the band ------------------------------------------------------------------------------------

TEST_F(Resumo, OpeningEnterChainRangesAndClear)
{
    abre();
    const Grade &g = gradePrincipal();
    // The grid shows, empty, from the opening on.
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(foco(), ui().txtInicial);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Resumo de Operações - "))) << janela->windowTitle().toStdString();
    EXPECT_EQ(ui().lblComentário->text(), QStringLiteral("Informe a data inicial. F2 - Consulta Calendário."));

    // Enter on an empty start refuses; the end's Enter replays the mandatory start first.
    enter();
    EXPECT_EQ(msgs.lastText(), TextoDataInvalida);
    EXPECT_EQ(foco(), ui().txtInicial);
    msgs.clear();
    digita(ui().txtFinal, QStringLiteral("31012010"));
    enter();
    EXPECT_EQ(msgs.lastText(), TextoDataInvalida);
    EXPECT_EQ(foco(), ui().txtInicial);
    // The span is told on the end's Enter.
    digita(ui().txtInicial, QStringLiteral("01012000"));
    enter();
    EXPECT_EQ(foco(), ui().txtFinal);
    msgs.clear();
    enter();
    EXPECT_EQ(msgs.lastText(), TextoIntervaloExcede);
    EXPECT_EQ(foco(), ui().txtFinal);
    // Then Enter walks the band to "&Consultar".
    digita(ui().txtFinal, QStringLiteral("31122009"));
    msgs.clear();
    const std::vector<QWidget *> cadeia = {ui().txtUnidadeInicial, ui().txtUnidadeFinal, ui().txtCódigoEmpresaInicial,
                                           ui().txtCódigoEmpresaFinal, ui().txtCódigoTranspInicial, ui().txtCódigoTranspFinal,
                                           ui().cmdConsultar};
    for (QWidget *proximo : cadeia) {
        enter();
        EXPECT_EQ(foco(), proximo) << proximo->objectName().toStdString();
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // With "&Consultar" off, the last field's Enter goes to "&Fim".
    ui().cmdConsultar->setEnabled(false);
    test::foca(ui().txtCódigoTranspFinal);
    enter();
    EXPECT_EQ(foco(), ui().cmdFim);
    ui().cmdConsultar->setEnabled(true);

    // The ranges after the dates, each with its message and focus.
    struct Recusa {
        const char *nome;
        QLineEdit *inicio, *fim;
        const char *de, *ate;
        const char *mensagem;
        QWidget *foco;
    };
    const std::vector<Recusa> recusas = {
        {"a lower-case unit", ui().txtUnidadeInicial, ui().txtUnidadeFinal, "abc", "ZZZZZZZZ",
         "O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtUnidadeFinal},
        {"depositors swapped", ui().txtCódigoEmpresaInicial, ui().txtCódigoEmpresaFinal, "9", "5",
         "Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoEmpresaInicial},
        {"carriers swapped", ui().txtCódigoTranspInicial, ui().txtCódigoTranspFinal, "300", "200",
         "Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtCódigoTranspInicial},
    };
    for (const Recusa &r : recusas) {
        SCOPED_TRACE(r.nome);
        clica(ui().cmdLimpar);
        digita(ui().txtInicial, QStringLiteral("01012005"));
        digita(ui().txtFinal, QStringLiteral("31012005"));
        digita(r.inicio, QString::fromLatin1(r.de));
        digita(r.fim, QString::fromLatin1(r.ate));
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.lastText(), QString::fromUtf8(r.mensagem));
        EXPECT_EQ(foco(), r.foco);
        EXPECT_EQ(botoes(), QStringLiteral("C--"));
    }

    // An apostrophe becomes a blank; the consult runs with it.
    clica(ui().cmdLimpar);
    digita(ui().txtUnidadeInicial, QStringLiteral("0'"));
    msgs.clear();
    consulta(QStringLiteral("01012005"), QStringLiteral("31012005"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtUnidadeInicial->text(), QStringLiteral("0       "));
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));

    // "&Limpar": the defaults, the first option, the grid hidden, the focus on the start.
    clicaOpcao(ui().optResumo_1);
    clica(ui().cmdLimpar);
    EXPECT_EQ(ui().txtInicial->valor(), QString());
    EXPECT_EQ(ui().txtFinal->valor(), QString());
    EXPECT_EQ(ui().txtUnidadeInicial->text(), QString());
    EXPECT_EQ(ui().txtUnidadeFinal->text(), QStringLiteral("ZZZZZZZZ"));
    EXPECT_EQ(ui().txtCódigoEmpresaInicial->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().txtCódigoTranspFinal->text(), QStringLiteral("99999"));
    EXPECT_EQ(ui().txtTipoEmpresaFinal->text(), QStringLiteral("D"));
    EXPECT_EQ(ui().txtTipoTranspInicial->text(), QStringLiteral("T"));
    EXPECT_TRUE(ui().optResumo_0->isChecked());
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    EXPECT_EQ(foco(), ui().txtInicial);
    EXPECT_EQ(fins, 0);
}

// --- the pieces without the window ----------------------------------------------------------------

TEST_F(Resumo, TheSectionSelectForEachServerKind)
{
    InstantaneoConsulta i;
    i.textos = {{familia::Empresa, "01"}, {familia::DataInicial, "15012005"}, {familia::DataFinal, "10032005"},
                {familia::UnidadeInicial, "O'1     "}, {familia::UnidadeFinal, "ZZZZZZZZ"},
                {familia::TipoEmpresaInicial, "D"}, {familia::CodigoEmpresaInicial, "00000"},
                {familia::TipoEmpresaFinal, "D"}, {familia::CodigoEmpresaFinal, "99999"},
                {familia::TipoTranspInicial, "T"}, {familia::CodigoTranspInicial, "00000"},
                {familia::TipoTranspFinal, "T"}, {familia::CodigoTranspFinal, "99999"}};
    i.opcoes = {{familia::Resumo, 1}};
    struct Caso {
        const char *servidor;
        QStringList contem;
    };
    const std::vector<Caso> casos = {
        {"SQLSERVER",
         {"ORDEMEXP.TRANSPORTADORA AS PARAM, SUBSTRING(CONVERT(CHAR,ORDEMEXP.DATA_ENCERRA_OE,112),1,6) AS MESANO, COUNT(*) AS OERECEBIDAS",
          "ORDEMEXP.DATA_ENCERRA_OE >= '2005/01/15 00:00:00'", "ORDEMEXP.DATA_ENCERRA_OE <= '2005/03/10 23:59:59'",
          "GROUP BY ORDEMEXP.TRANSPORTADORA, SUBSTRING(CONVERT(CHAR,ORDEMEXP.DATA_ENCERRA_OE,112),1,6) ORDER BY 1, 2"}},
        {"SYBASEANY", {"CAST(DATEFORMAT(ORDEMEXP.DATA_ENCERRA_OE, 'YYYYMM') as CHAR) AS MESANO",
                       "GROUP BY ORDEMEXP.TRANSPORTADORA, MESANO ORDER BY 1, 2"}},
        {"ORACLE", {"TO_CHAR(ORDEMEXP.DATA_ENCERRA_OE, 'YYYYMM') AS MESANO",
                    "GROUP BY ORDEMEXP.TRANSPORTADORA, TO_CHAR(ORDEMEXP.DATA_ENCERRA_OE, 'YYYYMM') ORDER BY 1, 2"}},
        // The kinds without date literals of their own still bound the period.
        {"ACCESS", {"{fn YEAR(ORDEMEXP.DATA_ENCERRA_OE)}*100+{fn MONTH(ORDEMEXP.DATA_ENCERRA_OE)} AS MESANO",
                    "ORDEMEXP.DATA_ENCERRA_OE >= "}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.servidor);
        i.servidor = QString::fromLatin1(c.servidor);
        const QString sql = ConsultaResumoOperacoes::secao(i, Encerradas);
        for (const QString &parte : c.contem)
            EXPECT_TRUE(sql.contains(parte)) << sql.toStdString() << "\n lacks " << parte.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("O'1")));
        EXPECT_EQ(ConsultaResumoOperacoes().secoes(i).size(), 2);
    }
    // Both sections run on the test engine.
    i.servidor = servidor();
    for (const QString &sql : ConsultaResumoOperacoes().secoes(i))
        EXPECT_NO_THROW(bd().openRecordset(sql)) << sql.toStdString();
}

TEST_F(Resumo, AMonthKeyIsComparedTrimmedAndAMonthOutsideThePeriodIsAnError)
{
    InstantaneoConsulta i;
    i.textos = {{familia::DataInicial, "15012005"}, {familia::DataFinal, "10032005"}};
    Grade grade;
    SaidaConsulta saida(&grade, grade.font());
    MontaGradeResumo(saida, i);
    CacheConsulta cache;
    // A month as a CHAR column gives it, blank-padded.
    RegistrosEmMemoria::Linha padded = {{"PARAM", "00012"}, {"MESANO", "200502    "}, {"OERECEBIDAS", 4}};
    RegistrosEmMemoria um({padded});
    EXPECT_TRUE(PreencheSecaoResumo(saida, um, i, Recebidas, cache));
    EXPECT_EQ(test::ConsultaOrdensTeste<frmConZQGer>::linhasDe(grade, 1),
              QStringList({"GR|00012-DEPOSITANTE DOZE|0|4|0|4|1", TotalRecebidas + "|0*|4*|0*|4*|1*"}));
    // A month that is no column of the period never reaches a total unseen: the consult stops.
    RegistrosEmMemoria fora({{{"PARAM", "00012"}, {"MESANO", "200504"}, {"OERECEBIDAS", 1}}});
    try {
        PreencheSecaoResumo(saida, fora, i, Recebidas, cache);
        ADD_FAILURE() << "a count outside the period was taken";
    } catch (const ConsultaInterrompida &e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Mês 04/2005 fora do período informado, consulta interrompida."));
    }
}

namespace {

// The first section's SELECT replaced: what a server gives back when a count falls under a month
// the period does not hold, or a read that fails.
class SecaoTrocada : public ConsultaResumoOperacoes
{
public:
    explicit SecaoTrocada(QString primeira) : m_primeira(std::move(primeira)) {}
    QString principal(const InstantaneoConsulta &) const override { return m_primeira; }
    QStringList secoes(const InstantaneoConsulta &i) const override
    {
        return {m_primeira, ConsultaResumoOperacoes::secao(i, Encerradas)};
    }

private:
    QString m_primeira;
};

// The window's SQL, as its constructor declares it, swapped from outside.
struct TrocaConsulta : frmConZQGer {
    static void troca(frmConZQGer &janela, std::unique_ptr<DefinicaoConsulta> consulta)
    {
        (janela.*(&TrocaConsulta::defineConsulta))(std::move(consulta), {});
    }
};

}   // namespace

// A read-only window never ends the program: a count under a month outside the period stops the
// consult with a warning, a read that fails shows the error box; either way the window stays as
// before the consult, and the next one runs.
TEST_F(Resumo, ACountOutsideThePeriodOrAFailedReadStopsTheConsultAndTheWindowGoesOn)
{
    struct Caso {
        const char *nome;
        const char *secao;
        TipoCaixa caixa;
        QString texto;   // the whole text, or the start of the error box
    };
    const Caso casos[] = {
        {"month outside", "SELECT '00012' AS PARAM, '200504' AS MESANO, 1 AS OERECEBIDAS", TipoCaixa::Aviso,
         QStringLiteral("Mês 04/2005 fora do período informado, consulta interrompida.")},
        {"failed read", "SELECT PARAM, MESANO, OERECEBIDAS FROM TABELA_AUSENTE", TipoCaixa::ErroPadrao,
         QStringLiteral("Error #  3146\r")},
    };
    abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        TrocaConsulta::troca(*janela, std::make_unique<SecaoTrocada>(QString::fromLatin1(c.secao)));
        consulta(QStringLiteral("15012005"), QStringLiteral("10032005"));
        ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(msgs.shown[0].tipo, c.caixa);
        EXPECT_TRUE(msgs.shown[0].texto.startsWith(c.texto)) << msgs.shown[0].texto.toStdString();
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(botoes(), QStringLiteral("C--"));

        msgs.clear();
        TrocaConsulta::troca(*janela, std::make_unique<ConsultaResumoOperacoes>());
        clica(ui().cmdConsultar);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(linhasGrade().value(0), QStringLiteral("GR|00012-DEPOSITANTE DOZE|2|0|1|3|1"));
        EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    }
}

// --- the report ----------------------------------------------------------------------------------

TEST_F(Resumo, TwelveMonthsPrintThreeLinesPerRowUnderANineLineHeader)
{
    abre();
    consulta(QStringLiteral("01012005"), QStringLiteral("31122005"));
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 1);
    const QStringList &p = paginas[0];
    EXPECT_EQ(p.value(0), QString(155, QLatin1Char('-')));
    EXPECT_TRUE(p.value(1).startsWith(QStringLiteral("ZQ -3.1.6- "))) << p.value(1).toStdString();
    EXPECT_TRUE(p.value(2).startsWith(QStringLiteral("RESUMO DE OPERAÇÕES POR DEPOSITANTE"))) << p.value(2).toStdString();
    EXPECT_EQ(p.value(3), QStringLiteral("PERÍODO DE: 1/01/2005 ATÉ 31/12/2005     UNIDADE DE:          ATÉ ZZZZZZZZ     "
                                         "DEPOSITANTE DE: 00000 ATÉ 99999     TRANSPORTADORA DE: 00000 ATÉ 99999"));
    // Three title lines in capitals over the slots: 6, 6 and 2.
    EXPECT_EQ(p.value(4), Brancos65 + valoresEmSlots({"JANEIRO/2005", "FEVEREIRO/2005", "MARÇO/2005", "ABRIL/2005", "MAIO/2005", "JUNHO/2005"}));
    EXPECT_EQ(p.value(5), Brancos65 + valoresEmSlots({"JULHO/2005", "AGOSTO/2005", "SETEMBRO/2005", "OUTUBRO/2005", "NOVEMBRO/2005",
                                             "DEZEMBRO/2005"}));
    EXPECT_EQ(p.value(6), Brancos65 + valoresEmSlots({"TOTAL", "MÉDIA"}));
    EXPECT_EQ(p.value(7), QString(155, QLatin1Char('-')));
    // Each row: three lines, the continuations without a label.
    EXPECT_EQ(p.value(8), rotulo("00012-DEPOSITANTE DOZE") + valoresEmSlots({"3", "0", "2", "0", "0", "0"}));
    EXPECT_EQ(p.value(9), Brancos65 + valoresEmSlots({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(p.value(10), Brancos65 + valoresEmSlots({"5", "0"}));
    EXPECT_EQ(p.value(11), rotulo("00013-DEPOSITANTE TREZE") + valoresEmSlots({"0", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(p.value(17), rotulo("Nº DE ORDENS DE EXP. RECEBIDAS") + valoresEmSlots({"3", "2", "2", "0", "0", "0"}));
    // The separator leaves no line: section 2 follows the total's blank line.
    EXPECT_EQ(p.value(20), rotulo("00012-DEPOSITANTE DOZE") + valoresEmSlots({"0", "1", "2", "0", "0", "0"}));
    EXPECT_EQ(p.size(), 8 + 7 * 3);
    // Line positions: the header takes 9 lines (with the rules' tenth each), each row 3 and a blank.
    const QList<ItemPagina> itens = dialogo.recorder->itens(0);
    EXPECT_NEAR(itens.value(8).linha, 9.2, 1e-6);
    EXPECT_NEAR(itens.value(11).linha, 13.2, 1e-6);
    EXPECT_NEAR(itens.value(20).linha, 25.2, 1e-6);   // the fifth row: after four rows, no line for the separator
}

TEST_F(Resumo, FourMonthsPrintOneFullLinePerRowAndEmptyRowsLeaveNoTrace)
{
    abre();
    consulta(QStringLiteral("01012005"), QStringLiteral("30042005"));
    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p = dialogo.recorder->paginas().value(0);
        EXPECT_EQ(p.value(4), Brancos65 + valoresEmSlots({"JANEIRO/2005", "FEVEREIRO/2005", "MARÇO/2005", "ABRIL/2005", "TOTAL", "MÉDIA"}));
        EXPECT_EQ(p.value(5), QString(155, QLatin1Char('-')));
        const QString primeira = rotulo("00012-DEPOSITANTE DOZE") + valoresEmSlots({"3", "0", "2", "0", "5", "1"});
        EXPECT_EQ(primeira.size(), 155);
        EXPECT_EQ(p.value(6), primeira);
        EXPECT_EQ(p.value(7), rotulo("00013-DEPOSITANTE TREZE") + valoresEmSlots({"0", "1", "0", "0", "1", "0"}));
        EXPECT_EQ(p.size(), 6 + 7);   // no continuation line
        const QList<ItemPagina> itens = dialogo.recorder->itens(0);
        EXPECT_NEAR(itens.value(6).linha, 7.2, 1e-6);
        EXPECT_NEAR(itens.value(7).linha, 9.2, 1e-6);
    }
    // Section 1 empty: neither its empty row nor the separator takes a line.
    consulta(QStringLiteral("12032005"), QStringLiteral("12032005"));
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QStringList p = dialogo.recorder->paginas().value(0);
    ASSERT_EQ(p.size(), 8);
    EXPECT_EQ(p.value(6), rotulo("00012-DEPOSITANTE DOZE") + valoresEmSlots({"1", "1", "1"}));
    EXPECT_EQ(p.value(7), rotulo("Nº DE ORDENS DE EXP. ENCERRADAS") + valoresEmSlots({"1", "1", "1"}));
    const QList<ItemPagina> itens = dialogo.recorder->itens(0);
    EXPECT_NEAR(itens.value(6).linha, 7.2, 1e-6);
    EXPECT_NEAR(itens.value(7).linha, 9.2, 1e-6);
}

TEST_F(Resumo, APageBreakInsideARowAndTheTitleOfTheShownResult)
{
    abre();
    consulta(QStringLiteral("01012005"), QStringLiteral("31122005"));
    EXPECT_EQ(titulos().section(QLatin1Char('|'), 1, 1), QStringLiteral("Depositante"));
    msgs.clear();

    test::ScriptedPrintDialog dialogo;
    // 16 lines a page: the second row's first two lines fit after the 9-line header and the first
    // row (13 lines), its third goes to the next page.
    dialogo.recorder->defineLinhas(85, 16.5);
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].value(2).startsWith(QStringLiteral("RESUMO DE OPERAÇÕES POR DEPOSITANTE")));
    EXPECT_EQ(paginas[0].size(), 8 + 3 + 2);
    EXPECT_EQ(paginas[0].value(11), rotulo("00013-DEPOSITANTE TREZE") + valoresEmSlots({"0", "1", "0", "0", "0", "0"}));
    const QStringList &p2 = paginas[1];
    EXPECT_TRUE(p2.value(1).endsWith(QStringLiteral("PÁGINA :        2"))) << p2.value(1).toStdString();
    EXPECT_EQ(p2.value(6), Brancos65 + valoresEmSlots({"TOTAL", "MÉDIA"}));
    EXPECT_EQ(p2.value(8), Brancos65 + valoresEmSlots({"1", "0"}));   // the row's last line, without its label
    EXPECT_EQ(p2.value(9), rotulo("00014-") + valoresEmSlots({"0", "1", "0", "0", "0", "0"}));
    const QList<ItemPagina> itens = dialogo.recorder->itens(1);
    EXPECT_NEAR(itens.value(8).linha, 9.2, 1e-6);
    EXPECT_NEAR(itens.value(9).linha, 11.2, 1e-6);   // after the row's blank line
}

// --- other stations ------------------------------------------------------------------------------

TEST_F(Resumo, OrdersAnotherStationHoldsUncommittedAreNotCountedAndDoNotWait)
{
    std::unique_ptr<dao::Database> outra = tdb->open();
    abre();
    {
        // Station B imports two orders of 00013 in June, in one open transaction as an import does.
        dao::Transaction t(*outra);
        test::ConstrutorOrdens b(*outra, servidor());
        b.grava(importada("0000000061", "00013", "00300", dataHora(15, 6, 2005)));
        b.grava(importada("0000000062", "00013", "00300", dataHora(16, 6, 2005)));
        consulta(QStringLiteral("01062005"), QStringLiteral("30062005"));
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(linhasGrade(), QStringList({"VZ", "SP", "VZ"}));
        EXPECT_EQ(botoes(), QStringLiteral("C--"));
        t.commit();
    }
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhasGrade(), QStringList({"GR|00013-DEPOSITANTE TREZE|2|2|2", TotalRecebidas + "|2*|2*|2*", "SP", "VZ"}));
    EXPECT_EQ(fins, 0);
}

// --- the demo ----------------------------------------------------------------------------------

namespace {

class ResumoDemo : public test::JanelaSobTeste<frmConZQGer>
{
};

}   // namespace

TEST_F(ResumoDemo, TheQueryDemosDepositorOverThreeMonthsOnScreenInPrintAndInPdf)
{
    abre();
    digita(ui().txtInicial, QStringLiteral("01012024"));
    digita(ui().txtFinal, QStringLiteral("31032024"));
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    const QString nome = QStringLiteral("00004-ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA");
    const int recebidas = linhaDe(g, 0, nome);
    ASSERT_GT(recebidas, 0);
    // Imported: four in January, four in February, four in March (the order of three items among
    // them); 12 / 3 is 4.
    EXPECT_EQ(linha(g, recebidas).mid(1, 5), QStringList({"4", "4", "4", "12", "4"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("resumo.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        clica(ui().cmdImprimir);
        const QStringList p1 = dialogo.recorder->paginas().value(0);
        EXPECT_TRUE(p1.value(2).startsWith(QStringLiteral("RESUMO DE OPERAÇÕES POR DEPOSITANTE")));
        EXPECT_EQ(p1.value(4), Brancos65 + valoresEmSlots({"JANEIRO/2024", "FEVEREIRO/2024", "MARÇO/2024", "TOTAL", "MÉDIA"}));
        EXPECT_TRUE(p1.contains(rotulo(nome) + valoresEmSlots({"4", "4", "4", "12", "4"}))) << p1.join(QLatin1Char('\n')).toStdString();
    }
    {
        test::ScriptedPrintDialog dialogo;
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        clica(ui().cmdImprimir);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString texto = test::TextoPdfPagina1(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DE OPERAÇÕES POR DEPOSITANTE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("MARÇO/2024\\s+TOTAL\\s+MÉDIA")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("00004-ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA\\s+4\\s+4\\s+4\\s+12\\s+4"))))
        << texto.toStdString();
    EXPECT_EQ(fins, 0);
}

TEST_F(ResumoDemo, FromItsMenuWithItsFunctionCodeAndTheExportLeavesTheEntryEnabled)
{
    auto principal = test::JanelaPrincipalAtiva();
    ASSERT_NE(principal, nullptr);
    auto *w = test::AbreDoMenu<frmConZQGer>(*principal, QStringLiteral("mnuConZQGer"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->codigoFuncao(), QStringLiteral("316"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Resumo de Operações - DEMO (ARMAZENS GERAIS) - ")))
        << w->windowTitle().toStdString();
    test::digita(w->ui.txtInicial, QStringLiteral("01012024"));
    test::digita(w->ui.txtFinal, QStringLiteral("31032024"));
    QTest::mouseClick(w->ui.cmdConsultar, Qt::LeftButton);
    ASSERT_TRUE(w->ui.cmdGeraArq->isEnabled());
    QTest::mouseClick(w->ui.cmdGeraArq, Qt::LeftButton);
    // The export window took the grid; the window and its menu entry are enabled again.
    ASSERT_NE(principal->area()->activeSubWindow(), nullptr);
    EXPECT_NE(principal->area()->activeSubWindow()->widget(), w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(principal->acao(QStringLiteral("mnuConZQGer"))->isEnabled());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    principal->close();
    EXPECT_EQ(fins, 0);
}

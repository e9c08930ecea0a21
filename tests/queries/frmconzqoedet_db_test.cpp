// "Consulta Ordens de Expedição detalhadas" driven as a user does: the depositor typed with Enter,
// the state boxes and buttons clicked, the grid read back with its row tags and bold cells, the
// report printed into the recorder (or a PDF file). Orders, services and volumes are written by
// the queries' fixture and the shipping builder; the demo road runs on the demo database.

#include "CapacidadeGrade.h"
#include "ChamadorTeste.h"
#include "ConsultaOrdensTeste.h"
#include "ImpressaoTexto.h"
#include "TextoPdf.h"
#include "Expedicao.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/JanelaConsulta.h"
#include "queries/OrdensDetalhadas.h"
#include "queries/frmConZQOeDet.h"
#include "shell/mdiMain.h"
#include "stock/Depositantes.h"

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;
using test::aparadas;

namespace {

class Detalhada : public test::ConsultaOrdensTeste<frmConZQOeDet>
{
protected:
    // Depositor 00012 with carriers 00200 and 00300, items ITEM1 (gross weight 5), ITEM2 (0,920)
    // and ITEM3 (no weight row):
    //   unit 01, carrier 00200: 101 in no service, three items (ITEM1 in two lines), ITEM1 packed
    //     into volumes of 10 and 5; 102 of one item in a service to confirm; 104 closed, in a
    //     closed service, its ITEM2 packed;
    //   unit 01, carrier 00300: 103 in a confirmed service;
    //   unit 02, carrier 00300: an order numbered 103 as well, in no service.
    // Depositor 00013 has an order of its own; 00015 is inactive; 00016 has an order in a blank
    // unit; 00123 has none.
    void preparaDados() override
    {
        ordens()
            .depositante(QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"))
            .depositante(QStringLiteral("00013"), QStringLiteral("DEPOSITANTE TREZE"))
            .depositante(QStringLiteral("00015"), QStringLiteral("DEPOSITANTE INATIVO"))
            .depositante(QStringLiteral("00016"), QStringLiteral("DEPOSITANTE SEM UNIDADE"))
            .depositante(QStringLiteral("00123"), QStringLiteral("DEPOSITANTE CENTO E VINTE E TRES"))
            .transportadora(QStringLiteral("00200"), QStringLiteral("TRANSPORTADORA A"))
            .transportadora(QStringLiteral("00300"), QStringLiteral("TRANSPORTADORA B"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"), QStringLiteral("CLIENTE CEM"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00101"), QStringLiteral("CLIENTE CENTO E UM"));
        bd().execute(Comando::alteracao(QStringLiteral("SUPAEMPR"))
                         .valor(QStringLiteral("AEMPR_STATUS"), Texto(QStringLiteral("IN"), 2))
                         .onde(QStringLiteral("AEMPR_TIPO"), Texto(QStringLiteral("D"), 1))
                         .onde(QStringLiteral("AEMPR_CODIGO"), Texto(QStringLiteral("00015"), 5))
                         .sql(servidor()));
        bd().execute(Comando::exclusao(QStringLiteral("GRLASTEM")).onde(QStringLiteral("ASTEM_CODIGO"), Texto(QStringLiteral("IN"), 2)).sql(servidor()));
        bd().execute(Comando::insercao(QStringLiteral("GRLASTEM"))
                         .valor(QStringLiteral("ASTEM_CODIGO"), Texto(QStringLiteral("IN"), 2))
                         .valor(QStringLiteral("ASTEM_DESCRICAO"), Texto(QStringLiteral("INATIVA"), 30))
                         .valor(QStringLiteral("ASTEM_ABREVIADA"), Texto(QStringLiteral("INATIVA"), 10))
                         .valor(QStringLiteral("ASTEM_INATIVO"), Texto(QStringLiteral("S"), 1))
                         .sql(servidor()));

        const QString d12 = QStringLiteral("00012");
        const QString t2 = QStringLiteral("00200"), t3 = QStringLiteral("00300");
        auto o101 = ordem(QStringLiteral("0000000101"), d12, t2);
        linha(o101, QStringLiteral("ITEM1"), QStringLiteral("2.000"));
        linha(o101, QStringLiteral("ITEM2"), QStringLiteral("1.000")).linhas.back().pesoFiscal = QStringLiteral("0.920");
        linha(o101, QStringLiteral("ITEM1"), QStringLiteral("3.000"));
        linha(o101, QStringLiteral("ITEM3"), QStringLiteral("4.000")).linhas.back().pesoFiscal.clear();
        grava(o101);
        auto o102 = ordem(QStringLiteral("0000000102"), d12, t2, QDate(2024, 1, 11), QStringLiteral("00101"));
        linha(o102, QStringLiteral("ITEM1"), QStringLiteral("1500.000"));
        atendimento(QStringLiteral("1"), Estado::AConfirmar, d12).ordem(grava(o102));
        auto o104 = ordem(QStringLiteral("0000000104"), d12, t2);
        linha(o104, QStringLiteral("ITEM2"), QStringLiteral("2.000"));
        encerrada(o104);
        atendimento(QStringLiteral("3"), Estado::Encerrado, d12).ordem(grava(o104));
        auto o103 = ordem(QStringLiteral("0000000103"), d12, t3, QDate(2024, 1, 12));
        linha(o103, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        atendimento(QStringLiteral("2"), Estado::AImprimir, d12).ordem(grava(o103));
        auto o203 = ordem(QStringLiteral("0000000203"), d12, t3);
        o203.unidade = QStringLiteral("02");
        o203.numeroOE = QStringLiteral("0001200103");
        linha(o203, QStringLiteral("ITEM2"), QStringLiteral("1.000"));
        grava(o203);

        auto o301 = ordem(QStringLiteral("0000000301"), QStringLiteral("00013"), t2);
        linha(o301, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        grava(o301);
        auto o401 = ordem(QStringLiteral("0000000401"), QStringLiteral("00016"), t2);
        o401.unidade = QString(8, QLatin1Char(' '));
        linha(o401, QStringLiteral("ITEM1"), QStringLiteral("1.000"));
        grava(o401);

        test::MontaExpedicao(bd(), servidor(), d12)
            .volume(QStringLiteral("0001200101"), QStringLiteral("00001"), QStringLiteral("ITEM1"), QStringLiteral("10"))
            .volume(QStringLiteral("0001200101"), QStringLiteral("00002"), QStringLiteral("ITEM1"), QStringLiteral("5"))
            .volume(QStringLiteral("0001200104"), QStringLiteral("00001"), QStringLiteral("ITEM2"), QStringLiteral("2"));
    }

    // The depositor typed with Enter.
    void depositante(const QString &codigo)
    {
        digita(ui().txtCódigoEmpresa, codigo);
        QTest::keyClick(ui().txtCódigoEmpresa, Qt::Key_Return);
    }
    // A click on a check box, where its mark and caption are.
    static void clicaCaixa(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    QList<QCheckBox *> caixas()
    {
        return {ui().chkSemAtendimento, ui().chkATransferir, ui().chkEmExpedicao, ui().chkExpedidas, ui().chkSemVolumes};
    }
    QString botoes()
    {
        return QString(ui().cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'))
               + (ui().cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-'))
               + (ui().cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-'));
    }
    // The orders listed, as "unit/number" in the grid's order.
    QStringList ordensListadas()
    {
        QStringList out;
        QString unidade;
        const Grade &g = gradePrincipal();
        for (int l = g.fixedRows(); l < g.rows(); ++l) {
            const QString tag = TagLinhaGrade(g, l);
            if (tag == ordensDetalhadas::tag::Transportadora)
                unidade = g.textMatrix(l, 0).trimmed();
            else if (tag == ordensDetalhadas::tag::Ordem)
                out << unidade + QLatin1Char('/') + g.textMatrix(l, 4).trimmed();
        }
        return out;
    }
};

const QString TrA01 = QStringLiteral("TR|01|T*|00200*|TRANSPORTADORA A*");
const QString TrB01 = QStringLiteral("TR|01|T*|00300*|TRANSPORTADORA B*");
const QString TrB02 = QStringLiteral("TR|02|T*|00300*|TRANSPORTADORA B*");

QString ordemLinha(const char *cliente, const char *nome, const char *numero, const char *nota, const char *emissao,
                   const char *encerrada = "N")
{
    return QStringLiteral("OE||C*|%1*|%2*|%3*|%4*|%5*|%6*")
        .arg(QLatin1String(cliente), QLatin1String(nome), QLatin1String(numero), QLatin1String(nota), QLatin1String(emissao),
             QLatin1String(encerrada));
}

QString item(const char *codigo, const char *peso, const char *quantidade, const char *volumes, const char *pesoLinha)
{
    return QStringLiteral("IT|||%1|ITEM DE TESTE %1|UN|%2|%3|%4|%5")
        .arg(QLatin1String(codigo), QLatin1String(peso), QLatin1String(quantidade), QLatin1String(volumes), QLatin1String(pesoLinha));
}

QString total(const char *itens, const char *peso)
{
    return QStringLiteral("TT||||%1*|||||%2*").arg(QLatin1String(itens), QLatin1String(peso));
}

const QStringList ResultadoCompleto = {
    TrA01,
    ordemLinha("00100", "CLIENTE CEM", "0001200101", "0000000101", "10/01/2024"),
    item("ITEM1", "5,000", "5", "15", "25,000"),   // two lines of one item; volumes of 10 and 5
    item("ITEM2", "0,920", "1", "0", "0,920"),     // nothing packed
    item("ITEM3", "0,000", "4", "0", "0,000"),     // no weight row
    total("3 ITENS NA ORDEM DE EXP.", "25,920"),
    ordemLinha("00101", "CLIENTE CENTO E UM", "0001200102", "0000000102", "11/01/2024"),
    item("ITEM1", "5,000", "1.500", "0", "7.500,000"),
    total("1 ITEM NA ORDEM DE EXP.", "7.500,000"),
    ordemLinha("00100", "CLIENTE CEM", "0001200104", "0000000104", "10/01/2024", "S"),
    item("ITEM2", "0,920", "2", "2", "1,840"),
    total("1 ITEM NA ORDEM DE EXP.", "1,840"),
    TrB01,
    ordemLinha("00100", "CLIENTE CEM", "0001200103", "0000000103", "12/01/2024"),
    item("ITEM1", "5,000", "1", "0", "5,000"),
    total("1 ITEM NA ORDEM DE EXP.", "5,000"),
    // The same carrier and the same order number in the next unit: a group and a total of its own.
    TrB02,
    ordemLinha("00100", "CLIENTE CEM", "0001200103", "0000000203", "10/01/2024"),
    item("ITEM2", "0,920", "1", "0", "0,920"),
    total("1 ITEM NA ORDEM DE EXP.", "0,920"),
};

}   // namespace

// --- the band ------------------------------------------------------------------------------------

TEST_F(Detalhada, TheDepositorAsTypedAndChecked)
{
    abre();
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    EXPECT_TRUE(gradePrincipal().isVisible());   // shown, empty, from the opening on
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    struct Caso {
        const char *digitado;
        QString campo, nome;
        QStringList mensagens;
        QWidget *foco;
    };
    const std::vector<Caso> casos = {
        {"123", "00123", "DEPOSITANTE CENTO E VINTE E TRES", {}, ui().txtUnidadeInicial},
        {"99", "00099", "", {TextoDepositanteNaoCadastrado}, ui().txtCódigoEmpresa},
        {"12", "00012", "DEPOSITANTE DOZE", {}, ui().txtUnidadeInicial},
        {"ABC", "ABC", "", {TextoDepositanteInvalido}, ui().txtCódigoEmpresa},
        {"", "", "", {TextoDepositanteInvalido}, ui().txtCódigoEmpresa},
        {"15", "00015", "DEPOSITANTE INATIVO", {TextoDepositanteInativo}, ui().txtUnidadeInicial},
    };
    for (const Caso &c : casos) {
        msgs.clear();
        depositante(QString::fromLatin1(c.digitado));
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), c.campo) << c.digitado;
        EXPECT_EQ(ui().lblNomeEmpresa->text(), c.nome) << c.digitado;
        EXPECT_EQ(msgs.texts(), c.mensagens) << c.digitado;
        EXPECT_EQ(foco(), c.foco) << c.digitado;
    }
    // The inactive depositor is warned of again at every consult, and the consult runs.
    for (int vez = 0; vez < 2; ++vez) {
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.texts(), QStringList{TextoDepositanteInativo});
    }
    // A depositor not registered stops the consult before it reads anything.
    depositante(QStringLiteral("99"));
    msgs.clear();
    clica(ui().cmdConsultar);
    EXPECT_EQ(msgs.texts(), QStringList{TextoDepositanteNaoCadastrado});
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    EXPECT_EQ(fins, 0);
}

TEST_F(Detalhada, TheEnterChainEndsOnConsultarOrBackOnTheDepositor)
{
    abre();
    depositante(QStringLiteral("12"));
    const QList<QLineEdit *> cadeia = {ui().txtUnidadeInicial, ui().txtUnidadeFinal, ui().txtInicial, ui().txtFinal,
                                       ui().txtOrdemExpInicial, ui().txtOrdemExpFinal, ui().txtNotaFiscalInicial,
                                       ui().txtNotaFiscalFinal};
    for (QLineEdit *campo : cadeia) {
        ASSERT_EQ(foco(), campo) << campo->objectName().toStdString();
        enter();
    }
    EXPECT_EQ(foco(), ui().cmdConsultar);
    // With "&Consultar" off the last field's Enter goes back to the depositor.
    ui().cmdConsultar->setEnabled(false);
    test::foca(ui().txtNotaFiscalFinal);
    enter();
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

TEST_F(Detalhada, RangeRefusalsInTheirOrder)
{
    abre();
    struct Recusa {
        const char *nome;
        std::vector<std::pair<QLineEdit *, QString>> campos;
        QString mensagem;
        QWidget *foco;
    };
    const std::vector<Recusa> recusas = {
        {"units B and A", {{ui().txtUnidadeInicial, "B"}, {ui().txtUnidadeFinal, "A"}, {ui().txtOrdemExpInicial, "9"},
                           {ui().txtOrdemExpFinal, "1"}},
         "O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija", ui().txtUnidadeFinal},
        {"dates swapped before the orders", {{ui().txtInicial, "02022024"}, {ui().txtFinal, "01022024"},
                                             {ui().txtOrdemExpInicial, "9"}, {ui().txtOrdemExpFinal, "1"}},
         TextoDataFinalMenor, ui().txtFinal},
        {"orders 9 and 1", {{ui().txtOrdemExpInicial, "9"}, {ui().txtOrdemExpFinal, "1"}, {ui().txtNotaFiscalInicial, "9"},
                            {ui().txtNotaFiscalFinal, "1"}},
         "Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtOrdemExpInicial},
        {"invoices 9 and 1", {{ui().txtNotaFiscalInicial, "9"}, {ui().txtNotaFiscalFinal, "1"}},
         "Nota Fiscal inicial deve ser menor ou igual a final. Verifique e corrija", ui().txtNotaFiscalInicial},
    };
    for (const Recusa &r : recusas) {
        clica(ui().cmdLimpar);
        depositante(QStringLiteral("12"));
        for (const auto &[campo, texto] : r.campos)
            digita(campo, texto);
        msgs.clear();
        clica(ui().cmdConsultar);
        EXPECT_EQ(msgs.texts(), QStringList{r.mensagem}) << r.nome;
        EXPECT_EQ(foco(), r.foco) << r.nome;
    }
    // The padding as the consult leaves it.
    clica(ui().cmdLimpar);
    depositante(QStringLiteral("12"));
    digita(ui().txtNotaFiscalInicial, QStringLiteral("1'01"));
    clica(ui().cmdConsultar);
    EXPECT_EQ(ui().txtUnidadeInicial->text(), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QStringLiteral("0000000000"));
    EXPECT_EQ(ui().txtNotaFiscalInicial->text(), QStringLiteral("0000001 01"));
    EXPECT_EQ(botoes(), QStringLiteral("C--"));   // no invoice in that range
}

TEST_F(Detalhada, F2ListsTheOrdersAndInvoicesOfTheDepositorTyped)
{
    abre();
    depositante(QStringLiteral("12"));
    struct Caso {
        QLineEdit *campo;
        QString titulo, primeiro;
        QWidget *depois;
    };
    const std::vector<Caso> casos = {
        {ui().txtOrdemExpInicial, "Selecione um Nº de Ordem de Expedição", "0001200103", ui().txtOrdemExpFinal},
        {ui().txtNotaFiscalFinal, "Selecione um Nº de Nota Fiscal", "0000000103", ui().cmdConsultar},
    };
    for (const Caso &c : casos) {
        test::foca(c.campo);
        test::PressionaF2<frmGridAll>(*area, c.campo, [&](frmGridAll &l) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
            EXPECT_EQ(l.windowTitle(), c.titulo);
            const Grade &lista = *l.ui.grdconsulta;
            EXPECT_EQ(lista.rows(), 1 + 5);   // the five orders of 00012, newest first; not 00013's
            EXPECT_EQ(lista.textMatrix(1, 0).trimmed(), c.primeiro);
            QPoint p;
            QWidget *w = l.ui.grdconsulta->localCelula(1, 0, &p);
            QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        });
        EXPECT_EQ(c.campo->text(), c.primeiro);
        EXPECT_EQ(foco(), c.depois);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

// --- the fill ------------------------------------------------------------------------------------

TEST_F(Detalhada, TheLinesWithWeightsVolumesAndOrderTotals)
{
    abre();
    depositante(QStringLiteral("12"));
    clica(ui().cmdConsultar);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = gradePrincipal();
    EXPECT_EQ(linhasGrade(), ResultadoCompleto);
    EXPECT_EQ(linhasGrade(g, 0).mid(0, 3),
              QStringList({"|Unidade|||Transportadora", "||||Cliente|Ordem de Exp.|Número NF|Emissão|Encerrada",
                           "|||Produto||U/M|Peso Bruto Unit.|Quantidade|Volumes|Peso Bruto"}));
    EXPECT_EQ(g.fixedRows(), 3);
    EXPECT_EQ(g.row(), 1);
    EXPECT_TRUE(g.isVisible() && g.isEnabled());
    // The focus is not moved to the grid: it stays where the consult left it ("&Consultar" went
    // off while it ran, so Qt passed it on to "&Limpar").
    EXPECT_EQ(foco(), ui().cmdLimpar) << (foco() ? foco()->objectName().toStdString() : std::string());
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_EQ(fins, 0);
}

TEST_F(Detalhada, TheStateBoxesAloneAndTogether)
{
    abre();
    depositante(QStringLiteral("12"));
    // Before any result a click on a box moves the focus to "&Consultar".
    clicaCaixa(ui().chkSemVolumes);
    EXPECT_EQ(foco(), ui().cmdConsultar);
    clicaCaixa(ui().chkSemVolumes);
    struct Caso {
        QList<int> caixas;   // 0 Sem Atendimento, 1 a Transferir, 2 em Expedição, 3 Expedidas, 4 Sem Volumes
        QStringList ordens;
    };
    const std::vector<Caso> casos = {
        {{}, {"01/0001200101", "01/0001200102", "01/0001200104", "01/0001200103", "02/0001200103"}},
        {{0}, {"01/0001200101", "02/0001200103"}},
        {{1}, {"01/0001200102"}},
        {{2}, {"01/0001200103"}},
        {{3}, {"01/0001200104"}},
        {{4}, {"01/0001200102", "01/0001200103", "02/0001200103"}},
        {{0, 3}, {"01/0001200101", "01/0001200104", "02/0001200103"}},
        {{1, 2, 4}, {"01/0001200102", "01/0001200103", "02/0001200103"}},
    };
    clica(ui().cmdConsultar);
    for (const Caso &c : casos) {
        // Each click with a result shown consults again at once.
        for (int k = 0; k < 5; ++k)
            if (caixas()[k]->isChecked() != c.caixas.contains(k))
                clicaCaixa(caixas()[k]);
        EXPECT_EQ(ordensListadas(), c.ordens) << c.caixas.size();
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    }
}

TEST_F(Detalhada, AnEmptyResultAndLimparHidingTheGridShownAtOpening)
{
    abre();
    depositante(QStringLiteral("13"));
    digita(ui().txtOrdemExpInicial, QStringLiteral("9999999999"));
    clica(ui().cmdConsultar);
    const Grade &g = gradePrincipal();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(g.rows(), 4);   // the title rows and one blank row
    EXPECT_EQ(linhasGrade(), QStringList({""}));
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));

    clica(ui().cmdLimpar);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QString());
    EXPECT_TRUE(ui().lblNomeEmpresa->text().isEmpty());
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    EXPECT_EQ(botoes(), QStringLiteral("C--"));

    // A result, then another depositor typed: the grid goes, and with it what would print or
    // export the result no longer on the screen; a new consult brings them back.
    depositante(QStringLiteral("12"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    digita(ui().txtCódigoEmpresa, QStringLiteral("13"));
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
    QTest::keyClick(ui().txtCódigoEmpresa, Qt::Key_Return);
    clica(ui().cmdConsultar);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));

    // So does a new unit range.
    digita(ui().txtUnidadeFinal, QStringLiteral("01"));
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(botoes(), QStringLiteral("C--"));
}

// --- capacity and other stations ---------------------------------------------------------------

namespace {

// The message layer that looks at the window when a box shows, then answers as the script does.
class MensagensEspia : public Mensagens
{
public:
    MensagensEspia(test::ScriptedMessages &script, std::function<void()> olha) : m_script(script), m_olha(std::move(olha))
    {
        defineMensagens(this);
    }
    ~MensagensEspia() override { defineMensagens(&m_script); }
    Resposta mostra(const Caixa &caixa) override
    {
        m_olha();
        return m_script.mostra(caixa);
    }

private:
    test::ScriptedMessages &m_script;
    std::function<void()> m_olha;
};

}   // namespace

TEST_F(Detalhada, TheGridOutOfRoomKeepsItsRowsWithoutTheLastTotal)
{
    abre();
    depositante(QStringLiteral("12"));
    QString durante;
    {
        // Room for the title rows and eight rows of ten cells (nine columns and the tag).
        test::CapacidadeGrade capacidade(10 * (3 + 8));
        MensagensEspia espia(msgs, [&] {
            durante = QString(ui().cmdLimpar->isEnabled() ? QLatin1Char('L') : QLatin1Char('-'))
                      + (ui().cmdFim->isEnabled() ? QLatin1Char('F') : QLatin1Char('-'))
                      + (ui().cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'));
        });
        clica(ui().cmdConsultar);
    }
    EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeConsulta});
    EXPECT_EQ(durante, QStringLiteral("LF-"));   // "&Limpar" and "&Fim" stay on during the consult
    EXPECT_EQ(botoes(), QStringLiteral("CIG"));
    EXPECT_EQ(linhasGrade(), ResultadoCompleto.mid(0, 8));   // order 102 without its total
    EXPECT_EQ(gradePrincipal().fixedRows(), 3);

    // The report prints the rows read and ends with the cut line.
    test::ScriptedPrintDialog dialogo;
    clica(ui().cmdImprimir);
    const QStringList p = aparadas(dialogo.recorder->paginas().value(0));
    EXPECT_EQ(p.last(), TextoRelatorioCortado);
    EXPECT_EQ(p.value(p.size() - 2), test::Colunas({{18, "ITEM1"}, {35, "ITEM DE TESTE ITEM1"}, {91, "UN"}, {98, QStringLiteral("5,000").rightJustified(15)},
                                         {115, QStringLiteral("1.500").rightJustified(11)}, {128, QStringLiteral("0").rightJustified(11)},
                                         {141, QStringLiteral("7.500,000").rightJustified(15)}}));
    EXPECT_EQ(fins, 0);
}

TEST_F(Detalhada, AnotherStationsUncommittedVolumesAreNotSeenAndDoNotWait)
{
    std::unique_ptr<dao::Database> outra = tdb->open();
    abre();
    depositante(QStringLiteral("12"));
    {
        dao::Transaction t(*outra);
        outra->execute(Comando::alteracao(QStringLiteral("ORDEMEXPVOL"))
                           .valor(QStringLiteral("QTD_VOLUME_OE"), Numero(Decimal(40), 18, 3))
                           .onde(QStringLiteral("NUMERO_OE"), Texto(QStringLiteral("0001200101"), 10))
                           .onde(QStringLiteral("NUMERO_VOLUME"), Texto(QStringLiteral("00001"), 5))
                           .sql(servidor()));
        clica(ui().cmdConsultar);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(linhasGrade().value(2), ResultadoCompleto.value(2));   // still 10 + 5
        t.commit();
    }
    clica(ui().cmdConsultar);
    EXPECT_EQ(linhasGrade().value(2), item("ITEM1", "5,000", "5", "45", "25,000"));
}

// --- the SELECT ----------------------------------------------------------------------------------

TEST_F(Detalhada, TheSelectForSqlServerAndForTheTestEngine)
{
    using namespace ordensDetalhadas;
    InstantaneoConsulta i;
    i.servidor = QStringLiteral("SQLSERVER");
    i.textos = {{Empresa, "01"}, {TipoEmpresa, "D"}, {CodigoEmpresa, "00012"}, {UnidadeInicial, "        "},
                {UnidadeFinal, "ZZZZZZZZ"}, {DataInicial, "01022024"}, {DataFinal, ""},
                {OrdemInicial, "0000000000"}, {OrdemFinal, "O'1"}, {NotaInicial, "0000000000"}, {NotaFinal, "9999999999"}};
    i.opcoes = {{SemAtendimento, 1}, {Expedidas, 1}};
    const QString sql = ConsultaOrdensDetalhadas().principal(i);
    const qsizetype uniao = sql.indexOf(QStringLiteral(" UNION ALL "));
    ASSERT_GT(uniao, 0) << sql.toStdString();
    // Both halves carry the selection and the two states joined by OR.
    for (const QString &metade : {sql.left(uniao), sql.mid(uniao)}) {
        EXPECT_TRUE(metade.contains(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE >= '2024/02/01 00:00:00'"))) << metade.toStdString();
        EXPECT_TRUE(metade.contains(QRegularExpression(QStringLiteral("\\( NOT EXISTS \\(SELECT \\* FROM ATENDIMENTODET .* OR "
                                                                      "ORDEMEXP.STATUS_OE = 'E' \\)"))))
            << metade.toStdString();
    }
    EXPECT_TRUE(sql.left(uniao).contains(QStringLiteral("VNDADFIT.ADFIT_PESO_BRUTO AS PESO_BRUTO")));
    EXPECT_TRUE(sql.mid(uniao).contains(QStringLiteral("NOT EXISTS (SELECT * FROM VNDADFIT")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY 1,4,5,2,11"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("O'1")));   // a typed apostrophe never reaches the text
    // Every state box at once runs on the test engine, and so does the side read.
    i.servidor = servidor();
    i.textos[OrdemFinal] = QStringLiteral("9999999999");
    i.opcoes = {{SemAtendimento, 1}, {ATransferir, 1}, {EmExpedicao, 1}, {Expedidas, 1}, {SemVolumes, 1}};
    EXPECT_NO_THROW(bd().openRecordset(ConsultaOrdensDetalhadas().principal(i)));
    EXPECT_NO_THROW(bd().openRecordset(VolumesOrdensDetalhadas(i)));
}

// --- the report --------------------------------------------------------------------------------

TEST_F(Detalhada, TheReportOnAShortPage)
{
    abre();
    depositante(QStringLiteral("12"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    // (Another depositor typed after the consult takes the print away with the grid: see
    // AnEmptyResultAndLimparHidingTheGridShownAtOpening.)

    test::ScriptedPrintDialog dialogo;
    // 31 lines: the header takes 12 and a row needs 4 free; the carrier row of 00300 (two
    // lines) is the last on page 1.
    dialogo.recorder->defineLinhas(85, 31);
    clica(ui().cmdImprimir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(foco(), ui().cmdFim);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 2);
    const QStringList p1 = aparadas(paginas[0]);
    EXPECT_TRUE(p1.value(2).startsWith(TituloOrdensDetalhadas + QString(20, QLatin1Char(' ')))) << p1.value(2).toStdString();
    EXPECT_EQ(p1.value(3), QStringLiteral("DEPOSITANTE: 00012 DEPOSITANTE DOZE"));
    EXPECT_EQ(p1.value(4), test::Colunas({{1, QStringLiteral("UNIDADE DE: ") + QString(8, QLatin1Char(' ')) + QStringLiteral(" ATÉ ZZZZZZZZ")},
                               {37, "EMISSÃO : TODAS "},
                               {77, "ORDEM DE EXP. DE: 0000000000 ATÉ 9999999999"},
                               {123, "NF. DE: 0000000000 ATÉ 9999999999"}}));
    EXPECT_EQ(p1.value(5), QStringLiteral("UNIDADE  TRANSPORTADORA"));
    EXPECT_EQ(p1.value(6), test::Colunas({{10, "CLIENTE"}, {74, "ORDEM EXP. NOTA FISCAL EMISSÃO   ENCERRADA"}}));
    EXPECT_EQ(p1.value(7), test::Colunas({{18, "PRODUTO"}, {91, "U/M   PESO BRUTO UNIT.   QUANTIDADE      VOLUMES       PESO BRUTO"}}));
    EXPECT_EQ(p1.value(7).size(), 155);
    EXPECT_EQ(p1.value(8), QString(155, QLatin1Char('-')));
    EXPECT_EQ(p1.value(9), test::Colunas({{1, "01"}, {10, "T-00200 TRANSPORTADORA A"}}));
    EXPECT_EQ(p1.value(10), test::Colunas({{10, "C-00100 CLIENTE CEM"}, {74, "0001200101"}, {85, "0000000101"}, {96, "10/01/2024"}, {111, "N"}}));
    EXPECT_EQ(p1.value(11), test::Colunas({{18, "ITEM1"}, {35, "ITEM DE TESTE ITEM1"}, {91, "UN"}, {98, QStringLiteral("5,000").rightJustified(15)},
                                {115, QStringLiteral("5").rightJustified(11)}, {128, QStringLiteral("15").rightJustified(11)},
                                {141, QStringLiteral("25,000").rightJustified(15)}}));
    EXPECT_EQ(p1.value(14), test::Colunas({{35, "3 ITENS NA ORDEM DE EXP."}, {141, QStringLiteral("25,920").rightJustified(15)}}));
    EXPECT_EQ(p1.value(14).size(), 155);
    // Page 1: the nine header lines the recorder keeps (not its empty ones) and the first 13
    // rows, the carrier row of 00300 last: it took two lines, so the next row needs a new page.
    EXPECT_EQ(p1.size(), 9 + 13);
    EXPECT_EQ(p1.last(), test::Colunas({{1, "01"}, {10, "T-00300 TRANSPORTADORA B"}}));
    const QStringList p2 = aparadas(paginas[1]);
    EXPECT_EQ(p2.value(3), p1.value(3));
    EXPECT_EQ(p2.value(9), test::Colunas({{10, "C-00100 CLIENTE CEM"}, {74, "0001200103"}, {85, "0000000103"}, {96, "12/01/2024"}, {111, "N"}}));
    EXPECT_EQ(p2.size(), 9 + 7);

    // All five states after the title, from column 47 to column 120.
    clica(ui().cmdLimpar);
    depositante(QStringLiteral("12"));
    for (QCheckBox *c : caixas())
        clicaCaixa(c);
    clica(ui().cmdConsultar);
    test::ScriptedPrintDialog outro;
    clica(ui().cmdImprimir);
    const QString titulo = outro.recorder->paginas().value(0).value(2);
    const QString estados = QStringLiteral(" - SEM ATENDIMENTO - A TRANSFERIR - EM EXPEDIÇÃO - EXPEDIDAS - SEM VOLUMES");
    EXPECT_EQ(titulo.mid(46, estados.size()), estados) << titulo.toStdString();
    EXPECT_EQ(46 + estados.size(), 120);
    EXPECT_TRUE(titulo.mid(120, 12).trimmed().isEmpty()) << titulo.toStdString();
    EXPECT_EQ(fins, 0);
}

TEST_F(Detalhada, ACarrierOfABlankUnitPrintsAsACarrier)
{
    abre();
    depositante(QStringLiteral("16"));
    clica(ui().cmdConsultar);
    ASSERT_EQ(botoes(), QStringLiteral("CIG"));
    const std::vector<LinhaGrade> linhas = LinhasDaGrade(gradePrincipal(), 3);
    ASSERT_FALSE(linhas.empty());
    EXPECT_TRUE(linhas[0].textos.value(0).trimmed().isEmpty());
    const std::vector<LinhaImpressa> impressas = LinhasRelatorioOrdensDetalhadas(linhas[0]);
    ASSERT_EQ(impressas.size(), 2u);   // an empty line, then the carrier
    EXPECT_TRUE(impressas[0].isEmpty());
    EXPECT_EQ(impressas[1].value(1).coluna, 10);
    EXPECT_EQ(impressas[1].value(1).texto, QStringLiteral("T-00200 TRANSPORTADORA A"));
}

// --- the demo road -------------------------------------------------------------------------------

namespace {

class DetalhadaDemo : public test::JanelaSobTeste<frmConZQOeDet>
{
protected:
    static QStringList linhasGrade(const Grade &g, int de) { return test::ConsultaOrdensTeste<frmConZQOeDet>::linhasDe(g, de); }
};

}   // namespace

TEST_F(DetalhadaDemo, TheQueriesDepositorFromItsMenuOnScreenAndInPdf)
{
    auto principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QAction *entrada = principal->acao(QStringLiteral("mnuConZQOeDet"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal->area()->activeSubWindow(), nullptr);
    auto *w = qobject_cast<frmConZQOeDet *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->codigoFuncao(), QStringLiteral("311"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Consulta Ordens de Expedição detalhadas - DEMO (ARMAZENS) - ")))
        << w->windowTitle().toStdString();

    // The depositor typed without its leading zeros.
    test::digita(w->ui.txtCódigoEmpresa, QStringLiteral("4"));
    QTest::keyClick(w->ui.txtCódigoEmpresa, Qt::Key_Return);
    EXPECT_EQ(w->ui.txtCódigoEmpresa->text(), QStringLiteral("00004"));
    EXPECT_EQ(w->ui.lblNomeEmpresa->text(), QStringLiteral("ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA"));
    QTest::mouseClick(w->ui.cmdConsultar, Qt::LeftButton);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const Grade &g = *w->ui.grdconsulta;
    const QStringList linhas = linhasGrade(g, g.fixedRows());
    // The order of three items, two of them not packed yet.
    const QString ordem = QStringLiteral("OE||C*|00001*|SUPERMERCADOS BOA COMPRA LTDA*|0000491012*|0000091012*|14/03/2024*|N*");
    const qsizetype k = linhas.indexOf(ordem);
    ASSERT_GE(k, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.mid(k + 1, 4),
              QStringList({"IT|||AD-ARROZ5KG|ARROZ AGULHINHA TIPO 1 PACOTE 5 KG|UN|5,050|10|0|50,500",
                           "IT|||AD-FEIJAO1KG|FEIJAO CARIOCA TIPO 1 PACOTE 1 KG|UN|1,020|30|0|30,600",
                           "IT|||AD-OLEO900|OLEO DE SOJA GARRAFA 900 ML|LT|0,920|24|24|22,080",
                           "TT||||3 ITENS NA ORDEM DE EXP.*|||||103,180*"}))
        << linhas.join(QLatin1Char('\n')).toStdString();
    // The oil of order 491001 packed into volumes of 100 and 20.
    EXPECT_TRUE(linhas.contains(QStringLiteral("IT|||AD-OLEO900|OLEO DE SOJA GARRAFA 900 ML|LT|0,920|120|120|110,400")))
        << linhas.join(QLatin1Char('\n')).toStdString();

    // Printed to a PDF file: the depositor line and the order totals on page 1.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("detalhada.pdf"));
    {
        test::ScriptedPrintDialog dialogo;
        dialogo.target = std::make_shared<DestinoPdf>(pdf);
        QTest::mouseClick(w->ui.cmdImprimir, Qt::LeftButton);
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    const QString texto = test::TextoPdfPagina1(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    EXPECT_TRUE(texto.contains(QStringLiteral("DEPOSITANTE: 00004 ATACADISTA NORDESTE DE BEBIDAS E ALIMENTOS LTDA")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\d+ ITENS NA ORDEM DE EXP\\.")))) << texto.toStdString();
    principal->close();
    EXPECT_EQ(fins, 0);
}

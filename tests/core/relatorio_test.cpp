// The report page frame on the recorder: header, page numbers, page breaks, the orientation
// question, cancel, copies and the end of a job.

#include "core/reports/Relatorio.h"
#include "core/db/Sessao.h"
#include "Impressao.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zq;
using zq::test::ScriptedMessages;
using zq::test::ScriptedPrintDialog;

namespace {

const QString LegendaRelatorio = QStringLiteral("9.9.1-. Relatório de Teste");
const QString Titulo = QStringLiteral("RELAÇÃO DE TESTE");
const QString Empresa = QStringLiteral("EMPRESA DE TESTE LTDA");

// A stub report window: a header of 10 lines and entries of `linhasEntrada` lines each.
void imprimeEntradas(Relatorio &rel, int entradas, int linhasEntrada = 1)
{
    rel.defineCabecalho([&rel] {
        rel.cabecalhoPadrao(LegendaRelatorio, Titulo);
        rel.linhaVazia();
        rel.linha(1, QStringLiteral("CÓDIGO DE: 001 ATÉ 999"));
        rel.linhaVazia();
        rel.imprime(1, QStringLiteral("CÓDIGO"));
        rel.linha(20, QStringLiteral("DESCRIÇÃO"));
        rel.regua();
        return 10;
    });
    for (int i = 1; i <= entradas; ++i) {
        rel.quebra(linhasEntrada);
        for (int l = 1; l <= linhasEntrada; ++l) {
            rel.imprime(1, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
            rel.linha(20, QStringLiteral("ENTRADA %1 LINHA %2").arg(i).arg(l));
        }
    }
}

// Runs the stub report through the whole job (dialog, set-up, pages, end).
bool imprimeRelatorio(int entradas, int linhasEntrada = 1, int colunas = 155)
{
    Relatorio rel(colunas);
    if (!rel.abre(OrientacaoPaisagem))
        return false;
    imprimeEntradas(rel, entradas, linhasEntrada);
    rel.encerra();
    return true;
}

class RelatorioTest : public ::testing::Test
{
protected:
    void SetUp() override { sessao().NomeEmpresaLogada = Empresa; }
    void TearDown() override { sessao().NomeEmpresaLogada.clear(); }

    ScriptedMessages msgs;
    ScriptedPrintDialog dialogo;
};

}   // namespace

TEST(PrefixoRelatorio, TakesTheCaptionUpToItsFirstDash)
{
    const struct {
        const char *legenda;
        const char *prefixo;
    } casos[] = {
        {"1.1.5-. Consulta conexões ativas", "ZQ -1.1.5- "},
        {"3.1.4-. Em Expedição", "ZQ -3.1.4- "},
        {"2.7.3-. Romaneio - Consulta", "ZQ -2.7.3- "},
        {"Sem traço", "ZQ - "},
        {"", "ZQ - "},
        {"-inicio", "ZQ -- "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PrefixoRelatorio(QString::fromUtf8(c.legenda)), QString::fromUtf8(c.prefixo)) << c.legenda;
}

TEST_F(RelatorioTest, ThreePagesWithTheStandardHeaderAndPageNumbers)
{
    // 30 lines a page, header counted as 10, one line an entry: 19 entries a page.
    dialogo.recorder->defineLinhas(40, 30);
    ASSERT_TRUE(imprimeRelatorio(50));

    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 3);
    const QString regua(155, QLatin1Char('-'));
    const QRegularExpression dataHora(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"));
    const int entradasPorPagina[] = {19, 19, 12};
    int primeira = 1;
    for (int p = 0; p < 3; ++p) {
        const QStringList &l = paginas[p];
        ASSERT_EQ(l.size(), 6 + entradasPorPagina[p]) << "page " << p + 1;
        EXPECT_EQ(l[0], regua);
        EXPECT_TRUE(l[1].startsWith(QStringLiteral("ZQ -9.9.1- ") + Empresa)) << l[1].toStdString();
        EXPECT_EQ(l[1].mid(138, 8), QStringLiteral("PÁGINA :"));
        EXPECT_EQ(l[1].mid(150), QStringLiteral("    %1").arg(p + 1));
        EXPECT_TRUE(l[2].startsWith(Titulo));
        EXPECT_EQ(l[2].mid(132, 7), QStringLiteral("DATA : "));
        EXPECT_TRUE(dataHora.match(l[2].mid(139)).hasMatch()) << l[2].toStdString();
        EXPECT_EQ(l[3], QStringLiteral("CÓDIGO DE: 001 ATÉ 999"));
        EXPECT_EQ(l[4], QStringLiteral("CÓDIGO             DESCRIÇÃO"));
        EXPECT_EQ(l[5], regua);
        EXPECT_EQ(l[6], QStringLiteral("%1                ENTRADA %2 LINHA 1").arg(primeira, 3, 10, QLatin1Char('0')).arg(primeira));
        primeira += entradasPorPagina[p];
    }
    EXPECT_EQ(paginas[2].last(), QStringLiteral("050                ENTRADA 50 LINHA 1"));
}

TEST_F(RelatorioTest, TheFirstHeaderStandsOneLineBelowTheTopWithoutAPageFeed)
{
    dialogo.recorder->defineLinhas(40, 30);
    ASSERT_TRUE(imprimeRelatorio(2));
    const QList<ItemPagina> itens = dialogo.recorder->itens(0);
    ASSERT_EQ(dialogo.recorder->documentos.last().paginas.size(), 1);
    ASSERT_EQ(itens.size(), 8);
    // rule, two header lines, the empty line (not recorded), selection, empty line, titles, rule
    const struct {
        bool regua;
        double linha;
    } esperado[] = {{true, 1.0}, {false, 1.1}, {false, 2.1}, {false, 4.1}, {false, 6.1}, {true, 7.1}, {false, 7.2}, {false, 8.2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(itens[i].regua, esperado[i].regua) << i;
        EXPECT_NEAR(itens[i].linha, esperado[i].linha, 1e-6) << i;
    }
}

TEST_F(RelatorioTest, AnEntryThatDoesNotFitStartsANewPage)
{
    // 20 lines a page, counter 10 after the header, two lines an entry: the break comes when the
    // counter plus 2 reaches 20, so four entries a page.
    dialogo.recorder->defineLinhas(40, 20);
    ASSERT_TRUE(imprimeRelatorio(9, 2));
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(paginas[0].size(), 6 + 4 * 2);
    EXPECT_EQ(paginas[0].last(), QStringLiteral("004                ENTRADA 4 LINHA 2"));
    EXPECT_EQ(paginas[1][6], QStringLiteral("005                ENTRADA 5 LINHA 1"));
    EXPECT_EQ(paginas[2].size(), 6 + 2);
}

TEST_F(RelatorioTest, TheLineCounterStartsAt9999AndFollowsTheHeader)
{
    dialogo.recorder->defineLinhas(40, 30);
    Relatorio rel;
    EXPECT_EQ(rel.contador(), 9999);
    ASSERT_TRUE(rel.abre());
    EXPECT_EQ(rel.contador(), 9999);
    EXPECT_EQ(rel.linhasPorPagina(), 30);
    imprimeEntradas(rel, 3);
    EXPECT_EQ(rel.contador(), 13);
    rel.encerra();
}

TEST_F(RelatorioTest, PageNumbersUseTheThousandsPointAndMayBeRenumbered)
{
    Relatorio rel;
    ASSERT_TRUE(rel.abre());
    rel.defineCabecalho([&rel] {
        rel.cabecalhoPadrao(LegendaRelatorio, Titulo);
        rel.regua();
        return 4;
    });
    rel.iniciaPagina();
    rel.linha(1, QStringLiteral("A"));
    rel.iniciaPagina();
    rel.definePagina(1000);
    rel.cabecalhoPadrao(LegendaRelatorio, Titulo);
    rel.encerra();
    const QList<QStringList> paginas = dialogo.recorder->paginas();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(paginas[0][1].mid(150), QStringLiteral("    1"));
    EXPECT_EQ(paginas[1][1].mid(150), QStringLiteral("    2"));
    EXPECT_EQ(paginas[1][5].mid(150), QStringLiteral("1.000"));
}

TEST_F(RelatorioTest, OccurrenceReportOn110ColumnsWithoutDialogOrQuestion)
{
    auto gravador = std::make_shared<GravadorImpressao>(40, 30);
    impressora().defineDestino(gravador);
    impressora().defineOrientacao(OrientacaoRetrato);
    ModeloCabecalho modelo;
    modelo.colunaPagina = 95;
    modelo.rotuloPagina = QStringLiteral("PÁGINA:");
    modelo.colunaNumero = 106;
    modelo.colunaData = 89;
    modelo.rotuloData = QStringLiteral("DATA:");
    modelo.colunaDataHora = 95;

    Relatorio rel(110);
    rel.prepara();
    rel.defineCabecalho([&] {
        rel.cabecalhoPadrao(QStringLiteral("2.1-. Importação"), QStringLiteral("VALIDAÇÃO DE IMPORTAÇÃO"), modelo);
        rel.linhaVazia();
        rel.linha(1, QStringLiteral("OCORRENCIA"));
        rel.regua();
        return 9;
    });
    rel.quebra(1);
    rel.linha(1, QStringLiteral("Arquivo lido"));
    rel.encerra();

    EXPECT_EQ(dialogo.shown, 0);
    EXPECT_TRUE(msgs.shown.isEmpty());
    ASSERT_EQ(gravador->documentos.size(), 1);
    EXPECT_EQ(gravador->documentos[0].colunas, 110);
    EXPECT_EQ(gravador->documentos[0].orientacao, OrientacaoRetrato);
    const QStringList l = gravador->paginas().value(0);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], QString(110, QLatin1Char('-')));
    EXPECT_EQ(l[1].mid(94, 7), QStringLiteral("PÁGINA:"));
    EXPECT_EQ(l[1].mid(105), QStringLiteral("    1"));
    EXPECT_EQ(l[2].mid(88, 6), QStringLiteral("DATA: "));
    EXPECT_EQ(l[2].mid(94).size(), 16);
    EXPECT_EQ(l[5], QStringLiteral("Arquivo lido"));
}

TEST_F(RelatorioTest, OrientationQuestion)
{
    const QString retrato = QStringLiteral(
        "A impressora esta configurada para imprimir no modo retrato.\n\r"
        "No entanto é necessário imprimir este relatorio no modo paisagem.\n\r"
        "Deseja prosseguir?");
    const QString paisagem = QStringLiteral(
        "A impressora esta configurada para imprimir no modo paisagem.\n\r"
        "No entanto é possível imprimir este relatorio no modo retrato.\n\r"
        "Deseja prosseguir?");
    const struct {
        int impressora;
        int desejada;
        QString pergunta;   // empty: no question
        Resposta resposta;
        bool imprime;
    } casos[] = {
        {OrientacaoPaisagem, OrientacaoPaisagem, {}, Resposta::Nao, true},
        {OrientacaoRetrato, OrientacaoRetrato, {}, Resposta::Nao, true},
        {OrientacaoRetrato, OrientacaoPaisagem, retrato, Resposta::Sim, true},
        {OrientacaoRetrato, OrientacaoPaisagem, retrato, Resposta::Nao, false},
        {OrientacaoPaisagem, OrientacaoRetrato, paisagem, Resposta::Sim, true},
        {OrientacaoPaisagem, OrientacaoRetrato, paisagem, Resposta::Nao, false},
        {0, OrientacaoPaisagem, {}, Resposta::Nao, true},
        {3, OrientacaoRetrato, {}, Resposta::Nao, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "printer " << c.impressora << " wanted " << c.desejada);
        msgs.clear();
        msgs.answers = {c.resposta};
        dialogo.orientation = c.impressora;
        dialogo.recorder->documentos.clear();

        Relatorio rel;
        const bool abriu = rel.abre(c.desejada);
        EXPECT_EQ(abriu, c.imprime);
        if (c.pergunta.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty());
        } else {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
            EXPECT_EQ(msgs.shown[0].texto, c.pergunta);
        }
        if (abriu) {
            rel.linha(1, QStringLiteral("X"));
            rel.encerra();
            ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
            // A Yes prints in the orientation the printer has.
            EXPECT_EQ(dialogo.recorder->documentos[0].orientacao, c.impressora);
        } else {
            EXPECT_TRUE(dialogo.recorder->documentos.isEmpty());
        }
    }
}

TEST_F(RelatorioTest, CancellingTheDialogPrintsNothingAndAsksNothing)
{
    dialogo.cancel = true;
    dialogo.orientation = OrientacaoRetrato;
    EXPECT_FALSE(imprimeRelatorio(5));
    EXPECT_EQ(dialogo.shown, 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_TRUE(dialogo.recorder->documentos.isEmpty());
    EXPECT_FALSE(impressora().documentoAberto());
}

TEST_F(RelatorioTest, CopiesGoToThePrinterAndTheDialogAsksForOneAgain)
{
    dialogo.copies = 3;
    ASSERT_TRUE(imprimeRelatorio(1));
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    EXPECT_EQ(dialogo.recorder->documentos[0].copias, 3);
    EXPECT_EQ(dialogo.copies, 1);
}

TEST_F(RelatorioTest, AJobLeftByAnErrorPrintsNothingAndTheNextOneIsClean)
{
    try {
        Relatorio rel;
        ASSERT_TRUE(rel.abre());
        imprimeEntradas(rel, 3);
        throw std::runtime_error("falha no meio do relatório");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(dialogo.recorder->documentos.isEmpty());
    EXPECT_FALSE(impressora().documentoAberto());

    ASSERT_TRUE(imprimeRelatorio(1));
    ASSERT_EQ(dialogo.recorder->paginas().size(), 1);
    EXPECT_EQ(dialogo.recorder->paginas()[0].size(), 6 + 1);
}

TEST_F(RelatorioTest, APreviewServesOneJobOnly)
{
    // The dialog's preview choice is a back-end for the next document; the one after goes to
    // the printer again.
    class Previa : public ScriptedPrintDialog
    {
    public:
        std::shared_ptr<DestinoImpressao> visualizacao() const override { return previa; }
        std::shared_ptr<GravadorImpressao> previa = std::make_shared<GravadorImpressao>();
    };
    Previa previa;   // replaces the fixture's dialog while it lives
    ASSERT_TRUE(imprimeRelatorio(1));
    EXPECT_EQ(previa.previa->documentos.size(), 1);
    EXPECT_TRUE(previa.recorder->documentos.isEmpty());

    // A preview asked for and then refused at the orientation question waits for nothing either.
    previa.orientation = OrientacaoRetrato;
    msgs.answers = {Resposta::Nao};
    Relatorio recusado;
    EXPECT_FALSE(recusado.abre(OrientacaoPaisagem));

    Relatorio direto;
    direto.prepara();
    direto.linha(1, QStringLiteral("direto"));
    direto.encerra();
    EXPECT_EQ(previa.previa->documentos.size(), 1);
    EXPECT_EQ(previa.recorder->documentos.size(), 1);
}

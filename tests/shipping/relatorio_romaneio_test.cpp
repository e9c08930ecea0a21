// The printed load manifest on the recorder: the header (selection and the three title lines),
// the four lines of an order with long names and large numbers that fill their widths, the
// totals line, and an order whose cells are empty.

#include "ColunasImpressas.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"

#include "core/db/Sessao.h"
#include "core/reports/Relatorio.h"
#include "shipping/RelatorioRomaneio.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::romaneio;

namespace {

// A row of the lower grid: the 26 cells, those the report prints filled.
QStringList Celulas(const QString &nf, const QString &ordem, const QString &cliente, const QString &nomeCliente,
                    const QString &uf, const QString &cidade, const QString &bairro, const QStringList &numeros,
                    const QString &depositante, const QString &nomeDepositante)
{
    // The 26 cells start empty; cell 3 and cell 13 hold the letters the report joins with a dash
    // to the client code in cell 4 and the depositor code in cell 14, as C-00100 and D-00001
    // below, and cells 16 to 25 stay empty.
    QStringList c(26);
    c[0] = QStringLiteral("0000000001");
    c[1] = ordem;
    c[2] = nf;
    c[3] = QStringLiteral("C");
    c[4] = cliente;
    c[5] = nomeCliente;
    c[6] = uf;
    c[7] = cidade;
    c[8] = bairro;
    // Cells 9 to 12 take the four numbers in order; value() gives an empty string past the list's
    // end, so a shorter list leaves the last of these cells empty.
    for (int i = 0; i < 4; ++i)
        c[9 + i] = numeros.value(i);
    c[13] = QStringLiteral("D");
    c[14] = depositante;
    c[15] = nomeDepositante;
    return c;
}

class RelatorioRomaneioPagina : public ::testing::Test
{
protected:
    // The company name set here is read back at the start of the frame line; TearDown clears the
    // session so no later test sees it.
    void SetUp() override { sessao().NomeEmpresaLogada = QStringLiteral("ARMAZENS GERAIS TESTE LTDA"); }
    void TearDown() override { sessao().limpa(); }

    // The recorder's page lines are set before the report opens, and the pages are read only after
    // encerra closes it; a failed open is recorded by EXPECT_TRUE but the print still runs.
    QList<QStringList> imprime(const ImpressaoRomaneio &d)
    {
        dialogo.recorder->defineLinhas(85, 60);
        Relatorio rel;
        EXPECT_TRUE(rel.abre(OrientacaoPaisagem));
        ImprimeRomaneio(rel, d);
        rel.encerra();
        return dialogo.recorder->paginas();
    }

    test::ScriptedMessages msgs;
    // The scripted dialog's recorder takes each printed line, and imprime hands them back page by
    // page.
    test::ScriptedPrintDialog dialogo;
};

TEST_F(RelatorioRomaneioPagina, EveryColumnOfTheHeaderTheOrderAndTheTotals)
{
    const QString nomeCliente = QStringLiteral("SUPERMERCADOS DE NOME MUITO COMPRIDO QUE OCUPA TODA A LARGURA!");   // 62
    const QString cidade = QStringLiteral("SAO JOSE DOS CAMPOS DO SUL NOR");                                   // 30
    const QString bairro = QStringLiteral("JARDIM DAS FLORES DO NORTE LTD");
    ImpressaoRomaneio d;
    d.legendaMenu = QStringLiteral("2.5-. Romaneio de Carga");
    d.unidade = QStringLiteral("01      ");
    d.transportadora = QStringLiteral("00200");
    d.nomeTransportadora = QStringLiteral("TRANSPORTADORA DE NOME COMPRIDO LTDA");
    d.numero = QStringLiteral("0000000042");
    d.ordens.push_back(Celulas(QStringLiteral("9999999999"), QStringLiteral("8888888888"), QStringLiteral("00100"), nomeCliente,
                               QStringLiteral("SP"), cidade, bairro,
                               {QStringLiteral("99,999,999"), QStringLiteral("12,345,678"), QStringLiteral("99,999,999.999"),
                                QStringLiteral("12,345,678.123")},
                               QStringLiteral("00001"), QStringLiteral("DISTRIBUIDORA PAULISTA")));
    d.totalVolumes = QStringLiteral("12,345,678");
    d.totalPeso = QStringLiteral("99,999,999.999");
    d.totalCubagem = QStringLiteral("12,345,678.123");
    // The sizes are asserted so the names really fill their widths: 62 characters from column 31,
    // and 30 from column 34, ending just before the district at 65.
    ASSERT_EQ(nomeCliente.size(), 62);
    ASSERT_EQ(cidade.size(), 30);

    const QList<QStringList> paginas = imprime(d);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList &p = paginas[0];
    // The page is 155 columns wide: the rules, the order's first line and each title line have
    // that length.
    const QString regua(155, QLatin1Char('-'));
    struct Linha {
        const char *nome;
        QString esperada;
    };
    // A null expected text skips the exact compare for the frame and title lines, whose text holds
    // more than this test fixes; their starts are checked after the loop.
    const Linha linhas[] = {
        {"rule", regua},
        {"frame", QString()},
        {"title", QString()},
        {"selection", test::Colunas({{1, QStringLiteral("UNIDADE: 01")},
                               {21, QStringLiteral("TRANSPORTADORA: 00200 TRANSPORTADORA DE NOME COMPRIDO LTDA")},
                               {100, QStringLiteral("ROMANEIO: 0000000042")}})},
        {"titles 1", test::Colunas({{1, QStringLiteral("NRO.NFF")}, {12, QStringLiteral("ORDEM EXP.")}, {23, QStringLiteral("CLIENTE")},
                              {90, QStringLiteral("QTD. EM PRODUTOS")}, {113, QStringLiteral("VOLUMES")},
                              {128, QStringLiteral("PESO BRUTO")}, {149, QStringLiteral("CUBAGEM")}})},
        {"titles 2", test::Colunas({{31, QStringLiteral("UF")}, {34, QStringLiteral("CIDADE")}, {65, QStringLiteral("BAIRRO")}})},
        {"titles 3", test::Colunas({{23, QStringLiteral("DEPOSITANTE")}})},
        {"second rule", regua},
        {"order 1", test::Colunas({{1, QStringLiteral("9999999999")}, {12, QStringLiteral("8888888888")}, {23, QStringLiteral("C-00100")},
                             {31, nomeCliente}, {96, QStringLiteral("99,999,999")}, {110, QStringLiteral("12,345,678")},
                             {124, QStringLiteral("99,999,999.999")}, {142, QStringLiteral("12,345,678.123")}})},
        {"order 2", test::Colunas({{31, QStringLiteral("SP")}, {34, cidade}, {65, bairro}})},
        {"order 3", test::Colunas({{23, QStringLiteral("D-00001")}, {31, QStringLiteral("DISTRIBUIDORA PAULISTA")}})},
        {"totals", test::Colunas({{76, QStringLiteral("TOTAL GERAL:")}, {110, QStringLiteral("12,345,678")},
                            {124, QStringLiteral("99,999,999.999")}, {142, QStringLiteral("12,345,678.123")}})},
    };
    // An ASSERT here keeps the loop below from indexing past the 12 expected lines, and the whole
    // page is printed when the counts differ.
    ASSERT_EQ(p.size(), int(std::size(linhas))) << p.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(linhas[i].nome);
        if (!linhas[i].esperada.isNull()) {
            EXPECT_EQ(p[i].toStdString(), linhas[i].esperada.toStdString());
        }
    }
    EXPECT_TRUE(p[1].startsWith(PrefixoRelatorio(d.legendaMenu) + QStringLiteral("ARMAZENS GERAIS TESTE LTDA")));
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("ROMANEIO DE CARGA ")));
    // The right-aligned numbers end under the ends of their titles.
    EXPECT_EQ(p[8].size(), 155);
    // QTD. EM PRODUTOS at column 90 has 16 characters and ends at column 105, as 99,999,999 does
    // from 96 with 10; counted from 0 that column is index 104, which holds the number's last 9.
    EXPECT_EQ(p[8].mid(104, 1), QStringLiteral("9"));
    for (const QString &t : TitulosRomaneio())
        EXPECT_EQ(t.size(), 155);
}

TEST_F(RelatorioRomaneioPagina, AnOrderOfEmptyCellsPrintsOnlyItsSeparators)
{
    ImpressaoRomaneio d;
    // An order of 26 empty strings: no code, name, place or number, and no C or D letter either.
    d.ordens.push_back(QStringList(26));
    d.totalVolumes = QStringLiteral("0");
    d.totalPeso = d.totalCubagem = QStringLiteral("0,000");
    const QList<QStringList> paginas = imprime(d);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList &p = paginas[0];
    // Eight header lines, the order's lines holding only the dash at column 23 (client and
    // depositor), and the totals make 11, one fewer than the filled order's 12; its line of UF,
    // city and district, all empty, is not among them.
    ASSERT_EQ(p.size(), 11);
    EXPECT_EQ(p[8], test::Colunas({{23, QStringLiteral("-")}}));
    EXPECT_EQ(p[9], test::Colunas({{23, QStringLiteral("-")}}));
    // The right-aligned totals still end under their titles: 0 at column 119 ends with VOLUMES,
    // 0,000 from 133 ends at 137 with PESO BRUTO, and from 151 at 155 with CUBAGEM.
    EXPECT_EQ(p[10], test::Colunas({{76, QStringLiteral("TOTAL GERAL:")}, {119, QStringLiteral("0")}, {133, QStringLiteral("0,000")},
                              {151, QStringLiteral("0,000")}}));
}

}   // namespace

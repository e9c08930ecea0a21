// The printer object on the recorder: text at columns, rules, page ends, the end of a document.

#include "platform/Erro.h"
#include "platform/Impressora.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// Each test drives the object impressora() returns, held here by reference, so SetUp points it at
// a fresh recorder, landscape, 20 columns, and TearDown discards any document still open and
// detaches the back-end before the next test reuses it.
class ImpressoraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        imp.defineDestino(gravador);
        imp.defineOrientacao(OrientacaoPaisagem);
        imp.defineColunas(20);
    }
    void TearDown() override
    {
        imp.descartaDocumento();
        imp.defineDestino(nullptr);
    }

    Impressora &imp = impressora();
    std::shared_ptr<GravadorImpressao> gravador = std::make_shared<GravadorImpressao>(8, 5.5);
};

}   // namespace

// Columns count from 1 and a later text overwrites an earlier one: "ABCDEF" at 1 fills columns
// 1-6, "xy" at 3 replaces C and D, "Z" at 10 leaves columns 7-9 as spaces, giving "ABxyEF   Z" (10
// characters).
TEST_F(ImpressoraTest, TextAtColumnsComposesOneLine)
{
    imp.imprime(1, QStringLiteral("ABCDEF"));
    imp.imprime(3, QStringLiteral("xy"));   // overwrites what stands there
    imp.imprime(10, QStringLiteral("Z"));
    imp.fimLinha();
    imp.imprime(0, QStringLiteral("col1"));   // below the first column: the first column
    imp.fimLinha();
    imp.encerraDocumento();
    EXPECT_EQ(gravador->paginas(), (QList<QStringList>{{QStringLiteral("ABxyEF   Z"), QStringLiteral("col1")}}));
}

// Positions are in lines from the top: the rule sits at 1.0 and takes 0.1, so "a" lands at 1.1;
// the empty second line gives no item but still advances, putting "b" at 3.1. Column 5 pads four
// spaces, and a rule is drawn as one dash per column (20).
TEST_F(ImpressoraTest, RulesAndLinesKeepTheirHeights)
{
    imp.defineLinha(1.0);
    imp.regua();
    imp.imprime(1, QStringLiteral("a"));
    imp.fimLinha();
    imp.fimLinha();
    imp.imprime(5, QStringLiteral("b"));
    imp.regua();   // ends the pending text first
    imp.encerraDocumento();
    const QList<ItemPagina> itens = gravador->itens(0);
    ASSERT_EQ(itens.size(), 4);
    EXPECT_TRUE(itens[0].regua);
    EXPECT_NEAR(itens[0].linha, 1.0, 1e-9);
    EXPECT_NEAR(itens[1].linha, 1.1, 1e-9);
    EXPECT_EQ(itens[2].texto, QStringLiteral("    b"));
    EXPECT_NEAR(itens[2].linha, 3.1, 1e-9);
    EXPECT_TRUE(itens[3].regua);
    EXPECT_NEAR(itens[3].linha, 3.1, 1e-9);
    EXPECT_EQ(gravador->paginas()[0][0], QString(20, QLatin1Char('-')));
}

// The fixture's recorder gives 5 lines in landscape and 8 in portrait; only whole lines count.
TEST_F(ImpressoraTest, LinesPerPageAreTheWholeLinesOfThePage)
{
    EXPECT_EQ(imp.linhasPorPagina(), 5);
    imp.defineOrientacao(OrientacaoRetrato);
    EXPECT_EQ(imp.linhasPorPagina(), 8);
}

TEST_F(ImpressoraTest, ALineBelowThePageGoesToANewPage)
{
    for (int i = 1; i <= 7; ++i) {
        imp.imprime(1, QString::number(i));
        imp.fimLinha();
    }
    EXPECT_EQ(imp.pagina(), 2);
    imp.encerraDocumento();
    const QList<QStringList> paginas = gravador->paginas();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(paginas[0].size(), 5);
    EXPECT_EQ(paginas[1], (QStringList{QStringLiteral("6"), QStringLiteral("7")}));
    EXPECT_NEAR(gravador->itens(1)[0].linha, 0.0, 1e-9);
}

// An empty line alone opens nothing worth printing, so ending it hands no document to the
// recorder. The page that novaPagina opens after "x" stays empty and is dropped. Ending resets the
// page counter to 1.
TEST_F(ImpressoraTest, EmptyDocumentsAndTrailingEmptyPagesAreNotPrinted)
{
    imp.fimLinha();
    imp.encerraDocumento();
    EXPECT_TRUE(gravador->documentos.isEmpty());

    imp.imprime(1, QStringLiteral("x"));
    imp.novaPagina();
    EXPECT_EQ(imp.pagina(), 2);
    imp.encerraDocumento();
    ASSERT_EQ(gravador->documentos.size(), 1);
    EXPECT_EQ(gravador->documentos[0].paginas.size(), 1);
    EXPECT_FALSE(imp.documentoAberto());
    EXPECT_EQ(imp.pagina(), 1);
}

TEST_F(ImpressoraTest, TheDocumentCarriesFontColumnsCopiesAndOrientation)
{
    imp.defineCopias(2);
    imp.defineOrientacao(OrientacaoRetrato);
    imp.imprime(1, QStringLiteral("x"));
    imp.encerraDocumento();
    // Copies are set back here because SetUp does not reset them and the printer object outlives
    // the test.
    imp.defineCopias(1);
    ASSERT_EQ(gravador->documentos.size(), 1);
    const DocumentoImpressao &d = gravador->documentos[0];
    EXPECT_EQ(d.copias, 2);
    EXPECT_EQ(d.orientacao, OrientacaoRetrato);
    EXPECT_EQ(d.colunas, 20);
    EXPECT_EQ(d.fonte.pointSizeF(), 8.0);
    EXPECT_TRUE(d.fonte.family() == QStringLiteral("Courier New") || d.fonte.family() == QStringLiteral("Liberation Mono"));
}

// The refusal comes as ErroExecucao numbered 482 and is raised before any document is opened.
TEST_F(ImpressoraTest, AJobCanBeRefusedBeforehandWhenItsBackEndHasNowhereToPrint)
{
    // Files, previews and the recorder always take a document; a system printer only when it
    // is installed.
    EXPECT_TRUE(gravador->podeImprimir());
    EXPECT_TRUE(DestinoPdf(QStringLiteral("/tmp/x.pdf")).podeImprimir());
    EXPECT_TRUE(DestinoVisualizacao().podeImprimir());
    const auto ausente = std::make_shared<DestinoImpressora>(QStringLiteral("Impressora que não existe 7f3a"));
    EXPECT_FALSE(ausente->podeImprimir());

    EXPECT_NO_THROW(imp.conferePodeImprimir());
    imp.defineDestino(ausente);
    try {
        imp.conferePodeImprimir();
        FAIL() << "no refusal";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 482);
    }
    // A back-end for the next document only is the one that counts.
    imp.defineDestinoDocumento(gravador);
    EXPECT_NO_THROW(imp.conferePodeImprimir());
    imp.defineDestinoDocumento(nullptr);
}

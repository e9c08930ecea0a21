// A query window built on the grid kit alone: it fills its `grdconsulta` through ZeraColunas and
// AjustaCelulaAtiva, declares how its columns sort and handles a grid out of room, and is then
// driven with the mouse as a user would.

#include "core/forms/EstadoTelas.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "core/db/Sessao.h"
#include "platform/Erro.h"
#include "CapacidadeGrade.h"
#include "ScriptedMessages.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

using namespace zq;

namespace {

// Holds the texts shown for code, name, date and weight, plus the hidden keys that the date and
// weight columns sort on.
struct LinhaGradeTeste {
    QString codigo, nome, data, dataChave, peso, pesoChave;
};

// Columns: 0 code, 1 name, 2 date (sorted on the hidden key 3), 4 weight (sorted on the hidden
// key 5).
class JanelaConsultaTeste : public QWidget
{
public:
    JanelaConsultaTeste()
    {
        setObjectName(QStringLiteral("frmConZQTeste"));
        grdconsulta = new Grade(this);
        grdconsulta->setObjectName(QStringLiteral("grdconsulta"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(grdconsulta);
        resize(700, 300);
        // All columns share one direction flag. The sort test shows the first order applies while
        // the flag is off and the second while it is on, with each title click toggling the flag.
        grdconsulta->setDirecaoOrdenacao(&direcao);
        grdconsulta->defineOrdenacaoColunas(0, 1, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
        // Column 2 sorts on the key in column 3, so dates order chronologically instead of by
        // their day-first text.
        grdconsulta->defineOrdenacao(2, OrdemNumericaAsc, OrdemNumericaDesc, 3);
        grdconsulta->defineOrdenacao(4, OrdemNumericaAsc, OrdemNumericaDesc, 5);
        // Keeps the code of the double-clicked row unless that code is blank.
        QObject::connect(grdconsulta, &Grade::duploCliqueLinha, grdconsulta, [this](int linha, int) {
            if (!grdconsulta->textMatrix(linha, 0).trimmed().isEmpty())
                escolhido = grdconsulta->textMatrix(linha, 0);
        });
    }

    void consulta(const QList<LinhaGradeTeste> &dados)
    {
        Grade &g = *grdconsulta;
        // The grid is disabled and hidden while it is being filled; it is shown again only if at
        // least one data row gets in.
        g.setEnabled(false);
        g.hide();
        g.setRows(1);
        g.setCols(6);
        // Zeroes all six widths. The key columns 3 and 5 never pass through AjustaCelulaAtiva, so
        // they stay at width 0.
        ZeraColunas(6);
        const QStringList titulos = {QStringLiteral("Código"), QStringLiteral("Nome"),
                                     QStringLiteral("Data"), QString(), QStringLiteral("Peso")};
        const int alinhamentoTitulo[] = {1, 1, 4, 0, 6};
        for (int c : {0, 1, 2, 4}) {
            // Grid number 1 is grdconsulta on the active window. Each call can widen column c to
            // fit its text, and a column never shrinks.
            AjustaCelulaAtiva(1, 0, c, alinhamentoTitulo[c], titulos[c]);
            g.setText(titulos[c]);
        }
        try {
            for (const LinhaGradeTeste &r : dados) {
                // Rows are added one at a time, so when the grid runs out of room the rows already
                // loaded stay in it.
                g.setRows(g.rows() + 1);
                const int l = g.rows() - 1;
                const QString textos[] = {r.codigo, r.nome, r.data, r.dataChave, r.peso};
                const int alinhamento[] = {1, 1, 4, 0, 7};
                for (int c : {0, 1, 2, 4}) {
                    AjustaCelulaAtiva(1, l, c, alinhamento[c], textos[c]);
                    g.setText(textos[c]);
                }
                // The keys go straight into the cells, so the widths of the hidden columns are not
                // changed.
                g.setTextMatrix(l, 3, r.dataChave);
                g.setTextMatrix(l, 5, r.pesoChave);
            }
            // An empty result still gets one "Sem movimento" row, making rows() 2 and showing the
            // grid.
            if (dados.isEmpty()) {
                g.setRows(g.rows() + 1);
                AjustaCelulaAtiva(1, g.rows() - 1, 0, 1, TextoSemMovimento);
                g.setText(TextoSemMovimento);
            }
        } catch (const ErroExecucao &e) {
            // Only the out-of-memory error is turned into the capacity message; any other error
            // propagates.
            if (e.numero() != ErroSemMemoria)
                throw;
            Informa(TextoCapacidadeConsulta);
        }
        // With only the title row, the grid stays hidden and disabled.
        if (g.rows() > 1) {
            g.setFixedRows(1);
            g.setRow(1);
            g.setCol(0);
            g.setEnabled(true);
            g.show();
            g.setFocus();
        }
    }

    Grade *grdconsulta;
    DirecaoOrdenacao direcao;
    QString escolhido;
};

const QList<LinhaGradeTeste> kDados = {
    {"00003", "beta", "05/03/2024", "20240305", "10,500", "10.5"},
    {"00001", "Alfa", "28/02/2023", "20230228", "2,000", "2"},
    {"00002", "gama", "01/12/2024", "20241201", "100,250", "100.25"},
};

class GradeJanelaConsulta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AjustaCelulaAtiva and ZeraColunas look for their grid on telas().TelaAtiva, so this
        // window must be active before consulta runs.
        telas().TelaAtiva = &janela;
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
    void TearDown() override { telas().TelaAtiva = nullptr; }

    Grade &grade() { return *janela.grdconsulta; }

    void clica(int linha, int coluna, Qt::KeyboardModifiers mod = {})
    {
        QPoint p;
        // Gives the widget under the cell and the point inside it; nullptr when the cell cannot be
        // found.
        QWidget *w = grade().localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, mod, p);
    }

    void duploClique(int linha, int coluna)
    {
        QPoint p;
        QWidget *w = grade().localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }

    QStringList codigos()
    {
        QStringList out;
        // Skips the fixed title row, so only data codes are listed in their current order.
        for (int l = grade().fixedRows(); l < grade().rows(); ++l)
            out << grade().textMatrix(l, 0);
        return out;
    }

    JanelaConsultaTeste janela;
    test::ScriptedMessages mensagens;
};

}   // namespace

TEST_F(GradeJanelaConsulta, FillWidensColumnsToTheirWidestTextAndLeavesSortKeysHidden)
{
    janela.consulta(kDados);
    Grade &g = grade();
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.textMatrix(0, 4), QStringLiteral("Peso"));
    const QFont fonte = janela.font();
    // A column ends at the wider of its title and its widest data text: "Nome" against "gama".
    EXPECT_EQ(g.colWidth(1), LarguraCelula(fonte, QStringLiteral("Nome")) > LarguraCelula(fonte, QStringLiteral("gama"))
                                 ? LarguraCelula(fonte, QStringLiteral("Nome"))
                                 : LarguraCelula(fonte, QStringLiteral("gama")));
    EXPECT_EQ(g.colWidth(4), std::max(LarguraCelula(fonte, QStringLiteral("100,250")),
                                      LarguraCelula(fonte, QStringLiteral("Peso"))));
    EXPECT_EQ(g.colWidth(3), 0);
    EXPECT_EQ(g.colWidth(5), 0);
    EXPECT_EQ(g.cellAlignment(0, 4), 6);
    EXPECT_EQ(g.cellAlignment(2, 4), 7);
    EXPECT_EQ(g.cellAlignment(2, 2), 4);
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(GradeJanelaConsulta, OneCharacterWidensAHiddenColumnToThreeCharacters)
{
    janela.consulta(kDados);
    Grade &g = grade();
    ASSERT_EQ(g.colWidth(3), 0);
    AjustaCelula(1, 3, 1, QStringLiteral("X"));
    // Blank, character, blank, measured with the window's font.
    const QFontMetricsF fm(janela.font());
    // Subtracting 1e-6 stops an advance that is a whole number of pixels, give or take rounding
    // noise, from being rounded up to the next pixel.
    const int tres = int(std::ceil(fm.horizontalAdvance(QStringLiteral(" X ")) - 1e-6)) * TwipsPorPixel;
    EXPECT_EQ(g.colWidth(3), LarguraCelula(janela.font(), QStringLiteral("X")));
    // The measurement used by the grid may differ by rounding, so one pixel in twips is allowed.
    EXPECT_NEAR(g.colWidth(3), tres, TwipsPorPixel);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.cellAlignment(), 1);
    // A column never shrinks.
    const int larga = g.colWidth(1);
    AjustaCelula(2, 1, 1, QStringLiteral("a"));
    EXPECT_EQ(g.colWidth(1), larga);
}

TEST_F(GradeJanelaConsulta, TitleClicksSortWithTheWindowsOneFlag)
{
    janela.consulta(kDados);
    // Dates by their hidden key: chronological, not by the day-first text.
    clica(0, 2);
    // The keys order the rows as 20230228, 20240305, 20241201, which gives the codes 00001, 00003,
    // 00002.
    EXPECT_EQ(codigos(), (QStringList{"00001", "00003", "00002"}));
    clica(0, 2);
    EXPECT_EQ(codigos(), (QStringList{"00002", "00003", "00001"}));
    // The flag is back off: a text column sorts descending, case-sensitive.
    clica(0, 1);
    EXPECT_EQ(codigos(), (QStringList{"00002", "00003", "00001"}));   // gama, beta, Alfa
    // Now on: weight descending by value.
    clica(0, 4);
    EXPECT_EQ(codigos(), (QStringList{"00002", "00003", "00001"}));
    clica(0, 4);
    EXPECT_EQ(codigos(), (QStringList{"00001", "00003", "00002"}));
    // Clicks on data rows do not sort.
    clica(2, 1);
    EXPECT_EQ(codigos(), (QStringList{"00001", "00003", "00002"}));
}

TEST_F(GradeJanelaConsulta, DoubleClickOnARowPicksItsCode)
{
    janela.consulta(kDados);
    duploClique(2, 1);
    EXPECT_EQ(janela.escolhido, QStringLiteral("00001"));
    janela.escolhido.clear();
    duploClique(0, 1);
    EXPECT_TRUE(janela.escolhido.isEmpty());
}

TEST_F(GradeJanelaConsulta, CopyOfAMouseSelectedBlockLeavesHiddenColumnsOut)
{
    janela.consulta(kDados);
    clica(3, 4);
    clica(1, 1, Qt::ShiftModifier);
    CopiaGrade(grade());
    // Cells are separated by tabs and each row ends with a tab and '\r'. The block runs from
    // column 1 to column 4, and the hidden key column 3 is missing.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("beta\t05/03/2024\t10,500\t\rAlfa\t28/02/2023\t2,000\t\rgama\t01/12/2024\t100,250\t\r"));
}

TEST_F(GradeJanelaConsulta, EmptyResultShowsSemMovimento)
{
    janela.consulta({});
    ASSERT_EQ(grade().rows(), 2);
    EXPECT_EQ(grade().textMatrix(1, 0), QStringLiteral("Sem movimento"));
    EXPECT_EQ(grade().cellAlignment(1, 0), 1);
}

TEST_F(GradeJanelaConsulta, GridOutOfRoomShowsTheTextAndKeepsTheRowsLoaded)
{
    // Allows 18 cells, enough for three rows of six columns, so the third data row raises the
    // out-of-memory error.
    test::CapacidadeGrade capacidade(3 * 6);   // the title row and two data rows
    janela.consulta(kDados);
    ASSERT_EQ(mensagens.texts(), QStringList{TextoCapacidadeConsulta});
    EXPECT_EQ(mensagens.shown.first().tipo, TipoCaixa::Simples);
    ASSERT_EQ(grade().rows(), 3);
    // The two rows loaded before the error keep their order.
    EXPECT_EQ(codigos(), (QStringList{"00003", "00001"}));
    EXPECT_EQ(grade().fixedRows(), 1);
    EXPECT_TRUE(grade().isVisible());
    // The rows loaded stay usable.
    clica(0, 0);
    EXPECT_EQ(codigos(), (QStringList{"00003", "00001"}));
}

TEST_F(GradeJanelaConsulta, AWindowWithoutTheGridRaisesControlNotFound)
{
    QWidget outra;
    // The active window has no grdconsulta, so the lookup fails with ErroControleInexistente; with
    // no active window at all it fails the same way.
    telas().TelaAtiva = &outra;
    int numero = 0;
    try {
        ZeraColunas(2);
    } catch (const ErroExecucao &e) {
        numero = e.numero();
    }
    EXPECT_EQ(numero, ErroControleInexistente);
    telas().TelaAtiva = nullptr;
    numero = 0;
    try {
        AjustaCelula(0, 0, 1, QStringLiteral("x"));
    } catch (const ErroExecucao &e) {
        numero = e.numero();
    }
    EXPECT_EQ(numero, ErroControleInexistente);
    // The grid named by number 2 is grdconsultaT.
    numero = 0;
    try {
        // janela has grdconsulta but no grdconsultaT, so grid number 2 is not found.
        ZeraColunasForm(2, janela, 2);
    } catch (const ErroExecucao &e) {
        numero = e.numero();
    }
    EXPECT_EQ(numero, ErroControleInexistente);
}

TEST(GradeDeJanela, ProceduresFindTheSecondGridByNumberAndMeasureWithTheWindowsFont)
{
    QWidget janela;
    auto *grdconsulta = new Grade(&janela);
    grdconsulta->setObjectName(QStringLiteral("grdconsulta"));
    auto *grdconsultaT = new Grade(&janela);
    grdconsultaT->setObjectName(QStringLiteral("grdconsultaT"));
    QFont grande = janela.font();
    // Triples the font so that measuring with the window's font gives different widths from the
    // default font (checked below).
    grande.setPointSize(grande.pointSize() * 3);
    janela.setFont(grande);
    telas().TelaAtiva = &janela;

    grdconsultaT->setCols(3);
    // Zeroes only the first two columns of grid 2. Its third column keeps LarguraPadrao and
    // grdconsulta is left alone.
    ZeraColunasT(2);
    EXPECT_EQ(grdconsultaT->colWidth(0), 0);
    EXPECT_EQ(grdconsultaT->colWidth(1), 0);
    EXPECT_EQ(grdconsultaT->colWidth(2), Grade::LarguraPadrao);
    EXPECT_EQ(grdconsulta->colWidth(0), Grade::LarguraPadrao);

    AjustaCelulaAtiva(2, 1, 1, 4, QStringLiteral("Quantidade"));
    EXPECT_EQ(grdconsultaT->colWidth(1), LarguraCelula(grande, QStringLiteral("Quantidade")));
    EXPECT_EQ(grdconsultaT->row(), 1);
    EXPECT_EQ(grdconsultaT->col(), 1);
    EXPECT_EQ(grdconsultaT->cellAlignment(1, 1), 4);

    // The form variant works on the window it is given, active or not.
    telas().TelaAtiva = nullptr;
    // Works on the window passed in, so it does not matter that no window is active.
    ZeraColunasForm(1, janela, 2);
    AjustaCelulaForm(1, janela, 0, 0, 1, QStringLiteral("Código"));
    EXPECT_EQ(grdconsulta->colWidth(0), LarguraCelula(grande, QStringLiteral("Código")));
    EXPECT_GT(grdconsulta->colWidth(0), LarguraCelula(QFont(), QStringLiteral("Código")));
    EXPECT_EQ(grdconsulta->colWidth(1), 0);
}

/*
 * Provides the procedures a window calls while filling its two query grids: finding the active
 * window and its grids, clearing column widths, widening and aligning a cell before its text is
 * written, and copying the selected block. GradeDaJanela is the single way in. It keeps the last
 * window's two grids in one function-local static, so a fill that calls once per cell does only
 * one child search per grid. JanelaAtiva reads the shared telas().TelaAtiva, and CopiaGrade builds
 * its text with TextoSelecaoGrade.
 */
#include "core/grid/GradeCelulas.h"

#include "core/forms/EstadoTelas.h"
#include "core/grid/Grade.h"
#include "core/db/Sessao.h"
#include "platform/Erro.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>


namespace zq {

namespace {

// A fill calls the procedures once per cell, so the last window's grids are kept instead of
// being looked up each time.
struct Lembranca {
    // QPointer turns null when its widget is destroyed, so a closed window or grid is never
    // dereferenced; slot 0 holds grdconsulta and slot 1 grdconsultaT.
    QPointer<QWidget> janela;
    QPointer<Grade> grades[2];
};

Lembranca &lembranca()
{
    // One instance shared by every window and caller, created on the first call.
    static Lembranca l;
    return l;
}

void ajusta(Grade &g, const QFont &fonte, int linha, int coluna, int alinhamento, const QString &texto)
{
    // Columns only grow: a column already at least this wide keeps its width.
    const int necessaria = LarguraCelula(fonte, texto);
    if (g.colWidth(coluna) < necessaria)
        g.setColWidth(coluna, necessaria);
    // setCellAlignment names no cell, so the cell is made current first.
    g.setCol(coluna);
    g.setRow(linha);
    g.setCellAlignment(alinhamento);
}

void zera(Grade &g, int colunas)
{
    for (int c = 0; c < colunas; ++c)
        g.setColWidth(c, 0);
}

}   // namespace

QWidget &JanelaAtiva()
{
    // A null TelaAtiva throws instead of returning a dangling reference.
    QWidget *w = telas().TelaAtiva;
    if (!w)
        throw ErroExecucao(ErroControleInexistente, QStringLiteral("Nenhuma janela ativa"));
    return *w;
}

Grade &GradeDaJanela(QWidget &pForm, int pGrade)
{
    Lembranca &l = lembranca();
    // pGrade 1 maps to slot 0; any other value (2, 0, -1) maps to slot 1.
    const int i = pGrade == 1 ? 0 : 1;
    // A destroyed window leaves janela null, which also fails this test; switching windows drops
    // both cached grids so another window's grid is never returned.
    if (l.janela != &pForm) {
        l.janela = &pForm;
        l.grades[0] = l.grades[1] = nullptr;
    }
    if (!l.grades[i]) {
        const QString nome = i == 0 ? QStringLiteral("grdconsulta") : QStringLiteral("grdconsultaT");
        l.grades[i] = pForm.findChild<Grade *>(nome);
        // A failed search leaves the slot null, so the next call searches again.
        if (!l.grades[i])
            throw ErroExecucao(ErroControleInexistente,
                               QStringLiteral("Controle não encontrado: %1").arg(nome));
    }
    return *l.grades[i];
}

void ZeraColunas(int pColunas) { zera(GradeDaJanela(JanelaAtiva(), 1), pColunas); }
void ZeraColunasT(int pColunas) { zera(GradeDaJanela(JanelaAtiva(), 2), pColunas); }
void ZeraColunasForm(int pGrade, QWidget &pForm, int pColunas) { zera(GradeDaJanela(pForm, pGrade), pColunas); }

void AjustaCelulaAtiva(int pGrade, int pLinha, int pColuna, int pAlinhamento, const QString &pTexto)
{
    QWidget &janela = JanelaAtiva();
    ajusta(GradeDaJanela(janela, pGrade), janela.font(), pLinha, pColuna, pAlinhamento, pTexto);
}

void AjustaCelula(int pLinha, int pColuna, int pAlinhamento, const QString &pTexto)
{
    AjustaCelulaAtiva(1, pLinha, pColuna, pAlinhamento, pTexto);
}

void AjustaCelulaForm(int pGrade, QWidget &pForm, int pLinha, int pColuna, int pAlinhamento,
                      const QString &pTexto)
{
    ajusta(GradeDaJanela(pForm, pGrade), pForm.font(), pLinha, pColuna, pAlinhamento, pTexto);
}

QString TextoSelecaoGrade(const Grade &g)
{
    QString texto;
    // Example: row() 5 and rowSel() 2 copy rows 2 to 5.
    const int l1 = std::min(g.row(), g.rowSel()), l2 = std::max(g.row(), g.rowSel());
    // With fixed columns the copy starts at column 0, so the row titles come along even if the
    // selection started further right.
    const int c1 = g.fixedCols() > 0 ? 0 : std::min(g.col(), g.colSel());
    const int c2 = std::max(g.col(), g.colSel());
    if (g.rows() == 0 || g.cols() == 0)
        return texto;
    for (int l = l1; l <= l2; ++l) {
        for (int c = c1; c <= c2; ++c) {
            // Zero-width columns, such as those cleared by ZeraColunas and never widened, are
            // skipped.
            if (g.colWidth(c) > 0) {
                texto += g.textMatrix(l, c);
                texto += u'\t';
            }
        }
        texto += u'\r';
    }
    return texto;
}

void CopiaGrade(const Grade &pGrade)
{
    QClipboard *area = QGuiApplication::clipboard();
    area->clear();
    area->setText(TextoSelecaoGrade(pGrade));
}

void CompletaLargura(Grade &grade, int coluna, int colunas, int largura)
{
    int soma = 0;
    // Example: widths 100, 200 and 300 with largura 800 and coluna 1 give a sum of 600, so column
    // 1 grows to 400.
    for (int c = 0; c < colunas; ++c)
        soma += grade.colWidth(c);
    if (soma < largura)
        grade.setColWidth(coluna, grade.colWidth(coluna) + largura - soma);
}

}   // namespace zq

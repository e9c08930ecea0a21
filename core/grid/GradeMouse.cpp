// The mouse on the grid: clicks and double clicks on the cell area, the fixed bands and the
// corner, and what a click on a title does.

#include "core/grid/Grade.h"
#include "core/grid/GradeModelo.h"

#include <QMouseEvent>

namespace zq {

using namespace grade;

// --- Mouse ---------------------------------------------------------------------------------

void Grade::tituloClicado(int linha, int coluna)
{
    // A title click selects the whole column below the titles.
    if (rows() > m_fixedRows) {
        // The first data row becomes current and the last becomes the selection end; with no data
        // rows the row stays as it was.
        m_row = m_fixedRows;
        m_rowSel = rows() - 1;
    }
    m_col = m_colSel = coluna;
    // A column needs a rule whose off-direction order is not OrdemNenhuma; a negative key means
    // the clicked column sorts itself, and a key past the last column skips the sort.
    if (size_t(coluna) < m_regras.size() && m_regras[size_t(coluna)].desligada != OrdemNenhuma) {
        const RegraOrdenacao &r = m_regras[size_t(coluna)];
        const int chave = r.chave >= 0 ? r.chave : coluna;
        if (chave < cols()) {
            // The direction may be shared with other grids (setDirecaoOrdenacao). It picks the on
            // or off order and then flips, so repeated clicks alternate.
            DirecaoOrdenacao &d = direcaoOrdenacao();
            m_col = m_colSel = chave;
            ordena(chave, d.ligada() ? r.ligada : r.desligada);
            d.alterna();
        }
    }
    agenda();
    emit cliqueTitulo(linha, coluna);
}

void Grade::pressionaFixa(int linha, int coluna)
{
    // The press is kept so the release in soltaFixa can check that it lands on the same cell.
    m_mouseRow = m_pressRow = linha;
    m_mouseCol = m_pressCol = coluna;
}

void Grade::soltaFixa(int linha, int coluna)
{
    // A click counts only when press and release land on the same cell; a release outside any cell
    // gives -1 and never counts.
    const bool mesma = linha >= 0 && linha == m_pressRow && coluna == m_pressCol;
    m_pressRow = m_pressCol = -1;
    if (!mesma)
        return;
    if (linha < m_fixedRows) {
        tituloClicado(linha, coluna);
    } else {
        // A fixed column of a data row: the row becomes current.
        m_row = m_rowSel = linha;
        agenda();
        emit cliqueLinha(linha, coluna);
    }
}

void Grade::duploCliqueFixa(int linha, int coluna)
{
    m_mouseRow = linha;
    m_mouseCol = coluna;
    if (linha >= m_fixedRows && linha < rows())
        emit duploCliqueLinha(linha, coluna);
    else if (linha >= 0 && linha < m_fixedRows)
        emit duploCliqueTitulo(linha, coluna);
}

void Grade::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    // The view shows only the non-fixed part, so the published fixed counts turn view coordinates
    // into grid ones: with pubFixasL 1, view row 0 is grid row 1.
    m_mouseRow = m_pressRow = i.isValid() ? i.row() + m_modelo->pubFixasL : -1;
    m_mouseCol = m_pressCol = i.isValid() ? i.column() + m_modelo->pubFixasC : -1;
    QTableView::mousePressEvent(e);
}

void Grade::mouseMoveEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    m_mouseRow = i.isValid() ? i.row() + m_modelo->pubFixasL : -1;
    m_mouseCol = i.isValid() ? i.column() + m_modelo->pubFixasC : -1;
    QTableView::mouseMoveEvent(e);
}

void Grade::mouseReleaseEvent(QMouseEvent *e)
{
    // The base handler runs first; the press is then cleared whether or not the click counts.
    QTableView::mouseReleaseEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    const int linha = i.isValid() ? i.row() + m_modelo->pubFixasL : -1;
    const int coluna = i.isValid() ? i.column() + m_modelo->pubFixasC : -1;
    const bool mesma = linha >= 0 && linha == m_pressRow && coluna == m_pressCol;
    m_pressRow = m_pressCol = -1;
    // Clicks in the cell area signal only for data rows.
    if (mesma && linha >= m_fixedRows && linha < rows())
        emit cliqueLinha(linha, coluna);
}

void Grade::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // A double click outside any cell leaves the last mouse position unchanged.
    if (!i.isValid())
        return;
    m_mouseRow = i.row() + m_modelo->pubFixasL;
    m_mouseCol = i.column() + m_modelo->pubFixasC;
    if (m_mouseRow >= m_fixedRows && m_mouseRow < rows())
        emit duploCliqueLinha(m_mouseRow, m_mouseCol);
}

}   // namespace zq

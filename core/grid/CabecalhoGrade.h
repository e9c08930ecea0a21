/*
 * Draws and handles the grid's frozen cells as two header views that read the Grade's model, row
 * height and column widths directly. The horizontal band has one section per scrolling column and
 * paints the fixed rows stacked inside it. The vertical band has one section per row below the
 * fixed rows and paints the fixed columns side by side. celulaEm and centro convert between band
 * positions and grid cells by adding or subtracting the fixed counts, and the mouse handlers pass
 * the resulting cell to the Grade.
 */
#pragma once
// The grid's fixed rows and fixed columns. Internal to core/grid.

#include "core/grid/DelegadoGrade.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeModelo.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPair>

namespace zq {

// The fixed rows (horizontal band, one section per scrolling column, each painted as a stack of
// the fixed rows' cells) and the fixed columns (vertical band, one section per data row, each
// painted as the fixed columns' cells side by side).
class CabecalhoGrade : public QHeaderView
{
public:
    // Fixed section sizes with zero minimums, so a band with no fixed rows or columns can have
    // zero size.
    CabecalhoGrade(Qt::Orientation o, Grade *g) : QHeaderView(o, g), m_grade(g)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        setMinimumSize(0, 0);
    }

    // The horizontal band is as tall as the fixed rows (2 fixed rows at height 20 give 40); the
    // vertical band is as wide as the fixed columns together and one row tall.
    QSize sizeHint() const override
    {
        const GradeModelo *m = m_grade->m_modelo;
        if (orientation() == Qt::Horizontal)
            return {0, m->pubFixasL * m_grade->m_alturaLinha};
        return {larguraFixas(), m_grade->m_alturaLinha};
    }

    // Sums the pixel widths of the first pubFixasC columns; m_larguras is indexed by grid column.
    int larguraFixas() const
    {
        int w = 0;
        for (int c = 0; c < m_grade->m_modelo->pubFixasC; ++c)
            w += m_grade->pixels(m_grade->m_larguras[size_t(c)]);
        return w;
    }

    // The grid cell under a point of the band (-1, -1 outside).
    QPair<int, int> celulaEm(const QPoint &pos) const
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int h = m_grade->m_alturaLinha;
        if (orientation() == Qt::Horizontal) {
            // Section s is grid column s + pubFixasC, and the row is y divided by the row height.
            // Example: with 2 fixed rows, 1 fixed column and height 20, section 3 at y 25 gives
            // cell (1, 4).
            const int secao = logicalIndexAt(pos.x());
            const int linha = pos.y() / h;
            if (secao < 0 || linha < 0 || linha >= m->pubFixasL)
                return {-1, -1};
            return {linha, secao + m->pubFixasC};
        }
        const int secao = logicalIndexAt(pos.y());
        if (secao < 0)
            return {-1, -1};
        // Section s is grid row s + pubFixasL; the column is found by walking the fixed columns'
        // widths from x 0, and a point right of them is outside.
        int x = 0;
        for (int c = 0; c < m->pubFixasC; ++c) {
            const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
            if (pos.x() >= x && pos.x() < x + w)
                return {secao + m->pubFixasL, c};
            x += w;
        }
        return {-1, -1};
    }

    // The centre of a fixed cell in this band's viewport.
    QPoint centro(int linha, int coluna) const
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int h = m_grade->m_alturaLinha;
        if (orientation() == Qt::Horizontal) {
            // The inverse of celulaEm, meaningful only for a cell inside this band.
            const int secao = coluna - m->pubFixasC;
            return {sectionViewportPosition(secao) + sectionSize(secao) / 2, linha * h + h / 2};
        }
        // x is the sum of the widths of the columns before coluna.
        int x = 0;
        for (int c = 0; c < coluna; ++c)
            x += m_grade->pixels(m_grade->m_larguras[size_t(c)]);
        const int secao = linha - m->pubFixasL;
        return {x + m_grade->pixels(m_grade->m_larguras[size_t(coluna)]) / 2,
                sectionViewportPosition(secao) + sectionSize(secao) / 2};
    }

protected:
    void paintSection(QPainter *p, const QRect &r, int secao) const override
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int h = m_grade->m_alturaLinha;
        // Saving and restoring keeps painter changes from reaching the next section.
        p->save();
        if (orientation() == Qt::Horizontal) {
            const int coluna = secao + m->pubFixasC;
            // Each column section paints all of its stacked fixed rows with that column's
            // alignment.
            const int alin = m_grade->colAlignment(coluna);
            for (int l = 0; l < m->pubFixasL; ++l) {
                const QRect rc(r.x(), r.y() + l * h, r.width(), h);
                grade::pintaCelula(p, rc, m->celula(l, coluna), alin, palette(), font(), true, false);
            }
        } else {
            const int linha = secao + m->pubFixasL;
            int x = r.x();
            for (int c = 0; c < m->pubFixasC; ++c) {
                const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
                // A zero-width column is not painted and takes no room.
                if (w > 0)
                    grade::pintaCelula(p, QRect(x, r.y(), w, r.height()), m->celula(linha, c),
                                m_grade->colAlignment(c), palette(), font(), true, false);
                x += w;
            }
        }
        p->restore();
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        // The Grade's atualiza runs before the press is reported. The cell is (-1, -1) when the
        // press falls outside the fixed cells.
        m_grade->atualiza();
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->pressionaFixa(l, c);
        QHeaderView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const auto [l, c] = celulaEm(e->position().toPoint());
        // Moves only record the cell under the pointer in the Grade's mouse fields, (-1, -1)
        // outside the fixed cells.
        m_grade->m_mouseRow = l;
        m_grade->m_mouseCol = c;
        QHeaderView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Unlike a press, the base handler runs before the Grade hears of the release.
        QHeaderView::mouseReleaseEvent(e);
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->soltaFixa(l, c);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        // As with the release, the base handler runs first, then the Grade gets the cell.
        QHeaderView::mouseDoubleClickEvent(e);
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->duploCliqueFixa(l, c);
    }

private:
    Grade *m_grade;
};

}   // namespace zq

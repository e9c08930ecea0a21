/*
 * Paints the cells where the fixed rows cross the fixed columns, and passes mouse presses,
 * releases and double clicks on them to the owning Grade in grid coordinates. It reads the grid's
 * model, row height and twip widths directly as a friend of Grade, and turns widths into pixels
 * with Grade::pixels. Hit-testing, centre finding and painting all add up column widths from the
 * left in the same way. A press first publishes pending changes, so the cell is looked up against
 * the fixed counts and widths now in force.
 */
#pragma once
// The grid's corner: the fixed rows' cells of the fixed columns. Internal to core/grid.

#include "core/grid/DelegadoGrade.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeModelo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPair>
#include <QWidget>

namespace zq {

// The fixed rows' cells of the fixed columns.
class CantoGrade : public QWidget
{
public:
    explicit CantoGrade(Grade *g) : QWidget(g), m_grade(g) {}

    QPair<int, int> celulaEm(const QPoint &pos) const
    {
        const GradeModelo *m = m_grade->m_modelo;
        // The row comes from integer division by the row height: with a height of 19, y = 40 gives
        // row 2. A row outside the published fixed rows yields {-1, -1}.
        const int linha = pos.y() / m_grade->m_alturaLinha;
        if (linha < 0 || linha >= m->pubFixasL)
            return {-1, -1};
        int x = 0;
        // A hidden column has width 0, so its range is empty and it is never hit. A point past the
        // last fixed column falls through to {-1, -1}.
        for (int c = 0; c < m->pubFixasC; ++c) {
            const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
            if (pos.x() >= x && pos.x() < x + w)
                return {linha, c};
            x += w;
        }
        return {-1, -1};
    }

    QPoint centro(int linha, int coluna) const
    {
        // With fixed columns 64 and 40 pixels wide and a row height of 19, cell (0, 1) has its
        // centre at (64 + 20, 9).
        int x = 0;
        for (int c = 0; c < coluna; ++c)
            x += m_grade->pixels(m_grade->m_larguras[size_t(c)]);
        const int h = m_grade->m_alturaLinha;
        return {x + m_grade->pixels(m_grade->m_larguras[size_t(coluna)]) / 2, linha * h + h / 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const GradeModelo *m = m_grade->m_modelo;
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const int h = m_grade->m_alturaLinha;
        for (int l = 0; l < m->pubFixasL; ++l) {
            int x = 0;
            for (int c = 0; c < m->pubFixasC; ++c) {
                const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
                // Hidden columns are skipped. x still advances by their width of 0, so the columns
                // after them stay aligned.
                if (w > 0)
                    grade::pintaCelula(&p, QRect(x, l * h, w, h), m->celula(l, c),
                                m_grade->colAlignment(c), palette(), font(), true, false);
                x += w;
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Publishing first makes celulaEm see a change to the fixed counts or widths that is still
        // waiting for the event loop.
        m_grade->atualiza();
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->pressionaFixa(l, c);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->soltaFixa(l, c);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->duploCliqueFixa(l, c);
    }

private:
    Grade *m_grade;
};

}   // namespace zq

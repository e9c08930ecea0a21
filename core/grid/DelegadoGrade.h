#pragma once
// The painting of the cell area, and the painting of one cell that the bands and the corner
// share. Internal to core/grid.

#include "core/grid/CelulaGrade.h"

#include <QStyledItemDelegate>

class QPainter;

namespace zq {

class Grade;

namespace grade {

// Painting of one cell, shared by the cell area, the bands and the corner.
void pintaCelula(QPainter *p, const QRect &r, const Celula *c, int alinhamentoColuna,
                 const QPalette &pal, const QFont &fonte, bool fixa, bool selecionada);

}   // namespace grade

class DelegadoGrade : public QStyledItemDelegate
{
public:
    explicit DelegadoGrade(Grade *g);

    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &i) const override;

private:
    Grade *m_grade;
};

}   // namespace zq

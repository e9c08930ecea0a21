/*
 * Paints one grid cell for the scrolling area, the fixed bands and the corner alike. pintaCelula
 * fills the background of fixed or selected cells and draws the lines closing a fixed cell. It
 * then draws the text in the cell's colour, with bold and underline applied, and aligned by the
 * cell's code or else the column's. DelegadoGrade::paint is the delegate of the scrolling area. It
 * turns the view's column into a grid column, settles the column alignment and adds a dotted
 * rectangle on the focused cell.
 */
#include "core/grid/DelegadoGrade.h"

#include "core/grid/Grade.h"
#include "core/grid/GradeModelo.h"

#include <QPainter>

#include <algorithm>

namespace zq {

namespace grade {

void pintaCelula(QPainter *p, const QRect &r, const Celula *c, int alinhamentoColuna,
                 const QPalette &pal, const QFont &fonte, bool fixa, bool selecionada)
{
    // A fixed cell always gets the button background, even when selected. An unselected data cell
    // gets no fill here.
    if (fixa)
        p->fillRect(r, pal.button());
    else if (selecionada)
        p->fillRect(r, pal.highlight());
    if (fixa) {
        p->setPen(pal.color(QPalette::Dark));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    // A missing or empty cell stops here, after its background and lines are drawn.
    if (!c || c->texto.isEmpty())
        return;
    QColor cor;
    // A cell's own colour wins over every palette role. Without one, the kind of cell picks the
    // role.
    if (c->temCor)
        cor = QColor::fromRgb(c->cor);
    else if (fixa)
        cor = pal.color(QPalette::ButtonText);
    else if (selecionada)
        cor = pal.color(QPalette::HighlightedText);
    else
        cor = pal.color(QPalette::Text);
    p->setPen(cor);
    if (c->negrito || c->sublinhado) {
        QFont f = fonte;
        f.setBold(c->negrito);
        f.setUnderline(c->sublinhado);
        p->setFont(f);
    } else {
        p->setFont(fonte);
    }
    // A cell alignment of -1 defers to the column's. Code 9 then right-aligns the text only if it
    // reads as a number.
    const int codigo = c->alinhamento >= 0 ? c->alinhamento : alinhamentoColuna;
    const Qt::Alignment alinhamento = alinhamentoQt(codigo, c->texto);
    // A text right-aligned keeps a blank from the cell's right edge, as the width measured for
    // it holds one (LarguraCelula): its last letter never runs into the line closing the cell.
    const int direita = alinhamento & Qt::AlignRight ? std::max(1, p->fontMetrics().horizontalAdvance(QLatin1Char(' '))) : 1;
    p->drawText(r.adjusted(1, 0, -direita, 0), int(alinhamento) | Qt::TextSingleLine, c->texto);
}

}   // namespace grade

using grade::pintaCelula;

DelegadoGrade::DelegadoGrade(Grade *g) : QStyledItemDelegate(g), m_grade(g) {}

void DelegadoGrade::paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &i) const
{
    const GradeModelo *m = m_grade->m_modelo;
    // The view holds only the unfixed columns. With 2 fixed columns, view column 0 is grid column
    // 2.
    const int coluna = i.column() + m->pubFixasC;
    const int alinCol = coluna < int(m_grade->m_alinhamentoColuna.size())
                            ? m_grade->m_alinhamentoColuna[size_t(coluna)] : -1;
    // The pen and font that pintaCelula sets are restored, so they do not carry over to the next
    // item the view paints.
    p->save();
    // A column without an alignment of its own (-1) is painted as code 9, general.
    pintaCelula(p, opcao.rect, m->celula(i), alinCol < 0 ? 9 : alinCol, opcao.palette,
                opcao.font, false, opcao.state & QStyle::State_Selected);
    if (opcao.state & QStyle::State_HasFocus) {
        p->setPen(QPen(opcao.palette.color(QPalette::Text), 1, Qt::DotLine));
        p->drawRect(opcao.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

}   // namespace zq

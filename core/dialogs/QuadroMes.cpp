/*
 * Draws one month of the date picker and turns mouse presses back into dates. The free functions
 * hold the grid arithmetic: DeslocamentoMes gives the column of the 1st and CelulaDia gives a
 * date's cell. retanguloCelula maps a cell to pixels through larguraDia/alturaDia, so paintEvent
 * and diaEm share one grid. defineData moves the cursor and repaints only what changed, and m_hoje
 * only chooses the bold day.
 */
#include "core/dialogs/QuadroMes.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zq {

int DeslocamentoMes(const QDate &data)
{
    if (!data.isValid())
        return 0;
    // Qt's 1..7 becomes 1..6 for Monday to Saturday and 0 for Sunday; for example, 1 March 2024 is
    // a Friday (5), so the 1st sits in column 5.
    return QDate(data.year(), data.month(), 1).dayOfWeek() % 7;   // Qt counts Monday 1 .. Sunday 7
}

// With offset 5, the 10th lands in cell 5 + 10 - 1 = 14, which is column 0, row 2.
int CelulaDia(const QDate &data) { return DeslocamentoMes(data) + data.day() - 1; }

QDate MoveCalendario(const QDate &data, int tecla)
{
    switch (tecla) {
    case Qt::Key_PageUp:
        return data.addMonths(-1);
    case Qt::Key_PageDown:
        return data.addMonths(1);
    case Qt::Key_Left:
        return data.addDays(-1);
    case Qt::Key_Right:
        return data.addDays(1);
    case Qt::Key_Up:
        return data.addDays(-7);
    case Qt::Key_Down:
        return data.addDays(7);
    default:
        return QDate();
    }
}

QPoint PosicaoJunto(const QRect &campo, const QSize &tamanho, const QRect &tela)
{
    int y = campo.bottom() + 2;
    // QRect::bottom() is top + height - 1, so tela.bottom() + 1 is the first row past the screen.
    // Take a field with top 680 and bottom 700, a height of 200 and screen rows 0..767: 702 + 200
    // > 768, so y becomes 680 - 200 - 1 = 479.
    if (y + tamanho.height() > tela.bottom() + 1)
        y = campo.top() - tamanho.height() - 1;
    // min comes before max, so a window taller than the screen starts at tela.top().
    y = std::max(tela.top(), std::min(y, tela.bottom() + 1 - tamanho.height()));
    // The window is pulled left until its right edge fits, but never past tela.left().
    int x = std::min(campo.left(), tela.right() + 1 - tamanho.width());
    x = std::max(tela.left(), x);
    return {x, y};
}

QuadroMes::QuadroMes(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void QuadroMes::defineData(const QDate &data)
{
    const bool mesmoMes = m_data.isValid() && data.year() == m_data.year() && data.month() == m_data.month();
    const QDate antes = m_data;
    m_data = data;
    if (mesmoMes) {
        // Only the frame moves: the old cell and the new one are drawn again.
        update(retanguloCelula(CelulaDia(antes)).adjusted(-1, -1, 2, 2));
        update(retanguloCelula(CelulaDia(m_data)).adjusted(-1, -1, 2, 2));
    } else {
        update();
    }
}

void QuadroMes::defineHoje(const QDate &hoje)
{
    m_hoje = hoje;
    update();
}

int QuadroMes::diaNegrito() const
{
    if (m_hoje.isValid() && m_data.isValid() && m_hoje.year() == m_data.year() && m_hoje.month() == m_data.month())
        return m_hoje.day();
    return 0;
}

QRect QuadroMes::retanguloCelula(int celula) const
{
    // Leftover pixels from the integer division lie past the last column and row.
    return QRect((celula % 7) * larguraDia(), (celula / 7) * alturaDia(), larguraDia(), alturaDia());
}

int QuadroMes::diaEm(const QPoint &ponto) const
{
    if (!m_data.isValid() || larguraDia() <= 0 || alturaDia() <= 0 || ponto.x() < 0 || ponto.y() < 0)
        return 0;
    const int coluna = ponto.x() / larguraDia();
    // Without this, a point in the strip right of the seventh column would wrap into the next
    // row's days.
    if (coluna > 6)
        return 0;
    // With offset 5, a point in column 2, row 1 gives 2 + 7 - 5 + 1 = 5, the 5th.
    const int dia = coluna + (ponto.y() / alturaDia()) * 7 - DeslocamentoMes(m_data) + 1;
    return dia >= 1 && dia <= m_data.daysInMonth() ? dia : 0;
}

QPoint QuadroMes::centroDia(int dia) const
{
    return retanguloCelula(DeslocamentoMes(m_data) + dia - 1).center();
}

void QuadroMes::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    if (!m_data.isValid())
        return;

    const int deslocamento = DeslocamentoMes(m_data);
    const int negrito = diaNegrito();
    QFont normal = font();
    QFont forte = font();
    normal.setBold(false);
    forte.setBold(true);
    p.setPen(pal.color(QPalette::ButtonText));
    for (int d = 1; d <= m_data.daysInMonth(); ++d) {
        p.setFont(d == negrito ? forte : normal);
        p.drawText(retanguloCelula(deslocamento + d - 1), Qt::AlignCenter, QString::number(d));
    }

    // The sunken frame: shadow up the left edge and along the top, highlight down the right edge
    // and back along the bottom.
    const QRect c = retanguloCelula(CelulaDia(m_data));
    const QPoint baixoEsq(c.left(), c.top() + alturaDia()), cimaEsq(c.left(), c.top());
    const QPoint cimaDir(c.left() + larguraDia(), c.top()), baixoDir(c.left() + larguraDia(), c.top() + alturaDia());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(baixoEsq, cimaEsq);
    p.drawLine(cimaEsq, cimaDir);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(cimaDir, baixoDir);
    p.drawLine(baixoDir, baixoEsq);
}

void QuadroMes::mousePressEvent(QMouseEvent *e)
{
    if (const int dia = diaEm(e->position().toPoint()))
        emit diaPressionado(QDate(m_data.year(), m_data.month(), dia));
    e->accept();
}

void QuadroMes::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (const int dia = diaEm(e->position().toPoint()))
        emit diaPressionado(QDate(m_data.year(), m_data.month(), dia));
    e->accept();
    // A double click reports the day pressed first, then duploClique.
    emit duploClique();
}

}   // namespace zq

#pragma once
// The month of the date picker: the days in 7 columns, Sunday to Saturday, and up to 6 rows; the
// server's day of today in bold while its month is shown; a sunken frame on the current day.
// The layout rules are plain functions so that they can be checked without a window.

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace zq {

// Column of the first of the date's month: 0 for Sunday to 6 for Saturday.
int DeslocamentoMes(const QDate &data);
// Cell of the date in its month's grid (offset + day - 1): column cell % 7, row cell / 7.
int CelulaDia(const QDate &data);
// The date a key moves to: Page Up / Page Down one month back / forward (the 31st of January
// gives the last day of February), Left / Right one day, Up / Down one week. An invalid date for
// any other key.
QDate MoveCalendario(const QDate &data, int tecla);
// Where a window of 'tamanho' opens next to a control at 'campo' (screen coordinates): below it,
// or above it when there is no room below, always inside 'tela'.
QPoint PosicaoJunto(const QRect &campo, const QSize &tamanho, const QRect &tela);

class QuadroMes : public QWidget
{
    Q_OBJECT

public:
    explicit QuadroMes(QWidget *parent = nullptr);

    QDate data() const { return m_data; }
    // Moves the cursor: within the month only the frame moves, another month is drawn anew.
    void defineData(const QDate &data);
    // The server's day of today.
    void defineHoje(const QDate &hoje);
    // The day drawn in bold: today's day while the shown month is today's month, else 0.
    int diaNegrito() const;

    // Size of a day cell in pixels: the drawing area less one pixel, over 7 columns and 6 rows.
    int larguraDia() const { return (width() - 1) / 7; }
    int alturaDia() const { return (height() - 1) / 6; }
    // The day of the month under a point, or 0 on an empty cell.
    int diaEm(const QPoint &ponto) const;
    // The centre of a day's cell (for driving the picker with the mouse).
    QPoint centroDia(int dia) const;

signals:
    // A press on a day of the month (any button).
    void diaPressionado(const QDate &data);
    void duploClique();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QRect retanguloCelula(int celula) const;

    QDate m_data;
    QDate m_hoje;
};

}   // namespace zq

/*
 * Rescales a window designed for a reference screen to the actual screen. CalculaEscala stores the
 * X and Y factors in the shared FatoresEscala, and returns false when the screen matches the
 * reference or no scaling applies. RemontaTela resizes the window and its MDI frame, and
 * GuardaGeometria writes each control's geometry and font size into its "Tag" property as five
 * '|'-separated numbers. RemontaTela then reads each tag back, scales the control's position, size
 * and font by the factors, and empties the tag.
 */
#include "core/forms/Escala.h"

#include "core/forms/Foco.h"
#include "core/db/Sessao.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace zq {

namespace {

const char *const Etiqueta = "Tag";

// Checked in this order because a QLabel is a QFrame: a label shaped as a horizontal or vertical
// line counts as a line.
enum class Tipo { Linha, Imagem, Combo, Grade, Outro };

Tipo tipo(const QWidget *w)
{
    if (auto f = qobject_cast<const QFrame *>(w); f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine))
        return Tipo::Linha;
    if (auto l = qobject_cast<const QLabel *>(w); l && !l->pixmap().isNull())
        return Tipo::Imagem;
    if (qobject_cast<const QComboBox *>(w))
        return Tipo::Combo;
    if (qobject_cast<const QTableView *>(w))
        return Tipo::Grade;
    return Tipo::Outro;
}

// The window's controls: the named widgets of its design, inside frames too, but not the inner
// parts of composite widgets (Qt's own names begin with "qt_" or are empty), menus or dialogs.
void coleta(QWidget *pai, QList<QWidget *> &out)
{
    for (QObject *o : pai->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // A skipped widget's children are never visited either.
        if (!w || w->isWindow() || qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w))
            continue;
        if (!EhControle(w))
            continue;
        out.append(w);
        coleta(w, out);
    }
}

QList<QWidget *> controles(QWidget *janela)
{
    QList<QWidget *> out;
    coleta(janela, out);
    return out;
}

// Fifteen significant digits with a decimal comma: 10.5 is stored as "10,5", and leNumero reads it
// back as 10.5.
QString numero(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }
double leNumero(const QString &t) { return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

double tamanhoFonte(const QWidget *w)
{
    const QFont f = w->font();
    // A font sized in pixels has no point size (pointSizeF is -1), so the pixel size is used.
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
}

void defineTamanhoFonte(QWidget *w, double tamanho)
{
    QFont f = w->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(tamanho);
    else
        f.setPixelSize(qMax(1, int(std::lround(tamanho))));
    w->setFont(f);
}

bool geometriaLivre(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    // A widget inside a layout is placed by the layout, so only its font is scaled.
    return !(p && p->layout());
}

double arredonda(double v, int casas)
{
    const double m = std::pow(10.0, casas);
    return std::round(v * m) / m;
}

}   // namespace

FatoresEscala &fatoresEscala()
{
    static FatoresEscala f;
    return f;
}

bool CalculaEscala()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // With no primary screen the reference size is used, so nothing is scaled.
    return CalculaEscala(s ? s->geometry().size() : QSize(LarguraReferencia, AlturaReferencia));
}

bool CalculaEscala(QSize tela)
{
    if (tela.width() == LarguraReferencia && tela.height() == AlturaReferencia)
        return false;
    fatoresEscala().FatorEscalaX = float(arredonda(double(tela.width()) / LarguraReferencia, 4));
    // X keeps four decimals, Y only two: a ratio of 4/3 gives 1.3333 for X and 1.33 for Y.
    fatoresEscala().FatorEscalaY = float(arredonda(double(tela.height()) / AlturaReferencia, 2));
    return true;
}

void GuardaGeometria(QWidget *janela)
{
    for (QWidget *w : controles(janela)) {
        const QRect g = w->geometry();
        QStringList n;
        switch (tipo(w)) {
        case Tipo::Linha:
            // A line stores both ends (x1, x2, y1, y2) and has no font.
            n = {numero(g.x()), numero(g.x() + g.width()), numero(g.y()), numero(g.y() + g.height()), numero(0)};
            break;
        case Tipo::Imagem:
            n = {numero(g.width()), numero(g.height()), numero(g.x()), numero(g.y()), numero(0)};
            break;
        case Tipo::Combo:
            // A combo's height is stored as 0; it keeps its own height when rescaled.
            n = {numero(g.width()), numero(0), numero(g.x()), numero(g.y()), numero(tamanhoFonte(w))};
            break;
        case Tipo::Grade:
        case Tipo::Outro:
            n = {numero(g.width()), numero(g.height()), numero(g.x()), numero(g.y()), numero(tamanhoFonte(w))};
            break;
        }
        w->setProperty(Etiqueta, n.join(QLatin1Char('|')));
    }
}

bool RemontaTela(QWidget *janela) { return RemontaTela(janela, QSize()); }

bool RemontaTela(QWidget *janela, QSize tela)
{
    // Scaling turned off for the session counts as done.
    if (sessao().AjusteResolucao == QLatin1String("N"))
        return true;
    // No new factors, no change: the window stays at its design size.
    if (!(tela.isValid() ? CalculaEscala(tela) : CalculaEscala()))
        return false;
    // Single-precision arithmetic, as the factors are held.
    const float fx = fatoresEscala().FatorEscalaX;
    const float fy = fatoresEscala().FatorEscalaY;

    // The window itself; a fixed size stays fixed, and the MDI frame around it follows.
    const QSize antes = janela->size();
    // For example, a 600 × 400 window with factors 1.28 and 1.33 becomes 768 × 532.
    const QSize depois(int(std::lround(float(antes.width()) * fx)), int(std::lround(float(antes.height()) * fy)));
    auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    // The frame's border is added back unscaled.
    const QSize margem = moldura ? moldura->size() - antes : QSize();
    if (janela->minimumSize() == janela->maximumSize())
        janela->setFixedSize(depois);
    else
        janela->resize(depois);
    if (moldura)
        moldura->resize(depois + margem);

    GuardaGeometria(janela);
    // The font factor is the mean of the two: 1.28 and 1.33 give 1.305.
    const float fonte = (fx + fy) / 2.0f;
    for (QWidget *w : controles(janela)) {
        const QStringList t = w->property(Etiqueta).toString().split(QLatin1Char('|'));
        // A tag without exactly five fields is left alone.
        if (t.size() != 5)
            continue;
        float v[5];
        for (int i = 0; i < 5; ++i)
            v[i] = float(leNumero(t.at(i)));
        const Tipo k = tipo(w);
        if (geometriaLivre(w)) {
            auto r = [](float x) { return int(std::lround(x)); };
            switch (k) {
            case Tipo::Linha: {
                const int x1 = r(v[0] * fx), x2 = r(v[1] * fx), y1 = r(v[2] * fy), y2 = r(v[3] * fy);
                // Each end is scaled by itself, so the line is never thinner than 1 pixel.
                w->setGeometry(x1, y1, qMax(1, x2 - x1), qMax(1, y2 - y1));
                break;
            }
            case Tipo::Combo:
                w->setGeometry(r(v[2] * fx), r(v[3] * fy), r(v[0] * fx), w->height());
                break;
            default:
                w->setGeometry(r(v[2] * fx), r(v[3] * fy), r(v[0] * fx), r(v[1] * fy));
                break;
            }
        }
        // Images and lines keep their fonts; a grid is given back its recorded design size.
        if (k == Tipo::Outro || k == Tipo::Combo)
            defineTamanhoFonte(w, v[4] * fonte);
        else if (k == Tipo::Grade)
            defineTamanhoFonte(w, v[4]);   // keeps its design size when its container's changes
        w->setProperty(Etiqueta, QString());
    }
    return true;
}

}   // namespace zq

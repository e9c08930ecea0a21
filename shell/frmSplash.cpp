/*
 * Frameless, always-on-top splash that sizes itself to half the width and a third of the height of
 * the primary screen. It centres itself on that screen and paints the product name and version
 * near its top right corner.
 */
#include "shell/frmSplash.h"

#include "ui_frmSplash.h"

#include "core/forms/Mensagens.h"
#include "zq_version.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace zq {

namespace {
// Twips to pixels at the 96 dots per inch the windows were drawn for.
constexpr int twips(int t) { return t / 15; }
}   // namespace

QString TextoSplash(const QString &produto, int maior, int menor, int revisao)
{
    // Minor and revision are joined without a dot, so product "X" with 3, 1, 4 gives "X 3.14".
    return QStringLiteral("%1 %2.%3%4").arg(produto).arg(maior).arg(menor).arg(revisao);
}

QString TextoSplash() { return TextoSplash(tituloAplicacao(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_REVISION); }

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui(new Ui::frmSplash)
{
    ui->setupUi(this);
}

frmSplash::~frmSplash() = default;

void frmSplash::mostra()
{
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect r = tela->geometry();
        // Without a primary screen, the window keeps its designed size and position.
        resize(r.width() / 2, r.height() / 3);
        move(r.center() - rect().center());
    }
    show();
}

void frmSplash::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    QFont fonte(QStringLiteral("MS Sans Serif"), 10);
    fonte.setBold(true);
    p.setFont(fonte);
    const QString texto = TextoSplash();
    const QFontMetrics fm(fonte);
    // Right-aligned, 180 twips (12 px) in from the right edge, with the baseline 90 twips (6 px)
    // plus the ascent below the top.
    const int x = width() - twips(180) - fm.horizontalAdvance(texto);
    p.drawText(x, twips(90) + fm.ascent(), texto);
}

}   // namespace zq

#include "core/forms/AtivacaoJanelas.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zq {

namespace {

// A window that takes the keyboard: not a menu, tool tip or splash.
bool recebeTeclado(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return !w->testAttribute(Qt::WA_DontShowOnScreen);
    }
}

void ativa(QWidget *w)
{
    w->raise();
    w->activateWindow();
}

// The window that takes the focus back once `saiu` is gone: a modal window still open, else
// the window `saiu` belonged to, else another window of the program.
QWidget *sucessor(QWidget *saiu, QWidget *dono)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != saiu && modal->isVisible())
        return modal;
    if (dono && dono != saiu && dono->isVisible() && recebeTeclado(dono))
        return dono;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != saiu && t->isVisible() && recebeTeclado(t))
            return t;
    return nullptr;
}

class AtivadorJanelas : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !recebeTeclado(w))
            return false;
        if (e->type() == QEvent::Show) {
            // Once the showing is over (a modal dialog enters its loop afterwards).
            QTimer::singleShot(0, w, [w] {
                if (w->isVisible() && !w->isActiveWindow() && !QApplication::activePopupWidget()
                    && (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w))
                    ativa(w);
            });
        } else {
            const QPointer<QWidget> saiu(w);
            const QPointer<QWidget> dono(w->parentWidget() ? w->parentWidget()->window() : nullptr);
            QTimer::singleShot(0, qApp, [saiu, dono] {
                // The window system may still count the window that went as the active one.
                const QWidget *atual = QApplication::activeWindow();
                if ((atual && atual != saiu && atual->isVisible()) || QApplication::activePopupWidget())
                    return;
                if (saiu && saiu->isVisible())
                    return;
                if (QWidget *proxima = sucessor(saiu, dono))
                    ativa(proxima);
            });
        }
        return false;
    }
};

}   // namespace

void AtivaJanelasSozinho()
{
    static QPointer<AtivadorJanelas> instalado;
    if (!qApp || instalado)
        return;
    instalado = new AtivadorJanelas(qApp);
    qApp->installEventFilter(instalado);
}

}   // namespace zq

#include "core/forms/JanelasModais.h"

#include "core/forms/CamposInteiros.h"
#include "core/forms/Janela.h"
#include "core/forms/Mensagens.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace zq {

namespace {

const QWidget *janelaLiberada = nullptr;   // FechamentoForcado's window

// A window in the rule's sense: what the user sees as one (a top-level window or dialog, an MDI
// frame, a child window of the program), not a popup, a tip or a control.
bool eJanela(const QWidget *w)
{
    if (w->isWindow())
        return w->windowType() == Qt::Window || w->windowType() == Qt::Dialog;
    return qobject_cast<const QMdiSubWindow *>(w) || qobject_cast<const JanelaFilha *>(w);
}

class FiltroModais : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Close || !o->isWidgetType())
            return false;
        const auto *w = static_cast<const QWidget *>(o);
        if (w == janelaLiberada || !eJanela(w) || !ModalAcima(w))
            return false;
        e->ignore();   // the handler that opened the modal window goes on in this one afterwards
        return true;
    }
};

// Once per application object, as it is made: every window of the program is under the rule
// from the first, whichever window or box comes first; the kit's rule of the fields' lengths
// (core/forms/CamposInteiros.h) with it.
void instalaFiltroModais()
{
    static QPointer<QObject> instalado;   // goes with its application object
    QCoreApplication *app = QCoreApplication::instance();
    if (app && !instalado) {
        instalado = new FiltroModais(app);
        app->installEventFilter(instalado);
    }
    InstalaCamposInteiros();
}

}   // namespace

Q_COREAPP_STARTUP_FUNCTION(instalaFiltroModais)

bool ModalAcima(const QWidget *janela)
{
    const QWidget *topo = QApplication::activeModalWidget();
    if (!topo)
        return CaixaAberta();
    for (const QWidget *w = janela; w; w = w->parentWidget())
        if (w == topo)
            return false;
    return true;
}

FechamentoForcado::FechamentoForcado(const QWidget *janela) : m_anterior(janelaLiberada) { janelaLiberada = janela; }

FechamentoForcado::~FechamentoForcado() { janelaLiberada = m_anterior; }

}   // namespace zq

/*
 * Implements the two window bases and their helpers: captions built from the session and the
 * server's clock, the override-cursor guards, and the hand-off between a child window and its
 * parent. abreFilha records the parent on the child and disables the parent. The child's first
 * accepted close then closes its frame, unchecks its menu entry and runs devolve. devolve enables
 * the parent again and either passes the return word through recebe into retornoFilha or puts the
 * earlier focus back. event and eventFilter follow the MDI frame, so activation runs ativacao and
 * a close that came through the frame is told apart from one of the window itself.
 */
#include "core/forms/Janela.h"
#include "core/forms/JanelasModais.h"

#include "core/grid/Grade.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <cmath>

namespace zq {

// Rounds to the nearest pixel: at 15 twips per pixel, 200 twips is 13.33 and gives 13, while 300
// gives 20.
int Pixels(double twips) { return int(std::lround(twips / double(TwipsPorPixel))); }

QString TextoDataHora(const QDateTime &dataHora)
{
    // Only an exact 00:00:00.000 counts as a bare date; one millisecond later the time is shown as
    // well.
    if (dataHora.time() == QTime(0, 0))
        return TextoDataBarras(dataHora.date());
    return TextoDataHoraBarras(dataHora);
}

QString Legenda(const QString &titulo, EmpresaNaLegenda empresa)
{
    const Sessao &s = sessao();
    QString nomeEmpresa;
    switch (empresa) {
    case EmpresaNaLegenda::Abreviada:
        nomeEmpresa = s.NomeAbrevEmpresaLogada.trimmed();
        break;
    case EmpresaNaLegenda::Nome15:
        nomeEmpresa = CortaInteiro(s.NomeEmpresaLogada.trimmed(), 15);
        break;
    case EmpresaNaLegenda::Nome:
        nomeEmpresa = s.NomeEmpresaLogada.trimmed();
        break;
    }
    // The server's time is read once, when the caption is built, and the caption keeps it
    // afterwards.
    return titulo + QStringLiteral(" - ") + s.MatriculaUsuario.trimmed() + QStringLiteral(" (") + nomeEmpresa
           + QStringLiteral(") - ") + TextoDataHora(DataHoraServidor());
}

// ---------------------------------------------------------------------------------------------

Ampulheta::Ampulheta() { retoma(); }

Ampulheta::~Ampulheta() { restaura(); }

void Ampulheta::restaura()
{
    // The override cursor is a stack, so each set needs exactly one restore; the flag stops the
    // destructor, restaura and retoma from pushing or popping twice.
    if (m_ativa) {
        QApplication::restoreOverrideCursor();
        m_ativa = false;
    }
}

void Ampulheta::retoma()
{
    if (!m_ativa) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_ativa = true;
    }
}

void AmpulhetaReconexao(bool tentando)
{
    static int tentativas = 0;   // attempts whose hourglass is on
    // Only the GUI thread may touch the cursor; calls made before the application object exists,
    // or from another thread's connection, are ignored and not counted.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (tentando) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++tentativas;
    } else if (tentativas > 0) {
        QApplication::restoreOverrideCursor();
        --tentativas;
    }
}

// ---------------------------------------------------------------------------------------------

JanelaFilha::JanelaFilha(QWidget *parent) : QWidget(parent), Formulario(this) {}

JanelaFilha::~JanelaFilha() = default;

QMdiSubWindow *JanelaFilha::moldura() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

QMdiSubWindow *JanelaFilha::mostraEm(QMdiArea *area)
{
    // A window without a layout keeps its Designer size, so the frame cannot resize it.
    if (!layout())
        setFixedSize(size());
    QMdiSubWindow *sub = area->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(sub->sizeHint());
    sub->show();
    // Once the area has activated it, the window has the focus where it put it while it was
    // built, else on the first control of its tab order: also when the window that opened it
    // has just been disabled and took the focus with it.
    QPointer<JanelaFilha> janela(this);
    // Queued so that it runs after the area has shown and activated the frame.
    QMetaObject::invokeMethod(
        this,
        [janela] {
            QMdiSubWindow *m = janela ? janela->moldura() : nullptr;
            // Does nothing if the window is gone, hidden, outside an area, or another sub-window
            // has become current meanwhile.
            if (!m || !janela->isVisible() || !m->mdiArea() || m->mdiArea()->currentSubWindow() != m)
                return;
            const QWidget *foco = QApplication::focusWidget();
            if (foco && (foco == janela || janela->isAncestorOf(foco)))
                return;
            QWidget *alvo = janela->focusWidget();
            // Walks the focus chain from the window until it comes back round to it, and takes the
            // first visible, enabled descendant that accepts Tab focus.
            for (QWidget *w = janela->nextInFocusChain(); !alvo && w && w != janela; w = w->nextInFocusChain())
                if (janela->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                    alvo = w;
            if (alvo)
                alvo->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    return sub;
}

void JanelaFilha::defineLegenda(const QString &titulo, EmpresaNaLegenda empresa)
{
    setWindowTitle(Legenda(titulo, empresa));
}

void JanelaFilha::fecha()
{
    if (QMdiSubWindow *m = moldura())
        m->close();
    else
        close();
}

void JanelaFilha::abreFilha(JanelaFilha *filha, Devolucao devolucao)
{
    filha->m_pai = this;
    filha->m_devolucao = devolucao;
    m_focoAntesFilha = focusWidget();
    setEnabled(false);
    if (devolucao == Devolucao::PChave && entradaMenu())
        entradaMenu()->setEnabled(false);
    // A window that is already open keeps its place, but its parent is already recorded and
    // disabled, so its close still hands control back.
    if (QMdiSubWindow *aberta = filha->moldura(); aberta && aberta->mdiArea() && aberta->isVisible()) {
        // Already open (also a menu entry's window): the same window, where it stands.
        aberta->mdiArea()->setActiveSubWindow(aberta);
        return;
    }
    QMdiSubWindow *m = moldura();
    // Uses the frame's position, because that is where the window sits in the area; the window's
    // own pos is measured inside its frame.
    const QPoint canto = (m ? m->pos() : pos()) + QPoint(Pixels(200), Pixels(300));
    if (m && m->mdiArea()) {
        filha->mostraEm(m->mdiArea())->move(canto);
    } else {
        filha->move(canto);
        filha->show();
    }
}

void JanelaFilha::acompanhaMoldura()
{
    QMdiSubWindow *m = moldura();
    // ParentChange can arrive more than once; only a new frame gets the filter and the connection,
    // so each frame is followed once.
    if (!m || m == m_molduraAcompanhada)
        return;
    m_molduraAcompanhada = m;
    m->installEventFilter(this);
    connect(m, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates agora) {
        // Only the change into the active state runs ativacao, not every later state change of an
        // active frame.
        if ((agora & Qt::WindowActive) && !(antes & Qt::WindowActive))
            ativacao();
    });
}

bool JanelaFilha::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        acompanhaMoldura();
        break;
    case QEvent::WindowActivate:
        // A window shown on its own is activated by WindowActivate; inside an area, activation
        // comes from the frame's state change instead.
        if (isWindow())
            ativacao();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool JanelaFilha::eventFilter(QObject *o, QEvent *e)
{
    // The frame's Close reaches this filter only when the modal rule let it through.
    if (o == m_molduraAcompanhada && e->type() == QEvent::Close)
        m_molduraFechando = true;
    return QWidget::eventFilter(o, e);
}

void JanelaFilha::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    // m_fechada lets only the first accepted close run the hand-off.
    if (!e->isAccepted() || m_fechada)
        return;
    m_fechada = true;
    // Closed by itself rather than through its frame: the frame follows once this event is over.
    if (QMdiSubWindow *m = moldura(); m && !m_molduraFechando)
        QMetaObject::invokeMethod(m, &QWidget::close, Qt::QueuedConnection);
    if (entradaMenu() && entradaMenu()->isCheckable())
        entradaMenu()->setChecked(false);
    devolve();
}

void JanelaFilha::devolve()
{
    // m_pai is cleared before anything else, so a second call returns here.
    if (!m_pai)
        return;
    JanelaFilha *pai = m_pai;
    m_pai = nullptr;
    pai->setEnabled(true);
    if (m_devolucao == Devolucao::PChave) {
        if (pai->entradaMenu())
            pai->entradaMenu()->setEnabled(true);
        pai->recebe(m_palavraRetorno);
    } else {
        // The focus goes back where it was when the child opened, without passing through the
        // window's first control (a key field whose entry would take the maintenance back).
        const QPointer<QWidget> foco = pai->m_focoAntesFilha;
        pai->m_focoAntesFilha = nullptr;
        // The focus is set before activation and again after it, because activating the frame may
        // move the focus; the second attempt also needs the control to be visible.
        if (foco && foco->isEnabled())
            foco->setFocus(Qt::OtherFocusReason);
        if (QMdiSubWindow *m = pai->moldura(); m && m->mdiArea())
            m->mdiArea()->setActiveSubWindow(m);
        if (foco && foco->isEnabled() && foco->isVisible())
            foco->setFocus(Qt::OtherFocusReason);
    }
}

void JanelaFilha::recebe(const QString &palavra)
{
    if (QMdiSubWindow *m = moldura(); m && m->mdiArea())
        m->mdiArea()->setActiveSubWindow(m);
    // The key field is looked up by object name; if the form has none, the word is passed on
    // unchanged.
    auto *pchave = findChild<QLineEdit *>(QStringLiteral("PChave"));
    if (pchave)
        pchave->setText(palavra);
    if (QWidget *limpar = findChild<QWidget *>(QStringLiteral("cmdLimpar")))
        limpar->setFocus(Qt::OtherFocusReason);
    QString lida = palavra;
    if (pchave) {
        // Reads the text back, since a maximum length may have cut it, then empties the field
        // before retornoFilha runs.
        lida = pchave->text();
        pchave->clear();
    }
    retornoFilha(lida);
}

// ---------------------------------------------------------------------------------------------

Dialogo::Dialogo(QWidget *parent) : QDialog(parent), Formulario(this) { registraAtivacao(false); }

void Dialogo::fecha() { reject(); }

void Dialogo::done(int resultado)
{
    if (ModalAcima(this))
        return;   // the handler that opened the modal window goes on in this dialog afterwards
    QDialog::done(resultado);
}

bool Dialogo::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        ativacao();
    else if (e->type() == QEvent::Hide)
        devolveTelaAtiva();
    return QDialog::event(e);
}

void Dialogo::keyPressEvent(QKeyEvent *e)
{
    // Esc closes only the dialogs that ask for it (the kit handles it before this point).
    if (e->key() == Qt::Key_Escape) {
        // Accepting Esc here keeps QDialog from rejecting and stops the key from reaching the
        // parent.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}   // namespace zq

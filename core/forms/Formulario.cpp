/*
 * Routes every key and focus event of the program's forms through one application event filter,
 * `PreviaTeclas`, which walks up from the target widget to the `Formulario` that holds it and lets
 * that form act before the control does. Fields are registered as `RegistroCampo` records kept in
 * registration order. Enter runs a field's handler or its check through `valida`, which gives each
 * check a fresh `Estado` so that `vaiPara`, `recusa` and nested checks can record where the focus
 * goes. Every handler runs under `protege`. Returning a pick uses the file-level `escolha` and
 * `enterAgendado`: `abreSeletor` fills `escolha` while the picker runs, `EnviaTecla` marks the
 * Enter, and `agendaEnter` queues a single delivery through the event loop.
 */
#include "core/forms/Formulario.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Ajuda.h"
#include "core/forms/CampoMascara.h"
#include "core/forms/Escala.h"
#include "core/forms/Foco.h"
#include "core/forms/Guarda.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "core/db/Sessao.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>


namespace zq {

// One record per registered control, owned by `m_campos` through `unique_ptr`, so a `Campo` keeps
// a valid pointer to it while the vector grows. `controle` is a `QPointer`: once the widget is
// destroyed it reads null and the record no longer matches any control.
struct RegistroCampo {
    QPointer<QWidget> controle;
    Checagem checa;
    std::function<void()> aoEnter;
    QList<QPointer<QWidget>> proximos;
    QPointer<QLabel> rotulo;
    std::function<void()> aoEntrar;
    std::function<void()> aoSair;
    EstiloFoco estilo = EstiloFoco::Padrao;
    // Set by `proximo()` even with an empty list; it makes Enter belong to the kit on a field that
    // has neither a check nor an Enter handler.
    bool enterAvanca = false;
    bool invalido = false;
    // Keeps a second `rotulo()` call from connecting the change signal a second time.
    bool rotuloLigado = false;
};

namespace {

// The pick in progress: the window and the control from which F2 opened the picker, and whether
// the picker asked for the Enter.
struct Escolha {
    QPointer<QWidget> janela;
    QPointer<QWidget> campo;
    bool aberta = false;
    bool enter = false;
};
// Only one pick is current at a time; `abreSeletor` saves and restores it, so a picker opened from
// inside another picker gives the outer one back when it ends.
Escolha escolha;
// Folds several Enter requests made before the queued delivery runs into a single Enter.
bool enterAgendado = false;

// Chooses the target when the queued call runs, not when it was queued, because the focus may move
// in between.
void entregaEnter(const QPointer<QWidget> &janela)
{
    // Cleared first, so a request made during the delivery can queue a new Enter.
    enterAgendado = false;
    QWidget *alvo = QApplication::focusWidget();
    if (alvo && !alvo->isVisible())
        alvo = nullptr;   // the focus was left behind in the dialog that just closed
    // With a window given, the Enter must land inside it: a focus outside it gives way to the
    // window's own remembered focus widget, or to the window itself. With no window given, the
    // application's focus widget is used.
    if (janela && !(alvo && (alvo == janela || janela->isAncestorOf(alvo))))
        alvo = janela->focusWidget() ? janela->focusWidget() : janela.data();
    if (!alvo)
        return;
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Sent synchronously through the application, so `PreviaTeclas` sees it exactly as a typed
    // Return.
    QApplication::sendEvent(alvo, &ev);
}

// A refused field's text selected whole, so that what the user types next replaces what the
// check left there (a code padded to the field's length takes no more keys at its end).
void selecionaRecusado(QWidget *controle)
{
    // The masked field is tried first so that it selects by its own rule; a combo box is selected
    // only when it is editable and therefore has a line edit.
    if (auto *m = qobject_cast<CampoMascara *>(controle))
        m->selecionaMascara();
    else if (auto *t = qobject_cast<QLineEdit *>(controle))
        t->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(controle); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

// The lambda holds the window as a `QPointer`: a window destroyed before delivery arrives as null,
// and `entregaEnter` then falls back to the application's focus. Queuing on `qApp` delays the
// Enter until the current handler and any closing dialog have finished.
void agendaEnter(const QPointer<QWidget> &janela)
{
    if (enterAgendado)
        return;
    enterAgendado = true;
    QMetaObject::invokeMethod(qApp, [janela] { entregaEnter(janela); }, Qt::QueuedConnection);
}

// Holds an Enter requested while a modal dialog is open until that dialog has closed.
class EnterAposFechar : public QObject
{
public:
    // Dynamic property on the modal dialog; `EnviaTecla` reads it so that repeated requests during
    // one dialog install only one filter.
    static constexpr const char *Marca = "zqEnterAposFechar";

    // Parented to the dialog, so the filter is destroyed with it even if the dialog is never
    // hidden.
    explicit EnterAposFechar(QWidget *modal) : QObject(modal)
    {
        modal->setProperty(Marca, true);
        modal->installEventFilter(this);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Acts only on the dialog itself hiding. It clears the mark so the same dialog, shown
        // again, can arm another Enter. It uses `deleteLater` because it is still running inside
        // its own filter. It returns false so the hide proceeds normally.
        if (e->type() == QEvent::Hide && o == parent()) {
            o->removeEventFilter(this);
            o->setProperty(Marca, false);
            // The window under the dialog gets the focus back; the Enter goes to its control.
            QWidget *dono = static_cast<QWidget *>(o)->parentWidget();
            // A dialog without a parent widget passes null, and the Enter then goes to whatever
            // has the application's focus.
            agendaEnter(dono ? dono->window() : nullptr);
            deleteLater();
        }
        return false;
    }
};

}   // namespace

// The key preview of every form: one filter on the application sees key and focus events
// before the controls do and hands them to the form that holds the control.
class PreviaTeclas : public QObject
{
public:
    using QObject::QObject;

    // Called by every form's constructor. The static `QPointer` keeps the filter to one per
    // application, and the filter is a child of `qApp`. When no application exists yet, nothing is
    // installed, and the next form tries again.
    static void instala()
    {
        static QPointer<PreviaTeclas> previa;
        if (!previa && qApp) {
            previa = new PreviaTeclas(qApp);
            qApp->installEventFilter(previa);
        }
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        // ShortcutOverride is answered as a query (`soConsulta`). Accepting it keeps Qt's
        // shortcuts, such as menu mnemonics, from taking the key, which then arrives here as a
        // KeyPress.
        if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::FocusIn && t != QEvent::FocusOut)
            return false;
        if (!o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        Formulario *f = Formulario::de(w);
        if (!f)
            return false;
        // Focus events are only observed and never swallowed, so the control still receives them.
        if (t == QEvent::FocusIn || t == QEvent::FocusOut) {
            f->previaFoco(w, static_cast<QFocusEvent *>(e));
            return false;
        }
        // Returning true stops the event before it reaches the control.
        if (f->previaTecla(o, static_cast<QKeyEvent *>(e), t == QEvent::ShortcutOverride)) {
            e->accept();
            return true;
        }
        return false;
    }
};

// Three cases. A picker is open: only the flag is set, and `abreSeletor` queues the Enter after
// the picker handler returns. Another modal dialog is open: the Enter waits for that dialog to
// hide. Otherwise the Enter is queued at once, with no window.
void EnviaTecla()
{
    if (escolha.aberta) {
        escolha.enter = true;
        return;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (!modal->property(EnterAposFechar::Marca).toBool())
            new EnterAposFechar(modal);
        return;
    }
    agendaEnter({});
}

void EscreveTexto(QWidget *controle, const QString &texto)
{
    // The masked field is tried first so it takes the value through `defineValor`. An editable
    // combo box receives its edit text. A non-editable combo box changes only when an item with
    // that text exists.
    if (auto *m = qobject_cast<CampoMascara *>(controle))
        m->defineValor(texto);
    else if (auto *e = qobject_cast<QLineEdit *>(controle))
        e->setText(texto);
    else if (auto *c = qobject_cast<QComboBox *>(controle))
        c->isEditable() ? c->setEditText(texto) : c->setCurrentText(texto);
    else if (auto *l = qobject_cast<QLabel *>(controle))
        l->setText(texto);
}

// ---------------------------------------------------------------------------------------------
// Registration

Formulario::Campo &Formulario::Campo::checa(Checagem c)
{
    m_r->checa = std::move(c);
    return *this;
}

Formulario::Campo &Formulario::Campo::aoEnter(std::function<void()> f)
{
    m_r->aoEnter = std::move(f);
    return *this;
}

// Replaces any earlier list. The candidates are held as `QPointer`s, so `avanca` skips any that
// has since been destroyed.
Formulario::Campo &Formulario::Campo::proximo(std::initializer_list<QWidget *> candidatos)
{
    m_r->enterAvanca = true;
    m_r->proximos.clear();
    for (QWidget *w : candidatos)
        m_r->proximos.append(w);
    return *this;
}

// The change signal connects only for line edits and combo boxes. The window is the connection
// context, so the connection ends with the window. Each change calls `rotuloMudou`.
Formulario::Campo &Formulario::Campo::rotulo(QLabel *rotulo)
{
    m_r->rotulo = rotulo;
    if (!m_r->rotuloLigado && m_r->controle) {
        m_r->rotuloLigado = true;
        QWidget *c = m_r->controle;
        Formulario *f = m_f;
        auto mudou = [f, c] { f->rotuloMudou(c); };
        if (auto *e = qobject_cast<QLineEdit *>(c))
            QObject::connect(e, &QLineEdit::textChanged, f->janela(), mudou);
        else if (auto *cb = qobject_cast<QComboBox *>(c))
            QObject::connect(cb, &QComboBox::currentTextChanged, f->janela(), mudou);
    }
    return *this;
}

Formulario::Campo &Formulario::Campo::aoEntrar(std::function<void()> f)
{
    m_r->aoEntrar = std::move(f);
    return *this;
}

Formulario::Campo &Formulario::Campo::aoSair(std::function<void()> f)
{
    m_r->aoSair = std::move(f);
    return *this;
}

Formulario::Campo &Formulario::Campo::foco(EstiloFoco estilo)
{
    m_r->estilo = estilo;
    return *this;
}

// Keys the picker by the control's object name, so every control of the same name in this form
// shares it.
Formulario::Campo &Formulario::Campo::seletor(std::function<void()> abre, int tecla)
{
    if (m_r->controle)
        m_f->seletor({m_r->controle->objectName()}, std::move(abre), tecla);
    return *this;
}

Formulario::Formulario(QWidget *janela) : m_janela(janela) { PreviaTeclas::instala(); }

std::optional<Reacao> Formulario::protege(const std::function<void()> &f) { return Protege(f, m_tratamento); }

// The connection context is the window, so the lambda, which captures `this`, stops being called
// once the window is destroyed.
void Formulario::conecta(QAbstractButton *botao, std::function<void()> f)
{
    // The treatment is read when the click comes: the window may set it after connecting.
    QObject::connect(botao, &QAbstractButton::clicked, m_janela, [this, f = std::move(f)] { protege(f); });
}

void Formulario::conecta(QAction *entrada, std::function<void()> f)
{
    QObject::connect(entrada, &QAction::triggered, m_janela, [this, f = std::move(f)] { protege(f); });
}

Formulario::~Formulario() = default;

QString Formulario::nome() const { return m_janela->objectName(); }

QWidget *Formulario::controle(const QString &nome) const { return m_janela->findChild<QWidget *>(nome); }

// `findChild` searches the whole subtree and returns the first label with that name.
QLabel *Formulario::linhaDica() const { return m_janela->findChild<QLabel *>(QStringLiteral("lblComentário")); }

void Formulario::dica(const QString &texto)
{
    if (QLabel *l = linhaDica())
        l->setText(texto);
}

// A second call with the same control returns the same record, so settings made in separate calls
// add up.
Formulario::Campo Formulario::campo(QWidget *controle) { return Campo(this, &registra(controle)); }

// Linear search in registration order; a null control finds nothing.
RegistroCampo *Formulario::registro(const QWidget *controle) const
{
    if (!controle)
        return nullptr;
    for (const auto &r : m_campos)
        if (r->controle == controle)
            return r.get();
    return nullptr;
}

RegistroCampo &Formulario::registra(QWidget *controle)
{
    if (RegistroCampo *r = registro(controle))
        return *r;
    // Appending keeps registration order, which both `consisteCampos` and `restauraRotulosDesde`
    // depend on.
    m_campos.push_back(std::make_unique<RegistroCampo>());
    m_campos.back()->controle = controle;
    return *m_campos.back();
}

void Formulario::seletor(const QStringList &nomes, std::function<void()> abre, int tecla)
{
    for (const QString &n : nomes)
        m_seletores.insert({tecla, n.toUpper()}, abre);
}

// `QMap` orders its keys, so the names come out sorted.
QStringList Formulario::nomesSeletores(int tecla) const
{
    QStringList out;
    for (auto it = m_seletores.constBegin(); it != m_seletores.constEnd(); ++it)
        if (it.key().first == tecla)
            out << it.key().second;
    return out;
}

// Keyed by `Qt::Key` alone: `previaTecla` reads `k->key()` and ignores modifiers, so Shift+F5 also
// runs the handler of F5.
void Formulario::tecla(int tecla, std::function<void()> f) { m_teclas.insert(tecla, std::move(f)); }

void Formulario::defineEntradaMenu(QAction *entrada, const QString &codigoFuncao)
{
    m_entrada = entrada;
    m_codigoFuncao = codigoFuncao;
}

// ---------------------------------------------------------------------------------------------
// Checks

bool Formulario::valida(QWidget *campo, ModoValidacao modo)
{
    RegistroCampo *r = registro(campo);
    if (!r || !r->checa)
        return true;
    // The outer state is saved and a fresh one started, so a check that validates another field
    // does not mix its focus target or `vaiPara` with the outer check's.
    const Estado salvo = m_estado;
    m_estado = Estado{};
    m_estado.modo = modo;
    m_estado.emChecagem = true;
    r->invalido = false;
    const Checagem checa = r->checa;   // the check may register fields again
    bool ok = false;
    const std::optional<Reacao> erro = protege([&] { ok = checa(modo); });
    const Estado feito = m_estado;
    // From here `m_estado` is the caller's state again; `feito` keeps what this check recorded.
    m_estado = salvo;
    if (erro) {
        // A check that threw has failed; when the program is ending, nothing more is done here.
        r->invalido = true;
        if (*erro == Reacao::Fatal)
            return false;
        ok = false;
    }

    if (!ok) {
        r->invalido = true;
        // Example: while A's check runs, `valida(B)` fails. B becomes the outer check's
        // `focoFalha`, so when A's check then returns false, the focus goes to B rather than A.
        QWidget *alvo = feito.focoFalha ? feito.focoFalha.data() : campo;
        if (m_estado.emChecagem && !m_estado.focoFalha)
            m_estado.focoFalha = alvo;   // an enclosing check fails with the same focus
        colocaFoco(alvo);
        selecionaRecusado(alvo);
        return false;
    }
    if (r->rotulo)
        PintaTexto(r->rotulo, CorChaveAceita);
    // Only an Enter moves the focus; both replays leave it where it is on success.
    if (modo == ModoValidacao::Interativo)
        avanca(*r, feito.proximo, feito.proximoDefinido);
    return true;
}

bool Formulario::consisteCampos(ModoValidacao modo)
{
    // Collected as `QPointer`s first, because a check may register fields or destroy controls
    // while the loop runs. Fields registered during the replay are not checked in this pass.
    QList<QPointer<QWidget>> campos;
    for (const auto &r : m_campos)
        if (r->checa && r->controle)
            campos.append(r->controle);
    for (const QPointer<QWidget> &c : campos)
        if (c && !valida(c, modo))
            return false;
    return true;
}

bool Formulario::consisteCampos(std::initializer_list<QWidget *> campos, ModoValidacao modo)
{
    // A null control or a control without a check passes, since `valida` returns true when no
    // record or check exists.
    for (QWidget *c : campos)
        if (!valida(c, modo))
            return false;
    return true;
}

bool Formulario::falha(const QString &mensagem, QWidget *foco, TipoCaixa tipo)
{
    // Always returns false, so a check can end with `return falha(...)`.
    mensagens().mostra({tipo, mensagem, {}});
    return recusa(foco);
}

bool Formulario::recusa(QWidget *foco)
{
    // Inside a check only the first named field is kept; with no field named, `valida` falls back
    // to the checked field.
    if (m_estado.emChecagem) {
        if (foco && !m_estado.focoFalha)
            m_estado.focoFalha = foco;
    } else if (foco) {
        // Outside a check the focus goes to the field named, with its text selected.
        colocaFoco(foco);
        if (ehControle(foco))
            selecionaRecusado(foco);
    } else if (QWidget *campo = focado(nullptr); campo && ehControle(campo) && conferido(campo)) {
        // The focus stays where it is: a field's own Enter handler refusing its text, whose text
        // is selected. A free-text field the user was typing in is no refused field: its text and
        // its cursor stay as they are.
        selecionaRecusado(campo);
    }
    return false;
}

bool Formulario::conferido(QWidget *campo) const
{
    // A masked field counts as checked even when it was never registered.
    if (qobject_cast<CampoMascara *>(campo))
        return true;
    const RegistroCampo *r = registro(campo);
    return r && (r->checa || r->aoEnter);
}

void Formulario::emModo(ModoValidacao modo, const std::function<void()> &f)
{
    const ModoValidacao antes = m_estado.modo;
    m_estado.modo = modo;
    // The destructor restores the mode even when `f` throws.
    struct Volta {
        Estado &e;
        ModoValidacao m;
        ~Volta() { e.modo = m; }
    } volta{m_estado, antes};
    f();
}

void Formulario::vaiPara(QWidget *destino)
{
    // A null destination with the flag set makes `avanca` call `colocaFoco(nullptr)`, so the focus
    // stays.
    m_estado.proximoDefinido = true;
    m_estado.proximo = destino;
}

bool Formulario::invalido(QWidget *campo) const
{
    const RegistroCampo *r = registro(campo);
    return r && r->invalido;
}

// Precedence is Enter handler, then check, then plain advance. The handler is copied before it
// runs because it may replace itself.
void Formulario::enter(RegistroCampo &r)
{
    if (r.aoEnter) {
        const auto f = r.aoEnter;
        protege(f);
    } else if (r.checa) {
        valida(r.controle, ModoValidacao::Interativo);
    } else {
        avanca(r, nullptr, false);
    }
}

void Formulario::avanca(RegistroCampo &r, QWidget *destino, bool definido)
{
    QWidget *alvo = nullptr;
    if (definido) {
        alvo = destino;
    } else {
        // `isVisibleTo(m_janela)` asks whether the control would show while the window does, so a
        // hidden frame or page excludes its controls.
        for (const QPointer<QWidget> &p : r.proximos)
            if (p && p->isEnabled() && p->isVisibleTo(m_janela)) {
                alvo = p;
                break;
            }
        // The walk wraps around the focus chain and stops back at the control; when no candidate
        // is found, `alvo` stays null and the focus does not move.
        if (!alvo && r.controle) {
            // The next control of the tab order, around the end of the window.
            for (QWidget *x = r.controle->nextInFocusChain(); x && x != r.controle; x = x->nextInFocusChain())
                if (ehControle(x) && (x->focusPolicy() & Qt::TabFocus) && x->isEnabled() && x->isVisibleTo(m_janela)) {
                    alvo = x;
                    break;
                }
        }
    }
    colocaFoco(alvo);
}

void Formulario::colocaFoco(QWidget *w)
{
    if (!w)
        return;
    // Only a window placed directly in an MDI subwindow is affected: that subwindow is activated
    // first, so the focus lands in the window the user sees.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_janela->parentWidget()))
        if (QMdiArea *area = sub->mdiArea(); area && area->activeSubWindow() != sub)
            area->setActiveSubWindow(sub);
    w->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Key labels

void Formulario::pintaRotulo(QWidget *campo)
{
    if (RegistroCampo *r = registro(campo); r && r->rotulo)
        PintaTexto(r->rotulo, CorChaveAceita);
}

void Formulario::restauraRotulos()
{
    for (const auto &r : m_campos)
        if (r->rotulo)
            PintaRotuloNormal(r->rotulo);
}

// Example: key fields A, B and C registered in that order, and B changes. With `FocoOuMudanca`, B
// and C go back to normal and A stays red; with `SoFoco`, the loop stops after B. A record not in
// the list clears nothing.
void Formulario::restauraRotulosDesde(const RegistroCampo *r)
{
    bool depois = false;
    for (const auto &x : m_campos) {
        if (x.get() == r)
            depois = true;
        if (depois && x->rotulo)
            PintaRotuloNormal(x->rotulo);
        if (depois && m_regraRotulos == RegraRotulos::SoFoco)
            return;
    }
}

void Formulario::rotuloMudou(QWidget *controle)
{
    if (m_regraRotulos == RegraRotulos::FocoOuMudanca)
        restauraRotulosDesde(registro(controle));
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

Formulario *Formulario::de(QWidget *w)
{
    // The walk stops at the first top-level widget, so a dialog's controls never map to the form
    // underneath it. The `dynamic_cast` finds the widget that is itself the form.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *f = dynamic_cast<Formulario *>(p))
            return f;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

bool Formulario::ehControle(const QWidget *w) const
{
    // The final test excludes controls that belong to another form nested inside this window.
    return w && w != m_janela && m_janela->isAncestorOf(w) && EhControle(w)
           && de(const_cast<QWidget *>(w)) == this;
}

// The control a widget belongs to: itself when it is one of the window's named controls, else
// the composite control around it (the line edit inside a combo box belongs to the combo box).
static QWidget *controleDe(const Formulario *f, QWidget *w)
{
    // The walk stops below the window; a widget with no named ancestor below the window gives
    // null.
    for (QWidget *p = w; p && p != f->janela(); p = p->parentWidget())
        if (EhControle(p))
            return p;
    return nullptr;
}

QWidget *Formulario::focado(QObject *alvo) const
{
    // The application's focus counts only when it lies inside this window; otherwise the window's
    // remembered focus widget is used, and then the event's target.
    QWidget *f = QApplication::focusWidget();
    if (!(f && (f == m_janela || m_janela->isAncestorOf(f))))
        f = m_janela->focusWidget();
    if (!f)
        f = qobject_cast<QWidget *>(alvo);
    QWidget *c = controleDe(this, f);
    return c ? c : f;
}

bool Formulario::previaTecla(QObject *alvo, QKeyEvent *k, bool soConsulta)
{
    const int t = k->key();
    QWidget *c = focado(alvo);
    // The window's own keys take precedence over everything below, including F1, Enter and access
    // keys.
    if (auto it = m_teclas.constFind(t); it != m_teclas.constEnd()) {
        if (!soConsulta) {
            const auto f = it.value();
            protege(f);
        }
        return true;
    }
    switch (t) {
    case Qt::Key_F1:
        if (m_codigoFuncao.trimmed().isEmpty())
            return false;
        if (!soConsulta)
            protege([this] { MostraAjuda(m_codigoFuncao); });
        return true;
    case Qt::Key_F3: {
        // F3 is taken only when the window registered any F3 picker, for any control; it then
        // behaves exactly as F2.
        bool temF3 = false;
        for (auto it = m_seletores.constBegin(); it != m_seletores.constEnd() && !temF3; ++it)
            temF3 = it.key().first == Qt::Key_F3;
        if (!temF3)
            return false;
    }
        [[fallthrough]];
    // F2 is always swallowed, even when the focused control has no picker; `abreSeletor` then
    // copies a grid's block or does nothing.
    case Qt::Key_F2:
        if (!soConsulta)
            abreSeletor(c, t);
        return true;
    case Qt::Key_Escape:
        if (!m_fechaComEsc)
            return false;
        if (!soConsulta)
            fecha();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Alt+Enter and Ctrl+Enter pass on to the control.
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        if (RegistroCampo *r = registro(c); r && (r->checa || r->aoEnter || r->enterAvanca)) {
            if (!soConsulta)
                enter(*r);
            return true;
        }
        // An unregistered push button takes Enter as a click; the key is swallowed even when the
        // button is disabled.
        if (auto *b = qobject_cast<QPushButton *>(c)) {
            if (!soConsulta && b->isEnabled())
                b->click();
            return true;
        }
        return false;
    }
    default:
        // Under `soConsulta` every branch answers the same as for the real key but does nothing,
        // so the ShortcutOverride and the KeyPress always agree.
        return teclaAcesso(k, soConsulta);
    }
}

// The letter of a caption's access key ("&Verificar" -> Qt::Key_V); 0 when it has none.
int LetraAcesso(const QString &texto)
{
    const QKeySequence m = QKeySequence::mnemonic(texto);
    // `mnemonic` yields Alt plus the letter; `key()` drops the modifier.
    return m.isEmpty() ? 0 : int(m[0].key());
}

namespace {

// The tab widget that shows a page, or nullptr when the widget is no tab page.
QTabWidget *AbasDe(const QWidget *pagina)
{
    QWidget *pilha = pagina ? pagina->parentWidget() : nullptr;
    // A tab page's parent is the tab widget's inner stack, whose parent is the tab widget;
    // `indexOf` confirms the widget is a page rather than some other child.
    auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
    return abas && abas->indexOf(const_cast<QWidget *>(pagina)) >= 0 ? abas : nullptr;
}

}   // namespace

QList<QPair<int, QWidget *>> Formulario::acessos() const
{
    QList<QPair<int, QWidget *>> out;
    if (!m_janela)
        return out;
    for (QWidget *w : m_janela->findChildren<QWidget *>()) {
        // Only visible widgets of this form are counted. For a tab widget, its tabs are listed as
        // long as the tab itself is shown, even when their page is not current.
        if (!w->isVisible() || de(w) != this)
            continue;
        int letra = 0;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            letra = LetraAcesso(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w))
            letra = l->buddy() ? LetraAcesso(l->text()) : 0;
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            letra = LetraAcesso(g->title());
        else if (auto *abas = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < abas->count(); ++i)
                if (const int l = LetraAcesso(abas->tabText(i)); l && abas->isTabVisible(i))
                    out.append({l, abas->widget(i)});
        if (letra)
            out.append({letra, w});
    }
    return out;
}

QWidget *Formulario::donoAcesso(int tecla) const
{
    // Buttons first, then labels, group boxes and tab pages; among alike, the first of the
    // window's design.
    QWidget *outro = nullptr;
    // A button returns at once; for other kinds, only the first in `acessos()` order is kept.
    for (const auto &[letra, w] : acessos()) {
        if (letra != tecla)
            continue;
        if (qobject_cast<QAbstractButton *>(w))
            return w;
        if (!outro)
            outro = w;
    }
    return outro;
}

QWidget *Formulario::primeiroControle(QWidget *moldura) const
{
    // The walk follows the window's focus chain, so 'first' means the first in tab order inside
    // the frame; a tab page just made current now passes `isVisibleTo`.
    for (QWidget *x = m_janela->nextInFocusChain(); x && x != m_janela; x = x->nextInFocusChain())
        if (moldura->isAncestorOf(x) && ehControle(x) && (x->focusPolicy() & Qt::TabFocus) && x->isEnabled()
            && x->isVisibleTo(m_janela))
            return x;
    return nullptr;
}

bool Formulario::teclaAcesso(const QKeyEvent *k, bool soConsulta)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const int tecla = k->key();
    const bool letra = (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) || (tecla >= Qt::Key_0 && tecla <= Qt::Key_9);
    // Only Alt alone, with the keypad bit ignored, and A to Z or 0 to 9. Alt+Shift+letter passes
    // on.
    if (mods != Qt::AltModifier || !letra || !m_janela)
        return false;
    QWidget *dono = donoAcesso(tecla);
    if (!dono)
        return false;
    // The query already claims the key, so the menu bar never receives a letter that a control
    // holds.
    if (soConsulta)
        return true;
    // The control that holds the letter takes the key even when it cannot act on it: the letter
    // never goes on to another control nor to the menu bar.
    QTabWidget *abas = AbasDe(dono);
    // For a tab page, what counts is whether the tab widget and that tab are enabled; for anything
    // else, whether the widget itself is enabled.
    if (abas ? !(abas->isEnabled() && abas->isTabEnabled(abas->indexOf(dono))) : !dono->isEnabled())
        return true;
    if (auto *botao = qobject_cast<QAbstractButton *>(dono)) {
        // A button is pressed where it stands (a check box or an option button also takes the
        // focus, as a click on it does).
        QPointer<QAbstractButton> b = botao;
        if (botao->isCheckable() && botao->focusPolicy() != Qt::NoFocus)
            botao->setFocus(Qt::ShortcutFocusReason);
        if (b)
            b->click();
        return true;
    }
    // A label gives the focus to its field; a group box or a tab page (shown first) to its first
    // control.
    QWidget *alvo = nullptr;
    if (auto *l = qobject_cast<QLabel *>(dono)) {
        alvo = l->buddy();
    } else {
        if (abas)
            abas->setCurrentWidget(dono);
        alvo = primeiroControle(dono);
    }
    // A buddy or first control that cannot take the focus leaves the focus where it is; the key is
    // still swallowed.
    if (alvo && alvo->isVisible() && alvo->isEnabled() && alvo->focusPolicy() != Qt::NoFocus)
        alvo->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void Formulario::abreSeletor(QWidget *controle, int tecla)
{
    // A null control looks up an empty name.
    const QString nome = controle ? controle->objectName().toUpper() : QString();
    const auto it = m_seletores.constFind({tecla, nome});
    if (it == m_seletores.constEnd()) {
        // A grid copies its selected block.
        if (auto *grade = qobject_cast<Grade *>(controle); grade && tecla == Qt::Key_F2)
            CopiaGrade(*grade);
        return;
    }
    // Copied so the map may change while the picker runs.
    const auto abre = it.value();

    Escolha feita;
    {
        // The restore runs when the block ends, so the outer `escolha` returns even after a nested
        // pick. `feita` is read just before that, to keep the Enter flag that `EnviaTecla` set
        // during the picker.
        struct Restaura {
            Escolha anterior;
            ~Restaura() { escolha = anterior; }
        } restaura{escolha};
        escolha = Escolha{m_janela, controle, true, false};
        protege(abre);
        feita = escolha;
    }
    if (feita.enter)
        agendaEnter(feita.janela);
}

Formulario *Formulario::alvoEscolha() { return escolha.aberta && escolha.janela ? de(escolha.janela) : nullptr; }

QWidget *Formulario::campoEscolha() { return escolha.aberta ? escolha.campo.data() : nullptr; }

// Does nothing when no pick is open; if the calling control was destroyed, the Enter is still
// armed.
void Formulario::entregaEscolha(const QString &valor)
{
    if (!escolha.aberta)
        return;
    if (escolha.campo)
        EscreveTexto(escolha.campo, valor);
    EnviaTecla();
}

void Formulario::previaFoco(QWidget *w, QFocusEvent *e)
{
    // `w` may be an inner part of a composite control; the focus look and the handlers apply to
    // the control itself.
    QWidget *c = controleDe(this, w);
    if (!c || !ehControle(c))
        return;
    RegistroCampo *r = registro(c);
    const EstiloFoco estilo = r ? r->estilo : EstiloFoco::Padrao;
    const bool botao = qobject_cast<QAbstractButton *>(c) != nullptr;

    if (e->type() == QEvent::FocusIn) {
        // Re-entering the same control does not run the entry handler or the focus look a second
        // time.
        if (c == m_focoAtual)
            return;   // back from a message box, a picker or another window
        m_focoAtual = c;
        if (r && r->rotulo)
            restauraRotulosDesde(r);
        if (r && r->aoEntrar) {
            const auto f = r->aoEntrar;
            protege(f);
        }
        if (estilo == EstiloFoco::Nenhum)
            return;
        // Buttons only write their hint, whatever their focus style except `Nenhum`.
        if (botao)
            dica(c->statusTip());
        else if (estilo == EstiloFoco::Simples)
            EntraFocoSimples(c, c->statusTip());
        else if (estilo == EstiloFoco::Mascara)
            EntraFocoMascara(c, c->statusTip());
        else
            EntraFoco(c, c->statusTip());
        return;
    }

    // `m_focoAtual` is kept in these cases, so when the focus returns the FocusIn above recognizes
    // the same control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;   // a box or a picker is opening over the window
    if (m_focoAtual == c)
        m_focoAtual = nullptr;
    if (r && r->aoSair) {
        const auto f = r->aoSair;
        protege(f);
    }
    if (estilo == EstiloFoco::Nenhum)
        return;
    // A button empties the hint line; any other control has its text turned back to black.
    if (botao)
        dica(QString());
    else
        SaiFoco(c);
}

void Formulario::devolveTelaAtiva()
{
    // Hands back only while this window is still the recorded one; a previous window destroyed
    // since then reads as null.
    if (telas().TelaAtiva == m_janela)
        telas().TelaAtiva = m_telaAnterior;
}

void Formulario::ativacao()
{
    if (m_registraAtivacao) {
        telas().NomeTelaAtiva = nome();
        telas().TituloTelaAtiva = m_janela->windowTitle();
        // The previous window is recorded only on a real change, so activating the same window
        // twice does not make it its own predecessor.
        if (telas().TelaAtiva != m_janela)
            m_telaAnterior = telas().TelaAtiva;
        telas().TelaAtiva = m_janela;
    }
    // `m_remontada` holds `RemontaTela`'s result, so fitting is retried on each activation until
    // it returns true.
    if (m_remonta && !m_remontada)
        m_remontada = RemontaTela(m_janela);
    ativada();
}

}   // namespace zq

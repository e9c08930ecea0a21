#pragma once
// The form kit: what every window of the program does alike, so that a window's class holds only
// its own checks and actions.
//
// - Keys are seen by the window before its controls: F1 opens the help document of the window's
//   function code; F2 (and F3 where a window registers pickers for it) opens the picker registered
//   for the focused control's name, compared in upper case, or copies the selected block of a grid
//   (CopiaGrade); the key is always swallowed. Esc closes the windows that ask for it. Return and keypad Enter are
//   one key.
// - Access keys: Alt and a letter go first to the window's own visible control of that access key
//   (a button's "&Letter", a label's for its buddy, a group box's or a tab page's caption): a
//   button is clicked, a label's buddy takes the focus, a group box or a tab page (shown) gives it
//   to its first control. Buttons win over the others; among alike, the first of the design. The
//   control that holds the letter takes the key even while it is disabled, and then does nothing:
//   the letter never goes on to another control. Only a letter no visible control of the window
//   holds reaches the main window's menu bar.
// - Enter in a registered field is swallowed and runs that field's check. A failure shows its
//   message (a warning box without title), puts the focus back with the field's text selected
//   (typing replaces what the check wrote there) and marks the field invalid; a
//   success turns the field's key label red and moves the focus on. An action replays the checks
//   quietly (`consisteCampos`): a success moves no focus, a failure still shows its message and
//   takes the focus, a question asked by a check is asked again; the replay stops at the first
//   failure.
// - Focus: every named field, masked field and grid gets the focus look on entering (blue text, its
//   hint into `lblComentário`, text selected) and black text on leaving; buttons, check boxes and
//   option buttons write their hint on entering and empty the line on leaving. The hint of a
//   control is its status tip, set in the form's design. A field's entry handler runs when the
//   focus really enters it, not when the focus merely comes back from a message box or a picker.
// - Pickers: the kit remembers the window and the focused control when F2 is pressed; the picker
//   writes its pick through `entregaEscolha` (or into fields of `alvoEscolha()` by its own rule
//   and then `EnviaTecla`), and once the picker has closed and the F2 handler has returned, one
//   Enter reaches the control that has the focus, through the window's key preview.
// - Errors: no exception leaves a handler the kit runs. Checks, Enter, entry and exit handlers,
//   pickers, the window's keys, and the buttons and menu entries joined by `conecta`, run under
//   one guard that hands the exception to TrataErro with the window's treatment (`tratamento`);
//   a check that threw has failed. A window connects every action that touches the database, a
//   file or the printer through `conecta`, never through a bare connect.

#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QObject;
class QWidget;

namespace zq {

// How a field check runs: an Enter typed in the field, the quiet replay before an action ("V"),
// or the replay at the end of a closing run ("E"). Both replays move no focus on success.
enum class ModoValidacao { Interativo, Silencioso, Encerramento };
inline bool emSilencio(ModoValidacao m) { return m != ModoValidacao::Interativo; }

// A field's check: true when the field passes. To fail with a message, return falha(...).
using Checagem = std::function<bool(ModoValidacao)>;

// How the focus look treats a control.
enum class EstiloFoco {
    Padrao,    // EntraFoco / SaiFoco; for buttons, check boxes and options: hint in, hint out
    Simples,   // EntraFocoSimples / SaiFoco
    Mascara,   // EntraFocoMascara / SaiFoco
    Nenhum,    // the kit leaves the control alone
};

// When a key field's red label goes back to the normal colour: when that field or a key field
// registered before it changes or gets the focus, or only when that field gets the focus.
enum class RegraRotulos { FocoOuMudanca, SoFoco };

// Delivers one Enter key press to the control that has the focus, in the program itself. Called
// by a picker that F2 opened, the Enter waits until the picker has closed and the F2 handler has
// returned; called while another modal dialog is open, until that dialog has closed; otherwise
// it is delivered as soon as the event loop runs. Several calls meanwhile give one Enter.
void EnviaTecla();

// Writes a text into a control as a pick does: a masked field takes the digits, a text box and a
// combo box their text, a label its caption.
void EscreveTexto(QWidget *controle, const QString &texto);

// The letter of a caption's access key ("&Verificar" -> Qt::Key_V); 0 when it has none.
int LetraAcesso(const QString &texto);

struct RegistroCampo;

class Formulario
{
public:
    virtual ~Formulario();

    // Fluent registration of one control: Enter handling, check, next focus, key label, focus
    // handlers, picker.
    class Campo
    {
    public:
        // The field's check, run on Enter and by the replays.
        Campo &checa(Checagem c);
        // Enter runs this instead of a check (the key is swallowed, the focus stays unless moved).
        Campo &aoEnter(std::function<void()> f);
        // Where the focus goes after a passing check: the first of these that is enabled and
        // visible; by default the next control in tab order. On a field without a check it makes
        // Enter move the focus on: campo(txtNome).proximo() moves to the next in tab order.
        Campo &proximo(std::initializer_list<QWidget *> candidatos = {});
        // The caption label that turns red when the check passes (a key field).
        Campo &rotulo(QLabel *rotulo);
        // Runs when the focus enters the control, before the focus look.
        Campo &aoEntrar(std::function<void()> f);
        // Runs when the focus leaves the control, before the focus look is undone.
        Campo &aoSair(std::function<void()> f);
        Campo &foco(EstiloFoco estilo);
        // The picker of this control's name (F2 by default, or Qt::Key_F3).
        Campo &seletor(std::function<void()> abre, int tecla = Qt::Key_F2);

    private:
        friend class Formulario;
        Campo(Formulario *f, RegistroCampo *r) : m_f(f), m_r(r) {}
        Formulario *m_f;
        RegistroCampo *m_r;
    };

    // The window as a widget; its object name is the form's name ("frmTabZQFun").
    QWidget *janela() const { return m_janela; }
    QString nome() const;
    // The window's control of that name, or nullptr.
    QWidget *controle(const QString &nome) const;

    // The hint line `lblComentário` (nullptr when the window has none) and writing into it.
    QLabel *linhaDica() const;
    void dica(const QString &texto);

    // --- fields and checks
    Campo campo(QWidget *controle);
    // Runs the check of one field in the given mode, exactly as Enter (Interativo) or a replay
    // does. A field without a check passes.
    bool valida(QWidget *campo, ModoValidacao modo);
    // Replays the checks of all registered fields in their order of registration, or of the
    // fields given in that order, stopping at the first that fails.
    bool consisteCampos(ModoValidacao modo = ModoValidacao::Silencioso);
    bool consisteCampos(std::initializer_list<QWidget *> campos, ModoValidacao modo = ModoValidacao::Silencioso);
    // Shows the message (a warning box without title unless another kind is given) and returns
    // false. Inside a check the focus then goes to 'foco' (by default the checked field); outside a
    // check it goes to 'foco' at once when one is given, else it stays. The refused field that
    // keeps or takes the focus has its text selected whole: what the user types next replaces what
    // the check left there (a padded code fills its field and would take no more keys). A refusal
    // that names no field outside a check selects the focused field only when the kit checks its
    // text (a code, number or date field: a masked field, or one with a check or an Enter handler
    // of its own); a free-text field the user was typing in keeps its text and cursor.
    bool falha(const QString &mensagem, QWidget *foco = nullptr, TipoCaixa tipo = TipoCaixa::Aviso);
    // The same refusal without a box, after a question the user answered No.
    bool recusa(QWidget *foco = nullptr);
    // Inside a check: where the focus goes when the check passes in the interactive mode
    // (nullptr: it stays).
    void vaiPara(QWidget *destino);
    // The field's last check failed.
    bool invalido(QWidget *campo) const;
    // The mode of the check or replay that is running; Interativo outside one.
    ModoValidacao modo() const { return m_estado.modo; }
    // Runs 'f' with modo() reporting 'modo', as "&Limpar" does while it resets option buttons and
    // check boxes, whose click handlers then do nothing.
    void emModo(ModoValidacao modo, const std::function<void()> &f);

    // --- key labels
    void regraRotulos(RegraRotulos regra) { m_regraRotulos = regra; }
    // Paints a key field's label red, as a passing check does.
    void pintaRotulo(QWidget *campo);
    // Every key label back to the normal colour ("&Limpar").
    void restauraRotulos();

    // --- keys
    // The picker of the controls of these names (compared in upper case).
    void seletor(const QStringList &nomes, std::function<void()> abre, int tecla = Qt::Key_F2);
    // Opens the picker of a control as F2 (or F3) on it would, with the pick return armed.
    void abreSeletor(QWidget *controle, int tecla = Qt::Key_F2);
    // The names, in upper case, of the controls that have a picker of that key.
    QStringList nomesSeletores(int tecla = Qt::Key_F2) const;
    // A key the window handles itself before its controls (swallowed).
    void tecla(int tecla, std::function<void()> f);
    // The window's visible controls that show an access key, with its letter (a tab page for
    // the caption of its tab), in the order of the design.
    QList<QPair<int, QWidget *>> acessos() const;
    // The control that takes Alt and the letter (whether or not it can act now); nullptr when no
    // visible control of the window holds it and the menu bar gets it.
    QWidget *donoAcesso(int tecla) const;
    // Esc closes the window.
    void fechaComEsc(bool sim = true) { m_fechaComEsc = sim; }

    // --- the guard
    // The window's treatment of the errors its handlers meet (by default: the error box and the
    // end of the program for anything unexpected).
    void defineTratamento(const TratamentoErro &t) { m_tratamento = t; }
    const TratamentoErro &tratamento() const { return m_tratamento; }
    // Runs 'f' under the guard: an exception goes to TrataErro with the window's treatment.
    // Returns the reaction, or nullopt when 'f' ended normally.
    std::optional<Reacao> protege(const std::function<void()> &f);
    // A button's click and a menu entry's trigger, run under the guard.
    void conecta(QAbstractButton *botao, std::function<void()> f);
    void conecta(QAction *entrada, std::function<void()> f);

    // --- menu entry, activation, caption
    // The main window's menu entry that opened the window and its function code (F1's document).
    // The entry is unticked when the window closes.
    void defineEntradaMenu(QAction *entrada, const QString &codigoFuncao);
    QAction *entradaMenu() const { return m_entrada; }
    QString codigoFuncao() const { return m_codigoFuncao; }
    // Whether the window's activation records it as the active window (NomeTelaAtiva,
    // TituloTelaAtiva, and TelaAtiva whose grids the grid procedures fill).
    void registraAtivacao(bool sim) { m_registraAtivacao = sim; }
    // The window fits itself to the screen on activation (RemontaTela) until that is done.
    void remontaNaAtivacao(bool sim = true) { m_remonta = sim; }

    // Closes the window ("&Fim").
    virtual void fecha() = 0;

    // --- pick return
    // The window and the control from which the open picker was called (nullptr when no picker
    // is open).
    static Formulario *alvoEscolha();
    static QWidget *campoEscolha();
    // Writes the pick into the calling control and arms the Enter.
    static void entregaEscolha(const QString &valor);

    // The form that holds the widget (nullptr when it is in none).
    static Formulario *de(QWidget *w);

protected:
    explicit Formulario(QWidget *janela);

    // Called by the window classes on every activation.
    void ativacao();
    // A dialog that closes gives the grid procedures' active window back to the window that was
    // active before it (the names it recorded stay).
    void devolveTelaAtiva();
    // Window code that runs after the kit's own activation steps.
    virtual void ativada() {}

private:
    friend class PreviaTeclas;
    struct Estado {
        ModoValidacao modo = ModoValidacao::Interativo;
        bool emChecagem = false;
        bool proximoDefinido = false;
        QPointer<QWidget> proximo;
        QPointer<QWidget> focoFalha;
    };

    RegistroCampo *registro(const QWidget *controle) const;
    RegistroCampo &registra(QWidget *controle);
    bool ehControle(const QWidget *w) const;
    QWidget *focado(QObject *alvo) const;
    bool previaTecla(QObject *alvo, QKeyEvent *k, bool soConsulta);
    bool teclaAcesso(const QKeyEvent *k, bool soConsulta);
    QWidget *primeiroControle(QWidget *moldura) const;
    void previaFoco(QWidget *w, QFocusEvent *e);
    void enter(RegistroCampo &r);
    void avanca(RegistroCampo &r, QWidget *destino, bool definido);
    void colocaFoco(QWidget *w);
    void restauraRotulosDesde(const RegistroCampo *r);
    // A field whose text the kit checks: a masked field (a date, a number) or one with a check or
    // an Enter handler of its own (a code); not a free-text field.
    bool conferido(QWidget *campo) const;
    void rotuloMudou(QWidget *controle);

    QWidget *m_janela;
    std::vector<std::unique_ptr<RegistroCampo>> m_campos;
    QMap<QPair<int, QString>, std::function<void()>> m_seletores;
    QMap<int, std::function<void()>> m_teclas;
    Estado m_estado;
    RegraRotulos m_regraRotulos = RegraRotulos::FocoOuMudanca;
    QPointer<QWidget> m_focoAtual;
    QPointer<QAction> m_entrada;
    QPointer<QWidget> m_telaAnterior;
    QString m_codigoFuncao;
    TratamentoErro m_tratamento;
    bool m_fechaComEsc = false;
    bool m_registraAtivacao = true;
    bool m_remonta = false;
    bool m_remontada = false;
};

}   // namespace zq

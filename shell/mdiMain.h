#pragma once
// The main window: the MDI frame of the program. Its menu is built from the menu tree (core/forms/Menu.h);
// an entry opens its form as a child window. On every real activation (the window becomes active
// coming from outside the program or from the login, not from its own children, dialogs and
// message boxes) it registers the station, sets the program's locale, its caption and the print
// dialog it owns, and gates the menu by the user's grants. "&Volta" hands back to the calling module or
// to the login, which hides the main window until the next login; every closing ends the run
// through one path.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWindow;

namespace Ui {
class mdiMain;
}

namespace zq {

class TelaOptImp;

inline const QString ContextoAtivacao =
    QStringLiteral("Parâmetros não cadastrados corretamente, verifique e corrija antes de prosseguir.");
inline const QString ContextoCalculadora = QStringLiteral("Erro na Instalação do Aplicativo");
// The program that answers to the calculator entry.
inline const QString ProgramaCalculadora = QStringLiteral("gnome-calculator");
// The property of a menu entry's action that holds its function code (its help-context number).
inline constexpr char PropriedadeCodigoFuncao[] = "codigoFuncao";
// The general help document.
inline const QString CodigoAjudaGeral = QStringLiteral("ZymZQ");

class mdiMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit mdiMain(QWidget *parent = nullptr);
    ~mdiMain() override;

    QMdiArea *area() const;
    // The print dialog of the main window, which the printing windows use.
    TelaOptImp *dialogoImpressao() const { return m_telaOptImp; }
    // The menu entry of that name (a group's entry is its submenu's action); nullptr when none.
    QAction *acao(const QString &nome) const;
    // The submenu of a group entry; nullptr when the name is not a group.
    QMenu *submenu(const QString &nome) const;

    // Opens the window of an entry: ticks the entry, shows the window as a child (again, when it
    // is open, also when another window opened it) and cascades the children or places it at the top-left corner. A dialog entry is
    // shown modally. Returns the window; nullptr when the entry's form has no window yet.
    QWidget *abreJanela(const QString &nomeEntrada);

    // The activation steps, in order: connection register, locale, caption, print dialog,
    // menu gating, "&Volta". Run by the window itself on its real activations.
    void Ativacao();

    // "&Volta" after a start by another module: closes the database connection and builds the
    // hand-back string, held until the calling module is started.
    void SetParam();
    const QString &parametroRetorno() const { return m_parametroRetorno; }

    // For the login window: shows the main window after a new login; its activation registers
    // and gates anew for the new context.
    void mostraAposLogin();

    // The end of the run after an error (the shell's end, EncerraPorErro): closes also while a
    // modal window is open, whose loop the run's end leaves. Any other closing waits until no modal
    // window is open above it: a child's handler goes on behind it (core/forms/JanelasModais.h).
    void fechaPorErro();

    // The system's request to end the program (shell/Inicio.h): gives back at once what the exit
    // gives back (the rollback, this station's runs' rows, the register row), with the exit's
    // bounded reopening of a lost connection, showing nothing and closing no window, since the
    // handlers below an open modal window are never to run on; the caller then ends the process.
    void devolveAoTermino();

signals:
    // The activation steps ran.
    void ativada();
    // "&Volta" after an interactive login: the child windows are closed and the station's row
    // removed; the login window shows itself again and the main window hides, opening nothing and
    // activating nothing until mostraAposLogin().
    void mostraLogin();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montaMenu();
    void aciona(const QString &nome);
    // The child window of that form shown in the MDI area, however it was opened; nullptr when none.
    QMdiSubWindow *abertaComo(const QString &formulario) const;
    void janelaMudou(QWindow *agora);
    bool propria(QWindow *w) const;   // a dialog, popup or box of the main window
    void habilitaMenu();
    void listaJanelas();
    void cascata();
    void calculadora();
    void volta();
    bool fechaFilhas();
    void encerra();
    void devolveRecursos(bool mostraFalha);

    std::unique_ptr<::Ui::mdiMain> ui;
    QHash<QString, QAction *> m_acoes;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QPointer<QMdiSubWindow>> m_abertas;
    QList<QAction *> m_listaJanelas;
    TelaOptImp *m_telaOptImp = nullptr;
    QString m_parametroRetorno;
    QPointer<QWindow> m_ultimoFoco;
    bool m_ativa = false;          // the activation steps ran since the last real deactivation
    bool m_emAtivacao = false;
    bool m_registrada = false;     // the station's row may exist and is to be removed at the end
    bool m_encerrada = false;
    bool m_aguardaLogin = false;   // after "&Volta": hidden, inert, until mostraAposLogin()
};

}   // namespace zq

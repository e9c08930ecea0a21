#pragma once
// The two window bases of the program, both carrying the form kit (core/forms/Formulario.h):
// `JanelaFilha` for the function windows, shown as MDI children of the main window, and
// `Dialogo` for the modal dialogs (pickers, date picker, about box, password change ...).
// A window is one class plus a Designer form whose top widget is a QWidget (JanelaFilha) or a
// QDialog (Dialogo) named like the form ("frmTabZQFun"); the class calls ui.setupUi(this) and
// then registers its fields:
//
//     campo(ui.txtCódigo).checa([this](ModoValidacao m) { return checaCodigo(m); })
//                        .rotulo(ui.lblCódigo)
//                        .aoEntrar([this] { DesabilitaManutencao(this); preencheGrade(); })
//                        .seletor([this] { abreListaFuncoes(); });
//     campo(ui.txtDescrição).proximo({ui.txtNome});
//     connect(ui.cmdIncluir, &QPushButton::clicked, this, [this] { if (consisteCampos()) inclui(); });
//
// A check fails with `return falha("mensagem");` and reads its mode to move no focus and show no
// record in the quiet replays. Hints are the controls' status tips in the form.

#include "core/forms/Formulario.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace zq {

// Twips of the layouts in pixels (TwipsPorPixel, 15 to one pixel on the reference screen).
int Pixels(double twips);

// How a window's caption names the company: the short name, the first 15 characters of the
// trimmed name, or the whole trimmed name.
enum class EmpresaNaLegenda { Abreviada, Nome15, Nome };
// The caption of a window: the title, " - ", the trimmed user code, " (", the company, ") - " and
// the server's date and time in the regional form.
QString Legenda(const QString &titulo, EmpresaNaLegenda empresa);
// A date and time as the regional default text: "DD/MM/YYYY HH:MM:SS", the date alone at midnight;
// written from its own date and time (TextoDataHoraBarras).
QString TextoDataHora(const QDateTime &dataHora);

// The hourglass while an operation runs; the pointer comes back when the guard ends, whatever
// way it ends, or earlier with restaura(). A message box needs nothing of it: the message layer
// shows the normal pointer while the box is open and the busy one again after.
class Ampulheta
{
public:
    Ampulheta();
    ~Ampulheta();
    void restaura();
    void retoma();
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;

private:
    bool m_ativa = false;
};

// The hourglass while a lost connection is opened again: the database layer's reconnect observer
// (dao::Database::setReconnectObserver), which the program's application object sets. On while
// the attempt runs, the pointer as it was once it ended; a connection of another thread shows
// nothing.
void AmpulhetaReconexao(bool tentando);

// How a child window gives control back to the window that opened it.
enum class Devolucao {
    PChave,    // parent and its menu entry disabled; on closing the child's word ("Voltar",
               // "VoltarVer") goes into the parent's PChave, the focus to the parent's "&Limpar"
               // and the parent's retornoFilha runs once
    Simples,   // the parent disables itself only; the child's closing enables it again
};

class JanelaFilha : public QWidget, public Formulario
{
    Q_OBJECT

public:
    explicit JanelaFilha(QWidget *parent = nullptr);
    ~JanelaFilha() override;

    // Shows the window as a child of the MDI area: fixed border, no control box, deleted when
    // closed. Returns its frame.
    QMdiSubWindow *mostraEm(QMdiArea *area);
    // The frame of the window in the MDI area (nullptr when it is shown on its own).
    QMdiSubWindow *moldura() const;

    // Opens a child window 200 twips right of and 300 twips below this window's corner; a child
    // already shown in the MDI area stays where it is and comes to the front.
    void abreFilha(JanelaFilha *filha, Devolucao devolucao);
    // The word this window writes into its parent's PChave when it closes (default "Voltar").
    void definePalavraRetorno(const QString &palavra) { m_palavraRetorno = palavra; }

    // Caption by the rule of the window's family.
    void defineLegenda(const QString &titulo, EmpresaNaLegenda empresa);

    // Closes the window and its frame ("&Fim"). Neither closes while a modal window is open above
    // it (core/forms/JanelasModais.h).
    void fecha() override;

protected:
    // Runs once when a child opened with Devolucao::PChave hands control back, after the focus
    // went to "&Limpar"; 'palavra' is what the child wrote ("Voltar", "VoltarVer").
    virtual void retornoFilha(const QString &palavra) { Q_UNUSED(palavra); }

    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void devolve();
    void recebe(const QString &palavra);
    void acompanhaMoldura();

    QPointer<JanelaFilha> m_pai;
    QPointer<QWidget> m_focoAntesFilha;   // the control that had the focus when a child opened
    Devolucao m_devolucao = Devolucao::Simples;
    QString m_palavraRetorno = QStringLiteral("Voltar");
    // Held as a plain object: the frame's events still reach the filter while its destructor
    // runs, when it is no longer a QMdiSubWindow.
    QPointer<QObject> m_molduraAcompanhada;
    bool m_fechada = false;
    bool m_molduraFechando = false;
};

class Dialogo : public QDialog, public Formulario
{
    Q_OBJECT

public:
    explicit Dialogo(QWidget *parent = nullptr);

    // Closes the dialog (rejected).
    void fecha() override;
    // Ends the dialog, but not while a modal window is open above it (ModalAcima).
    void done(int resultado) override;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

}   // namespace zq

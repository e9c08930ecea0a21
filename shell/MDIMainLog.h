#pragma once
// The login window of a start alone: the user picks a connection file, which opens the
// database; types the user code and the password, which lists the user's companies; and picks a
// company, which runs the full check (shell/Identificacao.h). A passed check fills the login
// context and hands over to the main window; the third failed check ends the run.
// "&Configurar" opens the connection-file editor for a file not configured yet, "Alterar Senha"
// the password change, "&Sair" ends the run.

#include "core/forms/Formulario.h"
#include "shell/Identificacao.h"
#include "shell/frmAltSen.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace Ui {
class MDIMainLog;
}

namespace zq {


inline const QString TextoSemConexoes = QStringLiteral("Não existem opções de Conexão. Contacte o Suporte do Aplicativo");
inline const QString TextoArquivoInvalido = QStringLiteral("Arquivo inválido");

// The list entry a letter key selects: the first name beginning with that character (both in
// upper case); when none, the next character code, and so on up to "Z" (for a key up to "Z") or
// "z" (above it); then the last name. -1 for an empty list.
int IndiceArquivoPorTecla(const QStringList &arquivos, int codigo);

class MDIMainLog : public QMainWindow, public Formulario
{
    Q_OBJECT

public:
    // 'pasta' is the program's folder; 'comLinhaComando' when the start had a command line whose
    // file gave no connect string (the files picked here are then not read).
    MDIMainLog(const QString &pasta, bool comLinhaComando, QWidget *parent = nullptr);
    ~MDIMainLog() override;

    Ui::MDIMainLog &tela() const { return *ui; }
    Identificacao &identificacao() { return m_identificacao; }
    // The password change while it is open.
    frmAltSen *trocaSenha() const { return m_trocaSenha; }

    // Lists the connection files; none: the critical box and false (the run ends). Exactly one
    // is opened at once.
    bool carrega();
    // Opens the selected connection file.
    void abreArquivo();

    // "&Volta": the login shows itself again as the user left it, but for the password, which is
    // cleared (a bare Enter must not log the previous user back in); the keyboard on the password.
    void mostraNovamente();

    // "&Sair": closes the connection this window opened and ends the run.
    void fecha() override;

signals:
    // The check passed: the login context is filled; the main window takes over.
    void identificado();
    // The run ends (0 by "&Sair", otherwise after a refusal or an error).
    void encerrado(int codigo);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool atualizaLista();
    void teclaLista(int codigo);
    void enterSenha();
    void validaLogin();
    void alteraSenha();
    void configura();
    void aplica(const CamposLogin &campos);
    CamposLogin campos() const;
    void termina(int codigo);
    void centraliza();

    std::unique_ptr<Ui::MDIMainLog> ui;
    Identificacao m_identificacao;
    QPointer<frmAltSen> m_trocaSenha;
    QString m_pasta;
    bool m_comLinhaComando;
    bool m_conectado = false;     // this window opened the database
    bool m_encerrado = false;
    bool m_unicoAberto = false;   // the only file was opened once: not again on every focus
};

}   // namespace zq

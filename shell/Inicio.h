#pragma once
// The start procedure: a start by another module (a 45-character command line naming the
// connection file, the company, the calling module and the user) goes straight to the main
// window; a start alone shows the splash and the login. A second copy is refused.

#include "shell/MDIMainLog.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace zq {

class mdiMain;

inline const QString TextoSegundaCopia = QStringLiteral(" já esta sendo executado em outra janela.");

struct ParametrosInicio {
    QStringList argumentos;   // the program's arguments, joined by one blank into the command line
    QString pastaPrograma;    // where the connection files lie
    QString pastaTrava;       // the per-user folder of the single-copy lock
};

enum class FimInicio {
    JanelaPrincipal,   // the main window is shown: the program lives on in the event loop
    Identificacao,     // the login window is shown: the program lives on in the event loop
    Encerrado,         // the program ends (refused, failed, or nothing left to show)
};

// The fields of the command line by column.
struct LinhaComando {
    QString arquivo;    // 1-20, as given
    QString empresa;    // 21-22
    QString modulo;     // 23-30
    QString usuario;    // 31-45, blank-padded and cut to 15
};
LinhaComando LeLinhaComando(const QString &linha);

// A connection file name from the command line: its trailing blanks dropped; empty when it is
// not a plain name of the program's folder (empty, a folder part, "..").
QString NomeArquivoConexao(const QString &colunas);

// One run of the program: holds the single-copy lock and the main window.
class Programa
{
public:
    Programa();
    // Once it holds the single-copy lock it is the run: it installs the end of the run for
    // the fatal path, and its destruction releases the lock and empties the login context.
    ~Programa();
    Programa(const Programa &) = delete;
    Programa &operator=(const Programa &) = delete;

    FimInicio Main(const ParametrosInicio &p);

    bool encerrado() const { return m_encerrado; }
    int codigoSaida() const { return m_codigo; }
    QMainWindow *janelaPrincipal() const { return m_janela; }
    MDIMainLog *janelaLogin() const { return m_login; }

    // Shows the main window once the user is identified: the first time it is created (its
    // showing runs the activation steps); after a new login following "&Volta" the same window
    // is brought back and activated anew for the new context.
    mdiMain *mostraJanelaPrincipal();

    // Answers the system's request to end (SIGTERM at a shutdown or a desktop logout, SIGHUP,
    // SIGINT; platform/Termino.h) with atendePedidoDeTermino.
    void instalaPedidoDeTermino();
    // The end at the system's request, whatever is open (a box, a picker, the print dialog, a
    // file chooser, a run between two statements): what the exit gives back goes at once (the
    // rollback, this station's runs' lock rows, the register row, a lost connection opened again
    // once within the reconnection's bound), the single-copy lock is released, and the process
    // ends with the code of the ordinary end. No window is closed and no handler resumes: those
    // below an open modal window would go on into windows deleted under them. Does not return.
    [[noreturn]] void atendePedidoDeTermino();

private:
    bool travaCopiaUnica(const QString &pasta);
    FimInicio inicioSozinho(const QString &pasta, bool comLinhaComando);
    void mostraPrincipal();
    FimInicio termina(int codigo);
    void fimPorErro();

    std::unique_ptr<QLockFile> m_trava;
    QPointer<QMainWindow> m_janela;
    QPointer<MDIMainLog> m_login;
    bool m_encerrado = false;
    bool m_cursorOcupado = false;
    bool m_atendendoPedido = false;
    int m_codigo = 0;
};

// The program's entry: the application object, the start, the event loop.
int executa(int argc, char **argv);

}   // namespace zq

#pragma once
// The program's file chooser: every window that asks the user for a file name asks through
// EscolheArquivo. The chooser knows a file by its name alone and never opens one to learn its
// type: an icon or type guessed from a file's contents would open and close the files of the
// folder shown, and closing any descriptor of a file drops every lock the process holds on it
// (a SQLite database in that folder would lose its locks, and another station would take its
// write-ahead log away). For the same reason it keeps no state of its own between runs and reads
// none that the toolkit keeps for its own dialogs: it starts in the user's documents folder.
//
//     PedidoArquivo p;
//     p.titulo = QStringLiteral("Salvar como PDF");
//     p.salvar = true;
//     p.filtros = {QStringLiteral("Arquivos PDF (*.pdf)")};
//     p.sufixo = QStringLiteral("pdf");
//     if (const std::optional<QString> arquivo = EscolheArquivo(this, p)) ...

#include <QAbstractFileIconProvider>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;

namespace zq {

// Icons and type names by the name alone: the generic folder and file icons, the type of the
// name's extension.
class IconesPorNome : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// The folder the choosers start in: the user's documents folder, else the home folder.
QString PastaDocumentos();

struct PedidoArquivo {
    QString titulo;
    // A file to write: the name may be new; an existing one is replaced only when the user says so.
    bool salvar = false;
    // Filters as "Arquivos PDF (*.pdf)"; the first one shown is filtroInicial.
    QStringList filtros;
    int filtroInicial = 0;
    // Added (with its dot) to a name without an extension.
    QString sufixo;
};

// Asked before a chosen file is replaced.
inline const QString TextoSubstituiArquivo = QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?");

class DialogoArquivo : public QDialog
{
    Q_OBJECT
public:
    explicit DialogoArquivo(const PedidoArquivo &pedido, QWidget *parent = nullptr);
    ~DialogoArquivo() override;

    // The list's model (tests wait for its directoryLoaded).
    QFileSystemModel *modelo() const { return m_modelo; }
    QString pasta() const { return m_pasta; }
    // Shows a folder; false (nothing changes) when it is not one.
    bool definePasta(const QString &caminho);
    // The full path of the chosen file, once accepted.
    QString arquivo() const { return m_arquivo; }

    void accept() override;
    // Ends the dialog, but not while a modal window is open above it (the replace question).
    void done(int resultado) override;

private:
    void ativa(const QModelIndex &indice);
    void aplicaFiltro(int i);

    PedidoArquivo m_pedido;
    IconesPorNome m_icones;   // the model, which reads it from its own thread, goes first
    QFileSystemModel *m_modelo = nullptr;
    QLineEdit *m_txtPasta = nullptr;
    QListView *m_lista = nullptr;
    QLineEdit *m_txtNome = nullptr;
    QComboBox *m_cboTipo = nullptr;
    QString m_pasta;
    QString m_arquivo;
};

// Asks for a file name; nullopt when the user cancelled.
std::optional<QString> EscolheArquivo(QWidget *pai, const PedidoArquivo &pedido);

}   // namespace zq

/*
 * Shows a file open or save dialog built on a QFileSystemModel and a QListView, and runs it to
 * hand back the chosen path. The constructor builds the folder field, the list, the name field and
 * the type list from a PedidoArquivo, applies the starting filter and opens the documents folder.
 * definePasta is the one place that changes the current folder, and aplicaFiltro turns the chosen
 * type into name filters. accept() reads Enter by where the focus is and what was typed, and sets
 * m_arquivo only when a file is taken. IconesPorNome serves icons and type texts from the style
 * and the entry's name alone.
 */
#include "core/dialogs/EscolhaArquivo.h"

#include "core/forms/JanelasModais.h"
#include "core/forms/Mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>

#include <algorithm>

namespace zq {

// ---- icons by name -------------------------------------------------------------------------------

QIcon IconesPorNome::icon(IconType tipo) const
{
    // Without an application style no icon is given; computer, drive and folder have their own
    // icons, every other kind the file icon.
    QStyle *estilo = QApplication::style();
    if (!estilo)
        return {};
    switch (tipo) {
    case Computer: return estilo->standardIcon(QStyle::SP_ComputerIcon);
    case Drive: return estilo->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder: return estilo->standardIcon(QStyle::SP_DirIcon);
    default: return estilo->standardIcon(QStyle::SP_FileIcon);
    }
}

QIcon IconesPorNome::icon(const QFileInfo &info) const
{
    // The folder bit comes from the entry's status, as the list reads it anyway; nothing is opened.
    return icon(info.isDir() ? Folder : File);
}

// The type comes from the extension only (MatchExtension), so the file is not read; an unknown
// extension gives the default type and shows "Arquivo".
QString IconesPorNome::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QStringLiteral("Pasta");
    const QMimeDatabase tipos;
    const QMimeType tipo = tipos.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return tipo.isDefault() ? QStringLiteral("Arquivo") : tipo.comment();
}

QString PastaDocumentos()
{
    // Falls back to the home folder when the documents location is unknown or not an existing
    // folder.
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

// ---- the chooser ---------------------------------------------------------------------------------

namespace {

// Patterns of a list split at its separators; "*.*" stands for every file.
QStringList padroesDaLista(const QString &lista, const QRegularExpression &separadores)
{
    // Blank pieces are dropped and each kept piece trimmed; e.g. " *.txt ; *.* " split at ';'
    // gives "*.txt" and "*".
    QStringList padroes;
    for (const QString &p : lista.split(separadores, Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            padroes << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
    return padroes;
}

// The patterns of a filter "Arquivos PDF (*.pdf *.PDF)".
QStringList padroesDoFiltro(const QString &filtro)
{
    // Takes the text in the parentheses that end the filter; a filter without them is read whole
    // as patterns.
    static const QRegularExpression entreParenteses(QStringLiteral("\\(([^)]*)\\)\\s*$"));
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QRegularExpressionMatch m = entreParenteses.match(filtro);
    return padroesDaLista(m.hasMatch() ? m.captured(1) : filtro, brancos);
}

// The patterns typed as a name: "*.txt", "relatório*.csv;*.txt" (a name may hold blanks).
QStringList padroesDigitados(const QString &nome)
{
    // Split at ';' only, so blanks stay inside a pattern.
    static const QRegularExpression pontoEVirgula(QStringLiteral(";"));
    return padroesDaLista(nome, pontoEVirgula);
}

}   // namespace

DialogoArquivo::DialogoArquivo(const PedidoArquivo &pedido, QWidget *parent) : QDialog(parent), m_pedido(pedido)
{
    setWindowTitle(pedido.titulo);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The icon provider and the options come before any folder is read.
    m_modelo = new QFileSystemModel(this);
    m_modelo->setObjectName(QStringLiteral("modeloArquivos"));
    m_modelo->setIconProvider(&m_icones);
    // Changes are not watched, links not resolved and custom folder icons not used, so listing a
    // folder reads only its entries.
    m_modelo->setOptions(QFileSystemModel::DontWatchForChanges | QFileSystemModel::DontResolveSymlinks
                         | QFileSystemModel::DontUseCustomDirectoryIcons);
    m_modelo->setReadOnly(true);
    // AllDirs keeps folders listed whatever the patterns; setNameFilterDisables(false) hides,
    // rather than greys out, files that miss them.
    m_modelo->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    m_modelo->setNameFilterDisables(false);

    auto *grade = new QGridLayout(this);
    auto *lblPasta = new QLabel(QStringLiteral("&Examinar:"), this);
    m_txtPasta = new QLineEdit(this);
    m_txtPasta->setObjectName(QStringLiteral("txtPasta"));
    lblPasta->setBuddy(m_txtPasta);
    auto *cmdAcima = new QPushButton(QStringLiteral("&Pasta acima"), this);
    cmdAcima->setObjectName(QStringLiteral("cmdAcima"));
    // Not auto-default, so Enter in the folder field still reaches the default button and
    // accept().
    cmdAcima->setAutoDefault(false);
    grade->addWidget(lblPasta, 0, 0);
    grade->addWidget(m_txtPasta, 0, 1);
    grade->addWidget(cmdAcima, 0, 2);

    m_lista = new QListView(this);
    m_lista->setObjectName(QStringLiteral("lstArquivos"));
    m_lista->setModel(m_modelo);
    m_lista->setUniformItemSizes(true);
    grade->addWidget(m_lista, 1, 0, 1, 3);

    auto *lblNome = new QLabel(QStringLiteral("&Nome do arquivo:"), this);
    m_txtNome = new QLineEdit(this);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    lblNome->setBuddy(m_txtNome);
    grade->addWidget(lblNome, 2, 0);
    grade->addWidget(m_txtNome, 2, 1, 1, 2);

    auto *lblTipo = new QLabel(QStringLiteral("&Tipo:"), this);
    m_cboTipo = new QComboBox(this);
    m_cboTipo->setObjectName(QStringLiteral("cboTipo"));
    m_cboTipo->addItems(pedido.filtros);
    lblTipo->setBuddy(m_cboTipo);
    grade->addWidget(lblTipo, 3, 0);
    grade->addWidget(m_cboTipo, 3, 1, 1, 2);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(pedido.salvar ? QStringLiteral("&Salvar") : QStringLiteral("&Abrir"),
                                        QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    QPushButton *cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    grade->addWidget(botoes, 4, 0, 1, 3);

    connect(botoes, &QDialogButtonBox::accepted, this, &DialogoArquivo::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cmdAcima, &QPushButton::clicked, this, [this] {
        QDir acima(m_pasta);
        if (acima.cdUp())
            definePasta(acima.absolutePath());
    });
    // Enter in the list reaches accept() through the default button; a double click comes here.
    connect(m_lista, &QListView::doubleClicked, this, &DialogoArquivo::ativa);
    // Moving the current item onto a file copies its name into the name field; folders leave the
    // field as typed.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (i.isValid() && !m_modelo->isDir(i))
            m_txtNome->setText(m_modelo->fileName(i));
    });
    connect(m_cboTipo, &QComboBox::currentIndexChanged, this, &DialogoArquivo::aplicaFiltro);

    // The starting index is clamped into the list, e.g. filtroInicial 5 with three filters selects
    // 2; no filters gives -1 and no name filter.
    const int inicial = pedido.filtros.isEmpty() ? -1 : std::clamp(pedido.filtroInicial, 0, int(pedido.filtros.size()) - 1);
    m_cboTipo->setCurrentIndex(inicial);
    // When the combo already shows that index no change signal fires, so the filter is applied
    // here directly.
    aplicaFiltro(inicial);
    definePasta(PastaDocumentos());
    m_txtNome->setFocus(Qt::OtherFocusReason);
    resize(560, 380);
}

DialogoArquivo::~DialogoArquivo()
{
    // The model's reader thread uses the icon provider: the model goes before it does.
    delete m_modelo;
}

// Returns false and keeps the current folder for a blank or non-folder path; otherwise stores the
// cleaned absolute path, roots the list there and shows it with native separators.
bool DialogoArquivo::definePasta(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (caminho.trimmed().isEmpty() || !info.isDir())
        return false;
    m_pasta = QDir::cleanPath(info.absoluteFilePath());
    m_lista->setRootIndex(m_modelo->setRootPath(m_pasta));
    m_txtPasta->setText(QDir::toNativeSeparators(m_pasta));
    return true;
}

void DialogoArquivo::aplicaFiltro(int i)
{
    // An out-of-range index clears the name filters, so every file shows.
    m_modelo->setNameFilters(i >= 0 && i < m_pedido.filtros.size() ? padroesDoFiltro(m_pedido.filtros.at(i)) : QStringList());
}

// A folder is entered; a file's name goes to the name field and accept() still runs the suffix and
// overwrite checks.
void DialogoArquivo::ativa(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    if (m_modelo->isDir(indice)) {
        definePasta(m_modelo->filePath(indice));
        return;
    }
    m_txtNome->setText(m_modelo->fileName(indice));
    accept();
}

void DialogoArquivo::accept()
{
    // Enter in the folder field opens the folder typed.
    if (focusWidget() == m_txtPasta) {
        if (!definePasta(QDir::fromNativeSeparators(m_txtPasta->text().trimmed())))
            m_txtPasta->setText(QDir::toNativeSeparators(m_pasta));
        return;
    }
    // Enter on a folder of the list opens it.
    if (focusWidget() == m_lista && m_lista->currentIndex().isValid() && m_modelo->isDir(m_lista->currentIndex())) {
        definePasta(m_modelo->filePath(m_lista->currentIndex()));
        return;
    }
    // An empty name keeps the dialog open and puts the focus back in the name field.
    const QString nome = QDir::fromNativeSeparators(m_txtNome->text().trimmed());
    if (nome.isEmpty()) {
        m_txtNome->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A name with "*" or "?" filters the list as the type list's patterns do (in the folder it
    // names, when it names one); it is never taken as the file.
    const qsizetype barra = nome.lastIndexOf(QLatin1Char('/'));
    const QString ultimo = nome.mid(barra + 1);
    if (ultimo.contains(QLatin1Char('*')) || ultimo.contains(QLatin1Char('?'))) {
        if (barra >= 0) {
            const QString pasta = nome.left(barra + 1);
            definePasta(QDir::isAbsolutePath(pasta) ? pasta : QDir(m_pasta).filePath(pasta));
        }
        m_modelo->setNameFilters(padroesDigitados(ultimo));
        m_txtNome->setText(ultimo);
        m_txtNome->selectAll();
        m_txtNome->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A relative name is resolved against the current folder.
    QString caminho = QDir::isAbsolutePath(nome) ? QDir::cleanPath(nome) : QDir::cleanPath(QDir(m_pasta).filePath(nome));
    if (QFileInfo(caminho).isDir()) {
        definePasta(caminho);
        m_txtNome->clear();
        return;
    }
    // The suffix is added only when the name has none, e.g. "relatorio" becomes "relatorio.pdf"
    // when sufixo is "pdf".
    if (!m_pedido.sufixo.isEmpty() && QFileInfo(caminho).suffix().isEmpty())
        caminho += QLatin1Char('.') + m_pedido.sufixo;
    // Saving over an existing file asks first; a No leaves the dialog open.
    if (m_pedido.salvar && QFileInfo::exists(caminho) && !Pergunta(TextoSubstituiArquivo.arg(QDir::toNativeSeparators(caminho))))
        return;
    m_arquivo = caminho;
    QDialog::accept();
}

// While a modal window such as the overwrite question is above this one, close requests are
// dropped.
void DialogoArquivo::done(int resultado)
{
    if (ModalAcima(this))
        return;   // accept goes on in this dialog once its question is answered
    QDialog::done(resultado);
}

// Returns nullopt on cancel or when no file was set; the dialog lives on the stack and is gone
// once this returns.
std::optional<QString> EscolheArquivo(QWidget *pai, const PedidoArquivo &pedido)
{
    DialogoArquivo dialogo(pedido, pai);
    if (dialogo.exec() != QDialog::Accepted || dialogo.arquivo().isEmpty())
        return std::nullopt;
    return dialogo.arquivo();
}

}   // namespace zq

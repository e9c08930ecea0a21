/*
 * Implements the child window that exports a grid to a text file. exporta turns away a grid with
 * no data rows, opens the window inside the MDI area of the grid's window or as a top-level
 * window, and keeps the grid. The user picks a file, which enables "Incluir", and may tick a
 * delimiter. geraArquivo checks the delimiter quietly and then grava reads the grid as it is at
 * that moment and writes the file. The file dialog is replaceable through
 * defineEscolhaArquivoExportacao.
 */
#include "core/dialogs/frmTabExpGrid.h"

#include "core/dialogs/EscolhaArquivo.h"
#include "core/reports/ExportaGrade.h"
#include "core/grid/Grade.h"
#include "core/forms/Mensagens.h"
#include "ui_frmTabExpGrid.h"

#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>

namespace zq {

namespace {

std::optional<QString> escolhaPadrao(QWidget *pai)
{
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Abrir");   // a name that does not exist yet is accepted
    pedido.filtros = {QStringLiteral("Todos os Arquivos (*.*)"), QStringLiteral("Arquivos Texto (*.txt)"),
                      QStringLiteral("Arquivos de Troca de Dados (*.csv)")};
    // Starts on filter 1, the text files.
    pedido.filtroInicial = 1;
    return EscolheArquivo(pai, pedido);
}

// Empty until defineEscolhaArquivoExportacao sets it; while empty, escolhaPadrao shows the
// standard dialog.
EscolhaArquivoExportacao escolhaInstalada;

}   // namespace

void defineEscolhaArquivoExportacao(EscolhaArquivoExportacao escolha) { escolhaInstalada = std::move(escolha); }

frmTabExpGrid *frmTabExpGrid::exporta(Grade *grade)
{
    // Fewer than two rows means at most the header row.
    if (!grade || grade->rows() < 2) {
        Informa(QStringLiteral("Dados insuficientes para gerar arquivo"));
        return nullptr;
    }
    // The calling window: the window that holds the grid.
    JanelaFilha *chamador = nullptr;
    // Walks up from the grid to the nearest JanelaFilha that holds it.
    for (QWidget *w = grade->parentWidget(); w && !chamador; w = w->parentWidget())
        chamador = qobject_cast<JanelaFilha *>(w);
    if (chamador)
        chamador->setEnabled(false);
    auto *janela = new frmTabExpGrid(grade);
    QMdiArea *area = chamador && chamador->moldura() ? chamador->moldura()->mdiArea() : nullptr;
    const QScreen *tela = QGuiApplication::primaryScreen();
    // The top-left corner is a sixth of the screen's free height: 900 free and a 300-high window
    // give 100, 100.
    const int canto = tela ? std::max(0, (tela->availableGeometry().height() - janela->height()) / 6) : 0;
    if (area) {
        janela->mostraEm(area)->move(canto, canto);
    } else {
        // Without an MDI area it is a top-level window, deleted when it closes.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->move(canto, canto);
        janela->show();
    }
    if (chamador)
        chamador->setEnabled(true);
    janela->activateWindow();
    return janela;
}

frmTabExpGrid::frmTabExpGrid(Grade *grade, QWidget *parent)
    : JanelaFilha(parent), ui(std::make_unique<Ui::frmTabExpGrid>()), m_grade(grade)
{
    ui->setupUi(this);
    defineLegenda(QStringLiteral("Gera Arquivo da Consulta"), EmpresaNaLegenda::Nome15);
    // "Incluir" stays disabled until a file name has been chosen.
    ui->cmdIncluir->setEnabled(false);

    // The file field only writes and clears its hint; Enter and a double click open the dialog.
    campo(ui->txtArqLog)
        .foco(EstiloFoco::Nenhum)
        .aoEntrar([this] { dica(ui->txtArqLog->statusTip()); })
        .aoSair([this] { dica(QString()); })
        .aoEnter([this] {
            escolheArquivo();
            (ui->cmdIncluir->isEnabled() ? static_cast<QWidget *>(ui->cmdIncluir) : ui->txtArqLog)->setFocus();
        });
    ui->txtArqLog->installEventFilter(this);
    campo(ui->txtDelimitador).checa([this](ModoValidacao m) { return checaDelimitador(m); });

    conecta(ui->cmdIncluir, [this] { geraArquivo(); });
    connect(ui->cmdLimpar, &QPushButton::clicked, this, [this] { limpa(); });
    connect(ui->cmdFim, &QPushButton::clicked, this, [this] { fecha(); });
}

frmTabExpGrid::~frmTabExpGrid() = default;

bool frmTabExpGrid::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->txtArqLog && e->type() == QEvent::MouseButtonDblClick) {
        escolheArquivo();
        return true;
    }
    return JanelaFilha::eventFilter(o, e);
}

void frmTabExpGrid::escolheArquivo()
{
    const std::optional<QString> nome = escolhaInstalada ? escolhaInstalada(this) : escolhaPadrao(this);
    if (!nome)
        return;   // cancelled: nothing changes
    ui->txtArqLog->setText(QDir::toNativeSeparators(*nome));
    // An empty name still replaces the field but leaves "Incluir" disabled and the focus on the
    // field.
    ui->cmdIncluir->setEnabled(!nome->isEmpty());
    (nome->isEmpty() ? static_cast<QWidget *>(ui->txtArqLog) : ui->cmdIncluir)->setFocus();
}

bool frmTabExpGrid::checaDelimitador(ModoValidacao modo)
{
    if (!ui->chkDelimitar->isChecked())
        ui->txtDelimitador->clear();
    else if (ui->txtDelimitador->text().trimmed().isEmpty())
        return falha(QStringLiteral("Simbolo delimitador deverá ser informado"), ui->txtDelimitador, TipoCaixa::Simples);
    // A silent check only validates; only an interactive one moves the focus on.
    if (!emSilencio(modo))
        vaiPara(ui->cmdIncluir->isEnabled() ? static_cast<QWidget *>(ui->cmdIncluir) : ui->txtArqLog);
    return true;
}

void frmTabExpGrid::geraArquivo()
{
    // "Limpar" and "Fim" are disabled while the file is written and enabled again whatever the
    // outcome.
    ui->cmdLimpar->setEnabled(false);
    ui->cmdFim->setEnabled(false);
    // The file name's own check only moves the focus, which the quiet replay does not.
    if (valida(ui->txtDelimitador, ModoValidacao::Silencioso)) {
        Ampulheta ampulheta;
        // After a write, "Incluir" stays disabled until a file is chosen again. A failed check
        // leaves it enabled.
        ui->cmdIncluir->setEnabled(false);
        grava();
    }
    ui->cmdLimpar->setEnabled(true);
    ui->cmdFim->setEnabled(true);
    ui->cmdFim->setFocus();
}

void frmTabExpGrid::grava()
{
    // The grid is read now, as its window holds it at this moment.
    if (!m_grade) {
        // With no grid held, nothing is written.
        Aviso(QStringLiteral("A consulta de origem foi fechada. Nenhum arquivo foi gerado."));
        return;
    }
    // The rows are read from the grid now, so edits made in its window since the export opened are
    // included.
    const LeituraGrade grade(*m_grade);
    if (grade.linhas() < 2) {
        Informa(QStringLiteral("Dados insuficientes para gerar arquivo"));
        return;
    }
    OpcoesExportacao opcoes;
    opcoes.delimitador = ui->txtDelimitador->text();
    opcoes.semAcentos = ui->chkSemAcento->isChecked();
    const QString caminho = QDir::fromNativeSeparators(ui->txtArqLog->text());
    QString erro;
    // The path goes back to '/' separators, and a failed write shows its message.
    if (!GravaArquivoTexto(caminho, LinhasExportacao(grade, opcoes, caminho), &erro))
        Aviso(erro);
}

void frmTabExpGrid::limpa()
{
    // Every option returns to its starting state, with the focus on the file field.
    ui->cmdIncluir->setEnabled(false);
    ui->txtArqLog->clear();
    ui->txtDelimitador->clear();
    ui->chkSemAcento->setChecked(false);
    ui->chkDelimitar->setChecked(false);
    ui->txtArqLog->setFocus();
}

}   // namespace zq

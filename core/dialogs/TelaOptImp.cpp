/*
 * Implements the print dialog and the access to it from anywhere in the program. telaOptImp()
 * returns the registered DialogoImpressao, or else a TelaOptImp created on first use.
 * PerguntaArquivoPdf asks for a PDF name through an installed function or the program's file
 * chooser. A run goes through mostraImpressao, which reloads printers, clears the preview flag and
 * PDF name, then execs. Imprimir or Visualizar accepts the dialog. The caller then reads destino()
 * or visualizacao(), which build back-ends from the list's choice and m_arquivoPdf.
 */
#include "core/dialogs/TelaOptImp.h"

#include "ui_TelaOptImp.h"

#include "core/dialogs/EscolhaArquivo.h"
#include "core/forms/Erros.h"
#include "core/forms/JanelasModais.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace zq {

namespace {
// Not owned; ~TelaOptImp clears it when the registered dialog is that one.
DialogoImpressao *registrada = nullptr;
EscolhaArquivoPdf escolhaPdf;

// The item data of the "Arquivo PDF" entry (a printer may bear any name).
constexpr int MarcaPdf = 1;

std::optional<QString> dialogoSalvarPdf(QWidget *pai)
{
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Salvar como PDF");
    pedido.salvar = true;
    pedido.filtros = {QStringLiteral("Arquivos PDF (*.pdf)")};
    pedido.sufixo = QStringLiteral("pdf");
    return EscolheArquivo(pai, pedido);
}
}   // namespace

void defineEscolhaArquivoPdf(EscolhaArquivoPdf escolha) { escolhaPdf = std::move(escolha); }

std::optional<QString> PerguntaArquivoPdf(QWidget *pai)
{
    std::optional<QString> arquivo = escolhaPdf ? escolhaPdf(pai) : dialogoSalvarPdf(pai);
    // A name of blanks only counts as a cancel.
    if (!arquivo || arquivo->trimmed().isEmpty())
        return std::nullopt;
    // The test ignores case: "rel.PDF" stays as it is, "rel" becomes "rel.pdf".
    if (!arquivo->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        *arquivo += QStringLiteral(".pdf");
    return arquivo;
}

DialogoImpressao &telaOptImp()
{
    if (registrada)
        return *registrada;
    // Built only when no dialog was registered at the first call, and never deleted.
    static TelaOptImp *propria = new TelaOptImp;   // lives as long as the program
    return *propria;
}

void registraTelaOptImp(DialogoImpressao *dialogo) { registrada = dialogo; }

TelaOptImp::TelaOptImp(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TelaOptImp>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(ui->cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    // The flag is set before accept so that visualizacao() sees it once exec returns.
    connect(ui->cmdVisualizar, &QPushButton::clicked, this, [this] {
        m_visualizar = true;
        accept();
    });
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    carregaImpressoras();
    // The orientation starts as the default printer has it; afterwards it keeps the user's choice.
    int inicial = OrientacaoRetrato;
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (!padrao.isNull()) {
        // A printer object for the default printer exists only to read its page orientation.
        QPrinter p(padrao);
        if (p.pageLayout().orientation() == QPageLayout::Landscape)
            inicial = OrientacaoPaisagem;
    }
    defineOrientacao(inicial);
}

TelaOptImp::~TelaOptImp()
{
    if (registrada == this)
        registrada = nullptr;
}

void TelaOptImp::carregaImpressoras()
{
    // The PDF choice and the printer name must be read before clear() empties the list.
    const bool pdfAntes = arquivoPdfEscolhido();
    const QString anterior = ui->cboImpressora->currentText();
    ui->cboImpressora->clear();
    const QStringList nomes = QPrinterInfo::availablePrinterNames();
    ui->cboImpressora->addItems(nomes);
    ui->cboImpressora->addItem(DestinoArquivoPdf, MarcaPdf);
    // The PDF entry is always last, so it is chosen when it was chosen before or when there are no
    // printers.
    if (pdfAntes || nomes.isEmpty()) {
        ui->cboImpressora->setCurrentIndex(ui->cboImpressora->count() - 1);
    } else {
        // Falls back from the previous printer to the default printer, then to the first one.
        // Names come first in the list, so indexOf on nomes is also the combo index.
        QString escolhida = nomes.contains(anterior) ? anterior : QPrinterInfo::defaultPrinterName();
        if (!nomes.contains(escolhida))
            escolhida = nomes.first();
        ui->cboImpressora->setCurrentIndex(int(nomes.indexOf(escolhida)));
    }
    ui->cmdImprimir->setDefault(true);
}

void TelaOptImp::imprime()
{
    m_visualizar = false;
    // Cleared so that a cancelled file question leaves no name from an earlier run.
    m_arquivoPdf.clear();
    if (arquivoPdfEscolhido()) {
        const std::optional<QString> arquivo = PerguntaArquivoPdf(this);
        if (!arquivo)
            return;   // no file: the dialog stays
        m_arquivoPdf = *arquivo;
    }
    accept();
}

void TelaOptImp::done(int resultado)
{
    if (ModalAcima(this))
        return;   // imprime goes on in this dialog once its file chooser is closed
    QDialog::done(resultado);
}

bool TelaOptImp::mostraImpressao()
{
    carregaImpressoras();
    m_visualizar = false;
    m_arquivoPdf.clear();
    return exec() == QDialog::Accepted;
}

int TelaOptImp::copias() const { return ui->txtCopias->value(); }

void TelaOptImp::defineCopias(int copias) { ui->txtCopias->setValue(copias); }

int TelaOptImp::orientacao() const
{
    return ui->optPaisagem->isChecked() ? OrientacaoPaisagem : OrientacaoRetrato;
}

// Any value other than landscape checks portrait.
void TelaOptImp::defineOrientacao(int orientacao)
{
    (orientacao == OrientacaoPaisagem ? ui->optPaisagem : ui->optRetrato)->setChecked(true);
}

// Only the PDF entry carries item data; printer entries give 0 here.
bool TelaOptImp::arquivoPdfEscolhido() const { return ui->cboImpressora->currentData().toInt() == MarcaPdf; }

QString TelaOptImp::impressoraEscolhida() const
{
    return arquivoPdfEscolhido() ? QString() : ui->cboImpressora->currentText();
}

std::shared_ptr<DestinoImpressao> TelaOptImp::destino() const
{
    // With PDF chosen but no name (Visualizar does not ask for one), the printer back-end is built
    // with the empty name from impressoraEscolhida.
    if (arquivoPdfEscolhido() && !m_arquivoPdf.isEmpty())
        return std::make_shared<DestinoPdf>(m_arquivoPdf);
    return std::make_shared<DestinoImpressora>(impressoraEscolhida());
}

std::shared_ptr<DestinoImpressao> TelaOptImp::visualizacao() const
{
    if (!m_visualizar)
        return nullptr;
    auto previa = std::make_shared<DestinoVisualizacao>(impressoraEscolhida(), arquivoPdfEscolhido());
    // The preview can ask for the PDF name itself later.
    previa->perguntaArquivoPdf = PerguntaArquivoPdf;
    // A PDF that could not be saved is warned about as every failed save is (the file and the
    // reason); anything else shows the error box. The preview stays open either way.
    previa->aoErro = [](const std::exception &e) {
        TratamentoErro t;
        t.encerra = false;
        TrataErro(e, t);
    };
    return previa;
}

}   // namespace zq

#include "core/dialogs/TelaOptImp.h"

#include "ui_TelaOptImp.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace zq {

namespace {
DialogoImpressao *registrada = nullptr;
}   // namespace

DialogoImpressao &telaOptImp()
{
    if (registrada)
        return *registrada;
    static TelaOptImp *propria = new TelaOptImp;   // lives as long as the program
    return *propria;
}

void registraTelaOptImp(DialogoImpressao *dialogo) { registrada = dialogo; }

TelaOptImp::TelaOptImp(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TelaOptImp>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(ui->cmdImprimir, &QPushButton::clicked, this, [this] {
        m_visualizar = false;
        accept();
    });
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
    const QString anterior = ui->cboImpressora->currentText();
    ui->cboImpressora->clear();
    const QStringList nomes = QPrinterInfo::availablePrinterNames();
    ui->cboImpressora->addItems(nomes);
    QString escolhida = nomes.contains(anterior) ? anterior : QPrinterInfo::defaultPrinterName();
    if (!nomes.contains(escolhida) && !nomes.isEmpty())
        escolhida = nomes.first();
    ui->cboImpressora->setCurrentText(escolhida);
    // Without an installed printer only the preview is possible.
    ui->cmdImprimir->setEnabled(!nomes.isEmpty());
    ui->cmdImprimir->setDefault(!nomes.isEmpty());
    ui->cmdVisualizar->setDefault(nomes.isEmpty());
}

bool TelaOptImp::mostraImpressao()
{
    carregaImpressoras();
    m_visualizar = false;
    return exec() == QDialog::Accepted;
}

int TelaOptImp::copias() const { return ui->txtCopias->value(); }

void TelaOptImp::defineCopias(int copias) { ui->txtCopias->setValue(copias); }

int TelaOptImp::orientacao() const
{
    return ui->optPaisagem->isChecked() ? OrientacaoPaisagem : OrientacaoRetrato;
}

void TelaOptImp::defineOrientacao(int orientacao)
{
    (orientacao == OrientacaoPaisagem ? ui->optPaisagem : ui->optRetrato)->setChecked(true);
}

QString TelaOptImp::impressoraEscolhida() const { return ui->cboImpressora->currentText(); }

std::shared_ptr<DestinoImpressao> TelaOptImp::destino() const
{
    return std::make_shared<DestinoImpressora>(impressoraEscolhida());
}

std::shared_ptr<DestinoImpressao> TelaOptImp::visualizacao() const
{
    if (!m_visualizar)
        return nullptr;
    return std::make_shared<DestinoVisualizacao>(impressoraEscolhida());
}

}   // namespace zq

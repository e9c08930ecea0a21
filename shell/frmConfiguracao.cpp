/*
 * Dialog that picks a connection file through volume, folder and file lists and edits its four
 * values. A volume change drives the folder list, and a folder change drives the file list; a
 * failure in either is shown and puts the focus back on the list that failed. A double click loads
 * a file into the boxes and records its path in m_arquivo. altera validates the boxes and then
 * their characters before writing to that path, and it disables itself after a successful write
 * until the next load.
 */
#include "shell/frmConfiguracao.h"

#include "ui_frmConfiguracao.h"

#include "shell/ArquivoConexao.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "shell/ConfiguracaoConexao.h"

#include <QDir>

namespace zq {

frmConfiguracao::frmConfiguracao(const QString &pasta, QWidget *parent)
    : Dialogo(parent), ui(std::make_unique<Ui::frmConfiguracao>())
{
    ui->setupUi(this);
    setModal(true);
    setFixedSize(size());
    // Only files matching *.ini are listed.
    ui->FileLocal->definePadrao(QStringLiteral("*.ini"));

    connect(ui->DriveLocal, &ListaVolumes::volumeMudou, this, [this](const QString &raiz) { mudaVolume(raiz); });
    connect(ui->DirLocal, &ListaPastas::pastaMudou, this, [this](const QString &caminho) { mudaPasta(caminho); });
    connect(ui->DirLocal, &ListaPastas::pastaInacessivel, this, [this](const QString &caminho, const ErroExecucao &e) {
        MostraErro(e, ContextoDispositivo + caminho);
        ui->DirLocal->setFocus(Qt::OtherFocusReason);
    });
    connect(ui->FileLocal, &QListWidget::itemDoubleClicked, this, [this] { protege([this] { carregaArquivo(); }); });

    // A starting folder that cannot be opened is reported, and construction carries on.
    ui->DriveLocal->defineVolume(pasta);
    try {
        ui->DirLocal->definePasta(pasta);
    } catch (const ErroExecucao &e) {
        MostraErro(e, ContextoDispositivo + pasta);
    }
    // The file list is filled for the starting folder by a direct call rather than by waiting on
    // pastaMudou.
    mudaPasta(ui->DirLocal->pasta());

    // Enter moves on only from a non-blank box. From the last box it goes to Altera, but only
    // while Altera is enabled.
    campo(ui->txtServidor).aoEnter([this] { enterCaixa(ui->txtServidor, ui->txtConexão); });
    campo(ui->txtConexão).aoEnter([this] { enterCaixa(ui->txtConexão, ui->txtIndicativo); });
    campo(ui->txtIndicativo).aoEnter([this] { enterCaixa(ui->txtIndicativo, ui->txtRotEsp); });
    campo(ui->txtRotEsp).aoEnter([this] {
        if (ui->cmdAltera->isEnabled())
            ui->cmdAltera->setFocus(Qt::OtherFocusReason);
    });

    conecta(ui->cmdAltera, [this] { altera(); });
    connect(ui->cmdFim, &QPushButton::clicked, this, [this] { fecha(); });
    connect(ui->cmdVerConexão, &QToolButton::clicked, this, [this] {
        QLineEdit *c = ui->txtConexão;
        c->setEchoMode(c->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
}

frmConfiguracao::~frmConfiguracao() = default;

void frmConfiguracao::mudaVolume(const QString &raiz)
{
    try {
        // Choosing a volume points the folder list at its root. If that fails, the focus returns
        // to the volume list so another can be picked.
        ui->DirLocal->definePasta(raiz);
    } catch (const ErroExecucao &e) {
        MostraErro(e, ContextoDispositivo + raiz);
        ui->DriveLocal->setFocus(Qt::OtherFocusReason);
    }
}

void frmConfiguracao::mudaPasta(const QString &caminho)
{
    try {
        ui->FileLocal->definePasta(caminho);
    } catch (const ErroExecucao &e) {
        // The file list is emptied on failure, so no file from the previous folder can still be
        // loaded.
        ui->FileLocal->clear();
        MostraErro(e, ContextoDispositivo + caminho);
        ui->DirLocal->setFocus(Qt::OtherFocusReason);
    }
}

void frmConfiguracao::enterCaixa(QWidget *caixa, QWidget *proxima)
{
    // The static_cast relies on every caller passing one of the line edits.
    const auto *texto = static_cast<QLineEdit *>(caixa);
    if (!texto->text().trimmed().isEmpty())
        proxima->setFocus(Qt::OtherFocusReason);
}

void frmConfiguracao::carregaArquivo()
{
    const QString caminho = ui->FileLocal->caminho();
    // With no selection nothing is loaded, and m_arquivo keeps the file loaded before.
    if (caminho.isEmpty())
        return;
    ValoresConexao v;
    try {
        // A read failure leaves both the boxes and m_arquivo untouched.
        v = LeValoresConexao(caminho);
    } catch (const ErroExecucao &e) {
        MostraErro(e);
        return;
    }
    m_arquivo = caminho;
    // Only values present in the file overwrite a box. A key missing from the file leaves whatever
    // the box already showed, which may be a value from a previous file.
    if (v.servidor)
        ui->txtServidor->setText(*v.servidor);
    if (v.conexao)
        ui->txtConexão->setText(*v.conexao);
    if (v.separador)
        ui->txtIndicativo->setText(*v.separador);
    if (v.rotinas)
        ui->txtRotEsp->setText(*v.rotinas);
    ui->cmdAltera->setEnabled(true);
    ui->cmdAltera->setFocus(Qt::OtherFocusReason);
}

void frmConfiguracao::altera()
{
    // Nothing is written until a file has been loaded.
    if (m_arquivo.isEmpty())
        return;
    // This array is indexed by the CampoConexao value, so positions 1 to 3 must follow that enum's
    // order. Position 0 belongs to Nenhum, which returns before the array is used.
    QLineEdit *caixas[] = {nullptr, ui->txtServidor, ui->txtConexão, ui->txtIndicativo};
    const CampoConexao falha = ValidaCampos(ui->txtServidor->text(), ui->txtConexão->text(), ui->txtIndicativo->text());
    if (falha != CampoConexao::Nenhum) {
        caixas[int(falha)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A character the file cannot hold is told before anything is written, by the box's label,
    // with the focus on that box and the character selected: a key replaces it, Delete removes it.
    // Focused before the box is shown, so that the window's activation after the box keeps the
    // selection.
    const std::pair<QLineEdit *, const QString &> rotulados[] = {
        {ui->txtServidor, chave::ServidorDados},
        {ui->txtConexão, chave::StringConexao},
        {ui->txtIndicativo, chave::SeparadorDecimal},
        {ui->txtRotEsp, chave::RotinasEspecificas},
    };
    // The boxes are checked in this order and only the first refused character is reported. The
    // rotinas box is included here, although ValidaCampos does not receive it.
    for (const auto &[caixa, rotulo] : rotulados) {
        const QString texto = caixa->text();
        const CaractereRecusado recusado = CaractereForaDoArquivo(texto);
        if (!recusado)
            continue;
        caixa->setFocus(Qt::OtherFocusReason);
        // This selects the refused character at the position and length that
        // CaractereForaDoArquivo reported.
        caixa->setSelection(int(recusado.posicao), int(recusado.tamanho));
        Informa(TextoRecusaCaractere(rotulo, texto, recusado));
        return;
    }
    ValoresConexao v;
    // All four values are set, so every key is written, including any the loaded file lacked.
    v.servidor = ui->txtServidor->text();
    v.conexao = ui->txtConexão->text();
    v.separador = ui->txtIndicativo->text();
    v.rotinas = ui->txtRotEsp->text();
    try {
        GravaArquivoConexao(m_arquivo, v);
    } catch (const ErroExecucao &e) {
        // The old file stays as it was; "&Altera" stays on for another try. A file that could not
        // be written is warned about as every failed save is (the file and the reason).
        TratamentoErro t;
        t.encerra = false;
        TrataErro(e, t);
        return;
    }
    // After a successful write Altera stays off until another file is loaded.
    ui->cmdAltera->setEnabled(false);
    ui->cmdFim->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

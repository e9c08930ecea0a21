/*
 * Dialog that drives the password change through the checks in TrocaSenha. The current-password
 * box is validated first, and only a match enables the new-password box. Only an accepted new
 * password enables Confirma, which validates both boxes again, writes and closes. Every close
 * passes through done, which emits fechada once with the new box's text and the end-the-run flag
 * gathered by encerra.
 */
#include "shell/frmAltSen.h"

#include "ui_frmAltSen.h"

#include "core/forms/Erros.h"
#include "core/forms/JanelasModais.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"
#include "shell/TrocaSenha.h"


namespace zq {

frmAltSen::frmAltSen(QWidget *parent, const QString &matricula, const QString &senhaAtual, std::function<bool()> falhou)
    : Dialogo(parent), ui(std::make_unique<Ui::frmAltSen>()), m_matricula(matricula), m_falhou(std::move(falhou))
{
    ui->setupUi(this);
    // The window is deleted on close, so the fechada signal is the caller's only result, and the
    // caller must not use the pointer after it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The title bar keeps its caption but loses the close, help and system-menu buttons.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
    setFixedSize(size());
    remontaNaAtivacao(true);
    ui->txtSenhaAnterior->setText(senhaAtual);

    // Entering the current box disables the new one, so a changed current password has to pass its
    // check again before a new one can be typed.
    campo(ui->txtSenhaAnterior)
        .checa([this](ModoValidacao m) { return checaAtual(m); })
        .aoEntrar([this] { ui->txtSenhaAtual->setEnabled(false); });
    campo(ui->txtSenhaAtual).checa([this](ModoValidacao m) { return checaNova(m); });

    conecta(ui->cmdConfirma, [this] { confirma(); });
    connect(ui->cmdFim, &QPushButton::clicked, this, [this] { fecha(); });
    // Toggles masking of the new password only, and puts the focus back in that box when it is
    // enabled.
    connect(ui->cmdVerSN, &QToolButton::clicked, this, [this] {
        QLineEdit *nova = ui->txtSenhaAtual;
        nova->setEchoMode(nova->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
        if (nova->isEnabled())
            nova->setFocus(Qt::OtherFocusReason);
    });
}

frmAltSen::~frmAltSen() = default;

bool frmAltSen::checaAtual(ModoValidacao modo)
{
    QString senha = ui->txtSenhaAnterior->text();
    SenhaAtual r;
    try {
        // senha comes back normalised and is written back to the box below, even when it does not
        // match.
        r = ConfereSenhaAtual(m_matricula, senha);
    } catch (const std::exception &e) {
        MostraErro(e);
        // A database error shows its box and closes the window without asking to end the run.
        encerra(false);
        return false;
    }
    ui->txtSenhaAnterior->setText(senha);
    // Only a mismatch counts as a failed attempt; an unknown user does not. When the caller's
    // counter says stop, the window closes with encerrar set.
    if (r == SenhaAtual::NaoConfere && m_falhou && m_falhou()) {
        encerra(true);
        return false;
    }
    if (r != SenhaAtual::Confere)
        return false;
    ui->txtSenhaAtual->setEnabled(true);
    // In silent mode the focus is left where it is.
    if (!emSilencio(modo))
        vaiPara(ui->txtSenhaAtual);
    return true;
}

bool frmAltSen::checaNova(ModoValidacao modo)
{
    QString nova = ui->txtSenhaAtual->text();
    const NovaSenha r = ConfereNovaSenha(nova, ui->txtSenhaAnterior->text(), sessao().ServidorDados);
    ui->txtSenhaAtual->setText(nova);
    if (r != NovaSenha::Aceita) {
        // Any broken rule disables Confirma again, so an accepted password that is then edited
        // into a bad one cannot be saved from the button.
        ui->cmdConfirma->setEnabled(false);
        return false;
    }
    ui->cmdConfirma->setEnabled(true);
    if (!emSilencio(modo))
        vaiPara(ui->cmdConfirma);
    return true;
}

void frmAltSen::confirma()
{
    // Both boxes are validated again before the write. m_fechada prevents a write once the window
    // has already closed.
    if (!consisteCampos({ui->txtSenhaAnterior, ui->txtSenhaAtual}) || m_fechada)
        return;
    {
        Ampulheta ampulheta;
        (void)GravaNovaSenha(m_matricula, ui->txtSenhaAtual->text());
    }
    fecha();
}

void frmAltSen::encerra(bool encerrar)
{
    // Once a request to end is recorded it stays, so a later encerra(false) cannot clear it.
    m_encerrar = m_encerrar || encerrar;
    fecha();
}

void frmAltSen::fecha() { close(); }

void frmAltSen::done(int resultado)
{
    if (ModalAcima(this))
        return;   // the handler that opened the modal window goes on in this dialog afterwards
    // m_fechada makes fechada fire at most once, even if done is reached again.
    if (!m_fechada) {
        m_fechada = true;
        emit fechada(ui->txtSenhaAtual->text(), m_encerrar);
    }
    Dialogo::done(resultado);
}

}   // namespace zq

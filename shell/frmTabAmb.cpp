#include "shell/frmTabAmb.h"

#include "ui_frmTabAmb.h"

#include "core/db/Sessao.h"
#include "core/forms/Erros.h"
#include "shell/ParametrosPrograma.h"

namespace zq {

frmTabAmb::frmTabAmb(QWidget *parent) : JanelaFilha(parent), ui(std::make_unique<Ui::frmTabAmb>())
{
    ui->setupUi(this);
    defineLegenda(QStringLiteral("Parâmetros para Telas"), EmpresaNaLegenda::Nome15);
    tecla(Qt::Key_F1, [] {});

    conecta(ui->cmdAlterar, [this] { altera(); });
    conecta(ui->cmdFim, [this] { fecha(); });

    carrega();
}

frmTabAmb::~frmTabAmb() = default;

void frmTabAmb::carrega()
{
    ui->cmdAlterar->setEnabled(false);
    const QString usuario = sessao().MatriculaUsuario;
    std::optional<QString> ambiente;
    try {
        ambiente = LeAmbienteTelas(usuario);
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    if (ambiente) {
        ui->chkAmbTelas->setChecked(*ambiente == QLatin1String("S"));
    } else {
        if (Grava(InsercaoAmbienteTelas(usuario, QStringLiteral("S"))) == StatusGravacao::Fatal)
            return;
        ui->chkAmbTelas->setChecked(true);
    }
    ui->cmdAlterar->setEnabled(true);
}

void frmTabAmb::altera()
{
    const QString valor = ui->chkAmbTelas->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    StatusGravacao status;
    {
        Ampulheta ampulheta;
        status = Grava(AlteracaoAmbienteTelas(sessao().MatriculaUsuario, valor));
    }
    if (status == StatusGravacao::Fatal)
        return;
    // The main window follows the new arrangement once it is stored.
    if (status == StatusGravacao::Gravado)
        sessao().OrganizaTelas = valor;
    fecha();
}

}   // namespace zq

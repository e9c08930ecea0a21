#include "shell/frmSobre.h"

#include "ui_frmSobre.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Mensagens.h"
#include "shell/CargaSessao.h"
#include "shell/CatalogoFuncoes.h"

#include <QGuiApplication>
#include <QScreen>

namespace zq {

frmSobre::frmSobre(QWidget *parent) : Dialogo(parent), ui(std::make_unique<Ui::frmSobre>())
{
    ui->setupUi(this);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
    setFixedSize(size());
    fechaComEsc();

    Ampulheta ampulheta;
    // The application title is the product name, so the module line stays empty.
    const QString produto = tituloAplicacao();
    ui->lblProduto->setText(produto);
    ui->lblVersao->setText(QStringLiteral("Versão ") + TextoVersao());
    ui->lblModulo->setText(ModuloCatalogo() != produto ? ModuloCatalogo() : QString());
    if (!telas().NomeTelaAtiva.isEmpty()) {
        ui->txtDescrição->setText(telas().TituloTelaAtiva);
        ui->txtPrograma->setText(telas().NomeTelaAtiva);
    }
    setWindowTitle(Legenda(QStringLiteral("Sobre"), EmpresaNaLegenda::Abreviada));

    conecta(ui->cmdCarga, [this] { carga(); });
    conecta(ui->cmdok, [this] { fecha(); });
}

frmSobre::~frmSobre() = default;

void frmSobre::showEvent(QShowEvent *e)
{
    Dialogo::showEvent(e);
    centraliza();
    ui->cmdok->setFocus(Qt::OtherFocusReason);
}

void frmSobre::centraliza()
{
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}

void frmSobre::carga()
{
    if (!CarregaCatalogoMenu()) {
        fecha();   // the program is ending
        return;
    }
    ui->cmdok->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

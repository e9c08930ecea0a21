#include "shell/frmSobre.h"

#include "ui_frmSobre.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Mensagens.h"
#include "shell/CargaSessao.h"
#include "shell/CatalogoFuncoes.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <initializer_list>

namespace zq {

frmSobre::frmSobre(QWidget *parent) : Dialogo(parent), ui(std::make_unique<Ui::frmSobre>())
{
    ui->setupUi(this);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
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
    alargaParaLegenda();
    setFixedSize(size());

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

void frmSobre::alargaParaLegenda()
{
    // The caption of a window holds the user and the company's name: the box grows by what the
    // text needs beyond its field (up to the screen's width), and the text shows from its start.
    QLineEdit *campo = ui->txtDescrição;
    const int margens = 2 * 2 + 2;   // the field's own side margins, and a pixel of air each side
    const int precisa = campo->fontMetrics().horizontalAdvance(campo->text()) + margens;
    int cresce = precisa - campo->width();
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        cresce = std::min(cresce, tela->availableGeometry().width() - 40 - width());
    campo->setCursorPosition(0);
    if (cresce <= 0)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->txtDescrição, ui->txtPrograma, ui->Line1, ui->Line2})
        w->resize(w->width() + cresce, w->height());
    for (QWidget *w : std::initializer_list<QWidget *>{ui->Picture2, ui->Line4, ui->cmdok})
        w->move(w->x() + cresce, w->y());
    resize(width() + cresce, height());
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

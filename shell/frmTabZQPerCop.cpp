/*
 * Builds the window that copies one user's grants to every active user whose code lies in a typed
 * range. The source code and name arrive in the constructor and are only shown. The two bounds are
 * cleaned when the cursor leaves them and padded before the check. copia hands source, bounds and
 * the add-or-replace choice to CopiaAutorizacoes and turns its result flags into warnings. limpa
 * resets the range to its default.
 */
#include "shell/frmTabZQPerCop.h"

#include "ui_frmTabZQPerCop.h"

#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "shell/Autorizacoes.h"

namespace zq {

namespace {
// The default upper bound that limpa writes: fifteen characters, the same width validaIntervalo
// pads both bounds to.
const QString FinalPadrao = QStringLiteral("ZZZZZZZZZZZZZZZ");
}

frmTabZQPerCop::frmTabZQPerCop(const QString &origem, const QString &nome, QWidget *parent)
    : JanelaFilha(parent), ui(std::make_unique<Ui::frmTabZQPerCop>())
{
    ui->setupUi(this);
    ui->txtCódigo->setText(origem);
    ui->txtNome->setText(nome);

    // Builds one leave handler per field, each rewriting that field's own text through TiraAspas.
    const auto tiraAspas = [](QLineEdit *c) { return [c] { c->setText(TiraAspas(c->text())); }; };
    campo(ui->txtMatriculaInicial)
        .proximo({ui->txtMatriculaFinal})
        .aoSair(tiraAspas(ui->txtMatriculaInicial))
        .seletor([this] { abreListaUsuarios(); });
    campo(ui->txtMatriculaFinal)
        .proximo({ui->cmdIncluir, ui->cmdFim})
        .aoSair(tiraAspas(ui->txtMatriculaFinal))
        .seletor([this] { abreListaUsuarios(); });
    conecta(ui->cmdIncluir, [this] { copia(); });
    conecta(ui->cmdLimpar, [this] { limpa(); });
    conecta(ui->cmdFim, [this] { fecha(); });
    ui->cmdIncluir->setEnabled(true);
}

frmTabZQPerCop::~frmTabZQPerCop() = default;

// Both bounds are rewritten in their fields before they are compared, so the copy later reads the
// padded forms. A start above the end fails with the focus on the end field.
bool frmTabZQPerCop::validaIntervalo()
{
    // The bounds as typed: no change of case, compared by character code.
    ui->txtMatriculaInicial->setText(PreencheTexto(ui->txtMatriculaInicial->text(), 15));
    ui->txtMatriculaFinal->setText(PreencheTexto(ui->txtMatriculaFinal->text(), 15));
    if (ui->txtMatriculaInicial->text() > ui->txtMatriculaFinal->text())
        return falha(autorizacao::TextoIntervaloInvertido, ui->txtMatriculaFinal);
    return true;
}

void frmTabZQPerCop::copia()
{
    // Navigation stays off for the whole copy. Each return path below except the fatal one turns
    // it back on.
    DesabilitaNavegacao(this, QStringLiteral("N"));
    if (!validaIntervalo()) {
        HabilitaNavegacao(this, QStringLiteral("N"));
        return;
    }
    ui->cmdIncluir->setEnabled(false);
    ResultadoCopia r;
    {
        Ampulheta ampulheta;
        // The hourglass lives only for this call, so any warning below shows without it.
        r = CopiaAutorizacoes(ui->txtCódigo->text(), ui->txtMatriculaInicial->text(), ui->txtMatriculaFinal->text(),
                              ui->chkSubstituir->isChecked() ? ModoCopia::Substitui : ModoCopia::Acrescenta);
    }
    // On a fatal result the method returns with navigation and the include button still disabled.
    if (r.fatal)
        return;
    // No target in the range takes precedence over an empty source. Only one of the two warnings
    // is shown.
    if (r.semDestinos)
        Aviso(autorizacao::TextoSemDestinos);
    else if (r.origemVazia)
        Aviso(autorizacao::TextoOrigemSemConcessoes);
    HabilitaNavegacao(this, QStringLiteral("N"));
    ui->cmdIncluir->setEnabled(true);
    ui->cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmTabZQPerCop::limpa()
{
    ui->cmdIncluir->setEnabled(false);
    ui->txtMatriculaInicial->clear();
    ui->txtMatriculaFinal->setText(FinalPadrao);
    ui->chkSubstituir->setChecked(false);
    ui->cmdIncluir->setEnabled(true);
    ui->txtMatriculaInicial->setFocus(Qt::OtherFocusReason);
}

void frmTabZQPerCop::abreListaUsuarios()
{
    AbreListaEscolha(QStringLiteral("Selecione uma Matrícula"), ListaUsuariosAtivos());
}

}   // namespace zq

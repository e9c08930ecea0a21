/*
 * Copies the notes of the order carried over from the notes window onto the other orders of the
 * same service whose numbers fall in a range. abre fills the read-only fields from frmMovZQOeb and
 * shows this window as its child; "&Incluir" pads and checks the range (ConsisteFaixa), asks
 * OrdensDestino for the target orders and passes them to CopiaObservacao, whose result says
 * whether and where the copy stopped. "&Limpar" puts the range back to its empty start and default
 * end.
 */
#include "shipping/frmMovZQObsCop.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "shipping/frmMovZQOeb.h"
#include "stock/PostoEstoque.h"

namespace zq {

using namespace observacoes;

namespace {
// The range's default end, written back by limpa.
const QString FinalPadrao = QStringLiteral("9999999999");
}

frmMovZQObsCop::frmMovZQObsCop(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    defineLegenda(QStringLiteral("Copiar Observação"), EmpresaNaLegenda::Abreviada);

    // Neither range field is checked on Enter.
    campo(ui.txtOrdemExpInicial).proximo({ui.txtOrdemExpFinal}).seletor([this] { abreEscolhaOrdem(); });
    campo(ui.txtOrdemExpFinal).proximo({ui.cmdIncluir, ui.cmdFim}).seletor([this] { abreEscolhaOrdem(); });
    conecta(ui.cmdIncluir, [this] { inclui(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });
    // F1 is bound to an empty action, so the key does nothing in this window.
    tecla(Qt::Key_F1, [] {});
    ui.txtOrdemExpInicial->setFocus(Qt::OtherFocusReason);
}

// The six values copied here are what atendimento() and inclui read later; nothing is read back
// from the notes window after this.
frmMovZQObsCop *frmMovZQObsCop::abre(frmMovZQOeb &notas)
{
    auto *w = new frmMovZQObsCop;
    w->ui.txtUnidade->setText(notas.ui.txtUnidade->text());
    w->ui.txtTipoEmpresa->setText(notas.ui.txtTipoEmpresa->text());
    w->ui.txtCódigoEmpresa->setText(notas.ui.txtCódigoEmpresa->text());
    w->ui.lblNomeEmpresa->setText(notas.ui.lblNomeEmpresa->text());
    w->ui.txtAtendimento->setText(notas.ui.txtAtendimento->text());
    w->ui.txtOrdemExp->setText(notas.ui.txtOrdemExp->text());
    notas.abreFilha(w, Devolucao::Simples);
    return w;
}

// Empty when ChaveAtendimento::de builds no key from the fields; then abreEscolhaOrdem opens no
// list and inclui finds no target orders.
std::optional<ChaveAtendimento> frmMovZQObsCop::atendimento() const
{
    return ChaveAtendimento::de(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text(),
                                ui.txtAtendimento->text());
}

void frmMovZQObsCop::abreEscolhaOrdem()
{
    if (const std::optional<ChaveAtendimento> a = atendimento())
        AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                         SqlListaOrdensAtendimento(*a, sessao().ServidorDados));
}

bool frmMovZQObsCop::ConsisteFaixa()
{
    // QString::compare orders text, not numbers, so the comparison below relies on both ends being
    // padded the same way before it runs.
    ui.txtOrdemExpInicial->setText(NumeroFaixa(ui.txtOrdemExpInicial->text()));
    ui.txtOrdemExpFinal->setText(NumeroFaixa(ui.txtOrdemExpFinal->text()));
    if (QString::compare(ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()) > 0)
        return falha(TextoFaixaCopiaInvertida, ui.txtOrdemExpFinal);
    return true;
}

void frmMovZQObsCop::inclui()
{
    // "&Limpar" and "&Fim" are off while the copy is prepared; a failed range check gives them
    // back and leaves "&Incluir" as it was.
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    if (!ConsisteFaixa()) {
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
        return;
    }
    ui.cmdIncluir->setEnabled(false);
    {
        Ampulheta ampulheta;
        const PostoEstoque posto = PostoEstoque::daSessao();
        const std::optional<ChaveAtendimento> a = atendimento();
        std::optional<FaixaCopia> faixa;
        QStringList destinos;
        // Without a key, destinos stays empty and the no-orders message is shown, so faixa is only
        // dereferenced when it was set.
        if (a) {
            faixa = FaixaCopia{*a, ui.txtOrdemExp->text(), ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()};
            destinos = OrdensDestino(posto, *faixa);
        }
        if (destinos.isEmpty()) {
            Aviso(TextoSemOrdensCopia);
        } else {
            try {
                const ResultadoCopia r = CopiaObservacao(posto, *faixa, destinos);
                // A lock or a duplicate key stops the copy; the duplicate names the order where it
                // stopped.
                if (r.parada == ParadaCopia::Bloqueio)
                    Aviso(TextoRegistroBloqueado);
                else if (r.parada == ParadaCopia::ChaveDuplicada)
                    Aviso(TextoCopiaInterrompida(r.ordemParada));
            } catch (const std::exception &e) {
                // On a fatal reaction the method returns before the buttons below are enabled
                // again.
                if (TrataErro(e, tratamento()) == Reacao::Fatal)
                    return;
            }
        }
    }
    // Reached after a copy, an empty target list or a non-fatal error alike.
    for (QPushButton *b : {ui.cmdLimpar, ui.cmdFim, ui.cmdIncluir})
        b->setEnabled(true);
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovZQObsCop::limpa()
{
    ui.txtOrdemExpInicial->clear();
    // Clearing also enables "&Incluir" again, which a finished copy leaves on anyway.
    ui.txtOrdemExpFinal->setText(FinalPadrao);
    ui.cmdIncluir->setEnabled(true);
    ui.txtOrdemExpInicial->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

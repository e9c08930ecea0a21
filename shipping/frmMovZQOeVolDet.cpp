/*
 * Edits one volume of a shipping order. `abre` fills the fields from the list row,
 * `checaQuantidade` keeps the typed quantity within the item's quantity on the order, and
 * `altera`, `exclui` and `volta` act on the volume through the volumes module, using the key that
 * `chaveVolume` rebuilds from the fields on each call. `txtQuantidadeOld` holds the last stored
 * quantity. The check subtracts it from the item's volume total, and a closed order puts it back
 * into the field. Buttons are turned off around each database call and on again afterwards, unless
 * the error handler answers `Fatal`.
 */
#include "shipping/frmMovZQOeVolDet.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "shipping/FormatosNumero.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

// The largest quantity the field takes.
const Decimal QuantidadeMaxima(922337203685477LL);

// Builds the warning "Quantidade do Produto em volumes: <volumes><meio><ordem>, verifique e
// corrija", with both amounts in FormatoQuantidade; `meio` says whether the volumes exceed or fall
// short of the order.
QString TextoSomas(const Decimal &volumes, const QString &meio, const Decimal &ordem)
{
    return QStringLiteral("Quantidade do Produto em volumes: ") + volumes.formata(FormatoQuantidade) + meio
           + ordem.formata(FormatoQuantidade) + QStringLiteral(", verifique e corrija");
}

// A quantity as the field shows it ("24,000"); the saved one is read alike.
std::optional<Decimal> quantidadeLida(const QString &texto) { return Decimal::leRegional(texto); }

}   // namespace

frmMovZQOeVolDet::frmMovZQOeVolDet(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    defineLegenda(QStringLiteral("Detalhe do Volume da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);

    campo(ui.txtQuantidade).checa([this](ModoValidacao m) { return checaQuantidade(m); });
    conecta(ui.cmdAlterar, [this] { altera(); });
    conecta(ui.cmdExcluir, [this] { exclui(); });
    // "&Limpar" changes nothing here.
    conecta(ui.cmdLimpar, [] {});
    conecta(ui.cmdFim, [this] { volta(); });
    // No picker and no help document of its own.
    tecla(Qt::Key_F2, [] {});
    tecla(Qt::Key_F1, [] {});
    ui.txtQuantidade->setFocus(Qt::OtherFocusReason);
}

frmMovZQOeVolDet *frmMovZQOeVolDet::abre(JanelaFilha &lista, const Volume &v)
{
    auto *w = new frmMovZQOeVolDet;
    w->ui.txtUnidade->setText(v.unidade);
    w->ui.txtTipoEmpresa->setText(v.tipoDepositante);
    w->ui.txtCódigoEmpresa->setText(v.depositante);
    w->ui.lblNomeEmpresa->setText(v.nomeDepositante);
    w->ui.txtOrdemExp->setText(v.ordem);
    w->ui.txtVolume->setText(v.volume);
    w->ui.txtProduto->setText(v.produto);
    w->ui.txtDescProduto->setText(v.descricao);
    w->ui.txtUnidadeMedida->setText(v.unidadeMedida);
    w->ui.txtPesoBruto->setText(v.pesoBruto);
    w->ui.txtQuantidade->setText(v.quantidade);
    w->ui.txtQuantidadeOld->setText(v.quantidade);
    // The row's "DD/MM/YYYY" is handed to the date field as "DDMMYYYY".
    w->ui.txtEmissão->defineValor(QString(v.emissao).remove(QLatin1Char('/')));
    w->ui.lblMatricula->setText(v.matricula);
    w->ui.cmdLimpar->setEnabled(true);
    lista.abreFilha(w, Devolucao::PChave);
    return w;
}

volumes::ChaveVolume frmMovZQOeVolDet::chaveVolume() const
{
    // The depositor key comes from the logged company, the unit and the depositor code; the
    // product text has its quotes stripped by TiraAspas before it joins the order and volume
    // numbers.
    return volumes::ChaveVolume{
        atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text()),
        ui.txtOrdemExp->text(), ui.txtVolume->text(), TiraAspas(ui.txtProduto->text())};
}

bool frmMovZQOeVolDet::checaQuantidade(ModoValidacao modo)
{
    const std::optional<Decimal> nova = quantidadeLida(ui.txtQuantidade->text());
    // Rejects text that does not read as a quantity, zero, negatives and anything above
    // QuantidadeMaxima.
    if (!nova || nova->sinal() <= 0 || *nova > QuantidadeMaxima)
        return falha(TextoQuantidadeInvalida, nullptr, TipoCaixa::Simples);
    const std::optional<Decimal> salva = quantidadeLida(ui.txtQuantidadeOld->text());
    // The sum is checked only when the quantity changed or the saved one is unreadable. Example:
    // the item's volumes add up to 30, including this volume's saved 10, and 15 is typed: 30 + 15
    // - 10 = 35, which fails if the order holds 32.
    if (!salva || *nova != *salva) {
        const volumes::SomasItem s = volumes::Somas(PostoEstoque::daSessao(), chaveVolume());
        const Decimal total = s.volumes + *nova - salva.value_or(Decimal());
        if (total > s.ordem)
            return falha(TextoSomas(total, QStringLiteral(" excede quantidade do Produto na Ordem de Expedição: "), s.ordem),
                         nullptr, TipoCaixa::Simples);
    }
    // Writes the accepted quantity back in its display format.
    ui.txtQuantidade->setText(nova->formata(FormatoQuantidade));
    // Only an interactive check moves the focus: to "&Alterar", else to the closing button, else
    // nowhere.
    if (!emSilencio(modo)) {
        if (ui.cmdAlterar->isEnabled())
            vaiPara(ui.cmdAlterar);
        else if (ui.cmdFim->isEnabled())
            vaiPara(ui.cmdFim);
        else
            vaiPara(nullptr);
    }
    return true;
}

bool frmMovZQOeVolDet::ConsisteCampos()
{
    // Reruns the same check in silent mode, so a save does not move the focus.
    return valida(ui.txtQuantidade, ModoValidacao::Silencioso);
}

void frmMovZQOeVolDet::altera()
{
    // Navigation is off while the change runs, and comes back at once if the check fails.
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    if (!ConsisteCampos()) {
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
        return;
    }
    {
        Ampulheta ampulheta;
        ui.cmdAlterar->setEnabled(false);
        ui.cmdExcluir->setEnabled(false);
        try {
            // The silent check has just accepted this text, so it reads as a quantity here.
            const Decimal quantidade = *quantidadeLida(ui.txtQuantidade->text());
            const volumes::DesfechoVolume d = volumes::AlteraVolume(PostoEstoque::daSessao(), chaveVolume(), quantidade);
            if (d == volumes::DesfechoVolume::Feito) {
                // The stored quantity becomes the new baseline that the next check subtracts.
                ui.txtQuantidadeOld->setText(ui.txtQuantidade->text());
            } else if (d == volumes::DesfechoVolume::Encerrada) {
                // Closed by another station: the volume stays as the closing left it.
                ampulheta.restaura();
                // Returns early: the old quantity is restored and "&Alterar" and "&Excluir" stay
                // off.
                ui.txtQuantidade->setText(ui.txtQuantidadeOld->text());
                Aviso(volumes::TextoVolumeOrdemEncerrada);
                ui.cmdLimpar->setEnabled(true);
                ui.cmdFim->setEnabled(true);
                ui.cmdFim->setFocus(Qt::OtherFocusReason);
                return;
            } else {
                // Any other outcome warns and then falls through, so all buttons come back on.
                Aviso(TextoVolumeNaoEncontrado);
            }
        } catch (const std::exception &e) {
            // A fatal reaction returns with every button still off.
            if (TrataErro(e, tratamento()) == Reacao::Fatal)
                return;
        }
    }
    for (QPushButton *b : {ui.cmdAlterar, ui.cmdExcluir, ui.cmdLimpar, ui.cmdFim})
        b->setEnabled(true);
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovZQOeVolDet::exclui()
{
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    // Read only when the call returned; a thrown error leaves the method earlier.
    volumes::DesfechoVolume d = volumes::DesfechoVolume::NaoEncontrado;
    {
        Ampulheta ampulheta;
        try {
            d = volumes::ExcluiVolume(PostoEstoque::daSessao(), chaveVolume());
        } catch (const std::exception &e) {
            // After a non-fatal error only navigation returns; the volume can no longer be changed
            // or deleted here.
            ui.cmdAlterar->setEnabled(false);
            ui.cmdExcluir->setEnabled(false);
            if (TrataErro(e, tratamento()) == Reacao::Fatal)
                return;
            ui.cmdLimpar->setEnabled(true);
            ui.cmdFim->setEnabled(true);
            return;
        }
    }
    ui.cmdLimpar->setEnabled(true);
    ui.cmdFim->setEnabled(true);
    // A volume tied to a shipping volume stays, and "&Alterar" and "&Excluir" keep the state they
    // had.
    if (d == volumes::DesfechoVolume::Vinculado) {
        Aviso(TextoVolumeVinculado);
        ui.cmdFim->setFocus(Qt::OtherFocusReason);
        return;
    }
    // After a deletion, a missing volume or a closed order there is nothing left to edit.
    ui.cmdAlterar->setEnabled(false);
    ui.cmdExcluir->setEnabled(false);
    if (d == volumes::DesfechoVolume::NaoEncontrado)
        Aviso(TextoVolumeNaoEncontrado);
    else if (d == volumes::DesfechoVolume::Encerrada)
        Aviso(volumes::TextoVolumeOrdemEncerrada);
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovZQOeVolDet::volta()
{
    // An excess keeps the window open and turns editing back on so it can be corrected; a
    // shortfall is only reported before closing. Example: volumes 40 against order 36 stays open;
    // 30 against 36 informs and closes.
    const volumes::SomasItem s = volumes::Somas(PostoEstoque::daSessao(), chaveVolume());
    if (s.volumes > s.ordem) {
        Informa(TextoSomas(s.volumes, QStringLiteral(" excede a quantidade do Produto na Ordem de Expedição: "), s.ordem));
        ui.cmdAlterar->setEnabled(true);
        ui.cmdExcluir->setEnabled(true);
        return;
    }
    if (s.volumes < s.ordem)
        Informa(TextoSomas(s.volumes, QStringLiteral(" menor a quantidade do Produto na Ordem de Expedição: "), s.ordem));
    fecha();
}

}   // namespace zq

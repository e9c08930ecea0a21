/*
 * Drives the transfer of one item's lot from one location to another. m_origem is bound to the
 * origin fields and labels and given the grid loader, the disable hook and the destination field.
 * The window adds the destination check, the grid double-click that fills origin, lot and
 * quantity, and the Transfere, Limpar and Fim buttons. Any change in the origin chain or any entry
 * into the destination field disables "&Transfere". In this file only checaDestino enables it
 * again, so a transfer always follows a destination check made after the last such change.
 */
#include "stock/frmMovZQLoc.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/Consultas.h"
#include "stock/Bloqueios.h"
#include "stock/ConsultasEstoque.h"
#include "stock/QuantidadeEmbalagem.h"
#include "stock/ParteOrigem.h"
#include "stock/Transferencia.h"

#include <QLineEdit>

namespace zq {

frmMovZQLoc::frmMovZQLoc(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Transferência de Material por Item"), EmpresaNaLegenda::Abreviada);
        ui.cmdAlterar->setEnabled(false);
        // The unit is read once and used by every lookup and by the transfer itself.
        m_origem.unidade = ObtemUnidadeBase();
        // The package size is 1 until an item is accepted.
        m_origem.embalagem = Decimal(1);
    }
    // The grid's column-click sort keeps its direction in m_direcao.
    estoque::DefineOrdenacaoEstoqueLocais(*ui.grdconsulta, &m_direcao);

    const auto desabilita = [this] { desabilitaTransfere(); };
    m_origem.liga({ui.txtCodigoItem, ui.txtLocalização, ui.txtLote, ui.txtQuantidade, ui.lblDescProduto, ui.lblCodigoItem,
                   ui.lblLocalização},
                  [this] { carregaGrade(); }, desabilita, ui.txtNovaLocalização);
    // Entering the destination field disables Transfere. Leaving the field must therefore pass
    // checaDestino again before anything can post.
    campo(ui.txtNovaLocalização)
        .checa([this](ModoValidacao m) { return checaDestino(m); })
        .proximo({ui.cmdAlterar, ui.cmdFim})
        .aoEntrar(desabilita)
        .seletor([this] { AbreListaEscolha(QStringLiteral("Selecione uma Localização"), estoque::ListaLocais(m_origem.unidade)); });

    // The chains run whether the user or the program changes a field.
    connect(ui.txtCodigoItem, &QLineEdit::textChanged, this, [this] {
        // Clearing the location fires that field's own handler, which clears lot and quantity. An
        // item change thus empties the whole origin.
        desabilitaTransfere();
        ui.txtLocalização->clear();
        ui.txtNovaLocalização->clear();
        // The grid shows the previous item's stock, so it is hidden until the next load.
        ui.grdconsulta->setVisible(false);
        ui.grdconsulta->setEnabled(false);
    });
    connect(ui.txtLocalização, &QLineEdit::textChanged, this, [this] {
        desabilitaTransfere();
        ui.txtLote->clear();
        ui.txtQuantidade->clear();
    });
    // A quantity belongs to one lot, so a different lot voids it.
    connect(ui.txtLote, &QLineEdit::textChanged, this, [this] { ui.txtQuantidade->clear(); });

    connect(ui.grdconsulta, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { escolheLinha(linha); });
    });
    conecta(ui.cmdAlterar, [this] { transfere(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });
}

estoque::RotulosTotais frmMovZQLoc::totais() const
{
    // Built on each call from the four total labels, and shared by the grid load and by limpa.
    return {ui.lblTotalemEstq, ui.lblTotalInativo, ui.lblTotalBloqueado, ui.lblTotalemExpedição};
}

void frmMovZQLoc::desabilitaTransfere() { ui.cmdAlterar->setEnabled(false); }

void frmMovZQLoc::carregaGrade()
{
    estoque::CarregaEstoqueLocalizacoes(*this, 1, m_origem.unidade, ui.txtCodigoItem->text(), m_origem.embalagem, totais());
}

// --- checks ---------------------------------------------------------------------------------

bool frmMovZQLoc::checaDestino(ModoValidacao)
{
    const QString destino = ui.txtNovaLocalização->text();
    // The trimmed texts are compared before padding, so "A1" and "A1" padded with blanks count as
    // the same location. When both fields are blank, this message comes before the blank-field
    // message below.
    if (destino.trimmed() == ui.txtLocalização->text().trimmed())
        return falha(QStringLiteral("Código da Localização destino e igual a origem, verifique e corrija."));
    if (destino.trimmed().isEmpty())
        return falha(QStringLiteral("Código de Localização destino inválido, não pode estar em branco."));
    // The field is given the padded text. Both the lookup and the later transfer read this padded
    // form.
    ui.txtNovaLocalização->setText(PreencheTexto(destino, 10));
    // An empty result means the location does not exist for this unit.
    if (sessao().banco().openRecordset(estoque::LeituraLocalUnidade(m_origem.unidade, ui.txtNovaLocalização->text())).isEmpty())
        return falha(QStringLiteral("Código de Localização destino inválido, verifique e corrija."));
    ui.cmdAlterar->setEnabled(true);
    return true;
}

// --- grid -------------------------------------------------------------------------------------

void frmMovZQLoc::escolheLinha(int linha)
{
    Grade &g = *ui.grdconsulta;
    // A row with no stock is refused with the item message, and no field is changed.
    if (estoque::LinhaSemEstoque(g, linha)) {
        falha(estoque::TextoSemEstoqueItem, ui.txtCodigoItem);
        return;
    }
    // The quantity comes from the row's hidden key: the shown text groups thousands.
    const Decimal quantidade = estoque::QuantidadeDaLinha(g, linha);
    ui.txtLocalização->setText(g.textMatrix(linha, estoque::coluna::Localizacao));
    ui.txtLote->setText(g.textMatrix(linha, estoque::coluna::Lote));
    ui.txtQuantidade->setText(quantidade.formata(estoque::FormatoInteiro));
    // The lot's stock is stored before the location is validated, so the quantity check has the
    // limit it compares against.
    m_origem.estoqueLote = quantidade;
    // The location is validated silently. If it fails, focus stays where it is and the destination
    // is not offered.
    if (!valida(ui.txtLocalização, ModoValidacao::Silencioso))
        return;
    pintaRotulo(ui.txtCodigoItem);
    ui.txtNovaLocalização->setFocus(Qt::OtherFocusReason);
}

// --- buttons ----------------------------------------------------------------------------------

void frmMovZQLoc::transfere()
{
    // Every refusal path re-enables navigation. The Erro and Fatal returns leave it disabled,
    // since those paths end the program.
    DesabilitaNavegacao(this, QStringLiteral("N"));
    if (!consisteCampos({ui.txtCodigoItem, ui.txtLocalização, ui.txtLote, ui.txtQuantidade, ui.txtNovaLocalização})) {
        HabilitaNavegacao(this, QStringLiteral("N"));
        return;
    }
    try {
        // A missing unit only warns. The code then falls through to re-enable navigation and
        // reload the grid.
        if (!ExisteUnidade(sessao().EmpresaLogada, m_origem.unidade)) {
            Aviso(estoque::TextoUnidadeAusente);
        } else {
            desabilitaTransfere();
            dica(QStringLiteral("Transferindo..."));
            const QString item = ui.txtCodigoItem->text();
            // The same item is passed as origin and destination item, so only the location
            // changes.
            if (TransfereEstoque(PostoEstoque::daSessao(), m_origem.unidade, item, ui.txtLocalização->text(), ui.txtLote->text(),
                                 m_origem.quantidade, ui.txtNovaLocalização->text(), item, programa::TransferenciaLocais)
                == ResultadoPostagem::Erro)
                return;   // the error box was shown and the program is ending
        }
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    // Disabled again, so a second transfer needs a fresh destination check.
    desabilitaTransfere();
    HabilitaNavegacao(this, QStringLiteral("N"));
    // After a lost connection its box was the one box (or the transfer stands and only its
    // release met the loss): the grid stays as it was until the user's next action opens the
    // connection again.
    if (!sessao().banco().isBroken())
        carregaGrade();
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

// The explicit clears repeat what the textChanged chains would do, and also clear the description
// and the totals.
void frmMovZQLoc::limpa()
{
    {
        Ampulheta ampulheta;
        ui.grdconsulta->setVisible(false);
        ui.grdconsulta->setEnabled(false);
        desabilitaTransfere();
        ui.txtCodigoItem->clear();
        ui.lblDescProduto->clear();
        ui.txtLocalização->clear();
        ui.txtLote->clear();
        ui.txtQuantidade->clear();
        ui.txtNovaLocalização->clear();
        totais().limpa();
        // The package size is set back to 1, as it was when the window loaded.
        m_origem.embalagem = Decimal(1);
    }
    ui.txtCodigoItem->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

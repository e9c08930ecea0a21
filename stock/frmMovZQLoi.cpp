/*
 * Drives the transfer of a lot from one item into another item, optionally at another location.
 * m_origem handles the origin fields and their grid (grdconsulta), in the same way as in the
 * transfer between locations. This window adds the destination item, its own stock grid
 * (grdconsultaT), its package size and the destination location. Two textChanged chains keep the
 * parts consistent: a new origin item empties the whole destination, and a new destination item
 * empties the destination location. Any change disables "&Transfere", and in this file only
 * checaDestino enables it. The transfer sends both item codes and reloads both grids when the
 * connection still stands.
 */
#include "stock/frmMovZQLoi.h"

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

namespace {

// The destination item's line: one blank before each label.
const QString SeparadorDestino = QStringLiteral(" ");

}   // namespace

frmMovZQLoi::frmMovZQLoi(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Transferência de Material entre Itens"), EmpresaNaLegenda::Abreviada);
        ui.cmdAlterar->setEnabled(false);
        m_origem.unidade = ObtemUnidadeBase();
        m_origem.embalagem = Decimal(1);
        // The destination package size starts at 1, like the origin's, and each is replaced when
        // its item is accepted.
        m_embalagemDestino = Decimal(1);
    }
    // Both grids are given the same m_direcao, so they share one sort-direction state.
    estoque::DefineOrdenacaoEstoqueLocais(*ui.grdconsulta, &m_direcao);
    estoque::DefineOrdenacaoEstoqueLocais(*ui.grdconsultaT, &m_direcao);

    const auto desabilita = [this] { desabilitaTransfere(); };
    // The location list depends only on the unit, so F2 in the destination location lists every
    // location of that unit.
    const auto listaLocais = [this] {
        AbreListaEscolha(QStringLiteral("Selecione uma Localização"), estoque::ListaLocais(m_origem.unidade));
    };

    // The origin part.
    m_origem.liga({ui.txtCodigoItem, ui.txtLocalização, ui.txtLote, ui.txtQuantidade, ui.lblDescProduto, ui.lblCodigoItem,
                   ui.lblLocalização},
                  [this] { carregaLocalizacoes(); }, desabilita, ui.txtCodigoItemDest);

    // The destination.
    campo(ui.txtCodigoItemDest)
        .checa([this](ModoValidacao m) { return checaItemDestino(m); })
        .rotulo(ui.lblCodigoItemDest)
        .proximo({ui.txtNovaLocalização})
        .aoEntrar([this] {
            // Entering the destination item field reloads its grid from the text currently shown,
            // even before the check runs.
            desabilitaTransfere();
            carregaLocalizacoesDestino();
        })
        .seletor([] { AbreListaEscolha(QStringLiteral("Selecione uma Código de Item"), estoque::ListaItens()); });
    // Entering the destination location disables Transfere, so leaving it must pass checaDestino
    // again.
    campo(ui.txtNovaLocalização)
        .checa([this](ModoValidacao m) { return checaDestino(m); })
        .rotulo(ui.lblNovaLocalização)
        .proximo({ui.cmdAlterar, ui.cmdFim})
        .aoEntrar(desabilita)
        .seletor(listaLocais);

    // The chains run whether the user or the program changes a field.
    connect(ui.txtCodigoItem, &QLineEdit::textChanged, this, [this] {
        // Clearing the destination item also fires its own handler (below). That handler clears
        // the new location and hides grdconsultaT, so a new origin item resets the whole
        // destination side.
        desabilitaTransfere();
        ui.txtLocalização->clear();
        ui.txtCodigoItemDest->clear();
        ui.lblDescProdutoDest->clear();
        ui.txtNovaLocalização->clear();
        ui.grdconsulta->setVisible(false);
        ui.grdconsulta->setEnabled(false);
    });
    // Clearing the lot fires its handler, which clears quantity once more. The duplicate clear is
    // harmless.
    connect(ui.txtLocalização, &QLineEdit::textChanged, this, [this] {
        desabilitaTransfere();
        ui.txtLote->clear();
        ui.txtQuantidade->clear();
    });
    connect(ui.txtLote, &QLineEdit::textChanged, this, [this] { ui.txtQuantidade->clear(); });
    // The destination location was chosen for the previous destination item, so it is dropped
    // together with that item's grid.
    connect(ui.txtCodigoItemDest, &QLineEdit::textChanged, this, [this] {
        desabilitaTransfere();
        ui.txtNovaLocalização->clear();
        ui.grdconsultaT->setVisible(false);
        ui.grdconsultaT->setEnabled(false);
    });

    connect(ui.grdconsulta, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { escolheLinha(linha); });
    });
    // A double-click in the destination grid offers only a location. The item is already fixed by
    // the field.
    connect(ui.grdconsultaT, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { escolheLinhaDestino(linha); });
    });
    conecta(ui.cmdAlterar, [this] { transfere(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });
}

estoque::RotulosTotais frmMovZQLoi::totais() const
{
    return {ui.lblTotalemEstq, ui.lblTotalInativo, ui.lblTotalBloqueado, ui.lblTotalemExpedição};
}

// These labels are distinct from totais(), so each grid writes its own totals.
estoque::RotulosTotais frmMovZQLoi::totaisDestino() const
{
    return {ui.lblTotalemEstqDest, ui.lblTotalInativoDest, ui.lblTotalBloqueadoDest, ui.lblTotalemExpediçãoDest};
}

void frmMovZQLoi::desabilitaTransfere() { ui.cmdAlterar->setEnabled(false); }

void frmMovZQLoi::carregaLocalizacoes()
{
    estoque::CarregaEstoqueLocalizacoes(*this, 1, m_origem.unidade, ui.txtCodigoItem->text(), m_origem.embalagem, totais());
}

void frmMovZQLoi::carregaLocalizacoesDestino()
{
    // Unlike the origin load, this call passes 2 together with the destination item, the
    // destination package size and the destination labels.
    estoque::CarregaEstoqueLocalizacoes(*this, 2, m_origem.unidade, ui.txtCodigoItemDest->text(), m_embalagemDestino,
                                        totaisDestino());
}

// --- checks of the origin part ---------------------------------------------------------------

// --- checks of the destination ----------------------------------------------------------------

bool frmMovZQLoi::checaItemDestino(ModoValidacao)
{
    // The label is cleared first, so a refused item never keeps the previous item's description.
    ui.lblDescProdutoDest->clear();
    const QString texto = ui.txtCodigoItemDest->text();
    // The trimmed codes are compared before padding. Entering the origin item again is refused,
    // and the user is pointed to the between-locations option.
    if (texto.trimmed() == ui.txtCodigoItem->text().trimmed())
        return falha(QStringLiteral("Para transferência entre localizações no Código de Item utilize a opção "
                                    "apropriada, disponível no seletor"));
    if (texto.trimmed().isEmpty())
        return falha(QStringLiteral("Código de Item destino inválido. Verique e corrija"));
    // The code is padded to 16 characters. The lookup, the package size and the transfer all use
    // this padded text.
    ui.txtCodigoItemDest->setText(PreencheTexto(texto, 16));
    const QString item = ui.txtCodigoItemDest->text();
    const std::optional<estoque::DadosItem> dados = estoque::LeDadosItem(m_origem.unidade, item);
    // An empty result means the item is not registered for the unit, and the check is refused.
    if (!dados)
        return falha(QStringLiteral("Código do Item destino não cadastrado. Verifique e corrija"));
    // The destination item needs no stock.
    m_embalagemDestino = estoque::ObtemEmbalagem(m_origem.unidade, item);
    // SeparadorDestino puts one blank before each label of the description line, followed by the
    // package text.
    ui.lblDescProdutoDest->setText(estoque::TextoLinhaItem(*dados, SeparadorDestino)
                                   + estoque::TextoEmbalagem(m_embalagemDestino));
    // Reloaded here because the check can run without the field having been entered, as in the
    // silent or interactive validation.
    carregaLocalizacoesDestino();
    return true;
}

bool frmMovZQLoi::checaDestino(ModoValidacao)
{
    // The destination may be the origin location: the two items' rows there change.
    const QString destino = ui.txtNovaLocalização->text();
    // A blank destination is refused before padding, since padding would turn it into a string of
    // blanks.
    if (destino.trimmed().isEmpty())
        return falha(QStringLiteral("Código de Localização destino inválido, não pode estar em branco."));
    // The padded ten-character text is what the lookup and the transfer read.
    ui.txtNovaLocalização->setText(PreencheTexto(destino, 10));
    if (sessao().banco().openRecordset(estoque::LeituraLocalUnidade(m_origem.unidade, ui.txtNovaLocalização->text())).isEmpty())
        return falha(QStringLiteral("Código de Localização destino inválido, verifique e corrija."));
    // This is the only place in this file that enables Transfere, and it runs only after both
    // blank and existence tests pass.
    ui.cmdAlterar->setEnabled(true);
    return true;
}

// --- grids ------------------------------------------------------------------------------------

void frmMovZQLoi::escolheLinha(int linha)
{
    // Same as in the transfer between locations. The origin row must hold stock, and its values
    // fill the origin fields.
    Grade &g = *ui.grdconsulta;
    if (estoque::LinhaSemEstoque(g, linha)) {
        falha(estoque::TextoSemEstoqueItem, ui.txtCodigoItem);
        return;
    }
    // The quantity comes from the row's hidden key: the shown text groups thousands.
    const Decimal quantidade = estoque::QuantidadeDaLinha(g, linha);
    // Location is set first, then lot, then quantity. Each earlier setText clears the later fields
    // through textChanged.
    ui.txtLocalização->setText(g.textMatrix(linha, estoque::coluna::Localizacao));
    ui.txtLote->setText(g.textMatrix(linha, estoque::coluna::Lote));
    ui.txtQuantidade->setText(quantidade.formata(estoque::FormatoInteiro));
    m_origem.estoqueLote = quantidade;
    // The location is validated silently. If it fails, focus is not moved to the destination.
    if (!valida(ui.txtLocalização, ModoValidacao::Silencioso))
        return;
    pintaRotulo(ui.txtCodigoItem);
    ui.txtNovaLocalização->setFocus(Qt::OtherFocusReason);
}

// Only a row with a blank location is refused. Any row that names a location is accepted, whatever
// its stock, because the destination item needs no stock there.
void frmMovZQLoi::escolheLinhaDestino(int linha)
{
    Grade &g = *ui.grdconsultaT;
    if (g.textMatrix(linha, estoque::coluna::Localizacao).trimmed().isEmpty()) {
        falha(estoque::TextoSemEstoqueItem, ui.txtCodigoItemDest);
        return;
    }
    ui.txtNovaLocalização->setText(g.textMatrix(linha, estoque::coluna::Localizacao));
    pintaRotulo(ui.txtCodigoItemDest);
    // Interactive validation runs checaDestino with its messages shown, and enables Transfere when
    // the location passes.
    valida(ui.txtNovaLocalização, ModoValidacao::Interativo);
}

// --- buttons ----------------------------------------------------------------------------------

void frmMovZQLoi::transfere()
{
    DesabilitaNavegacao(this, QStringLiteral("N"));
    // The destination item joins the consistency list, so a destination item edited after its
    // check is caught before posting.
    if (!consisteCampos({ui.txtCodigoItem, ui.txtLocalização, ui.txtLote, ui.txtQuantidade, ui.txtCodigoItemDest,
                         ui.txtNovaLocalização})) {
        HabilitaNavegacao(this, QStringLiteral("N"));
        return;
    }
    try {
        // A missing unit only warns. The code then continues to the reload below.
        if (!ExisteUnidade(sessao().EmpresaLogada, m_origem.unidade)) {
            Aviso(estoque::TextoUnidadeAusente);
        } else {
            desabilitaTransfere();
            dica(QStringLiteral("Transferindo..."));
            // The origin item and the destination item are both sent. The lot stays the same on
            // both sides.
            if (TransfereEstoque(PostoEstoque::daSessao(), m_origem.unidade, ui.txtCodigoItem->text(), ui.txtLocalização->text(),
                                 ui.txtLote->text(), m_origem.quantidade, ui.txtNovaLocalização->text(),
                                 ui.txtCodigoItemDest->text(), programa::TransferenciaItens)
                == ResultadoPostagem::Erro)
                return;   // the error box was shown and the program is ending
        }
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    // Transfere is disabled again, so another transfer needs a fresh destination check.
    desabilitaTransfere();
    HabilitaNavegacao(this, QStringLiteral("N"));
    // After a lost connection its box was the one box (or the transfer stands and only its
    // release met the loss): the grids stay as they were until the user's next action opens the
    // connection again.
    if (!sessao().banco().isBroken()) {
        // Both grids are reloaded, because the quantity left the origin item's row and entered the
        // destination item's row.
        carregaLocalizacoes();
        carregaLocalizacoesDestino();
    }
    ui.cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovZQLoi::limpa()
{
    {
        Ampulheta ampulheta;
        // Both grids are hidden and disabled before the fields are cleared, so no stale stock
        // stays visible.
        for (Grade *g : {ui.grdconsulta, ui.grdconsultaT}) {
            g->setVisible(false);
            g->setEnabled(false);
        }
        desabilitaTransfere();
        ui.txtCodigoItem->clear();
        ui.lblDescProduto->clear();
        ui.txtLocalização->clear();
        ui.txtLote->clear();
        ui.txtQuantidade->clear();
        ui.txtCodigoItemDest->clear();
        ui.lblDescProdutoDest->clear();
        ui.txtNovaLocalização->clear();
        totais().limpa();
        totaisDestino().limpa();
        // Both package sizes return to 1, as they were when the window loaded.
        m_origem.embalagem = Decimal(1);
        m_embalagemDestino = Decimal(1);
    }
    ui.txtCodigoItem->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq

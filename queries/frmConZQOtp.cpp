/*
 * Builds the product-transfer query window. It declares the date, product and unit ranges with
 * their order checks and pick lists, then the summary option group. It attaches the transfer query
 * and prepares the report titled as the window, with the company name in the legend.
 */
#include "queries/frmConZQOtp.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "platform/Dao.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/TransferenciasExpedicao.h"

namespace zq {

using namespace familia;
using namespace transferencias;

frmConZQOtp::frmConZQOtp(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    // Neither lambda captures anything, so each list reads the login company when its picker is
    // opened, not when the window is built.
    const auto produtos = [] { AbreListaEscolha(TituloListaProdutos, ListaProdutosTransferidos(sessao().EmpresaLogada)); };
    const auto unidades = [] { AbreListaEscolha(TituloListaUnidades, ListaUnidades(sessao().EmpresaLogada)); };

    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    campoFaixa(ui.txtProdutoInicial, TipoCampoFaixa::Texto, LarguraProduto).seletor(produtos);
    // Item codes keep lower case, which sorts above the "Z"s: the end at its default bounds nothing.
    campoFaixa(ui.txtProdutoFinal, TipoCampoFaixa::Texto, LarguraProduto, ProdutoFinalPadrao).abertoNoPadrao().seletor(produtos);
    campoFaixa(ui.txtUnidadeInicial, TipoCampoFaixa::Texto, familia::LarguraUnidade).seletor(unidades);
    campoFaixa(ui.txtUnidadeFinal, TipoCampoFaixa::Texto, familia::LarguraUnidade, familia::UnidadeFinalPadrao)
        .seletor(unidades);

    // The date pair passes no message of its own; the product and unit pairs each name their
    // inverted-range message and their end field.
    parFaixa(ui.txtInicial, ui.txtFinal);
    parFaixa(ui.txtProdutoInicial, ui.txtProdutoFinal,
             QStringLiteral("O código de item inicial deverá ser menor ou igual ao final. Verifique e corrija"),
             ui.txtProdutoFinal);
    parFaixa(ui.txtUnidadeInicial, ui.txtUnidadeFinal,
             QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
             ui.txtUnidadeFinal);
    grupoOpcoes(Resumo, {ui.optResumo_0, ui.optResumo_1});
    defineConsulta(std::make_unique<ConsultaTransferencias>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Transferências para Expedição por Produto"), o);
}

}   // namespace zq

/*
 * Sets up the "Produtos Faturados por Depositante" window and hands its query to
 * ConsultaProdutosFaturados. Its controls are a date range, a unit range, and a depositor range of
 * type plus code, each pair checked so that start does not exceed end, and the detailed box.
 */
#include "queries/frmConZQDpf.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/ProdutosFaturados.h"

namespace zq {

using namespace familia;
using namespace produtosFaturados;

frmConZQDpf::frmConZQDpf(QWidget *parent) : JanelaConsulta(parent)
{
    ui.setupUi(this);

    // Reads the logged company when the list opens, not when the window is built.
    const auto unidades = [] { AbreListaEscolha(TituloListaUnidades, ListaUnidades(sessao().EmpresaLogada)); };
    const auto depositantes = [] { AbreBuscaCDT(1); };

    campoFaixa(ui.txtInicial, TipoCampoFaixa::Data);
    campoFaixa(ui.txtFinal, TipoCampoFaixa::Data);
    campoFaixa(ui.txtUnidadeInicial, TipoCampoFaixa::Texto, familia::LarguraUnidade).seletor(unidades);
    campoFaixa(ui.txtUnidadeFinal, TipoCampoFaixa::Texto, familia::LarguraUnidade, familia::UnidadeFinalPadrao)
        .seletor(unidades);
    // Depositor types are one character wide and start as "D".
    campoFaixa(ui.txtTipoEmpresaInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    campoFaixa(ui.txtTipoEmpresaFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    // Both code fields start from the family's default range ends and open the depositor search.
    campoFaixa(ui.txtCódigoEmpresaInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(depositantes);
    campoFaixa(ui.txtCódigoEmpresaFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(depositantes);

    parFaixa(ui.txtInicial, ui.txtFinal);
    parFaixa(ui.txtUnidadeInicial, ui.txtUnidadeFinal,
             QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
             ui.txtUnidadeFinal);
    // Besides the code pair, the check is given the two type fields, since a depositor is
    // identified by type and code.
    parFaixa(ui.txtCódigoEmpresaInicial, ui.txtCódigoEmpresaFinal,
             QStringLiteral("Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija"),
             ui.txtCódigoEmpresaInicial, ui.txtTipoEmpresaInicial, ui.txtTipoEmpresaFinal);
    caixaMarcacao(ui.chkDetalhado);
    // The query is defined before preparaConsulta, which receives the window's title and options.
    defineConsulta(std::make_unique<ConsultaProdutosFaturados>());

    Opcoes o;
    o.empresaNaLegenda = EmpresaNaLegenda::Nome15;
    preparaConsulta(QStringLiteral("Produtos Faturados por Depositante"), o);
}

}   // namespace zq

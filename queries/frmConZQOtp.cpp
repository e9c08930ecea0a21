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

void frmConZQOtp::preparaLeitura(InstantaneoConsulta &i) { i.textos.insert(familia::Empresa, sessao().EmpresaLogada); }

void frmConZQOtp::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &) { MontaGradeTransferencias(saida); }

void frmConZQOtp::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    // The origins of every line, read once for the consult.
    LeituraLateral origens;
    origens.le(sessao().banco(), ConsultaTransferencias().origens(i), ChavesOrigensTransferencias());
    RegistrosDoRecordset registros(rs);
    PreencheTransferencias(saida, registros, origens, i);
}

QString frmConZQOtp::tituloRelatorio(const InstantaneoConsulta &) const { return TituloTransferencias; }

std::vector<LinhaImpressa> frmConZQOtp::cabecalhoRelatorio(const InstantaneoConsulta &i) const
{
    return CabecalhoTransferencias(i);
}

int frmConZQOtp::linhasCabecalho(const InstantaneoConsulta &) const { return LinhasCabecalhoTransferencias; }

std::vector<LinhaImpressa> frmConZQOtp::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    return LinhasRelatorioTransferencias(linha);
}

}   // namespace zq

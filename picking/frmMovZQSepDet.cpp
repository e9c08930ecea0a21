#include "picking/frmMovZQSepDet.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/grid/GradeCelulas.h"
#include "picking/Atendimentos.h"
#include "picking/GradesJanela.h"
#include "picking/frmMovZQSep.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

// The width the grid's four columns fill at least, in twips.
constexpr int LarguraItens = 8285;

}   // namespace

frmMovZQSepDet::frmMovZQSepDet(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    defineLegenda(QStringLiteral("Detalhe da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);
    ui.grdconsulta->setVisible(false);
    ui.grdconsulta->setEnabled(false);

    // "&Limpar" comes first in the tab order: the window opens on it and its focus fills the grid.
    campo(ui.cmdLimpar).aoEntrar([this] { CarregaItens(); });
    conecta(ui.cmdLimpar, [] { Ampulheta ampulheta; });
    conecta(ui.cmdAlterar, [this] { altera(); });
    conecta(ui.cmdExcluir, [this] { exclui(); });
    conecta(ui.cmdFim, [this] { fecha(); });
    // F1 has no document here.
    tecla(Qt::Key_F1, [] {});
    ui.cmdLimpar->setFocus(Qt::OtherFocusReason);
}

frmMovZQSepDet *frmMovZQSepDet::abre(JanelaFilha &servico, const Ordem &dados)
{
    auto *w = new frmMovZQSepDet;
    w->ui.txtUnidade->setText(dados.unidade);
    w->ui.txtTipoEmpresa->setText(dados.tipoDepositante);
    w->ui.txtCódigoEmpresa->setText(dados.depositante);
    w->ui.lblNomeEmpresa->setText(dados.nomeDepositante);
    w->ui.txtOrdemExp->setText(dados.ordem);
    w->ui.chkTransfMat->setChecked(dados.transfereMaterial);
    w->ui.cmdAlterar->setEnabled(dados.alteravel);
    w->ui.cmdExcluir->setEnabled(dados.alteravel);
    w->ui.cmdLimpar->setEnabled(true);
    servico.abreFilha(w, Devolucao::PChave);
    return w;
}

atendimento::ChaveDepositante frmMovZQSepDet::chaveDepositante() const
{
    return atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
}

void frmMovZQSepDet::CarregaItens()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    g.setEnabled(false);
    g.setVisible(false);
    g.clear();
    g.setFixedCols(0);
    g.setRows(1);
    g.setCols(4);
    ZeraColunasForm(1, *this, 4);
    const auto celula = [&](int linha, int coluna, Alinhamento alinhamento, const QString &texto) {
        AjustaCelulaForm(1, *this, linha, coluna, alinhamento, texto);
        g.setText(texto);
    };
    celula(0, 0, Alinhamento::EsquerdaCentro, QStringLiteral("Produto"));
    celula(0, 1, Alinhamento::EsquerdaCentro, QStringLiteral("Descrição"));
    celula(0, 2, Alinhamento::EsquerdaCentro, QStringLiteral("U/M"));
    celula(0, 3, Alinhamento::DireitaTopo, QStringLiteral("Quantidade"));

    int linha = 0;
    try {
        const std::vector<atendimento::ItemOrdem> itens = atendimento::ItensOrdem(PostoEstoque::daSessao(), chaveDepositante(), ui.txtOrdemExp->text());
        if (!itens.empty()) {
            const atendimento::ItemOrdem &primeiro = itens.front();
            ui.txtEmissão->defineValor(primeiro.emissao.isValid() ? primeiro.emissao.toString(QStringLiteral("ddMMyyyy"))
                                                                   : QString());
            ui.lblMatricula->setText(primeiro.matricula);
        }
        for (const atendimento::ItemOrdem &i : itens) {
            g.setRows(linha + 2);
            ++linha;
            celula(linha, 0, Alinhamento::EsquerdaCentro, i.codigo);
            celula(linha, 1, Alinhamento::EsquerdaCentro, SemBrancosFinais(i.descricao));
            celula(linha, 2, Alinhamento::EsquerdaCentro, i.unidadeMedida);
            celula(linha, 3, Alinhamento::DireitaCentro, i.quantidade.formata(QStringLiteral("##,###,##0.000")));
        }
    } catch (const std::exception &e) {
        // A full grid keeps the rows loaded so far and is finished as usual.
        TratamentoErro t;
        t.excedeCapacidade = TextoCapacidadeParcial;
        if (TrataErro(e, t) == Reacao::Fatal)
            return;
    }
    if (linha == 0)
        g.setRows(2);
    g.setFixedRows(1);
    g.setRow(1);
    g.setCol(0);
    CompletaLargura(g, 1, 4, LarguraItens);
    g.setFixedCols(0);
    g.setEnabled(true);
    g.setVisible(true);
    g.setFocus(Qt::OtherFocusReason);
}

void frmMovZQSepDet::altera()
{
    executa([this] {
        return atendimento::AlteraTransferencia(PostoEstoque::daSessao(), chaveDepositante(), ui.txtOrdemExp->text(),
                                                ui.chkTransfMat->isChecked());
    });
}

void frmMovZQSepDet::exclui()
{
    executa([this] { return atendimento::RetiraOrdem(PostoEstoque::daSessao(), chaveDepositante(), ui.txtOrdemExp->text()); });
}

// "&Alterar" and "&Excluir": the operation, its refusal when the service was confirmed
// meanwhile, and the close that hands control back, also after a write refused by a lock.
void frmMovZQSepDet::executa(const std::function<atendimento::Desfecho()> &operacao)
{
    ui.cmdExcluir->setEnabled(false);
    ui.cmdAlterar->setEnabled(false);
    {
        Ampulheta ampulheta;
        try {
            if (operacao() == atendimento::Desfecho::Recusado) {
                Informa(TextoAtendimentoConfirmado);
            }
        } catch (const std::exception &e) {
            if (TrataErro(e, tratamento()) == Reacao::Fatal)
                return;
        }
    }
    fecha();
}

}   // namespace zq

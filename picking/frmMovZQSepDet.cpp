/*
 * The detail window of one shipping order within a service. abre fills the header fields from what
 * the service window hands over and shows the window as its child, and the focus on "&Limpar" then
 * fills the item grid through CarregaItens, which reads the order's items by the depositor key of
 * the unit and depositor fields plus the order field. "&Alterar" and "&Excluir" both go through
 * executa, which turns both buttons off, runs the write, reports a refusal and closes the window.
 * The column table is built once and shared by every fill.
 */
#include "picking/frmMovZQSepDet.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Atendimentos.h"
#include "picking/GradesJanela.h"
#include "picking/frmMovZQSep.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

// The width the grid's four columns fill at least, in twips.
constexpr int LarguraItens = 8285;

// The order's items: the item, its description, its unit of measure, the quantity.
namespace colunaItem {
// Total is the count of the four columns, one past Quantidade, and sizes the table in
// montaItensOrdem.
constexpr int Item = 0, Descricao = 1, UnidadeMedida = 2, Quantidade = 3, Total = 4;
}   // namespace colunaItem

// The record's names of an item's values.
namespace valorItem {
// These names key each item's values in the record CarregaItens builds, and the "IT" row type
// reads the values back by them, so both sides must use the same constants.
const QString Item = QStringLiteral("COD_ITEM");
const QString Descricao = QStringLiteral("DESCRICAO");
const QString UnidadeMedida = QStringLiteral("UNID_MEDIDA");
const QString Quantidade = QStringLiteral("QUANTIDADE");
}   // namespace valorItem

// Builds one title row over the four columns and the row type "IT" that maps each column to its
// record value. The quantity is right-aligned, top in the title and centred in the rows.
TabelaColunas montaItensOrdem()
{
    namespace c = colunaItem;
    namespace v = valorItem;
    const auto e = Alinhamento::EsquerdaCentro;
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Item, e, QStringLiteral("Produto"))
        .titulo(0, c::Descricao, e, QStringLiteral("Descrição"))
        .titulo(0, c::UnidadeMedida, e, QStringLiteral("U/M"))
        .titulo(0, c::Quantidade, Alinhamento::DireitaTopo, QStringLiteral("Quantidade"));
    t.tipoLinha({QStringLiteral("IT"),
                 {{c::Item, e, Campo(v::Item)},
                  {c::Descricao, e, Campo(v::Descricao)},
                  {c::UnidadeMedida, e, Campo(v::UnidadeMedida)},
                  {c::Quantidade, Alinhamento::DireitaCentro, Campo(v::Quantidade)}},
                 {}});
    return t;
}

const TabelaColunas &tabelaItensOrdem()
{
    // This function-local static is built on the first call, once even across threads as C++11
    // guarantees, and every later fill reuses it.
    static const TabelaColunas t = montaItensOrdem();
    return t;
}

}   // namespace

frmMovZQSepDet::frmMovZQSepDet(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    defineLegenda(QStringLiteral("Detalhe da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);
    // The grid stays hidden and disabled until CarregaItens has filled it.
    ui.grdconsulta->setVisible(false);
    ui.grdconsulta->setEnabled(false);

    // "&Limpar" comes first in the tab order: the window opens on it and its focus fills the grid.
    campo(ui.cmdLimpar).aoEntrar([this] { CarregaItens(); });
    // The click only shows the hourglass for the lambda's scope; the fill itself comes from the
    // focus entry hook above.
    conecta(ui.cmdLimpar, [] { Ampulheta ampulheta; });
    conecta(ui.cmdAlterar, [this] { altera(); });
    conecta(ui.cmdExcluir, [this] { exclui(); });
    conecta(ui.cmdFim, [this] { fecha(); });
    // F1 has no document here.
    tecla(Qt::Key_F1, [] {});
    // Puts the focus on "&Limpar", whose entry hook runs the first fill.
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
    // alteravel turns both write buttons on or off together, while "&Limpar" is always on.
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
    const TabelaColunas &tabela = tabelaItensOrdem();
    g.setCols(tabela.visiveis());
    // The grid is reset to a single title row before any data row is written.
    ZeraColunasForm(1, *this, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);
    CacheConsulta cache;

    int linha = 0;
    try {
        // The first item supplies the issue date and user for the header, and an invalid date
        // clears the issue field.
        const std::vector<atendimento::ItemOrdem> itens = atendimento::ItensOrdem(PostoEstoque::daSessao(), chaveDepositante(), ui.txtOrdemExp->text());
        if (!itens.empty()) {
            const atendimento::ItemOrdem &primeiro = itens.front();
            ui.txtEmissão->defineValor(primeiro.emissao.isValid() ? primeiro.emissao.toString(QStringLiteral("ddMMyyyy"))
                                                                   : QString());
            ui.lblMatricula->setText(primeiro.matricula);
        }
        for (const atendimento::ItemOrdem &i : itens) {
            // The grid grows one row ahead of each write, and row 0 holds the titles. The first
            // item sets the rows to 2 and lands in row 1, and after three items linha is 3 and the
            // grid has 4 rows.
            g.setRows(linha + 2);
            ++linha;
            RegistrosEmMemoria registro({{{valorItem::Item, i.codigo},
                                          {valorItem::Descricao, SemBrancosFinais(i.descricao)},
                                          {valorItem::UnidadeMedida, i.unidadeMedida},
                                          {valorItem::Quantidade, i.quantidade.formata(QStringLiteral("##,###,##0.000"))}}});
            tabela.escreveEm(saida, linha, QStringLiteral("IT"), registro, cache);
        }
    } catch (const std::exception &e) {
        // A full grid keeps the rows loaded so far and is finished as usual.
        TratamentoErro t;
        t.excedeCapacidade = TextoCapacidadeParcial;
        // A fatal reaction leaves the grid hidden and disabled; any other reaction falls through
        // and shows the rows loaded so far.
        if (TrataErro(e, t) == Reacao::Fatal)
            return;
    }
    // With no items one empty data row is kept, so that the title row can be fixed above it.
    if (linha == 0)
        g.setRows(2);
    g.setFixedRows(1);
    g.setRow(1);
    g.setCol(0);
    // The description column takes up whatever the columns lack of LarguraItens.
    CompletaLargura(g, colunaItem::Descricao, tabela.visiveis(), LarguraItens);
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
    // Both buttons go off before the write, so a second click cannot start it again.
    ui.cmdExcluir->setEnabled(false);
    ui.cmdAlterar->setEnabled(false);
    {
        Ampulheta ampulheta;
        try {
            // Recusado means the service was confirmed in the meantime; the message is shown and
            // the window still closes.
            if (operacao() == atendimento::Desfecho::Recusado) {
                Informa(TextoAtendimentoConfirmado);
            }
        } catch (const std::exception &e) {
            // A fatal error returns without closing, and any other error closes the window as a
            // success would. The hourglass ends before fecha.
            if (TrataErro(e, tratamento()) == Reacao::Fatal)
                return;
        }
    }
    fecha();
}

}   // namespace zq

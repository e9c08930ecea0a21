/*
 * The read-only window of a service's verification plan. abre fills the header fields and puts the
 * focus on "&Limpar", whose entry runs CarregaVerificacao. It builds the service key from the
 * fields, reads the stored plan, turns the items into lines through LinhasPlano, writes each line
 * with the shared plan table and colours shortage cells red. imprime prints the grid's text rather
 * than reading the database again, so the printout matches what the grid shows.
 */
#include "picking/frmMovZQSepVer.h"

#include "core/db/Sessao.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Menu.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/reports/Relatorio.h"
#include "picking/PlanoVerificacao.h"
#include "platform/Erro.h"

namespace zq {

using namespace separacao;

frmMovZQSepVer::frmMovZQSepVer(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    defineLegenda(QStringLiteral("Detalhe da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);
    definePalavraRetorno(QStringLiteral("VoltarVer"));
    ui.grdconsulta->setEnabled(false);
    ui.grdconsulta->hide();

    // "&Limpar" is first in the tab order: the window opens with the focus on it, and its entry
    // fills the grid.
    campo(ui.cmdLimpar).aoEntrar([this] { CarregaVerificacao(); });
    conecta(ui.cmdLimpar, [] { Ampulheta ampulheta; });
    conecta(ui.cmdImprimir, [this] { imprime(); });
    conecta(ui.cmdFim, [this] { fecha(); });
}

frmMovZQSepVer *frmMovZQSepVer::abre(JanelaFilha &servico, const Servico &dados)
{
    auto *w = new frmMovZQSepVer;
    w->ui.txtUnidade->setText(dados.unidade);
    w->ui.txtTipoEmpresa->setText(dados.tipoDepositante);
    w->ui.txtCódigoEmpresa->setText(dados.depositante);
    w->ui.lblNomeEmpresa->setText(dados.nomeDepositante);
    w->ui.txtAtendimento->setText(dados.atendimento);
    servico.abreFilha(w, Devolucao::PChave);
    w->ui.cmdLimpar->setFocus(Qt::OtherFocusReason);
    return w;
}

void frmMovZQSepVer::CarregaVerificacao()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    g.setEnabled(false);
    const TabelaColunas &tabela = TabelaPlano();
    IniciaGrade(g, *this, 1, tabela.visiveis());
    g.setFixedRows(0);
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);

    try {
        const std::optional<ChaveAtendimento> s = ChaveAtendimento::de(
            sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text(), ui.txtAtendimento->text());
        const std::vector<ItemPlano> itens =
            s ? LePlano(sessao().banco(), sessao().ServidorDados, *s) : std::vector<ItemPlano>{};
        if (!itens.empty()) {
            ui.txtEmissão->defineValor(itens.front().data.date().toString(QStringLiteral("ddMMyyyy")));
            ui.lblMatricula->setText(itens.front().matricula);
        }
        for (const LinhaPlano &l : LinhasPlano(itens)) {
            RegistrosEmMemoria::Linha valores;
            // Each line's cells are indexed by column, and tabela[c].campo names the record value
            // that column reads.
            for (int c = 0; c < ColunasPlano; ++c)
                valores.insert(tabela[c].campo, l.celulas[size_t(c)]);
            const int linha = tabela.linha(saida, RegistrosEmMemoria({std::move(valores)}));
            // An item in shortage: its cells up to the volumes in red; the shortage text too.
            for (int c = 0; c < ColunasPlano; ++c) {
                // An ItemEmFalta line colours its columns 0 through Volumes, while a Mensagem line
                // colours only its description cell.
                const bool vermelha = (l.cor == CorLinhaPlano::ItemEmFalta && c <= colunaPlano::Volumes)
                                      || (l.cor == CorLinhaPlano::Mensagem && c == colunaPlano::Descricao);
                if (vermelha)
                    g.setCellForeColor(linha, c, CorFalta);
            }
        }
    } catch (const ErroExecucao &e) {
        // Only out-of-memory keeps the partial rows. Any other run-time error ends the fill after
        // TrataErro, whether fatal or not, with the grid left hidden.
        if (e.numero() != ErroSemMemoria) {
            if (TrataErro(e) == Reacao::Fatal)
                return;
            return;
        }
        // Out of room: the rows loaded stay, and the grid is finished as after a whole fill.
        mensagens().mostra({TipoCaixa::Simples, TextoCapacidadeParcial, {}});
    } catch (const std::exception &e) {
        TrataErro(e);
        return;
    }

    // The grid is shown only with at least one data row below the titles.
    if (g.rows() > 1) {
        g.setFixedRows(1);
        g.setRow(1);
        g.setCol(0);
        CompletaLargura(g, colunaPlano::Descricao, tabela.visiveis(), LarguraGradePlano);
        g.setFixedCols(0);
        g.setEnabled(true);
        g.show();
        g.setFocus(Qt::OtherFocusReason);
    }
}

void frmMovZQSepVer::imprime()
{
    const Grade &g = *ui.grdconsulta;
    std::vector<QStringList> linhas;
    // The loop starts at the first non-fixed row and takes cells up to the plan's visible columns,
    // capped at the grid's column count.
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList l;
        for (int c = 0; c < TabelaPlano().visiveis() && c < g.cols(); ++c)
            l << g.textMatrix(r, c);
        linhas.push_back(l);
    }
    // The header title comes from the service window's menu entry, and it is empty when there is
    // no such entry.
    const EntradaMenu *entrada = EntradaMenuPorFormulario(QStringLiteral("frmMovZQSep"));
    const CabecalhoPlano cabecalho{entrada ? entrada->legenda : QString(), ui.txtUnidade->text(),
                                   ui.txtCódigoEmpresa->text(), ui.lblNomeEmpresa->text(), ui.txtAtendimento->text()};
    try {
        Relatorio rel;
        // When the report cannot be opened, nothing is printed and no error is shown.
        if (!rel.abre(OrientacaoPaisagem))
            return;
        Ampulheta ampulheta;
        rel.defineCabecalho([&] { return ImprimeCabecalhoPlano(rel, cabecalho); });
        ImprimeLinhasPlano(rel, linhas);
        rel.encerra();
    } catch (const std::exception &e) {
        TratamentoErro t;
        // The impressao flag marks the error as coming from printing.
        t.impressao = true;
        TrataErro(e, t);
    }
}

}   // namespace zq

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
    IniciaGrade(g, *this, 1, ColunasPlano);
    g.setFixedRows(0);
    for (int c = 0; c < ColunasPlano; ++c) {
        AjustaCelulaForm(1, *this, 0, c, AlinhamentoTituloPlano(c), TitulosPlano().at(c));
        g.setText(TitulosPlano().at(c));
    }

    try {
        const std::optional<ChaveAtendimento> s = ChaveAtendimento::de(
            sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text(), ui.txtAtendimento->text());
        const std::vector<ItemPlano> itens =
            s ? LePlano(sessao().banco(), sessao().ServidorDados, *s) : std::vector<ItemPlano>{};
        if (!itens.empty()) {
            ui.txtEmissão->defineValor(itens.front().data.toString(QStringLiteral("ddMMyyyy")));
            ui.lblMatricula->setText(itens.front().matricula);
        }
        for (const LinhaPlano &l : LinhasPlano(itens)) {
            const int linha = g.rows();
            g.setRows(linha + 1);
            for (int c = 0; c < ColunasPlano; ++c) {
                AjustaCelulaForm(1, *this, linha, c, AlinhamentoDadoPlano(c), l.celulas[c]);
                g.setText(l.celulas[c]);
                const bool vermelha = (l.cor == CorLinhaPlano::ItemEmFalta && c <= 4)
                                      || (l.cor == CorLinhaPlano::Mensagem && c == 1);
                if (vermelha)
                    g.setCellForeColor(CorFalta);
            }
        }
    } catch (const ErroExecucao &e) {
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

    if (g.rows() > 1) {
        g.setFixedRows(1);
        g.setRow(1);
        g.setCol(0);
        CompletaLargura(g, 1, ColunasPlano, LarguraGradePlano);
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
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList l;
        for (int c = 0; c < ColunasPlano && c < g.cols(); ++c)
            l << g.textMatrix(r, c);
        linhas.push_back(l);
    }
    const EntradaMenu *entrada = EntradaMenuPorFormulario(QStringLiteral("frmMovZQSep"));
    const CabecalhoPlano cabecalho{entrada ? entrada->legenda : QString(), ui.txtUnidade->text(),
                                   ui.txtCódigoEmpresa->text(), ui.lblNomeEmpresa->text(), ui.txtAtendimento->text()};
    try {
        Relatorio rel;
        if (!rel.abre(OrientacaoPaisagem))
            return;
        Ampulheta ampulheta;
        rel.defineCabecalho([&] { return ImprimeCabecalhoPlano(rel, cabecalho); });
        ImprimeLinhasPlano(rel, linhas);
        rel.encerra();
    } catch (const std::exception &e) {
        TratamentoErro t;
        t.impressao = true;
        TrataErro(e, t);
    }
}

}   // namespace zq

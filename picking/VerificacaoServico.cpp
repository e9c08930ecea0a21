#include "picking/VerificacaoServico.h"

#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "picking/Verificacao.h"
#include "picking/frmMovZQSep.h"
#include "picking/frmMovZQSepVer.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

void AbrePlano(frmMovZQSep &janela)
{
    frmMovZQSepVer::abre(janela, {janela.ui.txtUnidade->text(), janela.ui.txtTipoEmpresa->text(),
                                  janela.ui.txtCódigoEmpresa->text(), janela.ui.lblNomeEmpresa->text(),
                                  janela.ui.txtAtendimento->text()});
}

void FimVerificacao(frmMovZQSep &janela)
{
    janela.ui.cmdConsultar->setEnabled(true);
    janela.ui.cmdLimpar->setEnabled(true);
    janela.ui.cmdFim->setEnabled(true);
}

}   // namespace

void InstalaVerificacao(frmMovZQSep &janela)
{
    janela.verificaEstoque = [&janela] { VerificaEstoqueServico(janela); };
}

void VerificaEstoqueServico(frmMovZQSep &janela)
{
    const std::optional<atendimento::ChaveAtendimento> chave = janela.chaveCampos();
    if (!chave)
        return;
    const PostoEstoque posto = PostoEstoque::daSessao();

    // An earlier plan: it may be viewed as it is, its shortage deciding the confirmation.
    if (const std::optional<bool> falta = separacao::PlanoGravadoTemFalta(posto, *chave)) {
        if (Pergunta(separacao::PerguntaUltimaVerificacao)) {
            janela.faltaVerificacao = *falta;
            AbrePlano(janela);
            return;
        }
    }

    separacao::ResultadoVerificacao r;
    {
        Ampulheta ampulheta;
        janela.DesabilitaBotoes();
        janela.ui.cmdLimpar->setEnabled(false);
        janela.ui.cmdFim->setEnabled(false);
        janela.faltaVerificacao = false;
        janela.dica(separacao::TextoVerificando);
        try {
            r = separacao::VerificaEstoque(posto, *chave);
        } catch (const std::exception &e) {
            ampulheta.restaura();
            if (TrataErro(e) == Reacao::Fatal)
                return;
            FimVerificacao(janela);
            return;
        }
        janela.dica({});
        if (!r.gravada) {
            // Confirmed or closed by another station meanwhile: nothing written; the grids show
            // how the service stands.
            ampulheta.restaura();
            Informa(TextoAtendimentoConfirmado);
            janela.consulta();
            return;
        }
    }
    janela.faltaVerificacao = r.falta;
    janela.ui.cmdConfirmar->setEnabled(!r.falta);
    FimVerificacao(janela);
    janela.ui.cmdFim->setFocus(Qt::OtherFocusReason);
    AbrePlano(janela);
}

}   // namespace zq

#include "picking/VerificacaoServico.h"

#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "picking/Verificacao.h"
#include "picking/frmMovZQSep.h"
#include "stock/PostoEstoque.h"

namespace zq {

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
            janela.abrePlano();
            return;
        }
    }

    separacao::ResultadoVerificacao r;
    {
        Ampulheta ampulheta;
        janela.inicioAcao();
        janela.faltaVerificacao = false;
        janela.dica(separacao::TextoVerificando);
        try {
            r = separacao::VerificaEstoque(posto, *chave);
        } catch (const std::exception &e) {
            if (TrataErro(e) == Reacao::Fatal)
                return;
            janela.fimAcao();
            return;
        }
        janela.dica({});
        if (!r.gravada) {
            // Confirmed or closed by another station meanwhile: nothing written; the grids show
            // how the service stands.
            Informa(TextoAtendimentoConfirmado);
            janela.consulta();
            return;
        }
    }
    janela.faltaVerificacao = r.falta;
    janela.habilitaConfirmacao(!r.falta);
    janela.fimPasso();
    janela.abrePlano();
}

}   // namespace zq

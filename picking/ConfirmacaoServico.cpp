#include "picking/ConfirmacaoServico.h"

#include "core/forms/Mensagens.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "picking/frmMovZQSep.h"
#include "stock/PostoEstoque.h"

namespace zq {

void ConfirmaTransferenciaServico(frmMovZQSep &janela)
{
    const std::optional<atendimento::ChaveAtendimento> chave = janela.chaveCampos();
    if (!chave)
        return;

    ResultadoConfirmacao r;
    bool semConexao = false;
    {
        Ampulheta ampulheta;
        janela.inicioAcao();
        janela.dica(TextoConfirmando);
        ConfirmacaoAtendimento run(PostoEstoque::daSessao(), *chave);
        run.observador = [&janela](PassoConfirmacao p, const QString &) {
            if (p == PassoConfirmacao::AposItem)
                janela.dica({});
        };
        r = run.executa();
        semConexao = run.conexaoPerdida();
        janela.dica({});
    }

    switch (r) {
    case ResultadoConfirmacao::Erro:
        return;   // the program is ending
    case ResultadoConfirmacao::Confirmado:
    case ResultadoConfirmacao::ConfirmadoSemTransferencia:
        // The service grid shows the confirmed service: the picking list may be printed, the
        // steps before it and the cancel are off. When only the release of the run's locks met
        // the lost connection, nothing can be read until the user's next action opens it again
        // (its lock rows go first): the confirmation is told in the one box, and the grids stay
        // as they were.
        if (semConexao)
            Informa(TextoConfirmadoConexaoPerdida.arg(chave->numero()));
        else
            janela.CarregaOrdensAtendimento();
        janela.servicoConfirmado();
        break;
    case ResultadoConfirmacao::Falta:
        // Unconfirmed; what moved stays in the shipping location and a new run moves the rest.
        janela.habilitaConfirmacao(true);
        break;
    case ResultadoConfirmacao::Interrompido:
    case ResultadoConfirmacao::Falhou:
    case ResultadoConfirmacao::Incerto:
        // Cancelled, confirmed or closed by another station meanwhile, a run cut short by a failed
        // statement, or a stamp whose answer was lost: the grids show how the service stands.
        // Without a connection they cannot be read: the run's message told the loss once, and the
        // window stays as it is until the user's next action opens the connection again.
        if (!semConexao)
            janela.consulta();
        break;
    default:
        break;
    }
    janela.fimPasso();
}

}   // namespace zq

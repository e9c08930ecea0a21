#include "picking/ImpressaoServico.h"

#include "core/forms/Erros.h"
#include "core/reports/Relatorio.h"
#include "picking/frmMovZQSep.h"
#include "stock/PostoEstoque.h"

#include <QPointer>

namespace zq {

using separacao::CabecalhoPlano;
using separacao::ItemPlano;
using separacao::ListaSeparacao;

namespace {

// The window after the job: the hint cleared, the list's button and the window's own buttons
// back, the focus on "&Fim".
void FimImpressao(frmMovZQSep &janela, bool podeImprimir)
{
    janela.dica({});
    janela.habilitaImpressao(podeImprimir);
    janela.fimPasso();
}

}   // namespace

void ImprimeSeparacaoServico(frmMovZQSep &janela, const separacao::LeitorOrigens &origens)
{
    const std::optional<atendimento::ChaveAtendimento> chave = janela.chaveCampos();
    if (!chave)
        return;
    const CabecalhoPlano cabecalho = janela.cabecalhoPlano();
    const PostoEstoque posto = PostoEstoque::daSessao();
    TratamentoErro impressao;
    impressao.impressao = true;

    Relatorio relatorio;
    try {
        if (!relatorio.abre(OrientacaoPaisagem))
            return;
    } catch (const std::exception &e) {
        TrataErro(e, impressao);
        return;
    }

    // The fatal path closes the window in the middle of the job; nothing of it is touched after.
    QPointer<frmMovZQSep> guarda(&janela);
    bool impresso = false;
    {
        Ampulheta ampulheta;
        janela.dica(separacao::TextoImprimindo);
        janela.inicioAcao();
        // While the list prints, closing the window ends the job with the interruption line.
        janela.impressaoEmCurso = &relatorio;
        try {
            ListaSeparacao lista(relatorio, cabecalho);
            const std::vector<ItemPlano> itens = separacao::LeItensPlano(posto.banco(), posto.servidor(), *chave);
            const separacao::LeitorOrigens leitor =
                origens ? origens : [&posto, &chave](const QString &item) {
                    return separacao::LeOrigensPlano(posto.banco(), posto.servidor(), *chave, item);
                };
            for (const ItemPlano &item : itens)
                lista.imprimeItem(item, leitor);
            // A plan without items prints nothing, not even the total, and is stamped all the same.
            if (!itens.empty())
                lista.imprimeTotal();
            janela.impressaoEmCurso = nullptr;
            // The job ends before the stamp: a document the back-end refuses stamps nothing.
            relatorio.encerra();
            impresso = true;
        } catch (const std::exception &e) {
            const Reacao reacao = TrataErro(e, impressao);
            if (!guarda)
                return;
            janela.impressaoEmCurso = nullptr;
            if (reacao == Reacao::Fatal)
                return;
        }
    }
    if (!impresso) {
        // A preview closed without printing, or a job abandoned quietly: the service as it was.
        FimImpressao(janela, true);
        return;
    }

    try {
        // A service closed meanwhile keeps its state; the grid below shows it.
        separacao::CarimbaImpressao(posto, *chave);
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return;
    }
    if (!guarda)
        return;
    janela.CarregaOrdensAtendimento();
    FimImpressao(janela, janela.confirmado() && !janela.encerrado());
}

}   // namespace zq

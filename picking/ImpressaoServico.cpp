#include "picking/ImpressaoServico.h"

#include "core/forms/Erros.h"
#include "core/forms/ImpressaoCarimbada.h"
#include "core/reports/Relatorio.h"
#include "picking/frmMovZQSep.h"
#include "stock/PostoEstoque.h"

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

    ImpressaoCarimbada servico;
    servico.janela = &janela;
    // While the list prints, closing the window ends the job with the interruption line.
    servico.emCurso = &janela.impressaoEmCurso;
    servico.inicio = [&janela] {
        janela.dica(separacao::TextoImprimindo);
        janela.inicioAcao();
    };
    servico.imprime = [&](Relatorio &relatorio) {
        ListaSeparacao lista(relatorio, cabecalho);
        const std::vector<ItemPlano> itens = separacao::LeItensPlano(posto.banco(), posto.servidor(), *chave);
        const separacao::LeitorOrigens leitor = origens ? origens : [&posto, &chave](const QString &item) {
            return separacao::LeOrigensPlano(posto.banco(), posto.servidor(), *chave, item);
        };
        for (const ItemPlano &item : itens)
            lista.imprimeItem(item, leitor);
        // A plan without items prints nothing, not even the total, and is stamped all the same.
        if (!itens.empty())
            lista.imprimeTotal();
    };
    // A service closed meanwhile keeps its state; the grid after the stamp shows it.
    servico.carimba = [&posto, &chave] { separacao::CarimbaImpressao(posto, *chave); };

    switch (ImprimeECarimba(servico, OrientacaoPaisagem)) {
    case DesfechoImpressao::NaoAberta:
    case DesfechoImpressao::Encerrada:
        return;
    case DesfechoImpressao::NaoImpressa:
        // A preview closed without printing, or a job abandoned quietly: the service as it was.
        FimImpressao(janela, true);
        return;
    case DesfechoImpressao::Impressa:
        janela.CarregaOrdensAtendimento();
        FimImpressao(janela, janela.confirmado() && !janela.encerrado());
        return;
    }
}

}   // namespace zq

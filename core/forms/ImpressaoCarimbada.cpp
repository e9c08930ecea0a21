/*
 * Runs a stamped print job in three guarded stages: the report opens, the window's lines print
 * under the hourglass while its job-in-progress pointer names the report, and only a job that
 * ended gets stamped. Each stage hands its exception to TrataErro, and the returned outcome tells
 * the caller whether the window may still be touched.
 */
#include "core/forms/ImpressaoCarimbada.h"

#include "core/forms/Janela.h"
#include "core/reports/Relatorio.h"

#include <QPointer>

namespace zq {

DesfechoImpressao ImprimeECarimba(const ImpressaoCarimbada &i, int orientacao)
{
    TratamentoErro impressao;
    impressao.impressao = true;

    Relatorio relatorio;
    try {
        if (!relatorio.abre(orientacao))
            return DesfechoImpressao::NaoAberta;
    } catch (const std::exception &e) {
        TrataErro(e, impressao);
        return DesfechoImpressao::NaoAberta;
    }

    // Watches the window, since an error box's fatal path can destroy it; once it is gone, neither
    // emCurso nor the window is touched again.
    QPointer<QObject> guarda(i.janela);
    bool impresso = false;
    {
        Ampulheta ampulheta;
        if (i.inicio)
            i.inicio();
        *i.emCurso = &relatorio;
        try {
            i.imprime(relatorio);
            // The pointer goes off as the end is tried: a job the back-end refused is gone.
            *i.emCurso = nullptr;
            relatorio.encerra();
            impresso = true;
        } catch (const std::exception &e) {
            const Reacao reacao = TrataErro(e, impressao);
            if (!guarda)
                return DesfechoImpressao::Encerrada;
            *i.emCurso = nullptr;
            if (reacao == Reacao::Fatal)
                return DesfechoImpressao::Encerrada;
        }
    }
    if (!impresso)
        return DesfechoImpressao::NaoImpressa;

    try {
        i.carimba();
    } catch (const std::exception &e) {
        if (TrataErro(e, i.tratamentoCarimbo) == Reacao::Fatal)
            return DesfechoImpressao::Encerrada;
    }
    return guarda ? DesfechoImpressao::Impressa : DesfechoImpressao::Encerrada;
}

}   // namespace zq

#include "core/MostraErro.h"

#include "core/Mensagens.h"
#include "core/Sessao.h"

namespace zq {

QString MostraErro(const ErroExecucao &erro, const QString &contexto)
{
    const QChar cr(13);
    QString texto = QStringLiteral("Error #  ") + QString::number(erro.numero()) + cr
                    + QStringLiteral("    ") + erro.descricao() + cr
                    + QStringLiteral("    (Origem : ") + erro.origem() + QStringLiteral(")") + cr
                    + QStringLiteral("  (Programa : ") + sessao().NomeTelaAtiva + QStringLiteral(")") + cr;
    if (!contexto.trimmed().isEmpty())
        texto += QStringLiteral("  ") + contexto + QStringLiteral(" ") + cr;
    mensagens().mostra({TipoCaixa::ErroPadrao, texto, {}});
    return texto;
}

}   // namespace zq

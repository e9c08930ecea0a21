#include "core/reports/Colunas.h"

namespace zq {

QString AlinhaEsquerda(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

QString AlinhaDireita(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    if (texto.size() >= largura)
        return texto.right(largura);
    return texto.rightJustified(largura, QLatin1Char(' '));
}

}   // namespace zq

#include "core/reports/Colunas.h"

#include "core/db/Conversoes.h"

#include <algorithm>

namespace zq {

QString AlinhaEsquerda(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    // Cut between whole characters: a blank takes the place of an emoji the width would split.
    return CortaInteiro(texto, largura).leftJustified(largura, QLatin1Char(' '));
}

QString AlinhaDireita(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    if (texto.size() >= largura) {
        QString fim = texto.right(largura);
        if (fim.at(0).isLowSurrogate())
            fim[0] = QLatin1Char(' ');   // the other half of an emoji the width splits
        return fim;
    }
    return texto.rightJustified(largura, QLatin1Char(' '));
}

int ColunasLinha::coloca(int coluna, QString &texto, int largura)
{
    const bool alinhado = largura > 0;
    if (alinhado)
        texto = texto.rightJustified(largura, QLatin1Char(' '));   // a longer text whole
    int onde = coluna;
    bool movido = false;
    if (m_fim > 0 && coluna > m_inicio && coluna <= m_fim + 1) {
        qsizetype brancos = 0;
        while (brancos < texto.size() && texto.at(brancos) == QLatin1Char(' '))
            ++brancos;
        texto.remove(0, brancos);
        onde = coluna + int(brancos);
        if (texto.isEmpty())
            return onde;
        if (onde < m_fim + 2) {
            onde = m_fim + 2;
            movido = true;
        }
    }
    if (movido || (alinhado && texto.size() > largura)) {
        if (m_fim == 0)
            m_inicio = onde;
        m_fim = std::max(m_fim, onde + int(texto.size()) - 1);
    }
    return onde;
}

}   // namespace zq

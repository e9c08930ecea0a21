/*
 * Fits texts to widths counted in printed places (PosicoesTexto), cutting only between whole
 * characters through UnidadesDasPosicoes, and places the texts of one report line so that a value
 * printed whole past its field stays visible.
 */
#include "core/reports/Colunas.h"

#include "core/db/Conversoes.h"

#include <algorithm>

namespace zq {

QString AlinhaEsquerda(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    // Places as the code page writes them: an emoji is one, and the cut falls between characters.
    const qsizetype fim = UnidadesDasPosicoes(texto, largura);
    const QString corte = texto.left(fim);
    return corte + QString(largura - PosicoesTexto(corte), QLatin1Char(' '));
}

QString AlinhaDireita(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    const qsizetype posicoes = PosicoesTexto(texto);
    if (posicoes >= largura)
        return texto.mid(UnidadesDasPosicoes(texto, posicoes - largura));   // its last characters
    return QString(largura - posicoes, QLatin1Char(' ')) + texto;
}

int ColunasLinha::coloca(int coluna, QString &texto, int largura)
{
    const bool alinhado = largura > 0;
    if (alinhado)
        texto = texto.rightJustified(largura, QLatin1Char(' '));   // a longer text whole
    int onde = coluna;
    bool movido = false;
    // E.g. "12345678" at 10 in width 5 protects 10-17; then "   ab" at 15 loses its blanks and
    // would start at 18, touching the value, so it moves to 19 and the range grows to 20.
    if (m_fim > 0 && coluna > m_inicio && coluna <= m_fim + 1) {
        qsizetype brancos = 0;
        while (brancos < texto.size() && texto.at(brancos) == QLatin1Char(' '))
            ++brancos;
        texto.remove(0, brancos);
        onde = coluna + int(brancos);
        // An all-blank text prints nothing and protects nothing.
        if (texto.isEmpty())
            return onde;
        if (onde < m_fim + 2) {
            onde = m_fim + 2;
            movido = true;
        }
    }
    if (movido || (alinhado && texto.size() > largura)) {
        // Only the first protected text sets the start; later ones only push the end.
        if (m_fim == 0)
            m_inicio = onde;
        m_fim = std::max(m_fim, onde + int(texto.size()) - 1);
    }
    return onde;
}

}   // namespace zq

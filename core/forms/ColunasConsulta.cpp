#include "core/forms/ColunasConsulta.h"

#include "platform/Dao.h"

#include <algorithm>

namespace zq {

TabelaColunas &TabelaColunas::coluna(ColunaConsulta c)
{
    m_colunas.push_back(std::move(c));
    return *this;
}

int TabelaColunas::colunas() const
{
    int n = visiveis();
    for (const ColunaConsulta &c : m_colunas)
        if (c.chave)
            ++n;
    return n;
}

int TabelaColunas::linhasTitulo() const
{
    qsizetype n = 1;
    for (const ColunaConsulta &c : m_colunas)
        n = std::max(n, c.titulos.size());
    return int(n);
}

int TabelaColunas::colunaChave(int coluna) const
{
    int chave = visiveis();
    for (int i = 0; i < visiveis(); ++i) {
        if (!m_colunas[size_t(i)].chave)
            continue;
        if (i == coluna)
            return chave;
        ++chave;
    }
    return -1;
}

void TabelaColunas::monta(SaidaConsulta &saida) const
{
    Grade &g = *saida.grade();
    g.limpaOrdenacao();
    saida.inicia(colunas(), linhasTitulo());
    for (int i = 0; i < visiveis(); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        for (int l = 0; l < linhasTitulo(); ++l)
            saida.celula(l, i, c.alinhamentoTitulo ? c.alinhamentoTitulo : c.alinhamento, c.titulos.value(l));
        if (c.ordem != OrdemNenhuma)
            g.defineOrdenacao(i, c.ordem, c.ordemLigada, colunaChave(i));
    }
}

int TabelaColunas::linha(SaidaConsulta &saida, const Registro &r, const QString &tag) const
{
    const int l = saida.novaLinha(tag);
    for (int i = 0; i < visiveis(); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        saida.celula(l, i, c.alinhamento, c.formata ? c.formata(r) : r.texto(c.campo));
        // A hidden key is never widened: it stays at width 0.
        if (c.chave)
            saida.grade()->setTextMatrix(l, colunaChave(i), c.chave(r));
    }
    return l;
}

void TabelaColunas::preenche(SaidaConsulta &saida, dao::Recordset &rs) const
{
    RegistrosDoRecordset r(rs);
    for (; !r.fim(); r.proximo())
        linha(saida, r);
}

namespace {
QString alinhadoNaLargura(const QString &texto, int largura)
{
    return largura > 0 ? texto.trimmed().rightJustified(largura, QLatin1Char(' ')) : texto;
}
}   // namespace

LinhaImpressa TabelaColunas::titulosRelatorio() const
{
    LinhaImpressa l;
    for (const ColunaConsulta &c : m_colunas) {
        if (c.colunaRelatorio <= 0 || c.tituloRelatorio.isEmpty())
            continue;
        if (c.colunaTituloRelatorio > 0)
            l.append({c.colunaTituloRelatorio, c.tituloRelatorio});
        else
            l.append({c.colunaRelatorio, alinhadoNaLargura(c.tituloRelatorio, c.larguraRelatorio)});
    }
    return l;
}

LinhaImpressa TabelaColunas::linhaRelatorio(const LinhaGrade &linha) const
{
    LinhaImpressa l;
    for (int i = 0; i < visiveis(); ++i) {
        const ColunaConsulta &c = m_colunas[size_t(i)];
        if (c.colunaRelatorio > 0)
            l.append({c.colunaRelatorio, alinhadoNaLargura(linha.textos.value(i), c.larguraRelatorio)});
    }
    return l;
}

QString TabelaColunas::nomeOrdenacao(int coluna) const
{
    return coluna >= 0 && coluna < visiveis() ? m_colunas[size_t(coluna)].nomeOrdenacao : QString();
}

}   // namespace zq

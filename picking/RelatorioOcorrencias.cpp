/*
 * Prints the import's occurrence report through a Relatorio of 110 columns. The constructor hands
 * the Relatorio the page header as a callback, and prepara resets the Relatorio and the counters
 * at the start of a run. Each imprime call adds one line and counts correct and rejected files.
 * The Fim event closes the run with the totals block and encerra.
 */
#include "picking/RelatorioOcorrencias.h"

#include "core/db/Decimal.h"

namespace zq {

namespace {

// The header's columns on 110 columns.
ModeloCabecalho ModeloOcorrencias()
{
    ModeloCabecalho m;
    m.colunaPagina = 95;
    m.rotuloPagina = QStringLiteral("PÁGINA:");
    m.colunaNumero = 106;
    m.colunaData = 89;
    m.rotuloData = QStringLiteral("DATA:");
    m.colunaDataHora = 95;
    return m;
}

}   // namespace

RelatorioOcorrencias::RelatorioOcorrencias(CabecalhoOcorrencias cabecalho) : m_cabecalho(std::move(cabecalho))
{
    m_relatorio.defineCabecalho([this] { return this->cabecalho(); });
}

void RelatorioOcorrencias::prepara()
{
    m_relatorio.prepara();
    // The counters restart on each run, so the totals cover only that run's files.
    m_certos = 0;
    m_rejeitados = 0;
}

int RelatorioOcorrencias::cabecalho()
{
    Relatorio &r = m_relatorio;
    r.cabecalhoPadrao(m_cabecalho.legendaMenu, QString::fromUtf8(Titulo), ModeloOcorrencias());
    r.linhaVazia();
    r.imprime(1, QStringLiteral("UNIDADE: ") + m_cabecalho.unidade);
    r.imprime(21, QStringLiteral("DEPOSITANTE: ") + m_cabecalho.depositante + QLatin1Char(' ') + m_cabecalho.nomeDepositante);
    r.fimLinha();
    r.linhaVazia();
    r.linha(1, QStringLiteral("OCORRENCIA"));
    r.regua();
    return 9;
}

void RelatorioOcorrencias::imprime(const QString &texto, TipoOcorrencia tipo)
{
    Relatorio &r = m_relatorio;
    // The first call prints the first header, without a page feed.
    r.quebra(1);
    switch (tipo) {
    case TipoOcorrencia::Certo:
        // Only Certo and Rejeitado are counted; a Mensagem is printed without counting and Fim
        // prints no line.
        ++m_certos;
        r.linha(1, texto);
        break;
    case TipoOcorrencia::Rejeitado:
        ++m_rejeitados;
        r.linha(1, texto);
        break;
    case TipoOcorrencia::Mensagem:
        r.linha(1, texto);
        break;
    case TipoOcorrencia::Fim:
        break;
    }
    r.quebra(1);
    if (tipo != TipoOcorrencia::Fim)
        return;

    // The summary takes ten lines: a new page first when they do not fit.
    r.defineContador(r.contador() + 10);
    r.quebra(1);
    r.linhaVazia();
    r.regua();
    total(QStringLiteral("Total Arquivos Certos    :"), m_certos);
    r.linhaVazia();
    total(QStringLiteral("Total Arquivos Errados   :"), errados());
    r.linhaVazia();
    total(QStringLiteral("Total Arquivos Rejeitados:"), m_rejeitados);
    r.linhaVazia();
    // Lidos is the sum of the three counts; since errados() is 0, it equals certos plus
    // rejeitados.
    total(QStringLiteral("Total Arquivos Lidos     :"), m_certos + errados() + m_rejeitados);
    r.regua();
    r.encerra();
}

void RelatorioOcorrencias::total(const QString &rotulo, int quantidade)
{
    // The label keeps its last 30 characters and the count follows as "#######0", so a count of 0
    // still prints a digit.
    m_relatorio.linha(5, rotulo.right(30) + Decimal(quantidade).formata(QStringLiteral("#######0")));
}

}   // namespace zq

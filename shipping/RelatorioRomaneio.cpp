/*
 * Prints the load manifest from the texts shown in its window. The header is registered as the
 * report's page header, so every new page repeats it. The title lines and each order's lines come
 * from the lower grid's table (TabelaOrdensRomaneio) in its manifest row kind, so the print
 * follows the grid's columns.
 */
#include "shipping/RelatorioRomaneio.h"

#include "core/forms/ColunasConsulta.h"
#include "core/reports/Relatorio.h"
#include "shipping/GradesRomaneio.h"

namespace zq::romaneio {

namespace {

// The order's lines as the lower grid's row prints them.
std::vector<LinhaImpressa> linhasOrdem(const QStringList &celulas)
{
    // The cells are wrapped as a grid row of kind LinhaNoRomaneio, and the table lays them out as
    // report lines of positioned pieces.
    return TabelaOrdensRomaneio().linhasRelatorio(LinhaGrade{celulas, LinhaNoRomaneio});
}

}   // namespace

QStringList TitulosRomaneio()
{
    QStringList linhas;
    // Only the first piece of each title line, laid out over the standard columns, is kept.
    for (const LinhaImpressa &l : TabelaOrdensRomaneio().titulosRelatorioLinhas(LinhaNoRomaneio))
        linhas << LinhaCorrida(l, Relatorio::ColunasPadrao).value(0).texto;
    return linhas;
}

int ImprimeCabecalho(Relatorio &r, const ImpressaoRomaneio &d)
{
    r.cabecalhoPadrao(d.legendaMenu, TituloRomaneio);
    r.linhaVazia();
    r.imprime(1, QStringLiteral("UNIDADE: ") + d.unidade);
    r.imprime(21, QStringLiteral("TRANSPORTADORA: ") + d.transportadora + QLatin1Char(' ') + d.nomeTransportadora);
    r.linha(100, QStringLiteral("ROMANEIO: ") + d.numero);
    r.linhaVazia();
    for (const QString &t : TitulosRomaneio())
        r.linha(1, t);
    r.regua();
    // The page breaks count the header as 11 lines.
    return 11;
}

void ImprimeOrdem(Relatorio &r, const QStringList &c)
{
    for (const LinhaImpressa &l : linhasOrdem(c)) {
        for (const TrechoImpresso &t : l)
            r.imprime(t.coluna, t.texto);
        r.fimLinha();
    }
}

void ImprimeRomaneio(Relatorio &r, const ImpressaoRomaneio &d, const std::function<void(size_t)> &aposOrdem)
{
    // The callback captures r and d by reference, so both must outlive the printing of every page.
    r.defineCabecalho([&r, &d] { return ImprimeCabecalho(r, d); });
    for (size_t i = 0; i < d.ordens.size(); ++i) {
        // Asks for 4 lines, the height of an order's block; when fewer remain on the page the
        // break comes first, so a block is never split.
        r.quebra(4);
        ImprimeOrdem(r, d.ordens[i]);
        if (aposOrdem)
            aposOrdem(i);
    }
    // Two lines for the totals: the empty line and the line of the three sums.
    r.quebra(2);
    r.linhaVazia();
    r.imprime(76, TextoTotalGeral);
    r.imprimeDireita(107, 13, d.totalVolumes);
    r.imprimeDireita(121, 17, d.totalPeso);
    r.imprimeDireita(139, 17, d.totalCubagem);
    r.fimLinha();
}

}   // namespace zq::romaneio

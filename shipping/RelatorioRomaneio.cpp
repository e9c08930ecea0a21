#include "shipping/RelatorioRomaneio.h"

#include "core/reports/Relatorio.h"

namespace zq::romaneio {

namespace {

struct TituloColuna {
    int linha;
    const char *texto;
    int coluna;
};
const TituloColuna Titulos[] = {
    {0, "NRO.NFF", 1},      {0, "ORDEM EXP.", 12}, {0, "CLIENTE", 23},    {0, "QTD. EM PRODUTOS", 90},
    {0, "VOLUMES", 113},    {0, "PESO BRUTO", 128}, {0, "CUBAGEM", 149}, {1, "UF", 31},
    {1, "CIDADE", 34},      {1, "BAIRRO", 65},     {2, "DEPOSITANTE", 23},
};

QString celula(const QStringList &c, int coluna) { return c.value(coluna); }

}   // namespace

QStringList TitulosRomaneio()
{
    QStringList linhas(3, QString(Relatorio::ColunasPadrao, QLatin1Char(' ')));
    for (const TituloColuna &t : Titulos) {
        const QString texto = QString::fromLatin1(t.texto);
        linhas[t.linha].replace(t.coluna - 1, texto.size(), texto);
    }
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
    r.imprime(1, celula(c, 2));
    r.imprime(12, celula(c, 1));
    r.imprime(23, celula(c, 3) + QLatin1Char('-') + celula(c, 4));
    r.imprime(31, celula(c, 5));
    r.imprimeDireita(93, 13, celula(c, 9));
    r.imprimeDireita(107, 13, celula(c, 10));
    r.imprimeDireita(121, 17, celula(c, 11));
    r.imprimeDireita(139, 17, celula(c, 12));
    r.fimLinha();
    r.imprime(31, celula(c, 6));
    r.imprime(34, celula(c, 7));
    r.linha(65, celula(c, 8));
    r.imprime(23, celula(c, 13) + QLatin1Char('-') + celula(c, 14));
    r.linha(31, celula(c, 15));
    r.linhaVazia();
}

void ImprimeRomaneio(Relatorio &r, const ImpressaoRomaneio &d, const std::function<void(size_t)> &aposOrdem)
{
    r.defineCabecalho([&r, &d] { return ImprimeCabecalho(r, d); });
    for (size_t i = 0; i < d.ordens.size(); ++i) {
        r.quebra(4);
        ImprimeOrdem(r, d.ordens[i]);
        if (aposOrdem)
            aposOrdem(i);
    }
    r.quebra(2);
    r.linhaVazia();
    r.imprime(76, TextoTotalGeral);
    r.imprimeDireita(107, 13, d.totalVolumes);
    r.imprimeDireita(121, 17, d.totalPeso);
    r.imprimeDireita(139, 17, d.totalCubagem);
    r.fimLinha();
}

}   // namespace zq::romaneio

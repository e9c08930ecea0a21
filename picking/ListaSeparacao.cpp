/*
 * Prints one picking list onto an open report. The constructor installs the list's header as the
 * report's header callback, so each page the report starts prints it. imprimeItem is then called
 * once per item and imprimeTotal once at the end, with the volume total summed in between.
 * CarimbaImpressao separately stamps the service's header as printed, in a transaction of its own.
 */
#include "picking/ListaSeparacao.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"
#include "stock/PostoEstoque.h"

namespace zq::separacao {

namespace {

// ImprimeCabecalho returns this as the header's line count, the same 9 that ImprimeCabecalhoPlano
// returns.
constexpr int LinhasCabecalho = 9;

}   // namespace

ListaSeparacao::ListaSeparacao(Relatorio &relatorio, CabecalhoPlano cabecalho)
    : m_relatorio(relatorio), m_cabecalho(std::move(cabecalho))
{
    // The callback captures this, so the list must outlive every page the report prints with it.
    m_relatorio.defineCabecalho([this] { return ImprimeCabecalho(); });
}

int ListaSeparacao::ImprimeCabecalho()
{
    Relatorio &r = m_relatorio;
    r.cabecalhoPadrao(m_cabecalho.legendaMenu, TituloListaSeparacao);
    r.linhaVazia();
    r.imprime(1, QStringLiteral("UNIDADE: ") + m_cabecalho.unidade);
    r.imprime(21, QStringLiteral("DEPOSITANTE: ") + m_cabecalho.depositante + QLatin1Char(' ') + m_cabecalho.nomeDepositante);
    r.imprime(100, QStringLiteral("ATENDIMENTO: ") + m_cabecalho.atendimento);
    r.fimLinha();
    r.linhaVazia();
    r.linha(1, TitulosListaSeparacao);
    r.regua();
    return LinhasCabecalho;
}

void ListaSeparacao::imprimeItem(const ItemPlano &item, const LeitorOrigens &origens)
{
    Relatorio &r = m_relatorio;
    // Checks room for one line before the item, so the item line and its first origin stay on one
    // page.
    r.quebra(1);
    r.imprime(1, item.codigo);
    r.imprime(18, item.descricao);
    r.imprime(74, item.unidMedida);
    r.imprimeDireita(80, 15, item.quantidade.formata(MascaraQuantidade));
    r.imprimeDireita(97, 11, item.volumes.formata(MascaraVolumes));
    // The sum uses the unrounded Decimal; the mask shapes only the printed text.
    m_totalVolumes += item.volumes;

    // An empty reader counts as no origins, and the item line then ends with a blank at column
    // 110.
    const std::vector<OrigemPlano> lidas = origens ? origens(item.codigo) : std::vector<OrigemPlano>{};
    if (lidas.empty()) {
        r.imprime(110, QStringLiteral(" "));
        r.fimLinha();
        return;
    }
    imprimeOrigem(lidas.front());
    for (std::size_t k = 1; k < lidas.size(); ++k) {
        // A new page repeats the header and goes on with the origins alone.
        r.quebra(1);
        imprimeOrigem(lidas[k]);
    }
}

void ListaSeparacao::imprimeItem(const ItemPlano &item)
{
    // The reader ignores the code it is given and returns the item's own origins, so a plan read
    // by LePlano prints without further queries.
    imprimeItem(item, [&item](const QString &) { return item.origens; });
}

void ListaSeparacao::imprimeOrigem(const OrigemPlano &origem)
{
    Relatorio &r = m_relatorio;
    r.imprime(110, origem.local);
    r.imprimeDireita(122, 15, origem.quantidade.formata(MascaraQuantidade));
    r.imprime(139, origem.lote);
    r.fimLinha();
}

void ListaSeparacao::imprimeTotal()
{
    Relatorio &r = m_relatorio;
    r.quebra(2);
    r.linhaVazia();
    r.imprime(74, TextoTotalVolumes);
    r.imprimeDireita(97, 11, m_totalVolumes.formata(MascaraVolumes));
    r.fimLinha();
}

// ---------------------------------------------------------------------------------------------

bool CarimbaImpressao(const PostoEstoque &posto, const ChaveAtendimento &s)
{
    // The server clock is read before the transaction opens.
    const QDateTime agora = DataHoraServidor(posto.banco(), posto.servidor());
    TransacaoEstoque t(posto);
    // The state is the guard: a service closed since the window read it is left as it is.
    const long n = posto.executa(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                                     .valor(QStringLiteral("MATR_IMPRESSAO"), Texto(posto.matricula(), 15))
                                     .valor(QStringLiteral("DATA_IMPRESSAO"), DataHora(agora))
                                     .onde(s.condicoes())
                                     .ondeNaoNulo(QStringLiteral("DATA_CONFIRMACAO"))
                                     .ondeNulo(QStringLiteral("DATA_ENCERRAMENTO"))
                                     .sql(posto.servidor()));
    // n is 0 when the service is no longer confirmed and open, or is gone; returning here skips
    // confirma, so the update is not committed.
    if (n != 1)
        return false;
    t.confirma();
    return true;
}

}   // namespace zq::separacao

/*
 * Builds and writes a service's stock plan. CalculaPlano runs the stock rule over each item read
 * for the service. The statement builders produce SQL text for the plan tables, keyed by the
 * service and the item. VerificaEstoque runs these statements in a fixed order inside one
 * transaction after holding the service. PlanoGravadoTemFalta reads the stored messages back to
 * tell whether a plan exists and whether it is short.
 */
#include "picking/Verificacao.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "stock/PostoEstoque.h"

namespace zq::separacao {

namespace {

Comando &ValoresChave(Comando &c, const ChaveAtendimento &s, const QString &item)
{
    // Every plan row carries the service key plus the item code as text of 16.
    return s.valores(c).valor(QStringLiteral("COD_ITEM"), Texto(item, 16));
}

}   // namespace

std::vector<ItemCalculado> CalculaPlano(const EstoqueServico &estoque)
{
    std::vector<ItemCalculado> plano;
    for (const ItemServico &i : estoque.itens) {
        // Items the rule leaves out get no entry, so the plan can have fewer items than the
        // service.
        const std::optional<PlanoItem> p = AplicaRegra(estoque.dados(i), estoque.linhas(i.codigo));
        if (p)
            plano.push_back({i.codigo, p->quantidade, p->alocacao});
    }
    return plano;
}

QString ExclusaoOrigensPlano(const ChaveAtendimento &s, const QString &servidor)
{
    Comando c = Comando::exclusao(QStringLiteral("VERATENDIMENTODET"));
    return c.onde(s.condicoes()).sql(servidor);
}

QString ExclusaoItensPlano(const ChaveAtendimento &s, const QString &servidor)
{
    Comando c = Comando::exclusao(QStringLiteral("VERATENDIMENTO"));
    return c.onde(s.condicoes()).sql(servidor);
}

QString InsercaoItemPlano(const ChaveAtendimento &s, const ItemCalculado &i, const QString &matricula,
                          const QDateTime &instante, const QString &servidor)
{
    // Volumes counted in packages carry 2 decimals (13x2); without a package they equal the
    // quantity and carry 3 (12x3).
    const QString volumes = i.quantidade.porEmbalagem ? QuantidadeSQL13x2(i.quantidade.volumes)
                                                      : QuantidadeSQL12x3(i.quantidade.volumes);
    Comando c = Comando::insercao(QStringLiteral("VERATENDIMENTO"));
    ValoresChave(c, s, i.codigo)
        .valor(QStringLiteral("QUANTIDADE"), Expressao(QuantidadeSQL12x3(i.quantidade.quantidade)))
        .valor(QStringLiteral("VOLUMES"), Expressao(volumes))   // sql-check: safe: a number builder's text
        .valor(QStringLiteral("MATR_VER"), Texto(matricula, 15))
        .valor(QStringLiteral("DATA_VER"), DataHora(instante))
        .valor(QStringLiteral("MENSAGEM"), Texto(QString(), LarguraMensagem));
    return c.sql(servidor);
}

QString InsercaoOrigemPlano(const ChaveAtendimento &s, const QString &item, const Retirada &r, const QString &servidor,
                            const QString &localExpedicao)
{
    Comando c = Comando::insercao(QStringLiteral("VERATENDIMENTODET"));
    ValoresChave(c, s, item)
        .valor(QStringLiteral("LOCALORIGEM"), Texto(r.local, 10))
        .valor(QStringLiteral("LOCALEXP"), Texto(localExpedicao, 10))
        .valor(QStringLiteral("LOTE"), Texto(r.lote, 15))
        .valor(QStringLiteral("QTD_LOCAL_LOTE"), Expressao(QuantidadeSQL12x3(r.quantidade)));
    return c.sql(servidor);
}

QString AlteracaoMensagemPlano(const ChaveAtendimento &s, const QString &item, const QString &mensagem,
                               const QString &servidor)
{
    Comando c = Comando::alteracao(QStringLiteral("VERATENDIMENTO"));
    c.valor(QStringLiteral("MENSAGEM"), Texto(mensagem, LarguraMensagem));
    c.onde(s.condicoes()).onde(QStringLiteral("COD_ITEM"), Texto(item, 16));
    return c.sql(servidor);
}

QString LeituraMensagensPlano(const ChaveAtendimento &s, const QString &servidor)
{
    Comando c = Comando::selecao(QStringLiteral("MENSAGEM"), QStringLiteral("VERATENDIMENTO"));
    // Descending order puts any non-blank shortage text ahead of the blank ones, so the first row
    // alone tells whether some item is short.
    return c.onde(s.condicoes()).resto(QStringLiteral("ORDER BY 1 DESC")).sql(servidor);
}

std::optional<bool> PlanoGravadoTemFalta(const PostoEstoque &posto, const ChaveAtendimento &s)
{
    const dao::Recordset rs = posto.consulta(LeituraMensagensPlano(s, posto.servidor()));
    // No row at all means no plan was stored for the service.
    if (rs.eof())
        return std::nullopt;
    return !rs.text(QStringLiteral("MENSAGEM")).trimmed().isEmpty();
}

ResultadoVerificacao VerificaEstoque(const PostoEstoque &posto, const ChaveAtendimento &s)
{
    const QString &k = posto.servidor();
    ResultadoVerificacao r;
    // The stock is read and the plan computed before the transaction opens, and the timestamp is
    // taken from the server.
    r.itens = CalculaPlano(LeEstoqueServico(posto, s));
    const QDateTime instante = posto.leDataHoraServidor();

    TransacaoEstoque t(posto);
    // The hold comes before any delete, so a service that is no longer open returns here with
    // gravada still false.
    if (!atendimento::SeguraAtendimento(posto, s, atendimento::Exige::Aberto))
        return r;   // rolled back: nothing was written
    // Origins are deleted before the item rows, and each item row is inserted before its origins
    // and its message update.
    posto.executa(ExclusaoOrigensPlano(s, k));
    posto.executa(ExclusaoItensPlano(s, k));
    for (const ItemCalculado &i : r.itens) {
        posto.executa(InsercaoItemPlano(s, i, posto.matricula(), instante, k));
        for (const Retirada &o : i.alocacao.retiradas)
            posto.executa(InsercaoOrigemPlano(s, i.codigo, o, k));
        if (i.alocacao.falta != Falta::Nenhuma) {
            // The update targets the row inserted just above, so it must follow that insert.
            posto.executa(AlteracaoMensagemPlano(s, i.codigo, MensagemFalta(i.alocacao), k));
            r.falta = true;
        }
    }
    // Only confirma commits; an exception thrown before it leaves the transaction unconfirmed and
    // gravada false.
    t.confirma();
    r.gravada = true;
    return r;
}

}   // namespace zq::separacao

/*
 * Builds the statements that read a service's figures for the stock rule, and runs them into an
 * EstoqueServico. Each statement either names one item through Texto or takes the items of the
 * service's 'S' orders as a sub-select, so the same query serves the whole service or one locked
 * item. LeEstoqueServico reads the items first and stops when there are none. It then reads
 * shipping stock, the committed quantity only when some shipping stock is above zero, package
 * sizes, and storage rows in order. Every map is keyed by ChaveItem, so lookups match whatever
 * trailing padding the database returned.
 */
#include "picking/EstoqueAtendimento.h"

#include "core/db/Comando.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Conversoes.h"
#include "picking/Juncoes.h"
#include "stock/ClassesLocais.h"
#include "stock/PostoEstoque.h"

namespace zq::separacao {

namespace {

// The items of the service's 'S' orders, as a sub-select.
Comando ItensDoServico(const ChaveAtendimento &s)
{
    // CROSS JOIN keeps the order of the tables: the service's rows lead, so that a planner without
    // statistics (SQLite's) does not start from every order line of the depositor.
    return Comando::selecao(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("ATENDIMENTODET CROSS JOIN ORDEMEXPNF"))
        .onde(s.condicoes(QStringLiteral("ATENDIMENTODET")))
        .onde(QStringLiteral("ATENDIMENTODET.TRANSF_EXPEDICAO"), Texto(QStringLiteral("S"), 1))
        .onde(juncao::DetalheLinhas());
}

// The item condition on a column: the item given, or the items of the service.
Condicoes CondicaoItem(const ChaveAtendimento &s, const QString &coluna, const QString &item)
{
    Condicoes c;
    // An empty item means the whole service: the column is matched with IN against ItensDoServico,
    // so the filter follows the service's current 'S' order lines.
    if (!item.isEmpty())
        c.onde(coluna, Texto(item, 16));
    else
        c.ondeEm(coluna, ItensDoServico(s));
    return c;
}

// Shared body of the shipping and storage reads: stock rows of the service's company and unit,
// joined to their location and kept to the location class given for the service's depositor;
// 'resto' adds the grouping or the ordering.
QString LeituraEstoqueClasse(const ChaveAtendimento &s, const QString &item, const QString &servidor, ClasseLocal classe,
                             const QString &colunas, const QString &resto)
{
    return Comando::selecao(colunas, QStringLiteral("ADMAESTQ, GRLALOCA"))
        .onde(QStringLiteral("AESTQ_EMPRESA"), Texto(s.empresa(), 2))
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(s.unidade(), 8))
        .onde(CondicaoItem(s, QStringLiteral("AESTQ_COD_ITEM"), item))
        .onde(juncao::LocalEstoque())
        .onde(CondicoesClasseLocal(classe, s.empresa(), s.unidade(), s.depositante()))
        .resto(resto)
        .sql(servidor);
}

Decimal Quantidade(const dao::Recordset &rs, const QString &coluna)
{
    // Every quantity is rounded to three decimal places, the scale QUANTIDADE_OE is written with
    // on import, so need, stock and balances compare at one precision.
    return Decimal::deValor(rs.value(coluna)).arredondado(3);
}

}   // namespace

// Only trailing blanks go: "A1  " and "A1" share a key, but " A1" stays a different item.
QString ChaveItem(const QString &codigo) { return SemBrancosFinais(codigo); }

QString LeituraItensServico(const ChaveAtendimento &s, const QString &servidor)
{
    // GROUP BY sums the need per item: lines of 5 and 3 of one item give one row with Quantidade
    // 8; the join with ENGAITCD drops an item the item master no longer holds.
    return Comando::selecao(QStringLiteral("ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao,"
                                           " ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
                                + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), servidor) + QStringLiteral(" AS Quantidade"),
                            QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD"))
        .onde(s.condicoes(QStringLiteral("ATENDIMENTO")))
        .onde(juncao::ServicoOrdens())
        .onde(juncao::OrdemLinhas())
        .onde(QStringLiteral("ATENDIMENTODET.TRANSF_EXPEDICAO"), Texto(QStringLiteral("S"), 1))
        .onde(juncao::LinhaItem())
        .resto(QStringLiteral("GROUP BY ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA ORDER BY 1"))
        .sql(servidor);
}

QString LeituraEstoqueExpedicao(const ChaveAtendimento &s, const QString &item, const QString &servidor)
{
    return LeituraEstoqueClasse(s, item, servidor, ClasseLocal::ExpedicaoUtilizavel,   // sql-check: safe: the item goes through Texto (CondicaoItem)
                                QStringLiteral("AESTQ_COD_ITEM AS Item, ") + SomaSQL(QStringLiteral("AESTQ_QTD_ESTOQUE"), servidor)
                                    + QStringLiteral(" AS QuantEstq"),
                                QStringLiteral("GROUP BY AESTQ_COD_ITEM"));
}

QString LeituraComprometido(const ChaveAtendimento &s, const QString &item, const QString &servidor)
{
    // The depositor's services only: the shipping stock S is the depositor's.
    const Condicoes itens = CondicaoItem(s, QStringLiteral("ORDEMEXPNF.COD_ITEM"), item);
    // Only confirmed services (DATA_CONFIRMACAO set), unclosed ones, and orders not closed count,
    // so the service being confirmed adds nothing to C while it is still unstamped.
    return Comando::selecao(QStringLiteral("ORDEMEXPNF.COD_ITEM AS Item, ") + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), servidor)
                                + QStringLiteral(" AS Quantidade"),
                            QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF"))
        .onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(s.empresa(), 2))
        .onde(QStringLiteral("ATENDIMENTO.UNIDADE"), Texto(s.unidade(), 8))
        .onde(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), Texto(s.tipoDepositante(), 1))
        .onde(QStringLiteral("ATENDIMENTO.DEPOSITANTE"), Codigo(s.depositante(), 5))
        .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
        .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"))
        .onde(juncao::ServicoOrdens())
        .onde(juncao::OrdemLinhas())
        .onde(QStringLiteral("ATENDIMENTODET.TRANSF_EXPEDICAO"), Texto(QStringLiteral("S"), 1))
        .ondeNulo(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"))
        .onde(itens)
        .resto(QStringLiteral("GROUP BY ORDEMEXPNF.COD_ITEM"))
        .sql(servidor);
}

QString LeituraEmbalagens(const ChaveAtendimento &s, const QString &item, const QString &servidor)
{
    // P is looked up by company, unit and item only, not by depositor.
    return Comando::selecao(QStringLiteral("AVITM_COD_ITEM AS Item, AVITM_EMBALAGEM AS QuantEmb"), QStringLiteral("VNDAVITM"))
        .onde(QStringLiteral("AVITM_EMPRESA"), Texto(s.empresa(), 2))
        .onde(QStringLiteral("AVITM_UNIDADE"), Texto(s.unidade(), 8))
        .onde(CondicaoItem(s, QStringLiteral("AVITM_COD_ITEM"), item))
        .sql(servidor);
}

QString LeituraArmazenagem(const ChaveAtendimento &s, const QString &item, const QString &servidor)
{
    // Oldest entry first within each item, with location and lot breaking ties, so the rule takes
    // its origins in the same order on every run.
    return LeituraEstoqueClasse(s, item, servidor, ClasseLocal::ArmazenagemUtilizavel,   // sql-check: safe: the item goes through Texto (CondicaoItem)
                                QStringLiteral("AESTQ_COD_ITEM AS Item, AESTQ_LOCALIZACAO AS Local, AESTQ_LOTE AS Lote,"
                                               " AESTQ_QTD_ESTOQUE AS QuantEstq, AESTQ_DATA_ENTRADA AS DataEntrada"),
                                QStringLiteral("ORDER BY AESTQ_COD_ITEM, AESTQ_DATA_ENTRADA, AESTQ_LOCALIZACAO, AESTQ_LOTE"));
}

DadosNecessidade EstoqueServico::dados(const ItemServico &item) const
{
    const QString k = ChaveItem(item.codigo);
    // An item absent from a map gives a default Decimal: an item with no shipping stock row gets S
    // = 0.
    const auto valor = [&k](const std::map<QString, Decimal> &m) {
        const auto it = m.find(k);
        return it == m.end() ? Decimal() : it->second;
    };
    return {item.necessidade, valor(expedicao), valor(comprometido), valor(embalagem)};
}

std::vector<LinhaArmazenagem> EstoqueServico::linhas(const QString &item) const
{
    const auto it = armazenagem.find(ChaveItem(item));
    // An unknown item gives an empty list rather than an error.
    return it == armazenagem.end() ? std::vector<LinhaArmazenagem>{} : it->second;
}

EstoqueServico LeEstoqueServico(const PostoEstoque &posto, const ChaveAtendimento &s, const QString &item)
{
    const QString &k = posto.servidor();
    EstoqueServico e;
    {
        // The item query always reads the whole service; with 'item' given, other items are
        // dropped below, so a single item's need is still the sum of all its lines.
        dao::Recordset rs = posto.consulta(LeituraItensServico(s, k));
        for (; !rs.eof(); rs.moveNext()) {
            ItemServico i{rs.text(QStringLiteral("CodigoItem")), rs.text(QStringLiteral("Descricao")),
                          rs.text(QStringLiteral("UnidMedida")), Quantidade(rs, QStringLiteral("Quantidade"))};
            if (item.isEmpty() || ChaveItem(i.codigo) == ChaveItem(item))
                e.itens.push_back(std::move(i));
        }
    }
    // No items: nothing more is read, and every map stays empty.
    if (e.itens.empty())
        return e;

    bool algumaExpedicao = false;
    {
        dao::Recordset rs = posto.consulta(LeituraEstoqueExpedicao(s, item, k));
        for (; !rs.eof(); rs.moveNext()) {
            const Decimal q = Quantidade(rs, QStringLiteral("QuantEstq"));
            e.expedicao[ChaveItem(rs.text(QStringLiteral("Item")))] = q;
            // True once any item's S is above zero; when every S is zero or none was found, C is
            // never read and dados gives C = 0.
            algumaExpedicao = algumaExpedicao || q.sinal() > 0;
        }
    }
    // C counts only against shipping stock that is there.
    if (algumaExpedicao) {
        dao::Recordset rs = posto.consulta(LeituraComprometido(s, item, k));
        for (; !rs.eof(); rs.moveNext())
            e.comprometido[ChaveItem(rs.text(QStringLiteral("Item")))] = Quantidade(rs, QStringLiteral("Quantidade"));
    }
    {
        // P arrives as text and goes through TextoParaNumero, without the three-place rounding of
        // the quantities.
        dao::Recordset rs = posto.consulta(LeituraEmbalagens(s, item, k));
        for (; !rs.eof(); rs.moveNext())
            e.embalagem[ChaveItem(rs.text(QStringLiteral("Item")))] = TextoParaNumero(rs.text(QStringLiteral("QuantEmb")));
    }
    {
        dao::Recordset rs = posto.consulta(LeituraArmazenagem(s, item, k));
        // Rows are appended in the statement's order, so each item's vector keeps the oldest-first
        // order that linhas hands back.
        for (; !rs.eof(); rs.moveNext())
            e.armazenagem[ChaveItem(rs.text(QStringLiteral("Item")))].push_back(
                {rs.text(QStringLiteral("Local")), rs.text(QStringLiteral("Lote")), Quantidade(rs, QStringLiteral("QuantEstq")),
                 rs.text(QStringLiteral("DataEntrada"))});
    }
    return e;
}

}   // namespace zq::separacao

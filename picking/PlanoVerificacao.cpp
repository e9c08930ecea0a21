/*
 * Reads a service's verification plan and turns it into grid rows and report lines. LePlano runs
 * the item query and then one origin query per item, in item code order. LinhasPlano flattens the
 * items into rows of eight cells. The report side prints its header and the grid's rows through
 * the same column table, TabelaPlano, which fixes where each cell lands on paper.
 */
#include "picking/PlanoVerificacao.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"

#include <algorithm>

namespace zq::separacao {

QString LeituraItensPlano(const ChaveAtendimento &s, const QString &servidor)
{
    // The inner join on item code leaves out any plan row whose item has no ENGAITCD row.
    return Comando::selecao(QStringLiteral("VERATENDIMENTO.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao,"
                                           " ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, VERATENDIMENTO.QUANTIDADE AS Quantidade,"
                                           " VERATENDIMENTO.VOLUMES AS Volumes, VERATENDIMENTO.MATR_VER AS Matricula,"
                                           " VERATENDIMENTO.DATA_VER AS Data, VERATENDIMENTO.MENSAGEM AS Mensagem"),
                            QStringLiteral("ENGAITCD, VERATENDIMENTO"))
        .onde(s.condicoes(QStringLiteral("VERATENDIMENTO")))
        .ondeExpressao(QStringLiteral("VERATENDIMENTO.COD_ITEM = ENGAITCD.AITCD_COD_ITEM"))
        .resto(QStringLiteral("ORDER BY VERATENDIMENTO.COD_ITEM"))
        .sql(servidor);
}

QString LeituraOrigensPlano(const ChaveAtendimento &s, const QString &item, const QString &servidor)
{
    // Filtered by the service key and the item code, given as a text of width 16; rows come
    // ordered by location, then lot.
    return Comando::selecao(QStringLiteral("LOCALORIGEM AS Local, LOTE AS Lote, QTD_LOCAL_LOTE AS Qtd_local_lote"),
                            QStringLiteral("VERATENDIMENTODET"))
        .onde(s.condicoes(QStringLiteral("VERATENDIMENTODET")))
        .onde(QStringLiteral("VERATENDIMENTODET.COD_ITEM"), Texto(item, 16))
        .resto(QStringLiteral("ORDER BY LOCALORIGEM, LOTE"))
        .sql(servidor);
}

std::vector<ItemPlano> LeItensPlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s)
{
    std::vector<ItemPlano> itens;
    dao::Recordset rs = banco.openRecordset(LeituraItensPlano(s, servidor));
    // Columns are read by the aliases set in LeituraItensPlano, and quantities go through
    // Decimal::deValor.
    for (; !rs.eof(); rs.moveNext()) {
        ItemPlano i;
        i.codigo = rs.text(QStringLiteral("CodigoItem"));
        i.descricao = rs.text(QStringLiteral("Descricao"));
        i.unidMedida = rs.text(QStringLiteral("UnidMedida"));
        i.quantidade = Decimal::deValor(rs.value(QStringLiteral("Quantidade")));
        i.volumes = Decimal::deValor(rs.value(QStringLiteral("Volumes")));
        i.matricula = rs.text(QStringLiteral("Matricula"));
        i.data = DataHoraLida(rs.value(QStringLiteral("Data")));
        i.mensagem = rs.text(QStringLiteral("Mensagem"));
        itens.push_back(std::move(i));
    }
    return itens;
}

std::vector<OrigemPlano> LeOrigensPlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s,
                                        const QString &item)
{
    std::vector<OrigemPlano> origens;
    dao::Recordset rs = banco.openRecordset(LeituraOrigensPlano(s, item, servidor));
    for (; !rs.eof(); rs.moveNext())
        origens.push_back({rs.text(QStringLiteral("Local")), rs.text(QStringLiteral("Lote")),
                           Decimal::deValor(rs.value(QStringLiteral("Qtd_local_lote")))});
    return origens;
}

// One query for the items plus one per item: a plan of 30 items runs 31 queries.
std::vector<ItemPlano> LePlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s)
{
    std::vector<ItemPlano> itens = LeItensPlano(banco, servidor, s);
    for (ItemPlano &i : itens)
        i.origens = LeOrigensPlano(banco, servidor, s, i.codigo);
    return itens;
}

namespace {

TabelaColunas montaPlano()
{
    // The numbers right-aligned, their titles at the top.
    const auto numero = [](ColunaConsulta col) {
        col.alinhamento = Alinhamento::DireitaCentro;
        col.alinhamentoTitulo = Alinhamento::DireitaTopo;
        return col;
    };
    TabelaColunas t;
    // The order here must match the colunaPlano indexes 0 to 7, because cells are addressed by
    // those numbers. The two quantity titles start two columns before their 15-wide values (78 for
    // 80, 139 for 141).
    t.coluna({.titulos = {QStringLiteral("Produto")}, .campo = QStringLiteral("COD_ITEM"), .colunaRelatorio = 1,
              .tituloRelatorio = QStringLiteral("PRODUTO")})
        .coluna({.titulos = {QStringLiteral("Descrição")}, .campo = QStringLiteral("DESCRICAO"), .colunaRelatorio = 18})
        .coluna({.titulos = {QStringLiteral("U/M")}, .campo = QStringLiteral("UNID_MEDIDA"), .colunaRelatorio = 74,
                 .tituloRelatorio = QStringLiteral("U/M")})
        .coluna(numero({.titulos = {QStringLiteral("Qtde. a Transferir")}, .campo = QStringLiteral("QUANTIDADE"),
                        .colunaRelatorio = 80, .larguraRelatorio = 15,
                        .tituloRelatorio = QStringLiteral("QTDE. A TRANSFERIR"), .colunaTituloRelatorio = 78}))
        .coluna(numero({.titulos = {QStringLiteral("Volumes")}, .campo = QStringLiteral("VOLUMES"),
                        .colunaRelatorio = 97, .larguraRelatorio = 11, .tituloRelatorio = QStringLiteral("VOLUMES")}))
        .coluna({.titulos = {QStringLiteral("Localização")}, .campo = QStringLiteral("LOCAL"), .colunaRelatorio = 110,
                 .tituloRelatorio = QStringLiteral("LOCALIZAÇÃO")})
        .coluna({.titulos = {QStringLiteral("Lote")}, .campo = QStringLiteral("LOTE"), .colunaRelatorio = 122,
                 .tituloRelatorio = QStringLiteral("LOTE")})
        .coluna(numero({.titulos = {QStringLiteral("Qtde. Localização")}, .campo = QStringLiteral("QTD_LOCAL_LOTE"),
                        .colunaRelatorio = 141, .larguraRelatorio = 15,
                        .tituloRelatorio = QStringLiteral("QTDE. LOCALIZAÇÃO"), .colunaTituloRelatorio = 139}));
    return t;
}

}   // namespace

const TabelaColunas &TabelaPlano()
{
    // Built once on first use and shared by the grid titles, the grid rows and the report.
    static const TabelaColunas t = montaPlano();
    return t;
}

QStringList TitulosPlano()
{
    QStringList titulos;
    // Takes the first title of each of the eight columns; value(0) gives an empty text for a
    // column without titles.
    for (int c = 0; c < ColunasPlano; ++c)
        titulos << TabelaPlano()[c].titulos.value(0);
    return titulos;
}

std::vector<LinhaPlano> LinhasPlano(const std::vector<ItemPlano> &itens)
{
    std::vector<LinhaPlano> linhas;
    // An empty plan still yields one row of empty cells with the Normal colour, so the grid keeps
    // a data row under its titles.
    if (itens.empty()) {
        linhas.emplace_back();
        return linhas;
    }
    for (const ItemPlano &i : itens) {
        LinhaPlano l;
        namespace c = colunaPlano;
        l.celulas[c::Item] = SemBrancosFinais(i.codigo);
        l.celulas[c::Descricao] = SemBrancosFinais(i.descricao);
        l.celulas[c::UnidadeMedida] = SemBrancosFinais(i.unidMedida);
        l.celulas[c::Quantidade] = i.quantidade.formata(MascaraQuantidade);
        l.celulas[c::Volumes] = i.volumes.formata(MascaraVolumes);
        // True when the stored message has any non-blank character, so the 80 blanks of a plain
        // item don't count.
        if (i.temFalta())
            l.cor = CorLinhaPlano::ItemEmFalta;
        // The first origin on the item's row, every further one on a row of its own.
        for (std::size_t k = 0; k < std::max<std::size_t>(i.origens.size(), 1); ++k) {
            LinhaPlano origem;
            LinhaPlano &destino = k == 0 ? l : origem;
            if (k < i.origens.size()) {
                const OrigemPlano &o = i.origens[k];
                destino.celulas[c::Local] = SemBrancosFinais(o.local);
                destino.celulas[c::Lote] = SemBrancosFinais(o.lote);
                destino.celulas[c::QuantidadeLocal] = o.quantidade.formata(MascaraQuantidade);
            }
            // Each pass pushes a copy, so origem starts empty on every pass and never inherits the
            // item's cells.
            linhas.push_back(destino);
        }
        // The shortage text comes after all of the item's origin rows, in the description column.
        if (i.temFalta()) {
            LinhaPlano m;
            m.celulas[c::Descricao] = SemBrancosFinais(i.mensagem);
            m.cor = CorLinhaPlano::Mensagem;
            linhas.push_back(m);
        }
    }
    return linhas;
}

int ImprimeCabecalhoPlano(Relatorio &rel, const CabecalhoPlano &c)
{
    rel.cabecalhoPadrao(c.legendaMenu, TituloRelatorioPlano);
    rel.linhaVazia();
    rel.imprime(1, QStringLiteral("UNIDADE: ") + c.unidade);
    rel.imprime(21, QStringLiteral("DEPOSITANTE: ") + c.depositante + QLatin1Char(' ') + c.nomeDepositante);
    rel.imprime(100, QStringLiteral("ATENDIMENTO: ") + c.atendimento);
    rel.fimLinha();
    rel.linhaVazia();
    // The column titles come from the column table, each placed at its own title position.
    for (const TrechoImpresso &t : TabelaPlano().titulosRelatorio())
        rel.imprime(t.coluna, t.texto);
    rel.fimLinha();
    rel.regua();
    return 9;
}

void ImprimeLinhasPlano(Relatorio &rel, const std::vector<QStringList> &linhas)
{
    QString ultimoProduto;
    for (const QStringList &l : linhas) {
        // Room for two lines is checked before each row, covering the blank line that may come
        // before it.
        rel.quebra(2);
        const QString produto = l.value(colunaPlano::Item);
        // A blank line is printed only when a non-empty product differs from the last one seen.
        // Origin and message rows have an empty item cell and don't update ultimoProduto, so no
        // blank line splits an item from its own rows.
        if (!produto.trimmed().isEmpty() && produto != ultimoProduto)
            rel.linhaVazia();
        // The row's cells, wrapped as a grid line, are laid out by the column table at each
        // column's report position and width.
        for (const TrechoImpresso &t : TabelaPlano().linhaRelatorio(LinhaGrade{l, {}}))
            rel.imprime(t.coluna, t.texto);
        rel.fimLinha();
        if (!produto.trimmed().isEmpty())
            ultimoProduto = produto;
    }
}

}   // namespace zq::separacao

#include "picking/PlanoVerificacao.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"

#include <algorithm>

namespace zq::separacao {

QString LeituraItensPlano(const ChaveAtendimento &s, const QString &servidor)
{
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

std::vector<ItemPlano> LePlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s)
{
    std::vector<ItemPlano> itens = LeItensPlano(banco, servidor, s);
    for (ItemPlano &i : itens)
        i.origens = LeOrigensPlano(banco, servidor, s, i.codigo);
    return itens;
}

const QStringList &TitulosPlano()
{
    static const QStringList t = {QStringLiteral("Produto"),     QStringLiteral("Descrição"),
                                  QStringLiteral("U/M"),         QStringLiteral("Qtde. a Transferir"),
                                  QStringLiteral("Volumes"),     QStringLiteral("Localização"),
                                  QStringLiteral("Lote"),        QStringLiteral("Qtde. Localização")};
    return t;
}

namespace {
bool ColunaNumerica(int coluna) { return coluna == 3 || coluna == 4 || coluna == 7; }
}   // namespace

Alinhamento AlinhamentoTituloPlano(int coluna)
{
    return ColunaNumerica(coluna) ? Alinhamento::DireitaTopo : Alinhamento::EsquerdaCentro;
}

Alinhamento AlinhamentoDadoPlano(int coluna)
{
    return ColunaNumerica(coluna) ? Alinhamento::DireitaCentro : Alinhamento::EsquerdaCentro;
}

std::vector<LinhaPlano> LinhasPlano(const std::vector<ItemPlano> &itens)
{
    std::vector<LinhaPlano> linhas;
    if (itens.empty()) {
        linhas.emplace_back();
        return linhas;
    }
    for (const ItemPlano &i : itens) {
        LinhaPlano l;
        l.celulas[0] = SemBrancosFinais(i.codigo);
        l.celulas[1] = SemBrancosFinais(i.descricao);
        l.celulas[2] = SemBrancosFinais(i.unidMedida);
        l.celulas[3] = i.quantidade.formata(MascaraQuantidade);
        l.celulas[4] = i.volumes.formata(MascaraVolumes);
        if (i.temFalta())
            l.cor = CorLinhaPlano::ItemEmFalta;
        // The first origin on the item's row, every further one on a row of its own.
        for (std::size_t k = 0; k < std::max<std::size_t>(i.origens.size(), 1); ++k) {
            LinhaPlano origem;
            LinhaPlano &destino = k == 0 ? l : origem;
            if (k < i.origens.size()) {
                const OrigemPlano &o = i.origens[k];
                destino.celulas[5] = SemBrancosFinais(o.local);
                destino.celulas[6] = SemBrancosFinais(o.lote);
                destino.celulas[7] = o.quantidade.formata(MascaraQuantidade);
            }
            linhas.push_back(destino);
        }
        if (i.temFalta()) {
            LinhaPlano m;
            m.celulas[1] = SemBrancosFinais(i.mensagem);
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
    QString titulos(155, QLatin1Char(' '));
    const auto poe = [&titulos](int coluna, const QString &texto) { titulos.replace(coluna - 1, texto.size(), texto); };
    poe(1, QStringLiteral("PRODUTO"));
    poe(74, QStringLiteral("U/M"));
    poe(78, QStringLiteral("QTDE. A TRANSFERIR"));
    poe(101, QStringLiteral("VOLUMES"));
    poe(110, QStringLiteral("LOCALIZAÇÃO"));
    poe(122, QStringLiteral("LOTE"));
    poe(139, QStringLiteral("QTDE. LOCALIZAÇÃO"));
    rel.linha(1, titulos);
    rel.regua();
    return 9;
}

void ImprimeLinhasPlano(Relatorio &rel, const std::vector<QStringList> &linhas)
{
    QString ultimoProduto;
    for (const QStringList &l : linhas) {
        const auto celula = [&l](int c) { return l.value(c); };
        rel.quebra(2);
        const QString produto = celula(0);
        if (!produto.trimmed().isEmpty() && produto != ultimoProduto)
            rel.linhaVazia();
        rel.imprime(1, celula(0));
        rel.imprime(18, celula(1));
        rel.imprime(74, celula(2));
        rel.imprimeDireita(80, 15, celula(3));
        rel.imprimeDireita(97, 11, celula(4));
        rel.imprime(110, celula(5));
        rel.imprime(122, celula(6));
        rel.imprimeDireita(141, 15, celula(7));
        rel.fimLinha();
        if (!produto.trimmed().isEmpty())
            ultimoProduto = produto;
    }
}

}   // namespace zq::separacao

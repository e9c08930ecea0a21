#include "stock/EstoquePorLocal.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/grid/Grade.h"
#include "stock/ClassesLocais.h"
#include "stock/Localizacoes.h"
#include "platform/Dao.h"

namespace zq {

using namespace estoqueLocal;

namespace {

constexpr int Esquerda = 1;   // left-centre
constexpr int Centro = 4;     // centre-centre
constexpr int Direita = 7;    // right-centre

const QString FormatoQuantidade = QStringLiteral("#,###,###,##0");

// The conditions every statement of the query shares: the stock rows of the company and unit
// within the ranges, at a location of the depositor.
Condicoes selecao(const InstantaneoConsulta &i)
{
    Condicoes c;
    c.onde(QStringLiteral("AESTQ_EMPRESA"), Texto(i.texto(Empresa), 2))
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(i.texto(Unidade), 8))
        .ondeFaixaTexto(QStringLiteral("AESTQ_LOCALIZACAO"), i.texto(LocalInicial), i.texto(LocalFinal), LarguraLocal,
                        i.aberto(LocalFinal))
        .ondeFaixaTexto(QStringLiteral("AESTQ_COD_ITEM"), i.texto(ItemInicial), i.texto(ItemFinal), LarguraItem,
                        i.aberto(ItemFinal));
    return c;
}

// The stock row's location belongs to the depositor.
Condicoes localDoDepositante(const InstantaneoConsulta &i)
{
    Condicoes c;
    c.e(JuncaoLocalEstoque()).onde(QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(i.texto(CodigoEmpresa)), 20));
    return c;
}

}   // namespace

// ---- SELECTs -----------------------------------------------------------------------------------

QString ConsultaEstoqueLocal::principal(const InstantaneoConsulta &i) const
{
    if (i.leiaute == Sintetico) {
        Condicoes c = selecao(i);
        c.ondeExpressao(QStringLiteral("AITCD_COD_ITEM = AESTQ_COD_ITEM")).e(localDoDepositante(i));
        return Comando::selecao(QStringLiteral("AITCD_COD_ITEM, AITCD_DESCRICAO, AITCD_UNID_MEDIDA, "
                                               "SUM(AESTQ_QTD_ESTOQUE) AS QTD_ESTOQUE"),
                                QStringLiteral("ADMAESTQ,ENGAITCD,GRLALOCA"))
            .onde(c)
            .resto(QStringLiteral("GROUP BY AITCD_COD_ITEM, AITCD_DESCRICAO, AITCD_UNID_MEDIDA ORDER BY 1"))
            .sql(i.servidor);
    }
    Condicoes c = selecao(i);
    c.ondeExpressao(QStringLiteral("APEST_EMPRESA = AESTQ_EMPRESA"))
        .ondeExpressao(QStringLiteral("APEST_UNIDADE = AESTQ_UNIDADE"))
        .ondeExpressao(QStringLiteral("APEST_COD_ITEM = AESTQ_COD_ITEM"))
        .ondeExpressao(QStringLiteral("AITCD_COD_ITEM = APEST_COD_ITEM"))
        .e(localDoDepositante(i));
    const bool porItem = i.opcao(Ordem) == 0;
    return Comando::selecao(QStringLiteral("AESTQ_LOCALIZACAO AS LOCAL, AESTQ_COD_ITEM AS COD_ITEM, AESTQ_LOTE AS LOTE, "
                                           "AESTQ_DATA_ENTRADA AS DATA_ENTRADA, AESTQ_QTD_ESTOQUE AS QTD_ESTOQUE, "
                                           "AITCD_DESCRICAO AS DESCRICAO, AITCD_UNID_MEDIDA AS UNID_MEDIDA"),
                            QStringLiteral("ADMAESTQ, ADMAPEST, ENGAITCD, GRLALOCA"))
        .onde(c)
        .resto(porItem ? QStringLiteral("ORDER BY AESTQ_COD_ITEM,AESTQ_DATA_ENTRADA,AESTQ_LOCALIZACAO,AESTQ_LOTE")
                       : QStringLiteral("ORDER BY AESTQ_LOCALIZACAO,AESTQ_COD_ITEM,AESTQ_LOTE"))
        .sql(i.servidor);
}

QString ListaLocaisDepositante(const QString &empresa, const QString &unidade, const QString &depositante)
{
    return Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO AS CODIGO, ALOCA_DESCRICAO AS NOME"), QStringLiteral("GRLALOCA"))
        .onde(QStringLiteral("ALOCA_EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ALOCA_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(depositante), 20))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaItensDepositante(const QString &empresa, const QString &unidade, const QString &depositante)
{
    const Comando existe = Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO"), QStringLiteral("GRLALOCA"))
                               .onde(JuncaoLocalEstoque())
                               .onde(QStringLiteral("ALOCA_DESC_STATUS"), Texto(TextoDonoLocal(depositante), 20));
    return Comando::selecao(QStringLiteral("DISTINCT AESTQ_COD_ITEM AS CODIGO, AITCD_DESCRICAO AS NOME"),
                            QStringLiteral("ADMAESTQ, ENGAITCD"))
        .onde(QStringLiteral("AESTQ_EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(unidade, 8))
        .ondeExpressao(QStringLiteral("AESTQ_COD_ITEM = AITCD_COD_ITEM"))
        .ondeExiste(existe)
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

// ---- grid --------------------------------------------------------------------------------------

QString TextoQuantidadeEstoque(const Decimal &quantidade) { return quantidade.formata(FormatoQuantidade); }

QString TextoDataEntrada(const QString &armazenada)
{
    return armazenada.mid(6, 2) + QLatin1Char('/') + armazenada.mid(4, 2) + QLatin1Char('/') + armazenada.left(4);
}

void MontaGradeEstoqueLocal(SaidaConsulta &saida, int leiaute)
{
    Grade &g = *saida.grade();
    g.limpaOrdenacao();
    if (leiaute == Sintetico) {
        using namespace sintetico;
        saida.inicia(Colunas, 1);
        saida.celula(0, Item, Esquerda, QStringLiteral("Código Item"));
        saida.celula(0, Descricao, Esquerda, QString());
        saida.celula(0, Medida, Esquerda, QStringLiteral("U/M"));
        saida.celula(0, Quantidade, Direita, QStringLiteral("Quantidade"));
        g.defineOrdenacaoColunas(Item, Medida, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
        g.defineOrdenacao(Quantidade, OrdemNumericaAsc, OrdemNumericaDesc, ChaveQuantidade);
        return;
    }
    using namespace analitico;
    saida.inicia(Colunas, 1);
    saida.celula(0, Local, Esquerda, QStringLiteral("Localização"));
    saida.celula(0, Item, Esquerda, QStringLiteral("Código Item"));
    saida.celula(0, Descricao, Esquerda, QString());
    saida.celula(0, Medida, Centro, QStringLiteral("U/M"));
    saida.celula(0, Lote, Esquerda, QStringLiteral("Lote"));
    saida.celula(0, Entrada, Centro, QStringLiteral("Entrada"));
    saida.celula(0, Quantidade, Direita, QStringLiteral("Quantidade"));
    g.defineOrdenacaoColunas(Local, Lote, OrdemTextoExatoDesc, OrdemTextoExatoAsc);
    g.defineOrdenacao(Entrada, OrdemNumericaAsc, OrdemNumericaDesc, ChaveEntrada);
    g.defineOrdenacao(Quantidade, OrdemNumericaAsc, OrdemNumericaDesc, ChaveQuantidade);
}

void PreencheEstoqueLocal(SaidaConsulta &saida, dao::Recordset &rs, int leiaute)
{
    Grade &g = *saida.grade();
    if (leiaute == Sintetico) {
        using namespace sintetico;
        for (; !rs.eof(); rs.moveNext()) {
            const Decimal quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_ESTOQUE")));
            const int l = saida.novaLinha();
            saida.celula(l, Item, Esquerda, rs.text(QStringLiteral("AITCD_COD_ITEM")));
            saida.celula(l, Descricao, Esquerda, SemBrancosFinais(rs.text(QStringLiteral("AITCD_DESCRICAO"))));
            saida.celula(l, Medida, Centro, rs.text(QStringLiteral("AITCD_UNID_MEDIDA")));
            saida.celula(l, Quantidade, Direita, TextoQuantidadeEstoque(quantidade));
            // The hidden key is never widened: it stays at width 0.
            g.setTextMatrix(l, ChaveQuantidade, quantidade.paraTexto());
        }
        return;
    }
    using namespace analitico;
    for (; !rs.eof(); rs.moveNext()) {
        const QString data = rs.text(QStringLiteral("DATA_ENTRADA"));
        const Decimal quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_ESTOQUE")));
        const int l = saida.novaLinha();
        saida.celula(l, Local, Esquerda, rs.text(QStringLiteral("LOCAL")));
        saida.celula(l, Item, Esquerda, rs.text(QStringLiteral("COD_ITEM")));
        saida.celula(l, Descricao, Esquerda, SemBrancosFinais(rs.text(QStringLiteral("DESCRICAO"))));
        saida.celula(l, Medida, Centro, rs.text(QStringLiteral("UNID_MEDIDA")));
        saida.celula(l, Lote, Esquerda, rs.text(QStringLiteral("LOTE")));
        saida.celula(l, Entrada, Centro, TextoDataEntrada(data));
        saida.celula(l, Quantidade, Direita, TextoQuantidadeEstoque(quantidade));
        g.setTextMatrix(l, ChaveEntrada, data);
        g.setTextMatrix(l, ChaveQuantidade, quantidade.paraTexto());
    }
}

// ---- report ------------------------------------------------------------------------------------

QString TextoOrdenacaoEstoqueLocal(const InstantaneoConsulta &i)
{
    const bool sintetico = i.leiaute == Sintetico;
    const int c = i.colunaOrdenacao;
    if (c < 0) {
        if (!sintetico && i.opcao(Ordem) != 0)
            return QStringLiteral(" ORDENADO POR LOCALIZAÇÃO");
        return QStringLiteral(" ORDENADO POR ITEM");
    }
    static const char *const textosAnalitico[] = {"LOCALIZAÇÃO", "CÓDIGO DO ITEM", "DESCRIÇÃO DO ITEM",
                                                  "UNIDADE DE MEDIDA", "LOTE", "DATA", "QUANTIDADE"};
    static const char *const textosSintetico[] = {"CÓDIGO DO ITEM", "DESCRIÇÃO DO ITEM", "UNIDADE DE MEDIDA", "QUANTIDADE"};
    const char *texto = nullptr;
    if (sintetico && c < 4)
        texto = textosSintetico[c];
    else if (!sintetico && c < 7)
        texto = textosAnalitico[c];
    return texto ? QStringLiteral(" ORDENADO POR ") + QString::fromUtf8(texto) : QString();
}

QString TituloRelatorioEstoqueLocal(const InstantaneoConsulta &i)
{
    const QString titulo = i.leiaute == Sintetico ? QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - SINTÉTICO")
                                                  : QStringLiteral("CONSULTA MATERIAL EM ESTOQUE POR LOCALIZAÇÃO - ANALITICO");
    // The sort text starts at column 58.
    return titulo.leftJustified(57, QLatin1Char(' ')) + TextoOrdenacaoEstoqueLocal(i);
}

std::vector<LinhaImpressa> CabecalhoRelatorioEstoqueLocal(const InstantaneoConsulta &i)
{
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back({{1, QStringLiteral("DEPOSITANTE: ") + i.texto(CodigoEmpresa) + QLatin1Char(' ') + i.texto(NomeEmpresa)}});
    linhas.push_back({{14, QStringLiteral("LOCALIZAÇÃO DE: ") + i.texto(LocalInicial) + QStringLiteral(" ATÉ ")
                               + i.texto(LocalFinal)},
                      {58, QStringLiteral("CÓDIGO DO ITEM DE: ") + i.texto(ItemInicial) + QStringLiteral(" ATÉ ")
                               + i.texto(ItemFinal)}});
    linhas.push_back({});
    if (i.leiaute == Sintetico)
        linhas.push_back({{1, QStringLiteral("CÓDIGO DO ITEM   DESCRIÇÃO                                               U/M       "
                                             "                                                              QUANTIDADE")}});
    else
        linhas.push_back({{1, QStringLiteral("LOCALIZAÇÃO CÓDIGO DO ITEM   DESCRIÇÃO                                          "
                                             "     U/M   LOTE              ENTRADA                             QUANTIDADE")}});
    return linhas;
}

LinhaImpressa LinhaRelatorioEstoqueLocal(const LinhaGrade &linha, const InstantaneoConsulta &i)
{
    const auto t = [&linha](int c) { return linha.textos.value(c); };
    // The quantity right-aligned in 17 characters from column 139 (ending at 155).
    const auto quantidade = [](const QString &q) { return q.trimmed().rightJustified(17, QLatin1Char(' ')); };
    if (i.leiaute == Sintetico) {
        using namespace sintetico;
        return {{1, t(Item)}, {18, t(Descricao)}, {74, t(Medida)}, {139, quantidade(t(Quantidade))}};
    }
    using namespace analitico;
    return {{1, t(Local)},  {13, t(Item)},   {30, t(Descricao)}, {86, t(Medida)},
            {92, t(Lote)},  {109, t(Entrada)}, {139, quantidade(t(Quantidade))}};
}

}   // namespace zq

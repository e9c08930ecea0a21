#include "queries/TransferenciasExpedicao.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "queries/FamiliaAtendimento.h"

namespace zq {

using namespace familia;
using namespace transferencias;
namespace tagTransferencias = transferencias::tag;

namespace {

// A service confirmed and not closed, joined to the rows of `tabela` by the service's key.
Condicoes servicoConfirmadoAberto(const QString &tabela)
{
    Condicoes c;
    for (const char *coluna : {"EMPRESA", "UNIDADE", "ATENDIMENTO", "TIPO_DEPOSITANTE", "DEPOSITANTE"})
        c.ondeColunas(QStringLiteral("ATENDIMENTO.") + QLatin1String(coluna), tabela + QLatin1Char('.') + QLatin1String(coluna));
    c.ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO")).ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"));
    return c;
}

}   // namespace

QString transferencias::ListaProdutosTransferidos(const QString &empresa)
{
    return Comando::selecao(QStringLiteral("DISTINCT VERATENDIMENTODET.COD_ITEM AS Codigo, AITCD_DESCRICAO AS Nome"),
                            QStringLiteral("ATENDIMENTO, VERATENDIMENTODET, ENGAITCD"))
        .onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(empresa, 2))
        .onde(servicoConfirmadoAberto(QStringLiteral("VERATENDIMENTODET")))
        .ondeColunas(QStringLiteral("VERATENDIMENTODET.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

// ---- SELECT ------------------------------------------------------------------------------------

namespace {

const QString DataVer = QStringLiteral("VERATENDIMENTO.DATA_VER");
const QString Transferencia = QStringLiteral("Transferencia");

// The band's selection on the plan rows.
Condicoes selecaoTransferencias(const InstantaneoConsulta &i)
{
    Condicoes c;
    c.onde(QStringLiteral("VERATENDIMENTO.EMPRESA"), Texto(i.texto(familia::Empresa), 2))
        .ondeFaixaTexto(QStringLiteral("VERATENDIMENTO.UNIDADE"), i.texto(familia::UnidadeInicial),
                        i.texto(familia::UnidadeFinal), familia::LarguraUnidade)
        .ondeFaixaTexto(QStringLiteral("VERATENDIMENTO.COD_ITEM"), i.texto(ProdutoInicial), i.texto(ProdutoFinal),
                        LarguraProduto, i.aberto(ProdutoFinal))
        .ondeLimitesData(DataVer, i.texto(familia::DataInicial), i.texto(familia::DataFinal));
    return c;
}

// The service test of the plan rows: EXISTS their service, confirmed and not closed.
Comando servicoDoPlano()
{
    return Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTO"))
        .onde(servicoConfirmadoAberto(QStringLiteral("VERATENDIMENTO")));
}

}   // namespace

QString ConsultaTransferencias::principal(const InstantaneoConsulta &i) const
{
    const QString &s = i.servidor;
    const QString colunas =
        QStringLiteral("VERATENDIMENTO.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                       "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, VERATENDIMENTO.UNIDADE AS Unidade, ")
        + DiaOuMesSQL(DataVer, 8, Transferencia, s) + QStringLiteral(", ")
        + SomaSQL(QStringLiteral("VERATENDIMENTO.QUANTIDADE"), s) + QStringLiteral(" AS Quantidade, ")
        + SomaSQL(QStringLiteral("VERATENDIMENTO.VOLUMES"), s) + QStringLiteral(" AS Volumes");
    Condicoes c = selecaoTransferencias(i);
    c.ondeColunas(QStringLiteral("VERATENDIMENTO.COD_ITEM"), QStringLiteral("ENGAITCD.AITCD_COD_ITEM"))
        .ondeExiste(servicoDoPlano());
    const QString grupo = QStringLiteral("GROUP BY VERATENDIMENTO.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, "
                                         "ENGAITCD.AITCD_UNID_MEDIDA, VERATENDIMENTO.UNIDADE, ")
                          + AgrupaDiaOuMesSQL(DataVer, 8, Transferencia, s);
    const QString ordem = i.opcao(Resumo) == PorData ? QStringLiteral(" ORDER BY 5, 1, 4") : QStringLiteral(" ORDER BY 1, 4, 5");
    return Comando::selecao(colunas, QStringLiteral("ENGAITCD, VERATENDIMENTO")).onde(c).resto(grupo + ordem).sql(s);
}

QString ConsultaTransferencias::origens(const InstantaneoConsulta &i) const
{
    const QString &s = i.servidor;
    const QString colunas = QStringLiteral("VERATENDIMENTO.UNIDADE AS Unidade, VERATENDIMENTO.COD_ITEM AS CodigoItem, ")
                            + DiaOuMesSQL(DataVer, 8, Transferencia, s)
                            + QStringLiteral(", VERATENDIMENTODET.LOCALORIGEM AS LocalOrigem, VERATENDIMENTODET.LOTE AS Lote, "
                                             "VERATENDIMENTODET.LOCALEXP AS LocalExp, "
                                             "VERATENDIMENTODET.QTD_LOCAL_LOTE AS Qtd_local_lote");
    Condicoes c = selecaoTransferencias(i);
    for (const char *coluna : {"EMPRESA", "UNIDADE", "ATENDIMENTO", "TIPO_DEPOSITANTE", "DEPOSITANTE", "COD_ITEM"})
        c.ondeColunas(QStringLiteral("VERATENDIMENTO.") + QLatin1String(coluna),
                      QStringLiteral("VERATENDIMENTODET.") + QLatin1String(coluna));
    c.ondeExiste(servicoDoPlano());
    // Within a line's key by origin location; batch and depositor only make the order certain.
    return Comando::selecao(colunas, QStringLiteral("VERATENDIMENTO, VERATENDIMENTODET"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY VERATENDIMENTO.UNIDADE, VERATENDIMENTO.COD_ITEM, ")
               + AgrupaDiaOuMesSQL(DataVer, 8, Transferencia, s)
               + QStringLiteral(", VERATENDIMENTODET.LOCALORIGEM, VERATENDIMENTODET.LOTE, VERATENDIMENTODET.DEPOSITANTE"))
        .sql(s);
}

QStringList ChavesOrigensTransferencias()
{
    return {QStringLiteral("Unidade"), QStringLiteral("CodigoItem"), Transferencia};
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

constexpr int Colunas = 9;

// A cell: the column widened to the sizing text (the value when none), the value shown.
void celula(SaidaConsulta &saida, int linha, int coluna, int alinhamento, const QString &valor,
            const QString &medida = {}, bool negrito = false)
{
    saida.celula(linha, coluna, alinhamento, medida.isEmpty() ? valor : medida);
    saida.grade()->setTextMatrix(linha, coluna, valor);
    if (negrito)
        saida.negrito(linha, coluna);
}

// "YYYYMMDD" as "DD/MM/YYYY".
QString dia(const QString &aaaammdd)
{
    const QString d = aaaammdd.trimmed();
    return d.mid(6, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.left(4);
}

QString aparado(const Registro &r, const QString &coluna) { return SemBrancosFinais(r.texto(coluna)); }

void linhaData(SaidaConsulta &saida, const Registro &r)
{
    const int l = saida.novaLinha(tagTransferencias::Data);
    const QString d = dia(r.texto(Transferencia));
    celula(saida, l, 0, Esquerda, d, d + QStringLiteral("99"), true);
}

void linhaProduto(SaidaConsulta &saida, const Registro &r)
{
    const int l = saida.novaLinha(tagTransferencias::Produto);
    const QString codigo = aparado(r, QStringLiteral("CodigoItem"));
    const QString descricao = aparado(r, QStringLiteral("Descricao"));
    const QString unidade = aparado(r, QStringLiteral("UnidMedida"));
    celula(saida, l, 0, Esquerda, codigo, ComBrancos(5)(codigo), true);
    celula(saida, l, 1, Esquerda, descricao, ComBrancos(10)(descricao), true);
    celula(saida, l, 2, Esquerda, unidade, ComBrancos(5)(unidade), true);
}

void linhaBranca(SaidaConsulta &saida)
{
    const int l = saida.novaLinha(tagTransferencias::Branco);
    for (int k = 0; k < Colunas; ++k)
        saida.grade()->setTextMatrix(l, k, QString());
}

// An origin's location, batch, shipping location and quantity in columns 5 to 8.
void origem(SaidaConsulta &saida, int l, const Registro &o)
{
    celula(saida, l, 5, Esquerda, aparado(o, QStringLiteral("LocalOrigem")));
    celula(saida, l, 6, Esquerda, aparado(o, QStringLiteral("Lote")));
    celula(saida, l, 7, Esquerda, aparado(o, QStringLiteral("LocalExp")));
    celula(saida, l, 8, Direita, TextoQuantidade(o.numero(QStringLiteral("Qtd_local_lote"))));
}

}   // namespace

void MontaGradeTransferencias(SaidaConsulta &saida)
{
    saida.inicia(Colunas, 2);
    saida.celula(0, 0, Esquerda, QStringLiteral("Produto"));
    saida.celula(0, 2, Esquerda, QStringLiteral("U/M"));
    saida.celula(1, 1, Esquerda, QStringLiteral("Unidade"));
    saida.celula(1, 2, Centro, QStringLiteral("Transferência"));
    saida.celula(1, 3, DireitaTopo, QStringLiteral("Quantidade"));
    saida.celula(1, 4, DireitaTopo, QStringLiteral("Volumes"));
    saida.celula(1, 5, Esquerda, QStringLiteral("Local Origem"));
    saida.celula(1, 6, Esquerda, QStringLiteral("Lote"));
    saida.celula(1, 7, Esquerda, QStringLiteral("Local Exp."));
    saida.celula(1, 8, DireitaTopo, QStringLiteral("Quantidade"));
}

void PreencheTransferencias(SaidaConsulta &saida, FonteRegistros &registros, const LeituraLateral &origens,
                            const InstantaneoConsulta &i)
{
    PreenchimentoAgrupado p(saida);
    if (i.opcao(Resumo) == PorData)
        p.nivel({{Transferencia}, linhaData});
    // An empty row before every product but the first of the result, a new day's first too.
    p.nivel({{QStringLiteral("CodigoItem")}, linhaProduto, linhaBranca});
    p.preenche(registros, [&origens](SaidaConsulta &s, const Registro &r, int) {
        const int l = s.novaLinha(tagTransferencias::Detalhe);
        celula(s, l, 1, Esquerda, aparado(r, QStringLiteral("Unidade")));
        celula(s, l, 2, Centro, dia(r.texto(Transferencia)), QStringLiteral("99/99/9999"));
        celula(s, l, 3, Direita, TextoQuantidade(r.numero(QStringLiteral("Quantidade"))));
        celula(s, l, 4, Direita, TextoQuantidade(r.numero(QStringLiteral("Volumes"))));
        const std::vector<const Registro *> lotes =
            origens.todas({r.texto(QStringLiteral("Unidade")), r.texto(QStringLiteral("CodigoItem")), r.texto(Transferencia)});
        for (size_t k = 0; k < lotes.size(); ++k)
            origem(s, k == 0 ? l : s.novaLinha(tagTransferencias::Origem), *lotes[k]);
    });
}

// ---- report ------------------------------------------------------------------------------------

std::vector<LinhaImpressa> CabecalhoTransferencias(const InstantaneoConsulta &i)
{
    const QString ate = QStringLiteral(" ATÉ ");
    return {
        {},
        {{1, TextoSelecaoDatas(QStringLiteral("TRANSFERÊNCIA"), i.texto(familia::DataInicial), i.texto(familia::DataFinal),
                               QStringLiteral("TRANSFERÊNCIA: TODAS "))},
         {48, QStringLiteral("PRODUTO DE: ") + i.texto(ProdutoInicial) + ate + i.texto(ProdutoFinal)},
         {101, QStringLiteral("UNIDADE DE: ") + i.texto(familia::UnidadeInicial) + ate + i.texto(familia::UnidadeFinal)}},
        {},
        {{1, QStringLiteral("PRODUTO")}, {74, QStringLiteral("U/M")}},
        {{18, QStringLiteral("UNIDADE")},
         {48, QStringLiteral("TRANSFERÊNCIA")},
         {70, QStringLiteral("QUANTIDADE")},
         {88, QStringLiteral("VOLUMES")},
         {96, QStringLiteral("LOCAL ORIGEM")},
         {109, QStringLiteral("LOTE")},
         {126, QStringLiteral("LOCAL EXP.")},
         {146, QStringLiteral("QUANTIDADE")}},
    };
}

std::vector<LinhaImpressa> LinhasRelatorioTransferencias(const LinhaGrade &linha)
{
    const QStringList &t = linha.textos;
    if (linha.tag == tagTransferencias::Data || linha.tag == tagTransferencias::Produto)
        return {{{1, t.value(0)}, {18, t.value(1)}, {74, t.value(2)}}};
    const auto direita = [](const QString &s, int n) { return s.trimmed().rightJustified(n, QLatin1Char(' ')); };
    LinhaImpressa l;
    const auto poe = [&l](int coluna, const QString &texto) {
        if (!texto.trimmed().isEmpty())
            l.push_back({coluna, texto});
    };
    poe(18, t.value(1));
    poe(50, t.value(2));
    poe(63, direita(t.value(3), 17));
    poe(82, direita(t.value(4), 13));
    poe(97, t.value(5));
    poe(109, t.value(6));
    poe(126, t.value(7));
    poe(139, direita(t.value(8), 17));
    return {l};
}

}   // namespace zq

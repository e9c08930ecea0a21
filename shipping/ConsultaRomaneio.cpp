#include "shipping/ConsultaRomaneio.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"
#include "core/reports/Colunas.h"
#include "core/reports/Relatorio.h"
#include "picking/GradesJanela.h"
#include "platform/Arquivos.h"
#include "platform/Erro.h"
#include "shipping/FormatosNumero.h"
#include "shipping/PastaImpressao.h"
#include "shipping/Romaneios.h"
#include "stock/PostoEstoque.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace zq::consultaRomaneio {

// ---- the band ----------------------------------------------------------------------------------

QString ListaRomaneios(const QString &empresa, const QString &unidade, const QString &servidor)
{
    return Comando::selecao(QStringLiteral("ROMANEIO.ROMANEIO AS CODIGO, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME"),
                            QStringLiteral("ROMANEIO, SUPAEMPR"))
        .onde(QStringLiteral("ROMANEIO.EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ROMANEIO.UNIDADE"), Texto(unidade, LarguraUnidade))
        .ondeColunas(QStringLiteral("ROMANEIO.TIPO_TRANS"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ROMANEIO.TRANSPORTADORA"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"))
        .ondeNulo(QStringLiteral("ROMANEIO.DATA_ENCERRAMENTO"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql(servidor);   // sql-check: safe: the server kind
}

// ---- the SELECTs -------------------------------------------------------------------------------

QString ConsultaRomaneioCarga::principal(const InstantaneoConsulta &i) const
{
    // A manifest of the range naming the order.
    Comando manifesto = Comando::selecao(QStringLiteral("*"), QStringLiteral("ROMANEIO, ROMANEIODET"));
    for (const char *k : {"EMPRESA", "UNIDADE"})
        manifesto.ondeColunas(QStringLiteral("ROMANEIO.") + QLatin1String(k), QStringLiteral("ORDEMEXP.") + QLatin1String(k));
    manifesto.ondeFaixaCodigo(QStringLiteral("ROMANEIO.ROMANEIO"), i.texto(RomaneioInicial), i.texto(RomaneioFinal),
                              LarguraRomaneio)
        .ondeLimitesData(QStringLiteral("ROMANEIO.DATA_EMISSAO"), i.texto(DataInicial), i.texto(DataFinal));
    for (const char *k : {"EMPRESA", "UNIDADE", "ROMANEIO", "TIPO_TRANS", "TRANSPORTADORA"})
        manifesto.ondeColunas(QStringLiteral("ROMANEIODET.") + QLatin1String(k), QStringLiteral("ROMANEIO.") + QLatin1String(k));
    for (const char *k : {"EMPRESA", "UNIDADE", "TIPO_TRANS", "TRANSPORTADORA", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"})
        manifesto.ondeColunas(QStringLiteral("ROMANEIODET.") + QLatin1String(k), QStringLiteral("ORDEMEXP.") + QLatin1String(k));

    Condicoes c;
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(i.texto(Empresa), 2))
        .onde(QStringLiteral("ORDEMEXP.UNIDADE"), Texto(i.texto(Unidade), LarguraUnidade))
        .ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo)
        .ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_TRANS"), QStringLiteral("ORDEMEXP.TRANSPORTADORA"),
                             i.texto(TipoTranspInicial), i.texto(CodigoTranspInicial), i.texto(TipoTranspFinal),
                             i.texto(CodigoTranspFinal), LarguraCodigo)
        .ondeColunas(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ORDEMEXP.COD_EMPRESA"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"))
        .ondeExiste(manifesto);
    return Comando::selecao(
               QStringLiteral("ORDEMEXP.TIPO_TRANS AS TIPO_TRANS, ORDEMEXP.TRANSPORTADORA AS TRANSPORTADORA, "
                              "ORDEMEXP.TIPO_DEPOSITANTE AS TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE AS DEPOSITANTE, "
                              "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ORDEMEXP.NUMERO_OE AS NUMERO_OE, "
                              "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                              "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO, "
                              "ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO_OE"),
               QStringLiteral("ORDEMEXP, SUPAEMPR"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ORDEMEXP.TIPO_TRANS, "
                              "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.NUMERO_NFF"))
        .sql(i.servidor);
}

QString SqlValorNota(const QString &empresa, const QString &unidade, const QString &tipoDepositante,
                     const QString &depositante, const QString &ordem, const QString &servidor)
{
    return Comando::selecao(SomaSQL(QStringLiteral("ORDEMEXPNF.VALOR_LINHA_NFF"), servidor) + QStringLiteral(" AS VALOR_NOTA"),
                            QStringLiteral("ORDEMEXPNF"))
        .onde(QStringLiteral("ORDEMEXPNF.EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ORDEMEXPNF.UNIDADE"), Texto(unidade, LarguraUnidade))
        .onde(QStringLiteral("ORDEMEXPNF.TIPO_DEPOSITANTE"), Texto(tipoDepositante, 1))
        .onde(QStringLiteral("ORDEMEXPNF.DEPOSITANTE"), Codigo(depositante, LarguraCodigo))
        .onde(QStringLiteral("ORDEMEXPNF.NUMERO_OE"), Texto(ordem, 10))
        .sql(servidor);
}

Decimal LeValorNota(const PostoEstoque &posto, const QString &unidade, const QString &tipoDepositante,
                    const QString &depositante, const QString &ordem)
{
    const dao::Recordset rs =
        posto.consulta(SqlValorNota(posto.empresa(), unidade, tipoDepositante, depositante, ordem, posto.servidor()));
    if (rs.eof() || rs.isNull(QStringLiteral("VALOR_NOTA")))
        return Decimal();
    return TextoParaNumero(rs.text(QStringLiteral("VALOR_NOTA")));
}

// ---- the grid ----------------------------------------------------------------------------------

namespace {

const QString FormatoValor = QStringLiteral("##,###,##0.00");
const QString FormatoPeso = QStringLiteral("##,###,##0.000");

// A cell whose column widens to the value with blanks counted after it (the frame measures
// without trailing blanks: they count in front, the same width), then shows the value alone.
void celula(SaidaConsulta &s, int linha, int coluna, int alinhamento, const QString &valor, int brancos = 0,
            bool negrito = false)
{
    s.celula(linha, coluna, alinhamento, QString(brancos, QLatin1Char(' ')) + valor);
    if (brancos > 0)
        s.grade()->setTextMatrix(linha, coluna, valor);
    if (negrito)
        s.negrito(linha, coluna);
}

// A group row: type, code and name, bold, sized with 5 blanks after type and code, 10 after the
// name.
void linhaGrupo(SaidaConsulta &s, const QString &tagLinha, const QString &tipo, const QString &codigo, const QString &nome)
{
    const int l = s.novaLinha(tagLinha);
    celula(s, l, 0, Centro, tipo, 5, true);
    celula(s, l, 1, Esquerda, codigo, 5, true);
    celula(s, l, 2, Esquerda, nome, 10, true);
}

}   // namespace

void MontaGrade(SaidaConsulta &saida)
{
    saida.inicia(Colunas, LinhasTitulo);
    struct Titulo {
        int linha, coluna, alinhamento;
        const char *texto;
    };
    static const Titulo titulos[] = {
        {0, 2, Esquerda, "Depositante"}, {1, 2, Esquerda, "Transportadora"}, {2, 2, Esquerda, "Número NF"},
        {2, 5, Esquerda, "Cliente"},     {2, 6, Esquerda, "UF"},             {2, 7, Esquerda, "Cidade"},
        {2, 8, Direita, "Valor NFF"},    {2, 9, Direita, "Quantidade"},     {2, 10, Direita, "Volumes"},
        {2, 11, Direita, "Peso Bruto"},  {2, 12, Direita, "Cubagem"},
    };
    for (const Titulo &t : titulos)
        saida.celula(t.linha, t.coluna, t.alinhamento, QString::fromUtf8(t.texto));
}

int Preenche(SaidaConsulta &saida, FonteRegistros &registros, const PostoEstoque &posto, CacheConsulta &cache,
             const QString &unidade)
{
    // The client column is as wide as 50 blanks, whatever the names.
    Grade &g = *saida.grade();
    g.setColWidth(5, std::max(g.colWidth(5), LarguraCelula(saida.fonte(), QString(50, QLatin1Char(' ')))));

    PreenchimentoAgrupado p(saida);
    NivelGrupo grupo;
    grupo.chaves = {QStringLiteral("TIPO_DEPOSITANTE"), QStringLiteral("DEPOSITANTE"), QStringLiteral("TIPO_TRANS"),
                    QStringLiteral("TRANSPORTADORA")};
    grupo.linhaGrupo = [&cache](SaidaConsulta &s, const Registro &r) {
        s.novaLinha(tag::Branco);
        for (const auto &[tagLinha, tipo, codigo] :
             {std::tuple{tag::Depositante, r.texto(QStringLiteral("TIPO_DEPOSITANTE")), r.texto(QStringLiteral("DEPOSITANTE"))},
              std::tuple{tag::Transportadora, r.texto(QStringLiteral("TIPO_TRANS")), r.texto(QStringLiteral("TRANSPORTADORA"))}})
            linhaGrupo(s, tagLinha, tipo, codigo, SemBrancosFinais(cache.nomeEmpresa(tipo, codigo, QStringLiteral("R"))));
    };
    p.nivel(std::move(grupo));
    return p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) {
        const QString tipoDepositante = r.texto(QStringLiteral("TIPO_DEPOSITANTE"));
        const QString depositante = r.texto(QStringLiteral("DEPOSITANTE"));
        const QString ordem = r.texto(QStringLiteral("NUMERO_OE"));
        cache.enderecoEntrega(r.texto(QStringLiteral("TIPO_CLIENTE")), r.texto(QStringLiteral("CLIENTE")),
                              r.texto(QStringLiteral("END_ENTR_PEDIDO")));
        const EnderecoEntregaT endereco = sessao().EnderecoEntrega;
        const Decimal valor = LeValorNota(posto, unidade, tipoDepositante, depositante, ordem);
        const romaneio::TotaisOrdem t =
            romaneio::LeTotaisOrdem(posto, romaneio::ChaveDepositante(posto.empresa(), unidade, depositante), ordem);

        const int l = s.novaLinha(tag::Ordem);
        celula(s, l, 2, Esquerda, r.texto(QStringLiteral("NUMERO_NFF")));
        celula(s, l, 3, Centro, r.texto(QStringLiteral("TIPO_CLIENTE")));
        celula(s, l, 4, Esquerda, r.texto(QStringLiteral("CLIENTE")));
        // The name does not widen its column: the column is sized for 50 blanks.
        g.setCellAlignment(l, 5, Esquerda);
        g.setTextMatrix(l, 5, SemBrancosFinais(r.texto(QStringLiteral("NOME_CLIENTE"))));
        celula(s, l, 6, Esquerda, endereco.UF);
        celula(s, l, 7, Esquerda, endereco.Cidade);
        celula(s, l, 8, Direita, valor.formata(FormatoValor));
        celula(s, l, 9, Direita, t.quantidade.formata(FormatoInteiro));
        celula(s, l, 10, Direita, t.volumes.formata(FormatoInteiro));
        celula(s, l, 11, Direita, t.pesoBruto.formata(FormatoPeso));
        celula(s, l, 12, Direita, t.cubagem.formata(FormatoPeso));
    });
}

// ---- the report --------------------------------------------------------------------------------

namespace {

// One title line of the page: the titles at their columns, blank-padded to the page's width.
LinhaImpressa linhaTitulos(std::initializer_list<std::pair<int, const char *>> titulos)
{
    QString linha(Relatorio::ColunasPadrao, QLatin1Char(' '));
    for (const auto &[coluna, texto] : titulos) {
        const QString t = QString::fromUtf8(texto);
        linha.replace(coluna - 1, t.size(), t);
    }
    return {{1, linha}};
}

}   // namespace

std::vector<LinhaImpressa> CabecalhoRelatorio(const GrupoRelatorio &g)
{
    return {
        {},
        {{1, QStringLiteral("DEPOSITANTE   : ") + g.depositante + QLatin1Char(' ') + g.nomeDepositante}},
        {{1, QStringLiteral("TRANSPORTADORA: ") + g.transportadora + QLatin1Char(' ') + g.nomeTransportadora}},
        {},
        linhaTitulos({{1, "NRO.NFF"},
                      {12, "CLIENTE"},
                      {79, "VALOR NA NFF."},
                      {93, "QTD. EM PROD."},
                      {113, "VOLUMES"},
                      {128, "PESO BRUTO"},
                      {149, "CUBAGEM"}}),
        linhaTitulos({{20, "UF"}, {23, "CIDADE"}}),
        linhaTitulos({{12, "OBSERVAÇÕES"}}),
    };
}

std::vector<LinhaImpressa> LinhasOrdemRelatorio(const LinhaGrade &linha)
{
    const auto c = [&linha](int coluna) { return linha.textos.value(coluna); };
    // The values right-aligned in their widths, ending at 91, 105, 119, 137 and 155.
    const auto direita = [&c](int ultima, int largura, int coluna) {
        return TrechoImpresso{ultima - largura + 1, AlinhaDireita(c(coluna).trimmed(), largura)};
    };
    return {
        {{1, c(2)},
         {12, c(3).trimmed() + QLatin1Char('-') + c(4) + QLatin1Char(' ') + c(5)},
         direita(91, 16, 8),
         direita(105, 13, 9),
         direita(119, 13, 10),
         direita(137, 17, 11),
         direita(155, 17, 12)},
        {{20, c(6)}, {23, c(7)}},
        {{12, QString(144, QLatin1Char('_'))}},
        {},
    };
}

QStringList LinhasRodape(const PastaImpressao &pasta)
{
    QString texto;
    try {
        texto = pasta.leTexto(ArquivoRodape);
    } catch (const ErroExecucao &e) {
        // No trailer when the file is not there or cannot be read; the report goes on.
        switch (e.numero()) {
        case ErroNomeArquivo:
        case ErroArquivoNaoEncontrado:
        case ErroAcessoArquivo:
        case ErroCaminhoNaoEncontrado: return {};
        default: throw;
        }
    }
    // Whole lines, ended by CR LF, LF or CR; the end of the last line ends no further line.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

}   // namespace zq::consultaRomaneio

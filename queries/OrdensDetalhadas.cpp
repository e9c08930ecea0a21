#include "queries/OrdensDetalhadas.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/FaixaSelecao.h"
#include "picking/Juncoes.h"
#include "queries/FamiliaAtendimento.h"

#include <initializer_list>

namespace zq {

using namespace ordensDetalhadas;
using familia::CelulaFamilia;
using familia::LinhaFamilia;

// ---- the band's pick lists -----------------------------------------------------------------

namespace {

// The depositor's order numbers, or their invoice numbers.
QString listaDoDepositante(bool notas, const QString &empresa, const QString &tipo, const QString &depositante)
{
    const QString colunas = notas ? QStringLiteral("ORDEMEXP.NUMERO_NFF AS Codigo, ORDEMEXP.DATA_EMISSAO_OE AS Nome")
                                  : QStringLiteral("ORDEMEXP.NUMERO_OE AS Codigo, ORDEMEXP.DATA_EMISSAO_OE AS Nome");
    return Comando::selecao(colunas, QStringLiteral("ORDEMEXP"))
        .onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(empresa, 2))
        .onde(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), Texto(tipo, 1))
        .onde(QStringLiteral("ORDEMEXP.DEPOSITANTE"), Texto(depositante, 5))
        .resto(QStringLiteral("ORDER BY 2 DESC"))
        .sql();
}

}   // namespace

QString ordensDetalhadas::ListaOrdensDepositante(const QString &empresa, const QString &tipo, const QString &depositante)
{
    return listaDoDepositante(false, empresa, tipo, depositante);
}

QString ordensDetalhadas::ListaNotasDepositante(const QString &empresa, const QString &tipo, const QString &depositante)
{
    return listaDoDepositante(true, empresa, tipo, depositante);
}

// ---- SELECT ------------------------------------------------------------------------------------

namespace {

// The selection both halves carry: the depositor, the unit, order, emission and invoice ranges.
void selecaoDetalhadas(Condicoes &c, const InstantaneoConsulta &i)
{
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(i.texto(ordensDetalhadas::Empresa), 2))
        .onde(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), Texto(i.texto(TipoEmpresa), 1))
        .onde(QStringLiteral("ORDEMEXP.DEPOSITANTE"), Texto(i.texto(CodigoEmpresa), 5))
        .ondeFaixaTexto(familia::ColunaFaixaUnidade(QStringLiteral("ORDEMEXP.UNIDADE"), i.servidor),
                        i.texto(ordensDetalhadas::UnidadeInicial), i.texto(ordensDetalhadas::UnidadeFinal),
                        ordensDetalhadas::LarguraUnidade)
        .ondeFaixa(QStringLiteral("ORDEMEXP.NUMERO_OE"), Texto(i.texto(OrdemInicial), LarguraNumero),
                   Texto(i.texto(OrdemFinal), LarguraNumero))
        .ondeLimitesData(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), i.texto(ordensDetalhadas::DataInicial),
                         i.texto(ordensDetalhadas::DataFinal))
        .ondeFaixa(QStringLiteral("ORDEMEXP.NUMERO_NFF"), Texto(i.texto(NotaInicial), LarguraNumero),
                   Texto(i.texto(NotaFinal), LarguraNumero));
}

// The order's lines, their items and the order's client, each read from the row before.
void juncoes(Condicoes &c)
{
    c.e(juncao::LinhasDaOrdem())
        .e(juncao::ItemDaLinha())
        .e(juncao::NomeParceiroDe(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA")));
}

// A sub-select of `tabela` tied to the order by its key.
Comando daOrdem(const QString &tabela, const QString &origem)
{
    Comando sub = Comando::selecao(QStringLiteral("*"), origem);
    for (const char *k : {"EMPRESA", "UNIDADE", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"})
        sub.ondeColunas(tabela + QLatin1Char('.') + QLatin1String(k), QStringLiteral("ORDEMEXP.") + QLatin1String(k));
    return sub;
}

// The order's service with its header.
Comando emAtendimento()
{
    Comando sub = daOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTODET, ATENDIMENTO"));
    for (const char *k : {"EMPRESA", "UNIDADE", "ATENDIMENTO", "TIPO_DEPOSITANTE", "DEPOSITANTE"})
        sub.ondeColunas(QStringLiteral("ATENDIMENTODET.") + QLatin1String(k), QStringLiteral("ATENDIMENTO.") + QLatin1String(k));
    return sub;
}

// The ticked states, each a condition on the order; several are joined by OR.
void estados(Condicoes &c, const InstantaneoConsulta &i)
{
    std::vector<Condicoes> alternativas;
    if (i.opcao(SemAtendimento) == 1)
        alternativas.emplace_back().ondeNaoExiste(daOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ATENDIMENTODET")));
    if (i.opcao(ATransferir) == 1)
        alternativas.emplace_back().ondeExiste(emAtendimento().ondeNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO")));
    if (i.opcao(EmExpedicao) == 1)
        alternativas.emplace_back().ondeExiste(emAtendimento()
                                                   .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
                                                   .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO")));
    if (i.opcao(Expedidas) == 1)
        alternativas.emplace_back().onde(QStringLiteral("ORDEMEXP.STATUS_OE"), Texto(QStringLiteral("E"), 1));
    if (i.opcao(SemVolumes) == 1)
        alternativas.emplace_back().ondeNaoExiste(daOrdem(QStringLiteral("ORDEMEXPVOL"), QStringLiteral("ORDEMEXPVOL")));
    if (alternativas.size() == 1) {
        c.e(alternativas.front());
    } else if (alternativas.size() > 1) {
        QStringList partes;
        for (const Condicoes &a : alternativas)
            partes << a.sql(i.servidor);
        c.ondeExpressao(QStringLiteral("( ") + partes.join(QStringLiteral(" OR ")) + QStringLiteral(" )"));
    }
}

const QString AgrupaOrdem = QStringLiteral(
    "GROUP BY ORDEMEXP.UNIDADE, ORDEMEXP.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
    "ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.STATUS_OE, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
    "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA");

QString colunasItens(const QString &peso, const QString &servidor)
{
    return QStringLiteral("ORDEMEXP.UNIDADE AS UNIDADE, ORDEMEXP.NUMERO_OE AS NUMERO_OE, ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, "
                          "ORDEMEXP.TIPO_TRANS AS TIPO_TRANS, ORDEMEXP.TRANSPORTADORA AS TRANSPORTADORA, "
                          "ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO_OE, ORDEMEXP.STATUS_OE AS STATUS_OE, "
                          "ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                          "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXPNF.COD_ITEM AS COD_ITEM, "
                          "ENGAITCD.AITCD_DESCRICAO AS DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA AS UNID_MED, ")
           + peso + QStringLiteral(" AS PESO_BRUTO, ")
           + familia::SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("QUANTIDADE_OE"), servidor);
}

}   // namespace

QString ConsultaOrdensDetalhadas::principal(const InstantaneoConsulta &i) const
{
    const QString &k = i.servidor;
    Condicoes comPeso;
    selecaoDetalhadas(comPeso, i);
    juncoes(comPeso);
    comPeso.e(juncao::ColunaDe(QStringLiteral("VNDADFIT.ADFIT_COD_ITEM"), QStringLiteral("ORDEMEXPNF.COD_ITEM")));
    estados(comPeso, i);

    Condicoes semPeso;
    selecaoDetalhadas(semPeso, i);
    juncoes(semPeso);
    semPeso.ondeNaoExiste(Comando::selecao(QStringLiteral("*"), QStringLiteral("VNDADFIT"))
                              .ondeColunas(QStringLiteral("ORDEMEXPNF.COD_ITEM"), QStringLiteral("VNDADFIT.ADFIT_COD_ITEM")));
    estados(semPeso, i);

    // On SQLite the weight of the second half is a real zero, so that the column reads as a
    // number with decimals whichever half the first row comes from.
    const QString zero = k == servidor::SQLITE ? QStringLiteral("0.0") : QStringLiteral("0");
    const QString primeira = Comando::selecao(colunasItens(QStringLiteral("VNDADFIT.ADFIT_PESO_BRUTO"), k),
                                              QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD CROSS JOIN VNDADFIT CROSS JOIN SUPAEMPR"))
                                 .onde(comPeso)
                                 .resto(AgrupaOrdem + QStringLiteral(", VNDADFIT.ADFIT_PESO_BRUTO"))
                                 .sql(k);
    const QString segunda = Comando::selecao(colunasItens(zero, k), QStringLiteral("ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD CROSS JOIN SUPAEMPR"))
                                .onde(semPeso)
                                .resto(AgrupaOrdem)
                                .sql(k);
    // By unit, carrier and order; within an order by item, so that the lines keep one order on
    // every engine.
    return primeira + QStringLiteral(" UNION ALL ") + segunda + QStringLiteral(" ORDER BY 1,4,5,2,11");
}

QString VolumesOrdensDetalhadas(const InstantaneoConsulta &i)
{
    Condicoes c;
    c.onde(QStringLiteral("ORDEMEXPVOL.EMPRESA"), Texto(i.texto(ordensDetalhadas::Empresa), 2))
        .ondeFaixaTexto(familia::ColunaFaixaUnidade(QStringLiteral("ORDEMEXPVOL.UNIDADE"), i.servidor),
                        i.texto(ordensDetalhadas::UnidadeInicial),
                        i.texto(ordensDetalhadas::UnidadeFinal), ordensDetalhadas::LarguraUnidade)
        .onde(QStringLiteral("ORDEMEXPVOL.TIPO_DEPOSITANTE"), Texto(i.texto(TipoEmpresa), 1))
        .onde(QStringLiteral("ORDEMEXPVOL.DEPOSITANTE"), Texto(i.texto(CodigoEmpresa), 5))
        .ondeFaixa(QStringLiteral("ORDEMEXPVOL.NUMERO_OE"), Texto(i.texto(OrdemInicial), LarguraNumero),
                   Texto(i.texto(OrdemFinal), LarguraNumero));
    return Comando::selecao(QStringLiteral("ORDEMEXPVOL.UNIDADE AS UNIDADE, ORDEMEXPVOL.NUMERO_OE AS NUMERO_OE, "
                                           "ORDEMEXPVOL.COD_ITEM AS COD_ITEM, ")
                                + familia::SomaSQL(QStringLiteral("ORDEMEXPVOL.QTD_VOLUME_OE"), QStringLiteral("QTD_VOLUMES"),
                                                   i.servidor),
                            QStringLiteral("ORDEMEXPVOL"))
        .onde(c)
        .resto(QStringLiteral("GROUP BY ORDEMEXPVOL.UNIDADE, ORDEMEXPVOL.NUMERO_OE, ORDEMEXPVOL.COD_ITEM"))
        .sql(i.servidor);
}

// ---- grid --------------------------------------------------------------------------------------

namespace {

using familia::Centro;
using familia::DireitaTopo;
using familia::Direita;
using familia::Esquerda;

const QString FormatoPeso = QStringLiteral("##,###,##0.000");
const QString FormatoQuantidade = QStringLiteral("##,###,##0");
// The columns the fill adds to each record.
const QString PesoLinha = QStringLiteral("PESO_LINHA");
const QString Volumes = QStringLiteral("VOLUMES");

// The records of the main SELECT with the line's weight (quantity times unit weight) and its
// packed quantity from the side read.
class RegistrosComVolumes : public FonteRegistros
{
public:
    RegistrosComVolumes(FonteRegistros &base, const LeituraLateral &volumes) : m_base(base), m_volumes(volumes) {}

    QVariant valor(const QString &coluna) const override
    {
        if (coluna == PesoLinha)
            return (m_base.numero(QStringLiteral("QUANTIDADE_OE")) * m_base.numero(QStringLiteral("PESO_BRUTO"))).paraTexto();
        if (coluna == Volumes) {
            const Registro *v = m_volumes.busca({m_base.texto(QStringLiteral("UNIDADE")), m_base.texto(QStringLiteral("NUMERO_OE")),
                                                 m_base.texto(QStringLiteral("COD_ITEM"))});
            return v ? v->numero(QStringLiteral("QTD_VOLUMES")).paraTexto() : QStringLiteral("0");
        }
        return m_base.valor(coluna);
    }
    QString texto(const QString &coluna) const override
    {
        if (coluna == PesoLinha || coluna == Volumes)
            return valor(coluna).toString();
        return m_base.texto(coluna);
    }
    bool fim() const override { return m_base.fim(); }
    void proximo() override { m_base.proximo(); }

private:
    FonteRegistros &m_base;
    const LeituraLateral &m_volumes;
};

familia::ValorCelula numero(const QString &coluna, const QString &formato)
{
    return [coluna, formato](const Registro &r, CacheConsulta &) { return r.numero(coluna).formata(formato); };
}

const LinhaFamilia &linhaTransportadora()
{
    using namespace familia;
    static const LinhaFamilia l{ordensDetalhadas::tag::Transportadora,
                                {{0, Esquerda, Campo(QStringLiteral("UNIDADE")), ComBrancos(5)},
                                 {1, Centro, Campo(QStringLiteral("TIPO_TRANS")), ComBrancos(5), true},
                                 {2, Esquerda, Campo(QStringLiteral("TRANSPORTADORA")), ComBrancos(5), true},
                                 {3, Esquerda, NomeEmpresaCampos(QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")),
                                  ComBrancos(10), true}}};
    return l;
}

const LinhaFamilia &linhaOrdem()
{
    using namespace familia;
    static const LinhaFamilia l{
        ordensDetalhadas::tag::Ordem,
        {{1, Centro, Campo(QStringLiteral("TIPO_CLIENTE")), ComBrancos(5), true},
         {2, Esquerda, Campo(QStringLiteral("CLIENTE")), ComBrancos(5), true},
         {3, Esquerda, CampoAparado(QStringLiteral("NOME_CLIENTE")), ComBrancos(10), true},
         {4, Esquerda, Campo(QStringLiteral("NUMERO_OE")), ComBrancos(10), true},
         {5, Esquerda, Campo(QStringLiteral("NUMERO_NFF")), ComBrancos(10), true},
         {6, Centro, DataCampo(QStringLiteral("DATA_EMISSAO_OE")), MedidaFixa(QString(10, QLatin1Char(' ')) + QStringLiteral("99/99/9999")),
          true},
         {7, Centro,
          [](const Registro &r, CacheConsulta &) {
              return r.texto(QStringLiteral("STATUS_OE")) == QLatin1String("E") ? QStringLiteral("S") : QStringLiteral("N");
          },
          MedidaFixa(QString(10, QLatin1Char(' ')) + QStringLiteral("W")), true}}};
    return l;
}

const LinhaFamilia &linhaItem()
{
    using namespace familia;
    static const LinhaFamilia l{ordensDetalhadas::tag::Item,
                                {{2, Esquerda, Campo(QStringLiteral("COD_ITEM"))},
                                 {3, Esquerda, CampoAparado(QStringLiteral("DESCRICAO"))},
                                 {4, Centro, Campo(QStringLiteral("UNID_MED"))},
                                 {5, Direita, numero(QStringLiteral("PESO_BRUTO"), FormatoPeso)},
                                 {6, Direita, numero(QStringLiteral("QUANTIDADE_OE"), FormatoQuantidade)},
                                 {7, Direita, numero(Volumes, FormatoQuantidade)},
                                 {8, Direita, numero(PesoLinha, FormatoPeso)}}};
    return l;
}

QString textoItens(int n)
{
    return Decimal(n).formata(FormatoQuantidade)
           + (n > 1 ? QStringLiteral(" ITENS NA ORDEM DE EXP.") : QStringLiteral(" ITEM NA ORDEM DE EXP."));
}

void linhaTotal(SaidaConsulta &s, const TotalGrupo &t)
{
    const int linha = s.novaLinha(ordensDetalhadas::tag::Total);
    const QString itens = textoItens(t.detalhes);
    // Sized on the plural text whatever the count, with 10 blanks.
    s.celula(linha, 3, Esquerda, QString(10, QLatin1Char(' ')) + Decimal(t.detalhes).formata(FormatoQuantidade)
                                     + QStringLiteral(" ITENS NA ORDEM DE EXP."));
    s.grade()->setTextMatrix(linha, 3, itens);
    const QString peso = t.soma(PesoLinha).formata(FormatoPeso);
    s.celula(linha, 8, DireitaTopo, peso + QStringLiteral("999"));
    s.grade()->setTextMatrix(linha, 8, peso);
    s.negrito(linha, 3);
    s.negrito(linha, 8);
}

}   // namespace

void MontaGradeOrdensDetalhadas(SaidaConsulta &saida)
{
    saida.inicia(ColunasOrdensDetalhadas, TitulosOrdensDetalhadas);
    struct Titulo {
        int linha, coluna, alinhamento;
        const char *texto;
    };
    static const Titulo titulos[] = {
        {0, 0, Esquerda, "Unidade"},        {0, 3, Esquerda, "Transportadora"},
        {1, 3, Esquerda, "Cliente"},        {1, 4, Esquerda, "Ordem de Exp."},
        {1, 5, Esquerda, "Número NF"},      {1, 6, Centro, "Emissão"},
        {1, 7, Centro, "Encerrada"},        {2, 2, Esquerda, "Produto"},
        {2, 4, Centro, "U/M"},              {2, 5, DireitaTopo, "Peso Bruto Unit."},
        {2, 6, DireitaTopo, "Quantidade"},  {2, 7, DireitaTopo, "Volumes"},
        {2, 8, DireitaTopo, "Peso Bruto"},
    };
    for (const Titulo &t : titulos)
        saida.celula(t.linha, t.coluna, t.alinhamento, QString::fromUtf8(t.texto));
}

int PreencheOrdensDetalhadas(SaidaConsulta &saida, FonteRegistros &registros, const LeituraLateral &volumes, CacheConsulta &cache)
{
    RegistrosComVolumes fonte(registros, volumes);
    PreenchimentoAgrupado p(saida);
    // An order belongs to one carrier: a carrier break always closes the order before it. The
    // order is told by its unit and number (a number is unique only within a unit).
    NivelGrupo transportadora;
    transportadora.chaves = {QStringLiteral("UNIDADE"), QStringLiteral("TIPO_TRANS"), QStringLiteral("TRANSPORTADORA")};
    transportadora.linhaGrupo = [&cache](SaidaConsulta &s, const Registro &r) { linhaTransportadora().escreve(s, r, cache); };
    NivelGrupo ordem;
    ordem.chaves = {QStringLiteral("UNIDADE"), QStringLiteral("NUMERO_OE")};
    ordem.linhaGrupo = [&cache](SaidaConsulta &s, const Registro &r) { linhaOrdem().escreve(s, r, cache); };
    ordem.linhaTotal = linhaTotal;
    ordem.somas = {PesoLinha};
    p.nivel(std::move(transportadora)).nivel(std::move(ordem));
    return p.preenche(fonte, [&cache](SaidaConsulta &s, const Registro &r, int) { linhaItem().escreve(s, r, cache); });
}

// ---- report ------------------------------------------------------------------------------------

QString SufixoOrdensDetalhadas(const InstantaneoConsulta &i)
{
    static const std::pair<const QString *, const char *> estados[] = {
        {&SemAtendimento, " - SEM ATENDIMENTO"}, {&ATransferir, " - A TRANSFERIR"}, {&EmExpedicao, " - EM EXPEDIÇÃO"},
        {&Expedidas, " - EXPEDIDAS"},            {&SemVolumes, " - SEM VOLUMES"},
    };
    QString s;
    for (const auto &[caixa, texto] : estados)
        if (i.opcao(*caixa) == 1)
            s += QString::fromUtf8(texto);
    return s;
}

std::vector<LinhaImpressa> CabecalhoOrdensDetalhadas(const InstantaneoConsulta &i)
{
    const auto faixa = [&i](const char *rotulo, const QString &de, const QString &ate) {
        return QString::fromUtf8(rotulo) + i.texto(de) + QStringLiteral(" ATÉ ") + i.texto(ate);
    };
    std::vector<LinhaImpressa> linhas;
    linhas.push_back({});
    linhas.push_back({{1, QStringLiteral("DEPOSITANTE: ") + i.texto(CodigoEmpresa) + QLatin1Char(' ') + i.texto(NomeEmpresa)}});
    linhas.push_back({{1, faixa("UNIDADE DE: ", ordensDetalhadas::UnidadeInicial, ordensDetalhadas::UnidadeFinal)},
                      {37, TextoSelecaoDatas(QStringLiteral("EMISSÃO"), i.texto(ordensDetalhadas::DataInicial),
                                             i.texto(ordensDetalhadas::DataFinal), QStringLiteral("EMISSÃO : TODAS "))},
                      {77, faixa("ORDEM DE EXP. DE: ", OrdemInicial, OrdemFinal)},
                      {123, faixa("NF. DE: ", NotaInicial, NotaFinal)}});
    linhas.push_back({});
    linhas.push_back({{1, QStringLiteral("UNIDADE  TRANSPORTADORA ")}});
    linhas.push_back({{1, QStringLiteral("         CLIENTE                                                         ORDEM EXP. NOTA "
                                         "FISCAL EMISSÃO   ENCERRADA                                        ")}});
    linhas.push_back({{1, QStringLiteral("                 PRODUTO                                                                  U/M"
                                         "   PESO BRUTO UNIT.   QUANTIDADE      VOLUMES       PESO BRUTO")}});
    return linhas;
}

std::vector<LinhaImpressa> LinhasRelatorioOrdensDetalhadas(const LinhaGrade &linha)
{
    const QStringList &t = linha.textos;
    const auto c = [&t](int k) { return t.value(k); };
    // Right-aligned in w columns: blank-filled on the left, cut to its rightmost w characters.
    const auto direita = [](const QString &s, int w) { return s.trimmed().rightJustified(w, QLatin1Char(' ')).right(w); };
    const QString empresa = c(1) + QLatin1Char('-') + c(2) + QLatin1Char(' ') + c(3);
    if (linha.tag == ordensDetalhadas::tag::Transportadora)
        return {{}, {{1, c(0)}, {10, empresa}}};
    if (linha.tag == ordensDetalhadas::tag::Ordem)
        return {{{10, empresa}, {74, c(4)}, {85, c(5)}, {96, c(6)}, {111, c(7)}}};
    return {{{18, c(2)}, {35, c(3)}, {91, c(4)}, {98, direita(c(5), 15)}, {115, direita(c(6), 11)},
             {128, direita(c(7), 11)}, {141, direita(c(8), 15)}}};
}

}   // namespace zq

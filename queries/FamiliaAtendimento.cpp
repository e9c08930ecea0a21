#include "queries/FamiliaAtendimento.h"

#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/db/SqlLiterais.h"
#include "core/lookups/CacheConsulta.h"

namespace zq::familia {

// ---- the band ----------------------------------------------------------------------------------

QString ListaAtendimentos(const QString &empresa)
{
    return Comando::selecao(QStringLiteral("DISTINCT ATENDIMENTO.ATENDIMENTO AS Codigo, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS Nome"),
                            QStringLiteral("ATENDIMENTO, SUPAEMPR"))
        .onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(empresa, 2))
        .ondeColunas(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ATENDIMENTO.DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"))
        .resto(QStringLiteral("ORDER BY 1 DESC, 2"))
        .sql();
}

QString ListaUnidades(const QString &empresa)
{
    return Comando::selecao(QStringLiteral("DISTINCT UNIDADE AS Codigo, ' ' AS Nome"), QStringLiteral("VIEWEMPUNIDS"))
        .onde(QStringLiteral("EMPRESA"), Texto(empresa, 2))
        .resto(QStringLiteral("ORDER BY UNIDADE"))
        .sql();
}

namespace {
// The company's orders with (or without) a service row of the same company, depositor and number.
QString listaOrdens(const QString &empresa, bool comAtendimento)
{
    const Comando servico = Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTODET"))
                                .ondeColunas(QStringLiteral("ATENDIMENTODET.EMPRESA"), QStringLiteral("ORDEMEXP.EMPRESA"))
                                .ondeColunas(QStringLiteral("ATENDIMENTODET.TIPO_DEPOSITANTE"),
                                             QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"))
                                .ondeColunas(QStringLiteral("ATENDIMENTODET.DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE"))
                                .ondeColunas(QStringLiteral("ATENDIMENTODET.NUMERO_OE"), QStringLiteral("ORDEMEXP.NUMERO_OE"));
    Comando lista = Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE AS Codigo, ORDEMEXP.DATA_EMISSAO_OE AS Nome"),
                                     QStringLiteral("ORDEMEXP"));
    lista.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(empresa, 2));
    if (comAtendimento)
        lista.ondeExiste(servico);
    else
        lista.ondeNaoExiste(servico);
    return lista.resto(QStringLiteral("ORDER BY 2 DESC")).sql();
}
}   // namespace

QString ListaOrdensComAtendimento(const QString &empresa) { return listaOrdens(empresa, true); }

QString ListaOrdensSemAtendimento(const QString &empresa) { return listaOrdens(empresa, false); }

void DeclaraCamposOrdens(JanelaConsulta &janela, const CamposOrdens &c, QString (*listaOrdens)(const QString &empresa))
{
    const auto unidades = [] { AbreListaEscolha(TituloListaUnidades, ListaUnidades(sessao().EmpresaLogada)); };
    const auto ordens = [listaOrdens] { AbreListaEscolha(TituloListaOrdens, listaOrdens(sessao().EmpresaLogada)); };
    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto transportadoras = [] { AbreBuscaCDT(3); };

    janela.campoFaixa(c.unidadeInicial, TipoCampoFaixa::Texto, LarguraUnidade).seletor(unidades);
    janela.campoFaixa(c.unidadeFinal, TipoCampoFaixa::Texto, LarguraUnidade, UnidadeFinalPadrao).seletor(unidades);
    janela.campoFaixa(c.tipoEmpresaInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    janela.campoFaixa(c.tipoEmpresaFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("D"));
    janela.campoFaixa(c.codigoEmpresaInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(depositantes);
    janela.campoFaixa(c.codigoEmpresaFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(depositantes);
    janela.campoFaixa(c.tipoTranspInicial, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    janela.campoFaixa(c.tipoTranspFinal, TipoCampoFaixa::Tipo, 1, QStringLiteral("T"));
    janela.campoFaixa(c.codigoTranspInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(transportadoras);
    janela.campoFaixa(c.codigoTranspFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(transportadoras);
    janela.campoFaixa(c.ordemInicial, TipoCampoFaixa::Numero, LarguraOrdem).seletor(ordens);
    janela.campoFaixa(c.ordemFinal, TipoCampoFaixa::Numero, LarguraOrdem, OrdemFinalPadrao).seletor(ordens);

    janela.parFaixa(c.unidadeInicial, c.unidadeFinal,
                    QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
                    c.unidadeFinal);
    janela.parFaixa(c.codigoEmpresaInicial, c.codigoEmpresaFinal,
                    QStringLiteral("Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.codigoEmpresaInicial, c.tipoEmpresaInicial, c.tipoEmpresaFinal);
    janela.parFaixa(c.codigoTranspInicial, c.codigoTranspFinal,
                    QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.codigoTranspInicial, c.tipoTranspInicial, c.tipoTranspFinal);
    janela.parFaixa(c.ordemInicial, c.ordemFinal,
                    QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.ordemInicial);
}

void FaixasAtendimento(Condicoes &c, const InstantaneoConsulta &i)
{
    c.onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(i.texto(Empresa), 2))
        .ondeFaixaTexto(QStringLiteral("ATENDIMENTO.UNIDADE"), i.texto(UnidadeInicial), i.texto(UnidadeFinal), LarguraUnidade)
        .ondeFaixaCodigo(QStringLiteral("ATENDIMENTO.ATENDIMENTO"), i.texto(AtendimentoInicial), i.texto(AtendimentoFinal),
                         LarguraAtendimento)
        .ondeFaixaTipoCodigo(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("ATENDIMENTO.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo);
}

void JuncoesAtendimentoOrdem(Condicoes &c)
{
    c.ondeColunas(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_TIPO"))
        .ondeColunas(QStringLiteral("ATENDIMENTO.DEPOSITANTE"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO"));
    for (const char *k : {"EMPRESA", "UNIDADE", "ATENDIMENTO", "TIPO_DEPOSITANTE", "DEPOSITANTE"})
        c.ondeColunas(QStringLiteral("ATENDIMENTO.") + QLatin1String(k), QStringLiteral("ATENDIMENTODET.") + QLatin1String(k));
    for (const char *k : {"EMPRESA", "UNIDADE", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"})
        c.ondeColunas(QStringLiteral("ATENDIMENTODET.") + QLatin1String(k), QStringLiteral("ORDEMEXP.") + QLatin1String(k));
}

void FaixaTransportadora(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_TRANS"), QStringLiteral("ORDEMEXP.TRANSPORTADORA"),
                          i.texto(TipoTranspInicial), i.texto(CodigoTranspInicial), i.texto(TipoTranspFinal),
                          i.texto(CodigoTranspFinal), LarguraCodigo);
}

void FaixaOrdem(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaCodigo(QStringLiteral("ORDEMEXP.NUMERO_OE"), i.texto(OrdemExpInicial), i.texto(OrdemExpFinal), LarguraOrdem);
}

void JuncaoLinhasOrdem(Condicoes &c)
{
    for (const char *k : {"EMPRESA", "UNIDADE", "TIPO_DEPOSITANTE", "DEPOSITANTE", "NUMERO_OE"})
        c.ondeColunas(QStringLiteral("ORDEMEXP.") + QLatin1String(k), QStringLiteral("ORDEMEXPNF.") + QLatin1String(k));
}

QString ColunasDepositante(bool transportadoraPrimeiro)
{
    return transportadoraPrimeiro
               ? QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE AS CHAVETIPODET, ATENDIMENTO.DEPOSITANTE AS CHAVECODDET")
               : QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE AS CHAVETIPO, ATENDIMENTO.DEPOSITANTE AS CHAVECOD");
}

QString ColunasTransportadora(bool transportadoraPrimeiro)
{
    return transportadoraPrimeiro ? QStringLiteral("ORDEMEXP.TIPO_TRANS AS CHAVETIPO, ORDEMEXP.TRANSPORTADORA AS CHAVECOD")
                                  : QStringLiteral("ORDEMEXP.TIPO_TRANS AS CHAVETIPODET, ORDEMEXP.TRANSPORTADORA AS CHAVECODDET");
}

QString SomaSQL(const QString &coluna, const QString &alias, const QString &servidor)
{
    return zq::SomaSQL(coluna, servidor) + QStringLiteral(" AS ") + alias;
}

// ---- the grid ----------------------------------------------------------------------------------

int LinhaFamilia::escreve(SaidaConsulta &saida, const Registro &r, CacheConsulta &cache) const
{
    const int linha = saida.novaLinha(tag);
    for (const CelulaFamilia &c : celulas) {
        const QString valor = c.valor ? c.valor(r, cache) : QString();
        // The column widens to the sizing text; the cell then shows the value alone.
        saida.celula(linha, c.coluna, c.alinhamento, c.medida ? c.medida(valor) : valor);
        if (c.medida)
            saida.grade()->setTextMatrix(linha, c.coluna, valor);
        if (c.negrito)
            saida.negrito(linha, c.coluna);
    }
    return linha;
}

void MontaGradeFamilia(SaidaConsulta &saida, const LeiauteFamilia &leiaute)
{
    saida.inicia(leiaute.colunas, leiaute.linhasTitulo);
    for (const TituloFamilia &t : leiaute.titulos)
        saida.celula(t.linha, t.coluna, t.alinhamento, t.texto);
}

int PreencheFamilia(SaidaConsulta &saida, FonteRegistros &registros, const LeiauteFamilia &leiaute, CacheConsulta &cache)
{
    const LinhaFamilia grupo1 = LinhaGrupo(1, leiaute.transportadoraPrimeiro, true);
    const LinhaFamilia grupo2 = LinhaGrupo(2, leiaute.transportadoraPrimeiro, leiaute.dimensionaSegundoGrupo);
    const auto escritor = [&cache](const LinhaFamilia &l) {
        return [&cache, &l](SaidaConsulta &s, const Registro &r) { l.escreve(s, r, cache); };
    };
    PreenchimentoAgrupado p(saida);
    NivelGrupo primeiro{{ChaveTipo, ChaveCod}, escritor(grupo1)};
    primeiro.separador = [](SaidaConsulta &s) { s.novaLinha(tag::Branco); };
    p.nivel(std::move(primeiro));
    p.nivel({{ChaveTipoDet, ChaveCodDet}, escritor(grupo2)});
    p.nivel({{QStringLiteral("UNIDADE"), QStringLiteral("ATENDIMENTO")}, escritor(leiaute.atendimento)});
    for (const NivelInterno &n : leiaute.internos)
        p.nivel({n.chaves, escritor(n.grupo), {}, n.total, n.somas});
    return p.preenche(registros, [&](SaidaConsulta &s, const Registro &r, int) { leiaute.detalhe.escreve(s, r, cache); });
}

ValorCelula Campo(const QString &alias)
{
    return [alias](const Registro &r, CacheConsulta &) { return r.texto(alias); };
}

ValorCelula CampoAparado(const QString &alias)
{
    return [alias](const Registro &r, CacheConsulta &) { return SemBrancosFinais(r.texto(alias)); };
}

ValorCelula DataCampo(const QString &alias)
{
    return [alias](const Registro &r, CacheConsulta &) { return TextoDataGrade(r.valor(alias)); };
}

ValorCelula QuantidadeCampo(const QString &alias)
{
    return [alias](const Registro &r, CacheConsulta &) { return TextoQuantidade(r.numero(alias)); };
}

ValorCelula NomeEmpresaCampos(const QString &tipo, const QString &codigo)
{
    return [tipo, codigo](const Registro &r, CacheConsulta &cache) {
        return SemBrancosFinais(cache.nomeEmpresa(r.texto(tipo), r.texto(codigo)));
    };
}

ValorCelula CidadeEntrega(const QString &tipo, const QString &codigo, const QString &endereco)
{
    return [tipo, codigo, endereco](const Registro &r, CacheConsulta &cache) {
        // The look-up leaves the address (or empty fields) in the login context for the state cell.
        cache.enderecoEntrega(r.texto(tipo), r.texto(codigo), r.texto(endereco));
        return sessao().EnderecoEntrega.Cidade;
    };
}

ValorCelula UfEntrega()
{
    return [](const Registro &, CacheConsulta &) { return sessao().EnderecoEntrega.UF; };
}

ValorCelula Fixo(const QString &texto)
{
    return [texto](const Registro &, CacheConsulta &) { return texto; };
}

MedidaCelula ComBrancos(int n)
{
    return [n](const QString &valor) { return QString(n, QLatin1Char(' ')) + valor; };
}

MedidaCelula MedidaFixa(const QString &texto)
{
    return [texto](const QString &) { return texto; };
}

QString TextoQuantidade(const Decimal &valor) { return valor.formata(QStringLiteral("##,###,##0")); }

QString TextoDataGrade(const QVariant &valor)
{
    const QDateTime d = DataHoraLida(valor);
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(10, QLatin1Char(' '));
}

LinhaFamilia LinhaGrupo(int nivel, bool transportadoraPrimeiro, bool dimensiona)
{
    const QString tipo = nivel == 1 ? ChaveTipo : ChaveTipoDet;
    const QString codigo = nivel == 1 ? ChaveCod : ChaveCodDet;
    // The depositor's name comes with the record; the carrier's is looked up.
    const bool transportadora = (nivel == 1) == transportadoraPrimeiro;
    ValorCelula nome = transportadora ? NomeEmpresaCampos(tipo, codigo) : CampoAparado(QStringLiteral("NOME_DEPOSITANTE"));
    LinhaFamilia l;
    l.tag = nivel == 1 ? tag::Grupo1 : tag::Grupo2;
    l.celulas = {
        {1, Centro, Campo(tipo), dimensiona ? ComBrancos(5) : MedidaCelula(), true},
        {2, Esquerda, Campo(codigo), dimensiona ? ComBrancos(5) : MedidaCelula(), true},
        {3, Esquerda, std::move(nome), dimensiona ? ComBrancos(10) : MedidaCelula(), true},
    };
    return l;
}

// ---- the report --------------------------------------------------------------------------------

QString TipoCodigo(const QString &tipo, const QString &codigo) { return tipo.trimmed() + QLatin1Char('-') + codigo; }

bool LinhaRelatorioGrupo(const LinhaGrade &linha, std::vector<LinhaImpressa> &saida)
{
    const QStringList &t = linha.textos;
    if (linha.tag == tag::Grupo1) {
        saida.push_back({{1, TipoCodigo(t.value(1), t.value(2))}, {9, t.value(3)}});
        return true;
    }
    if (linha.tag == tag::Grupo2) {
        saida.push_back({{9, TipoCodigo(t.value(1), t.value(2))}, {17, t.value(3)}});
        return true;
    }
    if (linha.tag == tag::Branco) {
        saida.push_back({});
        return true;
    }
    return false;
}

std::vector<LinhaImpressa> TitulosGrupos(bool transportadoraPrimeiro)
{
    const QString depositante = QStringLiteral("DEPOSITANTE");
    const QString transportadora = QStringLiteral("TRANSPORTADORA");
    return {{{1, transportadoraPrimeiro ? transportadora : depositante}},
            {{9, transportadoraPrimeiro ? depositante : transportadora}}};
}

LinhaImpressa SelecaoUnidadeDepositanteTransportadora(const InstantaneoConsulta &i, int colunaUnidade,
                                                      int colunaDepositante, int colunaTransportadora)
{
    const QString ate = QStringLiteral(" ATÉ ");
    return {{colunaUnidade, QStringLiteral("UNIDADE DE: ") + i.texto(UnidadeInicial) + ate + i.texto(UnidadeFinal)},
            {colunaDepositante,
             QStringLiteral("DEPOSITANTE DE: ") + i.texto(CodigoEmpresaInicial) + ate + i.texto(CodigoEmpresaFinal)},
            {colunaTransportadora,
             QStringLiteral("TRANSPORTADORA DE: ") + i.texto(CodigoTranspInicial) + ate + i.texto(CodigoTranspFinal)}};
}

QString SelecaoAtendimentos(const InstantaneoConsulta &i)
{
    return QStringLiteral("ATENDIMENTO DE: ") + i.texto(AtendimentoInicial) + QStringLiteral(" ATÉ ") + i.texto(AtendimentoFinal);
}

QString SelecaoOrdens(const InstantaneoConsulta &i)
{
    return QStringLiteral("ORDEM DE EXPEDIÇÃO DE: ") + i.texto(OrdemExpInicial) + QStringLiteral(" ATÉ ")
           + i.texto(OrdemExpFinal);
}

}   // namespace zq::familia

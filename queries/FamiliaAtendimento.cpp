#include "queries/FamiliaAtendimento.h"

#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Juncoes.h"

namespace zq::familia {

// ---- the band ----------------------------------------------------------------------------------

namespace {

// The order pair: the pick list of F2 given, its range message, compared last.
void DeclaraFaixaOrdens(JanelaConsulta &j, QWidget *inicial, QWidget *final,
                        QString (*listaOrdens)(const QString &empresa))
{
    const auto ordens = [listaOrdens] { AbreListaEscolha(TituloListaOrdens, listaOrdens(sessao().EmpresaLogada)); };
    j.campoFaixa(inicial, TipoCampoFaixa::Numero, LarguraOrdem).seletor(ordens);
    j.campoFaixa(final, TipoCampoFaixa::Numero, LarguraOrdem, OrdemFinalPadrao).seletor(ordens);
    j.parFaixa(inicial, final, QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final. Verifique e corrija"),
               inicial);
}

}   // namespace

void DeclaraFaixa(JanelaConsulta &j, const CamposFamilia &c)
{
    const auto atendimentos = [] { AbreListaEscolha(TituloListaAtendimentos, ListaAtendimentos(sessao().EmpresaLogada)); };
    const auto clientes = [] { AbreBuscaCDT(2); };
    const QString cl = QStringLiteral("C");

    // The date pairs check on their end fields; the ranges after every date, in this order.
    j.campoFaixa(c.dataAtInicial, TipoCampoFaixa::Data);
    j.campoFaixa(c.dataAtFinal, TipoCampoFaixa::Data);
    j.campoFaixa(c.dataInicial, TipoCampoFaixa::Data);
    j.campoFaixa(c.dataFinal, TipoCampoFaixa::Data);
    j.parFaixa(c.dataAtInicial, c.dataAtFinal);
    j.parFaixa(c.dataInicial, c.dataFinal);
    j.campoFaixa(c.atendimentoInicial, TipoCampoFaixa::Numero, LarguraAtendimento).seletor(atendimentos);
    j.campoFaixa(c.atendimentoFinal, TipoCampoFaixa::Numero, LarguraAtendimento, AtendimentoFinalPadrao).seletor(atendimentos);
    j.parFaixa(c.atendimentoInicial, c.atendimentoFinal,
               QStringLiteral("O número do Atendimento inicial deverá ser menor ou igual ao final. Verifique e corrija"),
               c.atendimentoFinal);
    DeclaraFaixasUnidadeParceiros(j, {c.unidadeInicial, c.unidadeFinal, c.tipoEmpresaInicial, c.tipoEmpresaFinal,
                                      c.codigoEmpresaInicial, c.codigoEmpresaFinal, c.tipoTranspInicial, c.tipoTranspFinal,
                                      c.codigoTranspInicial, c.codigoTranspFinal});
    if (c.codigoClienteInicial) {
        j.campoFaixa(c.tipoClienteInicial, TipoCampoFaixa::Tipo, 1, cl);
        j.campoFaixa(c.tipoClienteFinal, TipoCampoFaixa::Tipo, 1, cl);
        j.campoFaixa(c.codigoClienteInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(clientes);
        j.campoFaixa(c.codigoClienteFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(clientes);
        j.parFaixa(c.codigoClienteInicial, c.codigoClienteFinal,
                   QStringLiteral("Código de Cliente inicial deve ser menor ou igual a final. Verifique e corrija"),
                   c.codigoClienteInicial, c.tipoClienteInicial, c.tipoClienteFinal);
    }
    DeclaraFaixaOrdens(j, c.ordemExpInicial, c.ordemExpFinal, ListaOrdensComAtendimento);
}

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
    DeclaraFaixasUnidadeParceiros(janela, {c.unidadeInicial, c.unidadeFinal, c.tipoEmpresaInicial, c.tipoEmpresaFinal,
                                           c.codigoEmpresaInicial, c.codigoEmpresaFinal, c.tipoTranspInicial,
                                           c.tipoTranspFinal, c.codigoTranspInicial, c.codigoTranspFinal});
    DeclaraFaixaOrdens(janela, c.ordemInicial, c.ordemFinal, listaOrdens);
}

void DeclaraFaixasUnidadeParceiros(JanelaConsulta &janela, const CamposUnidadeParceiros &c)
{
    const auto unidades = [] { AbreListaEscolha(TituloListaUnidades, ListaUnidades(sessao().EmpresaLogada)); };
    const auto depositantes = [] { AbreBuscaCDT(1); };
    const auto transportadoras = [] { AbreBuscaCDT(3); };
    const QString d = QStringLiteral("D"), t = QStringLiteral("T");
    janela.campoFaixa(c.unidadeInicial, TipoCampoFaixa::Texto, LarguraUnidade).seletor(unidades);
    janela.campoFaixa(c.unidadeFinal, TipoCampoFaixa::Texto, LarguraUnidade, UnidadeFinalPadrao).seletor(unidades);
    janela.campoFaixa(c.tipoEmpresaInicial, TipoCampoFaixa::Tipo, 1, d).seletor(depositantes);
    janela.campoFaixa(c.tipoEmpresaFinal, TipoCampoFaixa::Tipo, 1, d).seletor(depositantes);
    janela.campoFaixa(c.codigoEmpresaInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(depositantes);
    janela.campoFaixa(c.codigoEmpresaFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(depositantes);
    janela.campoFaixa(c.tipoTranspInicial, TipoCampoFaixa::Tipo, 1, t).seletor(transportadoras);
    janela.campoFaixa(c.tipoTranspFinal, TipoCampoFaixa::Tipo, 1, t).seletor(transportadoras);
    janela.campoFaixa(c.codigoTranspInicial, TipoCampoFaixa::Numero, LarguraCodigo, CodigoInicialPadrao).seletor(transportadoras);
    janela.campoFaixa(c.codigoTranspFinal, TipoCampoFaixa::Numero, LarguraCodigo, CodigoFinalPadrao).seletor(transportadoras);
    janela.parFaixa(c.unidadeInicial, c.unidadeFinal,
                    QStringLiteral("O código da Unidade inicial deverá ser menor ou igual ao final. Verifique e corrija"),
                    c.unidadeFinal);
    janela.parFaixa(c.codigoEmpresaInicial, c.codigoEmpresaFinal,
                    QStringLiteral("Código de Depositante inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.codigoEmpresaInicial, c.tipoEmpresaInicial, c.tipoEmpresaFinal);
    janela.parFaixa(c.codigoTranspInicial, c.codigoTranspFinal,
                    QStringLiteral("Código de transportadora inicial deve ser menor ou igual a final. Verifique e corrija"),
                    c.codigoTranspInicial, c.tipoTranspInicial, c.tipoTranspFinal);
}

QString ColunaFaixaUnidade(const QString &coluna, const QString &k)
{
    return k == servidor::SQLITE ? QLatin1Char('+') + coluna : coluna;
}

void FaixasAtendimento(Condicoes &c, const InstantaneoConsulta &i)
{
    c.onde(QStringLiteral("ATENDIMENTO.EMPRESA"), Texto(i.texto(Empresa), 2))
        .ondeFaixaTexto(ColunaFaixaUnidade(QStringLiteral("ATENDIMENTO.UNIDADE"), i.servidor), i.texto(UnidadeInicial),
                        i.texto(UnidadeFinal), LarguraUnidade)
        .ondeFaixaCodigo(QStringLiteral("ATENDIMENTO.ATENDIMENTO"), i.texto(AtendimentoInicial), i.texto(AtendimentoFinal),
                         LarguraAtendimento)
        .ondeFaixaTipoCodigo(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("ATENDIMENTO.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo);
}

void JuncoesAtendimentoOrdem(Condicoes &c)
{
    c.e(juncao::NomeParceiroDe(QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE"), QStringLiteral("ATENDIMENTO.DEPOSITANTE")))
        .e(juncao::OrdensDoServico());
}

void FaixasOrdemDepositante(Condicoes &c, const InstantaneoConsulta &i)
{
    c.onde(QStringLiteral("ORDEMEXP.EMPRESA"), Texto(i.texto(Empresa), 2))
        .ondeFaixaTexto(ColunaFaixaUnidade(QStringLiteral("ORDEMEXP.UNIDADE"), i.servidor), i.texto(UnidadeInicial),
                        i.texto(UnidadeFinal), LarguraUnidade)
        .ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE"), QStringLiteral("ORDEMEXP.DEPOSITANTE"),
                             i.texto(TipoEmpresaInicial), i.texto(CodigoEmpresaInicial), i.texto(TipoEmpresaFinal),
                             i.texto(CodigoEmpresaFinal), LarguraCodigo);
}

void FaixaTransportadora(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_TRANS"), QStringLiteral("ORDEMEXP.TRANSPORTADORA"),
                          i.texto(TipoTranspInicial), i.texto(CodigoTranspInicial), i.texto(TipoTranspFinal),
                          i.texto(CodigoTranspFinal), LarguraCodigo);
}

void FaixaCliente(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaTipoCodigo(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA"),
                          i.texto(TipoClienteInicial), i.texto(CodigoClienteInicial), i.texto(TipoClienteFinal),
                          i.texto(CodigoClienteFinal), LarguraCodigo);
}

void FaixaOrdem(Condicoes &c, const InstantaneoConsulta &i)
{
    c.ondeFaixaCodigo(QStringLiteral("ORDEMEXP.NUMERO_OE"), i.texto(OrdemExpInicial), i.texto(OrdemExpFinal), LarguraOrdem);
}

void JuncaoLinhasOrdem(Condicoes &c) { c.e(juncao::LinhasDaOrdem()); }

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

QString SelecaoServicos(const ColunasServicos &k, bool transportadoraPrimeiro, const QString &servidor)
{
    QString c = QStringLiteral("ATENDIMENTO.UNIDADE AS UNIDADE, ") + ColunasDepositante(transportadoraPrimeiro)
                + QStringLiteral(", SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_DEPOSITANTE, ");
    if (!k.ordens)
        c += ColunasTransportadora(transportadoraPrimeiro) + QStringLiteral(", ");
    c += QStringLiteral("ATENDIMENTO.ATENDIMENTO AS ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO AS DATA_EMISSAO_AT, "
                        "ATENDIMENTO.DATA_IMPRESSAO AS DATA_IMPRESSAO, ATENDIMENTO.DATA_CONFIRMACAO AS DATA_CONFIRMACAO");
    if (k.encerramento)
        c += QStringLiteral(", ATENDIMENTO.DATA_ENCERRAMENTO AS DATA_ENCERRAMENTO");
    if (k.ordens)
        c += QStringLiteral(", ATENDIMENTODET.NUMERO_OE AS NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, "
                            "ORDEMEXP.NUMERO_NFF AS NUMERO_NFF, ")
             + ColunasTransportadora(transportadoraPrimeiro)
             + QStringLiteral(", ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, ORDEMEXP.COD_EMPRESA AS CLIENTE, "
                              "ORDEMEXP.END_ENTR_PEDIDO AS END_ENTR_PEDIDO");
    if (!k.produtos)
        c += QStringLiteral(", COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS");
    else
        c += QStringLiteral(", ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                            "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
             + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), QStringLiteral("Quantidade"), servidor);
    return c;
}

QString OrigemServicos(bool produtos)
{
    // In the order the statement reads them (juncao::OrdensDoServico, LinhasDaOrdem).
    const QString origem = QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF "
                                          "CROSS JOIN SUPAEMPR");
    return produtos ? origem + QStringLiteral(" CROSS JOIN ENGAITCD") : origem;
}

QString AgrupamentoServicos(const ColunasServicos &k, bool transportadoraPrimeiro, const QString &ultimasChaves)
{
    const QString datas = QStringLiteral("ATENDIMENTO.ATENDIMENTO, ATENDIMENTO.DATA_EMISSAO, ATENDIMENTO.DATA_IMPRESSAO, "
                                         "ATENDIMENTO.DATA_CONFIRMACAO, ")
                          + (k.encerramento ? QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO, ") : QString());
    const QString depositante = QStringLiteral("ATENDIMENTO.UNIDADE, ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                               "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ");
    const QString produto = QStringLiteral("ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA");
    QString agrupa;
    if (k.ordens) {
        agrupa = depositante + datas
                 + QStringLiteral("ATENDIMENTODET.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
                                  "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
                                  "ORDEMEXP.END_ENTR_PEDIDO");
        if (k.produtos)
            agrupa += QStringLiteral(", ") + produto;
    } else {
        agrupa = depositante + QStringLiteral("ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ") + datas + produto;
    }

    QString ordem = transportadoraPrimeiro ? QStringLiteral("ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
                                                            "ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE")
                                           : QStringLiteral("ATENDIMENTO.TIPO_DEPOSITANTE, ATENDIMENTO.DEPOSITANTE, "
                                                            "ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA");
    ordem += QStringLiteral(", ATENDIMENTO.UNIDADE, ATENDIMENTO.ATENDIMENTO, ");
    if (!ultimasChaves.isEmpty())
        ordem += ultimasChaves;
    else
        ordem += k.produtos ? QStringLiteral("ORDEMEXPNF.COD_ITEM") : QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE");
    return QStringLiteral("GROUP BY ") + agrupa + QStringLiteral(" ORDER BY ") + ordem;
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

std::vector<TituloFamilia> TitulosServico(bool transportadoraPrimeiro, bool encerramento)
{
    const QString depositante = QStringLiteral("Depositante");
    const QString transportadora = QStringLiteral("Transportadora");
    std::vector<TituloFamilia> t = {
        {0, 3, Esquerda, transportadoraPrimeiro ? transportadora : depositante},
        {1, 3, Esquerda, transportadoraPrimeiro ? depositante : transportadora},
        {2, 0, Esquerda, QStringLiteral("Unidade")},
        {2, 3, Esquerda, QStringLiteral("Atendimento")},
        {2, 4, Centro, QStringLiteral("Emissão")},
        {2, 5, Centro, QStringLiteral("Confirmação")},
        {2, 6, Centro, QStringLiteral("Impressão")},
    };
    if (encerramento)
        t.push_back({2, 7, Centro, QStringLiteral("Encerrado")});
    return t;
}

std::vector<TituloFamilia> TitulosOrdem(int linha, bool itens)
{
    std::vector<TituloFamilia> t = {{linha, 3, Esquerda, QStringLiteral("Cliente")},
                                    {linha, 4, Esquerda, QStringLiteral("Ordem de Exp.")},
                                    {linha, 5, Centro, QStringLiteral("Emissão")},
                                    {linha, 6, Esquerda, QStringLiteral("Número NF")},
                                    {linha, 7, Esquerda, QStringLiteral("Cidade")},
                                    {linha, 8, Esquerda, QStringLiteral("UF")}};
    if (itens)
        t.push_back({linha, 9, DireitaTopo, QStringLiteral("Nº de Itens")});
    return t;
}

namespace {
const QString DataMedida = QStringLiteral("99/99/9999");
}

LinhaFamilia LinhaServico(bool encerramento)
{
    const MedidaCelula data = MedidaFixa(DataMedida + QStringLiteral("99"));
    LinhaFamilia l{tag::Atendimento,
                   {{0, Esquerda, Campo(QStringLiteral("UNIDADE")), ComBrancos(5), true},
                    {3, Esquerda, Campo(QStringLiteral("ATENDIMENTO")), ComBrancos(5), true},
                    {4, Centro, DataCampo(QStringLiteral("DATA_EMISSAO_AT")), data, true},
                    {5, Centro, DataCampo(QStringLiteral("DATA_CONFIRMACAO")), data, true},
                    {6, Centro, DataCampo(QStringLiteral("DATA_IMPRESSAO")), data, true}}};
    if (encerramento)
        l.celulas.push_back({7, Centro, DataCampo(QStringLiteral("DATA_ENCERRAMENTO")), data, true});
    return l;
}

LinhaFamilia LinhaOrdem()
{
    return {tag::Ordem,
            {{1, Centro, Campo(QStringLiteral("TIPO_CLIENTE"))},
             {2, Esquerda, Campo(QStringLiteral("CLIENTE"))},
             {3, Esquerda, NomeEmpresaCampos(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"))},
             {4, Esquerda, Campo(QStringLiteral("NUMERO_OE"))},
             {5, Centro, DataCampo(QStringLiteral("DATA_EMISSAO")), MedidaFixa(DataMedida)},
             {6, Esquerda, Campo(QStringLiteral("NUMERO_NFF"))},
             {7, Esquerda,
              CidadeEntrega(QStringLiteral("TIPO_CLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("END_ENTR_PEDIDO"))},
             {8, Esquerda, UfEntrega()},
             {9, Direita, QuantidadeCampo(QStringLiteral("NUMITENS"))}}};
}

LinhaFamilia LinhaProduto()
{
    return {tag::Produto,
            {{2, Esquerda, Campo(QStringLiteral("CodigoItem"))},
             {3, Esquerda, CampoAparado(QStringLiteral("Descricao"))},
             {4, Esquerda, Campo(QStringLiteral("UnidMedida"))},
             {5, Direita, QuantidadeCampo(QStringLiteral("Quantidade"))}}};
}

LeiauteFamilia LeiauteServicos(bool produtos, bool transportadoraPrimeiro, bool encerramento)
{
    LeiauteFamilia l;
    l.transportadoraPrimeiro = transportadoraPrimeiro;
    l.dimensionaSegundoGrupo = false;
    l.colunas = produtos ? (encerramento ? 8 : 7) : 10;
    l.linhasTitulo = 4;
    l.titulos = TitulosServico(transportadoraPrimeiro, encerramento);
    if (produtos)
        l.titulos.insert(l.titulos.end(), {{3, 2, Esquerda, QStringLiteral("Produto")},
                                            {3, 4, Esquerda, QStringLiteral("U/M")},
                                            {3, 5, DireitaTopo, QStringLiteral("Quantidade")}});
    else
    {
        const std::vector<TituloFamilia> ordem = TitulosOrdem(3, true);
        l.titulos.insert(l.titulos.end(), ordem.begin(), ordem.end());
    }
    l.atendimento = LinhaServico(encerramento);
    l.detalhe = produtos ? LinhaProduto() : LinhaOrdem();
    return l;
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

LinhaImpressa SelecaoDatasAtendimento(const InstantaneoConsulta &i, const QString &datasAtendimento, int colunaOrdens)
{
    return {{1, TextoSelecaoDatas(datasAtendimento, i.texto(DataAtInicial), i.texto(DataAtFinal),
                                  datasAtendimento + QStringLiteral(": TODAS "))},
            {colunaOrdens, TextoSelecaoDatas(QStringLiteral("EMISSÃO DE ORDEM DE EXP."), i.texto(DataInicial), i.texto(DataFinal),
                                             QStringLiteral("EMISSÃO DE ORDEM DE EXP.: TODAS "))},
            {109, SelecaoAtendimentos(i)}};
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

QString SelecaoClientes(const InstantaneoConsulta &i)
{
    return QStringLiteral("CLIENTE DE: ") + i.texto(CodigoClienteInicial) + QStringLiteral(" ATÉ ")
           + i.texto(CodigoClienteFinal);
}

QString SufixoAgrupamento(bool transportadoraPrimeiro)
{
    return transportadoraPrimeiro ? QStringLiteral(" - AGRUPADO POR TRANSPORTADORA/DEPOSITANTE")
                                  : QStringLiteral(" - AGRUPADO POR DEPOSITANTE/TRANSPORTADORA");
}

QString SufixoServicos(bool produtos, bool transportadoraPrimeiro)
{
    return (produtos ? QStringLiteral(" - DETALHADO POR PRODUTO") : QStringLiteral(" - DETALHADO POR ORDEM DE EXPEDIÇÃO"))
           + SufixoAgrupamento(transportadoraPrimeiro);
}

QString Colocadas(std::initializer_list<std::pair<int, const char *>> palavras, int comprimento)
{
    QString linha(comprimento, QLatin1Char(' '));
    for (const auto &[coluna, palavra] : palavras) {
        const QString p = QString::fromUtf8(palavra);
        linha.replace(coluna - 1, p.size(), p);
    }
    return linha;
}

std::vector<LinhaImpressa> TitulosRelatorioServicos(bool produtos, bool transportadoraPrimeiro, bool encerramento)
{
    std::vector<LinhaImpressa> linhas = TitulosGrupos(transportadoraPrimeiro);
    linhas.push_back({{1, encerramento ? Colocadas({{17, "UNIDADE"}, {26, "ATENDIMENTO"}, {38, "EMISSÃO"}, {47, "CONFIRMAÇÃO"},
                                                    {59, "IMPRESSÃO"}, {70, "ENCERRADO"}}, 78)
                                       : Colocadas({{17, "UNIDADE"}, {26, "ATENDIMENTO"}, {38, "EMISSÃO"}, {47, "CONFIRMAÇÃO"},
                                                    {59, "IMPRESSÃO"}}, 67)}});
    if (produtos)
        linhas.push_back({{1, Colocadas({{17, "PRODUTO"}, {90, "U/M"}, {146, "QUANTIDADE"}}, 155)}});
    else
        linhas.push_back({{1, Colocadas({{17, "CLIENTE"}, {81, "ORDEM EXP."}, {93, "EMISSÃO"}, {102, "NOTA FISCAL"},
                                         {114, "CIDADE"}, {145, "UF"}}, 147)
                                  + QStringLiteral("Nº ITENS")}});
    return linhas;
}

std::vector<LinhaImpressa> LinhasRelatorioServicos(const LinhaGrade &linha, bool encerramento)
{
    std::vector<LinhaImpressa> out;
    if (LinhaRelatorioGrupo(linha, out))
        return out;
    const QStringList &t = linha.textos;
    const auto c = [&t](int k) { return t.value(k); };
    const auto direita = [](const QString &s, int n) { return s.trimmed().rightJustified(n, QLatin1Char(' ')); };
    if (linha.tag == tag::Atendimento) {
        LinhaImpressa l{{17, c(0)}, {26, c(3)}, {37, c(4)}, {48, c(5)}, {59, c(6)}};
        if (encerramento)
            l.push_back({70, c(7)});
        out.push_back(l);
    } else if (linha.tag == tag::Ordem) {
        out.push_back({{17, TipoCodigo(c(1), c(2))}, {25, c(3)}, {81, c(4)}, {92, c(5)}, {103, c(6)}, {114, c(7)},
                       {145, c(8)}, {149, direita(c(9), 7)}});
    } else if (linha.tag == tag::Produto) {
        out.push_back({{17, c(2)}, {34, c(3)}, {90, c(4)}, {139, direita(c(5), 17)}});
    }
    return out;
}

}   // namespace zq::familia

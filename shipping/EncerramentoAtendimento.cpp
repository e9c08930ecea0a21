#include "shipping/EncerramentoAtendimento.h"

#include "core/db/Carimbos.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Juncoes.h"
#include "shipping/FalhasOrdem.h"
#include "shipping/ReleituraOrdem.h"
#include "stock/Bloqueios.h"
#include "stock/ClassesLocais.h"
#include "stock/Transferencia.h"

#include <algorithm>
#include <map>
#include <set>

namespace zq::encerramento {

namespace {

const QString &Programa = programa::Baixa;

// The depositor's usable shipping stock of one item: rows of ADMAESTQ in the class's locations.
Comando estoqueExpedicao(const PostoEstoque &posto, const ChaveAtendimento &chave, const QString &item, const QString &colunas)
{
    return Comando::selecao(colunas, QStringLiteral("ADMAESTQ CROSS JOIN GRLALOCA"))
        .onde(QStringLiteral("ADMAESTQ.AESTQ_EMPRESA"), Texto(posto.empresa(), 2))
        .onde(QStringLiteral("ADMAESTQ.AESTQ_UNIDADE"), Texto(chave.unidade(), 8))
        .onde(QStringLiteral("ADMAESTQ.AESTQ_COD_ITEM"), Texto(item, 16))
        .onde(JuncaoLocalEstoque(QStringLiteral("GRLALOCA."), QStringLiteral("ADMAESTQ.")))
        .onde(CondicoesClasseLocal(ClasseLocal::ExpedicaoUtilizavel, posto.empresa(), chave.unidade(), chave.depositante(),
                                   QStringLiteral("GRLALOCA.")));
}

Decimal quantidade(const QVariant &v) { return Decimal::deValor(v).arredondado(3); }

// An order's refusal by the database that leaves the run going: a locked record (3158), a
// statement refused by related rows or any other failed call while the connection holds.
bool recusaDeOrdem(const dao::DaoError &e) { return e.isLocked() || FalhaDeChamada(e); }

}   // namespace

// ---- The closable-order rule --------------------------------------------------------------------

Condicoes CondicaoRomaneio()
{
    Condicoes c;
    c.ondeExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ROMANEIODET")).onde(juncao::OrdemNoRomaneio()));
    return c;
}

Condicoes CondicaoAberta()
{
    Condicoes c;
    c.ondeExpressao(QStringLiteral("(ORDEMEXP.STATUS_OE IS NULL OR ORDEMEXP.STATUS_OE <> 'E')"));
    return c;
}

Comando SelecaoEncerraveis(const Selecao &s, const QString &colunas, const Regra &regra)
{
    // CROSS JOIN keeps the order of the tables: the service's rows lead.
    QString origem = QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP");
    if (regra.linhas)
        origem += QStringLiteral(" CROSS JOIN ORDEMEXPNF");
    Comando c = Comando::selecao(colunas, origem);
    c.onde(s.chave.condicoes(QStringLiteral("ATENDIMENTO"))).onde(juncao::OrdensDoServico());
    if (regra.linhas)
        c.onde(juncao::LinhasDaOrdem());
    if (regra.faixa)
        c.onde(QStringLiteral("ATENDIMENTODET.NUMERO_OE"), Op::MaiorIgual, Texto(s.ordemInicial, 10))
            .onde(QStringLiteral("ATENDIMENTODET.NUMERO_OE"), Op::MenorIgual, Texto(s.ordemFinal, 10));
    if (regra.servico)
        c.ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO")).ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"));
    c.onde(CondicaoAberta());
    if (regra.romaneio)
        c.onde(CondicaoRomaneio());
    return c;
}

std::optional<CabecalhoServico> LeCabecalho(const PostoEstoque &posto, const ChaveAtendimento &chave)
{
    const dao::Recordset rs = posto.consulta(
        Comando::selecao(QStringLiteral("DATA_EMISSAO, DATA_CONFIRMACAO, DATA_IMPRESSAO, DATA_ENCERRAMENTO"), QStringLiteral("ATENDIMENTO"))
            .onde(chave.condicoes())
            .sql(posto.servidor()));
    if (rs.eof())
        return std::nullopt;
    return CabecalhoServico{DataHoraLida(rs.value(QStringLiteral("DATA_EMISSAO"))),
                            {CarimboLido(rs.value(QStringLiteral("DATA_CONFIRMACAO"))),
                             CarimboLido(rs.value(QStringLiteral("DATA_IMPRESSAO"))),
                             CarimboLido(rs.value(QStringLiteral("DATA_ENCERRAMENTO")))}};
}

QString DescricaoAtendimento(const CabecalhoServico &c)
{
    const auto data = [](const QDateTime &d) { return TextoDataBarras(d.date()); };
    QString t = QStringLiteral("Emissão: ") + data(c.emissao);
    if (!c.datas.confirmado()) {
        t += QStringLiteral(" Sem confirmação, sem impressão ");
    } else {
        t += QStringLiteral(" Confirmado em: ") + data(c.datas.confirmacao);
        t += c.datas.impresso() ? QStringLiteral(" Impresso em: ") + data(c.datas.impressao) : QStringLiteral(" Sem impressão ");
    }
    if (c.datas.encerrado())
        t += QStringLiteral(" Encerrado em: ") + data(c.datas.encerramento);
    return t;
}

}   // namespace zq::encerramento

// The range check and the window's lists by their qualified names: the volume and label units
// have functions of these names.
namespace zq {

encerramento::SituacaoFaixa encerramento::ConfereFaixa(const PostoEstoque &posto, const Selecao &s)
{
    const QString &k = posto.servidor();
    Regra abertas;
    abertas.servico = false;
    abertas.romaneio = false;
    if (posto.consulta(SelecaoEncerraveis(s, QStringLiteral("ATENDIMENTODET.NUMERO_OE"), abertas).sql(k)).eof())
        return SoFaltaServico(posto, s.chave) ? SituacaoFaixa::SoServico : SituacaoFaixa::SemOrdensAbertas;
    abertas.romaneio = true;
    if (posto.consulta(SelecaoEncerraveis(s, QStringLiteral("ATENDIMENTODET.NUMERO_OE"), abertas).sql(k)).eof())
        return SituacaoFaixa::SemRomaneio;
    return SituacaoFaixa::Encerraveis;
}

bool encerramento::SoFaltaServico(const PostoEstoque &posto, const ChaveAtendimento &chave)
{
    // As the service's closing guards its update.
    Condicoes abertas = juncao::ServicoOrdens();
    abertas.e(CondicaoAberta());
    return !posto
                .consulta(Comando::selecao(QStringLiteral("ATENDIMENTO.ATENDIMENTO"), QStringLiteral("ATENDIMENTO"))
                              .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
                              .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
                              .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"))
                              .ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ATENDIMENTODET CROSS JOIN ORDEMEXP"))
                                                 .onde(abertas))
                              .sql(posto.servidor()))
                .eof();
}

QStringList encerramento::OrdensSemRomaneio(const PostoEstoque &posto, const Selecao &s)
{
    Regra abertas;
    abertas.servico = false;
    abertas.romaneio = false;
    QStringList ordens;
    dao::Recordset rs = posto.consulta(
        SelecaoEncerraveis(s, QStringLiteral("DISTINCT ATENDIMENTODET.NUMERO_OE"), abertas)
            .ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ROMANEIODET")).onde(juncao::OrdemNoRomaneio()))
            .resto(QStringLiteral("ORDER BY 1"))
            .sql(posto.servidor()));
    for (; !rs.eof(); rs.moveNext())
        ordens << SemBrancosFinais(rs.text(0));
    return ordens;
}

QString encerramento::SqlListaAtendimentos(const ChaveDepositante &chave, const QString &servidor)
{
    // The service window's list, the newest first.
    QString sql = atendimento::SqlListaAtendimentos(chave, servidor);
    sql.chop(QStringLiteral(" ORDER BY 1").size());
    return sql + QStringLiteral(" ORDER BY 1 DESC");
}

QString encerramento::SqlListaOrdens(const ChaveAtendimento &chave, const QString &servidor)
{
    Regra regra;
    regra.faixa = false;
    regra.linhas = false;
    regra.servico = false;
    return SelecaoEncerraveis(Selecao{chave}, QStringLiteral("ORDEMEXP.NUMERO_OE AS CODIGO, ORDEMEXP.DATA_EMISSAO_OE AS NOME"), regra)
        .resto(QStringLiteral("ORDER BY 1"))
        .sql(servidor);
}

}   // namespace zq

namespace zq::encerramento {

// ---- The grid -----------------------------------------------------------------------------------

QString SqlOrdensServico(const ChaveAtendimento &chave, const QString &servidor)
{
    const QString colunas = QStringLiteral(
        "ATENDIMENTO.ATENDIMENTO, ORDEMEXP.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, "
        "ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.END_ENTR_PEDIDO, ORDEMEXP.STATUS_OE");
    const QString agrupa = QStringLiteral(" GROUP BY ") + colunas;
    const QString contagem = QStringLiteral(", COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS");
    const auto base = [&](const QString &romaneio, const QString &origemExtra) {
        Comando c = Comando::selecao(colunas + QStringLiteral(", ") + romaneio + QStringLiteral(" AS ROMANEIO") + contagem,
                                     QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF")
                                         + origemExtra + QStringLiteral(" CROSS JOIN SUPAEMPR"));
        c.onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
            .onde(juncao::ServicoOrdens())
            .onde(juncao::OrdemLinhas())
            .onde(juncao::NomeParceiro(QStringLiteral("ORDEMEXP.TIPO_EMPRESA"), QStringLiteral("ORDEMEXP.COD_EMPRESA")));
        return c;
    };
    Comando semRomaneio = base(QStringLiteral("' '"), {});
    Condicoes fora;
    fora.ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ROMANEIODET"))
                           .onde(juncao::OrdemNoRomaneio()));
    semRomaneio.onde(fora).resto(agrupa);
    Comando comRomaneio = base(QStringLiteral("ROMANEIODET.ROMANEIO"), QStringLiteral(" CROSS JOIN ROMANEIODET"));
    comRomaneio.onde(juncao::OrdemNoRomaneio())
        .resto(agrupa + QStringLiteral(", ROMANEIODET.ROMANEIO"));
    return semRomaneio.sql(servidor) + QStringLiteral(" UNION ALL ") + comRomaneio.sql(servidor)
           + QStringLiteral(" ORDER BY 1, 2");
}

std::vector<OrdemServico> OrdensServico(const PostoEstoque &posto, const ChaveAtendimento &chave)
{
    std::vector<OrdemServico> r;
    for (dao::Recordset rs = posto.consulta(SqlOrdensServico(chave, posto.servidor())); !rs.eof(); rs.moveNext()) {
        OrdemServico o;
        o.numero = rs.text(QStringLiteral("NUMERO_OE"));
        o.numeroNF = rs.text(QStringLiteral("NUMERO_NFF"));
        o.tipoTransportadora = rs.text(QStringLiteral("TIPO_TRANS"));
        o.transportadora = rs.text(QStringLiteral("TRANSPORTADORA"));
        o.tipoCliente = rs.text(QStringLiteral("TIPO_EMPRESA"));
        o.cliente = rs.text(QStringLiteral("COD_EMPRESA"));
        o.nomeCliente = SemBrancosFinais(rs.text(QStringLiteral("AEMPR_RAZAO_SOCIAL")));
        o.enderecoEntrega = rs.text(QStringLiteral("END_ENTR_PEDIDO"));
        o.status = rs.text(QStringLiteral("STATUS_OE"));
        o.romaneio = rs.text(QStringLiteral("ROMANEIO"));
        o.itens = int(Decimal::deValor(rs.value(QStringLiteral("NUMITENS"))).arredondado(0).textoSQL(0).toInt());
        r.push_back(std::move(o));
    }
    return r;
}

// ---- The run ------------------------------------------------------------------------------------

EncerramentoAtendimento::EncerramentoAtendimento(const PostoEstoque &posto, const Selecao &selecao)
    : m_posto(posto), m_selecao(selecao)
{
}

void EncerramentoAtendimento::passo(PassoEncerramento p, const QString &chave) const
{
    if (observador)
        observador(p, chave);
}

QDateTime EncerramentoAtendimento::agora() const { return relogio ? relogio() : m_posto.leDataHoraServidor(); }

ResultadoEncerramento EncerramentoAtendimento::executa()
{
    m_avisos.clear();
    m_encerradas.clear();
    m_semSaldo.clear();
    m_fora.clear();
    m_recusadas.clear();
    m_ordens.clear();
    m_desconhecidas.clear();
    m_semResposta.clear();
    m_recusas.clear();
    m_servicoEncerrado = false;
    m_servicoDevido = false;
    m_conexaoPerdida = false;
    ResultadoEncerramento r;
    std::optional<dao::DaoError> falha;
    try {
        ConjuntoBloqueios travas(m_posto, Programa);   // released on every way out
        try {
            r = encerra(travas);
        } catch (const dao::DaoError &e) {
            if (ConexaoPerdida(e) || !FalhaDeChamada(e))
                throw;
            // A failed call outside an order: the run stops here; the locks go below.
            falha = e;
            r = ResultadoEncerramento::Falha;
        }
        try {
            travas.libera();
        } catch (const dao::DaoError &e) {
            // The run stands as it ended, as a posting's does: the release failed twice and stays
            // due on the connection, which runs it before its next statement; or the connection
            // went as the release was sent, and the lock rows go as it opens again.
            m_conexaoPerdida = ConexaoPerdida(e);
        }
        // After the release, so that the release does not wait for the service's row again.
        if (m_servicoDevido)
            m_limpezaServico.due();
    } catch (const dao::DaoError &e) {
        if (ConexaoPerdida(e)) {
            // The open transaction rolled back; the release was tried and failed with the rest
            // (the connection deletes the lock rows as it opens again).
            releOrdemSemResposta();
            Aviso(TextoExecucaoInterrompida(TextoEncerramentoInterrompido, TextoOrdensEncerradas, m_encerradas,
                                            TextoOrdensNaoEncerradas, abertas(), TextoOrdensSituacaoDesconhecida,
                                            m_desconhecidas));
            return ResultadoEncerramento::ConexaoPerdida;
        }
        return TrataErroPostagem(e) == ResultadoPostagem::RegistroBloqueado ? ResultadoEncerramento::RegistroBloqueado
                                                                            : ResultadoEncerramento::Erro;
    } catch (const std::exception &e) {
        // The open transaction rolled back and the locks were released before this point.
        return TrataErroPostagem(e) == ResultadoPostagem::RegistroBloqueado ? ResultadoEncerramento::RegistroBloqueado
                                                                            : ResultadoEncerramento::Erro;
    }
    // The orders a failure rolled back, named under the failure's message, before the rest.
    QStringList avisos;
    for (const auto &[texto, ordens] : m_recusas)
        avisos << texto + QLatin1Char('\n') + TextoOrdensNaoEncerradas + QStringLiteral(": ") + ListaOrdens(ordens) + QLatin1Char('.');
    m_avisos = avisos + m_avisos;
    if (falha) {
        const QString texto = ComMotivo(TextoRegistrosAssociados, *falha);
        if (!m_avisos.contains(texto))
            m_avisos << texto;
    }
    if (!m_semSaldo.isEmpty())
        m_avisos << TextoOrdensSemSaldo + ListaOrdens(m_semSaldo);
    if (!m_fora.isEmpty())
        m_avisos << TextoOrdensFora + ListaOrdens(m_fora);
    for (const QString &a : m_avisos)
        Aviso(a);
    return r;
}

void EncerramentoAtendimento::releOrdemSemResposta()
{
    if (m_semResposta.isEmpty())
        return;
    const QString ordem = m_semResposta;
    m_semResposta.clear();
    // The first statement opens the connection again (its kept clean-ups first).
    ContaOrdemRelida(
        [&] {
            const dao::Recordset rs =
                m_posto.consulta(Comando::selecao(QStringLiteral("STATUS_OE"), QStringLiteral("ORDEMEXP"))
                                     .onde(m_selecao.chave.ChaveDepositante::condicoes())
                                     .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                                     .sql(m_posto.servidor()));
            return !rs.eof() && rs.text(0) == QLatin1String("E");
        },
        ordem.trimmed(), m_encerradas, m_desconhecidas);
}

QStringList EncerramentoAtendimento::abertas() const
{
    QStringList r;
    for (const QString &o : m_ordens)
        if (!m_encerradas.contains(o) && !m_desconhecidas.contains(o))
            r << o;
    return r;
}

std::vector<EncerramentoAtendimento::ItemOrdem> EncerramentoAtendimento::leItensOrdens() const
{
    std::vector<ItemOrdem> itens;
    const QString sql = SelecaoEncerraveis(m_selecao, QStringLiteral("ORDEMEXPNF.NUMERO_OE AS NUMERO_OE, ORDEMEXPNF.COD_ITEM AS COD_ITEM, ")
                                                          + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), m_posto.servidor())
                                                          + QStringLiteral(" AS QUANTIDADE"))
                            .resto(QStringLiteral("GROUP BY ORDEMEXPNF.NUMERO_OE, ORDEMEXPNF.COD_ITEM ORDER BY 1, 2"))
                            .sql(m_posto.servidor());
    for (dao::Recordset rs = m_posto.consulta(sql); !rs.eof(); rs.moveNext())
        itens.push_back({PreencheTexto(rs.text(QStringLiteral("NUMERO_OE")), 10), PreencheTexto(rs.text(QStringLiteral("COD_ITEM")), 16),
                         quantidade(rs.value(QStringLiteral("QUANTIDADE")))});
    return itens;
}

ResultadoEncerramento EncerramentoAtendimento::encerra(ConjuntoBloqueios &travas)
{
    const QString &k = m_posto.servidor();
    const ChaveAtendimento &chave = m_selecao.chave;
    // The stock document of the issue.
    const dao::Recordset doc = m_posto.consulta(Comando::selecao(QStringLiteral("ADOCU_CODIGO"), QStringLiteral("GRLADOCU"))
                                                    .onde(QStringLiteral("ADOCU_EMPRESA"), Texto(m_posto.empresa(), 2))
                                                    .onde(QStringLiteral("ADOCU_UNIDADE"), Texto(chave.unidade(), 8))
                                                    .onde(QStringLiteral("ADOCU_CODIGO"), Texto(DocumentoBaixa, 5))
                                                    .onde(QStringLiteral("ADOCU_SINAL"), Texto(QStringLiteral("-"), 1))
                                                    .onde(QStringLiteral("ADOCU_GENERICO"), Op::Diferente, Texto(QStringLiteral("S"), 1))
                                                    .onde(QStringLiteral("ADOCU_ESTATISTICA"), Texto(QStringLiteral(" "), 1))
                                                    .sql(k));
    if (doc.eof()) {
        m_avisos << TextoDocumentoBaixa;
        return ResultadoEncerramento::Recusado;
    }

    // Every item of the closable orders locked before any stock is read.
    const std::vector<ItemOrdem> lidos = leItensOrdens();
    passo(PassoEncerramento::AposItens);
    if (lidos.empty()) {
        // Every order closed by an earlier run whose update of the service failed: its closing
        // is what is left to do.
        if (SoFaltaServico(m_posto, chave)) {
            passo(PassoEncerramento::AntesServico);
            return fechaServico() ? ResultadoEncerramento::Executado : ResultadoEncerramento::Falha;
        }
        // ... or closed since the window's check: by that closing, left due on the connection
        // and given back before any statement once its pause is over, or by another station.
        // What the user asked for is done.
        const std::optional<CabecalhoServico> cabecalho = LeCabecalho(m_posto, chave);
        if (cabecalho && cabecalho->datas.encerrado()) {
            m_servicoEncerrado = true;
            return ResultadoEncerramento::Executado;
        }
        m_avisos << TextoSemProdutosEncerrar;
        return ResultadoEncerramento::Recusado;
    }
    QStringList itens;
    std::set<QString> ordensLidas;
    for (const ItemOrdem &it : lidos) {
        itens << it.item;
        if (ordensLidas.insert(it.ordem).second)
            m_ordens << it.ordem.trimmed();
    }
    if (!travas.bloqueia(itens)) {
        m_avisos << TextoItemBloqueado;
        return ResultadoEncerramento::Recusado;
    }
    passo(PassoEncerramento::AposBloqueios);

    // Under the locks: the orders that still close (none added: its items may be free), their
    // items, and the items' shipping stock against the sums of the whole run.
    std::vector<ItemOrdem> pares;
    const std::set<QString> bloqueados(itens.begin(), itens.end());
    {
        std::vector<ItemOrdem> relidos = leItensOrdens();
        std::set<QString> excluidas;
        for (const ItemOrdem &it : relidos)
            if (!ordensLidas.count(it.ordem) || !bloqueados.count(it.item))
                excluidas.insert(it.ordem);
        for (ItemOrdem &it : relidos)
            if (!excluidas.count(it.ordem))
                pares.push_back(std::move(it));
    }
    if (pares.empty()) {
        m_avisos << TextoSemProdutosAEncerrar;
        return ResultadoEncerramento::Recusado;
    }
    std::map<QString, Decimal> somas;
    for (const ItemOrdem &it : pares)
        somas[it.item] += it.quantidade;
    for (const auto &[item, soma] : somas) {
        const dao::Recordset rs =
            m_posto.consulta(estoqueExpedicao(m_posto, chave, item, QStringLiteral("SUM(ADMAESTQ.AESTQ_QTD_ESTOQUE) AS QTD")).sql(k));
        if (rs.eof() || rs.value(0).isNull() || soma > quantidade(rs.value(0))) {
            m_avisos << TextoQuantidadeEncerramento;
            return ResultadoEncerramento::Recusado;
        }
    }

    // The run's date, once; each order's time before its transaction.
    const QString data = Carimbo::de(agora()).data;
    std::vector<QString> ordens;
    m_ordens.clear();
    for (const ItemOrdem &it : pares)
        if (ordens.empty() || ordens.back() != it.ordem) {
            ordens.push_back(it.ordem);
            m_ordens << it.ordem.trimmed();
        }
    for (const QString &ordem : ordens) {
        std::vector<ItemOrdem> daOrdem;
        for (const ItemOrdem &it : pares)
            if (it.ordem == ordem)
                daOrdem.push_back(it);
        SituacaoOrdem s;
        try {
            const QDateTime instante = agora();
            const Carimbo carimbo{data, Carimbo::de(instante).hora};
            passo(PassoEncerramento::AntesOrdem, ordem);
            s = encerraOrdem(ordem, daOrdem, carimbo, instante);
        } catch (const dao::DaoError &e) {
            if (e.commitUnanswered())
                m_semResposta = ordem;   // read back once the connection returns
            if (!recusaDeOrdem(e))
                throw;
            // The order's transaction rolled back; the run goes on with the next one.
            const QString texto = e.isLocked() ? TextoRegistroBloqueado : ComMotivo(TextoRegistrosAssociados, e);
            auto grupo = std::find_if(m_recusas.begin(), m_recusas.end(), [&](const auto &g) { return g.first == texto; });
            if (grupo == m_recusas.end())
                grupo = m_recusas.insert(m_recusas.end(), std::pair<QString, QStringList>{texto, {}});
            grupo->second << ordem.trimmed();
            m_recusadas << ordem.trimmed();
            continue;
        }
        switch (s) {
        case SituacaoOrdem::Encerrada:
            m_encerradas << ordem.trimmed();
            break;
        case SituacaoOrdem::SemSaldo:
            m_semSaldo << ordem.trimmed();
            break;
        case SituacaoOrdem::Fora:
            m_fora << ordem.trimmed();
            break;
        case SituacaoOrdem::Interrompida:
            return ResultadoEncerramento::Interrompido;
        }
    }
    passo(PassoEncerramento::AntesServico);
    return fechaServico() ? ResultadoEncerramento::Executado : ResultadoEncerramento::Falha;
}

bool EncerramentoAtendimento::fechaServico()
{
    // Tried once more at once after a failed call. When it fails all the same, or on any other
    // failure that leaves the connection, the service stays open with its orders closed: the
    // next "&Encerrar" closes it, which the window offers while the service is confirmed and
    // open with no open order; after a failed call the closing kept on the connection is also
    // made due after the release, so the connection's next statement closes it.
    std::optional<dao::DaoError> falha;
    try {
        m_servicoEncerrado = encerraServico();
        return true;
    } catch (const dao::DaoError &e) {
        if (ConexaoPerdida(e))
            throw;   // the kept closing runs as the connection opens again
        falha = e;
    }
    if (FalhaDeChamada(*falha)) {
        try {
            m_servicoEncerrado = encerraServico();
            return true;
        } catch (const dao::DaoError &e) {
            if (ConexaoPerdida(e))
                throw;
            falha = e;
        }
    }
    // Made due: it runs before the connection's next statement, giving way while another station
    // holds the service's row, or closes the service with the next "&Encerrar".
    m_servicoDevido = true;
    QString texto = TextoAtendimentoNaoEncerrado;
    if (!m_encerradas.isEmpty())
        texto = TextoOrdensEncerradas + QStringLiteral(": ") + ListaOrdens(m_encerradas) + QStringLiteral(".\n") + texto;
    m_avisos << ComMotivo(texto, *falha);
    return false;
}

EncerramentoAtendimento::SituacaoOrdem EncerramentoAtendimento::encerraOrdem(const QString &ordem,
                                                                           const std::vector<ItemOrdem> &itens,
                                                                           const Carimbo &carimbo, const QDateTime &instante)
{
    const QString &k = m_posto.servidor();
    const ChaveAtendimento &chave = m_selecao.chave;
    TransacaoEstoque t(m_posto);
    if (!atendimento::SeguraAtendimento(m_posto, chave, atendimento::Exige::Confirmado))
        return SituacaoOrdem::Interrompida;
    if (!atendimento::SeguraOrdem(m_posto, chave, ordem))
        return SituacaoOrdem::Fora;   // closed or gone meanwhile
    // Its manifest row, held to the commit: a cancel of the manifest or the order's removal from
    // it waits for this closing, or came first and the order is off its manifest.
    // (The carrier read under the order's hold: a manifest of the order's own carrier.)
    const dao::Recordset transportadora =
        m_posto.consulta(Comando::selecao(QStringLiteral("TIPO_TRANS, TRANSPORTADORA"), QStringLiteral("ORDEMEXP"))
                             .onde(chave.ChaveDepositante::condicoes())
                             .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                             .sql(k));
    if (transportadora.eof())
        return SituacaoOrdem::Fora;
    Condicoes doRomaneio = chave.ChaveDepositante::condicoes(QStringLiteral("ROMANEIODET"));
    doRomaneio.onde(QStringLiteral("ROMANEIODET.NUMERO_OE"), Texto(ordem, 10))
        .onde(QStringLiteral("ROMANEIODET.TIPO_TRANS"), Texto(transportadora.text(0), 1))
        .onde(QStringLiteral("ROMANEIODET.TRANSPORTADORA"), Texto(transportadora.text(1), 5));
    if (m_posto.executa(Comando::alteracao(QStringLiteral("ROMANEIODET"))
                            .valor(QStringLiteral("MATR_ASSOCIACAO_AT"), Expressao(QStringLiteral("MATR_ASSOCIACAO_AT")))
                            .onde(doRomaneio)
                            .sql(k))
        < 1)
        return SituacaoOrdem::Fora;
    for (const ItemOrdem &it : itens)
        if (!baixaItem(ordem, it, carimbo))
            return SituacaoOrdem::SemSaldo;   // the scope rolls the order back
    // The status change holds the rule once more: still open, still on its manifest.
    Condicoes guarda = CondicaoAberta();
    guarda.e(CondicaoRomaneio());
    const long n = m_posto.executa(Comando::alteracao(QStringLiteral("ORDEMEXP"))
                                       .valor(QStringLiteral("STATUS_OE"), Texto(QStringLiteral("E"), 1))
                                       .valor(QStringLiteral("MATR_ENCERRA_OE"), Texto(m_posto.matricula(), 15))
                                       .valor(QStringLiteral("DATA_ENCERRA_OE"), DataHora(instante))
                                       .onde(chave.ChaveDepositante::condicoes(QStringLiteral("ORDEMEXP")))
                                       .onde(QStringLiteral("ORDEMEXP.NUMERO_OE"), Texto(ordem, 10))
                                       .onde(guarda)
                                       .sql(k));
    if (n != 1)
        return SituacaoOrdem::Fora;
    m_posto.passo(PassoPostagem::AntesConfirmacao, ordem);
    t.confirma();
    return SituacaoOrdem::Encerrada;
}

bool EncerramentoAtendimento::baixaItem(const QString &ordem, const ItemOrdem &it, const Carimbo &carimbo)
{
    const QString &k = m_posto.servidor();
    const ChaveAtendimento &chave = m_selecao.chave;
    struct Lote {
        QString local;
        QString lote;
        Decimal quantidade;
    };
    std::vector<Lote> lotes;
    {
        const QString sql = estoqueExpedicao(m_posto, chave, it.item,
                                             QStringLiteral("ADMAESTQ.AESTQ_LOCALIZACAO, ADMAESTQ.AESTQ_LOTE, ADMAESTQ.AESTQ_QTD_ESTOQUE, "
                                                            "ADMAESTQ.AESTQ_DATA_ENTRADA"))
                                .resto(QStringLiteral("ORDER BY ADMAESTQ.AESTQ_DATA_ENTRADA, ADMAESTQ.AESTQ_LOCALIZACAO, ADMAESTQ.AESTQ_LOTE"))
                                .sql(k);
        for (dao::Recordset rs = m_posto.consulta(sql); !rs.eof(); rs.moveNext())
            lotes.push_back({rs.text(QStringLiteral("AESTQ_LOCALIZACAO")), rs.text(QStringLiteral("AESTQ_LOTE")),
                             quantidade(rs.value(QStringLiteral("AESTQ_QTD_ESTOQUE")))});
    }
    Decimal baixado;
    for (const Lote &l : lotes) {
        if (baixado >= it.quantidade)
            break;
        if (l.quantidade.sinal() <= 0)
            continue;
        const Decimal falta = it.quantidade - baixado;
        const Decimal tomado = l.quantidade <= falta ? l.quantidade : falta;
        passo(PassoEncerramento::AntesLote, it.item);
        GravaLancamento(m_posto, Lancamento::movimento(chave.unidade(), it.item, DocumentoBaixa, ordem, l.local, l.lote, carimbo,
                                                       QStringLiteral("-"), tomado, QString()));
        if (!BaixaSaldo(m_posto, ChaveSaldo{chave.unidade(), it.item, l.local, l.lote}, tomado))
            return false;
        baixado += tomado;
    }
    // Rows that ran out before the need (stock taken by a program that ignores the locks): the
    // order is not issued in part.
    return baixado == it.quantidade;
}

QString EncerramentoAtendimento::chaveLimpezaServico() const
{
    const ChaveAtendimento &chave = m_selecao.chave;
    return QStringLiteral("ATENDIMENTO|%1|%2|%3|%4").arg(chave.empresa(), chave.unidade(), chave.depositante(), chave.numero());
}

bool EncerramentoAtendimento::encerraServico()
{
    const ChaveAtendimento &chave = m_selecao.chave;
    const QDateTime instante = agora();
    // Closed once none of its orders is left open.
    Condicoes abertas = juncao::ServicoOrdens();
    abertas.e(CondicaoAberta());
    const QString sql = Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                            .valor(QStringLiteral("MATR_ENCERRAMENTO"), Texto(m_posto.matricula(), 15))
                            .valor(QStringLiteral("DATA_ENCERRAMENTO"), DataHora(instante))
                            .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
                            .ondeNaoNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
                            .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"))
                            .ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ATENDIMENTODET CROSS JOIN ORDEMEXP"))
                                               .onde(abertas))
                            .sql(m_posto.servidor());
    // The orders are closed by now: the service's closing is kept on the connection while it is
    // on its way, so that a connection lost before its commit closes the service as it opens
    // again (the statement still closes nothing while an order of the service is open). One
    // clean-up for the run: a second try writes its statement into the one the first kept.
    *m_sqlServico = sql;
    if (!m_limpezaServico.kept())
        m_limpezaServico = m_posto.banco().keepCleanup([sqlServico = m_sqlServico] { return QStringList{*sqlServico}; },
                                                       chaveLimpezaServico());
    TransacaoEstoque t(m_posto);
    const long n = m_posto.executa(sql);
    t.confirma();
    m_limpezaServico.drop();
    return n == 1;
}

}   // namespace zq::encerramento

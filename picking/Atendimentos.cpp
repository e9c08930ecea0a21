/*
 * Builds and runs the SQL of picking services: a header row in ATENDIMENTO, one row per expedition
 * order (ORDEMEXP) in ATENDIMENTODET, and plan rows in VERATENDIMENTO and VERATENDIMENTODET. Keys
 * pad their parts to the column widths and give the same conditions and insert values to every
 * statement, and a service's state is derived from its three dates alone. Each write opens a
 * TransacaoEstoque, holds the header with a no-op UPDATE whose WHERE carries the required state,
 * changes rows, and confirms only at the end, so every early return leaves the transaction
 * unconfirmed. An optional observer is called at fixed steps: header held, each order added, and
 * just before confirmation. The queries list pending orders, the orders of one service, and picker
 * lists, with carrier name and delivery city through a CacheConsulta.
 */
#include "picking/Atendimentos.h"

#include "core/db/Carimbos.h"
#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Juncoes.h"

#include <algorithm>

namespace zq::atendimento {

namespace {

// Qualifies the column only when a table is given, e.g. ("ORDEMEXP", "NUMERO_OE") gives
// "ORDEMEXP.NUMERO_OE" and ("", "NUMERO_OE") gives "NUMERO_OE", so one key serves both
// single-table statements and joins.
QString coluna(const QString &tabela, const QString &nome)
{
    return tabela.isEmpty() ? nome : tabela + QLatin1Char('.') + nome;
}

// Any select fed to this must carry the three date columns under exactly these names; LeDatas and
// OrdensAtendimento both rely on it.
DatasAtendimento datasLidas(const dao::Recordset &rs)
{
    return DatasAtendimento{CarimboLido(rs.value(QStringLiteral("DATA_CONFIRMACAO"))),
                            CarimboLido(rs.value(QStringLiteral("DATA_IMPRESSAO"))),
                            CarimboLido(rs.value(QStringLiteral("DATA_ENCERRAMENTO")))};
}

// The observer is optional: an empty one is skipped. Header-level steps pass no order number.
void avisa(const ObservadorAtendimento &o, PassoAtendimento p, const QString &ordem = {})
{
    if (o)
        o(p, ordem);
}

// The server clock of the station, read now (not the transaction's start): a failure is raised.
QDateTime relogio(const PostoEstoque &posto)
{
    return posto.leDataHoraServidor(RelogioServidor::Comando);
}

// The header's insert met another station's header of the same number: the add is run again
// and joins it.
struct CabecalhoDuplicado {
};

// The plan rows of a service.
void excluiPlano(const PostoEstoque &posto, const ChaveAtendimento &chave)
{
    // Plan detail rows go before the plan header. The count of deleted rows is not checked, so a
    // service without a plan passes.
    posto.executa(Comando::exclusao(QStringLiteral("VERATENDIMENTODET")).onde(chave.condicoes()).sql(posto.servidor()));
    posto.executa(Comando::exclusao(QStringLiteral("VERATENDIMENTO")).onde(chave.condicoes()).sql(posto.servidor()));
}

// The number goes through NumeroOrdem (quotes stripped, padded to 10) and is compared as 10-wide
// text. An empty table gives the bare column, for statements on one table.
Condicoes condicaoOrdem(const QString &tabela, const QString &ordem)
{
    Condicoes c;
    c.onde(coluna(tabela, QStringLiteral("NUMERO_OE")), Texto(NumeroOrdem(ordem), 10));
    return c;
}

// The service row of the order of ORDEMEXP, as a sub-select: the order is in a service when it
// exists.
Comando linhaServicoDaOrdem()
{
    // Used only inside a NOT EXISTS: the correlation with the outer ORDEMEXP row comes from
    // MesmaOrdem, so an order counts as taken when it is in any service at all.
    return Comando::selecao(QStringLiteral("1"), QStringLiteral("ATENDIMENTODET"))
        .onde(juncao::MesmaOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ORDEMEXP")));
}

// One attempt at an add, all in one transaction. The header is held open, or created when absent,
// with a duplicate-key insert turned into CabecalhoDuplicado so IncluiOrdens can try again. Each
// order is then held and copied by INSERT…SELECT, which adds a row only if the order is the
// depositor's, still open and in no service; otherwise it is reported as ignored.
ResultadoInclusao incluiUmaVez(const PostoEstoque &posto, const ChaveAtendimento &chave, const QStringList &ordens,
                               const ObservadorAtendimento &observador)
{
    ResultadoInclusao r;
    TransacaoEstoque transacao(posto);
    // The hold fails for two reasons: the header is absent, or it exists but is confirmed or
    // closed. LeDatas tells them apart.
    if (!SeguraAtendimento(posto, chave, Exige::Aberto)) {
        const std::optional<DatasAtendimento> datas = LeDatas(posto, chave);
        if (datas) {
            // A header another station committed since the hold was tried: hold it now.
            if (!PermiteAlterarOrdens(*datas) || !SeguraAtendimento(posto, chave, Exige::Aberto)) {
                // An existing header that is confirmed or closed, or that stopped being open
                // before the second hold, refuses the whole add; nothing is written.
                r.desfecho = Desfecho::Recusado;
                return r;
            }
        } else {
            // A new header records the station's registration number and the server clock as its
            // emission. The other registration columns start as 15-wide blank text.
            Comando c = Comando::insercao(QStringLiteral("ATENDIMENTO"));
            chave.valores(c)
                .valor(QStringLiteral("MATR_EMISSAO"), Texto(posto.matricula(), 15))
                .valor(QStringLiteral("DATA_EMISSAO"), DataHora(relogio(posto)))
                .valor(QStringLiteral("MATR_IMPRESSAO"), Texto(QString(), 15))
                .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(QString(), 15))
                .valor(QStringLiteral("MATR_ENCERRAMENTO"), Texto(QString(), 15));
            try {
                posto.executa(c.sql(posto.servidor()));
            } catch (const dao::DaoError &e) {
                // Only a duplicate key becomes CabecalhoDuplicado. Any other database error
                // propagates unchanged, and the transaction is left unconfirmed.
                if (e.isDuplicateKey())
                    throw CabecalhoDuplicado{};
                throw;
            }
            // Tells the caller the header is new; it is cleared again if no order ends up added.
            r.cabecalhoCriado = true;
        }
    }
    // From here the header is held, either by the UPDATE or by this transaction's own insert.
    avisa(observador, PassoAtendimento::CabecalhoSeguro);

    // The server name each literal is rendered for, reused for every statement in the loop.
    const QString &k = posto.servidor();
    for (const QString &ordem : ordens) {
        // The order row is taken first: another add of the same order waits here until this
        // transaction ends, and then finds the order in a service.
        if (!SeguraOrdem(posto, chave, ordem)) {
            // The order could not be held: it is unknown for this depositor, or it is closed
            // (DATA_ENCERRA_OE set).
            r.ignoradas << ordem;
            continue;
        }
        // Only the depositor part of the key is used, without the service number. It is qualified
        // with ORDEMEXP because it filters the source of the INSERT…SELECT.
        Condicoes origem = chave.ChaveDepositante::condicoes(QStringLiteral("ORDEMEXP"));
        origem.e(condicaoOrdem(QStringLiteral("ORDEMEXP"), ordem))
            .ondeNulo(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"))
            .ondeNaoExiste(linhaServicoDaOrdem());
        // The select list of the copy, in the column order of 'insere'. Every value is a literal
        // except ORDEMEXP.NUMERO_OE, and widths follow the key (2, 8, 10, 1, 5). Each order reads
        // the server clock again, and TRANSF_EXPEDICAO starts as "S".
        const QString valores = Texto(chave.empresa(), 2).sql(k) + QStringLiteral(", ") + Texto(chave.unidade(), 8).sql(k)
                                + QStringLiteral(", ") + Codigo(chave.numero(), 10).sql(k) + QStringLiteral(", ")
                                + Texto(chave.tipoDepositante(), 1).sql(k) + QStringLiteral(", ")
                                + Codigo(chave.depositante(), 5).sql(k) + QStringLiteral(", ORDEMEXP.NUMERO_OE, ")
                                + Texto(posto.matricula(), 15).sql(k) + QStringLiteral(", ")
                                + DataHora(relogio(posto)).sql(k) + QStringLiteral(", ") + Texto(QStringLiteral("S"), 1).sql(k);
        const QString insere =
            Comando::insercaoSelecao(QStringLiteral("ATENDIMENTODET"),
                                     QStringLiteral("EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, "
                                                    "MATR_ASSOCIACAO_AT, DATA_ASSOCIACAO_AT, TRANSF_EXPEDICAO"),
                                     Comando::selecao(valores, QStringLiteral("ORDEMEXP")).onde(origem))
                .sql(k);
        // The affected count is 1 only when the SELECT found the order open and in no service. A 0
        // means it joined a service after its hold, e.g. another add that committed first.
        if (posto.executa(insere) != 1) {
            r.ignoradas << ordem;
            continue;
        }
        r.incluidas << ordem;
        avisa(observador, PassoAtendimento::OrdemIncluida, ordem);
    }
    // Nothing was added: the header insert, if any, is not confirmed, so the creation flag is
    // cleared with it.
    if (r.incluidas.isEmpty()) {
        r.cabecalhoCriado = false;
        r.desfecho = Desfecho::NadaFeito;
        return r;   // rolled back: not even a new header stays
    }
    // The last step reported before the commit; after confirma() the add is durable.
    avisa(observador, PassoAtendimento::AntesConfirmacao);
    transacao.confirma();
    r.desfecho = Desfecho::Feito;
    return r;
}

// The order's service held open inside the station's transaction; the outcome when it is not.
std::optional<Desfecho> seguraServicoDaOrdem(const PostoEstoque &posto, const std::optional<ChaveAtendimento> &achado)
{
    // Returns nothing when the caller may go on, with the header held open. Otherwise it returns
    // the outcome: NadaFeito when the order is in no service or the service has vanished, Recusado
    // when the service exists but is confirmed or closed.
    if (!achado)
        return Desfecho::NadaFeito;
    if (SeguraAtendimento(posto, *achado, Exige::Aberto))
        return std::nullopt;
    // Gone meanwhile (its last order taken out by another station): nothing to do.
    return LeDatas(posto, *achado) ? Desfecho::Recusado : Desfecho::NadaFeito;
}

}   // namespace

// ---- Keys -------------------------------------------------------------------------------------

ChaveDepositante::ChaveDepositante(const QString &empresa, const QString &unidade, const QString &depositante)
    : m_empresa(PreencheTexto(empresa, 2)),
      m_unidade(PreencheTexto(TiraAspas(unidade), 8)),
      m_tipo(QStringLiteral("D")),
      m_depositante(PreencheNumero(depositante.trimmed(), 5))
{
}

// Four columns: the type is always "D", set by the constructor. The depositor is compared as a
// 5-wide code, the same width the keys use elsewhere.
Condicoes ChaveDepositante::condicoes(const QString &tabela) const
{
    Condicoes c;
    c.onde(coluna(tabela, QStringLiteral("EMPRESA")), Texto(m_empresa, 2))
        .onde(coluna(tabela, QStringLiteral("UNIDADE")), Texto(m_unidade, 8))
        .onde(coluna(tabela, QStringLiteral("TIPO_DEPOSITANTE")), Texto(m_tipo, 1))
        .onde(coluna(tabela, QStringLiteral("DEPOSITANTE")), Codigo(m_depositante, 5));
    return c;
}

// The number must pass NumeroAtendimentoDigitado, so every ChaveAtendimento carries a normalised
// ten-digit number. Any rejected text gives no key.
std::optional<ChaveAtendimento> ChaveAtendimento::de(const ChaveDepositante &depositante, const QString &numero)
{
    const std::optional<QString> n = NumeroAtendimentoDigitado(numero);
    if (!n)
        return std::nullopt;
    return ChaveAtendimento(depositante, *n);
}

// Builds the depositor key, padded and unquoted, then validates the number as above.
std::optional<ChaveAtendimento> ChaveAtendimento::de(const QString &empresa, const QString &unidade,
                                                     const QString &depositante, const QString &numero)
{
    return de(ChaveDepositante(empresa, unidade, depositante), numero);
}

// The full five-column service key. It is shared by the header, its order rows and the plan
// tables, and is qualified when a join needs it.
Condicoes ChaveAtendimento::condicoes(const QString &tabela) const
{
    Condicoes c;
    c.onde(coluna(tabela, QStringLiteral("EMPRESA")), Texto(empresa(), 2))
        .onde(coluna(tabela, QStringLiteral("UNIDADE")), Texto(unidade(), 8))
        .onde(coluna(tabela, QStringLiteral("ATENDIMENTO")), Codigo(m_numero, 10))
        .onde(coluna(tabela, QStringLiteral("TIPO_DEPOSITANTE")), Texto(tipoDepositante(), 1))
        .onde(coluna(tabela, QStringLiteral("DEPOSITANTE")), Codigo(depositante(), 5));
    return c;
}

// Adds the same five columns to an insert and returns it, so the caller can chain further valor()
// calls.
Comando &ChaveAtendimento::valores(Comando &insercao) const
{
    return insercao.valor(QStringLiteral("EMPRESA"), Texto(empresa(), 2))
        .valor(QStringLiteral("UNIDADE"), Texto(unidade(), 8))
        .valor(QStringLiteral("ATENDIMENTO"), Codigo(m_numero, 10))
        .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(tipoDepositante(), 1))
        .valor(QStringLiteral("DEPOSITANTE"), Codigo(depositante(), 5));
}

// Normalises an order number so that IncluiOrdens sorts and dedupes the same text every statement
// will compare.
QString NumeroOrdem(const QString &numeroOE) { return PreencheTexto(TiraAspas(numeroOE), 10); }

// ---- Numbering --------------------------------------------------------------------------------

QString ProximoAtendimento(const ChaveDepositante &chave)
{
    // "ATU" asks ObtemProxAtendimento for the highest existing number plus one.
    return ObtemProxAtendimento(chave.empresa(), chave.unidade(), chave.tipoDepositante(), chave.depositante(),
                                QStringLiteral("ATU"));
}

// Accepts only digits, then strips leading zeros and rejects zero or more than ten digits. E.g. "
// 0042 " becomes "42" and is padded to 10; "000" becomes "0" and is rejected; "12a" and "" are
// rejected.
std::optional<QString> NumeroAtendimentoDigitado(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Keeps at least one character, so an all-zero input ends as "0" and is caught below.
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    // Above zero, and within the column's ten digits (a longer number would be cut to another).
    if (t == QLatin1String("0") || t.size() > 10)
        return std::nullopt;
    return PreencheNumero(t, 10);
}

// "ATU" gives the highest number plus one, or 1 when none exist; "EFE" gives the highest, or 0.
// Other kinds read the first row with no ordering. E.g. a highest of "0000000041" gives 42, padded
// to 10. A stored number that is not 10 characters yields ten zeros. Errors give an empty string.
QString ObtemProxAtendimento(const QString &pEmpresa, const QString &pUnidade, const QString &pTipoDepositante,
                             const QString &pDepositante, const QString &pTipo)
{
    const bool proximo = pTipo == QLatin1String("ATU");
    Comando c = Comando::selecao(QStringLiteral("DISTINCT ATENDIMENTO"), QStringLiteral("ATENDIMENTO"))
                    .onde(QStringLiteral("EMPRESA"), Texto(pEmpresa, 2))
                    .onde(QStringLiteral("UNIDADE"), Texto(pUnidade, 8))
                    .onde(QStringLiteral("TIPO_DEPOSITANTE"), Texto(pTipoDepositante, 1))
                    .onde(QStringLiteral("DEPOSITANTE"), Texto(pDepositante, 5));
    // The descending order makes the first row the highest. Text order matches numeric order here
    // only because numbers shorter than 10 characters are turned away below.
    if (proximo || pTipo == QLatin1String("EFE"))
        c.resto(QStringLiteral("ORDER BY ATENDIMENTO DESC"));
    try {
        const dao::Recordset rs = sessao().banco().openRecordset(c.sql());
        qlonglong numero = proximo ? 1 : 0;
        if (!rs.eof()) {
            const QString maior = SemBrancosFinais(rs.text(QStringLiteral("ATENDIMENTO")));
            if (maior.size() != 10)
                return QString(10, QLatin1Char('0'));
            bool ok = false;
            numero = maior.toLongLong(&ok);
            if (!ok)
                throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch"));
            if (proximo)
                ++numero;
        }
        return PreencheNumero(QString::number(numero), 10);
    } catch (const std::exception &e) {
        const auto *x = dynamic_cast<const ErroExecucao *>(&e);
        // A no-current-record error stays silent; every other error is shown before the empty
        // result.
        if (!(x && x->numero() == dao::ErrNoCurrentRecord))
            MostraErro(e, QStringLiteral("Erro na obtenção do novo número de Atendimento"));
        return QString();
    }
}

// ---- States -----------------------------------------------------------------------------------

Estado EstadoDe(const DatasAtendimento &d)
{
    // Closed outranks everything else. An unconfirmed service is AConfirmar even if its print date
    // is set.
    if (d.encerrado())
        return Estado::Encerrado;
    if (d.confirmado())
        return d.impresso() ? Estado::AEncerrar : Estado::AImprimir;
    return Estado::AConfirmar;
}

QString NomeEstado(Estado e)
{
    // These labels match the literals SqlListaAtendimentos puts in its NOME column.
    switch (e) {
    case Estado::AConfirmar: return QStringLiteral("A CONFIRMAR");
    case Estado::AImprimir: return QStringLiteral("A IMPRIMIR");
    case Estado::AEncerrar: return QStringLiteral("A ENCERRAR");
    case Estado::Encerrado: return QStringLiteral("ENCERRADO");
    }
    return {};
}

// Orders can only be added, moved or removed before confirmation and close.
bool PermiteAlterarOrdens(const DatasAtendimento &d) { return !d.confirmado() && !d.encerrado(); }

bool PermiteVerificarConfirmar(const DatasAtendimento &d, bool temOrdens) { return temOrdens && PermiteAlterarOrdens(d); }

// Cancelling additionally needs no print date; CancelaAtendimento's hold (Exige::NaoImpresso) asks
// for the same dates.
bool PermiteCancelar(const DatasAtendimento &d, bool temOrdens)
{
    return PermiteVerificarConfirmar(d, temOrdens) && !d.impresso();
}

bool PermiteImprimir(const DatasAtendimento &d) { return d.confirmado() && !d.encerrado(); }

// No value means there is no header row. After a failed hold this separates "gone" from "in the
// wrong state".
std::optional<DatasAtendimento> LeDatas(const PostoEstoque &posto, const ChaveAtendimento &chave)
{
    const dao::Recordset rs = posto.consulta(
        Comando::selecao(QStringLiteral("DATA_CONFIRMACAO, DATA_IMPRESSAO, DATA_ENCERRAMENTO"), QStringLiteral("ATENDIMENTO"))
            .onde(chave.condicoes())
            .sql(posto.servidor()));
    if (rs.eof())
        return std::nullopt;
    return datasLidas(rs);
}

// ---- Hold -------------------------------------------------------------------------------------

bool SeguraAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave, Exige exige)
{
    // A no-op UPDATE: MATR_EMISSAO is set to itself. It matches only a header that exists and
    // meets the required state, and the other stations' holds of the same row wait for this
    // transaction, as the order hold relies on.
    Comando c = Comando::alteracao(QStringLiteral("ATENDIMENTO"));
    c.valor(QStringLiteral("MATR_EMISSAO"), Expressao(QStringLiteral("MATR_EMISSAO"))).onde(chave.condicoes());
    switch (exige) {
    case Exige::Aberto:
        c.ondeNulo(QStringLiteral("DATA_CONFIRMACAO")).ondeNulo(QStringLiteral("DATA_ENCERRAMENTO"));
        break;
    // NaoImpresso does not look at DATA_ENCERRAMENTO; it only needs the header unconfirmed and
    // unprinted.
    case Exige::NaoImpresso:
        c.ondeNulo(QStringLiteral("DATA_CONFIRMACAO")).ondeNulo(QStringLiteral("DATA_IMPRESSAO"));
        break;
    case Exige::Confirmado:
        c.ondeNaoNulo(QStringLiteral("DATA_CONFIRMACAO")).ondeNulo(QStringLiteral("DATA_ENCERRAMENTO"));
        break;
    case Exige::Existente:
        break;
    }
    // Any count other than 1 is a failed hold: 0 when the row is absent or its dates do not fit.
    return posto.executa(c.sql(posto.servidor())) == 1;
}

// The same no-op hold on the order row, setting STATUS_OE to itself. The columns are unqualified,
// and only the depositor's open order matches.
bool SeguraOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem)
{
    const QString toma = Comando::alteracao(QStringLiteral("ORDEMEXP"))
                             .valor(QStringLiteral("STATUS_OE"), Expressao(QStringLiteral("STATUS_OE")))
                             .onde(chave.condicoes())
                             .onde(condicaoOrdem({}, ordem))
                             .ondeNulo(QStringLiteral("DATA_ENCERRA_OE"))
                             .sql(posto.servidor());
    return posto.executa(toma) == 1;
}

// ---- Operations -------------------------------------------------------------------------------

ResultadoInclusao IncluiOrdens(const PostoEstoque &posto, const ChaveAtendimento &chave, const QStringList &ordens,
                               const ObservadorAtendimento &observador)
{
    // Normalises, sorts and removes duplicates; std::unique only drops adjacent equal entries, so
    // the sort must come first.
    QStringList lista;
    for (const QString &o : ordens)
        lista << NumeroOrdem(o);
    // In NUMERO_OE order, so that two adds sharing orders take their rows in one order.
    std::sort(lista.begin(), lista.end());
    lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    try {
        // First attempt. A CabecalhoDuplicado leaves that attempt's transaction unconfirmed while
        // the stack unwinds.
        return incluiUmaVez(posto, chave, lista, observador);
    } catch (const CabecalhoDuplicado &) {
        // Another station created the header of this number meanwhile: join it.
    }
    // The second attempt finds the other station's header through LeDatas and holds it if it is
    // still open. A second duplicate becomes a database duplicate-key error.
    try {
        return incluiUmaVez(posto, chave, lista, observador);
    } catch (const CabecalhoDuplicado &) {
        throw dao::DaoError(dao::ErrDuplicateKey, dao::ErrorKind::DuplicateKey,
                            QStringLiteral("Atendimento ") + chave.numero() + QStringLiteral(" duplicado"));
    }
}

// Cancels a service that is unconfirmed and unprinted, deleting plan, order rows and header in one
// transaction. This hold does not ask whether the service has orders.
Desfecho CancelaAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave,
                            const ObservadorAtendimento &observador)
{
    TransacaoEstoque transacao(posto);
    if (!SeguraAtendimento(posto, chave, Exige::NaoImpresso))
        return Desfecho::Recusado;
    avisa(observador, PassoAtendimento::CabecalhoSeguro);
    excluiPlano(posto, chave);
    posto.executa(Comando::exclusao(QStringLiteral("ATENDIMENTODET")).onde(chave.condicoes()).sql(posto.servidor()));
    posto.executa(Comando::exclusao(QStringLiteral("ATENDIMENTO")).onde(chave.condicoes()).sql(posto.servidor()));
    avisa(observador, PassoAtendimento::AntesConfirmacao);
    transacao.confirma();
    return Desfecho::Feito;
}

// Reads only the first matching row. The stored number is revalidated through
// ChaveAtendimento::de, so a number that fails it reads as "in no service".
std::optional<ChaveAtendimento> AtendimentoDaOrdem(const PostoEstoque &posto, const ChaveDepositante &chave,
                                                   const QString &ordem)
{
    const dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("ATENDIMENTO"), QStringLiteral("ATENDIMENTODET"))
                                                 .onde(chave.condicoes())
                                                 .onde(condicaoOrdem({}, ordem))
                                                 .sql(posto.servidor()));
    if (rs.eof())
        return std::nullopt;
    return ChaveAtendimento::de(chave, rs.text(QStringLiteral("ATENDIMENTO")));
}

// The lookup runs inside the transaction. If the order leaves the service before the hold is
// taken, the UPDATE matches nothing and returns NadaFeito without confirming.
Desfecho AlteraTransferencia(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem,
                             bool transfere, const ObservadorAtendimento &observador)
{
    TransacaoEstoque transacao(posto);
    const std::optional<ChaveAtendimento> servico = AtendimentoDaOrdem(posto, chave, ordem);
    if (const std::optional<Desfecho> d = seguraServicoDaOrdem(posto, servico))
        return *d;
    avisa(observador, PassoAtendimento::CabecalhoSeguro);
    // Writes "S" or "N" on the order's row, limited to the service found and the order number.
    const long n = posto.executa(Comando::alteracao(QStringLiteral("ATENDIMENTODET"))
                                     .valor(QStringLiteral("TRANSF_EXPEDICAO"),
                                            Texto(transfere ? QStringLiteral("S") : QStringLiteral("N"), 1))
                                     .onde(servico->condicoes())
                                     .onde(condicaoOrdem({}, ordem))
                                     .sql(posto.servidor()));
    if (n == 0)
        return Desfecho::NadaFeito;
    avisa(observador, PassoAtendimento::AntesConfirmacao);
    transacao.confirma();
    return Desfecho::Feito;
}

// Removes one order from its service, held open. The header is deleted in the same transaction
// only when no order rows remain.
Desfecho RetiraOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem,
                     const ObservadorAtendimento &observador)
{
    TransacaoEstoque transacao(posto);
    const std::optional<ChaveAtendimento> servico = AtendimentoDaOrdem(posto, chave, ordem);
    if (const std::optional<Desfecho> d = seguraServicoDaOrdem(posto, servico))
        return *d;
    avisa(observador, PassoAtendimento::CabecalhoSeguro);
    const QString &k = posto.servidor();
    const long n = posto.executa(
        Comando::exclusao(QStringLiteral("ATENDIMENTODET")).onde(servico->condicoes()).onde(condicaoOrdem({}, ordem)).sql(k));
    // The order left the service between the lookup and the hold: nothing to confirm.
    if (n == 0)
        return Desfecho::NadaFeito;
    // The header goes with its last order, and its plan with it: a number used again must not
    // show an old plan.
    const long cabecalho = posto.executa(
        Comando::exclusao(QStringLiteral("ATENDIMENTO"))
            .onde(servico->condicoes())
            .ondeNaoExiste(Comando::selecao(QStringLiteral("1"), QStringLiteral("ATENDIMENTODET"))
                               .onde(servico->condicoes(QStringLiteral("ATENDIMENTODET"))))
            .sql(k));
    // A count of 1 means this was the last order: the header is gone, so its plan goes too.
    if (cabecalho == 1)
        excluiPlano(posto, *servico);
    avisa(observador, PassoAtendimento::AntesConfirmacao);
    transacao.confirma();
    return Desfecho::Feito;
}

// ---- Queries ----------------------------------------------------------------------------------

namespace {

// DATA_EMISSAO_OE appears twice, once aliased DATA_EMISSAO and once under its own name, the one
// leOrdem reads. The aliases TIPO_CLIENTE, CLIENTE and NOME_CLIENTE are the names leOrdem expects.
const QString ColunasPendentes = QStringLiteral(
    "ORDEMEXP.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE AS DATA_EMISSAO, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, "
    "ORDEMEXP.TIPO_TRANS, ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, "
    "ORDEMEXP.COD_EMPRESA AS CLIENTE, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXP.END_ENTR_PEDIDO");
// Groups by every non-aggregate column, so COUNT(DISTINCT COD_ITEM) is per order. ORDER BY 1 sorts
// by order number.
const QString AgrupaPendentes = QStringLiteral(
    "GROUP BY ORDEMEXP.NUMERO_OE, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
    "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, SUPAEMPR.AEMPR_RAZAO_SOCIAL, "
    "ORDEMEXP.END_ENTR_PEDIDO ORDER BY 1");

// Same aliases as the pending list, plus the header dates and the transfer flag read by
// OrdensAtendimento.
const QString ColunasAtendimento = QStringLiteral(
    "ATENDIMENTO.ATENDIMENTO, ATENDIMENTODET.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
    "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.TIPO_EMPRESA AS TIPO_CLIENTE, "
    "ORDEMEXP.COD_EMPRESA AS CLIENTE, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME_CLIENTE, ORDEMEXP.END_ENTR_PEDIDO, "
    "ATENDIMENTO.DATA_IMPRESSAO, ATENDIMENTO.DATA_CONFIRMACAO, ATENDIMENTO.DATA_ENCERRAMENTO, "
    "ATENDIMENTODET.TRANSF_EXPEDICAO");
// Sorted by service number, then order number.
const QString AgrupaAtendimento = QStringLiteral(
    "GROUP BY ATENDIMENTO.ATENDIMENTO, ATENDIMENTODET.NUMERO_OE, ORDEMEXP.NUMERO_NFF, ORDEMEXP.TIPO_TRANS, "
    "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.DATA_EMISSAO_OE, ORDEMEXP.TIPO_EMPRESA, ORDEMEXP.COD_EMPRESA, "
    "SUPAEMPR.AEMPR_RAZAO_SOCIAL, ORDEMEXP.END_ENTR_PEDIDO, ATENDIMENTO.DATA_IMPRESSAO, "
    "ATENDIMENTO.DATA_CONFIRMACAO, ATENDIMENTO.DATA_ENCERRAMENTO, ATENDIMENTODET.TRANSF_EXPEDICAO ORDER BY 1, 2");

QDateTime limite(const QString &ddmmaaaa, const QTime &hora)
{
    // The text is day, month and year as digits with no separators. Text that does not parse gives
    // an invalid QDate, which is passed on as it is.
    return DataHoraCampos(QDate::fromString(ddmmaaaa, QStringLiteral("ddMMyyyy")), hora);
}

int inteiroLido(const QVariant &v)
{
    // Null or non-numeric counts read as 0.
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// What both order lists read alike of a row; the carrier name and the delivery address through
// the consult's cache.
template<typename Linha>
void leOrdem(Linha &l, const dao::Recordset &rs, CacheConsulta &cache)
{
    // Linha must have these fields, and the row must carry the aliases above plus NUMITENS.
    l.numero = rs.text(QStringLiteral("NUMERO_OE"));
    l.emissao = DataLida(rs.value(QStringLiteral("DATA_EMISSAO_OE")));
    l.numeroNF = rs.text(QStringLiteral("NUMERO_NFF"));
    l.tipoTransportadora = rs.text(QStringLiteral("TIPO_TRANS"));
    l.transportadora = rs.text(QStringLiteral("TRANSPORTADORA"));
    l.tipoCliente = rs.text(QStringLiteral("TIPO_CLIENTE"));
    l.cliente = rs.text(QStringLiteral("CLIENTE"));
    l.nomeCliente = SemBrancosFinais(rs.text(QStringLiteral("NOME_CLIENTE")));
    l.enderecoEntrega = rs.text(QStringLiteral("END_ENTR_PEDIDO"));
    l.itens = inteiroLido(rs.value(QStringLiteral("NUMITENS")));
    l.nomeTransportadora = SemBrancosFinais(cache.nomeEmpresa(l.tipoTransportadora, l.transportadora, QStringLiteral("R")));
    // City and state are set only when the lookup succeeds, read from the session's
    // EnderecoEntrega right after it; otherwise they keep their defaults.
    if (cache.enderecoEntrega(l.tipoCliente, l.cliente, l.enderecoEntrega)) {
        l.cidade = SemBrancosFinais(sessao().EnderecoEntrega.Cidade);
        l.uf = sessao().EnderecoEntrega.UF;
    }
}

}   // namespace

QString SqlOrdensPendentes(const FiltroPendentes &f, const QString &servidor)
{
    // Joins SUPAEMPR for the client name and ORDEMEXPNF to count items, so an order with no item
    // line or no client row is not listed.
    Comando c = Comando::selecao(ColunasPendentes + QStringLiteral(", COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS"),
                                 QStringLiteral("ORDEMEXP, ORDEMEXPNF, SUPAEMPR"));
    c.onde(f.depositante.condicoes(QStringLiteral("ORDEMEXP")))
        .onde(QStringLiteral("ORDEMEXP.TIPO_TRANS"), Op::MaiorIgual, Texto(f.tipoTranspInicial, 1))
        .onde(QStringLiteral("ORDEMEXP.TIPO_TRANS"), Op::MenorIgual, Texto(f.tipoTranspFinal, 1))
        .onde(QStringLiteral("ORDEMEXP.TRANSPORTADORA"), Op::MaiorIgual, Codigo(f.transpInicial, 5))
        .onde(QStringLiteral("ORDEMEXP.TRANSPORTADORA"), Op::MenorIgual, Codigo(f.transpFinal, 5));
    // Empty dates leave the emission date unbounded. Given ones take the whole day, from 00:00:00
    // to 23:59:59.
    if (!f.dataInicial.trimmed().isEmpty())
        c.onde(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), Op::MaiorIgual, DataHora(limite(f.dataInicial, QTime(0, 0, 0))));
    if (!f.dataFinal.trimmed().isEmpty())
        c.onde(QStringLiteral("ORDEMEXP.DATA_EMISSAO_OE"), Op::MenorIgual, DataHora(limite(f.dataFinal, QTime(23, 59, 59))));
    // Order numbers are ranged as 10-wide codes. Closed orders and orders already in any service
    // are left out.
    c.onde(QStringLiteral("ORDEMEXP.NUMERO_OE"), Op::MaiorIgual, Codigo(f.ordemInicial, 10))
        .onde(QStringLiteral("ORDEMEXP.NUMERO_OE"), Op::MenorIgual, Codigo(f.ordemFinal, 10))
        .ondeExpressao(QStringLiteral("ORDEMEXP.TIPO_EMPRESA = SUPAEMPR.AEMPR_TIPO"))
        .ondeExpressao(QStringLiteral("ORDEMEXP.COD_EMPRESA = SUPAEMPR.AEMPR_CODIGO"))
        .onde(juncao::MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF")))
        .ondeNulo(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"))
        .ondeNaoExiste(linhaServicoDaOrdem())
        .resto(AgrupaPendentes);
    return c.sql(servidor);
}

QString SqlOrdensAtendimento(const ChaveAtendimento &chave, const QString &servidor)
{
    // CROSS JOIN keeps the order of the tables: the service's rows lead, so that a planner without
    // statistics (SQLite's) does not start from every order line of the depositor.
    return Comando::selecao(ColunasAtendimento + QStringLiteral(", COUNT(DISTINCT ORDEMEXPNF.COD_ITEM) AS NUMITENS"),
                            QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN SUPAEMPR"))
        .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
        .onde(juncao::ServicoOrdens())
        .ondeExpressao(QStringLiteral("ORDEMEXP.TIPO_EMPRESA = SUPAEMPR.AEMPR_TIPO"))
        .ondeExpressao(QStringLiteral("ORDEMEXP.COD_EMPRESA = SUPAEMPR.AEMPR_CODIGO"))
        .onde(juncao::OrdemLinhas())
        .resto(AgrupaAtendimento)
        .sql(servidor);
}

// One query, one line per order group; names and addresses come from the cache, not from joins.
std::vector<OrdemPendente> OrdensPendentes(const PostoEstoque &posto, const FiltroPendentes &f, CacheConsulta &cache)
{
    std::vector<OrdemPendente> linhas;
    dao::Recordset rs = posto.consulta(SqlOrdensPendentes(f, posto.servidor()));
    for (; !rs.eof(); rs.moveNext()) {
        OrdemPendente l;
        leOrdem(l, rs, cache);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<OrdemAtendimento> OrdensAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave,
                                                CacheConsulta &cache)
{
    std::vector<OrdemAtendimento> linhas;
    dao::Recordset rs = posto.consulta(SqlOrdensAtendimento(chave, posto.servidor()));
    // Each line also carries its service's number, dates and transfer flag, for EstadoDe and the
    // Permite checks.
    for (; !rs.eof(); rs.moveNext()) {
        OrdemAtendimento l;
        leOrdem(l, rs, cache);
        l.atendimento = rs.text(QStringLiteral("ATENDIMENTO"));
        l.datas = datasLidas(rs);
        l.transfExpedicao = rs.text(QStringLiteral("TRANSF_EXPEDICAO"));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// One SELECT per open state, joined by UNION ALL, each carrying its label as the name. A header
// that is printed but unconfirmed fits none of the three pairs and is not listed. ORDER BY 1 sorts
// by number across all parts.
QString SqlListaAtendimentos(const ChaveDepositante &chave, const QString &servidor)
{
    struct Parte {
        const char *nome;
        const char *impressao, *confirmacao;
    };
    // Closed services are not offered.
    const Parte partes[] = {
        {"A IMPRIMIR", "IS NULL", "IS NOT NULL"},
        {"A CONFIRMAR", "IS NULL", "IS NULL"},
        {"A ENCERRAR", "IS NOT NULL", "IS NOT NULL"},
    };
    QStringList selects;
    // In each part the first date is the print date and the second the confirmation date, so "A
    // IMPRIMIR" means confirmed and unprinted, as in EstadoDe.
    for (const Parte &p : partes) {
        selects << Comando::selecao(QStringLiteral("DISTINCT ATENDIMENTO.ATENDIMENTO AS CODIGO, ")
                                        + LivreSQL(QString::fromLatin1(p.nome)) + QStringLiteral(" AS NOME"),
                                    QStringLiteral("ATENDIMENTO"))
                       .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
                       .ondeExpressao(QStringLiteral("ATENDIMENTO.DATA_IMPRESSAO ") + QString::fromLatin1(p.impressao))
                       .ondeExpressao(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO ") + QString::fromLatin1(p.confirmacao))
                       .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_ENCERRAMENTO"))
                       .sql(servidor);
    }
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1");
}

QString SqlListaOrdens(const ChaveDepositante &chave, const QString &servidor)
{
    // A picker list of free orders: the order number as code and the emission date as name. Only
    // open orders in no service appear.
    return Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE AS CODIGO, ORDEMEXP.DATA_EMISSAO_OE AS NOME"),
                            QStringLiteral("ORDEMEXP"))
        .onde(chave.condicoes(QStringLiteral("ORDEMEXP")))
        .ondeNulo(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"))
        .ondeNaoExiste(linhaServicoDaOrdem())
        .resto(QStringLiteral("ORDER BY 1"))
        .sql(servidor);
}

QString SqlItensOrdem(const ChaveDepositante &chave, const QString &ordem, const QString &servidor)
{
    // The quantity is summed per item with SomaSQL, which renders the sum for the given server.
    // The item description and unit come through the LinhaItem join.
    return Comando::selecao(
               QStringLiteral("ORDEMEXPNF.COD_ITEM AS CodigoItem, ENGAITCD.AITCD_DESCRICAO AS Descricao, "
                              "ENGAITCD.AITCD_UNID_MEDIDA AS UnidMedida, ")
                   + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), servidor)
                   + QStringLiteral(" AS Quantidade, ORDEMEXP.MATR_EMISSAO_OE AS Matricula, ORDEMEXP.DATA_EMISSAO_OE AS Emissao"),
               QStringLiteral("ENGAITCD, ORDEMEXP, ORDEMEXPNF"))
        .onde(chave.condicoes(QStringLiteral("ORDEMEXP")))
        .onde(condicaoOrdem(QStringLiteral("ORDEMEXP"), ordem))   // sql-check: safe: condicaoOrdem takes the number through Texto()
        .onde(juncao::MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF")))
        .onde(juncao::LinhaItem())
        .resto(QStringLiteral("GROUP BY ORDEMEXPNF.COD_ITEM, ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA, "
                              "ORDEMEXP.MATR_EMISSAO_OE, ORDEMEXP.DATA_EMISSAO_OE ORDER BY ORDEMEXPNF.COD_ITEM"))
        .sql(servidor);
}

// One entry per item of the order, in item-code order; the summed quantity is converted from text
// by TextoParaNumero.
std::vector<ItemOrdem> ItensOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem)
{
    std::vector<ItemOrdem> itens;
    dao::Recordset rs = posto.consulta(SqlItensOrdem(chave, ordem, posto.servidor()));
    for (; !rs.eof(); rs.moveNext()) {
        ItemOrdem i;
        i.codigo = rs.text(QStringLiteral("CodigoItem"));
        i.descricao = SemBrancosFinais(rs.text(QStringLiteral("Descricao")));
        i.unidadeMedida = rs.text(QStringLiteral("UnidMedida"));
        i.quantidade = TextoParaNumero(rs.text(QStringLiteral("Quantidade")));
        i.matricula = rs.text(QStringLiteral("Matricula"));
        i.emissao = DataLida(rs.value(QStringLiteral("Emissao")));
        itens.push_back(std::move(i));
    }
    return itens;
}

}   // namespace zq::atendimento

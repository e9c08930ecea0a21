/*
 * Builds and runs the SQL for shipping-order volumes: checking a range of orders, regenerating
 * each order's volumes from its lines, listing them, and changing or deleting one volume.
 * GeraVolumes first tests the whole range for tied volumes and reads the order numbers, then hands
 * each order to geraOrdem. geraOrdem takes the order inside a TransacaoEstoque, deletes its
 * ORDEMEXPVOL rows and inserts one row per part that Divide yields from each item's summed
 * quantity and package size. Refusals travel as OrdemRecusadaErro and database errors as
 * dao::DaoError, both sorted into ResultadoGeracao per order, while a lost connection ends the
 * loop. AlteraVolume and ExcluiVolume also take the order before writing and confirm only when
 * exactly one row changed.
 */
#include "shipping/Volumes.h"

#include "core/db/Conversoes.h"
#include "core/db/FaixasSQL.h"
#include "core/db/SqlLiterais.h"
#include "picking/Juncoes.h"
#include "shipping/ColunasOrdem.h"
#include "shipping/FalhasOrdem.h"
#include "shipping/ReleituraOrdem.h"

#include <optional>

namespace zq::volumes {

namespace {

// The service line of the order in 'tabela': the order is in a service when it exists.
Comando emAtendimento(const QString &tabela)
{
    // A correlated subquery on ATENDIMENTODET: it yields a constant 1 per matching row, so callers
    // use it only through ondeExiste.
    return Comando::selecao(QStringLiteral("1"), QStringLiteral("ATENDIMENTODET"))
        .onde(juncao::MesmaOrdem(QStringLiteral("ATENDIMENTODET"), tabela));
}

// The depositor's orders of the range, open, and (when asked) in a service, as columns of 'tabela'.
Condicoes ordensFaixa(const FaixaOrdens &f, const QString &tabela, bool comAtendimento)
{
    // Range bounds go through Texto with width 10, so NUMERO_OE is compared as text and the range
    // holds only orders whose numbers sort between the two bounds.
    Condicoes c = f.chave.condicoes(tabela);
    c.onde(coluna(tabela, "NUMERO_OE"), Op::MaiorIgual, Texto(f.inicial, 10))
        .onde(coluna(tabela, "NUMERO_OE"), Op::MenorIgual, Texto(f.final, 10))
        .ondeNulo(coluna(tabela, "DATA_ENCERRA_OE"));
    // ConfereFaixa calls this both with and without the service test, to tell a range with no open
    // orders from one whose open orders are in no service.
    if (comAtendimento)
        c.ondeExiste(emAtendimento(tabela));
    return c;
}

// One order of the depositor, columns of 'tabela'.
Condicoes ordemDoDepositante(const ChaveDepositante &chave, const QString &ordem, const QString &tabela = {})
{
    // Callers on a single table (ORDEMEXPVOL, ORDEMEXPVOLVV) leave 'tabela' at its default.
    Condicoes c = chave.condicoes(tabela);
    c.onde(coluna(tabela, "NUMERO_OE"), Texto(ordem, 10));
    return c;
}

// The rows of 'tabela' of the open orders of the range in a service.
bool existeNaFaixa(const PostoEstoque &posto, const FaixaOrdens &f, const QString &tabela)
{
    // The filter sits on ORDEMEXP, and 'tabela' only enters through a correlated EXISTS, so a
    // range is true when at least one qualifying order has at least one row there.
    Condicoes c = ordensFaixa(f, QStringLiteral("ORDEMEXP"), true);
    c.ondeExiste(Comando::selecao(QStringLiteral("1"), tabela).onde(juncao::MesmaOrdem(tabela, QStringLiteral("ORDEMEXP"))));
    return existe(posto, QStringLiteral("ORDEMEXP"), c);
}

// An item of an order: its lines summed, and whether it has a default-location row.
struct ItemGeracao {
    QString item;
    Decimal quantidade;
    bool temLocalizacao = false;
};

// Lines of the order joined to ADMAPEST by company, unit and item; COM_LOCAL is NULL only when the
// LEFT JOIN found no ADMAPEST row, which marks the item as having no location. Rows come sorted by
// location and then item, and geraOrdem numbers volumes in that order.
std::vector<ItemGeracao> itensOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem)
{
    const QString k = posto.servidor();
    const QString sql =
        Comando::selecao(QStringLiteral("ORDEMEXPNF.COD_ITEM, ADMAPEST.APEST_LOCALIZACAO, MAX(ADMAPEST.APEST_COD_ITEM) AS COM_LOCAL, ")
                             + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), k) + QStringLiteral(" AS QTD"),
                         QStringLiteral("ORDEMEXPNF LEFT JOIN ADMAPEST ON ADMAPEST.APEST_EMPRESA = ORDEMEXPNF.EMPRESA AND "
                                        "ADMAPEST.APEST_UNIDADE = ORDEMEXPNF.UNIDADE AND "
                                        "ADMAPEST.APEST_COD_ITEM = ORDEMEXPNF.COD_ITEM"))
            .onde(ordemDoDepositante(chave, ordem, QStringLiteral("ORDEMEXPNF")))   // sql-check: safe: ordemDoDepositante takes the number through Texto()
            .resto(QStringLiteral("GROUP BY ADMAPEST.APEST_LOCALIZACAO, ORDEMEXPNF.COD_ITEM "
                                  "ORDER BY ADMAPEST.APEST_LOCALIZACAO, ORDEMEXPNF.COD_ITEM"))
            .sql(k);
    std::vector<ItemGeracao> itens;
    for (dao::Recordset rs = posto.consulta(sql); !rs.eof(); rs.moveNext()) {
        ItemGeracao i;
        i.item = rs.text(QStringLiteral("COD_ITEM"));
        i.quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD")));
        i.temLocalizacao = !rs.isNull(QStringLiteral("COM_LOCAL"));
        itens.push_back(std::move(i));
    }
    return itens;
}

// A missing VNDADFIT row or a value Decimal::deValor cannot read both give 0, so a volume is still
// written, with zero weight.
Decimal pesoBruto(const PostoEstoque &posto, const QString &item)
{
    const QString sql = Comando::selecao(QStringLiteral("ADFIT_PESO_BRUTO"), QStringLiteral("VNDADFIT"))
                            .onde(QStringLiteral("ADFIT_COD_ITEM"), Texto(item, 16))
                            .sql(posto.servidor());
    const dao::Recordset rs = posto.consulta(sql);
    if (rs.eof())
        return Decimal();
    try {
        return Decimal::deValor(rs.value(QStringLiteral("ADFIT_PESO_BRUTO")));
    } catch (const ErroExecucao &) {
        return Decimal();
    }
}

// No VNDAVITM row for the company, unit and item gives 0, which Divide treats as "do not split":
// the whole quantity becomes one volume.
Decimal embalagem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &item)
{
    const QString sql = Comando::selecao(QStringLiteral("AVITM_EMBALAGEM"), QStringLiteral("VNDAVITM"))
                            .onde(QStringLiteral("AVITM_EMPRESA"), Texto(chave.empresa(), 2))
                            .onde(QStringLiteral("AVITM_UNIDADE"), Texto(chave.unidade(), 8))
                            .onde(QStringLiteral("AVITM_COD_ITEM"), Texto(item, 16))
                            .sql(posto.servidor());
    const dao::Recordset rs = posto.consulta(sql);
    return rs.eof() ? Decimal() : EmbalagemLida(rs.value(QStringLiteral("AVITM_EMBALAGEM")));
}

// An order refused part-way: its transaction is rolled back and the run goes on.
struct OrdemRecusadaErro {
    // Thrown inside geraOrdem so that the TransacaoEstoque is left without confirma; GeraVolumes
    // records the motive against the order and moves on.
    MotivoRecusa motivo;
};

// One order: taken, its volumes deleted and written anew, committed. False when the order was
// not taken (closed or gone meanwhile). 'escritos': the number of volumes of the series, set as
// its commit goes out.
bool geraOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem, const QDateTime &agora,
               ResultadoGeracao &r, int &escritos)
{
    const QString k = posto.servidor();
    // Everything below runs in this transaction; every early return or throw leaves it
    // unconfirmed, so a partly written series is never committed.
    TransacaoEstoque transacao(posto);
    // Closed, gone or taken out of its service since the list was read: left alone.
    switch (TomaOrdem(posto, chave, ordem)) {
    case TomadaOrdem::Tomada:
        break;
    // A closed order is a refusal the user sees, whereas an absent one (line below) is only listed
    // in 'descartadas'.
    case TomadaOrdem::Encerrada:
        throw OrdemRecusadaErro{MotivoRecusa::Encerrada};
    case TomadaOrdem::Ausente:
        return false;
    }
    Condicoes noAtendimento = ordemDoDepositante(chave, ordem, QStringLiteral("ORDEMEXP"));
    noAtendimento.ondeExiste(emAtendimento(QStringLiteral("ORDEMEXP")));
    // The service is checked again after taking the order, because it may have left its service
    // after OrdensATratar read the list; such an order goes to 'descartadas'.
    if (!existe(posto, QStringLiteral("ORDEMEXP"), noAtendimento))
        return false;
    // Tied volumes make the order a refusal before anything is deleted, so an existing series with
    // ties stays intact.
    if (existe(posto, QStringLiteral("ORDEMEXPVOLVV"), ordemDoDepositante(chave, ordem)))
        throw OrdemRecusadaErro{MotivoRecusa::Vinculada};
    // The whole old series goes first, so numbering restarts at 1 and no leftover row survives
    // from a longer earlier series.
    posto.executa(Comando::exclusao(QStringLiteral("ORDEMEXPVOL")).onde(ordemDoDepositante(chave, ordem)).sql(k));

    QStringList semLocal;
    int numero = 0;
    // One timestamp for every row of the series: VolumesGerados later finds this series by
    // matching DATA_EMISSAO_VOL to exactly this value.
    const Valor quando = DataHora(agora).para(k);
    for (const ItemGeracao &i : itensOrdem(posto, chave, ordem)) {
        if (!i.temLocalizacao) {
            // Collected locally and added to the result only after the commit, so a rolled-back
            // order reports no items as lacking a location.
            semLocal << ordem.trimmed() + QLatin1Char('/') + i.item.trimmed();
            continue;
        }
        const std::vector<Decimal> partes = Divide(i.quantidade, embalagem(posto, chave, i.item));
        // The check covers the running total over all items before any insert of this item. For
        // example, numero 99990 plus 20 parts gives 100010, above 99999, so the whole order is
        // refused and rolled back.
        if (numero + qsizetype(partes.size()) > MaximoVolumes)
            throw OrdemRecusadaErro{MotivoRecusa::Excedida};
        // Read once per item and written into each of its volumes, so every part carries the
        // per-unit gross weight.
        const Decimal peso = pesoBruto(posto, i.item);
        for (const Decimal &q : partes) {
            ++numero;
            Comando c = Comando::insercao(QStringLiteral("ORDEMEXPVOL"));
            c.valor(QStringLiteral("EMPRESA"), Texto(chave.empresa(), 2))
                .valor(QStringLiteral("UNIDADE"), Texto(chave.unidade(), 8))
                .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(chave.tipoDepositante(), 1))
                .valor(QStringLiteral("DEPOSITANTE"), Codigo(chave.depositante(), 5))
                .valor(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                .valor(QStringLiteral("NUMERO_VOLUME"), Codigo(QString::number(numero), 5))
                .valor(QStringLiteral("COD_ITEM"), Texto(i.item, 16))
                .valor(QStringLiteral("PESO_BRT_ITEM"), Numero(peso, 18, 3))
                .valor(QStringLiteral("QTD_VOLUME_OE"), Numero(q, 18, 3))
                .valor(QStringLiteral("MATR_EMISSAO_VOL"), Texto(posto.matricula(), 15))
                .valor(QStringLiteral("DATA_EMISSAO_VOL"), quando);
            posto.executa(c.sql(k));
        }
    }
    // The observer hears the step while the transaction is still open, before the commit.
    posto.passo(PassoPostagem::AntesConfirmacao, ordem);
    // Set just before the commit, so GeraVolumes sees a value of 0 or more only when the commit
    // itself was under way; an error earlier leaves -1 and no read-back is tried.
    escritos = numero;
    transacao.confirma();
    r.semLocalizacao << semLocal;
    return true;
}

}   // namespace

// ---- Split rule ---------------------------------------------------------------------------------

std::vector<Decimal> Divide(const Decimal &quantidade, const Decimal &embalagem)
{
    // Covers a zero, negative or missing package size and a quantity not above it. For example,
    // quantity 10 with package 10 gives {10}; quantity 7 with package 0 gives {7}.
    if (embalagem.sinal() <= 0 || quantidade <= embalagem)
        return {quantidade};
    // Example: quantity 25, package 10 gives 2 whole packages and a rest of 5, hence {10, 10, 5};
    // quantity 20 gives {10, 10} with no rest part.
    const Decimal inteiros = quantidade.divisaoInteira(embalagem);
    const Decimal resto = RestoDivisao(quantidade, embalagem);
    // A count beyond any order's numbering is not spelt out: the caller refuses the order.
    const long long n = inteiros > Decimal(MaximoVolumes) ? MaximoVolumes + 1LL
                                                          : inteiros.formata(0, false).toLongLong();
    // With the cap above, n is at most MaximoVolumes + 1, which is already enough for geraOrdem's
    // limit check to refuse the order.
    std::vector<Decimal> partes(size_t(n), embalagem);
    if (resto.sinal() > 0)
        partes.push_back(resto);
    return partes;
}

// Null, blank or unparsable text all become 0, so Divide keeps such an item as one volume.
Decimal EmbalagemLida(const QVariant &valor)
{
    if (valor.isNull())
        return Decimal();
    const QString texto = valor.toString().trimmed();
    const std::optional<Decimal> d = Decimal::lePorRegra(texto);
    return d ? *d : Decimal();
}

// ---- Range of orders ---------------------------------------------------------------------------

SituacaoFaixa ConfereFaixa(const PostoEstoque &posto, const FaixaOrdens &faixa)
{
    // The first query ignores the service, and the second only runs when there are open orders, so
    // the two failure states can be told apart.
    if (!existe(posto, QStringLiteral("ORDEMEXP"), ordensFaixa(faixa, QStringLiteral("ORDEMEXP"), false)))
        return SituacaoFaixa::SemOrdensAbertas;
    if (!existe(posto, QStringLiteral("ORDEMEXP"), ordensFaixa(faixa, QStringLiteral("ORDEMEXP"), true)))
        return SituacaoFaixa::SemAtendimento;
    return SituacaoFaixa::Pronta;
}

// Checked by GeraVolumes before any write: one tied order anywhere in the range stops the whole
// run.
bool ExistemVinculos(const PostoEstoque &posto, const FaixaOrdens &faixa)
{
    return existeNaFaixa(posto, faixa, QStringLiteral("ORDEMEXPVOLVV"));
}

bool ExistemVolumes(const PostoEstoque &posto, const FaixaOrdens &faixa)
{
    return existeNaFaixa(posto, faixa, QStringLiteral("ORDEMEXPVOL"));
}

QStringList OrdensATratar(const PostoEstoque &posto, const FaixaOrdens &faixa)
{
    const QString k = posto.servidor();
    // The same conditions ConfereFaixa's last check uses; the numbers are sorted, so the
    // generation and its lists follow number order.
    const QString sql = Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE"), QStringLiteral("ORDEMEXP"))
                            .onde(ordensFaixa(faixa, QStringLiteral("ORDEMEXP"), true))
                            .resto(QStringLiteral("ORDER BY ORDEMEXP.NUMERO_OE"))
                            .sql(k);
    QStringList ordens;
    for (dao::Recordset rs = posto.consulta(sql); !rs.eof(); rs.moveNext())
        ordens << rs.text(QStringLiteral("NUMERO_OE"));
    return ordens;
}

// ---- Generation --------------------------------------------------------------------------------

ResultadoGeracao GeraVolumes(const PostoEstoque &posto, const FaixaOrdens &faixa)
{
    ResultadoGeracao r;
    QStringList ordens;
    try {
        // Reading the ties and the list are the only database calls before the loop; a failure
        // here means no order has been touched.
        if (ExistemVinculos(posto, faixa)) {
            r.vinculadas = true;
            return r;
        }
        ordens = OrdensATratar(posto, faixa);
    } catch (const dao::DaoError &e) {
        // Only a lost connection and a failed call are turned into result flags here; any other
        // DaoError is rethrown to the caller.
        if (ConexaoPerdida(e)) {
            r.conexaoPerdida = true;
            return r;
        }
        if (!FalhaDeChamada(e))
            throw;
        // Nothing written: the run stops before its first order.
        r.falha = e;
        r.falhaForaDeOrdem = true;
        return r;
    }
    for (qsizetype i = 0; i < ordens.size(); ++i) {
        const QString &ordem = ordens[i];
        QDateTime agora;
        // Reset for each order; -1 means geraOrdem never reached its commit.
        int escritos = -1;
        try {
            // The clock read is inside the try, so a failure there is sorted like any other error
            // of this order.
            agora = LeDataHoraServidor(posto.banco(), posto.servidor(), RelogioServidor::Comando);
            if (geraOrdem(posto, faixa.chave, ordem, agora, r, escritos))
                r.geradas << ordem;
            else
                r.descartadas << ordem;
        } catch (const OrdemRecusadaErro &e) {
            r.recusadas.push_back({ordem, e.motivo});
        } catch (const dao::DaoError &e) {
            if (ConexaoPerdida(e)) {
                r.conexaoPerdida = true;
                // By default the current order is included in 'interrompidas'.
                qsizetype seguinte = i;
                // The order whose commit got no answer, read back as the connection opens again.
                if (e.commitUnanswered() && escritos >= 0
                    && ContaOrdemRelida([&] { return VolumesGerados(posto, faixa.chave, ordem, agora, escritos); }, ordem,
                                        r.geradas, r.desconhecidas))
                    ++seguinte;
                r.interrompidas = ordens.mid(seguinte);
                break;
            }
            // Motives are checked in this order, so an error that is both a lock and a failed call
            // is recorded as Bloqueio.
            if (e.isLocked())
                r.recusadas.push_back({ordem, MotivoRecusa::Bloqueio});
            else if (e.isRelatedRows())
                r.recusadas.push_back({ordem, MotivoRecusa::Associados});
            else if (e.isDuplicateKey())
                r.recusadas.push_back({ordem, MotivoRecusa::ChaveDuplicada});
            else if (FalhaDeChamada(e)) {
                r.recusadas.push_back({ordem, MotivoRecusa::Falha});
                // Only the first failed call is kept; later ones are still refused per order but
                // do not replace its reason.
                if (!r.falha)
                    r.falha = e;
            }
            else
                throw;
        }
    }
    return r;
}

// The read-back check. For example, with quantos 3, three rows where one was stamped by another
// user gives gerados 2, so the result is false.
bool VolumesGerados(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem, const QDateTime &emissao,
                    int quantos)
{
    const QString k = posto.servidor();
    const auto conta = [&](const Condicoes &c) {
        const dao::Recordset rs =
            posto.consulta(Comando::selecao(QStringLiteral("COUNT(*) AS VOLUMES"), QStringLiteral("ORDEMEXPVOL")).onde(c).sql(k));
        // COUNT(*) always returns one row; the eof guard only keeps an empty result at 0.
        return rs.eof() ? 0LL : rs.value(0).toLongLong();
    };
    const long long todos = conta(ordemDoDepositante(chave, ordem));
    // An empty series was committed when the order has no volumes at all, since geraOrdem deleted
    // them all and inserted none.
    if (quantos == 0)
        return todos == 0;
    Condicoes daGeracao = ordemDoDepositante(chave, ordem);
    daGeracao.onde(QStringLiteral("MATR_EMISSAO_VOL"), Texto(posto.matricula(), 15))
        .onde(QStringLiteral("DATA_EMISSAO_VOL"), DataHora(emissao));
    const long long gerados = conta(daGeracao);
    return todos == quantos && gerados == quantos;
}

// ---- Volume list -------------------------------------------------------------------------------

QString SqlVolumes(const FaixaOrdens &faixa, const QString &servidor)
{
    // Unlike OrdensATratar, there is no service test here. The INNER JOIN on ENGAITCD also drops
    // volumes whose item has no ENGAITCD row.
    Condicoes c = faixa.chave.condicoes(QStringLiteral("ORDEMEXPVOL"));
    c.onde(QStringLiteral("ORDEMEXPVOL.NUMERO_OE"), Op::MaiorIgual, Texto(faixa.inicial, 10))
        .onde(QStringLiteral("ORDEMEXPVOL.NUMERO_OE"), Op::MenorIgual, Texto(faixa.final, 10))
        .ondeNulo(QStringLiteral("ORDEMEXP.DATA_ENCERRA_OE"));
    return Comando::selecao(
               QStringLiteral("ORDEMEXPVOL.NUMERO_OE, ORDEMEXPVOL.NUMERO_VOLUME, ORDEMEXPVOL.COD_ITEM, "
                              "ENGAITCD.AITCD_DESCRICAO, ENGAITCD.AITCD_UNID_MEDIDA, ORDEMEXPVOL.PESO_BRT_ITEM, "
                              "ORDEMEXPVOL.QTD_VOLUME_OE, ORDEMEXPVOL.DATA_EMISSAO_VOL, ORDEMEXPVOL.MATR_EMISSAO_VOL, "
                              "ORDEMEXP.DATA_EMISSAO_OE"),
               QStringLiteral("ORDEMEXPVOL INNER JOIN ORDEMEXP ON ")
                   + juncao::MesmaOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPVOL")).sql(servidor)
                   + QStringLiteral(" INNER JOIN ENGAITCD ON ENGAITCD.AITCD_COD_ITEM = ORDEMEXPVOL.COD_ITEM"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY ORDEMEXPVOL.NUMERO_OE, ORDEMEXPVOL.NUMERO_VOLUME"))
        .sql(servidor);
}

std::vector<VolumeLista> Volumes(const PostoEstoque &posto, const FaixaOrdens &faixa)
{
    std::vector<VolumeLista> v;
    // Column names are read by name, so they must stay as selected in SqlVolumes.
    for (dao::Recordset rs = posto.consulta(SqlVolumes(faixa, posto.servidor())); !rs.eof(); rs.moveNext()) {
        VolumeLista l;
        l.ordem = rs.text(QStringLiteral("NUMERO_OE"));
        l.volume = rs.text(QStringLiteral("NUMERO_VOLUME"));
        l.item = rs.text(QStringLiteral("COD_ITEM"));
        l.descricao = SemBrancosFinais(rs.text(QStringLiteral("AITCD_DESCRICAO")));
        l.unidadeMedida = rs.text(QStringLiteral("AITCD_UNID_MEDIDA"));
        l.pesoBruto = Decimal::deValor(rs.value(QStringLiteral("PESO_BRT_ITEM")));
        l.quantidade = Decimal::deValor(rs.value(QStringLiteral("QTD_VOLUME_OE")));
        l.emissao = DataHoraLida(rs.value(QStringLiteral("DATA_EMISSAO_VOL")));
        l.matricula = SemBrancosFinais(rs.text(QStringLiteral("MATR_EMISSAO_VOL")));
        l.emissaoOrdem = DataLida(rs.value(QStringLiteral("DATA_EMISSAO_OE")));
        v.push_back(std::move(l));
    }
    return v;
}

QString SqlListaOrdens(const ChaveDepositante &chave, const QString &servidor)
{
    Condicoes c = chave.condicoes(QStringLiteral("ORDEMEXP"));
    // The IS NULL branch keeps orders with no status, which a plain <> comparison would drop under
    // SQL's NULL rules.
    c.ondeExpressao(QStringLiteral("(ORDEMEXP.STATUS_OE IS NULL OR ORDEMEXP.STATUS_OE <> ")
                    + Texto(QStringLiteral("E"), 1).sql(servidor) + QLatin1Char(')'))
        .ondeExiste(emAtendimento(QStringLiteral("ORDEMEXP")));
    return Comando::selecao(QStringLiteral("ORDEMEXP.NUMERO_OE AS CODIGO, ORDEMEXP.DATA_EMISSAO_OE AS NOME"),
                            QStringLiteral("ORDEMEXP"))
        .onde(c)
        .resto(QStringLiteral("ORDER BY ORDEMEXP.NUMERO_OE"))
        .sql(servidor);
}

// ---- One volume --------------------------------------------------------------------------------

namespace {

// All volumes of the item on the order, whatever their numbers; Somas uses it on both tables.
Condicoes doItem(const ChaveVolume &v)
{
    Condicoes c = ordemDoDepositante(v.chave, v.ordem);
    c.onde(QStringLiteral("COD_ITEM"), Texto(v.item, 16));
    return c;
}

// One volume by number only; the item is added by callers that write.
Condicoes doVolume(const ChaveVolume &v)
{
    Condicoes c = ordemDoDepositante(v.chave, v.ordem);
    c.onde(QStringLiteral("NUMERO_VOLUME"), Codigo(v.volume, 5));
    return c;
}

// The order of the volume taken in the open transaction; otherwise why nothing is written.
std::optional<DesfechoVolume> tomaOrdem(const PostoEstoque &posto, const ChaveVolume &v)
{
    // Must run inside the caller's open transaction, so the order stays taken until commit or
    // rollback.
    switch (TomaOrdem(posto, v.chave, v.ordem)) {
    case TomadaOrdem::Tomada:
        return std::nullopt;
    case TomadaOrdem::Encerrada:
        return DesfechoVolume::Encerrada;
    case TomadaOrdem::Ausente:
        break;
    }
    // Absent and any value the switch did not return for both fall through to NaoEncontrado.
    return DesfechoVolume::NaoEncontrado;
}

Decimal soma(const PostoEstoque &posto, const QString &expressao, const QString &tabela, const Condicoes &c)
{
    const dao::Recordset rs = posto.consulta(Comando::selecao(expressao, tabela).onde(c).sql(posto.servidor()));
    // The first column is read by position, so 'expressao' must put the sum first; no row gives 0.
    return rs.eof() ? Decimal() : Decimal::deValor(rs.value(0));
}

}   // namespace

SomasItem Somas(const PostoEstoque &posto, const ChaveVolume &v)
{
    SomasItem s;
    s.volumes = soma(posto, QStringLiteral("SUM(QTD_VOLUME_OE) AS QTDVOL"), QStringLiteral("ORDEMEXPVOL"), doItem(v));
    s.ordem = soma(posto, QStringLiteral("SUM(QUANTIDADE_OE) AS QTDOE"), QStringLiteral("ORDEMEXPNF"), doItem(v));
    return s;
}

DesfechoVolume AlteraVolume(const PostoEstoque &posto, const ChaveVolume &v, const Decimal &quantidade)
{
    const QString k = posto.servidor();
    // The server clock is read before the transaction opens, as in the generation.
    const QDateTime agora = LeDataHoraServidor(posto.banco(), k, RelogioServidor::Comando);
    Condicoes c = doVolume(v);
    // Number and item together: if the volume was regenerated with another item under this number,
    // no row matches.
    c.onde(QStringLiteral("COD_ITEM"), Texto(v.item, 16));
    TransacaoEstoque transacao(posto);
    if (const std::optional<DesfechoVolume> d = tomaOrdem(posto, v))
        return *d;
    const long n = posto.executa(Comando::alteracao(QStringLiteral("ORDEMEXPVOL"))
                                     .valor(QStringLiteral("QTD_VOLUME_OE"), Numero(quantidade, 18, 3))
                                     .valor(QStringLiteral("MATR_EMISSAO_VOL"), Texto(posto.matricula(), 15))
                                     .valor(QStringLiteral("DATA_EMISSAO_VOL"), DataHora(agora))
                                     .onde(c)
                                     .sql(k));
    // Zero rows (or more than one) return without confirma, so the transaction is not committed.
    if (n != 1)
        return DesfechoVolume::NaoEncontrado;
    posto.passo(PassoPostagem::AntesConfirmacao, v.ordem);
    transacao.confirma();
    return DesfechoVolume::Feito;
}

DesfechoVolume ExcluiVolume(const PostoEstoque &posto, const ChaveVolume &v)
{
    Condicoes c = doVolume(v);
    c.onde(QStringLiteral("COD_ITEM"), Texto(v.item, 16));
    TransacaoEstoque transacao(posto);
    if (const std::optional<DesfechoVolume> d = tomaOrdem(posto, v))
        return *d;
    // The tie test uses only the volume number, not the item, so a tie on that number blocks the
    // delete.
    if (existe(posto, QStringLiteral("ORDEMEXPVOLVV"), doVolume(v)))
        return DesfechoVolume::Vinculado;
    // As in AlteraVolume, anything other than exactly one deleted row leaves the transaction
    // unconfirmed.
    if (posto.executa(Comando::exclusao(QStringLiteral("ORDEMEXPVOL")).onde(c).sql(posto.servidor())) != 1)
        return DesfechoVolume::NaoEncontrado;
    posto.passo(PassoPostagem::AntesConfirmacao, v.ordem);
    transacao.confirma();
    return DesfechoVolume::Feito;
}

}   // namespace zq::volumes

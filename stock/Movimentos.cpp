/*
 * Builds and runs, on the station's connection, the single statements a stock posting is made of:
 * the transfer documents and next numbers, the server's stamp, the journal insert and its
 * read-back, the item checks, the pairing row and the balance changes. Every statement is
 * assembled by the Comando builders from fixed-width values, and the writes run through the
 * station, so they belong to whatever transaction the caller has open. The journal key is listed
 * once, in a template shared by the insert and the read-back, so the two always agree on columns
 * and widths. Balance changes are guarded updates with a fallback: a decrease falls back to
 * deleting an exact-quantity row, an increase to inserting a new row.
 */
#include "stock/Movimentos.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "platform/Erro.h"

#include <vector>

namespace zq {

namespace {

// Every quantity, whether journal, pairing or balance, enters SQL through this one conversion, as
// a number of 18 digits with 3 decimals.
Valor Quantidade(const Decimal &q) { return Numero(q, 18, 3); }

// The 24 value columns of the journal, always 0.
const QStringList &colunasValor()
{
    // Built once on first use. The order is group by group, each with suffixes 01 to 03
    // (ATRNS_VALOR_MAP_01, _02, _03, then MOD and so on), giving 8 × 3 = 24 columns.
    static const QStringList colunas = [] {
        QStringList c;
        for (const char *grupo : {"MAP", "MOD", "CIF", "BEN", "CEP", "CEI", "CGQ", "DBD"})
            for (int i = 1; i <= 3; ++i)
                c << QStringLiteral("ATRNS_VALOR_%1_0%2").arg(QLatin1String(grupo)).arg(i);
        return c;
    }();
    return colunas;
}

// The balance row's whole key: the station's company and the key's unit, item, location and lot,
// padded to 2, 8, 16, 10 and 15. The read, the decrease and the delete all use it, so they address
// the same row.
Condicoes condicoesSaldo(const PostoEstoque &posto, const ChaveSaldo &c)
{
    Condicoes w;
    w.onde(QStringLiteral("AESTQ_EMPRESA"), Texto(posto.empresa(), 2))
        .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(c.unidade, 8))
        .onde(QStringLiteral("AESTQ_COD_ITEM"), Texto(c.item, 16))
        .onde(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(c.localizacao, 10))
        .onde(QStringLiteral("AESTQ_LOTE"), Texto(c.lote, 15));
    return w;
}

// The new quantity of a balance: on SQLite, whose NUMERIC keeps binary floating point, rounded
// back to the three decimals so that sums do not drift.
QString novaQuantidade(const PostoEstoque &posto, const QString &op, const Decimal &q)
{
    // Yields "AESTQ_QTD_ESTOQUE - q" or "+ q", computed by the server inside the UPDATE rather
    // than read and written back by the station.
    const QString expr = QStringLiteral("AESTQ_QTD_ESTOQUE ") + op + QLatin1Char(' ') + Quantidade(q).sql(posto.servidor());
    if (posto.servidor() == servidor::SQLITE)
        return QStringLiteral("ROUND(") + expr + QStringLiteral(", 3)");
    return expr;
}

// Fills only the key and the stamp; the sign, the quantity, the hour suffix and the application
// are set by the factory that calls it.
Lancamento monta(const QString &unidade, const QString &item, const QString &documento, const QString &numero,
                 const QString &local, const QString &lote, const Carimbo &carimbo)
{
    Lancamento l;
    l.unidade = unidade;
    l.item = item;
    l.documento = documento;
    l.numero = numero;
    l.localizacao = local;
    l.lote = lote;
    l.carimbo = carimbo;
    return l;
}

}   // namespace

// One row of GRLAPADM per company and unit gives both codes of a transfer.
std::optional<DocumentosTransferencia> ObtemDocumentosTransferencia(const PostoEstoque &posto, const QString &unidade)
{
    const dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("DOC_TRNF_SAILO, DOC_TRNF_ENTLO"), QStringLiteral("GRLAPADM"))
                                                 .onde(QStringLiteral("EMPRESA"), Texto(posto.empresa(), 2))
                                                 .onde(QStringLiteral("UNIDADE"), Texto(unidade, 8))
                                                 .sql(posto.servidor()));
    if (rs.eof())
        return std::nullopt;
    // Padded to 5 with blanks so the codes compare equal to the padded document codes written
    // elsewhere; a longer value is not cut.
    return DocumentosTransferencia{rs.text(QStringLiteral("DOC_TRNF_SAILO")).leftJustified(5, QLatin1Char(' ')),
                                   rs.text(QStringLiteral("DOC_TRNF_ENTLO")).leftJustified(5, QLatin1Char(' '))};
}

namespace {

// Filters by company, unit and document only, not by item: numbers run per document code across
// all items of the unit.
Comando leituraMaiorNumero(const PostoEstoque &posto, const QString &colunas, const QString &unidade, const QString &documento)
{
    return Comando::selecao(colunas, QStringLiteral("ADMATRNS"))
        .onde(QStringLiteral("ATRNS_EMPRESA"), Texto(posto.empresa(), 2))
        .onde(QStringLiteral("ATRNS_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ATRNS_DOCUMENTO"), Texto(documento, 5));
}

// The highest journal number as read (blank or NULL when none) plus one, ten digits.
QString proximoNumero(const QString &lido)
{
    // Blank covers both a NULL MAX and a missing row. The first number of a document is therefore
    // "0000000000", not 1.
    const QString num = lido.trimmed();
    if (num.isEmpty())
        return QStringLiteral("0000000000");
    bool ok = false;
    // For example, "0000000041" reads as 41 and yields "0000000042". Text that is not a whole
    // number raises a type-mismatch error instead of restarting the count.
    const qlonglong n = num.toLongLong(&ok);
    if (!ok)
        throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch: ") + num);
    return (QStringLiteral("0000000000") + QString::number(n + 1)).right(10);
}

}   // namespace

QString ObtemProxDocumento(const PostoEstoque &posto, const QString &unidade, const QString &documento)
{
    const dao::Recordset rs = posto.consulta(
        leituraMaiorNumero(posto, QStringLiteral("MAX(ATRNS_NUM_DOCUM) AS NUM"), unidade, documento).sql(posto.servidor()));
    // MAX over no rows still returns one row, holding NULL; both that and an empty result reach
    // proximoNumero as blank.
    return proximoNumero(rs.eof() ? QString() : rs.text(QStringLiteral("NUM")));
}

NumerosTransferencia ObtemProxDocumentos(const PostoEstoque &posto, const QString &unidade,
                                         const DocumentosTransferencia &documentos)
{
    const QString &k = posto.servidor();
    // Only SQLite and PostgreSQL are asked in one statement, a SELECT without a table; other
    // servers get two separate reads.
    if (k != servidor::SQLITE && k != servidor::POSTGRESQL)
        return {ObtemProxDocumento(posto, unidade, documentos.saida), ObtemProxDocumento(posto, unidade, documentos.entrada)};
    const QString maior = QStringLiteral("MAX(ATRNS_NUM_DOCUM)");
    const QString saida = leituraMaiorNumero(posto, maior, unidade, documentos.saida).sql(k);
    const QString entrada = leituraMaiorNumero(posto, maior, unidade, documentos.entrada).sql(k);
    // Each maximum is a scalar subquery, so one round trip returns both numbers under the column
    // names read below.
    const dao::Recordset rs = posto.consulta(QStringLiteral("SELECT (") + saida + QStringLiteral(") AS NUM_SAIDA, (") + entrada   // sql-check: safe, both built by Comando
                                             + QStringLiteral(") AS NUM_ENTRADA"));
    if (rs.eof())
        return {proximoNumero({}), proximoNumero({})};
    return {proximoNumero(rs.text(QStringLiteral("NUM_SAIDA"))), proximoNumero(rs.text(QStringLiteral("NUM_ENTRADA")))};
}

Carimbo Carimbo::de(const QDateTime &instante)
{
    // The first 8 digits are the date; everything after them is the time.
    const QString digitos = TextoDataHoraDigitos(instante);
    return {digitos.left(8), digitos.mid(8)};
}

Carimbo LeCarimbo(const PostoEstoque &posto)
{
    // Any failure of the server's clock read propagates to the caller; there is no local fallback.
    return Carimbo::de(posto.leDataHoraServidor());
}

Lancamento Lancamento::saidaTransferencia(const QString &unidade, const QString &item, const QString &documento,
                                          const QString &numero, const QString &local, const QString &lote,
                                          const Carimbo &carimbo, const Decimal &quantidade)
{
    Lancamento l = monta(unidade, item, documento, numero, local, lote, carimbo);
    l.sufixoHora = SufixoSaida;
    // The sign is forced: a quantity given as 5 or as -5 is written as -5.
    l.quantidade = -quantidade.absoluto();
    l.sinal = QStringLiteral("-");
    return l;
}

Lancamento Lancamento::entradaTransferencia(const QString &unidade, const QString &item, const QString &documento,
                                            const QString &numero, const QString &local, const QString &lote,
                                            const Carimbo &carimbo, const Decimal &quantidade)
{
    Lancamento l = monta(unidade, item, documento, numero, local, lote, carimbo);
    l.sufixoHora = SufixoEntrada;
    l.quantidade = quantidade.absoluto();
    l.sinal = QStringLiteral("+");
    return l;
}

Lancamento Lancamento::movimento(const QString &unidade, const QString &item, const QString &documento,
                                 const QString &numero, const QString &local, const QString &lote,
                                 const Carimbo &carimbo, const QString &sinal, const Decimal &quantidade,
                                 const QString &aplicacao)
{
    Lancamento l = monta(unidade, item, documento, numero, local, lote, carimbo);
    // A single movement uses the exit suffix "00-0" whether it enters or leaves stock.
    l.sufixoHora = SufixoSaida;
    l.sinal = sinal;
    // Any sign other than "-" gives a positive quantity.
    l.quantidade = sinal == QLatin1String("-") ? -quantidade.absoluto() : quantidade.absoluto();
    l.aplicacao = aplicacao;
    return l;
}

namespace {

// The journal row's key, its user among it: the columns the insert writes first and the read-back
// of a row whose commit got no answer looks for.
template <typename F>
void colunasChaveLancamento(const PostoEstoque &posto, const Lancamento &l, F &&f)
{
    // The callback receives each column with its value: the insert adds them as values, the
    // read-back as equality conditions, so both use the same ten columns and padding.
    f(QStringLiteral("ATRNS_EMPRESA"), Texto(posto.empresa(), 2));
    f(QStringLiteral("ATRNS_UNIDADE"), Texto(l.unidade, 8));
    f(QStringLiteral("ATRNS_COD_ITEM"), Texto(l.item, 16));
    f(QStringLiteral("ATRNS_DOCUMENTO"), Texto(l.documento, 5));
    f(QStringLiteral("ATRNS_NUM_DOCUM"), Codigo(l.numero, 10));
    f(QStringLiteral("ATRNS_LOCALIZACAO"), Texto(l.localizacao, 10));
    f(QStringLiteral("ATRNS_LOTE"), Texto(l.lote, 15));
    f(QStringLiteral("ATRNS_DATA"), Texto(l.carimbo.data, 8));
    // The hour is the stamp's first six digits plus the suffix, exactly 10 characters. For
    // example, "143005" with "00-0" becomes "14300500-0", so a transfer's exit and entry rows
    // differ only here.
    f(QStringLiteral("ATRNS_HORA"), Texto(l.carimbo.hora.left(6) + l.sufixoHora, 10));
    f(QStringLiteral("ATRNS_MATRICULA"), Texto(posto.matricula(), 15));
}

}   // namespace

// Columns in order: the 10 key columns, then the signed quantity, sign, application, blank
// accounting flag and blank project, then the 24 zeroed value columns: 39 in all.
QString ComandoLancamento(const PostoEstoque &posto, const Lancamento &l)
{
    Comando c = Comando::insercao(QStringLiteral("ADMATRNS"));
    colunasChaveLancamento(posto, l, [&c](const QString &coluna, const Valor &v) { c.valor(coluna, v); });
    c.valor(QStringLiteral("ATRNS_QTD_ESTOQUE"), Quantidade(l.quantidade))
        .valor(QStringLiteral("ATRNS_SINAL"), Texto(l.sinal, 1))
        .valor(QStringLiteral("ATRNS_APLICACAO"), Texto(l.aplicacao, 15))
        .valor(QStringLiteral("ATRNS_FLAG_CTB"), Texto(QString(), 1))
        .valor(QStringLiteral("ATRNS_COD_PROJETO"), Texto(QString(), 50));
    for (const QString &coluna : colunasValor())
        c.valor(coluna, Inteiro(0));
    return c.sql(posto.servidor());
}

// Runs on the station's connection, so it joins the caller's open transaction.
void GravaLancamento(const PostoEstoque &posto, const Lancamento &l) { posto.executa(ComandoLancamento(posto, l)); }

// True when any row matches the whole key, the user and the stamp included, so only the row this
// station wrote counts.
bool LancamentoGravado(const PostoEstoque &posto, const Lancamento &l)
{
    Comando c = Comando::selecao(QStringLiteral("ATRNS_NUM_DOCUM"), QStringLiteral("ADMATRNS"));
    colunasChaveLancamento(posto, l, [&c](const QString &coluna, const Valor &v) { c.onde(coluna, v); });
    return !posto.consulta(c.sql(posto.servidor())).eof();
}

Releitura ReleLancamento(const PostoEstoque &posto, const Lancamento &l)
{
    // A broken connection is reported as unknown without attempting the read.
    if (posto.banco().isBroken())
        return Releitura::Desconhecido;
    try {
        return LancamentoGravado(posto, l) ? Releitura::Gravado : Releitura::NaoGravado;
    } catch (const dao::DaoError &) {
        return Releitura::Desconhecido;
    }
}

namespace {

QStringList codigosItens(const QStringList &itens)
{
    // Codes are padded to 16 before duplicates are removed, so "A" and "A" followed by blanks
    // count once; the first occurrence keeps its place.
    QStringList codigos;
    for (const QString &i : itens)
        codigos << PreencheTexto(i, 16);
    codigos.removeDuplicates();
    return codigos;
}

// One item's read, by the whole key of both tables: an IN list on the item's code would leave
// PostgreSQL, without statistics, reading every item of the unit and filtering them.
Comando leituraItemCadastrado(const PostoEstoque &posto, const QString &unidade, const QString &codigo,
                              const QString &colunas)
{
    // The CROSS JOIN, with the same code required on both tables, acts as a join on the item code,
    // limited to the company and unit.
    return Comando::selecao(colunas, QStringLiteral("ENGAITCD CROSS JOIN ENGAITDT"))
        .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(codigo, 16))
        .onde(QStringLiteral("AITDT_EMPRESA"), Texto(posto.empresa(), 2))
        .onde(QStringLiteral("AITDT_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("AITDT_COD_ITEM"), Texto(codigo, 16));
}

}   // namespace

bool ItensCadastrados(const PostoEstoque &posto, const QString &unidade, const QStringList &itens)
{
    // One read per distinct item, stopping at the first missing one; an empty list gives true.
    for (const QString &c : codigosItens(itens))
        if (posto.consulta(leituraItemCadastrado(posto, unidade, c, QStringLiteral("AITDT_COD_ITEM")).sql(posto.servidor())).eof())
            return false;
    return true;
}

CarimboItens LeCarimboItens(const PostoEstoque &posto, const QString &unidade, const QStringList &itens)
{
    const QString &k = posto.servidor();
    // Without extra columns on the clock statement, the stamp is read first and then the items,
    // one by one.
    if (!RelogioComColunas(k)) {
        const Carimbo carimbo = LeCarimbo(posto);
        return {carimbo, ItensCadastrados(posto, unidade, itens)};
    }
    QStringList colunas;
    const QStringList codigos = codigosItens(itens);
    // Each item becomes a COUNT(*) subquery column named ITEM_1, ITEM_2 and so on, in the order of
    // the deduplicated codes, carried by the same statement that reads the server's clock.
    for (qsizetype i = 0; i < codigos.size(); ++i)
        colunas << QStringLiteral("(") + leituraItemCadastrado(posto, unidade, codigos[i], QStringLiteral("COUNT(*)")).sql(k)   // sql-check: safe: built by Comando
                       + QStringLiteral(") AS ITEM_") + QString::number(i + 1);
    QVariantList contagens;
    const QDateTime agora = LeDataHoraServidor([&posto](const QString &sql) { return posto.consulta(sql); }, k,
                                               RelogioServidor::Transacao, colunas, contagens);
    bool cadastrados = true;
    // Every count must be above zero; a NULL or non-numeric count converts to 0 and makes the
    // result false. No items leaves it true.
    for (const QVariant &n : contagens)
        cadastrados = cadastrados && n.toLongLong() > 0;
    return {Carimbo::de(agora), cadastrados};
}

QString ComandoPareamento(const PostoEstoque &posto, const Pareamento &p)
{
    const Decimal q = p.quantidade.absoluto();
    // The codes are compared padded, so trailing blanks do not matter. The same item goes to
    // ADMATRNF with one item column; different items go to ADMATRIT with an origin item and a
    // destination item. The lot is the same on both sides in either case.
    if (PreencheTexto(p.itemDestino, 16) == PreencheTexto(p.item, 16))
        return Comando::insercao(QStringLiteral("ADMATRNF"))
            .valor(QStringLiteral("ATRNF_EMPRESA"), Texto(posto.empresa(), 2))
            .valor(QStringLiteral("ATRNF_UNIDADE"), Texto(p.unidade, 8))
            .valor(QStringLiteral("ATRNF_COD_ITEM"), Texto(p.item, 16))
            .valor(QStringLiteral("ATRNF_DOCUMENTO_O"), Texto(p.documentoSaida, 5))
            .valor(QStringLiteral("ATRNF_NUM_DOCUM_O"), Codigo(p.numeroSaida, 10))
            .valor(QStringLiteral("ATRNF_LOCAL_O"), Texto(p.origem, 10))
            .valor(QStringLiteral("ATRNF_LOTE_O"), Texto(p.lote, 15))
            .valor(QStringLiteral("ATRNF_DOCUMENTO_D"), Texto(p.documentoEntrada, 5))
            .valor(QStringLiteral("ATRNF_NUM_DOCUM_D"), Codigo(p.numeroEntrada, 10))
            .valor(QStringLiteral("ATRNF_LOCAL_D"), Texto(p.destino, 10))
            .valor(QStringLiteral("ATRNF_LOTE_D"), Texto(p.lote, 15))
            .valor(QStringLiteral("ATRNF_QTD_ESTOQUE"), Quantidade(q))
            .sql(posto.servidor());
    return Comando::insercao(QStringLiteral("ADMATRIT"))
        .valor(QStringLiteral("ATRIT_EMPRESA"), Texto(posto.empresa(), 2))
        .valor(QStringLiteral("ATRIT_UNIDADE"), Texto(p.unidade, 8))
        .valor(QStringLiteral("ATRIT_COD_ITEM_O"), Texto(p.item, 16))
        .valor(QStringLiteral("ATRIT_DOCUMENTO_O"), Texto(p.documentoSaida, 5))
        .valor(QStringLiteral("ATRIT_NUM_DOCUM_O"), Codigo(p.numeroSaida, 10))
        .valor(QStringLiteral("ATRIT_LOCAL_O"), Texto(p.origem, 10))
        .valor(QStringLiteral("ATRIT_LOTE_O"), Texto(p.lote, 15))
        .valor(QStringLiteral("ATRIT_COD_ITEM_D"), Texto(p.itemDestino, 16))
        .valor(QStringLiteral("ATRIT_DOCUMENTO_D"), Texto(p.documentoEntrada, 5))
        .valor(QStringLiteral("ATRIT_NUM_DOCUM_D"), Codigo(p.numeroEntrada, 10))
        .valor(QStringLiteral("ATRIT_LOCAL_D"), Texto(p.destino, 10))
        .valor(QStringLiteral("ATRIT_LOTE_D"), Texto(p.lote, 15))
        .valor(QStringLiteral("ATRIT_QTD_ESTOQUE"), Quantidade(q))
        .sql(posto.servidor());
}

void GravaPareamento(const PostoEstoque &posto, const Pareamento &p) { posto.executa(ComandoPareamento(posto, p)); }

std::optional<Saldo> LeSaldo(const PostoEstoque &posto, const ChaveSaldo &chave)
{
    const dao::Recordset rs = posto.consulta(
        Comando::selecao(QStringLiteral("AESTQ_QTD_ESTOQUE AS QuantEstq , AESTQ_DATA_ENTRADA AS DataEntrada"), QStringLiteral("ADMAESTQ"))
            .onde(condicoesSaldo(posto, chave))
            .sql(posto.servidor()));
    if (rs.eof())
        return std::nullopt;
    // Rounded to 3 decimals, the precision the balance is written with.
    return Saldo{Decimal::deValor(rs.value(QStringLiteral("QuantEstq"))).arredondado(3),
                 rs.text(QStringLiteral("DataEntrada"))};
}

bool BaixaSaldo(const PostoEstoque &posto, const ChaveSaldo &chave, const Decimal &quantidade)
{
    // The decrease is worked through with the exact quantity. For example, a row holding 10 and q
    // = 4: the guarded update matches (10 > 4) and leaves 6. A row holding 4: the update matches
    // nothing and the delete below removes the row. A row holding 3, or no row at all: both
    // statements affect nothing and the result is false.
    const Decimal q = quantidade.absoluto();
    // A row that keeps something after the decrease: one statement.
    const long n = posto.executa(Comando::alteracao(QStringLiteral("ADMAESTQ"))
                                     .valor(QStringLiteral("AESTQ_QTD_ESTOQUE"), Expressao(novaQuantidade(posto, QStringLiteral("-"), q)))
                                     .onde(condicoesSaldo(posto, chave))
                                     .onde(QStringLiteral("AESTQ_QTD_ESTOQUE"), Op::Maior, Quantidade(q))
                                     .sql(posto.servidor()));
    // Exactly one row must be affected; the full key can address at most one.
    if (n == 1)
        return true;
    // A row holding exactly the quantity reaches zero: it is deleted instead.
    return posto.executa(Comando::exclusao(QStringLiteral("ADMAESTQ"))
                             .onde(condicoesSaldo(posto, chave))
                             .onde(QStringLiteral("AESTQ_QTD_ESTOQUE"), Quantidade(q))
                             .sql(posto.servidor()))
           == 1;
}

// The quantity is added unconditionally. Only when no row exists is one inserted, with the given
// date; an existing row keeps its own entry date.
void AumentaSaldo(const PostoEstoque &posto, const ChaveSaldo &chave, const Decimal &quantidade,
                  const QString &dataEntrada)
{
    const Decimal q = quantidade.absoluto();
    const long n = posto.executa(Comando::alteracao(QStringLiteral("ADMAESTQ"))
                                     .valor(QStringLiteral("AESTQ_QTD_ESTOQUE"), Expressao(novaQuantidade(posto, QStringLiteral("+"), q)))
                                     .onde(condicoesSaldo(posto, chave))
                                     .sql(posto.servidor()));
    // At least one affected row means the balance existed and is now increased, so no insert is
    // needed.
    if (n >= 1)
        return;
    posto.executa(Comando::insercao(QStringLiteral("ADMAESTQ"))
                      .valor(QStringLiteral("AESTQ_EMPRESA"), Texto(posto.empresa(), 2))
                      .valor(QStringLiteral("AESTQ_UNIDADE"), Texto(chave.unidade, 8))
                      .valor(QStringLiteral("AESTQ_COD_ITEM"), Texto(chave.item, 16))
                      .valor(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(chave.localizacao, 10))
                      .valor(QStringLiteral("AESTQ_LOTE"), Texto(chave.lote, 15))
                      .valor(QStringLiteral("AESTQ_DATA_ENTRADA"), Texto(dataEntrada, 8))
                      .valor(QStringLiteral("AESTQ_QTD_ESTOQUE"), Quantidade(q))
                      .sql(posto.servidor()));
}

}   // namespace zq

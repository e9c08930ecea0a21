/*
 * Builds stock fixtures and checks stock consistency. MontaEstoque writes location, item, balance,
 * parameter and document rows for one company and unit, fixed at construction, through chained
 * calls. Free functions add and list GRLALOCK rows and read one balance. fotografaEstoque takes a
 * snapshot of balances and journal totals per key. verificaInvariantes compares a later snapshot
 * against that one, then checks that every transfer row is matched by its journal rows. It returns
 * the broken rules as text.
 */
#include "Estoque.h"

#include "core/db/Comando.h"

#include <set>

namespace zq::test {

// Only a reference to db is stored, so the database must outlive the builder. Every method returns
// *this, so calls chain.
MontaEstoque::MontaEstoque(dao::Database &db, const QString &servidor, const QString &empresa, const QString &unidade)
    : m_db(db), m_servidor(servidor), m_empresa(empresa), m_unidade(unidade)
{
}

MontaEstoque &MontaEstoque::local(const QString &codigo, const QString &depositante, const QString &uso, bool bloqueado,
                                  const QString &status)
{
    // The depositor code is zero-padded to five digits after a "D", so "12" gives "D00012".
    const QString dono = (QStringLiteral("D") + depositante.rightJustified(5, QLatin1Char('0')));
    // Each Comando builds its SQL for the dialect named by m_servidor.
    m_db.execute(Comando::insercao(QStringLiteral("GRLALOCA"))
                     .valor(QStringLiteral("ALOCA_EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("ALOCA_UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("ALOCA_LOCALIZACAO"), Texto(codigo, 10))
                     .valor(QStringLiteral("ALOCA_DESCRICAO"), Texto(QStringLiteral("LOCAL ") + codigo, 80))
                     .valor(QStringLiteral("ALOCA_DESC_ABREV"), Texto(codigo, 20))
                     .valor(QStringLiteral("ALOCA_DESC_STATUS"), Texto(dono, 20))
                     .valor(QStringLiteral("ALOCA_BLOQUEIO_MRP"), Texto(QStringLiteral("N"), 1))
                     .valor(QStringLiteral("ALOCA_BLOQUEADO"), Texto(bloqueado ? QStringLiteral("S") : QStringLiteral("N"), 1))
                     .valor(QStringLiteral("ALOCA_GENERICO"), Texto(uso, 1))
                     .valor(QStringLiteral("ALOCA_UNICO"), Texto(QStringLiteral("N"), 1))
                     .valor(QStringLiteral("ALOCA_PERM_ITENS"), Texto(QStringLiteral("S"), 1))
                     .valor(QStringLiteral("ALOCA_MAX_ITENS"), Texto(QStringLiteral("00000"), 5))
                     .valor(QStringLiteral("ALOCA_PERM_LOTES"), Texto(QStringLiteral("S"), 1))
                     .valor(QStringLiteral("ALOCA_MAX_LOTES"), Texto(QStringLiteral("00000"), 5))
                     .valor(QStringLiteral("ALOCA_MAX_PESO"), Inteiro(0))
                     .valor(QStringLiteral("ALOCA_MAX_VOLUME"), Inteiro(0))
                     .valor(QStringLiteral("ALOCA_MAX_AREA"), Inteiro(0))
                     .valor(QStringLiteral("ALOCA_STATUS"), Texto(status, 1))
                     .sql(m_servidor));
    return *this;
}

// Inserts only the rows that are missing. ENGAITCD is looked up by code alone, ENGAITDT by
// company, unit and code. Calling item again, or for an item already known in another unit,
// therefore adds at most the per-unit row.
MontaEstoque &MontaEstoque::item(const QString &codigo)
{
    // True when the select finds at least one row.
    const auto existe = [&](const Comando &c) { return !m_db.openRecordset(c.sql(m_servidor)).eof(); };
    if (!existe(Comando::selecao(QStringLiteral("AITCD_COD_ITEM"), QStringLiteral("ENGAITCD"))
                    .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(codigo, 16))))
        m_db.execute(Comando::insercao(QStringLiteral("ENGAITCD"))
                         .valor(QStringLiteral("AITCD_COD_ITEM"), Texto(codigo, 16))
                         .valor(QStringLiteral("AITCD_COD_PONTE"), Texto(codigo, 16))
                         .valor(QStringLiteral("AITCD_DESCRICAO"), Texto(QStringLiteral("ITEM DE TESTE ") + codigo.trimmed(), 55))
                         .valor(QStringLiteral("AITCD_UNID_MEDIDA"), Texto(QStringLiteral("UN"), 4))
                         .valor(QStringLiteral("AITCD_STS_DOCUM"), Texto(QStringLiteral("AT"), 2))
                         .sql(m_servidor));
    if (!existe(Comando::selecao(QStringLiteral("AITDT_COD_ITEM"), QStringLiteral("ENGAITDT"))
                    .onde(QStringLiteral("AITDT_EMPRESA"), Texto(m_empresa, 2))
                    .onde(QStringLiteral("AITDT_UNIDADE"), Texto(m_unidade, 8))
                    .onde(QStringLiteral("AITDT_COD_ITEM"), Texto(codigo, 16))))
        m_db.execute(Comando::insercao(QStringLiteral("ENGAITDT"))
                         .valor(QStringLiteral("AITDT_EMPRESA"), Texto(m_empresa, 2))
                         .valor(QStringLiteral("AITDT_UNIDADE"), Texto(m_unidade, 8))
                         .valor(QStringLiteral("AITDT_COD_ITEM"), Texto(codigo, 16))
                         .valor(QStringLiteral("AITDT_PROCEDENCIA"), Texto(QStringLiteral("N"), 1))
                         .sql(m_servidor));
    return *this;
}

// No existing row is looked for, so each call inserts one ADMAESTQ row. 'quantidade' must be a
// decimal written with a point, such as "10.500", because the result of Decimal::lePonto is
// dereferenced. 'dataEntrada' fills an 8-character column.
MontaEstoque &MontaEstoque::saldo(const QString &item, const QString &local, const QString &lote,
                                  const QString &quantidade, const QString &dataEntrada)
{
    m_db.execute(Comando::insercao(QStringLiteral("ADMAESTQ"))
                     .valor(QStringLiteral("AESTQ_EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("AESTQ_UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("AESTQ_COD_ITEM"), Texto(item, 16))
                     .valor(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(local, 10))
                     .valor(QStringLiteral("AESTQ_LOTE"), Texto(lote, 15))
                     .valor(QStringLiteral("AESTQ_DATA_ENTRADA"), Texto(dataEntrada, 8))
                     .valor(QStringLiteral("AESTQ_QTD_ESTOQUE"), Numero(*Decimal::lePonto(quantidade), 18, 3))
                     .sql(m_servidor));
    return *this;
}

// Writes the unit's GRLAPADM row with the two 5-character document codes.
MontaEstoque &MontaEstoque::parametros(const QString &saida, const QString &entrada)
{
    m_db.execute(Comando::insercao(QStringLiteral("GRLAPADM"))
                     .valor(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("DOC_TRNF_SAILO"), Texto(saida, 5))
                     .valor(QStringLiteral("DOC_TRNF_ENTLO"), Texto(entrada, 5))
                     .sql(m_servidor));
    return *this;
}

MontaEstoque &MontaEstoque::documento(const QString &codigo, const QString &descricao, const QString &sinal,
                                      const QString &generico, const QString &estatistica)
{
    m_db.execute(Comando::insercao(QStringLiteral("GRLADOCU"))
                     .valor(QStringLiteral("ADOCU_EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("ADOCU_UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("ADOCU_CODIGO"), Texto(codigo, 5))
                     .valor(QStringLiteral("ADOCU_DESCRICAO"), Texto(descricao, 40))
                     .valor(QStringLiteral("ADOCU_SINAL"), Texto(sinal, 1))
                     .valor(QStringLiteral("ADOCU_GENERICO"), Texto(generico, 1))
                     .valor(QStringLiteral("ADOCU_ESTATISTICA"), Texto(estatistica, 1))
                     .sql(m_servidor));
    return *this;
}

// Adds a GRLALOCK row on ENGAITCD. The key, user and program are padded with blanks to 80, 15 and
// 40 characters and spliced into the SQL text as given.
void insereTrava(const TestDatabase &tdb, dao::Database &db, const char *usuario, const char *item, const char *programa)
{
    tdb.runSql(db, QStringLiteral("INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, "
                                  "ALOCK_PROGRAMA) VALUES ('ENGAITCD', '%1', '%2', '%3');")
                       .arg(QString::fromLatin1(item).leftJustified(80, QLatin1Char(' ')),
                            QString::fromLatin1(usuario).leftJustified(15, QLatin1Char(' ')),
                            QString::fromLatin1(programa).leftJustified(40, QLatin1Char(' '))));
}

// Each entry reads "matricula/programa" with both parts trimmed, sorted by user and then by
// program.
QStringList travas(dao::Database &db)
{
    QStringList out;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT ALOCK_MATRICULA, ALOCK_PROGRAMA FROM GRLALOCK ORDER BY ALOCK_MATRICULA, ALOCK_PROGRAMA"));
    for (; !rs.eof(); rs.moveNext())
        out << rs.text("ALOCK_MATRICULA").trimmed() + QLatin1Char('/') + rs.text("ALOCK_PROGRAMA").trimmed();
    return out;
}

QString saldo(dao::Database &db, const QString &item, const QString &local, const QString &lote, const QString &empresa,
              const QString &unidade)
{
    // The SQL is always built for the PostgreSQL dialect, whatever the engine.
    const dao::Recordset rs = db.openRecordset(Comando::selecao(QStringLiteral("AESTQ_QTD_ESTOQUE"), QStringLiteral("ADMAESTQ"))
                                                   .onde(QStringLiteral("AESTQ_EMPRESA"), Texto(empresa, 2))
                                                   .onde(QStringLiteral("AESTQ_UNIDADE"), Texto(unidade, 8))
                                                   .onde(QStringLiteral("AESTQ_COD_ITEM"), Texto(item, 16))
                                                   .onde(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(local, 10))
                                                   .onde(QStringLiteral("AESTQ_LOTE"), Texto(lote, 15))
                                                   .sql(QStringLiteral("POSTGRESQL")));
    // An empty string means no row exists for the key. Otherwise the value is rounded to 3 places
    // and written with 3 decimals.
    if (rs.eof())
        return {};
    return Decimal::deValor(rs.value(0)).arredondado(3).textoSQL(3);
}

namespace {

// Keys join their parts with '|', as in "01|UNID|ITEM|LOCAL|LOTE".
QString junta(const QStringList &partes) { return partes.join(QLatin1Char('|')); }

// One journal row: its rounded quantity, its sign text and its hour text.
struct LinhaDiario {
    Decimal quantidade;
    QString sinal;
    QString hora;
};

}   // namespace

FotoEstoque fotografaEstoque(dao::Database &db)
{
    FotoEstoque f;
    dao::Recordset s = db.openRecordset(QStringLiteral(
        "SELECT AESTQ_EMPRESA, AESTQ_UNIDADE, AESTQ_COD_ITEM, AESTQ_LOCALIZACAO, AESTQ_LOTE, AESTQ_QTD_ESTOQUE FROM ADMAESTQ"));
    // Rows with the same five-part key add up, so two balance rows of 3 and 2 give 5 for that key.
    for (; !s.eof(); s.moveNext())
        f.saldos[junta({s.text(0), s.text(1), s.text(2), s.text(3), s.text(4)})] += Decimal::deValor(s.value(5)).arredondado(3);
    dao::Recordset d = db.openRecordset(QStringLiteral(
        "SELECT ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_COD_ITEM, ATRNS_LOCALIZACAO, ATRNS_LOTE, ATRNS_QTD_ESTOQUE FROM ADMATRNS"));
    // The journal is summed by the same five fields as the balances. For one key, entries of +10
    // and -4 total 6.
    for (; !d.eof(); d.moveNext())
        f.diario[junta({d.text(0), d.text(1), d.text(2), d.text(3), d.text(4)})] += Decimal::deValor(d.value(5)).arredondado(3);
    return f;
}

QStringList verificaInvariantes(dao::Database &db, const FotoEstoque &inicio)
{
    QStringList quebras;
    const FotoEstoque agora = fotografaEstoque(db);

    std::set<QString> chaves;
    // The keys of all four maps are merged, so a key that appeared or vanished since the snapshot
    // is checked too, with its absent side read as Decimal().
    for (const auto *m : {&inicio.saldos, &inicio.diario, &agora.saldos, &agora.diario})
        for (const auto &[k, v] : *m)
            chaves.insert(k);
    auto valor = [](const std::map<QString, Decimal> &m, const QString &k) {
        const auto it = m.find(k);
        return it == m.end() ? Decimal() : it->second;
    };
    for (const QString &k : chaves) {
        const Decimal mudancaSaldo = valor(agora.saldos, k) - valor(inicio.saldos, k);
        const Decimal mudancaDiario = valor(agora.diario, k) - valor(inicio.diario, k);
        // The balance must move exactly as the journal did. A balance going from 10 to 7 passes
        // only if the journal total for that key also fell by 3.
        if (mudancaSaldo != mudancaDiario)
            quebras << QStringLiteral("saldo de %1 mudou %2, diário %3").arg(k, mudancaSaldo.paraTexto(), mudancaDiario.paraTexto());
        const auto it = agora.saldos.find(k);
        // Every balance row present now must be positive; zero or negative ones are reported.
        if (it != agora.saldos.end() && it->second.sinal() <= 0)
            quebras << QStringLiteral("saldo de %1 em %2").arg(k, it->second.paraTexto());
    }

    // The journal by its key, for the pairing rows.
    std::map<QString, LinhaDiario> diario;
    dao::Recordset d = db.openRecordset(QStringLiteral(
        "SELECT ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, "
        "ATRNS_LOTE, ATRNS_QTD_ESTOQUE, ATRNS_SINAL, ATRNS_HORA FROM ADMATRNS"));
    // This key adds the document and its number to the five fields. A later row with the same key
    // overwrites the earlier one.
    for (; !d.eof(); d.moveNext())
        diario[junta({d.text(0), d.text(1), d.text(2), d.text(3), d.text(4), d.text(5), d.text(6)})] =
            LinhaDiario{Decimal::deValor(d.value(7)).arredondado(3), d.text(8), d.text(9)};
    // Requires a journal row under 'chave' with quantity 'q', the given sign, and an hour ending
    // in 'sufixo'. A missing row and a differing row are reported separately.
    auto confere = [&](const QString &chave, const Decimal &q, const QString &sinal, const QString &sufixo, const QString &par) {
        const auto it = diario.find(chave);
        if (it == diario.end())
            quebras << QStringLiteral("%1 sem lançamento %2").arg(par, chave);
        else if (it->second.quantidade != q || it->second.sinal != sinal || !it->second.hora.endsWith(sufixo))
            quebras << QStringLiteral("%1 difere do lançamento %2").arg(par, chave);
    };
    dao::Recordset f = db.openRecordset(QStringLiteral(
        "SELECT ATRNF_EMPRESA, ATRNF_UNIDADE, ATRNF_COD_ITEM, ATRNF_DOCUMENTO_O, ATRNF_NUM_DOCUM_O, ATRNF_LOCAL_O, ATRNF_LOTE_O, "
        "ATRNF_DOCUMENTO_D, ATRNF_NUM_DOCUM_D, ATRNF_LOCAL_D, ATRNF_LOTE_D, ATRNF_QTD_ESTOQUE FROM ADMATRNF"));
    // Each ADMATRNF transfer of q = 4 needs an origin journal row of -4, sign "-", hour ending
    // "00-0", and a destination row of 4, sign "+", hour ending "01-0".
    for (; !f.eof(); f.moveNext()) {
        const Decimal q = Decimal::deValor(f.value(11)).arredondado(3);
        const QString par = QStringLiteral("ADMATRNF ") + f.text(4);
        confere(junta({f.text(0), f.text(1), f.text(2), f.text(3), f.text(4), f.text(5), f.text(6)}), -q, QStringLiteral("-"), QStringLiteral("00-0"), par);
        confere(junta({f.text(0), f.text(1), f.text(2), f.text(7), f.text(8), f.text(9), f.text(10)}), q, QStringLiteral("+"), QStringLiteral("01-0"), par);
    }
    dao::Recordset t = db.openRecordset(QStringLiteral(
        "SELECT ATRIT_EMPRESA, ATRIT_UNIDADE, ATRIT_COD_ITEM_O, ATRIT_DOCUMENTO_O, ATRIT_NUM_DOCUM_O, ATRIT_LOCAL_O, ATRIT_LOTE_O, "
        "ATRIT_COD_ITEM_D, ATRIT_DOCUMENTO_D, ATRIT_NUM_DOCUM_D, ATRIT_LOCAL_D, ATRIT_LOTE_D, ATRIT_QTD_ESTOQUE FROM ADMATRIT"));
    // ADMATRIT rows are checked the same way, but origin and destination may name different items
    // (fields 2 and 7).
    for (; !t.eof(); t.moveNext()) {
        const Decimal q = Decimal::deValor(t.value(12)).arredondado(3);
        const QString par = QStringLiteral("ADMATRIT ") + t.text(4);
        confere(junta({t.text(0), t.text(1), t.text(2), t.text(3), t.text(4), t.text(5), t.text(6)}), -q, QStringLiteral("-"), QStringLiteral("00-0"), par);
        confere(junta({t.text(0), t.text(1), t.text(7), t.text(8), t.text(9), t.text(10), t.text(11)}), q, QStringLiteral("+"), QStringLiteral("01-0"), par);
    }
    // An empty list means every rule held.
    return quebras;
}

}   // namespace zq::test

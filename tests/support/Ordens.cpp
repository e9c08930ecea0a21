/*
 * Writes expedition orders (ORDEMEXP) and their lines (ORDEMEXPNF) for tests, together with the
 * partner and item rows they point to, and reads those tables back as text. ConstrutorOrdens keeps
 * the connection and the server kind. Its grava calls cadastros first, so the depositor, client,
 * carrier and each line's item exist. It then inserts the order row and one row per line, all
 * under the number from OrdemTeste::numero. Registry rows are written once, because existe records
 * in m_feitos every lookup that found or wrote a row. LinhasOrdens and LinhasItensOrdens render
 * whole tables in key order, so tests can compare them line by line.
 */
#include "Ordens.h"

#include "core/db/Comando.h"

#include <stdexcept>

namespace zq::test {

namespace {

// Reads a dot-decimal text such as "1.000" through Decimal::lePonto. Any text it rejects throws
// invalid_argument with that text in the message, so a bad number in a test stops the write at
// that statement.
Decimal decimalDe(const QString &texto)
{
    const std::optional<Decimal> d = Decimal::lePonto(texto);
    if (!d)
        throw std::invalid_argument("not a number: " + texto.toStdString());
    return *d;
}

// Each row becomes its fields in column order, joined by '|'. A null field is written as NULL,
// which sets it apart from an empty text: a row of "01", null and "X" gives "01|NULL|X".
QStringList linhas(dao::Database &db, const QString &sql)
{
    dao::Recordset rs = db.openRecordset(sql);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.fieldCount(); ++i)
            campos << (rs.isNull(rs.fieldName(i)) ? QStringLiteral("NULL") : rs.text(i));
        out << campos.join(QLatin1Char('|'));
    }
    return out;
}

}   // namespace

// Only these four fields are set. The line's other fields keep the values the struct's
// initializers give them.
LinhaTeste LinhaTeste::de(const QString &linha, const QString &item, const QString &quantidade, const QString &valor)
{
    LinhaTeste l;
    l.linha = linha;
    l.item = item;
    l.quantidade = quantidade;
    l.valor = valor;
    return l;
}

OrdemTeste OrdemTeste::nota(const QString &notaFiscal, const QString &depositante)
{
    OrdemTeste o;
    o.notaFiscal = notaFiscal;
    o.depositante = depositante;
    o.linhas.push_back(LinhaTeste::de(QStringLiteral("01"), QStringLiteral("ITEM1"), QStringLiteral("1.000")));
    o.linhas.push_back(LinhaTeste::de(QStringLiteral("02"), QStringLiteral("ITEM2"), QStringLiteral("2.000")));
    return o;
}

// An explicit numeroOE is used as given. Otherwise the depositor is fitted to five characters
// (left-padded with zeros, cut when longer) and followed by characters 6 to 10 of the note padded
// to ten. Depositor "1" and note "123" give "00001" + "00123" = "0000100123".
QString OrdemTeste::numero() const
{
    if (!numeroOE.isEmpty())
        return numeroOE;
    return depositante.rightJustified(5, QLatin1Char('0'), true) + notaFiscal.rightJustified(10, QLatin1Char('0')).mid(5, 5);
}

// The database is held by reference, so it must outlive the builder. The server text is passed to
// every statement's sql(), so the SQL is built for that kind of server.
ConstrutorOrdens::ConstrutorOrdens(dao::Database &db, const QString &servidor) : m_db(db), m_servidor(servidor) {}

// A lookup already known to find a row answers without a query. Otherwise it runs, and it is
// remembered only when it returns rows, so a row that is absent now is looked up again on the next
// call.
bool ConstrutorOrdens::existe(const QString &sql)
{
    if (m_feitos.count(sql))
        return true;
    if (m_db.openRecordset(sql).isEmpty())
        return false;
    m_feitos.insert(sql);
    return true;
}

// Writes a SUPAEMPR row only when none exists for the type and code. The name fills both the legal
// and the short name, and the address fields are fixed.
ConstrutorOrdens &ConstrutorOrdens::parceiro(const QString &tipo, const QString &codigo, const QString &nome)
{
    const QString chave = Comando::selecao(QStringLiteral("AEMPR_CODIGO"), QStringLiteral("SUPAEMPR"))
                              .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, 1))
                              .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, 5))
                              .sql(m_servidor);
    if (existe(chave))
        return *this;
    m_db.execute(Comando::insercao(QStringLiteral("SUPAEMPR"))
                     .valor(QStringLiteral("AEMPR_TIPO"), Texto(tipo, 1))
                     .valor(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, 5))
                     .valor(QStringLiteral("AEMPR_RAZAO_SOCIAL"), Texto(nome, 55))
                     .valor(QStringLiteral("AEMPR_NOME_ABREV"), Texto(nome, 20))
                     .valor(QStringLiteral("AEMPR_STATUS"), Texto(QStringLiteral("AT"), 2))
                     .valor(QStringLiteral("AEMPR_RUA_AV"), Texto(QStringLiteral("RUA DAS FLORES"), 40))
                     .valor(QStringLiteral("AEMPR_NRO"), Numero(Decimal(100), 5, 0))
                     .valor(QStringLiteral("AEMPR_BAIRRO_DIST"), Texto(QStringLiteral("CENTRO"), 30))
                     .valor(QStringLiteral("AEMPR_CEP"), Numero(Decimal(1310100), 8, 0))
                     .valor(QStringLiteral("AEMPR_CIDADE"), Texto(QStringLiteral("SAO PAULO"), 30))
                     .valor(QStringLiteral("AEMPR_ESTADO"), Texto(QStringLiteral("SP"), 2))
                     .valor(QStringLiteral("AEMPR_PAIS"), Texto(QStringLiteral("BR"), 2))
                     .sql(m_servidor));
    // Recording the lookup lets the next call for the same partner skip both the query and the
    // insert.
    m_feitos.insert(chave);
    return *this;
}

ConstrutorOrdens &ConstrutorOrdens::depositante(const QString &codigo, const QString &nome)
{
    return parceiro(QStringLiteral("D"), codigo, nome);
}

ConstrutorOrdens &ConstrutorOrdens::transportadora(const QString &codigo, const QString &nome)
{
    return parceiro(QStringLiteral("T"), codigo, nome);
}

// ENGAITCD is checked by the item code alone. VNDADFIT is written only when a net weight is given,
// and that weight serves as both the net and the gross weight. An item that already exists is left
// untouched, so a weight passed for it later adds no fiscal row.
ConstrutorOrdens &ConstrutorOrdens::item(const QString &codigo, const QString &pesoLiquido)
{
    const QString chave = Comando::selecao(QStringLiteral("AITCD_COD_ITEM"), QStringLiteral("ENGAITCD"))
                              .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(codigo, 16))
                              .sql(m_servidor);
    if (existe(chave))
        return *this;
    m_db.execute(Comando::insercao(QStringLiteral("ENGAITCD"))
                     .valor(QStringLiteral("AITCD_COD_ITEM"), Texto(codigo, 16))
                     .valor(QStringLiteral("AITCD_COD_PONTE"), Texto(codigo, 16))
                     .valor(QStringLiteral("AITCD_DESCRICAO"), Texto(QStringLiteral("ITEM DE TESTE ") + codigo.trimmed(), 55))
                     .valor(QStringLiteral("AITCD_UNID_MEDIDA"), Texto(QStringLiteral("UN"), 4))
                     .valor(QStringLiteral("AITCD_STS_DOCUM"), Texto(QStringLiteral("AT"), 2))
                     .valor(QStringLiteral("AITCD_VOLUME"), Numero(Decimal::deUnidades(6, 3), 18, 3))
                     .valor(QStringLiteral("AITCD_PESO"), Numero(Decimal(5), 18, 3))
                     .valor(QStringLiteral("AITCD_AREA"), Numero(Decimal::deUnidades(250, 3), 18, 3))
                     .sql(m_servidor));
    if (!pesoLiquido.isEmpty())
        m_db.execute(Comando::insercao(QStringLiteral("VNDADFIT"))
                         .valor(QStringLiteral("ADFIT_COD_ITEM"), Texto(codigo, 16))
                         .valor(QStringLiteral("ADFIT_DESCRICAO"), Texto(QStringLiteral("ITEM DE TESTE ") + codigo.trimmed(), 55))
                         .valor(QStringLiteral("ADFIT_PESO_LIQUIDO"), Numero(decimalDe(pesoLiquido), 18, 3))
                         .valor(QStringLiteral("ADFIT_PESO_BRUTO"), Numero(decimalDe(pesoLiquido), 18, 3))
                         .sql(m_servidor));
    m_feitos.insert(chave);
    return *this;
}

// Registers depositor type "D", the client under the order's own client type, carrier type "T",
// and each line's item with its fiscal weight. An item repeated over several lines is written
// once, because of existe.
ConstrutorOrdens &ConstrutorOrdens::cadastros(const OrdemTeste &o)
{
    depositante(o.depositante);
    parceiro(o.tipoCliente, o.cliente, QStringLiteral("CLIENTE TESTE"));
    transportadora(o.transportadora);
    for (const LinhaTeste &l : o.linhas)
        item(l.item, l.pesoFiscal);
    return *this;
}

// The registry rows are written first, so the order points to partners and items that already
// exist. The number is computed once and shared by the order and all its lines. DATA_ENCERRA_OE is
// NULL while encerramento is an invalid date.
ConstrutorOrdens &ConstrutorOrdens::grava(const OrdemTeste &o)
{
    cadastros(o);
    const QString numeroOE = o.numero();
    m_db.execute(Comando::insercao(QStringLiteral("ORDEMEXP"))
                     .valor(QStringLiteral("EMPRESA"), Texto(o.empresa, 2))
                     .valor(QStringLiteral("UNIDADE"), Texto(o.unidade, 8))
                     .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                     .valor(QStringLiteral("DEPOSITANTE"), Codigo(o.depositante, 5))
                     .valor(QStringLiteral("NUMERO_OE"), Texto(numeroOE, 10))
                     .valor(QStringLiteral("TIPO_EMPRESA"), Texto(o.tipoCliente, 1))
                     .valor(QStringLiteral("COD_EMPRESA"), Codigo(o.cliente, 5))
                     .valor(QStringLiteral("TIPO_TRANS"), Texto(QStringLiteral("T"), 1))
                     .valor(QStringLiteral("TRANSPORTADORA"), Codigo(o.transportadora, 5))
                     .valor(QStringLiteral("TIPO_REDES"), Texto(QStringLiteral("T"), 1))
                     .valor(QStringLiteral("REDESPACHO"), Codigo(o.redespacho, 5))
                     .valor(QStringLiteral("END_ENTR_PEDIDO"), Texto(o.endereco, 2))
                     .valor(QStringLiteral("MATR_EMISSAO_OE"), Texto(o.matricula, 15))
                     .valor(QStringLiteral("DATA_EMISSAO_OE"), Data(o.emissao))
                     .valor(QStringLiteral("MATR_IMPORTA_OE"), Texto(o.matricula, 15))
                     .valor(QStringLiteral("DATA_IMPORTA_OE"), DataHora(o.importacao))
                     .valor(QStringLiteral("MATR_ENCERRA_OE"), Texto(o.matriculaEncerra, 15))
                     .valor(QStringLiteral("LOCAL_ESTOQUE"), Texto(o.localEstoque, 10))
                     .valor(QStringLiteral("STATUS_OE"), Texto(o.status, 1))
                     .valor(QStringLiteral("NUMERO_NFF"), Codigo(o.notaFiscal, 10))
                     .valor(QStringLiteral("DATA_ENCERRA_OE"), o.encerramento.isValid() ? DataHora(o.encerramento) : Valor::Nulo())
                     .sql(m_servidor));
    // A line whose weight, quantity or value text is not a number throws here, after the order row
    // and any earlier lines have been written. The line number fills both LINHA_OE and LINHA_NFF,
    // and the order fields are empty texts.
    for (const LinhaTeste &l : o.linhas)
        m_db.execute(Comando::insercao(QStringLiteral("ORDEMEXPNF"))
                         .valor(QStringLiteral("EMPRESA"), Texto(o.empresa, 2))
                         .valor(QStringLiteral("UNIDADE"), Texto(o.unidade, 8))
                         .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                         .valor(QStringLiteral("DEPOSITANTE"), Codigo(o.depositante, 5))
                         .valor(QStringLiteral("NUMERO_OE"), Texto(numeroOE, 10))
                         .valor(QStringLiteral("LINHA_OE"), Codigo(l.linha, 2))
                         .valor(QStringLiteral("LINHA_NFF"), Codigo(l.linha, 2))
                         .valor(QStringLiteral("COD_ITEM"), Texto(l.item, 16))
                         .valor(QStringLiteral("PESO_LIQ_ITEM"), Numero(decimalDe(l.pesoLiquido), 18, 3))
                         .valor(QStringLiteral("QUANTIDADE_OE"), Numero(decimalDe(l.quantidade), 18, 3))
                         .valor(QStringLiteral("VALOR_LINHA_NFF"), Numero(decimalDe(l.valor), 13, 2))
                         .valor(QStringLiteral("NUMERO_PEDIDO"), Texto(QString(), 10))
                         .valor(QStringLiteral("LINHA_PEDIDO"), Texto(QString(), 2))
                         .valor(QStringLiteral("ENTREGA_PEDIDO"), Texto(QString(), 3))
                         .valor(QStringLiteral("APLICACAO"), Texto(l.aplicacao, 15))
                         .sql(m_servidor));
    return *this;
}

// Sorted on the table's key columns, so the same rows always list in the same order and can be
// compared as a whole.
QStringList LinhasOrdens(dao::Database &db)
{
    return linhas(db, QStringLiteral("SELECT * FROM ORDEMEXP ORDER BY EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE"));
}

// Sorted like the orders, then by order line.
QStringList LinhasItensOrdens(dao::Database &db)
{
    return linhas(db, QStringLiteral("SELECT * FROM ORDEMEXPNF ORDER BY EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE"));
}

int ContaOrdens(dao::Database &db)
{
    return db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM ORDEMEXP")).value(0).toInt();
}

// Counts with the status taken as a one-character text. The dialect is "POSTGRESQL" for a Postgres
// connection and "SQLITE" for any other engine.
int ContaOrdens(dao::Database &db, const QString &status)
{
    return db.openRecordset(Comando::selecao(QStringLiteral("COUNT(*)"), QStringLiteral("ORDEMEXP"))
                                .onde(QStringLiteral("STATUS_OE"), Texto(status, 1))
                                .sql(db.engine() == dao::Engine::Postgres ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE")))
        .value(0)
        .toInt();
}

int ContaLinhasOrdens(dao::Database &db)
{
    return db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM ORDEMEXPNF")).value(0).toInt();
}

}   // namespace zq::test

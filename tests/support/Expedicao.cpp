/*
 * Builds shipping test data by writing rows through the statement builder, each value padded to
 * its column width, and reads some of those rows back as sorted text lines for assertions.
 * MontaExpedicao holds one connection, the server kind, the depositor, the company and the unit,
 * and each builder method returns the object so calls chain. Orders go through the held
 * ConstrutorOrdens, and services go through a MontaAtendimento made for each call. item() changes
 * the ADMAPEST and VNDAVITM rows after InsereItem with UPDATE statements, and confirmaNoRomaneio
 * changes rows that romaneio() writes, so each must come after the call that writes its rows or it
 * changes nothing. The reading functions filter by order number at most, never by company or
 * depositor.
 */
#include "Expedicao.h"

#include "ItemTeste.h"

#include "core/db/Comando.h"

namespace zq::test {

// The members are initialised in declaration order, and m_ordens, the last one, gets the same
// connection and server kind as every statement written here.
MontaExpedicao::MontaExpedicao(dao::Database &db, const QString &servidor, const QString &depositante,
                               const QString &empresa, const QString &unidade)
    : m_db(db), m_servidor(servidor), m_depositante(depositante), m_empresa(empresa), m_unidade(unidade),
      m_ordens(db, servidor)
{
}

MontaExpedicao &MontaExpedicao::item(const QString &codigo, const QString &localizacao, const QString &embalagem,
                                     const QString &pesoBruto)
{
    // ItemExemplo supplies the whole record; only the gross weight is replaced.
    itens::RegistroItem r = ItemExemplo(codigo);
    // The weight arrives as database text, such as the default "5.050", and is parsed before it is
    // stored in the record.
    r.pesoBruto = *Decimal::lePonto(pesoBruto);
    InsereItem(m_db, r, {m_empresa, m_unidade});
    // The server kind that every statement of this method is rendered for.
    const QString k = m_servidor;
    // Only a null QString deletes the ADMAPEST row. An empty but non-null string takes the other
    // branch and writes a blank location padded to 10.
    if (localizacao.isNull()) {
        m_db.execute(Comando::exclusao(QStringLiteral("ADMAPEST"))
                         .onde(QStringLiteral("APEST_EMPRESA"), Texto(m_empresa, 2))
                         .onde(QStringLiteral("APEST_UNIDADE"), Texto(m_unidade, 8))
                         .onde(QStringLiteral("APEST_COD_ITEM"), Texto(codigo, 16))
                         .sql(k));
    } else {
        // An UPDATE, not an INSERT: it relies on the row InsereItem wrote, and it touches nothing
        // if that row is missing.
        m_db.execute(Comando::alteracao(QStringLiteral("ADMAPEST"))
                         .valor(QStringLiteral("APEST_LOCALIZACAO"), Texto(localizacao, 10))
                         .onde(QStringLiteral("APEST_EMPRESA"), Texto(m_empresa, 2))
                         .onde(QStringLiteral("APEST_UNIDADE"), Texto(m_unidade, 8))
                         .onde(QStringLiteral("APEST_COD_ITEM"), Texto(codigo, 16))
                         .sql(k));
    }
    // The package size is stored as 4-character text; the int overload turns 12 into "0012" before
    // it gets here.
    m_db.execute(Comando::alteracao(QStringLiteral("VNDAVITM"))
                     .valor(QStringLiteral("AVITM_EMBALAGEM"), Texto(embalagem, 4))
                     .onde(QStringLiteral("AVITM_EMPRESA"), Texto(m_empresa, 2))
                     .onde(QStringLiteral("AVITM_UNIDADE"), Texto(m_unidade, 8))
                     .onde(QStringLiteral("AVITM_COD_ITEM"), Texto(codigo, 16))
                     .sql(k));
    return *this;
}

MontaExpedicao &MontaExpedicao::ordem(const QString &numero, std::initializer_list<Linha> linhas, bool encerrada,
                                      const QString &transportadora)
{
    // Fields that are not set here keep the defaults of OrdemTeste.
    OrdemTeste o;
    o.transportadora = transportadora;
    o.empresa = m_empresa;
    o.unidade = m_unidade;
    o.depositante = m_depositante;
    o.numeroOE = numero;
    // The invoice number is the last 10 characters of the order number, left-padded with zeros:
    // "0000000001" stays as it is, "123" becomes "0000000123", and a 12-character number loses its
    // first two characters.
    o.notaFiscal = numero.right(10).rightJustified(10, QLatin1Char('0'));
    // A closed order gets status "E", a closing user and a fixed closing time; an open order keeps
    // the defaults for all three.
    if (encerrada) {
        o.status = QStringLiteral("E");
        o.matriculaEncerra = QStringLiteral("DEMO");
        o.encerramento = QDateTime(QDate(2024, 3, 2), QTime(18, 0));
    }
    // Lines are numbered in list order from "01": the third line is "03". Past 99 the number grows
    // to three digits, because rightJustified does not truncate by default.
    int n = 0;
    for (const Linha &l : linhas) {
        LinhaTeste t = LinhaTeste::de(QString::number(++n).rightJustified(2, QLatin1Char('0')), QString::fromLatin1(l.item),
                                      QString::fromLatin1(l.quantidade));
        t.pesoFiscal.clear();   // the item's own rows are written by item()
        o.linhas.push_back(t);
    }
    // The order and all of its lines are handed to the order builder in one call.
    m_ordens.grava(o);
    return *this;
}

MontaExpedicao &MontaExpedicao::atendimento(const QString &numero, const QStringList &ordens, atendimento::Estado estado)
{
    // Built with the same connection, depositor, company and unit as this builder. Each ordem()
    // call adds one of the given orders, in list order.
    MontaAtendimento m(m_db, m_servidor, numero, estado, m_depositante, m_empresa, m_unidade);
    for (const QString &o : ordens)
        m.ordem(o);
    return *this;
}

MontaExpedicao &MontaExpedicao::volume(const QString &ordem, const QString &numero, const QString &item,
                                       const QString &quantidade, const QString &pesoBruto)
{
    // The key columns here (company, unit, depositor type "D", depositor, order, volume number)
    // are the same ones vinculo() writes, so a tie matches the volume made with the same order and
    // number. Quantity and weight are stored as numbers of scale 3.
    m_db.execute(Comando::insercao(QStringLiteral("ORDEMEXPVOL"))
                     .valor(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                     .valor(QStringLiteral("DEPOSITANTE"), Codigo(m_depositante, 5))
                     .valor(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                     .valor(QStringLiteral("NUMERO_VOLUME"), Codigo(numero, 5))
                     .valor(QStringLiteral("COD_ITEM"), Texto(item, 16))
                     .valor(QStringLiteral("PESO_BRT_ITEM"), Numero(*Decimal::lePonto(pesoBruto), 18, 3))
                     .valor(QStringLiteral("QTD_VOLUME_OE"), Numero(*Decimal::lePonto(quantidade), 18, 3))
                     .valor(QStringLiteral("MATR_EMISSAO_VOL"), Texto(QStringLiteral("OUTRO"), 15))
                     .valor(QStringLiteral("DATA_EMISSAO_VOL"), DataHora(QDateTime(QDate(2024, 3, 1), QTime(10, 0))))
                     .sql(m_servidor));
    return *this;
}

MontaExpedicao &MontaExpedicao::vinculo(const QString &ordem, const QString &numero)
{
    // Writes only the key of the volume; no other column is set.
    m_db.execute(Comando::insercao(QStringLiteral("ORDEMEXPVOLVV"))
                     .valor(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                     .valor(QStringLiteral("DEPOSITANTE"), Codigo(m_depositante, 5))
                     .valor(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                     .valor(QStringLiteral("NUMERO_VOLUME"), Codigo(numero, 5))
                     .sql(m_servidor));
    return *this;
}

MontaExpedicao &MontaExpedicao::observacao(const QString &ordem, const QStringList &linhas)
{
    // An empty list writes no rows. Each text is cut or padded to 55, and LINHA is the 1-based
    // position in the list.
    for (int i = 0; i < linhas.size(); ++i)
        m_db.execute(Comando::insercao(QStringLiteral("ORDEMEXPOBS"))
                         .valor(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                         .valor(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                         .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                         .valor(QStringLiteral("DEPOSITANTE"), Codigo(m_depositante, 5))
                         .valor(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                         .valor(QStringLiteral("LINHA"), Codigo(QString::number(i + 1), 2))
                         .valor(QStringLiteral("OBSERVACAO"), TextoLivre(linhas.at(i), 55))
                         .sql(m_servidor));
    return *this;
}

MontaExpedicao &MontaExpedicao::enderecoAlternativo(const QString &cliente, const QString &endereco, const QString &cidade,
                                                    const QString &uf, const QString &tipo)
{
    // Only the type, client, address number, city and state vary; street, number, district,
    // postcode and country are fixed, and the complement is blank.
    m_db.execute(Comando::insercao(QStringLiteral("SUPAENDR"))
                     .valor(QStringLiteral("AENDR_TIPO_EMPR"), Texto(tipo, 1))
                     .valor(QStringLiteral("AENDR_CODIGO"), Codigo(cliente, 5))
                     .valor(QStringLiteral("AENDR_NUM_ENDER"), Codigo(endereco, 2))
                     .valor(QStringLiteral("AENDR_RUA_AV"), Texto(QStringLiteral("RUA DA ENTREGA"), 40))
                     .valor(QStringLiteral("AENDR_NRO"), Inteiro(100))
                     .valor(QStringLiteral("AENDR_COMPL"), Texto(QString(), 10))
                     .valor(QStringLiteral("AENDR_BAIRRO_DIST"), Texto(QStringLiteral("CENTRO"), 30))
                     .valor(QStringLiteral("AENDR_CEP"), Inteiro(24020000))
                     .valor(QStringLiteral("AENDR_CIDADE"), Texto(cidade, 30))
                     .valor(QStringLiteral("AENDR_ESTADO"), Texto(uf, 2))
                     .valor(QStringLiteral("AENDR_PAIS"), Texto(QStringLiteral("BR"), 2))
                     .sql(m_servidor));
    return *this;
}

MontaExpedicao &MontaExpedicao::romaneio(const QString &numero, const QStringList &ordens, const DatasManifesto &datas,
                                         const QString &transportadora)
{
    // An invalid date becomes NULL, so the default DatasManifesto writes NULL in all three date
    // columns of the header.
    const auto data = [](const QDateTime &d) { return d.isValid() ? DataHora(d) : Valor::Nulo(); };
    // The same time stamps the header's emission and the association date of every detail row.
    const QDateTime emissao(QDate(2024, 3, 5), QTime(9, 0));
    m_db.execute(Comando::insercao(QStringLiteral("ROMANEIO"))
                     .valor(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                     .valor(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                     .valor(QStringLiteral("ROMANEIO"), Codigo(numero, 10))
                     .valor(QStringLiteral("TIPO_TRANS"), Texto(QStringLiteral("T"), 1))
                     .valor(QStringLiteral("TRANSPORTADORA"), Codigo(transportadora, 5))
                     .valor(QStringLiteral("MATR_EMISSAO"), Texto(QStringLiteral("OUTRO"), 15))
                     .valor(QStringLiteral("DATA_EMISSAO"), DataHora(emissao))
                     .valor(QStringLiteral("MATR_IMPRESSAO"), Texto(QString(), 15))
                     .valor(QStringLiteral("DATA_IMPRESSAO"), data(datas.impressao))
                     .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(QString(), 15))
                     .valor(QStringLiteral("DATA_CONFIRMACAO"), data(datas.confirmacao))
                     .valor(QStringLiteral("MATR_ENCERRAMENTO"), Texto(QString(), 15))
                     .valor(QStringLiteral("DATA_ENCERRAMENTO"), data(datas.encerramento))
                     .sql(m_servidor));
    // One detail row for each order, with the header's manifest number and carrier.
    // DATA_CONFIRMACAO is not written, so it stays unset until confirmaNoRomaneio sets it.
    for (const QString &o : ordens) {
        m_db.execute(Comando::insercao(QStringLiteral("ROMANEIODET"))
                         .valor(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                         .valor(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                         .valor(QStringLiteral("ROMANEIO"), Codigo(numero, 10))
                         .valor(QStringLiteral("TIPO_TRANS"), Texto(QStringLiteral("T"), 1))
                         .valor(QStringLiteral("TRANSPORTADORA"), Codigo(transportadora, 5))
                         .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                         .valor(QStringLiteral("DEPOSITANTE"), Codigo(m_depositante, 5))
                         .valor(QStringLiteral("NUMERO_OE"), Texto(o, 10))
                         .valor(QStringLiteral("MATR_ASSOCIACAO_AT"), Texto(QStringLiteral("OUTRO"), 15))
                         .valor(QStringLiteral("DATA_ASSOCIACAO_AT"), DataHora(emissao))
                         .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(QString(), 15))
                         .sql(m_servidor));
    }
    return *this;
}

MontaExpedicao &MontaExpedicao::confirmaNoRomaneio(const QString &ordem, const QDateTime &quando)
{
    // Matches by company, unit, depositor and order, without the manifest number, so an order held
    // by two manifests has both of its rows confirmed.
    m_db.execute(Comando::alteracao(QStringLiteral("ROMANEIODET"))
                     .valor(QStringLiteral("DATA_CONFIRMACAO"), DataHora(quando))
                     .onde(QStringLiteral("EMPRESA"), Texto(m_empresa, 2))
                     .onde(QStringLiteral("UNIDADE"), Texto(m_unidade, 8))
                     .onde(QStringLiteral("DEPOSITANTE"), Codigo(m_depositante, 5))
                     .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                     .sql(m_servidor));
    return *this;
}

// Covers every detail row of every company. The order number is trimmed, but the manifest number
// is kept as stored.
QStringList OrdensEmRomaneios(dao::Database &db)
{
    QStringList out;
    for (dao::Recordset rs = db.openRecordset(Comando::selecao(QStringLiteral("ROMANEIO, NUMERO_OE"), QStringLiteral("ROMANEIODET"))
                                                  .resto(QStringLiteral("ORDER BY ROMANEIO, NUMERO_OE"))
                                                  .sql());
         !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("ROMANEIO")) + QLatin1Char(' ') + rs.text(QStringLiteral("NUMERO_OE")).trimmed();
    return out;
}

// Returns the header numbers untrimmed, as stored.
QStringList Romaneios(dao::Database &db)
{
    QStringList out;
    for (dao::Recordset rs = db.openRecordset(
             Comando::selecao(QStringLiteral("ROMANEIO"), QStringLiteral("ROMANEIO")).resto(QStringLiteral("ORDER BY ROMANEIO")).sql());
         !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("ROMANEIO"));
    return out;
}

// Filters by order number only. The text keeps any padding the column stores.
QStringList ObservacoesDaOrdem(dao::Database &db, const QString &ordem)
{
    const QString sql = Comando::selecao(QStringLiteral("LINHA, OBSERVACAO"), QStringLiteral("ORDEMEXPOBS"))
                            .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                            .resto(QStringLiteral("ORDER BY LINHA"))
                            .sql();
    QStringList out;
    for (dao::Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("LINHA")) + QLatin1Char('|') + rs.text(QStringLiteral("OBSERVACAO"));
    return out;
}

// The quantity is rendered through Decimal with three decimals, so a stored 12 reads "12.000".
QStringList VolumesDaOrdem(dao::Database &db, const QString &ordem)
{
    const QString sql = Comando::selecao(QStringLiteral("NUMERO_VOLUME, COD_ITEM, QTD_VOLUME_OE"), QStringLiteral("ORDEMEXPVOL"))
                            .onde(QStringLiteral("NUMERO_OE"), Texto(ordem, 10))
                            .resto(QStringLiteral("ORDER BY NUMERO_VOLUME"))
                            .sql();
    QStringList out;
    for (dao::Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("NUMERO_VOLUME")) + QLatin1Char(' ') + rs.text(QStringLiteral("COD_ITEM")).trimmed()
                   + QLatin1Char(' ') + Decimal::deValor(rs.value(QStringLiteral("QTD_VOLUME_OE"))).textoSQL(3);
    return out;
}

}   // namespace zq::test

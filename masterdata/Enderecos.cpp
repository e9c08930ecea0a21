/*
 * Builds the SQL text that reads, lists, writes and deletes a partner's alternative addresses in
 * SUPAENDR, and the count that guards a delete. Every statement starts from a Comando and is
 * narrowed by the partner key through DoParceiro or by the full address key through DaChave, so
 * each key column gets the same width and formatting in every statement. Inserts and updates share
 * Valores for the non-key columns. The functions only return text, and running it is up to the
 * caller.
 */
#include "masterdata/Enderecos.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "masterdata/Empresas.h"

namespace zq::enderecos {

namespace {

const QString TabelaEnderecos = QStringLiteral("SUPAENDR");
// The row shape of LeituraEndereco and LeituraVizinhoEndereco, so a single read and a neighbour
// read fill the register from the same columns.
const QString ColunasEnderecos = QStringLiteral(
    "AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_NRO, AENDR_COMPL, AENDR_BAIRRO_DIST, "
    "AENDR_CEP, AENDR_CIDADE, AENDR_ESTADO, AENDR_PAIS, AENDR_CGC_CPF, AENDR_CGC, AENDR_CPF, AENDR_INSC_EST");

// Narrows to one partner: the type goes through Texto at LarguraTipo and the code through Codigo
// at LarguraCodigo. The same Comando is returned so callers can keep chaining conditions.
Comando &DoParceiro(Comando &c, const QString &tipo, const QString &codigo)
{
    return c.onde(QStringLiteral("AENDR_TIPO_EMPR"), Texto(tipo, empresas::LarguraTipo))
        .onde(QStringLiteral("AENDR_CODIGO"), Codigo(codigo, empresas::LarguraCodigo));
}

// Adds the address number, blank-padded to LarguraNumeroEndereco, so a number typed as "1" matches
// the stored "1 " and not "01".
Comando &DaChave(Comando &c, const QString &tipo, const QString &codigo, const QString &numero)
{
    return DoParceiro(c, tipo, codigo).onde(QStringLiteral("AENDR_NUM_ENDER"), Texto(numero, LarguraNumeroEndereco));
}

// The columns both writes set, in the order of the table.
void Valores(Comando &c, const RegistroEndereco &r)
{
    // The CNPJ is stored with a "0" in front at LarguraCNPJ + 1, and the kind flag is derived from
    // the same record. The duplicate reads build their conditions the same way, so a stored row
    // and a searched value compare equal.
    c.valor(QStringLiteral("AENDR_RUA_AV"), Texto(r.rua, 40))
        .valor(QStringLiteral("AENDR_NRO"), Numero(r.numero, empresas::LarguraNumero, 0))
        .valor(QStringLiteral("AENDR_COMPL"), Texto(r.complemento, 10))
        .valor(QStringLiteral("AENDR_BAIRRO_DIST"), Texto(r.bairro, 30))
        .valor(QStringLiteral("AENDR_CEP"), Numero(r.cep, 8, 0))
        .valor(QStringLiteral("AENDR_CIDADE"), Texto(r.cidade, 30))
        .valor(QStringLiteral("AENDR_ESTADO"), Texto(r.estado, 2))
        .valor(QStringLiteral("AENDR_PAIS"), Texto(r.pais, empresas::LarguraPais))
        .valor(QStringLiteral("AENDR_CGC_CPF"), Texto(IndicadorDocumento(r.cnpj, r.cpf), 1))
        .valor(QStringLiteral("AENDR_CGC"), Texto(QLatin1Char('0') + r.cnpj, empresas::LarguraCNPJ + 1))
        .valor(QStringLiteral("AENDR_CPF"), Texto(r.cpf, empresas::LarguraCPF))
        .valor(QStringLiteral("AENDR_INSC_EST"), Texto(r.inscricaoEstadual, 15));
}

}   // namespace

// A document counts as absent when it is exactly a run of zeros of its column's width.
QString IndicadorDocumento(const QString &cnpj, const QString &cpf)
{
    const bool semCNPJ = cnpj == QString(empresas::LarguraCNPJ, QLatin1Char('0'));
    const bool semCPF = cpf == QString(empresas::LarguraCPF, QLatin1Char('0'));
    // Only a zero CNPJ together with a non-zero CPF gives "F". For example, a zero CNPJ with CPF
    // "12345678901" gives "F", while two zero documents, or any non-zero CNPJ, give " ".
    return semCNPJ && !semCPF ? QStringLiteral("F") : QStringLiteral(" ");
}

QString LeituraEndereco(const QString &tipo, const QString &codigo, const QString &numero)
{
    Comando c = Comando::selecao(ColunasEnderecos, TabelaEnderecos);
    return DaChave(c, tipo, codigo, numero).sql();
}

// The strict comparison skips the current number, and the ordering puts the nearest number in the
// first row. When 'numero' is already the last (or first) address, the read returns no row.
QString LeituraVizinhoEndereco(bool proximo, const QString &tipo, const QString &codigo, const QString &numero)
{
    Comando c = Comando::selecao(ColunasEnderecos, TabelaEnderecos);
    return DoParceiro(c, tipo, codigo)   // sql-check: safe: DoParceiro takes the code through Codigo
        .onde(QStringLiteral("AENDR_NUM_ENDER"), proximo ? Op::Maior : Op::Menor, Texto(numero, LarguraNumeroEndereco))
        .resto(proximo ? QStringLiteral("ORDER BY AENDR_NUM_ENDER") : QStringLiteral("ORDER BY AENDR_NUM_ENDER DESC"))
        .sql();
}

// Op::Diferente leaves out the address being edited. The CNPJ is compared in its stored form, "0"
// plus the digits, and only rows of kind " " count, so a CPF row with the same CGC column is not
// reported.
QString LeituraCNPJDuplicadoEndereco(const QString &tipo, const QString &codigo, const QString &numero, const QString &cnpj)
{
    Comando c = Comando::selecao(QStringLiteral("AENDR_NUM_ENDER"), TabelaEnderecos);
    return DoParceiro(c, tipo, codigo)
        .onde(QStringLiteral("AENDR_NUM_ENDER"), Op::Diferente, Texto(numero, LarguraNumeroEndereco))
        .onde(QStringLiteral("AENDR_CGC"), Texto(QLatin1Char('0') + cnpj, empresas::LarguraCNPJ + 1))
        .onde(QStringLiteral("AENDR_CGC_CPF"), Texto(QStringLiteral(" "), 1))
        .sql();
}

// Same shape as the CNPJ check, but the CPF is compared as stored, without a leading "0", and only
// rows of kind "F" count.
QString LeituraCPFDuplicadoEndereco(const QString &tipo, const QString &codigo, const QString &numero, const QString &cpf)
{
    Comando c = Comando::selecao(QStringLiteral("AENDR_NUM_ENDER"), TabelaEnderecos);
    return DoParceiro(c, tipo, codigo)
        .onde(QStringLiteral("AENDR_NUM_ENDER"), Op::Diferente, Texto(numero, LarguraNumeroEndereco))
        .onde(QStringLiteral("AENDR_CPF"), Texto(cpf, empresas::LarguraCPF))
        .onde(QStringLiteral("AENDR_CGC_CPF"), Texto(QStringLiteral("F"), 1))
        .sql();
}

// The main address comes from the partner's SUPAEMPR row with the literal '00' as its number, and
// it is keyed with the same widths that DoParceiro uses.
QString LeituraGradeEnderecos(const QString &tipo, const QString &codigo)
{
    const QString principal =
        Comando::selecao(QStringLiteral("'00' AS NUM_ENDER, AEMPR_RUA_AV AS RUA_AV, AEMPR_NRO AS NRO, AEMPR_COMPL AS COMPL, "
                                        "AEMPR_BAIRRO_DIST AS BAIRRO_DIST, AEMPR_CEP AS CEP, AEMPR_CIDADE AS CIDADE, "
                                        "AEMPR_ESTADO AS ESTADO, AEMPR_PAIS AS PAIS, AEMPR_CGC AS CGC, AEMPR_CPF AS CPF, "
                                        "AEMPR_INSC_EST AS INSC_EST"),
                         QStringLiteral("SUPAEMPR"))
            .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, empresas::LarguraTipo))
            .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, empresas::LarguraCodigo))
            .sql();
    // The columns line up with the main select by position, because UNION matches columns
    // positionally and takes its names from the first select.
    Comando alternativos = Comando::selecao(
        QStringLiteral("AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_NRO, AENDR_COMPL, AENDR_BAIRRO_DIST, AENDR_CEP, AENDR_CIDADE, "
                       "AENDR_ESTADO, AENDR_PAIS, AENDR_CGC, AENDR_CPF, AENDR_INSC_EST"),
        TabelaEnderecos);
    // The ORDER BY is appended after both selects, so it sorts the combined rows by number. UNION
    // without ALL also drops rows that are identical in every column.
    return principal + QStringLiteral(" UNION ") + DoParceiro(alternativos, tipo, codigo).sql()   // sql-check: safe: DoParceiro takes the code through Codigo
         + QStringLiteral(" ORDER BY 1");
}

QString ListaEnderecos(const QString &tipo, const QString &codigo)
{
    // Aliased Codigo and Nome, the column names the pick list reads.
    Comando c = Comando::selecao(QStringLiteral("AENDR_NUM_ENDER AS Codigo, AENDR_CIDADE AS Nome"), TabelaEnderecos);
    return DoParceiro(c, tipo, codigo).resto(QStringLiteral("ORDER BY AENDR_NUM_ENDER")).sql();   // sql-check: safe: DoParceiro takes the code through Codigo
}

QString InsereEndereco(const RegistroEndereco &r)
{
    // The key columns are set first and Valores then adds the rest, which keeps the insert's
    // column order the same as the table's.
    Comando c = Comando::insercao(TabelaEnderecos);
    c.valor(QStringLiteral("AENDR_TIPO_EMPR"), Texto(r.tipo, empresas::LarguraTipo))
        .valor(QStringLiteral("AENDR_CODIGO"), Codigo(r.codigo, empresas::LarguraCodigo))
        .valor(QStringLiteral("AENDR_NUM_ENDER"), Texto(r.numeroEndereco, LarguraNumeroEndereco));
    Valores(c, r);
    return c.sql();
}

QString AlteraEndereco(const RegistroEndereco &r)
{
    // The key appears only in the WHERE clause built by DaChave, so an update cannot renumber or
    // move an address to another partner.
    Comando c = Comando::alteracao(TabelaEnderecos);
    Valores(c, r);
    return DaChave(c, r.tipo, r.codigo, r.numeroEndereco).sql();
}

QString ExcluiEndereco(const QString &tipo, const QString &codigo, const QString &numero)
{
    Comando c = Comando::exclusao(TabelaEnderecos);
    return DaChave(c, tipo, codigo, numero).sql();
}

// Counts ORDEMEXP rows of the partner whose delivery address is this number. The count is aliased
// TITULOS, the same name the item guards use.
QString GuardaExclusao(const QString &tipo, const QString &codigo, const QString &numero)
{
    return Comando::selecao(QStringLiteral("COUNT(*) AS TITULOS"), QStringLiteral("ORDEMEXP"))
        .onde(QStringLiteral("TIPO_EMPRESA"), Texto(tipo, empresas::LarguraTipo))
        .onde(QStringLiteral("COD_EMPRESA"), Codigo(codigo, empresas::LarguraCodigo))
        .onde(QStringLiteral("END_ENTR_PEDIDO"), Texto(numero, LarguraNumeroEndereco))
        .sql();
}

}   // namespace zq::enderecos

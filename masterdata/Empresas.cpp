/*
 * Builds the SQL text of the partner register on SUPAEMPR and its neighbouring tables, and holds
 * the text rules that turn typed fields into the forms the statements compare. Each read or write
 * comes back as a string built through Comando, with keys passed through Texto and Codigo at the
 * header's widths, for the caller to run. Only ProximoCodigo runs reads itself: up to three,
 * through the database it is given, each read back from its NOVAEMPRESA column. The two writes
 * share one column list through ValoresComuns, and the delete guard, the delete and the
 * associated-data counts share TabelaEmpresa and Contagem.
 */
#include "masterdata/Empresas.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"

#include <QDate>

namespace zq::empresas {

namespace {

const QString TabelaEmpresas = QStringLiteral("SUPAEMPR");
// Every column of a partner row; LeituraEmpresa and LeituraVizinhoEmpresa both select this list.
const QString ColunasEmpresas = QStringLiteral(
    "AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_DILI, "
    "AEMPR_REPR, AEMPR_CONTA, AEMPR_STATUS, AEMPR_CGC_CPF, AEMPR_INSC_EST, AEMPR_INSC_MUN, AEMPR_RUA_AV, "
    "AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO, AEMPR_NOME_CONT1, "
    "AEMPR_FONE_CONT1, AEMPR_TELEX_CONT1, AEMPR_FAX_CONT1, AEMPR_NOME_CONT2, AEMPR_FONE_CONT2, "
    "AEMPR_TELEX_CONT2, AEMPR_FAX_CONT2, AEMPR_NOME_CONT3, AEMPR_FONE_CONT3, AEMPR_TELEX_CONT3, "
    "AEMPR_DT_ULT_ATUAL, AEMPR_DT_CADASTRO, AEMPR_CEP_POSTAL, AEMPR_CAIXA_POSTAL, AEMPR_OBSERVACOES, AEMPR_PAIS");
// The bounds of the code range as 5-digit texts: ProximoCodigo returns them directly, and
// LeituraMaiorCodigoLivre limits its scan to them.
const QString PrimeiroCodigo = QStringLiteral("00001");
const QString UltimoCodigo = QStringLiteral("99999");
// The numeric ceiling for the checks and for ProximoCodigo, matching UltimoCodigo.
constexpr long long MaiorCodigo = 99999;

// Accepts only ASCII 0 to 9, so signs, separators, exponents and blanks all fail, and empty fails
// too.
bool SoAlgarismos(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value of a text of digits, -1 when it has more than five significant digits.
long long ValorAte5(const QString &digitos)
{
    qsizetype i = 0;
    // Skips leading zeros but always keeps the last character, so "00000" leaves "0" and gives 0,
    // and "000123" gives 123.
    while (i < digitos.size() - 1 && digitos.at(i) == QLatin1Char('0'))
        ++i;
    const QString significativos = digitos.mid(i);
    // Refuses more than five significant digits before converting: "123456" gives -1. A long typed
    // number therefore never reaches toLongLong. Callers check SoAlgarismos first.
    if (significativos.size() > LarguraCodigo)
        return -1;
    return significativos.toLongLong();
}

// A number read back from the server (MAX of a text column, COUNT, an expression).
long long Numero(const dao::Recordset &rs)
{
    // MAX over no rows comes back NULL and an empty result has no row; both count as 0, which
    // ProximoCodigo reads as "no partners".
    if (rs.isEmpty() || rs.isNull(QStringLiteral("NOVAEMPRESA")))
        return 0;
    const QString t = rs.text(QStringLiteral("NOVAEMPRESA")).trimmed();
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // A text that is not a plain integer, such as a decimal the server returns for an expression,
    // is parsed by TextoParaNumero and cut to its integer part.
    return ok ? v : TextoParaNumero(t).truncado(0).textoSQL(0).toLongLong();
}

QString TipoProposto(const QString &tipo)
{
    // Blank, any other letter (a representative's "R" too) and several characters all fall back to
    // "C".
    const QString t = TiraAspas(tipo).trimmed();
    if (t == QLatin1String("C") || t == QLatin1String("D") || t == QLatin1String("T"))
        return t;
    return QStringLiteral("C");
}

}   // namespace

// --- text rules ---------------------------------------------------------------------------------

QString UltimosDigitos(const QString &texto, int n) { return PreencheNumero(TiraAspas(texto).trimmed(), n); }

bool CodigoValido(const QString &texto, QString *codigo)
{
    // Trims before checking; the check does not blank apostrophes, so a quoted code fails
    // SoAlgarismos.
    const QString t = texto.trimmed();
    if (!SoAlgarismos(t))
        return false;
    const long long v = ValorAte5(t);
    // Zero fails here ("00000" gives 0), and so does the -1 of a six-digit value. Example: "7"
    // passes and becomes "00007".
    if (v < 1 || v > MaiorCodigo)
        return false;
    if (codigo)
        *codigo = QString::number(v).rightJustified(LarguraCodigo, QLatin1Char('0'));
    return true;
}

bool NumeroValido(const QString &texto, QString *numero)
{
    const QString t = TiraAspas(texto).trimmed();
    long long v = 0;
    // An empty field skips the checks and keeps v at 0, so it passes as "00000".
    if (!t.isEmpty()) {
        if (!SoAlgarismos(t))
            return false;
        v = ValorAte5(t);
        if (v < 0)
            return false;
    }
    if (numero)
        *numero = QString::number(v).rightJustified(LarguraNumero, QLatin1Char('0'));
    return true;
}

QString InscricaoParaConferir(const QString &inscricao)
{
    const QString t = inscricao.trimmed();
    const QString digitos = SoDigitos(t);
    // A text without digits, such as "ISENTO", goes back as typed (trimmed); the "P" test only
    // applies once there are digits.
    if (digitos.isEmpty())
        return t;
    if (t.startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        return QLatin1Char('P') + digitos;
    return digitos;
}

QString NumeroEmDigitos(const QVariant &valor, int largura)
{
    const QString inteiro = Decimal::deValor(valor).truncado(0).textoSQL(0);
    // A negative value becomes an empty text before the padding, so its minus sign never reaches
    // the field.
    return PreencheNumero(inteiro.startsWith(QLatin1Char('-')) ? QString() : inteiro, largura);
}

QString DataDoBanco(const QString &aaaammdd)
{
    const QDate d = QDate::fromString(aaaammdd.trimmed(), QStringLiteral("yyyyMMdd"));
    // The length test requires exactly eight characters after trimming, in addition to a valid
    // date.
    return d.isValid() && aaaammdd.trimmed().size() == 8 ? d.toString(QStringLiteral("ddMMyyyy")) : QString();
}

// --- the register's reads -----------------------------------------------------------------------

QString LeituraEmpresa(const QString &tipo, const QString &codigo)
{
    return Comando::selecao(ColunasEmpresas, TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, LarguraCodigo))
        .resto(QStringLiteral("ORDER BY AEMPR_CODIGO"))
        .sql();
}

QString LeituraVizinhoEmpresa(bool proximo, const QString &tipo, const QString &codigo, bool inclusivo)
{
    // Picks the comparison for browsing. Example: codigo "00010", proximo false, inclusivo false
    // gives "< '00010'" in descending order, so "00009", when it exists, is the first row.
    const Op op = proximo ? (inclusivo ? Op::MaiorIgual : Op::Maior) : (inclusivo ? Op::MenorIgual : Op::Menor);
    return Comando::selecao(ColunasEmpresas, TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), op, Codigo(codigo, LarguraCodigo))
        .resto(proximo ? QStringLiteral("ORDER BY AEMPR_CODIGO") : QStringLiteral("ORDER BY AEMPR_CODIGO DESC"))
        .sql();
}

QString LeituraMaiorCodigo(const QString &tipo)
{
    // MAX on the text column; because codes keep their leading zeros, the text maximum is also the
    // numeric one.
    return Comando::selecao(QStringLiteral("MAX(AEMPR_CODIGO) AS NOVAEMPRESA"), TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .sql();
}

QString LeituraQuantidadeCodigos(const QString &tipo)
{
    // Aliased NOVAEMPRESA like the maximum, so Numero reads both the same way.
    return Comando::selecao(QStringLiteral("COUNT(*) AS NOVAEMPRESA"), TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .sql();
}

QString LeituraMaiorCodigoLivre(const QString &tipo)
{
    // Each code with the one before it in code order; a code whose predecessor is not the code
    // just below it (or that has none and is above 1) has a free code right below it.
    const QString codigos =
        Comando::selecao(QStringLiteral("CAST(AEMPR_CODIGO AS INTEGER) AS CODIGO, "
                                        "LAG(CAST(AEMPR_CODIGO AS INTEGER)) OVER (ORDER BY AEMPR_CODIGO) AS ANTERIOR"),
                         TabelaEmpresas)
            .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
            .onde(QStringLiteral("AEMPR_CODIGO"), Op::MaiorIgual, Codigo(PrimeiroCodigo, LarguraCodigo))
            .onde(QStringLiteral("AEMPR_CODIGO"), Op::MenorIgual, Codigo(UltimoCodigo, LarguraCodigo))
            .sql();
    // Example: codes 1, 2, 5, 6 give the pairs (1, none), (2, 1), (5, 2), (6, 5). Only 5 passes
    // "CODIGO - 1 > ANTERIOR" (4 > 2), so the result is 5 - 1 = 4. With codes 3 and 4, code 3
    // passes (2 > 0) and gives 2. With no gap there is no row, MAX is NULL, and Numero returns 0.
    return Comando::selecao(QStringLiteral("MAX(CODIGO) - 1 AS NOVAEMPRESA"),
                            QLatin1Char('(') + codigos + QStringLiteral(") LACUNAS"))   // sql-check: safe: a statement built by Comando
        .ondeExpressao(QStringLiteral("CODIGO - 1 > COALESCE(ANTERIOR, 0)"))
        .sql();
}

QString ProximoCodigo(dao::Database &banco, const QString &tipo)
{
    // The type is normalised before any read, so all three reads below ask about the same type.
    const QString t = TipoProposto(tipo);
    const long long maior = Numero(banco.openRecordset(LeituraMaiorCodigo(t)));
    if (maior <= 0)
        return PrimeiroCodigo;
    // Below the ceiling it is the highest code plus one, unpadded: 41 gives "42".
    if (maior < MaiorCodigo)
        return QString::number(maior + 1);
    // Once the highest code is 99999, only a count below 99999 proves that a free code lies lower
    // down.
    const long long quantidade = Numero(banco.openRecordset(LeituraQuantidadeCodigos(t)));
    if (quantidade <= 0)
        return PrimeiroCodigo;
    if (quantidade >= MaiorCodigo)
        return UltimoCodigo;
    const long long livre = Numero(banco.openRecordset(LeituraMaiorCodigoLivre(t)));
    // A 0 (no gap found) or an out-of-range value falls back to "99999". Example: count 99998 with
    // code 500 free gives "00500".
    if (livre < 1 || livre > MaiorCodigo)
        return UltimoCodigo;
    return QString::number(livre).rightJustified(LarguraCodigo, QLatin1Char('0'));
}

// --- the field checks' reads ------------------------------------------------------------------

QString LeituraStatus(const QString &status)
{
    return Comando::selecao(QStringLiteral("ASTEM_CODIGO, ASTEM_DESCRICAO"), QStringLiteral("GRLASTEM"))
        .onde(QStringLiteral("ASTEM_CODIGO"), Texto(status, LarguraStatus))
        .resto(QStringLiteral("ORDER BY ASTEM_CODIGO"))
        .sql();
}

QString LeituraPais(const QString &pais)
{
    return Comando::selecao(QStringLiteral("PAIS"), QStringLiteral("GRLAPAIS"))
        .onde(QStringLiteral("PAIS"), Texto(pais, LarguraPais))
        .resto(QStringLiteral("ORDER BY PAIS"))
        .sql();
}

QString LeituraPaisEmpresa(const QString &tipo, const QString &codigo)
{
    return Comando::selecao(QStringLiteral("AEMPR_PAIS AS PAIS"), TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), Texto(codigo, LarguraCodigo))
        .sql();
}

QString LeituraCNPJDuplicado(const QString &tipo, const QString &codigo, const QString &cnpj)
{
    // Leaves out the partner's own code, so saving a change to a partner does not report the
    // partner itself. The "0" in front matches how ValoresComuns writes AEMPR_CGC.
    return Comando::selecao(QStringLiteral("AEMPR_TIPO, AEMPR_CODIGO"), TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), Op::Diferente, Codigo(codigo, LarguraCodigo))
        .onde(QStringLiteral("AEMPR_CGC"), Texto(QLatin1Char('0') + cnpj, LarguraCNPJ + 1))
        .onde(QStringLiteral("AEMPR_CGC_CPF"), Texto(QStringLiteral(" "), 1))
        .sql();
}

QString LeituraCPFDuplicado(const QString &tipo, const QString &codigo, const QString &cpf)
{
    // Matches only rows of kind "F", the kind a row without a CNPJ is written with.
    return Comando::selecao(QStringLiteral("AEMPR_TIPO, AEMPR_CODIGO"), TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), Op::Diferente, Codigo(codigo, LarguraCodigo))
        .onde(QStringLiteral("AEMPR_CPF"), Texto(cpf, LarguraCPF))
        .onde(QStringLiteral("AEMPR_CGC_CPF"), Texto(QStringLiteral("F"), 1))
        .sql();
}

QString LeituraConta(const QString &empresa, const QString &plano, const QString &conta)
{
    // Restricts the match to grade-"5" accounts not marked inactive. Company and plan are compared
    // at widths 2 and 3.
    return Comando::selecao(QStringLiteral("CODIGOCONTA, DESCRICAO, GRUPO"), QStringLiteral("PLANODETALHE"))
        .onde(QStringLiteral("CODIGOEMP"), Texto(empresa, 2))
        .onde(QStringLiteral("CODIGOPLANO"), Texto(plano, 3))
        .onde(QStringLiteral("CODIGOCONTA"), Texto(conta, LarguraConta))
        .onde(QStringLiteral("GRAU"), Texto(QStringLiteral("5"), 1))
        .onde(QStringLiteral("INATIVA"), Texto(QStringLiteral("N"), 1))
        .sql();
}

QString LeituraRepresentante(const QString &codigo)
{
    // Looks only among partners of type "R", the same type ListaRepresentantes lists.
    return Comando::selecao(QStringLiteral("AEMPR_CODIGO, AEMPR_NOME_ABREV, AEMPR_STATUS"), TabelaEmpresas)
        .onde(QStringLiteral("AEMPR_TIPO"), Texto(QStringLiteral("R"), LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(codigo, LarguraCodigo))
        .resto(QStringLiteral("ORDER BY AEMPR_CODIGO"))
        .sql();
}

// --- lists --------------------------------------------------------------------------------------

QString ListaStatus() { return QStringLiteral("SELECT ASTEM_CODIGO FROM GRLASTEM ORDER BY ASTEM_CODIGO"); }

QString ListaPaises() { return QStringLiteral("SELECT PAIS FROM GRLAPAIS ORDER BY PAIS"); }

QString ListaRepresentantes()
{
    return QStringLiteral("SELECT AEMPR_CODIGO as Codigo, AEMPR_RAZAO_SOCIAL as Nome FROM SUPAEMPR "
                          "WHERE AEMPR_TIPO = 'R' ORDER BY AEMPR_CODIGO");
}

// --- writes -------------------------------------------------------------------------------------

namespace {

// The values of the columns both writes set, in the order of the table.
void ValoresComuns(Comando &c, const RegistroEmpresa &r, bool insercao)
{
    // Turns the Latin-1 column names into QString, including the names numbered in the contact
    // loop.
    const auto S = [](const char *nome) { return QString::fromLatin1(nome); };
    c.valor(S("AEMPR_CGC"), Texto(QLatin1Char('0') + r.cnpj, LarguraCNPJ + 1))
        .valor(S("AEMPR_CPF"), Texto(r.cpf, LarguraCPF))
        .valor(S("AEMPR_RAZAO_SOCIAL"), Texto(r.razaoSocial, 55))
        .valor(S("AEMPR_NOME_ABREV"), Texto(r.nomeAbrev, 20));
    // AEMPR_DILI is set only by an insert, so a change leaves the stored value alone;
    // AEMPR_DT_CADASTRO below works the same way.
    if (insercao)
        c.valor(S("AEMPR_DILI"), Texto(QString(), 2));
    c.valor(S("AEMPR_REPR"), Codigo(r.representante, LarguraCodigo))
        .valor(S("AEMPR_CONTA"), Texto(r.conta, LarguraConta))
        .valor(S("AEMPR_STATUS"), Texto(r.status, LarguraStatus))
        .valor(S("AEMPR_CGC_CPF"), Texto(r.indicadorDocumento, 1))
        .valor(S("AEMPR_INSC_EST"), Texto(r.inscricaoEstadual, 15))
        .valor(S("AEMPR_INSC_MUN"), Texto(r.inscricaoMunicipal, 15))
        .valor(S("AEMPR_RUA_AV"), Texto(r.rua, 40))
        .valor(S("AEMPR_NRO"), zq::Numero(r.numero, LarguraNumero, 0))
        .valor(S("AEMPR_COMPL"), Texto(r.complemento, 10))
        .valor(S("AEMPR_BAIRRO_DIST"), Texto(r.bairro, 30))
        .valor(S("AEMPR_CEP"), zq::Numero(r.cep, 8, 0))
        .valor(S("AEMPR_CIDADE"), Texto(r.cidade, 30))
        .valor(S("AEMPR_ESTADO"), Texto(r.estado, 2));
    // Contacts 1 to 3 each get a name, a phone and the TELEX column (filled from celularContato).
    // Only 1 and 2 have a fax column, and the i < 2 test also keeps faxContato's two entries in
    // range.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        c.valor(S("AEMPR_NOME_CONT") + n, Texto(r.nomeContato[i], 20))
            .valor(S("AEMPR_FONE_CONT") + n, Texto(r.foneContato[i], 20))
            .valor(S("AEMPR_TELEX_CONT") + n, Texto(r.celularContato[i], 20));
        if (i < 2)
            c.valor(S("AEMPR_FAX_CONT") + n, Texto(r.faxContato[i], 20));
    }
    c.valor(S("AEMPR_DT_ULT_ATUAL"), Texto(r.dataAtualizacao, 8));
    if (insercao)
        c.valor(S("AEMPR_DT_CADASTRO"), Texto(r.dataCadastro, 8));
    c.valor(S("AEMPR_CEP_POSTAL"), zq::Numero(r.cepPostal, 8, 0))
        .valor(S("AEMPR_CAIXA_POSTAL"), Texto(r.caixaPostal, 10))
        .valor(S("AEMPR_OBSERVACOES"), Texto(r.observacoes, 55))
        .valor(S("AEMPR_PAIS"), Texto(r.pais, LarguraPais));
}

// A count of the partner's rows in a table by its two columns, aliased as given.
QString Contagem(const QString &colunas, const QString &tabela, const QString &colunaTipo, const QString &colunaCodigo,
                 const QString &tipo, const QString &codigo)
{
    return Comando::selecao(colunas, tabela)
        .onde(colunaTipo, Texto(tipo, LarguraTipo))
        .onde(colunaCodigo, Codigo(codigo, LarguraCodigo))
        .sql();
}

// rotulo labels a count in Contagens only; the delete guard and the delete leave it empty.
struct TabelaEmpresa {
    const char *tabela, *colunaTipo, *colunaCodigo, *rotulo;
};

// The counts of the associated-data test, joined into one statement ordered by its label.
QString Contagens(std::initializer_list<TabelaEmpresa> tabelas, const QString &tipo, const QString &codigo)
{
    QStringList partes;
    for (const TabelaEmpresa &t : tabelas)
        partes << Contagem(QStringLiteral("'%1' AS COD_REG_TABELA, COUNT(*) AS NRO_REG_TABELA").arg(QLatin1String(t.rotulo)),
                           QString::fromLatin1(t.tabela), QString::fromLatin1(t.colunaTipo),
                           QString::fromLatin1(t.colunaCodigo), tipo, codigo);
    // UNION ALL keeps every count, so the three "ORD " counts of the logistics test stay separate
    // rows. ORDER BY 1 sorts them by label.
    return partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1");
}

}   // namespace

QString InsereEmpresa(const RegistroEmpresa &r)
{
    Comando c = Comando::insercao(TabelaEmpresas);
    // The key columns come first in an insert; a change puts them only in its WHERE part.
    c.valor(QStringLiteral("AEMPR_TIPO"), Texto(r.tipo, LarguraTipo))
        .valor(QStringLiteral("AEMPR_CODIGO"), Codigo(r.codigo, LarguraCodigo));
    ValoresComuns(c, r, true);
    return c.sql();
}

QString AlteraEmpresa(const RegistroEmpresa &r)
{
    Comando c = Comando::alteracao(TabelaEmpresas);
    ValoresComuns(c, r, false);
    return c.onde(QStringLiteral("AEMPR_TIPO"), Texto(r.tipo, LarguraTipo))
        .onde(QStringLiteral("AEMPR_CODIGO"), Codigo(r.codigo, LarguraCodigo))
        .sql();
}

// --- delete and associated data -----------------------------------------------------------------

QList<ComandoTabela> GuardasExclusaoEmpresa(const QString &tipo, const QString &codigo)
{
    // ORDEMEXP appears three times, once for each pair of columns that can name the partner, and
    // each pair gets its own count.
    static const TabelaEmpresa guardas[] = {
        {"VIEWDELEMPR", "TIPO_EMPRESA", "COD_EMPRESA", ""},
        {"CADTITULAR", "TIPOEMPRESA", "CODIGOEMPRESA", ""},
        {"DOCUMENTOP", "TIPOEMPRESA", "CODIGOEMPRESA", ""},
        {"DOCUMENTOR", "TIPOEMPRESA", "CODIGOEMPRESA", ""},
        {"MOVIMENTOBANCO", "TIPOEMPRESA", "CODIGOEMPRESA", ""},
        {"ATENDIMENTO", "TIPO_DEPOSITANTE", "DEPOSITANTE", ""},
        {"ORDEMEXP", "TIPO_DEPOSITANTE", "DEPOSITANTE", ""},
        {"ORDEMEXP", "TIPO_TRANS", "TRANSPORTADORA", ""},
        {"ORDEMEXP", "TIPO_EMPRESA", "COD_EMPRESA", ""},
    };
    QList<ComandoTabela> out;
    for (const TabelaEmpresa &g : guardas) {
        const QString tabela = QString::fromLatin1(g.tabela);
        // Each count travels with its table's name, so the caller can tell which table a count or
        // its failure belongs to.
        out.append({tabela, Contagem(QStringLiteral("COUNT(*) AS TITULOS"), tabela, QString::fromLatin1(g.colunaTipo),
                                     QString::fromLatin1(g.colunaCodigo), tipo, codigo)});
    }
    // A depositor's storage locations: their owner is the type and the code, blank-padded to 20.
    const QString loca = QStringLiteral("GRLALOCA");
    // The owner text joins the 1-character type and the 5-digit code: type "D" with code "12"
    // gives "D00012", then padded to 20.
    out.append({loca, Comando::selecao(QStringLiteral("COUNT(*) AS TITULOS"), loca)
                          .onde(QStringLiteral("ALOCA_DESC_STATUS"),
                                Texto(PreencheTexto(tipo, LarguraTipo) + PreencheNumero(codigo, LarguraCodigo), 20))
                          .sql()});
    return out;
}

QList<ComandoTabela> ExclusoesEmpresa(const QString &tipo, const QString &codigo)
{
    // The list order is the order of the deletes; SUPAEMPR comes first.
    static const TabelaEmpresa tabelas[] = {
        {"SUPAEMPR", "AEMPR_TIPO", "AEMPR_CODIGO", ""},
        {"SUPAENDR", "AENDR_TIPO_EMPR", "AENDR_CODIGO", ""},
        {"SUPAMAIL", "AMAIL_TIPO", "AMAIL_CODIGO", ""},
        {"SUPADREP", "ADREP_TIPO", "ADREP_CODIGO", ""},
        {"CPAAEMDF", "AEMDF_TIPO", "AEMDF_CODIGO", ""},
        {"CREAEMDF", "AEMDF_TIPO", "AEMDF_CODIGO", ""},
        {"VNDAEMFD", "AEMFD_TIPO", "AEMFD_CODIGO", ""},
        {"VNDAEMDF", "AEMDF_TIPO", "AEMDF_CODIGO", ""},
        {"HISTCOBRANCA", "TIPOEMPRESA", "CODIGOEMPRESA", ""},
        {"PARAMDIRFEMP", "TIPOEMPRESA", "CODIGOEMPRESA", ""},
    };
    QList<ComandoTabela> out;
    for (const TabelaEmpresa &t : tabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        out.append({tabela, Comando::exclusao(tabela)
                                .onde(QString::fromLatin1(t.colunaTipo), Texto(tipo, LarguraTipo))
                                .onde(QString::fromLatin1(t.colunaCodigo), Codigo(codigo, LarguraCodigo))
                                .sql()});
    }
    return out;
}

QString LeituraResumoAssociados(const QString &tipo, const QString &codigo)
{
    return Comando::selecao(QStringLiteral("COD_REG_TABELA, NRO_REG_TABELA"), QStringLiteral("VIEWCRIEMPR"))
        .onde(QStringLiteral("TIPO_EMPRESA"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("COD_EMPRESA"), Codigo(codigo, LarguraCodigo))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString LeituraAssociadosFinanceiro(const QString &tipo, const QString &codigo)
{
    // The labels are four characters, padded with a blank where needed, and ORDER BY 1 sorts on
    // them.
    return Contagens({{"DOCUMENTOP", "TIPOEMPRESA", "CODIGOEMPRESA", "CPG "},
                      {"DOCUMENTOR", "TIPOEMPRESA", "CODIGOEMPRESA", "CRB "},
                      {"MOVIMENTOBANCO", "TIPOEMPRESA", "CODIGOEMPRESA", "BANC"}},
                     tipo, codigo);
}

QString LeituraAssociadosLogistica(const QString &tipo, const QString &codigo)
{
    return Contagens({{"ATENDIMENTO", "TIPO_DEPOSITANTE", "DEPOSITANTE", "ATE "},
                      {"ORDEMEXP", "TIPO_DEPOSITANTE", "DEPOSITANTE", "ORD "},
                      {"ORDEMEXP", "TIPO_TRANS", "TRANSPORTADORA", "ORD "},
                      {"ORDEMEXP", "TIPO_EMPRESA", "COD_EMPRESA", "ORD "}},
                     tipo, codigo);
}

QString LeituraHistorico(const QString &tipo, const QString &codigo)
{
    // The fields as they stand, typed or looked up: cut to the columns' widths.
    return Comando::selecao(QStringLiteral("DataAtu, Operacao, ValorAnt, ValorPos, CodigoEmp, RazaoSocial, DataCadastro, Usuario"),
                            QStringLiteral("AUDAEMPR"))
        .onde(QStringLiteral("TipoEmpresa"), Texto(tipo, LarguraTipo))
        .onde(QStringLiteral("CodigoEmpresa"), Texto(codigo, LarguraCodigo))
        .sql();
}

}   // namespace zq::empresas

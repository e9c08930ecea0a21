// The pickers' statements and return rules, without windows.

#include "core/db/Sessao.h"
#include "core/dialogs/ConsultasBusca.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// Fixture for every case here: the session is cleared before and after each test and its server
// set to SQLITE, so settings left by one test never reach the next statement built.
class ConsultasBusca : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        sessao().ServidorDados = QStringLiteral("SQLITE");
    }
    void TearDown() override { sessao().limpa(); }
};

// Fixed head of every partner statement, ending in "WHERE " so each case below supplies only its
// conditions; kOrdemCDT is the tail that closes it.
const QString kColunasCDT = QStringLiteral(
    "SELECT AEMPR_TIPO, AEMPR_CODIGO, AEMPR_NOME_ABREV, AEMPR_RAZAO_SOCIAL, AEMPR_STATUS, AEMPR_NOME_CONT1, "
    "AEMPR_FONE_CONT1, AEMPR_TELEX_CONT1, AEMPR_FAX_CONT1, AEMPR_CGC, AEMPR_CPF FROM SUPAEMPR WHERE ");
const QString kOrdemCDT = QStringLiteral(" ORDER BY AEMPR_TIPO, AEMPR_CODIGO");

}   // namespace

// Partner picker rules seen in the expected texts: ticked types list in the order D, C, T, and all
// three when none is ticked. Text filters of one character are dropped, and the rest follow in the
// order code, short name, company name, CNPJ, CPF. A status clause appears only when exactly one
// of the two status boxes stays ticked, and an apostrophe becomes a blank.
TEST_F(ConsultasBusca, PartnerConditions)
{
    struct Caso {
        const char *nome;
        FiltroBuscaCDT f;
        const char *condicoes;
    };
    // Each case starts from a default FiltroBuscaCDT and changes only what it names. The cases
    // show the defaults: no type ticked and both status boxes on.
    const auto f = [](auto ajusta) { FiltroBuscaCDT x; ajusta(x); return x; };
    const QList<Caso> casos = {
        {"no type ticked lists the three", f([](auto &) {}), "AEMPR_TIPO IN ('D', 'C', 'T')"},
        {"carriers", f([](auto &x) { x.transportadoras = true; }), "AEMPR_TIPO IN ('T')"},
        {"customers and carriers", f([](auto &x) { x.clientes = x.transportadoras = true; }), "AEMPR_TIPO IN ('C', 'T')"},
        {"one character and a lone % are ignored",
         f([](auto &x) { x.depositantes = true; x.codigo = "1"; x.nome = "%"; x.razao = "A"; x.cnpj = "1"; x.cpf = "_"; }),
         "AEMPR_TIPO IN ('D')"},
        {"every text filter in order, wildcards kept, the CNPJ led by its 0",
         f([](auto &x) {
             // Wildcards % and _ pass through untouched. Only the CNPJ gains a leading 0:
             // "07351982%" becomes "007351982%".
             x.depositantes = true; x.codigo = "0001%"; x.nome = "%A%"; x.razao = "DIST_"; x.cnpj = "07351982%"; x.cpf = "529%";
         }),
         "AEMPR_TIPO IN ('D') AND AEMPR_CODIGO LIKE '0001%' AND AEMPR_NOME_ABREV LIKE '%A%' AND "
         "AEMPR_RAZAO_SOCIAL LIKE 'DIST_' AND AEMPR_CGC LIKE '007351982%' AND AEMPR_CPF LIKE '529%'"},
        {"active only", f([](auto &x) { x.depositantes = true; x.inativas = false; }),
         "AEMPR_TIPO IN ('D') AND (EXISTS (SELECT * FROM GRLASTEM WHERE ASTEM_CODIGO = AEMPR_STATUS AND ASTEM_INATIVO = 'N'))"},
        {"inactive only", f([](auto &x) { x.depositantes = true; x.ativas = false; }),
         "AEMPR_TIPO IN ('D') AND (EXISTS (SELECT * FROM GRLASTEM WHERE ASTEM_CODIGO = AEMPR_STATUS AND ASTEM_INATIVO = 'S'))"},
        {"neither status box is the same as both", f([](auto &x) { x.depositantes = true; x.ativas = x.inativas = false; }),
         "AEMPR_TIPO IN ('D')"},
        {"an apostrophe stays inside the pattern",
         f([](auto &x) { x.depositantes = true; x.razao = "X' OR '1'='1"; }),
         "AEMPR_TIPO IN ('D') AND AEMPR_RAZAO_SOCIAL LIKE 'X  OR  1 = 1'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Expected statement is head plus conditions plus ordering; SCOPED_TRACE names the failing
        // case.
        EXPECT_EQ(SqlBuscaCDT(c.f), kColunasCDT + QString::fromUtf8(c.condicoes) + kOrdemCDT);
    }
}

// DestinoBuscaCDT maps the window and the field that opened the partner picker to the code field
// and type field that get the choice back, plus the type letter. Empty strings mean that window
// gets nothing. Opening from a type field still returns to the matching code and type pair, e.g.
// txtTipoTranspFinal gives txtCódigoTranspFinal and txtTipoTranspFinal.
TEST_F(ConsultasBusca, PartnerReturnTable)
{
    struct Caso {
        // Per row: the window, the opening field, then the expected code field, type field and
        // letter.
        const char *janela, *campo, *codigo, *tipo, *letra;
    };
    const QList<Caso> casos = {
        {"frmTabZQDtc", "txtCódigoEmpresa", "txtCódigoEmpresa", "txtTipoEmpresa", ""},
        {"frmTabZQLoc", "txtTipoEmpresa", "txtCódigoEmpresa", "txtTipoEmpresa", ""},
        {"frmMovZQSep", "txtCódigoTranspInicial", "txtCódigoTranspInicial", "txtTipoTranspInicial", "T"},
        {"frmMovZQSep", "txtTipoTranspFinal", "txtCódigoTranspFinal", "txtTipoTranspFinal", "T"},
        {"frmMovZQRom", "txtCódigoTransp", "txtCódigoTransp", "txtTipoTransp", "T"},
        {"frmMovZQSep", "txtCódigoEmpresa", "txtCódigoEmpresa", "txtTipoEmpresa", "D"},
        {"frmConZQOea", "txtCódigoTranspInicial", "txtCódigoTranspInicial", "txtTipoTranspInicial", "T"},
        {"frmConZQOea", "txtTipoTranspFinal", "txtCódigoTranspFinal", "txtTipoTranspFinal", "T"},
        {"frmConZQOea", "txtCódigoTransp", "", "", ""},
        {"frmConZQOeb", "txtCódigoClienteInicial", "txtCódigoClienteInicial", "txtTipoClienteInicial", "C"},
        {"frmConZQOeb", "txtTipoClienteFinal", "txtCódigoClienteFinal", "txtTipoClienteFinal", "C"},
        {"frmConZQOeb", "txtCódigoCliente", "", "", ""},
        {"frmConZQOeRom", "txtCódigoEmpresaInicial", "txtCódigoEmpresaInicial", "txtTipoEmpresaInicial", "D"},
        {"frmConZQOeRom", "txtTipoEmpresaFinal", "txtCódigoEmpresaFinal", "txtTipoEmpresaFinal", "D"},
        {"frmConZQEst", "txtCódigoEmpresa", "txtCódigoEmpresa", "txtTipoEmpresa", "D"},
        {"frmConZQEst", "txtcódigoempresaini", "txtCódigoEmpresa", "txtTipoEmpresa", "D"},   // letters as written
        {"mdiMain", "txtCódigoEmpresa", "", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.janela) + " " + c.campo);
        // Names are read as UTF-8 because several carry "ó".
        const DestinoCDT d = DestinoBuscaCDT(QString::fromUtf8(c.janela), QString::fromUtf8(c.campo));
        EXPECT_EQ(d.campoCodigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(d.campoTipo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(d.letra, QString::fromUtf8(c.letra));
    }
}

// Ledger account picker. Unlike the partner picker, a one-character filter counts here; only
// blank-only filters are dropped. Conditions follow the order account, reduced code, description,
// and OrdemBuscaCC picks the ORDER BY.
TEST_F(ConsultasBusca, LedgerFiltersAndOrderings)
{
    const QString inicio = QStringLiteral(
        "SELECT PlanoDetalhe.CodigoConta AS CodigoConta, PlanoDetalhe.Descricao AS Descricao, PlanoDetalhe.Grau AS Grau, "
        "PlanoDetalhe.Grupo AS Grupo, PlanoDetalhe.Inativa AS Inativa, PlanoDetalhe.CodigoReduzido AS CodigoReduzido, "
        "PlanoDetalhe.Sinal AS SINAL, PlanoDetalhe.PadMonetario AS PADMONETARIO, PlanoDetalhe.Encerramento AS ENCERRAMENTO, "
        "PlanoDetalhe.Resultado AS RESULTADO, PlanoDetalhe.ContaResultado AS ContaResultado, PlanoDetalhe.IncideIRRF AS IRRF, "
        "PlanoDetalhe.ExigeAplicacao AS EXAPLC, PlanoDetalhe.ExigeCCusto AS EXCCUSTO, PlanoDetalhe.CodigoAlterna AS CodigoAlterna "
        "FROM PlanoDetalhe WHERE PlanoDetalhe.CodigoEmp = '01' AND PlanoDetalhe.CodigoPlano = ");
    struct Caso {
        const char *nome;
        FiltroBuscaCC f;
        const char *resto;
    };
    // The braces set company "01" and chart "001" as the filter's first two fields. The head
    // expects CodigoEmp = '01', and each expected rest begins with the quoted chart.
    const auto f = [](auto ajusta) { FiltroBuscaCC x{QStringLiteral("01"), QStringLiteral("001")}; ajusta(x); return x; };
    const QList<Caso> casos = {
        {"no filter", f([](auto &) {}), "'001' ORDER BY CodigoConta"},
        {"blank filters do not count", f([](auto &x) { x.conta = "  "; x.descricao = " "; }), "'001' ORDER BY CodigoConta"},
        {"one character filters here", f([](auto &x) { x.conta = "1"; x.reduzido = "9"; x.descricao = "%"; x.ordem = OrdemBuscaCC::Reduzido; }),
         "'001' AND CodigoConta LIKE '1' AND CodigoReduzido LIKE '9' AND Descricao LIKE '%' ORDER BY CodigoReduzido"},
        {"result account ordering", f([](auto &x) { x.descricao = "FRETE%"; x.ordem = OrdemBuscaCC::Resultado; }),
         "'001' AND Descricao LIKE 'FRETE%' ORDER BY ContaResultado, CodigoConta"},
        {"the caller's chart is a value, not SQL", f([](auto &x) { x.plano = "1' OR 'X'='X"; }),
         "'1  ' ORDER BY CodigoConta"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(SqlBuscaCC(c.f), inicio + QString::fromUtf8(c.resto));
    }
    // DevolveBuscaCC says whether the chosen account goes back to the calling window: yes for the
    // two windows tested first, no for frmConZQEst.
    EXPECT_TRUE(DevolveBuscaCC(QStringLiteral("frmTabZQDtc")));
    EXPECT_TRUE(DevolveBuscaCC(QStringLiteral("frmMovZQTrn")));
    EXPECT_FALSE(DevolveBuscaCC(QStringLiteral("frmConZQEst")));
}

// FiltroBuscaCEP fields, in brace order, are code, street, district, city and state. With nothing
// set the statement has no WHERE. Conditions come out state, city, district, street. A value with
// % or _ uses LIKE, and a plain value uses = against text padded to 55.
TEST_F(ConsultasBusca, PostalCodeConditions)
{
    const QString inicio = QStringLiteral("SELECT CEP, Endereco, TipoLogr, Complemento, Bairro, Cidade, UF FROM CEP");
    const QString fim = QStringLiteral(" ORDER BY CEP");
    // Pads a plain city or district with blanks to the width the = comparison expects, e.g.
    // "SANTOS" to 55 characters.
    const auto p = [](const char *t, int n) { return QString::fromUtf8(t).leftJustified(n); };
    struct Caso {
        const char *nome;
        FiltroBuscaCEP f;
        QString condicoes;
    };
    const QList<Caso> casos = {
        {"nothing filled: all codes", {}, QString()},
        {"seven digits zero-filled", {QStringLiteral("1310100")}, QStringLiteral(" WHERE CEP = '01310100'")},
        {"a code pattern", {QStringLiteral("013%")}, QStringLiteral(" WHERE CEP LIKE '013%'")},
        {"a one-letter state is ignored", {{}, {}, {}, {}, QStringLiteral("S")}, QString()},
        {"a city alone", {{}, {}, {}, QStringLiteral("SANTOS")}, " WHERE Cidade = '" + p("SANTOS", 55) + "'"},
        {"state and city, then district and street",
         {{}, QStringLiteral("RUA_%"), QStringLiteral("CENTRO"), QStringLiteral("S%"), QStringLiteral("SP")},
         " WHERE UF = 'SP' AND Cidade LIKE 'S%' AND Bairro = '" + p("CENTRO", 55) + "' AND Endereco LIKE 'RUA_%'"},
        {"an apostrophe stays a value", {{}, {}, {}, QStringLiteral("D'OESTE"), {}}, " WHERE Cidade = '" + p("D OESTE", 55) + "'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(SqlBuscaCEP(c.f), inicio + c.condicoes + fim);
    }
    // Each of the three postal-code fields gets the choice back in the field itself.
    EXPECT_EQ(DestinoBuscaCEP(QStringLiteral("txtCEPInicial")), QStringLiteral("txtCEPInicial"));
    EXPECT_EQ(DestinoBuscaCEP(QStringLiteral("txtCEPFinal")), QStringLiteral("txtCEPFinal"));
    EXPECT_EQ(DestinoBuscaCEP(QStringLiteral("txtCEP")), QStringLiteral("txtCEP"));
}

// Application picker. The base has the unit padded to eight characters and the owner clause always
// present. Entry and exit flags build the permission clause. Open only adds ENCERRADA = 'N' and
// closed only adds 'S'; both or neither add nothing. The defaults are open on and closed off.
TEST_F(ConsultasBusca, ApplicationConditions)
{
    const QString base = QStringLiteral(
        "(AAPLC_TIPO_EMPR = AEMPR_TIPO) AND AAPDT_EMPRESA = '01' AND AAPDT_UNIDADE = '01      ' AND "
        "(AAPDT_APLICACAO = AAPLC_CODIGO) AND ");
    const QString dono = QStringLiteral(" AND (AAPLC_COD_EMPR = AEMPR_CODIGO)");
    struct Caso {
        const char *nome;
        FiltroBuscaAplicacao f;
        const char *permite;
        const char *resto;
    };
    const auto f = [](auto ajusta) {
        FiltroBuscaAplicacao x;
        x.empresa = QStringLiteral("01");
        x.unidade = QStringLiteral("01");
        ajusta(x);
        return x;
    };
    const QList<Caso> casos = {
        {"entry only", f([](auto &x) { x.entrada = true; }), "(AAPDT_PERMITE_ENT = 'S')", " AND AAPLC_ENCERRADA = 'N'"},
        {"exit only", f([](auto &x) { x.saida = true; }), "(AAPDT_PERMITE_SAI = 'S')", " AND AAPLC_ENCERRADA = 'N'"},
        {"both, any situation", f([](auto &x) { x.entrada = x.saida = true; x.encerradas = true; }),
         "(AAPDT_PERMITE_ENT = 'S' OR AAPDT_PERMITE_SAI = 'S')", ""},
        {"closed only", f([](auto &x) { x.entrada = true; x.abertas = false; x.encerradas = true; }),
         "(AAPDT_PERMITE_ENT = 'S')", " AND AAPLC_ENCERRADA = 'S'"},
        {"neither situation", f([](auto &x) { x.entrada = true; x.abertas = false; }), "(AAPDT_PERMITE_ENT = 'S')", ""},
        {"text filters in order, one character ignored, then the status",
         f([](auto &x) {
             x.entrada = true; x.encerradas = true;
             // "R" for the abbreviation is dropped as one character, but status "A" is kept: the
             // status is compared with = whatever its length.
             x.codigo = "ENT%"; x.abreviada = "R"; x.descricao = "%MERC%"; x.centro = "ARM%"; x.status = "A";
         }),
         "(AAPDT_PERMITE_ENT = 'S')",
         " AND AAPLC_CODIGO LIKE 'ENT%' AND AAPLC_DESCRICAO LIKE '%MERC%' AND AAPDT_CENTRO LIKE 'ARM%' AND AAPLC_STATUS = 'A'"},
        {"an apostrophe in the status stays a value", f([](auto &x) { x.entrada = true; x.encerradas = true; x.status = "'"; }),
         "(AAPDT_PERMITE_ENT = 'S')", " AND AAPLC_STATUS = ' '"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sql = SqlBuscaAplicacao(c.f);
        // Only the start of the select and everything after " WHERE " are compared exactly,
        // leaving the column list unchecked; w + 7 skips the seven characters of " WHERE ".
        const int w = sql.indexOf(QStringLiteral(" WHERE "));
        ASSERT_GT(w, 0);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT AAPLC_CODIGO AS CODIGO, ")));
        EXPECT_EQ(sql.mid(w + 7), base + QString::fromUtf8(c.permite) + dono + QString::fromUtf8(c.resto)
                                      + QStringLiteral(" ORDER BY AAPLC_CODIGO"));
    }
    // DataBuscaAplicacao rearranges yyyymmdd into dd/mm/yyyy by position without checking the
    // date, so zeros stay. Eight blanks give ten blanks, with the slashes blanked too.
    EXPECT_EQ(DataBuscaAplicacao(QStringLiteral("20240105")), QStringLiteral("05/01/2024"));
    EXPECT_EQ(DataBuscaAplicacao(QStringLiteral("00000000")), QStringLiteral("00/00/0000"));
    EXPECT_EQ(DataBuscaAplicacao(QStringLiteral("        ")), QString(10, u' '));
}

// What a picker's cell shows of a value as the drivers hand it over.
TEST_F(ConsultasBusca, ValuesAsTheGridsShowThem)
{
    // Dates show as dd/MM/yyyy, and a date-time at midnight shows only its date. Any other time
    // adds hh:mm:ss, strings and numbers show as their text, and a null shows empty.
    const struct {
        QVariant valor;
        const char *texto;
    } casos[] = {
        {QVariant(QDate(2024, 12, 2)), "02/12/2024"},
        {QVariant(QDateTime(QDate(2024, 12, 2), QTime(0, 0))), "02/12/2024"},
        {QVariant(QDateTime(QDate(2024, 12, 2), QTime(9, 30, 5))), "02/12/2024 09:30:05"},
        {QVariant(QStringLiteral("2024-12-02")), "2024-12-02"},   // a text stays as stored
        {QVariant(QStringLiteral("0000491005")), "0000491005"},
        {QVariant(42), "42"},
        {QVariant(), ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TextoValorBusca(c.valor), QString::fromUtf8(c.texto)) << c.texto;
}

/*
 * Runs the look-up functions of Consultas against a small seeded database. For each look-up it
 * checks the answer for a key that exists, the answer and any box for a key that does not, and the
 * error raised once the connection is closed. ConsultasTest inserts kLinhas, fills the session
 * with the logged and own company, and only then moves the connection into the session. A table of
 * Caso entries drives one parameterized test, and further tests cover apostrophes, the
 * delivery-address fallback, per-letter permissions, name options and a demo data set. Boxes are
 * captured by ScriptedMessages, and confereCaixa both checks and clears them.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/forms/EstadoTelas.h"
#include "core/lookups/Consultas.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Documentos.h"
#include "core/db/Sessao.h"

#include <functional>

using namespace zq;

namespace {

// Rows SetUp inserts: one own company with two units (the second has a blank short name and a null
// abbreviation), a PDRA parameter row, a unit-of-measure row, partners of types O, C and D, two
// alternative addresses for partner C/00001 (one numbered "2 "), one user with per-type permission
// flags, a current chart of accounts, three status codes and two applications (only AJU-INV2023
// closed).
const char *const kLinhas = R"SQL(
INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) VALUES ('01', 'ZQ ARMAZÉNS GERAIS LTDA', 'ZQ', 'O', '00001');
INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME, NOMEABREV) VALUES ('01', '01      ', 'ARMAZÉM BARUERI', 'BARUERI');
INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME, NOMEABREV) VALUES ('01', '02      ', '   ', NULL);
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV) VALUES ('PDRA', 'PARAM-SIS      ', 'PARAMETROS DO SISTEMA', 'ZYMK    01      ');
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV) VALUES ('UNMD', 'KG             ', 'QUILOGRAMA', 'KG                            ');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO)
VALUES ('O', '00001', '011222333000181', '00000000000', 'ZQ ARMAZÉNS GERAIS LTDA', 'ZQ', 'AV. ARUANÃ', 280, 'GALPÃO 3', 'TAMBORÉ', 6460010, 'BARUERI', 'SP');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO)
VALUES ('C', '00001', '039027715000173', '00000000000', 'SUPERMERCADOS BOA COMPRA LTDA', 'BOA COMPRA', 'RUA VOLUNTÁRIOS DA PÁTRIA', 45, 'LOJA A', 'BOTAFOGO', 22270000, 'RIO DE JANEIRO', 'RJ');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO)
VALUES ('C', '00003', '000000000000000', '52998224725', 'MARIA APARECIDA DOS SANTOS', 'MARIA APARECIDA', 'RUA CHILE', 22, 'APTO 301', 'CENTRO', 40020000, 'SALVADOR', 'BA');
INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_RAZAO_SOCIAL, AEMPR_NOME_ABREV, AEMPR_RUA_AV, AEMPR_NRO, AEMPR_COMPL, AEMPR_BAIRRO_DIST, AEMPR_CEP, AEMPR_CIDADE, AEMPR_ESTADO)
VALUES ('D', '00001', '007351982000105', '00000000000', 'DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA', 'DIST. PAULISTA', 'AV. PAULISTA', 1578, '6 ANDAR', 'BELA VISTA', 1310100, 'SÃO PAULO', 'SP');
INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_NRO, AENDR_COMPL, AENDR_BAIRRO_DIST, AENDR_CEP, AENDR_CIDADE, AENDR_ESTADO, AENDR_PAIS, AENDR_CGC_CPF, AENDR_CGC, AENDR_CPF, AENDR_INSC_EST)
VALUES ('C', '00001', '01', 'AV. ERNANI DO AMARAL PEIXOTO', 467, 'LOJA 2', 'CENTRO', 24020072, 'NITERÓI', 'RJ', 'BR', ' ', '039027715000254', '00000000000', '87553190       ');
INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_RUA_AV, AENDR_NRO, AENDR_COMPL, AENDR_BAIRRO_DIST, AENDR_CEP, AENDR_CIDADE, AENDR_ESTADO, AENDR_PAIS, AENDR_CGC_CPF, AENDR_CGC, AENDR_CPF, AENDR_INSC_EST)
VALUES ('C', '00001', '2 ', 'RUA DA ASSEMBLEIA', 10, '', 'CENTRO', 20011901, 'RIO DE JANEIRO', 'RJ', 'BR', ' ', '039027715000335', '00000000000', '               ');
INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMPRESA_C, AMATR_EMPRESA_F, AMATR_EMPRESA_R, AMATR_EMPRESA_T, AMATR_EMPRESA_O) VALUES ('ANA            ', 'ANA PAULA SOUZA', '1', ' ', '0', '1', NULL);
INSERT INTO PARAMCONTABIL (CODIGOEMP, PLANOATUAL) VALUES ('01', '001');
INSERT INTO PLANODETALHE (CODIGOEMP, CODIGOPLANO, CODIGOCONTA, DESCRICAO, GRAU, INATIVA) VALUES ('01', '001', '1120100001', 'CLIENTES NACIONAIS', '5', 'N');
INSERT INTO GRLASTEM (ASTEM_CODIGO, ASTEM_DESCRICAO, ASTEM_ABREVIADA, ASTEM_INATIVO) VALUES ('AT', 'ATIVA', 'ATV', 'N');
INSERT INTO GRLASTEM (ASTEM_CODIGO, ASTEM_DESCRICAO, ASTEM_ABREVIADA, ASTEM_INATIVO) VALUES ('IN', 'INATIVA', 'INAT', 'S');
INSERT INTO GRLASTEM (ASTEM_CODIGO, ASTEM_DESCRICAO, ASTEM_ABREVIADA, ASTEM_INATIVO) VALUES ('I ', 'INATIVA ANTIGA', 'ANT', 'S');
INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_DATA_ENC, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, AAPLC_COD_EMPR) VALUES ('ENT-RECEB      ', 'RECEBIMENTO DE MERCADORIA', 'RECEBIMENTO', '00000000', 'N', 'O', '00001');
INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_DATA_ENC, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, AAPLC_COD_EMPR) VALUES ('AJU-INV2023    ', 'AJUSTE DE INVENTÁRIO 2023', 'INVENTÁRIO', '20231231', 'S', 'O', '00001');
INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_UNIDADE, AAPDT_APLICACAO, AAPDT_CENTRO, AAPDT_PERMITE_ENT, AAPDT_PERMITE_SAI) VALUES ('01', '01      ', 'ENT-RECEB      ', 'ARMAZEM        ', 'S', 'N');
)SQL";

// Renders a bool as "true" or "false" so that bool look-ups fit the QString-returning calls of
// Caso and Guarda.
QString texto(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// Builds the fixed-width blank answers some look-ups give when nothing is found, e.g. brancos(20)
// for an unknown application description.
QString brancos(int n) { return QString(n, QLatin1Char(' ')); }

class ConsultasTest : public test::DbTest
{
protected:
    // The seed rows go in through db before db is moved into the session on the last lines; after
    // the move the fixture no longer holds the connection.
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, QString::fromUtf8(kLinhas));
        Sessao &s = sessao();
        // Copies the test database's server kind into the session before any look-up runs.
        s.ServidorDados = tdb->serverKind();
        // The active screen name is what an error box prints as the program, which is why
        // caixaConexaoFechada expects "(Programa : frmTabZQDtc)".
        telas().NomeTelaAtiva = QStringLiteral("frmTabZQDtc");
        s.EmpresaLogada = QStringLiteral("01");
        s.TipoEmpresaPropria = QStringLiteral("O");
        s.CodigoEmpresaPropria = QStringLiteral("00001");
        // From here on, every look-up and executa reach the database through sessao().banco().
        s.BancoDados = std::move(db);
        // Each program-end request increments fechamentos; the tests expect it to stay 0, so no
        // look-up may end the program.
        defineFimPrograma([this] { ++fechamentos; });
    }

    void TearDown() override
    {
        // Clears the callback before the fixture is destroyed, because the lambda captures this.
        defineFimPrograma({});
        // Resets the session so connection and results such as EnderecoEntrega do not carry into
        // the next test.
        sessao().limpa();
        DbTest::TearDown();
    }

    // Runs a statement on the session's connection; the tests use it to delete or drop the rows a
    // look-up reads.
    void executa(const QString &sql) { sessao().banco().execute(sql); }

    // The box a look-up shows when the connection has gone away.
    static QString caixaConexaoFechada(const QString &contexto)
    {
        // Exact ErroPadrao text for a closed connection: number, message, source, program, then
        // the context followed by a blank and a carriage return; e.g. contexto "Erro obtendo UF da
        // Empresa" makes the box end with "  Erro obtendo UF da Empresa \r".
        return QStringLiteral("Error #  3146\r    The database is not open.\r    (Origem : DAO)\r"
                              "  (Programa : frmTabZQDtc)\r  ")
               + contexto + QStringLiteral(" \r");
    }

    // Exactly one box of that kind and text was shown (none when the text is empty); clears the record.
    void confereCaixa(TipoCaixa tipo, const QString &texto)
    {
        // An empty text means no box may have been shown; the last text is printed to help when
        // one was.
        if (texto.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        } else {
            // ASSERT rather than EXPECT, so shown[0] is never read when no box was recorded.
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].tipo, tipo);
            EXPECT_EQ(msgs.shown[0].texto, texto);
        }
        // Clearing here lets later checks in the same test see only boxes shown afterwards.
        msgs.clear();
    }

    // Records each box shown during the test with its type, title and text.
    test::ScriptedMessages msgs;
    // Counts program-end requests made through the callback set in SetUp.
    int fechamentos = 0;
};

// One look-up: the value for a key that exists, for one that does not, and after a failure.
struct Caso {
    // Becomes the instantiated test's name suffix and is what operator<< prints, so it must be a
    // valid test-name identifier.
    const char *nome;
    // Called twice: once against the live database, and again after the connection is closed.
    std::function<QString()> achado;
    QString esperaAchado;
    // Tested through its first character, so it must never be null; an empty literal skips the
    // step.
    const char *preparaSemLinha;   // run before the not-found call (may be empty)
    std::function<QString()> semLinha;
    QString esperaSemLinha;
    // Empty means the not-found call must show no box, as confereCaixa reads an empty text.
    QString caixaSemLinha;         // the box of the not-found call, if any
    // Compared with ErroExecucao::contexto(); ObtemNomeEmpresa and ObtemNomeUnidade carry an empty
    // one, so for them the error box is not checked.
    QString contexto;              // what a failed read names for the error box; empty: nothing
};

// Lets gtest name a failing parameter by its nome instead of dumping its bytes.
std::ostream &operator<<(std::ostream &os, const Caso &c) { return os << c.nome; }

// The not-found width differs per look-up and is pinned here: ObtemUnidadePadrao gives 8 blanks,
// ObtemUFEmpresa 2, ObtemNomeUsuario 80, ObtemDescConta 50. Look-ups without a key argument get a
// statement removing their row; e.g. ObtemUnidadeBase first answers "01      ", and after the PDRA
// rows are deleted it answers "" and shows one simple box.
const Caso kCasos[] = {
    {"ObtemNomeEmpresa",
     [] { return ObtemNomeEmpresa("C", "00001", "R"); }, "SUPERMERCADOS BOA COMPRA LTDA", "",
     [] { return ObtemNomeEmpresa("C", "00009", ""); }, "", {}, {}},
    {"ExisteUnidade",
     [] { return texto(ExisteUnidade("01", "01")); }, "true", "",
     [] { return texto(ExisteUnidade("01", "09")); }, "false", {},
     "Erro na verificação da Empresa/Unidade: 01/01"},
    {"ObtemUnidadeBase",
     [] { return ObtemUnidadeBase(); }, "01      ", "DELETE FROM GRLATABS WHERE ATABS_TABELA = 'PDRA'",
     [] { return ObtemUnidadeBase(); }, "", "Verifique parâmetro de Unidade do aplicativo ZYMK",
     "Erro obtendo a Unidade do aplicativo ZYMK"},
    {"ObtemUnidadePadrao",
     [] { return ObtemUnidadePadrao(); }, "01      ", "DELETE FROM GRLATABS WHERE ATABS_TABELA = 'PDRA'",
     [] { return ObtemUnidadePadrao(); }, brancos(8), {}, "Erro obtendo Unidade padrão do ZymK"},
    {"ObtemNomeUnidade",
     [] { return ObtemNomeUnidade("01", "01", ""); }, "ARMAZÉM BARUERI", "",
     [] { return ObtemNomeUnidade("01", "09", "A"); }, brancos(20), {}, {}},
    {"ObtemUFEmpresa",
     [] { return ObtemUFEmpresa(); }, "SP", "DELETE FROM SUPAEMPR WHERE AEMPR_TIPO = 'O'",
     [] { return ObtemUFEmpresa(); }, brancos(2), {}, "Erro obtendo UF da Empresa"},
    {"ObtemNomeUsuario",
     [] { return ObtemNomeUsuario("ANA"); }, "ANA PAULA SOUZA", "",
     [] { return ObtemNomeUsuario("NINGUEM"); }, brancos(80), {}, "Erro obtendo nome do usuário: ANA"},
    {"ObtemPlanoAtual",
     [] { return ObtemPlanoAtual(); }, "001", "DELETE FROM PARAMCONTABIL",
     [] { return ObtemPlanoAtual(); }, brancos(3), {}, "Erro obtendo plano de contas atual"},
    {"ObtemDescConta",
     [] { return ObtemDescConta("01", "001", "1120100001"); }, "CLIENTES NACIONAIS", "",
     [] { return ObtemDescConta("01", "001", "9999999999"); }, brancos(50), {},
     "Erro obtendo Empresa/Plano/Conta Contábil: 01/001/1120100001"},
    {"StatusInativo",
     [] { return texto(StatusInativo("IN")); }, "true", "",
     [] { return texto(StatusInativo("ZZ")); }, "false", {}, "Erro verificando o status da Empresa"},
    {"ObtemDescTabela",
     [] { return ObtemDescTabela("STEM", "IN", "N"); }, "INATIVA", "",
     [] { return ObtemDescTabela("UNMD", "LT", "N"); }, " ", {}, "Erro obtendo informações para tabela: STEM"},
    {"AplicacaoEncerrada",
     [] { return AplicacaoEncerrada("AJU-INV2023"); }, "20231231", "",
     [] { return AplicacaoEncerrada("ENT-RECEB"); }, "FALSE", {},
     "Erro verificando o encerramento da Aplicação: AJU-INV2023"},
    {"ObtemDescAplicacao",
     [] { return ObtemDescAplicacao("ENT-RECEB", "N"); }, "RECEBIMENTO DE MERCADORIA", "",
     [] { return ObtemDescAplicacao("NAO-EXISTE", ""); }, brancos(20), {},
     "Erro obtendo aplicação: ENT-RECEB"},
    {"ExisteAplicacao",
     [] { return texto(ExisteAplicacao("ENT-RECEB", "", "01", " AND AAPDT_UNIDADE = '01      ' AND AAPDT_PERMITE_ENT = 'S' ")); },
     "true", "",
     [] { return texto(ExisteAplicacao("AJU-INV2023", "", "01", "")); }, "false", {},
     "Erro verificando a Aplicação: ENT-RECEB"},
    {"ObtemEnderecoEntrega",
     [] { return texto(ObtemEnderecoEntrega("C", "00001", "01")); }, "true", "",
     [] { return texto(ObtemEnderecoEntrega("C", "00009", "00")); }, "false", {},
     "Erro obtendo endereço da empresa: C-00001"},
    {"PermiteTipoEmpresa",
     [] { return texto(PermiteTipoEmpresa("ANA", "C")); }, "true", "",
     [] { return texto(PermiteTipoEmpresa("NINGUEM", "C")); }, "false", {},
     "Erro na verificação de permissão ao Tipo de Empresa da matrícula do usuário"},
};

// Joins the database fixture with the Caso parameter.
class ConsultaCasoTest : public ConsultasTest, public ::testing::WithParamInterface<Caso>
{
};

TEST_P(ConsultaCasoTest, AchaNaoAchaEFalha)
{
    const Caso &c = GetParam();

    // The found value must come back without any box being shown.
    EXPECT_EQ(c.achado(), c.esperaAchado);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();

    // Only look-ups that take no key need their row removed so that the same call finds nothing.
    if (*c.preparaSemLinha)
        executa(QString::fromUtf8(c.preparaSemLinha));
    // The not-found answer and its box, if any, are checked before the connection is closed.
    EXPECT_EQ(c.semLinha(), c.esperaSemLinha);
    confereCaixa(TipoCaixa::Simples, c.caixaSemLinha);
    EXPECT_EQ(fechamentos, 0);

    // A failed read is never an answer: the error goes on to the caller's guard with what was
    // being read, and the look-up itself shows nothing and closes nothing.
    sessao().banco().close();
    // Uses achado rather than semLinha so the error names the found key, e.g. "Erro na verificação
    // da Empresa/Unidade: 01/01".
    try {
        const QString valor = c.achado();
        // Reached only if the look-up produced a value despite the closed connection.
        ADD_FAILURE() << "a failed read answered " << valor.toStdString();
    } catch (const ErroExecucao &e) {
        // Every look-up in the table is expected to report the same DAO error number.
        EXPECT_EQ(e.numero(), dao::ErrOdbcCallFailed);
        EXPECT_EQ(e.contexto(), c.contexto);
        // The guard's box names it.
        if (!c.contexto.isEmpty()) {
            // Before MostraErro runs nothing has been shown, so the box comes from the caller's
            // handler and not from the look-up.
            EXPECT_TRUE(msgs.shown.isEmpty());
            MostraErro(e);
            confereCaixa(TipoCaixa::ErroPadrao, caixaConexaoFechada(c.contexto));
        }
    }
    // Any expected box was cleared by confereCaixa, so a box remaining here was shown by the
    // look-up itself.
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(fechamentos, 0);
}

// The generator uses Caso::nome, so each run appears as
// Consultas/ConsultaCasoTest.AchaNaoAchaEFalha/<nome>.
INSTANTIATE_TEST_SUITE_P(Consultas, ConsultaCasoTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

// Values holding apostrophes never change the statement: each apostrophe reads as a blank.
TEST_F(ConsultasTest, ApostrofosViramBrancos)
{
    struct Guarda {
        const char *nome;
        std::function<QString()> chamada;
        QString espera;
    };
    // Each value carries an apostrophe plus an always-true clause; the expected answers show the
    // value stays one literal with each apostrophe read as a blank. E.g. StatusInativo("I'") looks
    // for "I ", which matches the seeded status 'I ' flagged 'S', so true; ObtemNomeUsuario with a
    // trailing apostrophe still matches the padded user key.
    const Guarda casos[] = {
        {"nome de empresa", [] { return ObtemNomeEmpresa("C", "00001' OR '1'='1", "R"); }, ""},
        {"nome por CNPJ", [] { return ObtemNomeEmpresa("C", "3902' OR 'x'='x", "AC"); }, ""},
        {"tipo de empresa", [] { return ObtemNomeEmpresa("C' OR 'x'='x", "00003", ""); }, ""},
        {"unidade", [] { return texto(ExisteUnidade("01", "X' OR '1'='1")); }, "false"},
        {"status vira brancos", [] { return texto(StatusInativo("I'")); }, "true"},
        {"usuário vira brancos", [] { return ObtemNomeUsuario("ANA'"); }, "ANA PAULA SOUZA"},
        {"tabela", [] { return ObtemDescTabela("UNMD", "KG' OR 'x'='x", "N"); }, " "},
        {"conta", [] { return ObtemDescConta("01' OR 'x'='x", "001", "1120100001"); }, brancos(50)},
        {"aplicação encerrada", [] { return AplicacaoEncerrada("AJU-INV2023' --"); }, "FALSE"},
        {"descrição da aplicação", [] { return ObtemDescAplicacao("X' OR 'x'='x", ""); }, brancos(20)},
        {"aplicação", [] { return texto(ExisteAplicacao("X' OR 'x'='x", "", "01", "")); }, "false"},
        {"endereço", [] { return texto(ObtemEnderecoEntrega("C", "00009' OR 'x'='x", "00")); }, "false"},
        {"permissão", [] { return texto(PermiteTipoEmpresa("ANA' OR 'x'='x", "C")); }, "false"},
        {"nome de unidade", [] { return ObtemNomeUnidade("01", "01' OR 'x'='x", ""); }, brancos(50)},
    };
    // SCOPED_TRACE names the failing case; each case must also show no box, and msgs is cleared
    // before the next.
    for (const Guarda &g : casos) {
        SCOPED_TRACE(g.nome);
        EXPECT_EQ(g.chamada(), g.espera);
        EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
        msgs.clear();
    }
}

TEST_F(ConsultasTest, ObtemEnderecoEntregaCaiNoEnderecoPrincipal)
{
    // Expected contents of sessao().EnderecoEntrega after one call.
    struct Endereco {
        const char *tipo, *codigo, *numero;
        bool acha;
        QString cgc, cpf, rua, numeroRua, cep, cidade, uf;
    };
    // The expected CGC has 14 digits while the seeded column has 15: stored "039027715000254"
    // comes back as "39027715000254", and the person's all-zero CGC as 14 zeros.
    const Endereco casos[] = {
        // the alternative address
        {"C", "00001", "01", true, "39027715000254", "00000000000", "AV. ERNANI DO AMARAL PEIXOTO", "467", "24020072",
         "NITERÓI", "RJ"},
        // an address number typed as one character finds the row stored as "2 "
        {"C", "00001", "2", true, "39027715000335", "00000000000", "RUA DA ASSEMBLEIA", "10", "20011901",
         "RIO DE JANEIRO", "RJ"},
        // a third address that does not exist: the main address
        {"C", "00001", "03", true, "39027715000173", "00000000000", "RUA VOLUNTÁRIOS DA PÁTRIA", "45", "22270000",
         "RIO DE JANEIRO", "RJ"},
        // "00" is always the main address
        {"C", "00001", "00", true, "39027715000173", "00000000000", "RUA VOLUNTÁRIOS DA PÁTRIA", "45", "22270000",
         "RIO DE JANEIRO", "RJ"},
        // a postal code stored as the number 1310100 gets its leading zero back
        {"D", "00001", "00", true, "07351982000105", "00000000000", "AV. PAULISTA", "1578", "01310100", "SÃO PAULO",
         "SP"},
        // a person: no CNPJ, a CPF
        {"C", "00003", "01", true, "00000000000000", "52998224725", "RUA CHILE", "22", "40020000", "SALVADOR", "BA"},
        // no partner: nothing found, every field empty
        {"C", "00009", "01", false, "", "", "", "", "", "", ""},
    };
    for (const Endereco &e : casos) {
        SCOPED_TRACE(std::string(e.tipo) + e.codigo + "/" + e.numero);
        // Leaves an address behind so that each call is seen emptying the fields first.
        ASSERT_TRUE(ObtemEnderecoEntrega("C", "00003", "00"));
        // True when any address is found: the numbered alternative when present, otherwise the
        // partner's main row.
        EXPECT_EQ(ObtemEnderecoEntrega(e.tipo, e.codigo, e.numero), e.acha);
        // The look-up writes its result into the session, so the fields are read through this
        // reference after each call.
        const EnderecoEntregaT &r = sessao().EnderecoEntrega;
        EXPECT_EQ(r.CGC, e.cgc);
        EXPECT_EQ(r.CPF, e.cpf);
        // Street and city are compared trimmed, so their padding is not pinned; the other fields
        // must match exactly.
        EXPECT_EQ(r.Rua.trimmed(), e.rua);
        EXPECT_EQ(r.Numero, e.numeroRua);
        // A postal code stored as a number comes back as 8 digits, e.g. 1310100 becomes
        // "01310100".
        EXPECT_EQ(r.Cep, e.cep);
        EXPECT_EQ(r.Cidade.trimmed(), e.cidade);
        EXPECT_EQ(r.UF, e.uf);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(ConsultasTest, ObtemEnderecoEntregaComTabelaAusenteLevantaOErroComContexto)
{
    // Fills the session fields first, so the checks after the failure show they were emptied
    // before the read failed.
    ASSERT_TRUE(ObtemEnderecoEntrega("C", "00001", "01"));
    // With the address table gone, the read fails and must raise an error instead of answering.
    executa(QStringLiteral("DROP TABLE SUPAENDR"));
    try {
        ObtemEnderecoEntrega("C", "00001", "01");
        ADD_FAILURE() << "a failed read answered";
    } catch (const ErroExecucao &e) {
        EXPECT_TRUE(msgs.shown.isEmpty());
        // The box appears only when the handler shows the caught error; the look-up itself shows
        // none.
        MostraErro(e);
    }
    EXPECT_TRUE(sessao().EnderecoEntrega.Rua.isEmpty());
    EXPECT_TRUE(sessao().EnderecoEntrega.CGC.isEmpty());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    // Only the start and the end of the box are compared; the text between them is not pinned.
    EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r    ")));
    EXPECT_TRUE(msgs.shown[0].texto.endsWith(
        QStringLiteral("  (Programa : frmTabZQDtc)\r  Erro obtendo endereço da empresa: C-00001 \r")));
    EXPECT_EQ(fechamentos, 0);
}

// Each type letter reads its own column of the user row, and only the value '1' grants access.
TEST_F(ConsultasTest, PermiteTipoEmpresaPorLetra)
{
    // ANA: C '1', F ' ', R '0', T '1', O NULL.
    const std::pair<const char *, bool> casos[] = {
        {"C", true}, {"F", false}, {"R", false}, {"T", true}, {"O", false}, {"D", false}, {"c", false}, {"", false},
    };
    // Blank, '0' and NULL all deny; the lowercase "c", the unknown "D" and the empty letter deny
    // as well.
    for (const auto &[letra, espera] : casos) {
        SCOPED_TRACE(letra);
        EXPECT_EQ(PermiteTipoEmpresa("ANA", letra), espera);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// With the connection closed, an unknown letter still returns false with no error or box, so the
// letter is decided before any read.
TEST_F(ConsultasTest, PermiteTipoEmpresaComLetraDesconhecidaNaoConsulta)
{
    sessao().banco().close();
    EXPECT_FALSE(PermiteTipoEmpresa("ANA", "X"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
}

TEST_F(ConsultasTest, OpcoesDosNomes)
{
    // The third argument chooses what is returned: for ObtemNomeEmpresa "" gives the short name,
    // "R" the full name and "AC" searches by the CNPJ's beginning; for ObtemDescTabela "N" gives
    // the description and "" the abbreviation; for ObtemNomeUnidade a blank name gives 50 blanks
    // and a null one 20.
    const std::pair<std::function<QString()>, QString> casos[] = {
        {[] { return ObtemNomeEmpresa("C", "00001", ""); }, "BOA COMPRA"},
        {[] { return ObtemNomeEmpresa("C", "39027715", "AC"); }, "BOA COMPRA"},   // by the CNPJ's beginning
        {[] { return ObtemNomeEmpresa("C", "99999999", "AC"); }, ""},
        // The CNPJ's beginning is literal text: a typed wildcard matches only itself.
        {[] { return ObtemNomeEmpresa("C", "3902771_", "AC"); }, ""},
        {[] { return ObtemNomeEmpresa("C", "%", "AC"); }, ""},
        {[] { return ObtemNomeEmpresa("C", "3902%15", "AC"); }, ""},
        {[] { return ObtemNomeEmpresa("C", "390!", "AC"); }, ""},
        {[] { return ObtemNomeUnidade("01", "01", "A"); }, "BARUERI"},
        {[] { return ObtemNomeUnidade("01", "02", ""); }, brancos(50)},           // a blank name
        {[] { return ObtemNomeUnidade("01", "02", "A"); }, brancos(20)},          // a null name
        {[] { return ObtemDescTabela("STEM", "IN", ""); }, "INAT"},
        {[] { return ObtemDescTabela("UNMD", "KG", "N"); }, "QUILOGRAMA"},
        {[] { return ObtemDescTabela("UNMD", "KG", "").trimmed(); }, "KG"},
        {[] { return ObtemDescAplicacao("ENT-RECEB", ""); }, "RECEBIMENTO"},
        {[] { return texto(StatusInativo("AT")); }, "false"},
        {[] { return texto(ExisteAplicacao("ENT-RECEB", " AND AAPLC_ENCERRADA = 'N' ", "01",
                                           " AND AAPDT_UNIDADE = '01      ' AND AAPDT_PERMITE_SAI = 'S' ")); },
         "false"},
        {[] { return texto(ExisteAplicacao("ENT-RECEB", " AND AAPLC_ENCERRADA = 'S' ", "01", "")); }, "false"},
        {[] { return texto(ExisteAplicacao("ENT-RECEB", "", "02", "")); }, "false"},
    };
    // The case index is the trace, since these pairs carry no name.
    int i = 0;
    for (const auto &[chamada, espera] : casos) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(chamada(), espera);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Without the PDRA parameter the look-up returns an empty string and shows exactly one simple box
// with no title.
TEST_F(ConsultasTest, ObtemUnidadeBaseSemParametroAvisaUmaVez)
{
    executa(QStringLiteral("DELETE FROM GRLATABS WHERE ATABS_TABELA = 'PDRA'"));
    EXPECT_EQ(ObtemUnidadeBase(), QString());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
}

}   // namespace

namespace {

// The demo database answers the look-ups the windows make on it.
class ConsultasDemoTest : public test::DbTest
{
protected:
    // Loads the demo data set instead of kLinhas; no program-end callback or active screen is set
    // here.
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->loadDemo(*db);
        sessao().ServidorDados = tdb->serverKind();
        sessao().TipoEmpresaPropria = QStringLiteral("O");
        sessao().CodigoEmpresaPropria = QStringLiteral("00001");
        sessao().EmpresaLogada = QStringLiteral("01");
        sessao().BancoDados = std::move(db);
    }
    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }
    test::ScriptedMessages msgs;
};

// The values checked here are ones the demo data set holds.
TEST_F(ConsultasDemoTest, DadosDeDemonstracao)
{
    EXPECT_EQ(ObtemUFEmpresa(), QStringLiteral("SP"));
    EXPECT_EQ(ObtemUnidadePadrao(), QStringLiteral("01      "));
    EXPECT_EQ(ObtemPlanoAtual(), QStringLiteral("001"));
    ASSERT_TRUE(ObtemEnderecoEntrega("C", "00001", "01"));
    EXPECT_EQ(sessao().EnderecoEntrega.Cidade.trimmed(), QStringLiteral("NITERÓI"));
    ASSERT_TRUE(ObtemEnderecoEntrega("D", "00001", "00"));
    EXPECT_EQ(sessao().EnderecoEntrega.Cep, QStringLiteral("01310100"));
    EXPECT_EQ(ObtemNomeEmpresa("T", "00001", ""), QStringLiteral("RODOBRAS"));
    EXPECT_TRUE(StatusInativo("IN"));
    EXPECT_FALSE(StatusInativo("AT"));
    EXPECT_EQ(AplicacaoEncerrada("AJU-INVENT2023"), QStringLiteral("20231231"));
    EXPECT_TRUE(ExisteAplicacao("SAI-EXPEDICAO", "", "01", " AND AAPDT_PERMITE_SAI = 'S' "));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Every demo partner and address carries documents that the registers accept.
TEST_F(ConsultasDemoTest, DocumentosDosParceirosSaoValidos)
{
    // Partner rows and address rows share column aliases through UNION ALL, so one loop checks the
    // documents of both.
    const dao::Recordset empresas = sessao().banco().openRecordset(QStringLiteral(
        "SELECT AEMPR_TIPO AS TIPO, AEMPR_CODIGO AS CODIGO, AEMPR_CGC_CPF AS IND, AEMPR_CGC AS CGC, AEMPR_CPF AS CPF, "
        "       AEMPR_INSC_EST AS IE, AEMPR_ESTADO AS UF FROM SUPAEMPR "
        "UNION ALL "
        "SELECT AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_CGC_CPF, AENDR_CGC, AENDR_CPF, AENDR_INSC_EST, AENDR_ESTADO "
        "  FROM SUPAENDR"));
    // Requires at least 10 rows, so the loop cannot pass by checking nothing.
    ASSERT_GE(empresas.recordCount(), 10);
    // A non-const copy, because moving the cursor needs a mutable recordset.
    dao::Recordset rs = empresas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        SCOPED_TRACE((rs.text("TIPO") + rs.text("CODIGO")).toStdString());
        // IND "F" marks a person: its CPF must validate and its CGC be 15 zeros; any other value
        // is treated as a company, with a valid CNPJ and a CPF of 11 zeros.
        if (rs.text("IND") == QLatin1String("F")) {
            EXPECT_TRUE(ValidaCPF(rs.text("CPF")));
            EXPECT_EQ(rs.text("CGC"), QString(15, QLatin1Char('0')));
        } else {
            EXPECT_TRUE(ValidaCNPJ(rs.text("CGC")));
            EXPECT_EQ(rs.text("CPF"), QString(11, QLatin1Char('0')));
        }
        // ConsisteInscricao returns 0 when the state registration is accepted for the row's UF;
        // the stored value is trimmed of its padding first.
        EXPECT_EQ(ConsisteInscricao(rs.text("IE").trimmed(), rs.text("UF")), 0);
    }
}

}   // namespace

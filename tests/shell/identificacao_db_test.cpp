/*
 * Exercises the login steps against a seeded database: reading a user's companies when the
 * password is entered, the full check and each of its refusals, renewal counted in calendar
 * months, the three-attempt limit, and what a success writes to the shared session, the version
 * row and the locks. The fixture seeds companies and a set of users, each shaped to trip one rule,
 * then points the session at an open connection. The session is cleared before seeding and again
 * in TearDown, so no login carries over between tests. An Identificacao takes its day from an
 * injected function where renewal is tested, and is built without one where the comments say the
 * server's clock applies. The password-change test checks the current password and writes a new
 * one, then logs in again to show the change took effect.
 */
#include "AcessoTeste.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "shell/CargaSessao.h"
#include "shell/Identificacao.h"
#include "shell/Senha.h"
#include "shell/TrocaSenha.h"

#include <QDate>

using namespace zq;
using namespace zq::login;

namespace {

// A fixed day keeps the renewal results independent of the real date. With renewal on 15 January
// 2024, 1 March 2024 is within three months.
const QDate Hoje(2024, 3, 1);

class IdentificacaoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        test::insereEmpresas(*tdb, *db);
        // code, scrambled password (or NULL), renewal (or NULL), active flag, companies
        usuario("DEMO", "'QPTJ6NNG'", "'20240115'", "S", {"01", "02"});          // ABC12345
        usuario("CURTA", "'QPT'", "'20240115'", "S", {"01"});                    // ABC
        // The all-zero renewal here and the NULL one below both refuse the login as expired.
        usuario("EXPIRA", "'QPTJ6NNG'", "'00000000'", "S", {"01"});
        usuario("VELHO", "'QPTJ6NNG'", "'20231130'", "S", {"01"});
        usuario("SEMDATA", "'QPTJ6NNG'", "NULL", "S", {"01"});
        // The NULL password and the all-blank one below both refuse the login whatever password is
        // typed.
        usuario("SEMSENHA", "NULL", "'20240115'", "S", {"01"});
        usuario("BRANCO", "'        '", "'20240115'", "S", {"01"});
        // With the flag 'N', the user is refused as not registered, the same as an unknown code.
        usuario("INATIVO", "'QPTJ6NNG'", "'20240115'", "N", {"01"});
        usuario("SOFILIAL", "'QPTJ6NNG'", "'20240115'", "S", {"02"});
        usuario("FANTASMA", "'QPTJ6NNG'", "'20240115'", "S", {"03"});   // a company absent from the view
        usuario("SEMACESSO", "'QPTJ6NNG'", "'20240115'", "S", {});
        // The session gets its connection only after seeding. Clearing it later gives SemConexao,
        // as the first test shows.
        sessao().ServidorDados = tdb->serverKind();
        sessao().BancoDados = tdb->open();
    }

    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }

    void usuario(const char *codigo, const char *senha, const char *renova, const char *ativo, QStringList empresas)
    {
        test::insereUsuario(*tdb, *db, codigo, senha, renova, ativo, empresas);
    }

    // The day is captured by value in the lambda, so each Identificacao keeps the day it was built
    // with.
    Identificacao identificacao(QDate hoje = Hoje) { return Identificacao([hoje] { return hoje; }); }

    QStringList travas() { return test::travas(*db); }
    void trava(const char *usuario, const char *item, const char *programa)
    {
        test::insereTrava(*tdb, *db, usuario, item, programa);
    }

    test::ScriptedMessages msgs;
};

TEST_F(IdentificacaoTest, PasswordEnterListsTheUsersCompanies)
{
    Identificacao id = identificacao();
    // A longer, lower-case password comes back as "ABC12345": upper-cased and cut to eight
    // characters. The company list replaces the old contents, and "velha" is gone.
    CamposLogin c{QStringLiteral("DEMO"), QStringLiteral("abc12345xyz"), QStringLiteral("09")};
    QStringList empresas{QStringLiteral("velha")};
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(empresas, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(c.senha, QStringLiteral("ABC12345"));
    EXPECT_EQ(sessao().ModuloChamador, QStringLiteral("ChamadaModulo"));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(id.falhas(), 0) << "the password is not compared here";

    // A wrong password still lists the companies: only the full check compares it.
    c = {QStringLiteral("DEMO"), QStringLiteral("ZZZ99999"), {}};
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::Sucesso);

    // A password against its rules: the warning, the focus stays.
    c = {QStringLiteral("DEMO"), QStringLiteral("AB-12345"), QStringLiteral("01")};
    // "AB-12345" breaks the password rules and returns Recusa, while an empty password returns
    // Recusa with a different text. Neither is counted.
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::Recusa);
    EXPECT_EQ(msgs.texts(), QStringList{TextoVerifiqueSenha});
    c = {QStringLiteral("DEMO"), QString(), QStringLiteral("01")};
    msgs.clear();
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::Recusa);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaNaoCadastrada});

    // No company access: the password and the company are emptied, nothing is counted.
    msgs.clear();
    // SEMACESSO has no company rows. The password and company are emptied, the user code stays,
    // and the failure count does not move.
    c = {QStringLiteral("SEMACESSO"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::Falha);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemPermissao});
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(c.nome, QStringLiteral("SEMACESSO"));
    EXPECT_TRUE(c.senha.isEmpty());
    EXPECT_TRUE(c.empresa.isEmpty());
    EXPECT_EQ(id.falhas(), 0);

    // An apostrophe does not reach the statement.
    msgs.clear();
    c = {QStringLiteral("X' OR '1'='1"), QStringLiteral("ABC12345"), {}};
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::Falha);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemPermissao});

    // Without a database: the connection must be chosen first.
    msgs.clear();
    sessao().limpa();
    c = {QStringLiteral("DEMO"), QStringLiteral("ABC12345"), {}};
    EXPECT_EQ(id.LeEmpresas(c, empresas), FimPasso::SemConexao);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSelecioneConexao});
}

TEST_F(IdentificacaoTest, EveryRefusalOfTheCheck)
{
    struct Caso {
        const char *nome, *senha, *empresa;
        const QString &mensagem;
        bool guardaNome;   // the user code stays (the password expired)
    };
    // The order of the steps shows in the mixed cases: a blank name comes first, then the
    // company's form ("00" beats an unknown user), then the user, the password and expiry, and
    // only then whether the company is granted. EXPIRA with company "02" is refused as expired.
    const Caso casos[] = {
        {"", "ABC12345", "01", TextoNomeEmBranco, true},
        {"   ", "ABC12345", "01", TextoNomeEmBranco, true},
        {"DEMO", "ABC12345", "", login::TextoEmpresaInvalida, false},
        {"DEMO", "ABC12345", "0", login::TextoEmpresaInvalida, false},
        {"DEMO", "ABC12345", "00", login::TextoEmpresaInvalida, false},
        {"DEMO", "ABC12345", "A1", login::TextoEmpresaInvalida, false},
        {"NINGUEM", "ABC12345", "01", TextoUsuarioNaoCadastrado, false},
        {"demo", "ABC12345", "01", TextoUsuarioNaoCadastrado, false},   // case counts, whatever the server
        {"DEMO' OR '1'='1", "ABC12345", "01", TextoUsuarioNaoCadastrado, false},
        {"INATIVO", "ABC12345", "01", TextoUsuarioNaoCadastrado, false},
        {"DEMO", "ABC12346", "01", TextoSenhaInvalida, false},
        {"DEMO", "", "01", TextoSenhaInvalida, false},
        {"DEMO", "ABC1234", "01", TextoSenhaInvalida, false},
        {"DEMO", "AB#12345", "01", TextoSenhaInvalida, false},   // scrambles like "AB 12345"...
        {"CURTA", "ABC!", "01", TextoSenhaInvalida, false},      // ... and "ABC!" like "ABC"
        {"BRANCO", "!!!!!!!!", "01", TextoSenhaInvalida, false},  // all blanks, as the stored one
        {"BRANCO", "", "01", TextoSenhaInvalida, false},
        {"SEMSENHA", "", "01", TextoSenhaInvalida, false},
        {"SEMSENHA", "ABC12345", "01", TextoSenhaInvalida, false},
        {"EXPIRA", "ABC12345", "01", TextoSenhaExpirou, true},
        {"VELHO", "ABC12345", "01", TextoSenhaExpirou, true},
        {"SEMDATA", "ABC12345", "01", TextoSenhaExpirou, true},
        {"DEMO", "ABC12345", "03", login::TextoEmpresaNaoCadastrada, false},
        {"SOFILIAL", "ABC12345", "01", login::TextoEmpresaNaoCadastrada, false},
        {"FANTASMA", "ABC12345", "03", login::TextoEmpresaNaoCadastrada, false},
        // Several faults at once: the first step that fails speaks.
        {"", "", "", TextoNomeEmBranco, true},
        {"NINGUEM", "ABC12345", "00", login::TextoEmpresaInvalida, false},
        {"INATIVO", "ERRADA12", "03", TextoUsuarioNaoCadastrado, false},
        {"EXPIRA", "ERRADA12", "01", TextoSenhaInvalida, false},
        {"EXPIRA", "ABC12345", "02", TextoSenhaExpirou, true},
    };
    // A fresh Identificacao per case lets each case's count go from zero to exactly one.
    for (const Caso &c : casos) {
        Identificacao id = identificacao();
        msgs.clear();
        CamposLogin campos{QString::fromLatin1(c.nome), QString::fromLatin1(c.senha), QString::fromLatin1(c.empresa)};
        EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Falha) << c.nome << "/" << c.senha;
        ASSERT_EQ(msgs.shown.size(), 1) << c.nome << "/" << c.senha << ": " << msgs.texts().join('|').toStdString();
        EXPECT_EQ(msgs.shown[0].texto, c.mensagem) << c.nome << "/" << c.senha;
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
        EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
        EXPECT_TRUE(campos.senha.isEmpty()) << c.nome;
        EXPECT_TRUE(campos.empresa.isEmpty()) << c.nome;
        if (c.guardaNome)
            EXPECT_EQ(campos.nome.trimmed(), QString::fromLatin1(c.nome).trimmed()) << c.nome;
        else
            EXPECT_TRUE(campos.nome.isEmpty()) << c.nome;
        EXPECT_EQ(id.falhas(), 1) << c.nome;
    }
    // After all the refusals the session holds no company or user, since only a success fills it.
    EXPECT_TRUE(sessao().EmpresaLogada.isEmpty()) << "no refusal fills the context";
    EXPECT_TRUE(sessao().MatriculaUsuario.isEmpty());
}

TEST_F(IdentificacaoTest, RenewalCountsThreeCalendarMonthsOnTheServersDay)
{
    struct Caso {
        const char *usuario;
        QDate hoje;
        FimPasso fim;
    };
    // Renewal adds three calendar months. 15 January allows 15 April but not 16 April. From 30
    // November 2023 the limit falls on 29 February 2024, the month's last day, so 1 March is
    // refused.
    const Caso casos[] = {
        {"DEMO", QDate(2024, 4, 15), FimPasso::Sucesso},    // renewed 15 January
        {"DEMO", QDate(2024, 4, 16), FimPasso::Falha},
        {"VELHO", QDate(2024, 2, 29), FimPasso::Sucesso},   // renewed 30 November 2023
        {"VELHO", QDate(2024, 3, 1), FimPasso::Falha},
        {"EXPIRA", QDate(2000, 1, 1), FimPasso::Falha},
    };
    for (const Caso &c : casos) {
        Identificacao id = identificacao(c.hoje);
        msgs.clear();
        CamposLogin campos{QString::fromLatin1(c.usuario), QStringLiteral("ABC12345"), QStringLiteral("01")};
        EXPECT_EQ(id.ValidaLogin(campos), c.fim) << c.usuario << " " << c.hoje.toString(Qt::ISODate).toStdString();
        // Expiry is the only text a failure here may show, and a success shows none.
        EXPECT_EQ(msgs.texts(), c.fim == FimPasso::Falha ? QStringList{TextoSenhaExpirou} : QStringList{}) << c.usuario;
    }
}

TEST_F(IdentificacaoTest, ThirdFailedAttemptEndsTheRun)
{
    Identificacao id = identificacao();
    CamposLogin campos{QString(), QString(), QString()};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Falha);
    // A success in between does not reset the count.
    campos = {QStringLiteral("DEMO"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Sucesso);
    campos = {QStringLiteral("DEMO"), QStringLiteral("ERRADA12"), QStringLiteral("01")};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Falha);
    msgs.clear();
    campos = {QStringLiteral("NINGUEM"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    // The third counted failure shows the step's own refusal, then the critical box that ends the
    // run.
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Encerrar);
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].texto, TextoUsuarioNaoCadastrado);
    EXPECT_EQ(msgs.shown[1].texto, QStringLiteral("Usuário não autorizado, número de tentativas excedido."));
    EXPECT_EQ(msgs.shown[1].titulo, QStringLiteral("Sinto muito!!!"));
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::Critico);
    EXPECT_EQ(id.falhas(), 3);

    // Past the limit not even a right password gets through.
    msgs.clear();
    campos = {QStringLiteral("DEMO"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Encerrar);
    EXPECT_EQ(msgs.texts(), QStringList{TextoTentativasExcedidas});

    // A failure counted elsewhere (the password change) takes its place in the count.
    Identificacao outra = identificacao();
    EXPECT_EQ(outra.registraFalha(), FimPasso::Falha);
    EXPECT_EQ(outra.registraFalha(), FimPasso::Falha);
    msgs.clear();
    campos = {QStringLiteral("DEMO"), QStringLiteral("ERRADA12"), QStringLiteral("01")};
    EXPECT_EQ(outra.ValidaLogin(campos), FimPasso::Encerrar);
    EXPECT_EQ(msgs.texts(), (QStringList{TextoSenhaInvalida, TextoTentativasExcedidas}));
}

TEST_F(IdentificacaoTest, SuccessFillsTheContextStampsTheVersionAndReleasesStaleLocks)
{
    // Seeds the attachments folder, a grant for DEMO in 02, DEMO's screen setting and the version
    // row that a success overwrites. The folder reaches the session without its trailing blanks.
    tdb->runSql(*db, QStringLiteral(
        "INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES ('C:\\\\ZQ\\\\ANEXOS  ');\n"
        "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('02', 'DEMO           ', '3       ');\n"
        "INSERT INTO PARAMZQAMB (USUARIO, AMBTELAS) VALUES ('DEMO           ', 'N');\n"
        "INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('02', 'ZYM/ZQ    ', '0.1 Rev. 0');\n"));
    // Of the three locks, only DEMO's ZYMZQTL lock is gone after the login. DEMO's ZYMKEST lock
    // and OUTRO's lock stay.
    trava("DEMO", "ITEM-1", "ZYMZQTL");
    trava("DEMO", "ITEM-2", "ZYMKEST");
    trava("OUTRO", "ITEM-3", "ZYMZQES");

    Identificacao id = identificacao();
    // The company typed as "2" is compared as "02", and the user code comes back blank-filled to
    // fifteen.
    CamposLogin campos{QStringLiteral("DEMO"), QStringLiteral("abc12345"), QStringLiteral("2")};
    QString nome;
    ASSERT_EQ(id.ValidaLogin(campos, &nome), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(campos.nome, QStringLiteral("DEMO           "));
    EXPECT_EQ(campos.senha, QStringLiteral("ABC12345"));
    EXPECT_EQ(campos.empresa, QStringLiteral("02")) << "a company typed \"2\" is compared as \"02\"";
    EXPECT_EQ(nome.trimmed(), QStringLiteral("FILIAL NORTE"));

    const Sessao &s = sessao();
    EXPECT_EQ(s.MatriculaUsuario.trimmed(), QStringLiteral("DEMO"));
    EXPECT_EQ(s.EmpresaLogada, QStringLiteral("02"));
    EXPECT_EQ(s.NomeEmpresaLogada.trimmed(), QStringLiteral("FILIAL NORTE"));
    EXPECT_EQ(s.NomeAbrevEmpresaLogada, QStringLiteral("NORTE"));
    EXPECT_EQ(s.TipoEmpresaPropria, QStringLiteral("O"));
    EXPECT_EQ(s.CodigoEmpresaPropria, QStringLiteral("00002"));
    EXPECT_EQ(s.DiretorioAnexos, QStringLiteral("C:\\ZQ\\ANEXOS"));
    EXPECT_TRUE(s.UsuarioRestrito);
    EXPECT_EQ(s.OrganizaTelas, QStringLiteral("N"));
    EXPECT_EQ(s.AjusteResolucao, QStringLiteral("S"));

    dao::Recordset v = db->openRecordset(QStringLiteral("SELECT NUMERO FROM DOCNUMERO WHERE CODIGOEMP = '02' AND CODIGO = 'ZYM/ZQ    '"));
    ASSERT_FALSE(v.eof());
    // The version row for the logged company now holds TextoVersao.
    EXPECT_EQ(v.text("NUMERO").trimmed(), TextoVersao());
    EXPECT_EQ(travas(), (QStringList{QStringLiteral("DEMO/ZYMKEST"), QStringLiteral("OUTRO/ZYMZQES")}));

    // A later login replaces the context: the other company, its own parameters.
    campos = {QStringLiteral("CURTA"), QStringLiteral("abc"), QStringLiteral("01")};
    ASSERT_EQ(id.ValidaLogin(campos), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(s.MatriculaUsuario.trimmed(), QStringLiteral("CURTA"));
    EXPECT_EQ(s.EmpresaLogada, QStringLiteral("01"));
    EXPECT_EQ(s.NomeAbrevEmpresaLogada, QStringLiteral("ARMAZEM"));
    EXPECT_FALSE(s.UsuarioRestrito);
    EXPECT_EQ(s.OrganizaTelas, QStringLiteral("S"));
}

TEST_F(IdentificacaoTest, LetterFirstServerKindChecksThePasswordItsOwnWay)
{
    // Under "XXXXXX" ZBC12345 is stored as PPTJ6NNG, not FPTJ6NNG.
    tdb->runSql(*db, QStringLiteral("UPDATE GRLAMATR SET AMATR_SENHA = 'PPTJ6NNG' WHERE AMATR_MATRICULA = 'DEMO           ';"));
    CamposLogin campos{QStringLiteral("DEMO"), QStringLiteral("ZBC12345"), QStringLiteral("01")};
    EXPECT_EQ(identificacao().ValidaLogin(campos), FimPasso::Falha);
    // The same stored value and the same typed password pass once the session names
    // ServidorSenhaLetra as its server kind.
    sessao().ServidorDados = ServidorSenhaLetra;
    campos = {QStringLiteral("DEMO"), QStringLiteral("ZBC12345"), QStringLiteral("01")};
    EXPECT_EQ(identificacao().ValidaLogin(campos), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
}

TEST_F(IdentificacaoTest, PasswordChangeChecksTheCurrentPasswordAndStoresTheNewOne)
{
    struct Caso {
        const char *usuario, *senha;
        SenhaAtual resultado;
    };
    const Caso casos[] = {
        {"DEMO", "abc12345", SenhaAtual::Confere},
        {"DEMO", "ABC12345XYZ", SenhaAtual::Confere},   // the first eight characters
        {"CURTA", "ABC", SenhaAtual::Confere},
        {"DEMO", "ABC12346", SenhaAtual::NaoConfere},
        {"DEMO", "", SenhaAtual::NaoConfere},
        {"CURTA", "A'C", SenhaAtual::NaoConfere},
        {"BRANCO", "", SenhaAtual::NaoConfere},           // a blank stored password confirms nothing
        {"BRANCO", "!!!!!!!!", SenhaAtual::NaoConfere},
        {"SEMSENHA", "", SenhaAtual::NaoConfere},
        {"NINGUEM", "ABC12345", SenhaAtual::NaoCadastrada},
        {"demo", "ABC12345", SenhaAtual::NaoCadastrada},
    };
    for (const Caso &c : casos) {
        msgs.clear();
        QString senha = QString::fromLatin1(c.senha);
        EXPECT_EQ(ConfereSenhaAtual(QString::fromLatin1(c.usuario), senha), c.resultado) << c.usuario << "/" << c.senha;
        // ConfereSenhaAtual replaces the argument in place with its normalised form, apostrophes
        // turned to blanks first. "A'C" thus becomes the form of "A C" and does not match CURTA's
        // password.
        EXPECT_EQ(senha, NormalizaSenha(QString::fromLatin1(c.senha).replace(QLatin1Char('\''), QLatin1Char(' '))));
        const QStringList esperadas = c.resultado == SenhaAtual::Confere       ? QStringList{}
                                      : c.resultado == SenhaAtual::NaoConfere ? QStringList{TextoSenhaAtualNaoConfere}
                                                                               : QStringList{TextoMatriculaNaoCadastrada};
        EXPECT_EQ(msgs.texts(), esperadas) << c.usuario << "/" << c.senha;
        for (const Caixa &cx : msgs.shown)
            EXPECT_EQ(cx.tipo, TipoCaixa::Aviso);
    }

    // The expired user changes the password: scrambled and renewed on the server's day.
    msgs.clear();
    // The new password is stored scrambled, and its renewal is set to the server's date as
    // yyyyMMdd.
    ASSERT_EQ(GravaNovaSenha(QStringLiteral("EXPIRA"), QStringLiteral("nova2025")), StatusGravacao::Gravado);
    dao::Recordset rs = db->openRecordset(
        QStringLiteral("SELECT AMATR_SENHA, AMATR_RENOVA FROM GRLAMATR WHERE AMATR_MATRICULA = 'EXPIRA         '"));
    EXPECT_EQ(rs.text("AMATR_SENHA"), QStringLiteral("43CT6ULG"));
    const QString hoje = DataHoraServidor().date().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(rs.text("AMATR_RENOVA"), hoje);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // The login on the server's clock now lets the user in with the new password, not the old one.
    msgs.clear();
    // Built without a day, this Identificacao follows the server's clock, so the renewal just
    // written counts as current.
    Identificacao id;
    CamposLogin campos{QStringLiteral("EXPIRA"), QStringLiteral("ABC12345"), QStringLiteral("01")};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Falha);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaInvalida});
    campos = {QStringLiteral("EXPIRA"), QStringLiteral("NOVA2025"), QStringLiteral("01")};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Sucesso) << msgs.texts().join('|').toStdString();
    QString atual = QStringLiteral("nova2025");
    EXPECT_EQ(ConfereSenhaAtual(QStringLiteral("EXPIRA"), atual), SenhaAtual::Confere);

    // Three months and a day after the change the server's clock expires it again.
    tdb->runSql(*db, QStringLiteral("UPDATE GRLAMATR SET AMATR_RENOVA = '%1' WHERE AMATR_MATRICULA = 'EXPIRA         ';")
                         .arg(DataHoraServidor().date().addMonths(-3).addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    msgs.clear();
    campos = {QStringLiteral("EXPIRA"), QStringLiteral("NOVA2025"), QStringLiteral("01")};
    EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Falha);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSenhaExpirou});
}

// This fixture seeds nothing: the test loads the demo data itself and sets the session to use it.
class DemoLoginTest : public test::DbTest
{
protected:
    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }
    test::ScriptedMessages msgs;
};

TEST_F(DemoLoginTest, DemoUsersLogInWithTheirPasswords)
{
    tdb->loadDemo(*db);
    sessao().limpa();
    sessao().ServidorDados = tdb->serverKind();
    sessao().BancoDados = tdb->open();
    Identificacao id;   // the server's clock: the demo renews its passwords on the day it is made
    for (const auto &[usuario, senha] : {std::pair{"DEMO", "DEMO1234"}, std::pair{"RESTRITO", "REST1234"}}) {
        CamposLogin campos{QString::fromLatin1(usuario), QString::fromLatin1(senha), QStringLiteral("01")};
        EXPECT_EQ(id.ValidaLogin(campos), FimPasso::Sucesso) << usuario << ": " << msgs.texts().join('|').toStdString();
    }
    // RESTRITO logs in last, so the session ends up restricted because of that second login.
    EXPECT_TRUE(sessao().UsuarioRestrito);
}

}   // namespace

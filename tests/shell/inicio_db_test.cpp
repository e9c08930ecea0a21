#include "AcessoTeste.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "shell/ArquivoConexao.h"
#include "core/forms/Erros.h"
#include "core/db/Sessao.h"
#include "shell/CargaSessao.h"
#include "shell/Inicio.h"
#include "platform/ListasArquivos.h"

#include "zq_version.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QMainWindow>
#include <QTemporaryDir>

using namespace zq;

namespace {

QString linhaComando(const QString &arquivo, const QString &empresa, const QString &modulo, const QString &usuario)
{
    return arquivo.leftJustified(20, QLatin1Char(' ')) + empresa.leftJustified(2, QLatin1Char(' '))
           + modulo.leftJustified(8, QLatin1Char(' ')) + usuario.leftJustified(15, QLatin1Char(' '));
}

class InicioTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        tdb->runSql(*db, QStringLiteral(
            "INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) "
            "VALUES ('01', 'ARMAZENS REUNIDOS LTDA  ', '  ARMAZEM  ', 'C', '00001');\n"
            "INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) "
            "VALUES ('02', 'FILIAL NORTE', 'NORTE', 'C', '00002');\n"
            "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('01', '01      ', 'MATRIZ');\n"
            "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('01', '02      ', 'DEPOSITO');\n"
            "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('02', '01      ', 'NORTE');\n"
            "INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_STS_ATIVA) VALUES ('DEMO           ', 'DEMO', 'S');\n"
            "INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_STS_ATIVA) VALUES ('INATIVO        ', 'INATIVO', 'N');\n"
            "INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_STS_ATIVA) VALUES ('SEMACESSO      ', 'SEM', 'S');\n"
            "INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA) VALUES ('01', 'DEMO           ');\n"
            "INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA) VALUES ('02', 'DEMO           ');\n"
            "INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA) VALUES ('01', 'INATIVO        ');\n"
            "INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA) VALUES ('01', 'FANTASMA       ');\n"
            "INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA) VALUES ('02', 'SEMACESSO      ');\n"));
        trava("DEMO", "ITEM-1", "ZYMZQTL");
        trava("DEMO", "ITEM-2", "ZYMZQES");
        trava("DEMO", "ITEM-3", "ZYMKEST");
        trava("OUTRO", "ITEM-4", "ZYMZQTL");
        escreveConexao(QStringLiteral("ZQ.INI"), tdb->connectString());
    }

    void TearDown() override
    {
        programas.clear();
        sessao().limpa();
        DbTest::TearDown();
    }

    void trava(const char *usuario, const char *item, const char *programa)
    {
        test::insereTrava(*tdb, *db, usuario, item, programa);
    }

    void escreveConexao(const QString &nome, const QString &conexao)
    {
        test::escreveConexao(*tdb, pasta.path(), nome, conexao);
    }

    FimInicio inicia(const QStringList &argumentos)
    {
        programas.push_back(std::make_unique<Programa>());
        return programas.back()->Main({argumentos, pasta.path(), pastaTrava.path()});
    }
    FimInicio inicia(const QString &linha) { return inicia(QStringList{linha}); }
    Programa &programa() { return *programas.back(); }

    QStringList travas() { return test::travas(*db); }

    // "company|code|number" of every DOCNUMERO row, as stored.
    QStringList versoes()
    {
        QStringList out;
        dao::Recordset rs =
            db->openRecordset(QStringLiteral("SELECT CODIGOEMP, CODIGO, NUMERO FROM DOCNUMERO ORDER BY CODIGOEMP, CODIGO"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("CODIGOEMP") + QLatin1Char('|') + rs.text("CODIGO") + QLatin1Char('|') + rs.text("NUMERO");
        return out;
    }

    const QStringList travasIniciais = {QStringLiteral("DEMO/ZYMKEST"), QStringLiteral("DEMO/ZYMZQES"),
                                        QStringLiteral("DEMO/ZYMZQTL"), QStringLiteral("OUTRO/ZYMZQTL")};
    const QStringList travasDepois = {QStringLiteral("DEMO/ZYMKEST"), QStringLiteral("OUTRO/ZYMZQTL")};
    const QString versaoNova = QStringLiteral("01|ZYM/ZQ    |") + TextoVersao().leftJustified(10, QLatin1Char(' '), true);

    QTemporaryDir pasta;
    QTemporaryDir pastaTrava;
    test::ScriptedMessages msgs;
    std::vector<std::unique_ptr<Programa>> programas;
};

TEST_F(InicioTest, CommandLineStartFillsTheContextStampsTheVersionAndReleasesStaleLocks)
{
    tdb->runSql(*db, QStringLiteral(
        "INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES ('\\\\\\\\servidor\\\\anexos\\\\   ');\n"
        "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('01', 'DEMO           ', '3       ');\n"
        "INSERT INTO PARAMZQAMB (USUARIO, AMBTELAS) VALUES ('DEMO           ', 'N');\n"));

    ASSERT_EQ(inicia(linhaComando("ZQ.INI", "01", "ZYMK", "DEMO")), FimInicio::JanelaPrincipal) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_FALSE(programa().encerrado());
    ASSERT_NE(programa().janelaPrincipal(), nullptr);
    EXPECT_TRUE(programa().janelaPrincipal()->isVisible());

    const Sessao &s = sessao();
    EXPECT_EQ(s.MatriculaUsuario, QStringLiteral("DEMO           "));
    EXPECT_EQ(s.EmpresaLogada, QStringLiteral("01"));
    EXPECT_EQ(s.ArquivoConexao, QStringLiteral("ZQ.INI              "));
    EXPECT_EQ(s.ModuloChamador, QStringLiteral("ZYMK    "));
    EXPECT_EQ(s.ServidorDados, tdb->serverKind());
    EXPECT_EQ(s.StringConexao, tdb->connectString());
    EXPECT_EQ(s.SeparadorDecimal, QStringLiteral("."));
    EXPECT_EQ(s.NomeEmpresaLogada.trimmed(), QStringLiteral("ARMAZENS REUNIDOS LTDA"));
    EXPECT_EQ(s.NomeAbrevEmpresaLogada, QStringLiteral("ARMAZEM"));
    EXPECT_EQ(s.TipoEmpresaPropria, QStringLiteral("C"));
    EXPECT_EQ(s.CodigoEmpresaPropria, QStringLiteral("00001"));
    EXPECT_EQ(s.DiretorioAnexos, QStringLiteral("\\\\servidor\\anexos\\"));
    EXPECT_TRUE(s.UsuarioRestrito);
    EXPECT_EQ(s.OrganizaTelas, QStringLiteral("N"));
    EXPECT_EQ(s.AjusteResolucao, QStringLiteral("S"));
    ASSERT_TRUE(s.BancoDados);
    EXPECT_TRUE(s.BancoDados->isOpen());

    EXPECT_EQ(versoes(), QStringList{versaoNova});
    EXPECT_EQ(travas(), travasDepois);
}

TEST_F(InicioTest, VersionRowIsUpdatedAndDefaultsApply)
{
    tdb->runSql(*db, QStringLiteral(
        "INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('01', 'ZYM/ZQ    ', '0.9 Rev. 1');\n"
        "INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('01', 'ZYM/ZK    ', '7.1 Rev. 2');\n"
        "INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('02', 'ZYM/ZQ    ', '0.1 Rev. 0');\n"
        "INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('02', 'DEMO           ', '3       ');\n"));

    // The command line arrives split at its blanks: joined by one blank it is the same line.
    ASSERT_EQ(inicia(linhaComando("ZQ.INI", "01", "ZYMK", "DEMO").split(QLatin1Char(' '))), FimInicio::JanelaPrincipal)
        << msgs.texts().join('|').toStdString();
    EXPECT_EQ(versoes(), (QStringList{QStringLiteral("01|ZYM/ZK    |7.1 Rev. 2"), versaoNova,
                                      QStringLiteral("02|ZYM/ZQ    |0.1 Rev. 0")}));
    EXPECT_EQ(sessao().DiretorioAnexos, QString());
    EXPECT_FALSE(sessao().UsuarioRestrito) << "grants in another company only";
    EXPECT_EQ(sessao().OrganizaTelas, QStringLiteral("S"));
    EXPECT_EQ(sessao().ModuloChamador, QStringLiteral("ZYMK    "));
}

TEST_F(InicioTest, RefusedCommandLinesShowTheMessageAndEnd)
{
    QDir(pasta.path()).mkdir(QStringLiteral("PASTA.INI"));
    QFile::copy(QDir(pasta.path()).filePath(QStringLiteral("ZQ.INI")), pastaTrava.filePath(QStringLiteral("FORA.INI")));
    struct Caso {
        const char *nome;
        QString linha;
    };
    const Caso casos[] = {
        {"file name only", QStringLiteral("ZQ.INI")},
        {"user cut short", linhaComando("ZQ.INI", "01", "ZYMK", "DEMO").left(32)},
        {"no company access", linhaComando("ZQ.INI", "01", "ZYMK", "SEMACESSO")},
        {"company of another user", linhaComando("ZQ.INI", "03", "ZYMK", "DEMO")},
        {"user missing from GRLAMATR", linhaComando("ZQ.INI", "01", "ZYMK", "FANTASMA")},
        {"inactive user", linhaComando("ZQ.INI", "01", "ZYMK", "INATIVO")},
        {"user in another case", linhaComando("ZQ.INI", "01", "ZYMK", "demo")},
        {"apostrophe in the user", linhaComando("ZQ.INI", "01", "ZYMK", "DEMO' OR '1'='1")},
        {"parent folder", linhaComando("../ZQ.INI", "01", "ZYMK", "DEMO")},
        {"file outside the folder", linhaComando(QDir(pasta.path()).relativeFilePath(pastaTrava.filePath("FORA.INI")), "01", "ZYMK", "DEMO")},
        {"slash", linhaComando("sub/ZQ.INI", "01", "ZYMK", "DEMO")},
        {"backslash", linhaComando("sub\\ZQ.INI", "01", "ZYMK", "DEMO")},
        {"missing file", linhaComando("NAOHA.INI", "01", "ZYMK", "DEMO")},
        {"folder instead of a file", linhaComando("PASTA.INI", "01", "ZYMK", "DEMO")},
        {"blank file name", linhaComando("", "01", "ZYMK", "DEMO")},
    };
    for (const Caso &c : casos) {
        msgs.clear();
        sessao().limpa();
        EXPECT_EQ(inicia(c.linha), FimInicio::Encerrado) << c.nome;
        EXPECT_TRUE(programa().encerrado()) << c.nome;
        EXPECT_EQ(programa().janelaPrincipal(), nullptr) << c.nome;
        ASSERT_EQ(msgs.shown.size(), 1) << c.nome << ": " << msgs.texts().join('|').toStdString();
        EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Verifique parâmetros de conexão e permissão de acesso.")) << c.nome;
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples) << c.nome;
        EXPECT_TRUE(msgs.shown[0].titulo.isEmpty()) << c.nome;
        EXPECT_TRUE(versoes().isEmpty()) << c.nome << ": nothing is written for a refused start";
        EXPECT_EQ(travas(), travasIniciais) << c.nome;
        programas.clear();
    }
}

TEST_F(InicioTest, FileNameIsFoundWithoutRegardToCase)
{
    ASSERT_EQ(inicia(linhaComando("zq.ini", "01", "ZYMK", "DEMO")), FimInicio::JanelaPrincipal)
        << msgs.texts().join('|').toStdString();
    EXPECT_EQ(sessao().ArquivoConexao, QStringLiteral("zq.ini").leftJustified(20, QLatin1Char(' ')));
}

TEST_F(InicioTest, DatabaseThatCannotBeOpenedShowsTheErrorBoxAndEnds)
{
    const QString segredo = QStringLiteral("DRIVER={Driver Que Nao Existe};PWD=segredo123;");
    escreveConexao(QStringLiteral("RUIM.INI"), segredo);
    EXPECT_EQ(inicia(linhaComando("RUIM.INI", "01", "ZYMK", "DEMO")), FimInicio::Encerrado);
    EXPECT_TRUE(programa().encerrado());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3151\r")));
    EXPECT_FALSE(msgs.shown[0].texto.contains(QStringLiteral("segredo123"))) << "the connect string is never shown";
}

TEST_F(InicioTest, FileWithoutLinesIsInvalidAndLeadsToTheLogin)
{
    QFile vazio(QDir(pasta.path()).filePath(QStringLiteral("VAZIO.INI")));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    EXPECT_EQ(inicia(linhaComando("VAZIO.INI", "01", "ZYMK", "DEMO")), FimInicio::Identificacao);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Arquivo inválido"));
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_FALSE(sessao().BancoDados) << "no connect string: no database";
    EXPECT_EQ(sessao().EmpresaLogada, QStringLiteral("01")) << "the login keeps what the command line gave";
    EXPECT_EQ(travas(), travasIniciais);

    // The login lists both files; a file picked there is not read on this path.
    MDIMainLog *login = programa().janelaLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    auto *lista = login->findChild<ListaArquivos *>(QStringLiteral("flConexao"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->arquivos(), (QStringList{"VAZIO.INI", "ZQ.INI"}));
    msgs.clear();
    ASSERT_TRUE(lista->seleciona(QStringLiteral("ZQ.INI")));
    login->abreArquivo();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Arquivo inválido")});
    EXPECT_FALSE(sessao().BancoDados);
    EXPECT_TRUE(lista->isEnabled()) << "only \"&Sair\" leads on";
    EXPECT_FALSE(login->findChild<QWidget *>(QStringLiteral("txtNome"))->isEnabled());
}

TEST_F(InicioTest, SecondCopyIsRefusedAndACrashedRunDoesNotBlock)
{
    const QString linha = linhaComando("ZQ.INI", "01", "ZYMK", "DEMO");
    ASSERT_EQ(inicia(linha), FimInicio::JanelaPrincipal);
    Programa &primeiro = programa();
    msgs.clear();

    EXPECT_EQ(inicia(linha), FimInicio::Encerrado);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, Produto + QStringLiteral(" já esta sendo executado em outra janela."));
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Exclamacao);
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
    // The refused copy touched nothing of the running one.
    EXPECT_FALSE(primeiro.encerrado());
    EXPECT_TRUE(sessao().BancoDados && sessao().BancoDados->isOpen());

    // Started alone, the test comes first of all.
    msgs.clear();
    EXPECT_EQ(inicia(QStringList{}), FimInicio::Encerrado);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Exclamacao);

    // The run ends: the next start goes through.
    programas.clear();
    msgs.clear();
    ASSERT_EQ(inicia(linha), FimInicio::JanelaPrincipal) << msgs.texts().join('|').toStdString();
    programas.clear();

    // A lock file left by a process that no longer runs is taken over: a real lock file with the
    // number of a process that has ended.
    const QString arquivoTrava = pastaTrava.filePath(QStringLiteral("zqlog.lock"));
    QByteArray conteudo;
    {
        QLockFile modelo(arquivoTrava);
        ASSERT_TRUE(modelo.tryLock(0));
        QFile f(arquivoTrava);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        conteudo = f.readAll();
    }
    QProcess filho;
    filho.start(QStringLiteral("true"), {});
    ASSERT_TRUE(filho.waitForStarted());
    const qint64 pidMorto = filho.processId();
    ASSERT_TRUE(filho.waitForFinished());
    conteudo = QByteArray::number(pidMorto) + conteudo.mid(conteudo.indexOf('\n'));
    QFile morto(arquivoTrava);
    ASSERT_TRUE(morto.open(QIODevice::WriteOnly));
    morto.write(conteudo);
    morto.close();
    msgs.clear();
    EXPECT_EQ(inicia(linha), FimInicio::JanelaPrincipal) << msgs.texts().join('|').toStdString();
}

TEST_F(InicioTest, StartAloneShowsTheLoginWhichOpensTheOnlyFile)
{
    EXPECT_EQ(inicia(QStringList{}), FimInicio::Identificacao);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    MDIMainLog *login = programa().janelaLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(programa().janelaPrincipal(), nullptr);
    ASSERT_TRUE(sessao().BancoDados);
    EXPECT_EQ(sessao().ArquivoConexao, QStringLiteral("ZQ.INI"));
    EXPECT_EQ(travas(), travasIniciais) << "nothing is released before a login";
}

TEST_F(InicioTest, FatalErrorAfterTheStartRollsBackAndLeavesNoLock)
{
    ASSERT_EQ(inicia(linhaComando("ZQ.INI", "01", "ZYMK", "DEMO")), FimInicio::JanelaPrincipal);
    QMainWindow *janela = programa().janelaPrincipal();
    ASSERT_NE(janela, nullptr);

    // A posting takes its lock (its clean-up kept on the connection, as the lock set keeps it),
    // opens its transaction, writes, and meets an unexpected error. Its own lock goes; the
    // user's lock of another station (ITEM-8) stays for the next login.
    dao::Database &banco = sessao().banco();
    trava("DEMO", "ITEM-8", "ZYMZQES");
    trava("DEMO", "ITEM-9", "ZYMZQBAX");
    const dao::Database::CleanupHandle propria =
        banco.keepCleanup(QStringLiteral("DELETE FROM GRLALOCK WHERE ALOCK_CHAVE_ARQ LIKE 'ITEM-9%'"));
    dao::Transaction pendente(banco);
    banco.execute(QStringLiteral("INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('09', 'PENDENTE  ', '1')"));
    const Reacao r = TrataErro(ErroExecucao(13, QStringLiteral("Type mismatch")));

    EXPECT_EQ(r, Reacao::Fatal);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(programa().encerrado());
    EXPECT_NE(programa().codigoSaida(), 0);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(banco.inTransaction());
    EXPECT_EQ(travas(), (QStringList{QStringLiteral("DEMO/ZYMKEST"), QStringLiteral("DEMO/ZYMZQES"), QStringLiteral("OUTRO/ZYMZQTL")}));
    EXPECT_FALSE(propria.kept());
    // The pending row is gone, and nothing holds its key any more.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO DOCNUMERO (CODIGOEMP, CODIGO, NUMERO) VALUES ('09', 'PENDENTE  ', '2')")), 1);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT NUMERO FROM DOCNUMERO WHERE CODIGOEMP = '09'")).text("NUMERO").trimmed(),
              QStringLiteral("2"));
}

}   // namespace

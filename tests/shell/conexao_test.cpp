/*
 * Tests the CodificaConfiguracao scrambler and the connection-file functions built on it. The
 * scrambler must round-trip, keep the length, leave characters outside its base set and blanks in
 * place, and pad or cut to a given length. GravaArquivoConexao must write four CR LF key lines
 * with owner-only permissions, and LeValoresConexao and LeArquivoConexao must read them back. A
 * refused value must leave the old file's bytes as they were. LeArquivoConexao copies only the
 * keys it finds into the shared sessao(), and the fixture clears that session around each test;
 * msgs records the message boxes shown.
 */
#include "ScriptedMessages.h"

#include "shell/ArquivoConexao.h"
#include "core/db/Sessao.h"
#include "platform/Cp1252.h"
#include "platform/Erro.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// Both helpers pass the text's own length, so the result keeps its size; ida scrambles and volta
// unscrambles.
QString ida(const QString &t) { return CodificaConfiguracao(t, int(t.size()), ModoCodifica); }
QString volta(const QString &t) { return CodificaConfiguracao(t, int(t.size()), ModoDecodifica); }

// Builds the 95 characters from 0x20 to 0x7E, so one round trip covers every printable ASCII
// character.
QString todosImprimiveis()
{
    QString s;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        s.append(QChar(c));
    return s;
}

// Writes raw bytes so tests can build files the writer never produces. On a failed open,
// ASSERT_TRUE returns only from this helper, not from the calling test.
void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// EXPECT_TRUE records a failed open and the helper still returns whatever readAll gives. Tests use
// it to compare a file's bytes before and after a refused write.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class ConexaoArquivo : public ::testing::Test
{
protected:
    // LeArquivoConexao changes the global session, so clearing it on both sides keeps one test's
    // values out of the next.
    void SetUp() override { sessao().limpa(); }
    void TearDown() override { sessao().limpa(); }
    QTemporaryDir dir;
    test::ScriptedMessages msgs;
};

}   // namespace

TEST(CodificaConfiguracao, EveryTextComesBack)
{
    // The cases cover empty, all-blank, tab, non-ASCII, repeated-letter and placeholder text, plus
    // the printable set twice. Each must keep its size and come back unchanged.
    const QString casos[] = {
        QStringLiteral("DRIVER=SQLite3;Database=/tmp/zq.db;"),
        QStringLiteral("DSN=ZQ;UID=sa;PWD=\"a,b\";"),
        QStringLiteral("SQLSERVER"),
        QStringLiteral("."),
        QStringLiteral(","),
        QStringLiteral("aaaaaaaaaaaaaaaa"),
        QStringLiteral("  leading blanks"),
        QStringLiteral("trailing blanks   "),
        QStringLiteral("   "),
        QString(),
        QStringLiteral("Conexão à base Ñandú — teste"),
        QStringLiteral("tab\there"),
        QStringLiteral("ZYMZQ"),
        todosImprimiveis(),
        todosImprimiveis() + todosImprimiveis(),
    };
    for (const QString &t : casos) {
        const QString s = ida(t);
        EXPECT_EQ(s.size(), t.size()) << t.toStdString();
        EXPECT_EQ(volta(s), t) << t.toStdString();
    }
}

TEST(CodificaConfiguracao, ScramblesAndKeepsWhatIsOutsideTheBaseSet)
{
    const QString t = QStringLiteral("String de Conexão=São Paulo");
    const QString s = ida(t);
    EXPECT_NE(s, t);
    // Accented letters are outside the base set: same place, same character.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].unicode() > 0x7E) {
            // Only code points above 0x7E are checked here; ASCII positions are expected to change
            // somewhere, given the EXPECT_NE above.
            EXPECT_EQ(s[i], t[i]) << i;
        }
    // Blanks stay blanks: a scrambled value ends in blanks exactly where the text does.
    EXPECT_EQ(ida(QStringLiteral("AB  ")).right(2), QStringLiteral("  "));
    // Letters must not turn into blanks, so a blank in the output always marks a blank in the
    // input.
    EXPECT_FALSE(ida(QStringLiteral("AB  ")).left(2).contains(QLatin1Char(' ')));
}

TEST(CodificaConfiguracao, ACharacterMetTwiceSwitchesTheAlphabet)
{
    // With four equal inputs, s[0]==s[1] and s[2]==s[3] but s[1]!=s[2]; the output changes after
    // the second A.
    const QString s = ida(QStringLiteral("AAAA"));
    // First alphabet for the first two, the second one for the next two.
    EXPECT_EQ(s[0], s[1]);
    EXPECT_EQ(s[2], s[3]);
    EXPECT_NE(s[1], s[2]);
    // The alphabet starts over at every call.
    EXPECT_EQ(ida(QStringLiteral("A")), s.left(1));
}

TEST(CodificaConfiguracao, LengthPadsOrCuts)
{
    // Asking for 10 on six letters pads with four blanks at the end, and those blanks stay
    // unscrambled.
    const QString s = CodificaConfiguracao(QStringLiteral("ORACLE"), 10, ModoCodifica);
    EXPECT_EQ(s.size(), 10);
    EXPECT_TRUE(s.endsWith(QStringLiteral("    ")));
    EXPECT_EQ(CodificaConfiguracao(s, 10, ModoDecodifica), QStringLiteral("ORACLE    "));
    // A length shorter than the text cuts it: 3 keeps "ORA".
    EXPECT_EQ(CodificaConfiguracao(s, 3, ModoDecodifica), QStringLiteral("ORA"));
    // Any mode other than 1 unscrambles.
    EXPECT_EQ(CodificaConfiguracao(s, 6, 7), QStringLiteral("ORACLE"));
}

TEST_F(ConexaoArquivo, FileRoundTripWithExactKeysCrLfAndCodePage)
{
    const QString caminho = dir.filePath(QStringLiteral("ZQ.INI"));
    ValoresConexao v;
    v.servidor = QStringLiteral("ORACLE");
    // The trailing three blanks are part of the value; the exact comparisons below require them to
    // survive the file.
    v.conexao = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=h;UID=zé;PWD=\"x,y\";   ");
    v.separador = QStringLiteral(",");
    v.rotinas = QStringLiteral("Rotina Específica");
    GravaArquivoConexao(caminho, v);

    const QByteArray bytes = le(caminho);
    // Splitting on LF gives five pieces: four lines still ending in CR, and the empty rest after
    // the final LF.
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 5);   // four lines and the empty rest after the last CR LF
    EXPECT_TRUE(linhas[0].startsWith("Servidor de Dados SQL="));
    // Keys are compared as bytes in the file's single-byte code page, so each accented key letter
    // is one byte.
    EXPECT_TRUE(linhas[1].startsWith("String de Conex\xE3o="));
    EXPECT_TRUE(linhas[2].startsWith("Separador Decimal="));
    EXPECT_TRUE(linhas[3].startsWith("Rotinas Espec\xED" "ficas="));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
    EXPECT_TRUE(linhas[4].isEmpty());
    EXPECT_FALSE(bytes.contains("PostgreSQL")) << "the connect string is stored scrambled";
    // No group or other read or write bit may be set on the written file.
    EXPECT_EQ(QFile::permissions(caminho) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    const ValoresConexao lido = LeValoresConexao(caminho);
    EXPECT_EQ(lido.servidor, v.servidor);
    EXPECT_EQ(lido.conexao, v.conexao);
    EXPECT_EQ(lido.separador, v.separador);
    EXPECT_EQ(lido.rotinas, v.rotinas);

    // Reading into the session must succeed and show no message.
    EXPECT_TRUE(LeArquivoConexao(caminho));
    EXPECT_EQ(sessao().ServidorDados, QStringLiteral("ORACLE"));
    EXPECT_EQ(sessao().StringConexao, *v.conexao);
    EXPECT_EQ(sessao().SeparadorDecimal, QStringLiteral(","));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(ConexaoArquivo, CommaIsRefusedForTheKindsWhoseSqlNeedsAPoint)
{
    const QString caminho = dir.filePath(QStringLiteral("ZQ.INI"));
    ValoresConexao v;
    v.servidor = QStringLiteral("SQLITE");
    v.conexao = QStringLiteral("DRIVER=SQLite3;Database=/tmp/zq.db;");
    v.separador = QStringLiteral(".");
    GravaArquivoConexao(caminho, v);
    const QByteArray antes = le(caminho);

    // The comma is refused for SQLITE and POSTGRESQL even when the name has blanks or is lower
    // case. The write throws ErroExecucao and the file keeps its earlier bytes.
    for (const char *k : {"SQLITE", "POSTGRESQL", " postgresql "}) {
        v.servidor = QString::fromUtf8(k);
        v.separador = QStringLiteral(",");
        EXPECT_FALSE(SeparadorAceito(*v.servidor, *v.separador)) << k;
        EXPECT_THROW(GravaArquivoConexao(caminho, v), ErroExecucao) << k;
        EXPECT_EQ(le(caminho), antes) << k << ": the old file stays";
    }
    // These kinds accept both a comma and a point.
    for (const char *k : {"ORACLE", "SQLSERVER", "SYBASEANY", "SYBASESRV", "SQLBASE", "ACCESS"}) {
        EXPECT_TRUE(SeparadorAceito(QString::fromUtf8(k), QStringLiteral(","))) << k;
        EXPECT_TRUE(SeparadorAceito(QString::fromUtf8(k), QStringLiteral("."))) << k;
    }
    EXPECT_TRUE(SeparadorAceito(QStringLiteral("POSTGRESQL"), QStringLiteral(".")));
}

TEST_F(ConexaoArquivo, ReaderTakesAnyOrderSkipsOtherLinesAndKeepsMissingKeys)
{
    // Session values set beforehand show which ones survive a read.
    sessao().SeparadorDecimal = QStringLiteral(".");
    sessao().ServidorDados = QStringLiteral("ANTIGO");
    const QString conexao = QStringLiteral("DSN=a,b;X=\"q\"");
    QString texto;
    // The file holds a line with no '=', a key given twice, an unknown key and a lower-case server
    // key. The last line ends in LF alone.
    texto += QStringLiteral("Linha sem sinal de igual\r\n");
    texto += chave::StringConexao + QLatin1Char('=') + ida(QStringLiteral("primeira")) + QStringLiteral("\r\n");
    texto += QStringLiteral("Outra Chave=") + ida(QStringLiteral("x")) + QStringLiteral("\r\n");
    texto += QStringLiteral("servidor de dados sql=") + ida(QStringLiteral("ORACLE")) + QStringLiteral("\r\n");
    texto += chave::StringConexao + QLatin1Char('=') + ida(conexao) + QStringLiteral("\n");   // LF alone too
    const QString caminho = dir.filePath(QStringLiteral("x.ini"));
    // Encoded with paraCp1252, as the writer's files are.
    grava(caminho, paraCp1252(texto));

    EXPECT_TRUE(LeArquivoConexao(caminho));
    EXPECT_EQ(sessao().StringConexao, conexao) << "the last of a repeated key wins";
    EXPECT_EQ(sessao().ServidorDados, QStringLiteral("ANTIGO")) << "keys are matched exactly";
    EXPECT_EQ(sessao().SeparadorDecimal, QStringLiteral(".")) << "a missing key keeps the value";
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(ConexaoArquivo, PlaceholderReadsNormally)
{
    const QString caminho = dir.filePath(QStringLiteral("NOVO.INI"));
    ValoresConexao v;
    v.servidor = QStringLiteral("SQLSERVER");
    // ConexaoNaoConfigurada is written like any other value. The session gets it back,
    // blank-padded to judge by the trimmed() compare.
    v.conexao = ConexaoNaoConfigurada;
    v.separador = QStringLiteral(".");
    GravaArquivoConexao(caminho, v);
    EXPECT_TRUE(LeArquivoConexao(caminho));
    EXPECT_EQ(sessao().StringConexao.trimmed(), QStringLiteral("ZYMZQ"));
    // rotinas, never set on v, reads back as empty text.
    EXPECT_EQ(LeValoresConexao(caminho).rotinas, QString(""));
}

TEST_F(ConexaoArquivo, FileWithoutLinesIsInvalidAndChangesNothing)
{
    sessao().StringConexao = QStringLiteral("antes");
    // A zero-byte file and a file of blank CR LF lines are both invalid.
    for (const QByteArray &conteudo : {QByteArray(), QByteArray("\r\n\r\n")}) {
        // Clearing per case makes the count of one message per file exact.
        msgs.clear();
        const QString caminho = dir.filePath(QStringLiteral("VAZIO.INI"));
        grava(caminho, conteudo);
        EXPECT_FALSE(LeArquivoConexao(caminho));
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Arquivo inválido"));
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
        EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
        EXPECT_EQ(sessao().StringConexao, QStringLiteral("antes"));
    }
}

// FAIL() after each call catches the case where nothing is thrown. Both a missing file and a
// folder must raise error number 53.
TEST_F(ConexaoArquivo, MissingFileRaisesFileNotFound)
{
    try {
        LeArquivoConexao(dir.filePath(QStringLiteral("NAOEXISTE.INI")));
        FAIL();
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 53);
    }
    try {
        LeArquivoConexao(dir.path());   // a folder is not a connection file
        FAIL();
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 53);
    }
}

TEST_F(ConexaoArquivo, RefusedValueKeepsTheOldFile)
{
    const QString caminho = dir.filePath(QStringLiteral("ZQ.INI"));
    ValoresConexao v;
    v.servidor = QStringLiteral("SQLITE");
    v.conexao = QStringLiteral("DRIVER=SQLite3;Database=a.db;");
    v.separador = QStringLiteral(".");
    GravaArquivoConexao(caminho, v);
    const QByteArray antes = le(caminho);

    // An embedded CR LF would break the line format, and the ruble sign is one the code page
    // lacks. Both writes must throw and leave the old bytes.
    for (const QString &ruim : {QStringLiteral("linha1\r\nlinha2"), QStringLiteral("rublo \u20BD")}) {
        ValoresConexao w = v;
        w.conexao = ruim;
        EXPECT_THROW(GravaArquivoConexao(caminho, w), ErroExecucao);
        EXPECT_EQ(le(caminho), antes);
    }
    // A folder that does not exist: nothing is written and the error says so.
    EXPECT_THROW(GravaArquivoConexao(dir.filePath(QStringLiteral("nao/existe/ZQ.INI")), v), ErroExecucao);
}

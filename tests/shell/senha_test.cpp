#include "ScriptedMessages.h"

#include "core/db/Sessao.h"
#include "shell/ConfiguracaoConexao.h"
#include "shell/Senha.h"
#include "shell/TrocaSenha.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zq;

namespace {

const QString Chave = QStringLiteral("QORTEVUM");
const QString Comum = QStringLiteral("SQLITE");
const QString Letra = QStringLiteral("XXXXXX");

struct Vetor {
    const char *claro;
    const char *servidor;
    const char *codificado;
};

// Passwords as the rest of the suite stores them under the default key.
const Vetor vetores[] = {
    {"ABC12345", "SQLITE", "QPTJ6NNG"},
    {"abc12345", "SQLITE", "QPTJ6NNG"},   // letters are found without regard to case
    {"ABC", "SQLITE", "QPT     "},        // the key is cut to the text: blanks stay blanks
    {"DEMO1234", "SQLITE", "TS485MMF"},
    {"ZBC12345", "SQLITE", "FPTJ6NNG"},
    {"ZBC12345", "XXXXXX", "PPTJ6NNG"},   // the first position goes through the 26 letters
    {"0000000Z", "SQLITE", "PNQSDUTB"},
    {"0000000Z", "XXXXXX", " NQSDUTB"},   // a digit is outside the letters: a blank
    {"A!C12345", "SQLITE", "Q TJ6NNG"},   // outside the alphabet: a blank
    {"", "SQLITE", "        "},
};

TEST(CodificaSenha, ScramblesAsTheSuiteStores)
{
    for (const Vetor &v : vetores) {
        EXPECT_EQ(CodificaSenha(QString::fromLatin1(v.claro), ModoCodificaSenha, QString::fromLatin1(v.servidor), Chave),
                  QString::fromLatin1(v.codificado))
            << v.claro << " " << v.servidor;
    }
}

TEST(CodificaSenha, UnscramblesWhatItScrambled)
{
    for (const Vetor &v : vetores) {
        const QString claro = QString::fromLatin1(v.claro).toUpper();
        if (claro.contains(QLatin1Char('!')) || (QByteArray(v.servidor) == "XXXXXX" && claro.startsWith(QLatin1Char('0'))))
            continue;   // a blank does not come back as the character it replaced
        EXPECT_EQ(CodificaSenha(QString::fromLatin1(v.codificado), ModoDecodificaSenha, QString::fromLatin1(v.servidor), Chave),
                  claro.leftJustified(8, QLatin1Char(' ')))
            << v.claro << " " << v.servidor;
    }
    // Unscrambling wants the stored character exactly: a lower-case letter is no cell of the table.
    EXPECT_EQ(CodificaSenha(QStringLiteral("qPTJ6NNG"), ModoDecodificaSenha, Comum, Chave), QStringLiteral(" BC12345"));
}

TEST(CodificaSenha, KeyAndLengthMatter)
{
    EXPECT_NE(CodificaSenha(QStringLiteral("ABC12345"), ModoCodificaSenha, Comum, QStringLiteral("ABCDEFGH")),
              QStringLiteral("QPTJ6NNG"));
    // A key letter A adds nothing: row 1 of the table is the alphabet itself.
    EXPECT_EQ(CodificaSenha(QStringLiteral("ABC12345"), ModoCodificaSenha, Comum, QStringLiteral("AAAAAAAA")),
              QStringLiteral("ABC12345"));
    // Only eight positions count.
    EXPECT_EQ(CodificaSenha(QStringLiteral("ABC123456789"), ModoCodificaSenha, Comum, Chave).size(), 8);
    // Leading blanks shorten the key as well: two characters in " AB" leave the third key blank.
    EXPECT_EQ(CodificaSenha(QStringLiteral(" AB"), ModoCodificaSenha, Comum, Chave), QStringLiteral(" O      "));
}

TEST(ChaveSenha, ComesFromTheSettingWhenItIsEightLetters)
{
    const QByteArray antes = qgetenv(VariavelChaveSenha);
    qunsetenv(VariavelChaveSenha);
    EXPECT_EQ(ChaveSenha(), Chave);
    qputenv(VariavelChaveSenha, "abcdefgh");
    EXPECT_EQ(ChaveSenha(), QStringLiteral("ABCDEFGH"));
    for (const char *ruim : {"ABC", "ABCDEFGHI", "ABCD1234", "ABCDÉFGH", ""}) {
        qputenv(VariavelChaveSenha, ruim);
        EXPECT_EQ(ChaveSenha(), Chave) << ruim;
    }
    if (antes.isNull())
        qunsetenv(VariavelChaveSenha);
    else
        qputenv(VariavelChaveSenha, antes);
}

TEST(RecusaSenha, AlphabetAndBlankRules)
{
    struct Caso {
        const char *senha;
        const char *servidor;
        const QString *recusa;
    };
    const Caso casos[] = {
        {"ABC12345", "SQLITE", nullptr},
        {"abc", "SQLITE", nullptr},
        {"ABC     ", "SQLITE", nullptr},   // trailing blanks are not looked at
        {"        ", "SQLITE", &TextoSenhaNaoCadastrada},
        {"", "SQLITE", &TextoSenhaNaoCadastrada},
        {" ABC", "SQLITE", &TextoVerifiqueSenha},
        {"AB C", "SQLITE", &TextoVerifiqueSenha},
        {"ABC-1234", "SQLITE", &TextoVerifiqueSenha},
        {"ÁBC12345", "SQLITE", &TextoVerifiqueSenha},
        {"\xc4\xb1" "BC12345", "SQLITE", &TextoVerifiqueSenha},   // a dotless i is no I
        {"1ABCDEFG", "SQLITE", nullptr},
        {"1ABCDEFG", "XXXXXX", &TextoVerifiqueSenha},
        {"A1234567", "XXXXXX", nullptr},
    };
    for (const Caso &c : casos) {
        const std::optional<QString> r = RecusaSenha(QString::fromUtf8(c.senha), QString::fromLatin1(c.servidor));
        if (c.recusa)
            EXPECT_EQ(r.value_or(QStringLiteral("<aceita>")), *c.recusa) << c.senha;
        else
            EXPECT_FALSE(r.has_value()) << c.senha << ": " << r.value_or(QString()).toStdString();
    }
}

TEST(ValidaSenha, WarnsAndRefuses)
{
    test::ScriptedMessages msgs;
    sessao().ServidorDados = Comum;
    EXPECT_FALSE(ValidaSenha(QStringLiteral("ABC12345")));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_TRUE(ValidaSenha(QStringLiteral("ABC#")));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, TextoVerifiqueSenha);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
    sessao().ServidorDados.clear();
}

TEST(SenhaExpirada, ThreeCalendarMonthsClampedToTheMonthEnd)
{
    struct Caso {
        const char *renova;
        QDate hoje;
        bool expirada;
    };
    const Caso casos[] = {
        {"20240115", QDate(2024, 4, 15), false},   // the day three months on is still valid
        {"20240115", QDate(2024, 4, 16), true},
        {"20240115", QDate(2024, 1, 15), false},
        {"20231130", QDate(2024, 2, 29), false},   // 30 November plus three months is 29 February
        {"20231130", QDate(2024, 3, 1), true},
        {"20221130", QDate(2023, 2, 28), false},
        {"20221130", QDate(2023, 3, 1), true},
        {"20240531", QDate(2024, 8, 31), false},
        {"20240531", QDate(2024, 9, 1), true},
        {"00000000", QDate(2024, 1, 1), true},     // must be changed, whatever the day
        {"", QDate(2024, 1, 1), true},             // unreadable dates count as expired
        {"2024011", QDate(2024, 1, 1), true},
        {"20241301", QDate(2024, 1, 1), true},
        {"2024-01-", QDate(2024, 1, 1), true},
        {"ABCDEFGH", QDate(2024, 1, 1), true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SenhaExpirada(QString::fromLatin1(c.renova), c.hoje), c.expirada)
            << c.renova << " on " << c.hoje.toString(Qt::ISODate).toStdString();
}

TEST(ConfereNovaSenha, RulesInOrder)
{
    test::ScriptedMessages msgs;
    struct Caso {
        const char *nova;
        const char *servidor;
        NovaSenha resultado;
        QStringList mensagens;
        const char *depois;
    };
    const QString atual = QStringLiteral("ABCD1234");
    const Caso casos[] = {
        {"nova2025", "SQLITE", NovaSenha::Aceita, {}, "NOVA2025"},          // stored in upper case
        {"A2345678", "SQLITE", NovaSenha::Aceita, {}, "A2345678"},          // the only letter first
        {"1234567A", "SQLITE", NovaSenha::Aceita, {}, "1234567A"},          // or last
        {"NOVA20251", "SQLITE", NovaSenha::Aceita, {}, "NOVA2025"},         // cut to eight
        {"NOVA202", "SQLITE", NovaSenha::Tamanho, {TextoSenhaOitoPosicoes}, "NOVA202 "},
        {"", "SQLITE", NovaSenha::Tamanho, {TextoSenhaOitoPosicoes}, "        "},
        {"ABCD123'", "SQLITE", NovaSenha::Tamanho, {TextoSenhaOitoPosicoes}, "ABCD123 "},
        {"ABCDEFGH", "SQLITE", NovaSenha::SemDigito, {TextoSenhaSemDigito}, "ABCDEFGH"},
        {"12345678", "SQLITE", NovaSenha::SemLetra, {TextoSenhaSemLetra}, "12345678"},
        {"1BCD2345", "XXXXXX", NovaSenha::PrimeiraNaoLetra, {TextoSenhaPrimeiraLetra}, "1BCD2345"},
        {"1BCD2345", "SQLITE", NovaSenha::Aceita, {}, "1BCD2345"},
        {"AB'D1234", "SQLITE", NovaSenha::ForaDoAlfabeto, {TextoVerifiqueSenha, TextoSenhaForaDoAlfabeto}, "AB D1234"},
        {"AB-D1234", "SQLITE", NovaSenha::ForaDoAlfabeto, {TextoVerifiqueSenha, TextoSenhaForaDoAlfabeto}, "AB-D1234"},
        {"abcd1234", "SQLITE", NovaSenha::IgualAtual, {TextoSenhaIgualAtual}, ""},
    };
    for (const Caso &c : casos) {
        msgs.clear();
        QString nova = QString::fromLatin1(c.nova);
        EXPECT_EQ(ConfereNovaSenha(nova, atual, QString::fromLatin1(c.servidor)), c.resultado) << c.nova;
        EXPECT_EQ(msgs.texts(), c.mensagens) << c.nova;
        EXPECT_EQ(nova, QString::fromLatin1(c.depois)) << c.nova;
        for (const Caixa &cx : msgs.shown) {
            EXPECT_TRUE(cx.titulo.isEmpty()) << c.nova;
            const bool aviso = cx.texto == TextoVerifiqueSenha || cx.texto == TextoSenhaForaDoAlfabeto;
            EXPECT_EQ(cx.tipo, aviso ? TipoCaixa::Aviso : TipoCaixa::Simples) << cx.texto.toStdString();
        }
    }
}

TEST(ValidaCampos, FirstBlankBoxInOrder)
{
    test::ScriptedMessages msgs;
    struct Caso {
        const char *servidor, *conexao, *separador;
        CampoConexao falha;
        const QString *texto;
    };
    const Caso casos[] = {
        {"SQLITE", "DRIVER=SQLite3;", ".", CampoConexao::Nenhum, nullptr},
        {"  ", "DRIVER=SQLite3;", ".", CampoConexao::Servidor, &TextoInformeServidor},
        {"", "", "", CampoConexao::Servidor, &TextoInformeServidor},
        {"SQLITE", " ", ".", CampoConexao::Conexao, &TextoInformeConexao},
        {"SQLITE", "x", "", CampoConexao::Separador, &TextoInformeSeparador},
    };
    for (const Caso &c : casos) {
        msgs.clear();
        EXPECT_EQ(ValidaCampos(QString::fromLatin1(c.servidor), QString::fromLatin1(c.conexao), QString::fromLatin1(c.separador)),
                  c.falha);
        if (!c.texto) {
            EXPECT_TRUE(msgs.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].texto, *c.texto);
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
        EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
    }
}

}   // namespace

#include "shell/CargaSessao.h"
#include "shell/Inicio.h"
#include "shell/frmSplash.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

QString linhaComando(const QString &arquivo, const QString &empresa, const QString &modulo, const QString &usuario)
{
    return arquivo.leftJustified(20, QLatin1Char(' ')) + empresa.leftJustified(2, QLatin1Char(' '))
           + modulo.leftJustified(8, QLatin1Char(' ')) + usuario.leftJustified(15, QLatin1Char(' '));
}

}   // namespace

TEST(Inicio, VersionText)
{
    EXPECT_EQ(TextoVersao(1, 6, 4), QStringLiteral("1.6 Rev. 4"));
    EXPECT_EQ(TextoVersao(12, 10, 333), QStringLiteral("12.10 Rev. 333"));
}

TEST(Inicio, CommandLineColumns)
{
    const LinhaComando l = LeLinhaComando(linhaComando("ARQ.INI", "07", "MOD", "USUARIO"));
    EXPECT_EQ(l.arquivo, QStringLiteral("ARQ.INI             "));
    EXPECT_EQ(l.empresa, QStringLiteral("07"));
    EXPECT_EQ(l.modulo, QStringLiteral("MOD     "));
    EXPECT_EQ(l.usuario, QStringLiteral("USUARIO        "));
    const LinhaComando curta = LeLinhaComando(QStringLiteral("ARQ.INI             0"));
    EXPECT_EQ(curta.empresa, QStringLiteral("0"));
    EXPECT_EQ(curta.modulo, QString());
    EXPECT_EQ(curta.usuario, QString(15, QLatin1Char(' ')));
    EXPECT_EQ(LeLinhaComando(QString(60, QLatin1Char('X'))).usuario, QString(15, QLatin1Char('X')));

    struct Caso {
        const char *colunas;
        const char *nome;
    };
    const Caso casos[] = {
        {"ZQ.INI              ", "ZQ.INI"}, {"Conexão Teste.INI", "Conexão Teste.INI"}, {"../ZQ.INI", ""},
        {"..", ""},  {"sub/ZQ.INI", ""}, {"sub\\ZQ.INI", ""}, {"/etc/passwd", ""}, {"C:\\ZQ.INI", ""},
        {"     ", ""}, {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NomeArquivoConexao(QString::fromUtf8(c.colunas)), QString::fromUtf8(c.nome)) << c.colunas;
}

TEST(Inicio, SplashText)
{
    EXPECT_EQ(TextoSplash(QStringLiteral("ZQ Logística"), 1, 6, 4), QStringLiteral("ZQ Logística 1.64"));
}

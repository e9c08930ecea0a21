#include "core/db/Sessao.h"
#include "shell/RetornoModulo.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

Sessao exemplo()
{
    Sessao s;
    s.StringConexao = QStringLiteral("DSN=ZQ;UID=zq");
    s.ArquivoConexao = QStringLiteral("ZQDEMO.INI           ");
    s.EmpresaLogada = QStringLiteral("01");
    s.MatriculaUsuario = QStringLiteral("JOAO           ");
    s.ServidorDados = QStringLiteral("SQLSERVER");
    s.SeparadorDecimal = QStringLiteral(",");
    s.ModuloChamador = QStringLiteral("ZYMK");
    return s;
}

// Positions counted from 1, as the layout gives them.
QString colunas(const QString &s, int de, int ate) { return s.mid(de - 1, ate - de + 1); }

}   // namespace

TEST(RetornoModulo, ColumnByColumn)
{
    const QString r = StringRetorno(exemplo());
    ASSERT_EQ(r.size(), TamanhoStringRetorno);
    EXPECT_EQ(colunas(r, 1, 60), QStringLiteral("DSN=ZQ;UID=zq").leftJustified(60));
    EXPECT_EQ(colunas(r, 61, 75), QStringLiteral("ZQDEMO.INI     "));
    EXPECT_EQ(colunas(r, 76, 77), QStringLiteral("01"));
    EXPECT_EQ(colunas(r, 78, 92), QStringLiteral("JOAO           "));
    EXPECT_EQ(colunas(r, 93, 107), QStringLiteral("SQLSERVER      "));
    EXPECT_EQ(colunas(r, 108, 108), QStringLiteral(","));
    EXPECT_EQ(colunas(r, 109, 116), QStringLiteral("ZYMK    "));
}

TEST(RetornoModulo, FieldsAreCutAndFilled)
{
    struct Caso {
        const char *campo;
        std::function<void(Sessao &)> muda;
        int de, ate;
        QString esperado;
    };
    const QString longa = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=db.example;PORT=5432;DATABASE=zq");
    const Caso casos[] = {
        {"connect string cut to 60", [&](Sessao &s) { s.StringConexao = longa; }, 1, 60, longa.left(60)},
        {"file cut to 15", [](Sessao &s) { s.ArquivoConexao = QStringLiteral("CONEXAO_PRINCIPAL.INI"); }, 61, 75,
         QStringLiteral("CONEXAO_PRINCIP")},
        {"company 1 is 01", [](Sessao &s) { s.EmpresaLogada = QStringLiteral("1"); }, 76, 77, QStringLiteral("01")},
        {"empty company is 00", [](Sessao &s) { s.EmpresaLogada.clear(); }, 76, 77, QStringLiteral("00")},
        {"short module padded", [](Sessao &s) { s.ModuloChamador = QStringLiteral("AB"); }, 109, 116,
         QStringLiteral("AB      ")},
        {"decimal point", [](Sessao &s) { s.SeparadorDecimal = QStringLiteral("."); }, 108, 108, QStringLiteral(".")},
        {"empty separator is a blank", [](Sessao &s) { s.SeparadorDecimal.clear(); }, 108, 108, QStringLiteral(" ")},
    };
    for (const Caso &c : casos) {
        Sessao s = exemplo();
        c.muda(s);
        const QString r = StringRetorno(s);
        EXPECT_EQ(r.size(), TamanhoStringRetorno) << c.campo;
        EXPECT_EQ(colunas(r, c.de, c.ate), c.esperado) << c.campo;
    }
}

TEST(RetornoModulo, WhoStartedTheProgram)
{
    Sessao s = exemplo();
    EXPECT_TRUE(IniciadoPorOutroModulo(s));
    s.ModuloChamador = ModuloLogin;
    EXPECT_FALSE(IniciadoPorOutroModulo(s));
}

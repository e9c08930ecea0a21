// The standard error box.

#include "ScriptedMessages.h"

#include "core/MostraErro.h"
#include "core/Sessao.h"

#include <gtest/gtest.h>

using namespace zq;

TEST(MostraErro, FourLinesAndTheContext)
{
    test::ScriptedMessages msgs;
    sessao().NomeTelaAtiva = QStringLiteral("frmTabZQItem");
    const ErroExecucao erro(3022, QStringLiteral("Chave duplicada"), QStringLiteral("DAO.Database"));

    const QString sem = MostraErro(erro);
    EXPECT_EQ(sem, QStringLiteral("Error #  3022\r    Chave duplicada\r    (Origem : DAO.Database)\r"
                                  "  (Programa : frmTabZQItem)\r"));
    EXPECT_EQ(MostraErro(erro, QStringLiteral("   ")), sem);   // blanks add no line
    EXPECT_EQ(MostraErro(erro, QStringLiteral("Lendo itens")), sem + QStringLiteral("  Lendo itens \r"));
    ASSERT_EQ(msgs.shown.size(), 3);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
}

/*
 * Checks error texts and reactions without a database. MostraErro and TextoErro build the standard
 * box text, and TrataErro picks a reaction from the error number, its dao::ErrorKind and the
 * caller's TratamentoErro. ErrosTest clears the session and replaces the end of the program with a
 * counter, so fatal reactions can be counted, while ScriptedMessages records every box. The
 * helpers wrap a DaoError or a plain ErroExecucao in a shared pointer, so both kinds fit one
 * table.
 */
#include "ScriptedMessages.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/db/Sessao.h"
#include "platform/Dao.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace zq;

namespace {

class ErrosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        defineFimPrograma([this]() { ++fins; });
    }
    void TearDown() override
    {
        defineFimPrograma({});
        sessao().limpa();
    }
    test::ScriptedMessages msgs;
    int fins = 0;
};

dao::DaoError erroDao(int numero, dao::ErrorKind kind)
{
    // Every DaoError built here has the description "descrição N" and the origin ODBC, which the
    // expected box texts repeat.
    return dao::DaoError(numero, kind, QStringLiteral("descrição %1").arg(numero), QStringLiteral("ODBC"));
}

std::shared_ptr<const ErroExecucao> dao_(int numero, dao::ErrorKind kind)
{
    return std::make_shared<dao::DaoError>(erroDao(numero, kind));
}

std::shared_ptr<const ErroExecucao> rt(int numero, const char *descricao)
{
    return std::make_shared<ErroExecucao>(numero, QString::fromUtf8(descricao));
}

}   // namespace

TEST_F(ErrosTest, StandardBoxHasFourLinesWithoutContext)
{
    // The Programa line takes the name of the active screen from telas().
    telas().NomeTelaAtiva = QStringLiteral("frmTabZQItem");
    const dao::DaoError e = erroDao(3022, dao::ErrorKind::DuplicateKey);
    const QString texto = MostraErro(e);
    // Each line ends in a carriage return and has a fixed indent, and the number follows "Error #"
    // after two blanks.
    EXPECT_EQ(texto, QStringLiteral("Error #  3022\r    descrição 3022\r    (Origem : ODBC)\r  (Programa : frmTabZQItem)\r"));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(msgs.shown[0].texto, texto);
    EXPECT_TRUE(msgs.shown[0].titulo.isEmpty());
    EXPECT_EQ(fins, 0) << "the box closes nothing itself";
}

TEST_F(ErrosTest, ContextTextAddsAFifthLine)
{
    telas().NomeTelaAtiva = QStringLiteral("frmTabZQCep");
    const ErroExecucao e(13, QStringLiteral("Type mismatch"), QStringLiteral("ZQ"));
    EXPECT_EQ(MostraErro(e, QStringLiteral("Erro obtendo UF da Empresa")),
              QStringLiteral("Error #  13\r    Type mismatch\r    (Origem : ZQ)\r  (Programa : frmTabZQCep)\r"
                             "  Erro obtendo UF da Empresa \r"));
    // TextoErro builds the same text without showing a box. A context of blanks is dropped, while
    // a real context becomes a fifth line with two blanks before it and one after.
    EXPECT_EQ(TextoErro(e, QStringLiteral("   ")),
              QStringLiteral("Error #  13\r    Type mismatch\r    (Origem : ZQ)\r  (Programa : frmTabZQCep)\r"))
        << "a context of blanks adds no line";
    // Something that is not a run-time error is reported as an internal error.
    EXPECT_TRUE(MostraErro(std::runtime_error("falhou")).startsWith(QStringLiteral("Error #  51\r    falhou\r")));
}

TEST_F(ErrosTest, ReactionByErrorNumber)
{
    const QString associados = QStringLiteral("Registro não pode ser excluído, há registros associados a ele");
    const QString capacidade = QStringLiteral("Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros");
    struct Caso {
        const char *nome;
        std::shared_ptr<const ErroExecucao> erro;
        TratamentoErro t;
        Reacao esperada;
        TipoCaixa caixa;   // meaningful when a box is expected
        QString texto;     // empty: no box; "*": the standard box
        int fins;
    };
    // Each TratamentoErro sets a single field: a delete's related-rows text, a grid's capacity
    // text, the printing flag, a locked-row text ending in a full stop, or encerra false.
    TratamentoErro excluir;
    excluir.excluirAssociados = associados;
    TratamentoErro grade;
    grade.excedeCapacidade = capacidade;
    TratamentoErro impressao;
    impressao.impressao = true;
    TratamentoErro notas;
    notas.registroBloqueado = TextoRegistroBloqueado + QLatin1Char('.');
    TratamentoErro seletor;
    seletor.encerra = false;

    // In these cases, 3146 warns when its kind is RelatedRows and a delete text is set, and 3156
    // warns with the delete text. 7 becomes a plain box when a capacity text is set. 32755 cancels
    // and a lost automation connection is ignored while printing, and any of them elsewhere is
    // fatal. With encerra false, an unexpected error shows the standard box but does not end the
    // run.
    const Caso casos[] = {
        {"3021 passed over", dao_(3021, dao::ErrorKind::NoCurrentRecord), {}, Reacao::Ignorado, {}, {}, 0},
        {"3158 warned", dao_(3158, dao::ErrorKind::Locked), {}, Reacao::Avisado, TipoCaixa::Aviso,
         TextoRegistroBloqueado, 0},
        {"3158 with the window's full stop", dao_(3158, dao::ErrorKind::Locked), notas, Reacao::Avisado,
         TipoCaixa::Aviso, TextoRegistroBloqueado + QLatin1Char('.'), 0},
        {"3146 related rows on a delete", dao_(3146, dao::ErrorKind::RelatedRows), excluir, Reacao::Avisado,
         TipoCaixa::Aviso, associados, 0},
        {"3156 on a delete", dao_(3156, dao::ErrorKind::Other), excluir, Reacao::Avisado, TipoCaixa::Aviso,
         associados, 0},
        {"3146 that is no refusal", dao_(3146, dao::ErrorKind::Other), excluir, Reacao::Fatal,
         TipoCaixa::ErroPadrao, QStringLiteral("*"), 1},
        {"related rows outside a delete", dao_(3146, dao::ErrorKind::RelatedRows), {}, Reacao::Fatal,
         TipoCaixa::ErroPadrao, QStringLiteral("*"), 1},
        {"7 in a grid", rt(7, "Out of memory"), grade, Reacao::Avisado, TipoCaixa::Simples,
         capacidade, 0},
        {"7 elsewhere", rt(7, "Out of memory"), {}, Reacao::Fatal, TipoCaixa::ErroPadrao,
         QStringLiteral("*"), 1},
        {"32755 while printing", rt(32755, "Cancel"), impressao, Reacao::Cancelado, {}, {},
         0},
        {"printer gone while printing", rt(ErroAutomacaoDesconectada, "Automation"),
         impressao, Reacao::Ignorado, {}, {}, 0},
        {"32755 elsewhere", rt(32755, "Cancel"), {}, Reacao::Fatal, TipoCaixa::ErroPadrao,
         QStringLiteral("*"), 1},
        {"unexpected", rt(13, "Type mismatch"), {}, Reacao::Fatal, TipoCaixa::ErroPadrao,
         QStringLiteral("*"), 1},
        {"unexpected in a picker", rt(13, "Type mismatch"), seletor, Reacao::Avisado,
         TipoCaixa::ErroPadrao, QStringLiteral("*"), 0},
    };
    // Boxes and the counter are reset for each case. "*" checks just the first line of the
    // standard box, since the rest depends on the description and the screen.
    for (const Caso &c : casos) {
        msgs.clear();
        fins = 0;
        EXPECT_EQ(TrataErro(*c.erro, c.t), c.esperada) << c.nome;
        EXPECT_EQ(fins, c.fins) << c.nome;
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << c.nome;
            continue;
        }
        ASSERT_EQ(msgs.shown.size(), 1) << c.nome;
        EXPECT_EQ(msgs.shown[0].tipo, c.caixa) << c.nome;
        if (c.texto == QLatin1String("*"))
            EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  %1\r").arg(c.erro->numero()))) << c.nome;
        else
            EXPECT_EQ(msgs.shown[0].texto, c.texto) << c.nome;
    }
}

TEST_F(ErrosTest, ContextGoesIntoTheFatalBox)
{
    TratamentoErro t;
    t.contexto = QStringLiteral("Erro verificando o status da Empresa");
    // The context travels from TratamentoErro into the fatal box as its last line.
    EXPECT_EQ(TrataErro(*rt(5, "x"), t), Reacao::Fatal);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].texto.endsWith(QStringLiteral("  Erro verificando o status da Empresa \r")));
}

TEST_F(ErrosTest, WriteWithoutDatabaseIsFatal)
{
    // After the session is cleared there is no database, so the write ends as fatal and calls the
    // end of the run once.
    EXPECT_EQ(Grava(QStringLiteral("DELETE FROM GRLALOCK")), StatusGravacao::Fatal);
    EXPECT_EQ(fins, 1);
}

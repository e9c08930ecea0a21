// The register-window frame driven as a user drives a register: typing, Enter, clicks; on a
// small table, with a second connection as a second station.

#include "CadastroTeste.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <optional>

using namespace zq;
using zq::test::digita;
using zq::test::foca;
using zq::test::frmTabZQCadastroTeste;

namespace {

// The exact text of a lock refusal; two tests compare the scripted messages against it, once for a
// row the other station updates and once for a log row it holds.
const QString Bloqueado = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");

// Each test starts from TESTECAD with the rows 00007, 00020 and 00031 and one child row under
// 00020 in TESTEFILHO. The window opens in its own MDI area with the focus on the code field. The
// fixture's db connection acts as the second station, whose writes the window must see or be
// blocked by.
class FrameCadastro : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The session is cleared before its connection and server kind are set below, so nothing
        // from an earlier test reaches this window.
        sessao().limpa();
        tdb->runSql(*db, test::TabelasCadastroTeste);
        tdb->runSql(*db, QStringLiteral("INSERT INTO TESTECAD (CODIGO, DESCRICAO) VALUES ('00007', 'Sete');\n"
                                        "INSERT INTO TESTECAD (CODIGO, DESCRICAO) VALUES ('00020', 'Vinte');\n"
                                        "INSERT INTO TESTECAD (CODIGO, DESCRICAO) VALUES ('00031', 'Trinta e um');\n"
                                        "INSERT INTO TESTEFILHO (CODIGO) VALUES ('00020');\n"));
        // This window's station; the fixture's connection 'db' is the other station.
        sessao().BancoDados = tdb->open(dao::Database::Options{300});
        sessao().ServidorDados = tdb->serverKind();
        // Each call of the program's end hook counts in fins; the tests assert it stays 0, so no
        // refused write or lock ends the program.
        defineFimPrograma([this]() { ++fins; });
        area = std::make_unique<QMdiArea>();
        area->resize(800, 500);
        janela = new frmTabZQCadastroTeste;
        janela->mostraEm(area.get());
        area->show();
        // Every key and click below goes to the focused widget, so the test stops here if the area
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        foca(ui().txtCódigo);
    }
    void TearDown() override
    {
        // The area goes first, before any transaction still open on the second station is rolled
        // back and the end hook is cleared.
        area.reset();
        // Rolls back whatever the second station left open, so its locks and rows do not reach the
        // next test.
        if (db->inTransaction())
            db->rollback();
        defineFimPrograma({});
        sessao().limpa();
        DbTest::TearDown();
    }

    Ui::frmTabZQTeste &ui() { return janela->ui; }
    // Enter goes to whichever widget has the focus, so its effect depends on where the previous
    // step left the focus.
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    void clica(QWidget *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types a code into the key field and presses Enter there, which runs the window's key check:
    // a found code loads its row, and an unknown one leaves the fields empty for an insert.
    void procura(const QString &codigo)
    {
        digita(ui().txtCódigo, codigo);
        enter();
    }
    // "I A E": which of the three maintenance buttons are on.
    QString manutencao()
    {
        QString s;
        s += ui().cmdIncluir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += ui().cmdAlterar->isEnabled() ? QLatin1Char('A') : QLatin1Char('-');
        s += ui().cmdExcluir->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        return s;
    }
    // Reads through the second station and trims the text; "<nenhum>" stands for no row with that
    // code.
    QString descricao(const char *codigo)
    {
        dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT DESCRICAO FROM TESTECAD WHERE CODIGO = '%1'").arg(QLatin1String(codigo)));
        return rs.eof() ? QStringLiteral("<nenhum>") : rs.text(QStringLiteral("DESCRICAO")).trimmed();
    }
    // Each log row becomes its code followed by its operation letter, so an insert, a change and a
    // delete of 00012 read "00012I", "00012A" and "00012E".
    QStringList log()
    {
        QStringList out;
        dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT CODIGO, OPERACAO FROM TESTELOG ORDER BY CODIGO, OPERACAO"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("CODIGO")) + rs.text(QStringLiteral("OPERACAO"));
        return out;
    }
    // True only when all four of Limpar, Fim, Anterior and Próximo are enabled; tests check it
    // after refused writes to show the window is back to browsing.
    bool navegacaoLigada() { return ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled() && ui().cmdAnterior->isEnabled() && ui().cmdPróximo->isEnabled(); }

    // Records the message boxes shown during a test; tests read them through texts() and shown.
    test::ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
    frmTabZQCadastroTeste *janela = nullptr;
    int fins = 0;
};

TEST_F(FrameCadastro, KeyCycleSwitchesTheMaintenanceButtons)
{
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    // "7" comes back zero-filled to five digits, "00007".
    procura(QStringLiteral("7"));
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00007"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Sete"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);

    foca(ui().txtCódigo);   // entering the key switches the maintenance off
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    procura(QStringLiteral("8"));
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00008"));
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());   // the not-found step
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));

    foca(ui().txtCódigo);
    // Two blanks count as a blank code.
    procura(QStringLiteral("  "));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código inválido, não pode estar em branco")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
}

TEST_F(FrameCadastro, LimparEmptiesFieldsAndKeyAndGivesTheFocusToTheKey)
{
    procura(QStringLiteral("7"));
    clica(ui().cmdLimpar);
    EXPECT_TRUE(ui().txtCódigo->text().isEmpty());
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
}

TEST_F(FrameCadastro, InsertChangeAndDeleteWriteAndLog)
{
    // 00012 is not in the table, so this is the insert step.
    procura(QStringLiteral("12"));
    digita(ui().txtDescrição, QStringLiteral("Doze"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(descricao("00012"), QStringLiteral("Doze"));
    // conclusoes records each write's operation, its outcome and a count, here one row written.
    EXPECT_EQ(janela->conclusoes, QStringList{QStringLiteral("Inclusao Gravado 1")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_TRUE(navegacaoLigada());

    // Enter on the key field, where the insert left the focus, loads 00012 again before the
    // change.
    enter();
    digita(ui().txtDescrição, QStringLiteral("Doze mudado"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(descricao("00012"), QStringLiteral("Doze mudado"));

    enter();
    clica(ui().cmdExcluir);
    EXPECT_EQ(descricao("00012"), QStringLiteral("<nenhum>"));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("00012A"), QStringLiteral("00012E"), QStringLiteral("00012I")}));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fins, 0);
}

// With no description typed, the field check refuses the insert before any write, and the focus
// goes to the description.
TEST_F(FrameCadastro, AWriteRefusedByAFieldCheckWritesNothing)
{
    procura(QStringLiteral("12"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Descrição inválida, não pode estar em branco")});
    EXPECT_EQ(descricao("00012"), QStringLiteral("<nenhum>"));
    EXPECT_TRUE(janela->conclusoes.isEmpty());
    EXPECT_TRUE(navegacaoLigada());
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
}

// 00020 has a child in TESTEFILHO. Its delete is refused first by the window's guard and then,
// with comGuarda off, by the server.
TEST_F(FrameCadastro, DeleteGuardAndRelatedRowsRefuseTheDelete)
{
    procura(QStringLiteral("20"));
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Existem filhos do registro, não pode ser excluído.")});
    EXPECT_EQ(descricao("00020"), QStringLiteral("Vinte"));
    EXPECT_EQ(janela->conclusoes, QStringList{QStringLiteral("Exclusao Recusado 0")});

    // Without the guard the server refuses it: the window's related-rows text, rolled back.
    msgs.clear();
    janela->comGuarda = false;
    foca(ui().txtCódigo);
    // Enter on the still-filled key loads 00020 again after the message.
    enter();
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código não pode ser excluído, há registros associados a ele.")});
    EXPECT_EQ(descricao("00020"), QStringLiteral("Vinte"));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(navegacaoLigada());
    // After the refused delete, the window's connection is left in no transaction.
    EXPECT_FALSE(sessao().banco().inTransaction());
}

// Próximo past the last code and Anterior before the first both wrap to the other end of the
// table.
TEST_F(FrameCadastro, BrowsingWrapsAroundBothWays)
{
    procura(QStringLiteral("31"));
    clica(ui().cmdPróximo);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00007"));   // past the last: the first
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Sete"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    clica(ui().cmdPróximo);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00020"));
    clica(ui().cmdAnterior);
    clica(ui().cmdAnterior);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00031"));   // before the first: the last

    // The inclusive bound: a row at the bound itself is found by the wrap.
    db->execute(QStringLiteral("INSERT INTO TESTECAD (CODIGO, DESCRICAO) VALUES ('99999', 'Fim')"));
    // From 00031, the next row is now 99999, which the other station inserted.
    clica(ui().cmdPróximo);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("99999"));
    // With 00007 in the key, Anterior wraps to the last row, which sits at the bound itself.
    digita(ui().txtCódigo, QStringLiteral("00007"));
    clica(ui().cmdAnterior);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("99999"));
}

// With both tables emptied, Próximo keeps the typed code and empties the fields. Only with
// escreveLimite set does browsing write the bounds: 99999 going back and 00000 going forward.
TEST_F(FrameCadastro, EmptyTableBrowsingWritesTheBoundOnlyWhereTheWindowSaysSo)
{
    db->execute(QStringLiteral("DELETE FROM TESTEFILHO"));
    db->execute(QStringLiteral("DELETE FROM TESTECAD"));
    digita(ui().txtCódigo, QStringLiteral("00005"));
    ui().txtDescrição->setText(QStringLiteral("x"));
    clica(ui().cmdPróximo);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00005"));
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());   // the window's empty step

    janela->escreveLimite = true;
    clica(ui().cmdAnterior);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("99999"));
    clica(ui().cmdPróximo);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00000"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The other station opens a transaction and updates 00007 without committing, so this window's
// change meets a row that station holds.
TEST_F(FrameCadastro, ARowTheOtherStationHoldsGivesTheLockMessageAndNoWrite)
{
    procura(QStringLiteral("7"));
    // std::in_place builds the transaction at once, before the update; the commit below ends it.
    std::optional<dao::Transaction> outra(std::in_place, *db);
    db->execute(QStringLiteral("UPDATE TESTECAD SET DESCRICAO = 'Da outra' WHERE CODIGO = '00007'"));
    digita(ui().txtDescrição, QStringLiteral("Desta"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{Bloqueado});
    EXPECT_EQ(janela->conclusoes, QStringList{QStringLiteral("Alteracao Recusado 0")});
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(navegacaoLigada());
    EXPECT_FALSE(sessao().banco().inTransaction());
    outra->commit();
    // Only the other station's update reaches the table; this window's "Desta" was never written.
    EXPECT_EQ(descricao("00007"), QStringLiteral("Da outra"));
    EXPECT_TRUE(log().isEmpty());
}

// The other station inserts 00050 after this window found it free, so Incluir meets a key that
// already exists.
TEST_F(FrameCadastro, BothStationsInsertOneKeyAndTheSecondIsWarned)
{
    procura(QStringLiteral("50"));
    digita(ui().txtDescrição, QStringLiteral("Desta"));
    ASSERT_EQ(manutencao(), QStringLiteral("I--"));
    db->execute(QStringLiteral("INSERT INTO TESTECAD (CODIGO, DESCRICAO) VALUES ('00050', 'Da outra')"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro já cadastrado, verifique e corrija")});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(descricao("00050"), QStringLiteral("Da outra"));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(navegacaoLigada());

    // The program goes on: the next write works.
    msgs.clear();
    // A following insert of 00051 succeeds, so the failed insert left the window able to write.
    procura(QStringLiteral("51"));
    digita(ui().txtDescrição, QStringLiteral("Outra"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(descricao("00051"), QStringLiteral("Outra"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// antesDoLog runs during the change, before the log row is written. Here it makes the other
// station insert a log row for 00007 inside an open transaction, so only the log write is refused
// and the row change still counts as written.
TEST_F(FrameCadastro, ALockedLogRowLosesOnlyItself)
{
    procura(QStringLiteral("7"));
    digita(ui().txtDescrição, QStringLiteral("Sete mudado"));
    std::optional<dao::Transaction> outra;
    janela->antesDoLog = [this, &outra] {
        outra.emplace(*db);
        db->execute(QStringLiteral("INSERT INTO TESTELOG (CODIGO, OPERACAO) VALUES ('00007', 'A')"));
    };
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{Bloqueado});
    EXPECT_EQ(janela->conclusoes, QStringList{QStringLiteral("Alteracao Gravado 1")});
    outra.reset();   // the other station gives up its row
    EXPECT_EQ(descricao("00007"), QStringLiteral("Sete mudado"));
    // No log row remains afterwards, neither this window's nor the other station's.
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(fins, 0);
}

// Fills the grid with a title row, a data row for 00020 with a stale description, and an empty
// third row. A double click on the empty row does nothing; one on the data row puts its code in
// the key field and runs the key check.
TEST_F(FrameCadastro, DoubleClickOnAGridRowRunsTheKeyCheck)
{
    Grade *g = ui().grdconsulta;
    g->setCols(2);
    g->setRows(3);
    g->setTextMatrix(1, 0, QStringLiteral("00020"));
    g->setTextMatrix(1, 1, QStringLiteral("velho"));
    QPoint centro;
    // localCelula returns the widget to click and writes the cell's centre into centro.
    QWidget *alvo = g->localCelula(2, 0, &centro);   // an empty row: nothing
    QTest::mouseDClick(alvo, Qt::LeftButton, {}, centro);
    EXPECT_TRUE(ui().txtCódigo->text().isEmpty());
    alvo = g->localCelula(1, 1, &centro);
    QTest::mouseDClick(alvo, Qt::LeftButton, {}, centro);
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("00020"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Vinte"));   // reloaded by the key check
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
}

}   // namespace

// The location register on the demo database, driven by typing, Enter, F2 and clicks; a second
// connection plays the other station.
//   Demo: D00001 A-01-01, A-01-02, a-01-03, EXP-01, A-09-01, A-99-01 (all with stock);
//         D00002 B-01-01, B-02-01 (stock), EXP-02 (none, one companion row); D00003 (inactive) C-01-01.

#include "CapacidadeGrade.h"
#include "ChamadorTeste.h"
#include "Digitacao.h"
#include "Estoque.h"
#include "ImpressaoTexto.h"
#include "JanelaSobTeste.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Encerramento.h"
#include "core/grid/GradeCelulas.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"
#include "stock/frmTabZQLoc.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <optional>

using namespace zq;

using zq::test::digita;
using zq::test::foca;

namespace {

// Message texts that several tests compare with what the scripted message box recorded; they must
// match the program's wording exactly, accents and punctuation included.
const QString Bloqueado = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
const QString SemUso = QStringLiteral("Selecione uma opção de uso.");
const QString Inativa = QStringLiteral("Atenção, Empresa Inativa.");
const QString NaoCadastrada = QStringLiteral("Empresa não cadastrada. Verifique e corrija");

// The register with a step run by the other station right before the write (after the frame's
// stock count of a delete, before the stock question of a change, before the insert).
class frmTabZQLocCorrida : public frmTabZQLoc
{
public:
    // Runs on the other station's connection, if set, each time grava is called; an empty function
    // skips it, so one window can serve a case with the hook and a case without it.
    std::function<void()> antesDeGravar;

protected:
    // Calls the hook first and only then the register's own write, so whatever the hook changes in
    // the database is already there when the write starts.
    ResultadoGravacao grava(Operacao op) override
    {
        if (antesDeGravar)
            antesDeGravar();
        return frmTabZQLoc::grava(op);
    }
};

// Fixture: one register window in its own MDI area, plus helpers that type into fields, read the
// buttons and grid, and query the database through the second connection.
class LocRegister : public test::JanelaSobTeste<frmTabZQLoc>
{
protected:
    // The base setup runs first; it provides the session, the message recorder and the window
    // factory used below.
    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        // This window's station has a connection of its own; the one the fixture logged in
        // with, 'db' here, is the other station.
        separaEstacoes();
        // From here on, every check and every change made by a test goes through this other
        // connection, so it is seen as another user's work.
        db = &outraEstacao();
        // The window is built by name through the same factory the shell uses, not constructed
        // directly.
        abre(qobject_cast<frmTabZQLoc *>(fabricaJanela(QStringLiteral("frmTabZQLoc"))()));
    }
    void TearDown() override
    {
        // The area goes first, and the other station's transaction is rolled back afterwards, so a
        // test that stopped before its own commit leaves no open transaction behind for the next
        // test.
        area.reset();
        if (db->inTransaction())
            db->rollback();
        JanelaSobTeste::TearDown();
    }

    // A register window (the program's or a test's own) in a fresh area, focus on the depositor.
    void abre(frmTabZQLoc *j)
    {
        // Dropping the previous area before showing the new window leaves a single register on
        // screen, which keeps the focus checks meaningful.
        area.reset();
        ASSERT_NE(j, nullptr);
        janela = j;
        area = std::make_unique<QMdiArea>();
        area->resize(900, 600);
        janela->mostraEm(area.get());
        area->show();
        // Focus and key events only reach an active window, so the test stops here if activation
        // never happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        foca(ui().txtCódigoEmpresa);
    }
    // Swaps in the register with the write hook; the caller sets antesDeGravar after this returns.
    frmTabZQLocCorrida *abreCorrida()
    {
        auto *j = new frmTabZQLocCorrida;
        abre(j);
        return j;
    }

    void depositante(const QString &codigo)
    {
        digita(ui().txtCódigoEmpresa, codigo);
        enter();
    }
    void localizacao(const QString &codigo)
    {
        digita(ui().txtLocalização, codigo);
        enter();
    }
    // Depositor, location, description and short description typed with Enter after each.
    void preenche(const char *dep, const QString &local, const QString &desc = QStringLiteral("NOVA"),
                  const QString &abrev = QStringLiteral("NV"))
    {
        depositante(QString::fromLatin1(dep));
        localizacao(local);
        digita(ui().txtDescrição, desc);
        enter();
        digita(ui().txtDescAbrev, abrev);
        enter();
    }
    // Three letters for include, change and delete, with '-' for a disabled button: "-AE" means a
    // stored row is loaded, "I--" a new code, "---" nothing to write.
    QString manutencao()
    {
        QString s;
        s += ui().cmdIncluir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += ui().cmdAlterar->isEnabled() ? QLatin1Char('A') : QLatin1Char('-');
        s += ui().cmdExcluir->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        return s;
    }
    // True only when all four of clear, last, previous and next are enabled; tests use it to see
    // that the form came back from a write or a refused write.
    bool navegacaoLigada()
    {
        return ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled() && ui().cmdAnterior->isEnabled()
               && ui().cmdPróximo->isEnabled();
    }
    // A column of a location row as stored ("<nenhuma>" when there is no row).
    QString coluna(const QString &codigo, const char *nome)
    {
        // Company and unit are fixed at "01", padded to widths 2 and 8, and the code to width 10,
        // so "A1" is looked up as "A1" followed by eight blanks.
        dao::Recordset rs = db->openRecordset(Comando::selecao(QString::fromLatin1(nome), QStringLiteral("GRLALOCA"))
                                                  .onde(QStringLiteral("ALOCA_EMPRESA"), Texto(QStringLiteral("01"), 2))
                                                  .onde(QStringLiteral("ALOCA_UNIDADE"), Texto(QStringLiteral("01"), 8))
                                                  .onde(QStringLiteral("ALOCA_LOCALIZACAO"), Texto(codigo, 10))
                                                  .sql(tdb->serverKind()));
        // With the placeholder, "no row" can be compared like any other value and cannot be
        // confused with an empty column.
        return rs.eof() ? QStringLiteral("<nenhuma>") : rs.text(0);
    }
    int conta(const QString &tabela, const QString &condicao = {})
    {
        // The condition text is appended as is, so it must start with its own blank and WHERE.
        dao::Recordset rs = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + condicao);
        return rs.text(0).trimmed().toInt();
    }
    // Starts at fixedRows so the title row is left out; each cell is trimmed, so padded codes
    // compare as typed.
    QStringList colunaGrade(int c)
    {
        QStringList out;
        const Grade &g = *ui().grdconsulta;
        for (int l = g.fixedRows(); l < g.rows(); ++l)
            out << g.textMatrix(l, c).trimmed();
        return out;
    }
    // localCelula gives the widget that receives the cell's mouse events and the point inside it;
    // duplo picks a double click over a single one.
    void cliqueGrade(int linha, int coluna, bool duplo)
    {
        QPoint p;
        QWidget *w = ui().grdconsulta->localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        if (duplo)
            QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    // Posts a balance of item ITEMX, lot L9, at the given location through the other station, for
    // racing against a delete.
    void estoqueOutraEstacao(const char *local, const char *quantidade)
    {
        test::MontaEstoque(*db, tdb->serverKind())
            .saldo(QStringLiteral("ITEMX"), QString::fromLatin1(local), QStringLiteral("L9"), QString::fromLatin1(quantidade));
    }

    // Set in SetUp from the fixture's own connection; the window under test writes through a
    // separate one.
    dao::Database *db = nullptr;   // the other station
};

// On opening, the hidden type field already holds "D" and the code "00000", no use option is
// selected, and all three write buttons are off.
TEST_F(LocRegister, OpensEmptyWithTheDepositorCodeAndNoUseOption)
{
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Cadastro de Localizações por Depositante - DEMO (")));
    EXPECT_EQ(janela->unidadeBase(), QStringLiteral("01      "));
    EXPECT_FALSE(ui().txtTipoEmpresa->isVisible());
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_FALSE(ui().OptUso_0->isChecked() || ui().OptUso_1->isChecked() || ui().OptUso_2->isChecked());
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_EQ(ui().lblCódigoEmpresa->buddy(), ui().txtCódigoEmpresa);
    EXPECT_EQ(ui().lblLocalização->buddy(), ui().txtLocalização);
    // The focus entry filled the grid for "00000": titles and one empty row.
    EXPECT_TRUE(ui().grdconsulta->isVisible());
    EXPECT_EQ(ui().grdconsulta->rows(), 2);
    EXPECT_EQ(ui().grdconsulta->textMatrix(0, 5), QStringLiteral("Desc. Abreviada"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Each case types a code, presses Enter and checks what was written back, the messages, the name
// shown, where the focus went and whether the grid shows.
TEST_F(LocRegister, DepositorCheck)
{
    struct Caso {
        const char *digitado;
        const char *escrito;
        QStringList mensagens;
        const char *nome;
    };
    // Numeric input is padded to five digits ("9" becomes "00009"), while "1x" stays as typed. The
    // inactive depositor is accepted with only a warning, so it gets a name and a visible grid
    // like "2".
    const std::vector<Caso> casos = {
        {"", "", {QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999")}, ""},
        {"1x", "1x", {QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999")}, ""},
        {"9", "00009", {NaoCadastrada}, ""},
        {"2", "00002", {}, "COMERCIAL MINEIRA DE ELETRODOMÉSTICOS S.A."},
        {"3", "00003", {Inativa}, "FARMAVIDA INDÚSTRIA FARMACÊUTICA LTDA"},   // a warning only
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.clear();
        depositante(QString::fromLatin1(c.digitado));
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), QString::fromLatin1(c.escrito));
        EXPECT_EQ(msgs.texts(), c.mensagens);
        EXPECT_EQ(ui().lblNomeEmpresa->text(), QString::fromUtf8(c.nome));
        // Acceptance is read from the expected name: a non-empty name means the focus moves on to
        // the location and the grid is shown.
        const bool aceito = *c.nome != '\0';
        EXPECT_EQ(QApplication::focusWidget(), aceito ? ui().txtLocalização : ui().txtCódigoEmpresa);
        EXPECT_EQ(ui().grdconsulta->isVisible(), aceito);
    }
    // The loop ended on depositor 3, so the grid holds that depositor's single location.
    EXPECT_EQ(colunaGrade(0), QStringList{QStringLiteral("C-01-01")});

    depositante(QStringLiteral("1"));
    // The order is case-sensitive: uppercase codes come first and "a-01-03" comes last, after
    // "EXP-01".
    EXPECT_EQ(colunaGrade(0), (QStringList{"A-01-01", "A-01-02", "A-09-01", "A-99-01", "EXP-01", "a-01-03"}));
    EXPECT_EQ(colunaGrade(1), (QStringList{"Genérico", "Genérico", "Genérico", "Genérico", "Expedição", "Genérico"}));
    // Only A-09-01 shows "Bloqueado" in both lock columns, matching its two lock boxes seen in the
    // next test. Column 4 holds "N" only for A-99-01, the row whose inactive box is checked.
    EXPECT_EQ(colunaGrade(2), (QStringList{"", "", "Bloqueado", "", "", ""}));
    EXPECT_EQ(colunaGrade(3), (QStringList{"", "", "Bloqueado", "", "", ""}));
    EXPECT_EQ(colunaGrade(4), (QStringList{"S", "S", "S", "N", "S", "S"}));
    EXPECT_EQ(colunaGrade(5)[0], QStringLiteral("RUA A P01 N01"));
    // The flag columns are wide enough for their longest text whatever the rows hold.
    EXPECT_GE(ui().grdconsulta->colWidth(1), LarguraCelula(janela->font(), QStringLiteral("Indefinido")));
    EXPECT_GE(ui().grdconsulta->colWidth(4), LarguraCelula(janela->font(), QStringLiteral("X")));

    // The hidden type field refuses another partner type; the focus goes to the depositor code.
    msgs.clear();
    // The field is hidden, so the check is called directly in interactive mode, which shows the
    // message and moves the focus.
    ui().txtTipoEmpresa->setText(QStringLiteral("C"));
    EXPECT_FALSE(janela->valida(ui().txtTipoEmpresa, ModoValidacao::Interativo));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Tipo da Empresa inválido, deve ser D-Depositante ")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoEmpresa);
}

TEST_F(LocRegister, LocationCheckShowsTheDepositorsRowAndRefusesAnotherOwners)
{
    preenche("1", QStringLiteral("x"));
    // A row of this depositor: shown, change and delete on.
    depositante(QStringLiteral("1"));
    // A stored row fills description, short description, use option and the three boxes, and pads
    // the code to ten characters.
    localizacao(QStringLiteral("A-09-01"));
    EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("A-09-01   "));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("RUA A PREDIO 09 - AVARIAS, BLOQUEADO PARA CONSUMO"));
    EXPECT_EQ(ui().txtDescAbrev->text(), QStringLiteral("AVARIAS"));
    EXPECT_TRUE(ui().OptUso_0->isChecked());
    EXPECT_TRUE(ui().chkBloqConsumo->isChecked());
    EXPECT_TRUE(ui().chkBloqMRP->isChecked());
    EXPECT_FALSE(ui().chkInativo->isChecked());
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
    localizacao(QStringLiteral("A-99-01"));
    EXPECT_TRUE(ui().chkInativo->isChecked());

    // A code of another owner: refused with that owner as type and code.
    test::MontaEstoque(*db, tdb->serverKind()).local(QStringLiteral("Z-12"), QStringLiteral("12"));
    msgs.clear();
    localizacao(QStringLiteral("Z-12"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Localização cadastrada para a outro depositante: D00012. Verifique e corrija")});
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtLocalização);
    // Besides the message, the field is left marked invalid, so the focus stays on it.
    EXPECT_TRUE(janela->invalido(ui().txtLocalização));

    msgs.clear();
    localizacao(QStringLiteral("   "));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Localização inválido, não pode estar em branco.")});
}

// Codes are written as typed, case kept, with fixed values in the remaining columns.
TEST_F(LocRegister, IncludesCodesAsTypedWithTheFixedValues)
{
    preenche("1", QStringLiteral("a1"), QStringLiteral("d'agua"), QStringLiteral("curta"));
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    EXPECT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
    clica(ui().OptUso_1);
    clica(ui().chkBloqMRP);
    clica(ui().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    const QString a1 = QStringLiteral("a1");
    EXPECT_EQ(coluna(a1, "ALOCA_LOCALIZACAO"), QStringLiteral("a1        "));
    // The apostrophe in "d'agua" is stored as a blank, and text columns are padded: description to
    // 80, short description and owner to 20.
    EXPECT_EQ(coluna(a1, "ALOCA_DESCRICAO"), QStringLiteral("d agua").leftJustified(80));
    EXPECT_EQ(coluna(a1, "ALOCA_DESC_ABREV"), QStringLiteral("curta").leftJustified(20));
    // The owner column carries the depositor as "D" plus its code; later tests use it to tell rows
    // of different owners apart.
    EXPECT_EQ(coluna(a1, "ALOCA_DESC_STATUS"), QStringLiteral("D00001").leftJustified(20));
    // Read in order: MRP lock S (box clicked), consumption lock N, use E (OptUso_1), unique N,
    // items allowed S with max 00000, lots allowed S with max 00000, status A.
    EXPECT_EQ(coluna(a1, "ALOCA_BLOQUEIO_MRP") + coluna(a1, "ALOCA_BLOQUEADO") + coluna(a1, "ALOCA_GENERICO")
                  + coluna(a1, "ALOCA_UNICO") + coluna(a1, "ALOCA_PERM_ITENS") + coluna(a1, "ALOCA_MAX_ITENS")
                  + coluna(a1, "ALOCA_PERM_LOTES") + coluna(a1, "ALOCA_MAX_LOTES") + coluna(a1, "ALOCA_STATUS"),
              QStringLiteral("SNENS00000S00000A"));
    // The three capacity limits are read as decimals and must all be zero, whatever format the
    // server returns them in.
    for (const char *c : {"ALOCA_MAX_PESO", "ALOCA_MAX_VOLUME", "ALOCA_MAX_AREA"})
        EXPECT_TRUE(Decimal::deValor(QVariant(coluna(a1, c))).ehZero()) << c;
    EXPECT_TRUE(colunaGrade(0).contains(QStringLiteral("a1")));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtLocalização);
    EXPECT_TRUE(navegacaoLigada());

    // "A1" is another code.
    localizacao(QStringLiteral("A1"));
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(coluna(QStringLiteral("A1"), "ALOCA_LOCALIZACAO"), QStringLiteral("A1        "));
    EXPECT_EQ(coluna(a1, "ALOCA_LOCALIZACAO"), QStringLiteral("a1        "));
    // fins is kept by the fixture and must stay zero: a failed write here does not end the
    // program.
    EXPECT_EQ(fins, 0);
}

TEST_F(LocRegister, NoUseOptionWritesNothing)
{
    // Right after opening no option is selected.
    preenche("1", QStringLiteral("N1"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{SemUso});
    EXPECT_EQ(QApplication::focusWidget(), ui().OptUso_0);
    EXPECT_EQ(coluna(QStringLiteral("N1"), "ALOCA_LOCALIZACAO"), QStringLiteral("<nenhuma>"));
    EXPECT_TRUE(navegacaoLigada());

    // A stored use that is none of the three: "Indefinido" in the grid, no option, no change.
    db->execute(QStringLiteral("UPDATE GRLALOCA SET ALOCA_GENERICO = 'Z' WHERE ALOCA_LOCALIZACAO = 'EXP-02    '"));
    msgs.clear();
    depositante(QStringLiteral("2"));
    // EXP-02 is depositor 2's third row; a use value the grid doesn't know is shown as
    // "Indefinido".
    EXPECT_EQ(colunaGrade(1)[2], QStringLiteral("Indefinido"));
    localizacao(QStringLiteral("EXP-02"));
    EXPECT_FALSE(ui().OptUso_0->isChecked() || ui().OptUso_1->isChecked() || ui().OptUso_2->isChecked());
    digita(ui().txtDescrição, QStringLiteral("MUDADA"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{SemUso});
    EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_DESCRICAO").left(4), QStringLiteral("DOCA"));
}

// Nao runs first: since it leaves the row unchanged, the Sim pass finds the same stock and the
// same original values.
TEST_F(LocRegister, ChangeAsksWhenTheLocationHoldsStockAndNeverMovesTheOwner)
{
    const QString codigo = QStringLiteral("A-01-02");
    for (const Resposta r : {Resposta::Nao, Resposta::Sim}) {
        SCOPED_TRACE(r == Resposta::Sim ? "Sim" : "Nao");
        msgs.clear();
        msgs.answers = {r};
        // A-01-02 holds stock, so the change asks once, and the answer decides whether anything is
        // written.
        preenche("1", codigo, QStringLiteral("NOVA DESCRICAO"), QStringLiteral("NOVA"));
        clica(ui().OptUso_2);
        clica(ui().chkInativo);
        clica(ui().cmdAlterar);
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Confirmacao);
        EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Existe material na localização.\n\rDeseja prosseguir com as alterações? "));
        EXPECT_EQ(coluna(codigo, "ALOCA_DESCRICAO").trimmed(),
                  r == Resposta::Sim ? QStringLiteral("NOVA DESCRICAO") : QStringLiteral("RUA A PREDIO 01 NIVEL 02 - SECOS"));
        // GENERICO and STATUS read together: the declined change leaves "SA"; the accepted one
        // writes P for OptUso_2 and D for the inactive box.
        EXPECT_EQ(coluna(codigo, "ALOCA_GENERICO") + coluna(codigo, "ALOCA_STATUS"),
                  r == Resposta::Sim ? QStringLiteral("PD") : QStringLiteral("SA"));
        // Either way the owner column keeps D00001: a change never rewrites the owner.
        EXPECT_EQ(coluna(codigo, "ALOCA_DESC_STATUS").trimmed(), QStringLiteral("D00001"));
        EXPECT_EQ(QApplication::focusWidget(), ui().txtLocalização);
        EXPECT_EQ(manutencao(), QStringLiteral("---"));
        EXPECT_TRUE(navegacaoLigada());
    }
    // Without stock no question is asked.
    msgs.clear();
    preenche("2", QStringLiteral("EXP-02"), QStringLiteral("DOCA NOVA"));
    clica(ui().cmdAlterar);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_DESCRICAO").trimmed(), QStringLiteral("DOCA NOVA"));
}

// The delete check counts stock rows, not quantities: a zero balance still blocks it. Without
// stock, the companion rows in GRLALOCO go with the location.
TEST_F(LocRegister, DeleteRefusedByAnyStockRowAndTakesTheCompanionRows)
{
    // A stock row at zero still holds the location.
    db->execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 0 WHERE AESTQ_LOCALIZACAO = 'A-01-01   '"));
    preenche("1", QStringLiteral("A-01-01"));
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoLocalComEstoque});
    EXPECT_EQ(coluna(QStringLiteral("A-01-01"), "ALOCA_LOCALIZACAO").trimmed(), QStringLiteral("A-01-01"));
    EXPECT_TRUE(navegacaoLigada());
    EXPECT_EQ(QApplication::focusWidget(), ui().txtLocalização);

    // Without stock: the location and its companion rows go, without a question.
    ASSERT_EQ(conta(QStringLiteral("GRLALOCO")), 1);
    msgs.clear();
    preenche("2", QStringLiteral("EXP-02"));
    clica(ui().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_LOCALIZACAO"), QStringLiteral("<nenhuma>"));
    EXPECT_EQ(conta(QStringLiteral("GRLALOCO")), 0);
    EXPECT_EQ(ui().txtLocalização->text().trimmed(), QStringLiteral("EXP-02"));   // the fields keep their contents
    // The grid is reloaded after the delete and lists the two remaining codes of depositor 2.
    EXPECT_EQ(colunaGrade(0), (QStringList{"B-01-01", "B-02-01"}));
    EXPECT_EQ(fins, 0);
}

// An inactive depositor is not refused: the row is still written with owner D00003, and the
// warning comes again at each include and each change.
TEST_F(LocRegister, AnInactiveDepositorIsWarnedAtEveryWrite)
{
    preenche("3", QStringLiteral("C-02"));
    EXPECT_EQ(msgs.texts(), QStringList{Inativa});
    clica(ui().OptUso_0);
    msgs.clear();
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{Inativa});
    EXPECT_EQ(coluna(QStringLiteral("C-02"), "ALOCA_DESC_STATUS").trimmed(), QStringLiteral("D00003"));
    msgs.clear();
    localizacao(QStringLiteral("C-02"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{Inativa});
}

// Next and previous step through the owners that have locations and wrap at both ends. The typed
// location stays, and the write buttons stay off.
TEST_F(LocRegister, BrowsingWalksTheOwnersAndWraps)
{
    depositante(QStringLiteral("1"));
    localizacao(QStringLiteral("A-01-01"));
    ui().cmdPróximo->setFocus();
    // Starting at 00001: next gives 00002, 00003, then wraps to 00001; previous goes back to 00003
    // and 00002.
    const struct {
        bool proximo;
        const char *codigo;
    } passos[] = {{true, "00002"}, {true, "00003"}, {true, "00001"}, {false, "00003"}, {false, "00002"}};
    for (const auto &p : passos) {
        msgs.clear();
        clica(p.proximo ? ui().cmdPróximo : ui().cmdAnterior);
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), QString::fromLatin1(p.codigo));
        EXPECT_EQ(manutencao(), QStringLiteral("---"));
        EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("A-01-01   "));   // the location stays
        EXPECT_EQ(QApplication::focusWidget(), p.proximo ? ui().cmdPróximo : ui().cmdAnterior);
    }
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("COMERCIAL MINEIRA DE ELETRODOMÉSTICOS S.A."));
    EXPECT_EQ(colunaGrade(0), (QStringList{"B-01-01", "B-02-01", "EXP-02"}));

    // The inactive warning follows the browsing.
    msgs.clear();
    clica(ui().cmdPróximo);
    EXPECT_EQ(msgs.texts(), QStringList{Inativa});

    // No location at all: the bound stays and the depositor check reports it.
    db->execute(QStringLiteral("DELETE FROM GRLALOCA"));
    for (const bool proximo : {true, false}) {
        msgs.clear();
        clica(proximo ? ui().cmdPróximo : ui().cmdAnterior);
        EXPECT_EQ(ui().txtCódigoEmpresa->text(), proximo ? QStringLiteral("00000") : QStringLiteral("99999"));
        EXPECT_EQ(msgs.texts(), QStringList{NaoCadastrada});
    }
    EXPECT_EQ(fins, 0);
}

// Covers the empty row of a depositor without locations, loading a row by double click, sorting by
// header clicks, and a grid that runs out of room.
TEST_F(LocRegister, GridDoubleClickSortAndCapacity)
{
    // The empty row of a depositor without locations.
    clica(ui().cmdLimpar);
    EXPECT_TRUE(ui().OptUso_0->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoEmpresa);
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QString());
    ASSERT_TRUE(ui().grdconsulta->isVisible());
    cliqueGrade(1, 0, true);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não há localizações cadastradas para o depositante informado.")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoEmpresa);

    // A location row goes into the fields and is checked quietly.
    msgs.clear();
    depositante(QStringLiteral("1"));
    // Data starts at row 1, so row 3 is the third code, A-09-01; loading from the grid shows no
    // messages.
    cliqueGrade(3, 6, true);   // A-09-01
    EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("A-09-01   "));
    EXPECT_EQ(ui().txtDescAbrev->text(), QStringLiteral("AVARIAS"));
    EXPECT_TRUE(ui().chkBloqConsumo->isChecked() && ui().chkBloqMRP->isChecked() && ui().OptUso_0->isChecked());
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // One direction flag for every column: descending first, case-sensitive.
    cliqueGrade(0, 0, false);
    EXPECT_EQ(colunaGrade(0), (QStringList{"a-01-03", "EXP-01", "A-99-01", "A-09-01", "A-01-02", "A-01-01"}));
    // Clicking a different column flips the same direction flag, so column 5 sorts ascending:
    // "AVARIAS" first and the lowercase "rua a p01 n03" last.
    cliqueGrade(0, 5, false);
    EXPECT_EQ(colunaGrade(5).first(), QStringLiteral("AVARIAS"));   // ascending now
    EXPECT_EQ(colunaGrade(5).last(), QStringLiteral("rua a p01 n03"));

    // A full grid: the plain box, the rows loaded so far kept.
    msgs.clear();
    {
        // The limit lasts only inside this block. Focusing the code field reloads the grid under
        // it: at 7 * 4 cells, loading stops where the rows() check below expects 4 rows.
        test::CapacidadeGrade pequena(7 * 4);
        foca(ui().txtCódigoEmpresa);
    }
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, TextoCapacidadeParcial);
    EXPECT_EQ(ui().grdconsulta->rows(), 4);
    EXPECT_TRUE(ui().grdconsulta->isVisible());
    EXPECT_EQ(fins, 0);
}

TEST_F(LocRegister, F2OpensThePartnerPickerAndTheLocationList)
{
    // The picker opens with the depositor type checked; the search lists partners with their code
    // in column 1, and the loop skips title row 0.
    test::PressionaF2<frmBuscaCDT>(*area, ui().txtCódigoEmpresa, [](frmBuscaCDT &b) {
        EXPECT_TRUE(b.ui.CheckTipo_1->isChecked());
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        for (int l = 1; l < b.grade().rows(); ++l)
            if (b.grade().textMatrix(l, 1) == QLatin1String("00002")) {
                QPoint p;
                QWidget *w = b.grade().localCelula(l, 1, &p);
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
                return;
            }
        ADD_FAILURE() << "depositor 00002 not listed";
    });
    // Picking 00002 fills the code and runs the same check as typing it, so the name is shown and
    // the focus goes on to the location.
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00002"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("COMERCIAL MINEIRA DE ELETRODOMÉSTICOS S.A."));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtLocalização);

    test::PressionaF2<frmGridAll>(*area, ui().txtLocalização, [this](frmGridAll &l) {
        // Waits until the list has filled, or a message has come up, so a failed fill ends the
        // wait instead of running to the timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione uma Localização"));
        const Grade &g = *l.ui.grdconsulta;
        // A title row plus depositor 2's three codes; EXP-02 sorts last, in row 3.
        ASSERT_EQ(g.rows(), 4);
        EXPECT_EQ(g.textMatrix(3, 0).trimmed(), QStringLiteral("EXP-02"));
        QPoint p;
        QWidget *w = l.ui.grdconsulta->localCelula(3, 0, &p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("EXP-02    "));
    // A code picked from the list is checked like a typed one and loads the stored row, so change
    // and delete are enabled.
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(LocRegister, ALockedRowGivesTheLockMessage)
{
    preenche("2", QStringLiteral("EXP-02"), QStringLiteral("DESTA"));
    // The other station's open transaction holds its update on EXP-02, so this window's change
    // finds the row locked.
    std::optional<dao::Transaction> outra(std::in_place, *db);
    db->execute(QStringLiteral("UPDATE GRLALOCA SET ALOCA_DESC_ABREV = 'OUTRA' WHERE ALOCA_LOCALIZACAO = 'EXP-02    '"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{Bloqueado});
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(navegacaoLigada());
    // The refused write leaves no transaction open on this window's own connection.
    EXPECT_FALSE(sessao().banco().inTransaction());
    outra->commit();
    outra.reset();
    // After the other station commits, the description is still DOCA: the locked change was never
    // written.
    EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_DESCRICAO").left(4), QStringLiteral("DOCA"));
}

// --- two stations ---------------------------------------------------------------------------

TEST_F(LocRegister, StockPostedAfterTheCountKeepsTheLocation)
{
    // The zero balance is posted after the delete's stock count and before the write, so the write
    // finds it and refuses.
    frmTabZQLocCorrida *j = abreCorrida();
    j->antesDeGravar = [this] { estoqueOutraEstacao("EXP-02", "0.000"); };
    preenche("2", QStringLiteral("EXP-02"));
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoLocalComEstoque});
    EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_LOCALIZACAO").trimmed(), QStringLiteral("EXP-02"));
    EXPECT_FALSE(sessao().banco().inTransaction());
    EXPECT_TRUE(navegacaoLigada());
    EXPECT_EQ(fins, 0);
}

TEST_F(LocRegister, AnotherOwnersOrAGoneLocationIsNotDeleted)
{
    // The other station deletes the location after the count; then one of another owner takes
    // its code. Neither is deleted here, nor are the other owner's companion rows.
    frmTabZQLocCorrida *j = abreCorrida();
    // The hook removes EXP-02 and creates it again for depositor 12, so at write time the code
    // belongs to another owner.
    j->antesDeGravar = [this] {
        db->execute(QStringLiteral("DELETE FROM GRLALOCA WHERE ALOCA_LOCALIZACAO = 'EXP-02    '"));
        test::MontaEstoque(*db, tdb->serverKind()).local(QStringLiteral("EXP-02"), QStringLiteral("12"));
    };
    preenche("2", QStringLiteral("EXP-02"));
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoLocalNaoPertence});
    // The row left is depositor 12's, and one companion row for EXP-02 remains.
    EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_DESC_STATUS").trimmed(), QStringLiteral("D00012"));
    EXPECT_EQ(conta(QStringLiteral("GRLALOCO"), QStringLiteral(" WHERE ALOCO_LOCALIZACAO = 'EXP-02    '")), 1);
}

TEST_F(LocRegister, TheSameCodeInsertedByTheOtherStationIsWarned)
{
    frmTabZQLocCorrida *j = abreCorrida();
    const auto outra = [this] { test::MontaEstoque(*db, tdb->serverKind()).local(QStringLiteral("NOVA-1"), QStringLiteral("2")); };
    // Before "&Incluir": the replay finds the row. Between the replay and the insert: the
    // duplicate key. Both warn, write nothing and the program goes on.
    for (const bool naGravacao : {false, true}) {
        SCOPED_TRACE(naGravacao ? "insert" : "replay");
        db->execute(QStringLiteral("DELETE FROM GRLALOCA WHERE ALOCA_LOCALIZACAO = 'NOVA-1    '"));
        msgs.clear();
        preenche("2", QStringLiteral("NOVA-1"), QStringLiteral("DESTA"));
        clica(ui().OptUso_0);
        ASSERT_EQ(manutencao(), QStringLiteral("I--"));
        // Only the insert pass sets the hook; the replay pass clears the one left from before.
        j->antesDeGravar = naGravacao ? std::function<void()>(outra) : std::function<void()>();
        if (!naGravacao)
            outra();
        clica(ui().cmdIncluir);
        EXPECT_EQ(msgs.texts(), QStringList{TextoLocalJaCadastrado});
        // The description is the one the other station wrote, so this window's "DESTA" was not
        // written.
        EXPECT_EQ(coluna(QStringLiteral("NOVA-1"), "ALOCA_DESCRICAO").trimmed(), QStringLiteral("LOCAL NOVA-1"));   // the other's
        EXPECT_EQ(fins, 0);
        EXPECT_TRUE(navegacaoLigada());
        if (!naGravacao) {
            // In the replay pass the check found the stored row, so the buttons switched to change
            // and delete.
            EXPECT_EQ(manutencao(), QStringLiteral("-AE"));   // as the replay's check left them
        }
    }
}

TEST_F(LocRegister, AChangeOfALocationTheOtherStationDeletedIsWarned)
{
    frmTabZQLocCorrida *j = abreCorrida();
    const auto outra = [this] { db->execute(QStringLiteral("DELETE FROM GRLALOCA WHERE ALOCA_LOCALIZACAO = 'EXP-02    '")); };
    for (const bool naGravacao : {false, true}) {
        SCOPED_TRACE(naGravacao ? "update" : "replay");
        test::MontaEstoque m(*db, tdb->serverKind());
        // The first pass deletes EXP-02, so the second one creates it again for depositor 2 with
        // use E before typing.
        if (coluna(QStringLiteral("EXP-02"), "ALOCA_LOCALIZACAO") == QLatin1String("<nenhuma>"))
            m.local(QStringLiteral("EXP-02"), QStringLiteral("2"), QStringLiteral("E"));
        msgs.clear();
        preenche("2", QStringLiteral("EXP-02"), QStringLiteral("DESTA"));
        ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
        j->antesDeGravar = naGravacao ? std::function<void()>(outra) : std::function<void()>();
        if (!naGravacao)
            outra();
        clica(ui().cmdAlterar);
        EXPECT_EQ(msgs.texts(), QStringList{TextoLocalNaoPertence});
        // The change never brings the row back: it stays missing in both passes.
        EXPECT_EQ(coluna(QStringLiteral("EXP-02"), "ALOCA_LOCALIZACAO"), QStringLiteral("<nenhuma>"));
        EXPECT_EQ(fins, 0);
        EXPECT_TRUE(navegacaoLigada());
    }
}

// --- from the menu, on the demo ----------------------------------------------------------------

TEST_F(LocRegister, FromItsMenuEntryByKeys)
{
    // The fixture's window is closed, so the register opened from the menu is the only one on
    // screen.
    area.reset();
    mdiMain principal;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QAction *entrada = principal.acao(QStringLiteral("mnuTabZQLoc"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal.area()->activeSubWindow(), nullptr);
    // From here the helpers work on the window the menu opened.
    janela = qobject_cast<frmTabZQLoc *>(principal.area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("15"));
    // The main window is made active again, and focus must reach the depositor code before any key
    // is sent.
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtCódigoEmpresa; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));

    // Keys go to whatever widget has the focus, so each step also checks where the form moved it.
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    // Ctrl+A selects the current text, so typing replaces it instead of adding to it.
    const auto escreve = [&](const QString &t) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), t);
        tecla(Qt::Key_Return);
    };
    escreve(QStringLiteral("1"));
    escreve(QStringLiteral("novo-a"));
    escreve(QStringLiteral("NOVO LOCAL"));
    // The short description is typed without Enter; two Tabs reach the first use option, Space
    // checks it, and two Shift+Tabs come back to the short description.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NOVO"));
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ui().OptUso_0);
    tecla(Qt::Key_Space);   // "Genérico"
    tecla(Qt::Key_Tab, Qt::ShiftModifier);
    tecla(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), ui().txtDescAbrev);
    // Enter on the short description moves to the include button, and Enter on that button runs
    // it.
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
    tecla(Qt::Key_Return);   // "&Incluir"
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    const QString c = QStringLiteral("novo-a");
    EXPECT_EQ(coluna(c, "ALOCA_LOCALIZACAO"), QStringLiteral("novo-a    "));
    // The owner is padded to 20 characters, and the fixed columns match the ones written in the
    // include test.
    EXPECT_EQ(coluna(c, "ALOCA_DESC_STATUS"), QStringLiteral("D00001              "));
    EXPECT_EQ(coluna(c, "ALOCA_UNICO") + coluna(c, "ALOCA_PERM_ITENS") + coluna(c, "ALOCA_MAX_ITENS")
                  + coluna(c, "ALOCA_PERM_LOTES") + coluna(c, "ALOCA_MAX_LOTES"),
              QStringLiteral("NS00000S00000"));

    // "&Excluir" on a demo location that holds stock.
    EXPECT_EQ(QApplication::focusWidget(), ui().txtLocalização);
    // B-01-01 is depositor 2's code, so it is refused while depositor 1 is loaded.
    escreve(QStringLiteral("B-01-01"));   // not this depositor's
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Localização cadastrada para a outro depositante: D00002. Verifique e corrija")});
    msgs.clear();
    escreve(QStringLiteral("A-01-01"));
    tecla(Qt::Key_Return);   // past the description
    tecla(Qt::Key_Return);   // past the short description: "&Alterar"
    ASSERT_EQ(QApplication::focusWidget(), ui().cmdAlterar);
    // Shift+Tab from the change button reaches the delete button.
    tecla(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), ui().cmdExcluir);
    tecla(Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{TextoLocalComEstoque});
    EXPECT_EQ(coluna(QStringLiteral("A-01-01"), "ALOCA_LOCALIZACAO").trimmed(), QStringLiteral("A-01-01"));
    EXPECT_EQ(fins, 0);
    // Closes the register while the main window still exists, before it goes out of scope.
    principal.area()->closeAllSubWindows();
}

}   // namespace

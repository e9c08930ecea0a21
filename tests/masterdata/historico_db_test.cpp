// The history viewers over the demo database: the item log and the partner audit, opened
// modally as their callers open them, read, sorted by a title click and closed by key.

#include "ScriptedMessages.h"
#include "ChamadorTeste.h"
#include "SessaoTeste.h"

#include "core/forms/Encerramento.h"
#include "core/forms/EstadoTelas.h"
#include "masterdata/Itens.h"
#include "masterdata/frmGridLogItem.h"
#include "masterdata/frmGridLogSUP.h"

#include <QTest>

using namespace zq;

namespace {

// Reads one partner's audit (type 'D', code '00001') in eight columns. The viewer tests below
// expect ten grid columns from it: the eight shown, plus two more of width zero that hold raw date
// texts.
const QString SqlAuditoria = QStringLiteral(
    "SELECT DataAtu, Operacao, ValorAnt, ValorPos, CodigoEmp, RazaoSocial, DataCadastro, Usuario FROM AUDAEMPR "
    "WHERE TipoEmpresa = 'D' AND CodigoEmpresa = '00001' ");

// Each test runs on a session loaded with the demo data. The program-end hook is replaced by a
// counter, so the tests can check that no viewer, even a failing one, ends the program.
class Historico : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        tdb->loadDemo(banco());
        // Counting instead of ending keeps the test process alive if a viewer asks to end.
        defineFimPrograma([this]() { ++fins; });
    }
    void TearDown() override
    {
        // The hook captures this, so it is cleared before the base teardown; a later fixture can
        // then never call into a destroyed object.
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }

    // Opens the viewer modally over nothing, runs 'passo' once it has filled, and checks that
    // the key given closes it.
    template <typename T>
    void abre(const QString &titulo, const QString &sql, std::function<void(T &)> passo, Qt::Key fecha = Qt::Key_Escape)
    {
        // The viewer's title is checked against these settings, so both are set before the viewer
        // is constructed.
        telas().TituloConsulta = titulo;
        telas().SQLConsulta = sql;
        // The handler is registered before exec(), because exec() blocks until the dialog closes;
        // the handler runs inside that modal loop.
        test::NoProximoDialogo<T>([&](T &v) {
            // Filled, or its failure shown.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !v.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
            passo(v);
            // The key goes to the focused widget when there is one, otherwise to the viewer
            // itself, so it reaches whichever widget handles the close.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, fecha);
        });
        T viewer;
        // exec() returns only once the dialog closes, which is after the close key sent by the
        // handler.
        viewer.exec();
    }
    // Collects the texts of one grid row across every column; row 0 is the title row, since the
    // grid has one fixed row.
    static QStringList linha(const Grade &g, int l)
    {
        QStringList out;
        for (int c = 0; c < g.cols(); ++c)
            out << g.textMatrix(l, c);
        return out;
    }
    // The click lands on the point that localCelula gives for title cell (0, c). A failed ASSERT
    // here leaves only this helper, not the test.
    static void clicaTitulo(Grade &g, int c)
    {
        QPoint p;
        QWidget *w = g.localCelula(0, c, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }

    test::ScriptedMessages msgs;
    int fins = 0;
};

// Five rows: the title plus four log rows of company 01, unit 01. The company 02 row is left out,
// and two equal rows show once.
TEST_F(Historico, TheItemLogShowsNewestFirstWithEqualRowsOnce)
{
    const itens::Escopo e{QStringLiteral("01"), QStringLiteral("01")};
    // Two changes within one second give two equal rows.
    const QDateTime mesmo(QDate(2024, 3, 1), QTime(8, 1, 0));
    banco().execute(itens::InsereLog(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("A"), e, QStringLiteral("RESTRITO"), mesmo));
    // Another company's row is not this log's.
    banco().execute(itens::InsereLog(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("E"), {QStringLiteral("02"), QStringLiteral("01")},
                                     QStringLiteral("DEMO"), QDateTime(QDate(2025, 1, 1), QTime(0, 0))));
    // The same date, a later time.
    banco().execute(itens::InsereLog(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("A"), e, QStringLiteral("DEMO"),
                                     QDateTime(QDate(2024, 3, 1), QTime(17, 30, 5))));

    // Kept so that, after the viewer opens, the test can check that the active window did not
    // change.
    QWidget *ativaAntes = telas().TelaAtiva;
    abre<frmGridLogItem>(QStringLiteral("Log de Operações do Código de Item"),
                         itens::LeituraLog(QStringLiteral("AD-ARROZ5KG"), e), [&](frmGridLogItem &v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Log de Operações do Código de Item"));
        Grade &g = v.grade();
        ASSERT_EQ(g.rows(), 5);
        EXPECT_EQ(linha(g, 0).mid(0, 4), (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Operação"),
                                                      QStringLiteral("Matrícula")}));
        // The last two columns hold raw sort texts. "20240301" is the date, and "1730050000" is
        // 17:30:05 as hour, minute and second followed by four zeros; both columns are hidden by a
        // width of zero.
        EXPECT_EQ(linha(g, 1), (QStringList{QStringLiteral("01/03/2024"), QStringLiteral("17:30:05"), QStringLiteral("A"),
                                            QStringLiteral("DEMO"), QStringLiteral("20240301"), QStringLiteral("1730050000")}));
        EXPECT_EQ(linha(g, 2).mid(0, 4), (QStringList{QStringLiteral("01/03/2024"), QStringLiteral("08:01:00"), QStringLiteral("A"),
                                                      QStringLiteral("RESTRITO")}));
        EXPECT_EQ(g.textMatrix(3, 0), QStringLiteral("12/02/2024"));
        EXPECT_EQ(g.textMatrix(4, 2), QStringLiteral("I"));
        EXPECT_EQ(g.colWidth(4), 0);
        EXPECT_EQ(g.colWidth(5), 0);
        // Narrow: "Matrícula" takes what the first three leave of 7600 twips.
        EXPECT_EQ(g.colWidth(0) + g.colWidth(1) + g.colWidth(2) + g.colWidth(3), frmGridLogItem::LarguraMinima);
        EXPECT_EQ(g.fixedRows(), 1);
        // The cursor starts on the first data row, first column.
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), 0);

        clicaTitulo(g, 0);   // the first click on "Data": oldest first
        EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("05/01/2024"));
        EXPECT_EQ(g.textMatrix(4, 0), QStringLiteral("01/03/2024"));
        clicaTitulo(g, 3);   // flag on: text ascending
        EXPECT_EQ(g.textMatrix(1, 3), QStringLiteral("DEMO"));
        EXPECT_EQ(g.textMatrix(4, 3), QStringLiteral("RESTRITO"));
        EXPECT_EQ(telas().TelaAtiva, ativaAntes);   // the viewer is not the active window
    }, Qt::Key_Return);
    // Closing with Return, like the default Escape, does not end the program.
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// With no log rows the grid still keeps one empty data row under the title, so it has 2 rows, not
// 1.
TEST_F(Historico, AnItemWithoutLogShowsOneEmptyRow)
{
    abre<frmGridLogItem>(QStringLiteral("Log"), itens::LeituraLog(QStringLiteral("NENHUM"), {QStringLiteral("01"), QStringLiteral("01")}),
                         [&](frmGridLogItem &v) {
        EXPECT_EQ(v.grade().rows(), 2);
        EXPECT_TRUE(v.grade().textMatrix(1, 0).isEmpty());
    });
}

// The demo holds two audit rows for this partner, so the grid has the title plus two rows, newest
// first.
TEST_F(Historico, ThePartnerAuditShowsNewestFirst)
{
    abre<frmGridLogSUP>(QStringLiteral("Log de Alterações no Cadastro da Empresa"), SqlAuditoria, [&](frmGridLogSUP &v) {
        Grade &g = v.grade();
        ASSERT_EQ(g.rows(), 3);
        // The date is shown with seconds. The hidden keys are "202403021640" (date, hour and
        // minute of the change) and "20230315" (the registration date).
        EXPECT_EQ(linha(g, 1), (QStringList{QStringLiteral("02/03/2024 16:40:12"), QStringLiteral("ALTERACAO TELEFONE"),
                                            QStringLiteral("(11) 3333-1000"), QStringLiteral("(11) 3333-2000"), QStringLiteral("01"),
                                            QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"), QStringLiteral("15/03/2023"),
                                            QStringLiteral("RESTRITO"), QStringLiteral("202403021640"), QStringLiteral("20230315")}));
        EXPECT_EQ(g.textMatrix(2, 0), QStringLiteral("10/02/2024 10:15:00"));
        EXPECT_EQ(g.cellAlignment(1, 4), 4);
        EXPECT_EQ(g.cellAlignment(1, 6), 4);
        EXPECT_EQ(g.colWidth(8), 0);
        EXPECT_EQ(g.colWidth(9), 0);

        clicaTitulo(g, 0);   // oldest first
        EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("10/02/2024 10:15:00"));
        clicaTitulo(g, 1);   // flag on: text ascending
        EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("ALTERACAO ENDERECO"));
        clicaTitulo(g, 1);   // flag off: text descending
        EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("ALTERACAO TELEFONE"));
    });
    EXPECT_EQ(fins, 0);
}

// A partner with only short values leaves room: the eight visible columns together fill the grid
// width less 400, and the surplus goes to column 5, "Razão Social".
TEST_F(Historico, ANarrowPartnerAuditStretchesRazaoSocial)
{
    banco().execute(QStringLiteral("INSERT INTO AUDAEMPR (TipoEmpresa, CodigoEmpresa, DataAtu, Operacao, ValorAnt, ValorPos, CodigoEmp, RazaoSocial, DataCadastro, Usuario) "
                                   "VALUES ('C', '00009', '2024-04-01 09:00:00', 'UF', 'SP', 'MG', '01', 'ABC', '20230315', 'DEMO')"));
    abre<frmGridLogSUP>(QStringLiteral("Log"),
                        QStringLiteral("SELECT DataAtu, Operacao, ValorAnt, ValorPos, CodigoEmp, RazaoSocial, DataCadastro, Usuario FROM AUDAEMPR "
                                       "WHERE TipoEmpresa = 'C' AND CodigoEmpresa = '00009' "),
                        [&](frmGridLogSUP &v) {
        Grade &g = v.grade();
        ASSERT_EQ(g.rows(), 2);
        int outras = 0;
        for (int c : {0, 1, 2, 3, 4, 6, 7})
            outras += g.colWidth(c);
        EXPECT_EQ(outras + g.colWidth(5), v.larguraGrade() - 400);
        // The stretch makes the column wider than its own title text.
        EXPECT_GT(g.colWidth(5), LarguraCelula(v.font(), QStringLiteral("Razão Social")));
    });
}

// A 120-character value makes the columns wider than the grid; then nothing is stretched, and
// column 5 keeps the width fitted to its longest cell.
TEST_F(Historico, AWidePartnerAuditKeepsItsWidths)
{
    banco().execute(QStringLiteral("INSERT INTO AUDAEMPR (TipoEmpresa, CodigoEmpresa, DataAtu, Operacao, ValorAnt, ValorPos, CodigoEmp, RazaoSocial, DataCadastro, Usuario) "
                                   "VALUES ('D', '00001', '2024-04-01 09:00:00', 'OBSERVACOES', '%1', '%1', '01', 'DISTRIBUIDORA', '20230315', 'DEMO')")
                        .arg(QString(120, QLatin1Char('W'))));
    abre<frmGridLogSUP>(QStringLiteral("Log"), SqlAuditoria, [&](frmGridLogSUP &v) {
        Grade &g = v.grade();
        ASSERT_EQ(g.rows(), 4);
        int soma = 0;
        for (int c = 0; c < 8; ++c)
            soma += g.colWidth(c);
        EXPECT_GT(soma, v.larguraGrade() - 400);
        // "Razão Social" fitted to its longest cell only.
        EXPECT_EQ(g.colWidth(5), LarguraCelula(v.font(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA")));
    });
}

// A select on a missing table shows one error box; the viewer stays visible, and its filling stays
// pending.
TEST_F(Historico, AFailingSelectShowsTheErrorBoxAndTheViewerStaysOpen)
{
    bool aberta = false, pendente = false;
    abre<frmGridLogItem>(QStringLiteral("Log"), QStringLiteral("SELECT ALOGI_DATA FROM TABELA_INEXISTENTE"), [&](frmGridLogItem &v) {
        // Filling never completes here, so the test waits for the error box alone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !msgs.shown.isEmpty(); }));
        // What the failure queued (a close would be) is delivered before the viewer is looked at.
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletes on its own, so they are sent explicitly
        // before visibility is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aberta = v.isVisible();
        pendente = v.preenchimentoPendente();
    });
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(pendente);
    // Exactly one message: the failure is reported once.
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(fins, 0);
}

}   // namespace

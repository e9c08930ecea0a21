// The volume window and its detail window on the demo data, typed into and clicked as a user
// does: the band's checks, the generation with its question, the list with its double clicks,
// and the detail's quantity check, change, delete and return.

#include "Digitacao.h"
#include "Expedicao.h"
#include "FalhaInjetada.h"
#include "JanelaSobTeste.h"
#include "NumerosExpedicao.h"
#include "ScriptedMessages.h"

#include "core/db/Comando.h"
#include "core/dialogs/frmGridAll.h"
#include "core/grid/Grade.h"
#include "shipping/frmMovZQOeVol.h"
#include "shipping/frmMovZQOeVolDet.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace zq {
namespace {

// OE99001: A 25, B 5; OE99002: A 24; OE99003: closed.

class JanelaVolumesTest : public test::JanelaSobTeste<frmMovZQOeVol>
{
protected:
    // Builds the shipment the tests share: items A and B, each with 12 as their third value, and
    // orders OE99001 (A 25, B 5) and OE99002 (A 24), plus OE99003, which the trailing true marks
    // closed; all three are put in service 1. The tests expect generation to cut A 25 into volumes
    // 00001–00003 of 12, 12 and 1, then B 5 into 00004, and OE99002's A 24 into two volumes of 12.
    void preparaDados() override
    {
        test::MontaExpedicao(banco(), tdb->serverKind())
            .item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
            .item(QStringLiteral("B"), QStringLiteral("B-02"), 12)
            .ordem(OE99001, {{"A", "25"}, {"B", "5"}})
            .ordem(OE99002, {{"A", "24"}})
            .ordem(OE99003, {{"A", "3"}}, true)
            .atendimento(QStringLiteral("1"), {OE99001, OE99002, OE99003});
    }
    // Opens the window at a fixed size and waits until the unit field holds the focus, so the
    // first text a test types lands there. A failed wait returns from this helper only, not from
    // the test.
    void abre()
    {
        JanelaSobTeste::abre(QSize(1100, 760));
        ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == janela->ui.txtUnidade; }));
    }

    Grade &lista() { return *janela->ui.grdconsultaT; }
    using JanelaSobTeste::confirma;
    // Declaring a confirma here would hide every base overload of that name, and the using above
    // brings them back beside this two-argument one. This one types as a user does and then
    // presses Enter, which is what moves the window's focus from field to field and runs its
    // checks.
    static void confirma(QLineEdit *campo, const QString &texto)
    {
        test::digita(campo, texto);
        enter();
    }

    // Unit 01, depositor 1 and the range, each with Enter as a user types them.
    void seleciona(const QString &de, const QString &ate)
    {
        // Each focus assertion checks that Enter reached the next field before typing into it. On
        // a failure the helper returns early and the fields stay where the chain stopped.
        confirma(ui().txtUnidade, QStringLiteral("01"));
        ASSERT_EQ(foco(), ui().txtCódigoEmpresa);
        confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
        ASSERT_EQ(foco(), ui().txtOrdemExpInicial);
        confirma(ui().txtOrdemExpInicial, de);
        ASSERT_EQ(foco(), ui().txtOrdemExpFinal);
        confirma(ui().txtOrdemExpFinal, ate);
    }

    // Column 1 holds the volume number. The title row and the blank separator row can be targets
    // too, as one test shows.
    void duploClique(int linha, int coluna = 1) { JanelaSobTeste::duploClique(lista(), linha, coluna); }
    // The detail window open in the area, or nullptr.
    frmMovZQOeVolDet *detalhe()
    {
        // Only a visible subwindow holding the detail form counts, so waiting for nullptr after
        // "&Fim" ends once the detail is no longer shown.
        for (QMdiSubWindow *s : area->subWindowList())
            if (auto *d = qobject_cast<frmMovZQOeVolDet *>(s->widget()); d && s->isVisible())
                return d;
        return nullptr;
    }
    int linhaDoVolume(const QString &ordem, const QString &volume)
    {
        // Scans the data rows from fixedRows() on, matching the order in hidden column 11 and the
        // volume number in column 1. Column 0 can't serve, since it shows the order only on that
        // order's first row. It returns -1 when nothing matches, e.g. after a delete.
        for (int l = lista().fixedRows(); l < lista().rows(); ++l)
            if (lista().textMatrix(l, 11) == ordem && lista().textMatrix(l, 1) == volume)
                return l;
        return -1;
    }
    // Reads the volumes from the database, one string each in the form number, item and dotted
    // quantity, e.g. "00002 A 12.000", so checks see what was written rather than what the grid
    // shows.
    QStringList volumes(const QString &ordem) { return test::VolumesDaOrdem(banco(), ordem); }
    // Opens the detail of a listed volume and waits for its quantity field to have the focus.
    frmMovZQOeVolDet *abreVolume(const QString &ordem, const QString &volume)
    {
        // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a void function,
        // and this one returns the detail. A missing row or a detail that never opens yields
        // nullptr, which callers check with ASSERT_NE.
        const int l = linhaDoVolume(ordem, volume);
        EXPECT_GT(l, 0);
        duploClique(l);
        frmMovZQOeVolDet *d = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (d = detalhe()) != nullptr; }));
        if (d) {
            // The quantity field must hold the focus before the next confirma types into it.
            EXPECT_TRUE(QTest::qWaitFor([d] { return foco() == d->ui.txtQuantidade; }));
        }
        return d;
    }
    // The answers must be in msgs.answers before the click, since the regeneration question is
    // answered from them during it. The enabled check makes a click on a disabled button fail here
    // instead of doing nothing.
    void gera(std::initializer_list<Resposta> respostas = {})
    {
        msgs.answers = respostas;
        ASSERT_TRUE(ui().cmdCalcular->isEnabled());
        clica(ui().cmdCalcular);
    }
};

TEST_F(JanelaVolumesTest, GeneratesTheExampleOrderAndRegeneratesOnYes)
{
    abre();
    // Only the title's start is fixed; the text after the final dash is left unchecked.
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Gera volumes da Ordem de Expedição - DEMO (ARMAZENS) - ")));
    // Generation stays off until a range passes its checks; the last Enter of seleciona then puts
    // the focus on it.
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    seleciona(OE99001, OE99001);
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    EXPECT_EQ(foco(), ui().cmdCalcular);
    EXPECT_TRUE(msgs.texts().isEmpty());
    gera();
    EXPECT_EQ(volumes(OE99001), SerieExemplo);
    // text(0) reads the first column, the MIN, and the user is stored padded to 15 characters:
    // "DEMO" followed by 11 blanks.
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT MIN(MATR_EMISSAO_VOL), MAX(MATR_EMISSAO_VOL) FROM ORDEMEXPVOL")).text(0),
              QStringLiteral("DEMO           "));
    EXPECT_TRUE(msgs.texts().isEmpty());
    // After a generation the button turns off until the range is confirmed again, which is why
    // each rerun below first presses Enter on the final field.
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled());
    EXPECT_TRUE(ui().lblComentário->text().isEmpty());
    // The list: the order on its first row, the weight of the volume, the hidden order column.
    ASSERT_EQ(lista().rows(), 5);
    // There are five rows: the title and four volumes. The order number shows in column 0 only on
    // row 1, while hidden column 11 repeats it on every row.
    EXPECT_EQ(lista().textMatrix(1, 0), OE99001);
    EXPECT_EQ(lista().textMatrix(2, 0), QString());
    EXPECT_EQ(lista().textMatrix(2, 11), OE99001);
    // Column 6 is volume 00001's quantity in the grid's comma format, and column 9 is the user who
    // generated it.
    EXPECT_EQ(lista().textMatrix(1, 6), QStringLiteral("12,000"));
    EXPECT_EQ(lista().textMatrix(1, 7), QStringLiteral("60,600"));
    EXPECT_EQ(lista().textMatrix(1, 9), QStringLiteral("DEMO"));
    EXPECT_EQ(lista().columnWidth(11), 0);

    // A change by hand, then a rerun: No keeps it, Yes writes the series again.
    banco().execute(QStringLiteral("UPDATE ORDEMEXPVOL SET QTD_VOLUME_OE = 11 WHERE NUMERO_VOLUME = '00002'"));
    // Volume 00002 is edited by hand from 12 to 11. Enter on the final field reruns the range
    // check so generation is enabled again for gera.
    test::foca(ui().txtOrdemExpFinal);
    enter();
    // Answering No to the regeneration question keeps the edited 11 and sends the focus back to
    // the initial field.
    gera({Resposta::Nao});
    EXPECT_EQ(msgs.lastText(), TextoRegerarVolumes);
    EXPECT_EQ(msgs.shown.last().tipo, TipoCaixa::Pergunta);
    EXPECT_EQ(volumes(OE99001)[1], QStringLiteral("00002 A 11.000"));
    EXPECT_EQ(foco(), ui().txtOrdemExpInicial);
    test::foca(ui().txtOrdemExpFinal);
    enter();
    // Answering Yes rewrites the whole series, bringing volume 00002 back to 12.
    gera({Resposta::Sim});
    EXPECT_EQ(volumes(OE99001), SerieExemplo);
}

// A disk that refuses every write: each order's transaction rolls back, one message names the
// database's reason under the refusal's text, the orders are named, the window goes on; once
// space is back the same window writes the volumes.
TEST_F(JanelaVolumesTest, AFullDiskLeavesTheOrdersAsTheyWereAndTellsTheReason)
{
    abre();
    seleciona(OE99001, OE99002);
    const dao::DaoError cheio = test::ErroDiscoCheio(banco().engine());
    // The hook throws the engine's disk-full error before each INSERT, UPDATE or DELETE and lets
    // reads through, so the lookups still run. It holds cheio by reference, which stays valid
    // because the hook is removed right after gera.
    banco().setStatementHook([&cheio](const QString &sql, dao::HookStage stage) {
        if (stage == dao::HookStage::Before
            && (sql.startsWith(QLatin1String("INSERT")) || sql.startsWith(QLatin1String("UPDATE"))
                || sql.startsWith(QLatin1String("DELETE"))))
            throw cheio;
    });
    gera();
    banco().setStatementHook({});
    // Two boxes appear: first the refusal text with the database's description on the next line,
    // then the unchanged orders joined by ", ". Neither order keeps any volume.
    EXPECT_EQ(msgs.texts(), (QStringList{TextoVolumesAssociados + QLatin1Char('\n') + cheio.descricao(),
                                         TextoOrdensNaoAlteradas + OE99001 + QStringLiteral(", ") + OE99002}));
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(volumes(OE99001), QStringList());
    EXPECT_EQ(volumes(OE99002), QStringList());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled());

    // With the hook gone, the same window reruns the range check and writes OE99001's full series.
    msgs.clear();
    test::foca(ui().txtOrdemExpFinal);
    enter();
    gera();
    EXPECT_EQ(volumes(OE99001), SerieExemplo);
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaVolumesTest, RangeChecksRefuseWithTheirMessages)
{
    abre();
    // Each case gives the typed range, the single expected message and whether the list is shown:
    // the two format checks leave it hidden, while the two lookups in the data leave it visible.
    struct Caso {
        const char *de, *ate, *mensagem;
        bool listaVisivel;
    } casos[] = {
        {"5", "1", "Nº de Ordem de Expedição inicial maior que Ordem de Expedição final. Verifique e corrija", false},
        {"12A", "99", "Nº de Ordens de Expedição inválidos. Verifique e corrija", false},
        {"99003", "99003",
         "Não existe Ordem de Expedição na faixa informada a ser tratada, se encerrada não permite alterações. "
         "Verifique e corrija",
         true},
        // The demo's own order 0000012345 is open and in no service.
        {"12345", "12345", "Não existe Ordem de Expedição na faixa informada com atendimento. Verifique e corrija", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.de);
        msgs.clear();
        // Each case starts from "&Limpar", so fields left by the previous case can't change the
        // Enter chain.
        clica(ui().cmdLimpar);
        // The numbers are plain ASCII, hence fromLatin1; the messages hold accented letters in
        // UTF-8 literals, hence fromUtf8 below.
        seleciona(QString::fromLatin1(c.de), QString::fromLatin1(c.ate));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // Every refusal sends the focus back to the initial field and keeps generation off.
        EXPECT_EQ(foco(), ui().txtOrdemExpInicial);
        EXPECT_FALSE(ui().cmdCalcular->isEnabled());
        EXPECT_EQ(lista().isVisible(), c.listaVisivel);
    }
    // After "&Limpar" the first field is empty and reads as the lowest number.
    clica(ui().cmdLimpar);
    EXPECT_TRUE(ui().txtOrdemExpInicial->text().isEmpty());
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), QStringLiteral("9999999999"));
    EXPECT_EQ(foco(), ui().txtUnidade);
    msgs.clear();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    // The two Enters accept the blank initial field and the default final one. The blank is then
    // written as ten zeros, the lowest order number, with no message.
    enter();
    enter();
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), QStringLiteral("0000000000"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(foco(), ui().cmdCalcular);
}

TEST_F(JanelaVolumesTest, ApostrophesInTheRangeCountAsBlanks)
{
    abre();
    // Apostrophes count as blanks, so both "'99001" and "99001'" read as 99001 and are written
    // back zero-padded to ten digits, "0000099001", the value of OE99001.
    seleciona(QStringLiteral("'99001"), QStringLiteral("99001'"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(ui().txtOrdemExpInicial->text(), OE99001);
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), OE99001);
    EXPECT_EQ(foco(), ui().cmdCalcular);
}

TEST_F(JanelaVolumesTest, DoubleClicksOnTitleAndSeparatorOpenNothing)
{
    abre();
    seleciona(OE99001, OE99002);
    gera();
    // Order 1's four volumes, a blank row, order 2's two volumes.
    ASSERT_EQ(lista().rows(), 8);
    // There are eight rows: the title, OE99001's four volumes, a separator at row 5 with no volume
    // number, and OE99002's two volumes.
    EXPECT_TRUE(lista().textMatrix(5, 1).isEmpty());
    // Neither row 0 nor row 5 holds a volume, so each double click shows TextoSemVolumes, moves
    // the focus to the unit field and opens no detail.
    for (int linha : {0, 5}) {
        SCOPED_TRACE(linha);
        msgs.clear();
        duploClique(linha);
        // The box may come after the double click returns, so the test waits for it before
        // reading.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !msgs.shown.isEmpty(); }));
        EXPECT_EQ(msgs.texts(), QStringList{TextoSemVolumes});
        EXPECT_EQ(foco(), ui().txtUnidade);
        EXPECT_EQ(detalhe(), nullptr);
    }
}

TEST_F(JanelaVolumesTest, DetailRefusesAnExcessAndReportsTheShortfallOnReturn)
{
    abre();
    seleciona(OE99001, OE99002);
    gera();
    // The example order: 12 + 12 + 1 against 25.
    frmMovZQOeVolDet *d = abreVolume(OE99001, QStringLiteral("00002"));
    // Volume 00002 of OE99001 holds 12. Typing 13 makes the item's total 12 + 13 + 1 = 26 against
    // 25, so the check refuses and names both sums.
    ASSERT_NE(d, nullptr);
    // The parent window stays disabled while its detail is open and is enabled again once the
    // detail closes.
    EXPECT_FALSE(janela->isEnabled());
    EXPECT_EQ(d->ui.txtProduto->text().trimmed(), QStringLiteral("A"));
    EXPECT_TRUE(d->ui.txtProduto->isReadOnly());
    EXPECT_EQ(d->ui.txtQuantidade->text(), QStringLiteral("12,000"));
    EXPECT_EQ(d->ui.lblMatricula->text(), QStringLiteral("DEMO"));
    msgs.clear();
    confirma(d->ui.txtQuantidade, QStringLiteral("13"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Quantidade do Produto em volumes: 26,000 excede quantidade do Produto na "
                                                       "Ordem de Expedição: 25,000, verifique e corrija")});
    EXPECT_EQ(msgs.shown.last().tipo, TipoCaixa::Simples);
    EXPECT_EQ(foco(), d->ui.txtQuantidade);
    // "&Alterar" replays the check: the row keeps 12.
    clica(d->ui.cmdAlterar);
    EXPECT_EQ(volumes(OE99001)[1], QStringLiteral("00002 A 12.000"));
    // Letters, zero and a negative quantity.
    for (const char *t : {"abc", "0", "-1"}) {
        // Each of these entries gets TextoQuantidadeInvalida.
        msgs.clear();
        confirma(d->ui.txtQuantidade, QString::fromLatin1(t));
        EXPECT_EQ(msgs.texts(), QStringList{TextoQuantidadeInvalida}) << t;
    }
    // Back with the sums equal: closes without a word.
    msgs.clear();
    // Typing 12 restores 12 + 12 + 1 = 25, equal to the order, so neither the field nor the return
    // reports anything.
    confirma(d->ui.txtQuantidade, QStringLiteral("12"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    clica(d->ui.cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return detalhe() == nullptr; }));
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_TRUE(janela->isEnabled());

    // Order 2: 12 + 12 against 24.
    d = abreVolume(OE99002, QStringLiteral("00002"));
    // Volume 00002 of OE99002 holds 12. Typing 13 gives 12 + 13 = 25 over 24 and is refused; 11
    // gives 23, passes, shows as "11,000" and moves the focus to "&Alterar".
    ASSERT_NE(d, nullptr);
    msgs.clear();
    confirma(d->ui.txtQuantidade, QStringLiteral("13"));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Quantidade do Produto em volumes: 25,000 excede quantidade do Produto na "
                                              "Ordem de Expedição: 24,000, verifique e corrija"));
    msgs.clear();
    confirma(d->ui.txtQuantidade, QStringLiteral("11"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(d->ui.txtQuantidade->text(), QStringLiteral("11,000"));
    EXPECT_EQ(foco(), d->ui.cmdAlterar);
    // "&Alterar" writes 11 to the database and moves the focus on to "&Fim".
    clica(d->ui.cmdAlterar);
    EXPECT_EQ(volumes(OE99002), (QStringList{"00001 A 12.000", "00002 A 11.000"}));
    EXPECT_EQ(foco(), d->ui.cmdFim);
    clica(d->ui.cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return detalhe() == nullptr; }));
    // The shortfall, 12 + 11 = 23 against 24, is reported only on return, not when the quantity
    // was typed.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Quantidade do Produto em volumes: 23,000 menor a quantidade do Produto "
                                                       "na Ordem de Expedição: 24,000, verifique e corrija")});
    // The parent reran its range check: the list shows the change, the generation is enabled.
    EXPECT_TRUE(janela->isEnabled());
    // The reread list shows the new quantity in column 6 of that volume's row.
    EXPECT_EQ(lista().textMatrix(linhaDoVolume(OE99002, QStringLiteral("00002")), 6), QStringLiteral("11,000"));
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
}

TEST_F(JanelaVolumesTest, DetailDeleteRefusesATiedVolumeAndLeavesAGap)
{
    abre();
    seleciona(OE99002, OE99002);
    gera();
    // The tie is added after generation, as a row in ORDEMEXPVOLVV, which the test clears below.
    test::MontaExpedicao(banco(), tdb->serverKind()).vinculo(OE99002, QStringLiteral("00001"));
    frmMovZQOeVolDet *d = abreVolume(OE99002, QStringLiteral("00001"));
    ASSERT_NE(d, nullptr);
    msgs.clear();
    clica(d->ui.cmdExcluir);
    // The delete is refused, both volumes stay, and the focus goes to "&Fim".
    EXPECT_EQ(msgs.texts(), QStringList{TextoVolumeVinculado});
    EXPECT_EQ(volumes(OE99002).size(), 2);
    EXPECT_EQ(foco(), d->ui.cmdFim);
    clica(d->ui.cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return detalhe() == nullptr; }));

    // With every tie row gone, the same delete goes through on a freshly opened detail.
    banco().execute(QStringLiteral("DELETE FROM ORDEMEXPVOLVV"));
    d = abreVolume(OE99002, QStringLiteral("00001"));
    ASSERT_NE(d, nullptr);
    msgs.clear();
    clica(d->ui.cmdExcluir);
    EXPECT_TRUE(msgs.texts().isEmpty());
    // After the delete only 00002 remains, and the detail turns off "&Alterar" and "&Excluir",
    // leaving only the return.
    EXPECT_EQ(volumes(OE99002), QStringList{"00002 A 12.000"});
    EXPECT_FALSE(d->ui.cmdAlterar->isEnabled());
    EXPECT_FALSE(d->ui.cmdExcluir->isEnabled());
    clica(d->ui.cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return detalhe() == nullptr; }));
    // On return the remaining 12 against 24 is reported. 00002 keeps its number, so 00001 is left
    // as a gap.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Quantidade do Produto em volumes: 12,000 menor a quantidade do Produto "
                                                       "na Ordem de Expedição: 24,000, verifique e corrija")});
    EXPECT_EQ(linhaDoVolume(OE99002, QStringLiteral("00001")), -1);
    EXPECT_GT(linhaDoVolume(OE99002, QStringLiteral("00002")), 0);
}

TEST_F(JanelaVolumesTest, DetailWarnsWhenAnotherStationRegeneratedTheVolume)
{
    abre();
    seleciona(OE99001, OE99001);
    gera();
    frmMovZQOeVolDet *d = abreVolume(OE99001, QStringLiteral("00004"));
    ASSERT_NE(d, nullptr);
    // Another station regenerates: number 00004 now holds another item.
    auto outra = tdb->open();
    // A second connection plays the other station and is released before the window acts. Volume
    // 00004 held B 5; its item becomes A while the detail still shows the earlier read.
    outra->execute(QStringLiteral("UPDATE ORDEMEXPVOL SET COD_ITEM = 'A' WHERE NUMERO_VOLUME = '00004'"));
    outra.reset();
    msgs.clear();
    confirma(d->ui.txtQuantidade, QStringLiteral("4"));
    clica(d->ui.cmdAlterar);
    // The change is refused as not found. The old-quantity field keeps 5,000 and the row stays A 5
    // in the database.
    EXPECT_EQ(msgs.texts(), QStringList{TextoVolumeNaoEncontrado});
    EXPECT_EQ(d->ui.txtQuantidadeOld->text(), QStringLiteral("5,000"));
    EXPECT_EQ(volumes(OE99001)[3], QStringLiteral("00004 A 5.000"));
}

TEST_F(JanelaVolumesTest, DetailRefusesTheVolumesOfAnOrderClosedByAnotherStation)
{
    abre();
    seleciona(OE99001, OE99001);
    gera();
    const QStringList antes = volumes(OE99001);
    frmMovZQOeVolDet *d = abreVolume(OE99001, QStringLiteral("00003"));
    ASSERT_NE(d, nullptr);
    // Another station closes the order while the detail is open.
    auto outra = tdb->open();
    // The other station closes the order by setting status E and a closing date.
    outra->execute(QStringLiteral("UPDATE ORDEMEXP SET STATUS_OE = 'E', DATA_ENCERRA_OE = CURRENT_TIMESTAMP "
                                  "WHERE NUMERO_OE = '0000099001'"));
    outra.reset();
    msgs.clear();
    clica(d->ui.cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{volumes::TextoVolumeOrdemEncerrada});
    EXPECT_FALSE(d->ui.cmdExcluir->isEnabled());
    EXPECT_EQ(volumes(OE99001), antes);

    // The quantity's change alike, on a detail opened before the closing.
    banco().execute(QStringLiteral("UPDATE ORDEMEXP SET STATUS_OE = NULL, DATA_ENCERRA_OE = NULL WHERE NUMERO_OE = '0000099001'"));
    // The order was reopened on this connection, so the first detail can close and a new one open
    // on volume 00004 before the order is closed again.
    clica(d->ui.cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return detalhe() == nullptr; }));
    d = abreVolume(OE99001, QStringLiteral("00004"));
    ASSERT_NE(d, nullptr);
    banco().execute(QStringLiteral("UPDATE ORDEMEXP SET STATUS_OE = 'E', DATA_ENCERRA_OE = CURRENT_TIMESTAMP "
                                   "WHERE NUMERO_OE = '0000099001'"));
    msgs.clear();
    confirma(d->ui.txtQuantidade, QStringLiteral("4"));
    clica(d->ui.cmdAlterar);
    // The refused change puts 5,000 back in the field and turns "&Alterar" off.
    EXPECT_EQ(msgs.texts(), QStringList{volumes::TextoVolumeOrdemEncerrada});
    EXPECT_EQ(d->ui.txtQuantidade->text(), QStringLiteral("5,000"));
    EXPECT_FALSE(d->ui.cmdAlterar->isEnabled());
    EXPECT_EQ(volumes(OE99001), antes);
}

TEST_F(JanelaVolumesTest, OrderPickListOffersTheDepositorsOrdersInAService)
{
    abre();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    ASSERT_EQ(foco(), ui().txtOrdemExpInicial);
    QStringList linhas, emissoes;
    // keyClick doesn't return while the modal pick list opened by F2 is up, so the reading is
    // queued before it. The zero-delay timer runs inside the dialog's loop, waits for the fill,
    // copies columns 0 and 1 of every data row, then rejects the dialog so keyClick can return.
    QTimer::singleShot(0, [&] {
        auto *lista = qobject_cast<frmGridAll *>(QApplication::activeModalWidget());
        if (!lista) {
            ADD_FAILURE() << "no pick list";
            return;
        }
        if (!QTest::qWaitFor([&] { return !lista->preenchimentoPendente(); }))
            ADD_FAILURE() << "the list did not fill";
        const Grade &g = *lista->ui.grdconsulta;
        for (int l = 1; l < g.rows(); ++l) {
            linhas << g.textMatrix(l, 0).trimmed();
            emissoes << g.textMatrix(l, 1);
        }
        lista->reject();
    });
    QTest::keyClick(ui().txtOrdemExpInicial, Qt::Key_F2);
    // The lambda fills linhas only after it has read the list, so an empty list here means the
    // pick list never came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !linhas.isEmpty(); }));
    // Not the closed order, nor the demo's order in no service.
    EXPECT_EQ(linhas, (QStringList{OE99001, OE99002}));
    // The emission date as every date of the program reads.
    EXPECT_EQ(emissoes, (QStringList{QStringLiteral("10/01/2024"), QStringLiteral("10/01/2024")}));
}

TEST_F(JanelaVolumesTest, MenuEntryOpensTheWindowOnTheUnitAndItsAccessKeysWin)
{
    // The real main window is built so the test can go through its menu entry rather than the
    // fixture's window.
    auto principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QAction *entrada = principal->acao(QStringLiteral("mnuMovZQOeVol"));
    ASSERT_NE(entrada, nullptr);
    // Triggering the entry opens the window as the active subwindow and checks the entry; "&Fim"
    // below unchecks it.
    entrada->trigger();
    QMdiSubWindow *s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    auto *w = qobject_cast<frmMovZQOeVol *>(s->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(entrada->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([w] { return foco() == w->ui.txtUnidade; }));
    // The empty unit takes the default unit on entering.
    EXPECT_FALSE(w->ui.txtUnidade->text().trimmed().isEmpty());
    // Alt+O and Alt+D are access keys that move the focus to the order field and the depositor
    // field, whichever field holds it.
    QTest::keyClick(foco(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(foco(), w->ui.txtOrdemExpInicial);
    QTest::keyClick(foco(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(foco(), w->ui.txtCódigoEmpresa);
    clica(w->ui.cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entrada->isChecked(); }));
    // The main window is destroyed within the test, before the fixture's teardown.
    principal.reset();
}

}   // namespace
}   // namespace zq

// The notes window and its copy window, typed into and clicked as a user does. The notes window is
// opened as the closing window opens it from its order grid: from a small window standing for it,
// with its hidden PChave, its "&Limpar" and its menu entry.

#include "Digitacao.h"
#include "Expedicao.h"
#include "NumerosExpedicao.h"
#include "ObservacoesTeste.h"
#include "JanelaSobTeste.h"
#include "ScriptedMessages.h"

#include "core/forms/Janela.h"
#include "shipping/Observacoes.h"
#include "shipping/frmMovZQObsCop.h"
#include "shipping/frmMovZQOeb.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>

namespace zq {
namespace {

// OE3 is closed, OE9 in another service.

using test::Letras;

// Stands for the closing window: the hidden PChave the notes write "Voltar" into, the "&Limpar"
// that gets the focus back, the menu entry kept disabled meanwhile, and the double click on an
// order of service 1 of depositor 00001.
class frmMovZQBxaTeste : public JanelaFilha
{
public:
    frmMovZQBxaTeste()
    {
        setObjectName(QStringLiteral("frmMovZQBxaTeste"));
        resize(420, 120);
        PChave = new QLineEdit(this);
        PChave->setObjectName(QStringLiteral("PChave"));
        PChave->hide();
        cmdLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
        cmdLimpar->setObjectName(QStringLiteral("cmdLimpar"));
        cmdLimpar->setGeometry(10, 10, 100, 28);
        entrada.setObjectName(QStringLiteral("mnuMovZQBxa"));
        defineEntradaMenu(&entrada, QStringLiteral("26"));
    }

    frmMovZQOeb *abreObservacao(const QString &ordem)
    {
        return frmMovZQOeb::abre(*this, {QStringLiteral("01"), QStringLiteral("D"), QStringLiteral("00001"),
                                         QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"),
                                         QStringLiteral("0000000001"), ordem});
    }

    QLineEdit *PChave;
    QPushButton *cmdLimpar;
    QAction entrada;
    QStringList retornos;

protected:
    void retornoFilha(const QString &palavra) override { retornos << palavra; }
};

class JanelaObservacoesTest : public test::JanelaSobTeste<frmMovZQOeb>
{
protected:
    void preparaDados() override
    {
        exp = std::make_unique<test::MontaExpedicao>(banco(), tdb->serverKind());
        exp->item(QStringLiteral("A"), QStringLiteral("A-01"), 12);
        for (const QString &o : {OE1, OE2, OE3, OE4, OE9})
            exp->ordem(o, {{"A", "1"}}, o == OE3);
        exp->atendimento(QStringLiteral("1"), {OE1, OE2, OE3, OE4}).atendimento(QStringLiteral("2"), {OE9});
        exp->observacao(OE4, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    }
    void TearDown() override
    {
        area.reset();
        janela = nullptr;
        exp.reset();
        JanelaSobTeste::TearDown();
    }

    // The closing window's stand-in, active, with the focus on its "&Limpar".
    void mostraPai()
    {
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 760);
        pai = new frmMovZQBxaTeste;
        pai->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        test::foca(pai->cmdLimpar);
    }
    // The double click on an order: the notes window open with the focus on its "&Limpar".
    frmMovZQOeb *abreNotas(const QString &ordem)
    {
        janela = pai->abreObservacao(ordem);
        EXPECT_TRUE(QTest::qWaitFor([this] { return foco() == janela->ui.cmdLimpar; }));
        return janela;
    }
    // The notes of OE1, stored as "antes", open with the box's text selected, to be typed over.
    void abreNotasSelecionadas()
    {
        exp->observacao(OE1, {QStringLiteral("antes")});
        mostraPai();
        abreNotas(OE1);
        test::foca(caixa());
        caixa()->selectAll();
    }
    static inline const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // two UTF-16 units
    frmMovZQObsCop *copia()
    {
        for (QMdiSubWindow *s : area->subWindowList())
            if (auto *c = qobject_cast<frmMovZQObsCop *>(s->widget()); c && s->isVisible())
                return c;
        return nullptr;
    }

    QTextEdit *caixa() { return janela->ui.txtObservações; }
    static void enter(Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, m); }
    void digitaNoTexto(const QString &texto)
    {
        test::foca(caixa());
        QTest::keyClicks(caixa(), texto);
    }
    // The maintenance buttons enabled, in the order Incluir, Alterar, Excluir, Copiar.
    QString botoes()
    {
        QString s;
        for (QPushButton *b : {ui().cmdIncluir, ui().cmdAlterar, ui().cmdExcluir, ui().cmdCopiar})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QStringList linhas(const QString &o) { return test::ObservacoesDaOrdem(banco(), o); }
    // The screen lines of the box, as laid out.
    QStringList linhasTela()
    {
        QStringList out;
        for (QTextBlock b = caixa()->document()->begin(); b.isValid(); b = b.next()) {
            QTextLayout *l = b.layout();
            for (int i = 0; l && i < l->lineCount(); ++i)
                out << b.text().mid(l->lineAt(i).textStart(), l->lineAt(i).textLength());
        }
        return out;
    }
    void falhaNaSegundaLinha() { test::FalhaAoInserirObservacao(banco(), tdb->engine(), "LINHA", QStringLiteral("02")); }

    std::unique_ptr<test::MontaExpedicao> exp;
    frmMovZQBxaTeste *pai = nullptr;
};

TEST_F(JanelaObservacoesTest, TypedNoteIsStoredInRowsOf55AndCopiedOverTheService)
{
    mostraPai();
    abreNotas(OE1);
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Observação da Ordem de Expedição - DEMO (ARMAZENS) - ")));
    EXPECT_FALSE(pai->isEnabled());
    EXPECT_FALSE(pai->entrada.isEnabled());
    EXPECT_EQ(botoes(), QStringLiteral("1000"));
    EXPECT_TRUE(caixa()->toPlainText().isEmpty());

    const QString texto = Letras(120);
    digitaNoTexto(texto);
    // The box shows the rows as they will be stored.
    EXPECT_EQ(linhasTela(), (QStringList{texto.left(55), texto.mid(55, 55), texto.mid(110)}));
    clica(ui().cmdIncluir);
    EXPECT_EQ(linhas(OE1), (QStringList{"01|" + texto.left(55), "02|" + texto.mid(55, 55), "03|" + texto.mid(110)}));
    EXPECT_EQ(linhas(OE1)[2].size(), 3 + 10);
    EXPECT_EQ(botoes(), QStringLiteral("0111"));
    EXPECT_EQ(caixa()->toPlainText(), texto);
    EXPECT_EQ(ui().lblMatricula->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(ui().txtEmissão->valor(), QStringLiteral("10012024"));
    EXPECT_TRUE(msgs.texts().isEmpty());

    // An unsaved edit, then the copy window over the whole range.
    digitaNoTexto(QStringLiteral("XYZ"));
    const QString naoGravado = caixa()->toPlainText();
    clica(ui().cmdCopiar);
    ASSERT_TRUE(QTest::qWaitFor([this] { return copia() != nullptr; }));
    frmMovZQObsCop *c = copia();
    EXPECT_FALSE(janela->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([c] { return foco() == c->ui.txtOrdemExpInicial; }));
    EXPECT_EQ(c->ui.txtOrdemExp->text(), OE1);
    EXPECT_EQ(c->ui.txtAtendimento->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(c->ui.txtOrdemExpFinal->text(), QStringLiteral("9999999999"));
    test::digita(c->ui.txtOrdemExpInicial, QStringLiteral("0000000001"));
    enter();
    EXPECT_EQ(foco(), c->ui.txtOrdemExpFinal);
    test::digita(c->ui.txtOrdemExpFinal, QStringLiteral("9999999999"));
    enter();
    EXPECT_EQ(foco(), c->ui.cmdIncluir);
    enter();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.lastText().toStdString();
    // Every other order of the service, the closed one and the one with five rows included.
    for (const QString &o : {OE2, OE3, OE4})
        EXPECT_EQ(linhas(o), linhas(OE1)) << o.toStdString();
    EXPECT_TRUE(linhas(OE9).isEmpty());
    EXPECT_EQ(foco(), c->ui.cmdFim);

    // "&Fim": back to "&Copiar Observação", the unsaved text still there, nothing read again.
    enter();
    ASSERT_TRUE(QTest::qWaitFor([this] { return copia() == nullptr && janela->isEnabled(); }));
    EXPECT_TRUE(QTest::qWaitFor([this] { return foco() == ui().cmdCopiar; }));
    EXPECT_EQ(caixa()->toPlainText(), naoGravado);
    EXPECT_FALSE(pai->isEnabled());

    // "&Voltar": "Voltar" through the parent's PChave, the parent and its menu entry enabled, the
    // focus on its "&Limpar".
    clica(ui().cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pai->isEnabled(); }));
    EXPECT_EQ(pai->retornos, QStringList{QStringLiteral("Voltar")});
    EXPECT_TRUE(pai->PChave->text().isEmpty());
    EXPECT_TRUE(pai->entrada.isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([this] { return foco() == pai->cmdLimpar; }));
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaObservacoesTest, EnterLaysTheTextOutOnRowBoundaries)
{
    mostraPai();
    abreNotas(OE1);
    // Three letters, Enter, three letters; Ctrl+Enter as Enter.
    digitaNoTexto(QStringLiteral("abc"));
    enter();
    EXPECT_EQ(caixa()->toPlainText(), QStringLiteral("abc") + QString(53, QLatin1Char(' ')));
    EXPECT_EQ(caixa()->textCursor().position(), 55);
    QTest::keyClicks(caixa(), QStringLiteral("def"));
    enter(Qt::ControlModifier);
    QTest::keyClicks(caixa(), QStringLiteral("g'h"));
    const QString esperado = QStringLiteral("abc") + QString(52, QLatin1Char(' ')) + QStringLiteral("def")
                             + QString(52, QLatin1Char(' ')) + QStringLiteral("g'h ");
    EXPECT_EQ(caixa()->toPlainText(), esperado);
    EXPECT_EQ(linhasTela(), (QStringList{esperado.left(55), esperado.mid(55, 55), esperado.mid(110)}));
    // Enter right after a full row changes nothing.
    const int antes = int(caixa()->toPlainText().size());
    QTextCursor cur = caixa()->textCursor();
    cur.movePosition(QTextCursor::End);
    caixa()->setTextCursor(cur);
    QTest::keyClicks(caixa(), Letras(110 - antes + 55));
    enter();
    EXPECT_EQ(caixa()->toPlainText().size(), 165);
    EXPECT_EQ(caixa()->textCursor().position(), 165);
    // A pasted line break.
    caixa()->insertPlainText(QStringLiteral("x\ny"));
    clica(ui().cmdIncluir);
    const QStringList r = linhas(OE1);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], QStringLiteral("01|abc") + QString(52, QLatin1Char(' ')));
    EXPECT_TRUE(r[1].startsWith(QStringLiteral("02|def ")));
    EXPECT_TRUE(r[2].startsWith(QStringLiteral("03|g h ")));   // the apostrophe as a blank
    EXPECT_EQ(r[3], QStringLiteral("04|x  y"));                // the line break as two blanks
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaObservacoesTest, ChangeDeleteAndClear)
{
    exp->observacao(OE1, {QStringLiteral("primeira"), QStringLiteral("segunda")});
    mostraPai();
    abreNotas(OE1);
    EXPECT_EQ(caixa()->toPlainText(), QStringLiteral("primeirasegunda"));
    EXPECT_EQ(botoes(), QStringLiteral("0111"));

    // "&Alterar" replaces the rows by the text.
    test::foca(caixa());
    caixa()->selectAll();
    QTest::keyClicks(caixa(), QStringLiteral("nova"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(linhas(OE1), QStringList{"01|nova"});
    EXPECT_EQ(botoes(), QStringLiteral("0111"));

    // "&Limpar" clicked reads the notes again (another station deleted them meanwhile), then
    // empties the box.
    const std::unique_ptr<dao::Database> outro = tdb->open();
    observacoes::ExcluiObservacao(PostoEstoque(*outro, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind()),
                                  observacoes::ChaveOrdem(observacoes::ChaveDepositante(QStringLiteral("01"), QStringLiteral("01"),
                                                                                        QStringLiteral("1")),
                                                          OE1));
    test::foca(caixa());
    clica(ui().cmdLimpar);
    EXPECT_TRUE(caixa()->toPlainText().isEmpty());
    EXPECT_EQ(botoes(), QStringLiteral("1000"));
    EXPECT_EQ(foco(), ui().cmdLimpar);

    // "&Alterar" with an empty text deletes the notes, leaving "&Incluir" alone enabled.
    digitaNoTexto(QStringLiteral("de novo"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(botoes(), QStringLiteral("0111"));
    test::foca(caixa());
    caixa()->clear();
    clica(ui().cmdAlterar);
    EXPECT_TRUE(linhas(OE1).isEmpty());
    EXPECT_EQ(botoes(), QStringLiteral("1000"));

    // "&Excluir".
    digitaNoTexto(QStringLiteral("outra vez"));
    clica(ui().cmdIncluir);
    clica(ui().cmdExcluir);
    EXPECT_TRUE(linhas(OE1).isEmpty());
    EXPECT_TRUE(caixa()->toPlainText().isEmpty());
    EXPECT_EQ(botoes(), QStringLiteral("1000"));
    EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled());
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaObservacoesTest, AnEmojiOnColumn55StartsTheNextRowWhole)
{
    // 54 letters and an emoji typed by its key: its two UTF-16 units would straddle the row's end.
    abreNotasSelecionadas();
    QTest::keyClick(caixa(), Qt::Key_Delete);
    QTest::keyClicks(caixa(), QString(54, QLatin1Char('A')));
    test::teclaTexto(caixa(), Emoji);
    QTest::keyClicks(caixa(), QStringLiteral("FIM"));
    clica(ui().cmdAlterar);
    EXPECT_EQ(linhas(OE1), (QStringList{"01|" + QString(54, QLatin1Char('A')), "02|" + Emoji + "FIM"}));
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(caixa()->toPlainText(), QString(54, QLatin1Char('A')) + Emoji + QStringLiteral("FIM"));
}

// 2,700 emoji are 5,400 units, but rows of 27 emoji hold only 2,673 of them: the question comes.
// "Não" writes nothing and leaves the typing; "Sim" writes what the 99 rows hold.
TEST_F(JanelaObservacoesTest, EmojiTheRowsCannotHoldAreAskedAboutBeforeAnythingIsLost)
{
    abreNotasSelecionadas();
    caixa()->insertPlainText(Emoji.repeated(2700));
    msgs.answers = {Resposta::Nao};
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{TextoObservacaoExcedeLimite});
    EXPECT_EQ(linhas(OE1), QStringList{"01|antes"});
    EXPECT_EQ(caixa()->toPlainText(), Emoji.repeated(2700));
    EXPECT_EQ(foco(), caixa());
    msgs.clear();
    msgs.answers = {Resposta::Sim};
    clica(ui().cmdAlterar);
    EXPECT_EQ(msgs.texts(), QStringList{TextoObservacaoExcedeLimite});
    const QStringList r = linhas(OE1);
    ASSERT_EQ(r.size(), 99);
    EXPECT_EQ(r[0], "01|" + Emoji.repeated(27));
    EXPECT_EQ(r[98], "99|" + Emoji.repeated(27));
    EXPECT_EQ(caixa()->toPlainText(), Emoji.repeated(2673));

    // What the rows hold whole is written without a word, and read back as typed.
    msgs.clear();
    caixa()->selectAll();
    caixa()->insertPlainText(Emoji.repeated(2673));
    clica(ui().cmdAlterar);
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(caixa()->toPlainText(), Emoji.repeated(2673));
    EXPECT_EQ(fins, 0);
}

// Enter after 30 emoji (a row of 27, then 3): what is typed next starts the third row.
TEST_F(JanelaObservacoesTest, EnterAfterEmojiStartsTheNextRowAsTheRowsCutIt)
{
    mostraPai();
    abreNotas(OE1);
    test::foca(caixa());
    caixa()->insertPlainText(Emoji.repeated(30));
    enter();
    QTest::keyClicks(caixa(), QStringLiteral("FIM"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(linhas(OE1), (QStringList{"01|" + Emoji.repeated(27), "02|" + Emoji.repeated(3) + QString(49, QLatin1Char(' ')),
                                        QStringLiteral("03|FIM ")}));
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaObservacoesTest, AChangeThatFailsAtItsSecondRowLeavesThePreviousRows)
{
    exp->observacao(OE1, {Letras(55), Letras(55, 'b'), QStringLiteral("fim")});
    const QStringList antes = linhas(OE1);
    mostraPai();
    abreNotas(OE1);
    falhaNaSegundaLinha();
    test::foca(caixa());
    caixa()->selectAll();
    QTest::keyClicks(caixa(), Letras(100, 'k'));
    clica(ui().cmdAlterar);
    EXPECT_EQ(linhas(OE1), antes);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 1);
}

TEST_F(JanelaObservacoesTest, TheSecondStationsInsertKeepsTheFirstOnesNotes)
{
    mostraPai();
    abreNotas(OE1);
    EXPECT_EQ(botoes(), QStringLiteral("1000"));
    // The other station writes the order's notes after this one read it.
    const std::unique_ptr<dao::Database> outro = tdb->open();
    observacoes::IncluiObservacao(PostoEstoque(*outro, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind()),
                                  observacoes::ChaveOrdem(observacoes::ChaveDepositante(QStringLiteral("01"), QStringLiteral("01"),
                                                                                        QStringLiteral("1")),
                                                          OE1),
                                  QStringLiteral("da outra estacao"));
    digitaNoTexto(Letras(70));
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoObservacaoJaIncluida});
    EXPECT_EQ(linhas(OE1), QStringList{"01|da outra estacao"});
    EXPECT_EQ(caixa()->toPlainText(), QStringLiteral("da outra estacao"));
    EXPECT_EQ(botoes(), QStringLiteral("0111"));
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaObservacoesTest, ALongerTextIsWrittenOnlyWhenTheUserAgrees)
{
    mostraPai();
    abreNotas(OE1);
    test::foca(caixa());
    caixa()->insertPlainText(Letras(5500));
    msgs.answers = {Resposta::Nao};
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{TextoObservacaoExcedeLimite});
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
    EXPECT_TRUE(linhas(OE1).isEmpty());
    EXPECT_EQ(foco(), caixa());
    EXPECT_EQ(botoes(), QStringLiteral("1000"));
    msgs.answers = {Resposta::Sim};
    clica(ui().cmdIncluir);
    EXPECT_EQ(linhas(OE1).size(), 99);
    EXPECT_EQ(caixa()->toPlainText(), Letras(5445));
    EXPECT_EQ(fins, 0);
}

TEST_F(JanelaObservacoesTest, CopyRangeRefusals)
{
    exp->observacao(OE1, {QStringLiteral("origem")});
    mostraPai();
    abreNotas(OE1);
    clica(ui().cmdCopiar);
    ASSERT_TRUE(QTest::qWaitFor([this] { return copia() != nullptr; }));
    frmMovZQObsCop *c = copia();
    ASSERT_TRUE(QTest::qWaitFor([c] { return foco() == c->ui.txtOrdemExpInicial; }));

    // A reversed range.
    test::digita(c->ui.txtOrdemExpInicial, QStringLiteral("5"));
    enter();
    test::digita(c->ui.txtOrdemExpFinal, QStringLiteral("2"));
    enter();
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{TextoFaixaCopiaInvertida});
    EXPECT_EQ(foco(), c->ui.txtOrdemExpFinal);
    EXPECT_EQ(c->ui.txtOrdemExpInicial->text(), QStringLiteral("0000000005"));
    EXPECT_TRUE(c->ui.cmdIncluir->isEnabled() && c->ui.cmdLimpar->isEnabled() && c->ui.cmdFim->isEnabled());

    // A range holding only the origin.
    msgs.clear();
    clica(c->ui.cmdLimpar);
    EXPECT_TRUE(c->ui.txtOrdemExpInicial->text().isEmpty());
    EXPECT_EQ(c->ui.txtOrdemExpFinal->text(), QStringLiteral("9999999999"));
    EXPECT_EQ(foco(), c->ui.txtOrdemExpInicial);
    test::digita(c->ui.txtOrdemExpInicial, QStringLiteral("1"));
    enter();
    test::digita(c->ui.txtOrdemExpFinal, QStringLiteral("1"));
    enter();
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemOrdensCopia});
    EXPECT_EQ(foco(), c->ui.cmdFim);
    EXPECT_EQ(linhas(OE4).size(), 5);
    EXPECT_EQ(fins, 0);
}

}   // namespace
}   // namespace zq

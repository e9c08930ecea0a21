// No field keeps half of a character: an emoji typed or pasted where only its first half would
// fit is refused whole, whatever window the line edit is on.

#include "Digitacao.h"

#include "core/forms/CamposInteiros.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QIntValidator>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zq;

namespace {

const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600: two UTF-16 units

bool temMetade(const QString &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
            ++i;
        else if (t.at(i).isSurrogate())
            return true;
    }
    return false;
}

class CamposInteiros : public ::testing::Test
{
protected:
    void SetUp() override
    {
        janela = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(janela.get());
        campo = new QLineEdit;   // no validator of its own, as the program's fields
        campo->setMaxLength(10);
        l->addWidget(campo);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    }
    std::unique_ptr<QWidget> janela;
    QLineEdit *campo = nullptr;
};

}   // namespace

TEST_F(CamposInteiros, AnEmojiThatDoesNotFitIsRefusedWhole)
{
    struct Caso {
        const char *nome;
        QString antes;
        bool cola;         // pasted (Ctrl+V) instead of typed by its key
        QString entrada;
        QString depois;
    } casos[] = {
        {"typed into the last place", QString(9, QLatin1Char('A')), false, Emoji, QString(9, QLatin1Char('A'))},
        {"typed with two places left", QString(8, QLatin1Char('A')), false, Emoji, QString(8, QLatin1Char('A')) + Emoji},
        {"pasted into the last place", QString(9, QLatin1Char('A')), true, Emoji + QStringLiteral("B"), QString(9, QLatin1Char('A'))},
        {"pasted with two places left", QString(8, QLatin1Char('A')), true, Emoji + QStringLiteral("B"), QString(8, QLatin1Char('A')) + Emoji},
        // What fits in whole characters of a longer paste is kept.
        {"a paste cut inside its third emoji", QStringLiteral("AAAAA"), true, (QStringLiteral("x") + Emoji).repeated(3),
         QStringLiteral("AAAAAx") + Emoji + QStringLiteral("x")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        test::foca(campo);
        campo->setText(c.antes);
        campo->end(false);
        if (c.cola) {
            QApplication::clipboard()->setText(c.entrada);
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
        } else {
            test::teclaTexto(campo, c.entrada);
        }
        // What fits of a paste goes in once the event loop runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return campo->text() == c.depois; })) << campo->text().toStdString();
        EXPECT_FALSE(temMetade(campo->text()));
        // The caret is at the end of what the field holds: typing goes on there.
        EXPECT_EQ(campo->cursorPosition(), int(c.depois.size()));
    }
}

TEST_F(CamposInteiros, TextTheProgramWritesIsCutBetweenWholeCharacters)
{
    campo->setText(QString(9, QLatin1Char('A')) + Emoji);   // Qt keeps ten units: nine and a half
    EXPECT_EQ(campo->text(), QString(9, QLatin1Char('A')));
    campo->setText(QStringLiteral("AB") + QChar(0xDE00) + QStringLiteral("C"));   // a lone second half
    EXPECT_EQ(campo->text(), QStringLiteral("ABC"));
    // A field made before the application's rule saw it shown: the text it already held too.
    auto *novo = new QLineEdit(janela.get());
    novo->setMaxLength(4);
    novo->setText(QStringLiteral("ABC") + Emoji);
    novo->show();
    EXPECT_EQ(novo->text(), QStringLiteral("ABC"));
    // A field with a validator of its own keeps it.
    auto *numero = new QLineEdit(janela.get());
    auto *proprio = new QIntValidator(numero);
    numero->setValidator(proprio);
    numero->show();
    EXPECT_EQ(numero->validator(), proprio);
}

// A refused emoji leaves the field as it was: its text, the selection it was typed over, the caret
// and the undo history, so that Ctrl+Z still undoes the typing before it.
TEST_F(CamposInteiros, ARefusedEmojiLeavesTheFieldAsItWas)
{
    struct Caso {
        const char *nome;
        int largura;
        QString digitado;    // typed before, by its keys
        int inicio, tamanho;   // the selection the emoji is typed over (tamanho 0: the caret)
    } casos[] = {
        {"over the last letter of a full field", 10, QString(9, QLatin1Char('X')) + QStringLiteral("Y"), 9, 1},
        {"over a letter inside a full field", 10, QStringLiteral("ABCDEFGHIJ"), 4, 1},
        {"over the one letter of a field of one", 1, QStringLiteral("Z"), 0, 1},
        {"at the last free place", 10, QString(9, QLatin1Char('X')), 9, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        test::foca(campo);
        campo->setMaxLength(c.largura);
        campo->clear();
        QTest::keyClicks(campo, c.digitado);
        campo->setSelection(c.inicio, c.tamanho);
        if (c.tamanho == 0)
            campo->setCursorPosition(c.inicio);
        test::teclaTexto(campo, Emoji);
        QCoreApplication::processEvents();
        EXPECT_EQ(campo->text(), c.digitado);
        EXPECT_EQ(campo->selectedText(), c.digitado.mid(c.inicio, c.tamanho));
        EXPECT_EQ(campo->cursorPosition(), c.inicio + c.tamanho);
        EXPECT_TRUE(campo->isUndoAvailable());
        QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(campo->text(), c.digitado);
        EXPECT_TRUE(c.digitado.startsWith(campo->text()));
    }
    // A paste cut at an emoji keeps its whole characters as one edit, undone alone.
    campo->setMaxLength(10);
    campo->clear();
    QTest::keyClicks(campo, QStringLiteral("ABCDEFG"));
    QApplication::clipboard()->setText(QStringLiteral("xy") + Emoji);
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return campo->text() == QStringLiteral("ABCDEFGxy"); })) << campo->text().toStdString();
    QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(campo->text(), QStringLiteral("ABCDEFG"));
    QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(campo->text(), QStringLiteral("ABCDEFG")) << "the typing before the paste is undone too";
}

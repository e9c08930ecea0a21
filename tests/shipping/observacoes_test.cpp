// The note codec: the cleaning, the cut into rows of 55, the join, and the layout of Enter.

#include "ObservacoesTeste.h"

#include "shipping/Observacoes.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace observacoes;

using test::Letras;

const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600: two UTF-16 units

TEST(ObservacoesCodec, CleaningCutAndJoin)
{
    struct Caso {
        const char *nome;
        QString caixa;           // the box's text as Qt holds it
        QStringList linhas;      // the rows written
    } casos[] = {
        {"120 characters", Letras(120), {Letras(120).left(55), Letras(120).mid(55, 55), Letras(120).mid(110)}},
        {"exactly 55", Letras(55), {Letras(55)}},
        {"empty", QString(), {}},
        {"an apostrophe", QStringLiteral("D'AGUA"), {QStringLiteral("D AGUA")}},
        // A line break the box holds is handed over as CR LF: two blanks.
        {"a pasted line break", QStringLiteral("abc\ndef"), {QStringLiteral("abc  def")}},
        {"a tab", QStringLiteral("a\tb"), {QStringLiteral("a b")}},
        // The character after a lone control character is kept.
        {"a lone carriage return", QStringLiteral("ab\rcd"), {QStringLiteral("ab  cd")}},
        // An emoji (two UTF-16 units) on column 55 starts the next row whole.
        {"an emoji on column 55", Letras(54) + Emoji + QStringLiteral("FIM"), {Letras(54), Emoji + QStringLiteral("FIM")}},
        {"an emoji ending on column 55", Letras(53) + Emoji + QStringLiteral("FIM"), {Letras(53) + Emoji, QStringLiteral("FIM")}},
        {"emojis only", QString(Emoji).repeated(30), {QString(Emoji).repeated(27), QString(Emoji).repeated(3)}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString limpo = Limpa(TextoDaCaixa(c.caixa));
        EXPECT_EQ(Pedacos(limpo), c.linhas);
        EXPECT_EQ(Junta(Pedacos(limpo)), limpo);
    }
}

TEST(ObservacoesCodec, MoreThan99RowsKeepsTheFirst5445Characters)
{
    const QString longo = Letras(MaximoCaracteres + 30);
    const QStringList p = Pedacos(longo);
    ASSERT_EQ(p.size(), 99);
    EXPECT_EQ(p.last().size(), 55);
    EXPECT_EQ(Junta(p), longo.left(5445));
    EXPECT_EQ(NumeroLinha(1), QStringLiteral("01"));
    EXPECT_EQ(NumeroLinha(99), QStringLiteral("99"));
}

TEST(ObservacoesCodec, EnterLayout)
{
    struct Caso {
        int comprimento, brancos, recuo;
    } casos[] = {
        {0, 56, 1},     // an empty text: the first row stays blank
        {3, 53, 1},     // three letters: padded to 56, the caret on the 56th
        {54, 2, 1},
        {55, 0, 0},     // exactly one row: unchanged, the caret at the end
        {56, 55, 1},
        {60, 51, 1},
        {110, 0, 0},
        {111, 55, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.comprimento);
        const LayoutEnter l = LayoutDoEnter(c.comprimento);
        EXPECT_EQ(l.brancos, c.brancos);
        EXPECT_EQ(l.recuoCursor, c.recuo);
        // After the layout the next character typed starts a row.
        if (l.brancos > 0) {
            EXPECT_EQ((c.comprimento + l.brancos - l.recuoCursor) % LarguraLinha, 0);
        }
    }
    // Three letters, Enter, three letters: row 01 the letters and 52 blanks, row 02 the others.
    QString t = QStringLiteral("abc");
    const LayoutEnter l = LayoutDoEnter(int(t.size()));
    t += QString(l.brancos, QLatin1Char(' '));
    t.insert(t.size() - l.recuoCursor, QStringLiteral("def"));
    EXPECT_EQ(Pedacos(t), (QStringList{QStringLiteral("abc") + QString(52, QLatin1Char(' ')), QStringLiteral("def ")}));
}

TEST(ObservacoesCodec, RangeEndsArePaddedWithZeros)
{
    EXPECT_EQ(NumeroFaixa(QString()), QStringLiteral("0000000000"));
    EXPECT_EQ(NumeroFaixa(QStringLiteral("123")), QStringLiteral("0000000123"));
    EXPECT_EQ(NumeroFaixa(QStringLiteral("9999999999")), QStringLiteral("9999999999"));
    EXPECT_EQ(NumeroFaixa(QStringLiteral("1'2")), QStringLiteral("00000001 2"));
}

}   // namespace
}   // namespace zq

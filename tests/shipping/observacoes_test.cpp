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

// A text of 'unidades' UTF-16 units whose first 'emojis' emoji each stand across a row's end (the
// emoji's first half on the row's 55th place, so that the row ends before it), letters elsewhere.
QString EmojisNoFimDaLinha(int unidades, int emojis)
{
    QString t = Letras(LarguraLinha - 1);
    for (int i = 0; i < emojis; ++i)
        t += Emoji + (i + 1 < emojis ? Letras(LarguraLinha - 3) : QString());
    return t + Letras(unidades - int(t.size()));
}

TEST(ObservacoesCodec, TheRowsHoldTheWholeNoteOrSaySo)
{
    struct Caso {
        const char *nome;
        QString texto;
        bool inteira;
    } casos[] = {
        {"5,445 letters", Letras(MaximoCaracteres), true},
        {"5,446 letters", Letras(MaximoCaracteres + 1), false},
        {"5,400 letters", Letras(5400), true},
        {"5,445 units, one emoji across a row's end", EmojisNoFimDaLinha(MaximoCaracteres, 1), false},
        {"5,445 units, ten emoji across rows' ends", EmojisNoFimDaLinha(MaximoCaracteres, 10), false},
        {"5,445 units, 99 emoji across rows' ends", EmojisNoFimDaLinha(MaximoCaracteres, 99), false},
        {"5,300 units, 49 emoji across rows' ends", EmojisNoFimDaLinha(5300, 49), true},
        {"2,700 emoji", QString(Emoji).repeated(2700), false},
        {"2,673 emoji", QString(Emoji).repeated(2673), true},
        {"empty", QString(), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CabeInteira(c.texto), c.inteira);
        EXPECT_EQ(Junta(Pedacos(c.texto)) == c.texto, c.inteira);
    }
}

// Enter, then typing: what is typed starts the next row as the rows cut the text, its first
// character on that row's first place.
TEST(ObservacoesCodec, EnterMovesTheTypingToTheNextRow)
{
    struct Caso {
        const char *nome;
        QString texto;
        int brancos, recuo;
        int linhaDoTexto;   // the row (from 0) where the typing lands
    } casos[] = {
        {"empty: the first row stays blank", QString(), 56, 1, 1},
        {"three letters", QStringLiteral("abc"), 53, 1, 1},
        {"54 letters", Letras(54), 2, 1, 1},
        {"exactly one row: unchanged", Letras(55), 0, 0, 1},
        {"56 letters", Letras(56), 55, 1, 2},
        {"60 letters", Letras(60), 51, 1, 2},
        {"two rows", Letras(110), 0, 0, 2},
        {"111 letters", Letras(111), 55, 1, 3},
        // 27 emoji fill the first row (54 units), the last three start the second.
        {"30 emoji", QString(Emoji).repeated(30), 50, 1, 2},
        {"27 emoji", QString(Emoji).repeated(27), 2, 1, 1},
        {"28 emoji", QString(Emoji).repeated(28), 54, 1, 2},
        {"an emoji ending on column 55", Letras(53) + Emoji, 0, 0, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const LayoutEnter l = LayoutDoEnter(c.texto);
        EXPECT_EQ(l.brancos, c.brancos);
        EXPECT_EQ(l.recuoCursor, c.recuo);
        QString t = c.texto + QString(l.brancos, QLatin1Char(' '));
        t.insert(t.size() - l.recuoCursor, QStringLiteral("FIM"));
        const QStringList linhas = Pedacos(t);
        ASSERT_GT(linhas.size(), c.linhaDoTexto);
        EXPECT_TRUE(linhas[c.linhaDoTexto].startsWith(QStringLiteral("FIM"))) << linhas[c.linhaDoTexto].toStdString();
        EXPECT_EQ(linhas.size(), c.linhaDoTexto + 1);
    }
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

// The stock rule of a service's item, without a database: the planned quantity in whole
// packages after the free shipping stock, the allocation over the storage rows oldest entry
// first, and the shortage message of the plan.

#include "picking/RegraEstoque.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::separacao;

namespace {

Decimal d(const char *texto) { return *Decimal::lePonto(QString::fromLatin1(texto)); }

// "local/lote:quantidade" of each origin, joined by blanks.
QString origens(const Alocacao &a)
{
    QStringList partes;
    for (const Retirada &r : a.retiradas)
        partes << r.local + QLatin1Char('/') + r.lote + QLatin1Char(':') + r.quantidade.textoSQL(3);
    return partes.join(QLatin1Char(' '));
}

LinhaArmazenagem linha(const char *local, const char *lote, const char *quantidade, const char *data)
{
    return {QString::fromLatin1(local), QString::fromLatin1(lote), d(quantidade), QString::fromLatin1(data)};
}

}   // namespace

TEST(RegraEstoque, PlannedQuantityAndVolumes)
{
    struct Caso {
        const char *nome;
        const char *n, *s, *c, *p;
        const char *q;         // nullptr: left out
        const char *volumes;   // as the plan writes them
        bool porEmbalagem;
    };
    const std::vector<Caso> casos = {
        {"10 over packages of 6 grows to two packages", "10", "0", "0", "6", "12", "2,00", true},
        {"below one package becomes one package", "4", "0", "0", "6", "6", "1,00", true},
        {"a whole multiple stays", "12", "0", "0", "6", "12", "2,00", true},
        {"exactly one package", "6", "0", "0", "6", "6", "1,00", true},
        {"no package row: the need itself", "10", "0", "0", "0", "10", "10,000", false},
        {"a fractional need without package", "2.5", "0", "0", "0", "2.5", "2,500", false},
        {"free 15-10 covers 5 of 10, rounded to a package", "10", "15", "10", "6", "6", "1,00", true},
        {"free 15-10 covers 5 of 10, no package", "10", "15", "10", "0", "5", "5,000", false},
        {"free 15-0 covers the need: left out", "10", "15", "0", "6", nullptr, nullptr, false},
        {"free stock equal to the need: left out", "10", "10", "0", "0", nullptr, nullptr, false},
        {"free 5-10 counts as none", "10", "5", "10", "0", "10", "10,000", false},
        {"no shipping stock, committed ignored", "10", "0", "50", "0", "10", "10,000", false},
        {"a need of 0 is left out", "0", "0", "0", "6", nullptr, nullptr, false},
        {"a negative need is left out", "-3", "0", "0", "6", nullptr, nullptr, false},
        {"volumes with two decimals", "7", "0", "0", "3", "9", "3,00", true},
        {"a package size that does not divide a fraction", "6.5", "0", "0", "2", "8", "4,00", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto q = CalculaQuantidade({d(c.n), d(c.s), d(c.c), d(c.p)});
        if (!c.q) {
            EXPECT_FALSE(q.has_value());
            continue;
        }
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->quantidade, d(c.q));
        EXPECT_EQ(q->porEmbalagem, c.porEmbalagem);
        EXPECT_EQ(q->volumes.formata(c.porEmbalagem ? 2 : 3, false), QString::fromUtf8(c.volumes));
    }
}

TEST(RegraEstoque, AllocationOldestEntryFirst)
{
    struct Caso {
        const char *nome;
        const char *q;
        std::vector<LinhaArmazenagem> linhas;
        const char *origens;
        Falta falta;
        const char *faltante;
    };
    const std::vector<Caso> casos = {
        {"4/4/4 with Q 8: two rows whole, the third not listed", "8",
         {linha("A1", "L1", "4", "20240101"), linha("A2", "L2", "4", "20240102"), linha("A3", "L3", "4", "20240103")},
         "A1/L1:4.000 A2/L2:4.000", Falta::Nenhuma, "0"},
        {"4/4 with Q 10: short by 2", "10",
         {linha("A1", "L1", "4", "20240101"), linha("A2", "L2", "4", "20240102")},
         "A1/L1:4.000 A2/L2:4.000", Falta::Insuficiente, "2"},
        {"no rows with Q 12: without stock by 12", "12", {}, "", Falta::SemEstoque, "12"},
        {"the row that passes Q is taken in part", "10",
         {linha("A1", "", "8", "20240101"), linha("A2", "", "8", "20240102")},
         "A1/:8.000 A2/:2.000", Falta::Nenhuma, "0"},
        {"rows come in any order: oldest entry first", "6",
         {linha("NOVO", "", "5", "20240301"), linha("VELHO", "", "5", "20231201")},
         "VELHO/:5.000 NOVO/:1.000", Falta::Nenhuma, "0"},
        {"equal entry dates: location, then lot", "9",
         {linha("B", "X", "3", "20240101"), linha("A", "Z", "3", "20240101"), linha("A", "Y", "3", "20240101")},
         "A/Y:3.000 A/Z:3.000 B/X:3.000", Falta::Nenhuma, "0"},
        {"a zero row among the rows is passed over", "6",
         {linha("A1", "", "0", "20240101"), linha("A2", "", "4", "20240102"), linha("A3", "", "4", "20240103")},
         "A2/:4.000 A3/:2.000", Falta::Nenhuma, "0"},
        {"only rows of 0 or less: without stock", "5",
         {linha("A1", "", "0", "20240101"), linha("A2", "", "-2", "20240102")},
         "", Falta::SemEstoque, "5"},
        {"fractions", "2.5",
         {linha("A1", "", "1.25", "20240101"), linha("A2", "", "0.75", "20240102")},
         "A1/:1.250 A2/:0.750", Falta::Insuficiente, "0.5"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Alocacao a = Aloca(d(c.q), c.linhas);
        EXPECT_EQ(origens(a), QString::fromLatin1(c.origens));
        EXPECT_EQ(a.falta, c.falta);
        EXPECT_EQ(a.faltante, d(c.faltante));
    }
}

TEST(RegraEstoque, ShortageMessagePaddedTo80)
{
    Alocacao a;
    EXPECT_EQ(MensagemFalta(a), QString(80, QLatin1Char(' ')));

    a.falta = Falta::Insuficiente;
    a.faltante = d("2");
    EXPECT_EQ(MensagemFalta(a), QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 2,000").leftJustified(80));

    a.falta = Falta::SemEstoque;
    a.faltante = d("1234.5");
    EXPECT_EQ(MensagemFalta(a), QStringLiteral("PRODUTO SEM ESTOQUE. QUANTIDADE FALTANTE 1.234,500").leftJustified(80));
}

TEST(RegraEstoque, WholeRuleOfOneItem)
{
    // Need 10 in packages of 6 with 2 free in shipping: 8 grows to 12, rows 8 and 8 give 8 and 4.
    const auto p = AplicaRegra({d("10"), d("2"), d("0"), d("6")},
                               {linha("A1", "", "8", "20240101"), linha("A2", "", "8", "20240102")});
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->quantidade.quantidade, d("12"));
    EXPECT_EQ(origens(p->alocacao), QStringLiteral("A1/:8.000 A2/:4.000"));
    EXPECT_EQ(p->alocacao.falta, Falta::Nenhuma);

    EXPECT_FALSE(AplicaRegra({d("10"), d("20"), d("0"), d("6")}, {}).has_value());
}

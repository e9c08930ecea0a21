// The split of an item's summed quantity into volumes by its package size.

#include "shipping/Volumes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zq {
namespace {

QString partes(const char *quantidade, const char *embalagem)
{
    QStringList out;
    for (const Decimal &d : volumes::Divide(*Decimal::lePonto(QString::fromLatin1(quantidade)),
                                            volumes::EmbalagemLida(QString::fromLatin1(embalagem))))
        out << d.textoSQL(1);
    return out.join(QLatin1Char(' '));
}

TEST(DivisaoVolumes, SplitRuleByPackageSize)
{
    struct Caso {
        const char *quantidade, *embalagem, *volumes;
    } casos[] = {
        {"25", "0012", "12.0 12.0 1.0"},
        {"24", "0012", "12.0 12.0"},
        {"12", "0012", "12.0"},
        {"5", "0012", "5.0"},
        {"7", "0000", "7.0"},           // no package size
        {"7", "", "7.0"},               // blank
        {"7", "CX12", "7.0"},           // a package size that is no number counts as 0
        {"10.5", "0004", "4.0 4.0 2.5"},
        {"0", "0012", "0.0"},           // a summed quantity of zero: one volume of 0
    };
    for (const Caso &c : casos)
        EXPECT_EQ(partes(c.quantidade, c.embalagem), QString::fromLatin1(c.volumes)) << c.quantidade << " / " << c.embalagem;
}

TEST(DivisaoVolumes, MissingPackageRowCountsAsZero)
{
    EXPECT_TRUE(volumes::EmbalagemLida(QVariant()).ehZero());
    EXPECT_EQ(volumes::Divide(Decimal(30), Decimal()).size(), 1u);
}

TEST(DivisaoVolumes, CountBeyondTheNumberingIsNotSpeltOut)
{
    // 1 by 0.001 would be a million volumes: the split stops one past the numbering's end.
    EXPECT_EQ(volumes::Divide(Decimal(1000), Decimal::deUnidades(1, 3)).size(), size_t(volumes::MaximoVolumes) + 1);
}

}   // namespace
}   // namespace zq

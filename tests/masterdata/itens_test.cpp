// The item statements of a sample record, column by column.

#include "masterdata/Itens.h"

#include "core/db/Sessao.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// "INSERT INTO T (A, B) VALUES (x, y)" as column -> value text.
QMap<QString, QString> colunas(const QString &sql)
{
    // Column names lie between the first '(' and ") VALUES (". Values start ten characters after
    // that marker, the marker's length, and run to the last ')'.
    const qsizetype abre = sql.indexOf(QLatin1Char('('));
    const qsizetype meio = sql.indexOf(QStringLiteral(") VALUES ("));
    const QStringList nomes = sql.mid(abre + 1, meio - abre - 1).split(QStringLiteral(", "));
    const QString resto = sql.mid(meio + 10, sql.lastIndexOf(QLatin1Char(')')) - meio - 10);
    QStringList valores;
    QString atual;
    bool aspas = false;
    // Each quote flips the in-string flag, so commas inside quoted texts stay part of the value;
    // the quotes themselves are kept in the value text.
    for (QChar c : resto) {
        if (c == QLatin1Char('\''))
            aspas = !aspas;
        if (c == QLatin1Char(',') && !aspas) {
            valores << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    valores << atual.trimmed();
    QMap<QString, QString> m;
    for (int i = 0; i < nomes.size(); ++i)
        m.insert(nomes[i], valores.value(i));
    return m;
}

// In the sample record, the code holds an apostrophe, which the insert writes as a space: "AB'C"
// becomes 'AB C' padded to 16 characters.
itens::RegistroItem exemplo()
{
    itens::RegistroItem r;
    r.codigo = QStringLiteral("AB'C");
    r.descricao = QStringLiteral("ARROZ");
    r.unidMedida = QStringLiteral("UN");
    r.status = QStringLiteral("AT");
    r.comcCode = QStringLiteral("ALIM");
    r.armazenagem = QStringLiteral("PALETE");
    // leRegional reads a comma as the decimal mark and is dereferenced directly, since these fixed
    // texts always parse.
    r.volume = *Decimal::leRegional(QStringLiteral("1.234,5"));
    r.peso = *Decimal::leRegional(QStringLiteral("12,5"));
    r.area = Decimal();
    r.procedencia = QStringLiteral("N");
    r.comprador = QStringLiteral("COMPRADOR1     ");
    r.coordenador = QStringLiteral("COORDENA1      ");
    r.planejador = QStringLiteral("PLANEJA1       ");
    r.pallet = *Decimal::leRegional(QStringLiteral("12,5"));
    r.especie = QStringLiteral("CX");
    r.quantidade = Decimal(1234);
    r.familiaVendas = QStringLiteral("MERCEARIA");
    r.codigoExterno = QStringLiteral("EXT");
    r.codigoBarras = QStringLiteral("789");
    r.pesoLiquido = *Decimal::leRegional(QStringLiteral("0,5"));
    r.pesoBruto = Decimal(1);
    return r;
}

// Company "01" and unit "01"; the engineering insert writes the unit padded to eight characters,
// as '01      '.
const itens::Escopo escopo{QStringLiteral("01"), QStringLiteral("01")};

// The quoted literal of n spaces, which is what the statements write for a blank fixed-width
// column.
QString b(int n) { return QLatin1Char('\'') + QString(n, QLatin1Char(' ')) + QLatin1Char('\''); }

// The parameter is the session's decimal separator, so every statement is checked to come out the
// same under "." and ",".
class ItemStatements : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        sessao().ServidorDados = QStringLiteral("POSTGRESQL");
        sessao().SeparadorDecimal = QString::fromLatin1(GetParam());
    }
    void TearDown() override { sessao().limpa(); }
};

TEST_P(ItemStatements, InsertsCarryTheFieldsAndTheFixedDefaults)
{
    const itens::RegistroItem r = exemplo();
    struct Caso {
        QString sql;
        std::vector<std::pair<const char *, QString>> esperado;
        int colunas;
    };
    // Each case pairs a statement with the columns checked and its total column count. Decimals
    // are written with a point and three places (1.234,5 gives 1234.500), and counts as four
    // digits of the whole part (12,5 gives '0012').
    const std::vector<Caso> casos = {
        {itens::InsereItem(r),
         {{"AITCD_COD_ITEM", QStringLiteral("'AB C            '")}, {"AITCD_COD_PONTE", b(16)},
          {"AITCD_DESCRICAO", QStringLiteral("'ARROZ") + QString(50, QLatin1Char(' ')) + QLatin1Char('\'')},
          {"AITCD_SUBSTITUIDO", b(16)}, {"AITCD_VOLUME", QStringLiteral("1234.500")},
          {"AITCD_PESO", QStringLiteral("12.500")}, {"AITCD_AREA", QStringLiteral("0.000")}},
         11},
        {itens::InsereEngenharia(r, escopo),
         {{"AITDT_UNIDADE", QStringLiteral("'01      '")}, {"AITDT_DESENHO", b(15)}, {"AITDT_RV_LIB", b(2)},
          {"AITDT_TIPO", b(1)}, {"AITDT_TOPICO", b(3)}, {"AITDT_REV_DESC", b(2)},
          {"AITDT_COMPRADOR", QStringLiteral("'COMPRADOR1     '")}},
         11},
        {itens::InserePlanejamento(r, escopo),
         {{"APEST_CLASS_ABC", b(1)}, {"APEST_PERC_DIF_INV", QStringLiteral("0")},
          {"APEST_DATA_ULT_INV", QStringLiteral("'00000000'")}, {"APEST_USA_LOCAL", QStringLiteral("'N'")},
          {"APEST_LOCALIZACAO", b(10)}, {"APEST_PALLET", QStringLiteral("'0012'")},
          {"APEST_ANTECIPACAO", QStringLiteral("'0000'")}, {"APEST_PED_MULTIPLO", QStringLiteral("0")},
          {"APEST_PLANEJADOR", QStringLiteral("'PLANEJA1       '")}, {"APEST_TIPO_APLC", b(1)}},
         26},
        {itens::InsereVendas(r, escopo, QStringLiteral("20240105")),
         {{"AVITM_EMBALAGEM", QStringLiteral("'1234'")}, {"AVITM_PERC_DESC", QStringLiteral("0")},
          {"AVITM_RECO_ESP_ICM", QStringLiteral("'N'")}, {"AVITM_ULT_ATUALIZA", QStringLiteral("'20240105'")},
          {"AVITM_CNT_DESP_SUB", b(11)}, {"AVITM_TOPICO", b(3)}},
         27},
        {itens::InsereFiscal(r),
         {{"ADFIT_DESCRICAO", b(55)}, {"ADFIT_COD_ANVISA", b(13)}, {"ADFIT_VALOR_PMC", QStringLiteral("0")},
          {"ADFIT_PESO_LIQUIDO", QStringLiteral("0.500")}, {"ADFIT_PESO_BRUTO", QStringLiteral("1.000")}},
         12},
    };
    for (const Caso &c : casos) {
        const QMap<QString, QString> m = colunas(c.sql);
        // The count check catches a column added to or dropped from a statement, which the value
        // checks alone would miss.
        EXPECT_EQ(m.size(), c.colunas) << c.sql.toStdString();
        for (const auto &[coluna, valor] : c.esperado)
            EXPECT_EQ(m.value(QString::fromLatin1(coluna)), valor) << coluna;
    }
}

TEST_P(ItemStatements, UpdatesWriteDecimalsWithAPointAndCountsAsFourDigits)
{
    const itens::RegistroItem r = exemplo();
    // The update has to keep the item's padded code in its WHERE clause, with the apostrophe
    // written as a space, just as the insert does.
    const QString item = itens::AlteraItem(r);
    EXPECT_TRUE(item.contains(QStringLiteral("AITCD_PESO = 12.500"))) << item.toStdString();
    EXPECT_TRUE(item.contains(QStringLiteral("WHERE AITCD_COD_ITEM = 'AB C            '"))) << item.toStdString();
    EXPECT_TRUE(itens::AlteraPlanejamento(r, escopo).contains(QStringLiteral("APEST_PALLET = '0012'")));
    EXPECT_TRUE(itens::AlteraVendas(r, escopo).contains(QStringLiteral("AVITM_EMBALAGEM = '1234'")));
}

// Runs every ItemStatements test once with each separator.
INSTANTIATE_TEST_SUITE_P(Separadores, ItemStatements, ::testing::Values(".", ","));

TEST(ItemCounts, LastFourCharactersOfTheWholePart)
{
    // The whole part is zero-padded to four characters: 0 gives "0000", and 12,5 drops its
    // fraction to give "0012".
    EXPECT_EQ(itens::TextoContagem(Decimal(0)), QStringLiteral("0000"));
    EXPECT_EQ(itens::TextoContagem(*Decimal::leRegional(QStringLiteral("12,5"))), QStringLiteral("0012"));
    EXPECT_EQ(itens::TextoContagem(Decimal(9999)), QStringLiteral("9999"));
}

}   // namespace

// The load-manifest query without the database: its SELECT for every server kind, the printed
// block of an order, the header lines and the trailer file "ROMANEIT.TXT" of the print folder.

#include "ColunasImpressas.h"

#include "core/forms/JanelaConsulta.h"
#include "platform/Cp1252.h"
#include "shipping/ConsultaRomaneio.h"
#include "shipping/PastaImpressao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::consultaRomaneio;

// Lets gtest print a QString in a failure message as quoted UTF-8 text instead of its raw object
// bytes.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The query window's fields as typed for one server kind: dates as ddMMyyyy (01022024 is
// 01/02/2024), a type letter and a code for each bound, so the SELECT is expected to compare
// 'D00000' to 'D99999' and 'T00200' to 'T00300'.
InstantaneoConsulta Selecao(const QString &servidor)
{
    InstantaneoConsulta i;
    i.servidor = servidor;
    i.textos = {
        {Empresa, "01"},
        {Unidade, "01      "},
        {RomaneioInicial, "0000000012"},
        {RomaneioFinal, "9999999999"},
        {DataInicial, "01022024"},
        {DataFinal, "29022024"},
        {TipoEmpresaInicial, "D"},
        {CodigoEmpresaInicial, "00000"},
        {TipoEmpresaFinal, "D"},
        {CodigoEmpresaFinal, "99999"},
        {TipoTranspInicial, "T"},
        {CodigoTranspInicial, "00200"},
        {TipoTranspFinal, "T"},
        {CodigoTranspFinal, "00300"},
    };
    return i;
}

// A line as the recorder keeps it: the texts at their columns, trailing blanks cut.
QString Impressa(const LinhaImpressa &l)
{
    // Pairs each piece's column with its text so test::Colunas can lay the whole line out as one
    // comparable string.
    QList<std::pair<int, QString>> partes;
    for (const TrechoImpresso &t : l)
        partes.append({t.coluna, t.texto});
    return test::Colunas(partes);
}

}   // namespace

TEST(ConsultaRomaneio, TheSelectJoinsTypeAndCodeAndWritesTheDateBoundsForEveryServerKind)
{
    struct Caso {
        const char *servidor;
        const char *juncao;       // the concatenation of a type and its code
        const char *desde;        // the emission date's lower bound (01/02/2024 00:00:00)
        const char *ate;          // and its upper bound (29/02/2024 23:59:59)
    };
    const Caso casos[] = {
        {"SQLSERVER", "+", "'2024/02/01 00:00:00'", "'2024/02/29 23:59:59'"},
        {"SYBASESRV", "+", "'2024/02/01 00:00:00'", "'2024/02/29 23:59:59'"},
        {"ORACLE", "||", "TO_DATE('01022024 000000','DDMMYYYY HH24MISS')", "TO_DATE('29022024 235959','DDMMYYYY HH24MISS')"},
        {"SYBASEANY", "||", "DATETIME ('2024/02/01 00:00:00')", "DATETIME ('2024/02/29 23:59:59')"},
        {"SQLBASE", "||", "'2024-02-01-00.00.00'", "'2024-02-29-23.59.59'"},
        {"ACCESS", "||", "#02/01/2024 00:00:00#", "#02/29/2024 23:59:59#"},
        {"SQLITE", "||", "'2024-02-01'", "'2024-02-29 23:59:59'"},
        {"POSTGRESQL", "||", "TIMESTAMP '2024-02-01 00:00:00'", "TIMESTAMP '2024-02-29 23:59:59'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.servidor);
        // A fresh query object per kind, so nothing from the previous server kind can carry over
        // into this SQL text.
        const QString sql = ConsultaRomaneioCarga().principal(Selecao(QString::fromLatin1(c.servidor)));
        const QString j = QString::fromLatin1(c.juncao);
        // Each fragment must appear verbatim; only the concatenation sign and the date literals
        // change per kind, and SQLite's lower bound is the bare date while every other bound
        // carries a time.
        for (const QString &esperado :
             {QStringLiteral("ORDEMEXP.TIPO_DEPOSITANTE%1ORDEMEXP.DEPOSITANTE >= 'D00000' AND "
                             "ORDEMEXP.TIPO_DEPOSITANTE%1ORDEMEXP.DEPOSITANTE <= 'D99999'")
                  .arg(j),
              QStringLiteral("ORDEMEXP.TIPO_TRANS%1ORDEMEXP.TRANSPORTADORA >= 'T00200' AND "
                             "ORDEMEXP.TIPO_TRANS%1ORDEMEXP.TRANSPORTADORA <= 'T00300'")
                  .arg(j),
              QStringLiteral("ROMANEIO.ROMANEIO >= '0000000012' AND ROMANEIO.ROMANEIO <= '9999999999'"),
              QStringLiteral("ROMANEIO.DATA_EMISSAO >= ") + QString::fromLatin1(c.desde),
              QStringLiteral("ROMANEIO.DATA_EMISSAO <= ") + QString::fromLatin1(c.ate),
              QStringLiteral("ORDER BY ORDEMEXP.TIPO_DEPOSITANTE, ORDEMEXP.DEPOSITANTE, ORDEMEXP.TIPO_TRANS, "
                             "ORDEMEXP.TRANSPORTADORA, ORDEMEXP.NUMERO_NFF")})
            EXPECT_TRUE(sql.contains(esperado)) << esperado.toStdString() << "\n" << sql.toStdString();
        // The other kinds' concatenation never appears.
        EXPECT_FALSE(sql.contains(j == QLatin1String("+") ? QStringLiteral("||") : QStringLiteral("+"))) << sql.toStdString();
    }

    // Either date left empty leaves its side open; apostrophes typed never reach the text.
    InstantaneoConsulta i = Selecao(QStringLiteral("POSTGRESQL"));
    // An empty start date must drop the ">=" clause entirely while the end date's "<=" clause
    // stays.
    i.textos[DataInicial].clear();
    // A code holding an apostrophe; the check below only asserts that this exact text is absent
    // from the SQL.
    i.textos[CodigoTranspFinal] = QStringLiteral("0'3");
    const QString sql = ConsultaRomaneioCarga().principal(i);
    EXPECT_FALSE(sql.contains(QStringLiteral("ROMANEIO.DATA_EMISSAO >=")));
    EXPECT_TRUE(sql.contains(QStringLiteral("ROMANEIO.DATA_EMISSAO <= TIMESTAMP '2024-02-29 23:59:59'")));
    EXPECT_FALSE(sql.contains(QStringLiteral("0'3")));
}

TEST(ConsultaRomaneio, AnOrderPrintsFourLinesUnderItsColumnTitles)
{
    LinhaGrade linha;
    linha.tag = tag::Ordem;
    linha.textos = {QString(), QString(), QStringLiteral("0000091001"), QStringLiteral("C"), QStringLiteral("00100"),
                    QStringLiteral("CLIENTE CEM"), QStringLiteral("SP"), QStringLiteral("SÃO PAULO"),
                    QStringLiteral("1,234,567.89"), QStringLiteral("120"), QStringLiteral("3"),
                    QStringLiteral("12,345.678"), QStringLiteral("0.125")};
    // An order's grid row always yields exactly LinhasOrdem printed lines, checked before any
    // index into them.
    const std::vector<LinhaImpressa> linhas = LinhasOrdemRelatorio(linha);
    ASSERT_EQ(int(linhas.size()), LinhasOrdem);
    const QString primeira = Impressa(linhas[0]);
    // Each value ends where its title does (the header's first title line), right-aligned.
    struct Coluna {
        const char *valor;
        int fim;
    };
    // Each value's last column, the same as its title's below: for "120" ending at 105, mid(102,
    // 3) must be "120" and the character at index 101 a blank.
    const Coluna colunas[] = {{"1,234,567.89", 91}, {"120", 105}, {"3", 119}, {"12,345.678", 137}, {"0.125", 155}};
    for (const Coluna &c : colunas) {
        SCOPED_TRACE(c.valor);
        const QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(primeira.mid(c.fim - v.size(), v.size()), v);
        // The blank just before each value keeps it from running into the column to its left.
        EXPECT_EQ(primeira.at(c.fim - v.size() - 1), QLatin1Char(' '));
    }
    // The first line reaches the last column, 155, because its rightmost value ends there.
    EXPECT_EQ(primeira.size(), 155);
    // Number and "type-code name" sit in the left 70 columns; the numeric values start beyond
    // them.
    EXPECT_EQ(primeira.left(70).trimmed(), test::Colunas({{1, QStringLiteral("0000091001")}, {12, QStringLiteral("C-00100 CLIENTE CEM")}}));
    EXPECT_EQ(Impressa(linhas[1]), test::Colunas({{20, QStringLiteral("SP")}, {23, QStringLiteral("SÃO PAULO")}}));
    // The separator: 11 blanks then 144 underscores, 155 columns in all, the same width as the
    // values' line.
    EXPECT_EQ(Impressa(linhas[2]), QString(11, QLatin1Char(' ')) + QString(144, QLatin1Char('_')));
    // The fourth line is empty, a blank line between orders.
    EXPECT_EQ(Impressa(linhas[3]), QString());

    // The titles stand over the values: the header's title lines.
    const std::vector<LinhaImpressa> cab = CabecalhoRelatorio({QStringLiteral("00012"), QStringLiteral("DEPOSITANTE DOZE"),
                                                               QStringLiteral("00200"), QStringLiteral("TRANSPORTADORA A")});
    // Seven header lines: the depositor at 1, the carrier at 2, the column titles at 4, UF/city at
    // 5 and notes at 6; 0 and 3 are not checked here.
    ASSERT_EQ(cab.size(), 7u);
    EXPECT_EQ(Impressa(cab[1]), QStringLiteral("DEPOSITANTE   : 00012 DEPOSITANTE DOZE"));
    EXPECT_EQ(Impressa(cab[2]), QStringLiteral("TRANSPORTADORA: 00200 TRANSPORTADORA A"));
    const QString titulos = Impressa(cab[4]);
    for (const auto &[titulo, fim] : {std::pair{"VALOR NA NFF.", 91}, std::pair{"QTD. EM PROD.", 105}, std::pair{"VOLUMES", 119},
                                      std::pair{"PESO BRUTO", 137}, std::pair{"CUBAGEM", 155}})
        EXPECT_EQ(titulos.mid(fim - int(qstrlen(titulo)), int(qstrlen(titulo))), QString::fromLatin1(titulo));
    // The titles line is a single piece whose text is exactly 155 characters wide.
    EXPECT_EQ(cab[4].front().texto.size(), 155);
    EXPECT_EQ(Impressa(cab[5]), test::Colunas({{20, QStringLiteral("UF")}, {23, QStringLiteral("CIDADE")}}));
    EXPECT_EQ(Impressa(cab[6]), test::Colunas({{12, QStringLiteral("OBSERVAÇÕES")}}));
}

TEST(ConsultaRomaneio, TheTrailerIsReadAsWholeLinesOfTheCodePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PastaImpressao pasta(dir.path());
    // No file: no trailer. A folder that does not exist: none either.
    EXPECT_TRUE(LinhasRodape(pasta).isEmpty());
    // A folder path that does not exist must also give an empty trailer, not an error.
    EXPECT_TRUE(LinhasRodape(PastaImpressao(dir.filePath(QStringLiteral("nenhuma")))).isEmpty());

    // Longer than any printed line, to show the trailer's lines are kept whole rather than cut to
    // a width.
    const QString longa = QString(200, QLatin1Char('='));
    struct Caso {
        const char *nome;
        QByteArray bytes;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"CR LF, a blank line and a line of 200", paraCp1252(QStringLiteral("ASSINATURA DO MOTORISTA\r\n\r\nCONFERÊNCIA\r\n")) +
                                                       longa.toLatin1() + "\r\n",
         {QStringLiteral("ASSINATURA DO MOTORISTA"), QString(), QStringLiteral("CONFERÊNCIA"), longa}},
        {"LF and no end after the last", QByteArray("A\nB"), {QStringLiteral("A"), QStringLiteral("B")}},
        {"empty", QByteArray(), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Found whatever the letter case of its name.
        QFile f(dir.filePath(QStringLiteral("Romaneit.txt")));
        // Truncate makes each case replace the last one's bytes; the "empty" case leaves a
        // zero-length file, which must read as no lines.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // The same folder object is read again each time, so the file is looked up on each call,
        // not remembered from the first.
        EXPECT_EQ(LinhasRodape(pasta), c.linhas);
    }
}

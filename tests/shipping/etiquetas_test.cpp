// The label pieces without a database: the template reader, the placeholders, the label file's
// name and the print folder's files (case-free look-up, code page, exclusive creation).

#include "platform/Arquivos.h"
#include "platform/Cp1252.h"
#include "platform/Erro.h"
#include "shipping/Etiquetas.h"
#include "shipping/PastaImpressao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zq {
namespace {

using etiquetas::CamposModelo;
using etiquetas::DadosEtiqueta;
using etiquetas::PreencheCampo;

TEST(ModeloEtiqueta, FieldsAsTheCommaDelimitedInputReadsThem)
{
    struct Caso {
        const char *nome;
        QString texto;
        QStringList campos;
    };
    const Caso casos[] = {
        {"two fields", QStringLiteral("AB,CD\r\n"), {"AB", "CD"}},
        {"leading blanks dropped, trailing kept", QStringLiteral("  AB ,   CD\r\n"), {"AB ", "CD"}},
        {"quoted field holds its comma", QStringLiteral("\"A, B\",C\r\n"), {"A, B", "C"}},
        {"text after the closing quote passed over", QStringLiteral("\"A\"xy,B\r\n"), {"A", "B"}},
        {"empty line gives one empty field", QStringLiteral("A\r\n\r\nB\r\n"), {"A", "", "B"}},
        {"line without commas copied", QStringLiteral("^XA ^FO30 %DESCPRODUTO% ^FS\r\n"), {"^XA ^FO30 %DESCPRODUTO% ^FS"}},
        {"comma at the end of a line", QStringLiteral("A,\r\nB"), {"A", "", "B"}},
        {"LF and CR endings, last line unended", QStringLiteral("A\nB\rC"), {"A", "B", "C"}},
        {"accented text", deCp1252("EMISS\xc3O: %DATA_EMISSAO%\r\n"), {QStringLiteral("EMISSÃO: %DATA_EMISSAO%")}},
        {"empty template", QString(), {}},
    };
    // Each case's name is streamed into the failure message, so a failing row names itself; the
    // cases cover quoting, leading blanks, line endings, empty lines and empty input. For example,
    // "A,\r\nB" gives three fields: A, the empty field after the trailing comma, then B. An empty
    // template gives no fields at all, while an empty line inside a template gives one empty
    // field.
    for (const Caso &c : casos)
        EXPECT_EQ(CamposModelo(c.texto), c.campos) << c.nome;
}

TEST(ModeloEtiqueta, PlaceholdersFirstOfTheListOnlyAndCutToTheirWidths)
{
    // The item code is longer than 16 characters, so the %COD_PRODUTO% case shows a cut, while the
    // client name shows a cut at 26.
    DadosEtiqueta d;
    d.numeroNF = QStringLiteral("0000081001");
    d.emissao = QDate(2024, 3, 5);
    d.nomeCliente = QStringLiteral("SUPERMERCADO CENTRAL DE ABASTECIMENTO LTDA");
    d.descricao = QStringLiteral("ARROZ TIPO 1 5KG");
    d.codigoExterno = QStringLiteral("ARZ5            ");
    d.nomeTransportadora = QStringLiteral("RAPIDO");
    d.sequencia = 2;
    d.totalVolumes = 3;
    d.item = QStringLiteral("AD-ARROZ5KG-EXTRA-LONGO");
    struct Caso {
        const char *campo;
        QString esperado;
    };
    // Widths traced: the client name is cut to its first 26 characters, ending at "AB". The
    // description is padded with blanks to 55 and the carrier to 26. The item is cut to 16, ending
    // at "EXTR". The external code comes out as stored, trailing blanks kept. The emission date is
    // written as day/month/year with two-digit day and month.
    const Caso casos[] = {
        {"NF %NUMERO_NFF%.", QStringLiteral("NF 0000081001.")},
        {"%DATA_EMISSAO%", QStringLiteral("05/03/2024")},
        {"[%DESCCLIENTE%]", QStringLiteral("[SUPERMERCADO CENTRAL DE AB]")},
        {"%DESCPRODUTO%|", QStringLiteral("ARROZ TIPO 1 5KG").leftJustified(55) + QLatin1Char('|')},
        {"%EAN18PRODUTO%|", QStringLiteral("ARZ5            |")},
        {"%DESCTRANSP%|", QStringLiteral("RAPIDO                    |")},
        {"VOL %TOTALVOLUMES_OE%", QStringLiteral("VOL 2/3")},
        {"%COD_PRODUTO%|", QStringLiteral("AD-ARROZ5KG-EXTR|")},
        // Two in one field: only the first of the list, wherever it stands.
        {"%COD_PRODUTO% %DESCPRODUTO%", QStringLiteral("%COD_PRODUTO% ") + QStringLiteral("ARROZ TIPO 1 5KG").leftJustified(55)},
        // Only its first occurrence.
        {"%NUMERO_NFF%/%NUMERO_NFF%", QStringLiteral("0000081001/%NUMERO_NFF%")},
        // Lower case is not a placeholder.
        {"%numero_nff% %Descproduto%", QStringLiteral("%numero_nff% %Descproduto%")},
        {"SEM MARCADOR", QStringLiteral("SEM MARCADOR")},
    };
    // Each case's text is taken as UTF-8, and the case's text is streamed into the failure
    // message.
    for (const Caso &c : casos)
        EXPECT_EQ(PreencheCampo(QString::fromUtf8(c.campo), d), c.esperado) << c.campo;

    // The volume counts through "#,###".
    struct Contagem {
        int sequencia, total;
        const char *esperado;
    };
    // The volume count is the sequence, a slash, then the total, each grouped in thousands with a
    // dot. So 999 of 1000 reads "999/1.000", and numbers under 1000 carry no separator.
    for (const Contagem &c : {Contagem{1, 3, "1/3"}, Contagem{3, 3, "3/3"}, Contagem{999, 1000, "999/1.000"},
                              Contagem{1000, 1000, "1.000/1.000"}}) {
        d.sequencia = c.sequencia;
        d.totalVolumes = c.total;
        EXPECT_EQ(PreencheCampo(QStringLiteral("%TOTALVOLUMES_OE%"), d), QString::fromLatin1(c.esperado));
    }
    // No VNDADFIT row: the external code is empty.
    d.codigoExterno.clear();
    // An empty external code replaces the placeholder with nothing and adds no padding.
    EXPECT_EQ(PreencheCampo(QStringLiteral("EAN:%EAN18PRODUTO%."), d), QStringLiteral("EAN:."));
}

// The padded fields take their widths in the bytes the label file writes: an emoji is one "?",
// a flag two, and a cut never leaves half of one.
TEST(ModeloEtiqueta, PaddedFieldsTakeTheirWidthsInTheBytesWritten)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString bandeira = QString::fromUtf8("\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7");
    const QStringList textos = {
        QStringLiteral("BIA SOUZA"),
        QStringLiteral("JOÃO AÇÚCAR"),
        QStringLiteral("BIA ") + emoji + QStringLiteral(" SOUZA"),
        emoji + emoji + emoji,
        bandeira + QStringLiteral(" BR"),
        QString(25, QLatin1Char('X')) + emoji + QStringLiteral("FIM"),   // the emoji on the 26th place
        QString(15, QLatin1Char('X')) + emoji + QStringLiteral("FIM"),   // on the item's 16th
        QString(60, QLatin1Char('Y')) + emoji,
    };
    // Each padded placeholder with its width: client and carrier 26, description 55, item 16.
    const struct {
        const char *marcador;
        int largura;
    } campos[] = {{"%DESCCLIENTE%", 26}, {"%DESCPRODUTO%", 55}, {"%DESCTRANSP%", 26}, {"%COD_PRODUTO%", 16}};
    // For every text and every padded placeholder, the filled value converted to the code page
    // must be exactly its width plus the "|" byte. This shows padding and cutting are counted
    // after conversion, where each character the code page lacks becomes "?".
    for (const QString &t : textos) {
        DadosEtiqueta d;
        d.nomeCliente = d.descricao = d.nomeTransportadora = d.item = t;
        for (const auto &c : campos) {
            const QString valor = PreencheCampo(QString::fromLatin1(c.marcador) + QLatin1Char('|'), d);
            const QByteArray bytes = paraCp1252Substituindo(valor);
            EXPECT_EQ(bytes.size(), c.largura + 1) << c.marcador << " " << t.toStdString();
            EXPECT_TRUE(bytes.endsWith('|'));
        }
    }
    // Cuts exactly at the emoji: 25 X plus the emoji fill the client's 26 places, and 15 X plus
    // the emoji fill the item's 16. So the emoji is kept whole, written as one "?", rather than
    // split or dropped.
    DadosEtiqueta d;
    d.nomeCliente = textos[5];
    d.item = textos[6];
    EXPECT_EQ(PreencheCampo(QStringLiteral("%DESCCLIENTE%"), d), QString(25, QLatin1Char('X')) + emoji);
    EXPECT_EQ(PreencheCampo(QStringLiteral("%COD_PRODUTO%"), d), QString(15, QLatin1Char('X')) + emoji);
}

// The base name is "ET" followed by day, month, hour and minute, two digits each; the year and
// seconds are dropped. So 15 March at 14:07:59 gives ET15031407.
TEST(ModeloEtiqueta, LabelFileNameTakesDayMonthHourMinute)
{
    EXPECT_EQ(etiquetas::BaseArquivoEtiquetas(QDate(2024, 3, 15), QTime(14, 7, 59)), QStringLiteral("ET15031407"));
    EXPECT_EQ(etiquetas::BaseArquivoEtiquetas(QDate(2024, 12, 1), QTime(0, 0)), QStringLiteral("ET01120000"));
}

TEST(PastaImpressao, FilesFoundInAnyCaseAndTextInTheCodePage)
{
    // A folder is valid only when it exists as a directory: an empty path, a missing path and a
    // file path are all refused.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PastaImpressao pasta(dir.path());
    EXPECT_TRUE(pasta.valida());
    EXPECT_FALSE(PastaImpressao(QString()).valida());
    EXPECT_FALSE(PastaImpressao(dir.filePath(QStringLiteral("nenhuma"))).valida());
    {
        // The file is created in lower case, so the upper-case look-ups below must match it
        // regardless of letter case.
        QFile f(dir.filePath(QStringLiteral("romaneit.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These are raw code-page bytes, not UTF-8, so the text leTexto returns shows its
        // code-page conversion.
        f.write("CONFER\xcaNCIA\r\n");
    }
    EXPECT_FALSE(PastaImpressao(dir.filePath(QStringLiteral("romaneit.txt"))).valida()) << "a file is no folder";
    // localiza returns the path with the name as it is on disk, not as asked; a name not found
    // gives an empty string.
    EXPECT_EQ(pasta.localiza(QStringLiteral("ROMANEIT.TXT")), dir.filePath(QStringLiteral("romaneit.txt")));
    EXPECT_EQ(pasta.leTexto(QStringLiteral("ROMANEIT.TXT")), QStringLiteral("CONFERÊNCIA\r\n"));
    EXPECT_EQ(pasta.localiza(QStringLiteral("MODETIQT.TXT")), QString());
    // Reading a missing file throws ErroExecucao numbered ErroArquivoNaoEncontrado. The
    // ADD_FAILURE catches a call that returns instead of throwing.
    try {
        pasta.leTexto(QStringLiteral("MODETIQT.TXT"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), ErroArquivoNaoEncontrado);
    }
    // caminho only joins the folder and the name as given, keeping its case, without looking on
    // disk.
    EXPECT_EQ(pasta.caminho(QStringLiteral("X.TXT")), dir.path() + QStringLiteral("/X.TXT"));
    // A character the code page lacks becomes "?"; the rest stays.
    EXPECT_EQ(paraCp1252Substituindo(QStringLiteral("Ação → 5€ 😀")), QByteArray("A\xe7\xe3o ? 5\x80 ?"));
}

TEST(PastaImpressao, NewFilesAreExclusiveWithOrdinaryPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PastaImpressao pasta(dir.path());
    // A 022 mask makes the permission check at the end predictable. The previous mask is restored
    // after the files are created.
    const mode_t antes = umask(022);
    {
        ArquivoTexto a = pasta.criaNovo(QStringLiteral("ET15031407"), QStringLiteral(".TXT"));
        // The line is checked below: written in the code page and ended with CR LF.
        a.escreveLinha(QStringLiteral("É"));
        a.fecha();
        EXPECT_EQ(a.caminho(), dir.filePath(QStringLiteral("ET15031407.TXT")));
    }
    // Taken in another letter case counts as taken.
    QFile(dir.filePath(QStringLiteral("et15031407_2.txt"))).open(QIODevice::WriteOnly);
    ArquivoTexto b = pasta.criaNovo(QStringLiteral("ET15031407"), QStringLiteral(".TXT"));
    EXPECT_EQ(b.caminho(), dir.filePath(QStringLiteral("ET15031407_3.TXT")));
    b.fecha();
    umask(antes);
    QFile primeiro(dir.filePath(QStringLiteral("ET15031407.TXT")));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(primeiro.readAll(), QByteArray("\xc9\r\n"));
    // Under the 022 mask, a file created by criaNovo must be readable by group and others.
    const QFileDevice::Permissions p = QFile::permissions(b.caminho());
    EXPECT_TRUE(p & QFileDevice::ReadGroup);
    EXPECT_TRUE(p & QFileDevice::ReadOther);
}

}   // namespace
}   // namespace zq

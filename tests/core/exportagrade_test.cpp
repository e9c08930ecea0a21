// The export of a result grid: the cell rules, both layouts, the "sep=" line, accents, quoting
// and the file as written.

#include "Impressao.h"

#include "core/reports/ExportaGrade.h"
#include "core/grid/Grade.h"
#include "platform/Arquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zq;

namespace {

struct Celula {
    QString texto;
    int alinhamento;
};

// A grid held in memory: rows of cells and the column widths in twips.
class GradeTeste : public GradeExportavel
{
public:
    QList<QList<Celula>> celulas;
    QList<int> larguras;

    int linhas() const override { return int(celulas.size()); }
    int colunas() const override { return int(larguras.size()); }
    QString texto(int l, int c) const override { return celulas[l][c].texto; }
    int alinhamento(int l, int c) const override { return celulas[l][c].alinhamento; }
    int largura(int c) const override { return larguras[c]; }
};

// Columns: 0 code (left), 1 hidden key, 2 description (left), 3 quantity (right),
// 4 alignment 0 under a right-aligned row 1, 5 alignment 0 under a left-aligned row 1.
GradeTeste gradeConsulta()
{
    GradeTeste g;
    g.larguras = {1500, 0, 1500, 1000, 250, 99};
    g.celulas = {
        {{"Código", 1}, {"Chave", 1}, {"Descrição", 4}, {"Quantidade", 7}, {"Vl", 0}, {"Obs", 0}},
        {{"001", 1}, {"20240101", 1}, {"Caixa média", 1}, {"1.234,500", 7}, {"9", 7}, {"a", 1}},
        {{"002", 1}, {"20240102", 1}, {"Descrição muito longa demais", 1}, {"12.345.678.901,000", 7}, {"12", 0}, {"b", 0}},
    };
    return g;
}

}   // namespace

TEST(ExportaGrade, CellClassesByAlignmentAndPlace)
{
    GradeTeste g;
    g.larguras = {100, 100, 100};
    g.celulas = {
        {{"", 0}, {"", 0}, {"", 7}},
        {{"", 7}, {"", 9}, {"", 1}},
        {{"", 3}, {"", 0}, {"", 0}},
        {{"", 0}, {"", 5}, {"", 2}},
    };
    const struct {
        int linha, coluna;
        ClasseCelula classe;
    } casos[] = {
        {0, 0, ClasseCelula::Esquerda},            // 0 in row 0
        {0, 1, ClasseCelula::Esquerda},            // 0 in row 0, whatever row 1 holds
        {0, 2, ClasseCelula::Direita},             // 7
        {1, 0, ClasseCelula::Direita},             // 7 in column 0
        {1, 1, ClasseCelula::Direita},             // 9 general
        {1, 2, ClasseCelula::EsquerdaComBranco},   // 1 outside column 0
        {2, 0, ClasseCelula::Esquerda},            // 3 in column 0
        {2, 1, ClasseCelula::Direita},             // 0 under row 1's 9
        {2, 2, ClasseCelula::EsquerdaComBranco},   // 0 under row 1's 1
        {3, 0, ClasseCelula::Esquerda},            // 0 in column 0
        {3, 1, ClasseCelula::EsquerdaComBranco},   // 5
        {3, 2, ClasseCelula::EsquerdaComBranco},   // 2
    };
    for (const auto &c : casos)
        EXPECT_EQ(ClasseDaCelula(g, c.linha, c.coluna), c.classe) << c.linha << "," << c.coluna;
}

TEST(ExportaGrade, FixedLayoutByColumnWidthsWithoutHiddenColumns)
{
    const QStringList linhas = LinhasExportacao(gradeConsulta(), {}, QStringLiteral("C:/DADOS.CSV"));
    // Widths: 1500 twips -> 19, 1000 -> 14, 250 -> 6, 99 -> 4.
    const QStringList esperado = {
        QStringLiteral("Código             ") + QStringLiteral(" Descrição          ") + QStringLiteral("    Quantidade")
            + QStringLiteral("Vl    ") + QStringLiteral("Obs "),
        QStringLiteral("001                ") + QStringLiteral(" Caixa média        ") + QStringLiteral("     1.234,500")
            + QStringLiteral("     9") + QStringLiteral(" a   "),
        QStringLiteral("002                ") + QStringLiteral(" Descrição muito lon") + QStringLiteral("45.678.901,000")
            + QStringLiteral("    12") + QStringLiteral(" b   "),
    };
    EXPECT_EQ(linhas, esperado);
}

TEST(ExportaGrade, TheCornerCellIsAlwaysLeftInTheFixedLayout)
{
    GradeTeste g;
    g.larguras = {200, 200};
    g.celulas = {{{"Nº", 7}, {"Total", 7}}, {{"1", 7}, {"2", 7}}};
    EXPECT_EQ(LinhasExportacao(g, {}, QStringLiteral("x.txt")),
              (QStringList{QStringLiteral("Nº     Total"), QStringLiteral("     1     2")}));
}

TEST(ExportaGrade, DelimitedLayoutAndTheSepLine)
{
    const struct {
        const char *arquivo;
        const char *delimitador;
        bool sep;
    } casos[] = {
        {"/tmp/DADOS.CSV", ";", true},
        {"/tmp/dados.csv", ";", true},
        {"/tmp/DADOS.TXT", ";", false},
        {"/tmp/DADOS.CSV", "", false},   // fixed layout: no "sep=" line
        {"/tmp/DADOS.TXT", "|", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        OpcoesExportacao op;
        op.delimitador = QString::fromUtf8(c.delimitador);
        const QStringList linhas = LinhasExportacao(gradeConsulta(), op, QString::fromUtf8(c.arquivo));
        ASSERT_EQ(linhas.size(), c.sep ? 4 : 3);
        if (c.sep) {
            EXPECT_EQ(linhas[0], QStringLiteral("sep=;"));
        }
        if (op.delimitador == QStringLiteral(";")) {
            const int i = c.sep ? 1 : 0;
            EXPECT_EQ(linhas[i], QStringLiteral("Código; Descrição;Quantidade;Vl;Obs;"));
            EXPECT_EQ(linhas[i + 1], QStringLiteral("001; Caixa média;1.234,500;9; a;"));
            EXPECT_EQ(linhas[i + 2], QStringLiteral("002; Descrição muito longa demais;12.345.678.901,000;12; b;"));
        }
    }
}

TEST(ExportaGrade, AccentsRemovedFromEveryCellOrKept)
{
    OpcoesExportacao op;
    op.delimitador = QStringLiteral(";");
    GradeTeste g;
    g.larguras = {100, 100};
    g.celulas = {{{"Descrição", 1}, {"Ação", 1}}, {{"Açúcar Ümido", 1}, {"ÃÉÍÕÚ ñÑ çÇ ~´^`¨", 1}}};
    op.semAcentos = true;
    EXPECT_EQ(LinhasExportacao(g, op, QStringLiteral("a.txt")),
              (QStringList{QStringLiteral("Descricao; Acao;"), QStringLiteral("Acucar Umido; AEIOU nN cC      ;")}));
    op.semAcentos = false;
    EXPECT_EQ(LinhasExportacao(g, op, QStringLiteral("a.txt"))[1], QStringLiteral("Açúcar Ümido; ÃÉÍÕÚ ñÑ çÇ ~´^`¨;"));
}

TEST(ExportaGrade, DelimitedCellsThatWouldShiftColumnsAreQuoted)
{
    OpcoesExportacao op;
    op.delimitador = QStringLiteral(";");
    GradeTeste g;
    g.larguras = {100, 100, 100, 100};
    g.celulas = {
        {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 7}},
        {{"x;y", 1}, {"diz \"oi\"", 1}, {"linha1\nlinha2", 1}, {"1;5", 7}},
    };
    EXPECT_EQ(LinhasExportacao(g, op, QStringLiteral("a.csv"))[2],
              QStringLiteral("\"x;y\";\" diz \"\"oi\"\"\";\" linha1\nlinha2\";\"1;5\";"));
    // In the fixed layout a line break is a blank.
    EXPECT_EQ(LinhasExportacao(g, {}, QStringLiteral("a.txt"))[1],
              QStringLiteral("x;y  ") + QStringLiteral(" diz \"") + QStringLiteral(" linha") + QStringLiteral("  1;5"));
}

TEST(ExportaGrade, WritesAnsiTextWithCrLfAndReplacesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("DADOS.CSV"));
    QString erro;
    ASSERT_TRUE(GravaArquivoTexto(arquivo, {QStringLiteral("sep=;"), QStringLiteral("Ação;€ 5;→;")}, &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("sep=;\r\nA\xE7\xE3o;\x80 5;?;\r\n"));
    f.close();

    ASSERT_TRUE(GravaArquivoTexto(arquivo, {QStringLiteral("novo")}, &erro));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("novo\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DADOS.CSV")});
}

// The export writes one "?" for each character its code page lacks, as the label file does: a
// character beyond U+FFFF (two UTF-16 halves) too, and a lone half of broken text.
TEST(ExportaGrade, OneQuestionMarkPerCharacterBeyondTheCodePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("DADOS.TXT"));
    struct Caso {
        const char *nome;
        QString linha;
        QByteArray bytes;   // without the CR LF
    };
    const Caso casos[] = {
        {"an emoji", QString::fromUtf8("Caixa \xF0\x9F\x93\xA6 1"), QByteArray("Caixa ? 1")},
        {"two emoji", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80;x"), QByteArray("??;x")},
        {"a lone half", QStringLiteral("a") + QChar(char16_t(0xD83D)) + QStringLiteral(";b"), QByteArray("a?;b")},
        {"the 16-bit range", QStringLiteral("S\u00e3o \u2192 \u20BD"), QByteArray("S\xE3o ? ?")},
    };
    for (const Caso &c : casos) {
        QString erro;
        ASSERT_TRUE(GravaArquivoTexto(arquivo, {c.linha}, &erro)) << c.nome << ": " << erro.toStdString();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes + "\r\n") << c.nome;
    }
}

// Whoever reads the fixed-width file by positions (the next system, a spreadsheet's import) finds
// every column where its title starts, whatever the cells hold: the widths count the bytes the
// code page writes, one per character, an emoji or a lone half included.
TEST(ExportaGrade, EveryFixedWidthLineHasTheSameBytesAndEachColumnItsPlace)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString bandeira = QString::fromUtf8("\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7");
    const QString metade(QChar(char16_t(0xD83D)));
    const QStringList textos = {
        QStringLiteral("BIA SOUZA"),
        QStringLiteral("JOÃO AÇÚCAR"),
        QStringLiteral("BIA ") + emoji + QStringLiteral(" SOUZA"),
        emoji + emoji + emoji + QStringLiteral(" TRES"),
        bandeira + QStringLiteral(" BRASIL"),
        QStringLiteral("META") + metade + QStringLiteral("DE"),
        QStringLiteral("ABCDEFGHIJKLMNOPQR") + emoji + QStringLiteral("Z"),   // the emoji on the 19th place
        QStringLiteral("ABCDEFGHIJKLMNOPQRS") + emoji,                        // the emoji past the width
    };
    // Columns: the name (1500 twips, 19 places), "M" and the name again (19 places after a blank),
    // a right-aligned marker (1000 twips, 14 places) ending in the name.
    GradeTeste g;
    g.larguras = {1500, 1500, 1000};
    g.celulas = {{{"Nome", 1}, {"Outro", 1}, {"Marca", 7}}};
    for (int i = 0; i < textos.size(); ++i)
        g.celulas.append({{textos[i], 1}, {QStringLiteral("M") + textos[i], 1}, {QStringLiteral("%1").arg(i) + emoji, 7}});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("DADOS.TXT"));
    QString erro;
    ASSERT_TRUE(GravaArquivoTexto(arquivo, LinhasExportacao(g, {}, arquivo), &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.takeLast(), QByteArray());
    ASSERT_EQ(linhas.size(), textos.size() + 1);
    EXPECT_EQ(linhas[0], QByteArray("Nome                Outro                       Marca\r"));
    for (int i = 0; i < textos.size(); ++i) {
        const QByteArray &l = linhas[i + 1];
        const std::string caso = textos[i].toStdString();
        EXPECT_EQ(l.size(), linhas[0].size()) << caso;
        EXPECT_EQ(l.mid(19, 2), QByteArray(" M")) << caso;
        EXPECT_EQ(l.mid(39, 14), QByteArray::number(i).rightJustified(13, ' ') + '?') << caso;
    }
    // What a cut keeps: the emoji on the last place whole, the one past the width left out.
    EXPECT_EQ(linhas[7].left(19), QByteArray("ABCDEFGHIJKLMNOPQR?"));
    EXPECT_EQ(linhas[8].left(19), QByteArray("ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(linhas[3].left(19), QByteArray("BIA ? SOUZA        "));
}

TEST(ExportaGrade, AFolderThatDoesNotExistWritesNothing)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("nao/existe/DADOS.TXT"));
    QString erro;
    EXPECT_FALSE(GravaArquivoTexto(arquivo, {QStringLiteral("x")}, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo));
}

// A name as long as the system allows (255 characters) is saved whole over the old file: the
// temporary beside it has a short name of its own. A folder is refused in the program's words.
// (A save that fails half-way keeps the old file: tests/platform/gravacao_inteira_test.cpp.)
TEST(ExportaGrade, ALongNameIsSavedAndAFolderIsRefused)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QString(251, QLatin1Char('x')) + QStringLiteral(".TXT"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo\r\n");
    f.close();
    QString erro;
    EXPECT_TRUE(GravaArquivoTexto(arquivo, {QStringLiteral("novo")}, &erro)) << erro.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("novo\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PASTA.TXT")));
    EXPECT_FALSE(GravaArquivoTexto(dir.filePath(QStringLiteral("PASTA.TXT")), {QStringLiteral("x")}, &erro));
    EXPECT_EQ(erro, TextoFalhaGravacaoArquivo.arg(dir.filePath(QStringLiteral("PASTA.TXT")), TextoNomeDePasta));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("PASTA.TXT"))).isEmpty());
}

TEST(ExportaGrade, ReadsAResultGridAsItWasFilled)
{
    Grade g;
    g.setRows(3);
    g.setCols(3);
    const struct {
        int l, c, a;
        const char *t;
    } celulas[] = {
        {0, 0, 1, "Item"}, {0, 1, 1, "Chave"}, {0, 2, 4, "Saldo"},
        {1, 0, 1, "A1"},   {1, 1, 1, "k1"},    {1, 2, 7, "10,000"},
        {2, 0, 1, "B2"},   {2, 1, 1, "k2"},    {2, 2, 7, "2,500"},
    };
    for (const auto &c : celulas) {
        g.setTextMatrix(c.l, c.c, QString::fromUtf8(c.t));
        g.setCellAlignment(c.l, c.c, c.a);
    }
    g.setColWidth(0, 600);
    g.setColWidth(1, 0);   // a sort key: hidden
    g.setColWidth(2, 900);
    OpcoesExportacao op;
    EXPECT_EQ(LinhasExportacao(LeituraGrade(g), op, QStringLiteral("a.txt")),
              (QStringList{QStringLiteral("Item      ") + QStringLiteral(" Saldo        "),
                           QStringLiteral("A1        ") + QStringLiteral("       10,000"),
                           QStringLiteral("B2        ") + QStringLiteral("        2,500")}));
    op.delimitador = QStringLiteral("\t");
    EXPECT_EQ(LinhasExportacao(LeituraGrade(g), op, QStringLiteral("a.csv")).first(), QStringLiteral("sep=\t"));
}

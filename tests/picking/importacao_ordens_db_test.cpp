// The order import on both engines: one file and a folder, the checks and their texts, one
// transaction per file, renames that never replace a file, failed look-ups, two stations
// importing one invoice, and files mutated at random.

#include "ArquivoOrdens.h"
#include "FuzzOrdens.h"
#include "ImpressaoTexto.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "picking/ImportacaoOrdens.h"
#include "platform/Termino.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <utility>

using namespace zq;
using namespace zq::test;

namespace {

// Fixture for the order-import tests: each test starts from a cleared session, a base schema, one
// depositor (00012) with client C-00100, carrier 00200 and three items, and an empty folder. Each
// run is driven through its own ImportacaoOrdens.
class ImportacaoTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because every step below uses its tdb and db.
        DbTest::SetUp();
        // The session is shared process-wide, so it is cleared on entry and again in TearDown;
        // otherwise one test's settings would reach the next.
        sessao().limpa();
        sessao().ServidorDados = tdb->serverKind();
        // The expected numbers below, such as ITEM1's weight "5.000" read back as 5, are written
        // with a point, so the separator is fixed to it.
        sessao().SeparadorDecimal = QStringLiteral(".");
        // Ending the program only bumps a counter here, so a path that would end the run fails
        // TearDown's check instead of killing the test runner.
        defineFimPrograma([this] { ++fins; });
        tdb->runScript(*db, sourcePath(QStringLiteral("schema/demo/00_base.sql")));   // the clock row
        // ITEM3 gets an empty weight, so it has no VNDADFIT row; OneInvoiceWritesItsOrderAndLines
        // relies on that to read its net weight as zero.
        ConstrutorOrdens(*db, tdb->serverKind())
            .depositante(QStringLiteral("00012"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"))
            .transportadora(QStringLiteral("00200"))
            .item(QStringLiteral("ITEM1"), QStringLiteral("5.000"))
            .item(QStringLiteral("ITEM2"), QStringLiteral("2.500"))
            .item(QStringLiteral("ITEM3"), QString());   // no VNDADFIT row
        // Each test gets its own folder under the test database's temporary path, so files and
        // renames never mix between tests.
        pasta = tdb->tempPath(QStringLiteral("pasta"));
        QDir().mkpath(pasta);
    }

    void TearDown() override
    {
        // The counter is checked before the hook is removed, so an end requested during TearDown's
        // own steps still counts.
        EXPECT_EQ(fins, 0) << "the import ended the program";
        // The hook captures 'this'; it is removed so it cannot outlive the fixture.
        defineFimPrograma({});
        sessao().limpa();
        DbTest::TearDown();
    }

    // The matricula, IMPORTA unless given, is what ORDEMEXP later shows in MATR_EMISSAO_OE and
    // MATR_IMPORTA_OE.
    PostoEstoque posto(dao::Database &banco, const QString &matricula = QStringLiteral("IMPORTA"))
    {
        return PostoEstoque(banco, QStringLiteral("01"), matricula, tdb->serverKind());
    }

    // A run on the fixture's connection; the texts land in 'textos'.
    ResumoImportacao importa(const QString &arquivo = {})
    {
        // A new importer on every call, so only the database and the folder carry state from one
        // run to the next.
        ImportacaoOrdens imp(posto(*db), QStringLiteral("01"), QStringLiteral("00012"));
        // Texts and report texts are appended in pairs, so relatorio.first() belongs to the same
        // occurrence as textos.first().
        imp.saida = [this](const Ocorrencia &o) { textos << o.texto; relatorio << o.relatorio; };
        // An empty name runs the whole folder, as AcceptedFileShapes and ARenameNeverReplacesAFile
        // do.
        return imp.executa(pasta, arquivo);
    }

    void grava(const QString &nome, const ArquivoOrdens &a) { a.grava(QDir(pasta).filePath(nome)); }
    // Raw bytes are for shapes ArquivoOrdens will not build, such as an empty file; the ASSERT
    // only leaves this helper, not the test.
    void grava(const QString &nome, const QByteArray &b)
    {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // Only files, sorted by name, so comparisons with a fixed list do not depend on the file
    // system's order.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
    // A named run shows its file's whole path upper-cased, so the expected texts are built the
    // same way.
    QString caminho(const QString &nome) const { return (pasta + QLatin1Char('/') + nome).toUpper(); }
    // This is the line only for a format rejection; an invoice already imported gives a different
    // tail, as AnInvoiceOfAnotherFileRejectsTheFileAndLeavesThatOrder shows.
    QString erroNoArquivo(const QString &nome) const
    {
        return QStringLiteral("Erro no arquivo: ") + caminho(nome) + QStringLiteral(" Formato Invalido - Renomeado para .ERR");
    }
    // The path and "Processado " meet with no space between them, and a trailing space follows,
    // exactly as the import writes them.
    QString processado(const QString &nome) const { return QStringLiteral("Arquivo ") + caminho(nome) + QStringLiteral("Processado "); }

    // A P1 of the fixture's client and carrier, and a P2 of it.
    static P1Arquivo cab(const QString &nota)
    {
        P1Arquivo p;
        p.nota = nota;
        return p;
    }
    static P2Arquivo lin(const QString &nota, const QString &linha, const QString &item = QStringLiteral("ITEM1"),
                         long long milesimos = 1000)
    {
        P2Arquivo p;
        p.nota = nota;
        p.linha = linha;
        p.item = item;
        // Quantities are given in thousandths: 1000 is one unit, and 12345 gives the 12.345 that
        // QUANTIDADE_OE is checked against.
        p.quantidade = ArquivoOrdens::milesimos(milesimos);
        return p;
    }
    // One P1 per number, each followed by 'linhas' P2 lines numbered from 1, odd lines ITEM1 and
    // even ITEM2; with the default two lines, three invoices give six lines.
    static ArquivoOrdens notas(const QStringList &numeros, int linhas = 2)
    {
        ArquivoOrdens a;
        for (const QString &n : numeros) {
            a.p1(cab(n));
            for (int l = 1; l <= linhas; ++l)
                a.p2(lin(n, QString::number(l), l % 2 ? QStringLiteral("ITEM1") : QStringLiteral("ITEM2")));
        }
        return a;
    }

    QString kind() const { return tdb->serverKind(); }

    // The tests read the boxes' texts through 'caixas' and most expect none to be shown.
    ScriptedMessages caixas;
    int fins = 0;
    QString pasta;
    QStringList textos;
    QStringList relatorio;
};

TEST_F(ImportacaoTest, OneInvoiceWritesItsOrderAndLines)
{
    // Leading blanks in the header's number and none in the line's: both reach the tables as
    // 0000123456, so the header-line comparison matches and no rejection follows.
    P1Arquivo p1 = cab(QStringLiteral("   123456"));
    p1.cliente = QStringLiteral("100");
    p1.emissao = QStringLiteral("20240229");
    // An empty redispatch is stored as "00000" under type T, as checked below.
    p1.redespacho = QString();
    p1.endereco = QStringLiteral("1");
    // Line " 7" is stored as "07" in both LINHA_OE and LINHA_NFF.
    P2Arquivo a = lin(QStringLiteral("123456"), QStringLiteral(" 7"), QStringLiteral("ITEM1"), 12345);
    // The value is read with two decimals: 000000012345 becomes 123.45.
    a.valor = QStringLiteral("000000012345");
    a.aplicacao = QStringLiteral("CC-01");
    P2Arquivo b = lin(QStringLiteral("123456"), QStringLiteral("8"), QStringLiteral("ITEM3"), 1);
    // A non-numeric value does not reject the line.
    b.valor = QStringLiteral("ABCDEFGHIJKL");
    grava(QStringLiteral("nf1.txt"), ArquivoOrdens().p1(p1).p2(a).p2(b));

    const ResumoImportacao r = importa(QStringLiteral("nf1.txt"));

    EXPECT_EQ(r.certos, 1);
    EXPECT_EQ(r.rejeitados, 0);
    EXPECT_EQ(textos, (QStringList{processado(QStringLiteral("nf1.txt")), QStringLiteral("Opções processadas")}));
    // The accepted file keeps its base name, upper-cased, with the extension .OKK.
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("NF1.OKK")});
    EXPECT_TRUE(caixas.shown.isEmpty()) << qPrintable(caixas.texts().join('\n'));

    dao::Recordset o = db->openRecordset(QStringLiteral("SELECT * FROM ORDEMEXP"));
    ASSERT_EQ(o.recordCount(), 1);
    EXPECT_EQ(o.text("EMPRESA"), QStringLiteral("01"));
    EXPECT_EQ(o.text("UNIDADE").trimmed(), QStringLiteral("01"));
    EXPECT_EQ(o.text("TIPO_DEPOSITANTE"), QStringLiteral("D"));
    EXPECT_EQ(o.text("DEPOSITANTE"), QStringLiteral("00012"));
    // The order number is the depositor followed by the invoice's last five digits: "00012" +
    // "23456" gives 0001223456.
    EXPECT_EQ(o.text("NUMERO_OE"), QStringLiteral("0001223456"));
    EXPECT_EQ(o.text("NUMERO_NFF"), QStringLiteral("0000123456"));
    EXPECT_EQ(o.text("TIPO_EMPRESA"), QStringLiteral("C"));
    EXPECT_EQ(o.text("COD_EMPRESA"), QStringLiteral("00100"));
    EXPECT_EQ(o.text("TIPO_TRANS"), QStringLiteral("T"));
    EXPECT_EQ(o.text("TRANSPORTADORA"), QStringLiteral("00200"));
    EXPECT_EQ(o.text("TIPO_REDES"), QStringLiteral("T"));
    EXPECT_EQ(o.text("REDESPACHO"), QStringLiteral("00000"));
    // leftJustified only pads, so the check holds whether the column comes back as "1" or "1 ".
    EXPECT_EQ(o.text("END_ENTR_PEDIDO").leftJustified(2), QStringLiteral("1 "));
    EXPECT_EQ(o.text("MATR_EMISSAO_OE").trimmed(), QStringLiteral("IMPORTA"));
    EXPECT_EQ(o.text("MATR_IMPORTA_OE").trimmed(), QStringLiteral("IMPORTA"));
    EXPECT_EQ(o.value("DATA_EMISSAO_OE").toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(o.value("DATA_IMPORTA_OE").toDateTime().isValid());
    EXPECT_EQ(o.text("MATR_ENCERRA_OE").trimmed(), QString());
    EXPECT_EQ(o.text("LOCAL_ESTOQUE").trimmed(), QString());
    // Padding to one character makes an empty read and a blank status compare alike.
    EXPECT_EQ(o.text("STATUS_OE").leftJustified(1), QStringLiteral(" "));
    EXPECT_TRUE(o.isNull("DATA_ENCERRA_OE"));

    dao::Recordset l = db->openRecordset(QStringLiteral("SELECT * FROM ORDEMEXPNF ORDER BY LINHA_OE"));
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.text("NUMERO_OE"), QStringLiteral("0001223456"));
    EXPECT_EQ(l.text("LINHA_OE"), QStringLiteral("07"));
    EXPECT_EQ(l.text("LINHA_NFF"), QStringLiteral("07"));
    EXPECT_EQ(l.text("COD_ITEM").trimmed(), QStringLiteral("ITEM1"));
    // The net weight is ITEM1's unit weight (5), not multiplied by the line's quantity of 12.345.
    EXPECT_EQ(Decimal::deValor(l.value("PESO_LIQ_ITEM")), Decimal(5));
    EXPECT_EQ(Decimal::deValor(l.value("QUANTIDADE_OE")), Decimal::deUnidades(12345, 3));
    EXPECT_EQ(Decimal::deValor(l.value("VALOR_LINHA_NFF")), Decimal::deUnidades(12345, 2));
    EXPECT_EQ(l.text("APLICACAO").trimmed(), QStringLiteral("CC-01"));
    EXPECT_EQ(l.text("NUMERO_PEDIDO").trimmed(), QString());
    l.moveNext();
    EXPECT_EQ(l.text("LINHA_OE"), QStringLiteral("08"));
    EXPECT_EQ(Decimal::deValor(l.value("PESO_LIQ_ITEM")), Decimal());   // no VNDADFIT row
    EXPECT_EQ(Decimal::deValor(l.value("QUANTIDADE_OE")), Decimal::deUnidades(1, 3));
    EXPECT_EQ(Decimal::deValor(l.value("VALOR_LINHA_NFF")), Decimal());   // letters read as 0
}

// Three invoices in one file give three orders, each with a blank status, and six lines, all from
// one file run.
TEST_F(ImportacaoTest, ThreeInvoicesGiveThreeImportedOrders)
{
    grava(QStringLiteral("tres.txt"), notas({QStringLiteral("0000000001"), QStringLiteral("0000000002"), QStringLiteral("0000000003")}));
    importa(QStringLiteral("tres.txt"));
    EXPECT_EQ(ContaOrdens(*db), 3);
    EXPECT_EQ(ContaOrdens(*db, QStringLiteral(" ")), 3);
    EXPECT_EQ(ContaLinhasOrdens(*db), 6);
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("TRES.OKK")});
}

// The first two invoices are valid, yet nothing is written: the file is one transaction, and the
// bad item in the third rolls back all three.
TEST_F(ImportacaoTest, ABadItemInTheThirdInvoiceWritesNothing)
{
    ArquivoOrdens a = notas({QStringLiteral("0000000001"), QStringLiteral("0000000002")});
    a.p1(cab(QStringLiteral("0000000003"))).p2(lin(QStringLiteral("0000000003"), QStringLiteral("1"))).p2(lin(QStringLiteral("0000000003"), QStringLiteral("2"), QStringLiteral("NAOEXISTE")));
    grava(QStringLiteral("tres.txt"), a);

    const ResumoImportacao r = importa(QStringLiteral("tres.txt"));

    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_EQ(r.lidos(), 1);
    EXPECT_EQ(ContaOrdens(*db), 0);
    EXPECT_EQ(ContaLinhasOrdens(*db), 0);
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("TRES.ERR")});
    // The item code appears in the text padded to 16 characters.
    const QString item = QStringLiteral("NAOEXISTE").leftJustified(16);
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Produto informado na linha da nota fiscal (0000000003/02) não cadastrado: ") + item
                                       + QStringLiteral(". Verifique e corrija"),
                                   erroNoArquivo(QStringLiteral("tres.txt")), QStringLiteral("Opções processadas")}));
    // The report text is the screen text without ". Verifique e corrija".
    EXPECT_EQ(relatorio.first(), QStringLiteral("Produto informado na linha da nota fiscal (0000000003/02) não cadastrado: ") + item);
}

// The orders and lines of a.txt are captured first; the later runs must leave them exactly as they
// were.
TEST_F(ImportacaoTest, AnInvoiceOfAnotherFileRejectsTheFileAndLeavesThatOrder)
{
    grava(QStringLiteral("a.txt"), notas({QStringLiteral("0000000001")}));
    importa(QStringLiteral("a.txt"));
    const QStringList ordens = LinhasOrdens(*db), linhas = LinhasItensOrdens(*db);
    ASSERT_EQ(ordens.size(), 1);

    // Invoice 2 is new and comes before the duplicate, so its rollback is checked too: nothing of
    // b.txt stays.
    grava(QStringLiteral("b.txt"), notas({QStringLiteral("0000000002"), QStringLiteral("0000000001")}));
    textos.clear();
    importa(QStringLiteral("b.txt"));

    EXPECT_EQ(textos.first(), QStringLiteral("A nota fiscal nº 0000000001 já foi importada. Verifique e corrija"));
    // The file's line names the invoice, not its format, and the file still becomes ".ERR".
    EXPECT_EQ(textos.value(1), QStringLiteral("Erro no arquivo: ") + caminho(QStringLiteral("b.txt"))
                                   + TextoNotaJaImportadaArquivo.arg(QStringLiteral("0000000001"))
                                   + QStringLiteral(" - Renomeado para .ERR"));
    // Whole-row lists are compared, so an update to A's order would be caught as well as an
    // insert.
    EXPECT_EQ(LinhasOrdens(*db), ordens);
    EXPECT_EQ(LinhasItensOrdens(*db), linhas);
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("A.OKK"), QStringLiteral("B.ERR")}));

    // The same file again under ".TXT": refused at its first P1.
    QFile::rename(QDir(pasta).filePath(QStringLiteral("A.OKK")), QDir(pasta).filePath(QStringLiteral("a.txt")));
    textos.clear();
    // Renamed back to .TXT, the same file is refused at its first P1, because invoice 1 already
    // exists.
    importa(QStringLiteral("a.txt"));
    EXPECT_EQ(textos.first(), QStringLiteral("A nota fiscal nº 0000000001 já foi importada. Verifique e corrija"));
    EXPECT_EQ(LinhasOrdens(*db), ordens);
}

// Files that are rejected: the list's texts (the file's own text and the run's follow), nothing written.
TEST_F(ImportacaoTest, RejectedFilesWriteNothing)
{
    const QString n1 = QStringLiteral("0000000001");
    struct Caso {
        const char *nome;
        QByteArray bytes;
        QStringList textos;   // before "Erro no arquivo"
        QString relatorio;    // of the first text
    };
    // The case table holds bytes, so built files and raw bytes fit the same field.
    auto bytes = [](const ArquivoOrdens &a) { return a.bytes(); };
    P1Arquivo semCliente = cab(n1);
    semCliente.cliente = QStringLiteral("00999");
    P1Arquivo semTransp = cab(n1);
    semTransp.transportadora = QStringLiteral("00998");
    P1Arquivo bissexto = cab(n1);
    bissexto.emissao = QStringLiteral("20230229");
    P1Arquivo trocada = cab(n1);
    trocada.emissao = QStringLiteral("20241302");
    P2Arquivo negativa = lin(n1, QStringLiteral("1"));
    negativa.quantidade = QStringLiteral("-0000001000");
    P2Arquivo virgula = lin(n1, QStringLiteral("1"), QStringLiteral("ITEM1,X"));
    P2Arquivo outra = lin(QStringLiteral("0000000002"), QStringLiteral("1"));

    const Caso casos[] = {
        {"empty file", QByteArray(), {}, {}},
        {"P3", bytes(ArquivoOrdens().p1(cab(n1)).p2(lin(n1, "1")).registro(QStringLiteral("P3 0000000001"))), {}, {}},
        {"P2 before any P1", bytes(ArquivoOrdens().p2(lin(n1, "1"))),
         {QStringLiteral("A nota fiscal do header nº  difere do nº informado na linha: 0000000001. Verifique e corrija")},
         QStringLiteral("A nota fiscal do header nº  difere do nº informado na linha: 0000000001")},
        {"P2 of another invoice", bytes(ArquivoOrdens().p1(cab(n1)).p2(outra)),
         {QStringLiteral("A nota fiscal do header nº 0000000001 difere do nº informado na linha: 0000000002. Verifique e corrija")}, {}},
        {"extra empty line", bytes(ArquivoOrdens().p1(cab(n1)).p2(lin(n1, "1")).registro(QString())), {}, {}},
        // The record ends at the comma: its quantity reads as blanks.
        {"comma in the item code", bytes(ArquivoOrdens().p1(cab(n1)).p2(virgula)),
         {QStringLiteral("Quantidade da linha da nota fiscal (0000000001/01) inválida: ") + QString(11, QLatin1Char(' '))
          + QStringLiteral(". Verifique e corrija")},
         {}},
        {"client not registered", bytes(ArquivoOrdens().p1(semCliente).p2(lin(n1, "1"))),
         {QStringLiteral("Cliente não cadastrado: C-00999. Verifique e corrija")}, QStringLiteral("Cliente não cadastrado: C-00999")},
        {"carrier not registered", bytes(ArquivoOrdens().p1(semTransp).p2(lin(n1, "1"))),
         {QStringLiteral("Transportadora não cadastrada: T-00998. Verifique e corrija")}, QStringLiteral("Transportadora não cadastrada: T-00998")},
        {"29 February of 2023", bytes(ArquivoOrdens().p1(bissexto).p2(lin(n1, "1"))),
         {QStringLiteral("Data de Emissão invalida: 29/02/2023. Verifique e corrija")}, QStringLiteral("Data de Emissão invalida: 29/02/2023")},
        {"month 13", bytes(ArquivoOrdens().p1(trocada).p2(lin(n1, "1"))),
         {QStringLiteral("Data de Emissão invalida: 02/13/2024. Verifique e corrija")}, {}},
        {"negative quantity", bytes(ArquivoOrdens().p1(cab(n1)).p2(negativa)),
         {QStringLiteral("Quantidade da linha da nota fiscal (0000000001/01) inválida: -0000001000. Verifique e corrija")},
         QStringLiteral("Quantidadeda linha da nota fiscal (0000000001/01) inválida: -0000001000")},
        {"a line twice", bytes(ArquivoOrdens().p1(cab(n1)).p2(lin(n1, "1")).p2(lin(n1, "01"))),
         {QStringLiteral("A linha da nota fiscal nº 0000000001/01 já foi importada. Verifique e corrija")},
         QStringLiteral("A linha da nota fiscal nº 0000000001/01 já foi importada.")},
        {"two invoices, one order number", bytes(notas({QStringLiteral("1111100001"), QStringLiteral("2222200001")})),
         {QStringLiteral("A ordem de expedição nº 0001200001 já foi importada. Verifique e corrija")},
         QStringLiteral("A ordem de expedição nº. 0001200001 já foi importada.")},
    };
    int i = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own name (r0.txt, r1.txt, …), so a .ERR left by an earlier case never
        // stands where the next rename goes.
        const QString nome = QStringLiteral("r%1.txt").arg(i++);
        grava(nome, c.bytes);
        textos.clear();
        relatorio.clear();
        const ResumoImportacao r = importa(nome);
        EXPECT_EQ(r.rejeitados, 1);
        // Expected: the case's own texts, then the file's line, then the run's closing line.
        EXPECT_EQ(textos, QStringList(c.textos) << erroNoArquivo(nome) << QStringLiteral("Opções processadas"));
        // The report text is checked only where a case gives one.
        if (!c.relatorio.isEmpty()) {
            EXPECT_EQ(relatorio.first(), c.relatorio);
        }
        // The name is upper-cased and its extension replaced: r3.txt must now exist as R3.ERR.
        EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(nome.toUpper().replace(QStringLiteral(".TXT"), QStringLiteral(".ERR")))));
        // Counts are checked after every case, so a rejected file that left a row is pinned to its
        // case.
        EXPECT_EQ(ContaOrdens(*db), 0);
        EXPECT_EQ(ContaLinhasOrdens(*db), 0);
    }
    EXPECT_TRUE(caixas.shown.isEmpty()) << qPrintable(caixas.texts().join('\n'));
}

TEST_F(ImportacaoTest, AcceptedFileShapes)
{
    const QString n1 = QStringLiteral("0000000001");
    // Lines that end with LF alone are accepted as well.
    ArquivoOrdens lf(ArquivoOrdens::FimLinha::LF);
    lf.p1(cab(n1)).p2(lin(n1, "1"));
    grava(QStringLiteral("lf.txt"), lf);
    // A last record with no line end is still read.
    grava(QStringLiteral("semfim.txt"), ArquivoOrdens().p1(cab(QStringLiteral("0000000002"))).p2(lin(QStringLiteral("0000000002"), "1")).semFimFinal());
    grava(QStringLiteral("sop1.txt"), ArquivoOrdens().p1(cab(QStringLiteral("0000000003"))));
    P1Arquivo bissexto = cab(QStringLiteral("0000000004"));
    bissexto.emissao = QStringLiteral("20240229");
    // 29 February is accepted in a leap year, unlike the 2023 case in RejectedFilesWriteNothing.
    grava(QStringLiteral("bissexto.txt"), ArquivoOrdens().p1(bissexto).p2(lin(QStringLiteral("0000000004"), "1")));

    const ResumoImportacao r = importa();

    EXPECT_EQ(r.certos, 4);
    // Four files are accepted even though only three write an order.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("BISSEXTO.OKK"), QStringLiteral("LF.OKK"), QStringLiteral("SEMFIM.OKK"), QStringLiteral("SOP1.OKK")}));
    EXPECT_EQ(ContaOrdens(*db), 3);   // the P1 without lines creates none
    EXPECT_EQ(ContaLinhasOrdens(*db), 3);
}

// b.TXT and a.txt are both taken, whatever the case of their extension; c.dat is left as it is.
TEST_F(ImportacaoTest, AFolderRunTakesEveryTxtOnceWithItsNameUpperCased)
{
    grava(QStringLiteral("b.TXT"), notas({QStringLiteral("0000000002")}));
    grava(QStringLiteral("a.txt"), notas({QStringLiteral("0000000001")}));
    grava(QStringLiteral("c.dat"), notas({QStringLiteral("0000000003")}));
    std::vector<ProgressoImportacao> passos;
    ImportacaoOrdens imp(posto(*db), QStringLiteral("01"), QStringLiteral("00012"));
    imp.saida = [this](const Ocorrencia &o) { textos << o.texto; };
    imp.progresso = [&](const ProgressoImportacao &p) { passos.push_back(p); };
    // The trailing slash does not double in the texts: they show pasta + "/A.TXT".
    const ResumoImportacao r = imp.executa(pasta + QLatin1Char('/'));

    EXPECT_EQ(r.certos, 2);
    // A folder run upper-cases only the file name, not the folder, and takes the files in name
    // order: A before B.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Arquivo ") + pasta + QStringLiteral("/A.TXTProcessado "),
                                   QStringLiteral("Arquivo ") + pasta + QStringLiteral("/B.TXTProcessado "), QStringLiteral("Opções processadas")}));
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("A.OKK"), QStringLiteral("B.OKK"), QStringLiteral("c.dat")}));
    ASSERT_FALSE(passos.empty());
    // The progress reports file 1 of 2 first; the last report is file 2 with 3 records, one P1 and
    // two P2.
    EXPECT_EQ(passos.front().arquivo, 1);
    EXPECT_EQ(passos.front().arquivos, 2);
    EXPECT_EQ(passos.back().arquivo, 2);
    EXPECT_EQ(passos.back().registros, 3);
}

// A table a look-up needs is renamed away so that the query fails; the failure must become one box
// naming what was looked up and a .ERR file, not an end of the program.
TEST_F(ImportacaoTest, AFailedLookUpRejectsTheFileWithItsContext)
{
    // The table a look-up reads is made to fail; the box names what was being looked up.
    const struct {
        const char *tabela;
        QString contexto;
    } casos[] = {
        {"VNDADFIT", QStringLiteral("Erro verificando produto: ITEM1")},
        {"ORDEMEXP", QStringLiteral("Erro verificando ordem de expedição/NF: 0000000001")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        caixas.shown.clear();
        textos.clear();
        const QString tabela = QString::fromLatin1(c.tabela);
        // The same statement is used with each engine, and the renamed table is restored after the
        // run.
        db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_FORA").arg(tabela));
        grava(QStringLiteral("nf.txt"), notas({QStringLiteral("0000000001")}));

        importa(QStringLiteral("nf.txt"));

        ASSERT_EQ(caixas.shown.size(), 1);
        EXPECT_TRUE(caixas.lastText().contains(c.contexto)) << qPrintable(caixas.lastText());
        EXPECT_EQ(textos, (QStringList{erroNoArquivo(QStringLiteral("nf.txt")), QStringLiteral("Opções processadas")}));
        EXPECT_EQ(arquivos(), QStringList{QStringLiteral("NF.ERR")});
        // The table is restored before counting, since the ORDEMEXP count could not run without
        // it.
        db->execute(QStringLiteral("ALTER TABLE %1_FORA RENAME TO %1").arg(tabela));
        EXPECT_EQ(ContaOrdens(*db), 0);
        EXPECT_EQ(ContaLinhasOrdens(*db), 0);
        // NF.ERR is removed because a rename never replaces a file, so the next case's NF.ERR
        // would not be written.
        QFile::remove(QDir(pasta).filePath(QStringLiteral("NF.ERR")));
    }
}

TEST_F(ImportacaoTest, ARenameNeverReplacesAFile)
{
    grava(QStringLiteral("nf1.txt"), notas({QStringLiteral("0000000001")}));
    // A file named NF1.OKK already exists, holding 5 bytes.
    grava(QStringLiteral("NF1.OKK"), QByteArray("outro"));

    const ResumoImportacao r = importa();

    // The file whose rename failed is not taken again in the same run.
    EXPECT_EQ(r.lidos(), 1);   // not taken again
    ASSERT_EQ(caixas.shown.size(), 1);
    EXPECT_TRUE(caixas.lastText().contains(QStringLiteral("58"))) << qPrintable(caixas.lastText());
    // The rename failed: nf1.txt keeps its name and the old NF1.OKK is untouched.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("NF1.OKK"), QStringLiteral("nf1.txt")}));
    // 5 is the length of "outro", so the existing file kept its own content.
    EXPECT_EQ(QFile(QDir(pasta).filePath(QStringLiteral("NF1.OKK"))).size(), 5);
    // The invoice was committed before the rename, so its order stays.
    EXPECT_EQ(ContaOrdens(*db, QStringLiteral(" ")), 1);   // accepted: its order stays

    // A later run refuses it at its first P1.
    QFile::remove(QDir(pasta).filePath(QStringLiteral("NF1.OKK")));
    textos.clear();
    importa();
    // With NF1.OKK gone, nf1.txt is read again, refused at its first P1, and renamed to NF1.ERR.
    EXPECT_EQ(textos.first(), QStringLiteral("A nota fiscal nº 0000000001 já foi importada. Verifique e corrija"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("NF1.ERR")});
    EXPECT_EQ(ContaOrdens(*db), 1);
}

// Two stations import two files sharing invoice 2: the second station starts while the first
// holds its header insert's transaction open.
// The system's request to end arrives as the window shows the progress after a file's commit (its
// event loop runs there): it is served once the file has its new name and its line, so that the
// next import does not refuse a committed file still ".TXT".
TEST_F(ImportacaoTest, ARequestToEndAfterTheCommitWaitsForTheFilesNewName)
{
    grava(QStringLiteral("nf1.txt"), notas({QStringLiteral("1")}));
    int pedidos = 0;
    QStringList arquivosNoPedido, textosNoPedido;
    // The handler records the folder and the texts at the moment the request is served, for the
    // checks below.
    aoPedidoDeTermino([&] {
        ++pedidos;
        arquivosNoPedido = arquivos();
        textosNoPedido = textos;
    });
    ImportacaoOrdens imp(posto(*db), QStringLiteral("01"), QStringLiteral("00012"));
    imp.saida = [this](const Ocorrencia &o) { textos << o.texto; };
    bool confirmando = false;
    // Set on AntesConfirmacao and cleared by every other step, so only the progress report right
    // after the commit raises the signal.
    imp.observador = [&](PassoImportacao passo, const QString &) { confirmando = passo == PassoImportacao::AntesConfirmacao; };
    imp.progresso = [&](const ProgressoImportacao &) {
        // std::exchange reads the flag and clears it, so the signal is raised once.
        if (!std::exchange(confirmando, false))
            return;
        // Raised inside the progress callback, where the request would arrive while the window
        // shows the progress.
        std::raise(SIGTERM);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();   // the window's progress
    };

    EXPECT_EQ(imp.executa(pasta).certos, 1);
    // The request is served later, so the test waits for the handler to have run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pedidos > 0; }));
    // An empty handler replaces the one that captures this test's locals.
    aoPedidoDeTermino([] {});
    // When the request was served, the file was already NF1.OKK and its "Processado" line already
    // written.
    EXPECT_EQ(arquivosNoPedido, QStringList{QStringLiteral("NF1.OKK")});
    EXPECT_FALSE(textosNoPedido.filter(QStringLiteral("NF1.TXTProcessado")).isEmpty()) << textosNoPedido.join('|').toStdString();
}

TEST_F(ImportacaoTest, TwoStationsOneInvoice)
{
    auto dbA = tdb->open();
    // B gets its own connection, opened with its own options.
    auto dbB = tdb->open(dao::Database::Options{500});
    grava(QStringLiteral("a.txt"), notas({QStringLiteral("0000000001"), QStringLiteral("0000000002")}));
    grava(QStringLiteral("b.txt"), notas({QStringLiteral("0000000003"), QStringLiteral("0000000002")}));

    ImportacaoOrdens a(posto(*dbA, QStringLiteral("USUA")), QStringLiteral("01"), QStringLiteral("00012"));
    ImportacaoOrdens b(posto(*dbB, QStringLiteral("USUB")), QStringLiteral("01"), QStringLiteral("00012"));
    QStringList textosB;
    b.saida = [&](const Ocorrencia &o) { textosB << o.texto; };
    a.saida = [this](const Ocorrencia &o) { textos << o.texto; };
    bool feito = false;
    a.observador = [&](PassoImportacao passo, const QString &numero) {
        // B runs to its end inside A's run, right after A inserted the header of order 0001200002
        // (invoice 2), while A's transaction is still open; 'feito' keeps it to one run.
        if (passo == PassoImportacao::AposCabecalho && numero == QStringLiteral("0001200002") && !feito) {
            feito = true;
            // B fails at invoice 2, so its invoice 3 is rolled back too, and b.txt becomes B.ERR.
            b.executa(pasta, QStringLiteral("b.txt"));
        }
    };
    const ResumoImportacao r = a.executa(pasta, QStringLiteral("a.txt"));

    ASSERT_TRUE(feito);
    // One file accepted, with both of its orders: 0001200001 and 0001200002.
    EXPECT_EQ(r.certos, 1);
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("A.OKK"), QStringLiteral("B.ERR")}));
    // The last text is the run's closing line, so the file's line is second from the end.
    EXPECT_EQ(textosB.at(textosB.size() - 2), erroNoArquivo(QStringLiteral("b.txt")));
    dao::Recordset o = db->openRecordset(QStringLiteral("SELECT NUMERO_OE, MATR_IMPORTA_OE, STATUS_OE FROM ORDEMEXP ORDER BY NUMERO_OE"));
    ASSERT_EQ(o.recordCount(), 2);
    EXPECT_EQ(o.text(0), QStringLiteral("0001200001"));
    o.moveNext();
    EXPECT_EQ(o.text(0), QStringLiteral("0001200002"));
    // Order 0001200002 belongs to A.
    EXPECT_EQ(o.text(1).trimmed(), QStringLiteral("USUA"));
    EXPECT_EQ(ContaOrdens(*db, QStringLiteral(" ")), 2);
    EXPECT_EQ(ContaLinhasOrdens(*db), 4);
    // Station B was refused by the lock or the duplicate key: one box, never the fatal path.
    ASSERT_EQ(caixas.shown.size(), 1);
}

TEST_F(ImportacaoTest, MutatedFilesEndOkkOrErrWithNothingHalfWritten)
{
    // The fuzz run needs its own records, registered on the shared connection.
    PreparaCadastrosFuzz(*tdb, *db);
    const QString fuzz = tdb->tempPath(QStringLiteral("fuzz"));
    QDir().mkpath(fuzz);
    // 300 files are mutated from a fixed seed, so a failure repeats on every run.
    const ResultadoFuzz r = ExecutaFuzz(*tdb, *db, fuzz, 300, 20241214u);
    // Each entry in 'quebras' is a file that broke the rule in the test's name.
    EXPECT_EQ(r.quebras, QStringList());
    EXPECT_EQ(r.arquivos, 300);
    // More than 30 each way, so both the accept path and the reject path are exercised.
    EXPECT_GT(r.aceitos, 30);
    EXPECT_GT(r.rejeitados, 30);
}

}   // namespace

// Two stations importing the same order file, each on its own connection (the second one runs in
// a thread of its own, as a second program would): exactly one imports it; the other reports the
// invoice as already imported, renames nothing and tells the name the file really ends with.
// Then the order-file reader against control characters inside a record.

#include "ArquivoOrdens.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "picking/ImportacaoOrdens.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <future>
#include <thread>

using namespace zq;
using namespace zq::test;

namespace {

class ImportacaoMesmoArquivo : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        sessao().ServidorDados = tdb->serverKind();
        sessao().SeparadorDecimal = QStringLiteral(".");
        defineFimPrograma([this] { ++fins; });
        tdb->runScript(*db, sourcePath(QStringLiteral("schema/demo/00_base.sql")));   // the clock row
        ConstrutorOrdens(*db, tdb->serverKind())
            .depositante(QStringLiteral("00012"))
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"))
            .transportadora(QStringLiteral("00200"))
            .item(QStringLiteral("ITEM1"), QStringLiteral("5.000"))
            .item(QStringLiteral("ITEM2"), QStringLiteral("2.500"));
        pasta = tdb->tempPath(QStringLiteral("pasta"));
        QDir().mkpath(pasta);
    }
    void TearDown() override
    {
        EXPECT_EQ(fins, 0) << "the import ended the program";
        defineFimPrograma({});
        sessao().limpa();
        DbTest::TearDown();
    }

    PostoEstoque posto(dao::Database &banco, const QString &matricula)
    {
        return PostoEstoque(banco, QStringLiteral("01"), matricula, tdb->serverKind());
    }
    static ArquivoOrdens nota(const QString &numero)
    {
        ArquivoOrdens a;
        P1Arquivo p;
        p.nota = numero;
        a.p1(p);
        for (int l = 1; l <= 2; ++l) {
            P2Arquivo q;
            q.nota = numero;
            q.linha = QString::number(l);
            q.item = l == 1 ? QStringLiteral("ITEM1") : QStringLiteral("ITEM2");
            q.quantidade = ArquivoOrdens::milesimos(1000);
            a.p2(q);
        }
        return a;
    }
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
    // A file's path as the texts show it: a chosen file wholly upper-cased, a file of a folder run
    // with its name upper-cased.
    QString caminho(const QString &nome) const { return (pasta + QLatin1Char('/') + nome).toUpper(); }
    QString daPasta(const QString &nome) const { return pasta + QLatin1Char('/') + nome.toUpper(); }

    ScriptedMessages caixas;
    int fins = 0;
    QString pasta;
};

// Station B has read the file and is about to begin its transaction while station A holds the
// same invoice's order uncommitted; A then commits and renames the file, and only then B goes on.
TEST_F(ImportacaoMesmoArquivo, OneStationImportsTheOtherReportsTheInvoiceAndRenamesNothing)
{
    nota(QStringLiteral("0000000007")).grava(QDir(pasta).filePath(QStringLiteral("nf7.txt")));
    auto dbA = tdb->open();
    ImportacaoOrdens a(posto(*dbA, QStringLiteral("USUA")), QStringLiteral("01"), QStringLiteral("00012"));
    QStringList textosA, textosB;
    a.saida = [&](const Ocorrencia &o) { textosA << o.texto; };

    // Station B: its own connection, opened in its own thread (a connection serves the thread
    // that opened it).
    std::promise<void> bLeu;
    // B goes on once A's run ended (its commit and its rename): otherwise B could come to the
    // invoice between A's commit and A's rename, and rename the file before A.
    std::promise<void> aTerminou;
    std::shared_future<void> fimDeA = aTerminou.get_future().share();
    ResumoImportacao resumoB;
    const auto estacao = [&] {
        {
            auto dbB = tdb->open();
            ImportacaoOrdens b(posto(*dbB, QStringLiteral("USUB")), QStringLiteral("01"), QStringLiteral("00012"));
            b.saida = [&](const Ocorrencia &o) { textosB << o.texto; };
            b.observador = [&](PassoImportacao passo, const QString &) {
                if (passo == PassoImportacao::ArquivoLido) {
                    bLeu.set_value();
                    fimDeA.wait_for(std::chrono::seconds(60));
                }
            };
            resumoB = b.executa(pasta);
        }
        try {
            bLeu.set_value();   // B ended before reading: A must not wait for it
        } catch (const std::future_error &) {
        }
    };
    std::thread estacaoB;
    a.observador = [&](PassoImportacao passo, const QString &) {
        if (passo != PassoImportacao::AntesConfirmacao || estacaoB.joinable())
            return;
        estacaoB = std::thread(estacao);
        bLeu.get_future().wait();
    };
    const ResumoImportacao resumoA = a.executa(pasta);
    aTerminou.set_value();
    estacaoB.join();

    EXPECT_EQ(resumoA.certos, 1);
    EXPECT_EQ(resumoB.certos, 0);
    EXPECT_EQ(resumoB.rejeitados, 1);
    // One order, A's, with its two lines; the file is A's ".OKK" and nothing else.
    EXPECT_EQ(ContaOrdens(*db, QStringLiteral(" ")), 1);
    EXPECT_EQ(ContaLinhasOrdens(*db), 2);
    dao::Recordset o = db->openRecordset(QStringLiteral("SELECT MATR_IMPORTA_OE FROM ORDEMEXP"));
    EXPECT_EQ(o.text(0).trimmed(), QStringLiteral("USUA"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("NF7.OKK")});
    // B: the invoice already imported, in the file's line too, the file's real name, no error box.
    EXPECT_EQ(textosB, (QStringList{QStringLiteral("A nota fiscal nº 0000000007 já foi importada. Verifique e corrija"),
                                    QStringLiteral("Erro no arquivo: ") + daPasta(QStringLiteral("nf7.txt"))
                                        + QStringLiteral(" A nota fiscal nº 0000000007 já foi importada - Renomeado para .OKK"),
                                    QStringLiteral("Opções processadas")}));
    EXPECT_EQ(textosA.at(0), QStringLiteral("Arquivo ") + daPasta(QStringLiteral("nf7.txt")) + QStringLiteral("Processado "));
    EXPECT_TRUE(caixas.shown.isEmpty()) << caixas.texts().join(QLatin1Char('|')).toStdString();
}

// B chose the file before A renamed it: nothing is read, nothing renamed, no box; the file's line
// names the invoice A imported.
TEST_F(ImportacaoMesmoArquivo, AFileAnotherStationAlreadyRenamedIsNotReadAgain)
{
    nota(QStringLiteral("0000000008")).grava(QDir(pasta).filePath(QStringLiteral("NF8.TXT")));
    auto dbA = tdb->open();
    ImportacaoOrdens a(posto(*dbA, QStringLiteral("USUA")), QStringLiteral("01"), QStringLiteral("00012"));
    ASSERT_EQ(a.executa(pasta).certos, 1);

    ImportacaoOrdens b(posto(*db, QStringLiteral("USUB")), QStringLiteral("01"), QStringLiteral("00012"));
    QStringList textosB;
    b.saida = [&](const Ocorrencia &o) { textosB << o.texto; };
    const ResumoImportacao r = b.executa(pasta, QStringLiteral("NF8.TXT"));
    EXPECT_EQ(r.certos, 0);
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("NF8.OKK")});
    EXPECT_EQ(textosB, (QStringList{QStringLiteral("Erro no arquivo: ") + caminho(QStringLiteral("NF8.TXT"))
                                        + QStringLiteral(" A nota fiscal nº 0000000008 já foi importada - Renomeado para .OKK"),
                                    QStringLiteral("Opções processadas")}));
    EXPECT_TRUE(caixas.shown.isEmpty()) << caixas.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ContaOrdens(*db), 1);
}

TEST_F(ImportacaoMesmoArquivo, ARecordWithAControlCharacterIsRefusedWithItsLine)
{
    struct Caso {
        const char *nome;
        QChar controle;
    };
    const Caso casos[] = {{"NUL", QChar(0)}, {"tab", QChar(9)}, {"SOH", QChar(1)}, {"ESC", QChar(27)},
                          {"lone carriage return", QChar(13)}, {"DEL", QChar(127)}};
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString numero = QStringLiteral("00000001%1").arg(++n, 2, 10, QLatin1Char('0'));
        // The control character inside the second line's application field (a text column).
        P2Arquivo linha2;
        linha2.nota = numero;
        linha2.linha = QStringLiteral("02");
        linha2.aplicacao = QStringLiteral("AB") + c.controle + QStringLiteral("CD");
        ArquivoOrdens a;
        P1Arquivo p;
        p.nota = numero;
        a.p1(p);
        P2Arquivo linha1;
        linha1.nota = numero;
        a.p2(linha1).p2(linha2);
        const QString nome = QStringLiteral("C%1.TXT").arg(n);
        a.grava(QDir(pasta).filePath(nome));

        ImportacaoOrdens imp(posto(*db, QStringLiteral("IMPORTA")), QStringLiteral("01"), QStringLiteral("00012"));
        QStringList textos;
        imp.saida = [&](const Ocorrencia &o) { textos << o.texto; };
        EXPECT_EQ(imp.executa(pasta, nome).rejeitados, 1);
        ASSERT_EQ(textos.size(), 3) << textos.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Registro nº 3 com caractere de controle (código %1, coluna 38): P2")
                                             .arg(c.controle.unicode())))
            << textos[0].toStdString();
        EXPECT_TRUE(textos[0].contains(QStringLiteral("AB CD"))) << textos[0].toStdString();
        EXPECT_TRUE(textos[0].endsWith(QStringLiteral(". Verifique e corrija")));
        EXPECT_EQ(textos[1], QStringLiteral("Erro no arquivo: ") + caminho(nome) + QStringLiteral(" Formato Invalido - Renomeado para .ERR"));
        EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QStringLiteral("C%1.ERR").arg(n))));
    }
    EXPECT_EQ(ContaOrdens(*db), 0);
    EXPECT_EQ(ContaLinhasOrdens(*db), 0);
    EXPECT_TRUE(caixas.shown.isEmpty()) << caixas.texts().join(QLatin1Char('|')).toStdString();
}

}   // namespace

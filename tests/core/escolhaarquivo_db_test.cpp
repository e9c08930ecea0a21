#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/dialogs/EscolhaArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace zq;

namespace {

class EscolhaArquivoTest : public test::DbTest
{
protected:
    void grava(const QString &codigo)
    {
        db->execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO, NOME) VALUES ('%1', 'ESCRITA')").arg(codigo));
    }

    // What another station counts, on a connection it opens and closes: on SQLite the engine's own
    // client in a process of its own (a second station, a shell, a backup script).
    QString contaNoutraEstacao()
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE NOME = 'ESCRITA'");
        if (tdb->engine() != test::TestEngine::Sqlite) {
            auto outra = tdb->open();
            dao::Recordset rs = outra->openRecordset(sql);
            return rs.value(0).toString();
        }
        QProcess cliente;
        cliente.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), arquivoBanco(), sql});
        EXPECT_TRUE(cliente.waitForFinished(60000));
        EXPECT_EQ(cliente.exitCode(), 0) << cliente.readAllStandardError().toStdString();
        return QString::fromUtf8(cliente.readAllStandardOutput()).trimmed();
    }

    QString arquivoBanco() const { return tdb->tempPath(QStringLiteral("zq.db")); }
};

// The chooser shows the folder that holds the database while the program works on it: the
// program's writes reach the database at once, whatever the chooser read and whoever opened and
// closed the database meanwhile. A chooser that opened the files to learn their types would close
// them again, and with them the program's locks on the database: the other station would then
// take the write-ahead log away and the program would go on writing into a deleted file.
TEST_F(EscolhaArquivoTest, ChooserOnTheDatabaseFolderLeavesTheProgramsWritesWhole)
{
    grava(QStringLiteral("91"));
    const QString pasta = QFileInfo(tdb->tempPath(QStringLiteral("zq.db"))).absolutePath();
    {
        PedidoArquivo pedido;
        pedido.titulo = QStringLiteral("Salvar como PDF");
        pedido.salvar = true;
        pedido.filtros = {QStringLiteral("Todos os Arquivos (*.*)")};
        DialogoArquivo dialogo(pedido);
        QFileSystemModel *modelo = dialogo.modelo();
        QSignalSpy carregada(modelo, &QFileSystemModel::directoryLoaded);
        ASSERT_TRUE(dialogo.definePasta(pasta));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QList<QVariant> &s : carregada)
                if (QFileInfo(s.value(0).toString()) == QFileInfo(pasta))
                    return true;
            return false;
        }));
        // Every entry as the list shows it: its name, its icon and its type.
        const QModelIndex raiz = modelo->index(pasta);
        QStringList nomes;
        for (int i = 0; i < modelo->rowCount(raiz); ++i) {
            const QModelIndex linha = modelo->index(i, 0, raiz);
            nomes << linha.data().toString();
            EXPECT_FALSE(linha.data(Qt::DecorationRole).isNull());
            EXPECT_FALSE(modelo->index(i, 2, raiz).data().toString().isEmpty());
        }
        if (tdb->engine() == test::TestEngine::Sqlite) {
            EXPECT_TRUE(nomes.contains(QStringLiteral("zq.db"))) << nomes.join(' ').toStdString();
        }

        EXPECT_EQ(contaNoutraEstacao(), QStringLiteral("1"));
        grava(QStringLiteral("92"));
    }
    EXPECT_EQ(contaNoutraEstacao(), QStringLiteral("2")) << "a fresh connection sees both writes";
    grava(QStringLiteral("93"));
    EXPECT_EQ(contaNoutraEstacao(), QStringLiteral("3"));
}

// The chooser starts in the documents folder (else the home folder), never where the toolkit's
// own dialogs were last; Enter in the name field chooses the name in the folder shown, with the
// suffix added; an existing file is replaced only when the user says so.
TEST_F(EscolhaArquivoTest, NameTypedInTheFolderShownWithItsSuffix)
{
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Salvar como PDF");
    pedido.salvar = true;
    pedido.filtros = {QStringLiteral("Arquivos PDF (*.pdf)")};
    pedido.sufixo = QStringLiteral("pdf");
    DialogoArquivo dialogo(pedido);
    EXPECT_EQ(dialogo.pasta(), QDir::cleanPath(PastaDocumentos()));

    const QString pasta = QFileInfo(arquivoBanco()).absolutePath();
    ASSERT_TRUE(dialogo.definePasta(pasta));
    auto *nome = dialogo.findChild<QLineEdit *>(QStringLiteral("txtNome"));
    ASSERT_NE(nome, nullptr);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("lista"));
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("lista.pdf"));
    EXPECT_EQ(dialogo.arquivo(), arquivo);

    // The same name once the file exists: asked, and "Não" keeps the chooser open.
    QFile existente(arquivo);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    test::ScriptedMessages msgs;
    dialogo.setResult(QDialog::Rejected);
    dialogo.show();
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSubstituiArquivo.arg(arquivo)});
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogo.isVisible());
    msgs.answers << Resposta::Sim;
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

}   // namespace

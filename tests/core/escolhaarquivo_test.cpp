// The file chooser driven by the keyboard: a name typed with a wildcard filters the list.

#include "core/dialogs/EscolhaArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// The names the list shows in the folder, once the model has read it.
QStringList nomesMostrados(QFileSystemModel &modelo, const QString &pasta)
{
    const QModelIndex raiz = modelo.index(pasta);
    QStringList nomes;
    for (int i = 0; i < modelo.rowCount(raiz); ++i)
        nomes << modelo.index(i, 0, raiz).data().toString();
    nomes.sort();
    return nomes;
}

}   // namespace

// "*" or "?" in the name and Enter: the list shows the names that match, as a pattern of the
// type list would; the chooser stays open and nothing is chosen. A plain name is then chosen.
TEST(EscolhaArquivo, ANameWithAWildcardFiltersTheListAndIsNeverTheFile)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    for (const char *nome : {"estoque.txt", "estoque.csv", "notas.csv"}) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Abrir");
    pedido.filtros = {QStringLiteral("Todos os Arquivos (*.*)"), QStringLiteral("Arquivos Texto (*.txt)")};
    pedido.filtroInicial = 1;
    DialogoArquivo dialogo(pedido);
    ASSERT_TRUE(dialogo.definePasta(pasta.path()));
    const QString raiz = dialogo.pasta();
    auto *nome = dialogo.findChild<QLineEdit *>(QStringLiteral("txtNome"));
    ASSERT_NE(nome, nullptr);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    QFileSystemModel &modelo = *dialogo.modelo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nomesMostrados(modelo, raiz) == QStringList{"estoque.txt"}; }));

    struct Caso {
        QString digitado;
        QStringList mostrados;
    };
    const Caso casos[] = {
        {QStringLiteral("*"), {"estoque.csv", "estoque.txt", "notas.csv"}},
        {QStringLiteral("*.csv"), {"estoque.csv", "notas.csv"}},
        {QStringLiteral("estoque.???"), {"estoque.csv", "estoque.txt"}},
        {QStringLiteral("*.txt;notas*"), {"estoque.txt", "notas.csv"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, c.digitado);
        QTest::keyClick(nome, Qt::Key_Return);
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_TRUE(dialogo.arquivo().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return nomesMostrados(modelo, raiz) == c.mostrados; }))
            << nomesMostrados(modelo, raiz).join(' ').toStdString();
        EXPECT_EQ(nome->text(), c.digitado);
    }
    EXPECT_FALSE(QFile::exists(QDir(raiz).filePath(QStringLiteral("*"))));

    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("notas.csv"));
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.arquivo(), QDir(raiz).filePath(QStringLiteral("notas.csv")));
}

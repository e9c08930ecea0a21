// The developers' guide's window table against the program: one row for every entry of the
// window factory and none for a window it does not have, each row naming the window's file, its
// units, its menu entry's caption and test files that exist.

#include "TestDb.h"

#include "core/forms/Menu.h"
#include "shell/FabricaJanelas.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zq;

namespace {

struct LinhaTabela {
    QString janela;   // folder/form, as the first cell names it
    QStringList celulas;
};

// The rows of the table under "## Window, unit, menu entry and tests", by form name.
QMap<QString, LinhaTabela> tabelaJanelas()
{
    QFile f(test::sourcePath(QStringLiteral("docs/DEVELOPING.md")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QMap<QString, LinhaTabela> out;
    bool naSecao = false;
    static const QRegularExpression primeira(QStringLiteral("^`([a-z]+/[A-Za-z]+)`$"));
    for (const QString &l : linhas) {
        if (l.startsWith(QLatin1String("## ")))
            naSecao = l.startsWith(QLatin1String("## Window, unit, menu entry and tests"));
        if (!naSecao || !l.startsWith(QLatin1Char('|')))
            continue;
        QStringList celulas = l.mid(1, l.size() - 2).split(QLatin1Char('|'));
        for (QString &c : celulas)
            c = c.trimmed();
        const QRegularExpressionMatch m = primeira.match(celulas.value(0));
        if (!m.hasMatch())
            continue;   // the head and its rule
        const QString janela = m.captured(1);
        EXPECT_FALSE(out.contains(janela.section(QLatin1Char('/'), 1))) << "twice: " << janela.toStdString();
        out.insert(janela.section(QLatin1Char('/'), 1), LinhaTabela{janela, celulas});
    }
    return out;
}

bool existe(const QString &relativo) { return QFileInfo::exists(test::sourcePath(relativo)); }

}   // namespace

TEST(GuiaJanelas, TheTableListsEveryWindowOfTheFactoryWithItsFilesAndMenuEntry)
{
    RegistraJanelasPrograma();
    const QMap<QString, LinhaTabela> tabela = tabelaJanelas();
    const QStringList formularios = formulariosRegistrados();
    ASSERT_FALSE(formularios.isEmpty());
    static const QRegularExpression unidade(QStringLiteral("`([a-z]+/[A-Za-z]+)`"));
    static const QRegularExpression teste(QStringLiteral("`([a-z]+/[a-z_]+_test\\.cpp)`"));
    for (const QString &formulario : formularios) {
        SCOPED_TRACE(formulario.toStdString());
        // Every fault of the table at once: a row missing or short, then the next window.
        if (!tabela.contains(formulario)) {
            ADD_FAILURE() << "no row in docs/DEVELOPING.md";
            continue;
        }
        const LinhaTabela &l = tabela[formulario];
        if (l.celulas.size() != 5) {
            ADD_FAILURE() << "a row of " << l.celulas.size() << " cells";
            continue;
        }
        EXPECT_TRUE(existe(l.janela + QStringLiteral(".h"))) << l.janela.toStdString();
        for (const QRegularExpressionMatch &m : unidade.globalMatch(l.celulas[2]))
            EXPECT_TRUE(existe(m.captured(1) + QStringLiteral(".h"))) << m.captured(1).toStdString();
        if (const EntradaMenu *entrada = EntradaMenuPorFormulario(formulario)) {
            QString legenda = entrada->legenda;
            legenda.remove(QLatin1Char('&'));
            EXPECT_TRUE(l.celulas[3].contains(legenda)) << l.celulas[3].toStdString();
        } else {
            ADD_FAILURE() << "no menu entry opens it";
        }
        int testes = 0;
        for (const QRegularExpressionMatch &m : teste.globalMatch(l.celulas[4])) {
            ++testes;
            EXPECT_TRUE(existe(QStringLiteral("tests/") + m.captured(1))) << m.captured(1).toStdString();
        }
        EXPECT_GT(testes, 0);
    }
    // No row for a window the factory does not have.
    for (const QString &formulario : tabela.keys())
        EXPECT_TRUE(formularios.contains(formulario)) << formulario.toStdString();
}

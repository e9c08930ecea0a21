// Starting programs: no shell between the program and its arguments.

#include "ScriptedStarter.h"

#include "platform/Processos.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

TEST(Processos, AnArgumentWithBlanksAndShellCharactersArrivesWhole)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    const QString alvo = pasta.filePath(QStringLiteral("ET 0102; rm -rf $HOME `x` 'a' \"b\" & c.TXT"));
    const QString testemunha = pasta.filePath(QStringLiteral("ET 0102"));

    ASSERT_TRUE(processos().inicia(touch, {alvo}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(alvo); }));
    EXPECT_FALSE(QFile::exists(testemunha));
    EXPECT_FALSE(processos().inicia(pasta.filePath(QStringLiteral("não existe")), {}));
}

TEST(Processos, DocumentsOpenWithTheDesktopsOpener)
{
    test::ScriptedStarter starter;
    EXPECT_TRUE(AbreDocumento(QStringLiteral("/opt/zq/HELP/16 a.DOC")));
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0].programa, QStringLiteral("xdg-open"));
    EXPECT_EQ(starter.started[0].argumentos, QStringList{QStringLiteral("/opt/zq/HELP/16 a.DOC")});
    starter.succeeds = false;
    EXPECT_FALSE(AbreDocumento(QStringLiteral("/x")));
}

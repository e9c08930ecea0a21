#include "TestDb.h"

#include "core/forms/Guarda.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Windows are driven headless, on a screen of the demo's size (1280 x 900); a developer may
    // still export another platform by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + zq::test::sourcePath(QStringLiteral("tests/support/tela-demo.json")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QByteArray("/tmp/zq-runtime-") + QByteArray::number(getuid()));
    // The program's own application object, so that the tests meet its last line of defence.
    zq::AplicacaoGuardada app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

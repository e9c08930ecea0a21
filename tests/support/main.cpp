#include "TestDb.h"

#include "core/forms/Guarda.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// Qt reads the platform's text (QT_QPA_PLATFORM) as Latin-1 and takes ':' for the start of the
// next argument: a clone under "joão/Área de Trabalho/" names a file that does not exist.
bool textoDePlataforma(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80 && c != QLatin1Char(':'); });
}

// A process that the test command runs in the users' locale (ZQ_TEST_LOCALE) where the machine
// has not generated it would run in the C locale, and count as tested in theirs.
bool localidadeDoTesteExiste()
{
    const QByteArray pedida = qgetenv("ZQ_TEST_LOCALE");
    if (pedida.isEmpty() || std::setlocale(LC_ALL, pedida.constData()))
        return true;
    std::fprintf(stderr,
                 "The locale %s of this test process is not generated on this machine: scripts/bootstrap.sh "
                 "generates it (and keeps it in /etc/locale.gen).\n",
                 pedida.constData());
    return false;
}

}   // namespace

int main(int argc, char **argv)
{
    if (!localidadeDoTesteExiste())
        return 1;
    // Windows are driven headless, on a screen of the demo's size (1280 x 900); a developer may
    // still export another platform by hand. A screen file whose path Qt would misread is read
    // from a copy in a temporary folder.
    std::optional<QTemporaryDir> copiaTela;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QString tela = zq::test::sourcePath(QStringLiteral("tests/support/tela-demo.json"));
        if (!textoDePlataforma(tela)) {
            copiaTela.emplace();
            const QString copia = copiaTela->filePath(QStringLiteral("tela-demo.json"));
            if (copiaTela->isValid() && QFile::copy(tela, copia))
                tela = copia;
        }
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + tela.toLatin1());
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QByteArray("/tmp/zq-runtime-") + QByteArray::number(getuid()));
    // The program's own application object, so that the tests meet its last line of defence.
    zq::AplicacaoGuardada app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

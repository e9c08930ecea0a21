#pragma once
// A test in a time zone of its own. The zone is the process's from its start, as a user's TZ is:
// the environment is never changed while the test program's threads run. The test runs itself
// again in a child process of the test program, started with TZ set.
//
//     TEST_F(Suite, Case)
//     {
//         if (!test::NoFusoHorario("America/Sao_Paulo"))
//             return;   // the child ran the case; its result is checked here
//         ...
//     }

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace zq::test {

// True when this process runs in the zone `fuso` (a TZ value): the case goes on. Otherwise runs
// the current case alone in a child process with TZ set to it, expects it to pass there, and
// returns false.
inline bool NoFusoHorario(const QString &fuso)
{
    if (qEnvironmentVariable("TZ") == fuso)
        return true;
    const ::testing::TestInfo *caso = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nome = QString::fromUtf8(caso->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(caso->name());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TZ"), fuso);
    // The child runs this one case, whatever shard of the program this process is.
    for (const char *v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_FILTER", "GTEST_BRIEF"})
        ambiente.remove(QString::fromLatin1(v));
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + nome});
    EXPECT_TRUE(filho.waitForStarted());
    EXPECT_TRUE(filho.waitForFinished(10 * 60 * 1000));
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test."))) << saida.toStdString();
    return false;
}

}   // namespace zq::test

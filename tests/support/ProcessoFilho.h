#pragma once
// This test program run again in a process of its own, for cases that need what a process takes
// only at its start (the ODBC configuration's folder, the environment's locale): the cases of
// 'filtro', with 'ambiente' as their whole environment (GoogleTest's sharding and filter variables
// taken out), waited for up to 'esperaMs'.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace zq::test {

struct ProcessoFilho {
    bool terminou = false;
    QProcess::ExitStatus estado = QProcess::CrashExit;
    int codigo = -1;
    QString saida;   // standard output and error together
    // Ended normally with 0, having passed at least one case.
    bool passou() const;
};

ProcessoFilho RodaNoProcesso(const QString &filtro, QProcessEnvironment ambiente, int esperaMs);

// This process's environment without any locale (LANG, LANGUAGE, LC_*, nor the test command's
// ZQ_TEST_LOCALE): the start of a child that sets the one it is about.
QProcessEnvironment AmbienteSemLocalidade();

}   // namespace zq::test

#include "ProcessoFilho.h"

#include <QCoreApplication>

namespace zq::test {

bool ProcessoFilho::passou() const
{
    return terminou && estado == QProcess::NormalExit && codigo == 0 && !saida.contains(QLatin1String("[  PASSED  ] 0 tests"));
}

ProcessoFilho RodaNoProcesso(const QString &filtro, QProcessEnvironment ambiente, int esperaMs)
{
    for (const char *v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"})
        ambiente.remove(QString::fromLatin1(v));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    ProcessoFilho r;
    r.terminou = processo.waitForFinished(esperaMs);
    r.estado = processo.exitStatus();
    r.codigo = processo.exitCode();
    r.saida = QString::fromUtf8(processo.readAll());
    return r;
}

QProcessEnvironment AmbienteSemLocalidade()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString &v : ambiente.keys())
        if (v == QLatin1String("LANG") || v == QLatin1String("LANGUAGE") || v.startsWith(QLatin1String("LC_"))
            || v == QLatin1String("ZQ_TEST_LOCALE"))
            ambiente.remove(v);
    return ambiente;
}

}   // namespace zq::test

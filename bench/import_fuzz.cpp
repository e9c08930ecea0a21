// Robustness of the order import: valid order files mutated at random (bytes, commas, line
// ends, signs, truncation) imported one by one (tests/support/FuzzOrdens.h says what each file
// must show). Exits non-zero on a breach.
//
//   import_fuzz [files]     (default 10000 per engine)
//
// PostgreSQL runs when ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER name a server (scripts/bench.sh
// starts one); then SQLite in a temporary folder.

#include "FuzzOrdens.h"
#include "Repeticao.h"
#include "TestDb.h"
#include "platform/Localidade.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace zq;

namespace {

bool roda(const char *motor, int arquivos)
{
    test::TestDatabase tdb;
    auto db = tdb.open();
    tdb.runScript(*db, test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));
    test::PreparaCadastrosFuzz(tdb, *db);
    const QString pasta = tdb.tempPath(QStringLiteral("fuzz"));
    QDir().mkpath(pasta);
    test::ResultadoFuzz r;
    const double s = bench::segundos([&] { r = test::ExecutaFuzz(tdb, *db, pasta, arquivos, 7u); });
    std::printf("%s: %d files in %.1f s (%d accepted, %d rejected), %s\n", motor, r.arquivos, s, r.aceitos, r.rejeitados,
                r.quebras.isEmpty() ? "no breach" : "BREACHES:");
    for (const QString &q : r.quebras)
        std::printf("  BREACH: %s\n", qPrintable(q.left(600)));
    std::fflush(stdout);
    return r.quebras.isEmpty() && r.arquivos == arquivos;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zq::FixaLocalidadeBiblioteca();   // numbers in the C form and text in UTF-8 for the drivers, whatever the desktop
    const int arquivos = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    bool ok = true;
    try {
        if (!qEnvironmentVariable("ZQ_PG_HOST").isEmpty()) {
            qputenv("ZQ_TEST_ENGINE", "postgres");
            ok = roda("PostgreSQL", arquivos) && ok;
        } else {
            std::printf("PostgreSQL: skipped (ZQ_PG_HOST not set)\n");
        }
        qputenv("ZQ_TEST_ENGINE", "sqlite");
        ok = roda("SQLite", arquivos) && ok;
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 2;
    }
    return ok ? 0 : 1;
}

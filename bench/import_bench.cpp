// The order import against the engines' own clients: a generated order file of 20,000 lines
// (invoices of up to 99 lines) imported through the engine into a fresh database, its statements
// recorded; the result checked (one imported order per invoice, every line, the file ".OKK");
// then the recorded statements replayed in the same transactions through libpq / libsqlite3
// from the same starting data. Prints both times and their ratio (goal: 1.5 or less).
//
//   import_bench [lines]     (default 20000)
//
// Import and replay run five times each, alternating; the best time of each is compared.
//
// PostgreSQL runs when ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER name a server (scripts/bench.sh
// starts one); then SQLite in a temporary folder.

#include "ArquivoOrdens.h"
#include "Ordens.h"
#include "Repeticao.h"
#include "TestDb.h"

#include "core/forms/Mensagens.h"
#include "picking/ImportacaoOrdens.h"
#include "platform/Localidade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

using namespace zq;

namespace {

const int Itens = 200;

QString item(int i) { return QStringLiteral("PROD%1").arg(i, 4, 10, QLatin1Char('0')); }

class SemCaixas : public Mensagens
{
public:
    Resposta mostra(const Caixa &c) override
    {
        textos << c.texto;
        return Resposta::Ok;
    }
    QStringList textos;
};

void preparaBase(const test::TestDatabase &tdb, dao::Database &db)
{
    tdb.runScript(db, test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));
    test::ConstrutorOrdens c(db, tdb.serverKind());
    c.depositante(QStringLiteral("00012")).parceiro(QStringLiteral("C"), QStringLiteral("00100")).transportadora(QStringLiteral("00200"));
    for (int i = 1; i <= Itens; ++i)
        c.item(item(i), i % 10 ? QStringLiteral("1.250") : QString());
}

// The file: invoices of 1 to 99 lines until 'linhas' lines; returns the number of invoices.
int geraArquivo(const QString &caminho, int linhas)
{
    std::mt19937 rnd(20241214u);
    auto sorteio = [&](int ate) { return int(rnd() % unsigned(ate)) + 1; };
    test::ArquivoOrdens a;
    int notas = 0, feitas = 0;
    while (feitas < linhas) {
        const QString nota = QString::number(100000 + ++notas).rightJustified(10, QLatin1Char('0'));
        test::P1Arquivo p1;
        p1.nota = nota;
        a.p1(p1);
        const int n = std::min(sorteio(99), linhas - feitas);
        for (int l = 1; l <= n; ++l) {
            test::P2Arquivo p2;
            p2.nota = nota;
            p2.linha = QString::number(l);
            p2.item = item(sorteio(Itens));
            p2.aplicacao = QStringLiteral("CC%1").arg(sorteio(20));
            p2.quantidade = test::ArquivoOrdens::milesimos(sorteio(50000));
            p2.valor = test::ArquivoOrdens::centesimos(sorteio(9999999));
            a.p2(p2);
        }
        feitas += n;
    }
    a.grava(caminho);
    return notas;
}

// One import into a fresh database: its time; the recorded statements and the number of
// invoices through the out-parameters.
double importa(int linhas, std::vector<ComandoGravado> &comandos, int &notas)
{
    test::TestDatabase tdb;
    {
        // The same starting data as the replay's: written by a connection of its own and
        // closed, so the import begins on a settled file as the replay does.
        auto base = tdb.open();
        preparaBase(tdb, *base);
    }
    auto db = tdb.open();
    const QString pasta = tdb.tempPath(QStringLiteral("ordens"));
    QDir().mkpath(pasta);
    notas = geraArquivo(QDir(pasta).filePath(QStringLiteral("ordens.txt")), linhas);

    GravadorComandos gravador;
    PostoEstoque posto(*db, QStringLiteral("01"), QStringLiteral("BENCH"), tdb.serverKind());
    posto.gravador = &gravador;
    ImportacaoOrdens imp(posto, QStringLiteral("01"), QStringLiteral("00012"));
    SemCaixas caixas;
    defineMensagens(&caixas);
    ResumoImportacao r;
    const double camada = bench::segundos([&] { r = imp.executa(pasta, QStringLiteral("ordens.txt")); });
    defineMensagens(nullptr);
    if (!caixas.textos.isEmpty())
        throw std::runtime_error("error box: " + caixas.textos.first().toStdString());

    const int ordens = test::ContaOrdens(*db, QStringLiteral(" "));
    const int todas = test::ContaOrdens(*db);
    const int linhasGravadas = test::ContaLinhasOrdens(*db);
    if (r.certos != 1 || ordens != notas || todas != notas || linhasGravadas != linhas
        || !QFile::exists(QDir(pasta).filePath(QStringLiteral("ORDENS.OKK"))))
        throw std::runtime_error(QStringLiteral("wrong result: %1 orders (%2 imported) for %3 invoices, %4 lines of %5")
                                     .arg(todas)
                                     .arg(ordens)
                                     .arg(notas)
                                     .arg(linhasGravadas)
                                     .arg(linhas)
                                     .toStdString());
    comandos = gravador.comandos();
    return camada;
}

// The recorded statements through the engine's own client, from the same starting data.
double repete(const std::vector<ComandoGravado> &comandos)
{
    test::TestDatabase tdb;
    {
        auto db = tdb.open();
        preparaBase(tdb, *db);
    }
    return bench::Repete(tdb, comandos);
}

void mede(const char *motor, int linhas, int rodadas)
{
    // Import and replay alternate; the best time of each counts, so that neither side pays
    // alone for a cold process or a busy machine.
    double camada = 0, direto = 0;
    int notas = 0;
    size_t comandos = 0;
    for (int i = 0; i < rodadas; ++i) {
        std::vector<ComandoGravado> gravados;
        const double c = importa(linhas, gravados, notas);
        const double d = repete(gravados);
        camada = i ? std::min(camada, c) : c;
        direto = i ? std::min(direto, d) : d;
        comandos = gravados.size();
    }
    std::printf("%s: %d lines, %d invoices, %zu statements: import %.3f s, raw %.3f s, import/raw %.2f (best of %d; goal 1.5 "
                "or less)\n",
                motor, linhas, notas, comandos, camada, direto, camada / direto, rodadas);
    std::printf("  %s\n", bench::DescricaoRaw(test::currentEngine() == test::TestEngine::Postgres));
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zq::FixaLocalidadeBiblioteca();   // numbers in the C form and text in UTF-8 for the drivers, whatever the desktop
    const int linhas = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int rodadas = 5;
    try {
        if (!qEnvironmentVariable("ZQ_PG_HOST").isEmpty()) {
            qputenv("ZQ_TEST_ENGINE", "postgres");
            mede("PostgreSQL", linhas, rodadas);
        } else {
            std::printf("PostgreSQL: skipped (ZQ_PG_HOST not set)\n");
        }
        qputenv("ZQ_TEST_ENGINE", "sqlite");
        mede("SQLite", linhas, rodadas);
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 2;
    }
    return 0;
}

// Filling the result grid with 100,000 rows of 15 columns, against filling plain models with the
// same texts. Prints the best of a few runs of each, in milliseconds, and the ratios.
//
//   build/bin/grade_fill_bench [rows] [runs]

#include "core/forms/EstadoTelas.h"
#include "core/forms/Guarda.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "core/db/Sessao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int kColunas = 15;

// The texts of one row as a query window would write them: codes, names, dates, quantities.
std::vector<QString> linhaDeExemplo(int i)
{
    std::vector<QString> t;
    t.reserve(kColunas);
    // Zero-padded to 10 digits: i = 42 gives "0000000042"; from i = 100000 the codes repeat.
    t.push_back(QStringLiteral("%1").arg(i % 100000, 10, 10, QLatin1Char('0')));
    t.push_back(QStringLiteral("D"));
    t.push_back(QStringLiteral("%1").arg(i % 997, 5, 10, QLatin1Char('0')));
    t.push_back(QStringLiteral("DEPOSITANTE EXEMPLO %1 LTDA").arg(i % 37));
    // Day and month cycle separately: i = 40 gives "13/05/2024".
    t.push_back(QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0')));
    t.push_back(QStringLiteral("PRODUTO %1").arg(i % 5000, 16, 10, QLatin1Char('0')));
    t.push_back(QStringLiteral("DESCRIÇÃO DO PRODUTO NÚMERO %1").arg(i % 5000));
    t.push_back(QStringLiteral("UN"));
    // A quantity with a comma decimal; column 14 holds the same number with a point.
    t.push_back(QStringLiteral("%1,000").arg(i % 9999));
    t.push_back(QStringLiteral("%1").arg(i % 250));
    t.push_back(QStringLiteral("TRANSPORTADORA %1").arg(i % 17));
    t.push_back(QStringLiteral("SÃO PAULO"));
    t.push_back(QStringLiteral("SP"));
    // The same date parts as a packed year-month-day: i = 40 gives "20240513".
    t.push_back(QStringLiteral("2024%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')));
    t.push_back(QStringLiteral("%1.000").arg(i % 9999));
    return t;
}

struct Variante {
    const char *nome;
    std::function<void()> corpo;
    // Starts at the largest double so the first timed run always replaces it.
    double melhor = std::numeric_limits<double>::max();
};

// Runs the variants in turn, `vezes` rounds, and keeps each one's best time in milliseconds.
void mede(std::vector<Variante> &variantes, int vezes)
{
    // Rounds on the outside and variants inside, so each round runs every variant once and they
    // share the machine's load changes.
    for (int v = 0; v < vezes; ++v) {
        for (Variante &x : variantes) {
            QElapsedTimer t;
            t.start();
            x.corpo();
            // Nanoseconds to milliseconds: 12,345,678 ns become 12.345678 ms.
            x.melhor = std::min(x.melhor, t.nsecsElapsed() / 1e6);
        }
    }
}

}   // namespace

int main(int argc, char **argv)
{
    // Without a platform set by the caller, Qt runs offscreen, so the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zq::AplicacaoGuardada app(argc, argv);   // the program's own application object
    const int linhas = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int vezes = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    // The texts are made once, outside every timed body, so each variant measures only the fill.
    std::vector<std::vector<QString>> dados;
    dados.reserve(size_t(linhas));
    for (int i = 0; i < linhas; ++i)
        dados.push_back(linhaDeExemplo(i));

    // A plain table of texts: the least any model can do.
    std::vector<Variante> v;
    v.push_back({"plain vector of texts", [&] {
        std::vector<std::vector<QString>> tabela;
        for (const auto &l : dados) {
            // Every cell is copied, as the other variants do, rather than the row being taken
            // whole.
            std::vector<QString> nova(kColunas);
            for (int c = 0; c < kColunas; ++c)
                nova[size_t(c)] = l[size_t(c)];
            tabela.push_back(std::move(nova));
        }
    }});

    // The model takes ownership of the items appended to it, so destroying it at the end of the
    // body, inside the timing, frees all of them.
    v.push_back({"QStandardItemModel", [&] {
        QStandardItemModel modelo(0, kColunas);
        for (const auto &l : dados) {
            QList<QStandardItem *> itens;
            itens.reserve(kColunas);
            for (int c = 0; c < kColunas; ++c)
                itens.append(new QStandardItem(l[size_t(c)]));
            modelo.appendRow(itens);
        }
    }});

    // The grid's own calls, on a grid on screen: a row added, then every cell written.
    v.push_back({"Grade setRows + setTextMatrix", [&] {
        zq::Grade g;
        // Shown before filling, so any repaint work the grid does while growing is counted.
        g.resize(800, 600);
        g.show();
        g.setCols(kColunas);
        // Row 0 is the header row, made fixed only after the fill.
        g.setRows(1);
        for (const auto &l : dados) {
            g.setRows(g.rows() + 1);
            const int r = g.rows() - 1;
            for (int c = 0; c < kColunas; ++c)
                g.setTextMatrix(r, c, l[size_t(c)]);
        }
        g.setFixedRows(1);
        g.atualiza();
        // Runs queued events, such as pending paints, inside the timed span.
        QCoreApplication::processEvents();
    }});

    // The windows' way: every cell sized and aligned through AjustaCelulaAtiva, then written.
    v.push_back({"Grade via AjustaCelulaAtiva", [&] {
        QWidget w;
        // The object names and TelaAtiva give the window's setup to AjustaCelulaAtiva, which is
        // passed no grid.
        w.setObjectName(QStringLiteral("frmConZQBench"));
        auto *g = new zq::Grade(&w);
        g->setObjectName(QStringLiteral("grdconsulta"));
        (new QVBoxLayout(&w))->addWidget(g);
        w.resize(800, 600);
        w.show();
        zq::telas().TelaAtiva = &w;
        // Hidden during the fill and shown again after it.
        g->hide();
        g->setRows(1);
        g->setCols(kColunas);
        zq::ZeraColunas(kColunas);
        for (const auto &l : dados) {
            g->setRows(g->rows() + 1);
            const int r = g->rows() - 1;
            for (int c = 0; c < kColunas; ++c) {
                // Column 8, the comma-decimal quantity, is the only cell passed 7 instead of 1.
                zq::AjustaCelulaAtiva(1, r, c, c == 8 ? 7 : 1, l[size_t(c)]);
                // setText takes no row or column, so it writes the cell set by the
                // AjustaCelulaAtiva call just before.
                g->setText(l[size_t(c)]);
            }
        }
        g->setFixedRows(1);
        // Leaves the current cell on the first data row, below the fixed header.
        g->setRow(1);
        g->setCol(0);
        g->show();
        g->atualiza();
        QCoreApplication::processEvents();
        // w is destroyed when the body ends, so TelaAtiva is cleared rather than left pointing at
        // it for later rounds.
        zq::telas().TelaAtiva = nullptr;
    }});

    // Filled once outside timing and never shown; only the two sorts below are measured on it.
    zq::Grade g;
    g.setCols(kColunas);
    g.setRows(1);
    for (const auto &l : dados) {
        g.setRows(g.rows() + 1);
        for (int c = 0; c < kColunas; ++c)
            g.setTextMatrix(g.rows() - 1, c, l[size_t(c)]);
    }
    // Column 14 is the point-decimal quantity. After the first round, each sort starts from the
    // order the other sort left.
    v.push_back({"sort by a numeric key column", [&] { g.ordena(14, zq::OrdemNumericaAsc); }});
    v.push_back({"sort by a text column", [&] { g.ordena(6, zq::OrdemTextoExatoDesc); }});

    mede(v, vezes);

    // Indices 0 and 1 are the two baselines, by the order in which they were pushed.
    const double vetor = v[0].melhor, itens = v[1].melhor;
    std::printf("grid fill, %d rows x %d columns (best of %d runs)\n", linhas, kColunas, vezes);
    for (const Variante &x : v) {
        std::printf("  %-32s %9.1f ms", x.nome, x.melhor);
        // Only the grid variants get ratios: 900 ms against a 60 ms vector prints 15.00x.
        if (QByteArray(x.nome).startsWith("Grade"))
            std::printf("   %.2fx the vector, %.2fx the item model", x.melhor / vetor, x.melhor / itens);
        std::printf("\n");
    }
    return 0;
}

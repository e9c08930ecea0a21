#pragma once
// What the grid's parts share about a cell: its stored form, the errors of a wrong address or a
// full grid, and how a cell text is read as a number and aligned. Internal to core/grid.

#include <QRgb>
#include <QString>
#include <QStringView>

#include <vector>

namespace zq::grade {

struct Celula {
    QString texto;
    QRgb cor = 0;
    signed char alinhamento = -1;   // -1: the column's
    bool negrito = false;
    bool sublinhado = false;
    bool temCor = false;
};

using Linha = std::vector<Celula>;

[[noreturn]] void foraDaGrade();
[[noreturn]] void semMemoria();
// Alignment codes run 0..9; any other raises ErroExecucao(ErroIndiceInvalido).
void confereAlinhamento(int a);

// The value of a number written by the program or typed by a user: "1234", "-12.5",
// "1.234,56" (decimal comma, thousands point), "1.234.567"; a single point without a comma is
// a decimal point ("9.5"). ok is false for any other text.
double valorNumerico(QStringView t, bool *ok);

// The Qt alignment of an alignment code (9 or none: numbers right, other text left).
Qt::Alignment alinhamentoQt(int codigo, const QString &texto);

}   // namespace zq::grade

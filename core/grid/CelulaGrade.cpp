#include "core/grid/CelulaGrade.h"

#include "core/grid/Grade.h"
#include "platform/Erro.h"

#include <QFontMetricsF>

#include <array>
#include <cmath>
#include <optional>

namespace zq {

namespace grade {

[[noreturn]] void foraDaGrade()
{
    throw ErroExecucao(ErroIndiceInvalido, QStringLiteral("Linha ou coluna fora da grade"));
}

[[noreturn]] void semMemoria()
{
    throw ErroExecucao(ErroSemMemoria, QStringLiteral("Memória insuficiente"));
}

void confereAlinhamento(int a)
{
    if (a < 0 || a > 9)
        throw ErroExecucao(ErroIndiceInvalido, QStringLiteral("Alinhamento de célula inválido"));
}

// The value of a number written by the program or typed by a user: "1234", "-12.5",
// "1.234,56" (decimal comma, thousands point), "1.234.567"; a single point without a comma is
// a decimal point ("9.5"). ok is false for any other text.
double valorNumerico(QStringView t, bool *ok)
{
    t = t.trimmed();
    if (t.isEmpty()) {
        *ok = false;
        return 0.0;
    }
    QString s;
    if (t.contains(u',')) {
        s = t.toString();
        s.remove(u'.');
        s.replace(u',', u'.');
    } else if (t.count(u'.') > 1) {
        s = t.toString();
        s.remove(u'.');
    } else {
        s = t.toString();
    }
    for (QChar ch : std::as_const(s)) {
        if (!(ch.isDigit() || ch == u'.' || ch == u'-' || ch == u'+')) {
            *ok = false;
            return 0.0;
        }
    }
    const double v = s.toDouble(ok);
    return *ok ? v : 0.0;
}

Qt::Alignment alinhamentoQt(int codigo, const QString &texto)
{
    Qt::Alignment h;
    Qt::Alignment v;
    if (codigo == 9 || codigo < 0 || codigo > 9) {
        bool ok = false;
        valorNumerico(texto, &ok);
        return (ok ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    switch (codigo / 3) {
    case 0: h = Qt::AlignLeft; break;
    case 1: h = Qt::AlignHCenter; break;
    default: h = Qt::AlignRight; break;
    }
    switch (codigo % 3) {
    case 0: v = Qt::AlignTop; break;
    case 1: v = Qt::AlignVCenter; break;
    default: v = Qt::AlignBottom; break;
    }
    return h | v;
}

}   // namespace grade

namespace {

// The advances of the characters of the font last measured. A fill measures every cell, so the
// Latin-1 characters' advances are looked up in a table instead of shaping each text; kerning
// only narrows such texts, so the sum is never short of what the text takes on screen.
struct Medida {
    QFont fonte;
    std::optional<QFontMetricsF> metrica;
    std::array<qreal, 256> avanco{};
};

const QFontMetricsF &metricaDe(Medida &m, const QFont &fonte)
{
    if (!m.metrica || !(m.fonte == fonte)) {
        m.fonte = fonte;
        m.metrica.emplace(fonte);
        for (int c = 0; c < 256; ++c)
            m.avanco[size_t(c)] = m.metrica->horizontalAdvance(QChar(c));
    }
    return *m.metrica;
}

}   // namespace

int LarguraCelula(const QFont &fonte, const QString &texto)
{
    static Medida m;
    const QFontMetricsF &fm = metricaDe(m, fonte);
    qreal px = 2 * m.avanco[' '];
    for (QChar ch : texto) {
        if (ch.unicode() > 255) {
            px = fm.horizontalAdvance(u' ' + texto + u' ');
            break;
        }
        px += m.avanco[ch.unicode()];
    }
    return int(std::ceil(px - 1e-6)) * TwipsPorPixel;
}

}   // namespace zq

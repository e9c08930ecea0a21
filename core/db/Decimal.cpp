/*
 * Implements Decimal as a signed 128-bit count of units at a scale of 0 to 18 decimals. Every
 * result passes through cria, which raises the overflow error when the whole part would pass 20
 * digits. The checked helpers multiplica and soma raise the same error when an intermediate sum or
 * product does not fit. Arithmetic first brings both operands to the wider scale with
 * unidadesNaEscala, multiplying by a power of ten from kPot, and rounding divides by such a power
 * with halves away from zero. Text comes in through one parser, le, which the three public readers
 * call with their own decimal mark and grouping character, and goes out through formata (Brazilian
 * marks) or textoSQL.
 */
#include "core/db/Decimal.h"

#include <limits>

#include "platform/Erro.h"

#include <QLocale>
#include <algorithm>
#include <array>

namespace zq {

namespace {

using Int = __int128;

// Powers of ten from 10^0 to 10^38, built at compile time; index DigitosInteirosMaximos +
// EscalaMaxima is 38, the widest limit cria needs, and 10^38 still fits a signed 128-bit integer.
constexpr std::array<Int, 39> potencias()
{
    std::array<Int, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<Int, 39> kPot = potencias();

[[noreturn]] void estouro()
{
    throw ErroExecucao(ErroEstouro, QStringLiteral("Overflow"));
}

// Product that raises the overflow error instead of wrapping, through the compiler's checked
// multiply; soma below does the same for sums.
Int multiplica(Int a, Int b)
{
    Int r;
    if (__builtin_mul_overflow(a, b, &r))
        estouro();
    return r;
}

Int soma(Int a, Int b)
{
    Int r;
    if (__builtin_add_overflow(a, b, &r))
        estouro();
    return r;
}

// a / b rounded to the nearest integer, halves away from zero.
Int divideArredondando(Int a, Int b)
{
    // Truncating division, then one step away from zero when the remainder is at least half the
    // divisor: for -7 / 2, q is -3 and |r| is 1, and since 1 >= 2 - 1, q becomes -4.
    Int q = a / b;
    Int r = a % b;
    if (r < 0)
        r = -r;
    const Int bAbs = b < 0 ? -b : b;
    if (r >= bAbs - r)   // 2r >= |b| without overflow
        q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}

// Digits of a non-negative integer.
QString digitos(Int v)
{
    // Zero is handled apart because the loop below writes nothing for it.
    if (v == 0)
        return QStringLiteral("0");
    // 48 places are more than the 39 digits of the largest positive 128-bit value; digits are
    // written from the right end.
    char16_t buf[48];
    int i = 48;
    while (v > 0) {
        buf[--i] = char16_t(u'0' + int(v % 10));
        v /= 10;
    }
    return QString(reinterpret_cast<const QChar *>(buf + i), 48 - i);
}

// Whole part with "." between groups of three.
QString agrupa(const QString &inteiro)
{
    QString out;
    const qsizetype n = inteiro.size();
    // A dot goes before each digit that leaves a multiple of three digits after it: "1234567"
    // gives "1.234.567".
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += inteiro[i];
    }
    return out;
}

}   // namespace

Decimal::Decimal(long long valor) : m_unidades(valor), m_escala(0) {}

Decimal Decimal::deUnidades(long long unidades, int escala)
{
    // Only the scale is checked here; cria checks the magnitude.
    if (escala < 0 || escala > EscalaMaxima)
        estouro();
    return cria(unidades, escala);
}

Decimal Decimal::cria(Int unidades, int escala)
{
    // At most DigitosInteirosMaximos whole digits: |unidades| < 10^(20 + escala).
    const Int limite = kPot[DigitosInteirosMaximos + escala];
    // At scale 2 the limit is 10^22 units, so 99999999999999999999,99 is the largest value
    // allowed.
    if (unidades >= limite || unidades <= -limite)
        estouro();
    Decimal d;
    d.m_unidades = unidades;
    d.m_escala = escala;
    return d;
}

// Exact only for a scale not below m_escala, which every caller here ensures; 20 whole digits plus
// 18 decimals stay below 10^38, so the product fits.
Decimal::Int Decimal::unidadesNaEscala(int escala) const
{
    // Within the limits, 20 whole digits and 18 decimals fit in 128 bits.
    return m_unidades * kPot[escala - m_escala];
}

// Shared parser: an optional minus, whole digits optionally grouped by 'grupo', then optionally
// 'marca' and decimal digits, and nothing after; a null 'grupo' turns grouping off.
std::optional<Decimal> Decimal::le(const QString &texto, QChar marca, QChar grupo, bool *largoDemais)
{
    if (largoDemais)
        *largoDemais = false;
    const QString t = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negativo = false;
    if (i < n && t[i] == QLatin1Char('-')) {
        negativo = true;
        ++i;
    }

    // Whole part, with optional grouping: the first group 1-3 digits, every later one 3.
    QString inteiro;
    int noGrupo = 0;
    bool agrupado = false;
    while (i < n) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            inteiro += c;
            ++noGrupo;
        } else if (!grupo.isNull() && c == grupo) {
            // Rejects a separator with no digits before it, a later group not of three digits, or
            // a first group longer than three: with '.' as group, "1234.567" fails and "12.345"
            // passes.
            if (noGrupo == 0 || (agrupado && noGrupo != 3) || (!agrupado && noGrupo > 3))
                return std::nullopt;
            agrupado = true;
            noGrupo = 0;
        } else {
            break;
        }
        ++i;
    }
    // The last group must also hold three digits, so "1.23" is no value when '.' groups.
    if (agrupado && noGrupo != 3)
        return std::nullopt;

    QString decimais;
    // Decimals after the mark are optional, so "12," reads as 12; a lone mark with no digits on
    // either side fails below.
    if (i < n && t[i] == marca) {
        ++i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            decimais += t[i++];
    }
    // Stopping short of the end (a second mark, a letter, a blank inside the number) gives no
    // value.
    if (i != n || (inteiro.isEmpty() && decimais.isEmpty()))
        return std::nullopt;

    // Leading zeros do not count towards the limit of whole digits.
    qsizetype z = 0;
    // At least one digit is kept, so "000" becomes "0"; an empty whole part, as in ",5", stays
    // empty.
    while (z < inteiro.size() - 1 && inteiro[z] == QLatin1Char('0'))
        ++z;
    inteiro = inteiro.mid(z);
    if (inteiro.size() > DigitosInteirosMaximos) {
        if (largoDemais)
            *largoDemais = true;
        return std::nullopt;
    }

    // More decimals than kept: rounded at the last kept place.
    bool arredondaParaCima = false;
    // Only the first dropped digit decides: with 19 decimals whose last is 5 or more, the 18th
    // place goes up by one.
    if (decimais.size() > EscalaMaxima) {
        arredondaParaCima = decimais[EscalaMaxima] >= QLatin1Char('5');
        decimais.truncate(EscalaMaxima);
    }
    Int u = 0;
    // The digits form one integer whose scale is the count of decimals kept: "12,50" gives 1250
    // units at scale 2.
    for (QChar c : inteiro + decimais)
        u = u * 10 + (c.unicode() - u'0');
    if (arredondaParaCima)
        u += 1;
    // The rounding step is added before the sign, so halves go away from zero for negatives too.
    return cria(negativo ? -u : u, int(decimais.size()));
}

std::optional<Decimal> Decimal::leRegional(const QString &texto, bool *largoDemais)
{
    return le(texto, QLatin1Char(','), QLatin1Char('.'), largoDemais);
}

std::optional<Decimal> Decimal::lePonto(const QString &texto, bool *largoDemais)
{
    return le(texto, QLatin1Char('.'), QChar(), largoDemais);
}

// Marks are picked by which characters occur: "1.234,5" takes '.' as grouping; "12.5" and "12,5"
// each take their one mark as the decimal mark, with no grouping accepted.
std::optional<Decimal> Decimal::lePorRegra(const QString &texto, bool *largoDemais)
{
    const bool ponto = texto.contains(QLatin1Char('.'));
    const bool virgula = texto.contains(QLatin1Char(','));
    if (ponto && virgula)
        return le(texto, QLatin1Char(','), QLatin1Char('.'), largoDemais);
    if (virgula)
        return le(texto, QLatin1Char(','), QChar(), largoDemais);
    return le(texto, QLatin1Char('.'), QChar(), largoDemais);
}

// Integers become scale 0; floating values go through their shortest decimal text, and any other
// type through its text, which must be in the dotted form.
Decimal Decimal::deValor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return Decimal();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Decimal(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Decimal(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text that reads back as the same double: 12.5, not 12.4999999...
        bool largo = false;
        // The 'f' format keeps an exponent out of the text, which lePonto would not read; a value
        // too wide raises overflow, and any other failure falls to the type-mismatch error below.
        if (auto d = lePonto(QString::number(valor.toDouble(), 'f', QLocale::FloatingPointShortest), &largo))
            return *d;
        if (largo)
            estouro();
        break;
    }
    default: {
        bool largo = false;
        if (auto d = lePonto(valor.toString(), &largo))
            return *d;
        if (largo)
            estouro();
        break;
    }
    }
    throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch: ") + valor.toString());
}

// Widening multiplies the units exactly; narrowing divides by the dropped power of ten with halves
// away from zero: 1,235 to 2 places is 1235 / 10, which rounds to 124 units, 1,24.
Decimal Decimal::arredondado(int decimais) const
{
    decimais = qBound(0, decimais, EscalaMaxima);
    if (decimais >= m_escala)
        return cria(unidadesNaEscala(decimais), decimais);
    return cria(divideArredondando(m_unidades, kPot[m_escala - decimais]), decimais);
}

// Like arredondado, but integer division drops the digits towards zero: -1,239 to 2 places is -123
// units, -1,23.
Decimal Decimal::truncado(int decimais) const
{
    decimais = qBound(0, decimais, EscalaMaxima);
    if (decimais >= m_escala)
        return cria(unidadesNaEscala(decimais), decimais);
    return cria(m_unidades / kPot[m_escala - decimais], decimais);
}

Decimal Decimal::absoluto() const { return m_unidades < 0 ? -*this : *this; }

Decimal Decimal::operator-() const { return cria(-m_unidades, m_escala); }

Decimal Decimal::operator+(const Decimal &o) const
{
    const int e = qMax(m_escala, o.m_escala);
    return cria(soma(unidadesNaEscala(e), o.unidadesNaEscala(e)), e);
}

Decimal Decimal::operator-(const Decimal &o) const { return *this + (-o); }

// The units are multiplied at scale ea + eb, and more than 18 decimals are rounded back to 18. For
// 2,50 x 3, 25 units at scale 1 times 3 gives 75 at scale 1, widened to scale 2 as 7,50.
Decimal Decimal::operator*(const Decimal &o) const
{
    // Trailing zeros of the units are dropped first, so that wide scales rarely overflow.
    auto enxuga = [](Int u, int e, int &escala) {
        while (e > 0 && u % 10 == 0) {
            u /= 10;
            --e;
        }
        escala = e;
        return u;
    };
    int ea = 0, eb = 0;
    const Int a = enxuga(m_unidades, m_escala, ea);
    const Int b = enxuga(o.m_unidades, o.m_escala, eb);
    Int p = multiplica(a, b);
    int e = ea + eb;
    if (e > EscalaMaxima) {
        p = divideArredondando(p, kPot[e - EscalaMaxima]);
        e = EscalaMaxima;
    }
    // The result keeps the wider of the two scales when it can, so 2,50 x 3 shows 7,50.
    const int alvo = qMin(EscalaMaxima, qMax(e, qMax(m_escala, o.m_escala)));
    if (alvo > e)
        p = multiplica(p, kPot[alvo - e]);
    return cria(p, alvo);
}

Decimal Decimal::dividido(const Decimal &divisor, int decimais) const
{
    // Long division on absolute values with the sign applied at the end, so rounding goes away
    // from zero. For 1 / 3 to 2 places, q goes 0, 3, 33 with r 1; since 1 >= 3 - 1 is false, the
    // result is 0,33.
    if (divisor.m_unidades == 0)
        throw ErroExecucao(ErroDivisaoPorZero, QStringLiteral("Division by zero"));
    decimais = qBound(0, decimais, EscalaMaxima);
    const int e = qMax(m_escala, divisor.m_escala);
    const Int a = unidadesNaEscala(e);
    const Int b = divisor.unidadesNaEscala(e);
    // Long division: the whole quotient, then one decimal at a time, then the rounding digit.
    Int q = a / b;
    Int r = a % b;
    const bool negativo = (a < 0) != (b < 0);
    if (q < 0)
        q = -q;
    if (r < 0)
        r = -r;
    const Int bAbs = b < 0 ? -b : b;
    for (int i = 0; i < decimais; ++i) {
        r = multiplica(r, 10);
        q = soma(multiplica(q, 10), r / bAbs);
        r %= bAbs;
    }
    if (r >= bAbs - r)
        q = soma(q, 1);
    return cria(negativo ? -q : q, decimais);
}

// Both operands are brought to one scale, so the scales cancel; integer division in C++ cuts
// towards zero.
Decimal Decimal::divisaoInteira(const Decimal &divisor) const
{
    if (divisor.m_unidades == 0)
        throw ErroExecucao(ErroDivisaoPorZero, QStringLiteral("Division by zero"));
    const int e = qMax(m_escala, divisor.m_escala);
    return cria(unidadesNaEscala(e) / divisor.unidadesNaEscala(e), 0);
}

// Compared at the common scale, so 12,5 and 12,50 are equal.
std::strong_ordering Decimal::operator<=>(const Decimal &o) const
{
    const int e = qMax(m_escala, o.m_escala);
    const Int a = unidadesNaEscala(e);
    const Int b = o.unidadesNaEscala(e);
    return a < b ? std::strong_ordering::less : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

// Builds a mask and passes it on: 3 decimals with groups gives "#,##0.000".
QString Decimal::formata(int decimais, bool comGrupos) const
{
    return formata((comGrupos ? QStringLiteral("#,##0") : QStringLiteral("0"))
                   + (decimais > 0 ? QLatin1Char('.') + QString(decimais, QLatin1Char('0')) : QString()));
}

// The first and last placeholder bound the mask's body; a mask with no '#', '0', '.' or ',' comes
// back unchanged.
QString Decimal::formata(const QString &mascara) const
{
    // Literal text before the first and after the last placeholder is kept as it stands.
    const auto marcador = [](QChar c) { return c == u'#' || c == u'0' || c == u'.' || c == u','; };
    const auto inicio = std::find_if(mascara.cbegin(), mascara.cend(), marcador);
    if (inicio == mascara.cend())
        return mascara;
    const qsizetype primeiro = inicio - mascara.cbegin();
    const qsizetype ultimo = mascara.crend() - std::find_if(mascara.crbegin(), mascara.crend(), marcador) - 1;
    const QString prefixo = mascara.left(primeiro);
    const QString sufixo = mascara.mid(ultimo + 1);
    const QString corpo = mascara.mid(primeiro, ultimo - primeiro + 1);

    const qsizetype ponto = corpo.indexOf(QLatin1Char('.'));
    const QString parteInteira = ponto < 0 ? corpo : corpo.left(ponto);
    const QString parteDecimal = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    // The whole part's '0's set its minimum digits; in the decimal part '0's are places always
    // shown and '#'s extra places shown when not zero.
    const int minInteiros = int(parteInteira.count(QLatin1Char('0')));
    const bool comGrupos = parteInteira.contains(QLatin1Char(','));
    const int minDecimais = int(parteDecimal.count(QLatin1Char('0')));
    const int maxDecimais = qMin(EscalaMaxima, minDecimais + int(parteDecimal.count(QLatin1Char('#'))));

    const Decimal r = arredondado(maxDecimais);
    Int u = r.m_unidades < 0 ? -r.m_unidades : r.m_unidades;
    const Int inteiro = u / kPot[maxDecimais];
    QString dec = digitos(u % kPot[maxDecimais]);
    dec = QString(maxDecimais - dec.size(), QLatin1Char('0')) + dec;
    if (maxDecimais == 0)
        dec.clear();
    // Trailing zeros beyond the minimum are dropped: "0.0#" shows 1,50 as "1,5" and 1,25 as
    // "1,25".
    while (dec.size() > minDecimais && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);

    // A zero whole part starts empty, so "#,###" shows 0 as nothing; the mask's '0's pad it back.
    QString whole = inteiro == 0 ? QString() : digitos(inteiro);
    if (whole.size() < minInteiros)
        whole = QString(minInteiros - whole.size(), QLatin1Char('0')) + whole;
    if (comGrupos)
        whole = agrupa(whole);

    QString out = whole;
    if (!dec.isEmpty())
        out += QLatin1Char(',') + dec;
    // The sign is tested after rounding, so a value that rounds to zero shows no minus.
    if (r.m_unidades < 0)
        out.prepend(QLatin1Char('-'));
    return prefixo + out + sufixo;
}

// Rounded and written digit by digit with the given separator and no grouping: 1234,5 at 3 places
// gives "1234.500".
QString Decimal::textoSQL(int decimais, QChar separador) const
{
    decimais = qBound(0, decimais, EscalaMaxima);
    const Decimal r = arredondado(decimais);
    const Int u = r.m_unidades < 0 ? -r.m_unidades : r.m_unidades;
    // Written from the right: decimals (zero-filled), the mark, the whole part, the sign. The
    // usual magnitudes are divided in 64 bits.
    char16_t buf[96];
    int i = 96;
    auto escreve = [&](auto v) {
        for (int d = 0; d < decimais; ++d) {
            buf[--i] = char16_t(u'0' + int(v % 10));
            v /= 10;
        }
        if (decimais > 0)
            buf[--i] = separador.unicode();
        // The do-while writes at least one whole digit, so 0,5 comes out as "0.5".
        do {
            buf[--i] = char16_t(u'0' + int(v % 10));
            v /= 10;
        } while (v > 0);
    };
    if (u <= Int(std::numeric_limits<unsigned long long>::max()))
        escreve(static_cast<unsigned long long>(u));
    else
        escreve(u);
    if (r.m_unidades < 0)
        buf[--i] = u'-';
    return QString(reinterpret_cast<const QChar *>(buf + i), 96 - i);
}

// Keeps the value's own scale, so 12,50 gives "12.50".
QString Decimal::paraTexto() const { return textoSQL(m_escala, QLatin1Char('.')); }

}   // namespace zq

#pragma once
// An exact decimal number for quantities, weights and money.
//
// A value is an integer count of units of 10^-escala, so 1.234,500 is 1234500 units at scale 3.
// Nothing here goes through binary floating point: a quantity typed in a field, read back from
// the database or written into SQL text keeps every digit. Values are limited to 20 integer
// digits and 18 decimals; a result beyond that raises ErroExecucao 6 (overflow).
//
// Texts: the program's own fixed Brazilian format ("1.234,500": "." groups thousands, "," marks
// the decimals), never the machine's locale. Database texts use "." and no grouping.

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

namespace zq {

class Decimal
{
public:
    static constexpr int EscalaMaxima = 18;
    static constexpr int DigitosInteirosMaximos = 20;

    constexpr Decimal() = default;
    Decimal(int valor) : Decimal(static_cast<long long>(valor)) {}
    Decimal(long valor) : Decimal(static_cast<long long>(valor)) {}
    Decimal(long long valor);
    // No implicit way in from binary floating point.
    Decimal(double) = delete;
    Decimal(float) = delete;

    // 'unidades' x 10^-escala, e.g. deUnidades(12345, 2) is 123,45.
    static Decimal deUnidades(long long unidades, int escala);

    // Brazilian text as typed or shown: "1.234,5", "1234,5", "-0,25", "12", ",5". Blanks around
    // the text are ignored; groups of "." must hold three digits. Anything else: no value.
    //
    // The three readers never raise: typed text can be of any length, so a number with more
    // whole digits than a Decimal holds (leading zeros not counted) is no value either, and
    // 'largoDemais', when given, tells that case apart (true) from a text that is no number.
    static std::optional<Decimal> leRegional(const QString &texto, bool *largoDemais = nullptr);
    // Text with "." as the decimal point and no grouping ("1234.5", "-0.25"), as the database
    // and the C locale write numbers.
    static std::optional<Decimal> lePonto(const QString &texto, bool *largoDemais = nullptr);
    // Text of unknown origin: when both "." and "," occur, "." groups thousands and "," marks
    // the decimals; when only one occurs, it is the decimal mark ("12.5" and "12,5" are equal).
    static std::optional<Decimal> lePorRegra(const QString &texto, bool *largoDemais = nullptr);
    // A value read from a recordset: a database text, an integer or (from engines that store
    // REAL) a floating value taken by its shortest exact text. NULL gives 0. Anything else
    // raises ErroExecucao 13.
    static Decimal deValor(const QVariant &valor);

    int escala() const { return m_escala; }
    int sinal() const { return m_unidades < 0 ? -1 : (m_unidades > 0 ? 1 : 0); }
    bool ehZero() const { return m_unidades == 0; }
    bool ehNegativo() const { return m_unidades < 0; }

    // Rounded to 'decimais' places, halves away from zero (as the program's number formats do).
    Decimal arredondado(int decimais) const;
    // Cut to 'decimais' places towards zero.
    Decimal truncado(int decimais) const;
    Decimal absoluto() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    Decimal operator*(const Decimal &o) const;
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    Decimal &operator*=(const Decimal &o) { return *this = *this * o; }
    // Quotient rounded to 'decimais' places; a divisor of 0 raises ErroExecucao 11.
    Decimal dividido(const Decimal &divisor, int decimais) const;
    // Whole quotient cut towards zero (7 / 2 is 3, -7 / 2 is -3); a divisor of 0: ErroExecucao 11.
    Decimal divisaoInteira(const Decimal &divisor) const;

    // Equal values compare equal whatever their scale (12,5 == 12,50).
    bool operator==(const Decimal &o) const { return (*this <=> o) == 0; }
    std::strong_ordering operator<=>(const Decimal &o) const;

    // Brazilian text with 'decimais' places (rounded), thousands grouped unless told otherwise:
    // 1234.5 -> "1.234,500".
    QString formata(int decimais, bool agrupa = true) const;
    // Brazilian text by a number mask written as the program's formats are: "0" a digit always
    // shown, "#" a digit shown when significant, "," in the whole part groups thousands, "."
    // starts the decimals. "##,###,##0.000" shows 1234.5 as "1.234,500"; "#,###" shows 0 as "".
    QString formata(const QString &mascara) const;
    // Database text: 'decimais' places (rounded), no grouping, the given decimal separator.
    QString textoSQL(int decimais, QChar separador = QLatin1Char('.')) const;
    // The value at its own scale with "." ("1234.500"), for logs and test messages.
    QString paraTexto() const;

private:
    using Int = __int128;
    Int m_unidades = 0;
    int m_escala = 0;

    static Decimal cria(Int unidades, int escala);   // checks the limits
    Int unidadesNaEscala(int escala) const;           // exact; escala >= m_escala
    static std::optional<Decimal> le(const QString &texto, QChar marcaDecimal, QChar agrupamento, bool *largoDemais);
};

}   // namespace zq

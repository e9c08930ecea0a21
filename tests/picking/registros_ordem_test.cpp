/*
 * Tests the fixed-column readers for order-file records: the field helpers CampoAparado and
 * CampoLiteral, the P1 and P2 record parsers, the order-number rule and the issue-date checks.
 * Record text is either written inline or rendered by the ArquivoOrdens helpers from P1Arquivo and
 * P2Arquivo structs that hold raw field text. Each table-driven test streams its input through
 * qPrintable, so a failing case names itself.
 */
#include "ArquivoOrdens.h"

#include "picking/RegistrosOrdem.h"

#include <gtest/gtest.h>

using namespace zq;
using test::ArquivoOrdens;
using test::P1Arquivo;
using test::P2Arquivo;

namespace {

TEST(RegistrosOrdem, FieldsTrimmedAndZeroPaddedOrVerbatim)
{
    // The three-character prefix puts each case's field at column 4, the position both helpers are
    // given. In the first case, the trimmed text 123456 is left-padded with zeros to width 10,
    // while the literal form keeps the leading blanks and pads on the right with spaces.
    const QString r = QStringLiteral("P2 ");
    struct Caso {
        QString campo;
        int largura;
        QString aparado, literal;
    } casos[] = {
        {QStringLiteral("   123456"), 10, QStringLiteral("0000123456"), QStringLiteral("   123456 ")},
        {QStringLiteral(" 7"), 2, QStringLiteral("07"), QStringLiteral(" 7")},
        {QStringLiteral("1 "), 2, QStringLiteral("01"), QStringLiteral("1 ")},
        {QStringLiteral("  "), 2, QStringLiteral("00"), QStringLiteral("  ")},
        {QStringLiteral("AB'C"), 5, QStringLiteral("0AB C"), QStringLiteral("AB C ")},   // apostrophe guard
        {QString(), 5, QStringLiteral("00000"), QStringLiteral("     ")},             // past the record's end
    };
    for (const Caso &c : casos) {
        const QString registro = r + c.campo;
        // An empty field past the record's end still yields a full-width result: all zeros when
        // trimmed, all spaces when verbatim.
        EXPECT_EQ(CampoAparado(registro, 4, c.largura), c.aparado) << qPrintable(c.campo);
        EXPECT_EQ(CampoLiteral(registro, 4, c.largura), c.literal) << qPrintable(c.campo);
    }
}

TEST(RegistrosOrdem, P1ByColumn)
{
    P1Arquivo a;
    a.nota = QStringLiteral("   123456");
    a.cliente = QStringLiteral(" 45");
    a.tipoCliente = QStringLiteral("C");
    a.emissao = QStringLiteral("20240229");
    a.transportadora = QStringLiteral("7");
    a.redespacho = QString();
    a.endereco = QStringLiteral("1 ");
    // The second argument feeds the order number; every other field is read by column from the
    // rendered P1 text.
    const RegistroP1 p = RegistroP1::le(ArquivoOrdens::p1Texto(a), QStringLiteral("00007"));
    EXPECT_EQ(p.notaFiscal, QStringLiteral("0000123456"));
    // The order number is 00007 followed by the invoice's last five digits, 23456.
    EXPECT_EQ(p.numeroOrdem, QStringLiteral("0000723456"));
    EXPECT_EQ(p.cliente, QStringLiteral("00045"));
    EXPECT_EQ(p.tipoCliente, QStringLiteral("C"));
    // The issue date arrives year-first as 20240229 and is stored day-month-year.
    EXPECT_EQ(p.emissao, QStringLiteral("29022024"));
    EXPECT_EQ(p.transportadora, QStringLiteral("00007"));
    // A null redespacho reads as blanks and becomes zeros, while endereco on the next line keeps
    // its trailing space verbatim.
    EXPECT_EQ(p.redespacho, QStringLiteral("00000"));
    EXPECT_EQ(p.endereco, QStringLiteral("1 "));
}

TEST(RegistrosOrdem, InvoicesDifferingInTheirFirstFiveDigitsShareTheOrderNumber)
{
    EXPECT_EQ(NumeroOrdem(QStringLiteral("00012"), QStringLiteral("1111123456")),
              NumeroOrdem(QStringLiteral("00012"), QStringLiteral("2222223456")));
    // Worked example: the prefix 00012 plus the last five digits 23456, shared by both invoices,
    // gives 0001223456.
    EXPECT_EQ(NumeroOrdem(QStringLiteral("00012"), QStringLiteral("1111123456")), QStringLiteral("0001223456"));
}

TEST(RegistrosOrdem, ShortP2ReadsBlanks)
{
    // The record ends inside the line field at " 1", so every field after ITEM is read past the
    // end.
    const RegistroP2 p = RegistroP2::le(QStringLiteral("P2 0000000001 1ITEM"));
    EXPECT_EQ(p.notaFiscal, QStringLiteral("0000000001"));
    EXPECT_EQ(p.linha, QStringLiteral("01"));
    EXPECT_EQ(p.item, QStringLiteral("ITEM").leftJustified(16));
    EXPECT_EQ(p.aplicacao, QString(15, QLatin1Char(' ')));
    EXPECT_EQ(p.quantidadeTexto, QString(11, QLatin1Char(' ')));
    // An all-blank quantity is invalid, and an absent value reads as the default Decimal.
    EXPECT_FALSE(p.quantidadeValida());
    EXPECT_EQ(p.valor(), Decimal());
}

TEST(RegistrosOrdem, QuantityAndValue)
{
    struct Caso {
        QString quantidade, valor;
        bool valida;
        Decimal q, v;
    } casos[] = {
        {QStringLiteral("00000012345"), QStringLiteral("000000012345"), true, Decimal::deUnidades(12345, 3), Decimal::deUnidades(12345, 2)},
        {QStringLiteral("      12345"), QStringLiteral("ABCDEFGHIJKL"), true, Decimal::deUnidades(12345, 3), Decimal()},
        {QStringLiteral("+0000001000"), QStringLiteral("            "), true, Decimal(1), Decimal()},
        {QStringLiteral("0000012,5  "), QStringLiteral("    1234,5  "), true, Decimal::deUnidades(125, 4), Decimal::deUnidades(12345, 3)},
        {QStringLiteral("-0000001000"), QStringLiteral("-00000001000"), false, {}, Decimal::deUnidades(-10, 0)},
        {QStringLiteral("           "), QStringLiteral("000000000100"), false, {}, Decimal(1)},
        {QStringLiteral("00000001.00"), QStringLiteral("00000001.000"), false, {}, Decimal()},
        {QStringLiteral("12 345     "), QStringLiteral("0"), false, {}, Decimal()},
        {QStringLiteral("-          "), QStringLiteral("0"), false, {}, Decimal()},
        // Shapes the general reader takes: a comma with no digit after it, or none before it.
        {QStringLiteral("        12,"), QStringLiteral("         ,5 "), true, Decimal::deUnidades(12, 3), Decimal::deUnidades(5, 3)},
    };
    for (const Caso &c : casos) {
        P2Arquivo a;
        a.quantidade = c.quantidade;
        a.valor = c.valor;
        // The quantity text is kept unchanged even when it is invalid. Negative, blank, dotted,
        // space-split and lone-sign quantities are rejected, while a negative value is accepted.
        const RegistroP2 p = RegistroP2::le(ArquivoOrdens::p2Texto(a));
        EXPECT_EQ(p.quantidadeTexto, c.quantidade);
        EXPECT_EQ(p.quantidadeValida(), c.valida) << qPrintable(c.quantidade);
        // quantidade() is compared only for valid quantities, so its result on invalid text is
        // left unchecked.
        if (c.valida) {
            EXPECT_EQ(p.quantidade(), c.q) << qPrintable(c.quantidade);
        }
        // A value that has letters or a dot, or is a single 0, reads as the default Decimal. The
        // text 000000000100 reads as 1, which shows two implied decimals.
        EXPECT_EQ(p.valor(), c.v) << qPrintable(c.valor);
    }
}

TEST(RegistrosOrdem, IssueDateIsARealCalendarDate)
{
    struct Caso {
        QString ddmmaaaa;
        bool valida;
        QString texto;
    } casos[] = {
        {QStringLiteral("29022024"), true, QStringLiteral("29/02/2024")},
        {QStringLiteral("29022023"), false, QStringLiteral("29/02/2023")},
        {QStringLiteral("31042024"), false, QStringLiteral("31/04/2024")},
        {QStringLiteral("13122024"), true, QStringLiteral("13/12/2024")},
        {QStringLiteral("12132024"), false, QStringLiteral("12/13/2024")},   // month 13: never read as day and month swapped
        {QStringLiteral("01010000"), false, QStringLiteral("01/01/0000")},
        {QStringLiteral("  012024"), false, QStringLiteral("  012024")},
        {QStringLiteral("0101202A"), false, QStringLiteral("0101202A")},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(DataEmissaoValida(c.ddmmaaaa), c.valida) << qPrintable(c.ddmmaaaa);
        // The text form inserts slashes whenever all eight characters are digits, even for
        // impossible dates such as 31/04/2024; any other text is returned verbatim.
        EXPECT_EQ(DataEmissaoTexto(c.ddmmaaaa), c.texto);
    }
}

}   // namespace

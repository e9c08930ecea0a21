// Masked fields: values read and written as the digits alone.

#include "core/forms/CampoMascara.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zq;

namespace {

TEST(CampoMascara, ValuesAreTheDigitsAlone)
{
    struct Caso {
        QString mascara, escrito, mostrado, valor;
    };
    // Each case writes a value through defineValor, with or without the mask's separators, then
    // checks both the shown text and valor, which holds the digits alone: "01/02/2024" gives
    // "01022024", and a short date leaves its later places blank.
    const QList<Caso> casos = {
        {mascara::Data, "01022024", "01/02/2024", "01022024"},
        {mascara::Data, "01/02/2024", "01/02/2024", "01022024"},
        {mascara::Data, "0102", "01/02/    ", "0102"},
        {mascara::Data, "", "  /  /    ", ""},
        {mascara::CNPJ, "12345678000195", "12.345.678/0001-95", "12345678000195"},
        {mascara::CPF, "123.456.789-09", "123456789-09", "12345678909"},
        {mascara::CEP, "01310100", "01310_100", "01310100"},
        {mascara::CEP, "013101009", "01310_100", "01310100"},   // digits beyond the mask are dropped
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(qPrintable(c.mascara + QLatin1Char(' ') + c.escrito));
        CampoMascara campo(c.mascara);
        campo.defineValor(c.escrito);
        EXPECT_EQ(campo.displayText(), c.mostrado);
        EXPECT_EQ(campo.valor(), c.valor);
    }
}

TEST(CampoMascara, TypedDigitsFillThePlacesAndTheProgramsWritesFireTheChange)
{
    CampoMascara campo(mascara::Data);
    // Only program writes are counted here: one defineValor fires textChanged exactly once.
    QSignalSpy mudou(&campo, &QLineEdit::textChanged);
    campo.defineValor(QStringLiteral("29022024"));
    EXPECT_EQ(mudou.count(), 1);

    campo.selecionaMascara();
    // selecionaMascara selects every place of the date mask, ten with its separators, so the typed
    // keys replace the whole value.
    EXPECT_EQ(campo.selectedText().size(), 10);
    // The eight digits fill the eight digit places, and the mask steps over the separators.
    QTest::keyClicks(&campo, QStringLiteral("3112a2023"));   // the letter is refused
    EXPECT_EQ(campo.valor(), QStringLiteral("31122023"));
    EXPECT_EQ(campo.displayText(), QStringLiteral("31/12/2023"));
}

}   // namespace

// The service key, the typed-number rule and the states read from the header's dates.

#include "picking/Atendimentos.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::atendimento;

namespace {

// The typed-number rule: NumeroAtendimentoDigitado trims the text and right-justifies the digits
// to ten with zeros. Zero, blanks, signs, decimals and any non-digit are refused. Leading zeros
// beyond ten still name the same number, so eleven digits starting with a zero give 0000000042,
// while 12345678901 is refused because cutting it to ten would name another service.
TEST(NumeroAtendimento, TypedNumberIsRightJustifiedInTenOrRefused)
{
    const std::pair<const char *, const char *> casos[] = {
        {"42", "0000000042"},
        {" 42 ", "0000000042"},
        {"0000000042", "0000000042"},
        {"00000000042", "0000000042"},   // leading zeros beyond ten still name 42
        {"9999999999", "9999999999"},
        {"0", nullptr},
        {"0000000000", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"abc", nullptr},
        {"4a", nullptr},
        {"-3", nullptr},
        {"1.5", nullptr},
        {"12345678901", nullptr},        // would be cut to another number
    };
    for (const auto &[digitado, espera] : casos) {
        SCOPED_TRACE(digitado);
        const std::optional<QString> n = NumeroAtendimentoDigitado(QString::fromLatin1(digitado));
        // A null expectation marks a refused case. value_or puts a readable placeholder in the
        // failure message when an accepted case comes back refused.
        if (espera)
            EXPECT_EQ(n.value_or(QStringLiteral("<recusado>")), QString::fromLatin1(espera));
        else
            EXPECT_FALSE(n.has_value()) << n->toStdString();
    }
}

TEST(ChaveAtendimento, FieldRulesPadTheKey)
{
    // The key is made from company "1", unit "0'1", depositor "7" and number "42". Each field is
    // padded to its column: the company to two, left-aligned with blanks; the unit to eight, with
    // the apostrophe read as a blank; the number to ten, zeros on the left; the depositor to five,
    // zeros on the left. The depositor type is always "D".
    const std::optional<ChaveAtendimento> c = ChaveAtendimento::de(QStringLiteral("1"), QStringLiteral("0'1"), QStringLiteral("7"),
                                                                   QStringLiteral("42"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->empresa(), QStringLiteral("1 "));
    EXPECT_EQ(c->unidade(), QStringLiteral("0 1     "));
    EXPECT_EQ(c->numero(), QStringLiteral("0000000042"));
    EXPECT_EQ(c->tipoDepositante(), QStringLiteral("D"));
    EXPECT_EQ(c->depositante(), QStringLiteral("00007"));
    // condicoes prefixes each of the five key columns with the alias given and joins them with
    // AND, as quoted literals, in that column order.
    EXPECT_EQ(c->condicoes(QStringLiteral("A")).sql(QStringLiteral("SQLITE")),
              QStringLiteral("A.EMPRESA = '1 ' AND A.UNIDADE = '0 1     ' AND A.ATENDIMENTO = '0000000042' AND "
                             "A.TIPO_DEPOSITANTE = 'D' AND A.DEPOSITANTE = '00007'"));
    // A zero number refuses the whole key, just as the typed-number rule does.
    EXPECT_FALSE(ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("0")));
    // An order number is left-aligned in ten with blanks, and its apostrophe becomes a blank as in
    // the unit.
    EXPECT_EQ(NumeroOrdem(QStringLiteral("12'4")), QStringLiteral("12 4      "));
}

// The state comes only from the confirmation, print and closing dates, and each permission is
// checked against the same three.
TEST(EstadoAtendimento, StateFromTheThreeDatesAndWhatItAdmits)
{
    const QDateTime d(QDate(2024, 3, 1), QTime(10, 0));
    const QDateTime nulo;
    struct Caso {
        QDateTime confirmacao, impressao, encerramento;
        const char *estado;
        bool alteraOrdens, verificaConfirma, cancela, imprime;
    };
    // Columns: confirmation, print and closing dates, state name, then whether orders may change,
    // verify/confirm is allowed, cancel is allowed, print is allowed. The last two flags of each
    // call say whether the service holds orders.
    const Caso casos[] = {
        {nulo, nulo, nulo, "A CONFIRMAR", true, true, true, false},
        {d, nulo, nulo, "A IMPRIMIR", false, false, false, true},
        {d, d, nulo, "A ENCERRAR", false, false, false, true},
        {d, d, d, "ENCERRADO", false, false, false, false},
        // a closing date wins whatever the others hold
        {nulo, nulo, d, "ENCERRADO", false, false, false, false},
        {d, nulo, d, "ENCERRADO", false, false, false, false},
        // a print stamp without confirmation: still to confirm, but no longer cancelled
        {nulo, d, nulo, "A CONFIRMAR", true, true, false, false},
    };
    for (const Caso &c : casos) {
        const DatasAtendimento datas{c.confirmacao, c.impressao, c.encerramento};
        // The trace adds "impresso" so the two A CONFIRMAR rows can be told apart in a failure.
        SCOPED_TRACE(std::string(c.estado) + (datas.impresso() ? " impresso" : ""));
        EXPECT_EQ(NomeEstado(EstadoDe(datas)), QString::fromLatin1(c.estado));
        EXPECT_EQ(PermiteAlterarOrdens(datas), c.alteraOrdens);
        EXPECT_EQ(PermiteVerificarConfirmar(datas, true), c.verificaConfirma);
        EXPECT_EQ(PermiteCancelar(datas, true), c.cancela);
        EXPECT_EQ(PermiteImprimir(datas), c.imprime);
        // a service without orders is neither verified, confirmed nor cancelled
        EXPECT_FALSE(PermiteVerificarConfirmar(datas, false));
        EXPECT_FALSE(PermiteCancelar(datas, false));
    }
}

}   // namespace

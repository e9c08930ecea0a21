// Typed numbers of any length: the readers never raise, the conversions that write SQL raise only
// the program's own errors (6 or 13), and the plain number checks of the windows refuse what they
// cannot hold. Texts of 15 to 40 digits, with signs, separators and exponents.

#include "NumerosDigitados.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "masterdata/Empresas.h"
#include "platform/Erro.h"
#include "stock/QuantidadeEmbalagem.h"

#include <gtest/gtest.h>
#include <functional>

using namespace zq;

namespace {

TEST(NumerosDigitados, TheReadersGiveAValueOrNoneAndNeverRaise)
{
    for (const QString &t : test::NumerosLongos()) {
        SCOPED_TRACE(t.toStdString());
        for (auto ler : {&Decimal::leRegional, &Decimal::lePonto, &Decimal::lePorRegra}) {
            bool largo = false;
            std::optional<Decimal> d;
            EXPECT_NO_THROW(d = ler(t, &largo));
            EXPECT_FALSE(d && largo);
            if (d) {   // a value read is one that holds: it formats and compares
                EXPECT_NO_THROW((void)d->formata(3));
            }
        }
    }
    // The limit itself: 20 whole digits are read, 21 are too wide.
    bool largo = true;
    EXPECT_TRUE(Decimal::leRegional(QString(20, QLatin1Char('9')), &largo).has_value());
    EXPECT_FALSE(largo);
    EXPECT_FALSE(Decimal::leRegional(QString(21, QLatin1Char('9')), &largo).has_value());
    EXPECT_TRUE(largo);
}

TEST(NumerosDigitados, TheConversionsRaiseOnlyTheProgramsOwnErrors)
{
    using Conversao = QString (*)(const QString &);
    const Conversao conversoes[] = {&NumeroSQL13x2, &NumeroSQL18x3, &QuantidadeSQL18x3, &QuantidadeSQL12x3,
                                    &QuantidadeSQL10x4, &QuantidadeSQL18x4, &QuantidadeSQL13x2, &QuantidadeSQL18x2};
    for (const QString &t : test::NumerosLongos()) {
        SCOPED_TRACE(t.toStdString());
        const auto soErrosDoPrograma = [](const std::function<void()> &f) {
            try {
                f();
            } catch (const ErroExecucao &e) {
                EXPECT_TRUE(e.numero() == ErroEstouro || e.numero() == ErroTipoIncompativel) << e.numero();
            } catch (...) {
                ADD_FAILURE() << "another exception";
            }
        };
        for (Conversao c : conversoes)
            soErrosDoPrograma([&] { c(t); });
        soErrosDoPrograma([&] { TextoParaNumero(t); });
        soErrosDoPrograma([&] { TextoParaMoeda(t); });
        soErrosDoPrograma([&] { Numero(t, 18, 3); });
    }
    // A number too wide for a Decimal is an overflow, not a shorter number.
    EXPECT_THROW(TextoParaNumero(QString(25, QLatin1Char('9'))), ErroExecucao);
    try {
        NumeroSQL18x3(QString(25, QLatin1Char('9')));
        ADD_FAILURE() << "no error";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), ErroEstouro);
    }
}

TEST(NumerosDigitados, ThePlainChecksRefuseWhatTheyCannotHold)
{
    for (const QString &t : test::NumerosLongos()) {
        SCOPED_TRACE(t.toStdString());
        // Quantities of the stock windows: refused unless they are a quantity the stock holds.
        const estoque::ConferenciaQuantidade c = estoque::ConfereQuantidade(t, std::nullopt, Decimal(1), estoque::RegrasTransferencia);
        if (c.situacao != estoque::SituacaoQuantidade::Invalida) {
            EXPECT_TRUE(c.valor > Decimal(0) && c.valor <= estoque::QuantidadeMaxima);
        }
        // Partner codes and street numbers: five significant digits at most.
        QString codigo, numero;
        if (empresas::CodigoValido(t, &codigo)) {
            EXPECT_EQ(codigo.size(), 5);
        }
        if (empresas::NumeroValido(t, &numero)) {
            EXPECT_EQ(numero.size(), 5);
        }
    }
    EXPECT_EQ(estoque::ConfereQuantidade(QString(21, QLatin1Char('9')), std::nullopt, Decimal(1), estoque::RegrasTransferencia).situacao,
              estoque::SituacaoQuantidade::Invalida);
    EXPECT_FALSE(empresas::NumeroValido(QString(40, QLatin1Char('9')), nullptr));
    EXPECT_TRUE(empresas::NumeroValido(QString(39, QLatin1Char('0')) + QLatin1Char('7'), nullptr));
}

}   // namespace

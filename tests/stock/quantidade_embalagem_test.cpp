// The pieces the movement windows share, without a database: the quantity check with its
// package question, the packages and fraction of a balance, the package size as stored and the
// item line.

#include "stock/ConsultasEstoque.h"
#include "stock/GradeEstoqueLocais.h"
#include "stock/QuantidadeEmbalagem.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::estoque;

namespace {

// Parses a dot-decimal literal and dereferences the optional unchecked, so it is only for literal
// texts of these tests that parse.
Decimal d(const char *texto) { return *Decimal::lePonto(QString::fromLatin1(texto)); }

// Turns the state into text so that EXPECT_STREQ prints the state's name on failure instead of a
// bare number; "?" covers a value outside the four cases.
const char *nome(SituacaoQuantidade s)
{
    switch (s) {
    case SituacaoQuantidade::Invalida: return "Invalida";
    case SituacaoQuantidade::ExcedeEstoque: return "ExcedeEstoque";
    case SituacaoQuantidade::ForaEmbalagem: return "ForaEmbalagem";
    case SituacaoQuantidade::Aceita: return "Aceita";
    }
    return "?";
}

}   // namespace

TEST(QuantidadeEmbalagem, TypedQuantitiesAgainstStockAndPackage)
{
    // The expected questions are the rule set's own texts followed by the prompt, so each case
    // compares the exact string ConfereQuantidade builds.
    const QString multipla = RegrasTransferencia.naoMultipla + QStringLiteral("\n\rDeseja prosseguir?");
    const QString menor = RegrasTransferencia.menor + QStringLiteral("\n\rDeseja prosseguir?");
    struct Caso {
        const char *texto;
        const char *estoque;   // nullptr: no limit
        const char *embalagem;
        SituacaoQuantidade situacao;
        const char *inteiro;
        QString pergunta;
    };
    // Empty, non-numeric, zero, negative and too-long texts are Invalida, as is "0,004", which
    // reads as zero with two decimals; 922337203685477 is the largest text accepted and one more
    // is refused. "1.234" takes the period as a thousands separator, so it becomes 1234, which is
    // not a multiple of 6. With stock 3, "3,4" gives 3 and ExcedeEstoque, while "2,5" gives 3 and
    // the not-multiple question. With package 12, 6 gets the smaller-than question, 30 the
    // not-multiple one, and 12 and 24 pass. A null stock means no limit.
    const std::vector<Caso> casos = {
        {"", "10", "1", SituacaoQuantidade::Invalida, "0", {}},
        {"abc", "10", "1", SituacaoQuantidade::Invalida, "0", {}},
        {"0", "10", "1", SituacaoQuantidade::Invalida, "0", {}},
        {"0,004", "10", "1", SituacaoQuantidade::Invalida, "0", {}},   // two decimals: zero
        {"-5", "10", "1", SituacaoQuantidade::Invalida, "0", {}},
        {"922337203685478", nullptr, "1", SituacaoQuantidade::Invalida, "0", {}},
        {"922337203685477", nullptr, "1", SituacaoQuantidade::Aceita, "922337203685477", {}},
        // The field shows "1.234" after the check: read back as one thousand two hundred ...
        {"1.234", "4800", "6", SituacaoQuantidade::ForaEmbalagem, "1234", multipla},
        {"1234", "4800", "1", SituacaoQuantidade::Aceita, "1234", {}},
        {"3,4", "3", "1", SituacaoQuantidade::ExcedeEstoque, "3", {}},
        {"2,5", "3", "1", SituacaoQuantidade::ForaEmbalagem, "3", multipla},
        {"24", "100", "12", SituacaoQuantidade::Aceita, "24", {}},
        {"30", "100", "12", SituacaoQuantidade::ForaEmbalagem, "30", multipla},
        {"6", "100", "12", SituacaoQuantidade::ForaEmbalagem, "6", menor},
        {"12", "100", "12", SituacaoQuantidade::Aceita, "12", {}},
        {"500", nullptr, "12", SituacaoQuantidade::ForaEmbalagem, "500", multipla},   // an entry: no limit
    };
    // SCOPED_TRACE labels each failure with the typed text, since every case runs inside the same
    // test.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<Decimal> estoque = c.estoque ? std::optional<Decimal>(d(c.estoque)) : std::nullopt;
        const ConferenciaQuantidade r = ConfereQuantidade(QString::fromLatin1(c.texto), estoque, d(c.embalagem),
                                                          RegrasTransferencia);
        EXPECT_STREQ(nome(r.situacao), nome(c.situacao));
        // The whole quantity is compared only when the text was accepted; for Invalida cases the
        // "0" in the table is not checked.
        if (r.situacao != SituacaoQuantidade::Invalida)
            EXPECT_EQ(r.inteiro, d(c.inteiro)) << r.inteiro.paraTexto().toStdString();
        EXPECT_EQ(r.pergunta, c.pergunta);
    }
}

TEST(QuantidadeEmbalagem, PackagesAndFractionOfABalance)
{
    struct Caso {
        const char *quantidade, *embalagem, *volumes, *fracao;
    };
    // Volumes are whole packages and the fraction is what is left: 26 with package 10 gives 2
    // packages and 6 over, while 6 gives 0 and 6. With package 1, 2500.5 gives 2500 and 0.5.
    for (const Caso &c : std::vector<Caso>{{"26", "10", "2", "6"},
                                           {"6", "10", "0", "6"},
                                           {"10", "10", "1", "0"},
                                           {"20", "10", "2", "0"},
                                           {"2500.5", "1", "2500", "0.5"}}) {
        SCOPED_TRACE(c.quantidade);
        const VolumesFracao v = CalculaVolumes(d(c.quantidade), d(c.embalagem));
        EXPECT_EQ(v.volumes, d(c.volumes));
        EXPECT_EQ(v.fracao, d(c.fracao));
    }
}

TEST(QuantidadeEmbalagem, PackageSizeAsStoredAndTheItemLine)
{
    // A stored package text counts only as digits giving a positive number; all zeros, blanks, a
    // minus sign or letters all fall back to 1.
    EXPECT_EQ(EmbalagemDeTexto(QStringLiteral("0006")), Decimal(6));
    EXPECT_EQ(EmbalagemDeTexto(QStringLiteral("0000")), Decimal(1));
    EXPECT_EQ(EmbalagemDeTexto(QStringLiteral("    ")), Decimal(1));
    EXPECT_EQ(EmbalagemDeTexto(QStringLiteral("-012")), Decimal(1));
    EXPECT_EQ(EmbalagemDeTexto(QStringLiteral("12ab")), Decimal(1));

    // The description loses its trailing blanks and the unit keeps its stored padding. The
    // separator, two blanks by default, goes between the parts, so "UN  " plus two blanks gives
    // four blanks before "Proc.".
    const DadosItem item{QStringLiteral("ARROZ 5 KG     "), QStringLiteral("UN  "), QStringLiteral("N")};
    EXPECT_EQ(TextoLinhaItem(item), QStringLiteral("ARROZ 5 KG  U/M: UN    Proc.: N"));
    EXPECT_EQ(TextoLinhaItem(item, QStringLiteral(" ")), QStringLiteral("ARROZ 5 KG U/M: UN   Proc.: N"));
    // The package size is shown with a dot as thousands separator after two leading blanks.
    EXPECT_EQ(TextoEmbalagem(Decimal(1200)), QStringLiteral("  Qtd. na Embalagem: 1.200"));
    EXPECT_EQ(TextoEmbalagem(Decimal(6)), QStringLiteral("  Qtd. na Embalagem: 6"));
}

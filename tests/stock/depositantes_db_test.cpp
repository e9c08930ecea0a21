// The unit, type and depositor checks shared by the windows that choose a depositor, on the demo
// database (unit "01"; depositors 00001, 00002 and the inactive 00003).

#include "ImpressaoTexto.h"
#include "SessaoTeste.h"

#include "stock/Depositantes.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

// Checks the three validations used when choosing a depositor: unit, depositor type and depositor
// code. The checks run against the demo rows that the fixture loads before each test. Each
// table-driven test passes typed text through ConfereUnidade, ConfereTipoDepositante or
// ConfereDepositante. It compares the padded code, the refusal text and, for depositors, the
// inactive flag. The unit test then changes the session's logged company to show that the unit
// lookup depends on it.
class ChecagensDepositante : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        // Every test starts from the demo rows, which the unit and depositor lookups below read.
        tdb->loadDemo(banco());
    }
};

TEST_F(ChecagensDepositante, UnitIsPaddedGuardedAndLookedUpForTheLoginCompany)
{
    struct Caso {
        QString digitado, codigo, recusa;
    };
    // The cases trace the padding. "01" gains six blanks, an apostrophe becomes a blank, and
    // eleven digits are cut to the first eight before the lookup. Only an empty or all-blank entry
    // is refused as blank.
    const Caso casos[] = {
        {"", "", TextoUnidadeBranco},
        {"        ", "        ", TextoUnidadeBranco},
        {"01", "01      ", {}},
        {"01      ", "01      ", {}},
        {"0'1", "0 1     ", TextoUnidadeNaoCadastrada},
        {"99", "99      ", TextoUnidadeNaoCadastrada},
        {"01234567890", "01234567", TextoUnidadeNaoCadastrada},
    };
    for (const Caso &c : casos) {
        const ConferenciaUnidade u = ConfereUnidade(c.digitado);
        EXPECT_EQ(u.codigo, c.codigo) << c.digitado.toStdString();
        EXPECT_EQ(u.recusa, c.recusa) << c.digitado.toStdString();
    }
    // Another company has no unit "01".
    sessao().EmpresaLogada = QStringLiteral("77");
    EXPECT_EQ(ConfereUnidade(QStringLiteral("01")).recusa, TextoUnidadeNaoCadastrada);
}

TEST_F(ChecagensDepositante, TypeMustBeD)
{
    EXPECT_EQ(ConfereTipoDepositante(QString()), TextoTipoDepositanteBranco);
    EXPECT_EQ(ConfereTipoDepositante(QStringLiteral(" ")), TextoTipoDepositanteBranco);
    // Only an upper-case D passes, because the check does not fold case.
    EXPECT_EQ(ConfereTipoDepositante(QStringLiteral("C")), TextoTipoDepositanteInvalido);
    EXPECT_EQ(ConfereTipoDepositante(QStringLiteral("d")), TextoTipoDepositanteInvalido);
    EXPECT_EQ(ConfereTipoDepositante(QStringLiteral("D")), QString());
    // The exact refusal text is pinned, trailing blank included.
    EXPECT_EQ(TextoTipoDepositanteInvalido, QStringLiteral("Tipo da Empresa inválido, deve ser D-Depositante "));
}

TEST_F(ChecagensDepositante, DepositorCodeFormPaddingAndStatus)
{
    struct Caso {
        QString digitado, codigo, recusa;
        bool inativo;
    };
    const Caso casos[] = {
        {"", "", TextoDepositanteInvalido, false},
        {"1a", "1a", TextoDepositanteInvalido, false},
        {"1", "00001", {}, false},
        {"3", "00003", {}, true},
        {"0", "00000", TextoDepositanteNaoCadastrado, false},
        {"00009", "00009", TextoDepositanteNaoCadastrado, false},
    };
    for (const Caso &c : casos) {
        const ConferenciaDepositante d = ConfereDepositante(QStringLiteral("D"), c.digitado);
        EXPECT_EQ(d.codigo, c.codigo) << c.digitado.toStdString();
        EXPECT_EQ(d.recusa, c.recusa) << c.digitado.toStdString();
        EXPECT_EQ(d.inativo, c.inativo) << c.digitado.toStdString();
        // The name is filled exactly when aceito() holds, so a refused code never carries a name.
        EXPECT_EQ(d.razaoSocial.isEmpty(), !d.aceito()) << c.digitado.toStdString();
    }
}

}   // namespace

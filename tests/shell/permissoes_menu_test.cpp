#include "shell/PermissoesMenu.h"

#include <gtest/gtest.h>

using namespace zq;

namespace {

QSet<QString> codigos(std::initializer_list<const char *> c)
{
    QSet<QString> out;
    for (const char *s : c)
        out.insert(QString::fromLatin1(s));
    return out;
}

QSet<QString> nomes(std::initializer_list<const char *> c) { return codigos(c); }

QSet<QString> todasControladas()
{
    QSet<QString> out;
    for (const EntradaMenu &e : EntradasMenu())
        if (EntradaControlada(e))
            out.insert(e.nome);
    return out;
}

}   // namespace

TEST(PermissoesMenu, WalkOfTheMenuByGrants)
{
    struct Caso {
        const char *descricao;
        bool restrito;
        QSet<QString> concedidas;
        QSet<QString> esperadas;
    };
    const Caso casos[] = {
        {"not restricted sees every entry", false, {}, todasControladas()},
        {"not restricted ignores the grant rows", false, codigos({"1"}), todasControladas()},
        {"restricted without grants sees nothing", true, {}, {}},
        {"111 without 11 stays hidden", true, codigos({"1", "111"}), nomes({"mnuTabZQ"})},
        {"111 without 1 stays hidden", true, codigos({"11", "111"}), {}},
        {"1 and 12 only", true, codigos({"1", "12"}), nomes({"mnuTabZQ", "mnuTabZQImp"})},
        {"a whole subgroup", true, codigos({"1", "11", "111", "115"}),
         nomes({"mnuTabZQ", "mnuTabZQUtl", "mnuTabZQFun", "mnuConTabCon"})},
        {"27's entries without 27", true, codigos({"2", "21", "271", "272"}), nomes({"mnuMovZQ", "mnuMovZQImp"})},
        {"27 hidden with 2", true, codigos({"27", "271"}), {}},
        {"queries", true, codigos({"3", "31", "316", "34", "35"}),
         nomes({"mnuConZQ", "mnuConZQOe", "mnuConZQGer", "mnuConZQEst", "mnuConZQDpf"})},
        {"31's entries without 31", true, codigos({"3", "311", "32"}), nomes({"mnuConZQ", "mnuConZQOtp"})},
        {"unknown codes change nothing", true, codigos({"4", "999", ""}), {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EntradasPermitidas(c.restrito, c.concedidas), c.esperadas) << c.descricao;
}

TEST(PermissoesMenu, OneEntrysGate)
{
    EXPECT_TRUE(HabilitaFuncao(false, {}, 111));
    EXPECT_TRUE(HabilitaFuncao(true, codigos({"111"}), 111));
    EXPECT_FALSE(HabilitaFuncao(true, codigos({"11"}), 111));
}

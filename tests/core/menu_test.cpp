#include "core/forms/Menu.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zq;

namespace {

// The code of an entry is its caption's number without the points ("2.7.3-." is 273).
int codigoDaLegenda(const QString &legenda)
{
    const int fim = legenda.indexOf(QStringLiteral("-."));
    if (fim < 0)
        return 0;
    return legenda.left(fim).remove(QLatin1Char('.')).toInt();
}

}   // namespace

TEST(Menu, CodesFollowTheCaptionsAndTheirGroups)
{
    int comCodigo = 0;
    for (const EntradaMenu &e : EntradasMenu()) {
        if (e.separador()) {
            EXPECT_EQ(e.legenda, QStringLiteral("-")) << e.nome.toStdString();
            EXPECT_EQ(e.codigo, 0);
            continue;
        }
        EXPECT_EQ(e.codigo, codigoDaLegenda(e.legenda)) << e.nome.toStdString();
        if (!e.temCodigo())
            continue;
        ++comCodigo;
        // The code of an entry is its group's code followed by one more digit.
        const EntradaMenu *pai = EntradaMenuPorNome(e.pai);
        if (pai) {
            EXPECT_EQ(QString::number(e.codigo).chopped(1), QString::number(pai->codigo)) << e.nome.toStdString();
            EXPECT_EQ(pai->tipo, TipoEntradaMenu::Grupo);
            EXPECT_EQ(e.nivel, pai->nivel + 1);
        } else {
            EXPECT_EQ(e.nivel, 0);
        }
    }
    // Six groups and 29 function entries carry a code.
    EXPECT_EQ(comCodigo, 35);
}

TEST(Menu, NamesAreUniqueAndLookUpsFindThem)
{
    QSet<QString> nomes;
    for (const EntradaMenu &e : EntradasMenu()) {
        EXPECT_FALSE(nomes.contains(e.nome)) << e.nome.toStdString();
        nomes.insert(e.nome);
        EXPECT_EQ(EntradaMenuPorNome(e.nome), &e);
        if (e.temCodigo()) {
            EXPECT_EQ(EntradaMenuPorCodigo(e.codigo), &e);
        }
    }
    EXPECT_EQ(EntradaMenuPorNome(QStringLiteral("mnuNada")), nullptr);
    EXPECT_EQ(EntradaMenuPorCodigo(0), nullptr);
    EXPECT_EQ(EntradaMenuPorCodigo(4), nullptr);
}

TEST(Menu, TreeAsListed)
{
    struct Caso {
        const char *nome;
        const char *legenda;
        int codigo;
        const char *formulario;
        const char *pai;
    };
    const Caso casos[] = {
        {"mnuTabZQ", "1-. &Tabelas", 1, "", ""},
        {"mnuTabZQUtl", "1.1-. &Utilitários", 11, "", "mnuTabZQ"},
        {"mnuConTabCon", "1.1.5-. Consulta conexões ativas", 115, "frmConTabCon", "mnuTabZQUtl"},
        {"MNU11", "-", 0, "", "mnuTabZQUtl"},
        {"mnuTabZQCEP", "1.4-. Cadastro de CEP", 14, "frmTabZQCep", "mnuTabZQ"},
        {"mnuMovZQTrn", "2.7.3-. Entrada/Saída de Material do Estoque", 273, "frmMovZQTrn", "mnuMovZQT"},
        {"mnutempmov", "-", 0, "", "mnuMovZQ"},
        {"mnuConZQGer", "3.1.6-. Resumo no período", 316, "frmConZQGer", "mnuConZQOe"},
        {"mnuConZQOeRom", "3.3-. Romaneio de Carga", 33, "frmConZQOeRom", "mnuConZQ"},
        {"mnuCalculadora", "C&alculadora", 0, "", ""},
        {"mnuTabAmb", "Parâmetros de Telas", 0, "frmTabAmb", "mnuJan"},
        {"mnuAjudaSobre", "Sobre", 0, "frmSobre", "mnuAjuda"},
        {"mnuGridConFun", "Consulta Funções", 0, "frmGridConFun", "mnuAjuda"},
        {"mnuVolta", "&Volta", 0, "", ""},
        {"mnuSai", "&Sair", 0, "", ""},
    };
    for (const Caso &c : casos) {
        const EntradaMenu *e = EntradaMenuPorNome(QString::fromUtf8(c.nome));
        ASSERT_NE(e, nullptr) << c.nome;
        EXPECT_EQ(e->legenda, QString::fromUtf8(c.legenda)) << c.nome;
        EXPECT_EQ(e->codigo, c.codigo) << c.nome;
        EXPECT_EQ(e->formulario, QString::fromUtf8(c.formulario)) << c.nome;
        EXPECT_EQ(e->pai, QString::fromUtf8(c.pai)) << c.nome;
    }
    // The menu bar in order.
    QStringList barra;
    for (const EntradaMenu &e : EntradasMenu())
        if (e.nivel == 0)
            barra << e.nome;
    EXPECT_EQ(barra, QStringList({"mnuTabZQ", "mnuMovZQ", "mnuConZQ", "mnuCalculadora", "mnuJan", "mnuAjuda",
                                  "mnuVolta", "mnuSai"}));
    EXPECT_EQ(EntradaMenuPorFormulario(QStringLiteral("frmTabZQCep"))->nome, QStringLiteral("mnuTabZQCEP"));
    EXPECT_EQ(EntradaMenuPorFormulario(QString()), nullptr);
}

TEST(Menu, GroupsListTheirEntriesInMenuOrder)
{
    QStringList nomes;
    for (const EntradaMenu *e : EntradasDoGrupo(QStringLiteral("mnuMovZQT")))
        nomes << e->nome;
    EXPECT_EQ(nomes, QStringList({"mnuMovZQLoc", "mnuMovZQLoi", "mnuMovZQTrn", "mnutempmovt"}));
    EXPECT_TRUE(EntradasDoGrupo(QString()).isEmpty());
}

TEST(Menu, FunctionCodeAsStored)
{
    EXPECT_EQ(CodigoFuncao(1), QStringLiteral("1       "));
    EXPECT_EQ(CodigoFuncao(316), QStringLiteral("316     "));
}

TEST(Menu, OnlyEntriesWithACodeAreGated)
{
    for (const EntradaMenu &e : EntradasMenu()) {
        EXPECT_EQ(EntradaControlada(e), e.temCodigo()) << e.nome.toStdString();
        // Every gated entry lies inside one of the three groups.
        if (EntradaControlada(e)) {
            const EntradaMenu *raiz = &e;
            while (!raiz->pai.isEmpty())
                raiz = EntradaMenuPorNome(raiz->pai);
            EXPECT_TRUE(raiz->nome == QLatin1String("mnuTabZQ") || raiz->nome == QLatin1String("mnuMovZQ")
                        || raiz->nome == QLatin1String("mnuConZQ"));
        }
    }
}

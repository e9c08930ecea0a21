/*
 * Builds the menu tree once from the static table kMenu and answers look-ups over it. constroi
 * turns each table row into an EntradaMenu and derives its parent from the levels, tracking the
 * last group opened at each level. EntradasMenu caches the result in a function-local static, so
 * every pointer the look-ups return stays valid for the rest of the program. The look-ups are
 * linear scans in menu order, and each returns the first entry that matches.
 */
#include "core/forms/Menu.h"

#include "core/reports/Colunas.h"

#include <QHash>

namespace zq {

namespace {

using T = TipoEntradaMenu;

// One table row: name, caption, function code, form, level and kind, as plain C strings that
// constroi converts from UTF-8.
struct LinhaMenu {
    const char *nome;
    const char *legenda;
    int codigo;
    const char *formulario;
    int nivel;
    T tipo;
};

// The menu in menu order; the level gives the tree.
const LinhaMenu kMenu[] = {
    {"mnuTabZQ", "1-. &Tabelas", 1, "", 0, T::Grupo},
    {"mnuTabZQUtl", "1.1-. &Utilitários", 11, "", 1, T::Grupo},
    {"mnuTabZQFun", "1.1.1-. Funções", 111, "frmTabZQFun", 2, T::Janela},
    {"mnuTabZQPer", "1.1.2-. Permissões a Funções", 112, "frmTabZQPer", 2, T::Janela},
    {"mnuTabZQPerEmp", "1.1.3-. Permissões a Empresas", 113, "frmTabZQPerEmp", 2, T::Janela},
    {"mnuTabZQConPer", "1.1.4-. Consulta Permissões a Funções", 114, "frmTabZQConPer", 2, T::Janela},
    {"mnuConTabCon", "1.1.5-. Consulta conexões ativas", 115, "frmConTabCon", 2, T::Janela},
    {"MNU11", "-", 0, "", 2, T::Separador},
    {"mnuTabZQImp", "1.2-. Param. Impressão", 12, "frmTabZQImp", 1, T::Janela},
    {"mnuTabZQDtc", "1.3-. Cadastra Empresas", 13, "frmTabZQDtc", 1, T::Janela},
    {"mnuTabZQCEP", "1.4-. Cadastro de CEP", 14, "frmTabZQCep", 1, T::Janela},
    {"mnuTabZQLoc", "1.5-. Cadastro de Localizações", 15, "frmTabZQLoc", 1, T::Janela},
    {"mnuTabZQItem", "1.6-. Cadastro de Itens", 16, "frmTabZQItem", 1, T::Janela},
    {"mnutemptab", "-", 0, "", 1, T::Separador},
    {"mnuMovZQ", "2-. &Movimento", 2, "", 0, T::Grupo},
    {"mnuMovZQImp", "2.1-. Importação de Ordens de Exp.", 21, "frmMovZQImp", 1, T::Janela},
    {"mnuMovZQSep", "2.2-. Separação de Materiais", 22, "frmMovZQSep", 1, T::Janela},
    {"mnuMovZQOeVol", "2.3-. Gera volumes da Ordem de Expedição", 23, "frmMovZQOeVol", 1, T::Janela},
    {"mnuConZQOeVol", "2.4-. Imprime Etiquetas", 24, "frmConZQOeVol", 1, T::Janela},
    {"mnuMovZQRom", "2.5-. Romaneio de Carga", 25, "frmMovZQRom", 1, T::Janela},
    {"mnuMovZQBxa", "2.6-. Encerramento do Atendimento", 26, "frmMovZQBxa", 1, T::Janela},
    {"mnuMovZQT", "2.7-. &Movimentação de Material", 27, "", 1, T::Grupo},
    {"mnuMovZQLoc", "2.7.1-. Transferência de Localização", 271, "frmMovZQLoc", 2, T::Janela},
    {"mnuMovZQLoi", "2.7.2-. Transferência entre Itens", 272, "frmMovZQLoi", 2, T::Janela},
    {"mnuMovZQTrn", "2.7.3-. Entrada/Saída de Material do Estoque", 273, "frmMovZQTrn", 2, T::Janela},
    {"mnutempmovt", "-", 0, "", 2, T::Separador},
    {"mnutempmov", "-", 0, "", 1, T::Separador},
    {"mnuConZQ", "3-. &Consultas", 3, "", 0, T::Grupo},
    {"mnuConZQOe", "3.1-. &Ordens de Expedição", 31, "", 1, T::Grupo},
    {"mnuConZQOeDet", "3.1.1-. Detalhada por Depositante", 311, "frmConZQOeDet", 2, T::Janela},
    {"mnuConZQOes", "3.1.2-. Sem Atendimento", 312, "frmConZQOes", 2, T::Janela},
    {"mnuConZQOea", "3.1.3-. Com Atendimento", 313, "frmConZQOea", 2, T::Janela},
    {"mnuConZQOex", "3.1.4-. Em Expedição", 314, "frmConZQOex", 2, T::Janela},
    {"mnuConZQOeb", "3.1.5-. Expedidas", 315, "frmConZQOeb", 2, T::Janela},
    {"mnuConZQGer", "3.1.6-. Resumo no período", 316, "frmConZQGer", 2, T::Janela},
    {"mnu31", "-", 0, "", 2, T::Separador},
    {"mnuConZQOtp", "3.2-. Transferências para Expedição", 32, "frmConZQOtp", 1, T::Janela},
    {"mnuConZQOeRom", "3.3-. Romaneio de Carga", 33, "frmConZQOeRom", 1, T::Janela},
    {"mnuConZQEst", "3.4-. Estoque por Depositante", 34, "frmConZQEst", 1, T::Janela},
    {"mnuConZQDpf", "3.5-. Produtos Faturados por Depositante", 35, "frmConZQDpf", 1, T::Janela},
    {"mnutempcon", "-", 0, "", 1, T::Separador},
    {"mnuCalculadora", "C&alculadora", 0, "", 0, T::Comando},
    {"mnuJan", "&Janela", 0, "", 0, T::Grupo},
    {"mnuJanCas", "&Cascata", 0, "", 1, T::Comando},
    {"mnuTabAmb", "Parâmetros de Telas", 0, "frmTabAmb", 1, T::Janela},
    {"mnuAjuda", "&?", 0, "", 0, T::Grupo},
    {"mnuAjudaAjuda", "Ajuda", 0, "", 1, T::Comando},
    {"mnuAjudaSobre", "Sobre", 0, "frmSobre", 1, T::Dialogo},
    {"mnuGridConFun", "Consulta Funções", 0, "frmGridConFun", 1, T::Janela},
    {"mnutvol", "-", 0, "", 1, T::Separador},
    {"mnuVolta", "&Volta", 0, "", 0, T::Comando},
    {"mnuSai", "&Sair", 0, "", 0, T::Comando},
};

// A row's parent is the most recent group seen one level up. So a row must come after its group,
// and it may be at most one level deeper than that group. Example: mnuTabZQFun at level 2 follows
// the level-1 group mnuTabZQUtl, so its pai is mnuTabZQUtl, whose own pai is mnuTabZQ.
QVector<EntradaMenu> constroi()
{
    QVector<EntradaMenu> out;
    QVector<QString> grupos;   // the open group of each level
    for (const LinhaMenu &l : kMenu) {
        EntradaMenu e;
        e.nome = QString::fromUtf8(l.nome);
        e.legenda = QString::fromUtf8(l.legenda);
        e.codigo = l.codigo;
        e.formulario = QString::fromUtf8(l.formulario);
        e.nivel = l.nivel;
        e.tipo = l.tipo;
        // Resizing to level + 1 drops the groups recorded for deeper levels. For example,
        // mnuTabZQImp at level 1 shrinks the vector to 2 and forgets mnuTabZQUtl's level-2
        // children's group slot. It also grows the vector, with empty names, when a row goes one
        // level deeper.
        grupos.resize(l.nivel + 1);
        // Rows at level 0 sit on the menu bar and get an empty parent.
        e.pai = l.nivel > 0 ? grupos[l.nivel - 1] : QString();
        // Only groups become parents. A Janela, Comando or separator at the same level leaves the
        // open group in place.
        if (l.tipo == T::Grupo)
            grupos[l.nivel] = e.nome;
        out.append(e);
    }
    return out;
}

}   // namespace

const QVector<EntradaMenu> &EntradasMenu()
{
    // Built on the first call; the language guarantees that a function-local static is initialised
    // once, even with concurrent first callers.
    static const QVector<EntradaMenu> menu = constroi();
    return menu;
}

const EntradaMenu *EntradaMenuPorNome(const QString &nome)
{
    // An exact, case-sensitive comparison of names.
    for (const EntradaMenu &e : EntradasMenu())
        if (e.nome == nome)
            return &e;
    return nullptr;
}

const EntradaMenu *EntradaMenuPorFormulario(const QString &formulario)
{
    // Without this check, an empty name would match the first entry with no form, the group
    // mnuTabZQ.
    if (formulario.isEmpty())
        return nullptr;
    for (const EntradaMenu &e : EntradasMenu())
        if (e.formulario.compare(formulario, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const EntradaMenu *EntradaMenuPorCodigo(int codigo)
{
    // Zero is the code of every entry without one; without this check it would return the
    // separator MNU11, the first such entry.
    if (codigo == 0)
        return nullptr;
    for (const EntradaMenu &e : EntradasMenu())
        if (e.codigo == codigo)
            return &e;
    return nullptr;
}

QVector<const EntradaMenu *> EntradasDoGrupo(const QString &nomeGrupo)
{
    QVector<const EntradaMenu *> out;
    // An empty group name returns nothing, rather than the level-0 entries whose pai is empty.
    for (const EntradaMenu &e : EntradasMenu())
        if (e.pai == nomeGrupo && !nomeGrupo.isEmpty())
            out.append(&e);
    return out;
}

// Example: 111 becomes "111" followed by five blanks, eight characters in all.
QString CodigoFuncao(int codigo) { return AlinhaEsquerda(QString::number(codigo), 8); }

// Reduces to temCodigo, so giving a table row a nonzero code is what puts it under the grants.
bool EntradaControlada(const EntradaMenu &e) { return e.temCodigo(); }

}   // namespace zq

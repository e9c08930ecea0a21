/*
 * Switches named groups of a window's buttons on or off. Each button is found through
 * ControleObrigatorio, which throws when the window lacks it. The navigation groups add the arrow
 * buttons only when setas is exactly "S".
 */
#include "core/forms/Botoes.h"

#include "platform/Erro.h"

#include <QWidget>

namespace zq {

namespace {

void liga(QWidget *janela, std::initializer_list<const char *> nomes, bool ligado)
{
    // All are looked up first, so that a missing one changes nothing.
    QList<QWidget *> botoes;
    for (const char *n : nomes)
        botoes.append(ControleObrigatorio(janela, QString::fromUtf8(n)));
    for (QWidget *b : botoes)
        b->setEnabled(ligado);
}

void navegacao(QWidget *janela, const QString &setas, bool ligado)
{
    // The comparison is exact, so "s" or " S" switches only "cmdLimpar" and "cmdFim".
    if (setas == QLatin1String("S"))
        liga(janela, {"cmdLimpar", "cmdFim", "cmdAnterior", "cmdPróximo"}, ligado);
    else
        liga(janela, {"cmdLimpar", "cmdFim"}, ligado);
}

}   // namespace

// findChild searches all descendants, so a button inside a frame or group box is found as well.
QWidget *ControleObrigatorio(QWidget *janela, const QString &nome)
{
    if (auto *w = janela->findChild<QWidget *>(nome))
        return w;
    throw ErroExecucao(ErroControleInexistente, QStringLiteral("Controle '%1' não encontrado").arg(nome),
                       janela->objectName());
}

void DesabilitaManutencao(QWidget *janela) { liga(janela, {"cmdIncluir", "cmdAlterar", "cmdExcluir"}, false); }
void HabilitaNavegacao(QWidget *janela, const QString &setas) { navegacao(janela, setas, true); }
void DesabilitaNavegacao(QWidget *janela, const QString &setas) { navegacao(janela, setas, false); }
void DesabilitaConsulta(QWidget *janela, const QString &) { liga(janela, {"cmdConsultar", "cmdImprimir", "cmdGeraArq"}, false); }

}   // namespace zq

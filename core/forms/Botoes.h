#pragma once
// Button sets: whole groups of a window's buttons switched on or off by name. A window that
// lacks one of the buttons raises the control-not-found error (ErroControleInexistente) to its
// own handling.

#include <QString>

class QWidget;

namespace zq {

// "cmdIncluir", "cmdAlterar", "cmdExcluir" off.
void DesabilitaManutencao(QWidget *janela);
// "cmdLimpar", "cmdFim" on; with setas "S" also "cmdAnterior", "cmdPróximo".
void HabilitaNavegacao(QWidget *janela, const QString &setas);
// The same buttons off.
void DesabilitaNavegacao(QWidget *janela, const QString &setas);
// "cmdConsultar", "cmdImprimir", "cmdGeraArq" off; the flag changes nothing.
void DesabilitaConsulta(QWidget *janela, const QString &flag = {});

// The window's control of that name; throws ErroExecucao(ErroControleInexistente) when there is none.
QWidget *ControleObrigatorio(QWidget *janela, const QString &nome);

}   // namespace zq

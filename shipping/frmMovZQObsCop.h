#pragma once
// "Copiar Observação": copies the stored notes of the order of the notes window (frmMovZQOeb)
// over the notes of the other orders of its service within a range of order numbers, open or
// closed. It takes the order and the service from the notes window when it opens; closing it only
// enables the notes window again, which reads nothing.

#include "core/forms/Janela.h"
#include "shipping/Observacoes.h"
#include "ui_frmMovZQObsCop.h"

namespace zq {

class frmMovZQOeb;

inline const QString TextoFaixaCopiaInvertida =
    QStringLiteral("Ordem de Expedição inicial deverá ser menor ou igual a final. Verifique e corrija.");
inline const QString TextoSemOrdensCopia =
    QStringLiteral("Não existem Ordens de Expedição para o Atendimento no intervalo informado.");
// Another station copied or wrote onto a target meanwhile.
inline QString TextoCopiaInterrompida(const QString &ordem)
{
    return QStringLiteral("Observação da Ordem de Expedição ") + ordem.trimmed()
           + QStringLiteral(" gravada por outro usuário. Cópia interrompida.");
}

class frmMovZQObsCop : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQObsCop(QWidget *parent = nullptr);

    Ui::frmMovZQObsCop ui;

    // Loads the window with the order and service of the notes window and shows it beside it; the
    // notes window stays disabled until this one closes.
    static frmMovZQObsCop *abre(frmMovZQOeb &notas);

    // The range written back padded; false (with its message, the focus on the final order) when
    // the initial number is greater than the final.
    bool ConsisteFaixa();

private:
    std::optional<observacoes::ChaveAtendimento> atendimento() const;
    void abreEscolhaOrdem();
    void inclui();
    void limpa();
};

}   // namespace zq

#pragma once
// "Consulta de Material por Localização": one depositor's stock at its own locations within
// ranges of location and item codes, one line per balance ("Analitico", by item or by location)
// or one per item with the summed quantity ("Sintético"); sorted by a click on a column title,
// printed as a landscape report in the order shown and handed to the export window. It reads
// and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQEst.h"

namespace zq {

class frmConZQEst : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQEst(QWidget *parent = nullptr);

    ::Ui::frmConZQEst ui;

    // The unit of every statement, read once when the window loads.
    const QString &unidadeBase() const { return m_unidadeBase; }

protected:
    void limpaSelecao() override;

private:
    bool checaTipo();
    bool checaDepositante();
    void depositanteMudou();

    QString m_unidadeBase;
};

}   // namespace zq

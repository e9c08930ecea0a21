#pragma once
// "Consulta Romaneio de Ordens de Expedição": the orders on load manifests of one unit, by
// depositor and carrier, on the query frame; printed as "ROMANEIO DE CARGA" (each depositor and
// carrier from a new page numbered 1, closed by the print folder's "ROMANEIT.TXT") and handed to
// the export window. "&Consultar" waits for the unit's check. It only reads
// (shipping/ConsultaRomaneio.h).

#include "core/forms/JanelaConsulta.h"
#include "shipping/ConsultaRomaneio.h"
#include "ui_frmConZQOeRom.h"

namespace zq {

class frmConZQOeRom : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOeRom(QWidget *parent = nullptr);

    ::Ui::frmConZQOeRom ui;

    // The quiet check of the selection before a consult: padding, the unit, the manifest range,
    // the dates and the company ranges, each with its message. True when it may run.
    bool ConsisteCampos() { return ValidaSelecao(); }

protected:
    bool checaImpressao(const InstantaneoConsulta &i) override;

private:
    void unidadeMudou();
};

}   // namespace zq

#pragma once
// The operation log of one item, newest first: date, time, operation ("I", "A", "E") and user.
// The item register sets TituloConsulta and SQLConsulta (the SELECT of the log's four columns)
// and shows it modally; it fills once when shown and writes nothing.

#include "core/dialogs/DialogoBusca.h"
#include "ui_frmGridLogItem.h"

namespace zq {

class frmGridLogItem : public DialogoBusca
{
    Q_OBJECT

public:
    explicit frmGridLogItem(QWidget *parent = nullptr);

    ::Ui::frmGridLogItem ui;

    // "Matrícula" widens until the first four columns take this many twips.
    static constexpr int LarguraMinima = 7600;

protected:
    QString consulta() override;
    void ajustaLarguras() override;
};

}   // namespace zq

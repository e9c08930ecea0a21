#pragma once
// The origin part of the transfer windows (between locations, between items): the item with its
// line and package size, the origin location, the lot with its stock, and the quantity with its
// package question. The windows differ only in what follows the origin; they share these checks
// and the values the checks leave behind.

#include "core/db/Decimal.h"
#include "core/forms/Formulario.h"

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace zq {
namespace estoque {

// The transfer windows' warning when the application's unit is missing from the unit table.
inline const QString TextoUnidadeAusente = QStringLiteral("Verifique parâmetro de Unidade do aplicativo ZYMK");

struct CamposOrigem {
    QLineEdit *item = nullptr;
    QLineEdit *localizacao = nullptr;
    QLineEdit *lote = nullptr;
    QLineEdit *quantidade = nullptr;
    QLabel *descricaoItem = nullptr;
    QLabel *rotuloItem = nullptr;          // the key labels of the item and the origin
    QLabel *rotuloLocalizacao = nullptr;
};

class ParteOrigem
{
public:
    explicit ParteOrigem(Formulario &janela) : m_janela(janela) {}

    // Called once the window's form is set up; 'carregaGrade' refills the item's location grid.
    // Registers the four fields with the window: their checks and key labels, Enter from the item
    // to the quantity and on to 'aposQuantidade', F2 the items with stock, the item's locations
    // and the location's lots. Entering the item runs 'altera' (the window's transfer goes off)
    // and refills the grid; entering the origin or the lot runs 'altera'.
    void liga(const CamposOrigem &campos, std::function<void()> carregaGrade, std::function<void()> altera,
              QWidget *aposQuantidade);

    // The field checks (the form kit runs them under its error guard).
    bool checaItem();
    bool checaOrigem();
    bool checaLote(ModoValidacao modo);
    bool checaQuantidade();

    QString unidade;                  // the unit of every statement, read once at load
    Decimal embalagem = Decimal(1);   // the item's units per package (1 until an item is accepted)
    Decimal estoqueLote;              // the chosen lot's stock as a whole number
    Decimal quantidade;               // the whole number the last quantity check accepted

private:
    Formulario &m_janela;
    CamposOrigem m_campos;
    std::function<void()> m_carregaGrade;
};

}   // namespace estoque
}   // namespace zq

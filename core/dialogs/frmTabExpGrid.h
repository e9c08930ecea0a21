#pragma once
// The export window "Gera Arquivo da Consulta": a query window's "&Gera Arq." hands it its result
// grid; the user chooses the file, the fixed-width or delimited layout and whether accents go,
// and "&Gera Arquivo" writes the grid as it stands at that moment. The window lives beside the
// query window until "&Fim"; it holds the grid through a guarded pointer, so a query window
// closed meanwhile gives a message instead of a file.

#include "core/forms/Janela.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The Designer classes live in the global Ui namespace, as every form of the program.
namespace Ui {
class frmTabExpGrid;
}

namespace zq {

class Grade;

// The file dialog of the export: the chosen name (an empty text for an empty name), nothing when
// cancelled. Tests install their own; an empty function restores the real one.
using EscolhaArquivoExportacao = std::function<std::optional<QString>(QWidget *pai)>;
void defineEscolhaArquivoExportacao(EscolhaArquivoExportacao escolha);

class frmTabExpGrid : public JanelaFilha
{
    Q_OBJECT

public:
    // "&Gera Arq." of a query window: a grid of fewer than 2 rows is refused with
    // "Dados insuficientes para gerar arquivo"; otherwise the export window of that grid opens
    // beside the calling window (in its MDI area when it has one) and is returned.
    static frmTabExpGrid *exporta(Grade *grade);

    explicit frmTabExpGrid(Grade *grade, QWidget *parent = nullptr);
    ~frmTabExpGrid() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void escolheArquivo();
    bool checaDelimitador(ModoValidacao modo);
    void geraArquivo();
    void grava();
    void limpa();

    std::unique_ptr<Ui::frmTabExpGrid> ui;
    QPointer<Grade> m_grade;
};

}   // namespace zq

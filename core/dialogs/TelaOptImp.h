#pragma once
// The print dialog of the main window: the printer, the number of copies and the orientation,
// and a preview on request. After the printers its list offers "Arquivo PDF": the report goes to
// a PDF file whose name the save dialog asks. It offers no printing of a selection.
// Printing windows reach it through telaOptImp(); the main window registers the one it owns,
// tests register a scripted one.

#include "platform/Impressora.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

// The Designer classes live in the global Ui namespace, as every form of the program.
namespace Ui {
class TelaOptImp;
}

namespace zq {

class DialogoImpressao
{
public:
    virtual ~DialogoImpressao() = default;
    // Shows the dialog. False when the user cancelled: nothing is to be printed.
    virtual bool mostraImpressao() = 0;
    virtual int copias() const = 0;
    virtual void defineCopias(int copias) = 0;
    // 1 portrait, 2 landscape.
    virtual int orientacao() const = 0;
    // The back-end of the printer chosen.
    virtual std::shared_ptr<DestinoImpressao> destino() const = 0;
    // A preview of that printer's page for this job when the user asked for one, else null.
    virtual std::shared_ptr<DestinoImpressao> visualizacao() const { return nullptr; }
};

// The print dialog in use: the registered one, else one of its own.
DialogoImpressao &telaOptImp();
// Registers the dialog printing windows use (not owned; a TelaOptImp unregisters itself when it
// is destroyed); nullptr goes back to the own one.
void registraTelaOptImp(DialogoImpressao *dialogo);

// The print dialog's list entry for a PDF file.
inline const QString DestinoArquivoPdf = QStringLiteral("Arquivo PDF");

// Asks the name of a PDF file to write (the program's file chooser); nullopt when the user
// cancelled.
using EscolhaArquivoPdf = std::function<std::optional<QString>(QWidget *pai)>;
// Installs another way to ask (tests answer it); an empty function goes back to the save dialog.
void defineEscolhaArquivoPdf(EscolhaArquivoPdf escolha);
// Asks the name; ".pdf" is added when the name does not end so.
std::optional<QString> PerguntaArquivoPdf(QWidget *pai);

class TelaOptImp : public QDialog, public DialogoImpressao
{
    Q_OBJECT

public:
    explicit TelaOptImp(QWidget *parent = nullptr);
    ~TelaOptImp() override;

    bool mostraImpressao() override;
    int copias() const override;
    void defineCopias(int copias) override;
    int orientacao() const override;
    void defineOrientacao(int orientacao);
    std::shared_ptr<DestinoImpressao> destino() const override;
    std::shared_ptr<DestinoImpressao> visualizacao() const override;
    // Ends the dialog, but not while a modal window is open above it (the PDF file's chooser).
    void done(int resultado) override;

    // The printer's name; empty when "Arquivo PDF" is chosen.
    QString impressoraEscolhida() const;
    bool arquivoPdfEscolhido() const;

private:
    void carregaImpressoras();
    void imprime();

    std::unique_ptr<Ui::TelaOptImp> ui;
    bool m_visualizar = false;
    QString m_arquivoPdf;
};

}   // namespace zq

#pragma once
// The connection-file editor ("Configurações"), opened modally by the login window's
// "&Configurar": a double click on a connection file of the chosen folder loads its four values
// into the boxes; "&Altera" checks them (no blank box, no character the file cannot hold, the
// separator the server kind takes) and writes the file anew, every value scrambled. Only a
// loaded file is written. The connect string shows masked until its button shows it.

#include "core/forms/Janela.h"
#include "platform/ListasArquivos.h"

#include <memory>

namespace Ui {
class frmConfiguracao;
}

namespace zq {

class frmConfiguracao : public Dialogo
{
    Q_OBJECT

public:
    // 'pasta' is the program's folder, where the lists start.
    explicit frmConfiguracao(const QString &pasta, QWidget *parent = nullptr);
    ~frmConfiguracao() override;

    Ui::frmConfiguracao &tela() const { return *ui; }
    // The file loaded last (empty before the first load).
    const QString &arquivoAtual() const { return m_arquivo; }

    // Loads the file selected in the file list.
    void carregaArquivo();
    // "&Altera".
    void altera();

private:
    void mudaVolume(const QString &raiz);
    void mudaPasta(const QString &caminho);
    void enterCaixa(QWidget *caixa, QWidget *proxima);

    std::unique_ptr<Ui::frmConfiguracao> ui;
    QString m_arquivo;
};

}   // namespace zq

#pragma once
// "Importação de Ordens de Expedição": imports a depositor's shipping orders from the order
// files of a folder. The user names the unit and the depositor, picks a volume and a folder, and
// either double-clicks one order file or lets the window take every order file of the folder;
// the import engine reads each file, writes its orders or rejects it, and renames it. Every
// event goes into the occurrence list and, when the box is ticked, into the occurrence report.

#include "core/forms/Janela.h"
#include "ui_frmMovZQImp.h"

#include <memory>

namespace zq {

class RelatorioOcorrencias;

class frmMovZQImp : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQImp(QWidget *parent = nullptr);
    ~frmMovZQImp() override;

    Ui::frmMovZQImp ui;

    // The occurrence list holds at most this many lines: the next one empties it first.
    static constexpr int MaximoOcorrencias = 32767;

    // The file double-clicked in the file list (its full path), empty when none.
    const QString &arquivoEscolhido() const { return m_arquivo; }
    // A run is going on.
    bool emExecucao() const { return m_emExecucao; }

    // Adds a line (the text and ".") to the occurrence list.
    void IncluiOcorrencia(const QString &texto);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void mudaVolume(const QString &raiz);
    void mudaPasta(const QString &caminho);
    void escolheArquivo();
    void atualizaArquivos();

    bool ConsisteCampos();
    void processa();
    void executa(RelatorioOcorrencias *relatorio);
    void mostraProgresso(const QString &texto);
    void habilitaTela(bool sim);
    void limpa();

    QString m_arquivo;
    bool m_emExecucao = false;
};

}   // namespace zq

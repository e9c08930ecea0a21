#pragma once
// "Cadastro de CEP": the postal-code directory, one row per code with its street, street type,
// complement, district, city and state. Opened from its menu entry, or as the sub-dialog of the
// partner and address registers (AbreCadastroCEP), to which it hands its code back when it
// closes.

#include "core/forms/JanelaCadastro.h"
#include "masterdata/CadastroCEP.h"
#include "ui_frmTabZQCep.h"

#include <QPointer>

namespace zq {

// The names the callers write into `xChamada`.
inline const QString ChamadaCadastroCliente = QStringLiteral("CadastroCliente");          // frmTabZQDtc
inline const QString ChamadaCadastroClienteEndAv = QStringLiteral("CadastroClienteEndAv"); // frmTabZQEnd

class frmTabZQCep : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQCep(QWidget *parent = nullptr);

    Ui::frmTabZQCep ui;

    // The grid: the codes that share the field's first five characters ("00000" when blank).
    void PreencheGrade();
    // The quiet replay of the checks before a write; pads the fields to their widths.
    bool ValidaCampos();
    // The import behind the invisible "&Importar CEP", from the print folder.
    void importa();
    // The row of the fields as the statements write it.
    cep::RegistroCEP registro() const;

    // Sub-dialog: the caller, disabled until this window unloads, and its name in `xChamada`.
    void chamadaPor(JanelaFilha *chamador, const QString &chamada);

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void aoEntrarChave(QWidget *campo) override;
    void limpaCampos() override;

    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;

    bool consisteRegistro(Operacao op) override;
    QStringList comandos(Operacao op) override;
    QStringList guardasExclusao() const override;
    QString textoExclusaoRecusada() const override { return textoExcluirAssociados(); }

    void closeEvent(QCloseEvent *e) override;

private:
    bool checaEstadoCidade(ModoValidacao modo);
    void carregaEstados();
    void abreBuscaCEP();
    void abreListaCidades();
    void entregaLinha(int linha);
    void devolveCEP();

    QPointer<JanelaFilha> m_chamador;
};

// Opens the postal-code register as the sub-dialog of a partner (chamada "CadastroCliente") or
// address register ("CadastroClienteEndAv"): the caller disables itself and the register shows
// without a modal wait and without ticking its menu entry. A register already open in the
// caller's MDI area is that same window. When it unloads, the caller is enabled again and its
// `txtCEP` gets the register's postal code as it stands, with no Enter.
frmTabZQCep *AbreCadastroCEP(JanelaFilha *chamador, const QString &chamada);

}   // namespace zq

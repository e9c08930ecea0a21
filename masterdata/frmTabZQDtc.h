#pragma once
// "Cadastro de Clientes, Depositantes e Transportadoras": the partner companies of SUPAEMPR
// (clients "C", depositors "D", carriers "T"), keyed by type and code, with the checks of every
// field, the look-up of a key, browsing within a type and the next free code.

#include "core/forms/JanelaCadastro.h"
#include "masterdata/Empresas.h"
#include "ui_frmTabZQDtc.h"

class QComboBox;

namespace zq {

class frmTabZQDtc : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQDtc(QWidget *parent = nullptr);

    Ui::frmTabZQDtc ui;

    // The partner the fields show: its type as the list shows it, its code and its name.
    QString tipoEmpresa() const { return ui.txtTipoEmpresa->currentText(); }
    QString codigoEmpresa() const { return ui.txtCódigoEmpresa->text(); }
    QString razaoSocial() const { return ui.txtRazaoSocial->text(); }

    // The home country: the own company's partner row's, "BR" without one.
    const QString &paisNacional() const { return m_paisNacional; }
    // Whether the user may keep partners of the type last checked or looked up.
    bool permiteTipo() const { return m_permiteTipo; }

    // "No&va Empresa": the next free code of the type into the code field.
    void novaEmpresa();
    // "&Reg. de Alteração": the change history of the type and code as the fields hold them.
    void MostraHistorico();
    // "   &Outros Endereços": the alternative addresses of the partner shown, this window
    // disabled until they close.
    void AbreOutrosEnderecos();
    // The alternative-address window closed: this window and its buttons come back.
    void enderecosFechados();

    // " " when the CNPJ is given, else "F" (as the last write's check left it).
    const QString &indicadorDocumento() const { return m_indicadorDocumento; }
    const QString &textoDadosAssociados() const { return m_textoDadosAssociados; }

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void naoEncontrado() override;
    void chaveConferida(bool existe, ModoValidacao modo) override;
    bool permiteManutencao() const override { return m_permiteTipo; }

    void limpaCampos() override;
    QString chaveInicial(QWidget *campo) const override;

    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;

    bool eventFilter(QObject *o, QEvent *e) override;

    // --- writes
    bool consisteRegistro(Operacao op) override { Q_UNUSED(op); return ValidaCampos(); }
    QStringList comandos(Operacao op) override;
    ResultadoGravacao grava(Operacao op) override;
    QStringList guardasExclusao() const override;
    QString textoExclusaoRecusada() const override;
    QString textoExcluirAssociados() const override { return textoExclusaoRecusada(); }
    void conclui(Operacao op, const ResultadoGravacao &resultado) override;

    // Whether the partner shown has rows elsewhere that a change of its documents would
    // invalidate; sets the warning text.
    virtual bool PossuiDadosAssociados();

private:
    // The quiet replay of every check before a write, with the fields' normalisation.
    bool ValidaCampos();
    bool regraDocumentos();
    empresas::RegistroEmpresa registro() const;

    void CarregaListas();
    void carregaLista(QComboBox *lista, const QString &sql, const QString &coluna);
    void mostraRepresentante(bool visivel);
    QString tipo() const;
    bool novoRegistro() const;
    bool estrangeira() const;

    bool checaTipo(ModoValidacao modo);
    bool checaStatus(ModoValidacao modo);
    bool checaCEP(ModoValidacao modo);
    bool checaNumero(ModoValidacao modo);
    bool checaEstadoCidade(ModoValidacao modo);
    bool checaPais(ModoValidacao modo);
    bool checaCNPJ(ModoValidacao modo);
    bool checaCPF(ModoValidacao modo);
    bool checaInscricao(ModoValidacao modo);
    bool checaConta(ModoValidacao modo);
    bool checaRepresentante(ModoValidacao modo);
    // The change question of an existing partner's new document (Recusada: the field refused).
    enum class Confirmacao { NaoPerguntada, Aceita, Recusada };
    Confirmacao confirmaDocumento(const QString &valor, const QString &carregado, ModoValidacao modo);
    bool terminaDocumento(const QString &sqlDuplicado, const QString &textoDuplicado, const QString &valor,
                          const QString &carregado, ModoValidacao modo);
    void preencheEndereco(const dao::Recordset &cep);
    void abreCadastroCEP();

    QString m_paisNacional = QStringLiteral("BR");
    QString m_cepCarregado;
    QString m_cnpjCarregado;
    QString m_cpfCarregado;
    QString m_textoDadosAssociados;
    QString m_indicadorDocumento = QStringLiteral(" ");
    bool m_permiteTipo = false;
};

}   // namespace zq

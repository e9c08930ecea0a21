#pragma once
// "Cadastro de Clientes, Depositantes e Transportadoras": the partner companies of SUPAEMPR
// (clients "C", depositors "D", carriers "T"), keyed by type and code, with the checks of every
// field, the look-up of a key, browsing within a type and the next free code.

#include "core/forms/JanelaCadastro.h"
#include "ui_frmTabZQDtc.h"

class QComboBox;

namespace zq {

class frmTabZQDtc : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQDtc(QWidget *parent = nullptr);

    Ui::frmTabZQDtc ui;

    // The home country: the own company's partner row's, "BR" without one.
    const QString &paisNacional() const { return m_paisNacional; }
    // Whether the user may keep partners of the type last checked or looked up.
    bool permiteTipo() const { return m_permiteTipo; }

    // "No&va Empresa": the next free code of the type into the code field.
    void novaEmpresa();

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

    // Whether the partner shown has rows elsewhere that a change of its documents would
    // invalidate (sets the warning text). Answers false until the writes are built.
    virtual bool PossuiDadosAssociados();

private:
    void CarregaListas();
    void carregaLista(QComboBox *lista, const QString &sql, const QString &coluna);
    void ligaEscolha(QComboBox *lista);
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
    void preencheEndereco(const dao::Recordset &cep);
    void abreCadastroCEP();

    QString m_paisNacional = QStringLiteral("BR");
    QString m_cepCarregado;
    QString m_cnpjCarregado;
    QString m_cpfCarregado;
    QString m_textoDadosAssociados;
    bool m_permiteTipo = false;
};

}   // namespace zq

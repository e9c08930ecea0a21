#pragma once
// "Endereços Alternativos": the further delivery addresses of the partner shown in the partner
// register, each with its own documents, below the main address "00" that the partner's own row
// holds. Only the partner register opens it (its "   &Outros Endereços"), for the partner it
// shows; that window stays disabled while this one is open and reads its type and code.

#include "core/forms/JanelaCadastro.h"
#include "ui_frmTabZQEnd.h"

#include <QPointer>

namespace zq {

class frmTabZQDtc;

class frmTabZQEnd : public JanelaCadastro
{
    Q_OBJECT

public:
    // 'empresa': the partner register whose type and code the addresses belong to.
    explicit frmTabZQEnd(frmTabZQDtc *empresa, QWidget *parent = nullptr);

    Ui::frmTabZQEnd ui;

    // The main address and the alternative ones of the partner.
    void PreencheGrade();
    // The quiet replay of every check before a write, with the fields' normalisation.
    bool ValidaCampos();

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void chaveConferida(bool existe, ModoValidacao modo) override;
    void aoEntrarChave(QWidget *campo) override;
    void limpaCampos() override;
    QString chaveInicial(QWidget *campo) const override;

    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;

    bool consisteRegistro(Operacao op) override { Q_UNUSED(op); return ValidaCampos(); }
    QStringList comandos(Operacao op) override;
    QStringList guardasExclusao() const override;
    QString textoExclusaoRecusada() const override;
    QString textoExcluirAssociados() const override { return textoExclusaoRecusada(); }
    void conclui(Operacao op, const ResultadoGravacao &resultado) override;

    void closeEvent(QCloseEvent *e) override;

private:
    // The partner window's type and code; the code as this window's label shows it.
    QString tipoEmpresa() const;
    QString codigoEmpresa() const;
    QString codigo() const;
    QString numeroEndereco() const;
    bool brasil() const;

    bool checaCNPJ(ModoValidacao modo);
    bool checaCPF(ModoValidacao modo);
    bool checaInscricao(ModoValidacao modo);
    bool checaCEP(ModoValidacao modo);
    bool checaNumero(ModoValidacao modo);
    bool checaEstado(ModoValidacao modo);
    bool checaPais(ModoValidacao modo);
    void carregaLista(QComboBox *lista, const QString &sql, const QString &coluna);

    QPointer<frmTabZQDtc> m_empresa;
};

}   // namespace zq

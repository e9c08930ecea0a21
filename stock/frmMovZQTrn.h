#pragma once
// "Entrada/Saída de Materiais do Estoque": posts one entry into, or one exit from, a location and
// lot of an item under a stock document the user picks, with a movement number the user types,
// an application that permits the movement and an observation. Beside the fields, the item's
// stock card for the current year. "&Anterior" and "&Próximo" browse the items with journal rows.

#include "core/db/Decimal.h"
#include "core/forms/Janela.h"
#include "stock/PostoEstoque.h"
#include "ui_frmMovZQTrn.h"

namespace zq {

class frmMovZQTrn : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQTrn(QWidget *parent = nullptr);

    Ui::frmMovZQTrn ui;

    // The unit of every statement, read once when the window loads.
    const QString &unidade() const { return m_unidade; }
    // The accepted document's sign: '+', '-', or empty.
    const QString &sinal() const { return m_sinal; }
    // The item's units per package (1 until an item is accepted).
    const Decimal &embalagem() const { return m_embalagem; }
    // The lot's stock for an exit, as a whole number (0 until the lot is accepted).
    const Decimal &estoqueLote() const { return m_estoqueLote; }
    // The whole number the last quantity check accepted: what "&Confirma" posts.
    const Decimal &quantidade() const { return m_quantidade; }

    // Told of the posting's steps (tests hold the posting there while another station acts).
    ObservadorPassos observador;

private:
    bool checaItem(ModoValidacao modo);
    bool checaDocumento(ModoValidacao modo);
    bool checaNumero(ModoValidacao modo);
    bool checaLocal(ModoValidacao modo);
    bool checaLote(ModoValidacao modo);
    bool checaQuantidade(ModoValidacao modo);
    bool checaAplicacao(ModoValidacao modo);

    bool consisteCamposMovimento();
    void carregaFicha();
    void confirma();
    void navega(bool anterior);
    void limpa();
    void desabilitaConfirma();

    QString m_unidade;
    QString m_sinal;
    Decimal m_embalagem = Decimal(1);
    Decimal m_estoqueLote;
    Decimal m_quantidade;
    // The item's focus reads no card: the connection was lost by the posting just done.
    bool m_semLeitura = false;
};

}   // namespace zq

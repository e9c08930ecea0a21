#pragma once
// "Cadastro de Itens": the items the warehouse stores for its depositors, one item master row
// and its four satellite rows shown as one set of fields, each code field checked against its
// code table, browsed in code order.

#include "core/forms/JanelaCadastro.h"
#include "masterdata/Itens.h"
#include "ui_frmTabZQItem.h"

class QLineEdit;

namespace zq {

class frmTabZQItem : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQItem(QWidget *parent = nullptr);

    Ui::frmTabZQItem ui;

    // The unit of every per-company row, read once when the window loads.
    const QString &unidadeBase() const { return m_unidadeBase; }
    // The commodity code's buyer, coordinator and planner, as its check last read them.
    const QString &comprador() const { return m_comprador; }
    const QString &coordenador() const { return m_coordenador; }
    const QString &planejador() const { return m_planejador; }

    // Every field but the code back to its empty state.
    void limpaCampos() override;

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void naoEncontrado() override { limpaCampos(); }

    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;
    void semVizinho(Sentido) override { limpaCampos(); }

private:
    itens::Escopo escopo() const;
    bool checaCodigo(itens::TabelaCodigo tabela, QLineEdit *campo, QLabel *descricao, const QString &branco,
                     const QString &naoCadastrado);
    bool checaDecimal(QLineEdit *campo);
    bool checaContagem(QLineEdit *campo);
    void carregaEngenharia(const QString &codigo);
    void carregaPlanejamento(const QString &codigo);
    void carregaVendas(const QString &codigo);
    void carregaFiscal(const QString &codigo);

    QString m_unidadeBase;
    QString m_comprador, m_coordenador, m_planejador;
};

}   // namespace zq

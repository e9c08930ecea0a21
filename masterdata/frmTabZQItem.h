#pragma once
// "Cadastro de Itens": the items the warehouse stores for its depositors, one item master row
// and its four satellite rows shown as one set of fields, each code field checked against its
// code table, browsed in code order.

#include "core/forms/JanelaCadastro.h"
#include "masterdata/Itens.h"
#include "ui_frmTabZQItem.h"

#include <optional>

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

    // The check of every field before "&Incluir" and "&Alterar": the free texts normalised,
    // then the field checks replayed quietly, the first refusal stopping it.
    bool ValidaCampos();
    // "&Consulta Itens": the items of the company and unit that have all five rows.
    void ConsultaItens();
    // "Log de &Operações": the operation log of the code as the field holds it.
    void MostraLog();

    // The columns of the result grid: 19 shown and 7 hidden sort keys.
    static constexpr int ColunasGrade = 26;

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void naoEncontrado() override { limpaCampos(); }

    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;
    void semVizinho(Sentido) override { limpaCampos(); }

    bool consisteRegistro(Operacao) override { return ValidaCampos(); }
    ResultadoGravacao grava(Operacao op) override;
    QStringList comandos(Operacao op) override;
    QStringList comandosLog(Operacao op) override;
    QString textoExclusaoRecusada() const override;
    void conclui(Operacao op, const ResultadoGravacao &resultado) override;

private:
    itens::Escopo escopo() const;
    // The item as the fields hold it after ValidaCampos.
    itens::RegistroItem registro() const;
    // Whether a read finds a row; nothing when it failed (the reaction is in 'r').
    std::optional<bool> existe(const QString &sql, Operacao op, ResultadoGravacao &r);
    // One statement of a write in its own transaction, its rows added to 'r'.
    bool gravaSozinho(const QString &sql, Operacao op, ResultadoGravacao &r);
    // The delete of the item shown, under the item's lock (itens::ExcluiItem), and its log.
    ResultadoGravacao excluiItem();
    void entregaLinha(int linha);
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

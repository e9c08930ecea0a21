#pragma once
// "Cadastro de Localizações por Depositante": the storage locations of one depositor in a grid,
// browsed from owner to owner; a location is included, changed and deleted for the depositor in
// the fields. A location holding stock asks before a change and is never deleted.

#include "core/forms/JanelaCadastro.h"
#include "stock/CadastroLocalizacoes.h"
#include "ui_frmTabZQLoc.h"

namespace zq {

inline const QString TextoLocalNaoPertence =
    QStringLiteral("Localização não cadastrada ou não pertence a depositante. Verifique e corrija");
inline const QString TextoLocalJaCadastrado = QStringLiteral("Localização já cadastrada para o depositante. Verifique e corrija");
inline const QString TextoLocalComEstoque =
    QStringLiteral("Código de Localização não pode ser excluído, há registros associados a ele");

class frmTabZQLoc : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQLoc(QWidget *parent = nullptr);

    Ui::frmTabZQLoc ui;

    // The unit of every location row, read once when the window loads.
    const QString &unidadeBase() const { return m_unidadeBase; }
    // The depositor's locations into the grid (one empty row when there is none).
    void CarregaLocalizacoes();

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    bool aceitaRegistro(const dao::Recordset &registro) override;
    void mostraRegistro(const dao::Recordset &registro) override;   // MostraLocalizacao
    void chaveConferida(bool existe, ModoValidacao modo) override;
    void aoEntrarChave(QWidget *campo) override;
    void limpaCampos() override;

    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;
    void mostraVizinho(const dao::Recordset &registro) override;
    void semVizinho(Sentido sentido) override;
    QWidget *focoNavegacao() const override { return nullptr; }

    bool consisteRegistro(Operacao op) override;   // ConsisteCampos
    QStringList comandos(Operacao op) override;
    ResultadoGravacao grava(Operacao op) override;
    QStringList guardasExclusao() const override;
    QString textoExclusaoRecusada() const override { return TextoLocalComEstoque; }
    QString textoExcluirAssociados() const override;
    QString textoRegistroDuplicado() const override { return TextoLocalJaCadastrado; }
    void conclui(Operacao op, const ResultadoGravacao &resultado) override;

private:
    bool checaTipo();
    bool checaDepositante();
    // The stock rows at the location (-1 when the read failed; 'fatal': the program is ending).
    long long contaEstoque(Operacao op, bool *fatal);
    QString dono() const;
    locais::Escopo escopo() const;
    locais::RegistroLocal registro() const;
    void marcaUso(int indice);   // -1: none
    int usoMarcado() const;
    void escondeGrade();
    void entregaLinha(int linha);

    QString m_unidadeBase;
    bool m_existe = false;   // the last location check found the depositor's row
};

}   // namespace zq

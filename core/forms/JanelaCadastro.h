#pragma once
// The register window: what every register (items, partners, addresses, postal codes, function
// codes, grants, company access, locations) does alike, so that a register's class holds only its
// fields, its checks and the calls of its SQL functions (which live in plain functions).
//
//     class frmTabZQFun : public JanelaCadastro {
//     public:
//         frmTabZQFun() {
//             ui.setupUi(this);
//             chave(ui.txtCódigo, ui.lblCódigo).proximo({ui.txtDescrição}).seletor(...);
//             campo(ui.txtDescrição).proximo();
//             ligaBotoes();
//         }
//     protected:
//         bool preparaChave(ModoValidacao) override;           // blank refusal, key padded
//         QString leituraChave() const override;                // SELECT of the row of the key
//         void mostraRegistro(const dao::Recordset &) override;
//         QString leituraVizinho(Sentido, const QString &, bool) const override;
//         Limite limite(Sentido) const override;
//         QStringList comandos(Operacao) override;              // INSERT / UPDATE / DELETE
//     };
//
// Key cycle. Entering a key field switches "&Incluir", "&Alterar", "&Excluir" (and the buttons
// added with botaoManutencao) off and runs aoEntrarChave. The key check (Enter, the quiet replay,
// a double click on the grid) prepares the key, reads its row and, where permiteManutencao allows,
// switches "&Incluir" on for a new key or "&Alterar" and "&Excluir" for a known one; outside the
// quiet replays it shows the row (mostraRegistro) or runs the not-found step (naoEncontrado), and
// the kit moves the focus on. A found row that the window refuses (aceitaRegistro: a location
// of another depositor) fails the check in every mode and switches nothing on.
//
// Writes. "&Incluir" and "&Alterar": navigation off, consisteRegistro (refused: navigation back
// on, nothing else); maintenance off, hourglass, grava. "&Excluir": navigation and maintenance
// off, hourglass, the guard reads (counts aliased TITULOS, summed; a missing row or NULL counts
// 0): a total above 0 shows textoExclusaoRecusada and deletes nothing; else grava. The default
// grava runs the window's comandos in one transaction and then its log statements (comandosLog)
// in a transaction of their own. A locked row rolls back and warns (TextoRegistroBloqueado); a
// duplicate key rolls back and warns (TextoRegistroDuplicado); a delete refused by related rows
// rolls back and shows textoExcluirAssociados; any other error takes the fatal path of TrataErro.
// A locked log row warns and loses that row only. Then conclui (focus to the key by default),
// navigation back on, normal pointer.

#include "core/forms/Erros.h"
#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "platform/Dao.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;

namespace zq {

class JanelaCadastro : public JanelaFilha
{
    Q_OBJECT

public:
    enum class Operacao { Inclusao, Alteracao, Exclusao };
    enum class Sentido { Proximo, Anterior };

    // Where browsing goes on when no row lies beyond the key: the bound ("ZZZZZZZZ", 16 blanks,
    // "99999"), whether the row equal to the bound counts, and whether the bound is written into
    // the key field before the second read (and stays there when that finds nothing either).
    struct Limite {
        QString valor;
        bool inclusivo = false;
        bool escreveNoCampo = false;
    };

    struct ResultadoGravacao {
        StatusGravacao status = StatusGravacao::Gravado;
        long linhas = 0;   // rows affected by the statements that ran
        bool gravado() const { return status == StatusGravacao::Gravado; }
    };

    explicit JanelaCadastro(QWidget *parent = nullptr);

    // The actions of the buttons, also for tests and for windows that chain them.
    void inclui() { gravaRegistro(Operacao::Inclusao); }
    void altera() { gravaRegistro(Operacao::Alteracao); }
    void exclui() { gravaRegistro(Operacao::Exclusao); }
    void limpa();
    void navega(Sentido sentido);

    // The key field that the key check runs on (the last registered with chave()).
    QWidget *campoChave() const { return m_chave; }
    DirecaoOrdenacao &direcaoOrdenacao() { return m_direcao; }

protected:
    // --- set-up (the window's constructor, after setupUi)
    // The key field whose Enter runs the key check; its label turns red on a passing check where
    // the register colours it (nullptr: no label).
    Campo chave(QWidget *campo, QLabel *rotulo = nullptr);
    // A key field before the one of the check (the partner's type): entering it switches the
    // maintenance off too; its own check is the window's (set on the returned Campo).
    Campo parteChave(QWidget *campo, QLabel *rotulo = nullptr);
    // A button switched with "&Alterar" and "&Excluir" ("cmdOutrosEndereços").
    void botaoManutencao(QWidget *botao);
    // Connects the buttons the window has, by name: cmdIncluir, cmdAlterar, cmdExcluir, cmdLimpar,
    // cmdAnterior, cmdPróximo, cmdFim. Each action runs under the error guard.
    // gravacoes false: the three writes are left to the window.
    void ligaBotoes(bool gravacoes = true);
    // A double click on a data row whose first cell is not empty hands the row to 'entrega'
    // (which copies its cells into the fields), then runs the key check in 'modo' when the key
    // field is enabled. The grid takes the window's sort direction.
    void ligaGrade(Grade *grade, std::function<void(int linha)> entrega,
                   ModoValidacao modo = ModoValidacao::Interativo);
    // A value picked from the list of a combo-box field runs the field's check as an Enter
    // would (state, country, status lists).
    void ligaEscolha(QComboBox *lista);

    // --- the key cycle
    // The key's own refusal (return falha(...)) and its normalisation in place; true to go on.
    virtual bool preparaChave(ModoValidacao modo) = 0;
    // The SELECT of the row of the key as the fields now hold it.
    virtual QString leituraChave() const = 0;
    // The current row of a key or browsing read into the fields.
    virtual void mostraRegistro(const dao::Recordset &registro) = 0;
    // A found row the key check refuses, in every mode: return falha(...). Default: accepted.
    virtual bool aceitaRegistro(const dao::Recordset &registro) { Q_UNUSED(registro); return true; }
    // Outside the quiet replays, after a key check that found no row (default: nothing).
    virtual void naoEncontrado() {}
    // After every passing key check, in every mode ('existe': the row was found).
    virtual void chaveConferida(bool existe, ModoValidacao modo) { Q_UNUSED(existe); Q_UNUSED(modo); }
    // Whether the key check may switch the maintenance buttons on (the partner's PermiteTipo).
    virtual bool permiteManutencao() const { return true; }
    // When the focus enters a key field ('campo': the check's or one registered with parteChave),
    // after the maintenance went off.
    virtual void aoEntrarChave(QWidget *campo) { Q_UNUSED(campo); }

    // --- "&Limpar"
    // Every field but the key back to its empty state.
    virtual void limpaCampos() = 0;
    // The text a key field takes on "&Limpar" (default: empty).
    virtual QString chaveInicial(QWidget *campo) const { Q_UNUSED(campo); return {}; }

    // --- browsing
    // The key as browsing compares it (default: the key field's text as it stands).
    virtual QString chaveNavegacao();
    // The SELECT of the rows beyond 'chave' in that direction, the nearest first (inclusivo: the
    // row equal to it too). Empty: the window does not browse.
    virtual QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const;
    virtual Limite limite(Sentido sentido) const;
    // The row browsing reached (default: mostraRegistro, the row into the fields).
    virtual void mostraVizinho(const dao::Recordset &registro) { mostraRegistro(registro); }
    // No row even after the wrap (default: nothing; the fields stay).
    virtual void semVizinho(Sentido sentido) { Q_UNUSED(sentido); }
    // Where the focus goes after browsing (default: the key field; nullptr: it stays).
    virtual QWidget *focoNavegacao() const { return m_chave; }

    // --- writes
    // Before "&Incluir" and "&Alterar": the window's normalisation and its checks in their
    // order. Default: every registered check in the order of registration.
    virtual bool consisteRegistro(Operacao op);
    // The statements of a write, run in one transaction by the default grava.
    virtual QStringList comandos(Operacao op) { Q_UNUSED(op); return {}; }
    // The whole write: the default runs comandos(op) in one transaction and, once committed,
    // registraLog(op). A window whose write is several transactions overrides it with executa.
    virtual ResultadoGravacao grava(Operacao op);
    // The statements of the operation log (default: none).
    virtual QStringList comandosLog(Operacao op) { Q_UNUSED(op); return {}; }
    // The delete guard: SELECTs that each give one count aliased TITULOS.
    virtual QStringList guardasExclusao() const { return {}; }
    // Shown when the guard counts related rows.
    virtual QString textoExclusaoRecusada() const { return {}; }
    // Shown when an insert meets a key that another station wrote meanwhile.
    virtual QString textoRegistroDuplicado() const { return TextoRegistroDuplicado; }
    // Shown when the server refuses a delete because of related rows.
    virtual QString textoExcluirAssociados() const { return QStringLiteral("Registro não pode ser excluído, há registros associados a ele"); }
    // After a write that did not end the program ('resultado': committed or refused, and the
    // rows affected). Default: the focus to the key field.
    virtual void conclui(Operacao op, const ResultadoGravacao &resultado);

    // --- building blocks for grava
    // The statements held together in one transaction, with the reactions above.
    ResultadoGravacao executa(const QStringList &sqls, Operacao op);
    // The log statements in a transaction of their own: a lock warns and loses them only.
    ResultadoGravacao registraLog(Operacao op);
    // The reactions of a write of the operation (for a read inside a write).
    TratamentoErro tratamento(Operacao op) const;

    // Maintenance off: the three buttons and those of botaoManutencao.
    void desabilitaManutencao();
    // The buttons as a key check leaves them ('existe': the key is known).
    void ligaManutencao(bool existe);
    // The navigation set of the writes: "S" with the browse arrows, "N" for a register without them.
    QString setas() const;
    // Runs the key check in a mode.
    bool confereChave(ModoValidacao modo) { return valida(m_chave, modo); }

private:
    bool checaChave(ModoValidacao modo);
    void entraChave(QWidget *campo);
    void gravaRegistro(Operacao op);
    // 0 when the guard counts add up to nothing, 1 when they do not, -1 when a read failed
    // (warned, or fatal: see 'fatal').
    long long somaGuardas(bool *fatal);

    QPointer<QWidget> m_chave;
    QList<QPointer<QWidget>> m_partesChave;   // every key field, the check's included, in order
    QList<QPointer<QWidget>> m_outrosManutencao;
    DirecaoOrdenacao m_direcao;
};

}   // namespace zq

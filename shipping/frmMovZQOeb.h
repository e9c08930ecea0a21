#pragma once
// "Observação da Ordem de Expedição": the free notes of one shipping order, opened from the order
// grid of the closing window. "&Incluir" writes the text as the order's notes while it has none,
// "&Alterar" replaces them, "&Excluir" deletes them and "&Copiar Observação" opens the copy window
// (frmMovZQObsCop) over the other orders of the service. The focus entering "&Limpar", first in
// the tab order, reads the stored notes again; its click empties the box. Closing it hands control
// back to the window that opened it with "Voltar".
//
// The box shows the note as it is stored: 55 columns wide, wrapping at any character, so each
// screen line is one stored row; Enter moves the typing to the start of the next row by padding
// with blanks (shipping/Observacoes.h).

#include "core/forms/Janela.h"
#include "shipping/Observacoes.h"
#include "ui_frmMovZQOeb.h"

namespace zq {

inline const QString TextoObservacaoJaIncluida = QStringLiteral("Observação já incluída por outro usuário.");
inline const QString TextoObservacaoAlteradaOutro = QStringLiteral("Observação alterada por outro usuário.");
inline const QString TextoObservacaoExcedeLimite = QStringLiteral(
    "O texto excede 5.445 caracteres e será gravado somente até esse limite. Deseja prosseguir?");
// The notes window's locked-record warning ends with a point.
inline const QString TextoRegistroBloqueadoObservacao = TextoRegistroBloqueado + QLatin1Char('.');

class frmMovZQOeb : public JanelaFilha
{
    Q_OBJECT

public:
    explicit frmMovZQOeb(QWidget *parent = nullptr);

    Ui::frmMovZQOeb ui;

    // The order whose notes the window keeps, as the closing window hands it over.
    struct Ordem {
        QString unidade;
        QString tipoDepositante;   // "D"
        QString depositante;
        QString nomeDepositante;
        QString atendimento;
        QString ordem;
    };
    // Loads the window with the order, shows it beside the window that opens it (which is
    // disabled with its menu entry until this one closes and writes "Voltar" into its PChave) and
    // puts the focus on "&Limpar", whose entry reads the notes.
    static frmMovZQOeb *abre(JanelaFilha &pai, const Ordem &ordem);

    // Reads the order's notes into the box and sets the maintenance buttons by what was found.
    void CarregaObservacao();

    // The box's text as it is handed over (line breaks as CR LF).
    QString textoCaixa() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    observacoes::ChaveOrdem chaveOrdem() const;
    void DesabilitaManutencaoObs();
    void enterNoTexto();
    // The note cleaned and written back into the box; nullopt when it is longer than 5,445
    // characters and the user answered No (the focus is then back in the box).
    std::optional<QString> textoLimpo();
    void inclui();
    void altera();
    void exclui();
    void copia();
    void habilitaNavegacao(bool sim);
    // A write under the hourglass; a refusal shows its warning (a duplicate key the text given).
    enum class Escrita { Feita, Recusada, Duplicada, Fatal };
    Escrita escreve(const std::function<void()> &escrita, const QString &textoChaveDuplicada);
};

}   // namespace zq

/*
 * Ties the unit and partner fields of a Formulario to their checks. The Aplica functions run
 * ConfereUnidade or ConfereDepositante, write the code the check returns back into the field, and
 * return a refusal text that is empty on success. The Checa functions and the lambdas that the
 * Registra functions hand to the form turn that text into janela.falha, or move the focus on when
 * the check passes. A PapelEmpresa picks the type letter and the messages, with the depositor's
 * role as the default.
 */
#include "stock/CamposDepositante.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Formulario.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/Consultas.h"
#include "stock/Depositantes.h"

#include <QLabel>
#include <QLineEdit>

namespace zq {

const PapelEmpresa &PapelDepositante()
{
    // Built once, on the first call, as a function-local static; busca 1 opens the partner picker
    // on depositors.
    static const PapelEmpresa papel{QStringLiteral("D"), TextoTipoDepositanteInvalido, TextoDepositanteInvalido,
                                    TextoDepositanteNaoCadastrado, TextoDepositanteInativo, 1};
    return papel;
}

QString AplicaUnidade(QLineEdit &unidade)
{
    const ConferenciaUnidade c = ConfereUnidade(unidade.text());
    // Calls setText only when the check changed the code, which would otherwise clear the field's
    // undo history and move its cursor even when nothing changed.
    if (unidade.text() != c.codigo)
        unidade.setText(c.codigo);
    return c.recusa;
}

QString AplicaDepositante(const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome, const PapelEmpresa &papel)
{
    // The label is cleared first, so a refused code never leaves the previous partner's name on
    // show.
    nome.clear();
    const ConferenciaDepositante c = ConfereDepositante(tipo.text().trimmed(), codigo.text());
    if (codigo.text() != c.codigo)
        codigo.setText(c.codigo);
    if (!c.aceito())
        return c.recusa == TextoDepositanteInvalido ? papel.codigoInvalido : papel.naoCadastrado;
    nome.setText(SemBrancosFinais(c.razaoSocial));
    // An inactive partner gets a warning but is still accepted: the function returns an empty
    // refusal.
    if (c.inativo)
        Aviso(papel.inativo);
    return {};
}

bool ChecaTipoDepositante(Formulario &janela, const QLineEdit &tipo, QWidget *codigo, const PapelEmpresa &papel)
{
    // The field is hidden: the focus goes to the partner's code either way.
    const QString t = tipo.text().trimmed();
    // A blank type has its own text, shared by every role; any other letter than the role's gets
    // the role's tipoInvalido.
    if (t.isEmpty())
        return janela.falha(TextoTipoDepositanteBranco, codigo);
    if (t != papel.tipo)
        return janela.falha(papel.tipoInvalido, codigo);
    janela.vaiPara(codigo);
    return true;
}

bool ChecaDepositante(Formulario &janela, const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome, QWidget *apos,
                      const PapelEmpresa &papel)
{
    if (const QString recusa = AplicaDepositante(tipo, codigo, nome, papel); !recusa.isEmpty())
        return janela.falha(recusa);
    // With no 'apos' the focus is left where it is.
    if (apos)
        janela.vaiPara(apos);
    return true;
}

void RegistraCampoUnidade(Formulario &janela, QLineEdit *unidade, QLabel *rotulo, QWidget *proximo,
                          std::function<void(ModoValidacao)> aceito)
{
    // The lambdas capture the window by pointer, so the window must outlive the callbacks
    // registered on its fields.
    Formulario *f = &janela;
    Formulario::Campo campo = f->campo(unidade)
        .checa([f, unidade, aceito = std::move(aceito)](ModoValidacao modo) {
            if (const QString recusa = AplicaUnidade(*unidade); !recusa.isEmpty())
                return f->falha(recusa);
            // The window's own reaction runs only after the unit passes, and it receives the
            // validation mode.
            if (aceito)
                aceito(modo);
            return true;
        })
        .aoEntrar([unidade] {
            // The default unit is written only into an empty field, so a unit the user already
            // typed is kept.
            if (unidade->text().isEmpty())
                unidade->setText(ObtemUnidadePadrao());
        })
        .seletor([] { AbreEscolhaUnidade(); });
    if (rotulo)
        campo.rotulo(rotulo);
    if (proximo)
        campo.proximo({proximo});
}

void RegistraCamposDepositante(Formulario &janela, const CamposDepositante &c, QWidget *apos)
{
    Formulario *f = &janela;
    // The role is copied into the lambdas by value, so the pointer in CamposDepositante need not
    // outlive this registration.
    const PapelEmpresa papel = c.papel ? *c.papel : PapelDepositante();
    const auto parceiros = [busca = papel.busca] { AbreBuscaCDT(busca); };
    // The unit is registered without a window reaction, and Enter on it moves to the partner's
    // code.
    RegistraCampoUnidade(janela, c.unidade, c.rotuloUnidade, c.codigo);
    f->campo(c.tipo)
        .checa([f, c, papel](ModoValidacao) { return ChecaTipoDepositante(*f, *c.tipo, c.codigo, papel); })
        .proximo({c.codigo})
        .seletor(parceiros);
    Formulario::Campo codigo = f->campo(c.codigo)
        .checa([f, c, papel, apos](ModoValidacao modo) {
            if (const QString recusa = AplicaDepositante(*c.tipo, *c.codigo, *c.nome, papel); !recusa.isEmpty())
                return f->falha(recusa);
            if (c.aceito)
                c.aceito(modo);
            if (apos)
                f->vaiPara(apos);
            return true;
        })
        .seletor(parceiros);
    if (c.rotuloCodigo)
        codigo.rotulo(c.rotuloCodigo);
}

}   // namespace zq

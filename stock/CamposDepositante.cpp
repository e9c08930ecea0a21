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

QString AplicaUnidade(QLineEdit &unidade)
{
    const ConferenciaUnidade c = ConfereUnidade(unidade.text());
    if (unidade.text() != c.codigo)
        unidade.setText(c.codigo);
    return c.recusa;
}

QString AplicaDepositante(const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome)
{
    nome.clear();
    const ConferenciaDepositante c = ConfereDepositante(tipo.text().trimmed(), codigo.text());
    if (codigo.text() != c.codigo)
        codigo.setText(c.codigo);
    if (!c.aceito())
        return c.recusa;
    nome.setText(SemBrancosFinais(c.razaoSocial));
    if (c.inativo)
        Aviso(TextoDepositanteInativo);
    return {};
}

void RegistraCamposDepositante(Formulario &janela, const CamposDepositante &c, QWidget *apos)
{
    Formulario *f = &janela;
    const auto depositantes = [] { AbreBuscaCDT(1); };
    f->campo(c.unidade)
        .checa([f, c](ModoValidacao) {
            const QString recusa = AplicaUnidade(*c.unidade);
            return recusa.isEmpty() || f->falha(recusa);
        })
        .rotulo(c.rotuloUnidade)
        .proximo({c.codigo})
        .aoEntrar([c] {
            if (c.unidade->text().isEmpty())
                c.unidade->setText(ObtemUnidadePadrao());
        })
        .seletor([] { AbreEscolhaUnidade(); });
    f->campo(c.tipo)
        .checa([f, c](ModoValidacao) {
            // The field is hidden: the focus goes to the depositor code either way.
            const QString recusa = ConfereTipoDepositante(c.tipo->text());
            if (!recusa.isEmpty())
                return f->falha(recusa, c.codigo);
            f->vaiPara(c.codigo);
            return true;
        })
        .proximo({c.codigo})
        .seletor(depositantes);
    f->campo(c.codigo)
        .checa([f, c, apos](ModoValidacao) {
            const QString recusa = AplicaDepositante(*c.tipo, *c.codigo, *c.nome);
            if (!recusa.isEmpty())
                return f->falha(recusa);
            f->vaiPara(apos);
            return true;
        })
        .rotulo(c.rotuloCodigo)
        .seletor(depositantes);
}

}   // namespace zq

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

bool ChecaTipoDepositante(Formulario &janela, const QLineEdit &tipo, QWidget *codigo)
{
    // The field is hidden: the focus goes to the depositor code either way.
    const QString recusa = ConfereTipoDepositante(tipo.text());
    if (!recusa.isEmpty())
        return janela.falha(recusa, codigo);
    janela.vaiPara(codigo);
    return true;
}

bool ChecaDepositante(Formulario &janela, const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome, QWidget *apos)
{
    if (const QString recusa = AplicaDepositante(tipo, codigo, nome); !recusa.isEmpty())
        return janela.falha(recusa);
    if (apos)
        janela.vaiPara(apos);
    return true;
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
        .checa([f, c](ModoValidacao) { return ChecaTipoDepositante(*f, *c.tipo, c.codigo); })
        .proximo({c.codigo})
        .seletor(depositantes);
    f->campo(c.codigo)
        .checa([f, c, apos](ModoValidacao) { return ChecaDepositante(*f, *c.tipo, *c.codigo, *c.nome, apos); })
        .rotulo(c.rotuloCodigo)
        .seletor(depositantes);
}

}   // namespace zq

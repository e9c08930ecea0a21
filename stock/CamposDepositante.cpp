#include "stock/CamposDepositante.h"

#include "core/db/Conversoes.h"
#include "core/forms/Mensagens.h"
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

}   // namespace zq

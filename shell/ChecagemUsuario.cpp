#include "shell/ChecagemUsuario.h"

#include "core/lookups/Consultas.h"
#include "shell/Autorizacoes.h"
#include "shell/CargaSessao.h"

#include <QLabel>
#include <QLineEdit>

namespace zq {

bool ChecaUsuario(Formulario &janela, QLineEdit *campo, QLabel *nome)
{
    nome->clear();
    if (campo->text().trimmed().isEmpty())
        return janela.falha(TextoMatriculaEmBranco);
    campo->setText(ChaveMatricula(campo->text()));
    QString n = ObtemNomeUsuario(campo->text());
    while (n.endsWith(QLatin1Char(' ')))
        n.chop(1);
    nome->setText(n);
    if (!UsuarioAtivo(campo->text()))
        return janela.falha(TextoUsuarioSemPermissao, nullptr, TipoCaixa::Simples);
    return true;
}

}   // namespace zq

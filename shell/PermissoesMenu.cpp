#include "shell/PermissoesMenu.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

namespace zq {

QSet<QString> FuncoesConcedidas()
{
    const Sessao &s = sessao();
    dao::Recordset rs = s.banco().openRecordset(QStringLiteral("SELECT FUNCAO FROM AUTORIZAMATRZ WHERE CODIGOEMP = ")
                                                + TextoSQL(s.EmpresaLogada, 2) + QStringLiteral(" AND MATRICULA = ")
                                                + TextoSQL(s.MatriculaUsuario, 15));
    QSet<QString> out;
    for (; !rs.eof(); rs.moveNext())
        out.insert(rs.text(QStringLiteral("FUNCAO")).trimmed());
    return out;
}

bool HabilitaFuncao(bool usuarioRestrito, const QSet<QString> &concedidas, int codigo)
{
    return !usuarioRestrito || concedidas.contains(QString::number(codigo));
}

QSet<QString> EntradasPermitidas(bool usuarioRestrito, const QSet<QString> &concedidas)
{
    QSet<QString> mostradas;
    for (const EntradaMenu &e : EntradasMenu()) {
        if (!EntradaControlada(e))
            continue;
        // A group left hidden hides what it holds.
        const EntradaMenu *pai = EntradaMenuPorNome(e.pai);
        if (pai && EntradaControlada(*pai) && !mostradas.contains(pai->nome))
            continue;
        if (HabilitaFuncao(usuarioRestrito, concedidas, e.codigo))
            mostradas.insert(e.nome);
    }
    return mostradas;
}

}   // namespace zq

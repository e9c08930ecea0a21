#include "shell/ParametrosPrograma.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

#include <QFileInfo>

namespace zq {

namespace {

// The folder's literal: the text guarded and blank-filled to the column; on SYBASEANY each
// backslash doubled, as that server reads "\\" inside a literal as one backslash.
Valor valorPasta(const QString &pasta)
{
    const QString literal = TextoSQL(pasta, LarguraLocalAnexo);
    return Valor([literal](const QString &servidor) {
        return servidor == servidor::SYBASEANY ? DobraBarras(literal) : literal;
    });
}

const QString TabelaImp = QStringLiteral("PARAMZQIMP");
const QString TabelaAmb = QStringLiteral("PARAMZQAMB");

}   // namespace

bool DiretorioValido(const QString &texto)
{
    const QString pasta = SemBrancosFinais(texto, BrancosFinais::TodoEspaco);
    if (pasta.trimmed().isEmpty() || pasta.size() > LarguraLocalAnexo)
        return false;
    if (pasta.contains(QLatin1Char('*')) || pasta.contains(QLatin1Char('?')))
        return false;
    return ExisteCaminho(pasta) && QFileInfo(pasta).isDir();
}

std::optional<QString> LeDiretorioAnexos()
{
    dao::Recordset rs = sessao().banco().openRecordset(Comando::selecao(QStringLiteral("LOCALANEXO"), TabelaImp).sql());
    if (rs.eof())
        return std::nullopt;
    return SemBrancosFinais(SimplificaBarras(rs.text("LOCALANEXO")), BrancosFinais::TodoEspaco);
}

QString InsercaoDiretorioAnexos(const QString &pasta, const QString &servidor)
{
    return Comando::insercao(TabelaImp).valor(QStringLiteral("LOCALANEXO"), valorPasta(pasta)).sql(servidor);
}

QString AlteracaoDiretorioAnexos(const QString &pasta, const QString &servidor)
{
    return Comando::alteracao(TabelaImp).valor(QStringLiteral("LOCALANEXO"), valorPasta(pasta)).sql(servidor);
}

QString ExclusaoDiretorioAnexos() { return Comando::exclusao(TabelaImp).sql(); }

std::optional<QString> LeAmbienteTelas(const QString &usuario)
{
    dao::Recordset rs = sessao().banco().openRecordset(Comando::selecao(QStringLiteral("AMBTELAS"), TabelaAmb)
                                                           .onde(QStringLiteral("USUARIO"), Texto(usuario, 15))
                                                           .sql());
    if (rs.eof())
        return std::nullopt;
    return rs.text("AMBTELAS");
}

QString InsercaoAmbienteTelas(const QString &usuario, const QString &ambTelas)
{
    return Comando::insercao(TabelaAmb)
        .valor(QStringLiteral("USUARIO"), Texto(usuario, 15))
        .valor(QStringLiteral("AMBTELAS"), Texto(ambTelas, 1))
        .sql();
}

QString AlteracaoAmbienteTelas(const QString &usuario, const QString &ambTelas)
{
    return Comando::alteracao(TabelaAmb)
        .valor(QStringLiteral("AMBTELAS"), Texto(ambTelas, 1))
        .onde(QStringLiteral("USUARIO"), Texto(usuario, 15))
        .sql();
}

}   // namespace zq

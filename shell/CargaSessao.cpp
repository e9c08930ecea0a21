/*
 * Loads the login context into the shared session once another module has identified the user, and
 * stamps the application's version. CarregaSessao runs its steps in a fixed order: UsuarioAtivo
 * against GRLAMATR, then LeAcessoEmpresa for the company access, then AplicaEmpresa on that read's
 * current row, then CarregaParametrosSessao for the folder, the restriction flag and the window
 * arrangement. Every read goes through sessao().banco() and keys on the session's EmpresaLogada
 * and MatriculaUsuario, so both must be set before the call. RegistraVersao updates the DOCNUMERO
 * row of the company and application, or inserts it, and swallows every error.
 */
#include "shell/CargaSessao.h"

#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/db/Comando.h"
#include "core/db/Estatisticas.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

#include "zq_version.h"

namespace zq {

QString TextoVersao(int maior, int menor, int revisao)
{
    // TextoVersao(1, 6, 4) gives "1.6 Rev. 4".
    return QStringLiteral("%1.%2 Rev. %3").arg(maior).arg(menor).arg(revisao);
}

QString TextoVersao() { return TextoVersao(ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_REVISION); }

bool UsuarioAtivo(const QString &matricula)
{
    dao::Recordset rs = sessao().banco().openRecordset(
        QStringLiteral("SELECT AMATR_MATRICULA, AMATR_STS_ATIVA FROM GRLAMATR WHERE AMATR_MATRICULA = ")
        + TextoSQL(matricula, 15));
    // With no row the user is unknown and refused before any column is read.
    if (rs.eof())
        return false;
    // A server that compares without regard to case finds "demo" for "DEMO": the login does not.
    const QString guardada = rs.text("AMATR_MATRICULA").leftJustified(15, QLatin1Char(' '));
    // Both sides are padded with blanks to 15, so a stored code with trailing blanks still equals
    // the typed one. The QString comparison keeps case, and only an exact "S" counts as active.
    return guardada == matricula.leftJustified(15, QLatin1Char(' ')) && rs.text("AMATR_STS_ATIVA") == QLatin1String("S");
}

dao::Recordset LeAcessoEmpresa(const QString &empresa, const QString &matricula)
{
    // A company with several units gives several rows; callers use only the current one, the first
    // of the read.
    return sessao().banco().openRecordset(
        QStringLiteral("SELECT PERMISSAOZ.CODIGOEMP AS CODIGO, VIEWEMPUNIDS.NOME, VIEWEMPUNIDS.NOMEABREV, "
                       "VIEWEMPUNIDS.TIPOEMPRESA, VIEWEMPUNIDS.CODIGOEMPRESA "
                       "FROM PERMISSAOZ, VIEWEMPUNIDS WHERE PERMISSAOZ.CODIGOEMP = VIEWEMPUNIDS.EMPRESA "
                       "AND PERMISSAOZ.CODIGOEMP = ")
        + TextoSQL(empresa, 2) + QStringLiteral(" AND PERMISSAOZ.MATRICULA = ") + TextoSQL(matricula, 15));
}

void AplicaEmpresa(const dao::Recordset &acesso)
{
    Sessao &s = sessao();
    // NOME is kept as read; of the four values, only NOMEABREV is trimmed.
    s.NomeEmpresaLogada = acesso.text("NOME");
    s.NomeAbrevEmpresaLogada = acesso.text("NOMEABREV").trimmed();
    s.TipoEmpresaPropria = acesso.text("TIPOEMPRESA");
    s.CodigoEmpresaPropria = acesso.text("CODIGOEMPRESA");
}

void CarregaParametrosSessao()
{
    Sessao &s = sessao();
    dao::Database &db = s.banco();
    // The literals are built once and reused by the two reads keyed on company and user.
    const QString empresa = TextoSQL(s.EmpresaLogada, 2);
    const QString matricula = TextoSQL(s.MatriculaUsuario, 15);

    dao::Recordset imp = db.openRecordset(QStringLiteral("SELECT LOCALANEXO FROM PARAMZQIMP"));
    // Without a parameter row the attachment folder is left empty rather than keeping an earlier
    // value.
    if (imp.eof()) {
        s.DiretorioAnexos.clear();
    } else {
        QString pasta = imp.text("LOCALANEXO");
        pasta.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));   // left to right: four become two
        s.DiretorioAnexos = pasta.trimmed();
    }

    dao::Recordset aut = db.openRecordset(QStringLiteral("SELECT MATRICULA FROM AUTORIZAMATRZ WHERE CODIGOEMP = ")
                                          + empresa + QStringLiteral(" AND MATRICULA = ") + matricula);
    // Any row at all marks the user as restricted; the column it returns is not read.
    s.UsuarioRestrito = !aut.eof();

    dao::Recordset amb =
        db.openRecordset(QStringLiteral("SELECT AMBTELAS FROM PARAMZQAMB WHERE USUARIO = ") + matricula);
    // A user without an arrangement row gets "S".
    s.OrganizaTelas = amb.eof() ? QStringLiteral("S") : amb.text("AMBTELAS");

    // Set to "S" whatever the database holds.
    s.AjusteResolucao = QStringLiteral("S");
}

bool CarregaSessao()
{
    Sessao &s = sessao();
    try {
        // The calling module logged the user in; the user must still be one the login accepts.
        if (!UsuarioAtivo(s.MatriculaUsuario)) {
            Informa(TextoVerifiqueParametros);
            return false;
        }
        const dao::Recordset rs = LeAcessoEmpresa(s.EmpresaLogada, s.MatriculaUsuario);
        if (rs.eof()) {
            Informa(TextoVerifiqueParametros);
            return false;
        }
        // The company data is written only after both checks have passed, so a refused start does
        // not touch these fields.
        AplicaEmpresa(rs);
        CarregaParametrosSessao();
        return true;
    } catch (const std::exception &e) {
        // Nothing was written yet: the box, and the start ends.
        MostraErro(e, ContextoCargaSessao);
        return false;
    }
}

void AtualizaEstatisticasPrograma(dao::Database &banco) { AtualizaEstatisticas(banco, TabelasQueCrescem()); }

void RegistraVersao(const QString &codigoAplicacao)
{
    Sessao &s = sessao();
    try {
        dao::Database &db = s.banco();
        // The company is fixed to width 2, and the application code is trimmed and then fixed to
        // width 10, as is the version text.
        const Valor empresa = Texto(s.EmpresaLogada, 2);
        const Valor codigo = Texto(codigoAplicacao.trimmed(), 10);
        const Valor numero = Texto(TextoVersao(), 10);
        Condicoes chave;
        // One key serves both the SELECT and the UPDATE, so the update hits exactly the row the
        // read found.
        chave.onde(QStringLiteral("CODIGOEMP"), empresa).onde(QStringLiteral("CODIGO"), codigo);
        dao::Recordset rs = db.openRecordset(Comando::selecao(QStringLiteral("NUMERO"), QStringLiteral("DOCNUMERO")).onde(chave).sql());
        // Read first, then write: an existing row only has NUMERO changed, and a missing one is
        // inserted with its key.
        if (!rs.eof())
            db.execute(Comando::alteracao(QStringLiteral("DOCNUMERO")).valor(QStringLiteral("NUMERO"), numero).onde(chave).sql());
        else
            db.execute(Comando::insercao(QStringLiteral("DOCNUMERO"))
                           .valor(QStringLiteral("CODIGOEMP"), empresa)
                           .valor(QStringLiteral("CODIGO"), codigo)
                           .valor(QStringLiteral("NUMERO"), numero)
                           .sql());
    } catch (...) {
        // The stamp is informative: the start goes on without it.
    }
}

}   // namespace zq

/*
 * Implements the station. consulta and executa first hand the statement to the optional recorder,
 * then run it on the connection. TransacaoEstoque opens a transaction on the station's database
 * and notes its start, its confirmation or its rollback in the same recorder.
 */
#include "stock/PostoEstoque.h"

#include "core/reports/Colunas.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"

namespace zq {

PostoEstoque::PostoEstoque(dao::Database &banco, const QString &empresa, const QString &matricula,
                           const QString &servidor)
    : m_banco(&banco),
      m_empresa(AlinhaEsquerda(empresa, 2)),
      m_matricula(AlinhaEsquerda(matricula, 15)),
      m_servidor(servidor)
{
}

PostoEstoque PostoEstoque::daSessao()
{
    const Sessao &s = sessao();
    return PostoEstoque(s.banco(), s.EmpresaLogada, s.MatriculaUsuario, s.ServidorDados);
}

void PostoEstoque::anota(ComandoGravado::Tipo tipo, const QString &sql) const
{
    if (gravador)
        gravador->anota(tipo, sql);
}

dao::Recordset PostoEstoque::consulta(const QString &sql) const
{
    // Noted before it runs, so a statement that throws still appears in the recording.
    anota(ComandoGravado::Tipo::Leitura, sql);
    return m_banco->openRecordset(sql);
}

long PostoEstoque::executa(const QString &sql) const
{
    anota(ComandoGravado::Tipo::Escrita, sql);
    return m_banco->execute(sql);
}

QDateTime PostoEstoque::leDataHoraServidor(RelogioServidor relogio) const
{
    // The clock query goes through consulta, so the recorder sees it like any other read.
    return LeDataHoraServidor([this](const QString &sql) { return consulta(sql); }, m_servidor, relogio);
}

void PostoEstoque::passo(PassoPostagem p, const QString &item) const
{
    if (observador)
        observador(p, item);
}

TransacaoEstoque::TransacaoEstoque(const PostoEstoque &posto) : m_posto(posto), m_transacao(posto.banco())
{
    m_posto.anota(ComandoGravado::Tipo::Inicio);
}

TransacaoEstoque::~TransacaoEstoque()
{
    // Only the recorder note is written here; m_transacao is destroyed after this body.
    if (!m_feito)
        m_posto.anota(ComandoGravado::Tipo::Desfazimento);
}

void TransacaoEstoque::confirma()
{
    // Set before commit, so a commit that throws leaves no Desfazimento note.
    m_feito = true;
    m_posto.anota(ComandoGravado::Tipo::Confirmacao);
    m_transacao.commit();
}

}   // namespace zq

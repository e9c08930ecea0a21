#include "core/forms/Erros.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"
#include "platform/Arquivos.h"
#include "platform/Dao.h"

namespace zq {

namespace {

constexpr int ErroInterno = 51;

ErroExecucao comoErroExecucao(const std::exception &erro)
{
    if (const auto *e = dynamic_cast<const ErroExecucao *>(&erro))
        return *e;
    if (dynamic_cast<const std::bad_alloc *>(&erro))
        return ErroExecucao(ErroSemMemoria, QStringLiteral("Out of memory"));
    return ErroExecucao(ErroInterno, QString::fromLocal8Bit(erro.what()));
}

// A delete refused because related rows exist: 3156, or 3146 when the server said so.
bool recusaPorAssociados(const std::exception &erro)
{
    const auto *e = dynamic_cast<const ErroExecucao *>(&erro);
    if (!e)
        return false;
    if (e->numero() == dao::ErrDeleteFailed)
        return true;
    if (e->numero() == dao::ErrOdbcCallFailed) {
        const auto *d = dynamic_cast<const dao::DaoError *>(&erro);
        return d && d->isRelatedRows();
    }
    return false;
}

bool conexaoPerdida(const std::exception &erro)
{
    const auto *d = dynamic_cast<const dao::DaoError *>(&erro);
    return d && d->isConnectionLost();
}

// A failed call of the database (3146) on a connection that still holds.
bool falhaDeChamada(const std::exception &erro)
{
    const auto *d = dynamic_cast<const dao::DaoError *>(&erro);
    return d && d->isFailedCall();
}

}   // namespace

QString TextoErro(int numero, const QString &descricao, const QString &origem, const QString &contexto)
{
    const QChar cr(u'\r');
    QString t = QStringLiteral("Error #  ") + QString::number(numero) + cr;
    t += QStringLiteral("    ") + descricao + cr;
    t += QStringLiteral("    (Origem : ") + origem + QLatin1Char(')') + cr;
    t += QStringLiteral("  (Programa : ") + telas().NomeTelaAtiva + QLatin1Char(')') + cr;
    if (!contexto.trimmed().isEmpty())
        t += QStringLiteral("  ") + contexto + QLatin1Char(' ') + cr;
    return t;
}

QString TextoErro(const ErroExecucao &erro, const QString &contexto)
{
    return TextoErro(erro.numero(), erro.descricao(), erro.origem(), contexto);
}

QString MostraErro(const ErroExecucao &erro, const QString &contexto)
{
    const QString texto = TextoErro(erro, contexto.trimmed().isEmpty() ? erro.contexto() : contexto);
    mensagens().mostra({TipoCaixa::ErroPadrao, texto, {}});
    return texto;
}

QString ComMotivo(const QString &texto, const std::exception &erro)
{
    if (recusaPorAssociados(erro))
        return texto;
    const QString motivo = comoErroExecucao(erro).descricao().trimmed();
    return motivo.isEmpty() ? texto : texto + QLatin1Char('\n') + motivo;
}

QString MostraErro(const std::exception &erro, const QString &contexto)
{
    return MostraErro(comoErroExecucao(erro), contexto);
}

Reacao TrataErro(const std::exception &erro, const TratamentoErro &t)
{
    // A file that could not be written, read or renamed (a read-only share, a full disk, a folder
    // gone) is the user's to mend: a warning naming the file and the reason, and the window goes on.
    if (const auto *arquivo = dynamic_cast<const ErroArquivo *>(&erro)) {
        Aviso(arquivo->aviso());
        return Reacao::Avisado;
    }
    const ErroExecucao e = comoErroExecucao(erro);
    switch (e.numero()) {
    case dao::ErrNoCurrentRecord:
        return Reacao::Ignorado;
    case dao::ErrRecordLocked:
        Aviso(t.registroBloqueado);
        return Reacao::Avisado;
    case dao::ErrDuplicateKey:
        if (!t.chaveDuplicada.isEmpty()) {
            Aviso(t.chaveDuplicada);
            return Reacao::Avisado;
        }
        break;
    case ErroSemMemoria:
        if (!t.excedeCapacidade.isEmpty()) {
            mensagens().mostra({TipoCaixa::Simples, t.excedeCapacidade, {}});
            return Reacao::Avisado;
        }
        break;
    case ErroImpressaoCancelada:
        if (t.impressao)
            return Reacao::Cancelado;
        break;
    case ErroAutomacaoDesconectada:
        if (t.impressao)
            return Reacao::Ignorado;
        break;
    default:
        if (!t.excluirAssociados.isEmpty() && recusaPorAssociados(erro)) {
            Aviso(t.excluirAssociados);
            return Reacao::Avisado;
        }
        break;
    }
    MostraErro(e, t.contexto);
    // A connection the server dropped is opened again by the next statement: the program goes
    // on, and the user repeats what failed once the server answers.
    if (t.encerra && !conexaoPerdida(erro) && !(t.segueFalhaDeChamada && falhaDeChamada(erro))) {
        EncerraPorErro();
        return Reacao::Fatal;
    }
    return Reacao::Avisado;
}

StatusGravacao Grava(const QString &sql, const TratamentoErro &t)
{
    // The statements held together were rolled back by an earlier refusal: this one would
    // commit alone. Refused without a second warning; the scope's commit() throws.
    if (sessao().BancoDados && sessao().BancoDados->scopeDead())
        return StatusGravacao::Recusado;
    try {
        sessao().banco().execute(sql);
        return StatusGravacao::Gravado;
    } catch (const std::exception &e) {
        // Inside statements held together the whole transaction goes: never a part of it. The
        // scope then knows its transaction has ended: nothing more is written in it.
        if (sessao().BancoDados && sessao().BancoDados->inTransaction())
            sessao().BancoDados->rollback();
        switch (TrataErro(e, t)) {
        case Reacao::Fatal:
            return StatusGravacao::Fatal;
        default:
            return StatusGravacao::Recusado;
        }
    }
}

}   // namespace zq

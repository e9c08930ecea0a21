#pragma once
// The station a stock posting runs for: the connection it reads and writes through, the company,
// the user and the server kind. The windows build it from the login context (daSessao); tests and
// benchmarks build one per connection to play several stations on one database.
//
// Every statement of the postings passes through the station, so that an optional recorder sees
// the statements with their transaction boundaries, and an optional observer is told of the
// posting's steps (tests hold a station there while another one acts).

#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace zq {

// What a recorder keeps: a statement (read or write) or a transaction boundary.
struct ComandoGravado {
    enum class Tipo { Leitura, Escrita, Inicio, Confirmacao, Desfazimento };
    Tipo tipo;
    QString sql;   // empty for the boundaries
};

class GravadorComandos
{
public:
    void anota(ComandoGravado::Tipo tipo, const QString &sql = {}) { m_comandos.push_back({tipo, sql}); }
    const std::vector<ComandoGravado> &comandos() const { return m_comandos; }
    void limpa() { m_comandos.clear(); }

private:
    std::vector<ComandoGravado> m_comandos;
};

// The steps of a posting an observer is told of.
enum class PassoPostagem {
    AposTesteBloqueio,   // the lock test found no row; the lock row is not inserted yet
    AposLeituraOrigem,   // the origin balance was read under the lock
    AntesConfirmacao,    // the movement's statements ran; its commit comes next
};

// Called with the step and the item of the posting. Empty in the program.
using ObservadorPassos = std::function<void(PassoPostagem passo, const QString &item)>;

class PostoEstoque
{
public:
    // 'empresa' and 'matricula' are padded to their widths (2 and 15).
    PostoEstoque(dao::Database &banco, const QString &empresa, const QString &matricula, const QString &servidor);
    // The login context's connection, company, user and server kind.
    static PostoEstoque daSessao();

    dao::Database &banco() const { return *m_banco; }
    const QString &empresa() const { return m_empresa; }
    const QString &matricula() const { return m_matricula; }
    const QString &servidor() const { return m_servidor; }

    ObservadorPassos observador;
    GravadorComandos *gravador = nullptr;   // not owned

    // The statements of the postings.
    dao::Recordset consulta(const QString &sql) const;
    long executa(const QString &sql) const;
    // The server's clock, read through the station like every other statement of a posting.
    QDateTime leDataHoraServidor(RelogioServidor relogio = RelogioServidor::Transacao) const;
    void passo(PassoPostagem p, const QString &item) const;

private:
    friend class TransacaoEstoque;
    void anota(ComandoGravado::Tipo tipo, const QString &sql = {}) const;

    dao::Database *m_banco;
    QString m_empresa;
    QString m_matricula;
    QString m_servidor;
};

// One workspace transaction of the station: begins at construction, rolls back at destruction
// unless confirma() was called.
class TransacaoEstoque
{
public:
    explicit TransacaoEstoque(const PostoEstoque &posto);
    ~TransacaoEstoque();
    void confirma();
    TransacaoEstoque(const TransacaoEstoque &) = delete;
    TransacaoEstoque &operator=(const TransacaoEstoque &) = delete;

private:
    const PostoEstoque &m_posto;
    dao::Transaction m_transacao;
    bool m_feito = false;
};

}   // namespace zq

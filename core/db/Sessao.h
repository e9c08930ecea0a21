#pragma once
// The login context: what every window reads once the start or the login has identified the
// user. One object for the whole run; the start procedure and the login fill it, a later login
// (after "&Volta") replaces it. Besides it, only the windows' hand-over state
// (core/forms/EstadoTelas.h) is global.

#include "platform/Dao.h"

#include <QString>
#include <memory>

namespace zq {

// Delivery address of an order's customer, filled by ObtemEnderecoEntrega.
struct EnderecoEntregaT {
    QString CGC, CPF, Rua, Numero, Complemento, Bairro, Cep, Cidade, UF;
};

struct Sessao {
    QString MatriculaUsuario;         // 15, blank-padded
    QString EmpresaLogada;            // 2
    QString NomeEmpresaLogada;        // as stored
    QString NomeAbrevEmpresaLogada;   // trimmed
    QString TipoEmpresaPropria;       // 1
    QString CodigoEmpresaPropria;     // 5
    QString ServidorDados;            // ORACLE, SYBASEANY, SYBASESRV, SQLSERVER, SQLBASE, ACCESS, SQLITE, POSTGRESQL
    QString SeparadorDecimal;         // "." or ","
    QString StringConexao;            // ODBC connect string; "ZYMZQ" marks an unconfigured file
    QString ArquivoConexao;           // connection file name
    QString ModuloChamador;           // 8; "ChamadaModulo" after an interactive login
    bool UsuarioRestrito = false;     // only granted functions are shown
    QString OrganizaTelas;            // "S" cascade, "N" top-left corner
    QString AjusteResolucao;          // "S": self-rescaling dialogs may rescale
    QString DiretorioAnexos;          // attachments and print files
    EnderecoEntregaT EnderecoEntrega;
    std::unique_ptr<dao::Database> BancoDados;   // the one connection of the run (also the workspace)

    // The open database; throws DaoError when there is none.
    dao::Database &banco() const;

    // Back to the empty context of the program start (closes the connection).
    void limpa();
};

// The run's login context.
Sessao &sessao();

}   // namespace zq

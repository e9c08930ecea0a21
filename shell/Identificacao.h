#pragma once
// The login's checks over the database, apart from the window: the company list read after the
// password, the full check of user, password, password age and company access, and the count of
// failed attempts that ends the run at the third.
//
// The checks work on the texts of the login window's three boxes (user code, password, company)
// and change them as the window must show them afterwards: padded, zero-filled or emptied.
// Messages go through the message-box interface.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace zq {

// The login's messages, in a namespace of their own: other windows have texts of the same names.
namespace login {

inline const QString TextoTentativasExcedidas = QStringLiteral("Usuário não autorizado, número de tentativas excedido.");
inline const QString TituloTentativasExcedidas = QStringLiteral("Sinto muito!!!");
inline const QString TextoNomeEmBranco = QStringLiteral("Nome não pode estar em branco");
inline const QString TextoEmpresaInvalida = QStringLiteral("Código da empresa inválido, deve ser > 0 e < 100");
inline const QString TextoUsuarioNaoCadastrado = QStringLiteral("Usuário não cadastrado");
inline const QString TextoSenhaInvalida = QStringLiteral("Senha inválida do usuário ");
inline const QString TextoSenhaExpirou = QStringLiteral("Senha expirou e deverá ser alterada ");
inline const QString TextoEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada");
inline const QString TextoSemPermissao = QStringLiteral("Usuário não possui permissão de acesso cadastrada.");
inline const QString TextoSelecioneConexao = QStringLiteral("É necessario selecionar uma conexão.");

}   // namespace login

// The three boxes of the login window.
struct CamposLogin {
    QString nome;      // user code
    QString senha;     // password
    QString empresa;   // company code
};

// How a step ended.
enum class FimPasso {
    Sucesso,     // the window goes on (company list filled, or the user logged in)
    Falha,       // refused: the boxes were emptied as the step says, the focus goes to the user code
    Recusa,      // the password was refused by its rules: the focus stays in the password
    SemConexao,  // no database open: the focus goes to the connection list
    Encerrar,    // the run ends (third failure, or an unexpected error after its box)
};

class Identificacao
{
public:
    // The server's date; by default the server's clock.
    using Relogio = std::function<QDate()>;
    explicit Identificacao(Relogio relogio = {});

    // Failed attempts of this run; never reset.
    int falhas() const { return m_falhas; }

    // Enter in the password: the password becomes its first eight characters, blank-padded, in
    // upper case; its rules are checked (ValidaSenha); then the user's companies are read into
    // 'empresas' (ordered by code). No company: "Usuário não possui permissão de acesso
    // cadastrada.", password and company emptied (Falha, not counted). On success the login
    // context's ModuloChamador becomes "ChamadaModulo".
    FimPasso LeEmpresas(CamposLogin &campos, QStringList &empresas);

    // The full check. On success the login context holds the user, the company and the
    // parameters, the version is stamped and the user's stale locks are deleted; 'nomeEmpresa'
    // receives the company's name. A failure is counted; the third ends the run after the
    // critical box.
    FimPasso ValidaLogin(CamposLogin &campos, QString *nomeEmpresa = nullptr);

    // A failed attempt outside the check (the password change's wrong current password).
    // Returns Encerrar, after the critical box, when it was the third.
    FimPasso registraFalha();

private:
    FimPasso verifica(CamposLogin &campos, QString *nomeEmpresa);
    FimPasso falha(const QString &texto, CamposLogin &campos, bool nome, bool senha, bool empresa);

    Relogio m_relogio;
    int m_falhas = 0;
};

}   // namespace zq

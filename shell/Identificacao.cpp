#include "shell/Identificacao.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "shell/CargaSessao.h"
#include "shell/RetornoModulo.h"
#include "shell/Senha.h"

#include "zq_version.h"

namespace zq {

namespace {

constexpr int LimiteFalhas = 3;

// The numeric value of a text read from its leading digits, after leading blanks: "1A" is 1,
// "A1", "" and "00" are 0.
int valorInicial(const QString &texto)
{
    int valor = 0;
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    for (; i < texto.size() && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9'); ++i) {
        valor = valor * 10 + (texto[i].unicode() - '0');
        if (valor > 1000)
            break;
    }
    return valor;
}

QString preenche(const QString &texto, int largura) { return texto.leftJustified(largura, QLatin1Char(' ')); }

bool bancoAberto() { return sessao().BancoDados && sessao().BancoDados->isOpen(); }

}   // namespace

Identificacao::Identificacao(Relogio relogio)
    : m_relogio(relogio ? std::move(relogio) : Relogio([] { return DataHoraServidor().date(); }))
{
}

FimPasso Identificacao::registraFalha()
{
    if (++m_falhas >= LimiteFalhas) {
        Critico(login::TextoTentativasExcedidas, login::TituloTentativasExcedidas);
        return FimPasso::Encerrar;
    }
    return FimPasso::Falha;
}

FimPasso Identificacao::falha(const QString &texto, CamposLogin &campos, bool nome, bool senha, bool empresa)
{
    Aviso(texto);
    if (nome)
        campos.nome.clear();
    if (senha)
        campos.senha.clear();
    if (empresa)
        campos.empresa.clear();
    return FimPasso::Falha;
}

FimPasso Identificacao::LeEmpresas(CamposLogin &campos, QStringList &empresas)
{
    campos.senha = NormalizaSenha(campos.senha);
    if (!bancoAberto()) {
        Aviso(login::TextoSelecioneConexao);
        return FimPasso::SemConexao;
    }
    if (ValidaSenha(campos.senha))
        return FimPasso::Recusa;
    try {
        dao::Recordset rs = sessao().banco().openRecordset(
            Comando::selecao(QStringLiteral("CODIGOEMP"), QStringLiteral("PERMISSAOZ"))
                .onde(QStringLiteral("MATRICULA"), Texto(campos.nome, 15))
                .resto(QStringLiteral("ORDER BY CODIGOEMP"))
                .sql());
        empresas.clear();
        if (rs.eof()) {
            Aviso(login::TextoSemPermissao);
            campos.senha.clear();
            campos.empresa.clear();
            return FimPasso::Falha;
        }
        for (; !rs.eof(); rs.moveNext())
            empresas << rs.text("CODIGOEMP");
        sessao().ModuloChamador = ModuloLogin;
        return FimPasso::Sucesso;
    } catch (const std::exception &e) {
        return TrataErro(e) == Reacao::Fatal ? FimPasso::Encerrar : FimPasso::Falha;
    }
}

FimPasso Identificacao::ValidaLogin(CamposLogin &campos, QString *nomeEmpresa)
{
    if (m_falhas >= LimiteFalhas) {
        Critico(login::TextoTentativasExcedidas, login::TituloTentativasExcedidas);
        return FimPasso::Encerrar;
    }
    const FimPasso fim = verifica(campos, nomeEmpresa);
    if (fim == FimPasso::Falha)
        return registraFalha();
    return fim;
}

FimPasso Identificacao::verifica(CamposLogin &campos, QString *nomeEmpresa)
{
    if (campos.nome.trimmed().isEmpty())
        return falha(login::TextoNomeEmBranco, campos, false, true, true);
    if (valorInicial(campos.empresa) == 0)
        return falha(login::TextoEmpresaInvalida, campos, true, true, true);

    campos.nome = preenche(campos.nome, 15);
    campos.senha = NormalizaSenha(campos.senha);

    Sessao &s = sessao();
    try {
        dao::Database &db = s.banco();
        dao::Recordset usuario = db.openRecordset(
            Comando::selecao(QStringLiteral("AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA, AMATR_STS_ATIVA"), QStringLiteral("GRLAMATR"))
                .onde(QStringLiteral("AMATR_MATRICULA"), Texto(campos.nome, 15))
                .sql());
        // The code as stored, to the character: a server that compares without regard to case
        // (or the apostrophe guard) may find a row for another text.
        if (usuario.eof() || preenche(usuario.text("AMATR_MATRICULA"), 15) != campos.nome
            || usuario.text("AMATR_STS_ATIVA") != QLatin1String("S"))
            return falha(login::TextoUsuarioNaoCadastrado, campos, true, true, true);

        // The scrambler turns a character outside the alphabet into a blank: only a password that
        // follows the rules is compared, and never with a blank stored one.
        const QString guardada = usuario.text("AMATR_SENHA").trimmed();
        const QString digitada = CodificaSenha(campos.senha, ModoCodificaSenha).left(8).trimmed();
        if (campos.senha.trimmed().isEmpty() || RecusaSenha(campos.senha, s.ServidorDados) || guardada.isEmpty()
            || digitada != guardada)
            return falha(login::TextoSenhaInvalida, campos, true, true, true);

        if (SenhaExpirada(usuario.text("AMATR_RENOVA"), m_relogio()))
            return falha(login::TextoSenhaExpirou, campos, false, true, true);

        campos.empresa = PreencheNumero(campos.empresa, 2);
        const dao::Recordset empresa = LeAcessoEmpresa(campos.empresa, campos.nome);
        if (empresa.eof() || empresa.text("CODIGO") != campos.empresa)
            return falha(login::TextoEmpresaNaoCadastrada, campos, true, true, true);

        s.EmpresaLogada = empresa.text("CODIGO");
        AplicaEmpresa(empresa);
        s.MatriculaUsuario = usuario.text("AMATR_MATRICULA");
        if (nomeEmpresa)
            *nomeEmpresa = s.NomeEmpresaLogada;
        CarregaParametrosSessao();
    } catch (const std::exception &e) {
        return TrataErro(e) == Reacao::Fatal ? FimPasso::Encerrar : FimPasso::Falha;
    }

    RegistraVersao(QStringLiteral(ZQ_APPLICATION_CODE));
    try {
        LiberaBloqueios();
        AtualizaEstatisticasPrograma(sessao().banco());
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return FimPasso::Encerrar;
    }
    return FimPasso::Sucesso;
}

}   // namespace zq

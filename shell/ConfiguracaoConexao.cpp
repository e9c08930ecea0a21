#include "shell/ConfiguracaoConexao.h"

#include "core/forms/Mensagens.h"
#include "shell/ArquivoConexao.h"

namespace zq {

CampoConexao ValidaCampos(const QString &servidor, const QString &conexao, const QString &separador)
{
    const std::pair<const QString &, CampoConexao> casos[] = {
        {servidor, CampoConexao::Servidor},
        {conexao, CampoConexao::Conexao},
        {separador, CampoConexao::Separador},
    };
    for (const auto &[texto, campo] : casos) {
        if (!texto.trimmed().isEmpty())
            continue;
        Informa(campo == CampoConexao::Servidor  ? TextoInformeServidor
                : campo == CampoConexao::Conexao ? TextoInformeConexao
                                                 : TextoInformeSeparador);
        return campo;
    }
    if (!SeparadorAceito(servidor, separador)) {
        Informa(TextoSeparadorPonto);
        return CampoConexao::Separador;
    }
    return CampoConexao::Nenhum;
}

}   // namespace zq

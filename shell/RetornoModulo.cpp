#include "shell/RetornoModulo.h"

#include "core/reports/Colunas.h"
#include "core/db/Sessao.h"

namespace zq {

namespace {
QString campo(const QString &valor, int largura) { return AlinhaEsquerda(valor, largura); }
}   // namespace

QString StringRetorno(const Sessao &s)
{
    const QString empresa = s.EmpresaLogada.trimmed().rightJustified(2, QLatin1Char('0'), true);
    return campo(s.StringConexao, 60) + campo(s.ArquivoConexao, 15) + empresa + campo(s.MatriculaUsuario, 15)
           + campo(s.ServidorDados, 15) + campo(s.SeparadorDecimal, 1) + campo(s.ModuloChamador, 8);
}

bool IniciadoPorOutroModulo(const Sessao &s) { return s.ModuloChamador != ModuloLogin; }

}   // namespace zq
